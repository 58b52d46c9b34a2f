// labels: gui integration
// The main window's place across runs, with real processes: this test starts itself as the
// program (the host window, the start-up routine, the stand-in), signs in, closes the main
// form the way a user does, and starts again. Each run also ends with no network thread left.
#include "nav/form_routes.h"
#include "forms/home/main_form.h"
#include "forms/login/login_form.h"
#include "main/app_main.h"
#include "main/wire_application.h"
#include "main_host_window.h"
#include "model/login/login_model.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "standin_all_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {
const char *kChildVar = "TST_WINDOW_POSITION_CHILD";
const char *kMoveVar = "TST_WINDOW_POSITION_MOVE";

template <class F> bool waitFor(F done, int ms = 20000) {
    return QTest::qWaitFor(done, ms);
}

// Network threads of this process still running: named after their client.
int networkThreads() {
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(t + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QNetworkAccessM"))
            ++n;
    }
    return n;
}

// Runs last of the routines of the application's end, while it still exists: a network
// thread still running after it would meet an application gone. A thread told to end may
// take a moment to leave the process; one still running never does by itself.
void reportNetworkThreads() {
    int left = networkThreads();
    for (int waited = 0; left > 0 && waited < 3000; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = networkThreads();
    }
    std::printf("network threads at the end %d\n", left);
    std::fflush(stdout);
}

// One run of the program: prints where the window opened, optionally moves it, signs in,
// closes through the main form and confirms. The exit code says how far it got.
int childRun(QApplication &app) {
    qAddPostRoutine(reportNetworkThreads);
    QApplication::setOrganizationName(QStringLiteral("Quenlo"));
    QApplication::setApplicationName(QStringLiteral("QuenloErp"));
    wireApplication();
    testenv::StandinFixture standin;
    // Every route, as the stand-in of scripts/run serves them (the sign-in form asks the
    // review flag when it opens).
    standin::installAllRoutes(standin.server());
    if (!standin.server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")))
        return 10;
    MainHostWindow window;
    window.awakeFromNib();
    window.show();
    auto started = appMain();
    if (!waitFor([&] { return window.isVisible() && started.isReady(); }))
        return 11;
    QTest::qWait(50); // the window manager has placed it
    std::printf("geometry %d %d %d %d\n", window.x(), window.y(), window.width(), window.height());
    std::fflush(stdout);

    const QString code = QStringLiteral("13800000001");
    testenv::wait(LoginModel::setAvailableZone(code));
    LoginAnswer answer = testenv::wait(LoginModel::loginApp(code, QStringLiteral("test123")));
    if (!testenv::wait(LoginModel::LoginProcess(answer)))
        return 12;
    auto *form = new MainForm;
    Routes::inst().removeUntil(form);
    if (!waitFor([&] { return form->isVisible(); }))
        return 13;
    const QList<QByteArray> move = qgetenv(kMoveVar).split(',');
    if (move.size() == 4) {
        window.move(move[0].toInt(), move[1].toInt());
        window.resize(move[2].toInt(), move[3].toInt());
        QTest::qWait(50); // the window manager has moved it
    }
    platform<WindowManagerService>()->closeRequested();
    if (!waitFor([] { return DialogRoute::top() != nullptr; }))
        return 14;
    QPointer<ExIconButton> yes = DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("confirmButton"));
    if (!yes)
        return 15;
    // Confirmed inside the event loop: the form's quit ends it like a user's close does.
    QTimer::singleShot(0, [yes] {
        if (yes)
            QTest::mouseClick(yes, Qt::LeftButton);
    });
    QTimer::singleShot(30000, [] { QCoreApplication::exit(16); });
    return app.exec();
}
} // namespace

class TstWindowPosition : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

    // The geometry the run opened with ("x y width height").
    QString run(const QString &move = QString()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildVar), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QString::fromLatin1(kMoveVar));
        if (!move.isEmpty())
            env.insert(QString::fromLatin1(kMoveVar), move);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!p.waitForFinished(120000))
            p.kill();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("run failed (%1): %2").arg(p.exitCode()).arg(out);
        if (!out.contains(QLatin1String("network threads at the end 0\n")))
            return QStringLiteral("run left network threads: ") + out;
        const QStringList lines = out.split(QLatin1Char('\n'));
        for (const QString &l : lines)
            if (l.startsWith(QLatin1String("geometry ")))
                return l.mid(9);
        return QStringLiteral("no geometry: ") + out;
    }

private Q_SLOTS:
    void closedWindowOpensWhereItWas() {
        QVERIFY(m_home.isValid());
        // A region chosen before, so the first start asks nothing.
        const QString folder = m_home.filePath(QStringLiteral("config/Quenlo/QuenloErp"));
        QVERIFY(QDir().mkpath(folder));
        QFile prefs(folder + QStringLiteral("/preferences.json"));
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        prefs.write(R"({"serverAreaKey": "china"})");
        prefs.close();
        // A first run on the defaults, moved and closed.
        const QString first = run(QStringLiteral("150,90,1000,700"));
        QVERIFY2(!first.startsWith(QLatin1String("run")) && !first.startsWith(QLatin1String("no")), qPrintable(first));
        // The next runs open where the last one closed, and closing unmoved keeps it there.
        QCOMPARE(run(), QStringLiteral("150 90 1000 700"));
        QCOMPARE(run(), QStringLiteral("150 90 1000 700"));
    }
};

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (!qEnvironmentVariableIsEmpty(kChildVar))
        return childRun(app);
    TstWindowPosition tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_window_position.moc"
