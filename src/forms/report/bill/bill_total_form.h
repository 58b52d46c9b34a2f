#pragma once
// Totals of one bill type's goods lines grouped by the columns the user ticks; the sums come
// first, then the rows with their average price and shares. A row opens the bill list of its
// group, or its bill when the rows are bills. The grouping is kept per type when it closes.
#include "forms/report/bill/report_centre_form.h"

class CheckBoxList;

class BillTotalForm : public ReportCentreForm {
    Q_OBJECT
public:
    explicit BillTotalForm(qint64 typeId, QWidget *parent = nullptr);
    ~BillTotalForm() override;

    qint64 typeId() const { return m_typeId; }
    const QList<int> &groups() const { return m_groups; }
    CheckBoxList *groupBoxes() const { return m_boxes; }
    // As ticking the boxes does: the new choice, and page 1 again.
    QCoro::Task<void> setGroups(QList<int> groups);

protected:
    QCoro::Task<QList<Json>> loadRows(int page, int pageSize, BillTotalModel::Sort sort) override;
    QCoro::Task<Json> loadSum() override;
    void onRowOpened(const Json &row, const QString &columnKey) override;
    void afterRowsLoaded() override;

private:
    qint64 m_typeId;
    QList<int> m_groups;
    billreport::FirmView m_firm;
    CheckBoxList *m_boxes = nullptr;
};
