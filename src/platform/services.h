#pragma once
// Interfaces of the native services, in the host's registration order.
#include "platform/platform_services.h"
#include <QCoroTask>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

class QWidget;

// A service this platform has no native side for: every call finds "no handler".
class UnavailableService : public PlatformService {
public:
    explicit UnavailableService(QString key) : m_key(std::move(key)) {}
    QString key() const override { return m_key; }
    bool available() const override { return false; }

private:
    QString m_key;
};

enum class ConnectivityKind { None, Wifi, Ethernet, Mobile, Vpn, Other };

class ConnectivityService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("ConnectivityPlugin"); }
    // Current connection kinds; an empty list means unknown.
    virtual QCoro::Task<QList<ConnectivityKind>> checkConnectivity() = 0;
};

class DeviceInfoService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("DeviceInfoPlugin"); }
    // Keys: "osRelease", "computerName", "model", "kernelVersion".
    virtual QCoro::Task<QVariantMap> deviceInfo() = 0;
};

struct PackageInfo {
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
    QString buildSignature;
};

class PackageInfoService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("PackageInfoPlugin"); }
    virtual QCoro::Task<PackageInfo> packageInfo() = 0;
};

class PathProviderService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("PathProviderPlugin"); }
    virtual QCoro::Task<std::optional<QString>> temporaryDirectory() = 0;
    virtual QString applicationSupportDirectory() = 0;
};

// The platform's key-value preferences: loads and saves the whole image of the store.
class PreferencesService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("PreferencesPlugin"); }
    // Opens the store; false when it cannot be used at all.
    virtual bool open() = 0;
    // The stored text of the preferences image (empty when there is none yet); nullopt
    // when it exists but cannot be read.
    virtual std::optional<QByteArray> load() = 0;
    // Moves a bad image aside as a backup so the next save starts afresh; false when the
    // platform cannot.
    virtual bool keepAside() { return false; }
    // Writes the whole image atomically; false on failure.
    virtual bool save(const QByteArray &image) = 0;
};

class UrlLauncherService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("UrlLauncherPlugin"); }
    virtual bool canLaunch(const QUrl &url) = 0;
    virtual bool launch(const QUrl &url) = 0;
};

class AudioPlayerService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("AudioPlayerPlugin"); }
    // Loads the packaged sound and starts it without waiting for the end; false when it
    // could not be loaded.
    virtual QCoro::Task<bool> playAsset(const QString &assetPath) = 0;
};

struct WindowOptions {
    QSize size;
    bool transparentBackground = true;
    bool skipTaskbar = false;
    bool normalTitleBar = true;
};

// Receives the events of the application window (screens that fill the window).
class WindowListener {
public:
    virtual ~WindowListener() = default;
    // A click on the close button while closing is prevented.
    virtual void onWindowClose() {}
    virtual void onWindowFocus() {}
    virtual void onWindowUnmaximize() {}
};

class WindowManagerService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("WindowManagerPlugin"); }
    virtual QCoro::Task<void> ensureInitialized() = 0;
    // The window of the application; null until the host has one.
    virtual QWidget *window() const = 0;
    virtual void setPosition(const QPoint &pos) = 0;
    virtual void setMinimumSize(const QSize &size) = 0;
    // Applies the options when the window is ready, then runs the callback.
    virtual void waitUntilReadyToShow(const WindowOptions &options, std::function<void()> callback) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void setPreventClose(bool prevent) = 0;
    // Whether the window may appear on screen (false during launch).
    virtual bool mayShow() const = 0;
    // The screens paint their own background; a window that is not translucent ignores this.
    virtual void setBackgroundColor(const QColor &color) { Q_UNUSED(color); }
    // Called on a close request while close is prevented and no listener is registered.
    std::function<void()> onCloseRequested;

    // Listeners get every window event, in the order they registered.
    void addListener(WindowListener *listener) {
        if (listener && !m_listeners.contains(listener))
            m_listeners.append(listener);
    }
    void removeListener(WindowListener *listener) { m_listeners.removeAll(listener); }
    bool hasListener(WindowListener *listener) const { return m_listeners.contains(listener); }
    const QList<WindowListener *> &listeners() const { return m_listeners; }

    // What the host reports. A listener may go away while an event is dispatched (a form
    // that closes itself); it is then skipped.
    void closeRequested() {
        if (m_listeners.isEmpty()) {
            if (onCloseRequested)
                onCloseRequested();
            return;
        }
        dispatch(&WindowListener::onWindowClose);
    }
    void windowFocused() { dispatch(&WindowListener::onWindowFocus); }
    void windowUnmaximized() { dispatch(&WindowListener::onWindowUnmaximize); }

private:
    void dispatch(void (WindowListener::*event)()) {
        const QList<WindowListener *> now = m_listeners;
        for (WindowListener *l : now)
            if (m_listeners.contains(l))
                (l->*event)();
    }
    QList<WindowListener *> m_listeners;
};

enum class PermissionState { Granted, Denied, PermanentlyDenied };

class PermissionService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("PermissionHandlerPlugin"); }
    virtual QCoro::Task<PermissionState> status(const QString &permission) = 0;
    virtual QCoro::Task<PermissionState> request(const QString &permission) = 0;
    virtual void openAppSettings() = 0;
};
