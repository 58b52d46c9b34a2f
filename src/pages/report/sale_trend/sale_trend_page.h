#pragma once
// The sales and receipts trend in the compact layout: the running sums of the loaded periods,
// the chart, a day/month switch and the list of periods, newest first; a tap on an amount
// opens the bills behind it.
#include "model/report/finance_report_rules.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class QChartView;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ListFooter;

class SaleTrendPage : public QWidget {
    Q_OBJECT
public:
    explicit SaleTrendPage(QWidget *parent = nullptr);

    const financerules::TrendPager &pager() const { return m_pager; }
    QChartView *chartView() const { return m_chart; }
    QScrollArea *listView() const { return m_scroll; }
    QString salesText() const;
    QString receiptsText() const;
    QWidget *footer() const;

    // One page of periods; rebuild starts again from page 1 (a tab, a pull down).
    QCoro::Task<void> loadSaleData(QString dateType, bool rebuild = true);
    // What a tap on a line's sales ("S") or receipts ("P") opens with; none for a date that
    // cannot be read.
    struct DetailRequest {
        QDateTime start;
        QDateTime end;
        QString kind;
        double amount = 0;
    };
    std::optional<DetailRequest> detailRequest(const SaleTrendData &row, const QString &kind) const;
    void openDetail(const SaleTrendData &row, const QString &kind);

private:
    void redraw();
    void redrawChart();

    financerules::TrendPager m_pager;
    QChartView *m_chart = nullptr;
    QLabel *m_sales = nullptr;
    QLabel *m_receipts = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QWidget *m_footerSlot = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
