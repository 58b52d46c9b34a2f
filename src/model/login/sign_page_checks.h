#pragma once
// What the compact registration, code, password and trade pages decide before they send
// anything: the order of their checks and the texts they refuse with, the code countdown,
// the change of the signed-in account's password and the trade page's entry with its busy
// guard. Headless, so each order is a table test.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace SignPageChecks {
// "为了你的数据安全" and "密码须包含字母和数字，至少6个字符" on two lines.
QString passwordRuleMessage();
// RegisterPage "下一步": the first failing check's toast, none when all pass.
std::optional<QString> registerNext(const QString &account, bool codeVerified, const QString &password,
                                    const QString &repeat);
// InputPasswordPage "下一步".
std::optional<QString> inputPassword(const QString &password, const QString &repeat);
// ResetPasswordPage "确认更改": the mismatch is looked at before the empty password.
std::optional<QString> resetPassword(const QString &password, const QString &repeat);
// The action a code page names for its type ("login" ...), empty for others.
QString smsActionText(const QString &type);
} // namespace SignPageChecks

// The code button's countdown: on tick n (from 0) of `total` the remaining seconds are
// total - n - 1, so the last tick leaves 0. The owner drives it from its one-second ticker.
class CodeCountdown {
public:
    void start(int total);
    // One tick; false when the countdown was not running.
    bool tick();
    int remaining() const { return m_remaining; }
    bool running() const { return m_tick < m_total; }
    static int totalFor(bool isTel) { return isTel ? 60 : 120; }

private:
    int m_total = 0;
    int m_tick = 0;
    int m_remaining = 0;
};

// ResetPasswordPage: changes the signed-in account's password (no code needed) after the
// checks; a remembered account's stored password follows. True when changed.
QCoro::Task<bool> changeSignedInPassword(QString password, QString repeat);

// The trade page's "进入系统": register mode with an account, else the demo firm of the trade.
class SelectTradeRoad : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Ignored, BadPassword, Stayed, Entered };
    using QObject::QObject;
    bool busy() const { return m_work.isBusy(slot::enter); }
    // The firm name is the typed one, else the account.
    QCoro::Task<Outcome> enter(QString account, QString password, QString firmName, std::optional<qint64> tradeId);

private:
    ScreenWork m_work;
};
