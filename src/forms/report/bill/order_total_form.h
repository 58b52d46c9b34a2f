#pragma once
// How far the purchase (3) or sales (6) orders are fulfilled, grouped by the ticked columns;
// grouped by delivery date until a grouping is applied. The sums are asked after page 1.
#include "forms/report/bill/report_centre_form.h"

class CheckBoxList;

class OrderTotalForm : public ReportCentreForm {
    Q_OBJECT
public:
    explicit OrderTotalForm(qint64 typeId, QWidget *parent = nullptr);
    ~OrderTotalForm() override;

    qint64 typeId() const { return m_typeId; }
    const QList<int> &groups() const { return m_groups; }
    const BillTotalModel::OrderGroups &switches() const { return m_switches; }
    CheckBoxList *groupBoxes() const { return m_boxes; }
    QCoro::Task<void> setGroups(QList<int> groups);

protected:
    QCoro::Task<QList<Json>> loadRows(int page, int pageSize, BillTotalModel::Sort sort) override;
    QCoro::Task<Json> loadSum() override;
    void onRowOpened(const Json &row, const QString &columnKey) override;
    void afterRowsLoaded() override;

private:
    qint64 m_typeId;
    QList<int> m_groups;
    BillTotalModel::OrderGroups m_switches = billreport::initialOrderGroups();
    CheckBoxList *m_boxes = nullptr;
};
