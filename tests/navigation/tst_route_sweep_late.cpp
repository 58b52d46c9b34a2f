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
        QPointer<QWidget> prompt = m_sweep.open(route);
        QVERIFY(prompt);
        const QStringList expected = routesweep::restingTexts(m_sweep.server(), prompt);
        m_sweep.close(route, prompt);
        m_sweep.dropDialogs();

        m_sweep.server().setAnswerDelay(30);
        m_sweep.server().setReverseWindow(100);
        QPointer<QWidget> late = m_sweep.open(route);
        QVERIFY(late);
        // Every late answer given and read: what the screen then shows stays.
        const QStringList got = routesweep::restingTexts(m_sweep.server(), late);
        m_sweep.close(route, late);
        m_sweep.dropDialogs();
        QCOMPARE(got, expected);
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweepLate)

#include "tst_route_sweep_late.moc"

} // namespace tst_route_sweep_late
