#include "model/home/often_module_chooser.h"

#include "model/config/firm.h"
#include "util/language.h"

#include <algorithm>

OftenModuleChooser::OftenModuleChooser(QList<ModuleData> current, const ModuleMap &modules)
    : m_chosen(std::move(current)) {
    for (const auto &item : modules) {
        const ModuleData &m = item.second;
        if (m.power.value_or(false) && m.namedRoutes.value_or(false))
            m_offered.append(m);
    }
    for (const ModuleData &m : m_offered) {
        const QString type = m.typeName.value_or(QString());
        auto group = std::find_if(m_groups.begin(), m_groups.end(), [&type](const Group &g) { return g.typeName == type; });
        if (group == m_groups.end()) {
            m_groups.append(Group{type, {}});
            group = m_groups.end() - 1;
        }
        if (!m.icon.isEmpty())
            group->list.append(m);
    }
}

bool OftenModuleChooser::isChosen(qint64 id) const {
    return std::any_of(m_chosen.begin(), m_chosen.end(), [id](const ModuleData &m) { return m.id.value_or(0) == id; });
}

QList<qint64> OftenModuleChooser::chosenIds() const {
    QList<qint64> ids;
    for (const ModuleData &m : m_chosen)
        ids.append(m.id.value_or(0));
    return ids;
}

OftenModuleChooser::Added OftenModuleChooser::add(const ModuleData &module) {
    if (isChosen(module.id.value_or(0)))
        return Added::Chosen;
    // A module still flying counts toward the limit.
    if (m_chosen.size() + m_pending.size() >= limit)
        return Added::Full;
    while (!m_pending.isEmpty())
        land();
    m_pending.append(module);
    return Added::Started;
}

void OftenModuleChooser::land() {
    if (m_pending.isEmpty())
        return;
    const ModuleData m = m_pending.takeFirst();
    if (!isChosen(m.id.value_or(0)))
        m_chosen.append(m);
}

void OftenModuleChooser::remove(qint64 id) {
    m_chosen.removeIf([id](const ModuleData &m) { return m.id.value_or(0) == id; });
}

QString OftenModuleChooser::fullTips() {
    return tt("这么多功能都要常用？最多选择15个常用哦？点击顶部图标取消后再添加嘛。");
}

QCoro::Task<bool> OftenModuleChooser::save() {
    const bool saved = co_await ModuleModel::saveOftenModule(chosenIds());
    if (!saved)
        co_return false;
    co_await Firm::loadModuleList();
    co_return true;
}
