#pragma once
// The password reset dialog: the code that was sent, then the new password twice. Closes
// with the new password once the service took it.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class ExIconButton;
class QLineEdit;

class ResetPassForm : public QWidget {
    Q_OBJECT
public:
    explicit ResetPassForm(QString account, QWidget *parent = nullptr);
    bool verified() const { return m_verified; }
    QLineEdit *smsCtrl() const { return m_sms; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *repeatField() const { return m_repeat; }
    ExIconButton *confirmButton() const { return m_confirm; }
    QCoro::Task<void> onCodeChanged(QString text);
    QCoro::Task<void> confirm();

private:
    QString m_account;
    bool m_isTel = false;
    bool m_verified = false;
    QString m_verifiedCode; // the change is sent only while the code field still holds it
    QLineEdit *m_sms = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_repeat = nullptr;
    QWidget *m_passwordPart = nullptr;
    ExIconButton *m_confirm = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
