#pragma once
// The roads of the compact sign-in page without its screen: the start-up sequence, the
// account look-up that names the main button, the main button, "忘记密码" and the automatic
// sign-in. Questions go through the dialog hooks; the pages it needs (code, password, trade,
// home) are opened through the opener the page hands in, so every road runs headless.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

struct LoginPageOpener {
    // The code page: the accepted code, none when it was closed without one.
    std::function<QCoro::Task<std::optional<QString>>(QString account, QString type, bool isTel)> smsCode;
    // The new-password page with its prompt: the password, none when closed without one.
    std::function<QCoro::Task<std::optional<QString>>(QString account, QString prompt)> inputPassword;
    // The trade page in register mode (account, password, firm name).
    std::function<void(QString account, QString password, QString name)> selectTrade;
    // Replaces the whole stack with the home navigator.
    std::function<void()> home;
    // The consent question and the first-run region question of the start-up.
    std::function<QCoro::Task<void>()> guide;
    std::function<QCoro::Task<void>()> selectServerArea;
    // The connectivity check and trade list of the start-up (ENV::initOtherInfo when unset).
    std::function<QCoro::Task<void>()> otherInfo;
    // Shows an account code in the field without running the look-up again.
    std::function<void(const QString &code)> showAccount;
    // The password field takes the focus.
    std::function<void()> focusPassword;
    // The state changed: rebuild.
    std::function<void()> changed;
};

class LoginPageRoad : public QObject {
    Q_OBJECT
public:
    explicit LoginPageRoad(LoginPageOpener opener, QObject *parent = nullptr);

    // Reads the remembered accounts; the first one goes into the field with its password and
    // is looked up (not awaited).
    void start();
    // The start-up: consent on the first run (no automatic sign-in then), the region
    // question, the start-up information, the automatic sign-in otherwise.
    QCoro::Task<void> initSplash();
    // A typed change of the account field.
    void setAccountText(const QString &text);
    void setPasswordText(const QString &text) { m_password = text; }
    // A code chosen from the account sheet.
    void chooseAccount(const QString &code);

    QCoro::Task<void> refreshBtnText(QString text);
    QCoro::Task<void> pressMain();
    QCoro::Task<void> forgotPassword();
    QCoro::Task<void> goLogin();
    // One sign-in; true when the home navigator was opened.
    QCoro::Task<bool> loginApp(QString account, QString password, std::optional<QString> smsCode = std::nullopt);

    QString accountText() const { return m_account; }
    QString passwordText() const { return m_password; }
    QStringList accounts() const { return m_accounts; }
    std::optional<QString> currentPassword() const { return m_current; }
    QString btnText() const { return m_btnText; }
    bool showPassword() const { return m_showPassword; }
    bool showGuide() const { return m_showGuide; }
    bool ready() const { return m_ready; }

    // When the password field takes the focus after the button found it empty.
    static constexpr std::chrono::milliseconds focusDelay{500};
    // Runs `then` after `delay` while `owner` lives (tests replace it).
    static inline std::function<void(std::chrono::milliseconds, QObject *owner, std::function<void()> then)> schedule;

private:
    void setFlags(const QString &text);
    void notify();

    LoginPageOpener m_opener;
    QString m_account;
    QString m_password;
    QStringList m_accounts;
    std::optional<QString> m_current;
    QString m_btnText = QStringLiteral("注册 / 登录");
    bool m_isTel = false;
    bool m_isEmail = false;
    bool m_showPassword = false;
    bool m_showGuide = true;
    bool m_ready = false;
    ScreenWork m_work;
};
