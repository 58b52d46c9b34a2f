#pragma once
// Registration of a new firm account in one form: the account, a code checked as soon as it
// is complete, the password twice; it hands over to the trade page, which creates the firm.
#include "model/login/sign_page_checks.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>

class CountdownTicker;
class ExIconButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;

class RegisterPage : public QWidget {
    Q_OBJECT
public:
    explicit RegisterPage(QWidget *parent = nullptr);
    ~RegisterPage() override;

    QLineEdit *accountField() const { return m_account; }
    QLineEdit *codeField() const { return m_code; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *repeatField() const { return m_repeat; }
    ExIconButton *codeButton() const { return m_codeButton; }
    ExIconButton *nextButton() const { return m_next; }
    QString codeButtonText() const;
    int remaining() const { return m_countdown.remaining(); }
    bool codeSent() const { return m_codeSent; }
    bool codeVerified() const { return m_codeVerified; }

    QCoro::Task<void> sendCode();
    QCoro::Task<void> checkCode(QString text);
    void next();

    // The one-second ticker of the countdown (tests give their own).
    static inline std::function<CountdownTicker *(QObject *parent)> tickerFactory;

private:
    void refreshView();
    void onTick();

    CodeCountdown m_countdown;
    CountdownTicker *m_ticker = nullptr;
    bool m_codeSent = false;
    bool m_codeVerified = false;
    bool m_isTel = false;
    bool m_isEmail = false;
    QLineEdit *m_account = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_repeat = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLabel *m_repeatLabel = nullptr;
    ExIconButton *m_codeButton = nullptr;
    QLabel *m_codeCaption = nullptr;
    ExIconButton *m_next = nullptr;
    QHBoxLayout *m_nextRow = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
