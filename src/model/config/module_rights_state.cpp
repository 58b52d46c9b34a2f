#include "model/config/module_rights_state.h"

#include "util/pub_function.h"

#include <algorithm>

ModuleRightsState::ModuleRightsState(ModuleMap modules, QList<ModuleData> chosen)
    : m_modules(std::move(modules)), m_chosen(std::move(chosen)) {
    for (const auto &item : m_modules) {
        const QString name = item.second.typeName.value_or(QString());
        if (std::none_of(m_groups.begin(), m_groups.end(), [&](const Group &g) { return g.name == name; }))
            m_groups.append({name, false});
    }
}

QList<ModuleData> ModuleRightsState::groupModules(int group) const {
    QList<ModuleData> out;
    if (group < 0 || group >= m_groups.size())
        return out;
    for (const auto &item : m_modules)
        if (item.second.typeName.value_or(QString()) == m_groups[group].name)
            out.append(item.second);
    return out;
}

bool ModuleRightsState::isChosen(qint64 id) const {
    return std::any_of(m_chosen.begin(), m_chosen.end(), [id](const ModuleData &m) { return m.id == id; });
}

QCoro::Task<void> ModuleRightsState::loadRoles() {
    const ScreenWork::Ticket self = m_work.alive();
    // The page (and this state) may have closed meanwhile.
    std::optional<QList<RoleData>> roles = co_await self(ModuleModel::loadRoleList());
    if (roles)
        m_roles = std::move(*roles);
}

std::optional<RoleData> ModuleRightsState::shownRole() const {
    if (m_roleIndex < 0 || m_roleIndex >= m_roles.size())
        return std::nullopt;
    return m_roles[m_roleIndex];
}

void ModuleRightsState::chooseRole(int position) {
    if (position < 0 || position >= m_roles.size())
        return;
    m_roleIndex = position;
    m_chosen.clear();
    if (m_appliedRole == position) {
        m_appliedRole.reset();
        return;
    }
    m_appliedRole = position;
    QList<qint64> ids;
    const QString list = m_roles[position].moduleList.value_or(QString());
    if (!list.isEmpty())
        for (const QString &part : list.split(QLatin1Char(',')))
            ids.append(strToInt(part));
    for (const auto &item : m_modules)
        if (item.second.id && ids.contains(*item.second.id))
            m_chosen.append(item.second);
}

void ModuleRightsState::setSelectAll(int group, bool on) {
    if (group < 0 || group >= m_groups.size())
        return;
    m_groups[group].selectAll = on;
    const QList<ModuleData> members = groupModules(group);
    for (const ModuleData &m : members) {
        if (!m.id)
            continue;
        if (on && !isChosen(*m.id))
            m_chosen.append(m);
        else if (!on)
            m_chosen.removeIf([&](const ModuleData &c) { return c.id == m.id; });
    }
}

void ModuleRightsState::toggle(const ModuleData &module) {
    if (module.id && isChosen(*module.id))
        m_chosen.removeIf([&](const ModuleData &c) { return c.id == module.id; });
    else
        m_chosen.append(module);
}
