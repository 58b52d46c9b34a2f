// Report answer records: defaults of every record, full answers read and written back key for
// key, conversions, malformed rows, and the few records with rules of their own.
#include "entity/report/acnt_total_entity.h"
#include "entity/report/cash_account_entity.h"
#include "entity/report/cash_list_entity.h"
#include "entity/report/cash_total_entity.h"
#include "entity/report/cust_sale_history_entity.h"
#include "entity/report/cust_sale_info_entity.h"
#include "entity/report/cust_sale_list_entity.h"
#include "entity/report/customer_birthday_entity.h"
#include "entity/report/customer_trend_detail_entity.h"
#include "entity/report/customer_trend_entity.h"
#include "entity/report/desktop_warn_entity.h"
#include "entity/report/expire_goods_entity.h"
#include "entity/report/finance_balance_entity.h"
#include "entity/report/finance_detail_entity.h"
#include "entity/report/finance_total_entity.h"
#include "entity/report/goods_jxc_info_entity.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "entity/report/goods_pur_history_entity.h"
#include "entity/report/goods_pur_info_entity.h"
#include "entity/report/goods_pur_list_entity.h"
#include "entity/report/goods_sale_history_entity.h"
#include "entity/report/goods_sale_info_entity.h"
#include "entity/report/goods_sale_list_entity.h"
#include "entity/report/goods_stock_detail_entity.h"
#include "entity/report/goods_stock_distribute_entity.h"
#include "entity/report/goods_total_class_entity.h"
#include "entity/report/goods_tp_count_entity.h"
#include "entity/report/goods_tp_total_entity.h"
#include "entity/report/order_total_entity.h"
#include "entity/report/performance_entity.h"
#include "entity/report/performance_info_entity.h"
#include "entity/report/price_track_bill_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "entity/report/price_track_list_entity.h"
#include "entity/report/report_overall_total_entity.h"
#include "entity/report/sale_trend_detail_entity.h"
#include "entity/report/sn_track_entity.h"
#include "entity/report/statement_detail_entity.h"
#include "entity/report/statement_expire_entity.h"
#include "entity/report/statement_list_entity.h"
#include "entity/report/stock_batch_exp_entity.h"
#include "entity/report/stock_class_entity.h"
#include "entity/report/stock_goods_batch_entity.h"
#include "entity/report/stock_goods_sn_entity.h"
#include "entity/report/stock_history_entity.h"
#include "entity/report/stock_info_entity.h"
#include "entity/report/stock_list_entity.h"
#include "entity/report/stock_trend_entity.h"
#include "entity/report/stock_warn_list_entity.h"
#include "entity/report/tp_acnt_bill_entity.h"
#include "json/json_convert.h"
#include "json/json_convert_class_collection.h"
#include "log_capture.h"
#include "network/base_entity.h"

#include <QtTest>

namespace tst_report_records {

namespace {
Json fixture(const char *name)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/entity/fixtures/%1").arg(QLatin1String(name)));
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    return parseJson(QByteArrayView(f.readAll()));
}
Json j(const char *text) { return parseJson(std::string_view(text)); }

// Every report record, in the registry's order.
#define REPORT_RECORDS(X) \
    X(AcntTotalEntity) X(AcntTotalData) X(CashAccountEntity) X(CashAccountData) X(CashListEntity) X(CashListData) X(CashTotalEntity) \
    X(CashTotalData) X(CustSaleHistoryEntity) X(CustSaleHistoryData) X(CustSaleInfoEntity) X(CustSaleInfoData) \
    X(CustSaleInfoDataDetail) X(CustSaleListEntity) X(CustSaleListData) X(CustSaleListDataLs) X(CustomerBirthdayEntity) \
    X(CustomerBirthdayData) X(CustomerTrendDetailEntity) X(CustomerTrendDetailData) X(CustomerTrendEntity) X(CustomerTrendData) \
    X(DesktopWarnEntity) X(DesktopWarnData) X(ExpireGoodsEntity) X(ExpireGoodsData) X(FinanceBalanceEntity) X(FinanceBalanceData) \
    X(FinanceDetailEntity) X(FinanceDetailData) X(FinanceTotalEntity) X(FinanceTotalData) X(GoodsJxcInfoEntity) X(GoodsJxcInfoData) \
    X(GoodsJxcListEntity) X(GoodsJxcListData) X(GoodsPurHistoryEntity) X(GoodsPurHistoryData) X(GoodsPurInfoEntity) \
    X(GoodsPurInfoData) X(GoodsPurInfoDataDetail) X(GoodsPurListEntity) X(GoodsPurListData) X(GoodsPurListDataLs) \
    X(GoodsSaleHistoryEntity) X(GoodsSaleHistoryData) X(GoodsSaleInfoEntity) X(GoodsSaleInfoData) X(GoodsSaleInfoDataDetail) \
    X(GoodsSaleListEntity) X(GoodsSaleListData) X(GoodsSaleListDataL) X(GoodsStockDetailEntity) X(GoodsStockDetailData) \
    X(GoodsStockDistributeEntity) X(GoodsStockDistributeData) X(GoodsTotalClassEntity) X(GoodsTotalClassData) \
    X(GoodsTpCountEntity) X(GoodsTpCountData) X(GoodsTpTotalEntity) X(GoodsTpTotalData) X(OrderTotalEntity) X(OrderTotalData) \
    X(PerformanceEntity) X(PerformanceData) X(PerformanceInfoEntity) X(PerformanceInfoData) X(PerformanceInfoDataBillList) \
    X(PerformanceInfoDataGoodsList) X(PerformanceInfoDataTpList) X(PriceTrackBillEntity) X(PriceTrackBillData) \
    X(PriceTrackBillDataSpecPrice) X(PriceTrackDetailEntity) X(PriceTrackDetailData) X(PriceTrackDetailDataDetail) \
    X(PriceTrackListEntity) X(PriceTrackListData) X(ReportOverallTotalEntity) X(ReportOverallTotalData) X(SaleTrendDetailEntity) \
    X(SaleTrendDetailData) X(SnTrackEntity) X(SnTrackData) X(StatementDetailEntity) X(StatementDetailData) \
    X(StatementDetailDataBillList) X(StatementDetailDataBillListDetail) X(StatementExpireEntity) X(StatementExpireData) \
    X(StatementListEntity) X(StatementListData) X(StockBatchExpEntity) X(StockBatchExpData) X(StockClassEntity) X(StockClassData) \
    X(StockGoodsBatchEntity) X(StockGoodsBatchData) X(StockGoodsSnEntity) X(StockHistoryEntity) X(StockHistoryData) \
    X(StockInfoEntity) X(StockInfoData) X(StockInfoDataWhseList) X(StockInfoDataWhseListDetail) \
    X(StockInfoDataWhseListDetailBatchList) X(StockInfoDataWhseListDetailSnList) X(StockSpecData) X(StockListEntity) \
    X(StockListData) X(StockListDataSpecList) X(StockListDataWhseList) X(StockTrendEntity) X(StockTrendData) \
    X(StockTrendDataOrderList) X(StockWarnListEntity) X(StockWarnListData) X(TpAcntBillEntity) X(TpAcntBillData)
struct Codec {
    bool read = false;        // the reader gave a record
    std::optional<Json> out;  // its writer's map
};
template <class T> Codec readWrite(const Json &in)
{
    Codec c;
    const auto r = recordFromJson<T>(in);
    c.read = bool(r);
    if (r)
        c.out = recordToJson(*r);
    return c;
}
Codec readWrite(const QString &type, const Json &in)
{
#define REPORT_ENTRY(T) {QStringLiteral(#T), &readWrite<T>},
    static const QHash<QString, Codec (*)(const Json &)> table = {REPORT_RECORDS(REPORT_ENTRY)};
#undef REPORT_ENTRY
    const auto fn = table.value(type);
    return fn ? fn(in) : Codec{};
}

QString text(const std::optional<Json> &json) { return json ? QString::fromStdString(jsonDump(*json)) : QStringLiteral("(not written)"); }
} // namespace

class TestReportRecords : public QObject {
    Q_OBJECT
private slots:
    void everyReportNameIsRegistered();
    void emptyObjectDefaults_data();
    void emptyObjectDefaults();
    void answersRoundTrip_data();
    void answersRoundTrip();
    void keyConversions_data();
    void keyConversions();
    void malformedRowsFailTheAnswer();
    void saleSummaryKeepsUnreadableLines();
    void serialNumbersAreTexts();
    void batchStockInLineUnit_data();
    void batchStockInLineUnit();
    void lateFieldsRefuseWriting();
    void openBillText();
};

void TestReportRecords::everyReportNameIsRegistered()
{
    const QStringList &known = JsonConvertClassCollection::knownTypeNames();
    const qsizetype first = known.indexOf(QStringLiteral("AcntTotalData")); // the report folder's first record
    QVERIFY(first > 0);
    const QStringList names = known.mid(first);
    const Json defaults = fixture("report_defaults.json");
    QCOMPARE(qsizetype(defaults.size()), names.size());
    for (const QString &name : names) {
        QVERIFY2(jsonConvert().classes().containsKey(name), qPrintable(name));
        QVERIFY2(defaults.contains(name.toStdString()), qPrintable(name));
        QVERIFY2(jsonConvert().convert(name, Json::object()), qPrintable(name));
    }
}

void TestReportRecords::emptyObjectDefaults_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected"); // empty: a late field makes the record unwritable
    const Json defaults = fixture("report_defaults.json");
    QVERIFY(defaults.is_object());
    for (const auto &[name, value] : defaults.items())
        QTest::newRow(name.c_str()) << QString::fromStdString(name)
                                    << (value.is_null() ? QString() : QString::fromStdString(jsonDump(value)));
}

void TestReportRecords::emptyObjectDefaults()
{
    QFETCH(QString, type);
    QFETCH(QString, expected);
    testenv::LogCapture log;
    const Codec c = readWrite(type, Json::object());
    QVERIFY(c.read);
    if (expected.isEmpty()) {
        QVERIFY2(!c.out, qPrintable(text(c.out)));
        QVERIFY(log.lines().join('\n').contains(QStringLiteral("has not been initialized")));
    } else {
        QCOMPARE(text(c.out), expected);
    }
}

void TestReportRecords::answersRoundTrip_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written"); // empty: the writer refuses
    const Json answers = fixture("report_answers.json");
    QVERIFY(answers.is_array());
    QHash<QString, int> seen;
    for (const auto &e : answers) {
        const QString type = QString::fromStdString(e.at("type").get<std::string>());
        const Json &answer = e.at("answer");
        const auto w = e.find("written");
        const QString written = w == e.end() ? QString::fromStdString(jsonDump(answer))
                                : w->is_null() ? QString()
                                               : QString::fromStdString(jsonDump(*w));
        const QString tag = seen[type]++ ? type + QStringLiteral(" totals") : type;
        QTest::newRow(qPrintable(tag)) << type << QString::fromStdString(jsonDump(answer)) << written;
    }
}

void TestReportRecords::answersRoundTrip()
{
    QFETCH(QString, type);
    QFETCH(QString, answer);
    QFETCH(QString, written);
    testenv::LogCapture log;
    const QByteArray body = answer.toUtf8();
    const Codec c = readWrite(type, parseJson(QByteArrayView(body)));
    QVERIFY(c.read);
    if (written.isEmpty())
        QVERIFY2(!c.out, qPrintable(text(c.out)));
    else
        QCOMPARE(text(c.out), written);
    // The same answer by type name, as the request frame reads it.
    QVERIFY(jsonConvert().convert(type, parseJson(QByteArrayView(body))));
}

void TestReportRecords::keyConversions_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *tag, const char *type, const char *in, const char *key, const char *expected) {
        QTest::newRow(tag) << QString::fromLatin1(type) << QString::fromUtf8(in) << QString::fromLatin1(key)
                           << QString::fromUtf8(expected);
    };
    // Wrong kinds keep the creation state.
    row("real from a word", "StockInfoData", R"({"sum_qty":"abc"})", "sum_qty", "0.0");
    row("real from empty text", "AcntTotalData", R"({"debt":""})", "debt", "0.0");
    row("integer from a word", "DesktopWarnData", R"({"lower_count":"many"})", "lower_count", "0");
    row("absent integer from a word", "StockInfoData", R"({"upper_limit":"abc"})", "upper_limit", "null");
    row("absent integer from empty text", "CustSaleInfoData", R"({"id":""})", "id", "null");
    row("record from a number", "StockInfoEntity", R"({"data":5,"msg":"ok","retCode":0})", "data", "null");
    row("list from null", "StatementDetailData", R"({"bill_list":null})", "bill_list", "[]");
    row("absent list from null", "PerformanceInfoData", R"({"goods_list":null})", "goods_list", "null");
    row("lower-case dormant count", "CustomerTrendData", R"({"lazy_count":5})", "Lazy_count", "0.0");
    // Conversions the answers rely on.
    row("integer from a real", "StockWarnListData", R"({"order_qty":2.5})", "order_qty", "2");
    row("integer from a real text", "StockWarnListData", R"({"lower_limit":"3.9"})", "lower_limit", "3");
    row("integer from a negative text", "StockWarnListData", R"({"upper_limit":"-3.7"})", "upper_limit", "-3");
    row("real from an integer", "PriceTrackListData", R"({"pur_price":12})", "pur_price", "12.0");
    row("real count from an integer", "CustomerTrendData", R"({"new_count":3})", "new_count", "3.0");
    row("real from a text", "StockTrendData", R"({"id":1,"avg_sale":"5"})", "avg_sale", "5.0");
    row("text from a number", "FinanceBalanceData", R"({"subject_code":1001})", "subject_code", R"("1001")");
    row("code from a text", "FinanceBalanceEntity", R"({"retCode":"0"})", "retCode", "0");
    row("code from a real", "FinanceBalanceEntity", R"({"retCode":0.0})", "retCode", "0");
    row("flag from 1", "StockInfoData", R"({"batch_state":1})", "batch_state", "true");
    row("flag from text 0", "StockInfoData", R"({"sn_state":"0"})", "sn_state", "false");
    row("flag from another text", "TpAcntBillData", R"({"id":1,"type_id":4,"select":"yes"})", "select", "false");
    row("flag from text true", "TpAcntBillData", R"({"id":1,"type_id":4,"select":"true"})", "select", "true");
    row("grid keys are ignored", "SnTrackData", R"({"id":1,"type_id":4,"_row":3})", "type_id", "4");
}

void TestReportRecords::keyConversions()
{
    QFETCH(QString, type);
    QFETCH(QString, in);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    testenv::LogCapture log;
    const QByteArray body = in.toUtf8();
    const Codec c = readWrite(type, parseJson(QByteArrayView(body)));
    QVERIFY(c.read && c.out);
    const auto it = c.out->find(key.toStdString());
    QVERIFY(it != c.out->end());
    QCOMPARE(QString::fromStdString(jsonDump(*it)), expected);
    QVERIFY(!c.out->contains("_row"));
}

void TestReportRecords::malformedRowsFailTheAnswer()
{
    testenv::LogCapture log;
    // A null packing unit in one stock row: no envelope at all, and the answer takes the error road.
    const QByteArray stock = R"({"data":[{"id":1,"spec_list":[{"id":2},null]}],"msg":"ok","retCode":0})";
    QVERIFY(!StockListEntityFromJson(parseJson(QByteArrayView(stock))));
    const auto e = BaseEntity<StockListEntity>::decode(stock);
    QCOMPARE(e.code, std::optional<qint64>(-1001));
    QVERIFY(!e.data);
    QVERIFY2(e.message && e.message->contains(QStringLiteral("spec_list")), qPrintable(e.message.value_or(QString())));

    // Under a single "data" record the failure leaves "data" absent; the envelope reads on.
    const auto info = StockInfoEntityFromJson(j(R"({"data":{"whse_list":[null]},"msg":"ok","retCode":0})"));
    QVERIFY(info);
    QVERIFY(!info->data);
    QCOMPARE(info->msg, std::optional<QString>(QStringLiteral("ok")));
    QCOMPARE(info->retCode, std::optional<qint64>(0));

    // A list key that holds no list fails the record that owns it.
    QVERIFY(!CustSaleListDataFromJson(j(R"({"ls":{"id":1}})")));
    QVERIFY(!GoodsSaleInfoDataFromJson(j(R"({"detail":"x"})")));
    const auto rows = BaseEntity<SnTrackEntity>::decode(R"({"data":[{"id":1,"type_id":4},7],"msg":"ok","retCode":0})");
    QCOMPARE(rows.code, std::optional<qint64>(-1001));
}

void TestReportRecords::saleSummaryKeepsUnreadableLines()
{
    testenv::LogCapture log;
    const auto s = GoodsSaleInfoDataFromJson(j(R"({"detail":[{"id":1,"qty":2},"x",{"id":3}],"tp_first":"甲"})"));
    QVERIFY(s && s->detail);
    QCOMPARE(s->detail->size(), 3);
    QVERIFY((*s->detail)[0] && !(*s->detail)[1] && (*s->detail)[2]);
    QCOMPARE((*s->detail)[0]->qty, 2.0);
    QVERIFY(!s->tpCount);
    const Json out = *GoodsSaleInfoDataToJson(*s);
    auto it = out.begin();
    std::advance(it, 11); // after the summary's figures
    QCOMPARE(it.key(), std::string("detail"));
    QVERIFY(out.at("detail").at(1).is_null());
    QCOMPARE(out.at("detail").at(2).at("spec_name"), Json(""));
    QCOMPARE(out.size(), size_t(15));
    const auto back = GoodsSaleInfoDataFromJson(out);
    QVERIFY(back && back->detail && back->detail->size() == 3 && !(*back->detail)[1]);

    // The purchase twin follows the common list rule, and counts its partners from 0.
    QVERIFY(!GoodsPurInfoDataFromJson(j(R"({"detail":[{"id":1},"x"]})")));
    const auto p = GoodsPurInfoDataFromJson(Json::object());
    QVERIFY(p && p->tpCount == 0 && !p->detail);
}

void TestReportRecords::serialNumbersAreTexts()
{
    testenv::LogCapture log;
    const auto sn = recordFromJson<StockGoodsSnEntity>(j(R"({"data":["SN1",12,12.5],"msg":"ok","retCode":0})"));
    QVERIFY(sn && sn->data);
    QCOMPARE(jsonDump(*recordToJson(*sn)), std::string(R"({"data":["SN1","12","12.5"],"msg":"ok","retCode":0})"));
    QVERIFY(!recordFromJson<StockGoodsSnEntity>(j(R"({"data":["SN1",null]})")));
    const auto none = recordFromJson<StockGoodsSnEntity>(j(R"({"msg":"ok"})"));
    QVERIFY(none && !none->data);
}

void TestReportRecords::batchStockInLineUnit_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("expected");
    QTest::newRow("rate 2") << 2.0 << 5.0;
    QTest::newRow("rate 1") << 1.0 << 10.0;
    QTest::newRow("rate 0") << 0.0 << 10.0;
    QTest::newRow("rate 0.5") << 0.5 << 20.0;
}

void TestReportRecords::batchStockInLineUnit()
{
    QFETCH(double, rate);
    QFETCH(double, expected);
    StockGoodsBatchData b;
    b.qty = 10.0;
    b.unitRate = rate;
    QCOMPARE(b.stockQty(), std::optional<double>(expected));
    QVERIFY(!StockGoodsBatchData{}.stockQty()); // "qty" never assigned
    QCOMPARE(StockGoodsBatchData{}.unitRate, 1.0);
}

void TestReportRecords::lateFieldsRefuseWriting()
{
    testenv::LogCapture log;
    // A class row without its name reads, but cannot become a grid row.
    const auto cls = StockClassDataFromJson(j(R"({"cls":true,"code":"","count":2,"id":1,"par_id":0,"photo":"",)"
                                               R"("price":1.0,"qty":2.0,"total":2.0,"unit_name":""})"));
    QVERIFY(cls && !cls->name);
    QVERIFY(!StockClassDataToJson(*cls));
    QVERIFY(log.lines().join('\n').contains(QStringLiteral("'name'")));

    // A price history without "data" keeps it unassigned.
    const auto bills = PriceTrackBillEntityFromJson(j(R"({"data":null,"msg":"ok","retCode":0})"));
    QVERIFY(bills && !bills->data && !PriceTrackBillEntityToJson(*bills));

    // A staff row without "id" is complete.
    const auto staff = PerformanceDataFromJson(j(R"({"back_total":1,"back_qty":1,"name":"王","profit":2,"return_money":0,)"
                                                 R"("sale_bill_count":3,"sale_qty":4,"sale_total":5})"));
    QVERIFY(staff && !staff->id);
    const auto staffRow = PerformanceDataToJson(*staff);
    QVERIFY(staffRow && staffRow->at("id").is_null());
    QCOMPARE(staffRow->at("sale_qty"), Json(4.0));

    // One record serves both overdue answers: a customer row lacks the bill keys and cannot be written.
    const auto overdue = StatementExpireDataFromJson(j(R"({"id":9,"name":"客户A","debt":120.5,"discount":1,"level_id":1,)"
                                                      R"("settle_days":30,"status":1,"sys":false,"type":1})"));
    QVERIFY(overdue && !overdue->billId && !StatementExpireDataToJson(*overdue));
    const auto statementRow = StatementDetailDataBillListFromJson(Json::object());
    QVERIFY(statementRow && !statementRow->typeId && !StatementDetailDataBillListToJson(*statementRow));
}

void TestReportRecords::openBillText()
{
    testenv::LogCapture log;
    const char *full = R"({"cash_money":10.0,"code":"XS-1","date":"2026-12-01","final_total":100.0,"id":5,"settle":0,)"
                       R"("status":1,"type_id":4,"write_money":20.0,"un_total":70.0,"shop_name":"本店","order_money":0.0,"select":true})";
    const auto bill = TpAcntBillDataFromJson(j(full));
    QVERIFY(bill);
    QCOMPARE(bill->toString(), QString::fromUtf8(full));
    TpAcntBillData made; // as the bill model makes one from a saved write-off line
    QVERIFY(made.toString().isEmpty());
    made.id = 5;
    made.typeId = BillType::Sale;
    QVERIFY(made.toString().startsWith(QStringLiteral(R"({"cash_money":0.0,"code":null,)")));
    QVERIFY(made.toString().endsWith(QStringLiteral(R"("select":false})")));
}

QTEST_GUILESS_MAIN(TestReportRecords)

#include "tst_report_records.moc"

} // namespace tst_report_records
