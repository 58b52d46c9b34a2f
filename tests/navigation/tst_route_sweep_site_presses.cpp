// labels: integration gui
// timeout: 1200
// The double-press sweep at the writes that follow a dialog or a sheet: the screen opened as
// the user opens it, the write's controls pressed twice at once and once more while the first
// write is unanswered (its questions answered each time); the service is asked that write once.
#include "widget_test_main.h"
#include "forms/bill/goods_bill_form.h"
#include "road_bill_support.h"
#include "route_sweep_presser.h"
#include "widgets/button/f_switch.h"

#include <QWindow>
#include <QtTest>

namespace tst_route_sweep_site_presses {

namespace {
// A place: the screen (a route, or none for the main form), the buttons that open it from
// there, the controls one press goes through, and the write it ends in. A place that shows only
// under a setting has it switched first on the setting's own screen (its route and the
// controls pressed there).
struct Site {
    QString route;
    QStringList openers;
    QStringList presses;
    QString write; // "METHOD path"
    QString settingRoute = {};
    QStringList setting = {};
};

QHash<QString, Site> sites() {
    return {
        {"main form firm name", {{}, {}, {"firmName"}, "POST sys/firm/update"}},
        {"firm info name", {{}, {"firmInfoButton"}, {"firmNameLine"}, "POST sys/firm/update"}},
        {"firm info user name", {{}, {"firmInfoButton"}, {"userName"}, "POST sys/firm/update"}},
        {"firm info tel", {{}, {"firmInfoButton"}, {"tel"}, "POST sys/firm/update"}},
        {"shop home search bar", {"/MallHomeDesignPage", {}, {"homeAddMore", "addKind1"}, "POST mall/search/info"}},
        {"shop home introduction", {"/MallHomeDesignPage", {}, {"homeAddMore", "addKind5"}, "POST mall/shop/add_widget"}},
        // The bill head's shop picker: "没找到？" at the end of its list asks for a name.
        {"bill head shop add", {"/GoodsBillForm", {}, {"comboShop/comboDrop", "comboNotFound"}, "POST base/shop/list"}},
        // The warehouse picker's "没找到？" opens the warehouse editor, saved with a new name.
        {"bill head warehouse add",
         {"/GoodsBillForm",
          {},
          {"comboWarehouse/comboDrop", "comboNotFound", "type:WarehouseInfoPage/name=WH2", "WarehouseInfoPage/saveButton"},
          "POST base/warehouse/list"}},
        {"shop code salesman add", {"/MallQrCodePage", {"ownerRow/valueButton"}, {"sheetAdd"}, "POST base/owner/list"}},
        {"goods attribute value add", {"/GoodsEditPage", {"attrRow0/attrValues"}, {"addAttrCell"}, "POST base/attr/list"}},
        {"goods sku add", {"/GoodsEditPage", {"skuPicker"}, {"addSkuChip"}, "POST base/sku"}},
        {"goods price level add", {"/GoodsEditPage", {}, {"priceGrid/addQuoteType"}, "POST base/price/level"}},
        {"price level sheet add", {"/CustomerInfoPage", {"level/valueButton"}, {"sheetAdd"}, "POST base/price/level"}},
        {"price level sheet edit", {"/CustomerInfoPage", {"level/valueButton"}, {"sheetEdit"}, "POST base/price/level"}},
        // A code the firm lacks but the cloud knows, scanned on a sale for a picked customer.
        {"barcode goods",
         {"/GoodsBillForm",
          {"comboCustomer/comboDrop", "comboRow"},
          {"type:scanField1/scanInput=6901234567892", "barcodeGoodsForm/saveButton"},
          "POST base/goods/info"}},
        // A unit of several specs chosen for a new goods, then a spec added to it by name.
        {"goods spec add",
         {"/GoodsEditPage",
          {"unitRow/valueButton", "unitRow2/unitName", "selectUnitPage/saveButton", "priceGrid/addSpec"},
          {"addSpecChip", "type:specInputDialog/specName=2L"},
          "POST base/unit/append_spec"}},
        // A sale line's warehouse typed over and ended by Enter: a new name, added once it is
        // confirmed. The line has a warehouse cell only with the sale's multi-warehouse switch on.
        {"sale line warehouse",
         {"/GoodsBillForm",
          {"comboCustomer/comboDrop", "comboRow", "type:scanField1/scanInput=6902001"},
          {"cell:whse_name=WH9"},
          "POST base/warehouse/list",
          "/BillConfigPage",
          {"text:销售单", "switch:多仓库出入库", "BillConfigInfoPage/saveButton"}}},
        // A tracked price's spec line held down, its delete chosen.
        {"price track line delete",
         {"/PriceTrackPage", {"priceTrackGoodsCard"}, {"long:priceTrackSpecLine", "priceTrackDeleteEntry"},
          "DELETE report/price_track/detail"}},
        // The shop home's carousel opened by a tap on its picture, saved.
        {"shop home carousel save",
         {"/MallHomeDesignPage", {"tap:TitleSwitchWidget/MallSwiperWidget"}, {"SwiperViewPage/saveButton"}, "PUT mall/swiper"}},
    };
}

// The first visible widget of that name inside root (anywhere when root is null), waited for
// a moment.
QWidget *visibleNamed(const QString &name, QWidget *root) {
    if (!root)
        return roads::waitForName(name, nullptr, 2000);
    QWidget *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *w : root->findChildren<QWidget *>(name))
                if (w->isVisible()) {
                    found = w;
                    return true;
                }
            return false;
        },
        2000);
    return found;
}

// Presses the visible widget of that name (waiting a moment for a dialog to show it), as the
// user's click does: straight at it, a window over it or not. "outer/inner" is the inner one
// inside the outer (a picker's arrow among many); "long:" holds the press down until it is a
// long press.
// "type:name=text" types the text into that field and presses Enter, as a scanner does.
// "tap:name" clicks where the widget shows, through its window, as the user's finger lands
// (on whatever takes the click there).
// "text:caption" clicks the control showing that caption on the window on top; "switch:label"
// the switch of the row that label leads there.
// "cell:field=text" clicks that cell of the first line of the goods bill on the selected tab,
// types the text over it and presses Enter.
bool pressNamed(QString name) {
    if (name.startsWith(QLatin1String("cell:"))) {
        const QString field = name.mid(5).section(QLatin1Char('='), 0, 0);
        auto *form = qobject_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent());
        LatticeGrid *grid = roads::goodsGrid(form);
        if (!grid || grid->stateManager().rows().size() < 2)
            return false;
        roads::clickCell(grid, 0, field);
        if (QTest::currentTestFailed())
            return false;
        roads::type(name.section(QLatin1Char('='), 1));
        roads::press(Qt::Key_Return);
        return true;
    }
    if (name.startsWith(QLatin1String("text:")) || name.startsWith(QLatin1String("switch:"))) {
        const bool toggle = name.startsWith(QLatin1String("switch:"));
        const QString text = name.section(QLatin1Char(':'), 1);
        QWidget *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                DialogRoute *top = DialogRoute::top();
                if (!top)
                    return false;
                if (toggle) {
                    for (ItemSwitch *row : top->findChildren<ItemSwitch *>())
                        if (row->isVisible() && roads::shownTexts(row).join(QLatin1Char(' ')).contains(text))
                            found = row->fswitch();
                } else {
                    found = roads::findByText(text, top);
                }
                return found != nullptr;
            },
            2000);
        if (!found)
            return false;
        QTest::mouseClick(found, Qt::LeftButton, {}, found->rect().center());
        return true;
    }
    const bool hold = name.startsWith(QLatin1String("long:"));
    if (hold)
        name = name.mid(5);
    const bool through = name.startsWith(QLatin1String("tap:"));
    if (through)
        name = name.mid(4);
    QString typed;
    const bool typing = name.startsWith(QLatin1String("type:"));
    if (typing) {
        typed = name.section(QLatin1Char('='), 1);
        name = name.mid(5).section(QLatin1Char('='), 0, 0);
    }
    QWidget *w = nullptr;
    for (const QString &part : name.split(QLatin1Char('/'))) {
        w = visibleNamed(part, w);
        if (!w)
            return false;
    }
    if (typing) {
        auto *field = qobject_cast<QLineEdit *>(w);
        if (!field)
            field = w->findChild<QLineEdit *>();
        if (!field)
            return false;
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        return true;
    }
    // An "add" place is pressed on its button inside the outline.
    if (QWidget *inner = w->findChild<QWidget *>(QStringLiteral("dashedButton")); inner && inner->isVisible())
        w = inner;
    if (through) {
        QWidget *window = w->window();
        QWindow *handle = window ? window->windowHandle() : nullptr;
        if (!handle)
            return false;
        QTest::mouseClick(handle, Qt::LeftButton, {}, w->mapTo(window, w->rect().center()));
        return true;
    }
    if (!hold) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        return true;
    }
    const QPointer<QWidget> target(w);
    const QPointer<DialogRoute> before(DialogRoute::top());
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    // Held until the long press has opened its sheet (or long past its time: a second press
    // opens nothing), as the user's finger is.
    (void)QTest::qWaitFor([&before] { return DialogRoute::top() && DialogRoute::top() != before.data(); }, 1500);
    if (target)
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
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
        QList<QPointer<DialogRoute>> named;
        if (!s.settingRoute.isEmpty()) {
            QPointer<QWidget> settings = m_sweep.open(s.settingRoute);
            QVERIFY(settings);
            routesweep::restingTexts(server, settings);
            for (const QString &press : s.setting) {
                QVERIFY2(pressNamed(press), qPrintable(press));
                routepresser::answerQuestions(named);
                routesweep::restingTexts(server, settings);
            }
            m_sweep.close(s.settingRoute, settings);
            m_sweep.dropDialogs();
        }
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
        if (!s.settingRoute.isEmpty()) {
            // Opened again, the setting's screen reads the firm's settings as they were.
            QPointer<QWidget> settings = m_sweep.open(s.settingRoute);
            routesweep::restingTexts(server, settings);
            m_sweep.close(s.settingRoute, settings);
            m_sweep.dropDialogs();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" not shown")));
        // Reached (sent once), and never twice.
        QCOMPARE(writes.value(s.write), 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstRouteSweepSitePresses)

#include "tst_route_sweep_site_presses.moc"

} // namespace tst_route_sweep_site_presses
