#pragma once
// "重设密码": a new password for the signed-in account, typed twice; no code is needed. The
// page closes itself after a successful change.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class QLineEdit;

class ResetPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit ResetPasswordPage(QWidget *parent = nullptr);
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *repeatField() const { return m_repeat; }
    QCoro::Task<void> confirm();

private:
    QLineEdit *m_password = nullptr;
    QLineEdit *m_repeat = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
