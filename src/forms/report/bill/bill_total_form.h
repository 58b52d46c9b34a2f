#pragma once
// Totals of one bill type's goods lines grouped by the columns the user ticks; the sums come
// first, then the rows with their average price and shares. A row opens the bill list of its
// group, or its bill when the rows are bills. The grouping is kept per type when it closes.
#include "entity/bill/bill_type.h"
#include "forms/report/bill/grouped_total_form.h"

class BillTotalForm : public GroupedTotalForm {
    Q_OBJECT
public:
    explicit BillTotalForm(BillType typeId, QWidget *parent = nullptr);

protected:
    QCoro::Task<QList<Json>> loadRows(int page, int pageSize, BillTotalModel::Sort sort) override;
    QCoro::Task<Json> loadSum() override;
    void onRowOpened(const Json &row, const QString &columnKey) override;
    void afterRowsLoaded() override;

private:
    billreport::FirmView m_firm;
};
