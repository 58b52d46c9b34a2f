#pragma once
// The sign-in service: account look-up, password, code and demo sign-in, registration,
// verification codes, password reset, the firm's zone, the main account and the version
// check. LoginProcess turns a sign-in answer into a filled firm session and remembers the
// account. Static operations only; the two flags are process-wide.
//
// Secrets: the access and refresh tokens and each account's remembered password live in
// the secret store ("accessToken", "refreshToken", rememberedPasswordKey(code)); the
// preferences keep the account codes and the remember flag only. Nothing here logs them.
#include "entity/home/firm_entity.h"
#include "entity/home/search_code_entity.h"
#include "entity/home/version_entity.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

// What loginApp, registerApp and loginDemo answer, for LoginProcess. The inputs are kept
// in plain text in memory only, so that LoginProcess can remember the account.
struct LoginAnswer {
    std::optional<QString> code; // absent for the demo: nothing is remembered
    std::optional<QString> password;
    std::optional<QString> name;
    std::optional<FirmData> data;   // the answer's firm, when its code was 0 or above
    std::optional<qint64> retCode;  // absent when the answer had none
    QString msg;
};

class LoginModel {
public:
    // True while a code that was just sent may not be sent again.
    static inline bool codeLocked = false;
    // Set by the registration screens right before registerApp; never cleared in the run.
    static inline bool justRegistered = false;

    // Account kinds and the password rule.
    static bool matchedTel(const QString &text);
    static bool matchedEmail(const QString &text);
    static bool matchedPassword(const QString &password);

    // The account: a record with "id" when it exists, one without when not, none on failure.
    static QCoro::Task<std::optional<SearchCodeData>> searchCode(QString code);
    static QCoro::Task<LoginAnswer> loginApp(QString code, QString password, std::optional<QString> smsCode = std::nullopt);
    static QCoro::Task<LoginAnswer> registerApp(QString code, QString password, QString name, qint64 tradeId);
    static QCoro::Task<LoginAnswer> loginDemo(qint64 tradeId);
    // True when the caller opens the main form ("retCode" 1). With 0 or above the session is
    // filled; below 0 or without a code a tips dialog shows and nothing is stored.
    static QCoro::Task<bool> LoginProcess(LoginAnswer answer);

    // type: "login", "register", "reset_password" or "restore".
    static QCoro::Task<bool> sendVerifyCode(QString code, QString type);
    // 0 right, -1 expired, -2 wrong, other negatives client failures; none without a code.
    static QCoro::Task<std::optional<qint64>> verifySmsCode(QString code, QString smsCode, QString type);
    static QCoro::Task<bool> resetPassword(QString code, QString password);
    static QCoro::Task<void> setAvailableZone(QString code);
    static QCoro::Task<std::optional<QString>> getMainCode();
    static QCoro::Task<std::optional<VersionData>> versionInfo();
    // POST "sys/register/cancel_register" with the reason; true when the service accepted it.
    static QCoro::Task<bool> cancelRegister(QString reason);

    // Signing out: both tokens leave the secret store and the HTTP client, the account's
    // remembered password and the remember flag are cleared, the session is reset. The
    // account code stays in "accountList".
    static void signOut();
    // Switching account: the session ends as on signing out (tokens, session), "rememberState"
    // becomes false, the remembered password stays.
    static void switchAccount();

    // The stored account codes, most recent first (at most 3).
    static QStringList accountCodes();
    // The secret-store key of an account's remembered password.
    static QString rememberedPasswordKey(const QString &code);
    // The remembered password of that account only; none when there is none.
    static std::optional<QString> rememberedPassword(const QString &code);
    static void setRememberedPassword(const QString &code, const QString &password);
    static void forgetPassword(const QString &code);
    // Moves values an earlier installation kept beside the codes (a "password" in an
    // "accountList" entry, the one "password" of the form) into the per-account secrets.
    static void moveLegacySecrets();

    // How the sending lock is released later (tests replace it).
    static inline std::function<void(std::chrono::milliseconds, std::function<void()>)> lockTimer;
    static std::chrono::milliseconds lockDuration(const QString &code);
};
