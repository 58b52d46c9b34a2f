#include "main/app_main.h"

#include "main/my_app.h"
#include "main/window_geometry.h"
#include "util/startup_hooks.h"
#include "platform/services.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/sp_util.h"

#include <QCoreApplication>
#include <QLayout>
#include <QTimer>
#include <QWidget>

bool envTakeOfflineTips();

namespace {
void storeWindowPositionAndQuit(WindowManagerService *wm) {
    // The record is the desktop window's: a compact run leaves it as it was.
    if (QWidget *w = wm->window(); w && ENV::isDesktop)
        storeWindowPosition(*w);
    SpUtil::flush();
    QCoreApplication::exit(0);
}
} // namespace

QCoro::Task<void> appMain(ENV::Layout layout) {
    co_await ENV::initEnvironment(layout);
    co_await ENV::initOtherInfo();

    auto *wm = platform<WindowManagerService>();
    if (wm)
        co_await wm->ensureInitialized();
    const auto record = SpUtil::getObject(QStringLiteral("windowPosition")).value_or(SpUtil::Json::object());
    const WindowGeometry g = ENV::isDesktop ? computeWindowGeometry(record) : compactWindowGeometry(record);
    if (wm) {
        wm->setPosition(g.pos.toPoint());
        wm->setMinimumSize(ENV::isDesktop ? QSize(680, 480) : kCompactMinimumSize);
        WindowOptions options;
        options.size = g.size.toSize();
        wm->waitUntilReadyToShow(options, [wm] {
            wm->show();
            wm->focus();
        });
        // Until a screen takes over the close of the main window, closing it ends the run.
        wm->setPreventClose(true);
        if (!wm->onCloseRequested)
            wm->onCloseRequested = [wm] { storeWindowPositionAndQuit(wm); };
    }
    startupHooks().installRoutes();

    QWidget *parent = AppView::instance();
    auto *app = new MyApp(parent);
    if (parent && parent->layout())
        parent->layout()->addWidget(app);
    if (!parent)
        app->show();

    if (envTakeOfflineTips()) {
        QTimer::singleShot(0, [] {
            TipsRequest tips;
            tips.content = tt(QStringLiteral("网络连接失败！软件将无法使用，请检查手机网络。"));
            DialogHooks::showTips(tips);
        });
    }
}
