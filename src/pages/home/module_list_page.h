#pragma once
// The firm's own names for its modules: the modules by group, a tap asks for a new name that
// shows at once, "保存" keeps the names on this computer and offers a new sign-in.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

class ExIconButton;
class QVBoxLayout;

class ModuleListPage : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 609;
    explicit ModuleListPage(QWidget *parent = nullptr);

    const QStringList &groupNames() const { return m_groups; }
    ExIconButton *saveButton() const { return m_save; }
    // The module buttons, in order; each carries its service name as the property "moduleName".
    QList<ExIconButton *> moduleButtons() const;
    // Asks for the new name of the module of a service name.
    QCoro::Task<void> updateModuleName(QString name);
    QCoro::Task<void> save();

private:
    void rebuild();
    QStringList m_groups;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_holder = nullptr;
    ExIconButton *m_save = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
