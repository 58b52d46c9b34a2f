// The goods editor's number grid without its screen: the price and opening-stock grids a
// goods record builds, the table handed to the save, and the editing rules.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/grid_editor_controller.h"
#include "util/currency.h"

#include "util/firm_format.h"
#include "util/pub_function.h"
#include <QScopeGuard>
#include <QtTest>

namespace tst_grid_editor_controller {

namespace {
PriceLevelData level(qint64 id, const QString &name, const QString &type, bool sys) {
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = type;
    l.sys = sys;
    return l;
}

UnitDataSpecList spec(qint64 id, const QString &name, double rate, bool select = true) {
    UnitDataSpecList s;
    s.id = id;
    s.name = name;
    s.unitRate = rate;
    s.select = select;
    return s;
}

SkuGroupDataSkuList sku(qint64 id, const QString &name) { return {.id = id, .stdId = std::nullopt, .name = name}; }

GoodsInfoDataPrice stored(qint64 specId, qint64 levelId, double price) {
    GoodsInfoDataPrice p;
    p.specId = specId;
    p.priceLevelId = levelId;
    p.price = price;
    return p;
}

QStringList keysOf(const QList<GridColumn> &columns) {
    QStringList out;
    for (const GridColumn &c : columns)
        out << c.key;
    return out;
}
QStringList keysOf(const QList<GridRow> &rows) {
    QStringList out;
    for (const GridRow &r : rows)
        out << r.key;
    return out;
}
} // namespace

class TstGridEditorController : public QObject {
    Q_OBJECT

    GoodsInfoModel m_model;

    void seedFirm() {
        Firm::priceLevelList = {level(1, QStringLiteral("零售价"), QStringLiteral("R"), true),
                                level(2, QStringLiteral("批发价"), QStringLiteral("S"), false),
                                level(3, QStringLiteral("进货价"), QStringLiteral("P"), true)};
        Firm::data.viewCostPrice = true;
        FirmDataConfig config;
        config.defaultPriceLevelId = 1;
        Firm::config = config;
        WhseData a, b;
        a.id = 1;
        a.name = QStringLiteral("总仓");
        b.id = 2;
        b.name = QStringLiteral("门店仓");
        Firm::warehouseList = {a, b};
    }

private Q_SLOTS:
    void initTestCase() { wireCore(); }
    void init() {
        seedFirm();
        m_model = GoodsInfoModel{};
        m_model.selectUnit.specList = {spec(7, QStringLiteral("个"), 1), spec(8, QStringLiteral("箱"), 12),
                                       spec(9, QStringLiteral("半"), 2.5, false)};
        m_model.goodsInfo.price = {stored(7, 1, 10), stored(8, 2, 100), stored(9, 1, 3)};
    }

    void priceColumns_data() {
        QTest::addColumn<qint64>("goodsType");
        QTest::addColumn<bool>("viewCost");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("masks");
        QTest::newRow("ordinary, may see cost") << qint64(0) << true << QStringList{"", "1", "2", "3"}
                                                << QStringList{"", "", "", ""};
        QTest::newRow("ordinary, no cost right") << qint64(0) << false << QStringList{"", "1", "2", "3"}
                                                 << QStringList{"", "", "", "***"};
        QTest::newRow("service goods: no purchase level") << qint64(1) << false << QStringList{"", "1", "2"}
                                                          << QStringList{"", "", ""};
    }
    void priceColumns() {
        QFETCH(qint64, goodsType);
        QFETCH(bool, viewCost);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, masks);
        Firm::data.viewCostPrice = viewCost;
        m_model.goodsInfo.type = goodsType;
        GridEditorController c;
        c.buildPriceData(m_model);
        QCOMPARE(keysOf(c.columns), keys);
        QStringList shownMasks;
        for (const GridColumn &col : c.columns)
            shownMasks << col.maskText;
        QCOMPARE(shownMasks, masks);
        QCOMPARE(c.columns[0].cellInset, 10.0);
        QCOMPARE(c.columns[1].cellInset, 5.0);
        // Built-in levels carry no delete button.
        QCOMPARE(c.columns[1].canDelete, false);
        QCOMPARE(c.columns[2].canDelete, true);
        // A masked column shows the mask in every cell and never edits.
        if (!viewCost && goodsType == 0) {
            QCOMPARE(c.cellText(1, 3), QStringLiteral("***"));
            // A hidden purchase price stored with more decimals than the grid's: tapping across
            // it and on writes nothing back to it.
            c.setValue(QStringLiteral("7"), QStringLiteral("3"), 12.3456);
            c.tapCell(1, 3);
            QVERIFY(!c.isEditing(1, 3));
            QVERIFY(!c.editTextChanged(QStringLiteral("5")));
            c.tapCell(1, 1);
            c.tapCell(2, 1);
            QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("3")), 12.3456);
            // Enter from the cell before it does not move into it either.
            c.tapCell(1, 2);
            c.completeEdit();
            QVERIFY(!c.isEditing(1, 3));
            c.tapCell(2, 1);
            QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("3")), 12.3456);
        }
    }

    void priceRowsAndStoredCells() {
        GridEditorController c;
        c.buildPriceData(m_model);
        QCOMPARE(keysOf(c.rows), (QStringList{"", "7", "8"}));
        QCOMPARE(c.rows[1].title, QStringLiteral("个"));
        QCOMPARE(c.rows[2].title, QStringLiteral("箱\n┋12:1┋"));
        QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("1")), 10.0);
        QCOMPARE(c.value(QStringLiteral("8"), QStringLiteral("2")), 100.0);
        // A stored price of a spec the goods does not use is kept in the table but not shown.
        m_model.selectUnit.specList[2].select = true;
        c.buildPriceData(m_model);
        QCOMPARE(c.rows[3].title, QStringLiteral("半\n┋2.5:1┋"));
        // No chosen spec: only the header row.
        for (UnitDataSpecList &s : m_model.selectUnit.specList)
            s.select = false;
        c.buildPriceData(m_model);
        QCOMPARE(c.rows.size(), 1);
    }

    // Typed prices stay when a level is added or a spec renamed; a spec taken away drops its row.
    void typedPricesSurviveRebuilds() {
        GridEditorController c;
        c.buildPriceData(m_model);
        c.normalize();
        c.tapCell(1, 2);
        QVERIFY(c.editTextChanged(QStringLiteral("8.5")));
        Firm::priceLevelList << level(4, QStringLiteral("会员价"), QStringLiteral("S"), false);
        c.buildPriceData(m_model);
        QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("2")), 8.5);
        QCOMPARE(c.value(QStringLiteral("8"), QStringLiteral("2")), 100.0);
        QCOMPARE(keysOf(c.columns).last(), QStringLiteral("4"));
        m_model.selectUnit.specList[0].name = QStringLiteral("件");
        c.buildPriceData(m_model);
        QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("2")), 8.5);
        QCOMPARE(c.rows[1].title, QStringLiteral("件"));
        m_model.selectUnit.specList[0].select = false;
        c.buildPriceData(m_model);
        m_model.selectUnit.specList[0].select = true;
        c.buildPriceData(m_model);
        QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("2")), 0.0); // back from the stored prices
        QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("1")), 10.0);
    }

    void stockRows_data() {
        QTest::addColumn<QList<qint64>>("colors");
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("colours only") << QList<qint64>{3, 4} << QList<qint64>{} << QStringList{"", "7,3,0", "7,4,0"}
                                      << QStringList{"", "个,c3", "个,c4"};
        QTest::newRow("neither") << QList<qint64>{} << QList<qint64>{} << QStringList{"", "7,0,0"}
                                 << QStringList{"", "个"};
        QTest::newRow("sizes only") << QList<qint64>{} << QList<qint64>{5} << QStringList{"", "7,0,5"}
                                    << QStringList{"", "个,z5"};
        QTest::newRow("both") << QList<qint64>{3} << QList<qint64>{5, 6} << QStringList{"", "7,3,5", "7,3,6"}
                              << QStringList{"", "个,c3,z5", "个,c3,z6"};
    }
    void stockRows() {
        QFETCH(QList<qint64>, colors);
        QFETCH(QList<qint64>, sizes);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, titles);
        m_model.selectUnit.specList = {spec(7, QStringLiteral("个"), 1)};
        QList<SkuGroupDataSkuList> c, z;
        for (qint64 id : colors)
            c << sku(id, QStringLiteral("c%1").arg(id));
        for (qint64 id : sizes)
            z << sku(id, QStringLiteral("z%1").arg(id));
        m_model.setGoodsSku(2, c);
        m_model.setGoodsSku(1, z);
        GridEditorController g;
        g.buildStockData(m_model);
        QCOMPARE(keysOf(g.rows), keys);
        QStringList shown;
        for (const GridRow &r : g.rows)
            shown << r.title;
        QCOMPARE(shown, titles);
        QCOMPARE(keysOf(g.columns), (QStringList{"", "1", "2"}));
    }

    // An entry of a colour no longer chosen is not shown but stays with the goods.
    void stockEntriesOfRowsShownOnly() {
        m_model.selectUnit.specList = {spec(7, QStringLiteral("个"), 1)};
        m_model.setGoodsSku(2, {sku(3, QStringLiteral("红"))});
        GoodsInfoDataIniStock kept, gone;
        kept.whseId = 2;
        kept.specId = 7;
        kept.colorId = 3;
        kept.sizeId = 0;
        kept.qty = 4;
        gone = kept;
        gone.colorId = 9;
        m_model.iniStockList = {kept, gone};
        GridEditorController g;
        g.buildStockData(m_model);
        QCOMPARE(g.value(QStringLiteral("7,3,0"), QStringLiteral("2")), 4.0);
        QVERIFY(!g.data.contains(QStringLiteral("7,9,0")));
        QCOMPARE(m_model.iniStockList.size(), 2);
    }

    // Normalised on screen: one value per row and column, the header row left out of the body.
    void normalisedBody() {
        GridEditorController c;
        c.buildPriceData(m_model);
        QVERIFY(c.data.contains(QStringLiteral("9"))); // a stored price of an unused spec
        c.normalize();
        QVERIFY(!c.data.contains(QStringLiteral("9")));
        QVERIFY(c.data.contains(QString()));
        const GridTable body = c.bodyData();
        QCOMPARE(body.keys(), (QStringList{"7", "8"}));
        for (const auto &[row, cells] : body) {
            QCOMPARE(cells.keys(), (QStringList{"", "1", "2", "3"}));
            QCOMPARE(*cells.find(QString()), 0.0);
        }
        QCOMPARE(*body.find(QStringLiteral("7"))->find(QStringLiteral("1")), 10.0);
        c.clear();
        QVERIFY(c.data.isEmpty() && c.rows.isEmpty() && c.columns.isEmpty() && c.priceList.isEmpty());
    }

    void enterMovesOn() {
        GridEditorController c;
        c.buildPriceData(m_model); // rows 7, 8; columns 1, 2, 3
        c.normalize();
        c.tapCell(1, 3);
        QVERIFY(c.editTextChanged(QStringLiteral("6")));
        c.completeEdit(); // last column of row 1 → column 1 of row 2
        QCOMPARE(c.editRow(), 2);
        QCOMPARE(c.editColumn(), 1);
        QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("3")), 6.0);
        QCOMPARE(c.editText, QStringLiteral("0")); // the firm pads no zeros
        c.completeEdit();
        c.completeEdit(); // row 2, column 3: the last cell
        QCOMPARE(c.editColumn(), 3);
        c.completeEdit();
        QCOMPARE(c.editRow(), 2);
        QCOMPARE(c.editColumn(), 3);
        // A tap writes the edited cell back, then edits the tapped one.
        c.editTextChanged(QStringLiteral("7"));
        c.tapCell(1, 1);
        QCOMPARE(c.value(QStringLiteral("8"), QStringLiteral("3")), 7.0);
        QCOMPARE(c.editText, QStringLiteral("10"));
    }

    void editorText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("two decimals") << "12.34" << true;
        QTest::newRow("third decimal refused") << "12.345" << false;
        QTest::newRow("eleven characters refused") << "12345678901" << false;
        QTest::newRow("letters refused") << "1a" << false;
        QTest::newRow("empty") << "" << true;
    }
    void editorText() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        GridEditorController c;
        c.buildPriceData(m_model);
        c.tapCell(1, 1);
        QVERIFY(c.editTextChanged(QStringLiteral("12.34")));
        QCOMPARE(c.editTextChanged(typed), accepted);
        QCOMPARE(c.editText, accepted ? typed : QStringLiteral("12.34"));
    }

    // A value the grid shows with group marks opens without them, so backspacing is taken.
    void editorStartsWithoutGroupMarks() {
        const FirmFormat before = firmFormat();
        const auto restore = qScopeGuard([before] {
            firmFormat() = before;
            Currency::reset();
        });
        firmFormat().currencyStyle = 1; // "1,234.5"
        Currency::init();
        GridEditorController c;
        c.buildPriceData(m_model);
        c.setValue(QStringLiteral("7"), QStringLiteral("1"), 1234.5);
        QCOMPARE(c.cellText(1, 1), QStringLiteral("1,234.5"));
        c.tapCell(1, 1);
        QCOMPARE(c.editText, QStringLiteral("1234.5"));
        QString text = c.editText;
        text.chop(1);
        QVERIFY(c.editTextChanged(text));
        QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("1")), 1234.0);
    }

    void columnWidthRule() {
        QCOMPARE(GridEditorController::columnWidth(500, 5), 100.0);
        QCOMPARE(GridEditorController::columnWidth(500, 7), 80.0);
        QCOMPARE(GridEditorController::columnWidth(400, 5), 80.0); // 400 is not more than 80 × 5
    }

    void defaultPrice() {
        GridEditorController c;
        c.buildPriceData(m_model);
        c.setGoodsDefaultPrice(99, 5); // no row
        QVERIFY(!c.data.contains(QStringLiteral("99")));
        c.setGoodsDefaultPrice(8, 5); // row 8 has no cell of level 1 yet
        QCOMPARE(c.value(QStringLiteral("8"), QStringLiteral("1")), 0.0);
        QVERIFY(!c.data.find(QStringLiteral("8"))->contains(QStringLiteral("1")));
        c.setGoodsDefaultPrice(7, 12.5);
        QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("1")), 12.5);
        Firm::config->defaultPriceLevelId = 2; // a level without a cell in row 7
        c.setGoodsDefaultPrice(7, 1);
        QCOMPARE(c.value(QStringLiteral("7"), QStringLiteral("2")), 0.0);
    }
};

QTEST_GUILESS_MAIN(TstGridEditorController)

#include "tst_grid_editor_controller.moc"

} // namespace tst_grid_editor_controller
