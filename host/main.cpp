#include "app_delegate.h"
#include "main/app_main.h"
#include "main/wire_application.h"
#include "main_host_window.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quenlo"));
    QApplication::setOrganizationDomain(QStringLiteral("com.quenlo.erp"));
    QApplication::setApplicationName(QStringLiteral("QuenloErp"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quenlo进销存ERP管理"));
    QApplication::setApplicationVersion(QStringLiteral(APP_VERSION));
    wireApplication();
    AppDelegate delegate(app);

    MainHostWindow window;
    window.awakeFromNib();
    window.show(); // ordered in, kept off screen until the application shows it
    auto started = appMain();
    return app.exec();
}
