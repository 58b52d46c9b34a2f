#pragma once
// The attribute type editor without its screen: the type's details loaded a page of 100 at a
// time, one load at a time, and the changes it sends at once (name, multi-choice, details).
// Also the list form's delete of a type with its second question.
#include "entity/base/attr_entity.h"
#include "entity/base/attr_type_entity.h"
#include "util/pub_enums.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>

class AttrTypeEditState {
public:
    static constexpr int kPageSize = 100;

    AttrTypeEditState(InfoAction action, AttrTypeData type);

    InfoAction action() const { return m_action; }
    const AttrTypeData &type() const { return m_type; }
    const QList<AttrData> &details() const { return m_details; }
    int nextPage() const { return m_nextPage; }
    bool allLoaded() const { return m_allLoaded; }
    bool loading() const { return m_loading; }
    // The header's "新增" shows from the 11th detail on.
    bool showHeaderAdd() const { return m_details.size() > 10; }
    bool hasName() const { return !m_type.name.value_or(QString()).isEmpty(); }

    // Ignored while a load runs, and without reset once all are loaded. False when ignored
    // or when the page did not come (failed, when given, tells which).
    QCoro::Task<bool> load(bool reset, bool *failed = nullptr);
    // False when the service refused (the type stays as it was) or the name is empty.
    QCoro::Task<bool> rename(const QString &name);
    // The flag shows the new value only once the service took it.
    QCoro::Task<bool> setMulti(bool multi);
    QCoro::Task<bool> addDetail(const QString &name);
    // The detail shows the text once the request has ended, whatever its outcome.
    QCoro::Task<void> renameDetail(int index, const QString &name);
    QCoro::Task<bool> deleteDetail(int index);
    // Without a type id nothing is sent and nothing moves.
    QCoro::Task<bool> topDetail(int index);

    // The list form's delete: the question, the delete, and for -1 the second question and
    // the forced delete. True when the grid is to reload.
    static QCoro::Task<bool> deleteType(const AttrTypeData &type);

private:
    InfoAction m_action;
    AttrTypeData m_type;
    QList<AttrData> m_details;
    int m_nextPage = 1;
    bool m_allLoaded = false;
    bool m_loading = false;
    // The editor may close while a request runs: its answer then changes nothing.
    ScreenWork m_work;
};
