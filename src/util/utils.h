#pragma once
// The few operations that reach platform services directly.
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

enum class PermissionType { camera, photo, bluetooth };

class Utils {
public:
    // Whole text / bytes of a packaged resource ("assets/json/language.json"); nullopt when missing.
    static std::optional<QString> loadBundleJsonString(const QString &path);
    static std::optional<QByteArray> loadBundleFile(const QString &path);
    static QCoro::Task<bool> requestPermission(PermissionType type, const QString &reason);
    // One code read with the camera; the empty text when the user gives up. On the desktop
    // without a camera it answers the empty text at once and callers fall back to typing.
    static QCoro::Task<QString> scan();
    // The desktop can read a code with its camera (a camera exists and the screens show it).
    static bool canScan();
    // The screens' camera view for one code (set by the screen side).
    static inline std::function<QCoro::Task<QString>()> cameraScan;
    static void launchWhatsApp();
    // The chat address of the customer service (host and number are settings).
    static QString whatsAppUrl();
};
