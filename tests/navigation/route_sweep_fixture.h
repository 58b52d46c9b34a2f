#pragma once
// The route sweep's fixture: the demo firm on the stand-in, signed in once, the main form
// open; every route of the table opened as its openers do and closed again.
#include "fake_services.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/home/main_form.h"
#include "pages/home/home_navigator.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "network/dio_utils.h"
#include "platform/platform_services.h"
#include "standin_fixture.h"
#include "util/server_area.h"
#include "ui/util/toast_widget.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/state_page/info_page_state.h"
#include "widgets/widget_fixture.h"
#include "road_support.h"
#include "route_samples.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QtTest>

namespace routesweep {

using Json = nlohmann::ordered_json;

class SweepWm : public testenv::FakeWindowManager {
public:
    void setPreventClose(bool) override {}
};

inline void settle(int ms = 150) {
    QTest::qWait(ms);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// What the user reads on a screen (roads::shownTexts), the clock's time of day masked: it
// moves between two openings.
inline QStringList shownTexts(QWidget *root) {
    static const QRegularExpression clock(QStringLiteral("\\b\\d{1,2}:\\d{2}(:\\d{2})?\\b"));
    QStringList out = roads::shownTexts(root);
    for (QString &text : out)
        text.replace(clock, QStringLiteral("hh:mm"));
    return out;
}

// Waits until the screen is at rest: the stand-in holds no answer and has been asked nothing
// new, and the screen has shown the same texts, over `turns` polls and at least `quietMs`. The
// texts it ends on; empty (and a failed check) when it never rests within `timeoutMs`.
inline QStringList restingTexts(standin::Server &server, QPointer<QWidget> root, int quietMs = 400,
                                int timeoutMs = 60000) {
    constexpr int turns = 10;
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    QStringList last = root ? shownTexts(root) : QStringList();
    qsizetype asked = server.requests().size();
    int calm = 0;
    while (total.elapsed() < timeoutMs) {
        QTest::qWait(quietMs / turns);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!root)
            return {};
        const QStringList now = shownTexts(root);
        const qsizetype nowAsked = server.requests().size();
        if (now != last || nowAsked != asked || server.heldAnswers() > 0) {
            last = now;
            asked = nowAsked;
            calm = 0;
            quiet.restart();
            continue;
        }
        if (++calm >= turns && quiet.elapsed() >= quietMs)
            return last;
    }
    [] { QFAIL("the screen never came to rest"); }();
    return {};
}

inline QStringList routes() {
    QStringList out;
    for (const QString &name : FormRouteList::pageRoutes().names())
        if (name != QLatin1String("/notfound"))
            out << name;
    return out;
}

// The routes the compact layout opens: its pages (the forms are the desktop's tabs).
inline QStringList compactRoutes() {
    QStringList out;
    for (const QString &name : routes())
        if (name.endsWith(QLatin1String("Page")))
            out << name;
    return out;
}

class Sweep {
public:
    std::unique_ptr<widgettest::Frame> frame;
    std::unique_ptr<testenv::StandinFixture> standin;
    std::shared_ptr<SweepWm> wm;
    QPointer<MainForm> form;
    // The compact layout: its home navigator at the bottom and every page pushed over it by the
    // compact navigator (set before start).
    bool compact = false;
    QPointer<HomeNavigator> home;

    standin::Server &server() { return standin->server(); }

    void start() {
        MainForm::quit = [](int) {};
        frame = std::make_unique<widgettest::Frame>();
        ENV::isDesktop = !compact;
        ToastWidget::setHost(frame->app.get());
        PlatformServices::instance().clear();
        wm = std::make_shared<SweepWm>();
        wm->w = frame->app.get();
        PlatformServices::instance().registerService(wm);
        standin::Config config;
        config.demo = true;
        standin = std::make_unique<testenv::StandinFixture>(config);
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        ServerArea::init();
        DioUtils::reset();
        Firm::reset();
        Routes::routesList = FormRouteList::pageRoutes();
        const LoginAnswer a = testenv::wait(LoginModel::loginDemo(1));
        QVERIFY(testenv::wait(LoginModel::LoginProcess(a)));
        // Every screen is opened, whatever right the demo user lacks: the checks are the menu's.
        for (auto &[id, module] : Firm::moduleList)
            module.power = true;
        if (compact) {
            home = new HomeNavigator;
            Routes::inst().removeUntil(home);
            QTRY_VERIFY(home->isVisible());
        } else {
            form = new MainForm;
            Routes::inst().removeUntil(form);
            QTRY_VERIFY(form->isVisible());
        }
        settle(300);
        dropDialogs();
    }
    void reset() {
        server().clearFaults();
        server().releaseStalled();
        server().setAnswerDelay(0);
        server().setReverseWindow(0);
        settle(0);
        dropDialogs();
    }
    void stop() {
        reset();
        delete form;
        delete home;
        Firm::reset();
        standin.reset();
        PlatformServices::instance().clear();
        frame.reset();
        settle(0);
        ENV::isDesktop = true;
    }

    // Opens the route as its openers do: a form as a tab, a page in a window.
    QPointer<QWidget> open(const QString &route) {
        const RouteBuilder *builder = FormRouteList::pageRoutes().find(route);
        if (!builder)
            return nullptr;
        // What its callers pass (the same table as the all-routes test).
        QWidget *screen = (*builder)(nullptr, route_samples::table().value(route.mid(1), Json()));
        if (!screen)
            return nullptr;
        QPointer<QWidget> guard(screen);
        if (route.endsWith(QLatin1String("Page"))) {
            Routes::inst().to(screen);
        } else {
            // As a tab, whatever module the demo firm lists for it (the module checks are the
            // menu's, not the screen's).
            FormTabController &tabs = FormRoutes::formTabController();
            tabs.append(screen, route.mid(1));
            tabs.select(tabs.count() - 1);
        }
        return guard;
    }

    void close(const QString &route, QPointer<QWidget> screen) {
        if (!screen)
            return;
        dropDialogs(screen);
        if (route.endsWith(QLatin1String("Page")))
            Routes::inst().back();
        else
            FormRoutes::closeTab();
        settle(0);
        // A screen that asks before it closes (its question is given up) is closed by its
        // window going, once no loop of its own runs.
        dropDialogs(screen);
        if (screen) {
            endLoops();
            delete screen.data();
        }
        settle(0);
    }

    // Ends the loops a system dialog or a popup menu runs, as the user does (Esc, cancel),
    // and lets them return before anything under them goes.
    static void endLoops() {
        for (int i = 0; i < 50; ++i) {
            QWidget *popup = QApplication::activePopupWidget();
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!popup && !modal)
                return;
            if (popup)
                popup->close();
            if (modal)
                modal->reject();
            QTest::qWait(20);
        }
    }

    // The compact layout: the pages a command pushed over the screen (over the home when no
    // screen is given) go as the back button takes them.
    void dropPagesAbove(const QPointer<QWidget> &keep) {
        QStackedWidget *nav = compact ? Routes::navigator() : nullptr;
        if (!nav)
            return;
        const QWidget *bottom = keep ? keep.data() : static_cast<QWidget *>(home.data());
        int at = -1;
        for (int i = 0; bottom && i < nav->count(); ++i)
            if (nav->widget(i) == bottom || nav->widget(i)->isAncestorOf(bottom))
                at = i;
        // A screen off the stack (already closed) leaves the rest to close().
        for (int turn = 0; at >= 0 && turn < 20 && nav->count() - 1 > at; ++turn) {
            Routes::inst().back();
            settle(0);
        }
    }

    // Closes every dialog route on top by its pop (the user's Esc, whatever the page asks),
    // down to the one holding `keep` when given; a route is deleted only once its pop did not
    // take it away.
    void dropDialogs(const QPointer<QWidget> &keep = nullptr) {
        const QPointer<DialogRoute> own = keep ? DialogRoute::of(keep) : nullptr;
        endLoops();
        dropPagesAbove(keep);
        for (int i = 0; i < 100; ++i) {
            DialogRoute *top = DialogRoute::top();
            if (!top || (own && top == own.data()))
                break;
            const QPointer<DialogRoute> was(top);
            top->pop();
            if (was && DialogRoute::top() == was.data()) {
                endLoops();
                delete was.data();
            }
        }
        settle(0);
    }
};

// Every answer late and a window of them in reverse order: the screen of the route ends as it
// does when they come at once and in order.
inline void lateAnswersEndTheSame(Sweep &sweep, const QString &route) {
    QPointer<QWidget> prompt = sweep.open(route);
    QVERIFY(prompt);
    const QStringList expected = restingTexts(sweep.server(), prompt);
    sweep.close(route, prompt);
    sweep.dropDialogs();

    sweep.server().setAnswerDelay(30);
    sweep.server().setReverseWindow(100);
    QPointer<QWidget> late = sweep.open(route);
    QVERIFY(late);
    // Every late answer given and read: what the screen then shows stays.
    const QStringList got = restingTexts(sweep.server(), late);
    sweep.close(route, late);
    sweep.dropDialogs();
    QCOMPARE(got, expected);
}

} // namespace routesweep
