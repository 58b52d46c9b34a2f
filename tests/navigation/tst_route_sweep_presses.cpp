// labels: integration gui
// timeout: 2400
// The double-press sweep over the second half of the route table (the first half is
// tst_route_sweep_saves): every command of a screen pressed twice at once and once more while
// the first write is unanswered, and the service is asked each write once.
#include "widget_test_main.h"
#include "route_sweep_presser.h"

#include <QtTest>

namespace tst_route_sweep_presses {

class TstRouteSweepPresses : public QObject {
    Q_OBJECT
    routesweep::Sweep m_sweep;
    QTemporaryDir m_files;

private Q_SLOTS:
    void initTestCase() { routepresser::start(m_sweep, m_files); }
    void cleanup() { m_sweep.reset(); }
    void cleanupTestCase() { m_sweep.stop(); }

    void secondPressWritesOnce_data() { routepresser::addRows(false); }
    void secondPressWritesOnce() {
        QFETCH(QString, route);
        QFETCH(int, part);
        QFETCH(int, parts);
        routepresser::pressEveryCommand(m_sweep, route, part, parts);
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweepPresses)

#include "tst_route_sweep_presses.moc"

} // namespace tst_route_sweep_presses
