#pragma once
// Entry of a 4-character verification code in four boxes; the code is checked with the
// service as soon as the fourth box is filled and given back when it is accepted.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QLineEdit;

class SmsCodePage : public QWidget {
    Q_OBJECT
public:
    // type: "login", "register", "reset_password" or "restore"; isTel: a text message, else e-mail.
    SmsCodePage(QString account, QString type, bool isTel, QWidget *parent = nullptr);
    QList<QLineEdit *> boxes() const { return m_boxes; }
    QCoro::Task<void> check();

private:
    void boxChanged(int index, const QString &text);

    QString m_account;
    QString m_type;
    bool m_isTel;
    QList<QLineEdit *> m_boxes;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
