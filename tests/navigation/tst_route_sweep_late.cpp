// labels: integration gui
// timeout: 1200
// Every screen of the route table with every answer late and in reverse order of arrival ends
// showing what it shows with prompt answers.
#include "widget_test_main.h"
#include "route_sweep_fixture.h"

#include <QtTest>

namespace tst_route_sweep_late {

class TstRouteSweepLate : public QObject {
    Q_OBJECT
    routesweep::Sweep m_sweep;

private Q_SLOTS:
    void initTestCase() { m_sweep.start(); }
    void cleanup() { m_sweep.reset(); }
    void cleanupTestCase() { m_sweep.stop(); }

    // Every answer late and a window of them in reverse order: the screen ends as it does
    // when they come at once and in order.
    void lateAnswersEndTheSame_data() {
        QTest::addColumn<QString>("route");
        for (const QString &r : routesweep::routes())
            QTest::newRow(qPrintable(r)) << r;
    }
    void lateAnswersEndTheSame() {
        QFETCH(QString, route);
        routesweep::lateAnswersEndTheSame(m_sweep, route);
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweepLate)

#include "tst_route_sweep_late.moc"

} // namespace tst_route_sweep_late
