#pragma once
// The report centre's totals of one bill type grouped by the columns the user ticks: the
// grouping is read when the form opens and kept per type when it closes.
#include "entity/bill/bill_type.h"
#include "forms/report/bill/report_centre_form.h"

class CheckBoxList;

class GroupedTotalForm : public ReportCentreForm {
    Q_OBJECT
public:
    ~GroupedTotalForm() override;

    BillType typeId() const { return m_typeId; }
    const QList<int> &groups() const { return m_groups; }
    CheckBoxList *groupBoxes() const { return m_boxes; }
    // As ticking the boxes does: the new choice, and page 1 again.
    QCoro::Task<void> setGroups(QList<int> groups);

protected:
    GroupedTotalForm(BillType typeId, QWidget *parent);
    // Whether a grouping of the type was stored (else the form starts without one).
    bool hadStoredGroups() const { return m_stored; }
    // The row "请勾选分组汇总的列：" with its boxes under objectName; wide, the boxes scroll
    // sideways and take the row's room.
    void addGroupRow(const QStringList &labels, const QString &objectName, bool wide);
    // The form's reading of a new grouping, before the reload.
    virtual void groupsChanged() {}

    const BillType m_typeId;
    QList<int> m_groups;

private:
    bool m_stored = false;
    CheckBoxList *m_boxes = nullptr;
};
