// Cold start to the first painted frame, in fresh processes: the program's own start-up (the
// host window, the start-up routine, the sign-in form) against a bare Qt window that paints
// one label. Both run alternately in one run against an in-process stand-in; prints the median
// of each and their ratio. Target: ratio <= 2.
//   BENCH_RUNS (default 7) runs of each.
#include "forms/login/login_form.h"
#include "main/app_main.h"
#include "main/wire_application.h"
#include "main_host_window.h"
#include "standin_server.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {
const char *kChild = "BENCH_STARTUP_CHILD";

// Reports the first paint that passes the test, then ends the process.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<bool(QObject *)> counts) : m_counts(std::move(counts)) {}
    bool eventFilter(QObject *o, QEvent *e) override {
        if (!m_done && e->type() == QEvent::Paint && m_counts(o)) {
            m_done = true;
            // After this frame is painted.
            QTimer::singleShot(0, [] {
                std::puts("painted");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    std::function<bool(QObject *)> m_counts;
    bool m_done = false;
};

int bareChild(QApplication &app) {
    QLabel label(QStringLiteral("登录 Quenlo"));
    label.resize(1260, 720);
    FirstPaint filter([&label](QObject *o) { return o == &label; });
    app.installEventFilter(&filter);
    label.show();
    return app.exec();
}

// What host/main.cpp does, stopped at the sign-in form's first frame.
int appChild(QApplication &app) {
    QApplication::setOrganizationName(QStringLiteral("Quenlo"));
    QApplication::setOrganizationDomain(QStringLiteral("com.quenlo.erp"));
    QApplication::setApplicationName(QStringLiteral("QuenloErp"));
    FirstPaint filter([](QObject *o) {
        for (; o; o = o->parent())
            if (qobject_cast<LoginForm *>(o))
                return true;
        return false;
    });
    app.installEventFilter(&filter);
    wireApplication();
    MainHostWindow window;
    window.awakeFromNib();
    window.show();
    auto started = appMain();
    return app.exec();
}

// Milliseconds from starting the process to its first painted frame; -1 on failure.
double timeOne(const QString &mode, const QProcessEnvironment &base) {
    QProcess p;
    QProcessEnvironment env = base;
    env.insert(QString::fromLatin1(kChild), mode);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    double ms = -1;
    QElapsedTimer t;
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (p.readAllStandardOutput().contains("painted") && ms < 0) {
            ms = double(t.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    t.start();
    p.start(QCoreApplication::applicationFilePath(), QStringList());
    loop.exec(); // the stand-in answers the child meanwhile
    p.waitForFinished(10000);
    if (p.state() != QProcess::NotRunning)
        p.kill();
    return ms;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}
} // namespace

int main(int argc, char *argv[]) {
    const QByteArray mode = qgetenv(kChild);
    if (!mode.isEmpty()) {
        QApplication app(argc, argv);
        return mode == "bare" ? bareChild(app) : appChild(app);
    }
    QApplication app(argc, argv);
    standin::Server server{standin::Config{}};
    if (!server.start(0))
        return 1;
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config.json"));
    if (!server.writeClientConfig(config))
        return 1;
    // A region chosen before, as on every start after the first.
    const QString prefsDir = home.filePath(QStringLiteral("config/Quenlo/QuenloErp"));
    QDir().mkpath(prefsDir);
    QFile prefs(prefsDir + QStringLiteral("/preferences.json"));
    if (prefs.open(QIODevice::WriteOnly))
        prefs.write(R"({"serverAreaKey": "china"})");
    prefs.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ERP_CONFIG"), config);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 7;
    QList<double> bare, full;
    timeOne(QStringLiteral("app"), env); // the first start fills the caches of the system
    for (int i = 0; i < runs; ++i) {
        bare << timeOne(QStringLiteral("bare"), env);
        full << timeOne(QStringLiteral("app"), env);
    }
    if (bare.contains(-1) || full.contains(-1)) {
        std::fprintf(stderr, "bench_startup: a run did not paint\n");
        return 1;
    }
    const double b = median(bare), a = median(full);
    std::printf("bare Qt window, first frame:    %8.1f ms (median of %d)\n", b, runs);
    std::printf("sign-in window, first frame:    %8.1f ms (median of %d)\n", a, runs);
    std::printf("ratio: %.2f (target <= 2)\n", a / b);
    return 0;
}
