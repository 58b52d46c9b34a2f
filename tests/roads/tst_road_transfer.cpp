// labels: integration gui
// timeout: 900
// A transfer between the demo firm's two warehouses, as a stock keeper makes it: 调拨单 opened
// from the stock module's menu or from its list's 新增 in the 单据 fly-out, 调出仓 总仓 as the
// bill starts, 调入仓 门店仓 typed and taken from its list, one goods line typed by keys (paced and
// as a burst) and posted by the key its button shows. What the stand-in stores: the bill with
// both warehouses, and the goods' stock down in 总仓 and up in 门店仓 by the quantity.
#include "forms/bill/bill_list_form.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/combo_selector.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace tst_road_transfer {

using Json = nlohmann::ordered_json;

constexpr qint64 kMain = 1;  // 总仓
constexpr qint64 kStore = 2; // 门店仓

class TstRoadTransfer : public QObject {
    Q_OBJECT
    roads::App m_app;

    // A goods' stock in one warehouse, in hundredths.
    qint64 storedStockIn(const QString &code, qint64 whse) {
        const QList<Json> goods = roads::storedWhere(m_app.server(), QStringLiteral("bill_goods"), QStringLiteral("code"), code);
        const qint64 id = goods.isEmpty() ? 0 : goods.first().value("id", qint64(0));
        double qty = 0;
        for (const Json &r : roads::stored(m_app.server(), QStringLiteral("bill_goods_stock")))
            if (r.value("goods_id", qint64(0)) == id && r.value("whse_id", qint64(0)) == whse && r["qty"].is_number())
                qty += r["qty"].get<double>();
        return qRound64(qty * 100);
    }

    GoodsBillForm *openTransfer(bool fromList) {
        if (!fromList) {
            m_app.openFromMenu(QStringLiteral("库存"), QStringLiteral("调拨单"));
            return roads::shownGoodsBill(7);
        }
        roads::clickMenu(QStringLiteral("单据"), QStringLiteral("调拨单"));
        BillListForm *list = nullptr;
        if (!QTest::qWaitFor([&] { return (list = qobject_cast<BillListForm *>(FormRoutes::formTabController().selectedContent())) != nullptr; },
                             15000) ||
            !roads::settle(m_app.server()))
            return nullptr;
        QWidget *add = roads::waitForName(QStringLiteral("billListAdd"), list);
        if (!add)
            return nullptr;
        roads::click(add);
        GoodsBillForm *form = roads::shownGoodsBill(7);
        if (form)
            m_app.activate();
        return form;
    }

    // 调入仓: part of its name typed into the head's second warehouse, the offer taken by Down
    // and Enter.
    void pickWarehouseIn(GoodsBillForm *form, const QString &typed, const QString &name) {
        const auto selector = [form]() -> ComboSelector * {
            auto *to = form->findChild<ComboWarehouseEx *>();
            return to && to->isVisible() ? to->selector() : nullptr;
        };
        QTRY_VERIFY2(selector(), "the transfer has no 调入仓");
        QVERIFY(roads::settle(m_app.server()));
        roads::click(selector()->editor()->field());
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(selector()->editor()->field()));
        roads::type(typed);
        const auto offered = [&] {
            QStringList texts;
            if (selector())
                for (QWidget *r : selector()->rowWidgets())
                    texts << roads::shownTexts(r).join(u' ');
            // The rows mark the typed part of a name.
            return texts.join(u'|').remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(selector() && selector()->popupOpen() && !selector()->loading() &&
                                      !selector()->rowWidgets().isEmpty() && selector()->searchText() == typed,
                                  qPrintable(offered()), 10000);
        QVERIFY2(offered().contains(name), qPrintable(offered()));
        roads::press(Qt::Key_Down);
        QTRY_VERIFY(selector() && selector()->rowWidgets().contains(roads::focused()));
        roads::press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(form->bm->warehouseEx.name, name, 10000);
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    void transferMovesTheStock_data() {
        QTest::addColumn<bool>("fromList");
        QTest::addColumn<bool>("burst");
        for (const bool fromList : {false, true})
            for (const bool burst : {false, true})
                QTest::addRow("%s %s", fromList ? "list 新增" : "库存 menu", burst ? "burst" : "paced") << fromList << burst;
    }
    void transferMovesTheStock() {
        QFETCH(bool, fromList);
        roads::useTyping();
        const QString goods = QStringLiteral("G2001");
        const qint64 mainBefore = storedStockIn(goods, kMain), storeBefore = storedStockIn(goods, kStore);
        GoodsBillForm *form = openTransfer(fromList);
        QVERIFY(form);
        QCOMPARE(form->bm->warehouse.id.value_or(0), kMain);
        pickWarehouseIn(form, QStringLiteral("门店"), QStringLiteral("门店仓"));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(form->bm->warehouseEx.id.value_or(0), kStore);
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), goods, QStringLiteral("3"));
        QVERIFY(!QTest::currentTestFailed());
        QStringList asked;
        const QString code = roads::postAndLeave(form, QStringLiteral("退出"), &asked);
        QVERIFY2(!code.isEmpty(), qPrintable(asked.join(u'|')));
        const Json bill = roads::storedBill(m_app.server(), code);
        QCOMPARE(bill.value("type_id", qint64(0)), qint64(7));
        QCOMPARE(bill.value("whse_id", qint64(0)), kMain);
        QCOMPARE(bill.value("whse_ex_id", qint64(0)), kStore);
        QTRY_COMPARE(storedStockIn(goods, kMain), mainBefore - 300);
        QCOMPARE(storedStockIn(goods, kStore), storeBefore + 300);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadTransfer)
#include "tst_road_transfer.moc"

} // namespace tst_road_transfer
