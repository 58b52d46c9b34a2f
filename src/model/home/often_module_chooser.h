#pragma once
// The choice of the often-used modules of the home: the chosen modules in their order, the
// modules that may be chosen grouped by type, and the modules still flying into the strip.
#include "entity/base/owner_entity.h"
#include "model/home/module_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class OftenModuleChooser {
public:
    static constexpr int limit = 15;
    struct Group {
        QString typeName;
        QList<ModuleData> list; // the type's offered modules that have an icon
    };
    enum class Added {
        Started, // the module flies into the strip
        Full,    // 15 chosen or flying: the tips are shown, nothing is added
        Chosen,  // already chosen: its tile is disabled
    };

    // The current often-used modules and the firm's modules (those with the right and a named
    // route are offered, in the list's order).
    OftenModuleChooser(QList<ModuleData> current, const ModuleMap &modules);

    const QList<ModuleData> &chosen() const { return m_chosen; }
    const QList<ModuleData> &offered() const { return m_offered; }
    const QList<Group> &groups() const { return m_groups; }
    const QList<ModuleData> &pending() const { return m_pending; }
    bool isChosen(qint64 id) const;
    QList<qint64> chosenIds() const;

    // A tap on a tile of the groups. A flight still running lands first.
    Added add(const ModuleData &module);
    // The flight ended: the first flying module joins the chosen ones unless it is there.
    void land();
    void remove(qint64 id);
    static QString fullTips();

    // Saves the choice in strip order; on success the firm's module list is reloaded (kept when
    // the reload fails). False: the server refused; the page stays open.
    QCoro::Task<bool> save();

private:
    QList<ModuleData> m_chosen;
    QList<ModuleData> m_offered;
    QList<Group> m_groups;
    QList<ModuleData> m_pending;
};
