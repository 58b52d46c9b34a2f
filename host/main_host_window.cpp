#include "main_host_window.h"

#include "generated_plugin_registrant.h"
#include "main/my_app.h"
#include "ui/platform/desktop_services.h"
#include "platform/platform_services.h"
#include "util/sp_util.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindowStateChangeEvent>

MainHostWindow::MainHostWindow(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainHostWindow"));
    resize(800, 600);
}

void MainHostWindow::awakeFromNib() {
    m_view = new AppView();
    const QRect frame = geometry();
    setCentralWidget(m_view);
    setGeometry(frame); // keep the created frame once the content is in
    RegisterGeneratedPlugins(PlatformServices::instance());
    if (auto *wm = dynamic_cast<QtWindowManagerService *>(platform<WindowManagerService>()))
        wm->setWindow(this);
}

void MainHostWindow::setVisible(bool visible) {
    // Hidden at launch: the window manager lets the window on screen once the app asks.
    auto *wm = platform<WindowManagerService>();
    if (visible && wm && !wm->mayShow())
        return;
    QMainWindow::setVisible(visible);
}

void MainHostWindow::closeEvent(QCloseEvent *e) {
    auto *wm = dynamic_cast<QtWindowManagerService *>(platform<WindowManagerService>());
    if (wm && wm->preventClose()) {
        e->ignore();
        wm->closeRequested();
        return;
    }
    QMainWindow::closeEvent(e);
}

void MainHostWindow::changeEvent(QEvent *e) {
    QMainWindow::changeEvent(e);
    auto *wm = platform<WindowManagerService>();
    if (!wm)
        return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        wm->windowFocused();
    } else if (e->type() == QEvent::WindowStateChange) {
        const auto old = static_cast<QWindowStateChangeEvent *>(e)->oldState();
        if ((old & Qt::WindowMaximized) && !(windowState() & Qt::WindowMaximized))
            wm->windowUnmaximized();
    }
}

void endHostRun(std::unique_ptr<MainHostWindow> window) {
    window.reset();
    // Forms handed to deleteLater while the loop ended go now, so their writes are kept too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SpUtil::flush();
}

#include "moc_main_host_window.cpp"
