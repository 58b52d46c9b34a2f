// labels: integration gui
// Every bill type of the firm's table from its list in the 单据 fly-out: 新增 opens its form, a
// row opens its bill by Enter, double click and ✎; a fly-out entry pressed twice at once, and a
// 查看 of the overdue receivables clicked once, leave one tab each.
#include "forms/bill/bill_list_form.h"
#include "nav/form_routes.h"
#include "forms/home/left_menu_widget.h"
#include "forms/report/statement/expire_statement_detail_form.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/state_page/bill_form_state.h"

#include <QtTest>

namespace tst_road_bill_kinds {

class TstRoadBillKinds : public QObject {
    Q_OBJECT
    roads::App m_app;

    static FormTabController &tabs() { return FormRoutes::formTabController(); }

    template <class Form> static int tabsHolding() {
        int n = 0;
        for (const FormTab &t : tabs().tabs())
            n += qobject_cast<Form *>(t.content.data()) ? 1 : 0;
        return n;
    }
    static int tabsCaptioned(const QString &caption) {
        int n = 0;
        for (const FormTab &t : tabs().tabs())
            n += t.text == caption ? 1 : 0;
        return n;
    }

    // The group button of the rail, its panel shown, and the visible entry of that text.
    static MenuEntry *shownEntry(const QString &group, const QString &entry) {
        QWidget *rail = roads::findByName(QStringLiteral("LeftMenuWidget"));
        if (!rail)
            return nullptr;
        for (QWidget *w : rail->findChildren<QWidget *>(QStringLiteral("menuGroup")))
            if (w->isVisible() && w->toolTip() == group) {
                roads::click(w);
                break;
            }
        MenuEntry *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                found = nullptr;
                for (QWidget *w : QApplication::allWidgets())
                    if (auto *e = qobject_cast<MenuEntry *>(w); e && e->isVisible() && e->text() == entry)
                        found = e;
                return found != nullptr;
            },
            10000);
        return found;
    }

    // The bill list of the type, opened from the fly-out, with its bills listed.
    BillListForm *openList(const QString &typeName, LatticeGrid *&grid) {
        grid = nullptr;
        roads::clickMenu(QStringLiteral("单据"), typeName);
        BillListForm *list = nullptr;
        if (!QTest::qWaitFor([&] { return (list = qobject_cast<BillListForm *>(tabs().selectedContent())) != nullptr; }, 10000))
            return nullptr;
        (void)QTest::qWaitFor([&] { return (grid = roads::findGrid(list)) != nullptr && !roads::gridCells(grid).rows.isEmpty(); }, 15000);
        return list;
    }

    // The bill form on the selected tab once its bill (id 0: a new one) of that type is loaded.
    static BillFormState *shownBillForm(qint64 typeId, qint64 billId) {
        BillFormState *form = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                form = qobject_cast<BillFormState *>(tabs().selectedContent());
                return form && form->bm && form->bm->typeId == BillType{typeId} && form->bm->id == billId;
            },
            20000);
        return form && form->bm && form->bm->typeId == BillType{typeId} && form->bm->id == billId ? form : nullptr;
    }

    // Closes the tab of a form by its close control on the tab strip; the tab to its left comes forward.
    static void closeTabOf(QWidget *content) {
        QWidget *strip = roads::findByName(QStringLiteral("HomeTabView"));
        QVERIFY(strip);
        QWidget *close = nullptr;
        for (QWidget *head : strip->findChildren<QWidget *>(QStringLiteral("tabHead")))
            if (head->property("tabContent").value<QObject *>() == content)
                close = head->findChild<QWidget *>(QStringLiteral("tabClose"));
        QVERIFY(close);
        QPointer<QWidget> gone = content;
        roads::click(close);
        if (auto *ask = roads::topDialog(); ask && gone)
            roads::clickText(QStringLiteral("放弃"), ask);
        QTRY_VERIFY(!gone);
    }

    // Brings a tab forward by a click on its caption.
    static void clickTabOf(QWidget *content) {
        QWidget *strip = roads::findByName(QStringLiteral("HomeTabView"));
        QVERIFY(strip);
        QWidget *title = nullptr;
        for (QWidget *head : strip->findChildren<QWidget *>(QStringLiteral("tabHead")))
            if (head->property("tabContent").value<QObject *>() == content)
                title = head->findChild<QWidget *>(QStringLiteral("tabTitle"));
        QVERIFY(title);
        roads::click(title);
        QTRY_COMPARE(tabs().selectedContent(), content);
    }

    // A click where the user sees the cell: on the widget drawn there, when there is one.
    static void clickWhereShown(LatticeGrid *grid, int row, const QString &field) {
        LatticeColumnPtr column;
        for (const LatticeColumnPtr &c : grid->stateManager().columns())
            if (c && c->field == field)
                column = c;
        QVERIFY2(column, qPrintable(field));
        const std::optional<QRectF> at = grid->cellRect(row, *column);
        QVERIFY(at);
        const QPoint centre = at->center().toPoint();
        QWidget *under = grid->childAt(centre);
        QWidget *target = under ? under : grid;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, centre));
    }

    static void clickCellTwice(LatticeGrid *grid, int row, const QString &field) {
        LatticeColumnPtr column;
        for (const LatticeColumnPtr &c : grid->stateManager().columns())
            if (c && c->field == field)
                column = c;
        QVERIFY2(column, qPrintable(field));
        const std::optional<QRectF> at = grid->cellRect(row, *column);
        QVERIFY(at);
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, at->center().toPoint());
        QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, at->center().toPoint());
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() { m_app.closeScreens(); }

    void everyTypeFromItsList_data() {
        QTest::addColumn<qint64>("typeId");
        QTest::addColumn<QString>("code");
        const QList<std::pair<qint64, const char *>> kinds = {
            {1, "JH-9106"},  {2, "JT-9201"},  {3, "JD-9107"},  {4, "XS-9104"},  {5, "XT-9105"},  {6, "XD-9101"},
            {7, "DB-9202"},  {8, "QR-9203"},  {9, "QC-9204"},  {10, "PD-9205"}, {11, "SC-9206"}, {12, "CB-9207"},
            {13, "FK-9208"}, {14, "SK-9003"}, {15, "FY-9002"}, {16, "SR-9209"}, {17, "ZZ-9210"}, {18, "ZZ-9211"}};
        for (const auto &[type, code] : kinds)
            QTest::addRow("%s", code) << type << QString::fromLatin1(code);
    }
    // 新增 opens a new bill of the list's type under its name (the cost adjustment has none);
    // Enter, a double click and ✎ on the row each open that bill.
    void everyTypeFromItsList() {
        QFETCH(qint64, typeId);
        QFETCH(QString, code);
        const QString typeName = Firm::billTypeName(BillType{typeId});
        QVERIFY2(!typeName.isEmpty(), "the firm's table has no such type");
        // The type's module (whose icon its rows show) is the firm's entry that opens this type.
        const BillConfigData *config = Firm::billConfigList.find(typeId);
        QVERIFY(config);
        const qint64 modId = config->modId.value_or(0);
        const ModuleData *module = Firm::moduleList.find(modId);
        QVERIFY2(module, qPrintable(QString::number(modId)));
        const std::optional<nlohmann::ordered_json> &opens = module->formArguments;
        QVERIFY2(opens && opens->is_object() && opens->value("typeId", qint64(0)) == typeId,
                 qPrintable(QStringLiteral("module %1 %2").arg(modId).arg(module->name.value_or(QString()))));
        LatticeGrid *grid = nullptr;
        QPointer<BillListForm> list = openList(typeName, grid);
        QVERIFY2(list, qPrintable(typeName));
        QVERIFY2(grid, "no bill listed");
        QCOMPARE(tabs().tabs()[tabs().selectedIndex()].text, typeName);

        QWidget *add = roads::findByName(QStringLiteral("billListAdd"), list);
        if (typeId == 12) {
            QVERIFY(!add);
        } else {
            QVERIFY2(add, "no 新增");
            roads::click(add);
            BillFormState *fresh = shownBillForm(typeId, 0);
            QVERIFY2(fresh, qPrintable(QStringLiteral("新增 opened no %1 form; selected tab %2").arg(typeName, tabs().tabs()[tabs().selectedIndex()].text)));
            QCOMPARE(tabs().tabs()[tabs().selectedIndex()].text, typeName);
            closeTabOf(fresh);
            QTRY_COMPARE(tabs().selectedContent(), static_cast<QWidget *>(list.data()));
        }

        int row = -1;
        QTRY_VERIFY_WITH_TIMEOUT((row = int(roads::gridCells(grid).column(QStringLiteral("code")).indexOf(code))) >= 0, 10000);
        const qint64 billId = gridRowMap(*grid->stateManager().rows()[row]).value("id", qint64(0));
        QVERIFY(billId > 0);
        for (const char *way : {"enter", "double click", "✎"}) {
            const QString how = QString::fromUtf8(way);
            if (how == u"enter") {
                roads::clickCell(grid, row, QStringLiteral("code"));
                QTRY_COMPARE(roads::currentRow(grid), row);
                grid->setFocus();
                roads::press(Qt::Key_Return);
            } else if (how == u"double click") {
                clickCellTwice(grid, row, QStringLiteral("code"));
            } else {
                roads::clickCell(grid, row, FormGridFields::modify);
            }
            BillFormState *opened = shownBillForm(typeId, billId);
            QVERIFY2(opened, qPrintable(QStringLiteral("%1 opened no bill %2").arg(how, code)));
            QCOMPARE(opened->bm->code, code);
            QCOMPARE(tabs().tabs()[tabs().selectedIndex()].text, typeName);
            QCOMPARE(tabsCaptioned(typeName), 2); // the list and its bill, one tab each
            closeTabOf(opened);
            QTRY_COMPARE(tabs().selectedContent(), static_cast<QWidget *>(list.data()));
        }
    }

    void entryPressedTwice_data() {
        QTest::addColumn<qint64>("typeId");
        QTest::addColumn<bool>("doubleClick");
        for (qint64 t = -1; t <= 18; ++t) {
            if (t == 0)
                continue;
            const QByteArray name = t < 0 ? QByteArray("全部") : "type " + QByteArray::number(t);
            QTest::addRow("%s, double click", name.constData()) << t << true;
            QTest::addRow("%s, two clicks", name.constData()) << t << false;
        }
    }
    // Two presses of an entry before its panel has gone are one request: one tab of its list.
    // Opened again from the menu later, the entry adds a second tab.
    void entryPressedTwice() {
        QFETCH(qint64, typeId);
        QFETCH(bool, doubleClick);
        const QString entry = typeId < 0 ? QStringLiteral("全部") : Firm::billTypeName(BillType{typeId});
        QPointer<MenuEntry> e = shownEntry(QStringLiteral("单据"), entry);
        QVERIFY2(e, qPrintable(entry));
        QTRY_VERIFY(e->visibleRegion().contains(e->rect().center())); // the panel has grown in
        const int before = tabs().count();
        if (doubleClick) {
            // What the window system sends for one: press, release, double click, release.
            QTest::mouseClick(e, Qt::LeftButton);
            if (e)
                QTest::mouseDClick(e, Qt::LeftButton);
            if (e)
                QTest::mouseRelease(e, Qt::LeftButton);
        } else {
            QTest::mouseClick(e, Qt::LeftButton);
            if (e)
                QTest::mouseClick(e, Qt::LeftButton);
        }
        QTRY_VERIFY(qobject_cast<BillListForm *>(tabs().selectedContent()));
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(tabs().count(), before + 1);
        QCOMPARE(tabsHolding<BillListForm>(), 1);
        QPointer<QWidget> first = tabs().selectedContent();
        clickTabOf(tabs().tabs()[0].content);
        roads::clickMenu(QStringLiteral("单据"), entry);
        QTRY_COMPARE(tabsHolding<BillListForm>(), 2);
        QVERIFY(tabs().selectedContent() != first.data());
        QVERIFY(qobject_cast<BillListForm *>(tabs().selectedContent()));
        QVERIFY(first);
        QCOMPARE(tabs().count(), before + 2);
    }

    // One click on 查看 of an overdue customer, where the pointer meets the link, opens one tab
    // of the customer's bills; a double click on the row later opens another.
    void overdueLookOpensOneTab() {
        roads::clickMenu(QStringLiteral("资金"), QStringLiteral("超期应收"));
        QWidget *screen = nullptr;
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = tabs().selectedContent()) && (grid = roads::findGrid(screen)) &&
                                     !roads::gridCells(grid).rows.isEmpty(),
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        const int before = tabs().count();
        clickWhereShown(grid, 0, QStringLiteral("xq"));
        QTRY_VERIFY(qobject_cast<ExpireStatementDetailForm *>(tabs().selectedContent()));
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(tabsHolding<ExpireStatementDetailForm>(), 1);
        QCOMPARE(tabs().count(), before + 1);

        clickTabOf(screen);
        clickCellTwice(grid, 0, QStringLiteral("name"));
        QTRY_COMPARE(tabsHolding<ExpireStatementDetailForm>(), 2);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(tabs().count(), before + 2);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadBillKinds)
#include "tst_road_bill_kinds.moc"

} // namespace tst_road_bill_kinds
