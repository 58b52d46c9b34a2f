// labels: integration gui
// The home tab and the names the user reads, driven through the whole program against the
// stand-in with the demo firm: a sale with a whole-bill discount and a fee, then the home card,
// the side panel and the bill centre show that bill's total; the bill centre's type and state
// words; the bill-list tabs named by what they list; the owner reaching every module; the
// often-used modules and the overdue counts of the title strip; Esc on a menu panel; a
// double-click on a parent class; the entries of a row menu inside their box; the about rows.
#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "forms/home/desktop_warn_widget.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/main_form.h"
#include "forms/home/top_total_widget.h"
#include "platform/platform_services.h"
#include "road_bill_support.h"
#include "fake_services.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/list/context_menu.h"
#include "widgets/tovana/module_flow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QtTest>

namespace tst_road_home {

using Json = nlohmann::ordered_json;

qint64 cents(double v) { return qRound64(v * 100); }
qint64 cents(const QString &shown) {
    QString t = shown;
    t.remove(QLatin1Char(',')).remove(QStringLiteral("¥")).remove(QLatin1Char(' '));
    return qRound64(t.toDouble() * 100);
}

class TstRoadHome : public QObject {
    Q_OBJECT
    roads::App m_app;

    FormTabController &tabs() { return FormRoutes::formTabController(); }

    // The bill centre opened from the menu, once its first rows are shown (null on failure).
    void openBillCentre(LatticeGrid *&list) {
        list = nullptr;
        m_app.openFromMenu(QStringLiteral("单据"), QStringLiteral("全部"));
        BillListForm *centre = nullptr;
        QTRY_VERIFY((centre = qobject_cast<BillListForm *>(tabs().selectedContent())));
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((grid = roads::findGrid(centre)) && !roads::gridCells(grid).rows.isEmpty(),
                                  "no bill listed", 15000);
        list = grid;
    }

    // The first amount of a home card (its bold line), as shown: "¥" and the figure.
    static QString cardFigure(int card) {
        QWidget *totals = roads::findByName(QStringLiteral("TopTotalWidget"));
        if (!totals)
            return {};
        QList<QWidget *> cards;
        for (QWidget *w : totals->findChildren<QWidget *>(QStringLiteral("totalCard")))
            if (w->isVisible())
                cards << w;
        if (card >= cards.size())
            return {};
        QWidget *value = cards[card]->findChild<QWidget *>(QStringLiteral("totalValue"));
        return value ? roads::shownTexts(value).join(QString()) : QString();
    }

    void showHome() {
        tabs().select(0);
        QTRY_VERIFY(roads::findByName(QStringLiteral("TopTotalWidget")));
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // A sale with a whole-bill discount and a fee: after it, the home card 今日销售 and the side
    // panel show today's sales as the bills' totals, and the bill centre's 成交金额 shows the
    // bill's own total beside its goods amount, discount and fee.
    void homeFiguresFollowTheBillTotals_data() { roads::typingWays(); }
    void homeFiguresFollowTheBillTotals() {
        roads::useTyping();
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("10"),
                             QStringLiteral("3"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(roads::billTotalShown(form), QStringLiteral("¥30"));
        roads::click(roads::findByName(QStringLiteral("billDiscountButton"), form));
        DialogRoute *discount = roads::waitForDialog();
        QVERIFY(discount);
        QTRY_VERIFY(roads::waitForFocusIn(discount->findChild<QWidget *>(QStringLiteral("rateRow"))));
        roads::press(Qt::Key_A, Qt::ControlModifier);
        roads::type(QStringLiteral("0.9"));
        QVERIFY(roads::pressUntil([](QWidget *w) { return roads::shownText(w) == u"保存"; }));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY(!roads::topDialog());
        QTRY_COMPARE(roads::billTotalShown(form), QStringLiteral("¥27"));
        roads::typeExpense(m_app.server(), form, QStringLiteral("运费"), QStringLiteral("5"));
        if (QTest::currentTestFailed())
            return;
        const QString shownTotal = roads::billTotalShown(form);
        const QString code = roads::postAndLeave(form);
        QVERIFY(!code.isEmpty());
        const Json bill = roads::storedBill(m_app.server(), code);
        QVERIFY(!QTest::currentTestFailed());
        const qint64 total = cents(bill.value("final_total", 0.0));
        QCOMPARE(total, cents(shownTotal));
        // The goods sum differs from the bill's total: the figures below cannot agree by chance.
        QVERIFY(cents(bill.value("total", 0.0)) != total);

        const QDate today = QDate::currentDate();
        qint64 sales = 0;
        for (const Json &b : roads::postedBills(m_app.server(), 4, QDateTime(today, QTime(0, 0)),
                                                QDateTime(today, QTime(23, 59, 59))))
            sales += cents(b.value("final_total", 0.0));

        showHome();
        roads::click(roads::findByName(QStringLiteral("refreshTotals")));
        QTRY_COMPARE_WITH_TIMEOUT(cents(cardFigure(2)), sales, 15000);
        QWidget *block = roads::findByName(QStringLiteral("BlockSale"));
        QVERIFY(block);
        roads::click(roads::findByName(QStringLiteral("saleRefresh"), block));
        QTRY_COMPARE_WITH_TIMEOUT(cents(roads::shownText(roads::findByName(QStringLiteral("saleAmount"), block))), sales,
                                  15000);

        LatticeGrid *list = nullptr;
        openBillCentre(list);
        QVERIFY(list);
        int row = -1;
        QTRY_VERIFY([&] {
            row = int(roads::gridCells(list).column(QStringLiteral("code")).indexOf(code));
            return row >= 0;
        }());
        const roads::GridCells cells = roads::gridCells(list);
        QCOMPARE(cents(cells.cell(row, QStringLiteral("final_total"))), total);
        QCOMPARE(cents(cells.cell(row, QStringLiteral("total"))), cents(bill.value("total", 0.0)));
        QCOMPARE(cents(cells.cell(row, QStringLiteral("expenses_money"))), cents(bill.value("expenses_money", 0.0)));
    }

    // Every row of the bill centre names its type and a state the type has: no doubled "已",
    // no "全部" (which only a state beyond the type's names gives).
    void billCentreNamesTypesAndStates() {
        LatticeGrid *list = nullptr;
        openBillCentre(list);
        QVERIFY(list);
        const roads::GridCells cells = roads::gridCells(list);
        for (int r = 0; r < cells.rows.size(); ++r) {
            const QString code = cells.cell(r, QStringLiteral("code"));
            const QString state = cells.cell(r, QStringLiteral("status"));
            QVERIFY2(!cells.cell(r, QStringLiteral("type_id")).isEmpty(), qPrintable(code));
            QVERIFY2(!state.isEmpty() && state != u"全部", qPrintable(code + u' ' + state));
            QVERIFY2(!state.startsWith(QStringLiteral("已已")) && !state.startsWith(QStringLiteral("已未")),
                     qPrintable(code + u' ' + state));
        }
    }

    // The bill-list entries of the menu open tabs named by the bills they list; "全部" is the
    // bill centre.
    void billListTabsSayWhatTheyList_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("tab");
        QTest::newRow("all") << "全部" << "单据中心";
        QTest::newRow("sales") << "销售单" << "销售单";
        QTest::newRow("purchases") << "进货单" << "进货单";
        QTest::newRow("transfers") << "调拨单" << "调拨单";
    }
    void billListTabsSayWhatTheyList() {
        QFETCH(QString, entry);
        QFETCH(QString, tab);
        m_app.openFromMenu(QStringLiteral("单据"), entry);
        QTRY_VERIFY(qobject_cast<BillListForm *>(tabs().selectedContent()));
        QCOMPARE(tabs().tabs().at(tabs().selectedIndex()).text, tab);
    }

    // The demo's owner reaches the staff module from the menu.
    void ownerOpensStaff() {
        const int before = tabs().count();
        m_app.openFromMenu(QStringLiteral("系统"), QStringLiteral("员工管理"));
        QTRY_COMPARE(tabs().count(), before + 1);
        QCOMPARE(tabs().tabs().at(tabs().selectedIndex()).text, QStringLiteral("员工管理"));
        QVERIFY(roads::shownToast().isEmpty());
    }

    // 常用功能 shows the demo's often-used modules in their order, and a tile opens its module.
    void oftenModulesOnHome() {
        showHome();
        QWidget *often = nullptr;
        QTRY_VERIFY((often = roads::findByName(QStringLiteral("oftenModules"))));
        QTRY_COMPARE(moduleflow::tileIds(often), (QList<qint64>{303, 202, 505, 402, 101, 301, 314, 607}));
        QWidget *sale = roads::findByName(QStringLiteral("module303"), often);
        QVERIFY(sale);
        const int before = tabs().count();
        // The click lands on what the tile shows at its centre.
        QWidget *face = QApplication::widgetAt(sale->mapToGlobal(sale->rect().center()));
        QVERIFY(face && sale->isAncestorOf(face));
        roads::click(face);
        QTRY_COMPARE(tabs().count(), before + 1);
        QCOMPARE(tabs().tabs().at(tabs().selectedIndex()).text, QStringLiteral("销售单"));
    }

    // 如何开始 ? reads its guide, not the keys its texts are kept under.
    void gettingStartedReadsItsTexts() {
        showHome();
        QWidget *tab = nullptr;
        QTRY_VERIFY((tab = roads::findByName(QStringLiteral("flowTab7"))));
        roads::click(tab);
        QWidget *page = nullptr;
        QTRY_VERIFY((page = roads::findByName(QStringLiteral("flowPage7"))));
        QStringList texts;
        QTRY_VERIFY(!roads::shownTexts(page).isEmpty());
        for (const QString &shown : roads::shownTexts(page))
            texts << QTextDocumentFragment::fromHtml(shown).toPlainText().trimmed();
        const QRegularExpression key(QStringLiteral("-\\d(-\\d)?$"));
        for (const QString &t : texts)
            QVERIFY2(!key.match(t).hasMatch(), qPrintable(t));
        const QString all = texts.join(u'|');
        QVERIFY2(all.contains(QStringLiteral("第一步：规划你的货品")) && all.contains(QStringLiteral("仓库")), qPrintable(all));
        QVERIFY2(!all.contains(QChar(0x250B)), qPrintable(all)); // the marks became emphasis
    }

    // The title strip's overdue counts are those of the overdue receivables list it opens.
    void overdueCountsAgree() {
        qint64 bills = 0;
        const QList<Json> overdue = roads::stored(m_app.server(), QStringLiteral("statement_expire"));
        for (const Json &r : overdue)
            bills += r.value("bill_count", qint64(0));
        QVERIFY(!overdue.isEmpty());
        const QString expected = QStringLiteral("超期未收款 %1 客户 %2 单").arg(overdue.size()).arg(bills);
        QTRY_VERIFY_WITH_TIMEOUT(roads::findByName(QStringLiteral("warnButton")), 15000);
        QStringList shown;
        for (QWidget *b : m_app.mainForm()->findChildren<QWidget *>(QStringLiteral("warnButton")))
            shown << roads::shownTexts(b).join(QString());
        QVERIFY2(shown.join(u'|').contains(expected), qPrintable(shown.join(u'|') + QStringLiteral(" / ") + expected));
    }

    // Esc closes a menu panel the pointer opened, wherever the keyboard is.
    void escapeClosesMenuPanel() {
        showHome();
        m_app.activate();
        QWidget *rail = roads::findByName(QStringLiteral("LeftMenuWidget"));
        QVERIFY(rail);
        auto *menu = qobject_cast<LeftMenuWidget *>(rail);
        QVERIFY(menu);
        QWidget *group = nullptr;
        for (QWidget *w : rail->findChildren<QWidget *>(QStringLiteral("menuGroup")))
            if (w->isVisible() && w->toolTip() == u"销售")
                group = w;
        QVERIFY(group);
        roads::click(group);
        QTRY_VERIFY(menu->panel() && menu->panel()->isVisible());
        QVERIFY(!menu->panel()->isAncestorOf(roads::focused()));
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY(!menu->panel());
    }

    // A double-click on a class with sub-classes opens it, and no menu comes up (a double
    // click reaches the grid as a click and a double-click event, as Qt's test mouse gives it).
    void doubleClickOnParentClassOpensNoMenu() {
        m_app.openFromMenu(QStringLiteral("货品"), QStringLiteral("货品分类"));
        QWidget *screen = nullptr;
        QTRY_VERIFY((screen = tabs().selectedContent()) && roads::findGrid(screen));
        LatticeGrid *grid = roads::findGrid(screen);
        QTRY_COMPARE_WITH_TIMEOUT(roads::gridCells(grid).column(QStringLiteral("name")),
                                  (QStringList{"服装", "鞋类", "食品", "日化"}), 15000);
        QVERIFY(roads::settle(m_app.server()));
        LatticeColumnPtr name;
        for (const LatticeColumnPtr &c : grid->stateManager().columns())
            if (c && c->field == u"name")
                name = c;
        QVERIFY(name);
        const std::optional<QRectF> at = grid->cellRect(0, *name);
        QVERIFY(at);
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, at->center().toPoint());
        QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, at->center().toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(roads::gridCells(grid).column(QStringLiteral("name")).mid(0, 3),
                                  (QStringList{"服装", "上衣", "裤装"}), 10000);
        QTest::qWait(1000); // past a long press
        QVERIFY2(!m_app.window()->findChild<ContextMenuWidget *>(), "a right-click menu came up");
        QVERIFY(!roads::topDialog());
    }

    // The entries of a row's right-click menu lie inside the menu's box.
    void rowMenuEntriesInsideTheirBox() {
        LatticeGrid *list = nullptr;
        openBillCentre(list);
        QVERIFY(list);
        QVERIFY(roads::settle(m_app.server()));
        roads::clickCell(list, 0, QStringLiteral("code"), Qt::RightButton);
        ContextMenuWidget *menu = nullptr;
        QTRY_VERIFY((menu = m_app.window()->findChild<ContextMenuWidget *>()) && menu->isVisible());
        // Measured once its fade-in has ended.
        QTRY_VERIFY(ModalRoute::of(menu) && !ModalRoute::of(menu)->opacityEffect());
        const QRect box = menu->panelRect();
        QVERIFY(!menu->entries().isEmpty());
        for (QWidget *e : menu->entries()) {
            if (!e->isVisible())
                continue;
            const QRect r(e->mapTo(menu, QPoint(0, 0)), e->size());
            QVERIFY2(box.contains(r), qPrintable(roads::shownText(e) + QStringLiteral(" outside the menu")));
        }
        roads::press(Qt::Key_Escape);
    }

    // Each row of 关于我们 opens what it names (the browser, here a stand-in), none says
    // "功能暂未开放".
    void aboutRowsOpenWhatTheyName() {
        auto launcher = std::make_shared<testenv::FakeUrlLauncher>();
        PlatformServices::instance().registerService(launcher);
        m_app.openFromMenu(QStringLiteral("系统"), QStringLiteral("关于我们"));
        QWidget *about = nullptr;
        QTRY_VERIFY((about = roads::findByName(QStringLiteral("AboutPage"))));
        const QPointer<DialogRoute> window = roads::topDialog();
        for (const char *name : {"homeEntry", "phoneEntry", "emailEntry", "versionEntry", "agreementEntry", "privacyEntry"}) {
            QWidget *row = roads::findByName(QString::fromLatin1(name), about);
            QVERIFY2(row, name);
            const qsizetype before = launcher->launched.size();
            roads::click(row);
            QTest::qWait(300); // a toast that must not come
            QVERIFY2(roads::shownToast() != u"功能暂未开放", name);
            // The mail row opens nothing and is no button; the others open what they name.
            if (qobject_cast<QPushButton *>(row))
                QTRY_VERIFY2(launcher->launched.size() > before, name);
            else
                QVERIFY2(!roads::shownText(row->findChild<QWidget *>(QStringLiteral("entryValue"))).isEmpty(), name);
            // The version history's in-app page closed again.
            while (roads::topDialog() && roads::topDialog() != window.data())
                roads::answerDialog(Qt::Key_Escape);
        }
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadHome)
#include "tst_road_home.moc"

} // namespace tst_road_home
