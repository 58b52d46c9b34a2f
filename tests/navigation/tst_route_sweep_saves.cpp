// labels: integration gui
// timeout: 2400
// Every page of the route table with a save: a second and third save while the first write is
// unanswered send nothing. And the double-press sweep over the first half of the route table
// (the second half is tst_route_sweep_presses).
#include "widget_test_main.h"
#include "route_sweep_presser.h"

#include <QtTest>

namespace tst_route_sweep_saves {

using routesweep::settle;

class TstRouteSweepSaves : public QObject {
    Q_OBJECT
    routesweep::Sweep m_sweep;
    QTemporaryDir m_files;

private Q_SLOTS:
    void initTestCase() { routepresser::start(m_sweep, m_files); }
    void cleanup() { m_sweep.reset(); }
    void cleanupTestCase() { m_sweep.stop(); }

    // Save pressed twice by Alt+S and once more by its button while every write is unanswered:
    // no write request reaches the service twice.
    void secondSaveSendsNothing_data() {
        QTest::addColumn<QString>("route");
        for (const QString &r : routesweep::routes())
            if (r.endsWith(QLatin1String("Page")))
                QTest::newRow(qPrintable(r)) << r;
    }
    void secondSaveSendsNothing() {
        QFETCH(QString, route);
        QPointer<QWidget> screen = m_sweep.open(route);
        QVERIFY(screen);
        settle(400);
        auto *page = qobject_cast<InfoPageState *>(screen.data());
        if (!page)
            page = screen->findChild<InfoPageState *>();
        if (!page) {
            m_sweep.close(route, screen);
            QSKIP("no save on this screen");
        }
        m_sweep.dropDialogs();
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.times = -1;
        stall.method = QStringLiteral("write");
        m_sweep.server().addFault(stall);
        m_sweep.server().clearRequests();
        // The keys go where the user's focus is now (a press may rebuild the page's body).
        QPointer<InfoPageState> guard(page);
        const auto pressAltS = [&guard] {
            if (!guard)
                return;
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && guard->isAncestorOf(focus) ? focus : guard.data(), Qt::Key_S, Qt::AltModifier);
        };
        pressAltS();
        pressAltS();
        if (QWidget *button = guard ? guard->findChild<QWidget *>(QStringLiteral("saveButton")) : nullptr;
            button && button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle(300);
        QMap<QString, int> writes;
        for (const standin::Request &r : m_sweep.server().requests())
            if (r.method != QLatin1String("GET"))
                ++writes[r.method + QLatin1Char(' ') + r.path];
        m_sweep.dropDialogs();
        m_sweep.close(route, screen);
        for (auto it = writes.cbegin(); it != writes.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(route + ": " + it.key() + " sent " + QString::number(it.value()) + " times"));
    }

    void secondPressWritesOnce_data() { routepresser::addRows(true); }
    void secondPressWritesOnce() {
        QFETCH(QString, route);
        QFETCH(int, part);
        QFETCH(int, parts);
        routepresser::pressEveryCommand(m_sweep, route, part, parts);
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweepSaves)

#include "tst_route_sweep_saves.moc"

} // namespace tst_route_sweep_saves
