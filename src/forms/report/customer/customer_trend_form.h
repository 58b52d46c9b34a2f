#pragma once
// How the firm's customers develop per month or quarter: grouped bars of new, newly trading,
// active and dormant customers, their legend, the number of customers with its split over
// the price levels (lines and a ring), and a grid of the periods.
#include "entity/base/customer_side_entity.h"
#include "entity/report/customer_trend_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

class FormGridController;
class QBarSeries;
class QChartView;
class QLabel;
class QVBoxLayout;
class RingChart;
class TextTabBar;

class CustomerTrendForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 311;

    explicit CustomerTrendForm(QWidget *parent = nullptr);
    ~CustomerTrendForm() override;

    const QString &dateType() const { return m_dateType; }
    const QList<CustomerTrendData> &trendList() const { return m_trend; }
    const QList<CustomerLevelCountData> &levelList() const { return m_levels; }
    std::optional<int> maxLevelIndex() const { return m_maxLevel; }
    FormGridController *controller() const { return m_gridCtrl; }
    TextTabBar *tabBar() const { return m_tabs; }
    QChartView *chartView() const { return m_chart; }
    QBarSeries *barSeries() const { return m_bars; }
    RingChart *ring() const { return m_ring; }
    // What the total line and the level lines show ("" / empty when hidden).
    QString totalText() const;
    QStringList levelTexts() const;
    // The tooltip of a group.
    QString tooltipOf(int index) const;

    QCoro::Task<void> loadData();
    QCoro::Task<void> setTab(int index);

protected:
    // The first loads start when the screen is first shown, as its grid's do.
    void showEvent(QShowEvent *e) override;

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page);
    void rebuildChart();
    void rebuildLevels();

    QString m_dateType = QStringLiteral("month");
    QList<CustomerTrendData> m_trend;
    QList<CustomerLevelCountData> m_levels;
    std::optional<int> m_maxLevel;
    bool m_started = false;
    FormGridController *m_gridCtrl = nullptr;
    TextTabBar *m_tabs = nullptr;
    QChartView *m_chart = nullptr;
    QBarSeries *m_bars = nullptr;
    QLabel *m_total = nullptr;
    QWidget *m_levelBox = nullptr;
    QVBoxLayout *m_levelLines = nullptr;
    RingChart *m_ring = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
