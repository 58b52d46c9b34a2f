#pragma once
// The code sign-in dialog for an account that has no password yet: the code that was sent,
// then a new password twice; sets it, signs in and opens the main form.
#include "util/screen_work.h"
#include <QCoroTask>
#include <QWidget>

class ExIconButton;
class QLineEdit;
class QWidget;

class LoginSmsForm : public QWidget {
    Q_OBJECT
public:
    explicit LoginSmsForm(QString account, QWidget *parent = nullptr);
    bool verified() const { return m_verified; }
    bool busy() const { return m_work.isBusy(slot::enter); }
    QLineEdit *smsCtrl() const { return m_sms; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *repeatField() const { return m_repeat; }
    ExIconButton *enterButton() const { return m_enter; }
    QCoro::Task<void> onCodeChanged(QString text);
    QCoro::Task<void> enterSystem();

private:
    void refreshView();
    QString m_account;
    bool m_isTel = false;
    bool m_verified = false;
    ScreenWork m_work; // "verify": the latest code's answer; "enter": the reset and its sign-in
    ScreenWork &work() { return m_work; }
    QLineEdit *m_sms = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_repeat = nullptr;
    QWidget *m_passwordPart = nullptr;
    ExIconButton *m_enter = nullptr;
};
