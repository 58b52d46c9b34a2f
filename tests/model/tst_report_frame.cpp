// The report filter record, the common report keys, the filter panel's working state and the
// report centre's queries.
#include "model/bill/bill_list_drawer_data.h"
#include "model/bill/bill_total_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/report/report_figures.h"
#include "model/report/report_filter_state.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"

#include <QFile>
#include <QtTest>

namespace tst_report_frame {

using Json = nlohmann::ordered_json;
using testenv::wait;

namespace {
QString queryText(const Json &query) {
    QStringList parts;
    for (const auto &[k, v] : query.items())
        parts << QString::fromStdString(k) + QLatin1Char('=') + (v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump()));
    return parts.join(QLatin1Char('&'));
}

GoodsListData goods(qint64 id, const char *name) {
    GoodsListData g;
    g.id = id;
    g.name = QString::fromUtf8(name);
    g.status = 1;
    g.createTime = QStringLiteral("2026-01-05 09:00:00");
    return g;
}
TpData tp(qint64 id, const char *name) {
    TpData t;
    t.id = id;
    t.name = QString::fromUtf8(name);
    return t;
}

// A record with every stored field set.
ReportDrawerData fullRecord() {
    ReportDrawerData r;
    r.status = 1;
    r.settle = 0;
    r.source = 1;
    r.goodsList = {goods(801, "雪碧")};
    r.tpList = {tp(501, "华联超市")};
    r.warehouse = WhseData{.id = 2, .name = QStringLiteral("二号仓")};
    r.shop = ShopListData{.id = 1, .name = QStringLiteral("总店")};
    OwnerData owner;
    owner.id = 3;
    owner.name = QStringLiteral("张三");
    r.owner = owner;
    GoodsClassData cls;
    cls.id = 12;
    cls.name = QStringLiteral("饮料");
    r.goodsClass = cls;
    r.typeIdList = {4, std::nullopt, 0};
    r.attrDict = Json{{"7", {71, 72}}, {"9", Json::array()}};
    r.labelIdList = {31, 32};
    r.minQty = QStringLiteral("1");
    r.maxQty = QStringLiteral("99");
    r.maxTotal = QStringLiteral("1000.5");
    r.startTime = QDateTime(QDate(2026, 5, 3), QTime(10, 0));
    r.endTime = QDateTime(QDate(2026, 5, 9), QTime(23, 59, 59));
    r.comment = QStringLiteral("急");
    r.deliveryName = QStringLiteral("顺丰");
    r.specId = 66;
    r.placer = UserData{};
    return r;
}

Json golden() {
    QFile file(QStringLiteral(TEST_DATA_DIR "/model/fixtures/report_filter_stored.json"));
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return Json::parse(file.readAll().toStdString(), nullptr, false);
}

AttrPackageData attrType(qint64 typeId, int values) {
    AttrPackageData t;
    t.typeId = typeId;
    t.typeName = QStringLiteral("颜色");
    for (int i = 1; i <= values; ++i) {
        AttrPackageDataAttrList v;
        v.id = typeId * 100 + i;
        t.attrList.append(v);
    }
    return t;
}
} // namespace

class TstReportFrame : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    // A panel state whose loads give these attribute types and no label groups.
    std::unique_ptr<ReportFilterState> panel(std::shared_ptr<ReportDrawerData> record, QList<AttrPackageData> types) {
        auto state = std::make_unique<ReportFilterState>(std::move(record), QStringLiteral("billTotalFilter_4"));
        state->attrLoader = [types]() -> QCoro::Task<QList<AttrPackageData>> { co_return types; };
        state->labelLoader = []() -> QCoro::Task<QList<LabelGroupData>> { co_return {}; };
        return state;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() {
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_prefs.reset();
    }
    void init() {
        m_dialogs->toasts.clear();
        firmFormat().dateFormat.clear();
    }

    void commonParams_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fresh record adds nothing") << 0 << "" << "page=1";
        QTest::newRow("search text only") << 0 << "abc" << "page=1&q=abc";
        QTest::newRow("positions 0 are sent") << 1 << "" << "page=1&status=0&settle=0&source=0";
        QTest::newRow("all positions are not") << 2 << "" << "page=1";
        QTest::newRow("empty attribute arrays still sent") << 3 << "" << "page=1&attr_dict={\"7\":[],\"9\":[]}";
        QTest::newRow("every key in order")
            << 4 << "q"
            << "page=1&q=q&min_qty=1&max_qty=99&max_total=1000.5&comment=急&delivery_name=顺丰"
               "&start_time=2026-05-03 10:00:00.000&end_time=2026-05-09 23:59:59.000&whse_id=2&owner_id=3"
               "&tp_id_list=501,502&goods_class_id=12&shop_id=1&goods_id_list=801,802&status=1&settle=0&source=1"
               "&attr_dict={\"7\":[71,72],\"9\":[]}&type_id_list=4,0&label_id_list=31,32";
        QTest::newRow("a caller's key is overwritten in place") << 5 << "" << "page=1&status=2";
    }
    void commonParams() {
        QFETCH(int, kind);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        BillTotalModel model;
        ReportDrawerData &f = *model.filter;
        Json query{{"page", 1}};
        if (kind == 1)
            f.status = f.settle = f.source = 0;
        if (kind == 2) {
            f.status = 3;
            f.settle = 3;
            f.source = 2;
        }
        if (kind == 3)
            f.attrDict = Json{{"7", Json::array()}, {"9", Json::array()}};
        if (kind == 4) {
            f = fullRecord();
            f.tpList.append(tp(502, "x"));
            f.goodsList.append(goods(802, "y"));
        }
        if (kind == 5) {
            query = Json{{"page", 1}, {"status", 0}};
            f.status = 2;
        }
        QCOMPARE(queryText(model.buildCommonParams(query, search)), expected);
    }

    // The stored form is the golden text; reading it back gives the days, the end at its last second.
    void storedRoundTrip() {
        const Json stored = fullRecord().toJson();
        QCOMPARE(QString::fromStdString(stored.dump()), QString::fromStdString(golden().dump()));
        const auto back = ReportDrawerData::fromJson(stored);
        QVERIFY(back);
        QCOMPARE(*back->startTime, QDateTime(QDate(2026, 5, 3), QTime(0, 0)));
        QCOMPARE(*back->endTime, QDateTime(QDate(2026, 5, 9), QTime(23, 59, 59)));
        QVERIFY(!back->specId && !back->placer);
        QCOMPARE(back->typeIdList, (QList<std::optional<qint64>>{4, std::nullopt, 0}));
        QCOMPARE(back->toJson(), stored);
        // Another date format writes and reads its own texts.
        firmFormat().dateFormat = QStringLiteral("dd/MM/yyyy");
        const Json dmy = fullRecord().toJson();
        QCOMPARE(dmy["beg_date"].get<std::string>(), std::string("03/05/2026"));
        QCOMPARE(ReportDrawerData::fromJson(dmy)->startTime->date(), QDate(2026, 5, 3));
        // The bill list reads the same keys by the same rules.
        QCOMPARE(BillListDrawerData::fromJson(stored)->tpList.size(), 1);
    }

    // A goods as the picker gives it (no "create_time") or as a drill-down builds it (id and
    // name) is stored as an object of what it holds, and read back with it.
    void storedPickerGoods() {
        ReportDrawerData r;
        GoodsListData picked;
        picked.id = 801;
        picked.name = QStringLiteral("雪碧");
        picked.code = QStringLiteral("G801");
        picked.barcode = QStringLiteral("6901");
        picked.status = 1;
        GoodsListData drilled;
        drilled.id = 803;
        drilled.name = QStringLiteral("薯片");
        r.goodsList = {picked, drilled};
        const Json stored = r.toJson();
        QCOMPARE(stored["goods_list"].size(), 2u);
        for (const Json &g : stored["goods_list"]) {
            QVERIFY(g.is_object());
            for (const auto &[key, value] : g.items())
                QVERIFY2(!value.is_null(), key.c_str());
        }
        QCOMPARE(stored["goods_list"][0]["code"], Json("G801"));
        QCOMPARE(stored["goods_list"][0]["barcode"], Json("6901"));
        QVERIFY(!stored["goods_list"][1].contains("status") && !stored["goods_list"][1].contains("create_time"));
        const auto back = ReportDrawerData::fromJson(stored);
        QVERIFY(back);
        QCOMPARE(back->goodsList.size(), 2);
        QCOMPARE(back->goodsList[0].id, std::optional<qint64>(801));
        QCOMPARE(back->goodsList[0].barcode, std::optional<QString>(QStringLiteral("6901")));
        QCOMPARE(back->goodsList[1].name, QStringLiteral("薯片"));
        QCOMPARE(back->toJson(), stored);
        // Null entries of an earlier version are left out, the rest is kept.
        Json older = stored;
        older["goods_list"].push_back(Json());
        older["tp_list"] = Json::array({Json()});
        const auto fromOlder = ReportDrawerData::fromJson(older);
        QVERIFY(fromOlder);
        QCOMPARE(fromOlder->goodsList.size(), 2);
        QVERIFY(fromOlder->tpList.isEmpty());
    }

    void storedRequiredKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("drop"); // else a value of the wrong kind
        QTest::addColumn<bool>("reads");
        for (const char *key : {"status", "settle", "source", "type_id_list", "label_id_list", "min_qty", "max_qty",
                                "min_total", "max_total", "comment", "delivery_name"})
            QTest::newRow(key) << key << true << false;
        QTest::newRow("status as text") << "status" << false << false;
        QTest::newRow("goods_list missing") << "goods_list" << true << true;
        QTest::newRow("beg_date missing") << "beg_date" << true << true;
        QTest::newRow("beg_date unreadable") << "beg_date" << false << true;
        QTest::newRow("attr_dict missing") << "attr_dict" << true << true;
    }
    void storedRequiredKeys() {
        QFETCH(QString, key);
        QFETCH(bool, drop);
        QFETCH(bool, reads);
        Json stored = golden();
        if (drop)
            stored.erase(key.toStdString());
        else
            stored[key.toStdString()] = "3x";
        const auto back = ReportDrawerData::fromJson(stored);
        QCOMPARE(back.has_value(), reads);
        if (back && key == QLatin1String("beg_date"))
            QVERIFY(!back->startTime);
    }

    void thirtyDays() {
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 3, 31), QTime(10, 0)); };
        BillTotalModel model;
        model.filter->comment = QStringLiteral("kept");
        model.init30DayRange();
        TimeUtils::clock = nullptr;
        QCOMPARE(*model.filter->startTime, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(*model.filter->endTime, QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
        QCOMPARE(model.filter->comment, QStringLiteral("kept"));
    }

    void cloneIsIndependent() {
        const ReportDrawerData original = fullRecord();
        BillListDrawerData copy = original.clone();
        QVERIFY(!copy.placer && !copy.sender);
        QCOMPARE(copy.specId, std::optional<qint64>(66));
        QCOMPARE(copy.ReportDrawerData::toJson(), original.toJson());
        copy.goodsList.append(goods(900, "新"));
        copy.attrDict["7"].push_back(73);
        copy.status = 3;
        QCOMPARE(original.goodsList.size(), 1);
        QCOMPARE(original.attrDict["7"].size(), std::size_t(2));
        QCOMPARE(original.status, 1);
    }

    void panelLimits() {
        auto state = panel(std::make_shared<ReportDrawerData>(), {attrType(7, 12), attrType(9, 2)});
        wait(state->initFilter());
        for (int i = 1; i <= 10; ++i)
            QVERIFY(state->toggleAttr(7, 700 + i));
        QVERIFY(!state->toggleAttr(7, 711));
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("属性筛选项最多选择10个")});
        QVERIFY(state->toggleAttr(9, 901)); // the limit counts per type
        QVERIFY(state->toggleAttr(7, 701)); // untapped
        QVERIFY(state->toggleAttr(7, 711));
        // Labels count all together, also those of no shown group.
        state->chosenLabels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 999};
        QVERIFY(!state->toggleLabel(11));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("标签筛选项最多选择10个"));
        QVERIFY(state->toggleLabel(999));
        QVERIFY(state->toggleLabel(11));
        QCOMPARE(state->chosenLabels.size(), 10);
    }

    void panelDoFilter_data() {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("attrDict");
        QTest::newRow("no types: the map stays") << 0 << "{\"5\":[51]}";
        QTest::newRow("one type, nothing chosen") << 1 << "{\"5\":[51],\"7\":[]}";
        QTest::newRow("three types") << 3 << "{\"5\":[51],\"7\":[701],\"8\":[],\"9\":[]}";
    }
    void panelDoFilter() {
        QFETCH(int, types);
        QFETCH(QString, attrDict);
        auto record = std::make_shared<ReportDrawerData>();
        record->status = 1;
        record->attrDict = Json{{"5", {51}}};
        record->typeIdList = {0, 4};
        record->labelIdList = {31};
        QList<AttrPackageData> loaded;
        for (int i = 0; i < types; ++i)
            loaded.append(attrType(7 + i, 3));
        auto state = panel(record, loaded);
        wait(state->initFilter());
        if (types == 3)
            state->toggleAttr(7, 701);
        state->typeIdList.append(std::nullopt);
        state->setStartDay(QDate(2026, 5, 3));
        state->setEndDay(QDate(2026, 5, 9));
        QVERIFY(state->doFilter());
        QCOMPARE(QString::fromStdString(record->attrDict.dump()), attrDict);
        QCOMPARE(record->status, 1);                                    // untouched status kept
        QCOMPARE(record->typeIdList, (QList<std::optional<qint64>>{0, 4})); // type 0 kept, blank dropped
        QCOMPARE(*record->endTime, QDateTime(QDate(2026, 5, 9), QTime(23, 59, 59)));
        QCOMPARE(*record->startTime, QDateTime(QDate(2026, 5, 3), QTime(0, 0)));
    }

    // Closing keeps the record; nothing is written before both loads ended; reset forgets.
    void panelRecordSafety() {
        auto record = std::make_shared<ReportDrawerData>(fullRecord());
        {
            auto state = panel(record, {});
            wait(state->initFilter());
            state->goodsList.clear();
            state->tpList.clear();
        } // closed without a query
        QCOMPARE(record->goodsList.size(), 1);
        QCOMPARE(record->tpList.size(), 1);

        auto early = panel(record, {});
        QVERIFY(!early->doFilter());
        QVERIFY(!early->remember());
        QVERIFY(!early->reset());
        QCOMPARE(record->toJson(), fullRecord().toJson());
        QVERIFY(!SpUtil::getObject(early->spKey()));

        wait(early->initFilter());
        QVERIFY(early->remember());
        const auto stored = SpUtil::getObj<ReportDrawerData>(
            early->spKey(), [](const Json &j) { return ReportDrawerData::fromJson(j).value(); });
        QVERIFY(stored);
        QCOMPARE(stored->comment, QStringLiteral("急"));
        QVERIFY(early->reset());
        QVERIFY(!SpUtil::getObject(early->spKey()));
        QCOMPARE(record->toJson(), ReportDrawerData().toJson());
        BillTotalModel model;
        model.filter = record;
        Json query = Json::object();
        QVERIFY(model.buildCommonParams(query).empty());
    }

    void billQueries_data() {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bill: no groups") << 0 << "page=1&page_size=50&type_id=4";
        QTest::newRow("bill: date and bill, attributes in firm order, one sort key")
            << 1 << "page=1&page_size=50&type_id=4&grp_date=true&grp_bill=true&grp_attr_types=21,22&desc=cart_total";
        QTest::newRow("bill sum: no grouping") << 2 << "type_id=4";
        QTest::newRow("order: switches in order")
            << 3 << "page=2&page_size=50&type_id=1&grp_shop=true&grp_goods=true&grp_sku=true&asc=qty";
        QTest::newRow("account: subject text twice")
            << 4 << "page=1&page_size=50&q=1001&search_bill=XS&search_code=1001";
        QTest::newRow("detail sum: nothing but the common keys") << 5 << "";
        QTest::newRow("detail: kinds and texts")
            << 6 << "page=1&page_size=50&q=雪&cart_state=0&goods_type=1&search_bill=B&search_sku=S&batch_code=P&sn_code=N";
        QTest::newRow("overall: groups, type, targets, then sort")
            << 7 << "page=1&page_size=50&grp_date=true&grp_attr_type_id=21&show_cash=true&show_trans=true&desc=sale_total";
        QTest::newRow("overall sum: no group switch") << 8 << "grp_attr_type_id=21&show_cash=true&show_trans=true";
        QTest::newRow("a field without direction sends no sort") << 9 << "page=1&page_size=50&type_id=4";
    }
    void billQueries() {
        QFETCH(int, op);
        QFETCH(QString, expected);
        Firm::attrTypeList.clear();
        for (qint64 id : {21, 22, 23}) {
            AttrTypeData t;
            t.id = id;
            Firm::attrTypeList.append(t);
        }
        BillTotalModel model;
        using M = BillTotalModel;
        const M::OverallTargets targets{.cash = true, .trans = true};
        Json q;
        switch (op) {
        case 0: q = model.billTotalQuery({}, {}, 1, 50, BillType::Sale); break;
        case 1: q = model.billTotalQuery({false, QStringLiteral("cart_total")}, {10, 8, 0, 9}, 1, 50, BillType::Sale); break;
        case 2: q = model.billTotalSumQuery(BillType::Sale); break;
        case 3: q = model.orderTotalQuery({true, QStringLiteral("qty")}, {.goods = true, .shop = true, .sku = true}, 2, 50, BillType::Purchase); break;
        case 4: {
            M::Sort none;
            q = model.accountDetailQuery(&none, 1, 50, QStringLiteral("XS"), QStringLiteral("1001"));
            break;
        }
        case 5: q = model.jxcDetailQuery({}, nullptr, 0, 0); break;
        case 6: {
            M::Sort none;
            q = model.jxcDetailQuery({QStringLiteral("P"), 0, 1, QStringLiteral("B"), QStringLiteral("雪"), QStringLiteral("S"), QStringLiteral("N")},
                                     &none, 1, 50);
            break;
        }
        case 7: {
            M::Sort sort{false, QStringLiteral("sale_total")};
            M::OverallGroups groups{.date = true};
            q = model.overallQuery(&sort, 21, &groups, 1, 50, targets);
            break;
        }
        case 8: q = model.overallQuery(nullptr, 21, nullptr, 0, 0, targets); break;
        case 9: q = model.billTotalQuery({std::nullopt, QStringLiteral("qty")}, {}, 1, 50, BillType::Sale); break;
        }
        Firm::attrTypeList.clear();
        QCOMPARE(queryText(q), expected);
    }

    void answers() {
        QCOMPARE(M_sum(R"({"retCode":0,"data":{"qty":3}})"), std::string(R"({"qty":3})"));
        QCOMPARE(M_sum(R"({"retCode":0})"), std::string("{}"));
        QCOMPARE(M_sum(R"({"retCode":0,"data":[1]})"), std::string("{}"));
        QCOMPARE(BillTotalModel::rowsOf(Json::parse(R"({"data":null})")).size(), 0);
        QCOMPARE(BillTotalModel::rowsOf(Json::parse(R"({"data":[{"a":1},2]})")).size(), 1);
    }

    void figures() {
        QCOMPARE(ReportFigures::percentText(Decimal::parse(u"0.125"), Decimal(1)), QStringLiteral("13%"));
        QCOMPARE(ReportFigures::percentText(Decimal::parse(u"0.285"), Decimal(1)), QStringLiteral("29%"));
        QCOMPARE(ReportFigures::percentText(Decimal(1), Decimal(3)), QStringLiteral("33%"));
        QCOMPARE(ReportFigures::percentText(Decimal(1), Decimal(0)), QString());
        const Json sums = Json::parse(R"({"qty":2.5,"n":null,"t":"x","big":3})");
        QCOMPARE(ReportFigures::sumValue(sums, "qty"), Decimal::parse(u"2.5"));
        for (const char *key : {"n", "t", "missing"})
            QCOMPARE(ReportFigures::sumValue(sums, key), Decimal());
        const QList<Json> rows{Json{{"total", 0.1}}, Json{{"total", 0.2}}, Json{{"total", nullptr}}};
        QCOMPARE(ReportFigures::footerSum(rows, "total"), Decimal::parse(u"0.3"));
        Firm::data.viewCostPrice = false;
        QCOMPARE(ReportFigures::costText(QStringLiteral("12.00")), QStringLiteral("***"));
        Firm::data.viewCostPrice = true;
        QCOMPARE(ReportFigures::costText(QStringLiteral("12.00")), QStringLiteral("12.00"));
    }


    // The picker rows: the goods row's "，" after the code only while searching, the barcode only
    // when given; every match of the search text is marked.
    void pickerRows_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");
        QTest::newRow("goods, no search") << 0 << "" << "G801雪碧，";
        QTest::newRow("goods, searched, barcode") << 1 << "80" << "G┋80┋1，雪碧，条码：69┋80┋";
        QTest::newRow("goods without code") << 2 << "碧" << "雪┋碧┋，";
        QTest::newRow("partner") << 3 << "13" << "┋13┋9华联";
        QTest::newRow("class") << 4 << "饮" << "┋饮┋料";
    }
    void pickerRows() {
        QFETCH(int, kind);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        const Json goodsRow{{"code", kind == 2 ? "" : "G801"}, {"name", "雪碧"}, {"barcode", kind == 1 ? "6980" : ""}};
        QString text;
        if (kind <= 2)
            text = ReportFilterState::goodsRowText(goodsRow, search);
        else if (kind == 3)
            text = ReportFilterState::tpRowText(Json{{"tel", "139"}, {"name", "华联"}}, search);
        else
            text = ReportFilterState::classRowText(Json{{"name", "饮料"}}, search);
        QCOMPARE(text, expected);
    }

private:
    static std::string M_sum(const char *answer) { return BillTotalModel::sumOf(Json::parse(answer)).dump(); }
};

QTEST_GUILESS_MAIN(TstReportFrame)

#include "tst_report_frame.moc"

} // namespace tst_report_frame
