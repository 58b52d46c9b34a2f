#pragma once
// The customer trend of the compact dashboard: the number of customers, their split over the
// price levels (lines and a ring), stacked bars of lapsed, active and other customers per
// month or quarter, and a newest-first table whose counts open the customers behind them.
// Only the answers of the latest period switch are shown.
#include "entity/base/customer_side_entity.h"
#include "entity/report/customer_trend_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class QChartView;
class QGridLayout;
class QPushButton;
class QStackedBarSeries;
class QVBoxLayout;
class RingChart;
class SuperRichText;
class TextTabBar;

class CustomerTrendPage : public QWidget {
    Q_OBJECT
public:
    explicit CustomerTrendPage(QWidget *parent = nullptr);
    ~CustomerTrendPage() override;

    const QString &dateType() const { return m_dateType; }
    const QList<CustomerTrendData> &trendList() const { return m_trend; }
    const QList<CustomerTrendData> &tableList() const { return m_table; }
    const CustomerTrendData &currentPeriod() const { return m_current; }
    std::optional<double> chartTop() const { return m_chartTop; }
    int maxLevelIndex() const { return m_maxLevel; }
    TextTabBar *tabBar() const { return m_tabs; }
    QChartView *chartView() const { return m_chart; }
    QStackedBarSeries *bars() const { return m_bars; }
    RingChart *ring() const { return m_ring; }
    QString headerText() const;
    QStringList levelTexts() const;
    // The count buttons of the table, row by row (new, active, lapsed).
    QList<QPushButton *> countButtons() const { return m_countButtons; }

    QCoro::Task<void> loadData();
    QCoro::Task<void> setTab(int index);
    // What a count opens: the customer list of that period and kind.
    QWidget *openCount(const CustomerTrendData &period, const QString &kind);

private:
    void rebuild();
    void rebuildChart();

    QString m_dateType = QStringLiteral("month");
    QList<CustomerTrendData> m_trend;
    QList<CustomerTrendData> m_table;
    CustomerTrendData m_current;
    std::optional<double> m_chartTop;
    QList<CustomerLevelCountData> m_levels;
    int m_maxLevel = 0;
    TextTabBar *m_tabs = nullptr;
    SuperRichText *m_header = nullptr;
    QVBoxLayout *m_levelLines = nullptr;
    RingChart *m_ring = nullptr;
    QChartView *m_chart = nullptr;
    QStackedBarSeries *m_bars = nullptr;
    QGridLayout *m_tableGrid = nullptr;
    QList<QPushButton *> m_countButtons;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
