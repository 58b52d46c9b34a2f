// labels: integration gui
// timeout: 1800
// Every page of the route table in the compact layout, pushed by the compact navigator over its
// home navigator, signed in to the demo firm on the stand-in: closed while its first requests are
// unanswered, nothing of it runs afterwards and no dialog shows; with every answer late and some in
// reverse order it ends showing what it shows with prompt answers.
#include "widget_test_main.h"
#include "nav/page_routes.h"
#include "route_sweep_fixture.h"

#include <QtTest>

namespace tst_route_sweep_compact {

using routesweep::settle;

class TstRouteSweepCompact : public QObject {
    Q_OBJECT
    routesweep::Sweep m_sweep;

    static void addRows() {
        QTest::addColumn<QString>("route");
        for (const QString &r : routesweep::compactRoutes())
            QTest::newRow(qPrintable(r)) << r;
    }

private Q_SLOTS:
    void initTestCase() {
        m_sweep.compact = true;
        m_sweep.start();
        QVERIFY(dynamic_cast<PageRoutes *>(&Routes::inst()));
    }
    void cleanup() { m_sweep.reset(); }
    void cleanupTestCase() { m_sweep.stop(); }

    void closedBeforeTheAnswers_data() { addRows(); }
    void closedBeforeTheAnswers() {
        QFETCH(QString, route);
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.times = -1;
        m_sweep.server().addFault(stall);
        const qsizetype before = m_sweep.server().requests().size();
        QPointer<QWidget> screen = m_sweep.open(route);
        QVERIFY2(screen, qPrintable(route + " builds nothing"));
        // Pushed on the compact stack over the home navigator.
        QTRY_COMPARE(Routes::navigator()->currentWidget(), screen.data());
        settle(80);
        const bool asked = m_sweep.server().requests().size() > before;
        m_sweep.close(route, screen);
        QVERIFY(!screen);
        QTRY_COMPARE(Routes::navigator()->currentWidget(), static_cast<QWidget *>(m_sweep.home.data()));
        m_sweep.dropDialogs();
        m_sweep.server().clearFaults();
        m_sweep.server().releaseStalled();
        settle(asked ? 250 : 20);
        QVERIFY2(!DialogRoute::top(), qPrintable(route + ": a dialog after the screen closed"));
    }

    void lateAnswersEndTheSame_data() { addRows(); }
    void lateAnswersEndTheSame() {
        QFETCH(QString, route);
        routesweep::lateAnswersEndTheSame(m_sweep, route);
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweepCompact)

#include "tst_route_sweep_compact.moc"

} // namespace tst_route_sweep_compact
