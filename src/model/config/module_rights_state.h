#pragma once
// The module rights page's working state: the modules of the firm grouped by their group
// name, the chosen set in the order of insertion, and the role templates that replace it.
#include "entity/base/owner_entity.h"
#include "model/home/module_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class ModuleRightsState {
public:
    struct Group {
        QString name;
        bool selectAll = false; // follows only its own box
    };

    ModuleRightsState(ModuleMap modules, QList<ModuleData> chosen);

    const QList<Group> &groups() const { return m_groups; }
    // The group's modules, in map order.
    QList<ModuleData> groupModules(int group) const;
    const QList<ModuleData> &chosen() const { return m_chosen; }
    bool isChosen(qint64 id) const;

    QCoro::Task<void> loadRoles();
    void setRoles(QList<RoleData> roles) { m_roles = std::move(roles); }
    const QList<RoleData> &roles() const { return m_roles; }
    int roleIndex() const { return m_roleIndex; }
    // The role shown in the role row: the one at the role index, none while none is loaded.
    std::optional<RoleData> shownRole() const;
    // Replaces the choice with the role's modules (map order); the applied role again: empty.
    void chooseRole(int position);
    void setSelectAll(int group, bool on);
    // Removes the module when one with its id is chosen, else adds it.
    void toggle(const ModuleData &module);

private:
    ScreenWork m_work;
    ModuleMap m_modules;
    QList<Group> m_groups;
    QList<ModuleData> m_chosen;
    QList<RoleData> m_roles;
    int m_roleIndex = 0;
    std::optional<int> m_appliedRole;
};
