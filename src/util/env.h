#pragma once
// Process-wide environment values, set at start-up.
#include "platform/services.h"
#include <QCoroTask>
#include <QString>
#include <optional>

class ENV {
public:
    static inline bool isDesktop = false;
    static inline bool isDarkMode = false;
    static inline double fontScaleFactor = 1.0;
    static inline std::optional<PackageInfo> packageInfo;
    static inline std::optional<QString> tempDir;
    static inline std::optional<QString> tempImageDir;

    static QCoro::Task<void> initEnvironment();
    static QCoro::Task<void> initOtherInfo();
    // Publishes "refreshRegisterButton".
    static void showRegisterButton();
    // The version every desktop build reports to the service.
    static constexpr const char *desktopVersion = "5.5.0";
};
