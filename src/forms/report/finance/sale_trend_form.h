#pragma once
// The sales and receipts trend on the desktop: the period, the two totals, a day/month
// switch, two lines of one chart and a grid of periods. A double-click on an amount asks the
// bills of that period.
#include "entity/home/sale_trend_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointF>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

class FormGridController;
class TrendChartView;
class QLabel;

class SaleTrendForm : public QWidget {
    Q_OBJECT
public:
    // What the bills of a period are asked with.
    struct DetailRequest {
        QDateTime start;
        QDateTime end;
        QString kind; // "S" sales, "P" receipts
        double amount = 0;
    };

    explicit SaleTrendForm(QWidget *parent = nullptr);

    FormGridController *gridController() const { return m_gridCtrl; }
    const QList<SaleTrendData> &trendList() const { return m_trend; }
    const QList<QPointF> &salesPoints() const { return m_sales; }
    TrendChartView *chartView() const { return m_chart; }
    QWidget *periodRow() const { return m_periodRow; }
    QString dateType() const { return m_dateType; }
    QString salesText() const;
    QString receiptsText() const;

    QCoro::Task<void> setDateType(QString type);
    QCoro::Task<void> setPeriod(QDateTime start, QDateTime end);
    // None for the date column or a date that cannot be read.
    std::optional<DetailRequest> detailRequest(const nlohmann::ordered_json &row, const QString &column) const;

private:
    void refreshTrendLine(const QList<SaleTrendData> &page, bool reset);
    void redrawChart();
    void redrawTotals();

    QString m_dateType = QStringLiteral("day");
    QDateTime m_start;
    QDateTime m_end;
    nlohmann::ordered_json m_sums = nlohmann::ordered_json::object();
    QList<SaleTrendData> m_trend;
    QList<QPointF> m_sales;
    QList<QPointF> m_receipts;
    FormGridController *m_gridCtrl = nullptr;
    TrendChartView *m_chart = nullptr;
    QWidget *m_periodRow = nullptr;
    QLabel *m_salesLabel = nullptr;
    QLabel *m_receiptsLabel = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork::Ticket m_list; // of the list whose pages are loading
    ScreenWork &work() { return m_work; }
};
