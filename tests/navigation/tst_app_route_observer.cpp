// labels: gui
// The route observer tells a subscribed screen once when something opens over it and once when
// it is uppermost again: pages of the navigator, windows and dialogs alike.
#include "widget_test_main.h"
#include "nav/app_route_observer.h"
#include "nav/page_routes.h"
#include "ui/util/toast_widget.h"
#include "util/env.h"
#include "widgets/dialog/dialog_route.h"

#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

namespace tst_app_route_observer {

namespace {
struct Told {
    int pushed = 0;
    int popped = 0;
};

void follow(QWidget *screen, Told &told) {
    AppRouteObserver::instance().subscribe(screen, {[&told] { ++told.pushed; }, [&told] { ++told.popped; }});
}

DialogRoute *openDialog(QWidget *host) {
    DialogRouteOptions o;
    return DialogRoute::push(new QLabel(QStringLiteral("dialog")), o, host);
}
} // namespace

class TstAppRouteObserver : public QObject {
    Q_OBJECT
    QWidget host;
    QStackedWidget *nav = nullptr;
    QWidget *page = nullptr;

private Q_SLOTS:
    void initTestCase() {
        ENV::isDesktop = false;
        host.resize(420, 860);
        nav = new QStackedWidget(&host);
        nav->setGeometry(host.rect());
        page = new QLabel(QStringLiteral("home"));
        nav->addWidget(page);
        host.show();
        ToastWidget::setHost(&host);
        Routes::setNavigatorForTests(nav);
    }
    void cleanupTestCase() {
        Routes::setNavigatorForTests(nullptr);
        ENV::isDesktop = true;
    }
    void cleanup() {
        AppRouteObserver::instance().unsubscribe(page);
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        while (nav->count() > 1)
            delete nav->widget(nav->count() - 1);
        nav->setCurrentIndex(0);
        QCoreApplication::processEvents();
    }

    void pageOpenedOverAndClosed() {
        Told told;
        follow(page, told);
        QCOMPARE(told.pushed, 0); // subscribing tells nothing
        PageRoutes::instance().to(new QLabel(QStringLiteral("next")));
        QCOMPARE(told.pushed, 1);
        QCOMPARE(told.popped, 0);
        PageRoutes::instance().back();
        QCOMPARE(told.popped, 1);
        QCOMPARE(told.pushed, 1);
    }

    // Two dialogs, one over the other: the screen is covered until the last one closes.
    void dialogsOverTheScreen() {
        Told told;
        follow(page, told);
        DialogRoute *first = openDialog(&host);
        DialogRoute *second = openDialog(&host);
        QCOMPARE(told.pushed, 1);
        second->pop();
        QCOMPARE(told.popped, 0);
        first->pop();
        QCOMPARE(told.popped, 1);
        QCOMPARE(told.pushed, 1);
    }

    // A screen inside a window is uppermost while its window is the top route.
    void screenInsideAWindow() {
        auto *inner = new QLabel(QStringLiteral("window page"));
        DialogRouteOptions o;
        o.kind = DialogRouteOptions::Kind::window;
        DialogRoute *window = DialogRoute::push(inner, o, &host);
        Told told;
        follow(inner, told);
        QVERIFY(AppRouteObserver::isUppermost(inner));
        QVERIFY(!AppRouteObserver::isUppermost(page));
        DialogRoute *over = openDialog(&host);
        QCOMPARE(told.pushed, 1);
        over->pop();
        QCOMPARE(told.popped, 1);
        window->pop();
        QCOMPARE(told.pushed, 1); // its own window closing is not a cover
    }

    // A screen that ends is told nothing more (the run under ASan would see a dangling call).
    void endedScreenIsForgotten() {
        auto *next = new QLabel(QStringLiteral("ended"));
        PageRoutes::instance().to(next);
        auto told = std::make_unique<Told>();
        follow(next, *told);
        PageRoutes::instance().back(); // drops the page
        QTRY_VERIFY(nav->count() == 1);
        told.reset();
        DialogRoute *d = openDialog(&host);
        d->pop();
        QVERIFY(AppRouteObserver::isUppermost(page));
    }
};

ERP_WIDGET_TEST_MAIN(TstAppRouteObserver)

#include "tst_app_route_observer.moc"

} // namespace tst_app_route_observer
