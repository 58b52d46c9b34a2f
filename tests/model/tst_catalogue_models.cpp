// labels: integration
// The catalogue and partner service calls against the stand-in: what each sends, how the
// session's copies follow the service, and how refusals reach the caller.
#include "model/goods/attr_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_class_model.h"
#include "model/goods/price_level_model.h"
#include "model/goods/sku_model.h"
#include "model/std_model.h"
#include "model/config/tp_model.h"
#include "model/goods/unit_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_partner_routes.h"
#include "test_env.h"
#include "util/toast.h"

#include <QtTest>
#include <functional>

namespace tst_catalogue_models {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
// What one request carried, in the order sent: query items of a GET (without the signature's
// two), else the body's top-level members with their JSON text.
QStringList sentOf(const standin::Request &r) {
    QStringList out;
    if (r.method == QLatin1String("GET")) {
        for (const auto &[k, v] : r.query)
            if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
                out << k + QLatin1Char('=') + v;
        return out;
    }
    const Json body = r.json();
    if (body.is_object())
        for (auto it = body.begin(); it != body.end(); ++it)
            out << QString::fromStdString(it.key() + "=" + it.value().dump());
    return out;
}

UnitDataSpecList spec(std::optional<qint64> id, const QString &name, double rate) {
    UnitDataSpecList s;
    s.id = id;
    s.name = name;
    s.unitRate = rate;
    return s;
}

PriceLevelData level(qint64 id, const QString &name, const QString &type, bool track) {
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = type;
    l.track = track;
    return l;
}
} // namespace

class TstCatalogueModels : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QStringList m_outcomes; // what the client's default toast would show

    standin::Server &server() { return m_standin->server(); }
    testenv::ScriptedDialogs &dialogs() { return *m_dialogs; }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> apiRequests() const {
        QList<standin::Request> out;
        for (const standin::Request &r : m_standin->server().requests())
            if (!r.path.startsWith(QLatin1String("sys/")))
                out << r;
        return out;
    }

    void seed() {
        rows("unit") = {Json::parse(R"({"id": 7, "name": "箱", "unit_type": 3, "dual_name": "", "spec_list": [
                                       {"id": 71, "name": "箱", "unit_rate": 1, "sort_id": 1},
                                       {"id": 72, "name": "件", "unit_rate": 12, "sort_id": 2}]})"),
                        Json::parse(R"({"id": 9, "name": "个", "unit_type": 0, "dual_name": "",
                                       "spec_list": [{"id": 91, "name": "个", "unit_rate": 1, "sort_id": 1}]})")};
        rows("goods_unit") = {Json::parse(R"({"id": 1, "name": "可乐", "unit_id": 9, "spec_id": 91})")};
        server().store().collection("sku_group").idKey = "group_id";
        rows("sku_group") = {Json::parse(R"({"group_id": 3, "group_name": "常用色", "type_id": 2, "sku_list": [
                                            {"id": 31, "std_id": null, "name": "红"}, {"id": 32, "std_id": null, "name": "蓝"}]})")};
        rows("bill_sku") = {Json::parse(R"({"id": 1, "sku_id": 32, "bill_id": 880, "bill_type": 4})")};
        rows("attr_type") = {Json::parse(R"({"id": 5, "name": "品牌", "multi": false})"),
                             Json::parse(R"({"id": 6, "name": "产地", "multi": false})")};
        rows("attr") = {Json::parse(R"({"id": 3, "name": "甲", "type_id": 5, "sort_id": 1})"),
                        Json::parse(R"({"id": 8, "name": "乙", "type_id": 6, "sort_id": 1})")};
        rows("goods_attr") = {Json::parse(R"({"id": 1, "attr_id": 3})")};
        rows("price_level") = {Json::parse(R"({"id": 1, "name": "零售价", "type": "R", "sys": true, "track": false})"),
                               Json::parse(R"({"id": 2, "name": "批发价", "type": "S", "sys": false, "track": false})")};
        rows("tp") = {Json::parse(R"({"id": 11, "name": "张三", "tel": "13512345135", "type": 1, "debt": 12.5})"),
                      Json::parse(R"({"id": 12, "name": "李四", "tel": "139", "type": 1, "debt": 0})"),
                      Json::parse(R"({"id": 13, "name": "王五供应", "tel": "", "type": 0})")};
        rows("tp_points") = {Json::parse(R"({"id": 11, "total_points": 320})")};
        rows("goods_class") = {Json::parse(R"({"id": 5, "name": "饮料", "par_id": 0})")};
        Firm::attrTypeList.clear();
        for (const auto &[id, name] : {std::pair<qint64, const char *>{5, "品牌"}, {6, "产地"}}) {
            AttrTypeData t;
            t.id = id;
            t.name = QString::fromUtf8(name);
            Firm::attrTypeList << t;
        }
        Firm::priceLevelList = {level(1, "零售价", "R", false), level(2, "批发价", "S", false)};
        Firm::defaultPriceLevel = Firm::priceLevelList[1];
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        DioUtils::outcomeHook = [this](const RequestOutcome &o) { m_outcomes << o.message; };
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        standin::installPartnerRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        Firm::config->defaultPriceLevelId = 2;
        m_standin->signIn();
        seed();
        server().clearRequests();
        server().clearFaults();
        m_outcomes.clear();
    }
    void cleanup() { m_dialogs.reset(); }

    // Method, path, keys with their values in the order sent; keys left out are simply not
    // in the list. An empty method: nothing may be sent.
    void requestShapes_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("unit list defaults") << "unitList" << "GET" << "base/unit/list" << QStringList{"page=1", "page_size=30"};
        QTest::newRow("unit list: a field without a direction, empty q")
            << "unitListNoDir" << "GET" << "base/unit/list" << QStringList{"page=1", "page_size=30"};
        QTest::newRow("unit list: all keys")
            << "unitListAll" << "GET" << "base/unit/list" << QStringList{"page=2", "page_size=50", "id=7", "q=箱", "desc=name"};
        QTest::newRow("append spec, rate 1")
            << "appendSpec" << "POST" << "base/unit/append_spec"
            << QStringList{"spec_name=\"盒\"", "spec_rate=1.0", "unit_id=7"};
        QTest::newRow("save unit EDIT with a null id is a PUT")
            << "saveUnitEdit" << "PUT" << "base/unit/list"
            << QStringList{"base_unit_name=\"箱\"", "base_unit_id=null", "dual_name=\"\"", "unit_type=3",
                           R"(spec_list=[{"id":71,"name":"箱","rate":1.0,"sort_id":1},{"id":null,"name":"托","rate":48.0,"sort_id":2}])",
                           "update_goods_spec_id_list=[71]"};
        QTest::newRow("save basic unit ADD: no sort ids")
            << "saveUnitAdd" << "POST" << "base/unit/list"
            << QStringList{"base_unit_name=\"包\"", "base_unit_id=null", "dual_name=\"\"", "unit_type=0",
                           R"(spec_list=[{"id":null,"name":"包","rate":1.0}])", "update_goods_spec_id_list=[]"};
        QTest::newRow("delete no unit") << "deleteUnitNone" << "" << "base/unit/list" << QStringList{};
        QTest::newRow("delete units 7 and 9")
            << "deleteUnits" << "DELETE" << "base/unit/list" << QStringList{"id=7", "id_list=[7,9]"};
        QTest::newRow("usage of a unit") << "goodsUseUnit" << "GET" << "base/unit/goods_use_unit" << QStringList{"id=9", "goods_id="};
        QTest::newRow("group list without a group")
            << "groupList" << "GET" << "base/sku/list" << QStringList{"page=1", "page_size=50", "type_id=2"};
        QTest::newRow("new group") << "saveGroupAdd" << "POST" << "base/sku/list"
                                   << QStringList{"type_id=2", "type_name=\"颜色\"", "group_id=0", "group_name=\"\"",
                                                  R"(sku_list=[{"id":null,"name":"白"}])"};
        QTest::newRow("single item: null id")
            << "postSingleSku" << "POST" << "base/sku" << QStringList{"type_id=2", "group_id=3", "id=null", "name=\"绿\""};
        QTest::newRow("standard values: 50, no q")
            << "stdAttrList" << "GET" << "base/std/attr" << QStringList{"type_id=1", "page=1", "page_size=50", "trade_id=1"};
        QTest::newRow("details by ids") << "attrListIds" << "GET" << "base/attr/list"
                                        << QStringList{"page=1", "page_size=50", "id_list=3,8"};
        QTest::newRow("details, no arguments") << "attrListPlain" << "GET" << "base/attr/list" << QStringList{"page=1", "page_size=50"};
        QTest::newRow("delete type") << "deleteType" << "DELETE" << "base/attr/type" << QStringList{"id=5"};
        QTest::newRow("delete type by force")
            << "deleteTypeForce" << "DELETE" << "base/attr/type" << QStringList{"id=5", "force=true"};
        QTest::newRow("classes of a level, paged")
            << "classItemsPaged" << "GET" << "base/goods_class/list" << QStringList{"par_id=0", "page=1", "page_size=1000"};
        QTest::newRow("classes of a level") << "classItems" << "GET" << "base/goods_class/list" << QStringList{"par_id=5"};
        QTest::newRow("class without a current one")
            << "addClass" << "POST" << "base/goods_class/list"
            << QStringList{"par_id=0", "curr_id=null", "name=\"零食\"", "ret_value=true"};
        QTest::newRow("partner page: empty q and types")
            << "tpPageEmpty" << "GET" << "base/tp/list" << QStringList{"page=1", "page_size=20", "q=", "type_list=[]"};
        QTest::newRow("partner page: both kinds")
            << "tpPageBoth" << "GET" << "base/tp/list" << QStringList{"page=1", "page_size=20", "q=张", "type_list=0,1"};
        QTest::newRow("new partner") << "addTp" << "POST" << "base/tp/list"
                                     << QStringList{"name=\"赵六\"", "tel=\"\"", "tp_type=1", "level_id=2"};
        QTest::newRow("new partner, no default level")
            << "addTpNoLevel" << "POST" << "base/tp/list" << QStringList{"name=\"赵六\"", "tel=\"\"", "tp_type=1", "level_id=null"};
        QTest::newRow("pinned of both kinds") << "topListAll" << "GET" << "base/tp/top" << QStringList{"type="};
        // The id in the query, no body: the service reads only the query.
        QTest::newRow("pin a partner") << "pinTp" << "PUT" << "base/tp/top" << QStringList{};
        QTest::newRow("account bills, no times")
            << "accountBill" << "GET" << "report/account/bill" << QStringList{"tp_id=11", "cash_or_pay=2"};
        QTest::newRow("account totals of bill types")
            << "accountTotal" << "GET" << "report/account/total" << QStringList{"tp_id=11", "type_id_list=4,5"};
        QTest::newRow("new level") << "postLevelNew" << "POST" << "base/price/level"
                                   << QStringList{"id=null", "name=\"会员价\"", "track=true", "type=\"S\""};
        QTest::newRow("edited level keeps id and type")
            << "postLevelEdit" << "POST" << "base/price/level"
            << QStringList{"id=1", "name=\"门店价\"", "track=false", "type=\"R\""};
    }
    void requestShapes() {
        QFETCH(QString, op);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QStringList, sent);
        const QHash<QString, std::function<void()>> ops = {
            {"unitList", [] { testenv::wait(UnitModel::loadList(1)); }},
            {"unitListNoDir", [] { testenv::wait(UnitModel::loadList(1, {.sortField = QStringLiteral("name")})); }},
            {"unitListAll",
             [] {
                 testenv::wait(UnitModel::loadList(2, {.pageSize = 50, .q = QStringLiteral("箱"), .sortAsc = false,
                                                       .sortField = QStringLiteral("name"), .unitId = 7}));
             }},
            {"appendSpec", [] { testenv::wait(UnitModel::appendSpec(QStringLiteral("盒"), 7)); }},
            {"saveUnitEdit",
             [] {
                 testenv::wait(UnitModel::saveUnit(InfoAction::EDIT, std::nullopt, QStringLiteral("箱"), QString(),
                                                   {spec(71, "箱", 1), spec(std::nullopt, "托", 48)}, 3, {71}));
             }},
            {"saveUnitAdd",
             [] {
                 testenv::wait(UnitModel::saveUnit(InfoAction::ADD, std::nullopt, QStringLiteral("包"), QString(),
                                                   {spec(0, "包", 1)}, 0));
             }},
            {"deleteUnitNone", [] { QCOMPARE(testenv::wait(UnitModel::deleteUnit({})), false); }},
            {"deleteUnits", [] { testenv::wait(UnitModel::deleteUnit({7, 9})); }},
            {"goodsUseUnit", [] { testenv::wait(UnitModel::goodsUseUnit(9)); }},
            {"groupList", [] { testenv::wait(SkuModel::loadGroupList(1, 50, 2)); }},
            {"saveGroupAdd",
             [] {
                 SkuGroupDataSkuList white;
                 white.name = QStringLiteral("白");
                 testenv::wait(SkuModel::saveData(InfoAction::ADD, std::nullopt, QString(), {white}, 2, QStringLiteral("颜色")));
             }},
            {"postSingleSku", [] { testenv::wait(SkuModel::postSingleSku(2, 3, QStringLiteral("绿"))); }},
            {"stdAttrList", [] { testenv::wait(StdModel::loadAttrList(1, QString(), 1)); }},
            {"attrListIds", [] { testenv::wait(AttrModel::getAttrList({.idList = QList<qint64>{3, 8}})); }},
            {"attrListPlain", [] { testenv::wait(AttrModel::getAttrList()); }},
            {"deleteType", [] { testenv::wait(AttrModel::deleteAttrType(5)); }},
            {"deleteTypeForce", [] { testenv::wait(AttrModel::deleteAttrType(5, true)); }},
            {"classItemsPaged", [] { testenv::wait(GoodsClassModel::loadItemList(0, 1, 1000)); }},
            {"classItems", [] { testenv::wait(GoodsClassModel::loadItemList(5)); }},
            {"addClass", [] { testenv::wait(GoodsClassModel::addClass(0, QStringLiteral("零食"))); }},
            {"tpPageEmpty", [] { testenv::wait(TpModel::loadPageList(1, 20, QString(), {})); }},
            {"tpPageBoth", [] { testenv::wait(TpModel::loadPageList(1, 20, QStringLiteral("张"), {0, 1})); }},
            {"addTp", [] { testenv::wait(TpModel::addTp(QStringLiteral("赵六"))); }},
            {"addTpNoLevel",
             [] {
                 Firm::defaultPriceLevel.reset();
                 testenv::wait(TpModel::addTp(QStringLiteral("赵六")));
             }},
            {"topListAll", [] { testenv::wait(TpModel::loadTopList()); }},
            {"pinTp", [] { QVERIFY(testenv::wait(TpModel::setTopTp(11))); }},
            {"accountBill", [] { testenv::wait(TpModel::loadAccountBill(11, 2)); }},
            {"accountTotal", [] { testenv::wait(TpModel::loadAccountTotal(11, QList<qint64>{4, 5})); }},
            {"postLevelNew",
             [this] {
                 dialogs().switchAnswers << SwitchInputAnswer{QStringLiteral("会员价"), true};
                 testenv::wait(PriceLevelModel::postLevel());
             }},
            {"postLevelEdit",
             [this] {
                 dialogs().switchAnswers << SwitchInputAnswer{QStringLiteral("门店价"), false};
                 testenv::wait(PriceLevelModel::postLevel(level(1, "零售价", "R", true)));
             }},
        };
        QVERIFY(ops.contains(op));
        ops[op]();
        const QList<standin::Request> sentRequests = apiRequests();
        if (method.isEmpty()) {
            QVERIFY(sentRequests.isEmpty());
            return;
        }
        QCOMPARE(sentRequests.size(), 1);
        QCOMPARE(sentRequests[0].method, method);
        QCOMPARE(sentRequests[0].path, path);
        QCOMPARE(sentOf(sentRequests[0]), sent);
        QCOMPARE(sentRequests[0].verdict, QStringLiteral("ok"));
    }

    void unitsFoundCreatedAndRefused() {
        // A name of 51 characters is refused before any request; 50 are sent.
        QVERIFY(!testenv::wait(UnitModel::searchAddUnit(QString(51, 'a'), QString(51, 'a'), QString(), QString())));
        QCOMPARE(dialogs().tips, QStringList{"单位名称太长，不能超过50个字符"});
        QVERIFY(apiRequests().isEmpty());
        const auto made = testenv::wait(UnitModel::searchAddUnit(QString(50, 'a'), QString(50, 'a'), QString(), QString()));
        QVERIFY(made && made->id);
        const auto again = testenv::wait(UnitModel::searchAddUnit(QString(50, 'a'), QString(50, 'a'), QString(), QString()));
        QCOMPARE(again->id, made->id); // found, not made twice

        // A multi-package unit needs exactly one spec of rate 1; spec names are unique.
        QVERIFY(!testenv::wait(UnitModel::saveUnit(InfoAction::ADD, std::nullopt, "盒", QString(),
                                                   {spec(0, "盒", 2), spec(0, "条", 10)}, 3)));
        QVERIFY(!testenv::wait(UnitModel::saveUnit(InfoAction::ADD, std::nullopt, "盒", QString(),
                                                   {spec(0, "盒", 1), spec(0, "盒", 10)}, 3)));
        QCOMPARE(dialogs().tips.mid(1), QStringList({"多包装单位必须有且只有一个换算率为1的规格", "规格名称重复：盒"}));
        QVERIFY(!dialogs().toasts.contains(" 单位保存成功！"));
        // An empty name: the toast, nothing sent.
        server().clearRequests();
        QVERIFY(!testenv::wait(UnitModel::saveUnit(InfoAction::ADD, std::nullopt, QString(), QString(), {}, 0)));
        QCOMPARE(dialogs().toasts.last(), QStringLiteral("必须输入单位名称"));
        QVERIFY(apiRequests().isEmpty());
        const auto saved = testenv::wait(UnitModel::saveUnit(InfoAction::EDIT, 7, "箱", QString(),
                                                             {spec(71, "箱", 1), spec(0, "托", 48)}, 3));
        QVERIFY(saved);
        QCOMPARE(saved->specList.size(), 2);
        QCOMPARE(saved->specList[0].id, std::optional<qint64>(71));
        QCOMPARE(dialogs().toasts.last(), QStringLiteral(" 单位保存成功！"));

        // A spec appended comes back for the caller's copy; the specs of a unit list it.
        const auto added = testenv::wait(UnitModel::appendSpec(QStringLiteral("板"), 7, 96));
        QVERIFY(added && added->contains("id"));
        QCOMPARE(testenv::wait(UnitModel::specList(7)).size(), 3);
        QVERIFY(!testenv::wait(UnitModel::appendSpec(QStringLiteral("板"), 7, 96)));
        QCOMPARE(dialogs().toasts.last(), QStringLiteral("规格名称重复：板"));

        // A unit that goods use stays; the usage names them.
        QCOMPARE(testenv::wait(UnitModel::deleteUnit({9})), false);
        const auto use = testenv::wait(UnitModel::goodsUseSpec(91));
        QCOMPARE(use->count, std::optional<qint64>(1));
        QCOMPARE(use->names, std::optional<QString>("可乐"));
        QCOMPARE(testenv::wait(UnitModel::deleteUnit({7})), true);
        QCOMPARE(rows("unit").size(), 2); // 9 and the one made above
    }

    void groupsSaveAndTheirRefusals() {
        SkuGroupDataSkuList red;
        red.id = 31;
        red.name = QStringLiteral("红");
        SkuGroupDataSkuList green;
        green.name = QStringLiteral("绿");
        // Leaving out an item a bill uses: the failure map names the bill.
        const Json refused = testenv::wait(SkuModel::saveData(InfoAction::EDIT, 3, "常用色", {red, green}, 2, "颜色"));
        QCOMPARE(refused.value("code", 0), -1);
        QCOMPARE(refused.value("id", 0), 880);
        QCOMPARE(refused.value("type_id", 0), 4);
        QVERIFY(QString::fromStdString(refused.value("msg", std::string())).contains("┋蓝┋"));
        QVERIFY(dialogs().toasts.isEmpty() && dialogs().tips.isEmpty());
        // A refusal without data is the message and the code alone.
        const Json missing = testenv::wait(SkuModel::saveData(InfoAction::EDIT, 99, "无", {red}, 2, "颜色"));
        QCOMPARE(missing, Json::parse(R"({"msg": "分组不存在", "code": -1})"));
        // Kept items stay, items left out go, new ones get ids.
        rows("bill_sku").clear();
        QCOMPARE(testenv::wait(SkuModel::saveData(InfoAction::EDIT, 3, "常用色", {red, green}, 2, "颜色")), Json::object());
        const QList<SkuGroupData> groups = testenv::wait(SkuModel::loadGroupList(1, 50, 2));
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups[0].skuStr, std::optional<QString>("红,绿"));
        QCOMPARE(groups[0].skuList[0].id, std::optional<qint64>(31));
        QVERIFY(groups[0].skuList[1].id.value_or(0) > 32);

        // The type's name: whether the service took it.
        QCOMPARE(testenv::wait(SkuModel::updateSkuTypeName(2, "色彩")), true);
        QCOMPARE(testenv::wait(SkuModel::updateSkuTypeName(2, QString())), false);

        // Find or create by name, and the standard library copied into the firm's own items.
        const auto found = testenv::wait(SkuModel::searchAddSkuName(2, "红"));
        QCOMPARE(found->id, std::optional<qint64>(31));
        rows("std_sku_group") = {Json::parse(R"({"group_id": 1, "group_name": "基础色", "type_id": 2, "trade_id": 1,
                                               "sku_list": [{"std_id": 11, "name": "白"}, {"std_id": 12, "name": "红"}]})")};
        const QList<SkuGroupData> std = testenv::wait(StdModel::loadColorGroupList(2));
        QCOMPARE(std.size(), 1);
        QCOMPARE(std[0].skuList[0].stdId, std::optional<qint64>(11));
        const QList<Json> copied = testenv::wait(StdModel::toSku(2, {11, 12}));
        QCOMPARE(copied.size(), 2);
        QCOMPARE(copied[1].value("id", 0), 31); // the firm's own 红
        QCOMPARE(testenv::wait(StdModel::toSku(2, {})), QList<Json>());
    }

    void groupRefusalOffersTheBillOnce() {
        testenv::wait(SkuModel::deleteSkuGroup(2, 3));
        QCOMPARE(dialogs().billRefusals.size(), 1);
        QCOMPARE(dialogs().billRefusals[0].title, QStringLiteral("删除失败"));
        QCOMPARE(dialogs().billRefusals[0].billId, 880);
        QCOMPARE(dialogs().billRefusals[0].typeId, BillType::Sale);
        QVERIFY(dialogs().billRefusals[0].message.contains("┋蓝┋"));
        QVERIFY(dialogs().tips.isEmpty() && dialogs().toasts.isEmpty());
        // A refusal that names no bill is tips.
        testenv::wait(SkuModel::deleteSkuGroup(2, 99));
        QCOMPARE(dialogs().billRefusals.size(), 1);
        QCOMPARE(dialogs().tips, QStringList{"分组不存在"});
        QCOMPARE(rows("sku_group").size(), 1);
    }

    void attributeTypesKeepTheSessionInStep() {
        const auto id = testenv::wait(AttrModel::updateAttrType(true, std::nullopt, "季节"));
        QVERIFY(id);
        QCOMPARE(Firm::attrTypeList.size(), 3);
        QCOMPARE(Firm::attrTypeList.last().id, id);
        QCOMPARE(Firm::attrTypeList.last().multi, true);
        QCOMPARE(testenv::wait(AttrModel::updateAttrType(false, id, "季度")), id);
        QCOMPARE(Firm::attrTypeList.size(), 3); // renamed in place
        QCOMPARE(Firm::attrTypeList.last().name, std::optional<QString>("季度"));
        QCOMPARE(Firm::attrTypeList.last().multi, false);
        // A refused change leaves the list as it was.
        QVERIFY(!testenv::wait(AttrModel::updateAttrType(false, std::nullopt, "品牌")));
        QCOMPARE(Firm::attrTypeList.size(), 3);
        QCOMPARE(m_outcomes, QStringList{"属性类型名称已存在"});

        QCOMPARE(testenv::wait(AttrModel::deleteAttrType(*id)), qint64(0));
        QCOMPARE(Firm::attrTypeList.size(), 2);
        QVERIFY(std::none_of(Firm::attrTypeList.begin(), Firm::attrTypeList.end(), [&](const AttrTypeData &t) { return t.id == id; }));
    }

    void deleteAttrTypeRefusals() {
        dialogs().toasts.clear();
        // Goods carry type 5's details: -1 without a word, so that the caller can ask.
        QCOMPARE(testenv::wait(AttrModel::deleteAttrType(5)), qint64(-1));
        QVERIFY(dialogs().toasts.isEmpty());
        QCOMPARE(Firm::attrTypeList.size(), 2);
        // Another refusal shows the service's message.
        Fault other;
        other.kind = Fault::Kind::NegativeCode;
        other.path = "base/attr/type";
        other.code = -7;
        other.message = "没有权限";
        server().addFault(other);
        QCOMPARE(testenv::wait(AttrModel::deleteAttrType(6)), qint64(-7));
        QCOMPARE(dialogs().toasts, QStringList{"没有权限"});
        // A failure without a code is no deletion.
        Fault codeless;
        codeless.kind = Fault::Kind::Status;
        codeless.path = "base/attr/type";
        codeless.status = 200;
        codeless.body = R"({"msg":"服务繁忙"})";
        server().addFault(codeless);
        const qint64 code = testenv::wait(AttrModel::deleteAttrType(6));
        QVERIFY(code != 0);
        QCOMPARE(Firm::attrTypeList.size(), 2);
        QCOMPARE(rows("attr_type").size(), 2);
        // Forcing deletes the type and what goods carried of it.
        QCOMPARE(testenv::wait(AttrModel::deleteAttrType(5, true)), qint64(0));
        QCOMPARE(Firm::attrTypeList.size(), 1);
        QVERIFY(rows("goods_attr").isEmpty());
    }

    void attributeDetails() {
        const auto id = testenv::wait(AttrModel::saveAttr("丙", 5));
        QVERIFY(id);
        QCOMPARE(testenv::wait(AttrModel::saveAttr("丁", 5, id)), id);
        QVERIFY(!testenv::wait(AttrModel::saveAttr("甲", 5)));
        QCOMPARE(dialogs().toasts.last(), QStringLiteral("属性名称已存在"));
        testenv::wait(AttrModel::topAttr(*id, 5));
        const QList<AttrData> details = testenv::wait(AttrModel::getAttrList({.typeId = 5}));
        QCOMPARE(details.size(), 2);
        QCOMPARE(details[0].name, std::optional<QString>("丁"));
        const QList<AttrPackageData> package = testenv::wait(AttrModel::getAttrPackage());
        QCOMPARE(package.size(), 2);
        QCOMPARE(package[0].attrList.size(), 2);
        QCOMPARE(testenv::wait(AttrModel::deleteAttr(*id)), true);
        QCOMPARE(testenv::wait(AttrModel::deleteAttr(*id)), false);
        // No data is an empty list, not nothing.
        Fault empty;
        empty.kind = Fault::Kind::Status;
        empty.path = "base/attr/package";
        empty.status = 200;
        empty.body = R"({"retCode":0,"msg":"ok"})";
        server().addFault(empty);
        QVERIFY(testenv::wait(AttrModel::getAttrPackage()).isEmpty());
    }

    void priceLevelsKeepTheSessionInStep() {
        // Created: appended and returned, of the wholesale kind.
        dialogs().switchAnswers << SwitchInputAnswer{QStringLiteral("会员价"), true};
        const auto made = testenv::wait(PriceLevelModel::postLevel());
        QVERIFY(made && made->id);
        QCOMPARE(made->type, std::optional<QString>("S"));
        QCOMPARE(made->track, true);
        QCOMPARE(Firm::priceLevelList.size(), 3);
        QCOMPARE(Firm::priceLevelList.last().id, made->id);
        const SwitchInputRequest &asked = dialogs().switchInputs[0];
        QCOMPARE(asked.switchLabel, QStringLiteral("价格跟踪\n┋开启后能记忆客户上一次价格，下次开单自动带入┋"));
        QCOMPARE(asked.switchOn, false);
        QCOMPARE(asked.maxLength, 50);

        // Edited: replaced in place; the record passed in is not changed.
        const PriceLevelData mine = level(2, "批发价", "S", false);
        dialogs().switchAnswers << SwitchInputAnswer{QStringLiteral("二级批发价"), true};
        const auto edited = testenv::wait(PriceLevelModel::postLevel(mine));
        QCOMPARE(edited->name, std::optional<QString>("二级批发价"));
        QCOMPARE(mine.track, false);
        QCOMPARE(Firm::priceLevelList.size(), 3);
        QCOMPARE(Firm::priceLevelList[1].name, std::optional<QString>("二级批发价"));
        QCOMPARE(Firm::priceLevelList[1].track, true);
        QVERIFY(dialogs().switchInputs[1].switchLabel.contains("上一次批发价"));

        // Cancelled or empty: nothing sent.
        server().clearRequests();
        QVERIFY(!testenv::wait(PriceLevelModel::postLevel(mine)));
        dialogs().switchAnswers << SwitchInputAnswer{QString(), true};
        QVERIFY(!testenv::wait(PriceLevelModel::postLevel(mine)));
        QVERIFY(apiRequests().isEmpty());
        // Refused: the toast, the list unchanged.
        dialogs().switchAnswers << SwitchInputAnswer{QStringLiteral("零售价"), false};
        QVERIFY(!testenv::wait(PriceLevelModel::postLevel()));
        QCOMPARE(dialogs().toasts.last(), QStringLiteral("报价类型名称已存在"));
        QCOMPARE(Firm::priceLevelList.size(), 3);
    }

    void deleteLevelWaitsForTheService() {
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = "base/price/level";
        slow.delayMs = 300;
        server().addFault(slow);
        bool done = false;
        bool result = false;
        [](bool &done, bool &result) -> QCoro::Task<void> {
            result = co_await PriceLevelModel::deleteLevel(2);
            done = true;
        }(done, result);
        QTRY_VERIFY(!server().requestsTo("base/price/level").isEmpty());
        QVERIFY(!done);
        QCOMPARE(Firm::priceLevelList.size(), 2); // not before the answer
        QTRY_VERIFY(done);
        QVERIFY(result);
        QCOMPARE(Firm::priceLevelList.size(), 1);
        // A built-in level is refused and stays.
        QCOMPARE(testenv::wait(PriceLevelModel::deleteLevel(1)), false);
        QCOMPARE(Firm::priceLevelList.size(), 1);
        QCOMPARE(m_outcomes, QStringList{"系统报价类型不能删除"});
    }

    void loadedLevelsAndTheDefault() {
        // The configured default exists.
        testenv::wait(PriceLevelModel::loadPriceLevel());
        QCOMPARE(Firm::priceLevelList.size(), 2);
        QCOMPARE(Firm::defaultPriceLevel->id, std::optional<qint64>(2));
        // No level has it: no default, and a new partner gets a null level.
        Firm::config->defaultPriceLevelId = 42;
        testenv::wait(PriceLevelModel::loadPriceLevel());
        QVERIFY(!Firm::defaultPriceLevel);
        server().clearRequests();
        testenv::wait(TpModel::addTp(QStringLiteral("赵六")));
        QVERIFY(sentOf(apiRequests().value(0)).contains("level_id=null"));
        // An answer without data empties the list.
        Fault empty;
        empty.kind = Fault::Kind::Status;
        empty.path = "base/price/level";
        empty.status = 200;
        empty.body = R"({"retCode":0,"msg":"ok"})";
        server().addFault(empty);
        testenv::wait(PriceLevelModel::loadPriceLevel());
        QVERIFY(Firm::priceLevelList.isEmpty());
        // A failed load keeps what was there.
        Firm::priceLevelList = {level(1, "零售价", "R", false)};
        Fault failed;
        failed.kind = Fault::Kind::NegativeCode;
        failed.path = "base/price/level";
        server().addFault(failed);
        testenv::wait(PriceLevelModel::loadPriceLevel());
        QCOMPARE(Firm::priceLevelList.size(), 1);
    }

    void theLoadAnsweredLastWins() {
        // The first load's answer (levels 1 and 2) arrives after the second's (level 3 only).
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = "base/price/level";
        slow.delayMs = 300;
        server().addFault(slow);
        bool firstDone = false;
        [](bool &done) -> QCoro::Task<void> {
            co_await PriceLevelModel::loadPriceLevel();
            done = true;
        }(firstDone);
        QTRY_COMPARE(server().requestsTo("base/price/level").size(), 1);
        rows("price_level") = {Json::parse(R"({"id": 3, "name": "进货价", "type": "P"})")};
        testenv::wait(PriceLevelModel::loadPriceLevel());
        QCOMPARE(Firm::priceLevelList.size(), 1);
        QVERIFY(!firstDone);
        QTRY_VERIFY(firstDone);
        QCOMPARE(Firm::priceLevelList.size(), 2);
        QCOMPARE(Firm::defaultPriceLevel->id, std::optional<qint64>(2));
    }

    void partnerLookUps() {
        QCOMPARE(testenv::wait(TpModel::loadTp(12))->name, std::optional<QString>("李四"));
        QVERIFY(!testenv::wait(TpModel::loadTp(404)));
        QCOMPARE(testenv::wait(TpModel::loadPageList(1, 20, QString(), {1})).size(), 2);
        QCOMPARE(testenv::wait(TpModel::loadPageList(1, 20, QString(), {})).size(), 3);
        QCOMPARE(testenv::wait(TpModel::getPoints(11)), qint64(320));
        QCOMPARE(testenv::wait(TpModel::getPoints(12)), qint64(0));
        const auto id = testenv::wait(TpModel::addTp(QStringLiteral("赵六")));
        QVERIFY(id);
        const auto added = testenv::wait(TpModel::loadTp(*id));
        QCOMPARE(added->type, std::optional<qint64>(1));
        QCOMPARE(added->levelId, std::optional<qint64>(2));
        QCOMPARE(testenv::wait(TpModel::updateTp(QStringLiteral("a@b.cn"), 12)), true);
        QCOMPARE(testenv::wait(TpModel::loadTp(12))->name, std::optional<QString>("李四")); // nulls leave fields alone
        QCOMPARE(testenv::wait(TpModel::loadTp(12))->email, std::optional<QString>("a@b.cn"));
        QVERIFY(!testenv::wait(TpModel::searchBindTp(QStringLiteral("000"))));
    }

    void mergingCustomers() {
        // Equal ids: the tips, nothing sent.
        QCOMPARE(testenv::wait(TpModel::mergeTp(11, 11)), false);
        QCOMPARE(dialogs().tips, QStringList{"合并客户相同！无需合并。"});
        QVERIFY(apiRequests().isEmpty());
        QCOMPARE(testenv::wait(TpModel::mergeTp(12, 11)), true);
        QVERIFY(!testenv::wait(TpModel::loadTp(12)));

        // Nothing chosen: none, and no confirmation asked.
        QVERIFY(!testenv::wait(TpModel::mergeTpSelect(QStringLiteral("李四"))));
        QCOMPARE(dialogs().picks.size(), 1);
        QCOMPARE(dialogs().picks[0].apiPath, QStringLiteral("base/customer/list"));
        QCOMPARE(dialogs().picks[0].recentKey, QStringLiteral("SearchCustomer"));
        QCOMPARE(dialogs().picks[0].pageSize, 20);
        QVERIFY(dialogs().warnings.isEmpty());
        // Chosen, then "放弃": none.
        const Json chosen = Json::parse(R"({"id": 11, "name": "张三", "tel": "135", "debt": 12.5})");
        dialogs().pickAnswers << chosen << chosen;
        QVERIFY(!testenv::wait(TpModel::mergeTpSelect(QStringLiteral("李四"))));
        QCOMPARE(dialogs().warnings.size(), 1);
        QCOMPARE(dialogs().warnings[0].title, QStringLiteral("客户资料合并"));
        QCOMPARE(dialogs().warnings[0].confirm, QStringLiteral("确定"));
        QCOMPARE(dialogs().warnings[0].content,
                 QStringLiteral("确认将┋【李四】的资料删除？┋\n同时将其资料和业务数据并入到‡【张三】‡？\n此操作不可逆，请谨慎进行！"));
        // Confirmed: the row.
        dialogs().warningAnswers << true;
        QCOMPARE(testenv::wait(TpModel::mergeTpSelect(QStringLiteral("李四"))), std::optional<Json>(chosen));
    }

    void mergePickerRows_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("debt");
        QTest::newRow("every match marked")
            << R"({"name": "135小135", "tel": "13513599135", "debt": 12.5})" << "135"
            << "‡电话：‡┋135┋┋135┋99┋135┋\n‡客户：‡┋135┋小┋135┋" << "欠款：12.5";
        QTest::newRow("no word, no debt") << R"({"name": "李四", "tel": "139", "debt": 0})" << ""
                                          << "‡电话：‡139\n‡客户：‡李四" << "";
        QTest::newRow("no phone, debt absent") << R"({"name": "王五"})" << "王" << "‡电话：‡\n‡客户：‡┋王┋五" << "";
    }
    void mergePickerRows() {
        QFETCH(QString, row);
        QFETCH(QString, word);
        QFETCH(QString, text);
        QFETCH(QString, debt);
        const Json record = Json::parse(row.toStdString());
        QCOMPARE(TpModel::mergeRowText(record, word), text);
        QCOMPARE(TpModel::debtText(record).isEmpty(), debt.isEmpty());
        QVERIFY(debt.isEmpty() || TpModel::debtText(record).startsWith(debt));
    }

    void askingForAnEmailAddress() {
        // Declined: no input asked.
        QCOMPARE(testenv::wait(TpModel::updateTpEmail(11, QStringLiteral("张三"))), QString());
        QCOMPARE(dialogs().confirms, QStringList{"张三资料没有填写电子邮箱，是否立即输入？"});
        QVERIFY(dialogs().inputs.isEmpty());
        // An empty answer: "" and nothing sent.
        dialogs().confirmAnswers << true << true;
        dialogs().inputAnswers << QString() << QStringLiteral("zs@shop.cn");
        QCOMPARE(testenv::wait(TpModel::updateTpEmail(11, QStringLiteral("张三"))), QString());
        QCOMPARE(dialogs().inputs, QStringList{"请输入客户电子邮箱"});
        QVERIFY(apiRequests().isEmpty());
        // An address: given back at once and stored.
        QCOMPARE(testenv::wait(TpModel::updateTpEmail(11, QStringLiteral("张三"))), QStringLiteral("zs@shop.cn"));
        QTRY_COMPARE(server().requestsTo("base/tp/list").size(), 1);
        QCOMPARE(sentOf(server().requestsTo("base/tp/list")[0]),
                 QStringList({"id=11", "name=null", "tel=null", "email=\"zs@shop.cn\""}));
    }
};

QTEST_GUILESS_MAIN(TstCatalogueModels)

#include "tst_catalogue_models.moc"

} // namespace tst_catalogue_models
