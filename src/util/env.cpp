#include "util/env.h"

#include "util/startup_hooks.h"
#include "util/device_utils.h"
#include "util/dialog_hooks.h"
#include "util/jpush_utils.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/state_notify.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

namespace {
bool g_offlineTipsPending = false;
}

// Shown once the first screen is up; see appMain.
bool envTakeOfflineTips() {
    const bool pending = g_offlineTipsPending;
    g_offlineTipsPending = false;
    return pending;
}

ENV::Layout ENV::layoutOf(const QStringList &arguments) {
    return arguments.contains(QStringLiteral("--compact")) ? Layout::compact : Layout::desktop;
}

QCoro::Task<void> ENV::initEnvironment(Layout layout) {
    isDesktop = layout == Layout::desktop;
    co_await SpUtil::getInstance();
    auto &h = startupHooks();
    h.initServerArea();
    if (!isDesktop)
        JPushUtils::initAndForbidAuth();
    h.createCos();
    if (SpUtil::getBool(QStringLiteral("userSysFont")))
        h.loadSystemFont();
    co_await h.initLanguage();
    if (isDesktop)
        h.initPrintFonts();
}

QCoro::Task<void> ENV::initOtherInfo() {
    QList<ConnectivityKind> kinds;
    if (auto *c = platform<ConnectivityService>(); c && c->available())
        kinds = co_await c->checkConnectivity();
    if (!kinds.isEmpty() && kinds.first() == ConnectivityKind::None)
        g_offlineTipsPending = true;
    else
        startupHooks().loadTradeList();

    if (auto *paths = platform<PathProviderService>(); paths && paths->available()) {
        // Started, not waited for: the first screen copes with a missing folder.
        [](PathProviderService *p) -> QCoro::Task<void> {
            const auto dir = co_await p->temporaryDirectory();
            if (!dir)
                co_return;
            ENV::tempDir = *dir;
            const QString media = *dir + QStringLiteral("/media/");
            if (QDir().mkpath(media))
                ENV::tempImageDir = media;
            else
                qWarning("env: cannot create %s", qPrintable(media));
        }(paths);
    }

    if (auto *pkg = platform<PackageInfoService>(); pkg && pkg->available()) {
        PackageInfo info = co_await pkg->packageInfo();
        if (DeviceUtils::isDesktop()) {
            info.version = QString::fromLatin1(desktopVersion);
            info.buildSignature.clear();
        }
        packageInfo = info;
    }
}

void ENV::showRegisterButton() { StateNotify::inst().publish(QStringLiteral("refreshRegisterButton")); }
