#include "util/device_utils.h"

#include "platform/services.h"
#include "util/sp_util.h"

#include <QSysInfo>
#include <QUuid>

namespace {
QVariantMap &deviceMapRef() {
    static QVariantMap m;
    return m;
}
} // namespace

bool DeviceUtils::isDesktop() {
#if defined(Q_OS_WIN) || defined(Q_OS_LINUX) || defined(Q_OS_MACOS)
    return true;
#else
    return false;
#endif
}

bool DeviceUtils::isPad() { return deviceMapRef().value(QStringLiteral("pad")).toBool(); }

const QVariantMap &DeviceUtils::deviceMap() { return deviceMapRef(); }

void DeviceUtils::resetForTests() { deviceMapRef().clear(); }

QCoro::Task<void> DeviceUtils::init() {
    auto &map = deviceMapRef();
    if (!map.isEmpty())
        co_return;
    QString id = SpUtil::getString(QStringLiteral("deviceId")).value_or(QString());
    if (id.isEmpty())
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    SpUtil::putString(QStringLiteral("deviceId"), id);
    map.insert(QStringLiteral("deviceId"), id);
    auto *info = platform<DeviceInfoService>();
    if (!info || !info->available()) {
        qWarning("device: no device information service");
        co_return;
    }
    const QVariantMap details = co_await info->deviceInfo();
    if (!details.contains(QStringLiteral("osRelease"))) {
        qWarning("device: device information failed");
        co_return;
    }
    map.insert(QStringLiteral("osVer"), details.value(QStringLiteral("osRelease")));
    // The system the program runs on: "macos" on a Mac, the distribution's name elsewhere.
    map.insert(QStringLiteral("manufacturer"), QSysInfo::productType());
    map.insert(QStringLiteral("pad"), false);
}
