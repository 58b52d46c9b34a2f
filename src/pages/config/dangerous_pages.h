#pragma once
// The pages of the firm's dangerous operations: the data reset, backup and restore, and the
// cancellation of the firm's account. The operations themselves run in the core
// (FirmDataOps, CancelRegisterState) and finish even when the page is closed meanwhile.
#include "model/login/cancel_register_state.h"
#include "model/config/firm_data_ops.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

class ExIconButton;
class ItemSwitch;
class ModuleVideoIcon;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

class AccountInitPage : public QWidget {
    Q_OBJECT
public:
    explicit AccountInitPage(QWidget *parent = nullptr);
    const AccountInitState &state() const { return m_state; }
    // The switch of a master-data kind and its shown label.
    ItemSwitch *switchOf(AccountInitState::Switch s) const { return m_switches[size_t(s)]; }
    QString labelOf(AccountInitState::Switch s) const;
    QPushButton *initButton() const { return m_init; }
    ModuleVideoIcon *videoIcon() const { return m_video; }
    void setSwitch(AccountInitState::Switch s, bool on);
    QCoro::Task<void> runInit();

private:
    void rebuild();
    AccountInitState m_state;
    std::array<ItemSwitch *, AccountInitState::switchCount> m_switches{};
    std::array<QLabel *, AccountInitState::switchCount> m_labels{};
    QVBoxLayout *m_list = nullptr;
    QPushButton *m_init = nullptr;
    ModuleVideoIcon *m_video = nullptr;
};

class SysBackupPage : public QWidget {
    Q_OBJECT
public:
    explicit SysBackupPage(QWidget *parent = nullptr);
    const QStringList &names() const { return m_names; }
    QLabel *heading() const { return m_heading; }
    ExIconButton *backupButton() const { return m_backup; }
    QList<QPushButton *> restoreButtons() const;
    QCoro::Task<void> loadList();
    QCoro::Task<void> runBackup();
    QCoro::Task<void> runRestore(QString fileName);

private:
    void rebuild();
    QStringList m_names;
    QLabel *m_heading = nullptr;
    ExIconButton *m_backup = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QWidget *m_rowHolder = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

class CancelRegisterPage : public QWidget {
    Q_OBJECT
public:
    explicit CancelRegisterPage(QWidget *parent = nullptr);
    CancelRegisterState &state() { return m_state; }
    QPushButton *codeButton() const { return m_codeButton; }
    QLineEdit *codeInput() const { return m_code; }
    QPlainTextEdit *reasonInput() const { return m_reason; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *accountLine() const { return m_account; }
    QCoro::Task<void> runCancel();

private:
    void rebuild();
    CancelRegisterState m_state;
    QLabel *m_account = nullptr;
    QPushButton *m_codeButton = nullptr;
    QLineEdit *m_code = nullptr;
    QPlainTextEdit *m_reason = nullptr;
    QPushButton *m_cancel = nullptr;
};
