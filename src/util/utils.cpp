#include "util/utils.h"

#include "platform/barcode_scanner_service.h"
#include "platform/services.h"
#include "util/app_config.h"
#include "util/device_utils.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/toast.h"


#include <QFile>
#include <QUrl>
#include <QUrlQuery>

namespace {
std::optional<QByteArray> readResource(const QString &path) {
    QFile f(QStringLiteral(":/") + path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}
} // namespace

std::optional<QString> Utils::loadBundleJsonString(const QString &path) {
    auto bytes = readResource(path);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

std::optional<QByteArray> Utils::loadBundleFile(const QString &path) { return readResource(path); }

QCoro::Task<bool> Utils::requestPermission(PermissionType type, const QString &reason) {
    auto *service = platform<PermissionService>();
    // No permission service on this platform: nothing is gated.
    if (!service || !service->available())
        co_return true;
    const int sdkInt = DeviceUtils::deviceMap().value(QStringLiteral("sdkInt"), 0).toInt();
    QStringList permissions;
    QString name;
    switch (type) {
    case PermissionType::camera:
        permissions = {QStringLiteral("camera")};
        name = tt(QStringLiteral("拍照"));
        break;
    case PermissionType::photo:
        permissions = sdkInt < 33 ? QStringList{QStringLiteral("storage")}
                                  : QStringList{QStringLiteral("photos"), QStringLiteral("videos")};
        name = tt(QStringLiteral("相册访问"));
        break;
    case PermissionType::bluetooth:
        permissions = sdkInt < 31 ? QStringList{QStringLiteral("location")}
                                  : QStringList{QStringLiteral("bluetoothScan"), QStringLiteral("bluetoothConnect")};
        name = tt(QStringLiteral("位置"));
        break;
    }
    if (co_await service->status(permissions.first()) == PermissionState::Granted)
        co_return true;
    TipsRequest tips;
    tips.content = ttArgs(QStringLiteral("软件需要开启%s权限，%s，确认继续吗"), {name, reason});
    tips.button = tt(QStringLiteral("继续"));
    tips.dismissible = false;
    co_await DialogHooks::showTips(tips);
    bool allGranted = true;
    bool permanent = false;
    for (const auto &p : permissions) {
        const auto state = co_await service->request(p);
        allGranted = allGranted && state == PermissionState::Granted;
        permanent = permanent || state == PermissionState::PermanentlyDenied;
    }
    if (allGranted)
        co_return true;
    if (permanent) {
        ConfirmRequest confirm;
        confirm.content = ttArgs(QStringLiteral("软件%s权限已被拒绝。需要您去设置中心打开权限，否则无法处理"), {name});
        confirm.confirm = tt(QStringLiteral("去设置中心"));
        confirm.alignStart = true;
        confirm.dismissible = false;
        const bool go = co_await DialogHooks::showConfirm(confirm);
        if (go)
            service->openAppSettings();
    }
    co_return false;
}

bool Utils::canScan() {
    if (!cameraScan)
        return false;
    auto *scanner = platform<BarcodeScannerService>();
    return scanner && scanner->available();
}

QCoro::Task<QString> Utils::scan() {
    if (ENV::isDesktop) {
        QString code;
        if (canScan()) {
            const auto read = cameraScan; // a copy: the hook may be set again while the view is open
            code = co_await read();
        }
        co_return code;
    }
    if (!co_await requestPermission(PermissionType::camera, tt(QStringLiteral("为了扫描商品条码")))) {
        Toast::show(tt(QStringLiteral("没有授权，无法扫码")));
        co_return QString();
    }
    // No camera scanner is registered on this platform.
    co_return QString();
}

QString Utils::whatsAppUrl() {
    const QString host = AppConfig::string("chatHost", QStringLiteral("wa.me"));
    const QString phone = AppConfig::string("servicePhone", QString());
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/") + phone);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("text"), QString());
    url.setQuery(q);
    return url.toString(QUrl::FullyEncoded);
}

void Utils::launchWhatsApp() {
    auto *launcher = platform<UrlLauncherService>();
    const QUrl url(whatsAppUrl());
    if (launcher && launcher->canLaunch(url) && launcher->launch(url))
        return;
    Toast::show(tt(QStringLiteral("无法启动 WhatsApp，请确认是否安装。")));
}
