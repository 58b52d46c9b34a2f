#pragma once
// Server calls about the firm's modules, the role templates and the user's often-used modules.
#include "entity/base/owner_entity.h"
#include "util/ordered_map.h"

#include <QCoroTask>
#include <QList>

using ModuleMap = OrderedMap<qint64, ModuleData>;

class ModuleModel {
public:
    // GET "sys/module/list" for the firm's trade: module id -> module, in the server's order
    // (a module without id under 0; a later one of the same id replaces the earlier). Empty on
    // failure; `ok` (kept alive by the awaiting caller) tells a failure from an empty list.
    static QCoro::Task<ModuleMap> loadModuleList(bool *ok = nullptr);
    // The shown name of a module: the firm's colour and size names for 105 and 106, else the
    // translation of the name as sent.
    static QString shownName(const ModuleData &module);
    // GET "sys/module/role"; each role's shown name translated. Empty on failure.
    static QCoro::Task<QList<RoleData>> loadRoleList();
    // Adds the module to the user's often-used ones (often) or removes it. The caller
    // publishes "refreshOftenModule".
    static QCoro::Task<bool> moveToOften(qint64 moduleId, bool often);
    // Replaces the whole often-used list.
    static QCoro::Task<bool> saveOftenModule(QList<qint64> moduleIds);
};
