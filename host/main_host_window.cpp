#include "main_host_window.h"

#include "generated_plugin_registrant.h"
#include "main/my_app.h"
#include "platform/desktop_services.h"
#include "platform/platform_services.h"

#include <QCloseEvent>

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
        if (wm->onCloseRequested)
            wm->onCloseRequested();
        return;
    }
    QMainWindow::closeEvent(e);
}
