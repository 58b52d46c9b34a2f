// labels: integration
// The promotion editors' records: list texts, defaults, checks in order, the repeat and time
// rules, exact money, and their saves against the stand-in.
#include "entity/mall/share_list_entity.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/mall/mall_promote_edit.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_mall_routes.h"
#include "standin_query.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "util/toast.h"

#include <QtTest>

namespace tst_mall_promote {

using Json = nlohmann::ordered_json;

namespace {
PriceLevelData promoteLevel(qint64 id, const char *name, const char *type) {
    PriceLevelData l;
    l.id = id;
    l.name = QString::fromUtf8(name);
    l.type = QString::fromLatin1(type);
    return l;
}

// Cost (purchase), retail, wholesale and VIP.
QList<PriceLevelData> promoteLevels() {
    return {promoteLevel(9, "成本价", "P"), promoteLevel(1, "零售价", "R"), promoteLevel(2, "批发价", "S"),
            promoteLevel(3, "VIP", "R")};
}

QList<qint64> promoteIds(int n, qint64 from = 1) {
    QList<qint64> out;
    for (int i = 0; i < n; ++i)
        out << from + i;
    return out;
}

const QDateTime kPromoteNow(QDate(2026, 3, 14), QTime(15, 30, 0));
} // namespace

class TstMallPromote : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }
    Json lastBody(const QString &path) {
        const auto list = server().requestsTo(path);
        return list.isEmpty() ? Json() : Json::parse(list.last().body.toStdString(), nullptr, false);
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsListRoutes(server());
        standin::installMallRoutes(server());
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        TimeUtils::clock = nullptr;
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
        Firm::priceLevelList = promoteLevels();
        firmFormat().decimalTotal = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalDiscount = 2;
        TimeUtils::clock = [] { return kPromoteNow; };
        m_standin->signIn();
        server().clearRequests();
    }
    void cleanup() {
        m_dialogs.reset();
        firmFormat().currencyStyle = 0;
    }

    // ---- list texts ----

    void listTexts() {
        CouponListData c;
        c.stock = 7;
        c.tpCount = 3;
        QCOMPARE(PromoteText::couponRow(c)["grant_count"], Json(10));
        QCOMPARE(PromoteText::couponRow(CouponListData{})["grant_count"], Json(0)); // the int column shows 0 as ""
        QCOMPARE(PromoteText::shareGoodsIds(Json("12,x,15")), (QList<qint64>{12, 0, 15}));
        QCOMPARE(PromoteText::shareGoodsIds(Json()), (QList<qint64>{0}));
        QCOMPARE(shareTypeText(7), QStringLiteral("其他"));
        QCOMPARE(PromoteText::goodsScope(Json(2)), QStringLiteral("部分不参与"));
        QCOMPARE(PromoteText::goodsScope(Json(0)), QStringLiteral("全部"));
        QCOMPARE(PromoteText::status(Json(0)), QStringLiteral("停用"));
        QCOMPARE(PromoteText::status(Json(1)), QStringLiteral("启用"));
        QCOMPARE(PromoteText::repeat(Json("每周"), Json("1,3")), QStringLiteral("每周 1,3"));
        QCOMPARE(PromoteText::repeat(Json("每天"), Json()), QStringLiteral("每天 "));
    }

    // ---- coupon ----

    void couponDefaults() {
        const CouponEdit e = CouponEdit::open(CouponListData{});
        QCOMPARE(e.rec.name, QStringLiteral("满减券"));
        QCOMPARE(e.rec.tpLimit, 1);
        QCOMPARE(*e.begin, kPromoteNow);
        QCOMPARE(*e.end, kPromoteNow.addDays(30));
        QCOMPARE(e.grantText(), QStringLiteral("0"));
        QVERIFY(!e.rec.reach && !e.rec.reduce);
    }

    void couponGrant_data() {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qint64>("stock");
        QTest::newRow("50 of which 12 taken") << "50" << false << qint64(38);
        QTest::newRow("exactly those taken") << "12" << false << qint64(0);
        QTest::newRow("below those taken") << "10" << true << qint64(5);
        QTest::newRow("erased counts 0, below") << "" << true << qint64(5);
    }
    void couponGrant() {
        QFETCH(QString, entered);
        QFETCH(bool, refused);
        QFETCH(qint64, stock);
        CouponListData c;
        c.stock = 5;
        c.tpCount = 12;
        CouponEdit e = CouponEdit::open(c);
        QCOMPARE(e.grantText(), QStringLiteral("17"));
        QCOMPARE(e.setGrant(entered).has_value(), refused);
        QCOMPARE(e.rec.stock, stock);
    }

    void couponChecks_data() {
        QTest::addColumn<qint64>("scope");
        QTest::addColumn<int>("goods");
        QTest::addColumn<bool>("reach");
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<QString>("problem");
        QTest::newRow("scope without goods, before amounts") << qint64(1) << 0 << false << false << "商品不能为空！";
        QTest::newRow("1000 goods") << qint64(1) << 1000 << false << false << "商品限定不能超过999个";
        QTest::newRow("999 goods, no threshold") << qint64(1) << 999 << false << true << "满多少元不能为空！";
        QTest::newRow("no reduction") << qint64(0) << 0 << true << false << "减多少元不能为空！";
        QTest::newRow("complete") << qint64(0) << 0 << true << true << "";
    }
    void couponChecks() {
        QFETCH(qint64, scope);
        QFETCH(int, goods);
        QFETCH(bool, reach);
        QFETCH(bool, reduce);
        QFETCH(QString, problem);
        CouponListData c;
        c.selectGoodsType = scope;
        CouponEdit e = CouponEdit::open(c);
        e.goodsIds = promoteIds(goods);
        if (reach)
            e.setReach(QString()); // typed and erased: 0 passes
        if (reduce)
            e.setReduce(QStringLiteral("5"));
        QCOMPARE(e.saveProblem().value_or(QString()), problem);
    }

    void couponMoneyIsExact() {
        CouponEdit e = CouponEdit::open(CouponListData{});
        e.setReach(QStringLiteral("100.005"));
        e.setReduce(QStringLiteral("0.125"));
        QCOMPARE(*e.rec.reach, 100.01);
        QCOMPARE(*e.rec.reduce, 0.13);
        // A reduction is never negative: a signed text is no amount, and the save refuses it.
        e.setReduce(QStringLiteral("-0.125"));
        QVERIFY(!e.rec.reduce);
        QCOMPARE(e.saveProblem().value_or(QString()), QStringLiteral("减多少元不能为空！"));
    }

    // A firm whose style writes "," as the decimal mark: amounts, factors and prices typed with
    // it keep their value; "." (the group mark there) in a decimal's place reads as no number.
    void commaDecimalFirm() {
        firmFormat().currencyStyle = 3;
        CouponEdit c = CouponEdit::open(CouponListData{});
        c.setReach(QStringLiteral("1.234,5"));
        c.setReduce(QStringLiteral("0,8"));
        QCOMPARE(*c.rec.reach, 1234.5);
        QCOMPARE(*c.rec.reduce, 0.8);
        QCOMPARE(PromoteMoney::show(c.rec.reduce, 2), QStringLiteral("0,8"));
        c.setReduce(QStringLiteral("0.8"));
        QVERIFY(!c.rec.reduce);
        QCOMPARE(PromoteMoney::parse(QStringLiteral("0,75"), 2), std::optional<double>(0.75));
        QCOMPARE(PromoteMoney::parse(QString(), 2), std::optional<double>(0.0));
        firmFormat().currencyStyle = 0;
    }

    void couponPeriodAndSave() {
        // The first to the last day of a month, then a new coupon saved with scope 0.
        CouponEdit e = CouponEdit::open(CouponListData{});
        e.pickBegin(QDate(2026, 2, 1));
        e.pickEnd(QDate(2026, 2, 28));
        e.goodsIds = {4, 5};
        e.setReach(QStringLiteral("100"));
        e.setReduce(QStringLiteral("10"));
        e.rec.selectGoodsType = 0;
        e.complete();
        const Json body = e.body();
        QCOMPARE(body["coupon"]["begin_date"], Json("2026-02-01 00:00:00"));
        QCOMPARE(body["coupon"]["end_date"], Json("2026-02-28 23:59:59"));
        QCOMPARE(body["goods_id_list"], Json::array());
        QVERIFY(body["id"].is_null());
        const auto answer = testenv::wait(PromoteModel::save(QStringLiteral("mall/coupon/info"), e.isNew(), body));
        QVERIFY(answer.accepted);
        QCOMPARE(server().requestsTo(QStringLiteral("mall/coupon/info")).last().method, QStringLiteral("POST"));
        QCOMPARE(rows("mall_coupon").size(), 1);

        e.clearPeriod();
        e.complete();
        QCOMPARE(*e.rec.beginDate, QStringLiteral("2026-03-14 00:00:00"));
        QCOMPARE(*e.rec.endDate, kPromoteNow.addDays(10000).toString("yyyy-MM-dd") + QStringLiteral(" 23:59:59"));
    }

    void couponScopeSendsIdsAndPut() {
        rows("mall_coupon") = {Json{{"id", 8}, {"name", "券"}, {"select_goods_type", 1}, {"goods_id_list", {3, 4}},
                                    {"stock", 0}, {"tp_count", 12}}};
        CouponListData c;
        c.id = 8;
        c.selectGoodsType = 1;
        c.tpCount = 12;
        CouponEdit e = CouponEdit::open(c);
        QVERIFY(e.needsGoodsIds());
        e.goodsIds = testenv::wait(PromoteModel::loadIdList(QStringLiteral("coupon"), 8));
        QCOMPARE(e.goodsIds, (QList<qint64>{3, 4}));
        QVERIFY(!e.setGrant(QStringLiteral("50")));
        e.setReach(QStringLiteral("1"));
        e.setReduce(QStringLiteral("1"));
        e.complete();
        QVERIFY(testenv::wait(PromoteModel::save(QStringLiteral("mall/coupon/info"), e.isNew(), e.body())).accepted);
        const Json body = lastBody(QStringLiteral("mall/coupon/info"));
        QCOMPARE(body["goods_id_list"], Json({3, 4}));
        QCOMPARE(body["coupon"]["stock"], Json(38));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/coupon/info")).last().method, QStringLiteral("PUT"));
    }

    // ---- points ----

    void pointsLoadAndType() {
        PointsInfoData r;
        r.bonusType = QStringLiteral("d");
        r.bonusTotal = 3;
        r.bonusPoints = 10;
        r.expireMonth = 0;
        r.payRate = 0.2;
        r.tpList = QStringLiteral("3,1");
        r.selectGoodsType = 2;
        PointsEdit e;
        e.load(r, promoteLevels());
        QCOMPARE(e.orderTotal, QStringLiteral("3"));
        QCOMPARE(e.orderPoints, QStringLiteral("10"));
        QVERIFY(e.amountTotal.isEmpty() && e.amountPoints.isEmpty());
        QVERIFY(e.foreverTicked() && !e.monthsTicked());
        QCOMPARE(e.months, QStringLiteral("12"));
        QCOMPARE(e.rate, QStringLiteral("20"));
        QCOMPARE(e.customers.names(), QStringLiteral("VIP,  零售价"));
        // Typing in the per-amount pair switches the type; the save reads that pair.
        e.amountTotal = QStringLiteral("100");
        e.amountPoints = QStringLiteral("2");
        e.chooseType(QStringLiteral("y"));
        e.tickMonths();
        QCOMPARE(e.rec.expireMonth, 12);
        e.rate = QStringLiteral("15");
        e.readFields();
        QCOMPARE(e.rec.bonusTotal, 100);
        QCOMPARE(e.rec.bonusPoints, 2);
        QCOMPARE(*e.rec.payRate, 0.15);
        e.setMonths(QStringLiteral("0"));
        QVERIFY(e.foreverTicked());
        PointsInfoData again;
        again.payRate = 0.15;
        PointsEdit back;
        back.load(again, {});
        QCOMPARE(back.rate, QStringLiteral("15"));
    }

    void pointsUnitAndGoodsLimit() {
        QCOMPARE(PointsEdit::payUnit(QStringLiteral("zh_CN"), QStringLiteral("$")), QStringLiteral("元"));
        QCOMPARE(PointsEdit::payUnit(QStringLiteral("en"), QStringLiteral("$")), QStringLiteral("$"));
        PointsEdit e;
        e.goodsIds = promoteIds(1000);
        e.rec.selectGoodsType = 0;
        QVERIFY(!e.saveProblem());
        QCOMPARE(e.body()["goods_id_list"], Json::array());
        e.rec.selectGoodsType = 1;
        QCOMPARE(e.saveProblem().value_or(QString()), QStringLiteral("货品不能超过999个"));
    }

    void pointsRoundTrip() {
        PointsEdit e;
        e.rec.selectGoodsType = 2;
        e.rec.status = 1;
        e.rec.bonusType = QStringLiteral("d");
        e.orderTotal = QStringLiteral("3");
        e.orderPoints = QStringLiteral("10");
        e.goodsIds = {4, 5, 6, 7};
        e.readFields();
        QVERIFY(testenv::wait(PromoteModel::save(QStringLiteral("mall/points/config"), true, e.body())).accepted);
        const auto loaded = testenv::wait(PromoteModel::loadPointsConfig());
        QVERIFY(loaded);
        QCOMPARE(loaded->bonusTotal, 3);
        QCOMPARE(testenv::wait(PromoteModel::loadIdList(QStringLiteral("points"), std::nullopt)),
                 (QList<qint64>{4, 5, 6, 7}));
    }

    // ---- limited-time discount ----

    void limitChecks_data() {
        QTest::addColumn<qint64>("scope");
        QTest::addColumn<int>("goods");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("problem");
        QTest::newRow("scope without goods first") << qint64(1) << 0 << "" << "" << "货品不能为空！";
        QTest::newRow("blank name") << qint64(0) << 0 << "  " << "0.8" << "活动名称不能为空!";
        QTest::newRow("1000 kept ids with scope 0") << qint64(0) << 1000 << "春" << "0.8" << "货品不能超过999个";
        QTest::newRow("no rate") << qint64(0) << 0 << "春" << "" << "底部活动折扣不能为空";
        QTest::newRow("rate 1 is no rate") << qint64(0) << 0 << "春" << "1" << "底部活动折扣不能为空";
        QTest::newRow("complete") << qint64(2) << 3 << "春" << "0.8" << "";
    }
    void limitChecks() {
        QFETCH(qint64, scope);
        QFETCH(int, goods);
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(QString, problem);
        LimitEdit e;
        e.initLevels(promoteLevels());
        e.rec.selectGoodsType = scope;
        e.goodsIds = promoteIds(goods);
        e.rec.name = name;
        e.setRate(0, rate);
        std::optional<QString> p = e.saveProblem();
        if (!p)
            p = e.complete();
        QCOMPARE(p.value_or(QString()), problem);
    }

    void limitRatesAndLevels() {
        LimitInfoData r = LimitEdit::initialRecord();
        r.id = 4;
        r.name = QStringLiteral("春");
        r.dayBeginTime = QStringLiteral("00:00:00");
        r.dayEndTime = QStringLiteral("23:59:00");
        r.beginDate = QStringLiteral("2026-01-02 00:00:00");
        r.endDate = QStringLiteral("2026-01-09 23:59:59");
        r.tpList = QStringLiteral("2,77");
        LimitInfoDataDiscount cost{0.5, 9, QStringLiteral("成本价")}, gone{0.6, 77, QStringLiteral("旧")},
            vip{0.75, 3, QStringLiteral("VIP")};
        r.discount = QList<std::optional<LimitInfoDataDiscount>>{cost, gone, vip, std::nullopt};
        LimitEdit e;
        e.load(r, promoteLevels());
        QCOMPARE(e.rates.size(), 3); // the purchase level has no row
        QCOMPARE(e.rateText(0), QString());
        QCOMPARE(e.rateText(2), QStringLiteral("0.75"));
        QVERIFY(e.window.wholeDay);
        QCOMPARE(e.window.shown(), QStringLiteral("不限"));
        QCOMPARE(e.customers.names(), QStringLiteral("批发价")); // the unknown id is skipped
        e.setRate(0, QStringLiteral("0.8"));
        e.setRate(1, QStringLiteral("1"));
        QVERIFY(!e.complete());
        const Json sent = e.body()["limit"]["discount"];
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[0]["level_id"], Json(1));
        QCOMPARE(sent[0]["discount"], Json(0.8));
        QCOMPARE(sent[1]["level_id"], Json(3));
        QCOMPARE(e.rec.dayBeginTime, QStringLiteral("00:00:00"));
        QCOMPARE(e.rec.dayEndTime, QStringLiteral("23:59:59"));
        QCOMPARE(e.rec.beginDate, QStringLiteral("2026-01-02 00:00:00"));
    }

    void dayWindow() {
        PromoteDayWindow w;
        QCOMPARE(w.pickerStart(), QTime(9, 0));
        QCOMPARE(w.pickerEnd(), QTime(18, 0));
        w.pick(QTime(0, 0), QTime(23, 59));
        QVERIFY(w.wholeDay);
        QCOMPARE(w.beginSent(), QStringLiteral("00:00:00"));
        QCOMPARE(w.endSent(), QStringLiteral("23:59:59"));
        w.pick(QTime(8, 5), QTime(20, 30));
        QVERIFY(!w.wholeDay);
        QCOMPARE(w.beginSent(), QStringLiteral("08:05:00"));
        QCOMPARE(w.endSent(), QStringLiteral("20:30:00"));
        QVERIFY(w.shown().contains(QStringLiteral("至")));
    }

    void repeatDays() {
        LimitEdit e;
        e.chooseRepeat(1, std::nullopt);
        QCOMPARE(e.rec.repeatType, QStringLiteral("每周"));
        QCOMPARE(e.rec.repeatDays, QString());
        e.chooseRepeat(2, QStringList{"31", "1", "15"});
        QCOMPARE(e.rec.repeatDays, QStringLiteral("1,15,31"));
        e.chooseRepeat(0, std::nullopt);
        QCOMPARE(e.rec.repeatType, QStringLiteral("每天"));
        QCOMPARE(e.rec.repeatDays, QString());
        QCOMPARE(PromoteRepeat::days(1).size(), 7);
        QCOMPARE(PromoteRepeat::days(1).first().value, QStringLiteral("0"));
        QCOMPARE(PromoteRepeat::days(2).size(), 31);
        QCOMPARE(PromoteRepeat::marked(QStringLiteral("1,15"), 2), (QList<int>{0, 14}));
        // The special-price row keeps its days when the sheet is dismissed.
        SpecialEdit s;
        s.rec.repeatDays = QStringLiteral("1,15");
        s.chooseRepeat(2, std::nullopt);
        QCOMPARE(s.rec.repeatDays, QStringLiteral("1,15"));
        s.chooseRepeat(0, std::nullopt);
        QCOMPARE(s.rec.repeatDays, QString());
    }

    void limitPostThenPut() {
        LimitEdit e;
        e.initLevels(promoteLevels());
        e.rec.name = QStringLiteral("春");
        e.setRate(1, QStringLiteral("0.9"));
        e.rec.selectGoodsType = 1;
        e.goodsIds = {5, 6};
        QVERIFY(!e.saveProblem());
        QVERIFY(!e.complete());
        auto answer = testenv::wait(PromoteModel::save(QStringLiteral("mall/limit/info"), !e.rec.id, e.body()));
        QVERIFY(answer.accepted);
        QVERIFY(answer.record);
        e.rec.id = answer.record;
        QCOMPARE(server().requestsTo(QStringLiteral("mall/limit/info")).last().method, QStringLiteral("POST"));
        QCOMPARE(testenv::wait(PromoteModel::loadIdList(QStringLiteral("limit"), *answer.record)), (QList<qint64>{5, 6}));
        const auto loaded = testenv::wait(PromoteModel::loadLimitInfo(*answer.record));
        QVERIFY(loaded);
        QCOMPARE(loaded->name, QStringLiteral("春"));
        e.rec.selectGoodsType = 0; // the ids stay kept but are not sent
        answer = testenv::wait(PromoteModel::save(QStringLiteral("mall/limit/info"), !e.rec.id, e.body()));
        QVERIFY(answer.accepted);
        QCOMPARE(server().requestsTo(QStringLiteral("mall/limit/info")).last().method, QStringLiteral("PUT"));
        QCOMPARE(lastBody(QStringLiteral("mall/limit/info"))["goods_id_list"], Json::array());
        QCOMPARE(e.goodsIds.size(), 2);
    }

    // ---- spend threshold ----

    void reachChecks() {
        ReachEdit e;
        QCOMPARE(e.saveProblem().value_or(QString()), QStringLiteral("没有设置任何满减方式，不能保存"));
        e.addStep();
        e.addStep();
        e.setReach(0, QStringLiteral("100"));
        e.setReduce(0, QStringLiteral("10"));
        e.setReach(1, QStringLiteral("200"));
        QCOMPARE(e.saveProblem().value_or(QString()), QStringLiteral("第2种满减方式输入不完整！\n不能保存"));
        e.setReduce(1, QString()); // erased: 0, complete
        QVERIFY(!e.saveProblem());
        QCOMPARE(*e.rec.reach[1].reduce, 0.0);
        e.setReachType(1, false);
        e.setReduceType(1, false);
        QCOMPARE(e.reachLabel(1), QStringLiteral("满多少件"));
        QCOMPARE(e.reduceLabel(1), QStringLiteral("打几折"));
        QCOMPARE(e.reduceHint(1), QStringLiteral("示例：输入8代表8折"));
        QCOMPARE(e.reachLabel(0), QStringLiteral("满多少元"));
        e.rec.selectGoodsType = 1;
        e.goodsIds = promoteIds(1000);
        QCOMPARE(e.saveProblem().value_or(QString()), QStringLiteral("货品不能超过999个"));
        e.rec.selectGoodsType = 0;
        QVERIFY(!e.saveProblem());
        e.complete();
        const Json body = e.body();
        QCOMPARE(body["goods_id_list"], Json::array());
        QCOMPARE(body["reach"]["reach"][1]["reach_type"], Json("j"));
        QCOMPARE(body["reach"]["reach"][1]["reduce_type"], Json("d"));
        QCOMPARE(body["reach"]["begin_date"], Json("2026-03-14 00:00:00"));
        QCOMPARE(body["reach"]["end_date"], Json("2026-04-13 23:59:59"));
        QVERIFY(testenv::wait(PromoteModel::save(QStringLiteral("mall/reach/info"), true, body)).accepted);
    }

    // ---- special price ----

    void specialEntries() {
        SpecialEdit e;
        e.appendGoods({8, 9});
        e.appendGoods({7, 8});
        QCOMPARE(e.goodsIds(), (QList<qint64>{7, 8, 9}));
        SpecialGoodsData g;
        g.id = 7;
        g.priceList = {SpecialGoodsDataPriceList{10.0, 1, QStringLiteral("红"), 9.5},
                       SpecialGoodsDataPriceList{10.0, 2, QStringLiteral("蓝"), std::nullopt}};
        e.takeGoods({7}, {g});
        QCOMPARE(e.priceText(7, 1), QStringLiteral("9.5"));
        QCOMPARE(e.priceText(7, 2), QString());
        e.rec.name = QStringLiteral("特");
        QVERIFY(!e.saveProblem());
        QCOMPARE(e.complete().value_or(QString()), QStringLiteral("有商品没有设置特价。请设置后保存"));
        e.setPrice(7, 2, QStringLiteral("-1"));
        QCOMPARE(e.complete().value_or(QString()), QStringLiteral("有商品没有设置特价。请设置后保存"));
        e.setPrice(7, 2, QString());
        QVERIFY(e.complete());
        e.setPrice(7, 2, QStringLiteral("8.255"));
        QVERIFY(!e.complete());
        QCOMPARE(e.body()["goods_list"][1]["price"], Json(8.26));
        // A reload keeps what was typed.
        e.takeGoods({7}, {g});
        QCOMPARE(e.priceText(7, 2), QStringLiteral("8.26"));
        QCOMPARE(e.unloadedIds(), (QList<qint64>{8, 9}));
        e.removeGoods(7);
        QVERIFY(e.entries.isEmpty());
        QCOMPARE(e.goodsIds(), (QList<qint64>{8, 9}));
        e.clearGoods();
        QVERIFY(e.goodsIds().isEmpty());
        QCOMPARE(e.saveProblem().value_or(QString()), QStringLiteral("货品不能为空！"));
        e.appendGoods(promoteIds(1000));
        QCOMPARE(e.saveProblem().value_or(QString()), QStringLiteral("货品不能超过999个"));
    }

    // A promotion of 45 goods × 2 specifications saved after one page was shown keeps all
    // 90 prices: the remaining goods are loaded before the save.
    void specialSaveKeepsUnloadedPrices() {
        QList<Json> goods, prices;
        QList<qint64> ids;
        for (int i = 1; i <= 45; ++i) {
            goods << Json{{"id", i}, {"name", "货"}, {"code", "C"}, {"def_price", 10}, {"status", 1}};
            for (int spec = 1; spec <= 2; ++spec)
                prices << Json{{"goods_id", i}, {"price_level_id", 1}, {"promote_id", 3}, {"spec_id", spec},
                               {"spec_name", "规"}, {"price", 10}, {"special_price", 5 + spec}};
            ids << i;
        }
        rows("goods") = goods;
        rows("mall_special_price") = prices;
        Json idArray = Json::array();
        for (qint64 id : ids)
            idArray.push_back(id);
        rows("mall_special") = {Json{{"id", 3}, {"name", "特"}, {"status", 1}, {"goods_id_list", idArray},
                                     {"begin_date", "2026-01-01 00:00:00"}, {"end_date", "2026-01-31 23:59:59"}}};
        const auto record = testenv::wait(PromoteModel::loadSpecialInfo(3));
        QVERIFY(record);
        SpecialEdit e;
        e.load(*record, promoteLevels());
        QCOMPARE(e.goodsIds().size(), 45);
        const QList<qint64> first = ids.mid(0, 20);
        const auto page = testenv::wait(PromoteModel::loadSpecialGoods(1, first, 3));
        QVERIFY(page);
        e.takeGoods(first, *page);
        QCOMPARE(e.entries.size(), 40);
        const auto rest = testenv::wait(PromoteModel::loadSpecialGoods(1, e.unloadedIds(), 3, 10));
        QVERIFY(rest);
        QCOMPARE(server().requestsTo(QStringLiteral("mall/special/raw_goods_list")).size(), 1 + 3);
        e.takeGoods(e.unloadedIds(), *rest);
        QVERIFY(e.unloadedIds().isEmpty());
        QVERIFY(!e.saveProblem());
        QVERIFY(!e.complete());
        QVERIFY(testenv::wait(PromoteModel::save(QStringLiteral("mall/special/info"), false, e.body())).accepted);
        QCOMPARE(lastBody(QStringLiteral("mall/special/info"))["goods_list"].size(), size_t(90));
        QCOMPARE(rows("mall_special_price").size(), 90);
        // Dropping a goods removes its stored prices at the next save.
        e.removeGoods(45);
        QVERIFY(!e.complete());
        QVERIFY(testenv::wait(PromoteModel::save(QStringLiteral("mall/special/info"), false, e.body())).accepted);
        QCOMPARE(rows("mall_special_price").size(), 88);
    }

    void specialRefusedSaveAndFailedLoad() {
        standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("mall/special/raw_goods_list"), -1,
                              QStringLiteral("scripted"));
        QVERIFY(!testenv::wait(PromoteModel::loadSpecialGoods(1, {1, 2}, std::nullopt)));
        standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("mall/limit/info"), 2,
                              QStringLiteral("scripted"));
        const auto answer = testenv::wait(PromoteModel::save(QStringLiteral("mall/limit/info"), true, Json::object()));
        QVERIFY(!answer.accepted);
    }
};

QTEST_GUILESS_MAIN(TstMallPromote)

#include "tst_mall_promote.moc"

} // namespace tst_mall_promote
