#pragma once
// Push notifications: only the compact layout prepares the service. This platform has no
// push client, so unless one is installed every operation finds none and does nothing.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// What a push client does; a host with a push service (or a test) installs one.
struct PushClient {
    std::function<void()> registerDevice;
    std::function<void()> addListenNotification;
    std::function<void(const QString &alias)> setAlias;
    std::function<void()> stopPush;
};

class JPushUtils {
public:
    static inline std::optional<PushClient> client;
    static bool hasClient() { return client.has_value(); }
    static void initAndForbidAuth();
    static void registerDevice();
    static void addListenNotification();
    static void listenJpushReceive(const QVariantMap &message);
    static void setAlias(const QString &alias);
    static void resumePush();
    static void stopPush();
};
