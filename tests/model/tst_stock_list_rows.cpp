// The stock list's rows and choices: warehouse cells and the multi-package text, where the
// warehouse block goes, the compact sort and its stored record, and the way down the class tree.
#include "model/core_wiring.h"
#include "model/stock/stock_list_rows.h"
#include "test_env.h"
#include "util/sp_util.h"

#include <QtTest>

namespace tst_stock_list_rows {

using Json = nlohmann::ordered_json;

namespace {
StockListData stockListRow() {
    StockListData r;
    r.id = 11;
    r.name = QStringLiteral("卫衣");
    r.stockQty = 25;
    r.stockTotal = 250;
    StockListDataWhseList a;
    a.whseId = 1;
    a.whseQty = 20;
    StockListDataWhseList c;
    c.whseId = 3;
    c.whseQty = 5;
    r.whseList = {a, c};
    StockListDataSpecList piece;
    piece.id = 1;
    piece.name = QStringLiteral("件");
    piece.unitRate = 1;
    StockListDataSpecList box;
    box.id = 2;
    box.name = QStringLiteral("箱");
    box.unitRate = 12;
    r.specList = {piece, box};
    return r;
}
} // namespace

class TstStockListRows : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
    }
    void cleanupTestCase() { m_prefs.reset(); }

    // Warehouses 1, 2 and 3 known: 2 is missing from the row and gets no cell; the package
    // text only with its switch and package units.
    void enrich() {
        const StockListData row = stockListRow();
        const Json plain = StockListRows::enrich(row, {1, 2, 3}, false, false).value();
        QVERIFY(!plain.contains("1") && !plain.contains("multi_rate_str"));
        QCOMPARE(plain.value("stock_qty", 0.0), 25.0);
        const Json full = StockListRows::enrich(row, {1, 2, 3}, true, true).value();
        QCOMPARE(full.value("1", 0.0), 20.0);
        QVERIFY(!full.contains("2"));
        QCOMPARE(full.value("3", 0.0), 5.0);
        QCOMPARE(QString::fromStdString(full.value("multi_rate_str", std::string())), QStringLiteral("2箱1件"));
        StockListData single = row;
        single.specList.clear();
        QVERIFY(!StockListRows::enrich(single, {}, false, true)->contains("multi_rate_str"));
        QCOMPARE(StockListRows::whseColumnIndex(false), 5);
        QCOMPARE(StockListRows::whseColumnIndex(true), 8);
    }

    void averagePrice() {
        QVERIFY(!StockListRows::averagePrice(10, 0));
        QCOMPARE(*StockListRows::averagePrice(250, 25), Decimal(10));
        QCOMPARE(*StockListRows::averagePrice(0.3, 3), Decimal::parse(u"0.1"));
    }

    // First opening: 创建时间, descending ("id"); 库存数量 twice gives ascending and is stored.
    void sortFlipAndStore() {
        SpUtil::remove(StockListRows::kSortPrefKey);
        StockListRows::StockListSort s = StockListRows::storedSort();
        QCOMPARE(s.index, 0);
        QVERIFY(!s.asc);
        QCOMPARE(s.field(), QStringLiteral("id"));
        s.pick(3);
        QCOMPARE(s.field(), QStringLiteral("stock_qty"));
        QVERIFY(!s.asc);
        s.pick(3);
        QVERIFY(s.asc);
        StockListRows::storeSort(s);
        QCOMPARE(*SpUtil::getObject(StockListRows::kSortPrefKey), (Json{{"sort_index", 3}, {"sort_asc", true}}));
        s.pick(1);
        QCOMPARE(s.index, 1);
        QVERIFY(!s.asc);
        s.pick(9); // outside the table: nothing
        QCOMPARE(s.index, 1);
        const auto stored = StockListRows::storedSort();
        QCOMPARE(stored.index, 3);
        QVERIFY(stored.asc);
        QCOMPARE(StockListRows::StockListSort::fromJson(Json{{"sort_index", 42}, {"sort_asc", "yes"}}).index, 0);
    }

    // Two levels in, one back: the first level shown, the cursor goes to the class left last;
    // an empty stack does nothing.
    void classLevels() {
        StockClassLevels levels;
        QVERIFY(!levels.back());
        QCOMPARE(levels.parentId(), qint64(0));
        levels.enter(10, 0);
        levels.enter(101, 10);
        QCOMPARE(levels.parentId(), qint64(101));
        QCOMPARE(levels.back(), std::optional<qint64>(101));
        QCOMPARE(levels.parentId(), qint64(10));
        QCOMPARE(levels.back(), std::optional<qint64>(10));
        QCOMPARE(levels.parentId(), qint64(0));
        QVERIFY(!levels.back());
    }
};

QTEST_GUILESS_MAIN(TstStockListRows)

#include "tst_stock_list_rows.moc"

} // namespace tst_stock_list_rows
