#pragma once
// The desktop sign-in form: asks for a region on the first start, finds out while the user
// types whether the account exists and has a password, and sets its one main button by that:
// sign in with the password, send a code and sign in by code, send a code and register, or
// search again. Remembers up to three accounts and, when asked, their passwords.
#include "util/screen_work.h"
#include "widgets/state_page/window_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class CountdownTicker;
class ExIconButton;
class QLabel;
class QLineEdit;
class QStackedWidget;

class LoginForm : public WindowState {
    Q_OBJECT
public:
    explicit LoginForm(QWidget *parent = nullptr);
    ~LoginForm() override;

    // 0 not known, 1 no such account, 2 account without a password, 3 with a password.
    int mode() const { return m_mode; }
    QString btnText() const { return m_btnText; }
    bool ready() const { return m_ready; }
    bool busy() { return work().isBusy(slot::login); }
    int countdown() const { return m_countdown; }
    bool remember() const { return m_remember; }
    QLineEdit *accountField() const { return m_account; }
    QLineEdit *passwordField() const { return m_password; }
    ExIconButton *rememberToggle() const { return m_rememberButton; }
    ExIconButton *mainButton() const { return m_mainButton; }
    // The main button's caption as shown.
    QString mainButtonText() const;

    QCoro::Task<void> refreshBtnText(QString text);
    QCoro::Task<void> _loginSystem();
    // The main button's click: ignored while busy or counting down.
    QCoro::Task<void> pressMainButton();
    void onWindowClose() override;

    // What a successful sign-in opens: the main form (installed by it; a placeholder until).
    static inline std::function<QWidget *()> mainFormBuilder;
    static QWidget *buildMainForm();
    // How the window's close ends the process (tests replace it).
    static inline std::function<void()> exitProcess;
    // The one-second ticker of the registration countdown (tests give their own).
    static inline std::function<CountdownTicker *(QObject *parent)> tickerFactory;

protected:
    QWidget *title() override;
    QWidget *body() override;

private:
    QCoro::Task<void> _initLogin();
    QCoro::Task<void> afterFirstFrame();
    void onAccountChanged(const QString &text);
    void setMode(int mode, const QString &text);
    void refreshView();
    // The field the user types into first (the sign-in card is shown).
    void focusFirstField();
    // The card's texts again in the language now chosen.
    void retranslate();
    void startCountdown(int total);
    QCoro::Task<void> forgotPassword();
    QCoro::Task<void> chooseAccount();
    void toggleRemember();
    void buildRememberToggle();
    void openMainForm();

    int m_mode = 0;
    QString m_btnText = QStringLiteral("注册 / 登录");
    bool m_codeSent = false;
    int m_countdown = 0;
    bool m_ready = false;
    bool m_isTel = false;
    bool m_isEmail = false;
    bool m_remember = false;
    // Enter was pressed in the account before its password row showed.
    bool m_enterForPassword = false;
    QStringList m_accounts;
    // The remembered password put into the field and the account it belongs to.
    QString m_filledPassword;
    QString m_filledFor;

    QStackedWidget *m_pages = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_cardRow = nullptr;
    QLineEdit *m_account = nullptr;
    QLineEdit *m_password = nullptr;
    QWidget *m_passwordRow = nullptr;
    QWidget *m_passwordGap = nullptr;
    ExIconButton *m_listButton = nullptr;
    ExIconButton *m_rememberButton = nullptr;
    ExIconButton *m_mainButton = nullptr;
    CountdownTicker *m_ticker = nullptr;
    int m_tick = 0;
    int m_total = 0;
};
