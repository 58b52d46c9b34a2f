#pragma once
// Process-wide environment values, set at start-up.
#include "platform/services.h"
#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class ENV {
public:
    // The two layouts of the program; the desktop one unless the start asks for the other.
    enum class Layout { desktop, compact };
    // The layout a command line asks for: "--compact" chooses the compact one.
    static Layout layoutOf(const QStringList &arguments);

    static inline bool isDesktop = false;
    static inline bool isDarkMode = false;
    // The service reviews this build: sign-in offers the password only. Only ever set true.
    static inline bool isPublishing = false;
    static inline double fontScaleFactor = 1.0;
    static inline std::optional<PackageInfo> packageInfo;
    static inline std::optional<QString> tempDir;
    static inline std::optional<QString> tempImageDir;

    // Sets the desktop flag from the layout chosen at start-up, then the stores, region, fonts
    // and languages.
    static QCoro::Task<void> initEnvironment(Layout layout = Layout::desktop);
    static QCoro::Task<void> initOtherInfo();
    // Dark flag, theme colours and text-style colours from "sysThemeMode" and "sysThemeColor".
    static void resetDarkValue();
    // Status- and navigation-bar colours of the compact layout; nothing on the desktop.
    static void setStatusBarColor(bool leading, std::optional<QColor> color = std::nullopt, bool login = false);
    // Publishes "refreshRegisterButton".
    static void showRegisterButton();
    // The version every desktop build reports to the service.
    static constexpr const char *desktopVersion = "5.5.0";
};
