#pragma once
// The operations that wipe or replace the firm's data: the data reset, the backup and the
// restore. Each asks the user through DialogHooks, checks the typed main account against the
// service, and runs to its end whatever becomes of the page that started it: a reset or a
// restore that the service accepted always reloads the session. One runs at a time.
//
// The typed account is a confirmation, not a proof: the service has to authorise these calls
// itself.
#include "model/config/firm.h"

#include <QCoroTask>
#include <QString>
#include <array>

// The eight master-data switches of the data reset (off: keep). Bills always go.
class AccountInitState {
public:
    enum Switch { Goods, Unit, Sku, GoodsClass, Attr, Whse, Tp, Subject };
    static constexpr int switchCount = 8;

    bool isOn(Switch s) const { return m_on[size_t(s)]; }
    // Goods stay deleted while units, colour/size records or classes are: turning one of those
    // on turns goods on, turning goods off turns the three off.
    void set(Switch s, bool on);
    // The data's shown name; the colour/size switch names the firm's own two type names.
    static QString dataName(Switch s);
    // "删除 <name>" while on, "保留 <name>" while off.
    QString label(Switch s) const;
    FirmInitOptions options() const;

private:
    std::array<bool, switchCount> m_on{};
};

class FirmDataOps {
public:
    enum class Outcome {
        busy,      // another operation was on its way: the user was told, nothing was asked or sent
        cancelled, // the user stopped it: nothing was sent
        wrongCode, // the typed account is not the main account: nothing was sent
        refused,   // the service refused or failed: its message was shown, nothing changed
        done,
    };

    static bool busy() { return s_busy; }

    // GET "sys/login/main_code" (a missing answer is ""); the typed text must equal it exactly.
    // A mismatch shows "账号输入不正确".
    static QCoro::Task<bool> mainAccountMatches(QString typed);

    // The data reset: the typed account, then "sys/firm/init"; on success the session is
    // reloaded and the sign-in screen takes the whole window.
    static QCoro::Task<Outcome> resetFirm(FirmInitOptions options);
    // "确认进行备份吗？", then the backup; "备份成功！" on success.
    static QCoro::Task<Outcome> backup();
    // The question names the backup's moment, then the typed account, then the restore; on
    // success the session is reloaded (the user stays signed in).
    static QCoro::Task<Outcome> restore(QString fileName);

    // "2024-03-15 09:30:05" of a backup name; a name whose parts are too short as it is.
    static QString backupMoment(const QString &fileName);
    static QString restoreQuestion(const QString &fileName);

private:
    static QCoro::Task<void> reloadSession();
    static inline bool s_busy = false;
};
