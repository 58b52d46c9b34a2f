// labels: integration
// The goods filter record (its stored form and how a stored filter is read back) and the
// filter panel's values: opening from the record, applying, clearing, remembering and
// resetting, and that nothing reaches the record before the panel holds it.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_filter_state.h"
#include "model/goods/goods_list_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_base_data_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/sp_util.h"

#include <QCoroTimer>
#include <QTimer>
#include <QtTest>

namespace tst_goods_list_filter {

using Json = nlohmann::ordered_json;

namespace {
const QString kKey = QString::fromLatin1(GoodsListDrawerData::kGoodsListKey);

PriceLevelData level(qint64 id, const char *name) {
    PriceLevelData l;
    l.id = id;
    l.name = QString::fromUtf8(name);
    l.type = QStringLiteral("S");
    return l;
}

AttrPackageData group(qint64 type, const char *name, QList<qint64> values, QList<qint64> chosen = {}) {
    AttrPackageData g;
    g.typeId = type;
    g.typeName = QString::fromUtf8(name);
    for (qint64 v : values) {
        AttrPackageDataAttrList a;
        a.id = v;
        a.name = QStringLiteral("值%1").arg(v);
        a.select = chosen.contains(v);
        g.attrList << a;
    }
    return g;
}

GoodsListFilterState::AttrLoader fixedGroups(QList<AttrPackageData> groups) {
    return [groups]() -> QCoro::Task<QList<AttrPackageData>> { co_return groups; };
}
} // namespace

class TstGoodsListFilter : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_prefs.reset();
    }
    void init() {
        Firm::priceLevelList = {level(1, "零售价"), level(2, "批发价")};
        SpUtil::remove(kKey);
    }

    void defaultsInOrder() {
        QCOMPARE(QString::fromStdString(GoodsListDrawerData().toJson().dump()),
                 QStringLiteral(R"({"price_map":{},"min_stock":"","max_stock":"","status":2,"attr_list":[],)"
                                R"("beg_date":"","end_date":"","on_shelves":2})"));
    }

    void roundTrip() {
        GoodsListDrawerData r;
        r.priceMap = {{QStringLiteral("2"), {QStringLiteral("5"), QString()}}};
        r.minStock = QStringLiteral("1.5");
        r.status = 0;
        r.onShelves = 1;
        r.attrList = {group(5, "品牌", {3}, {3})};
        r.begDate = QDateTime(QDate(2026, 3, 1), QTime());
        r.endDate = QDateTime(QDate(2026, 3, 31), QTime());
        SpUtil::putObject(kKey, r.toJson());
        m_prefs->reopen();
        const GoodsListDrawerData back = GoodsListDrawerData::load(kKey);
        QCOMPARE(QString::fromStdString(back.toJson().dump()), QString::fromStdString(r.toJson().dump()));
        QCOMPARE(back.begDate->date(), QDate(2026, 3, 1));
        QCOMPARE(back.endDate->date(), QDate(2026, 3, 31));
        QCOMPARE(back.attrList.value(0).attrList.value(0).select, true);
    }

    // A stored filter that cannot be read is no stored filter; missing keys take defaults.
    void storedForms_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        const QString defaults = GoodsListDrawerData().toJson().dump().c_str();
        QTest::newRow("unreadable status: the default record")
            << R"({"min_stock":"3","status":"停用"})" << defaults;
        QTest::newRow("a list where the prices go: the default record") << R"({"price_map":[],"status":1})" << defaults;
        QTest::newRow("no on_shelves: 2, the rest kept")
            << R"({"min_stock":"3","status":1})"
            << R"({"price_map":{},"min_stock":"3","max_stock":"","status":1,"attr_list":[],"beg_date":"","end_date":"","on_shelves":2})";
    }
    void storedForms() {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        SpUtil::putObject(kKey, Json::parse(stored.toStdString()));
        QCOMPARE(QString::fromStdString(GoodsListDrawerData::load(kKey).toJson().dump()), read);
    }

    void openAndApply() {
        auto record = std::make_shared<GoodsListDrawerData>();
        record->priceMap = {{QStringLiteral("9"), {QStringLiteral("1"), QStringLiteral("2")}}}; // a deleted level
        record->attrList = {group(5, "品牌", {3}, {3}), group(8, "旧属性", {40}, {40})};
        record->status = 1;
        GoodsListFilterState state(record, kKey);
        state.attrLoader = fixedGroups({group(5, "品牌", {3, 4}), group(6, "产地", {7})});
        testenv::wait(state.initFilter());
        QVERIFY(state.ready());
        auto &v = state.values;
        QCOMPARE(v.priceRows.size(), 2);
        QCOMPARE(v.priceRows[1].levelId, QStringLiteral("2"));
        QCOMPARE(v.status, 1);
        QCOMPARE(v.attrGroups[0].attrList[0].select, true);
        QCOMPARE(v.attrGroups[0].attrList[1].select, false);
        // Until the next apply the stored entry of the deleted level stays.
        QCOMPARE(record->priceMap.size(), 1);

        v.priceRows[1].min = QStringLiteral("10"); // one bound only
        state.toggleAttr(1, 0);
        QVERIFY(state.doFilter());
        const Json json = record->toJson();
        QCOMPARE(QString::fromStdString(json["price_map"].dump()), QStringLiteral(R"({"2":{"min":"10","max":""}})"));
        QCOMPARE(record->attrList.size(), 2);
        QCOMPARE(record->attrList[0].typeId, std::optional<qint64>(5));
        QCOMPARE(record->attrList[0].attrList.size(), 1);
        QCOMPARE(record->attrList[1].typeId, std::optional<qint64>(6));
        QVERIFY(!SpUtil::getObject(kKey)); // a query stores nothing

        GoodsListModel model;
        model.drawerData = record;
        Json query = Json::object();
        model.buildQueryParams(query);
        QCOMPARE(QString::fromStdString(query.value("attr_dict", std::string())), QStringLiteral(R"({"5":[3],"6":[7]})"));
    }

    void rememberAndReset() {
        auto record = std::make_shared<GoodsListDrawerData>();
        GoodsListFilterState state(record, kKey);
        state.attrLoader = fixedGroups({group(5, "品牌", {3})});
        testenv::wait(state.initFilter());
        state.values.maxStock = QStringLiteral("20");
        state.values.begDate = QDateTime(QDate(2026, 5, 2), QTime());
        state.values.onShelves = 0;
        QVERIFY(state.remember());
        m_prefs->reopen();
        const GoodsListDrawerData stored = GoodsListDrawerData::load(kKey);
        QCOMPARE(stored.maxStock, QStringLiteral("20"));
        QCOMPARE(stored.onShelves, 0);
        QCOMPARE(stored.begDate->date(), QDate(2026, 5, 2));

        QVERIFY(state.reset());
        QCOMPARE(QString::fromStdString(record->toJson().dump()), QString::fromStdString(GoodsListDrawerData().toJson().dump()));
        QVERIFY(!SpUtil::getObject(kKey));
        QCOMPARE(state.values.priceRows.size(), 2);
        QVERIFY(state.values.priceRows[0].min.isEmpty());
    }

    // Before the groups have arrived, or after the panel closed, no click writes anything.
    void nothingBeforeFilled() {
        auto record = std::make_shared<GoodsListDrawerData>();
        record->minStock = QStringLiteral("5");
        SpUtil::putObject(kKey, record->toJson());
        GoodsListFilterState state(record, kKey);
        state.attrLoader = []() -> QCoro::Task<QList<AttrPackageData>> {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(40);
            co_await timer;
            co_return QList<AttrPackageData>{group(5, "品牌", {3})};
        };
        auto opening = state.initFilter();
        QVERIFY(!state.ready());
        QVERIFY(!state.doFilter());
        QVERIFY(!state.remember());
        QVERIFY(!state.reset());
        QCOMPARE(record->minStock, QStringLiteral("5"));
        QCOMPARE(GoodsListDrawerData::load(kKey).minStock, QStringLiteral("5"));
        state.close();
        testenv::wait(std::move(opening));
        QVERIFY(!state.ready());
        QVERIFY(state.values.priceRows.isEmpty());
        QCOMPARE(record->minStock, QStringLiteral("5"));
    }

    // The groups from the service's package, end to end.
    void groupsFromTheService() {
        testenv::StandinFixture standin;
        standin::installBaseDataRoutes(standin.server());
        standin.signIn();
        standin.server().store().collection("attr_type").rows = {Json{{"id", 5}, {"name", "品牌"}, {"multi", false}}};
        standin.server().store().collection("attr").rows = {Json{{"id", 3}, {"name", "甲"}, {"type_id", 5}, {"sort_id", 1}},
                                                            Json{{"id", 4}, {"name", "乙"}, {"type_id", 5}, {"sort_id", 2}}};
        auto record = std::make_shared<GoodsListDrawerData>();
        record->attrList = {group(5, "品牌", {4}, {4})};
        GoodsListFilterState state(record, kKey);
        testenv::wait(state.initFilter());
        QCOMPARE(standin.server().requestsTo("base/attr/package").size(), 1);
        QCOMPARE(state.values.attrGroups.size(), 1);
        QCOMPARE(state.values.attrGroups[0].attrList.size(), 2);
        QCOMPARE(state.values.attrGroups[0].attrList[1].select, true);
        QCOMPARE(state.values.attrGroups[0].attrList[0].select, false);
    }
};

QTEST_GUILESS_MAIN(TstGoodsListFilter)

#include "tst_goods_list_filter.moc"

} // namespace tst_goods_list_filter
