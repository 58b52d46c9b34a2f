#pragma once
#include <QCoroTask>
#include <QVariantMap>

class DeviceUtils {
public:
    // The platform is Windows, Linux or macOS (not the layout flag, which is ENV::isDesktop).
    static bool isDesktop();
    static bool isPad();
    static QCoro::Task<void> init();
    static const QVariantMap &deviceMap();
    static void resetForTests();
};
