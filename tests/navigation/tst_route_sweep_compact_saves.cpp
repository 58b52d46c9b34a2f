// labels: integration gui
// timeout: 2400
// The compact layout's pages, pushed by the compact navigator over its home navigator on the
// demo firm: each opened and saved as it opened keeps every stored record as it was; and the
// double-press sweep over the first half of them (the second half is
// tst_route_sweep_compact_presses): every command pressed twice at once and once more while the
// first write is unanswered asks the service each write once.
#include "widget_test_main.h"
#include "nav/page_routes.h"
#include "route_sweep_presser.h"

#include <QtTest>

namespace tst_route_sweep_compact_saves {

class TstRouteSweepCompactSaves : public QObject {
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

    void savedUnchangedKeepsTheStore_data() {
        QTest::addColumn<QString>("route");
        for (const QString &r : routesweep::compactRoutes())
            QTest::newRow(qPrintable(r)) << r;
    }
    void savedUnchangedKeepsTheStore() {
        QFETCH(QString, route);
        routepresser::savedUnchangedKeepsTheStore(m_sweep, route);
    }

    void secondPressWritesOnce_data() { routepresser::addRows(true, routesweep::compactRoutes()); }
    void secondPressWritesOnce() {
        QFETCH(QString, route);
        QFETCH(int, part);
        QFETCH(int, parts);
        routepresser::pressEveryCommand(m_sweep, route, part, parts);
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweepCompactSaves)

#include "tst_route_sweep_compact_saves.moc"

} // namespace tst_route_sweep_compact_saves
