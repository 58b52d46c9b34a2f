// labels: integration gui
// Every screen of the route table, signed in to the demo firm on the stand-in: closed while its
// first requests are still unanswered, then answered (nothing of the closed screen runs: ASan
// and no dialog), and opened with every answer late and in reverse order (it ends as it does
// with prompt answers).
#include "widget_test_main.h"
#include "fake_services.h"
#include "forms/form_routes.h"
#include "forms/form_routes_list.h"
#include "forms/home/main_form.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "network/dio_utils.h"
#include "platform/platform_services.h"
#include "standin_fixture.h"
#include "util/server_area.h"
#include "ui/util/toast_widget.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/state_page/info_page_state.h"
#include "widgets/widget_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_route_sweep {

using Json = nlohmann::ordered_json;

namespace {
class Wm : public testenv::FakeWindowManager {
public:
    void setPreventClose(bool) override {}
};

// What the openers pass: one map that every route reads its own keys from.
Json sampleArguments() {
    return Json{{"typeId", 4},
                {"mall", 1},
                {"parCode", "10"},
                {"title", "t"},
                {"tpType", 1},
                {"totalType", "销售"},
                {"startTime", "2026-12-16 00:00:00.000"},
                {"endTime", "2026-12-16 23:59:59.000"},
                {"type", "P"},
                {"goodsId", 801},
                {"billId", 12}};
}

void settle(int ms = 150) {
    QTest::qWait(ms);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// What the user reads on a screen: its visible texts, in widget order.
QStringList shownTexts(QWidget *root) {
    QStringList out;
    if (!root)
        return out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            out << e->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty())
            out << b->text();
    }
    return out;
}
} // namespace

class TstRouteSweep : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::shared_ptr<Wm> m_wm;
    QPointer<MainForm> m_form;

    standin::Server &server() { return m_standin->server(); }

    static QStringList routes() {
        QStringList out;
        for (const QString &name : FormRouteList::pageRoutes().names())
            if (name != QLatin1String("/notfound"))
                out << name;
        return out;
    }

    // Opens the route as its openers do: a form as a tab, a page in a window. Returns the screen.
    QPointer<QWidget> open(const QString &route) {
        const RouteBuilder *builder = FormRouteList::pageRoutes().find(route);
        if (!builder)
            return nullptr;
        QWidget *screen = (*builder)(nullptr, sampleArguments());
        if (!screen)
            return nullptr;
        QPointer<QWidget> guard(screen);
        if (route.endsWith(QLatin1String("Page")))
            Routes::inst().to(screen);
        else
            FormRoutes::newTab(screen, route.mid(1));
        return guard;
    }

    void close(const QString &route, QPointer<QWidget> screen) {
        if (!screen)
            return;
        if (route.endsWith(QLatin1String("Page")))
            Routes::inst().back();
        else
            FormRoutes::closeTab();
        settle(0);
        // A screen that asks before it closes is closed by its window going.
        if (screen)
            delete screen.data();
        settle(0);
    }

    void dropDialogs() {
        while (DialogRoute::top())
            delete DialogRoute::top();
        settle(0);
    }

private Q_SLOTS:
    void initTestCase() {
        ENV::isDesktop = true;
        MainForm::quit = [](int) {};
    }
    void init() {
        m_frame = std::make_unique<widgettest::Frame>();
        ToastWidget::setHost(m_frame->app.get());
        PlatformServices::instance().clear();
        m_wm = std::make_shared<Wm>();
        m_wm->w = m_frame->app.get();
        PlatformServices::instance().registerService(m_wm);
        standin::Config config;
        config.demo = true;
        m_standin = std::make_unique<testenv::StandinFixture>(config);
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        ServerArea::init();
        DioUtils::reset();
        Firm::reset();
        Routes::routesList = FormRouteList::pageRoutes();
        const LoginAnswer a = testenv::wait(LoginModel::loginDemo(1));
        QVERIFY(testenv::wait(LoginModel::LoginProcess(a)));
        m_form = new MainForm;
        Routes::inst().removeUntil(m_form);
        QTRY_VERIFY(m_form->isVisible());
        settle(300);
        dropDialogs();
    }
    void cleanup() {
        server().clearFaults();
        server().releaseStalled();
        server().setAnswerDelay(0);
        server().setReverseWindow(0);
        settle(0);
        dropDialogs();
        delete m_form;
        Firm::reset();
        m_standin.reset();
        PlatformServices::instance().clear();
        m_frame.reset();
        settle(0);
    }

    // Closed before its first answers: once they come, nothing of the screen runs.
    void closedBeforeTheAnswers_data() {
        QTest::addColumn<QString>("route");
        for (const QString &r : routes())
            QTest::newRow(qPrintable(r)) << r;
    }
    void closedBeforeTheAnswers() {
        QFETCH(QString, route);
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.times = -1;
        server().addFault(stall);
        const int before = int(server().requests().size());
        QPointer<QWidget> screen = open(route);
        QVERIFY2(screen, qPrintable(route + " builds nothing"));
        settle(100);
        const bool asked = server().requests().size() > before;
        close(route, screen);
        QVERIFY(!screen);
        dropDialogs();
        server().clearFaults();
        server().releaseStalled();
        settle(asked ? 300 : 50);
        QVERIFY2(!DialogRoute::top(), qPrintable(route + ": a dialog after the screen closed"));
    }

    // Every answer late and a window of them in reverse order: the screen ends as it does
    // when they come at once and in order.
    void lateAnswersEndTheSame_data() { closedBeforeTheAnswers_data(); }
    void lateAnswersEndTheSame() {
        QFETCH(QString, route);
        QPointer<QWidget> prompt = open(route);
        QVERIFY(prompt);
        settle(600);
        const QStringList expected = shownTexts(prompt);
        close(route, prompt);
        dropDialogs();

        server().setAnswerDelay(40);
        server().setReverseWindow(120);
        QPointer<QWidget> late = open(route);
        QVERIFY(late);
        settle(1500);
        const QStringList got = shownTexts(late);
        close(route, late);
        dropDialogs();
        QCOMPARE(got, expected);
    }

    // Save pressed twice by Alt+S and once more by its button while every write is unanswered:
    // no write request reaches the service twice.
    void secondSaveSendsNothing_data() {
        QTest::addColumn<QString>("route");
        for (const QString &r : routes())
            if (r.endsWith(QLatin1String("Page")))
                QTest::newRow(qPrintable(r)) << r;
    }
    void secondSaveSendsNothing() {
        QFETCH(QString, route);
        QPointer<QWidget> screen = open(route);
        QVERIFY(screen);
        settle(500);
        auto *page = qobject_cast<InfoPageState *>(screen.data());
        if (!page)
            page = screen->findChild<InfoPageState *>();
        if (!page) {
            close(route, screen);
            QSKIP("no save on this screen");
        }
        dropDialogs();
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.times = -1;
        stall.method = QStringLiteral("write");
        server().addFault(stall);
        server().clearRequests();
        QWidget *target = QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget())
                              ? QApplication::focusWidget()
                              : page;
        QTest::keyClick(target, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(target, Qt::Key_S, Qt::AltModifier);
        if (auto *button = page->findChild<QWidget *>(QStringLiteral("saveButton")); button && button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle(300);
        QMap<QString, int> writes;
        for (const standin::Request &r : server().requests())
            if (r.method != QLatin1String("GET"))
                ++writes[r.method + QLatin1Char(' ') + r.path];
        dropDialogs();
        close(route, screen);
        for (auto it = writes.cbegin(); it != writes.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(route + ": " + it.key() + " sent " + QString::number(it.value()) + " times"));
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweep)

#include "tst_route_sweep.moc"

} // namespace tst_route_sweep
