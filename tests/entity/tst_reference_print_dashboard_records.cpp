// Reference, help, backup, print template, printer, dashboard and shop customer records:
// defaults of every record, full answers read and written back key for key, the twin keys, the
// template request bodies, the remembered cloud printer and the small text mappers.
#include "entity/home/backup_list_entity.h"
#include "entity/home/block_sale_entity.h"
#include "entity/home/cust_debt_entity.h"
#include "entity/home/customer_lost_entity.h"
#include "entity/home/desktop_total_entity.h"
#include "entity/home/goods_exp_warn_entity.h"
#include "entity/home/goods_rank_entity.h"
#include "entity/home/goods_stock_warn_entity.h"
#include "entity/home/message_entity.h"
#include "entity/home/money_account_entity.h"
#include "entity/home/my_performance_entity.h"
#include "entity/home/news_entity.h"
#include "entity/home/owner_sale_entity.h"
#include "entity/home/sale_trend_entity.h"
#include "entity/home/search_code_entity.h"
#include "entity/home/stock_ratio_entity.h"
#include "entity/home/sys_ad_entity.h"
#include "entity/home/sys_global_control_entity.h"
#include "entity/home/sys_goods_class_entity.h"
#include "entity/home/sys_trade_entity.h"
#include "entity/home/version_entity.h"
#include "entity/mall/points_info_entity.h"
#include "entity/mall/recharge_info_entity.h"
#include "entity/mall/share_list_entity.h"
#include "entity/mall/tp_view_info_entity.h"
#include "entity/mall/tp_view_list_entity.h"
#include "entity/other/all_help_entity.h"
#include "entity/other/analysis_address_entity.h"
#include "entity/other/batch_print_bill_entity.h"
#include "entity/other/cloud_device_entity.h"
#include "entity/other/help_entity.h"
#include "entity/other/label_field_entity.h"
#include "entity/other/label_template_entity.h"
#include "entity/other/logistics_entity.h"
#include "entity/other/prt_field_entity.h"
#include "entity/other/prt_template_entity.h"
#include "entity/other/prt_template_request.h"
#include "entity/other/receipt_config_entity.h"
#include "entity/other/remembered_printer.h"
#include "entity/other/report_stock_detail_entity.h"
#include "entity/other/template_list_entity.h"
#include "json/json_convert_class_collection.h"
#include "log_capture.h"
#include "network/base_entity.h"
#include "test_env.h"

#include <QtTest>

namespace tst_reference_print_dashboard_records {

namespace {
Json j(const char *text) { return parseJson(std::string_view(text)); }

Json readFixture(const char *name) {
    QFile f(QStringLiteral(TEST_DATA_DIR "/entity/fixtures/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    return parseJson(QByteArrayView(f.readAll()));
}
const Json &everyRecord() {
    static const Json all = readFixture("reference_print_dashboard_records.json");
    return all;
}
const Json &answers() {
    static const Json all = readFixture("print_dashboard_answers.json");
    return all;
}

const std::string kReadFailed = "<read failed>";
const std::string kWriteFailed = "<write failed>";

template <class T> std::string roundTrip(const Json &in) {
    const auto r = recordFromJson<T>(in);
    if (!r)
        return kReadFailed;
    const auto out = recordToJson(*r);
    return out ? jsonDump(*out) : kWriteFailed;
}

using RoundTrip = std::string (*)(const Json &);
struct Kind {
    const char *type;
    RoundTrip run;
};
#define KIND(X) Kind{#X, &roundTrip<X>}

const Kind kKinds[] = {
    KIND(SysTradeData), KIND(SysTradeEntity), KIND(SysGoodsClassData), KIND(SysGoodsClassEntity),
    KIND(SysGlobalControlData), KIND(SysGlobalControlEntity), KIND(SysAdData), KIND(SysAdEntity),
    KIND(SearchCodeData), KIND(SearchCodeEntity), KIND(VersionData), KIND(VersionEntity), KIND(BackupListEntity),
    KIND(HelpDataItems), KIND(HelpData), KIND(HelpEntity), KIND(AllHelpData), KIND(AllHelpEntity),
    KIND(PrtTemplateDataRowField), KIND(TmpDataRowTotal), KIND(PrtTemplateDataRow), KIND(PrtTemplateData),
    KIND(PrtTemplateEntity), KIND(PrtFieldDataFieldList), KIND(PrtFieldData), KIND(PrtFieldEntity),
    KIND(TemplateListData), KIND(TemplateListEntity), KIND(LabelTemplateDataFields), KIND(LabelTemplateData),
    KIND(LabelTemplateEntity), KIND(LabelFieldData), KIND(LabelFieldEntity), KIND(ReceiptConfigEntity),
    KIND(CloudDeviceDataRow), KIND(CloudDeviceData), KIND(CloudDeviceEntity), KIND(BatchPrintBillData),
    KIND(BatchPrintBillEntity), KIND(LogisticsDataList), KIND(LogisticsData), KIND(LogisticsEntity),
    KIND(AnalysisAddressData), KIND(AnalysisAddressEntity), KIND(ReportStockDetailData),
    KIND(ReportStockDetailEntity), KIND(DesktopTotalData), KIND(DesktopTotalEntity),
    KIND(GoodsStockWarnDataUpperList), KIND(GoodsStockWarnDataLowerList), KIND(GoodsStockWarnData),
    KIND(GoodsStockWarnEntity), KIND(GoodsExpWarnData), KIND(GoodsExpWarnEntity), KIND(StockRatioData),
    KIND(StockRatioEntity), KIND(MoneyAccountData), KIND(MoneyAccountEntity), KIND(CustDebtData),
    KIND(CustDebtEntity), KIND(CustomerLostData), KIND(CustomerLostEntity), KIND(BlockSaleData),
    KIND(BlockSaleEntity), KIND(SaleTrendData), KIND(SaleTrendEntity), KIND(GoodsRankData), KIND(GoodsRankEntity),
    KIND(MyPerformanceDataSaleList), KIND(MyPerformanceData), KIND(MyPerformanceEntity), KIND(OwnerSaleData),
    KIND(OwnerSaleEntity), KIND(MessageData), KIND(MessageEntity), KIND(NewsData), KIND(NewsEntity),
    KIND(TpViewListData), KIND(TpViewListEntity), KIND(TpViewInfoData), KIND(TpViewInfoEntity),
    KIND(PointsInfoData), KIND(PointsInfoEntity), KIND(RechargeInfoDataRecharge), KIND(RechargeInfoDataTpList),
    KIND(RechargeInfoData), KIND(RechargeInfoEntity), KIND(ShareListData), KIND(ShareListEntity),
};

RoundTrip runnerOf(const QByteArray &type) {
    for (const Kind &k : kKinds)
        if (type == k.type)
            return k.run;
    return nullptr;
}
} // namespace

class TestReferencePrintDashboardRecords : public QObject {
    Q_OBJECT
private slots:
    void everyRecordIsRegistered();
    void defaults_data();
    void defaults();
    void fullRecordsRoundTrip_data();
    void fullRecordsRoundTrip();
    void answersRoundTrip_data();
    void answersRoundTrip();
    void oddValues_data();
    void oddValues();
    void malformedListsFail();
    void twinKeysReadTwiceWriteOnce();
    void billTemplateAnswer();
    void templateSaveBodies();
    void labelImageBytesKeptAsSent();
    void rememberedCloudPrinterKeepsKeySecret();
    void receiptConfig();
    void mappers();
};

void TestReferencePrintDashboardRecords::everyRecordIsRegistered() {
    const auto &known = JsonConvertClassCollection::knownTypeNames();
    for (const Kind &k : kKinds) {
        QVERIFY2(jsonConvert().classes()[QString::fromLatin1(k.type)], k.type);
        QVERIFY2(known.contains(QString::fromLatin1(k.type)), k.type);
    }
}

// Each record read from the keys it cannot do without (none for most) and written back: every
// other member shows its default. Where such keys exist, an empty object reads but cannot be
// written.
void TestReferencePrintDashboardRecords::defaults_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("needed");
    QTest::addColumn<QByteArray>("written");
    auto row = [](const char *type, const char *needed, const char *written) {
        QTest::newRow(type) << QByteArray(type) << QByteArray(needed) << QByteArray(written);
    };
    row("SysTradeData", R"({"id":1})",
        R"({"id":1,"name":""})");
    row("SysTradeEntity", "{}",
        R"({"data":[],"msg":null,"retCode":null})");
    row("SysGoodsClassData", R"({"id":1})",
        R"({"id":1,"name":"","tips":""})");
    row("SysGoodsClassEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("SysGlobalControlData", "{}",
        R"({"id":0,"state":0,"type":""})");
    row("SysGlobalControlEntity", "{}",
        R"({"data":[],"msg":"","retCode":0})");
    row("SysAdData", "{}",
        R"({"content":null,"count":null,"id":null,"img_url":null,"open_url":null,"title":null,"type":null,)"
        R"("dark_url":null})");
    row("SysAdEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("SearchCodeData", R"({"set_password":true,"sys":true})",
        R"({"firm_id":null,"id":null,"set_password":true,"sys":true})");
    row("SearchCodeEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("VersionData", "{}",
        R"({"download_url":"","upgrade_tips":null,"upgrade_type":0,"ver":""})");
    row("VersionEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("BackupListEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("HelpDataItems", R"({"id":1})",
        R"({"title":"","content":"","url":"","video":"","video_thumbnail":"","mod_id":null,"ex_id":null,"id":1})");
    row("HelpData", R"({"items":[],"type_name":"x"})",
        R"({"items":[],"type_name":"x"})");
    row("HelpEntity", R"({"data":[],"msg":"x","retCode":1})",
        R"({"data":[],"msg":"x","retCode":1})");
    row("AllHelpData", "{}",
        R"({"content":null,"title":null,"type_name":null,"url":null,"video":null,"video_thumbnail":null})");
    row("AllHelpEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("PrtTemplateDataRowField", "{}",
        R"({"align":null,"col_order":null,"count":null,"entity":null,"ex_value":"","field_id":null,)"
        R"("firm_id":null,"flex_value":1,"height":0,"id":null,"key":"","pivot_key":"","row_order":null,)"
        R"("style":null,"sub_entity":null,"tab_field":null,"template_id":null,"title":null,"type":null,)"
        R"("type_name":null,"value":"","weight":0,"width":0,"wrap":0,"width_scale":1.0,"height_scale":1.0,)"
        R"("x":null,"y":null,"format_type":"","ex_key":""})");
    row("TmpDataRowTotal", "{}",
        R"({"align":0,"wrap":0,"capital":0,"cols":"","entity":"","field_id":null,"firm_id":null,"id":null,)"
        R"("key":"","pivot_key":"","row_order":null,"style":"","sub_entity":"","tab_field":false,)"
        R"("template_id":null,"title":null,"ex_value":"","type_name":"","ex_key":"","format_type":"",)"
        R"("colOrder":null})");
    row("PrtTemplateDataRow", R"({"first_row_height":0})",
        R"({"field":[],"firm_id":null,"first_row_height":0,"id":null,"row_image":null,"row_order":null,)"
        R"("row_table_hide_title":null,"row_table_style":null,"row_type":null,"template_id":null,)"
        R"("row_table_border":0,"row_table_show_repeat":0,"selectField":null,"total":null,"imageHeight":null})");
    row("PrtTemplateData", "{}",
        R"({"bill_type_id":"","comment":"","id":null,"name":"","page_div":0,"page_width":0,"print_type":0,)"
        R"("row":[],"sort_id":null,"page_type":0,"margin_left":null,"margin_right":null,"margin_top":null,)"
        R"("margin_bottom":null,"landscape":false,"page_no":0})");
    row("PrtTemplateEntity", R"({"data":{}})",
        R"({"data":{"bill_type_id":"","comment":"","id":null,"name":"","page_div":0,"page_width":0,)"
        R"("print_type":0,"row":[],"sort_id":null,"page_type":0,"margin_left":null,"margin_right":null,)"
        R"("margin_top":null,"margin_bottom":null,"landscape":false,"page_no":0},"msg":null,"retCode":null})");
    row("PrtFieldDataFieldList", "{}",
        R"({"entity":null,"id":null,"key":"","pivot_key":"","style":null,"sub_entity":null,"tab_field":null,)"
        R"("title":null,"ex_key":""})");
    row("PrtFieldData", "{}",
        R"({"field_list":[],"tab_field":null,"type_name":null})");
    row("PrtFieldEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("TemplateListData", R"({"id":1})",
        R"({"bill_type_id":null,"comment":null,"id":1,"name":null,"page_div":null,"page_width":null,)"
        R"("print_type":null,"page_type":null,"sort_id":null,"marginLeft":null,"marginRight":null,)"
        R"("marginTop":null,"marginBottom":null})");
    row("TemplateListEntity", "{}",
        R"({"data":[],"msg":null,"retCode":null})");
    row("LabelTemplateDataFields", "{}",
        R"({"entity":null,"ex_value":null,"field_title":"","height":0.0,"id":null,"template_id":null,)"
        R"("title":"","type":null,"value":"","width":0.0,"x":0,"y":0,"align":0,"space_between":0,)"
        R"("labelWidth":null,"wrap":0,"bold":0,"imageBytes":null})");
    row("LabelTemplateData", "{}",
        R"({"fields":[],"gap":0,"height":0,"width":0,"id":null,"name":""})");
    row("LabelTemplateEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("LabelFieldData", "{}",
        R"({"entity":null,"ex_value":null,"firm_id":null,"title":null})");
    row("LabelFieldEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("ReceiptConfigEntity", R"({"firm_id":1,"ini_feed_lines":1,"end_feed_lines":1,"open_till":true,"cut_paper":true})",
        R"({"firm_id":1,"ini_feed_lines":1,"end_feed_lines":1,"open_till":true,"cut_paper":true})");
    row("CloudDeviceDataRow", "{}",
        R"({"MDL":"","drivce_name":"","driver_name":"","driver_type":0,"id":0,"isPrinter":0,"port":0,)"
        R"("printer_name":"","printer_state":"","product":"","species":0,"support_status":false,"type":1,)"
        R"("device_id":"","device_key":""})");
    row("CloudDeviceData", "{}",
        R"({"row":[],"total":0})");
    row("CloudDeviceEntity", "{}",
        R"({"code":0,"data":null})");
    row("BatchPrintBillData", R"({"id":1,"type_id":1})",
        R"({"id":1,"type_id":1})");
    row("BatchPrintBillEntity", "{}",
        R"({"data":[],"msg":null,"retCode":null})");
    row("LogisticsDataList", "{}",
        R"({"status":null,"time":null})");
    row("LogisticsData", "{}",
        R"({"courier":null,"courierPhone":null,"deliverystatus":null,"expName":null,"expPhone":null,)"
        R"("expSite":null,"issign":null,"list":[],"logo":null,"number":null,"takeTime":null,"type":null,)"
        R"("updateTime":null})");
    row("LogisticsEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("AnalysisAddressData", "{}",
        R"({"address":null,"names":null,"tels":null})");
    row("AnalysisAddressEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("ReportStockDetailData", R"({"color_id":1,"dual_qty":1.5,"firm_id":1,"goods_id":1,"id":1,"price":1.5,"qty":1.5,"size_id":1,"spec_id":1,"total":1.5,"whse_id":1})",
        R"({"color_id":1,"dual_qty":1.5,"firm_id":1,"goods_id":1,"id":1,"price":1.5,"qty":1.5,"size_id":1,)"
        R"("spec_id":1,"total":1.5,"whse_id":1})");
    row("ReportStockDetailEntity", R"({"data":[],"msg":"x","retCode":1})",
        R"({"data":[],"msg":"x","retCode":1})");
    row("DesktopTotalData", "{}",
        R"({"balance_total":null,"pay_total":null,"receipt_total":null,"seven_pur_total":null,)"
        R"("seven_sale_total":null,"stock_qty":null,"stock_total":null,"today_pur_total":null,)"
        R"("today_sale_total":null,"warn_count":null,"yesterday_pur_total":null,"yesterday_sale_total":null})");
    row("DesktopTotalEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("GoodsStockWarnDataUpperList", "{}",
        R"({"code":null,"id":null,"lower_limit":null,"name":null,"photo":null,"qty":null,"upper_limit":null,)"
        R"("whse_id":null,"whse_name":null})");
    row("GoodsStockWarnDataLowerList", "{}",
        R"({"code":null,"id":null,"lower_limit":null,"name":null,"photo":null,"qty":null,"upper_limit":null,)"
        R"("whse_id":null,"whse_name":null})");
    row("GoodsStockWarnData", "{}",
        R"({"lower_list":[],"upper_list":[]})");
    row("GoodsStockWarnEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("GoodsExpWarnData", "{}",
        R"({"batch_code":null,"exp_days":null,"expire_days":null,"goods_code":null,"goods_id":null,)"
        R"("goods_name":null,"goods_photo":null,"prod_date":null,"stock_qty":null,"warn_days":null,)"
        R"("whse_id":null,"whse_name":null})");
    row("GoodsExpWarnEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("StockRatioData", "{}",
        R"({"classId":null,"class_name":null,"stock_qty":null,"stock_total":null,"whse_id":null,"whse_name":null})");
    row("StockRatioEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("MoneyAccountData", "{}",
        R"({"pay_total":null,"receipt_total":null,"subject_code":null,"subject_name":null})");
    row("MoneyAccountEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("CustDebtData", "{}",
        R"({"debt":null,"id":null,"img":null,"name":null,"tel":null})");
    row("CustDebtEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("CustomerLostData", "{}",
        R"({"create_time":null,"id":null,"img":null,"name":null,"tel":null})");
    row("CustomerLostEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("BlockSaleData", "{}",
        R"({"back_count":null,"back_total":null,"count":null,"qty":null,"total":null})");
    row("BlockSaleEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("SaleTrendData", "{}",
        R"({"cash_money":0.0,"date":null,"id":null,"sale_total":0.0})");
    row("SaleTrendEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("GoodsRankData", "{}",
        R"({"code":null,"id":null,"name":null,"photo":null,"qty":null,"total":null})");
    row("GoodsRankEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("MyPerformanceDataSaleList", "{}",
        R"({"date":null,"total":null})");
    row("MyPerformanceData", "{}",
        R"({"sale_list":[],"sum_total":null})");
    row("MyPerformanceEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("OwnerSaleData", "{}",
        R"({"id":null,"name":null,"total":null})");
    row("OwnerSaleEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("MessageData", "{}",
        R"({"caption":null,"content":null,"create_time":null,"create_user_id":null,"firm_id":null,"id":null,)"
        R"("info_id":null,"info_table":null,"read":null,"type":null})");
    row("MessageEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("NewsData", R"({"image":"x"})",
        R"({"article_id":null,"caption":null,"content":null,"create_time":null,"id":null,"image":"x",)"
        R"("type":null,"url":null})");
    row("NewsEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("TpViewListData", R"({"firm_id":1,"goods_id":1,"tp_id":1})",
        R"({"firm_id":1,"goods_id":1,"goods_name":"","goods_code":"","photo":"","tp_id":1,"view_count":0,)"
        R"("view_time":""})");
    row("TpViewListEntity", "{}",
        R"({"data":[],"msg":"","retCode":0})");
    row("TpViewInfoData", "{}",
        R"({"count":0,"goods_id":0,"goods_name":"","last_time":"","sum_count":0})");
    row("TpViewInfoEntity", "{}",
        R"({"data":null,"msg":"","retCode":0})");
    row("PointsInfoData", "{}",
        R"({"bonus_points":null,"bonus_total":null,"bonus_type":null,"comment":null,"expire_month":null,)"
        R"("firm_id":null,"pay_money":null,"pay_permit":null,"pay_rate":null,"pay_points":null,)"
        R"("remind_days":null,"remind_permit":null,"repeat_other_promote":null,"select_goods_type":null,)"
        R"("status":null,"tp_list":null})");
    row("PointsInfoEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("RechargeInfoDataRecharge", "{}",
        R"({"bonus_money":null,"bonus_points":null,"recharge_money":null})");
    row("RechargeInfoDataTpList", R"({"level_id":1,"level_name":"x"})",
        R"({"level_id":1,"level_name":"x"})");
    row("RechargeInfoData", "{}",
        R"({"all_tp":null,"firm_id":null,"recharge":[],"status":null,"tp_list":null})");
    row("RechargeInfoEntity", "{}",
        R"({"data":null,"msg":null,"retCode":null})");
    row("ShareListData", R"({"count":1,"create_time":"x","id":1,"ids":"x","names":"x","owner_id":1,"owner_name":"x","share_type":1})",
        R"({"count":1,"create_time":"x","id":1,"ids":"x","names":"x","owner_id":1,"owner_name":"x",)"
        R"("share_type":1,"code_image":"","tips":""})");
    row("ShareListEntity", R"({"data":[],"msg":"x","retCode":1})",
        R"({"data":[],"msg":"x","retCode":1})");
}

void TestReferencePrintDashboardRecords::defaults() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, needed);
    QFETCH(QByteArray, written);
    const RoundTrip run = runnerOf(type);
    QVERIFY(run);
    testenv::LogCapture log;
    QCOMPARE(QByteArray::fromStdString(run(parseJson(QByteArrayView(needed)))), written);
    const std::string fromEmpty = run(Json::object());
    if (needed == "{}")
        QCOMPARE(QByteArray::fromStdString(fromEmpty), written);
    else
        QCOMPARE(fromEmpty, kWriteFailed); // reads, but a member the service must send is unset
}

// Every key of every record, in table order, with values apart from the defaults.
void TestReferencePrintDashboardRecords::fullRecordsRoundTrip_data() {
    QTest::addColumn<QByteArray>("type");
    QVERIFY(everyRecord().is_object());
    for (const auto &[type, object] : everyRecord().items())
        QTest::newRow(type.c_str()) << QByteArray::fromStdString(type);
}

void TestReferencePrintDashboardRecords::fullRecordsRoundTrip() {
    QFETCH(QByteArray, type);
    const Json &object = everyRecord().at(type.toStdString());
    const RoundTrip run = runnerOf(type);
    QVERIFY(run);
    QCOMPARE(QByteArray::fromStdString(run(object)), QByteArray::fromStdString(jsonDump(object)));
}

// Real answers: a bill template with every row kind and totals, labels with picked pictures, a
// cloud printer list, dashboard blocks.
void TestReferencePrintDashboardRecords::answersRoundTrip_data() {
    QTest::addColumn<QByteArray>("type");
    QVERIFY(answers().is_object());
    for (const auto &[type, object] : answers().items())
        QTest::newRow(type.c_str()) << QByteArray::fromStdString(type);
}

void TestReferencePrintDashboardRecords::answersRoundTrip() {
    QFETCH(QByteArray, type);
    const Json &object = answers().at(type.toStdString());
    const RoundTrip run = runnerOf(type);
    QVERIFY(run);
    QCOMPARE(QByteArray::fromStdString(run(object)), QByteArray::fromStdString(jsonDump(object)));
}

// One key of a record given an odd value: what that key is written back as.
void TestReferencePrintDashboardRecords::oddValues_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");
    auto row = [](const char *name, const char *type, const char *input, const char *key, const char *expected) {
        QTest::newRow(name) << QByteArray(type) << QByteArray(input) << QByteArray(key) << QByteArray(expected);
    };
    row("control state text", "SysGlobalControlData", R"({"state":"1"})", "state", "1");
    row("upgrade type text", "VersionData", R"({"upgrade_type":"3"})", "upgrade_type", "3");
    row("help module text", "HelpDataItems", R"({"id":1,"mod_id":"105"})", "mod_id", "105");
    row("help module empty", "HelpDataItems", R"({"id":1,"mod_id":""})", "mod_id", "null");
    // (A row is written only with its "first_row_height", which has no default.)
    row("table border text", "PrtTemplateDataRow", R"({"row_table_border":"2","first_row_height":0})", "row_table_border", "2");
    row("table style absent", "PrtTemplateDataRow", R"({"first_row_height":0})", "row_table_style", "null");
    row("total null", "PrtTemplateDataRow", R"({"total":null,"first_row_height":0})", "total", "null");
    row("total empty", "PrtTemplateDataRow", R"({"total":[],"first_row_height":0})", "total", "[]");
    row("selected cell no object", "PrtTemplateDataRow", R"({"selectField":"x","id":3,"first_row_height":0})", "selectField", "null");
    row("first row height kept", "PrtTemplateDataRow", R"({"first_row_height":1})", "first_row_height", "1");
    row("list margin camel", "TemplateListData", R"({"id":1,"marginLeft":10})", "marginLeft", "10.0");
    row("list margin snake", "TemplateListData", R"({"id":1,"margin_left":10})", "marginLeft", "null");
    row("label x decimal text", "LabelTemplateDataFields", R"({"x":"3.7"})", "x", "3");
    row("label height integer", "LabelTemplateDataFields", R"({"height":2})", "height", "2.0");
    row("cloud code text", "CloudDeviceEntity", R"({"code":"200"})", "code", "200");
    row("cloud data absent", "CloudDeviceEntity", R"({"code":"200"})", "data", "null");
    row("open till 1", "ReceiptConfigEntity",
        R"({"firm_id":1,"ini_feed_lines":0,"end_feed_lines":3,"open_till":1,"cut_paper":"0"})", "open_till", "true");
    row("cut paper text 0", "ReceiptConfigEntity",
        R"({"firm_id":1,"ini_feed_lines":0,"end_feed_lines":3,"open_till":1,"cut_paper":"0"})", "cut_paper", "false");
    row("names null", "AnalysisAddressData", R"({"names":null})", "names", "null");
    row("names two", "AnalysisAddressData", R"({"names":["张三","李四"]})", "names", R"(["张三","李四"])");
    row("stock qty text", "ReportStockDetailData",
        R"({"color_id":1,"dual_qty":0,"firm_id":1,"goods_id":1,"id":1,"price":1,"qty":"12","size_id":1,)"
        R"("spec_id":1,"total":1,"whse_id":1})",
        "qty", "12.0");
    row("warn count text", "DesktopTotalData", R"({"warn_count":"3"})", "warn_count", "3");
    row("warn count real", "DesktopTotalData", R"({"warn_count":2.7})", "warn_count", "2");
    row("stock qty integer", "DesktopTotalData", R"({"stock_qty":5})", "stock_qty", "5.0");
    row("ratio snake class id", "StockRatioData", R"({"class_id":4})", "classId", "null");
    row("warn list null", "GoodsStockWarnData", R"({"lower_list":null})", "lower_list", "[]");
    row("exp data empty", "GoodsExpWarnEntity", R"({"data":[]})", "data", "[]");
    row("exp data null", "GoodsExpWarnEntity", R"({"data":null})", "data", "null");
    row("trend amount text", "SaleTrendData", R"({"sale_total":"12.5"})", "sale_total", "12.5");
    row("trend amount bad", "SaleTrendData", R"({"sale_total":"x","cash_money":null})", "sale_total", "0.0");
    row("trend cash null", "SaleTrendData", R"({"cash_money":null})", "cash_money", "0.0");
    row("sale count real", "BlockSaleData", R"({"count":3.9})", "count", "3");
    row("performance list null", "MyPerformanceData", R"({"sale_list":null})", "sale_list", "[]");
    row("message read text", "MessageData", R"({"read":"1"})", "read", "true");
    row("message read 0", "MessageData", R"({"read":0})", "read", "false");
    row("message read null", "MessageData", R"({"read":null})", "read", "null");
    row("news article number", "NewsData", R"({"image":"i","article_id":77})", "article_id", R"("77")");
    row("view count text", "TpViewListData", R"({"firm_id":1,"goods_id":2,"tp_id":3,"view_count":"7"})",
        "view_count", "7");
    row("view count null", "TpViewListData", R"({"firm_id":1,"goods_id":2,"tp_id":3,"view_count":null})",
        "view_count", "0");
    row("pay permit text", "PointsInfoData", R"({"pay_permit":"1"})", "pay_permit", "true");
    row("pay permit 0", "PointsInfoData", R"({"pay_permit":0})", "pay_permit", "false");
    row("points customers number", "PointsInfoData", R"({"tp_list":12})", "tp_list", R"("12")");
    row("recharge levels absent", "RechargeInfoData", "{}", "tp_list", "null");
    row("share code image absent", "ShareListData",
        R"({"count":2,"create_time":"t","id":1,"ids":"1,2","names":"a b","owner_id":3,"owner_name":"o",)"
        R"("share_type":2})",
        "code_image", R"("")");
}

void TestReferencePrintDashboardRecords::oddValues() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    const RoundTrip run = runnerOf(type);
    QVERIFY(run);
    testenv::LogCapture log;
    const std::string out = run(parseJson(QByteArrayView(input)));
    const Json written = parseJson(std::string_view(out));
    QVERIFY2(written.is_object(), out.c_str());
    QCOMPARE(QByteArray::fromStdString(jsonDump(written.at(key.toStdString()))), expected);
}

void TestReferencePrintDashboardRecords::malformedListsFail() {
    testenv::LogCapture log;
    // A list is all or nothing, and a failure inside a list of records moves up to the answer.
    const auto backup = BackupListEntityFromJson(j(R"({"data":["20240105_093000_a.zip",7],"retCode":0})"));
    QVERIFY(backup && backup->data);
    QCOMPARE(*backup->data, (QStringList{QStringLiteral("20240105_093000_a.zip"), QStringLiteral("7")}));
    QCOMPARE(roundTrip<BackupListEntity>(j(R"({"data":["a",null]})")), kReadFailed);
    QCOMPARE(roundTrip<BackupListEntity>(j(R"({"data":"a"})")), kReadFailed);
    QCOMPARE(roundTrip<AnalysisAddressData>(j(R"({"tels":["1",null]})")), kReadFailed);
    const auto address = AnalysisAddressEntityFromJson(j(R"({"data":{"names":[null]},"retCode":0})"));
    QVERIFY(address && !address->data && address->retCode == 0);

    const auto help = BaseEntity<HelpEntity>::decode(
        R"({"retCode":0,"msg":"","data":[{"type_name":"电脑端","items":[{"id":1},null]}]})");
    QCOMPARE(help.code, std::optional<qint64>(-1001));
    QVERIFY(!help.data);
    QCOMPARE(roundTrip<PrtTemplateData>(j(R"({"row":[{"field":{}}]})")), kReadFailed);
    QCOMPARE(roundTrip<PrtTemplateData>(j(R"({"row":[{"total":[1]}]})")), kReadFailed);
    const auto tmpl = PrtTemplateEntityFromJson(j(R"({"data":{"row":"x"},"retCode":0})"));
    QVERIFY(tmpl && !tmpl->data && !PrtTemplateEntityToJson(*tmpl));
    QCOMPARE(roundTrip<LabelTemplateEntity>(j(R"({"data":[{"fields":[null]}]})")), kReadFailed);
    QCOMPARE(roundTrip<CloudDeviceData>(j(R"({"row":{"id":1}})")), kReadFailed);
    QCOMPARE(roundTrip<LogisticsEntity>(j(R"({"data":{"list":"x"}})")), std::string(R"({"data":null,"msg":null,"retCode":null})"));

    // A bad warning entry empties the envelope's data, while msg and retCode are still read.
    const auto warn = GoodsStockWarnEntityFromJson(j(R"({"data":{"upper_list":[null]},"msg":"ok","retCode":0})"));
    QVERIFY(warn && !warn->data);
    QCOMPARE(warn->msg, std::optional<QString>(QStringLiteral("ok")));
    QCOMPARE(warn->retCode, std::optional<qint64>(0));
    QCOMPARE(roundTrip<GoodsExpWarnEntity>(j(R"({"data":[{},"x"]})")), kReadFailed);
    QCOMPARE(roundTrip<TpViewListEntity>(j(R"({"data":[null]})")), kReadFailed);
    QCOMPARE(roundTrip<RechargeInfoData>(j(R"({"tp_list":[{"level_id":1,"level_name":"a"},null]})")), kReadFailed);
    QCOMPARE(roundTrip<ShareListEntity>(j(R"({"data":[1],"msg":"","retCode":0})")), kReadFailed);

    // Required keys: reading leaves them unset and the writer refuses the record.
    const auto stock = ReportStockDetailDataFromJson(j(R"({"qty":1})"));
    QVERIFY(stock && !stock->id && stock->qty == 1.0);
    QString error;
    QVERIFY(!recordToJson(*stock, &error));
    QVERIFY2(error.contains(QLatin1String("colorId")), qPrintable(error));
    QVERIFY(!NewsDataToJson(*NewsDataFromJson(j(R"({"image":null})"))));
    const auto search = SearchCodeEntityFromJson(j(R"({"data":{"id":5}})"));
    QVERIFY(search && search->data && search->data->id == 5 && !search->data->setPassword);
}

void TestReferencePrintDashboardRecords::twinKeysReadTwiceWriteOnce() {
    const auto cls = SysGoodsClassDataFromJson(j(R"({"id":3,"name":"服装","tips":"上衣、裤子"})"));
    QVERIFY(cls);
    QCOMPARE(cls->name, QStringLiteral("服装"));
    QCOMPARE(cls->rawName, QStringLiteral("服装"));
    QCOMPARE(cls->tips, QStringLiteral("上衣、裤子"));
    QCOMPARE(cls->rawTips, QStringLiteral("上衣、裤子"));
    // The loader translates the shown texts; the object keeps one key each, with the service's.
    SysGoodsClassData shown = *cls;
    shown.name = QStringLiteral("Clothing");
    shown.tips = QStringLiteral("Tops, trousers");
    QCOMPARE(jsonDump(*SysGoodsClassDataToJson(shown)), std::string(R"({"id":3,"name":"服装","tips":"上衣、裤子"})"));

    const auto topic = HelpDataItemsFromJson(j(R"({"title":"电脑端入门","id":9})"));
    QVERIFY(topic && topic->title == topic->rawTitle && topic->rawTitle == QStringLiteral("电脑端入门"));
    const auto group = HelpDataFromJson(j(R"({"items":[],"type_name":"手机端"})"));
    QVERIFY(group && group->items && group->items->isEmpty());
    QCOMPARE(group->typeName, std::optional<QString>(QStringLiteral("手机端")));
    QCOMPARE(group->rawTypeName, QStringLiteral("手机端"));

    const auto field = PrtFieldDataFieldListFromJson(j(R"({"title":"数量"})"));
    QVERIFY(field && field->title == field->rawTitle && field->rawTitle == QStringLiteral("数量"));
    PrtFieldDataFieldList renamed = *field;
    renamed.title = QStringLiteral("件数");
    const Json written = *PrtFieldDataFieldListToJson(renamed);
    QCOMPARE(written.size(), std::size_t(10 - 1));
    QCOMPARE(jsonDump(written.at("title")), std::string(R"("数量")"));

    const auto label = LabelFieldDataFromJson(j(R"({"title":"价格"})"));
    QVERIFY(label && label->title == QStringLiteral("价格") && label->rawTitle == QStringLiteral("价格"));
}

void TestReferencePrintDashboardRecords::billTemplateAnswer() {
    const auto answer = BaseEntity<PrtTemplateEntity>::decode(
        QByteArray::fromStdString(jsonDump(answers().at("PrtTemplateEntity"))));
    QVERIFY(answer.isSuccess() && answer.data && answer.data->data);
    const PrtTemplateData &t = *answer.data->data;
    QCOMPARE(t.row.size(), 4);
    QCOMPARE(t.row.at(0).field.at(1).style, std::optional<QString>(QStringLiteral("中文大写")));
    QCOMPARE(t.row.at(0).selectField->key, QStringLiteral("sum_final_total"));
    const PrtTemplateDataRow &table = t.row.at(1);
    QCOMPARE(table.rowTableStyle, std::optional<qint64>(qint64(TableStyle::LEVEL)));
    QCOMPARE(table.rowTableBorder, qint64(TableBorderStyle::FULL));
    QCOMPARE(table.field.at(3).wrap, qint64(WrapType::bottom));
    QCOMPARE(table.total->size(), 2);
    QCOMPARE(table.total->at(1).capital, qint64(1));
    QCOMPARE(t.row.at(2).imageHeight, std::optional<double>(120.5));
    QVERIFY(t.row.at(3).total && t.row.at(3).total->isEmpty());

    // A row from an answer without "first_row_height" has none: the key is required, so the
    // row's writer (and the template's save) refuses it until it is set.
    testenv::LogCapture log;
    auto old = PrtTemplateDataFromJson(j(R"({"id":5,"row":[{"row_type":"text"}]})"));
    QVERIFY(old && !old->row.first().firstRowHeight);
    QString error;
    QVERIFY(!recordToJson(old->row.first(), &error));
    QCOMPARE(error, QStringLiteral("Field 'firstRowHeight' of PrtTemplateDataRow has not been initialized"));
    QVERIFY(!prtTemplateSaveRequest(*old));
    old->row.first().firstRowHeight = 0;
    const auto body = prtTemplateSaveRequest(*old);
    QVERIFY(body);
    QCOMPARE(body->body.at("row").at(0).at("first_row_height"), Json(0));
}

void TestReferencePrintDashboardRecords::templateSaveBodies() {
    const auto read = PrtTemplateDataFromJson(answers().at("PrtTemplateEntity").at("data"));
    QVERIFY(read);
    PrtTemplateData tmpl = *read;
    const char *keys = R"(["id","name","page_width","page_div","print_type","bill_type_id","page_type","comment",)"
                       R"("margin_left","margin_right","margin_top","margin_bottom","landscape","page_no"])";
    auto keysOf = [](const Json &o) {
        Json k = Json::array();
        for (const auto &[key, value] : o.items())
            k.push_back(key);
        return jsonDump(k);
    };

    auto save = prtTemplateSaveRequest(tmpl);
    QVERIFY(save);
    QVERIFY(save->method == Method::PUT);
    QCOMPARE(save->path, QStringLiteral("other/template/prt/list"));
    Json expectedKeys = parseJson(std::string_view(keys));
    expectedKeys.push_back("row");
    QCOMPARE(keysOf(save->body), jsonDump(expectedKeys));
    QCOMPARE(jsonDump(save->body.at("row")), jsonDump(answers().at("PrtTemplateEntity").at("data").at("row")));
    QCOMPARE(jsonDump(save->body.at("margin_left")), std::string("5.5"));
    QCOMPARE(jsonDump(save->body.at("bill_type_id")), std::string(R"("1,2")"));

    PrtTemplateData fresh;
    fresh.name = QStringLiteral("新模板");
    save = prtTemplateSaveRequest(fresh);
    QVERIFY(save);
    QVERIFY(save->method == Method::POST);
    QCOMPARE(jsonDump(save->body),
             std::string(R"({"id":null,"name":"新模板","page_width":0,"page_div":0,"print_type":0,"bill_type_id":"",)"
                         R"("page_type":0,"comment":"","margin_left":null,"margin_right":null,"margin_top":null,)"
                         R"("margin_bottom":null,"landscape":false,"page_no":0,"row":[]})"));

    const auto page = prtTemplatePageRequest(tmpl);
    QVERIFY(page.method == Method::PUT);
    QCOMPARE(page.path, QStringLiteral("other/template/prt/update"));
    QCOMPARE(keysOf(page.body), std::string(jsonDump(parseJson(std::string_view(keys)))));
}

void TestReferencePrintDashboardRecords::labelImageBytesKeptAsSent() {
    const auto labels = LabelTemplateEntityFromJson(answers().at("LabelTemplateEntity"));
    QVERIFY(labels && labels->data);
    const auto &fields = labels->data->first().fields;
    QCOMPARE(jsonDump(*fields.at(2).imageBytes), std::string("[137,80,78,71]"));
    QCOMPARE(jsonDump(*fields.at(3).imageBytes), std::string(R"("iVBORw0KGgo=")"));
    QCOMPARE(jsonDump(*fields.at(4).imageBytes), std::string("12"));
    QVERIFY(!fields.at(0).imageBytes);

    // The designer empties the bytes before a save: the body then carries null.
    LabelTemplateData saved = labels->data->first();
    for (auto &f : saved.fields)
        f.imageBytes.reset();
    const auto body = LabelTemplateDataToJson(saved);
    QVERIFY(body);
    QVERIFY(body->at("fields").at(2).at("imageBytes").is_null());

    const auto empty = LabelTemplateDataFromJson(Json::object());
    QVERIFY(empty && empty->width == 0 && empty->height == 0 && empty->gap == 0 && empty->fields.isEmpty());
}

void TestReferencePrintDashboardRecords::rememberedCloudPrinterKeepsKeySecret() {
    testenv::PrefsFixture prefs;
    QVERIFY(!RememberedPrinter::loadCloud(RememberedPrinter::receiptKey));

    const auto list = CloudDeviceEntityFromJson(answers().at("CloudDeviceEntity"));
    QVERIFY(list && list->code == 200 && list->data && list->data->row.size() == 2);
    CloudDeviceDataRow row = list->data->row.first();
    row.deviceId = QStringLiteral("BOX-7");
    row.deviceKey = QStringLiteral("k3y-s3cret");
    QVERIFY(RememberedPrinter::saveCloud(RememberedPrinter::receiptKey, row));
    QVERIFY(SpUtil::flush());
    QVERIFY(!prefs.fileText().contains("k3y-s3cret"));
    QVERIFY(prefs.fileText().contains("BOX-7"));
    QCOMPARE(prefs.secrets->read(RememberedPrinter::boxSecretKey), std::optional<QString>(QStringLiteral(R"("BOX-7:k3y-s3cret")")));

    prefs.reopen();
    const auto back = RememberedPrinter::loadCloud(RememberedPrinter::receiptKey);
    QVERIFY(back);
    QCOMPARE(back->deviceKey, QStringLiteral("k3y-s3cret"));
    QCOMPARE(back->deviceId, QStringLiteral("BOX-7"));
    QCOMPARE(back->printerName, QStringLiteral("前台小票"));
    QVERIFY(!RememberedPrinter::loadCloud(RememberedPrinter::labelKey));

    // A Bluetooth device remembered in the role is no cloud printer.
    SpUtil::putObject(RememberedPrinter::labelKey, j(R"({"name":"BT-1","address":"00:11"})"));
    QVERIFY(!RememberedPrinter::loadCloud(RememberedPrinter::labelKey));

    // An older object with the key in the preferences loses it there; the key moves to the secret.
    SpUtil::remove(RememberedPrinter::boxSecretKey);
    Json old = *CloudDeviceDataRowToJson(row);
    SpUtil::putObject(RememberedPrinter::labelKey, old);
    const auto moved = RememberedPrinter::loadCloud(RememberedPrinter::labelKey);
    QVERIFY(moved && moved->deviceKey == QStringLiteral("k3y-s3cret"));
    QVERIFY(SpUtil::flush());
    QVERIFY(!prefs.fileText().contains("k3y-s3cret"));
    QVERIFY(RememberedPrinter::boundBox() == std::make_pair(QStringLiteral("BOX-7"), QStringLiteral("k3y-s3cret")));
}

void TestReferencePrintDashboardRecords::receiptConfig() {
    const auto config = ReceiptConfigEntityFromJson(
        j(R"({"firm_id":77,"ini_feed_lines":"2","end_feed_lines":4,"open_till":1,"cut_paper":"0"})"));
    QVERIFY(config);
    QCOMPARE(config->iniFeedLines, std::optional<qint64>(2));
    QCOMPARE(config->openTill, std::optional<bool>(true));
    QCOMPARE(config->cutPaper, std::optional<bool>(false));
    QCOMPARE(jsonDump(receiptConfigSaveBody(2, 4, true, false)),
             std::string(R"({"ini_feed_lines":2,"end_feed_lines":4,"open_till":true,"cut_paper":false})"));
    testenv::LogCapture log;
    const auto partial = ReceiptConfigEntityFromJson(j(R"({"firm_id":77})"));
    QVERIFY(partial && !partial->cutPaper && !ReceiptConfigEntityToJson(*partial));
}

void TestReferencePrintDashboardRecords::mappers() {
    auto controls = [](const char *text) { return SysGlobalControlEntityFromJson(j(text))->data; };
    QVERIFY(sysControlPublishing(controls(R"({"data":[{"type":"x","state":1},{"type":"publishing","state":"1"}]})")));
    QVERIFY(!sysControlPublishing(controls(R"({"data":[{"type":"publishing","state":0}]})")));
    QVERIFY(!sysControlPublishing(controls(R"({"data":[{"type":"other","state":1}]})")));

    SearchCodeData account;
    QCOMPARE(signInModeFor(std::nullopt, false).mode, qint64(0));
    QCOMPARE(signInModeFor(std::nullopt, false).buttonText, QStringLiteral("注册 / 登录"));
    QCOMPARE(signInModeFor(account, false).mode, qint64(1));
    account.id = 5;
    account.setPassword = false;
    QCOMPARE(signInModeFor(account, false).buttonText, QStringLiteral("获取验证码登录"));
    account.setPassword = true;
    QCOMPARE(signInModeFor(account, false).mode, qint64(3));
    QCOMPARE(signInModeFor(SearchCodeData{}, true).buttonText, QStringLiteral("登录"));

    VersionData v;
    v.downloadUrl = QStringLiteral("https://example.invalid/app.dmg");
    v.upgradeType = 1;
    QVERIFY(versionOffersUpdate(v, false));
    QVERIFY(!versionOffersUpdate(v, true));
    v.upgradeType = 2;
    QVERIFY(versionOffersUpdate(v, true) && !versionIsCompulsory(v));
    v.upgradeType = 3;
    QVERIFY(versionIsCompulsory(v));
    v.downloadUrl.clear();
    QVERIFY(!versionOffersUpdate(v, false));
    v.upgradeType = 0;
    v.downloadUrl = QStringLiteral("x");
    QVERIFY(!versionOffersUpdate(v, false));

    QCOMPARE(backupListDateTimeText(QStringLiteral("20240105_093007_1234.zip")), QStringLiteral("2024-01-05 09:30:07"));
    QCOMPARE(backupListDateTimeText(QStringLiteral("backup.zip")), QString());

    QCOMPARE(cloudDriverTypeText(0), QStringLiteral("待适配"));
    QCOMPARE(cloudDriverTypeText(1), QStringLiteral("已适配"));
    QCOMPARE(cloudDriverTypeText(5), QStringLiteral("不支持"));
    QCOMPARE(cloudPrinterStateText(QStringLiteral("stopped")), QStringLiteral("异常"));
    QCOMPARE(cloudPrinterStateText(QStringLiteral("busy")), QStringLiteral("未知"));
    QCOMPARE(cloudSpeciesText(7), QStringLiteral("证卡"));
    QCOMPARE(cloudSpeciesText(8), QString());
    CloudDeviceDataRow printer;
    printer.species = 2;
    printer.driverType = 1;
    printer.printerState = QStringLiteral("idle");
    QCOMPARE(cloudPrinterStatusLine(printer), QStringLiteral("类型：小票  适配：已适配  状态：空闲"));

    QCOMPARE(logisticsDeliveryStatusText(QStringLiteral("3")), QStringLiteral("已签收"));
    QCOMPARE(logisticsDeliveryStatusText(QStringLiteral("0")), QStringLiteral("快递揽件"));
    QCOMPARE(logisticsDeliveryStatusText(QStringLiteral("7")), QString());
    QCOMPARE(logisticsDeliveryStatusText(std::nullopt), QString());
    QCOMPARE(shareTypeText(3), QStringLiteral("商品分类"));
    QCOMPARE(shareTypeText(9), QStringLiteral("其他"));
    QCOMPARE(templateListPrintTypeText(0), QStringLiteral("连续"));
    QCOMPARE(templateListPrintTypeText(std::nullopt), QStringLiteral("分页"));
    QCOMPARE(templateListPrintTypeText(2), QStringLiteral("分页"));
}

QTEST_GUILESS_MAIN(TestReferencePrintDashboardRecords)

#include "tst_reference_print_dashboard_records.moc"

} // namespace tst_reference_print_dashboard_records
