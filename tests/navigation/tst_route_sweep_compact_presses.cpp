// labels: integration gui
// timeout: 2400
// The double-press sweep over the second half of the compact layout's pages (the first half is
// tst_route_sweep_compact_saves), pushed by the compact navigator over its home navigator on
// the demo firm: every command pressed twice at once and once more while the first write is
// unanswered asks the service each write once.
#include "widget_test_main.h"
#include "nav/page_routes.h"
#include "route_sweep_presser.h"

#include <QtTest>

namespace tst_route_sweep_compact_presses {

class TstRouteSweepCompactPresses : public QObject {
    Q_OBJECT
    routesweep::Sweep m_sweep;
    QTemporaryDir m_files;

private Q_SLOTS:
    void initTestCase() {
        m_sweep.compact = true;
        routepresser::start(m_sweep, m_files);
        QVERIFY(dynamic_cast<PageRoutes *>(&Routes::inst()));
    }
    void cleanup() { m_sweep.reset(); }
    void cleanupTestCase() { m_sweep.stop(); }

    void secondPressWritesOnce_data() { routepresser::addRows(false, routesweep::compactRoutes()); }
    void secondPressWritesOnce() {
        QFETCH(QString, route);
        QFETCH(int, part);
        QFETCH(int, parts);
        routepresser::pressEveryCommand(m_sweep, route, part, parts);
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweepCompactPresses)

#include "tst_route_sweep_compact_presses.moc"

} // namespace tst_route_sweep_compact_presses
