// labels: integration
// Staff, module, common, customer-report and price-tracking calls against the stand-in: what
// each sends (method, path, keys in order), what it makes of the answers, and what a failure
// leaves (an empty result, one toast, nothing thrown).
#include "model/common_model.h"
#include "model/core_wiring.h"
#include "model/report/cust_total_model.h"
#include "model/config/firm.h"
#include "model/home/module_model.h"
#include "model/config/owner_model.h"
#include "model/report/price_track_model.h"
#include "network/dio_utils.h"
#include "platform/services.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/server_area.h"
#include "util/toast.h"

#include <QtTest>
#include <functional>

namespace tst_admin_services {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
class RecordingAudio : public AudioPlayerService {
public:
    QString key() const override { return QStringLiteral("AudioPlayerService"); }
    QCoro::Task<bool> playAsset(const QString &assetPath) override {
        played.append(assetPath);
        co_return true;
    }
    QStringList played;
};

// The query as sent, without the signature's two keys: "k=v&k=v".
QString sentQuery(const standin::Request &r) {
    QStringList parts;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            parts << k + QLatin1Char('=') + v;
    return parts.join(QLatin1Char('&'));
}
QString sentBody(const standin::Request &r) {
    if (r.body.trimmed().isEmpty())
        return QString();
    return QString::fromStdString(Json::parse(r.body.toStdString(), nullptr, false).dump());
}

QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

TpData tpWithId(qint64 id) {
    TpData tp;
    tp.id = id;
    return tp;
}

PriceTrackDetailDataDetail line(qint64 spec, std::optional<double> price, std::optional<double> discount,
                                std::optional<double> finalPrice) {
    PriceTrackDetailDataDetail l;
    l.specId = spec;
    l.price = price;
    l.discount = discount;
    l.finalPrice = finalPrice;
    return l;
}
} // namespace

class TstAdminServices : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<RecordingAudio> m_audio;
    CustTotalModel m_custModel;

    standin::Server &server() { return m_standin->server(); }
    testenv::ScriptedDialogs &dialogs() { return *m_dialogs; }

    void signIn(const QString &account = QStringLiteral("13800000001")) {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        record.userId = 3001;
        record.ownerId = 1;
        Firm::signIn(record);
        OwnerData owner;
        owner.shopId = 1;
        Firm::defaultOwner = owner;
        m_standin->signIn(account);
    }

    // Runs one named operation; the table of cases below names them.
    void run(const QString &op) {
        using testenv::wait;
        TpData tp;
        tp.id = 501;
        tp.type = 1;
        OwnerSaveInfo staff;
        staff.name = QStringLiteral("孙七");
        staff.code = QStringLiteral("13500000007");
        staff.shopId = 1;
        staff.login = true;
        staff.moduleList = QStringLiteral("101,313");
        staff.whseList = QStringLiteral("7,8");
        staff.excelImport = true;
        const std::map<QString, std::function<void()>> ops = {
            {"ownerList", [] { wait(OwnerModel::loadList({.q = QString()})); }},
            {"ownerListId", [] { wait(OwnerModel::loadList({.id = 7})); }},
            {"ownerListQ", [] { wait(OwnerModel::loadList({.page = 2, .pageSize = 10, .q = QStringLiteral("李")})); }},
            {"performanceDesc",
             [] { wait(OwnerModel::performanceList(at(2026, 12, 1), at(2026, 12, 31, 23, 59), QStringLiteral("sale_total"))); }},
            {"performanceAsc",
             [] { wait(OwnerModel::performanceList(std::nullopt, std::nullopt, QStringLiteral("profit"), {2, true})); }},
            {"saveOwnerNew", [] { wait(OwnerModel::saveOwnerInfo(QStringLiteral("赵六"))); }},
            {"saveOwnerOff", [] { wait(OwnerModel::saveOwnerInfo(QStringLiteral("王五"), {4, false, QStringLiteral("123")})); }},
            {"deleteOwner", [] { wait(OwnerModel::deleteData(4)); }},
            {"userList", [] { wait(OwnerModel::loadUserList()); }},
            {"pushMsg", [] { wait(OwnerModel::updatePushMsg(3002, true)); }},
            {"saveUser", [staff] { wait(OwnerModel::saveUserInfo(staff)); }},
            {"roleList", [] { wait(ModuleModel::loadRoleList()); }},
            {"toOften", [] { wait(ModuleModel::moveToOften(313, true)); }},
            {"fromOften", [] { wait(ModuleModel::moveToOften(313, false)); }},
            {"saveOften", [] { wait(ModuleModel::saveOftenModule({101, 313})); }},
            {"pageCodeOwner", [] { wait(CommonModel::buildPageAcCode(QStringLiteral("pages/home/index?firmId=1001&server=china"), 2)); }},
            {"pageCode", [] { wait(CommonModel::buildPageAcCode(QStringLiteral("pages/home/index?firmId=1001"))); }},
            {"goodsCodeOne", [] { wait(CommonModel::buildGoodsAcCode({5}, 3)); }},
            {"goodsCodeTwo", [] { wait(CommonModel::buildGoodsAcCode({5, 9}, 3)); }},
            {"cloudGoods", [] { wait(CommonModel::getCloudGoods(QStringLiteral("6901234567892"))); }},
            {"control", [] { wait(CommonModel::setMacosControl()); }},
            {"blockList", [] { wait(CommonModel::loadBlockList()); }},
            {"logistics", [] { wait(CommonModel::loadLogistics(QStringLiteral("SF1234567890"))); }},
            {"adList", [] { wait(CommonModel::loadAdList()); }},
            {"custList", [this] { wait(m_custModel.getCustSaleList(1, 50, QString())); }},
            {"custListQ",
             [this] {
                 m_custModel.filter->startTime = at(2026, 11, 1);
                 m_custModel.filter->endTime = at(2026, 12, 31, 23, 59);
                 m_custModel.filter->status = 1;
                 m_custModel.filter->tpList = {tpWithId(501), tpWithId(502)};
                 wait(m_custModel.getCustSaleList(1, 50, QStringLiteral("华")));
             }},
            {"custInfo", [this] { wait(m_custModel.getCustSaleInfo(501)); }},
            {"custHistory", [this] { wait(m_custModel.getCustSaleHistory(1, 20, 501)); }},
            {"trendAfterFilter",
             [this] {
                 m_custModel.filter->startTime = at(2026, 1, 1);
                 m_custModel.filter->comment = QStringLiteral("x");
                 wait(CustTotalModel::trendList(QStringLiteral("month")));
             }},
            {"levelCount", [] { wait(CustTotalModel::levelCount()); }},
            {"trackList", [] { wait(PriceTrackModel::loadListData(1, 20)); }},
            {"trackListDesc", [] { wait(PriceTrackModel::loadListData(1, 20, QStringLiteral("update_time"))); }},
            {"trackDetail", [] { wait(PriceTrackModel::loadDetailData(std::nullopt, 1, 20)); }},
            {"trackDetailBoth", [tp] { wait(PriceTrackModel::loadDetailData(801, 1, 1, tp)); }},
            {"trackBill", [] { wait(PriceTrackModel::trackBillList(0, 801, 1, 501)); }},
            {"trackUpdate",
             [] {
                 wait(PriceTrackModel::updateTrackPrice({line(1, 12.5, 0.9, 11.25), line(2, std::nullopt, 1, std::nullopt)},
                                                        Json{{"tp_id", 501}, {"tp_type", 1}, {"goods_id", 801}, {"level_id", 2}}));
             }},
            {"trackUpdateEmpty",
             [] {
                 wait(PriceTrackModel::updateTrackPrice({}, Json{{"tp_id", 501}, {"tp_type", 1}, {"goods_id", 801}, {"level_id", 2}}));
             }},
            {"trackDelete", [] { wait(PriceTrackModel::deleteTrackPrice(801, 2, 3, 501)); }},
        };
        const auto it = ops.find(op);
        QVERIFY2(it != ops.end(), qPrintable(op));
        it->second();
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = true;
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        // What the UI does with request outcomes: a toast.
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        m_audio = std::make_shared<RecordingAudio>();
        PlatformServices::instance().registerService(m_audio);
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        signIn();
        server().clearRequests();
        server().clearFaults();
        Toast::dismissAll();
        dialogs().toasts.clear();
        dialogs().tips.clear();
        m_audio->played.clear();
        m_custModel.filter = std::make_shared<ReportDrawerData>();
    }

    // One request per operation, exactly as the service reads it; the stand-in's checks accept it.
    void requests_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body");
        const QString owner = QStringLiteral("base/owner/list");
        QTest::newRow("staff list, empty q sends none") << "ownerList" << "GET" << owner << "page=1&page_size=40" << "";
        QTest::newRow("staff by id 7: page 1 of 40") << "ownerListId" << "GET" << owner << "page=1&page_size=40&id=7" << "";
        QTest::newRow("staff search") << "ownerListQ" << "GET" << owner << "page=2&page_size=10&q=李" << "";
        QTest::newRow("performance desc, no owner")
            << "performanceDesc" << "GET" << "report/performance/list"
            << "start_time=2026-12-01 00:00:00.000&end_time=2026-12-31 23:59:00.000&desc=sale_total" << "";
        QTest::newRow("performance asc of one owner, no dates")
            << "performanceAsc" << "GET" << "report/performance/list" << "owner_id=2&asc=profit" << "";
        QTest::newRow("new salesman: id null, status 1")
            << "saveOwnerNew" << "POST" << owner << ""
            << R"({"id":null,"name":"赵六","tel":"","shop_id":1,"status":1})";
        QTest::newRow("salesman switched off: status 0")
            << "saveOwnerOff" << "POST" << owner << "" << R"({"id":4,"name":"王五","tel":"123","shop_id":1,"status":0})";
        QTest::newRow("delete staff") << "deleteOwner" << "DELETE" << owner << "" << R"({"id":4})";
        QTest::newRow("login users") << "userList" << "GET" << "base/owner/user_list" << "" << "";
        QTest::newRow("push switch is a PUT")
            << "pushMsg" << "PUT" << "base/owner/user/push/msg" << "" << R"({"user_id":3002,"push_msg":true})";
        QTest::newRow("staff save: 27 keys in order")
            << "saveUser" << "POST" << owner << ""
            << R"({"id":null,"shop_id":1,"name":"孙七","code":"13500000007","tel":"","admin":false,"login":true,)"
               R"("view_cost_price":false,"modify_sale_price":false,"modify_bill":false,"view_other_bill":false,)"
               R"("module_list":"101,313","block_list":"","attr_list":"","tp_label_list":"","spl_label_list":"",)"
               R"("whse_list":"7,8","shop_list":"","user_id":null,"delete_bill":false,"receipt_bill":false,)"
               R"("place_bill":false,"modify_template":false,"modify_goods":false,"modify_tp":false,)"
               R"("excel_import":true,"excel_export":false})";
        QTest::newRow("roles") << "roleList" << "GET" << "sys/module/role" << "" << "";
        QTest::newRow("to often") << "toOften" << "POST" << "sys/module/to_often" << "" << R"({"module_id":313,"often":true})";
        QTest::newRow("from often") << "fromOften" << "POST" << "sys/module/to_often" << "" << R"({"module_id":313,"often":false})";
        QTest::newRow("often list") << "saveOften" << "POST" << "sys/module/often" << "" << R"({"module_id_list":[101,313]})";
        QTest::newRow("page code with owner")
            << "pageCodeOwner" << "POST" << "mina/share/page" << ""
            << R"({"page_path":"pages/home/index?firmId=1001&server=china","owner_id":2})";
        QTest::newRow("page code without owner")
            << "pageCode" << "POST" << "mina/share/page" << "" << R"({"page_path":"pages/home/index?firmId=1001"})";
        QTest::newRow("goods code, one id: share_type 1")
            << "goodsCodeOne" << "POST" << "mina/share/goods" << "owner_id=1&scene_id=3&server=$server&share_type=1&goods_id=5" << "";
        QTest::newRow("goods code, ids 5 and 9: share_type 2")
            << "goodsCodeTwo" << "POST" << "mina/share/goods"
            << "owner_id=1&scene_id=3&server=$server&share_type=2&goods_id_list=5,9" << "";
        QTest::newRow("cloud goods") << "cloudGoods" << "GET" << "base/cloud/goods" << "barcode=6901234567892" << "";
        QTest::newRow("review flag") << "control" << "GET" << "sys/login/control" << "" << "";
        QTest::newRow("blocks") << "blockList" << "GET" << "home/block/list" << "user_id=3001&trade_id=1" << "";
        QTest::newRow("parcel") << "logistics" << "GET" << "base/cloud/logistics" << "code=SF1234567890" << "";
        QTest::newRow("adverts") << "adList" << "GET" << "home/block/ad" << "" << "";
        QTest::newRow("customer list: desc empty, open range sends no dates")
            << "custList" << "GET" << "report/cust_sale/list" << "page=1&page_size=50&desc=" << "";
        QTest::newRow("customer list: q with the filter")
            << "custListQ" << "GET" << "report/cust_sale/list"
            << "page=1&page_size=50&desc=&q=华&start_time=2026-11-01 00:00:00.000&end_time=2026-12-31 23:59:00.000"
               "&tp_id_list=501,502&status=1" << "";
        QTest::newRow("customer summary: no q") << "custInfo" << "GET" << "report/cust_sale/info" << "tp_id=501" << "";
        QTest::newRow("customer bills")
            << "custHistory" << "GET" << "report/cust_sale/history" << "page=1&page_size=20&tp_id=501" << "";
        QTest::newRow("trend carries no filter after a change")
            << "trendAfterFilter" << "GET" << "home/block/cust_trend" << "date_type=month" << "";
        QTest::newRow("level counts") << "levelCount" << "GET" << "base/customer/level_count" << "" << "";
        QTest::newRow("tracked goods, no desc") << "trackList" << "GET" << "report/price_track/list" << "page=1&page_size=20" << "";
        QTest::newRow("tracked goods by update time")
            << "trackListDesc" << "GET" << "report/price_track/list" << "page=1&page_size=20&desc=update_time" << "";
        QTest::newRow("tracked records, no filter")
            << "trackDetail" << "GET" << "report/price_track/detail" << "page=1&page_size=20" << "";
        QTest::newRow("tracked record of goods and partner")
            << "trackDetailBoth" << "GET" << "report/price_track/detail" << "page=1&page_size=1&tp_id=501&tp_type=1&goods_id=801" << "";
        QTest::newRow("history: desc id, status 1, both sort keys")
            << "trackBill" << "GET" << "report/price_track/bill" << "goods_id=801&tp_id=501&desc=id&status=1&sort_price=1&asc=0" << "";
        QTest::newRow("correction: caller's query, lines in order, absent as null")
            << "trackUpdate" << "POST" << "report/price_track/detail" << "tp_id=501&tp_type=1&goods_id=801&level_id=2"
            << R"({"track_data":[{"spec_id":1,"price":12.5,"discount":0.9,"final_price":11.25},)"
               R"({"spec_id":2,"price":null,"discount":1.0,"final_price":null}]})";
        QTest::newRow("correction without lines")
            << "trackUpdateEmpty" << "POST" << "report/price_track/detail" << "tp_id=501&tp_type=1&goods_id=801&level_id=2"
            << R"({"track_data":[]})";
        QTest::newRow("delete one spec") << "trackDelete" << "DELETE" << "report/price_track/detail" << ""
                                         << R"({"goods_id":801,"tp_id":501,"level_id":2,"spec_id":3})";
    }
    void requests() {
        QFETCH(QString, op);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);
        run(op);
        QCOMPARE(server().requests().size(), 1);
        const standin::Request r = server().requests().first();
        QCOMPARE(r.method, method);
        QCOMPARE(r.path, path);
        QCOMPARE(sentQuery(r), QString(query).replace(QStringLiteral("$server"), ServerArea::currArea().key));
        QCOMPARE(sentBody(r), body);
        QCOMPARE(r.verdict, QStringLiteral("ok"));
        const Json answer = Json::parse(r.answer.toStdString(), nullptr, false);
        QVERIFY2(answer.value("retCode", -1) >= 0, r.answer.constData());
        QVERIFY2(dialogs().toasts.isEmpty(), qPrintable(dialogs().toasts.join('|')));
    }

    // A refusal or an unreadable answer or no connection: the empty result and one toast.
    void failures_data() {
        QTest::addColumn<int>("kind"); // 0 retCode -1, 1 unreadable, 2 transport
        QTest::newRow("refused") << 0;
        QTest::newRow("unreadable") << 1;
        QTest::newRow("no connection") << 2;
    }
    void failures() {
        QFETCH(int, kind);
        using testenv::wait;
        const QString base = DioUtils::baseUrl();
        const auto fail = [&] {
            server().clearFaults();
            if (kind == 0)
                server().addFault({.kind = Fault::Kind::NegativeCode, .path = QString(), .times = -1, .code = -1,
                                   .message = QStringLiteral("服务拒绝")});
            else if (kind == 1)
                server().addFault({.kind = Fault::Kind::Malformed, .path = QString(), .times = -1});
            else
                DioUtils::setBaseUrl(QStringLiteral("http://127.0.0.1:1/"));
        };
        const auto oneToast = [&](const char *what) {
            QVERIFY2(dialogs().toasts.size() == 1, qPrintable(QString::fromLatin1(what) + ": " + dialogs().toasts.join('|')));
            if (kind == 0)
                QCOMPARE(dialogs().toasts.first(), QStringLiteral("服务拒绝"));
            dialogs().toasts.clear();
        };
        fail();
        QVERIFY(wait(OwnerModel::loadList()).isEmpty());
        oneToast("loadList");
        QVERIFY(wait(OwnerModel::performanceList(std::nullopt, std::nullopt, QStringLiteral("sale_total"))).isEmpty());
        oneToast("performanceList");
        QVERIFY(!wait(OwnerModel::deleteData(2)));
        oneToast("deleteData");
        QVERIFY(!wait(OwnerModel::saveOwnerInfo(QStringLiteral("赵六"))).accepted);
        oneToast("saveOwnerInfo");
        QVERIFY(wait(OwnerModel::updatePushMsg(3002, true)).isEmpty());
        oneToast("updatePushMsg");
        QVERIFY(wait(ModuleModel::loadRoleList()).isEmpty());
        oneToast("loadRoleList");
        QVERIFY(!wait(ModuleModel::moveToOften(313, true)));
        oneToast("moveToOften");
        QVERIFY(!wait(ModuleModel::saveOftenModule({1})));
        oneToast("saveOftenModule");
        QVERIFY(!wait(CommonModel::buildPageAcCode(QStringLiteral("p"))));
        oneToast("buildPageAcCode");
        QVERIFY(!wait(CommonModel::buildGoodsAcCode({5}, 1)));
        oneToast("buildGoodsAcCode");
        QVERIFY(wait(CommonModel::loadBlockList()).isEmpty());
        oneToast("loadBlockList");
        QVERIFY(wait(CommonModel::loadAdList()).isEmpty());
        oneToast("loadAdList");
        QVERIFY(!wait(CommonModel::loadLogistics(QStringLiteral("SF1"))));
        oneToast("loadLogistics");
        ENV::isPublishing = false;
        wait(CommonModel::setMacosControl());
        QVERIFY(!ENV::isPublishing);
        oneToast("setMacosControl");
        QVERIFY(!wait(m_custModel.getCustSaleList(1, 50, QString())));
        oneToast("getCustSaleList");
        QVERIFY(!wait(m_custModel.getCustSaleInfo(501)));
        oneToast("getCustSaleInfo");
        QVERIFY(wait(m_custModel.getCustSaleHistory(1, 20, 501)).isEmpty());
        oneToast("getCustSaleHistory");
        QVERIFY(wait(CustTotalModel::trendList(QStringLiteral("month"))).isEmpty());
        oneToast("trendList");
        QVERIFY(wait(CustTotalModel::levelCount()).isEmpty());
        oneToast("levelCount");
        QVERIFY(wait(PriceTrackModel::loadListData(1, 20)).isEmpty());
        oneToast("loadListData");
        QVERIFY(wait(PriceTrackModel::loadDetailData(801, 1, 1)).isEmpty());
        oneToast("loadDetailData");
        QVERIFY(wait(PriceTrackModel::trackBillList(0, 801, 0, 501)).isEmpty());
        oneToast("trackBillList");
        QVERIFY(!wait(PriceTrackModel::updateTrackPrice({}, Json::object())));
        oneToast("updateTrackPrice");
        QVERIFY(!wait(PriceTrackModel::deleteTrackPrice(801, 2, 1, 501)));
        oneToast("deleteTrackPrice");
        // The cloud look-up shows nothing of its own failure; the staff save shows tips.
        QVERIFY(!wait(CommonModel::getCloudGoods(QStringLiteral("6901234567892"))));
        QVERIFY(dialogs().toasts.isEmpty());
        OwnerSaveInfo staff;
        staff.name = QStringLiteral("孙七");
        QVERIFY(!wait(OwnerModel::saveUserInfo(staff)));
        QVERIFY(dialogs().toasts.isEmpty());
        QCOMPARE(dialogs().tips.size(), 1);
        if (kind == 0)
            QCOMPARE(dialogs().tips.first(), QStringLiteral("服务拒绝"));
        DioUtils::setBaseUrl(base);
        server().clearFaults();
    }

    void answersWithoutData() {
        using testenv::wait;
        server().addFault({.kind = Fault::Kind::Status, .path = QString(), .times = -1, .status = 200,
                           .body = R"({"retCode":0,"msg":"ok"})"});
        QVERIFY(wait(OwnerModel::updatePushMsg(3002, true)).isEmpty());
        QVERIFY(wait(m_custModel.getCustSaleHistory(1, 20, 501)).isEmpty());
        QVERIFY(!wait(m_custModel.getCustSaleList(1, 20, QString())));
        QCOMPARE(wait(CommonModel::buildPageAcCode(QStringLiteral("p"))), std::optional<QString>(QString()));
        QVERIFY(!wait(CommonModel::buildGoodsAcCode({5}, 1)));
        QVERIFY(dialogs().toasts.isEmpty());
        server().clearFaults();
    }

    void refusalsBeforeSending() {
        using testenv::wait;
        QVERIFY(!wait(OwnerModel::saveOwnerInfo(QString())).accepted);
        QVERIFY(server().requests().isEmpty());
        QCOMPARE(dialogs().toasts, QStringList{QStringLiteral("业务员名称不能为空!")});
        // A refused staff save shows the service's words in a tips dialog.
        OwnerSaveInfo staff;
        QVERIFY(!wait(OwnerModel::saveUserInfo(staff)));
        QCOMPARE(dialogs().tips, QStringList{QStringLiteral("名称不能为空")});
        QVERIFY(dialogs().toasts.size() == 1);
    }

    void staffStore() {
        using testenv::wait;
        const std::optional<OwnerData> added = wait(OwnerModel::saveOwnerInfo(QStringLiteral("钱八"), {.tel = QStringLiteral("139")})).record;
        QVERIFY(added && added->id);
        QCOMPARE(added->status, std::optional<qint64>(1));
        const QList<OwnerData> found = wait(OwnerModel::loadList({.q = QStringLiteral("钱八")}));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().tel, std::optional<QString>(QStringLiteral("139")));
        QVERIFY(wait(OwnerModel::deleteData(*added->id)));
        QVERIFY(wait(OwnerModel::loadList({.id = *added->id})).isEmpty());
        // The firm's own account stays.
        QVERIFY(!wait(OwnerModel::deleteData(1)));
        QCOMPARE(dialogs().toasts, QStringList{QStringLiteral("系统账号不能删除")});
        const QList<UserData> users = wait(OwnerModel::updatePushMsg(3002, true));
        QCOMPARE(users.size(), 2);
        QVERIFY(users[1].pushMsg);
    }

    void cloudGoods_data() {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("lookedUp");
        QTest::addColumn<QString>("name");  // empty: no record
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("price");
        QTest::addColumn<QStringList>("sounds");
        const QStringList ok{QStringLiteral("assets/sound/ok.wav")};
        const QStringList error{QStringLiteral("assets/sound/error.wav")};
        QTest::newRow("13 from 69: unit letters only") << "6901234567892" << false << true << "矿泉水" << "瓶ml" << 2.5 << ok;
        QTest::newRow("price that is no number") << "6907654321098" << false << true << "饼干" << "袋" << 0.0 << ok;
        QTest::newRow("12 characters") << "690123456789" << false << false << "" << "" << 0.0 << error;
        QTest::newRow("13 from 79") << "7901234567892" << false << false << "" << "" << 0.0 << error;
        QTest::newRow("unknown code") << "6900000000000" << false << true << "" << "" << 0.0 << error;
        QTest::newRow("silent") << "6901234567892" << true << true << "矿泉水" << "瓶ml" << 2.5 << QStringList();
        QTest::newRow("silent refusal") << "79" << true << false << "" << "" << 0.0 << QStringList();
    }
    void cloudGoods() {
        QFETCH(QString, barcode);
        QFETCH(bool, silent);
        QFETCH(bool, lookedUp);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(double, price);
        QFETCH(QStringList, sounds);
        const std::optional<GoodsListData> goods = testenv::wait(CommonModel::getCloudGoods(barcode, silent));
        QCOMPARE(server().requestsTo("base/cloud/goods").size(), lookedUp ? 1 : 0);
        QCOMPARE(goods.has_value(), !name.isEmpty());
        if (goods) {
            QCOMPARE(goods->barcode, std::optional<QString>(barcode));
            QCOMPARE(goods->name, name);
            QCOMPARE(goods->unitName, std::optional<QString>(unit));
            QCOMPARE(goods->defPrice, price);
        }
        QCOMPARE(m_audio->played, sounds);
        QVERIFY(dialogs().toasts.isEmpty());
    }

    void reviewFlag_data() {
        QTest::addColumn<QString>("controls"); // JSON list
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("publishing at 0") << R"([{"id":1,"type":"publishing","state":0}])" << false << false;
        QTest::newRow("publishing at 1") << R"([{"id":1,"type":"register","state":1},{"id":2,"type":"publishing","state":1}])"
                                         << false << true;
        QTest::newRow("only the first publishing counts")
            << R"([{"id":1,"type":"publishing","state":0},{"id":2,"type":"publishing","state":1}])" << false << false;
        QTest::newRow("no list") << "[]" << false << false;
        QTest::newRow("never set back") << R"([{"id":1,"type":"publishing","state":0}])" << true << true;
    }
    void reviewFlag() {
        QFETCH(QString, controls);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QList<Json> rows;
        for (const Json &c : Json::parse(controls.toStdString()))
            rows.append(c);
        const QList<Json> kept = server().store().collection("login_control").rows;
        server().store().collection("login_control").rows = rows;
        ENV::isPublishing = before;
        testenv::wait(CommonModel::setMacosControl());
        QCOMPARE(ENV::isPublishing, after);
        server().store().collection("login_control").rows = kept;
        ENV::isPublishing = false;
    }

    void blockIndexAndRoleNames() {
        const QList<BlockData> blocks = testenv::wait(CommonModel::loadBlockList());
        QCOMPARE(blocks.size(), 3);
        QCOMPARE(blocks[0].index, 0);
        QCOMPARE(blocks[1].index, 7); // its "sort_id"
        QCOMPARE(blocks[2].index, 2);
        QCOMPARE(blocks[1].title, std::optional<QString>(QStringLiteral("客户趋势")));
        QCOMPARE(blocks[1].rawTitle, QStringLiteral("客户趋势"));
        const QList<RoleData> roles = testenv::wait(ModuleModel::loadRoleList());
        QCOMPARE(roles.size(), 2);
        QCOMPARE(roles[1].name, std::optional<QString>(QStringLiteral("销售员")));
        QCOMPARE(roles[1].moduleList, std::optional<QString>(QStringLiteral("101,102,313")));
    }

    // Totals cover every customer of the filter, not the page; profits only with the right.
    void customerTotals() {
        using testenv::wait;
        CustTotalModel model;
        QCOMPARE(model.sortList.size(), 5);
        QCOMPARE(model.sortList[0].key, QString());
        QCOMPARE(model.sortList[4].title, QStringLiteral("利润"));
        std::optional<CustSaleListData> list = wait(model.getCustSaleList(1, 1, QString()));
        QVERIFY(list);
        QCOMPARE(list->ls.size(), 1);
        QCOMPARE(list->count, std::optional<qint64>(4));
        QCOMPARE(list->total, std::optional<double>(105));
        QCOMPARE(list->profit, std::optional<double>(24));
        // A shared filter is read at the next request.
        std::shared_ptr<ReportDrawerData> shared = model.filter;
        CustTotalModel drill;
        drill.filter = shared;
        shared->startTime = at(2026, 11, 1);
        shared->endTime = at(2026, 12, 31, 23, 59);
        std::optional<CustSaleInfoData> info = wait(drill.getCustSaleInfo(501));
        QVERIFY(info);
        QCOMPARE(info->saleCount, 2.0);
        QCOMPARE(info->saleTotal, 45.0);
        list = wait(model.getCustSaleList(1, 50, QString()));
        QCOMPARE(list->count, std::optional<qint64>(3));

        signIn(QStringLiteral("13900000089"));
        list = wait(model.getCustSaleList(1, 50, QString()));
        QVERIFY(list);
        QVERIFY(!list->profit);
        QVERIFY(!list->ls.first().profit);
        const QList<CustSaleHistoryData> bills = wait(model.getCustSaleHistory(1, 20, 501));
        QCOMPARE(bills.size(), 2);
        QVERIFY(!bills.first().profit);

        QCOMPARE(wait(CustTotalModel::trendList(QStringLiteral("quarter"))).size(), 1);
        const QList<CustomerTrendData> months = wait(CustTotalModel::trendList(QStringLiteral("month")));
        QCOMPARE(months.size(), 2);
        QCOMPARE(months.last().lazyCount, 2.0);
        QCOMPARE(months.last().allCount, 44.0);
        QCOMPARE(wait(CustTotalModel::levelCount()).size(), 2);
    }

    void performanceOrder() {
        using testenv::wait;
        QList<PerformanceData> rows = wait(OwnerModel::performanceList(std::nullopt, std::nullopt, QStringLiteral("sale_total")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].id, std::optional<qint64>(3));
        rows = wait(OwnerModel::performanceList(std::nullopt, std::nullopt, QStringLiteral("sale_total"), {.sortASC = true}));
        QCOMPARE(rows[0].id, std::optional<qint64>(2));
        rows = wait(OwnerModel::performanceList(std::nullopt, std::nullopt, QStringLiteral("sale_total"), {.ownerId = 2}));
        QCOMPARE(rows.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstAdminServices)

#include "tst_admin_services.moc"

} // namespace tst_admin_services
