// labels: integration gui
// The main form's tabs as the user meets them: opening a menu entry again while a bill of it is
// open with lines typed. The open bill goes only through its own close question; kept, it is
// there as it was.
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "nav/form_routes.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"

#include <QtTest>

namespace tst_road_tabs {

class TstRoadTabs : public QObject {
    Q_OBJECT
    roads::App m_app;

    static int tabsCaptioned(const QString &caption) {
        int n = 0;
        for (const FormTab &t : FormRoutes::formTabController().tabs())
            n += t.text == caption ? 1 : 0;
        return n;
    }
    // Opens the entry again and waits for the open bill's close question; null when none came.
    DialogRoute *openAgainAsked(const QString &group, const QString &entry) {
        m_app.openFromMenu(group, entry);
        DialogRoute *ask = roads::waitForDialog();
        if (!ask)
            return nullptr;
        if (!QTest::qWaitFor([ask] { return roads::shownTexts(ask).join(QLatin1Char('|')).contains(QStringLiteral("确认放弃录入的数据，退出单据吗？")); }, 5000))
            return nullptr;
        return ask;
    }
    static void answer(DialogRoute *ask, const QString &caption) {
        QWidget *button = roads::findByText(caption, ask);
        QVERIFY2(button, qPrintable(caption));
        roads::click(button);
        QTRY_VERIFY(!roads::topDialog());
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    void openAgainKeepsTypedBill_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qint64>("typeId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<bool>("burst");
        for (const bool burst : {false, true}) {
            const char *way = burst ? "burst" : "paced";
            QTest::addRow("sale, %s", way) << QStringLiteral("销售") << QStringLiteral("销售单") << qint64(4)
                                           << QStringLiteral("李氏") << QStringLiteral("李氏批发") << burst;
            QTest::addRow("purchase, %s", way) << QStringLiteral("进货") << QStringLiteral("进货单") << qint64(1)
                                               << QStringLiteral("宏达") << QStringLiteral("宏达食品厂") << burst;
        }
    }
    // The entry opened again asks the open bill's question: "不退" keeps it, lines and all, and
    // brings it forward; "放弃" lets it go for a fresh bill in one tab.
    void openAgainKeepsTypedBill() {
        QFETCH(QString, group);
        QFETCH(QString, entry);
        QFETCH(qint64, typeId);
        QFETCH(QString, typed);
        QFETCH(QString, partner);
        roads::useTyping();
        FormTabController &tabs = FormRoutes::formTabController();
        m_app.openFromMenu(group, entry);
        QPointer<GoodsBillForm> first = roads::shownGoodsBill(typeId);
        QVERIFY(first);
        roads::pickPartner(m_app.server(), first, typed, partner);
        roads::typeGoodsLine(m_app.server(), first, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("6"),
                             QStringLiteral("3"));
        QCOMPARE(roads::goodsRows(first).column(QStringLiteral("code")), QStringList{QStringLiteral("G2001")});
        const int count = tabs.count();
        const QString caption = tabs.tabs()[tabs.selectedIndex()].text;
        QCOMPARE(tabsCaptioned(caption), 1);

        DialogRoute *ask = openAgainAsked(group, entry);
        QVERIFY2(ask, qPrintable(QStringLiteral("opening the entry again asked nothing before the bill went: %1 tabs, first %2, top %3")
                                     .arg(tabs.count())
                                     .arg(first ? "kept" : "gone")
                                     .arg(roads::topDialog() ? roads::shownTexts(roads::topDialog()).join('|') : QString())));
        answer(ask, QStringLiteral("不退"));
        QVERIFY(first);
        QTRY_COMPARE(tabs.selectedContent(), static_cast<QWidget *>(first.data()));
        QCOMPARE(tabs.count(), count);
        QCOMPARE(tabsCaptioned(caption), 1);
        QCOMPARE(first->bm->tp.name, partner);
        const roads::GridCells kept = roads::goodsRows(first);
        QCOMPARE(kept.column(QStringLiteral("code")), QStringList{QStringLiteral("G2001")});
        QCOMPARE(kept.column(QStringLiteral("sku_qty")), QStringList{QStringLiteral("6")});
        QCOMPARE(kept.column(QStringLiteral("sku_cart_price")), QStringList{QStringLiteral("3")});

        // Let go: the module shows a fresh bill, still one tab of it.
        ask = openAgainAsked(group, entry);
        QVERIFY(ask);
        answer(ask, QStringLiteral("放弃"));
        QTRY_VERIFY(!first);
        GoodsBillForm *fresh = roads::shownGoodsBill(typeId);
        QVERIFY(fresh);
        QCOMPARE(tabs.count(), count);
        QCOMPARE(tabsCaptioned(caption), 1);
        QVERIFY(roads::goodsRows(fresh).rows.isEmpty());
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadTabs)
#include "tst_road_tabs.moc"

} // namespace tst_road_tabs
