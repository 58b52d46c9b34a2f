#pragma once
// Push notifications: only the compact layout prepares the service, and this platform has
// no push client, so every operation finds none and does nothing.
#include <QString>
#include <QVariantMap>

class JPushUtils {
public:
    static bool hasClient() { return false; }
    static void initAndForbidAuth();
    static void registerDevice();
    static void addListenNotification();
    static void listenJpushReceive(const QVariantMap &message);
    static void setAlias(const QString &alias);
    static void resumePush();
    static void stopPush();
};
