// labels: integration
// Loading saved bills from the stand-in: what a loaded sales, expense and receipt bill shows
// (dual units, batch quantities, payments also on an account the firm no longer lists, the
// rounding line, positive expenses), answers that lack a required key or are refused, and the
// extra loads in their order.
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_bill_load {

namespace {
using Json = nlohmann::ordered_json;

const CartGoods *loadedLine(const BM &bill, qint64 goodsId)
{
    for (const CartGoods *line : bill.cartGoodsList)
        if (line->id == goodsId)
            return line;
    return nullptr;
}

const SubjectItem *loadedItem(const BillSubject &group, const QString &code)
{
    for (const auto &item : group.itemList)
        if (item->code == code)
            return item.get();
    return nullptr;
}
} // namespace

class TstBillLoad : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }

    bool load(qint64 id, qint64 type) { return testenv::wait(m_bill->loadBillInfo(id, BillType{type})); }

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        standin::installAdminRoutes(server());
        standin::installBillMoneyRoutes(server());
        standin::installGoodsListRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        for (const char *file : {"bill_goods.json", "bill_stock_subject.json", "bill_info.json"})
            QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/") + QLatin1String(file)));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase()
    {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        ENV::isDesktop = false;
        m_standin.reset();
        m_prefs.reset();
    }
    void init()
    {
        FirmData record;
        record.firmId = 1001;
        record.userId = 7;
        record.viewCostPrice = true;
        record.shopId = 9;
        record.shopName = QStringLiteral("门店");
        Firm::signIn(record);
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 2;
        ENV::isDesktop = true;
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
    }
    void cleanup()
    {
        m_bill.reset();
        m_dialogs.reset();
    }

    void salesBill()
    {
        testenv::wait(m_bill->cash.loadSubjectList(QStringLiteral("10")));
        QVERIFY(loadedItem(m_bill->cash, QStringLiteral("1001")));
        QVERIFY(load(7001, 4));
        QVERIFY(m_dialogs->tips.isEmpty());
        const auto requests = server().requestsTo(QStringLiteral("bill/info"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue(QStringLiteral("id")), std::optional<QString>(QStringLiteral("7001")));
        QCOMPARE(requests.first().queryValue(QStringLiteral("type_id")), std::optional<QString>(QStringLiteral("4")));

        BM &b = *m_bill;
        QCOMPARE(b.id, 7001);
        QCOMPARE(b.status, 1);
        QCOMPARE(b.code, QStringLiteral("XS-7001"));
        QCOMPARE(b.date.date(), QDate(2024, 6, 1));
        QCOMPARE(b.tp.id, std::optional<qint64>(7));
        QCOMPARE(b.tp.comment, std::optional<QString>(QStringLiteral("老客户")));
        QCOMPARE(b.custAddress.id, std::optional<qint64>(42));
        QCOMPARE(b.warehouse.name, QStringLiteral("总仓"));
        QCOMPARE(b.owner.id, std::optional<qint64>(31));
        QCOMPARE(b.shopName, QStringLiteral("总店"));
        QCOMPARE(b.printCount, 2);
        QCOMPARE(b.attachList.size(), 1);
        QCOMPARE(b.attachList.first().path, std::optional<QString>(QStringLiteral("bill/7001/a.jpg")));
        QCOMPARE(b.oldAttachList.size(), 1);
        QCOMPARE(b.courierNo, QStringLiteral("SF100"));
        QCOMPARE(b.commentCtrl->text(), QStringLiteral("按时送达"));
        QCOMPARE(b.invoice(), std::optional<qint64>(1));
        QCOMPARE(b.writeOff.size(), 1);
        QCOMPARE(b.promoteTips, QStringLiteral("满100减5"));

        // Two units per goods: the rate-0 detail is gone, its quantity is the dual quantity.
        const CartGoods *dual = loadedLine(b, 602);
        QVERIFY(dual);
        QCOMPARE(dual->itemList.size(), 1);
        QCOMPARE(dual->itemList[0]->autoId, 11);
        QCOMPARE(dual->itemList[0]->dualQty(), 2.5);
        QCOMPARE(dual->specList().size(), 1); // the single-spec record
        QCOMPARE(dual->specList().first().id, std::optional<qint64>(63));
        // Batches decide the quantity, whatever "qty" said.
        const CartGoods *batched = loadedLine(b, 603);
        QVERIFY(batched);
        QCOMPARE(batched->itemList[0]->qty(), 7.0);
        QCOMPARE(batched->itemList[0]->batchs.size(), 2);
        QCOMPARE(batched->itemList[0]->batchs[1]->prodDate(), QStringLiteral("2024-05-10"));
        QCOMPARE(batched->itemList[0]->batchs[1]->stockBatchId, std::optional<qint64>(2));
        // Default SKU order, decimals rounded, the cost price to 4 places.
        const CartGoods *dress = loadedLine(b, 601);
        QVERIFY(dress);
        QList<qint64> ids;
        for (const auto &sku : dress->itemList)
            ids << sku->autoId;
        QCOMPARE(ids, (QList<qint64>{32, 33, 31}));
        QCOMPARE(dress->skuSortAsc, false);
        QCOMPARE(dress->itemList[2]->price, 10.46);
        QCOMPARE(dress->itemList[2]->billCostPrice, 6.1235);
        QVERIFY(dress->specList().isEmpty()); // colours and sizes: no single-spec record

        // The payment on 1001 is ticked; the one on an account the firm no longer lists is kept.
        const SubjectItem *known = loadedItem(b.cash, QStringLiteral("1001"));
        QVERIFY(known && known->isSelect);
        QCOMPARE(known->money, 30.0);
        QCOMPARE(known->comment, QStringLiteral("首付"));
        const SubjectItem *unknown = loadedItem(b.cash, QStringLiteral("1099"));
        QVERIFY(unknown && unknown->isSelect);
        QCOMPARE(unknown->money, 20.0);
        QCOMPARE(b.cash.sumMoney, 50.0);
        QCOMPARE(b.autoBillRound, 0.5);
        QVERIFY(b.finalTotal > 0); // recomputed
    }

    void expenseBill()
    {
        testenv::wait(m_bill->expenses.loadSubjectList(QStringLiteral("6403")));
        QVERIFY(loadedItem(m_bill->expenses, QStringLiteral("640301")));
        QVERIFY(!loadedItem(m_bill->expenses, QStringLiteral("640399")));
        QVERIFY(load(7002, 15));
        QCOMPARE(loadedItem(m_bill->expenses, QStringLiteral("640301"))->money, -30.0);
        const SubjectItem *added = loadedItem(m_bill->expenses, QStringLiteral("640399"));
        QVERIFY(added);
        QCOMPARE(added->name, QStringLiteral("杂费"));
        QCOMPARE(m_bill->expenses.sumMoney, 35.0);
        QVERIFY(m_bill->cartGoodsList.isEmpty());
        QCOMPARE(m_bill->shopId, std::optional<qint64>(1));
    }

    void receipt()
    {
        testenv::wait(m_bill->cash.loadSubjectList(QStringLiteral("10")));
        QVERIFY(load(7003, 14));
        const SubjectItem *bank = loadedItem(m_bill->cash, QStringLiteral("1002"));
        QVERIFY(bank && bank->isSelect);
        QCOMPARE(bank->money, 100.0);
        QVERIFY(!loadedItem(m_bill->cash, QStringLiteral("1001"))->isSelect);
        QCOMPARE(m_bill->writeOff.size(), 1);
        QCOMPARE(m_bill->writeOff.first().writeBillId, std::optional<qint64>(7001));
        // Without "shop_id" in the answer: the signed-in user's shop.
        QCOMPARE(m_bill->shopId, std::optional<qint64>(9));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("drop"); // a key path to remove from bill 7001; empty: another type
        QTest::addColumn<QString>("tip");
        QTest::newRow("no date") << "date" << "单据加载失败,缺少\"date\"";
        QTest::newRow("no subject") << "subject" << "单据加载失败,缺少\"subject\"";
        QTest::newRow("a row without details") << "rows.details" << "单据加载失败,缺少\"rows[0].details\"";
        QTest::newRow("a row without goods id") << "rows.goods_id" << "单据加载失败,缺少\"rows[0].goods_id\"";
        QTest::newRow("a detail without round") << "rows.details.round"
                                                << "单据加载失败,缺少\"rows[0].details[0].round\"";
        QTest::newRow("refused by the service") << "" << "单据加载失败,单据不存在或已被删除";
    }
    void refused()
    {
        QFETCH(QString, drop);
        QFETCH(QString, tip);
        Json bill = *server().store().find(QStringLiteral("bill_info"), QStringLiteral("7001"));
        bill["id"] = 7099;
        if (drop == "date" || drop == "subject")
            bill.erase(drop.toStdString());
        else if (drop == "rows.details")
            bill["rows"][0].erase("details");
        else if (drop == "rows.goods_id")
            bill["rows"][0].erase("goods_id");
        else if (drop == "rows.details.round")
            bill["rows"][0]["details"][0].erase("round");
        server().store().collection(QStringLiteral("bill_info")).rows.append(bill);
        m_bill->code = QStringLiteral("正在看的单");
        m_bill->commentCtrl->setText(QStringLiteral("原备注"));
        QVERIFY(!load(7099, drop.isEmpty() ? 5 : 4));
        QCOMPARE(m_dialogs->tips, QStringList{tip});
        QCOMPARE(m_bill->code, QStringLiteral("正在看的单"));
        QCOMPARE(m_bill->commentCtrl->text(), QStringLiteral("原备注"));
        QCOMPARE(m_bill->id, 0);
        QVERIFY(m_bill->cartGoodsList.isEmpty());
        auto &rows = server().store().collection(QStringLiteral("bill_info")).rows;
        rows.removeLast();
    }

    void demoBills()
    {
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_bill_info.json")));
        testenv::wait(m_bill->cash.loadSubjectList(QStringLiteral("10")));
        QVERIFY(load(9001, 4));
        QCOMPARE(m_bill->cartGoodsList.size(), 2);
        QCOMPARE(loadedLine(*m_bill, 2051)->itemList.first()->dualQty(), 100.0);
        QCOMPARE(loadedLine(*m_bill, 2031)->itemList.first()->qty(), 10.0);
        QCOMPARE(m_bill->cash.sumMoney, 289.5);
        m_bill.reset(BM::newBill());
        QVERIFY(load(9002, 15));
        QCOMPARE(m_bill->expenses.sumMoney, 42.0);
        QVERIFY(load(9003, 14));
    }

    void extraInfoInOrder()
    {
        AttrTypeData colour;
        colour.id = 12;
        Firm::attrTypeList = {colour};
        QVERIFY(load(7004, 4));
        QCOMPARE(m_bill->custAddress.id, std::optional<qint64>(41));
        server().clearRequests();
        testenv::wait(m_bill->loadBillExtraInfo());
        QStringList paths;
        for (const auto &request : server().requests())
            if (!paths.contains(request.path))
                paths << request.path;
        QCOMPARE(paths, QStringList({"base/customer/address", "report/account/total", "bill/goods/stock/info",
                                     "bill/goods/attr_list"}));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/attr_list")).first().queryValue(
                     QStringLiteral("goods_id_list")),
                 std::optional<QString>(QStringLiteral("601")));
        QCOMPARE(m_bill->custAddress.id, std::optional<qint64>(41));
        QCOMPARE(m_bill->custAddressList.size(), 2);
        QVERIFY(m_bill->tpAccount);
        const CartGoods *line = loadedLine(*m_bill, 601);
        QVERIFY(line);
        QCOMPARE(line->attrList().size(), 2);
        const Json row = line->buildRowData(*line->itemList.first());
        QCOMPARE(row["attr_12"], Json("red,large"));
        Firm::attrTypeList.clear();
    }
};

QTEST_GUILESS_MAIN(TstBillLoad)

#include "tst_bill_load.moc"

} // namespace tst_bill_load
