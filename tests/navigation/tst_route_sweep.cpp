// labels: integration gui
// timeout: 1200
// Every screen of the route table, signed in to the demo firm on the stand-in, closed while its
// first requests are still unanswered and then answered: nothing of the closed screen runs
// (ASan) and no dialog is shown.
#include "widget_test_main.h"
#include "route_sweep_fixture.h"

#include <QtTest>

namespace tst_route_sweep {

using routesweep::settle;

class TstRouteSweep : public QObject {
    Q_OBJECT
    routesweep::Sweep m_sweep;

private Q_SLOTS:
    void initTestCase() { m_sweep.start(); }
    void cleanup() { m_sweep.reset(); }
    void cleanupTestCase() { m_sweep.stop(); }

    // Closed before its first answers: once they come, nothing of the screen runs.
    void closedBeforeTheAnswers_data() {
        QTest::addColumn<QString>("route");
        for (const QString &r : routesweep::routes())
            QTest::newRow(qPrintable(r)) << r;
    }
    void closedBeforeTheAnswers() {
        QFETCH(QString, route);
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.times = -1;
        m_sweep.server().addFault(stall);
        const qsizetype before = m_sweep.server().requests().size();
        QPointer<QWidget> screen = m_sweep.open(route);
        QVERIFY2(screen, qPrintable(route + " builds nothing"));
        settle(80);
        const bool asked = m_sweep.server().requests().size() > before;
        m_sweep.close(route, screen);
        QVERIFY(!screen);
        m_sweep.dropDialogs();
        m_sweep.server().clearFaults();
        m_sweep.server().releaseStalled();
        settle(asked ? 250 : 20);
        QVERIFY2(!DialogRoute::top(), qPrintable(route + ": a dialog after the screen closed"));
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweep)

#include "tst_route_sweep.moc"

} // namespace tst_route_sweep
