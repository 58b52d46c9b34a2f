#pragma once
// A new password typed twice; given back when it passes the checks.
#include <QWidget>

class QLineEdit;

class InputPasswordPage : public QWidget {
    Q_OBJECT
public:
    // prompt: already translated.
    InputPasswordPage(QString account, QString prompt, QWidget *parent = nullptr);
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *repeatField() const { return m_repeat; }
    void next();

private:
    QLineEdit *m_password = nullptr;
    QLineEdit *m_repeat = nullptr;
};
