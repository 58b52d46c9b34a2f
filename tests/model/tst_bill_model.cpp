// labels: integration
// The bill record against the stand-in: defaults of a new bill by type, warehouses and the
// simple accessors, money lines (effects, tips, JSON, ticking a payment) and the batches in
// stock of a goods line.
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/config/subject_model.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"

#include <QtTest>

namespace tst_bill_model {

using Json = nlohmann::ordered_json;

class TstBillModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    static QStringList codes(const BillSubject &group) {
        QStringList out;
        for (const auto &item : group.itemList)
            out << item->code;
        return out;
    }
    QMap<QString, QString> lastQuery(const QString &path) {
        QMap<QString, QString> out;
        const auto requests = server().requestsTo(path);
        if (requests.isEmpty())
            return out;
        for (const auto &[k, v] : requests.last().query)
            if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
                out.insert(k, v);
        return out;
    }
    static WhseData whse(qint64 id, const QString &name) {
        WhseData w;
        w.id = id;
        w.name = name;
        return w;
    }
    static BillSubject::Item line(BillSubject &group, const QString &code, const QString &name, double money,
                                  qint64 type) {
        auto item = group.findAddItem(code, type, {.money = money, .name = name});
        return item;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_stock_subject.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        record.userName = QStringLiteral("张三");
        record.shopId = 3;
        record.shopName = QStringLiteral("总店");
        Firm::signIn(record);
        m_standin->signIn();
        Firm::defaultWarehouse = whse(1, QStringLiteral("主仓"));
        Firm::defaultWarehouse->address = QStringLiteral("东路 1 号");
        OwnerData owner;
        owner.id = 9;
        owner.name = QStringLiteral("李四");
        Firm::defaultOwner = owner;
        BillConfigData sales;
        sales.shortName = QStringLiteral("销售");
        Firm::billConfigList.insert(4, sales);
        BillConfigData purchase;
        purchase.shortName = QStringLiteral("进货");
        Firm::billConfigList.insert(1, purchase);
        firmFormat().decimalTotal = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalQty = 2;
        server().clearRequests();
        server().clearFaults();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
        SpUtil::remove(QStringLiteral("deliveryName"));
        SpUtil::remove(QStringLiteral("showBillGoodsCost"));
    }

    void newBillByType_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QStringList>("stateNames");
        QTest::addColumn<QStringList>("cash");
        QTest::addColumn<int>("expCash");
        QTest::addColumn<QStringList>("expenses");
        QTest::addColumn<qint64>("whseId");   // 0: none
        QTest::addColumn<qint64>("whseExId"); // 0: none
        QTest::addColumn<QString>("delivery");
        const QStringList accounts{"1001", "1002", "1003"};
        QTest::newRow("sales") << qint64(4) << QStringList{"销售", "赠送", "退换入库"} << accounts << 3 << QStringList{}
                               << qint64(1) << qint64(0) << "顺丰";
        QTest::newRow("sales return") << qint64(5) << QStringList{"", "赠送"} << accounts << 3 << QStringList{}
                                      << qint64(1) << qint64(0) << "顺丰";
        QTest::newRow("purchase") << qint64(1) << QStringList{"进货", "赠送"} << accounts << 3 << QStringList{}
                                  << qint64(1) << qint64(0) << "";
        QTest::newRow("sales order") << qint64(6) << QStringList{"销售", "赠送"} << accounts << 3 << QStringList{}
                                     << qint64(1) << qint64(0) << "";
        QTest::newRow("production") << qint64(11) << QStringList{"销售", "赠送"} << accounts << 0 << QStringList{}
                                    << qint64(1) << qint64(1) << "";
        QTest::newRow("transfer") << qint64(7) << QStringList{"销售", "赠送"} << QStringList{} << 0 << QStringList{}
                                  << qint64(1) << qint64(0) << "";
        QTest::newRow("expense") << qint64(15) << QStringList{"销售", "赠送"} << accounts << 0
                                 << QStringList{"640300", "640301", "640302"} << qint64(0) << qint64(0) << "";
        QTest::newRow("other income") << qint64(16) << QStringList{"销售", "赠送"} << accounts << 0
                                      << QStringList{"600301", "600302"} << qint64(0) << qint64(0) << "";
        QTest::newRow("account adjustment") << qint64(17) << QStringList{"销售", "赠送"} << QStringList{} << 0
                                            << QStringList{} << qint64(0) << qint64(0) << "";
    }
    void newBillByType() {
        QFETCH(qint64, type);
        QFETCH(int, expCash);
        QFETCH(qint64, whseId);
        QFETCH(qint64, whseExId);
        SpUtil::putString(QStringLiteral("deliveryName"), QStringLiteral("顺丰"));
        const QDateTime when(QDate(2024, 5, 6), QTime(7, 8));
        testenv::wait(m_bill->newBillData(BillType{type}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                          {.newComment = QStringLiteral("加急"), .newDate = when}));
        QCOMPARE(m_bill->typeId, BillType{type});
        QCOMPARE(m_bill->status, 0);
        QCOMPARE(m_bill->date, when);
        QTEST(m_bill->cartStateNames, "stateNames");
        QTEST(codes(m_bill->cash), "cash");
        QCOMPARE(m_bill->expCash.itemList.size(), expCash);
        for (int i = 0; i < expCash; ++i) { // a mirror of the accounts that pays the expenses
            QCOMPARE(m_bill->expCash.itemList.at(i)->code, m_bill->cash.itemList.at(i)->code);
            QCOMPARE(m_bill->expCash.itemList.at(i)->name, m_bill->cash.itemList.at(i)->name);
            QCOMPARE(m_bill->expCash.itemList.at(i)->type, 2);
            QVERIFY(m_bill->expCash.itemList.at(i) != m_bill->cash.itemList.at(i));
        }
        QTEST(codes(m_bill->expenses), "expenses");
        QCOMPARE(m_bill->warehouse.id.value_or(0), whseId);
        if (whseId)
            QCOMPARE(m_bill->warehouse.address, QStringLiteral("东路 1 号"));
        QCOMPARE(m_bill->warehouseEx.id.value_or(0), whseExId);
        QCOMPARE(m_bill->owner.id, 9);
        QCOMPARE(m_bill->shopId, 3);
        QCOMPARE(m_bill->shopName, QStringLiteral("总店"));
        QCOMPARE(m_bill->makerName, QStringLiteral("张三"));
        QCOMPARE(m_bill->commentCtrl->text(), QStringLiteral("加急"));
        QTEST(m_bill->deliveryName, "delivery");
        if (!m_bill->cash.itemList.isEmpty()) {
            QCOMPARE(lastQuery(QStringLiteral("base/subject/list")).value(QStringLiteral("par_code")),
                     type == 15 ? QStringLiteral("6403") : type == 16 ? QStringLiteral("6003") : QStringLiteral("10"));
            QCOMPARE(m_bill->expenses.parCode, QString()); // a new bill's groups are reset
            QCOMPARE(m_bill->cash.itemList.first()->name, QStringLiteral("现金"));
        }
    }

    void secondNewBillKeepsWhatItLoaded() {
        SpUtil::putString(QStringLiteral("deliveryName"), QStringLiteral("顺丰"));
        testenv::wait(m_bill->newBillData(BillType::Sale));
        m_bill->cash.setMoney(0, 50);
        auto *line = new CartGoods(m_bill.get());
        m_bill->cartGoodsList.append(line);
        OwnerData someone;
        someone.id = 4;
        const qsizetype loads = server().requestsTo(QStringLiteral("base/subject/list")).size();
        testenv::wait(m_bill->newBillData(BillType::Sale, someone, 8, std::nullopt, whse(2, QStringLiteral("二仓"))));
        QCOMPARE(server().requestsTo(QStringLiteral("base/subject/list")).size(), loads); // accounts kept
        QCOMPARE(m_bill->cash.itemList.size(), 3);
        QCOMPARE(m_bill->cash.itemList.first()->money, 0.0); // but reset
        QCOMPARE(m_bill->cash.sumMoney, 0.0);
        QVERIFY(m_bill->cartGoodsList.isEmpty());
        QCOMPARE(m_bill->owner.id, 4);
        QCOMPARE(m_bill->shopId, 8);
        QCOMPARE(m_bill->shopName, QString());
        QCOMPARE(m_bill->warehouse.id, 2);
        QCOMPARE(m_bill->deliveryName, QStringLiteral("顺丰"));
        QCOMPARE(m_bill->maxAutoId, -1); // ids keep counting until the cache is cleared
        m_bill->clearCache();
        QCOMPARE(m_bill->maxAutoId, 0);
        QVERIFY(m_bill->cash.itemList.isEmpty());
        QVERIFY(!m_bill->tp.id);
    }

    void warehouseSetters() {
        auto *line = new CartGoods(m_bill.get());
        m_bill->cartGoodsList.append(line);
        m_bill->setWarehouse(whse(5, QStringLiteral("五仓")));
        QCOMPARE(line->whseId, 5);
        QCOMPARE(line->whseName, QStringLiteral("五仓"));
        m_bill->setWarehouse(whse(5, QStringLiteral("改名")));
        QCOMPARE(m_bill->warehouse.name, QStringLiteral("五仓")); // same id: nothing
        QCOMPARE(line->whseName, QStringLiteral("五仓"));
        m_bill->setWarehouseEx(whse(6, QStringLiteral("六仓")));
        QCOMPARE(line->whseExId, 6);
        QCOMPARE(line->whseId, 5);
    }

    void accessors() {
        m_bill->setShowCost(true);
        QCOMPARE(SpUtil::getBool(QStringLiteral("showBillGoodsCost")), true);
        for (qint64 type = 0; type <= 19; ++type) {
            m_bill->typeId = BillType{type};
            QCOMPARE(m_bill->showCost(), type == 4 || type == 5 || type == 6);
        }
        std::unique_ptr<BM> another(BM::newBill());
        another->typeId = BillType::SaleReturn;
        QVERIFY(another->showCost()); // the stored choice

        PriceLevelData retail;
        retail.id = 1, retail.type = QStringLiteral("R");
        PriceLevelData p1;
        p1.id = 2, p1.type = QStringLiteral("P");
        PriceLevelData p2;
        p2.id = 3, p2.type = QStringLiteral("P");
        Firm::priceLevelList = {retail, p1, p2};
        m_bill->tp.levelId = 0;
        QCOMPARE(m_bill->tpLevelId(), 2);
        m_bill->tp.levelId = 7;
        QCOMPARE(m_bill->tpLevelId(), 7);
        m_bill->tp.levelId.reset();
        Firm::priceLevelList = {retail};
        QCOMPARE(m_bill->tpLevelId(), 1);

        struct Case { qint64 type, status; bool edit; };
        for (const Case c : {Case{1, 0, true}, Case{4, 1, true}, Case{4, 2, false}, Case{1, 1, false}, Case{6, 1, false}}) {
            m_bill->typeId = BillType{c.type};
            m_bill->status = c.status;
            QCOMPARE(m_bill->editBeforeSend(), c.edit);
        }

        m_bill->status = 0;
        m_bill->setInvoice(1);
        QCOMPARE(m_bill->invoice(), 1);
        QVERIFY(server().requests().isEmpty()); // a draft sends nothing
    }

    void moneyEffects_data() {
        QTest::addColumn<qint64>("billType");
        QTest::addColumn<double>("effect");
        QTest::addColumn<QString>("tips");
        QTest::newRow("sales") << qint64(4) << 8.0 << "运费10, 优惠-2, 自付5";
        QTest::newRow("sales order") << qint64(6) << 8.0 << "运费10, 优惠-2, 自付5";
        QTest::newRow("purchase") << qint64(1) << -8.0 << "运费-10, 优惠2, 自付5";
        QTest::newRow("purchase return") << qint64(2) << -8.0 << "运费-10, 优惠2, 自付5";
        QTest::newRow("receipt") << qint64(14) << 0.0 << "运费0, 优惠0, 自付5";
    }
    void moneyEffects() {
        QFETCH(qint64, billType);
        m_bill->typeId = BillType{billType};
        BillSubject &group = m_bill->expenses;
        line(group, QStringLiteral("640301"), QStringLiteral("运费"), 10, 0);
        line(group, QStringLiteral("640300"), QStringLiteral("优惠"), 2, 1);
        line(group, QStringLiteral("600301"), QStringLiteral("自付"), 5, 2);
        line(group, QStringLiteral("640302"), QStringLiteral("零"), 0, 0);
        group.refreshMoney();
        QCOMPARE(group.sumMoney, 17.0);
        QTEST(group.effectMoney, "effect");
        QTEST(group.tips, "tips");
    }

    void cashTipsAndEmptyGroups() {
        BillSubject &cash = m_bill->cash;
        line(cash, QStringLiteral("1001"), QStringLiteral("现金"), 100, 0);
        line(cash, QStringLiteral("1002"), QStringLiteral("银行"), 0.1, 0);
        line(cash, QStringLiteral("1003"), QStringLiteral("微信"), 0.2, 0);
        cash.refreshMoney();
        QCOMPARE(cash.tips, QStringLiteral("现金:100, 银行:0.1, 微信:0.2"));
        QCOMPARE(cash.sumMoney, 100.3); // exact
        QCOMPARE(cash.firstCashItem(), cash.itemList.first());
        cash.init();
        QCOMPARE(cash.sumMoney, 0.0);
        QCOMPARE(cash.tips, QString());
        QVERIFY(!cash.firstCashItem());
        QCOMPARE(cash.toJson().dump(), std::string(R"({"sum_money":0.0,"tips":"","item_list":[]})"));
    }

    void findAddItemWithLinkId() {
        BillSubject &group = m_bill->expenses;
        auto first = group.findAddItem(QStringLiteral("640300"), 1, {.linkId = 5, .money = 3.0, .name = QStringLiteral("优惠")});
        auto again = group.findAddItem(QStringLiteral("640300"), 0, {.linkId = 5, .money = 4.0, .name = QStringLiteral("新名")});
        QCOMPARE(again, first);
        QCOMPARE(first->money, 4.0);
        QCOMPARE(first->name, QStringLiteral("优惠")); // name and type stay
        QCOMPARE(first->type, 1);
        auto other = group.findAddItem(QStringLiteral("640300"), 1, {.linkId = 6});
        QVERIFY(other != first);
        QCOMPARE(group.itemList.size(), 2);
        QCOMPARE(group.findAddItem(QStringLiteral("640300"), 1), first); // no link id: the first of the code
        QCOMPARE(group.sumMoney, 0.0); // not recomputed
    }

    void subjectJson() {
        BillSubject &group = m_bill->expenses;
        m_bill->typeId = BillType::Sale;
        auto freight = line(group, QStringLiteral("640301"), QStringLiteral("运费"), 10, 0);
        freight->sortId = 2;
        line(group, QStringLiteral("640300"), QStringLiteral("优惠"), 0, 1);
        group.refreshMoney();
        const Json written = group.toJson();
        QCOMPARE(written.dump(),
                 std::string(R"({"sum_money":10.0,"tips":"运费10","item_list":[{"name":"运费","code":"640301","money":10.0,)"
                             R"("type":0,"link_id":null,"is_select":false,"comment":"","shop_name":"","balance":0.0,)"
                             R"("new_balance":0.0,"sort_id":2}]})"));
        const auto read = BillSubject::fromJson(written, m_bill.get());
        QVERIFY(read);
        QCOMPARE(read->tips, QStringLiteral("运费10"));
        QCOMPARE(read->sumMoney, 10.0);
        QCOMPARE(read->effectMoney, 0.0); // until recomputed
        QCOMPARE(read->parCode, QString());
        QCOMPARE(read->itemList.first()->sortId, 2);

        const auto refused = [&](const std::function<void(Json &)> &spoil) {
            Json j = written;
            spoil(j);
            return !BillSubject::fromJson(j, m_bill.get());
        };
        QVERIFY(refused([](Json &j) { j["item_list"][0]["money"] = 10; })); // an integer amount
        QVERIFY(refused([](Json &j) { j["item_list"][0].erase("comment"); }));
        QVERIFY(refused([](Json &j) { j["item_list"][0]["is_select"] = 0; }));
        QVERIFY(refused([](Json &j) { j["item_list"][0]["link_id"] = "5"; }));
        QVERIFY(refused([](Json &j) { j.erase("tips"); }));
        QVERIFY(refused([](Json &j) { j["item_list"] = Json::object(); }));
        QVERIFY(!refused([](Json &j) { j["item_list"][0].erase("sort_id"); }));
    }

    void copyFromSharesLines() {
        line(m_bill->cash, QStringLiteral("1001"), QStringLiteral("现金"), 5, 0);
        m_bill->cash.parCode = QStringLiteral("10");
        BillSubject copy(m_bill.get());
        copy.copyFrom(m_bill->cash);
        QCOMPARE(copy.parCode, QStringLiteral("10"));
        QCOMPARE(copy.sumMoney, 5.0);
        copy.setMoney(0, 7);
        QCOMPARE(m_bill->cash.itemList.first()->money, 7.0); // the same line record
        copy.itemList.append(std::make_shared<SubjectItem>());
        QCOMPARE(m_bill->cash.itemList.size(), 1); // but a list of its own
    }

    void tickingAPayment() {
        m_bill->typeId = BillType::Sale;
        // Ticking recomputes the bill, so the amount due of 100 comes from a line.
        auto *goods = new CartGoods(m_bill.get());
        auto sku = std::make_shared<GoodsSku>(goods);
        sku->price = sku->cartPrice = 100;
        sku->setQty(1);
        goods->itemList.append(sku);
        m_bill->cartGoodsList.append(goods);
        m_bill->orderMoney = 20;
        m_bill->refreshTotal();
        QCOMPARE(m_bill->finalTotal, 100.0);
        BillSubject &cash = m_bill->cash;
        line(cash, QStringLiteral("1001"), QStringLiteral("现金"), 0, 0);
        line(cash, QStringLiteral("1002"), QStringLiteral("银行"), 0, 0);
        cash.setMoney(1, 30);
        QVERIFY(cash.itemList.at(1)->isSelect);
        cash.setSelect(0, true, m_bill.get(), 0);
        QCOMPARE(cash.itemList.at(0)->money, 50.0);
        QVERIFY(cash.itemList.at(0)->isSelect);
        QCOMPARE(cash.sumMoney, 80.0);
        cash.setSelect(0, true, m_bill.get(), 0); // open 100 − 80 − 20 = 0: left as it is
        QCOMPARE(cash.itemList.at(0)->money, 50.0);
        cash.setSelect(0, false, m_bill.get(), 0);
        QCOMPARE(cash.itemList.at(0)->money, 0.0);
        QVERIFY(!cash.itemList.at(0)->isSelect);

        m_bill->typeId = BillType::Receipt; // a receipt fills what the partner owes
        m_bill->orderMoney = 0;
        AcntTotalData account;
        account.debt = 500;
        m_bill->tpAccount = account;
        cash.setSelect(0, true, m_bill.get(), 0);
        QCOMPARE(cash.itemList.at(0)->money, 470.0);
        cash.setSelect(0, false, m_bill.get(), 0);
        cash.setSelect(0, true, m_bill.get(), 100.1);
        QCOMPARE(cash.itemList.at(0)->money, 70.1);
    }

    void subjectLists() {
        BillSubject group(m_bill.get());
        testenv::wait(group.loadSubjectList(QStringLiteral("6403")));
        QCOMPARE(group.parCode, QStringLiteral("6403"));
        QCOMPARE(codes(group), (QStringList{"640300", "640301", "640302"}));
        QCOMPARE(group.itemList.first()->name, QStringLiteral("优惠"));
        QCOMPARE(group.itemList.first()->sortId, 1);
        QCOMPARE(group.itemList.first()->linkId, 0);
        QCOMPARE(group.itemList.first()->money, 0.0);

        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("base/subject/list"),
                           .message = QStringLiteral("无权限")});
        QVERIFY(testenv::wait(SubjectModel::getSubjectList(QStringLiteral("10"))).isEmpty());
        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("base/subject/list")});
        testenv::wait(group.loadSubjectList(QStringLiteral("10")));
        QVERIFY(group.itemList.isEmpty());
        QCOMPARE(group.parCode, QStringLiteral("10"));
    }

    void stockBatchList_data() {
        QTest::addColumn<qint64>("goods");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<SkuIdMap>("idMap");
        QTest::addColumn<qint64>("lineWhse");  // 0: none
        QTest::addColumn<qint64>("inputWhse"); // 0: none
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("bill warehouse") << qint64(501) << true << SkuIdMap{{0, 11}, {1, 0}, {2, 0}} << qint64(0) << qint64(0)
                                        << "goods_id=501&spec_id=11&whse_id=1" << QStringList{"B1", "B2"};
        QTest::newRow("line warehouse") << qint64(501) << true << SkuIdMap{{0, 11}} << qint64(2) << qint64(0)
                                        << "goods_id=501&spec_id=11&whse_id=2" << QStringList{"B9"};
        QTest::newRow("given warehouse") << qint64(501) << true << SkuIdMap{} << qint64(1) << qint64(2)
                                         << "goods_id=501&whse_id=2" << QStringList{"B9"};
        QTest::newRow("every spec") << qint64(501) << true << SkuIdMap{{0, 0}} << qint64(0) << qint64(0)
                                    << "goods_id=501&whse_id=1" << QStringList{"B1", "B2", "B1"};
        QTest::newRow("colour and size") << qint64(502) << true << SkuIdMap{{0, 21}, {1, 41}, {2, 31}} << qint64(0)
                                         << qint64(0) << "color_id=31&goods_id=502&size_id=41&spec_id=21&whse_id=1"
                                         << QStringList{"C1"};
        QTest::newRow("plain goods") << qint64(501) << false << SkuIdMap{{0, 11}} << qint64(0) << qint64(0) << ""
                                     << QStringList{"kept"};
    }
    void stockBatchList() {
        QFETCH(qint64, goods);
        QFETCH(bool, batch);
        QFETCH(SkuIdMap, idMap);
        QFETCH(qint64, lineWhse);
        QFETCH(qint64, inputWhse);
        m_bill->warehouse = whse(1, QStringLiteral("主仓"));
        auto *goodsLine = new CartGoods(m_bill.get());
        m_bill->cartGoodsList.append(goodsLine);
        goodsLine->id = goods;
        goodsLine->expState = batch;
        if (lineWhse)
            goodsLine->whseId = lineWhse;
        StockGoodsBatchData kept;
        kept.code = QStringLiteral("kept");
        goodsLine->stockBatchList = {kept};
        testenv::wait(goodsLine->fillStockBatchList(idMap, inputWhse ? std::optional(inputWhse) : std::nullopt));
        QStringList query;
        const auto sent = lastQuery(QStringLiteral("report/stock/goods_batch"));
        for (auto it = sent.begin(); it != sent.end(); ++it)
            query << it.key() + '=' + it.value();
        QTEST(query.join('&'), "query");
        QStringList got;
        for (const auto &row : goodsLine->stockBatchList)
            got << row.code;
        QTEST(got, "codes");
    }

    // A line picked on a page is not in the bill's list until "保存": its batches are kept all
    // the same.
    void stockBatchOfAPickedLine() {
        m_bill->warehouse = whse(1, QStringLiteral("主仓"));
        std::unique_ptr<CartGoods> picked(new CartGoods(m_bill.get()));
        picked->id = 501;
        picked->expState = true;
        QVERIFY(!m_bill->hasLine(picked.get()));
        testenv::wait(picked->fillStockBatchList({{0, 11}}));
        QStringList got;
        for (const auto &row : picked->stockBatchList)
            got << row.code;
        QCOMPARE(got, QStringList({"B1", "B2"}));
    }

    void stockBatchFailureAndRemovedLine() {
        m_bill->warehouse = whse(1, QStringLiteral("主仓"));
        auto *goodsLine = new CartGoods(m_bill.get());
        m_bill->cartGoodsList.append(goodsLine);
        goodsLine->id = 501;
        goodsLine->batchState = true;
        StockGoodsBatchData kept;
        kept.code = QStringLiteral("kept");
        goodsLine->stockBatchList = {kept};
        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("report/stock/goods_batch"),
                           .message = QStringLiteral("查询失败")});
        testenv::wait(goodsLine->fillStockBatchList({}));
        QCOMPARE(goodsLine->stockBatchList.size(), 1); // a failure keeps the list

        // The line goes while its answer is on the way: nothing of it is touched afterwards.
        QPointer<CartGoods> watch(goodsLine);
        auto task = goodsLine->fillStockBatchList({});
        m_bill->deleteCartGoods(goodsLine);
        testenv::wait(std::move(task));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watch);
        QVERIFY(m_bill->cartGoodsList.isEmpty());

        // And a bill closed while its accounts load.
        BM *closing = BM::newBill();
        auto load = closing->newBillData(BillType::Sale);
        delete closing;
        testenv::wait(std::move(load));
    }

    // "继续开单" after a receipt with write-offs (and a bill from an order): the next bill starts
    // with neither, also when the partner cannot be looked up again.
    void nextBillKeepsNoWriteOffsOrOrders() {
        m_bill->typeId = BillType::Receipt;
        m_bill->tp.id = 7;
        TpAcntBillData open;
        open.id = 88;
        open.writeMoney = 30;
        m_bill->writeOffBills = {open};
        m_bill->orderIdList = {501};
        m_bill->orderMoney = 30;
        m_bill->isSaved = true;
        standin::Fault refused;
        refused.kind = standin::Fault::Kind::NegativeCode;
        refused.path = QStringLiteral("base/tp/list");
        refused.times = -1;
        server().addFault(refused);
        testenv::wait(m_bill->newBillData(BillType::Receipt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, qint64(7)));
        server().clearFaults();
        QVERIFY(!server().requestsTo(QStringLiteral("base/tp/list")).isEmpty());
        QVERIFY(m_bill->writeOffBills.isEmpty());
        QVERIFY(m_bill->orderIdList.isEmpty());
        QCOMPARE(m_bill->orderMoney, 0.0);
    }
};

QTEST_GUILESS_MAIN(TstBillModel)

#include "tst_bill_model.moc"

} // namespace tst_bill_model
