// labels: integration gui
// timeout: 1200
// The double-press sweep at the writes that follow a dialog or a sheet: the screen opened as
// the user opens it, the write's controls pressed twice at once and once more while the first
// write is unanswered (its questions answered each time); the service is asked that write once.
#include "widget_test_main.h"
#include "route_sweep_presser.h"

#include <QtTest>

namespace tst_route_sweep_site_presses {

namespace {
// A place: the screen (a route, or none for the main form), the buttons that open it from
// there, the controls one press goes through, and the write it ends in.
struct Site {
    QString route;
    QStringList openers;
    QStringList presses;
    QString write; // "METHOD path"
};

QHash<QString, Site> sites() {
    return {
        {"main form firm name", {{}, {}, {"firmName"}, "POST sys/firm/update"}},
        {"firm info name", {{}, {"firmInfoButton"}, {"firmNameLine"}, "POST sys/firm/update"}},
        {"firm info user name", {{}, {"firmInfoButton"}, {"userName"}, "POST sys/firm/update"}},
        {"firm info tel", {{}, {"firmInfoButton"}, {"tel"}, "POST sys/firm/update"}},
        {"shop home search bar", {"/MallHomeDesignPage", {}, {"homeAddMore", "addKind1"}, "POST mall/search/info"}},
        {"shop home introduction", {"/MallHomeDesignPage", {}, {"homeAddMore", "addKind5"}, "POST mall/shop/add_widget"}},
    };
}

// Presses the visible widget of that name (waiting a moment for a dialog to show it), as the
// user's click does: straight at it, a window over it or not.
bool pressNamed(const QString &name) {
    QWidget *w = roads::waitForName(name, nullptr, 2000);
    if (!w)
        return false;
    // An "add" place is pressed on its button inside the outline.
    if (QWidget *inner = w->findChild<QWidget *>(QStringLiteral("dashedButton")); inner && inner->isVisible())
        w = inner;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    return true;
}

// The name not found on the way, or empty.
QString pressThrough(const QStringList &presses) {
    for (const QString &name : presses)
        if (!pressNamed(name))
            return name;
    return {};
}
} // namespace

class TstRouteSweepSitePresses : public QObject {
    Q_OBJECT
    routesweep::Sweep m_sweep;
    QTemporaryDir m_files;

private Q_SLOTS:
    void initTestCase() { routepresser::start(m_sweep, m_files); }
    void cleanup() { m_sweep.reset(); }
    void cleanupTestCase() { m_sweep.stop(); }

    void secondPressWritesOnce_data() {
        QTest::addColumn<QString>("site");
        QStringList names = sites().keys();
        names.sort();
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void secondPressWritesOnce() {
        QFETCH(QString, site);
        const Site s = sites().value(site);
        standin::Server &server = m_sweep.server();
        const standin::Store data = server.store();
        QPointer<QWidget> screen = s.route.isEmpty() ? QPointer<QWidget>(m_sweep.form.data()) : m_sweep.open(s.route);
        QVERIFY(screen);
        routesweep::restingTexts(server, screen);
        for (const QString &opener : s.openers) {
            QVERIFY2(pressNamed(opener), qPrintable(opener));
            routesweep::restingTexts(server, screen);
        }
        // Every write waits unanswered until the end.
        standin::Fault hold;
        hold.kind = standin::Fault::Kind::Stall;
        hold.times = -1;
        hold.method = QStringLiteral("write");
        server.addFault(hold);
        server.clearRequests();

        QList<QPointer<DialogRoute>> named;
        const QString missing = pressThrough(s.presses);
        pressThrough(s.presses);
        routepresser::answerQuestions(named);
        pressThrough(s.presses);
        routepresser::answerQuestions(named);
        routesweep::settle(200);
        const QMap<QString, int> writes = routepresser::writesSent(server);

        server.clearFaults();
        server.releaseStalled();
        m_sweep.dropDialogs(s.route.isEmpty() ? QPointer<QWidget>() : screen);
        if (!s.route.isEmpty())
            m_sweep.close(s.route, screen);
        m_sweep.dropDialogs();
        routesweep::settle(200);
        server.store() = data;
        QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" not shown")));
        // Reached (sent once), and never twice.
        QCOMPARE(writes.value(s.write), 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweepSitePresses)

#include "tst_route_sweep_site_presses.moc"

} // namespace tst_route_sweep_site_presses
