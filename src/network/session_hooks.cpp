#include "network/session_hooks.h"

#include <QDebug>

SessionHooks &sessionHooks() {
    static SessionHooks hooks{
        .accessToken = [] { return std::optional<QString>(); },
        .setAccessToken = [](const QString &) {},
        .firmId = [] { return std::optional<qint64>(); },
        .ownerId = [] { return std::optional<qint64>(); },
        .endSession = [] {},
        .backToLogin = [] { qInfo("session: no sign-in form installed to return to"); },
        .setStoreBase = [](const QString &) {},
    };
    return hooks;
}
