// Bill records: saved bill, stock and price look-ups, bill lists and settings, bill goods.
#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/bill_goods_stock_price_entity.h"
#include "entity/bill/bill_info_entity.h"
#include "entity/bill/bill_list_entity.h"
#include "entity/bill/bt.h"
#include "json/json_convert.h"
#include "log_capture.h"

#include <QtTest>

namespace tst_bill_records {

namespace {
Json j(const char *text) { return parseJson(std::string_view(text)); }

template <typename T>
std::string roundTrip(const Json &in)
{
    const auto r = recordFromJson<T>(in);
    if (!r)
        return "no record";
    const auto out = recordToJson(*r);
    return out ? jsonDump(*out) : "no map";
}

template <typename T>
std::optional<std::string> writtenDefaults()
{
    const auto r = recordFromJson<T>(Json::object());
    const auto out = r ? recordToJson(*r) : std::nullopt;
    return out ? std::optional<std::string>(jsonDump(*out)) : std::nullopt;
}

std::optional<std::string> writtenDefaults(const QString &type)
{
#define BILL_REC(X) {QStringLiteral(#X), &writtenDefaults<X>}
    static const QHash<QString, std::optional<std::string> (*)()> table = {
        BILL_REC(BillInfoDataSubject), BILL_REC(BillInfoDataRowsDetailsBatchs), BILL_REC(BillGoodsStockPriceEntity),
        BILL_REC(BillGoodsPriceEntity), BILL_REC(BillGoodsPriceData), BILL_REC(BillGoodsStockEntity),
        BILL_REC(ExecBillEntity), BILL_REC(TpRecentGoodsEntity), BILL_REC(BillSearchData),
        BILL_REC(BillGoodsDataSpec), BILL_REC(BillGoodsDataStock), BILL_REC(BillConfigData)};
#undef BILL_REC
    return table.value(type)();
}
} // namespace

class TestBillRecords : public QObject {
    Q_OBJECT
private slots:
    void emptyObjectDefaults_data();
    void emptyObjectDefaults();
    void realisticAnswersRoundTrip_data();
    void realisticAnswersRoundTrip();
    void unsetMembersRefuseWriting();
    void attachInfoIsAListOfTexts_data();
    void attachInfoIsAListOfTexts();
    void configTwinNames();
    void needSelectSku_data();
    void needSelectSku();
    void lookUps();
    void storedSearchGoods();
};

void TestBillRecords::emptyObjectDefaults_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *t, const char *e) { QTest::newRow(t) << QString::fromUtf8(t) << QString::fromUtf8(e); };
    row("BillInfoDataSubject", R"({"id":null,"money":0.0,"code":"","name":"","link_id":null,"type":0,"comment":""})");
    row("BillInfoDataRowsDetailsBatchs", R"({"code":null,"id":null,"qty":null,"diff_qty":null,"prod_date":null,"stock_batch_id":null,"bill_cost_price":0.0})");
    row("BillGoodsStockPriceEntity", "");
    row("BillGoodsPriceEntity", R"({"data":[],"msg":"","retCode":0})");
    row("BillGoodsPriceData", R"({"goods_id":null,"price":0.0,"price_level_id":null,"spec_id":null})");
    row("BillGoodsStockEntity", R"({"data":null,"msg":null,"retCode":null})");
    row("ExecBillEntity", R"({"data":[],"msg":"","retCode":0})");
    row("TpRecentGoodsEntity", R"({"data":[],"msg":"","retCode":0})");
    row("BillSearchData", R"({"code":null,"id":null,"search_str":null,"type_id":null})");
    row("BillGoodsDataSpec", "");
    row("BillGoodsDataStock", R"({"color_id":null,"qty":0.0,"size_id":null,"spec_id":null,"dual_qty":0.0,"order_qty":0.0,"price":0.0})");
    row("BillConfigData", R"({"class_name":null,"firm_id":null,"icons":[],"max_number":null,"prefix":null,)"
                          R"("short_name":null,"status_name":"","type_id":null,"type_name":null,"tips":null,"mod_id":null,)"
                          R"("show_debt":true,"show_discount":true,"show_expenses":true,"show_pay":true,"show_send":true,)"
                          R"("show_attach":true,"show_other":true,"multi_stock":false,"show_rate_spec":true})");
}

void TestBillRecords::emptyObjectDefaults()
{
    QFETCH(QString, type);
    QFETCH(QString, expected);
    testenv::LogCapture log;
    QVERIFY(jsonConvert().convert(type, Json::object())); // registered by its type name
    // An empty expectation marks records with unset members: read, but not writable.
    const auto out = writtenDefaults(type);
    if (expected.isEmpty())
        QVERIFY(!out);
    else
        QCOMPARE(QString::fromStdString(out.value_or("none")), expected);
}

void TestBillRecords::realisticAnswersRoundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    auto row = [](const char *n, int k, const char *t) { QTest::newRow(n) << k << QString::fromUtf8(t); };
    row("sales bill", 0, R"({"data":{"account_time":null,"attach_info":["a/1.png"],"cart_total":90.0,"cash_money":50.0,"code":"XS-001",)"
        R"("comment":"","courier_code":null,"create_time":"2026-12-01 10:00:00","date":"2026-12-01 00:00:00","delivery_name":null,)"
        R"("discount":0.9,"expenses_money":0.0,"final_total":90.0,"firm_id":7,"id":101,"source":1,"tp_addr_id":null,"summary":"T x2",)"
        R"("maker_id":3,"maker_name":"王","owner_id":3,"owner_name":"王","account_name":null,"qty":2.0,"round":0.0,)"
        R"("rows":[{"barcode":"690","batch_state":true,"bill_id":101,"cart_total":90.0,"color_count":1,"comment":"",)"
        R"("details":[{"batchs":[{"code":"B1","id":9,"qty":1.0,"diff_qty":null,"prod_date":"2026-01-01","stock_batch_id":4,"bill_cost_price":20.0}],)"
        R"("bill_id":101,"cart_total":45.0,"color_id":2,"color_name":"红","dual_qty":null,"dual_name":null,"diff_qty":null,"end_qty":null,)"
        R"("discount":0.9,"firm_id":7,"goods_id":5,"id":31,"price":50.0,"cart_price":50.0,"bill_cost_price":20.0,"qty":1.0,"round":0.0,)"
        R"("row_id":21,"size_id":0,"size_name":null,"sn_list":"S1,S2","spec_id":8,"spec_name":"件","total":45.0,"unit_rate":1.0,)"
        R"("cart_state":0,"custom1":"","custom2":"x","custom3":""}],)"
        R"("discount":0.9,"exp_days":null,"warn_days":null,"exp_state":false,"expand":false,"firm_id":7,"goods_code":"G5","goods_id":5,)"
        R"("goods_name":"T恤","dual_name":null,"goods_photo":null,"goods_unit_id":1,"goods_unit_name":"件","goods_unit_type":0,"id":21,)"
        R"("qty":2.0,"round":0.0,"dual_qty":null,"size_count":0,"sn_state":true,"spec_count":1,"total":90.0,"whse_ex_id":null,"whse_id":1,)"
        R"("whse_name":"总仓","whse_ex_name":null,"level_id":null,"promote_limit_id":null,"promote_reach_id":null,"promote_special_id":null,)"
        R"("default_spec_id":8,"default_spec_name":"件","type":0,"goods_comment":null,"goods_description":null}],)"
        R"("settle":1,"status":1,"subject":[{"id":1,"money":50.0,"code":"1001","name":"现金","link_id":null,"type":0,"comment":""}],)"
        R"("promote_tips":null,"total":100.0,"tp_id":9,"tp_name":"客户A","tp_type":1,"tp_tel":null,"tp_level_id":2,"tp_comment":null,)"
        R"("fore_debt":10.0,"type_id":4,"whse_ex_id":null,"whse_ex_name":null,"whse_id":1,"whse_name":"总仓","whse_address":null,)"
        R"("shop_id":1,"shop_name":"本店","write_off":[],"print_count":0,"other_write_money":null,"other_write_id":null,"round_type":0,)"
        R"("invoice":0,"order_money":0.0,"send_time":null,"send_name":null},"msg":"ok","retCode":0})");
    row("stock look-up", 1, R"({"data":[{"batch_list":[{"code":"B1","price":20.0,"prod_date":"2026-01-01","qty":3.0}],"color_id":2,)"
        R"("dual_qty":0.0,"goods_id":5,"order_qty":1.0,"price":20.0,"qty":3.0,"size_id":0,"spec_id":8,"whse_id":1}],"msg":"","retCode":0})");
    row("bill list page", 2, R"({"data":[{"bill_count":null,"code":"XS-001","comment":null,"create_time":"2026-12-01 10:00:00","final_total":90.0,)"
        R"("group_key":null,"group_name":"","id":101,"isSelected":null,"maker_id":3,"maker_name":"王","qty":2.0,"settle":1,"source":1,"status":1,)"
        R"("summary":"T x2","tp_id":9,"tp_name":"客户A","type_id":4,"whse_name":"总仓","whse_ex_name":null,"account_time":null,"owner_name":"王",)"
        R"("date":"2026-12-01","send_time":null,"total":100.0,"cart_total":90.0,"cash_money":50.0,"expenses_money":0.0,"order_money":0.0,)"
        R"("courier_code":null,"delivery_name":null,"shop_name":"本店","round":0.0,"invoice":0.0,"account_name":null,"send_name":null}],"msg":"","retCode":0})");
    row("bill settings", 3, R"({"data":[{"class_name":"销售","firm_id":7,"icons":[1,2],"max_number":12,"prefix":"XS","short_name":"销",)"
        R"("status_name":"未审核,已审核","type_id":4,"type_name":"销售单","tips":null,"mod_id":3,"show_debt":true,"show_discount":false,)"
        R"("show_expenses":true,"show_pay":true,"show_send":true,"show_attach":true,"show_other":true,"multi_stock":true,"show_rate_spec":true}],"msg":"","retCode":0})");
}

void TestBillRecords::realisticAnswersRoundTrip()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    const std::string raw = text.toStdString();
    const Json in = parseJson(std::string_view(raw));
    QVERIFY(in.is_object());
    const std::string want = jsonDump(in);
    switch (kind) {
    case 0: {
        QCOMPARE(roundTrip<BillInfoEntity>(in), want);
        const auto e = BillInfoEntityFromJson(in);
        const auto &row = e->data->rows->first();
        QCOMPARE(row.details->first().snList, std::optional<QString>(QStringLiteral("S1,S2")));
        QCOMPARE(row.details->first().batchs->first().billCostPrice, 20.0);
        break;
    }
    case 1: QCOMPARE(roundTrip<BillGoodsStockPriceEntity>(in), want); break;
    case 2: QCOMPARE(roundTrip<BillListEntity>(in), want); break;
    case 3: QCOMPARE(roundTrip<BillConfigEntity>(in), want); break;
    }
}

void TestBillRecords::unsetMembersRefuseWriting()
{
    testenv::LogCapture log;
    // A head without "discount"/"write_off"/"rows": fixed defaults, null lists.
    const auto head = BillInfoDataFromJson(j(R"({"write_off":null})"));
    QVERIFY(head);
    const Json out = *BillInfoDataToJson(*head);
    QCOMPARE(out.at("discount"), Json(1.0));
    QCOMPARE(out.at("write_off"), Json::array());
    QVERIFY(out.at("rows").is_null() && out.at("subject").is_null());

    const auto wo = BillInfoDataWriteOffFromJson(j(R"({"type_id":4})"));
    QVERIFY(wo && !wo->id);
    QVERIFY(!BillInfoDataWriteOffToJson(*wo));

    const auto sp = BillGoodsStockPriceDataFromJson(j(R"({"color_id":2})"));
    QCOMPARE(jsonDump(*BillGoodsStockPriceDataToJson(*sp)),
             std::string(R"({"batch_list":[],"color_id":2,"dual_qty":0.0,"goods_id":null,"order_qty":0.0,"price":0.0,"qty":0.0,"size_id":0,"spec_id":0,"whse_id":0})"));

    const auto next = BillNextEntityFromJson(j(R"({"msg":"","retCode":0})"));
    QVERIFY(next && !next->data);
    QCOMPARE(jsonDump(*BillNextEntityToJson(*next)), std::string(R"({"data":null,"msg":"","retCode":0})"));

    const auto order = BillGoodsOrderEntityFromJson(j(R"({"data":null,"msg":"","retCode":0})"));
    QVERIFY(order && !order->data);
}

void TestBillRecords::attachInfoIsAListOfTexts_data()
{
    QTest::addColumn<QString>("value");   // "attach_info" of a bill head
    QTest::addColumn<bool>("readable");   // the head is read at all
    QTest::addColumn<QString>("written"); // "attach_info" as the writer puts it back
    QTest::newRow("texts") << QStringLiteral(R"(["bill/1/a.jpg","bill/1/b.jpg"])") << true
                           << QStringLiteral(R"(["bill/1/a.jpg","bill/1/b.jpg"])");
    QTest::newRow("empty") << QStringLiteral("[]") << true << QStringLiteral("[]");
    QTest::newRow("number element") << QStringLiteral("[12]") << true << QStringLiteral(R"(["12"])");
    QTest::newRow("null") << QStringLiteral("null") << true << QStringLiteral("null");
    QTest::newRow("object") << QStringLiteral(R"({"a":"bill/1/a.jpg"})") << false << QString();
    QTest::newRow("bare text") << QStringLiteral(R"("bill/1/a.jpg")") << false << QString();
    QTest::newRow("null element") << QStringLiteral(R"(["bill/1/a.jpg",null])") << false << QString();
}

void TestBillRecords::attachInfoIsAListOfTexts()
{
    QFETCH(QString, value);
    QFETCH(bool, readable);
    QFETCH(QString, written);
    testenv::LogCapture log;
    const std::string text = R"({"id":7,"attach_info":)" + value.toStdString() + "}";
    const auto head = BillInfoDataFromJson(parseJson(std::string_view(text)));
    QCOMPARE(bool(head), readable);
    if (!head)
        return;
    const auto out = BillInfoDataToJson(*head);
    QVERIFY(out);
    QCOMPARE(QString::fromStdString(jsonDump(out->at("attach_info"))), written);
}

void TestBillRecords::configTwinNames()
{
    auto c = BillConfigDataFromJson(j(R"({"type_name":"A","multi_stock":"1"})"));
    QVERIFY(c);
    QCOMPARE(*c->typeName, QStringLiteral("A"));
    QCOMPARE(*c->rawTypeName, QStringLiteral("A"));
    QVERIFY(c->multiStock && c->showDebt);
    QVERIFY(c->statusName.isEmpty() && c->rawStatusName.isEmpty());
    c->typeName = QStringLiteral("B"); // the translated copy shown to the user
    const Json out = *BillConfigDataToJson(*c);
    QCOMPARE(out.size(), size_t(20));
    QCOMPARE(out.at("type_name"), Json("A"));
    auto it = out.begin();
    std::advance(it, 8);
    QCOMPARE(it.key(), std::string("type_name"));
}

void TestBillRecords::needSelectSku_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<int>("billType");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("batchFlow"); // -1: firm configuration not loaded
    QTest::addColumn<bool>("expected");
    auto row = [](const char *n, const char *g, int t, bool f, int flow, bool e) {
        QTest::newRow(n) << QString::fromUtf8(g) << t << f << flow << e;
    };
    for (int t : {0, 1, 4, 11, 12})
        row(qPrintable(QStringLiteral("plain on %1").arg(t)), "{}", t, true, 1, false);
    row("two specs", R"({"spec_count":2})", 4, false, 0, true);
    row("colours", R"({"color_count":1})", 4, false, 0, true);
    row("sizes", R"({"size_count":3})", 4, false, 0, true);
    row("serial on sale", R"({"sn_state":true})", 4, false, 0, true);
    row("serial on cost adjustment", R"({"sn_state":true})", 12, false, 0, false);
    row("main and second unit", R"({"unit_type":1})", 4, false, 0, true);
    row("batch production finished", R"({"batch_state":true})", 11, true, 0, true);
    row("batch production material", R"({"batch_state":true})", 11, false, 1, false);
    row("batch sale flow off", R"({"batch_state":true})", 4, false, 0, false);
    row("batch sale flow on", R"({"batch_state":true})", 4, false, 1, true);
    row("batch sale no config", R"({"batch_state":true})", 4, false, -1, false);
    row("batch purchase", R"({"batch_state":true})", 1, false, 0, true);
    row("batch opening", R"({"batch_state":true})", 0, false, 0, true);
    row("batch cost adjustment", R"({"batch_state":true})", 12, false, 0, true);
    row("expiry sale flow on", R"({"exp_state":true})", 4, false, 1, true);
    row("expiry unknown type", R"({"exp_state":true})", 30, false, 1, false);
}

void TestBillRecords::needSelectSku()
{
    QFETCH(QString, goods);
    QFETCH(int, billType);
    QFETCH(bool, finished);
    QFETCH(int, batchFlow);
    QFETCH(bool, expected);
    setBatchGoodsFlowSource([batchFlow]() -> std::optional<qint64> {
        if (batchFlow < 0)
            return std::nullopt;
        return batchFlow;
    });
    const std::string raw = goods.toStdString();
    const auto g = BillGoodsDataFromJson(parseJson(std::string_view(raw)));
    QVERIFY(g);
    QCOMPARE(g->needSelectSku(BillType{billType}, finished), expected);
    setBatchGoodsFlowSource({});
}

void TestBillRecords::lookUps()
{
    QVERIFY(BT::inStockType(BillType::OtherStockIn, false) && !BT::inStockType(BillType::Production, false) && BT::inStockType(BillType::Production, true) && !BT::inStockType(BillType::Sale, true));
    const auto stock = BillGoodsStockPriceEntityFromJson(j(
        R"({"data":[{"color_id":0,"goods_id":5,"spec_id":8,"whse_id":1,"qty":2.0},)"
        R"({"color_id":2,"goods_id":5,"spec_id":8,"whse_id":1,"qty":3.0,"batch_list":[{"code":"B1","price":20.0,"prod_date":"2026-01-01","qty":3.0}]}],"msg":"","retCode":0})"));
    QVERIFY(stock && stock->data);
    const auto *hit = findStockPrice(*stock->data, 5, 1, 8, 2, 0);
    QVERIFY(hit);
    QCOMPARE(hit->qty, 3.0);
    QVERIFY(!findStockPrice(*stock->data, 5, 2, 8, 2, 0));
    QVERIFY(findStockBatch(*hit, QStringLiteral("B1"), QStringLiteral("2026-01-01")));
    QVERIFY(!findStockBatch(*hit, QStringLiteral("B1"), QStringLiteral("2026-01-02")));

    const auto prices = BillGoodsPriceEntityFromJson(j(
        R"({"data":[{"goods_id":5,"price":9.5,"price_level_id":1,"spec_id":8},{"goods_id":5,"price":8.0,"price_level_id":2,"spec_id":8}]})"));
    QVERIFY(prices);
    QCOMPARE(prices->retCode, 0);
    QCOMPARE(findGoodsPrice(prices->data, 5, 8, 2)->price, 8.0);
    QVERIFY(!findGoodsPrice(prices->data, 5, 9, 2));
}

void TestBillRecords::storedSearchGoods()
{
    BillGoodsData g;
    g.id = 5;
    g.defaultSpecId = 8;
    g.name = QStringLiteral("T恤");
    g.isNewGoods = true;
    g.autoId = 12;
    g.stockWhseId = 3;
    g.select = true;
    BillGoodsDataSpec spec;
    spec.id = 8;
    spec.name = QStringLiteral("件");
    g.spec.append(spec);
    const Json stored = *BillGoodsDataToJson(g);
    for (const char *key : {"color", "size", "stock", "attr"})
        QCOMPARE(stored.at(key), Json::array());
    const auto back = BillGoodsDataFromJson(stored);
    QVERIFY(back);
    QCOMPARE(jsonDump(*BillGoodsDataToJson(*back)), jsonDump(stored));
    QVERIFY(back->isNewGoods && back->select);
    QCOMPARE(back->autoId, 12);
    QCOMPARE(back->stockWhseId, std::optional<qint64>(3));
}

QTEST_GUILESS_MAIN(TestBillRecords)

#include "tst_bill_records.moc"

} // namespace tst_bill_records
