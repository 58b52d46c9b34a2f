// labels: integration
// The shop's shared calls and the headless side of its pickers, shelving, settings and
// merchant application, against the stand-in.
#include "log_capture.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "model/mall/mall_config_state.h"
#include "model/mall/mall_desktop_rules.h"
#include "model/mall/mall_goods_pick.h"
#include "model/mall/mall_license_form.h"
#include "model/mall/mall_model.h"
#include "model/config/owner_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_mall_routes.h"
#include "standin_object_store.h"
#include "standin_query.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/toast.h"

#include <QtTest>
#include <functional>

namespace tst_mall_shop {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
QStringList mallQueryOf(const standin::Request &r) {
    QStringList out;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            out << k + QLatin1Char('=') + v;
    return out;
}

Json mallGoods(qint64 id) {
    return Json{{"id", id},         {"name", QStringLiteral("货%1").arg(id).toStdString()},
                {"code", QStringLiteral("C%1").arg(id).toStdString()},
                {"def_price", 2.5}, {"stock_qty", 1}, {"status", 1}, {"on_shelves", false},
                {"class_id", 7},    {"create_time", "2026-02-01 08:00:00"}};
}

ImgData mallPicture(const char *bytes) {
    ImgData p;
    p.source = ImgSource::bytes;
    p.bytes = QByteArray(bytes);
    p.exName = QStringLiteral("jpg");
    return p;
}
} // namespace

class TstMallShop : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }
    QList<standin::Request> sent(const QString &path) { return server().requestsTo(path); }
    Json lastBody(const QString &path) {
        const auto list = sent(path);
        return list.isEmpty() ? Json() : Json::parse(list.last().body.toStdString(), nullptr, false);
    }
    void script(const char *method, const char *path, int code) {
        standin::scriptAnswer(server(), QString::fromLatin1(method), QString::fromLatin1(path), code,
                              QStringLiteral("scripted"));
    }
    void seedGoods(int n) {
        QList<Json> list;
        for (int i = 1; i <= n; ++i)
            list << mallGoods(i);
        rows("goods") = list;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::objectStore(server());
        standin::installCustomerRoutes(server());
        standin::installGoodsListRoutes(server());
        standin::installAdminRoutes(server());
        standin::installStaffRoutes(server());
        standin::installMallRoutes(server());
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        Firm::config->decimalTotal = 2;
        m_standin->signIn();
        seedGoods(3);
        server().clearRequests();
        server().clearFaults();
        standin::objectStore(server()).clearFailures();
    }
    void cleanup() { m_dialogs.reset(); }

    // ---- the shared calls ----

    // Each operation: its method, path and query as sent, and what an empty answer gives.
    void mallCalls_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        QTest::newRow("shop") << "shop" << "GET" << "mall/shop/info" << QStringList{};
        QTest::newRow("coupons") << "coupons" << "GET" << "mall/coupon/list"
                                 << QStringList{"page=2", "page_size=50", "status=1"};
        QTest::newRow("limits") << "limits" << "GET" << "mall/limit/list"
                                << QStringList{"page=1", "page_size=20", "backend_access=true"};
        QTest::newRow("reaches") << "reaches" << "GET" << "mall/reach/list"
                                 << QStringList{"page=1", "page_size=20", "backend_access=true"};
        QTest::newRow("specials") << "specials" << "GET" << "mall/special/list"
                                  << QStringList{"page=1", "page_size=20", "backend_access=true"};
        QTest::newRow("shares") << "shares" << "GET" << "mina/share/scene" << QStringList{"page=1", "page_size=20"};
        QTest::newRow("viewed, no sort") << "viewed" << "GET" << "mina/tp/view_list"
                                         << QStringList{"id=11", "page=1", "page_size=50"};
        QTest::newRow("viewed by count, ascending") << "viewedAsc" << "GET" << "mina/tp/view_list"
                                                    << QStringList{"id=11", "page=1", "page_size=50", "asc=view_count"};
        QTest::newRow("delete coupon") << "delCoupon" << "DELETE" << "mall/coupon/info" << QStringList{"id=5"};
        QTest::newRow("delete limit") << "delLimit" << "DELETE" << "mall/limit/info" << QStringList{"id=5"};
        QTest::newRow("delete reach") << "delReach" << "DELETE" << "mall/reach/info" << QStringList{"id=5"};
        QTest::newRow("delete special") << "delSpecial" << "DELETE" << "mall/special/info" << QStringList{"id=5"};
        QTest::newRow("selection") << "selection" << "GET" << "mall/selection/info" << QStringList{};
    }
    void mallCalls() {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        for (const char *store : {"mall_coupon", "mall_limit", "mall_reach", "mall_special"})
            rows(store) = {Json{{"id", 5}, {"name", "促销"}}};
        using testenv::wait;
        const QHash<QString, std::function<void()>> calls = {
            {"shop", [] { QVERIFY(!wait(MallModel::getShopInfo())); }},
            {"coupons", [] { QVERIFY(wait(MallModel::getCouponList(2, 50, 1)).isEmpty()); }},
            {"limits", [] { QCOMPARE(wait(MallModel::getLimitList(1, 20)).size(), 1); }},
            {"reaches", [] { QCOMPARE(wait(MallModel::getReachList(1, 20)).size(), 1); }},
            {"specials", [] { QCOMPARE(wait(MallModel::getSpecialList(1, 20)).size(), 1); }},
            {"shares", [] { QVERIFY(wait(MallModel::getShareList(1, 20)).isEmpty()); }},
            {"viewed", [] { wait(MallModel::loadTpViewedList(1, true, QString(), 11)); }},
            {"viewedAsc", [] { wait(MallModel::loadTpViewedList(1, true, QStringLiteral("view_count"), 11)); }},
            {"delCoupon", [] { QVERIFY(wait(MallModel::deleteCoupon(5))); }},
            {"delLimit", [] { QVERIFY(wait(MallModel::deleteLimit(5))); }},
            {"delReach", [] { QVERIFY(wait(MallModel::deleteReach(5))); }},
            {"delSpecial", [] { QVERIFY(wait(MallModel::deleteSpecial(5))); }},
            {"selection", [] { QVERIFY(!wait(MallModel::getMallSelectionInfo())); }},
        };
        calls.value(call)();
        const auto list = sent(path);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].method, method);
        QCOMPARE(mallQueryOf(list[0]), query);
    }

    // A delete without an id sends nothing; an unknown id is refused (false, with the toast).
    void deleteWithoutId() {
        QVERIFY(!testenv::wait(MallModel::deleteCoupon(std::nullopt)));
        QVERIFY(!testenv::wait(MallModel::deleteSpecial(std::nullopt)));
        QVERIFY(server().requests().isEmpty());
        QVERIFY(!testenv::wait(MallModel::deleteLimit(77)));
        QCOMPARE(m_dialogs->toasts.size(), 1);
    }

    // Null or missing "data" is an empty list; a refusal too (after its toast).
    void emptyAnswers() {
        script("GET", "mall/limit/list", 0);
        QVERIFY(testenv::wait(MallModel::getLimitList(1, 20)).isEmpty());
        QVERIFY(m_dialogs->toasts.isEmpty());
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("mall/coupon/list")});
        QVERIFY(testenv::wait(MallModel::getCouponList(1, 50, 0)).isEmpty());
        QCOMPARE(m_dialogs->toasts.size(), 1);
    }

    // The visit summary is never nothing: the zero record on an empty answer and on a failure.
    void viewedInfoZero() {
        const TpViewInfoData none = testenv::wait(MallModel::loadTpViewedInfo(11));
        QCOMPARE(none.count, 0);
        QCOMPARE(none.sumCount, 0);
        QCOMPARE(none.goodsName, QString());
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("mina/tp/view_info")});
        QCOMPARE(testenv::wait(MallModel::loadTpViewedInfo(11)).lastTime, QString());
    }

    // Brief goods: the body, and unknown ids left out.
    void rawGoods() {
        const QList<RawGoodsData> got = testenv::wait(MallModel::getRowGoodsList({3, 99, 1}));
        QCOMPARE(QString::fromUtf8(sent(QStringLiteral("base/goods/raw_goods_list"))[0].body),
                 QStringLiteral(R"({"goods_id_list":[3,99,1]})"));
        QCOMPARE(got.size(), 2);
        const auto special = testenv::wait(MallModel::getSpecialGoodsList(2, {1}, std::nullopt));
        QCOMPARE(special.size(), 1);
        QCOMPARE(QString::fromUtf8(sent(QStringLiteral("mall/special/raw_goods_list"))[0].body),
                 QStringLiteral(R"({"price_level_id":2,"goods_id_list":[1],"promote_id":null})"));
    }

    // The button element: POST with 0/1 for a new one, PUT with its own; true only at 0.
    void saveButton_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("result");
        const QString fresh = R"({"id":0,"status":1,"button":{"style":1}})";
        const QString kept = R"({"id":8,"status":0,"button":{"style":1}})";
        QTest::newRow("new, 0") << false << 0 << "POST" << fresh << true;
        QTest::newRow("new, 2") << false << 2 << "POST" << fresh << false;
        QTest::newRow("stored, 0") << true << 0 << "PUT" << kept << true;
        QTest::newRow("stored, refused") << true << -1 << "PUT" << kept << false;
    }
    void saveButton() {
        QFETCH(bool, stored);
        QFETCH(int, code);
        QFETCH(QString, method);
        QFETCH(QString, body);
        QFETCH(bool, result);
        std::optional<MallHomeData> home;
        if (stored) {
            home = MallHomeData{};
            home->id = 8;
            home->status = 0;
        }
        script(qPrintable(method), "mall/button", code);
        QCOMPARE(testenv::wait(MallModel::saveMallButton(Json{{"style", 1}}, home)), result);
        const auto list = sent(QStringLiteral("mall/button"));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].method, method);
        QCOMPARE(QString::fromUtf8(list[0].body), body);
        // A home record without an id is a new element too.
        QVERIFY(MallModel::buttonIsNew(MallHomeData{}));
    }

    // The design is written as "list" and read back from "ls"; true only at 0.
    void selectionRoundTrip() {
        MallSelectionData design;
        design.style = 2;
        MallSelectionDataL entry;
        entry.listId = 4;
        entry.listName = QStringLiteral("饮料");
        entry.listType = 0;
        design.ls = {entry};
        QVERIFY(testenv::wait(MallModel::saveMallSelectionInfo(design)));
        QCOMPARE(QString::fromUtf8(sent(QStringLiteral("mall/selection/info"))[0].body),
                 QStringLiteral(R"({"style":2,"list":[{"list_id":4,"list_name":"饮料","list_type":0}]})"));
        const auto back = testenv::wait(MallModel::getMallSelectionInfo());
        QVERIFY(back);
        QCOMPARE(back->ls.value(0).listName, std::optional<QString>(QStringLiteral("饮料")));
        script("POST", "mall/selection/info", 2);
        QVERIFY(!testenv::wait(MallModel::saveMallSelectionInfo(design)));
    }

    // ---- id batches ----

    void batches() {
        QCOMPARE(GoodsIdBatch::appendFront({4, 5, 6}, {6, 7}), (QList<qint64>{6, 7, 4, 5}));
        QCOMPARE(GoodsIdBatch::appendFront({}, {3, 3, 1}), (QList<qint64>{3, 1}));
        QList<qint64> ids;
        for (int i = 1; i <= 45; ++i)
            ids << i;
        QCOMPARE(GoodsIdBatch::pageSlice(ids, 3, 20), (QList<qint64>{41, 42, 43, 44, 45}));
        QVERIFY(GoodsIdBatch::pageSlice(ids, 4, 20).isEmpty());
        // Rows follow the slice, not the answer; an id without a record gives none.
        const QList<RawGoodsData> rows = testenv::wait(MallModel::getRowGoodsList({2, 9, 1, 3}));
        const auto ordered = GoodsIdBatch::inSliceOrder({2, 9, 1, 3}, rows);
        QCOMPARE(ordered.size(), 3);
        QCOMPARE(ordered[0].id, std::optional<qint64>(2));
        QCOMPARE(ordered[2].id, std::optional<qint64>(3));
    }

    void promoteLimits() {
        PromoteGoodsList list;
        list.ids = {4, 5, 6};
        QCOMPARE(list.title(), QStringLiteral("添加参与的货品"));
        QCOMPARE(list.headText(), QStringLiteral("共 3 款货品"));
        for (int i = 0; i < 996; ++i)
            list.ids << 100 + i;
        QVERIFY(!list.saveProblem()); // 999
        list.ids << 1;
        QCOMPARE(list.saveProblem(), std::optional<QString>(QStringLiteral("添加参与货品不能超过999个")));
        list.kind = 2;
        QCOMPARE(list.saveProblem(), std::optional<QString>(QStringLiteral("添加不参与的货品不能超过999个")));
        QCOMPARE(list.title(), QStringLiteral("添加不参与的货品"));
    }

    // ---- shelving ----

    // A minimum order that is no number is refused, never shelved as 0.
    void shelvesChecks_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("moq");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << 0 << "" << "没有添加任何货品，不能上架";
        QTest::newRow("1000") << 1000 << "" << "";
        QTest::newRow("1001") << 1001 << "" << "每次上架货品不能超过1000个";
        QTest::newRow("moq no number") << 1 << "abc" << "请输入正确的数值";
        QTest::newRow("moq typed") << 1 << "2.5" << "";
    }
    void shelvesChecks() {
        QFETCH(int, count);
        QFETCH(QString, moq);
        QFETCH(QString, problem);
        ShelvesBatch batch;
        batch.moqText = moq;
        for (int i = 0; i < count; ++i)
            batch.ids << i + 1;
        QCOMPARE(batch.saveProblem().value_or(QString()), problem);
    }

    void shelvesBody_data() {
        QTest::addColumn<QString>("moq");
        QTest::addColumn<QString>("body");
        QTest::newRow("untouched") << "1" << R"({"moq":1.0,"tp_list":"","goods_id_list":[2,1]})";
        QTest::newRow("empty") << "" << R"({"moq":0.0,"tp_list":"","goods_id_list":[2,1]})";
        QTest::newRow("not a number (refused before the body)") << "abc" << R"({"moq":0.0,"tp_list":"","goods_id_list":[2,1]})";
        QTest::newRow("decimals") << "2.5" << R"({"moq":2.5,"tp_list":"","goods_id_list":[2,1]})";
    }
    void shelvesBody() {
        QFETCH(QString, moq);
        QFETCH(QString, body);
        ShelvesBatch batch;
        batch.append({1});
        batch.append({2, 1});
        batch.moqText = moq;
        QCOMPARE(QString::fromStdString(batch.body().dump()), body);
    }

    // Levels, then all customers again: nothing restricted; a dismissed picker is all customers.
    void shelvesCustomers() {
        PriceLevelData a, b;
        a.id = 3;
        a.name = QStringLiteral("批发价");
        b.id = 5;
        b.name = QStringLiteral("VIP价");
        ShelvesBatch batch;
        QCOMPARE(batch.customerText(), QStringLiteral("全部客户(不限制)"));
        batch.chooseCustomers(1, {a, b});
        QCOMPARE(batch.customerText(), QStringLiteral("批发价,  VIP价"));
        QCOMPARE(batch.tpList(), QStringLiteral("3,5"));
        batch.chooseCustomers(0);
        QCOMPARE(batch.tpList(), QString());
        batch.chooseCustomers(1, {});
        QCOMPARE(batch.customerText(), QStringLiteral("全部客户(不限制)"));
        QCOMPARE(batch.tpList(), QString());
    }

    // Only "retCode" 0 shelves (with its toast); 2 is an answer without success.
    void shelvesSave() {
        ShelvesBatch batch;
        batch.append({1, 2});
        script("POST", "mall/shelves/goods", 2);
        QVERIFY(!testenv::wait(GoodsListModel::batchShelves(batch.ids, batch.tpList(), batch.moq())));
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("货品上架成功！")));
        QVERIFY(testenv::wait(GoodsListModel::batchShelves(batch.ids, batch.tpList(), batch.moq())));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("货品上架成功！")));
        QVERIFY(server().store().find(QStringLiteral("goods"), QStringLiteral("2"))->value("on_shelves", false));
    }

    // ---- the several-goods picker ----

    void pickConfirm_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("toast");
        QTest::newRow("none") << 0 << "没有选择货品";
        QTest::newRow("1000") << 1000 << "";
        QTest::newRow("1001") << 1001 << "一次不能添加超过1000个货品!";
    }
    void pickConfirm() {
        QFETCH(int, selected);
        QFETCH(QString, toast);
        GoodsListModel model;
        for (int i = 1; i <= selected; ++i) {
            GoodsListData row;
            row.id = i;
            model.goodsList << row;
        }
        for (int i = 0; i < selected; ++i)
            model.selectSingleGoods(i);
        MultiGoodsPickState state(&model);
        const auto answer = testenv::wait(state.confirm());
        if (toast.isEmpty()) {
            const auto *ids = std::get_if<QList<qint64>>(&answer);
            QVERIFY(ids);
            QCOMPARE(ids->size(), selected);
        } else {
            QCOMPARE(std::get<QString>(answer), toast);
        }
    }

    // Typing quickly searches once, after the last change; an empty text reloads at once.
    void pickSearchDebounce() {
        GoodsListModel model;
        MultiGoodsPickState state(&model);
        QList<std::function<void()>> pending;
        QList<int> delays;
        state.startTimer = [&](int ms, std::function<void()> fire) {
            delays << ms;
            pending << std::move(fire);
        };
        int reloads = 0;
        state.reload = [&] { ++reloads; };
        state.searchChanged(QStringLiteral("可"));
        state.searchChanged(QStringLiteral("可乐"));
        QCOMPARE(reloads, 0);
        pending.takeFirst()();
        QCOMPARE(reloads, 0); // a later change is still waiting
        pending.takeFirst()();
        QCOMPARE(reloads, 1);
        QCOMPARE(model.searchText, QStringLiteral("可乐"));
        QCOMPARE(delays, (QList<int>{200, 200}));
        state.searchChanged(QString());
        QCOMPARE(reloads, 2);
        QCOMPARE(model.searchText, QString());
        pending.takeFirst()();
        QCOMPARE(reloads, 2);
    }

    // A goods ticked before a search is still returned after it.
    void pickSurvivesSearch() {
        GoodsListModel model;
        model.goodsList = testenv::wait(model.loadPageData(1, 20));
        model.selectSingleGoods(0);
        const qint64 first = *model.goodsList[0].id;
        model.searchText = QStringLiteral("货2");
        model.goodsList = testenv::wait(model.loadPageData(1, 20));
        QCOMPARE(model.goodsList.size(), 1);
        model.selectSingleGoods(0);
        MultiGoodsPickState state(&model);
        const auto ids = std::get<QList<qint64>>(testenv::wait(state.confirm()));
        QCOMPARE(ids.size(), 2);
        QCOMPARE(ids[0], first);
    }

    // Select-all over 350 goods with one page loaded returns all 350 ids, as counted.
    void pickSelectAllLoadsTheRest() {
        seedGoods(350);
        GoodsListModel model;
        model.goodsList = testenv::wait(model.loadPageData(1, 20));
        testenv::wait(model.selectAllGoods(true));
        QCOMPARE(model.selectCount, 350);
        MultiGoodsPickState state(&model);
        const auto ids = std::get<QList<qint64>>(testenv::wait(state.confirm()));
        QCOMPARE(ids.size(), 350);
        QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), 350);
        // Over the limit the count refuses before anything is loaded.
        seedGoods(1001);
        GoodsListModel big;
        big.goodsList = testenv::wait(big.loadPageData(1, 20));
        testenv::wait(big.selectAllGoods(true));
        MultiGoodsPickState refused(&big);
        server().clearRequests();
        QCOMPARE(std::get<QString>(testenv::wait(refused.confirm())), QStringLiteral("一次不能添加超过1000个货品!"));
        QVERIFY(sent(QStringLiteral("base/goods/list")).isEmpty());
    }

    // ---- settings ----

    void configOnlinePay_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("licenseState"); // -1: no application
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("submitted");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("asked");
        const QString apply = "开通支付需要提交你的相关营业资质进行审核，去开通吗？";
        QTest::newRow("no application, yes, submitted") << 0 << true << -1 << QList<bool>{true} << true << 1 << apply;
        QTest::newRow("no application, yes, left") << 0 << true << -1 << QList<bool>{true} << false << 0 << apply;
        QTest::newRow("no application, no") << 0 << true << -1 << QList<bool>{false} << true << 0 << apply;
        QTest::newRow("approved") << 0 << true << 1 << QList<bool>{} << false << 2 << "";
        QTest::newRow("under review elsewhere") << 0 << true << 0 << QList<bool>{} << false << 0 << "";
        QTest::newRow("reviewing: tips") << 1 << true << -1 << QList<bool>{} << false << 1
                                         << "微信支付开通审核中，一般完成需要10~30个工作日...\n如有疑问，请及时联系客服";
        QTest::newRow("on, off, yes") << 2 << false << 1 << QList<bool>{true} << false << 0 << "确认关闭商城的在线支付功能吗？";
        QTest::newRow("on, off, no") << 2 << false << 1 << QList<bool>{false} << false << 2 << "确认关闭商城的在线支付功能吗？";
    }
    void configOnlinePay() {
        QFETCH(int, before);
        QFETCH(bool, on);
        QFETCH(int, licenseState);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, submitted);
        QFETCH(int, after);
        QFETCH(QString, asked);
        rows("firm_license").clear();
        if (licenseState >= 0)
            rows("firm_license") = {Json{{"state", licenseState}, {"type", 0}}};
        MallConfigState state;
        state.draft.onlinePay = before;
        int opened = 0;
        state.openLicense = [&opened, submitted]() -> QCoro::Task<bool> {
            ++opened;
            co_return submitted;
        };
        m_dialogs->confirmAnswers = answers;
        testenv::wait(state.switchOnlinePay(on));
        QCOMPARE(state.draft.onlinePay, after);
        const QStringList seen = m_dialogs->confirms + m_dialogs->tips;
        QCOMPARE(seen.value(0), asked);
        QCOMPARE(opened, answers.value(0) && asked.startsWith(QStringLiteral("开通")) ? 1 : 0);
    }

    // "支付后才能下单" with payment off: declined goes back; accepted stays even unsubmitted.
    void configBillDebt() {
        MallConfigState state;
        state.openLicense = []() -> QCoro::Task<bool> { co_return false; };
        m_dialogs->confirmAnswers = {false, true};
        testenv::wait(state.chooseBillDebt(1));
        QCOMPARE(state.draft.billDebt, 0);
        testenv::wait(state.chooseBillDebt(1));
        QCOMPARE(state.draft.billDebt, 1);
        QCOMPARE(state.draft.onlinePay, 0);
    }

    void configFreight_data() {
        QTest::addColumn<QString>("steps"); // u+: check one freight, u-: uncheck, f+/f-: free shipping
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("freight");
        QTest::newRow("one freight 12.5") << "u+" << QList<std::optional<QString>>{QStringLiteral("12.5")} << 1 << "12.5";
        QTest::newRow("cancelled keeps amount") << "u+" << QList<std::optional<QString>>{std::nullopt} << 1 << "8";
        QTest::newRow("no number is 0") << "u+" << QList<std::optional<QString>>{QStringLiteral("x")} << 1 << "0";
        QTest::newRow("unchecked clears") << "u-" << QList<std::optional<QString>>{} << 0 << "0";
        QTest::newRow("free shipping keeps amount") << "f+" << QList<std::optional<QString>>{} << 0 << "8";
        QTest::newRow("free shipping off") << "f-" << QList<std::optional<QString>>{} << 1 << "8";
    }
    void configFreight() {
        QFETCH(QString, steps);
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(int, type);
        QFETCH(QString, freight);
        MallConfigState state;
        state.draft.freight = Decimal(8);
        state.draft.freightType = steps.startsWith('u') ? 0 : 1;
        m_dialogs->inputAnswers = answers;
        if (steps == "u+")
            testenv::wait(state.checkUniformFreight(true));
        else if (steps == "u-")
            testenv::wait(state.checkUniformFreight(false));
        else
            state.checkFreeShipping(steps == "f+");
        QCOMPARE(state.draft.freightType, type);
        QCOMPARE(state.draft.freight.toString(), freight);
    }

    // The reload's warehouse is shown (none set: nothing), the body goes in its order with
    // null ids, and the saved configuration is reloaded.
    void configLoadAndSave() {
        rows("firm_license").clear();
        rows("owner_user") = {Json{{"id", 1}, {"name", "店长"}, {"code", "13800000001"}, {"push_msg", false}}};
        rows("warehouse") = {Json{{"id", 4}, {"name", "总仓"}, {"status", 1}}, Json{{"id", 6}, {"name", "门店仓"}, {"status", 1}}};
        Firm::mallConfig = FirmDataMallConfig{};
        Firm::mallConfig->onlineWhseId = 6; // stale: the service no longer names it
        MallConfigState state;
        testenv::wait(state.load());
        QCOMPARE(state.users.size(), 1);
        QCOMPARE(state.whseName, QString());
        QVERIFY(!state.draft.onlineWhseId);
        rows("mall_config")[0]["online_whse_id"] = 6;
        rows("mall_config")[0]["freight"] = 3.5;
        testenv::wait(state.load());
        QCOMPARE(state.whseName, QStringLiteral("门店仓"));
        QCOMPARE(state.draft.freight.toString(), QStringLiteral("3.5"));

        state.draft.onlineBillLowTotal = Decimal::parse(u"0.1") + Decimal::parse(u"0.2");
        state.setWarehouse(std::nullopt, QString());
        QVERIFY(testenv::wait(state.save()));
        QList<standin::Request> posts = sent(QStringLiteral("other/config/mall"));
        posts.removeIf([](const standin::Request &r) { return r.method != QLatin1String("POST"); });
        QCOMPARE(posts.size(), 1);
        QCOMPARE(QString::fromUtf8(posts.last().body),
                 QStringLiteral(R"({"online_whse_id":null,"online_bill_flow":0,"online_bill_low_total":0.3,)"
                                R"("freight_type":0,"freight":3.5,"open":true,"new_cust_in":0,"new_cust_user_id":null,)"
                                R"("new_cust_price_level":null,"visitor_price_level":null,"select_sku_style":0,)"
                                R"("bill_debt":0,"online_pay":0,"insufficient":0})"));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("系统配置信息保存成功!")));
        QVERIFY(Firm::mallConfig);
        QVERIFY(!Firm::mallConfig->onlineWhseId);
        // Online payment 2 without an approved application is refused: the page stays.
        state.draft.onlinePay = 2;
        QVERIFY(!testenv::wait(state.save()));
    }

    // A refused staff message switch goes back.
    void configPushSwitch() {
        rows("owner_user") = {Json{{"id", 1}, {"name", "店长"}, {"push_msg", false}}};
        MallConfigState state;
        state.users = testenv::wait(OwnerModel::loadUserList());
        testenv::wait(state.setPushMsg(0, true));
        QVERIFY(state.users[0].pushMsg);
        QCOMPARE(lastBody(QStringLiteral("base/owner/user/push/msg")), (Json{{"user_id", 1}, {"push_msg", true}}));
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/owner/user/push/msg")});
        testenv::wait(state.setPushMsg(0, false));
        QVERIFY(state.users[0].pushMsg);
    }

    void configRows() {
        MallConfigState state;
        PriceLevelData p, s;
        p.id = 1;
        p.type = QStringLiteral("P");
        s.id = 2;
        s.name = QStringLiteral("零售价");
        s.type = QStringLiteral("R");
        state.draft.visitorPriceLevel = 2;
        QVERIFY(!state.showVisitorLevel()); // nothing offered yet
        state.offeredLevels = {s};
        QVERIFY(state.showVisitorLevel());
        QCOMPARE(state.levelName(2), QStringLiteral("零售价"));
        state.draft.newCustIn = 1;
        QVERIFY(!state.showVisitorLevel());
        QVERIFY(!state.showNewCustLevel()); // unset
        QCOMPARE(MallConfigState::skuStyleText(2), QStringLiteral("Quenlo码下单"));
        QCOMPARE(MallConfigState::skuStyleText(7), QStringLiteral("Quenlo码下单"));
        QCOMPARE(MallConfigState::skuStyleText(1), QStringLiteral("零售下单"));
    }

    // ---- the dashboard's rules ----

    void desktopRules() {
        QCOMPARE(MallDesktopRules::badgeText(std::nullopt), QString());
        QCOMPARE(MallDesktopRules::badgeText(0), QString());
        QCOMPARE(MallDesktopRules::badgeText(1), QStringLiteral("1"));
        MallDesktopData f;
        f.visitorApply = 4;
        f.registerCount = 9;
        const auto apply = MallDesktopRules::secondCustomerButton(f, 1);
        QCOMPARE(apply.route, QStringLiteral("WxCustomerApplyPage"));
        QCOMPARE(apply.arguments, (Json{{"apply", true}}));
        QCOMPARE(apply.count, 4);
        QVERIFY(apply.badge);
        for (const std::optional<qint64> other : {std::optional<qint64>(0), std::optional<qint64>(2), std::optional<qint64>()}) {
            const auto reg = MallDesktopRules::secondCustomerButton(f, other);
            QCOMPARE(reg.route, QStringLiteral("CustomerListPage"));
            QCOMPARE(reg.arguments, (Json{{"source", 1}}));
            QCOMPARE(reg.count, 9);
            QVERIFY(!reg.badge);
        }
        MallShopData shop;
        QCOMPARE(MallDesktopRules::miniProgramTitle(shop, QStringLiteral("甲商行")), QStringLiteral("甲商行在线商城"));
        shop.name = QStringLiteral("甲店");
        QCOMPARE(MallDesktopRules::miniProgramTitle(shop, QStringLiteral("甲商行")), QStringLiteral("甲店"));
        QCOMPARE(MallDesktopRules::miniProgramPath(1001, QStringLiteral("china"), 3),
                 QStringLiteral("pages/home/index?firmId=1001&server=china&ownerId=3"));
    }

    // ---- the merchant application ----

    void licenseChecks_data() {
        QTest::addColumn<int>("filled"); // how many of the checks pass, in order
        QTest::addColumn<QString>("toast");
        const char *texts[] = {"请上传营业执照图片", "请上传身份证头像面图片", "请上传身份证国徽面图片", "银行卡号必须填写",
                               "基本开户行必须填写", "客服电话必须填写", "商户简称必须填写", "联系人姓名必须填写",
                               "联系人手机号必须填写", "联系人邮箱必须填写"};
        for (int i = 0; i < 10; ++i)
            QTest::newRow(texts[i]) << i << QString::fromUtf8(texts[i]);
        QTest::newRow("complete") << 10 << "";
    }
    void licenseChecks() {
        QFETCH(int, filled);
        QFETCH(QString, toast);
        MallLicenseForm form;
        ImgData *pictures[] = {&form.licenseImage, &form.cardImage1, &form.cardImage2};
        QString *texts[] = {&form.bankCode, &form.bankName, &form.serviceNumber, &form.simpleName,
                            &form.linkName, &form.linkTel, &form.linkEmail};
        for (int i = 0; i < 10; ++i) {
            if (i < 3)
                *pictures[i] = i < filled ? mallPicture("x") : ImgData{};
            else
                *texts[i - 3] = i < filled ? QStringLiteral("v") : QStringLiteral("   ");
        }
        QCOMPARE(form.firstProblem().value_or(QString()), toast);
    }

    MallLicenseForm completeForm() {
        MallLicenseForm form;
        form.licenseImage = mallPicture("licence");
        form.cardImage1 = mallPicture("front");
        form.cardImage2 = mallPicture("back");
        form.bankCode = QStringLiteral(" 6222020200112233 ");
        form.bankName = QStringLiteral("浙江省杭州市工商银行");
        form.simpleName = QStringLiteral("小店");
        form.serviceNumber = QStringLiteral("0571-1234");
        form.linkName = QStringLiteral("王五");
        form.linkTel = QStringLiteral("13900000000");
        form.linkEmail = QStringLiteral("a@b.cn");
        return form;
    }

    // Posted after every picture is stored; no other picture gives ""; the type and label of
    // "其他"; nothing of it in the log.
    void licenseSubmit() {
        testenv::LogCapture log("default");
        MallLicenseForm form = completeForm();
        form.type = 1;
        QCOMPARE(form.accountLabel(), QStringLiteral("法人银行卡号"));
        m_dialogs->confirmAnswers = {true};
        QVERIFY(testenv::wait(form.submit()));
        const Json body = lastBody(QStringLiteral("sys/firm/license"));
        QCOMPARE(standin::keysOf(body).size(), 13);
        QCOMPARE(body["type"], Json(1));
        QCOMPARE(body["other_image"], Json(""));
        QCOMPARE(body["branch_name"], Json(""));
        QCOMPARE(body["bank_code"], Json("6222020200112233"));
        const QString key = QString::fromStdString(body["license_image"].get<std::string>());
        QVERIFY2(key.startsWith(QLatin1String("license/1001/")) && key.endsWith(QLatin1String(".jpg")), qPrintable(key));
        QVERIFY(standin::objectStore(server()).objects().contains(key));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("资料提交成功！")));
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QLatin1String("6222020200112233")) && !line.contains(key), qPrintable(line));
    }

    // Declining uploads nothing; a failed upload posts nothing and names its picture.
    void licenseNotSent() {
        MallLicenseForm form = completeForm();
        const qsizetype putsBefore = standin::objectStore(server()).puts().size();
        m_dialogs->confirmAnswers = {false};
        QVERIFY(!testenv::wait(form.submit()));
        QCOMPARE(standin::objectStore(server()).puts().size(), putsBefore);
        QVERIFY(sent(QStringLiteral("sys/firm/license")).isEmpty());

        form.otherImage = mallPicture("other");
        standin::objectStore(server()).failKey(QStringLiteral("license/"));
        m_dialogs->confirmAnswers = {true};
        QVERIFY(!testenv::wait(form.submit()));
        QVERIFY(sent(QStringLiteral("sys/firm/license")).isEmpty());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("营业执照图片上传失败！")));
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("资料提交成功！")));
    }
};

QTEST_GUILESS_MAIN(TstMallShop)

#include "tst_mall_shop.moc"

} // namespace tst_mall_shop
