#pragma once
// What the request road needs of units that come later: the firm session (its token and
// ids), the return to the sign-in form and the object store's base address. Each unit
// installs its own part; the defaults keep a bare build working (no session, nothing shown).
#include <QString>
#include <functional>
#include <optional>

struct SessionHooks {
    // "token" of the signed-in firm's token record; absent without a session.
    std::function<std::optional<QString>()> accessToken;
    // Overwrites that "token" after a refresh; does nothing when there is no token record.
    std::function<void(const QString &)> setAccessToken;
    // "firm_id" and "owner_id" of the signed-in firm.
    std::function<std::optional<qint64>()> firmId;
    std::function<std::optional<qint64>()> ownerId;
    // A refused token refresh ended the session: its token and data are dropped, so that
    // nothing still running calls the service with them.
    std::function<void()> endSession;
    // Replaces the whole navigation stack by the sign-in form.
    std::function<void()> backToLogin;
    // The object store's upload base of the current region.
    std::function<void(const QString &)> setStoreBase;
};

SessionHooks &sessionHooks();
