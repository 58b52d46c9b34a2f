#pragma once
// The unit list's checked ids and its deletes. The checks go with every reload from page 1,
// so a batch delete never takes rows that are no longer shown as checked.
#include "entity/base/unit_entity.h"

#include <QCoroTask>
#include <QList>

class UnitListSelection {
public:
    const QList<qint64> &checked() const { return m_checked; }
    void checkAll(bool on, const QList<qint64> &shownIds);
    void checkRow(qint64 id, bool on);
    void clear() { m_checked.clear(); }
    // A page arrived; page 1 starts a new list.
    void pageLoaded(int page) {
        if (page == 1)
            m_checked.clear();
    }

    // The row's delete: the firm's default unit is refused with tips and nothing is sent;
    // else the question and the delete. True when the grid is to reload.
    static QCoro::Task<bool> deleteRow(const UnitData &unit);
    // "批量删除": nothing without checks; true when the service deleted them.
    QCoro::Task<bool> deleteChecked();

private:
    QList<qint64> m_checked;
};
