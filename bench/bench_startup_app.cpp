// The program's start as bench_startup times it: what host/main.cpp does, in a binary linked as
// the program is (the host and the two libraries, nothing of the benchmarks or the stand-in),
// up to the sign-in form's first painted frame; then prints "painted" and ends as the program
// does when its window is closed (the window's record and the preferences written). With
// BENCH_LOADER_INFO set it also prints the shared objects it has loaded ("objects N") to stderr.
#include "app_delegate.h"
#include "forms/login/login_form.h"
#include "main/app_main.h"
#include "main/wire_application.h"
#include "main_host_window.h"
#include "util/app_config.h"
#include "util/quit_signals.h"
#include "util/service_config.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <link.h>
#include <memory>

namespace {
// Reports the first paint of the sign-in form, then closes the main window as the user does.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> close) : m_close(std::move(close)) {}
    bool eventFilter(QObject *o, QEvent *e) override {
        if (!m_done && e->type() == QEvent::Paint && insideLoginForm(o)) {
            m_done = true;
            // After this frame is painted.
            QTimer::singleShot(0, [this] {
                std::puts("painted");
                std::fflush(stdout);
                m_close();
            });
        }
        return false;
    }

private:
    static bool insideLoginForm(QObject *o) {
        for (; o; o = o->parent())
            if (qobject_cast<LoginForm *>(o))
                return true;
        return false;
    }
    std::function<void()> m_close;
    bool m_done = false;
};

int loadedObjects() {
    int objects = 0;
    dl_iterate_phdr(
        [](dl_phdr_info *, size_t, void *n) {
            ++*static_cast<int *>(n);
            return 0;
        },
        &objects);
    return objects;
}
} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quenlo"));
    QApplication::setOrganizationDomain(QStringLiteral("com.quenlo.erp"));
    QApplication::setApplicationName(QStringLiteral("QuenloErp"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quenlo进销存ERP管理"));
    QApplication::setApplicationVersion(QStringLiteral(APP_VERSION));
    AppConfig::reload();
    if (const QString problem = ServiceConfig::startupProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    std::unique_ptr<MainHostWindow> window;
    FirstPaint filter([&window] { window->close(); });
    app.installEventFilter(&filter);
    wireApplication();
    installQuitSignals();
    AppDelegate delegate(app);
    window = std::make_unique<MainHostWindow>();
    window->awakeFromNib();
    window->show();
    auto started = appMain();
    const int code = app.exec();
    if (qEnvironmentVariableIsSet("BENCH_LOADER_INFO"))
        std::fprintf(stderr, "objects %d\n", loadedObjects());
    endHostRun(std::move(window));
    return code;
}
