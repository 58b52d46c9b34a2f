#pragma once
// How far the purchase (3) or sales (6) orders are fulfilled, grouped by the ticked columns;
// grouped by delivery date until a grouping is applied. The sums are asked after page 1.
#include "entity/bill/bill_type.h"
#include "forms/report/bill/grouped_total_form.h"

class OrderTotalForm : public GroupedTotalForm {
    Q_OBJECT
public:
    explicit OrderTotalForm(BillType typeId, QWidget *parent = nullptr);
    const BillTotalModel::OrderGroups &switches() const { return m_switches; }

protected:
    QCoro::Task<QList<Json>> loadRows(int page, int pageSize, BillTotalModel::Sort sort) override;
    QCoro::Task<Json> loadSum() override;
    void onRowOpened(const Json &row, const QString &columnKey) override;
    void afterRowsLoaded() override;
    void groupsChanged() override;

private:
    BillTotalModel::OrderGroups m_switches = billreport::initialOrderGroups();
};
