#pragma once
// The bills of one period behind its sales ("S") or its receipts ("P"), 30 a page; a press
// opens the bill.
#include "entity/report/sale_trend_detail_entity.h"
#include "widgets/state_page/list_page_state.h"

#include <QDateTime>

class SaleTrendDetailPage : public ListPageState<SaleTrendDetailData> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    SaleTrendDetailPage(QDateTime start, QDateTime end, QString kind, double amount, QWidget *parent = nullptr);

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    QString kind() const { return m_kind; }
    double amount() const { return m_amount; }
    // The right of a line: "销售：" + the bill's sales, or "回款：" + its receipts.
    QString amountText(const SaleTrendDetailData &line) const;
    // Every loaded line as the list to step through.
    nlohmann::ordered_json loadedBills() const;
    void pressLine(const SaleTrendDetailData &line);

protected:
    QWidget *title() override;
    QCoro::Task<std::optional<QList<SaleTrendDetailData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const SaleTrendDetailData &row) override;
    void onPressedItem(const SaleTrendDetailData &row) override { pressLine(row); }

private:
    QDateTime m_start;
    QDateTime m_end;
    QString m_kind;
    double m_amount = 0;
};
