// labels: integration
// The goods editor's sections and pickers without their screens: the opening stock kept in
// step with the record, the multi-package price fill, the unit page and the spec picker with
// their stock checks, colours and sizes with the removal guard, and the attribute picker.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/goods_sku_rules.h"
#include "model/grid_editor_controller.h"
#include "model/stock/init_goods_stock_rules.h"
#include "model/goods/select_attr_sheet_state.h"
#include "model/goods/select_sku_sheet_state.h"
#include "model/goods/select_spec_state.h"
#include "model/goods/select_unit_page_state.h"
#include "model/goods/select_unit_rules.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "standin_stock_routes.h"
#include "test_env.h"
#include "util/pub_function.h"
#include "util/state_notify.h"

#include <QScopeGuard>
#include <QtTest>
#include <limits>

namespace tst_goods_editor_sections {

using Json = nlohmann::ordered_json;

namespace {
UnitDataSpecList sectionSpec(qint64 id, const QString &name, double rate, bool select = true) {
    UnitDataSpecList s;
    s.id = id;
    s.name = name;
    s.unitRate = rate;
    s.select = select;
    return s;
}

UnitData sectionUnit(qint64 id, qint64 type, QList<UnitDataSpecList> specs, std::optional<qint64> defaultSpec = {}) {
    UnitData u;
    u.id = id;
    u.name = QStringLiteral("U%1").arg(id);
    u.unitType = type;
    u.specList = std::move(specs);
    u.defaultSpecId = defaultSpec ? defaultSpec : (u.specList.isEmpty() ? std::nullopt : u.specList.first().id);
    return u;
}

WhseData sectionWhse(qint64 id) {
    WhseData w;
    w.id = id;
    w.name = QStringLiteral("仓%1").arg(id);
    return w;
}

SkuGroupDataSkuList sectionSku(std::optional<qint64> id, const QString &name, std::optional<qint64> stdId = {}) {
    SkuGroupDataSkuList e;
    e.id = id;
    e.stdId = stdId;
    e.name = name;
    e.select = true;
    return e;
}
} // namespace

class TstGoodsEditorSections : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> sent(const QString &path) { return server().requestsTo(path); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }

    // One stocked spec, colour or size of goods 500.
    void seedStock(const char *key, qint64 id, double qty) {
        rows(QStringLiteral("stock_detail")) = {Json{{"goods_id", 500}, {key, id}, {"qty", qty}}};
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installStockRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_catalogue.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")));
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
        FirmDataConfig config;
        config.decimalQty = 2;
        config.decimalPrice = 2;
        config.colorTypeName = QStringLiteral("颜色");
        config.sizeTypeName = QStringLiteral("尺码");
        Firm::config = config;
        Firm::warehouseList = {sectionWhse(1)};
        m_standin->signIn();
        rows(QStringLiteral("stock_detail")).clear();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() { m_dialogs.reset(); }

    // ---- opening stock ----

    void singleFieldRecordsOneEntry() {
        GoodsInfoModel m;
        m.selectUnit = sectionUnit(3, 2, {sectionSpec(103, "500ml", 1), sectionSpec(104, "1L", 1, false)});
        GridEditorController c;
        c.buildStockData(m);
        QVERIFY(InitGoodsStock::singleMode(m));
        InitGoodsStock::singleChanged(m, c, QStringLiteral("5"));
        QCOMPARE(m.iniStockList.size(), 1);
        const GoodsInfoDataIniStock &e = m.iniStockList.first();
        QCOMPARE(e.whseId, std::optional<qint64>(1));
        QCOMPARE(e.specId, std::optional<qint64>(103));
        QCOMPARE(e.colorId, std::optional<qint64>(0));
        QCOMPARE(e.sizeId, std::optional<qint64>(0));
        QCOMPARE(e.qty, 5.0);
        const GridCells *row = c.data.find(QStringLiteral("103,0,0"));
        QVERIFY(row);
        QCOMPARE(row->keys(), QList<QString>{QStringLiteral("1")});
        QCOMPARE(c.value(QStringLiteral("103,0,0"), QStringLiteral("1")), 5.0);
        QVERIFY(c.changed);
        // Typing again changes the entry, it adds none; a text that is no number keeps it.
        InitGoodsStock::singleChanged(m, c, QStringLiteral("7"));
        QCOMPARE(m.iniStockList.size(), 1);
        QCOMPARE(m.iniStockList.first().qty, 7.0);
        InitGoodsStock::singleChanged(m, c, QStringLiteral("x"));
        QCOMPARE(m.iniStockList.size(), 1);
        QCOMPARE(m.iniStockList.first().qty, 7.0);
        QCOMPARE(InitGoodsStock::singleText(m), QStringLiteral("7"));
    }

    // The single field records against the one spec the goods carries: the chosen one, or the
    // unit's default when none is chosen; never a first spec the goods does not have.
    void singleFieldUsesTheGoodsSpec_data() {
        QTest::addColumn<bool>("firstChosen");
        QTest::addColumn<bool>("secondChosen");
        QTest::addColumn<qint64>("spec");
        QTest::newRow("second chosen") << false << true << 104LL;
        QTest::newRow("none chosen, default second") << false << false << 104LL;
        QTest::newRow("first chosen") << true << false << 103LL;
    }
    void singleFieldUsesTheGoodsSpec() {
        QFETCH(bool, firstChosen);
        QFETCH(bool, secondChosen);
        QFETCH(qint64, spec);
        GoodsInfoModel m;
        m.selectUnit = sectionUnit(3, 3, {sectionSpec(103, "500ml", 1, firstChosen), sectionSpec(104, "1L", 2, secondChosen)},
                                   104);
        GridEditorController c;
        c.buildStockData(m);
        QVERIFY(InitGoodsStock::singleMode(m));
        InitGoodsStock::singleChanged(m, c, QStringLiteral("5"));
        QCOMPARE(m.iniStockList.size(), 1);
        QCOMPARE(m.iniStockList.first().specId, std::optional<qint64>(spec));
        const QString key = QStringLiteral("%1,0,0").arg(spec);
        QCOMPARE(c.value(key, QStringLiteral("1")), 5.0);
        const QString other = QStringLiteral("%1,0,0").arg(spec == 103 ? 104 : 103);
        QCOMPARE(c.value(other, QStringLiteral("1")), 0.0);
    }

    void summaryTotalCountsBaseQuantity() {
        Firm::warehouseList = {sectionWhse(1), sectionWhse(2)};
        GoodsInfoModel m;
        m.selectUnit = sectionUnit(4, 3, {sectionSpec(105, "支", 1), sectionSpec(106, "打", 12)});
        GridEditorController c;
        c.buildStockData(m);
        QVERIFY(!InitGoodsStock::singleMode(m));
        c.setValue(QStringLiteral("105,0,0"), QStringLiteral("1"), 3);
        QVERIFY(InitGoodsStock::gridChanged(m, c, QStringLiteral("1"), QStringLiteral("105,0,0"), QStringLiteral("3")));
        c.setValue(QStringLiteral("106,0,0"), QStringLiteral("2"), 2);
        QVERIFY(InitGoodsStock::gridChanged(m, c, QStringLiteral("2"), QStringLiteral("106,0,0"), QStringLiteral("2")));
        QCOMPARE(InitGoodsStock::total(m, c), 27.0);
        QCOMPARE(m.iniStockList.size(), 2);
        // Tenths add up exactly.
        c.data.clear();
        for (const char *row : {"105,0,0", "105,1,0", "105,2,0"})
            c.setValue(QString::fromLatin1(row), QStringLiteral("1"), 0.1);
        QCOMPARE(InitGoodsStock::total(m, c), 0.3);
    }

    // The kept total, told one row at a time, stays the whole count through a row's cells
    // changed, cleared, set to a quantity that is no number and back, and a row of no spec.
    void keptTotalIsTheWholeCount() {
        Firm::warehouseList = {sectionWhse(1), sectionWhse(2)};
        GoodsInfoModel m;
        m.selectUnit = sectionUnit(4, 3, {sectionSpec(105, "支", 1), sectionSpec(106, "打", 12)});
        GridEditorController c;
        c.buildStockData(m);
        c.setValue(QStringLiteral("105,0,0"), QStringLiteral("1"), 0.1);
        c.setValue(QStringLiteral("106,0,0"), QStringLiteral("2"), 2);
        InitGoodsStock::StockTotal kept;
        kept.recount(m, c);
        QCOMPARE(kept.value(), 24.1);
        struct Edit {
            const char *row, *column;
            double v;
        };
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const Edit edits[] = {{"105,0,0", "2", 0.1}, {"105,0,0", "1", 0.1}, {"106,0,0", "1", 0.7},
                              {"106,0,0", "2", 0},   {"107,0,0", "1", 5},   {"x", "1", 0.2},
                              {"105,0,0", "2", nan}, {"105,0,0", "2", 0.3}, {"106,0,0", "1", 0}};
        for (const Edit &e : edits) {
            c.setValue(QString::fromLatin1(e.row), QString::fromLatin1(e.column), e.v);
            kept.rowChanged(c, QString::fromLatin1(e.row));
            QCOMPARE(kept.value(), InitGoodsStock::total(m, c));
        }
        QCOMPARE(kept.value(), 5.6); // 0.1 + 0.3 + 5 + 0.2, exactly
        Firm::warehouseList.clear();
    }

    void gridCellKeepsEntries_data() {
        QTest::addColumn<bool>("hadEntry");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("changed");
        QTest::newRow("0 over an entry removes it") << true << "1" << "105,0,0" << "0" << 0 << true;
        QTest::newRow("0 where none was appends one") << false << "1" << "105,0,0" << "0" << 1 << true;
        QTest::newRow("a number replaces the quantity") << true << "1" << "105,0,0" << "4" << 1 << true;
        QTest::newRow("row key of two parts") << true << "1" << "105,0" << "4" << 1 << false;
        QTest::newRow("warehouse 0") << true << "0" << "105,0,0" << "4" << 1 << false;
    }
    void gridCellKeepsEntries() {
        QFETCH(bool, hadEntry);
        QFETCH(QString, column);
        QFETCH(QString, row);
        QFETCH(QString, text);
        QFETCH(int, entries);
        QFETCH(bool, changed);
        GoodsInfoModel m;
        m.goodsInfo.id = 77;
        m.selectUnit = sectionUnit(4, 3, {sectionSpec(105, "支", 1)});
        if (hadEntry) {
            GoodsInfoDataIniStock e;
            e.whseId = 1;
            e.specId = 105;
            e.colorId = 0;
            e.sizeId = 0;
            e.qty = 9;
            m.iniStockList << e;
        }
        GridEditorController c;
        QCOMPARE(InitGoodsStock::gridChanged(m, c, column, row, text), changed);
        QCOMPARE(m.iniStockList.size(), entries);
        QCOMPARE(c.changed, changed);
        if (entries == 1 && changed) {
            QCOMPARE(m.iniStockList.first().qty, strToDouble(text));
            if (!hadEntry)
                QCOMPARE(m.iniStockList.first().goodsId, std::optional<qint64>(77));
        }
    }

    void secondColourSwitchesToSummary() {
        GoodsInfoModel m;
        m.selectUnit = sectionUnit(3, 2, {sectionSpec(103, "500ml", 1)});
        m.setGoodsSku(SkuType::color, {sectionSku(1, "红色")});
        GridEditorController c;
        c.buildStockData(m);
        QVERIFY(InitGoodsStock::singleMode(m));
        InitGoodsStock::singleChanged(m, c, QStringLiteral("6"));
        c.changed = false;
        m.setGoodsSku(SkuType::color, {sectionSku(1, "红色"), sectionSku(2, "黑色")});
        InitGoodsStock::skuChanged(m, c);
        QVERIFY(!InitGoodsStock::singleMode(m));
        QVERIFY(c.changed);
        // The grid has both colours and keeps the quantity typed for the first.
        QCOMPARE(c.rows.size(), 3);
        QCOMPARE(c.value(QStringLiteral("103,1,0"), QStringLiteral("1")), 6.0);
        QCOMPARE(InitGoodsStock::total(m, c), 6.0);
    }

    // ---- unit and prices ----

    void multiPackageFill_data() {
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<double>>("prices"); // per spec, 0 where nothing was written
        QTest::newRow("2.5 at 1/6/12") << QList<double>{1, 6, 12} << 1 << "2.5" << QList<double>{2.5, 15, 30};
        QTest::newRow("0.1 at 3 is exactly 0.3") << QList<double>{1, 3} << 1 << "0.1" << QList<double>{0.1, 0.3};
        QTest::newRow("rounded half away to 2 places") << QList<double>{1, 3} << 1 << "0.335" << QList<double>{0.34, 1.01};
        QTest::newRow("second row fills nothing") << QList<double>{1, 6} << 2 << "2.5" << QList<double>{0, 0};
    }
    void multiPackageFill() {
        QFETCH(QList<double>, rates);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QList<double>, prices);
        GoodsInfoModel m;
        QList<UnitDataSpecList> specs;
        for (int i = 0; i < rates.size(); ++i)
            specs << sectionSpec(200 + i, QStringLiteral("s%1").arg(i), rates[i]);
        m.selectUnit = sectionUnit(9, 3, specs);
        GridEditorController c;
        QCOMPARE(SelectUnitRules::fillMultiPackage(m, c, QStringLiteral("2"), row, typed), row == 1);
        for (int i = 0; i < rates.size(); ++i)
            QCOMPARE(c.value(QString::number(200 + i), QStringLiteral("2")), prices[i]);
        // Another unit type never fills.
        m.selectUnit.unitType = 2;
        GridEditorController other;
        QVERIFY(!SelectUnitRules::fillMultiPackage(m, other, QStringLiteral("2"), 1, typed));
        QVERIFY(other.data.isEmpty());
    }

    void dualUnitAddsNoSpec() {
        QVERIFY(!testenv::wait(SelectUnitRules::mayAddSpec(1)));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("主副单位的双单位，不能添加更多单位。可在【单位规格】模块修改名称。")});
        QVERIFY(testenv::wait(SelectUnitRules::mayAddSpec(3)));
        QCOMPARE(m_dialogs->tips.size(), 1);
    }

    void specAnswer_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("changed");
        QTest::newRow("same name and rate") << true << "盒" << 10.0 << false;
        QTest::newRow("empty name") << true << "" << 12.0 << false;
        QTest::newRow("unsaved goods renamed") << false << "大盒" << 10.0 << true;
        QTest::newRow("saved goods, new rate") << true << "盒" << 12.0 << true;
    }
    void specAnswer() {
        QFETCH(bool, saved);
        QFETCH(QString, name);
        QFETCH(double, rate);
        QFETCH(bool, changed);
        GoodsInfoModel m;
        if (saved)
            m.goodsInfo.id = 500;
        m.selectUnit = sectionUnit(4, 3, {sectionSpec(105, "支", 1), sectionSpec(106, "盒", 10)});
        const Json answer{{"name", name.toStdString()}, {"unit_rate", rate}};
        QCOMPARE(SelectUnitRules::applySpecAnswer(m, 106, answer), changed);
        QCOMPARE(m.selectUnit.specList[1].name, changed ? name : QStringLiteral("盒"));
        QCOMPARE(m.selectUnit.specList[1].unitRate, changed ? rate : 10.0);
        if (saved && changed) {
            QTRY_COMPARE(sent(QStringLiteral("base/goods/spec")).size(), 1);
            const Json body = sent(QStringLiteral("base/goods/spec")).first().json();
            QCOMPARE(body.value("spec_id", Json()), Json(106));
        } else {
            QTest::qWait(50); // what must not come has had its time
            QCOMPARE(sent(QStringLiteral("base/goods/spec")).size(), 0);
        }
        QVERIFY(!SelectUnitRules::applySpecAnswer(m, 106, std::nullopt));
    }

    void levelDeleteAsksWithCancelDefault() {
        PriceLevelData level;
        level.id = 2;
        level.name = QStringLiteral("批发价");
        level.type = QStringLiteral("S");
        Firm::priceLevelList = {level};
        QVERIFY(!testenv::wait(SelectUnitRules::deleteLevel(level)));
        QCOMPARE(m_dialogs->confirmRequests.size(), 1);
        QVERIFY(!m_dialogs->confirmRequests.first().defOk);
        QVERIFY(m_dialogs->confirms.first().contains(QStringLiteral("【批发价】")));
        QCOMPARE(sent(QStringLiteral("base/price/level")).size(), 0);
        QCOMPARE(Firm::priceLevelList.size(), 1);
    }

    // ---- unit page ----

    void unitPaging_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("more");
        QTest::newRow("60 units: page 2 on scrolling") << 60 << true;
        QTest::newRow("59 units: no more") << 59 << false;
    }
    void unitPaging() {
        QFETCH(int, count);
        QFETCH(bool, more);
        QList<Json> &units = rows(QStringLiteral("unit"));
        const QList<Json> kept = units;
        units.clear();
        for (int i = 0; i < count; ++i)
            units << Json{{"id", 1000 + i}, {"name", QStringLiteral("查%1").arg(i).toStdString()}, {"unit_type", 0},
                          {"default_spec_id", 5000 + i},
                          {"spec_list", Json::array({Json{{"id", 5000 + i}, {"name", "个"}, {"unit_rate", 1}}})}};
        GoodsInfoModel m;
        SelectUnitPageState s(m.selectUnit, &m);
        s.setSearch(QStringLiteral("查"));
        testenv::wait(s.loadData(true));
        QCOMPARE(s.units.size(), count);
        QCOMPARE(s.wantsMore(300, 300), more);
        QCOMPARE(s.countText(), QStringLiteral("全部一共%1条记录").arg(count));
        if (more) {
            testenv::wait(s.loadData(false));
            const QList<standin::Request> asked = sent(QStringLiteral("base/unit/list"));
            QCOMPARE(asked.size(), 2);
            QCOMPARE(asked.last().queryValue(QStringLiteral("page")), std::optional<QString>(QStringLiteral("2")));
            QCOMPARE(asked.last().queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("60")));
            QVERIFY(s.endReached);
        }
        testenv::wait(s.loadData(false));
        QCOMPARE(sent(QStringLiteral("base/unit/list")).size(), more ? 2 : 1);
        units = kept;
    }

    // A search typed while the first list is still on its way wins: the late first answer is
    // dropped, the list is the search's.
    void unitSearchDuringTheFirstLoad() {
        GoodsInfoModel m;
        SelectUnitPageState s(m.selectUnit, &m);
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/unit/list"), .times = 1,
                           .delayMs = 400});
        auto first = s.loadData(true);
        QTest::qWait(50); // the first load is under way
        s.setSearch(QStringLiteral("箱"));
        testenv::wait(s.loadData(true));
        const QList<UnitData> searched = s.units;
        testenv::wait(std::move(first));
        QCOMPARE(sent(QStringLiteral("base/unit/list")).size(), 2);
        QCOMPARE(sent(QStringLiteral("base/unit/list")).last().queryValue(QStringLiteral("q")),
                 std::optional<QString>(QStringLiteral("箱")));
        const auto ids = [](const QList<UnitData> &list) {
            QList<qint64> out;
            for (const UnitData &u : list)
                out << u.id.value_or(0);
            return out;
        };
        QCOMPARE(ids(s.units), ids(searched));
        QVERIFY(!s.loading);
    }

    void unitRowsAndChips() {
        GoodsInfoModel m;
        m.selectUnit = sectionUnit(4, 3, {sectionSpec(105, "支", 1), sectionSpec(106, "盒", 10, false), sectionSpec(107, "箱", 200, false)});
        SelectUnitPageState s(m.selectUnit, &m);
        testenv::wait(s.loadData(true));
        auto indexOf = [&s](qint64 id) {
            for (int i = 0; i < s.units.size(); ++i)
                if (s.units[i].id == id)
                    return i;
            return -1;
        };
        QVERIFY(indexOf(4) >= 0);
        // The chosen type 3 unit: its default chip stays, with the toast.
        QCOMPARE(testenv::wait(s.pressChip(indexOf(4), 0)), SelectUnitPageState::Press::Nothing);
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("多包装单位必须选择默认规格！"));
        QVERIFY(s.selectUnit.specList[0].select);
        // A non-default chip of the type 2 unit makes it the chosen one with both specs.
        QCOMPARE(testenv::wait(s.pressChip(indexOf(3), 1)), SelectUnitPageState::Press::Rebuild);
        QCOMPARE(s.selectUnit.id, std::optional<qint64>(3));
        QVERIFY(s.selectUnit.specList[0].select && s.selectUnit.specList[1].select);
        // Its default chip deselects (type 2).
        QCOMPARE(testenv::wait(s.pressChip(indexOf(3), 0)), SelectUnitPageState::Press::Rebuild);
        QVERIFY(!s.selectUnit.specList[0].select);
        // The row of a plain unit closes at once with its default spec chosen.
        QCOMPARE(testenv::wait(s.pressRow(indexOf(1))), SelectUnitPageState::Press::Close);
        QCOMPARE(s.selectUnit.id, std::optional<qint64>(1));
        QVERIFY(s.selectUnit.specList[0].select);
        // The unit left behind is unmarked in the list.
        for (const UnitDataSpecList &sp : s.units[indexOf(3)].specList)
            QVERIFY(!sp.select);
        QVERIFY(testenv::wait(s.save()));
        QCOMPARE(m_dialogs->confirms.size(), 0); // a goods not saved is never asked
    }

    void unitPageKeepsStockedSpec() {
        seedStock("spec_id", 103, 5);
        GoodsInfoModel m;
        m.goodsInfo.id = 500;
        m.goodsInfo.name = QStringLiteral("可乐");
        m.selectUnit = sectionUnit(3, 2, {sectionSpec(103, "500ml", 1), sectionSpec(104, "1L", 1)});
        m.selectUnit.name = QStringLiteral("瓶");
        SelectUnitPageState s(m.selectUnit, &m);
        testenv::wait(s.loadData(true));
        int at = -1;
        for (int i = 0; i < s.units.size(); ++i)
            if (s.units[i].id == 3)
                at = i;
        QVERIFY(at >= 0);
        // Deselecting the stocked spec is fine on the page; saving asks, and declining stays.
        QCOMPARE(testenv::wait(s.pressChip(at, 0)), SelectUnitPageState::Press::Rebuild);
        QVERIFY(!testenv::wait(s.save()));
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(m_dialogs->confirms.first().startsWith(QStringLiteral("【可乐】存在【500ml】的库存【5】瓶")));
        QVERIFY(!m_dialogs->confirmRequests.first().defOk);
        // Another unit asks for every spec of the present one; declining keeps the choice.
        int other = -1;
        for (int i = 0; i < s.units.size(); ++i)
            if (s.units[i].id == 1)
                other = i;
        QCOMPARE(testenv::wait(s.pressRow(other)), SelectUnitPageState::Press::Nothing);
        QCOMPARE(s.selectUnit.id, std::optional<qint64>(3));
        QCOMPARE(m_dialogs->confirms.size(), 2);
        // Confirming lets it go.
        m_dialogs->confirmAnswers = {true};
        QVERIFY(testenv::wait(s.save()));
    }

    // ---- spec picker ----

    void specPicker() {
        seedStock("spec_id", 103, 5);
        GoodsInfoModel m;
        m.goodsInfo.id = 500;
        m.selectUnit = sectionUnit(3, 2, {sectionSpec(103, "500ml", 1), sectionSpec(104, "1L", 1, false)});
        SelectSpecState s(m);
        QCOMPARE(s.defaultSpecName, QStringLiteral("500ml"));
        // The stocked spec asks; declining keeps it.
        QCOMPARE(testenv::wait(s.tapSpec(0)), SelectSpecState::Tap::Nothing);
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(m.selectUnit.specList[0].select);
        // Without stock, the last chosen spec stays with the toast.
        rows(QStringLiteral("stock_detail")).clear();
        QCOMPARE(testenv::wait(s.tapSpec(0)), SelectSpecState::Tap::Nothing);
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("至少要选择一个规格!"));
        QVERIFY(m.selectUnit.specList[0].select);
        QCOMPARE(testenv::wait(s.tapSpec(1)), SelectSpecState::Tap::Rebuild);
        QCOMPARE(testenv::wait(s.tapSpec(0)), SelectSpecState::Tap::Rebuild);
        QVERIFY(!m.selectUnit.specList[0].select && m.selectUnit.specList[1].select);
        QVERIFY(s.save());
        // Multi-package: only packages chosen cannot be saved.
        m.selectUnit = sectionUnit(4, 3, {sectionSpec(105, "支", 1, false), sectionSpec(106, "盒", 6), sectionSpec(107, "箱", 12)});
        QVERIFY(!s.save());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("多包装单位必须选择默认规格！"));
    }

    void specPickerAdds() {
        GoodsInfoModel m;
        m.selectUnit = sectionUnit(1, 0, {sectionSpec(101, "个", 1)});
        SelectSpecState s(m);
        // A plain unit's default chip: the toast.
        QCOMPARE(testenv::wait(s.tapSpec(0)), SelectSpecState::Tap::Nothing);
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("普通单位必须选择默认规格！"));
        QVERIFY(!testenv::wait(s.addSpec(Json{{"name", ""}, {"unit_rate", 1}})));
        QVERIFY(!testenv::wait(s.addSpec(std::nullopt)));
        QCOMPARE(sent(QStringLiteral("base/unit/append_spec")).size(), 0);
        QVERIFY(testenv::wait(s.addSpec(Json{{"name", "大包"}, {"unit_rate", 1}})));
        QCOMPARE(m.selectUnit.unitType, std::optional<qint64>(2));
        QCOMPARE(m.selectUnit.specList.size(), 2);
        QCOMPARE(m.selectUnit.specList.last().name, QStringLiteral("大包"));
        QVERIFY(m.selectUnit.specList.last().select);
        // The service answering a spec the unit has: it is chosen, not added.
        m.selectUnit.specList.last().select = false;
        const qint64 existing = m.selectUnit.specList.last().id.value_or(0);
        server().addHandler(QStringLiteral("POST"), QStringLiteral("base/unit/append_spec"),
                            [existing](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json{{"id", existing}, {"name", "大包"}});
                            });
        QVERIFY(testenv::wait(s.addSpec(Json{{"name", "大包2"}, {"unit_rate", 1}})));
        QCOMPARE(m.selectUnit.specList.size(), 2);
        QVERIFY(m.selectUnit.specList.last().select);
        standin::installCatalogueRoutes(server()); // installed once: the override stays for this run
    }

    // ---- colours and sizes ----

    void stockGuard_data() {
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("orderStock");
        QTest::addColumn<bool>("hasColour");
        QTest::addColumn<bool>("asks");
        QTest::newRow("no stock") << 0.0 << 0.0 << false << false;
        QTest::newRow("order stock, no colours") << 0.0 << 3.0 << false << true;
        QTest::newRow("stock, colours stored") << 5.0 << 0.0 << true << false;
    }
    void stockGuard() {
        QFETCH(double, stock);
        QFETCH(double, orderStock);
        QFETCH(bool, hasColour);
        QFETCH(bool, asks);
        GoodsInfoModel m;
        m.goodsInfo.stockQty = stock;
        m.goodsInfo.stockOrderQty = orderStock;
        if (hasColour)
            m.goodsInfo.color = {GoodsInfoDataColor{}};
        QCOMPARE(testenv::wait(GoodsSkuRules::testHasSkuStockQuit(m, SkuType::color)), asks);
        QCOMPARE(m_dialogs->confirms.size(), asks ? 1 : 0);
        if (asks) {
            QVERIFY(m_dialogs->confirms.first().startsWith(QStringLiteral("货品已有库存并没有归属任何【颜色】")));
            m_dialogs->confirmAnswers = {true};
            QVERIFY(!testenv::wait(GoodsSkuRules::testHasSkuStockQuit(m, SkuType::color)));
        }
    }

    void directInput() {
        GoodsInfoModel m;
        m.setGoodsSku(SkuType::color, {sectionSku(1, "红色")});
        QObject owner;
        int events = 0;
        StateNotify::inst().listen(QString::fromLatin1(InitGoodsStock::updateEvent), &owner,
                                   [&events, &m](const QVariant &v) { events += InitGoodsStock::concerns(v, m) ? 1 : 0; });
        QCOMPARE(testenv::wait(GoodsSkuRules::directInput(m, SkuType::color, QStringLiteral("红色"))),
                 GoodsSkuRules::Input::Duplicate);
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("不能重复添加红色！"));
        QCOMPARE(events, 0);
        QCOMPARE(testenv::wait(GoodsSkuRules::directInput(m, SkuType::color, QStringLiteral("藏青"))),
                 GoodsSkuRules::Input::Added);
        QCOMPARE(m.skuMap.value(SkuType::color).size(), 2);
        QCOMPARE(m.skuNames.value(SkuType::color), QStringLiteral("红色,藏青"));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("已保存藏青，可继续输入..."));
        QCOMPARE(events, 1);
    }

    void skuSheetMarks() {
        const SkuType colour{SkuType::color, QStringLiteral("颜色")};
        // Own entries by id; standard ones only by a std_id of the selection.
        SelectSkuSheetState s(colour, {sectionSku(1, "红色"), sectionSku(std::nullopt, "白色", 13)}, nullptr);
        testenv::wait(s.loadSkuGroupList());
        testenv::wait(s.loadStdSku());
        // (Direct input earlier may have added a group of its own after it.)
        QVERIFY(!s.ownGroups.isEmpty());
        QCOMPARE(s.ownGroups[0].groupName, std::optional<QString>(QStringLiteral("常用颜色")));
        QList<bool> own;
        for (const SkuGroupDataSkuList &e : s.ownGroups[0].skuList)
            own << e.select;
        QCOMPARE(own, (QList<bool>{true, false, false}));
        QVERIFY(s.showsStd());
        QList<bool> std;
        for (const SkuGroupDataSkuList &e : s.stdGroups[0].skuList)
            std << e.select;
        QCOMPARE(std, (QList<bool>{false, false, true, false}));
        // "全选" follows the first entry: marked, so the group clears; again, all marked.
        s.selectAll(false, 0);
        QCOMPARE(s.ownGroups[0].skuList[2].select, false);
        QCOMPARE(s.ownGroups[0].skuList[0].select, false);
        s.selectAll(false, 0);
        for (const SkuGroupDataSkuList &e : s.ownGroups[0].skuList)
            QVERIFY(e.select);
        s.clearAll();
        for (const SkuGroupDataSkuList &e : s.stdGroups[0].skuList)
            QVERIFY(!e.select);
        // Another trade never sees (nor marks) the standard block.
        Firm::data.tradeId = 2;
        QVERIFY(!s.showsStd());
        s.toggle(true, 0, 0);
        QVERIFY(!s.stdGroups[0].skuList[0].select);
    }

    void skuSheetConfirm() {
        const SkuType colour{SkuType::color, QStringLiteral("颜色")};
        GoodsInfoModel m;
        m.goodsInfo.id = 500;
        m.goodsInfo.name = QStringLiteral("衬衫");
        // 紫色 is in no loaded group; it survives the confirm unchanged.
        SelectSkuSheetState s(colour, {sectionSku(1, "红色"), sectionSku(999, "紫色")}, &m);
        testenv::wait(s.loadSkuGroupList());
        testenv::wait(s.loadStdSku());
        s.toggle(false, 0, 1);  // 黑色
        s.toggle(true, 0, 3);   // 蓝色 of the standard library
        const auto result = testenv::wait(s.confirm());
        QVERIFY(result);
        QStringList names;
        for (const SkuGroupDataSkuList &e : *result)
            names << e.name;
        QCOMPARE(names, (QStringList{"红色", "黑色", "紫色", "蓝色"}));
        QVERIFY(result->last().id.has_value());
        const QList<standin::Request> copies = sent(QStringLiteral("base/std/to_sku"));
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().json().value("std_list", Json()), Json::array({14}));

        // A stocked colour let go: asked, and declining keeps the picker open.
        seedStock("color_id", 1, 4);
        s.toggle(false, 0, 0);
        QVERIFY(!testenv::wait(s.confirm()));
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(m_dialogs->confirms.first().startsWith(QStringLiteral("【衬衫】存在【红色】的库存【4】")));
        QCOMPARE(sent(QStringLiteral("base/std/to_sku")).size(), 1);
        m_dialogs->confirmAnswers = {true};
        const auto let = testenv::wait(s.confirm());
        QVERIFY(let);
        QVERIFY(std::none_of(let->begin(), let->end(), [](const SkuGroupDataSkuList &e) { return e.id == 1; }));
    }

    void skuSheetEmptyAndFailing() {
        const SkuType size{SkuType::size, QStringLiteral("尺码")};
        SelectSkuSheetState s(size, {}, nullptr);
        testenv::wait(s.loadSkuGroupList());
        const auto none = testenv::wait(s.confirm());
        QVERIFY(none && none->isEmpty());
        QCOMPARE(sent(QStringLiteral("base/std/to_sku")).size(), 1);
        QCOMPARE(sent(QStringLiteral("base/std/to_sku")).first().json().value("std_list", Json()), Json::array());
        // A refused copy keeps the picker open, marks and all.
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("base/std/to_sku");
        f.message = QStringLiteral("标准库暂不可用");
        server().addFault(f);
        s.toggle(false, 0, 0);
        QVERIFY(!testenv::wait(s.confirm()));
        QCOMPARE(sent(QStringLiteral("base/std/to_sku")).size(), 2);
        QVERIFY(s.ownGroups[0].skuList[0].select);
    }

    void skuSheetAddsToGroup() {
        const SkuType colour{SkuType::color, QStringLiteral("颜色")};
        SelectSkuSheetState s(colour, {}, nullptr);
        testenv::wait(s.loadSkuGroupList());
        // A name the groups hold asks; declining stores nothing.
        QVERIFY(!testenv::wait(s.addSkuGroup(0, QStringLiteral("红色"))));
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("红色出现了重名，继续保存吗？")});
        QCOMPARE(sent(QStringLiteral("base/sku")).size(), 0);
        QVERIFY(testenv::wait(s.addSkuGroup(0, QStringLiteral("橙色"))));
        QCOMPARE(s.ownGroups[0].skuList.last().name, QStringLiteral("橙色"));
        QVERIFY(s.ownGroups[0].skuList.last().select);
    }

    void skuTypeRename() {
        GoodsInfoModel m;
        m.skuTypeList = {SkuType{SkuType::color, QStringLiteral("颜色")}};
        // Same or empty name: nothing asked or sent.
        QVERIFY(!testenv::wait(GoodsSkuRules::renameSkuType(m, SkuType::color, QStringLiteral("颜色"))));
        QVERIFY(!testenv::wait(GoodsSkuRules::renameSkuType(m, SkuType::color, QString())));
        QCOMPARE(m_dialogs->confirms.size(), 0);
        // A refusal keeps the old name everywhere and reloads no modules.
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("base/sku/type");
        server().addFault(f);
        m_dialogs->confirmAnswers = {true, true};
        QVERIFY(!testenv::wait(GoodsSkuRules::renameSkuType(m, SkuType::color, QStringLiteral("花色"))));
        QCOMPARE(GoodsSkuRules::typeName(m, SkuType::color), QStringLiteral("颜色"));
        QCOMPARE(Firm::config->colorTypeName, std::optional<QString>(QStringLiteral("颜色")));
        QCOMPARE(sent(QStringLiteral("sys/module/list")).size(), 0);
        // Taken: the session, the type record and the modules follow.
        QVERIFY(testenv::wait(GoodsSkuRules::renameSkuType(m, SkuType::color, QStringLiteral("花色"))));
        QCOMPARE(GoodsSkuRules::typeName(m, SkuType::color), QStringLiteral("花色"));
        QCOMPARE(Firm::config->colorTypeName, std::optional<QString>(QStringLiteral("花色")));
        QCOMPARE(sent(QStringLiteral("sys/module/list")).size(), 1);
        QVERIFY(!Firm::moduleList.isEmpty());
    }

    // ---- attributes ----

    void attrPicker() {
        QList<Json> &details = rows(QStringLiteral("std_attr"));
        const QList<Json> kept = details;
        for (int i = 0; i < 35; ++i)
            details << Json{{"id", 300 + i}, {"name", QStringLiteral("值%1").arg(i).toStdString()}, {"type_id", 9}, {"trade_id", 1}};
        AttrTypeData single;
        single.id = 1;
        single.name = QStringLiteral("季节");
        SelectAttrSheetState one(single, {});
        testenv::wait(one.loadAttrList());
        QCOMPARE(one.attrList.size(), 4);
        const auto picked = one.tap(2);
        QVERIFY(picked && picked->size() == 1);
        QCOMPARE(picked->first().name, std::optional<QString>(QStringLiteral("秋季")));

        AttrTypeData multi;
        multi.id = 9;
        multi.name = QStringLiteral("款式");
        multi.multi = true;
        AttrData a, b;
        a.id = 300;
        b.id = 302;
        SelectAttrSheetState s(multi, {a, b});
        testenv::wait(s.loadAttrList());
        QCOMPARE(s.attrList.size(), 35);
        // "全选" inverts: with 2 chosen, the other 33 are.
        s.invertAll();
        int marked = 0;
        for (const AttrData &d : s.attrList)
            marked += d.select ? 1 : 0;
        QCOMPARE(marked, 33);
        QVERIFY(!s.attrList[0].select && s.attrList[1].select);
        QVERIFY(!s.save());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("一个货品不支持超过30个 款式"));
        // 31 refused, 30 returned.
        s.clear();
        for (int i = 0; i < 31; ++i)
            s.tap(i);
        QVERIFY(!s.save());
        s.tap(30);
        const auto saved = s.save();
        QVERIFY(saved);
        QCOMPARE(saved->size(), 30);
        // A search marks from the list given at opening, not from the taps.
        testenv::wait(s.search(QStringLiteral("值0")));
        QCOMPARE(s.attrList.size(), 1);
        QVERIFY(s.attrList[0].select);
        testenv::wait(s.search(QString()));
        QCOMPARE(s.attrList.size(), 35);
        QVERIFY(!sent(QStringLiteral("base/std/attr")).last().queryValue(QStringLiteral("q")).has_value());
        marked = 0;
        for (const AttrData &d : s.attrList)
            marked += d.select ? 1 : 0;
        QCOMPARE(marked, 2);
        // A rename to the same name sends nothing.
        QVERIFY(!testenv::wait(s.renameDetail(0, s.attrList[0].name.value_or(QString()))));
        QCOMPARE(sent(QStringLiteral("base/attr/list")).size(), 0);
        details = kept;
    }

    // A chosen detail the list does not show stays chosen: after a search, after a failed load;
    // it counts towards the 30. Of two searches the later one's list stays.
    void attrPickerKeepsWhatItDidNotShow() {
        QList<Json> &details = rows(QStringLiteral("std_attr"));
        const QList<Json> kept = details;
        for (int i = 0; i < 35; ++i)
            details << Json{{"id", 300 + i}, {"name", QStringLiteral("值%1").arg(i).toStdString()}, {"type_id", 9}, {"trade_id", 1}};
        const auto restore = qScopeGuard([&details, kept] { details = kept; });
        AttrTypeData multi;
        multi.id = 9;
        multi.name = QStringLiteral("款式");
        multi.multi = true;
        AttrData a, b;
        a.id = 300;
        a.name = QStringLiteral("值0");
        b.id = 302;
        b.name = QStringLiteral("值2");
        const auto ids = [](const QList<AttrData> &list) {
            QList<qint64> out;
            for (const AttrData &d : list)
                out << d.id.value_or(0);
            std::sort(out.begin(), out.end());
            return out;
        };

        SelectAttrSheetState searched(multi, {a, b});
        testenv::wait(searched.search(QStringLiteral("值0")));
        QCOMPARE(searched.attrList.size(), 1);
        const auto afterSearch = searched.save();
        QVERIFY(afterSearch);
        QCOMPARE(ids(*afterSearch), (QList<qint64>{300, 302}));
        // The shown one taken off goes; the hidden one stays.
        searched.tap(0);
        QCOMPARE(ids(*searched.save()), QList<qint64>{302});

        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("base/std/attr"), .times = 1});
        SelectAttrSheetState failed(multi, {a, b});
        testenv::wait(failed.loadAttrList());
        QVERIFY(failed.attrList.isEmpty());
        const auto afterFailure = failed.save();
        QVERIFY(afterFailure);
        QCOMPARE(ids(*afterFailure), (QList<qint64>{300, 302}));

        // 29 chosen beyond the shown one, and two shown ones marked: 31.
        QList<AttrData> many;
        for (int i = 0; i < 29; ++i) {
            AttrData d;
            d.id = 900 + i;
            many << d;
        }
        SelectAttrSheetState limit(multi, many);
        testenv::wait(limit.search(QStringLiteral("值1")));
        QVERIFY(limit.attrList.size() >= 2);
        limit.tap(0);
        QVERIFY(limit.save());
        limit.tap(1);
        QVERIFY(!limit.save());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("一个货品不支持超过30个 款式"));

        // The first search answers late; the second one's list is kept.
        SelectAttrSheetState racing(multi, {});
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/std/attr"), .times = 1,
                           .delayMs = 400});
        auto slow = racing.search(QStringLiteral("值3"));
        QTest::qWait(50); // the first search is under way
        testenv::wait(racing.search(QStringLiteral("值20")));
        QCOMPARE(racing.attrList.size(), 1);
        testenv::wait(std::move(slow));
        QCOMPARE(racing.attrList.size(), 1);
        QCOMPARE(racing.attrList.first().name, std::optional<QString>(QStringLiteral("值20")));
    }
};

QTEST_GUILESS_MAIN(TstGoodsEditorSections)

#include "tst_goods_editor_sections.moc"

} // namespace tst_goods_editor_sections
