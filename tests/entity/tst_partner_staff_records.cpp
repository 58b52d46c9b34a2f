// Partner, staff, role, module, shop, warehouse, money-account, import and total records.
#include "entity/base/customer_entity.h"
#include "entity/base/customer_side_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "entity/bill/detail_total_entity.h"
#include "json/json_convert.h"

#include <QtTest>

namespace tst_partner_staff_records {

namespace {
Json parse(const char *t) { return Json::parse(t); }
} // namespace

#define WRITE(X, json) (X##FromJson(json) ? (X##ToJson(*X##FromJson(json)) ? jsonDump(*X##ToJson(*X##FromJson(json))) : std::string("write failed")) : std::string("read failed"))

class TstPartnerStaffRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyObjectWritesDefaults_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        const Json e = Json::object();
        auto row = [](const char *name, const std::string &got, const char *want) {
            QTest::newRow(name) << QString::fromStdString(got) << QString::fromUtf8(want);
        };
        row("PointsListEntity", WRITE(PointsListEntity, e), R"({"data":[],"msg":"","retCode":0})");
        row("LabelGroupData", WRITE(LabelGroupData, e), R"({"label_list":[],"type_name":""})");
        row("CustomerLabelData", WRITE(CustomerLabelData, e), R"({"id":null,"name":null})");
        row("CustomerApplyData nick/tel/code", WRITE(CustomerApplyData, e),
            R"({"avatar_url":null,"city":null,"country":null,"create_time":null,"firm_id":null,"message":null,"nick_name":"","open_id":null,"owner_id":null,"province":null,"reply":null,"reply_time":null,"tel":"","tp_id":null,"tp_name":null,"union_id":null,"code":""})");
        row("CustomerData without id", WRITE(CustomerData, e), "write failed");
        row("SupplierData", WRITE(SupplierData, e),
            R"({"comment":"","debt":null,"id":null,"name":"","select":false,"sort_data":null,"status":null,"sys":null,"tel":"","email":"","type":null,"create_time":null,"ini_debt":null,"level_id":null,"labels":null})");
        row("TpData", WRITE(TpData, e),
            R"({"birthday":null,"comment":null,"create_time":null,"debt":null,"discount":null,"id":null,"img":null,"level_id":null,"name":null,"owner_id":null,"status":null,"sys":null,"tel":null,"type":null,"email":null})");
        row("WhseData", WRITE(WhseData, e),
            R"({"address":"","create_time":null,"firm_id":null,"id":null,"name":"","status":null,"sys":null,"tel":""})");
        row("ShopInitAcntData without id", WRITE(ShopInitAcntData, e), "write failed");
        row("SubjectAccountData without sys", WRITE(SubjectAccountData, e), "write failed");
        row("ShopInitAcntEntity without data", WRITE(ShopInitAcntEntity, e), "write failed");
        row("StockClassTotalData", WRITE(StockClassTotalData, parse(R"({"stock_qty":3})")),
            R"({"stock_qty":3.0,"stock_count":null,"stock_total":null,"sum_qty":null})");
        row("UserData without id", WRITE(UserData, e), "write failed");
        row("ModuleData without power", WRITE(ModuleData, e), "write failed");
        row("BlockData", WRITE(BlockData, e), R"({"sort_id":null,"id":null,"state":null,"title":"","type":null,"index":0})");
        row("BillRebuyEntity without msg", WRITE(BillRebuyEntity, parse(R"({"data":[],"retCode":0})")), "write failed");
        row("BillImportEntity", WRITE(BillImportEntity, e), R"({"data":[],"msg":"","retCode":0})");
    }
    void emptyObjectWritesDefaults() {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    void customerDefaultsAndSummary() {
        const auto c = CustomerDataFromJson(Json::object());
        QVERIFY(c);
        QCOMPARE(c->discount, 1.0);
        QCOMPARE(c->source, 0);
        QVERIFY(!c->sys && c->name.isEmpty() && !c->id && !c->addr);
        const auto full = CustomerDataFromJson(parse(
            R"({"birthday":"1990-01-02","comment":"c","create_time":"t","debt":5.5,"discount":0.9,"id":3,"img":"i",
                "level_id":2,"level_name":"批发","name":"张三","owner_id":7,"owner_name":"李四","sort_data":null,
                "ini_debt":1,"status":1,"sys":false,"tel":"138","email":"a@b.c","type":1,"addr":[],"label":null,
                "settle_days":30,"labels":"VIP","source":null})"));
        QVERIFY(full);
        QCOMPARE(full->source, 0);
        QVERIFY(full->addr && full->addr->isEmpty());
        const auto map = CustomerDataToJson(*full);
        QVERIFY(map);
        QCOMPARE(jsonDump((*map)["addr"]), std::string("[]"));
        QCOMPARE(jsonDump((*map)["label"]), std::string("null"));
        const auto summary = TpDataFromJson(*map); // a customer becomes a partner summary
        QVERIFY(summary);
        QCOMPARE(summary->name.value(), QStringLiteral("张三"));
        QCOMPARE(summary->discount.value(), 0.9);
        QCOMPARE(summary->ownerId.value(), 7);
        QCOMPARE(summary->type.value(), 1);
        const auto fromSupplier = TpDataFromJson(*SupplierDataToJson(*SupplierDataFromJson(parse(R"({"id":4,"name":"S"})"))));
        QVERIFY(fromSupplier && !fromSupplier->discount && !fromSupplier->ownerId && !fromSupplier->birthday);
        QCOMPARE(fromSupplier->id.value(), 4);
    }

    void twinKeysKeepTheServiceText() {
        auto role = RoleDataFromJson(parse(R"({"id":1,"module_list":"101,205","name":"店长"})"));
        QVERIFY(role);
        QCOMPARE(role->name.value(), QStringLiteral("店长"));
        QCOMPARE(role->rawName.value(), QStringLiteral("店长"));
        role->name = QStringLiteral("Manager");
        QCOMPARE(jsonDump(*RoleDataToJson(*role)), std::string(R"({"id":1,"module_list":"101,205","name":"店长"})"));

        auto module = ModuleDataFromJson(parse(
            R"({"arguments":null,"formArguments":{"type_id":2},"form_names":"/GoodsBillForm","icon":"a.png","id":12,
                "name":"销售单","named_routes":true,"new_icon":"","page_names":"","power":false,"sort_id":null,
                "type_name":"销售","modol":null,"tips":""})"));
        QVERIFY(module);
        module->name = QStringLiteral("Sales");
        const auto w = ModuleDataToJson(*module);
        QVERIFY(w);
        QCOMPARE(jsonDump((*w)["formArguments"]), std::string(R"({"type_id":2})"));
        QCOMPARE((*w)["name"].get<std::string>(), std::string("销售单"));
        QCOMPARE(std::distance(w->begin(), w->find("name")), 5); // sixth place

        const auto block = BlockDataFromJson(Json::object());
        QVERIFY(block && !block->title && block->rawTitle.isEmpty());
    }

    void moduleArgumentsMustBeAnObject_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("list") << QByteArray(R"({"formArguments":[1],"named_routes":true,"power":true})");
        QTest::newRow("number") << QByteArray(R"({"arguments":3,"named_routes":true,"power":true})");
        QTest::newRow("text") << QByteArray(R"({"arguments":"x","named_routes":true,"power":true})");
    }
    void moduleArgumentsMustBeAnObject() {
        QFETCH(QByteArray, json);
        QVERIFY(!ModuleDataFromJson(Json::parse(json.toStdString())));
        const Json answer = Json{{"data", Json::array({Json::parse(json.toStdString())})}, {"retCode", 0}};
        const auto entity = ModuleEntityFromJson(answer);
        QVERIFY(!entity || !entity->data); // the module list yields no data
    }

    void staffDefaultsAndWorkingState() {
        const auto owner = OwnerDataFromJson(parse(R"({"excel_import":0})"));
        QVERIFY(owner && !owner->excelImport && owner->excelExport);
        const auto user = UserDataFromJson(Json::object());
        QVERIFY(user && !user->pushMsg && !user->id);
        const auto acct = SubjectAccountDataFromJson(parse(R"({"code":"1001","sys":false,"inputTotal":12.5})"));
        QCOMPARE(acct->inputTotal, 12.5);
        QCOMPARE((*SubjectAccountDataToJson(*acct))["inputTotal"].get<double>(), 12.5);
        const auto detail = BillImportDataRowDetailFromJson(parse(R"({"cart_state":0,"spec_id":1,"arriveQty":2,"order_qty":3})"));
        QVERIFY(detail);
        QCOMPARE(detail->arriveQty, 0.0); // only "arrive_qty" and "orderQty" are a detail's keys
        QCOMPARE(detail->orderQty, 0.0);
        const auto total = AccountDetailTotalDataFromJson(parse(R"({"goods_id":"12"})"));
        QCOMPARE(jsonDump((*AccountDetailTotalDataToJson(*total))["goods_id"]), std::string(R"("12")"));
        const auto totalNum = AccountDetailTotalDataFromJson(parse(R"({"goods_id":12})"));
        QCOMPARE(jsonDump((*AccountDetailTotalDataToJson(*totalNum))["goods_id"]), std::string("12"));
    }
};

QTEST_GUILESS_MAIN(TstPartnerStaffRecords)

#include "tst_partner_staff_records.moc"

} // namespace tst_partner_staff_records
