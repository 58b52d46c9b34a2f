// The goods list grids as built for the mode, the firm's switches, the user's cost right, its
// levels, attribute types and warehouses; the row maps of goods rows; the switches of a page.
#include "model/goods/goods_list_columns.h"

#include <QtTest>

namespace tst_goods_list_columns {

using Json = nlohmann::ordered_json;
using goodslistcols::ColumnSpec;

namespace {
// "field:flags" per column in order: h hidden, n not printed, s server sort, c out of the
// settings, m masked cells.
QString glcDescribe(const QList<ColumnSpec> &cols) {
    QStringList out;
    for (const ColumnSpec &c : cols) {
        QString flags;
        if (c.hidden)
            flags += QLatin1Char('h');
        if (!c.print)
            flags += QLatin1Char('n');
        if (c.trueSort)
            flags += QLatin1Char('s');
        if (c.hideCost)
            flags += QLatin1Char('c');
        if (c.maskCells)
            flags += QLatin1Char('m');
        out << c.field + (flags.isEmpty() ? QString() : QLatin1Char(':') + flags);
    }
    return out.join(QLatin1Char(' '));
}

goodslistcols::ListConfig glcConfig() {
    goodslistcols::ListConfig c;
    c.fieldKeys = {QStringLiteral("主图"), QStringLiteral("货号"), QStringLiteral("品名")};
    c.colorOpen = c.sizeOpen = true;
    c.colorName = QStringLiteral("颜色");
    c.sizeName = QStringLiteral("尺码");
    c.viewCostPrice = true;
    c.decimalQty = 3;
    c.decimalPrice = 1;
    c.levels = {{1, QStringLiteral("零售价"), QStringLiteral("R")}, {2, QStringLiteral("进货价"), QStringLiteral("P")}};
    c.attrTypes = {{5, QStringLiteral("季节")}};
    return c;
}
} // namespace

class TstGoodsListColumns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columns_data() {
        QTest::addColumn<bool>("mall");
        QTest::addColumn<bool>("cost");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<qint64>("trade");
        QTest::addColumn<bool>("dual");
        QTest::addColumn<bool>("colours");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral("photo:n code:s name:s ");
        const QString mid = QStringLiteral("class_name:s unit_name:s spec_name:s unit_rate:hn color_name:hn size_name:hn ");
        const QString tail = QStringLiteral("stock_qty:s stock_dual_qty:hn stock_warn:n ");
        QTest::newRow("goods list") << false << true << false << qint64(1) << false << true << false
                                    << head + mid + "lvl_1:s lvl_2:s stock_price:s " + tail +
                                           "comment:s description:s attr_5 status:ns create_time:s";
        QTest::newRow("shop mode") << true << true << false << qint64(1) << false << true << false
                                   << head + "on_shelves:s shelves_time:s moq:s " + mid + "lvl_1:s lvl_2:s stock_price:s " +
                                          tail + "attr_5 status:ns";
        QTest::newRow("no cost right") << false << false << false << qint64(1) << false << true << false
                                       << head + mid + "lvl_1:sc lvl_2:scm stock_price:scm " + tail +
                                              "comment:s description:s attr_5 status:ns create_time:s";
        for (const qint64 trade : {4, 5, 8, 0})
            QTest::addRow("batches, trade %lld", trade)
                << false << true << true << trade << false << false << false
                << head + "class_name:s unit_name:s spec_name:s unit_rate:hn lvl_1:s lvl_2:s stock_price:s " + tail +
                       "comment:s description:s attr_5 status:ns batch_state:ns exp_state:ns exp_days:ns create_time:s";
        QTest::newRow("batches, trade 1") << false << true << true << qint64(1) << false << false << false
                                          << head + "class_name:s unit_name:s spec_name:s unit_rate:hn lvl_1:s lvl_2:s "
                                                    "stock_price:s " + tail +
                                                 "comment:s description:s attr_5 status:ns batch_state:hns exp_state:hns "
                                                 "exp_days:hns create_time:s";
        QTest::newRow("dual unit, detail") << false << true << false << qint64(1) << true << true << true
                                           << head + "class_name:s unit_name:s spec_name:s unit_rate color_name size_name "
                                                     "lvl_1:s lvl_2:s stock_price:s stock_qty:s stock_dual_qty "
                                                     "stock_warn:n comment:s description:s attr_5 status:ns create_time:s";
    }
    void columns() {
        QFETCH(bool, mall);
        QFETCH(bool, cost);
        QFETCH(bool, batch);
        QFETCH(qint64, trade);
        QFETCH(bool, dual);
        QFETCH(bool, colours);
        QFETCH(bool, detail);
        QFETCH(QString, expected);
        goodslistcols::ListConfig c = glcConfig();
        c.mall = mall;
        c.viewCostPrice = cost;
        c.openBatch = batch;
        c.tradeId = trade;
        c.dualUnit = dual;
        c.colorOpen = c.sizeOpen = colours;
        c.expandSku = detail;
        const QList<ColumnSpec> cols = goodslistcols::listColumns(c);
        QCOMPARE(glcDescribe(cols), expected);
        // Titles and digits the user reads.
        const auto find = [&cols](const char *f) {
            return *std::find_if(cols.begin(), cols.end(), [f](const ColumnSpec &s) { return s.field == QLatin1String(f); });
        };
        QCOMPARE(find("lvl_2").title, QStringLiteral("进货价"));
        QCOMPARE(find("lvl_2").decimals, 1);
        QCOMPARE(find("stock_qty").decimals, 3);
        if (colours)
            QCOMPARE(find("color_name").title, QStringLiteral("颜色"));
    }

    // The barcode column follows the firm's order; a hidden picture field gives no column.
    void fieldOrder() {
        goodslistcols::ListConfig c = glcConfig();
        c.fieldKeys = {QStringLiteral("品名"), QStringLiteral("条码"), QStringLiteral("货号")};
        const QList<ColumnSpec> cols = goodslistcols::listColumns(c);
        QCOMPARE(cols[0].field, QStringLiteral("name"));
        QCOMPARE(cols[1].field, QStringLiteral("barcode"));
        QCOMPARE(cols[2].field, QStringLiteral("code"));
        QCOMPARE(cols[3].field, QStringLiteral("class_name"));
    }

    // 25 warehouses: the first 20, in price digits, not the quantity digits.
    void stockColumns() {
        goodslistcols::ListConfig c = glcConfig();
        for (int i = 1; i <= 25; ++i)
            c.warehouses.append({100 + i, QStringLiteral("仓%1").arg(i)});
        const QList<ColumnSpec> cols = goodslistcols::stockColumns(c);
        QCOMPARE(cols.size(), 20);
        QCOMPARE(cols.first().field, QStringLiteral("stk_101"));
        QCOMPARE(cols.last().field, QStringLiteral("stk_120"));
        QCOMPARE(cols.last().title, QStringLiteral("仓20"));
        for (const ColumnSpec &s : cols)
            QCOMPARE(s.decimals, 1);
        QCOMPARE(goodslistcols::stockColumnPosition(2, false), 13);
        QCOMPARE(goodslistcols::stockColumnPosition(2, true), 17);
    }

    void rowMaps() {
        GoodsListData g;
        g.id = 7;
        g.name = QStringLiteral("水杯");
        g.status = 1;
        g.createTime = QStringLiteral("2026-01-02 09:00:00");
        g.price = QList<GoodsListDataPrice>{{12.5, 1, QStringLiteral("零售价")}, {9.0, 3, QStringLiteral("别的")}};
        g.attrList = QList<GoodsListDataAttrList>{{1, QStringLiteral("春"), 5}, {2, QStringLiteral("夏"), 5},
                                                  {3, QStringLiteral("棉"), 6}};
        g.whseList = QList<GoodsListDataWhseList>{{4.0, 11, QStringLiteral("总仓")}};
        const QList<goodslistcols::Level> levels = {{1, QStringLiteral("零售价"), QStringLiteral("R")},
                                                    {2, QStringLiteral("批发价"), QStringLiteral("S")}};
        const QList<goodslistcols::AttrType> types = {{5, QStringLiteral("季节")}, {8, QStringLiteral("产地")}};
        const QList<goodslistcols::Whse> whses = {{11, QStringLiteral("总仓")}, {12, QStringLiteral("分仓")}};

        const Json shown = goodslistcols::rowMap(g, levels, types, whses);
        QCOMPARE(shown.value("name", std::string()), std::string("水杯"));
        QCOMPARE(shown.value("lvl_1", 0.0), 12.5);
        QVERIFY(!shown.contains("lvl_2"));
        QVERIFY(!shown.contains("lvl_3"));
        QCOMPARE(shown.value("attr_5", std::string()), std::string("春,夏"));
        QVERIFY(!shown.contains("attr_8"));
        QVERIFY(!shown.contains("attr_6"));
        QCOMPARE(shown.value("stk_11", 0.0), 4.0);
        QVERIFY(!shown.contains("stk_12"));

        // Without "库存分布" no stock keys; a row update carries prices only.
        const Json plain = goodslistcols::rowMap(g, levels, types, std::nullopt);
        QVERIFY(!plain.contains("stk_11"));
        const Json update = goodslistcols::updateMap(g, levels);
        QCOMPARE(update.value("lvl_1", 0.0), 12.5);
        QVERIFY(!update.contains("attr_5"));
        QVERIFY(!update.contains("stk_11"));

        // A row the service sent without its creation time keeps the fields it has (and its id,
        // for the editor) instead of becoming a blank row.
        GoodsListData partial = g;
        partial.createTime.reset();
        partial.code = QStringLiteral("B01");
        partial.unitName = QStringLiteral("个");
        const Json kept = goodslistcols::rowMap(partial, levels, types, whses);
        QCOMPARE(kept.value("id", 0), 7);
        QCOMPARE(kept.value("code", std::string()), std::string("B01"));
        QCOMPARE(kept.value("name", std::string()), std::string("水杯"));
        QCOMPARE(kept.value("unit_name", std::string()), std::string("个"));
        QCOMPARE(kept.value("lvl_1", 0.0), 12.5);
        QVERIFY(!kept.contains("create_time"));
    }

    void pageOptions() {
        const GoodsPageOptions list = goodslistcols::pageOptions(false, true, false, std::nullopt, std::nullopt);
        QVERIFY(list.showClass && list.showAttr && list.getPrice && list.expandSku && !list.showStock);
        QCOMPARE(list.type, std::optional<qint64>(0));
        const GoodsPageOptions shop = goodslistcols::pageOptions(true, false, true, QStringLiteral("name"), true);
        QVERIFY(!shop.type);
        QVERIFY(shop.showStock);
        QCOMPARE(shop.gridSortField, std::optional<QString>(QStringLiteral("name")));
        const GoodsPageOptions service = goodslistcols::servicePageOptions(std::nullopt, std::nullopt);
        QCOMPARE(service.type, std::optional<qint64>(1));
        QVERIFY(service.showClass && !service.getPrice && !service.showAttr);
    }

    void displays() {
        using goodslistcols::Display;
        ColumnSpec warn;
        warn.field = QStringLiteral("stock_warn");
        warn.display = Display::stockWarn;
        QCOMPARE(goodslistcols::displayText(warn, Json{{"stock_warn", true}, {"lower_limit", 10}, {"upper_limit", 200}}),
                 QStringLiteral("10~200"));
        QCOMPARE(goodslistcols::displayText(warn, Json{{"stock_warn", false}, {"lower_limit", 10}}), QString());
        ColumnSpec status;
        status.field = QStringLiteral("status");
        status.display = Display::status;
        QCOMPARE(goodslistcols::displayText(status, Json{{"status", 1}}), QStringLiteral("启用"));
        QCOMPARE(goodslistcols::displayText(status, Json{{"status", 0}}), QStringLiteral("停用"));
        ColumnSpec days;
        days.field = QStringLiteral("exp_days");
        days.display = Display::days;
        QCOMPARE(goodslistcols::displayText(days, Json{{"exp_days", 30}}), QStringLiteral("30天"));
    }
};

QTEST_GUILESS_MAIN(TstGoodsListColumns)

#include "tst_goods_list_columns.moc"
} // namespace tst_goods_list_columns
