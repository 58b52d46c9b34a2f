// The report centre's tables: derived values of the bill totals (quantity 0, sums 0 or
// missing, no cost right), which columns each grouping shows, the stored grouping, the order
// form's delivery-date start, the drill-down filters and bill types, the detail parameters
// and the bills a bill form steps through.
#include "model/report/bill_report_rules.h"
#include "model/config/firm.h"
#include "test_env.h"
#include "util/time_utils.h"

#include <QtTest>

namespace tst_bill_report_rules {

using Json = nlohmann::ordered_json;
using namespace billreport;

namespace {
bool shownIn(const Visibility &v, const QString &key) {
    for (const auto &[k, on] : v)
        if (k == key)
            return on;
    return false;
}
bool listed(const Visibility &v, const QString &key) {
    for (const auto &[k, on] : v)
        if (k == key)
            return true;
    return false;
}
FirmView firmWithAttrs() {
    FirmView f;
    f.goodsFields = {QStringLiteral("主图"), QStringLiteral("货号"), QStringLiteral("品名")};
    f.attrTypes = {{71, QStringLiteral("季节")}, {72, QStringLiteral("面料")}};
    f.colorOpen = true;
    f.sizeOpen = true;
    f.colorName = QStringLiteral("颜色");
    f.sizeName = QStringLiteral("尺码");
    return f;
}
const ColSpec *specOf(const QList<ColSpec> &cols, const char *key) {
    for (const ColSpec &c : cols)
        if (c.key == QLatin1String(key))
            return &c;
    return nullptr;
}
// The groupings a choice switched on, by name.
QStringList onNames(const BillTotalModel::OrderGroups &g) {
    QStringList l;
    for (const auto &[name, on] :
         {std::pair{"bill", g.bill}, std::pair{"goodsClass", g.goodsClass}, std::pair{"date", g.date},
          std::pair{"goods", g.goods}, std::pair{"owner", g.owner}, std::pair{"shop", g.shop}, std::pair{"sku", g.sku},
          std::pair{"tp", g.tp}, std::pair{"whse", g.whse}})
        if (on)
            l << QString::fromLatin1(name);
    return l;
}
QStringList onNames(const BillTotalModel::OverallGroups &g) {
    QStringList l;
    for (const auto &[name, on] :
         {std::pair{"goodsClass", g.goodsClass}, std::pair{"date", g.date}, std::pair{"goods", g.goods},
          std::pair{"owner", g.owner}, std::pair{"shop", g.shop}, std::pair{"tp", g.tp}, std::pair{"whse", g.whse}})
        if (on)
            l << QString::fromLatin1(name);
    return l;
}
QStringList onNames(const BillTotalModel::OverallTargets &t) {
    QStringList l;
    for (const auto &[name, on] :
         {std::pair{"adjust", t.adjust}, std::pair{"cash", t.cash}, std::pair{"package", t.package},
          std::pair{"pur", t.pur}, std::pair{"sale", t.sale}, std::pair{"trans", t.trans}})
        if (on)
            l << QString::fromLatin1(name);
    return l;
}
// What a drill-down narrowed in the bill list's filter, by name.
QStringList narrowedNames(const BillListDrawerData &f) {
    QStringList l;
    if (f.startTime)
        l << QStringLiteral("day");
    if (f.warehouse)
        l << QStringLiteral("warehouse");
    if (!f.tpList.isEmpty())
        l << QStringLiteral("tp");
    if (!f.goodsList.isEmpty())
        l << QStringLiteral("goods");
    if (f.specId)
        l << QStringLiteral("spec");
    if (f.shop)
        l << QStringLiteral("shop");
    if (f.owner)
        l << QStringLiteral("owner");
    if (f.goodsClass)
        l << QStringLiteral("class");
    return l;
}
// A row that every narrowing reads something from.
Json fullRow() {
    return Json{{"date", "2026-05-03"}, {"whse_id", 2},         {"whse_name", "主仓"},  {"tp_id", 5},
                {"tp_name", "甲"},      {"goods_id", 801},      {"goods_name", "雪碧"}, {"spec_id", 33},
                {"shop_id", 4},         {"shop_name", "总店"},  {"owner_id", 6},        {"owner_name", "张三"},
                {"class_id", 7},        {"class_name", "饮料"}, {"bill_id", 9001}};
}
} // namespace

class TstBillReportRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;

private Q_SLOTS:
    void initTestCase() { m_prefs = std::make_unique<testenv::PrefsFixture>(); }

    void derivedValues_data() {
        QTest::addColumn<Json>("row");
        QTest::addColumn<Json>("sums");
        QTest::addColumn<bool>("cost");
        QTest::addColumn<Json>("expected"); // the keys to compare
        QTest::newRow("shares and price") << Json{{"qty", 2}, {"cart_total", 5}, {"profit", 1}, {"back_rate", 0.1}}
                                          << Json{{"qty", 8}, {"cart_total", 20}, {"profit", 4}} << true
                                          << Json{{"price", 2.5}, {"qty_pct", 0.25}, {"total_pct", 0.25},
                                                  {"profit_pct", 0.25}, {"back_rate", 0.1}};
        // A share over a missing or zero sum is unknown, not the whole.
        QTest::newRow("sums 0 or missing") << Json{{"qty", 2}, {"cart_total", 5}, {"profit", 1}}
                                           << Json{{"qty", 0}, {"cart_total", nullptr}} << true
                                           << Json{{"qty_pct", nullptr}, {"total_pct", nullptr}, {"profit_pct", nullptr}};
        QTest::newRow("qty 0") << Json{{"qty", 0}, {"cart_total", 5}} << Json{{"qty", 8}} << true
                               << Json{{"price", 0}, {"qty_pct", 0}};
        QTest::newRow("no cost right") << Json{{"qty", 1}, {"cart_total", 5}, {"profit", 3}, {"cost_total", 2},
                                                {"cost_price", 2}, {"profit_rate", 0.6}}
                                       << Json{{"profit", 3}} << false
                                       << Json{{"profit", 0}, {"cost_total", 0}, {"cost_price", 0}, {"profit_rate", 0},
                                               {"profit_pct", 0}};
    }
    void derivedValues() {
        QFETCH(Json, row);
        QFETCH(Json, sums);
        QFETCH(bool, cost);
        QFETCH(Json, expected);
        const Json out = billTotalRow(row, sums, cost);
        for (const auto &[key, value] : expected.items()) {
            QVERIFY2(out.contains(key), key.c_str());
            if (value.is_null())
                QVERIFY2(out[key].is_null(), key.c_str());
            else
                QCOMPARE(out[key].get<double>(), value.get<double>());
        }
        // A row without a return rate keeps none (an empty cell), not 100%.
        if (!row.contains("back_rate"))
            QVERIFY(!out.contains("back_rate"));
        QCOMPARE(percentCell(Json()), QString());
        QCOMPARE(percentCell(Json(0.1234)), QStringLiteral("12%"));
    }

    void billTotalVisibility_data() {
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<qint64>("typeId");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("none") << QList<int>{} << qint64(4) << QStringList{}
                              << QStringList{"date", "whse_name", "tp_name", "comment", "attr_type_71"};
        QTest::newRow("warehouse on transfer") << QList<int>{2} << qint64(7) << QStringList{"whse_name", "whse_ex_name"}
                                               << QStringList{};
        QTest::newRow("warehouse on sale") << QList<int>{2} << qint64(4) << QStringList{"whse_name"}
                                           << QStringList{"whse_ex_name"};
        QTest::newRow("partner on transfer") << QList<int>{3} << qint64(7) << QStringList{} << QStringList{"tp_name"};
        QTest::newRow("partner on purchase order") << QList<int>{3} << qint64(3) << QStringList{"tp_name"}
                                                   << QStringList{};
        QTest::newRow("bill alone") << QList<int>{8} << qint64(4) << QStringList{"bill_code", "type_id"}
                                    << QStringList{"comment", "goods_name"};
        QTest::newRow("bill and goods") << QList<int>{8, 5} << qint64(4)
                                        << QStringList{"bill_code", "type_id", "comment", "goods_name", "unit_name", "photo"}
                                        << QStringList{};
        QTest::newRow("second attribute") << QList<int>{10} << qint64(4) << QStringList{"attr_type_72"}
                                          << QStringList{"attr_type_71"};
    }
    void billTotalVisibility() {
        QFETCH(QList<int>, groups);
        QFETCH(qint64, typeId);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        const Visibility v = billreport::billTotalVisibility(groups, BillType{typeId}, firmWithAttrs());
        for (const QString &k : shown)
            QVERIFY2(shownIn(v, k), qPrintable(k));
        for (const QString &k : hidden) {
            QVERIFY2(listed(v, k), qPrintable(k));
            QVERIFY2(!shownIn(v, k), qPrintable(k));
        }
    }

    // The cost columns of a sales report; none on purchases; titles follow the type.
    void billTotalColumnsByType() {
        const QList<ColSpec> sale = billTotalColumns(BillType::Sale, firmWithAttrs());
        QVERIFY(specOf(sale, "profit_rate") && specOf(sale, "profit_rate")->cost);
        QVERIFY(specOf(sale, "profit_pct")->cost); // the profit's share is a profit figure
        QCOMPARE(specOf(sale, "tp_name")->title, QStringLiteral("客户"));
        QCOMPARE(specOf(sale, "cart_total")->sort, ColSort::server);
        QCOMPARE(specOf(sale, "price")->sort, ColSort::local);
        const QList<ColSpec> pur = billTotalColumns(BillType::Purchase, firmWithAttrs());
        QVERIFY(!specOf(pur, "profit"));
        QVERIFY(specOf(pur, "sum_round"));
        QCOMPARE(specOf(pur, "tp_name")->title, QStringLiteral("供应商"));
        QVERIFY(!specOf(billTotalColumns(BillType::Transfer, firmWithAttrs()), "sum_round"));
        QCOMPARE(billTotalGroupLabels(BillType::Transfer, firmWithAttrs()).at(3), QStringLiteral("客户"));
        QCOMPARE(billTotalGroupLabels(BillType::PurchaseReturn, firmWithAttrs()).last(), QStringLiteral("面料"));
        // A sales order titles its columns by sending; a firm without sizes has no size column.
        FirmView noSize = firmWithAttrs();
        noSize.sizeOpen = false;
        const QList<ColSpec> order = orderTotalColumns(BillType::SaleOrder, noSize);
        QCOMPARE(specOf(order, "arrive_total")->title, QStringLiteral("发货数"));
        QCOMPARE(specOf(order, "lack_qty")->title, QStringLiteral("未发货"));
        QVERIFY(specOf(order, "color_name"));
        QVERIFY(!specOf(order, "size_name"));
        QCOMPARE(specOf(orderTotalColumns(BillType::PurchaseOrder, noSize), "arrive_total")->title, QStringLiteral("到货数"));
        // Every profit follows the cost rule.
        QVERIFY(specOf(overallColumns(firmWithAttrs()), "sale_profit")->cost);
    }

    void groupingText() {
        QCOMPARE(groupPrefKey(BillType::Sale), QStringLiteral("billTotalGroup_4"));
        QCOMPARE(groupText({8, 0, 5}), QStringLiteral("8,0,5"));
        QCOMPARE(parseGroupText(QStringLiteral("8,0,5")), (QList<int>{8, 0, 5}));
        QCOMPARE(groupText({}), QString());
        QVERIFY(parseGroupText(QString()).isEmpty());
    }

    // Grouped by delivery date until a grouping is applied; then exactly the ticked ones.
    void orderGroupsAndVisibility() {
        QVERIFY(initialOrderGroups().date);
        QVERIFY(!initialOrderGroups().shop);
        const auto byShop = orderGroups({1});
        QVERIFY(!byShop.date && byShop.shop);
        const auto sku = orderGroups({8});
        const Visibility v = orderTotalVisibility(sku, BillType::PurchaseOrder);
        QVERIFY(shownIn(v, QStringLiteral("spec_name")) && shownIn(v, QStringLiteral("size_name")));
        QVERIFY(!shownIn(v, QStringLiteral("unit_name")));
        QVERIFY(shownIn(orderTotalVisibility(orderGroups({7}), BillType::PurchaseOrder), QStringLiteral("unit_name")));
    }

    // Each index of a grouping choice switches on its own field, and a drill-down from a row
    // narrows the bill list by what that field stands for.
    void groupingIndexes_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("narrowed");
        const QStringList none;
        const QStringList order[] = {{"date"},       {"shop"}, {"whse"},  {"tp"}, {"owner"},
                                     {"goodsClass"}, {"bill"}, {"goods"}, {"sku"}};
        const QStringList orderNarrow[] = {{"day"},   {"shop"}, {"warehouse"}, {"tp"}, {"owner"},
                                           {"class"}, none,     {"goods"},     none};
        for (int i = 0; i < 9; ++i)
            QTest::addRow("order %d", i) << "order" << i << order[i] << orderNarrow[i];
        QTest::newRow("order 9") << "order" << 9 << none << none;
        const QStringList overall[] = {{"date"}, {"shop"}, {"whse"}, {"tp"}, {"owner"}, {"goodsClass"}, {"goods"}};
        const QStringList overallNarrow[] = {{"day"}, {"shop"}, {"warehouse"}, {"tp"}, {"owner"}, none, {"goods"}};
        for (int i = 0; i < 7; ++i)
            QTest::addRow("overall %d", i) << "overall" << i << overall[i] << overallNarrow[i];
        QTest::newRow("overall 7") << "overall" << 7 << none << none;
        const QStringList targets[] = {{"pur"}, {"sale"}, {"adjust"}, {"trans"}, {"package"}, {"cash"}};
        for (int i = 0; i < 6; ++i)
            QTest::addRow("target %d", i) << "target" << i << targets[i] << none;
        QTest::newRow("target 6") << "target" << 6 << none << none;
        const QStringList billNarrow[] = {{"day"},   {"shop"},  {"warehouse"}, {"tp"},
                                          {"owner"}, {"goods"}, {"spec"},      {"class"}};
        for (int i = 0; i < 8; ++i)
            QTest::addRow("bill %d", i) << "bill" << i << none << billNarrow[i];
        QTest::newRow("bill 9") << "bill" << 9 << none << none;
    }
    void groupingIndexes() {
        QFETCH(QString, grid);
        QFETCH(int, index);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, narrowed);
        const ReportDrawerData filter;
        const Json row = fullRow();
        if (grid == QLatin1String("order")) {
            const auto g = orderGroups({index});
            QCOMPARE(onNames(g), fields);
            const DrillTarget t = orderTotalDrill(filter, g, BillType::PurchaseOrder, row);
            QCOMPARE(t.openBill, index == 6);
            if (!t.openBill)
                QCOMPARE(narrowedNames(t.filter), narrowed);
        } else if (grid == QLatin1String("overall")) {
            const auto g = overallGroups({index});
            QCOMPARE(onNames(g), fields);
            QCOMPARE(narrowedNames(overallDrill(filter, g, QStringLiteral("sale_total"), row).filter), narrowed);
        } else if (grid == QLatin1String("target")) {
            const auto t = overallTargets({index});
            QCOMPARE(onNames(t), fields);
            // The target's columns, and only they, are shown.
            const char *prefixes[] = {"pur", "sale", "stock_adjust", "stock_trans", "stock_package", nullptr};
            for (const auto &[key, on] : overallTargetVisibility(t)) {
                const bool cash = key == QLatin1String("receipt_total") || key == QLatin1String("pay_total");
                const bool own = index < 6 && (prefixes[index] ? key.startsWith(QLatin1String(prefixes[index])) : cash);
                QVERIFY2(on == own, qPrintable(key));
            }
        } else {
            QCOMPARE(narrowedNames(billTotalDrill(filter, {index}, BillType::Sale, row).filter), narrowed);
        }
    }

    void billTotalDrillDown_data() {
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<qint64>("typeId");
        QTest::addColumn<Json>("row");
        QTest::addColumn<QList<qint64>>("types");
        QTest::newRow("sale by warehouse") << QList<int>{2} << qint64(4) << Json{{"whse_id", 2}, {"whse_name", "主仓"}}
                                           << QList<qint64>{4, 5};
        QTest::newRow("purchase by day") << QList<int>{0} << qint64(1) << Json{{"date", "2026-05-01"}}
                                         << QList<qint64>{1, 2};
        QTest::newRow("bad day") << QList<int>{0} << qint64(7) << Json{{"date", "五月"}} << QList<qint64>{7};
    }
    void billTotalDrillDown() {
        QFETCH(QList<int>, groups);
        QFETCH(qint64, typeId);
        QFETCH(Json, row);
        QFETCH(QList<qint64>, types);
        ReportDrawerData filter;
        filter.status = 1;
        filter.startTime = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
        filter.endTime = QDateTime(QDate(2026, 4, 30), QTime(23, 59, 59));
        const DrillTarget t = billTotalDrill(filter, groups, BillType{typeId}, row);
        QVERIFY(!t.openBill);
        QCOMPARE(t.typeList.value_or(QList<qint64>()), types);
        QCOMPARE(t.filter.status, 3);
        QCOMPARE(filter.status, 1); // the form's own filter is not touched
        if (groups.contains(2))
            QCOMPARE(t.filter.warehouse->id.value_or(0), 2);
        if (row.contains("date") && row["date"] == "2026-05-01") {
            QCOMPARE(*t.filter.startTime, QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
            QCOMPARE(*t.filter.endTime, QDateTime(QDate(2026, 5, 1), QTime(23, 59, 59)));
        } else if (row.contains("date")) {
            QCOMPARE(*t.filter.startTime, *filter.startTime); // an unreadable day keeps the range
        }
        QCOMPARE(t.arguments()["filter"]["status"].get<int>(), 3);
    }

    // Bill rows open the bill; goods, spec and staff narrow when ticked.
    void drillDownNarrowing() {
        ReportDrawerData filter;
        const Json row{{"type_id", 5}, {"bill_id", 9001}, {"goods_id", 801}, {"goods_name", "雪碧"}, {"spec_id", 33},
                       {"owner_name", "张三"}};
        const DrillTarget bill = billTotalDrill(filter, {5, 8}, BillType::Sale, row);
        QVERIFY(bill.openBill);
        QCOMPARE(bill.typeId, BillType::SaleReturn);
        QCOMPARE(bill.billId.value_or(0), 9001);
        const DrillTarget goods = billTotalDrill(filter, {5, 6, 4}, BillType::Sale, row);
        QCOMPARE(goods.filter.goodsList.size(), 1);
        QCOMPARE(goods.filter.goodsList.first().id.value_or(0), 801);
        QCOMPARE(goods.filter.specId.value_or(0), 33);
        QCOMPARE(goods.arguments()["filter"]["spec_id"].get<int>(), 33);
        // No staff id: no staff narrowing, so no empty "owner_id" is ever sent.
        QVERIFY(!goods.filter.owner);
        const DrillTarget order = orderTotalDrill(filter, orderGroups({6}), BillType::PurchaseOrder, row);
        QVERIFY(order.openBill);
        QCOMPARE(order.typeId, BillType::PurchaseOrder);
        QCOMPARE(orderTotalDrill(filter, orderGroups({8}), BillType::SaleOrder, row).typeList.value_or(QList<qint64>()), QList<qint64>{6});
    }

    void overallTypes_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<qint64>>("types");
        QTest::newRow("pur_back_total") << "pur_back_total" << QList<qint64>{2};
        QTest::newRow("pur_total") << "pur_total" << QList<qint64>{1};
        QTest::newRow("pur_round_total") << "pur_round_total" << QList<qint64>{1};
        QTest::newRow("sale_back_qty") << "sale_back_qty" << QList<qint64>{5};
        QTest::newRow("sale_profit") << "sale_profit" << QList<qint64>{4};
        QTest::newRow("stock_adjust_total") << "stock_adjust_total" << QList<qint64>{8, 9, 10, 19};
        QTest::newRow("receipt_total") << "receipt_total" << QList<qint64>{14, 4, 2, 16, 6};
        QTest::newRow("pay_total") << "pay_total" << QList<qint64>{13, 1, 5, 15, 3};
        QTest::newRow("date") << "date" << QList<qint64>{};
    }
    void overallTypes() {
        QFETCH(QString, key);
        QFETCH(QList<qint64>, types);
        const auto got = overallBillTypes(key);
        QCOMPARE(got.has_value(), !types.isEmpty());
        if (got)
            QCOMPARE(*got, types);
        ReportDrawerData filter;
        const DrillTarget t = overallDrill(filter, overallGroups({0, 4}), key, Json{{"date", "2026-05-02"}});
        QVERIFY(!t.filter.owner);
        QCOMPARE(t.arguments()["typeList"].is_null(), types.isEmpty());
    }

    void overallRowValues() {
        ReportOverallTotalData r;
        r.saleQty = 4;
        r.saleTotal = 10;
        r.purQty = 0;
        r.purTotal = 3;
        r.stockTotal = 7.5;
        r.ownerId = 3;
        const Json row = overallRow(r);
        QCOMPARE(row["sale_price"].get<double>(), 2.5);
        QCOMPARE(row["pur_price"].get<double>(), 0.0);
        QCOMPARE(row["stock_adjust_total"].get<double>(), 7.5);
        QCOMPARE(row["owner_id"].get<qint64>(), 3);
        r.stockAdjustTotal = 2;
        QCOMPARE(overallRow(r)["stock_adjust_total"].get<double>(), 2.0);
        const Visibility none = overallTargetVisibility(overallTargets({}));
        for (const auto &[k, on] : none)
            QVERIFY2(!on, qPrintable(k));
    }

    void detailParameters() {
        BillTotalModel m;
        DetailTexts texts;
        texts.goods = QStringLiteral("雪碧");
        const Json all = m.jxcDetailQuery(detailSearch(3, 4, texts), nullptr, 1, 50);
        QVERIFY(!all.contains("cart_state") && !all.contains("goods_type"));
        QCOMPARE(all["q"], "雪碧");
        const Json narrowed = m.jxcDetailQuery(detailSearch(2, 3, {}), nullptr, 1, 50);
        QCOMPARE(narrowed["cart_state"].get<int>(), 2);
        QCOMPARE(narrowed["goods_type"].get<int>(), 3);
        QVERIFY(!narrowed.contains("q"));
        QVERIFY(!quickFilterChanges(3, 3));
        QVERIFY(quickFilterChanges(3, 0));
        const Json account = m.accountDetailQuery(nullptr, 1, 50, QString(), QStringLiteral("1001"));
        QCOMPARE(account["q"], "1001");
        QCOMPARE(account["search_code"], "1001");
        QVERIFY(!m.accountDetailQuery(nullptr, 1, 50, QString(), QString()).contains("search_code"));
    }

    void browseLists() {
        const QList<Json> rows = {Json{{"bill_id", 7}, {"type_id", 4}, {"bill_type_id", 14}},
                                  Json{{"bill_id", 8}, {"type_id", 5}},
                                  Json{{"bill_id", 7}, {"type_id", 4}},
                                  Json{{"bill_id", 7}, {"type_id", 4}},
                                  Json{{"type_id", 4}}};
        const QList<BillListItem> lines = browseList(rows, "type_id");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].id.get<qint64>(), 7);
        QCOMPARE(lines[1].typeId, BillType::SaleReturn);
        QCOMPARE(browseList(rows, "bill_type_id").first().typeId, BillType::Receipt);
    }

    void cellTexts() {
        QCOMPARE(cartStateText(2), QStringLiteral("退换"));
        QCOMPARE(cartStateColor(1)->rgba(), 0xFF59B21Eu);
        QVERIFY(!cartStateColor(0));
        QCOMPARE(goodsTypeText(3), QStringLiteral("调入"));
        QCOMPARE(goodsTypeColor(1)->rgba(), 0xFF2C9CFEu);
        QCOMPARE(goodsTypeText(9), QStringLiteral("货品"));
        QCOMPARE(initText(Json(1)), QStringLiteral("√"));
        QCOMPARE(initText(Json(0)), QString());
        QCOMPARE(initText(Json()), QString());
    }
};

QTEST_GUILESS_MAIN(TstBillReportRules)

#include "tst_bill_report_rules.moc"

} // namespace tst_bill_report_rules
