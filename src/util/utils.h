#pragma once
// The few operations that reach platform services directly.
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

enum class PermissionType { camera, photo, bluetooth };

class Utils {
public:
    // Whole text / bytes of a packaged resource ("assets/json/language.json"); nullopt when missing.
    static std::optional<QString> loadBundleJsonString(const QString &path);
    static std::optional<QByteArray> loadBundleFile(const QString &path);
    static QCoro::Task<bool> requestPermission(PermissionType type, const QString &reason);
    // The desktop has no camera scan: answers the empty text and callers fall back to typing.
    static QCoro::Task<QString> scan();
    static void launchWhatsApp();
    // The chat address of the customer service (host and number are settings).
    static QString whatsAppUrl();
};
