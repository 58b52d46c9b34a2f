#include "app_delegate.h"
#include "main/app_main.h"
#include "main/wire_application.h"
#include "main_host_window.h"
#include "util/app_config.h"
#include "util/env.h"
#include "util/service_config.h"
#include "util/quit_signals.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[]) {
    // The embedded web view shares the window's GL contexts; set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quenlo"));
    QApplication::setOrganizationDomain(QStringLiteral("com.quenlo.erp"));
    QApplication::setApplicationName(QStringLiteral("QuenloErp"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quenlo进销存ERP管理"));
    QApplication::setApplicationVersion(QStringLiteral(APP_VERSION));
    // Without the service settings no request could be signed: say so once and stop, rather
    // than start against a host nobody chose.
    AppConfig::reload();
    if (const QString problem = ServiceConfig::startupProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), problem);
        return 1;
    }
    wireApplication();
    // kill, logout and shutdown quit in order, so unsaved bills and preferences are written.
    installQuitSignals();
    AppDelegate delegate(app);

    auto window = std::make_unique<MainHostWindow>();
    window->awakeFromNib();
    window->show(); // ordered in, kept off screen until the application shows it
    // "--compact" starts the compact layout (stacked pages, bottom tabs) instead of the desktop's.
    auto started = appMain(ENV::layoutOf(QCoreApplication::arguments()));
    const int code = app.exec();
    endHostRun(std::move(window));
    return code;
}
