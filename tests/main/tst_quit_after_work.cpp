// labels: gui integration
// The quit after a session of work, with the real program in a child process as the host
// starts it (the host window, the start-up routine, the demo firm's stand-in): signed in, bill
// forms, the stock query, the bill centre and the goods list open, signed out and in again with
// the tabs open, the tabs opened again, then the main form closed and the quit confirmed. The
// run ends with code 0, and its error output holds no connect to a missing object, no
// sanitizer report and no heap corruption.
#include "nav/form_routes.h"
#include "forms/home/main_form.h"
#include "main/app_main.h"
#include "main/wire_application.h"
#include "main_host_window.h"
#include "model/login/login_model.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "standin_all_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"

#include <QApplication>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cstdio>

namespace {
const char *kQuitChildVar = "TST_QUIT_AFTER_WORK_CHILD";

template <class F> bool quitWaitFor(F done, int ms = 30000) {
    return QTest::qWaitFor(done, ms);
}

// Signs in as the demo administrator and opens the main form; none when it did not open.
MainForm *quitSignIn() {
    const QString code = QStringLiteral("13800000001");
    testenv::wait(LoginModel::setAvailableZone(code));
    LoginAnswer answer = testenv::wait(LoginModel::loginApp(code, QStringLiteral("test123")));
    const QString said = answer.msg;
    const qint64 ret = answer.retCode.value_or(-999);
    if (!testenv::wait(LoginModel::LoginProcess(answer))) {
        std::fprintf(stderr, "sign-in refused: %lld %s\n", static_cast<long long>(ret), qPrintable(said));
        return nullptr;
    }
    auto *form = new MainForm;
    Routes::inst().removeUntil(form);
    QPointer<MainForm> guard(form);
    if (!quitWaitFor([&] { return guard && guard->isVisible(); })) {
        std::fprintf(stderr, "main form not shown (%s)\n", guard ? "hidden" : "gone");
        return nullptr;
    }
    return guard;
}

// Tabs of work beside the home tab, each loaded.
bool quitOpenTabs() {
    FormRoutes::goBillForm(BillType::Sale);
    FormRoutes::goBillForm(BillType::Purchase);
    Routes::inst().toNamed(route::StockQueryForm);
    Routes::inst().toNamed(route::BillListForm);
    Routes::inst().toNamed(route::GoodsListForm);
    if (!quitWaitFor([] { return FormRoutes::formTabController().count() >= 5; })) {
        std::fprintf(stderr, "tabs open: %d\n", int(FormRoutes::formTabController().count()));
        return false;
    }
    QTest::qWait(1500); // their first loads answer
    return true;
}

// Presses the confirm button of the dialog on top.
bool quitConfirm() {
    // Another route (a loading spinner) may be on top first: wait for the question itself.
    QPointer<ExIconButton> yes;
    if (!quitWaitFor([&] {
            yes = DialogRoute::top() ? DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("confirmButton"))
                                     : nullptr;
            return yes != nullptr;
        }))
        return false;
    // Pressed inside the event loop, as a user's press is.
    QTimer::singleShot(0, [yes] {
        if (yes)
            QTest::mouseClick(yes, Qt::LeftButton);
    });
    return true;
}

int quitChildRun(QApplication &app) {
    QApplication::setOrganizationName(QStringLiteral("Quenlo"));
    QApplication::setApplicationName(QStringLiteral("QuenloErp"));
    wireApplication();
    standin::Config demo;
    demo.demo = true;
    testenv::StandinFixture standin(demo);
    standin::installAllRoutes(standin.server());
    // The region chosen before, so the start asks nothing.
    SpUtil::putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
    auto window = std::make_unique<MainHostWindow>();
    window->awakeFromNib();
    window->show();
    auto started = appMain();
    if (!quitWaitFor([&] { return window->isVisible() && started.isReady(); }))
        return 11;
    MainForm *form = quitSignIn();
    if (!form)
        return 12;
    if (!quitOpenTabs())
        return 13;
    // Signed out with the tabs open, then in again.
    form->signOutButton()->click();
    if (!quitWaitFor([] { return !qobject_cast<MainForm *>(Routes::navigator()->currentWidget()); }))
        return 14;
    QTest::qWait(200); // the first sign-in's follow-ups have run
    form = quitSignIn();
    if (!form)
        return 15;
    if (!quitOpenTabs())
        return 16;
    platform<WindowManagerService>()->closeRequested();
    if (!quitConfirm())
        return 17;
    QTimer::singleShot(60000, [] { QCoreApplication::exit(18); });
    const int code = app.exec();
    endHostRun(std::move(window));
    return code;
}
} // namespace

class TstQuitAfterWork : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void quitAfterASessionOfWork() {
        QVERIFY(m_home.isValid());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kQuitChildVar), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!p.waitForFinished(240000))
            p.kill();
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(errors.right(4000))));
        for (const char *bad : {"invalid nullptr parameter", "AddressSanitizer", "corrupted", "double free"})
            QVERIFY2(!errors.contains(QLatin1String(bad)), qPrintable(errors.right(4000)));
    }
};

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (!qEnvironmentVariableIsEmpty(kQuitChildVar))
        return quitChildRun(app);
    TstQuitAfterWork tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_quit_after_work.moc"
