// The stock of one goods laid out for the stock detail screens: the settled warehouse, the
// cost average price, the differences to the limits and the detail rows, on the records of
// fixtures/stock_detail_info.json.
#include "json/json_convert.h"
#include "model/core_wiring.h"
#include "model/stock/stock_detail_rows.h"
#include "util/pub_function.h"

#include <QFile>
#include <QtTest>

namespace tst_stock_detail_rows {

using Json = nlohmann::ordered_json;

namespace {
StockInfoData stockRecord(const char *name) {
    QFile file(QStringLiteral(TEST_DATA_DIR "/model/fixtures/stock_detail_info.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("stock fixture missing");
    const Json all = Json::parse(file.readAll().toStdString());
    return *JsonConvert::fromJsonAsT<StockInfoData>(all.at(name));
}
const QDate kToday(2024, 3, 11);
} // namespace

class TstStockDetailRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { wireCore(); }

    void settleWarehouse_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<qint64>("picked");
        QTest::addColumn<qint64>("whseId");
        QTest::addColumn<QString>("whseName");
        QTest::addColumn<int>("chip"); // -2: unset
        QTest::addColumn<QString>("cost");
        QTest::newRow("one warehouse, none picked: taken, no chip") << "one_warehouse" << qint64(0) << qint64(5) << "门店仓" << -2 << "0";
        QTest::newRow("two warehouses, none picked: all") << "two_warehouses" << qint64(0) << qint64(0) << "全部仓库" << -2
                                                          << "8.3333333333";
        QTest::newRow("picked second warehouse") << "two_warehouses" << qint64(2) << qint64(2) << "分仓" << 1 << "8";
        QTest::newRow("unknown warehouse: -1, org price") << "two_warehouses" << qint64(9) << qint64(9) << "全部仓库" << -1
                                                          << "9.5";
    }
    void settleWarehouse() {
        QFETCH(QString, record);
        QFETCH(qint64, picked);
        QFETCH(qint64, whseId);
        QFETCH(QString, whseName);
        QFETCH(int, chip);
        QFETCH(QString, cost);
        const StockInfoData info = stockRecord(record.toLatin1().constData());
        StockWhseSelection sel{picked, QStringLiteral("全部仓库"), std::nullopt};
        StockDetailRows::settleWarehouse(info, sel);
        QCOMPARE(sel.whseId, whseId);
        QCOMPARE(sel.whseName, whseName);
        QCOMPARE(sel.chipIndex.value_or(-2), chip);
        QCOMPARE(StockDetailRows::costAveragePrice(info, sel.whseId).toString(), cost);
    }

    void limitDiffs_data() {
        QTest::addColumn<qint64>("upper");
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<double>("sumQty");
        QTest::addColumn<double>("orderQty");
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("shortage");
        QTest::newRow("excess 20") << qint64(100) << qint64(0) << 100.0 << 20.0 << "-20" << "0";
        QTest::newRow("shortage 6") << qint64(0) << qint64(10) << 3.0 << 1.0 << "0" << "-6";
        QTest::newRow("between") << qint64(100) << qint64(10) << 50.0 << 0.0 << "50" << "40";
        QTest::newRow("decimals stay exact") << qint64(0) << qint64(2) << 0.1 << 0.2 << "0" << "-1.7";
    }
    void limitDiffs() {
        QFETCH(qint64, upper);
        QFETCH(qint64, lower);
        QFETCH(double, sumQty);
        QFETCH(double, orderQty);
        QFETCH(QString, over);
        QFETCH(QString, shortage);
        StockInfoData info;
        info.upperLimit = upper;
        info.lowerLimit = lower;
        info.sumQty = sumQty;
        info.sumOrderQty = orderQty;
        const StockLimitDiffs d = StockDetailRows::limitDiffs(info, 0);
        QCOMPARE(d.over.toString(), over);
        QCOMPARE(d.shortage.toString(), shortage);
        // A warehouse the record lacks leaves both at 0.
        const StockLimitDiffs none = StockDetailRows::limitDiffs(stockRecord("two_warehouses"), 9);
        QVERIFY(none.over.isZero() && none.shortage.isZero());
    }

    void warehouseLimits() {
        const StockInfoData info = stockRecord("two_warehouses");
        const StockLimitDiffs main = StockDetailRows::limitDiffs(info, 1); // 8 + 2
        QCOMPARE(main.over.toString(), QStringLiteral("90"));
        QCOMPARE(main.shortage.toString(), QStringLiteral("0"));
    }

    void baseRowsAndColumns() {
        const StockInfoData info = stockRecord("two_warehouses");
        const StockDetailTable all = StockDetailRows::build(info, 0, kToday);
        QCOMPARE(all.rows.size(), 3);
        QVERIFY(all.color && all.size && !all.serial && !all.batchRows);
        QCOMPARE(all.rows[0].value("sum_qty", 0.0), 7.0);
        QCOMPARE(all.rows[0].value("color_name", ""), "红");
        QVERIFY(!all.rows[1].contains("size_name"));
        QCOMPARE(all.rows[2].value("whse_name", ""), "分仓");
        const StockDetailTable second = StockDetailRows::build(info, 2, kToday);
        QCOMPARE(second.rows.size(), 1);
        QVERIFY(!second.color && !second.size);
        QVERIFY(StockDetailRows::build(info, 9, kToday).rows.isEmpty());
    }

    void batchRows() {
        const StockDetailTable t = StockDetailRows::build(stockRecord("batches"), 0, kToday);
        QCOMPARE(t.rows.size(), 4);
        QVERIFY(t.batch && t.expiry && t.batchRows);
        QList<qint64> days;
        QStringList texts;
        for (const Json &row : t.rows) {
            days << row.value("exp_days", qint64(99));
            texts << StockDetailRows::expStatusText(row.value("exp_days", qint64(99)));
            QCOMPARE(row.value("order_qty", 0.0), 4.0); // each batch keeps the SKU's order stock
        }
        QCOMPARE(days, (QList<qint64>{0, -3, 5, 0}));
        QCOMPARE(texts, (QStringList{"已到期", "过期3天", "余5天", "已到期"}));
        QCOMPARE(t.rows[2].value("sum_qty", 0.0), 3.0);
        // The footer counts the SKU's order stock once, not once per batch.
        QCOMPARE(t.orderQty.toString(), QStringLiteral("4"));
        QCOMPARE(t.sumQty.toString(), QStringLiteral("10"));
        QCOMPARE(t.dualQty.toString(), QStringLiteral("1"));
        QCOMPARE(t.qty.toString(), QStringLiteral("6"));
    }

    void serialRows() {
        const StockDetailTable t = StockDetailRows::build(stockRecord("serials"), 0, kToday);
        QCOMPARE(t.rows.size(), 5);
        QVERIFY(t.serial);
        for (const Json &row : t.rows) {
            QCOMPARE(row.value("qty", 0.0), 1.0);
            QCOMPARE(row.value("price", 0.0), 30.0);
            QCOMPARE(row.value("total", 0.0), 30.0);
            QCOMPARE(row.value("order_qty", 0.0), 2.0);
        }
        QCOMPARE(t.rows[4].value("sn", ""), "S5");
        QCOMPARE(t.orderQty.toString(), QStringLiteral("2"));
        QCOMPARE(t.total.toString(), QStringLiteral("150"));
    }

    // Every field of a row, in the order the screens and the export read them, with its kind
    // (a serial's quantity is the whole number 1).
    void rowFields_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("fields");
        QTest::newRow("colour and size") << "two_warehouses" << 0 << QString::fromUtf8(R"({"whse_name":"主仓","unit_name":null,"spec_name":null,"spec_id":0,"color_id":71,"size_id":81,"price":8.5,"qty":5.0,"dual_qty":0.5,"order_qty":2.0,"sum_qty":7.0,"dual_name":"箱","spec_qty":null,"unit_rate":null,"total":42.5,"batch_state":false,"color_name":"红","size_name":"S"})");
        QTest::newRow("colour only") << "two_warehouses" << 1 << QString::fromUtf8(R"({"whse_name":"主仓","unit_name":null,"spec_name":null,"spec_id":0,"color_id":72,"size_id":0,"price":8.5,"qty":3.0,"dual_qty":0.0,"order_qty":0.0,"sum_qty":3.0,"dual_name":"箱","spec_qty":null,"unit_rate":null,"total":25.5,"batch_state":false,"color_name":"蓝"})");
        QTest::newRow("second warehouse") << "two_warehouses" << 2 << QString::fromUtf8(R"({"whse_name":"分仓","unit_name":null,"spec_name":null,"spec_id":0,"color_id":0,"size_id":0,"price":8.0,"qty":4.0,"dual_qty":0.0,"order_qty":0.0,"sum_qty":4.0,"dual_name":"箱","spec_qty":null,"unit_rate":null,"total":32.0,"batch_state":false})");
        QTest::newRow("batch") << "batches" << 2 << QString::fromUtf8(R"({"whse_name":"主仓","unit_name":null,"spec_name":null,"spec_id":0,"color_id":0,"size_id":0,"price":2.0,"qty":3.0,"dual_qty":1.0,"order_qty":4.0,"sum_qty":3.0,"dual_name":null,"spec_qty":null,"unit_rate":null,"total":6.0,"batch_state":true,"batch_code":"B3","prod_date":"2024-01-01","exp_date":"2024-03-16 00:00:00","exp_days":5})");
        QTest::newRow("last batch") << "batches" << 3 << QString::fromUtf8(R"({"whse_name":"主仓","unit_name":null,"spec_name":null,"spec_id":0,"color_id":0,"size_id":0,"price":2.0,"qty":0.0,"dual_qty":1.0,"order_qty":4.0,"sum_qty":0.0,"dual_name":null,"spec_qty":null,"unit_rate":null,"total":0.0,"batch_state":true,"batch_code":"B4","prod_date":"2024-01-01","exp_date":"","exp_days":0})");
        QTest::newRow("serial") << "serials" << 0 << QString::fromUtf8(R"({"whse_name":"主仓","unit_name":null,"spec_name":null,"spec_id":0,"color_id":0,"size_id":0,"price":30.0,"qty":1,"dual_qty":0.0,"order_qty":2.0,"sum_qty":7.0,"dual_name":null,"spec_qty":null,"unit_rate":null,"total":30.0,"batch_state":false,"sn":"S1"})");
        QTest::newRow("last serial") << "serials" << 4 << QString::fromUtf8(R"({"whse_name":"主仓","unit_name":null,"spec_name":null,"spec_id":0,"color_id":0,"size_id":0,"price":30.0,"qty":1,"dual_qty":0.0,"order_qty":2.0,"sum_qty":7.0,"dual_name":null,"spec_qty":null,"unit_rate":null,"total":30.0,"batch_state":false,"sn":"S5"})");
    }
    void rowFields() {
        QFETCH(QString, record);
        QFETCH(int, row);
        QFETCH(QString, fields);
        const StockDetailTable t = StockDetailRows::build(stockRecord(qPrintable(record)), 0, kToday);
        QVERIFY(row < t.rows.size());
        QCOMPARE(QString::fromStdString(t.rows[row].dump()), fields);
    }

    void packageUnits_data() {
        QTest::addColumn<int>("unitType"); // -1: missing
        QTest::addColumn<bool>("packages");
        QTest::newRow("missing") << -1 << false;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("3") << 3 << true;
    }
    void packageUnits() {
        QFETCH(int, unitType);
        QFETCH(bool, packages);
        StockInfoData info = stockRecord("two_warehouses");
        info.unitType = unitType < 0 ? std::nullopt : std::optional<qint64>(unitType);
        QCOMPARE(StockDetailRows::build(info, 0, kToday).packages, packages);
    }

    // ---- the compact page ----

    void compactMerge() {
        const StockInfoData info = stockRecord("merge");
        bool found = false;
        const auto rows = StockDetailRows::compactRows(info, 0, &found);
        QVERIFY(found);
        QCOMPARE(rows.size(), 3); // 71, 72, 73 sorted by colour
        QCOMPARE(rows[0].colorId.value_or(0), 71);
        QCOMPARE(rows[0].qty, 30.0);
        QCOMPARE(rows[0].total, 5.0);
        QCOMPARE(rows[0].orderQty, 3.0);
        QCOMPARE(Decimal::fromDouble(rows[0].dualQty.value_or(0)).toString(), QStringLiteral("0.3")); // not 0.30000000000000004
        QCOMPARE(Decimal::fromDouble(rows[0].price).toString(), QStringLiteral("0.1666666667"));
        QCOMPARE(rows[0].specQtyStr.value_or(QString()), getMultiRateStr({Json{{"id", 1}, {"name", "个"}, {"unit_rate", 1.0}},
                                                                          Json{{"id", 2}, {"name", "箱"}, {"unit_rate", 12.0}}},
                                                                         30));
        QCOMPARE(rows[2].qty, 0.0);
        QCOMPARE(rows[2].price, 3.0); // qty 0: the first entry's price
        // The warehouses' own entries are untouched; an unknown warehouse is not found.
        QCOMPARE(StockDetailRows::compactRows(info, 1).at(1).qty, 10.0);
        QVERIFY(StockDetailRows::compactRows(info, 9, &found).isEmpty());
        QVERIFY(!found);
        // With batch tracking every entry stays a row of its own.
        StockInfoData batched = info;
        batched.batchState = true;
        QCOMPARE(StockDetailRows::compactRows(batched, 0).size(), 5);
    }

    void compactRuns() {
        const auto marks = StockDetailRows::runMarks({1, 1, 2, 1});
        QList<bool> text, bottom;
        for (const StockDetailRows::StockRunMark &m : marks) {
            text << m.text;
            bottom << m.bottom;
        }
        QCOMPARE(text, (QList<bool>{true, false, true, true}));
        QCOMPARE(bottom, (QList<bool>{false, true, true, true}));
    }

    void compactDays_data() {
        QTest::addColumn<QString>("prod");
        QTest::addColumn<int>("days"); // -99: none
        QTest::addColumn<int>("tone");
        // Shelf life 10 days, warning 5; today 2024-03-11.
        QTest::newRow("beyond the warning") << "2024-03-10" << 9 << int(StockDetailRows::StockDaysTone::plain);
        QTest::newRow("equal to the warning days: amber") << "2024-03-06" << 5 << int(StockDetailRows::StockDaysTone::amber);
        QTest::newRow("today") << "2024-03-01" << 0 << int(StockDetailRows::StockDaysTone::purple);
        QTest::newRow("expired") << "2024-02-20" << -10 << int(StockDetailRows::StockDaysTone::purple);
        QTest::newRow("unreadable: no days") << "soon" << -99 << -1;
    }
    void compactDays() {
        QFETCH(QString, prod);
        QFETCH(int, days);
        QFETCH(int, tone);
        StockInfoData info = stockRecord("merge");
        info.expState = true;
        StockInfoDataWhseListDetailBatchList batch;
        batch.prodDate = prod;
        const auto left = StockDetailRows::compactDaysLeft(info, batch, kToday);
        QCOMPARE(left.value_or(-99), qint64(days));
        if (left)
            QCOMPARE(int(StockDetailRows::daysTone(*left, info.warnDays)), tone);
        info.expState = false;
        QCOMPARE(StockDetailRows::compactDaysLeft(info, batch, kToday), std::optional<qint64>(0));
    }
    // The compact table's columns by the record's switches; a missing unit type counts as not 0.
    void compactColumns_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("columns");
        QTest::newRow("colours and sizes, auxiliary unit") << "two_warehouses" << "spec,dual";
        QTest::newRow("batches and expiry") << "batches" << "spec,batch,expiry";
        QTest::newRow("serials") << "serials" << "spec,serial";
    }
    void compactColumns() {
        QFETCH(QString, record);
        QFETCH(QString, columns);
        const auto c = StockDetailRows::compactColumns(stockRecord(record.toLatin1().constData()));
        QStringList on;
        for (const auto &[name, flag] : {std::pair{"spec", c.spec}, std::pair{"color", c.color}, std::pair{"size", c.size},
                                         std::pair{"batch", c.batch}, std::pair{"expiry", c.expiry},
                                         std::pair{"packages", c.packages}, std::pair{"serial", c.serial},
                                         std::pair{"dual", c.dual}})
            if (flag)
                on << QString::fromLatin1(name);
        QCOMPARE(on.join(QLatin1Char(',')), columns);
        QCOMPARE(StockDetailRows::distributionRowCount(6), 1);
        QCOMPARE(StockDetailRows::distributionRowCount(7), 2);
    }

    // Ledger figures: order movements (3, 6) have no amount and the light blue; every amount is
    // "***" without the cost right, sales included.
    void ledgerTexts_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("qtyText");
        QTest::addColumn<QString>("amount"); // "-": none
        QTest::addColumn<int>("qtyTone");
        QTest::newRow("purchase in") << qint64(1) << 10.0 << 100.0 << true << "+10" << "+100" << 1;
        QTest::newRow("sale out") << qint64(4) << -2.0 << -20.0 << true << "-2" << "-20" << 0;
        QTest::newRow("zero amount") << qint64(4) << -2.0 << 0.0 << true << "-2" << "0" << 0;
        QTest::newRow("sale out, no right") << qint64(4) << -2.0 << -20.0 << false << "-2" << "***" << 0;
        QTest::newRow("order") << qint64(3) << 5.0 << 50.0 << true << "+5" << "-" << 2;
        QTest::newRow("order, no right") << qint64(6) << 5.0 << 50.0 << false << "+5" << "-" << 2;
    }
    void ledgerTexts() {
        QFETCH(qint64, type);
        QFETCH(double, qty);
        QFETCH(double, total);
        QFETCH(bool, right);
        QFETCH(QString, qtyText);
        QFETCH(QString, amount);
        QFETCH(int, qtyTone);
        StockHistoryData row;
        row.typeId = billTypeOf(type);
        row.qty = qty;
        row.total = total;
        row.summary = QStringLiteral("摘要");
        const auto t = StockDetailRows::ledgerTexts(row, right);
        QCOMPARE(t.qty, qtyText);
        QCOMPARE(t.amount.value_or(QStringLiteral("-")), amount);
        QCOMPARE(int(t.qtyTone), qtyTone);
        QCOMPARE(t.note, QStringLiteral("摘要 "));
    }
};

QTEST_GUILESS_MAIN(TstStockDetailRows)

#include "tst_stock_detail_rows.moc"

} // namespace tst_stock_detail_rows
