// The goods pages' rules without their screens: the stock text, the price grid's width rule
// and masked prices, previous and next over a list with repeats, the switch lines, the shop
// panel's texts, the saved row for the opening list, and the SKU picture cards.
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/goods_page_rules.h"
#include "model/goods/sku_image_sheet_state.h"
#include "test_env.h"

#include <QtTest>

namespace tst_goods_page_rules {

using Json = nlohmann::ordered_json;

namespace {
GoodsSkuImageData rulesEntry(qint64 spec, qint64 color, qint64 size, const QString &key) {
    GoodsSkuImageData e;
    e.specId = spec;
    e.colorId = color;
    e.sizeId = size;
    e.specName = QStringLiteral("S%1").arg(spec);
    e.image = key;
    return e;
}

GoodsInfoModel rulesModel(bool colors, bool sizes) {
    GoodsInfoModel m;
    m.goodsInfo.id = 7;
    UnitDataSpecList a{.id = 1, .name = QStringLiteral("A"), .select = true};
    UnitDataSpecList b{.id = 2, .name = QStringLiteral("B"), .select = true};
    m.selectUnit.specList = {a, b};
    if (colors)
        m.setGoodsSku(SkuType::color, {SkuGroupDataSkuList{.id = 11, .name = QStringLiteral("红")},
                                       SkuGroupDataSkuList{.id = std::nullopt, .stdId = 12, .name = QStringLiteral("黑")}});
    if (sizes)
        m.setGoodsSku(SkuType::size, {SkuGroupDataSkuList{.id = 21, .name = QStringLiteral("M")}});
    return m;
}
} // namespace

class TstGoodsPageRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        FirmDataConfig c;
        c.decimalQty = 0;
        c.decimalPrice = 2;
        c.specTypeName = QStringLiteral("规格");
        c.colorTypeName = QStringLiteral("颜色");
        c.sizeTypeName = QStringLiteral("尺码");
        Firm::config = c;
    }
    void cleanupTestCase() { Firm::reset(); }

    void stockText_data() {
        QTest::addColumn<qint64>("unitType");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("dual");
        QTest::addColumn<double>("order");
        QTest::addColumn<QString>("expected");
        QTest::newRow("packages") << qint64(3) << 30.0 << 0.0 << 0.0 << QStringLiteral("30 瓶 = 2箱6瓶 ");
        QTest::newRow("order stock") << qint64(0) << 5.0 << 0.0 << 2.0 << QStringLiteral("5 瓶  ,订单:2");
        QTest::newRow("dual unit") << qint64(1) << 5.0 << 3.0 << 0.0 << QStringLiteral("5 瓶 3 kg");
        QTest::newRow("nothing in stock") << qint64(3) << 0.0 << 0.0 << 0.0 << QStringLiteral("0 瓶  ");
    }
    void stockText() {
        QFETCH(qint64, unitType);
        QFETCH(double, qty);
        QFETCH(double, dual);
        QFETCH(double, order);
        QFETCH(QString, expected);
        GoodsInfoData r;
        r.unitType = unitType;
        r.unitName = QStringLiteral("瓶");
        r.stockQty = qty;
        r.stockDualQty = dual;
        r.stockOrderQty = order;
        if (unitType == 1)
            r.dualName = QStringLiteral("kg");
        const QList<Json> specs = {Json{{"name", "箱"}, {"unit_rate", 12}}, Json{{"name", "瓶"}, {"unit_rate", 1}}};
        QCOMPARE(GoodsPageRules::stockText(r, specs), expected);
    }

    void priceGrid() {
        // Twelve levels on a narrow window: 69 wide and scrolling; a wide window shares its width.
        QCOMPARE(GoodsPageRules::priceCellWidth(500, 14), 69.0);
        QVERIFY(GoodsPageRules::priceGridScrolls(500, 14));
        QCOMPARE(GoodsPageRules::priceCellWidth(1224, 4), 300.0);
        QVERIFY(!GoodsPageRules::priceGridScrolls(1224, 4));
        QCOMPARE(GoodsPageRules::specCellText(QStringLiteral("箱"), 12), QStringLiteral("箱\n12:1"));
        QCOMPARE(GoodsPageRules::specCellText(QStringLiteral("瓶"), 1), QStringLiteral("瓶"));
        const QList<GoodsInfoDataPrice> prices = {{.price = 8.5, .priceLevelId = 1, .specId = 5},
                                                  {.price = 0, .priceLevelId = 2, .specId = 5}};
        QCOMPARE(GoodsPageRules::priceCellText(prices, 5, 1, true, false), QStringLiteral("***"));
        QCOMPARE(GoodsPageRules::priceCellText(prices, 5, 1, false, false), QStringLiteral("8.5"));
        QCOMPARE(GoodsPageRules::priceCellText(prices, 5, 2, false, true), QString());
        QCOMPARE(GoodsPageRules::priceCellText(prices, 6, 1, true, false), QString()); // no entry: empty, not masked
    }

    void stepping() {
        const QList<qint64> ids = GoodsPageRules::uniqueIds({5, 7, 5, 9});
        QCOMPARE(ids, (QList<qint64>{5, 7, 9}));
        QCOMPARE(GoodsPageRules::stepGoods(ids, 7, true).goodsId, std::optional<qint64>(9));
        QCOMPARE(GoodsPageRules::stepGoods(ids, 9, true).toast, QStringLiteral("没有下一个商品了"));
        QVERIFY(!GoodsPageRules::stepGoods(ids, 9, true).goodsId);
        QCOMPARE(GoodsPageRules::stepGoods(ids, 5, false).toast, QStringLiteral("没有上一个商品了"));
        QCOMPARE(GoodsPageRules::stepGoods(ids, 42, true).goodsId, std::optional<qint64>(5)); // not listed: the first
        const GoodsPageRules::GoodsStep none = GoodsPageRules::stepGoods({}, 5, true);
        QVERIFY(!none.goodsId);
        QVERIFY(none.toast.isEmpty());
    }

    void switchAndShopTexts() {
        QCOMPARE(GoodsPageRules::expiryText(false, QStringLiteral("30"), QStringLiteral("3")), QStringLiteral("关闭提前预警3天"));
        QCOMPARE(GoodsPageRules::expiryText(true, QStringLiteral("30"), QStringLiteral("0")), QStringLiteral("30天  "));
        QCOMPARE(GoodsPageRules::stockWarnText(true, 100, std::nullopt), QStringLiteral("上限=100，下限=无"));
        QCOMPARE(GoodsPageRules::stockWarnText(false, 100, 1), QStringLiteral("关闭"));
        QCOMPARE(GoodsPageRules::moqText(QStringLiteral("0")), QStringLiteral("不限制"));
        QCOMPARE(GoodsPageRules::moqText(QStringLiteral("0.5")), QStringLiteral("0.5"));
        QCOMPARE(GoodsPageRules::limitedCustomersText(true, QString()), QStringLiteral("不限制，全部客户"));
        QCOMPARE(GoodsPageRules::limitedCustomersText(false, QStringLiteral("张三")), QStringLiteral("无"));
        QCOMPARE(GoodsPageRules::shelfText(false), QStringLiteral("未上架"));
        QCOMPARE(GoodsPageRules::skuCaption(QStringLiteral("A"), QString(), QString()), QStringLiteral("A"));
        QCOMPARE(GoodsPageRules::skuCaption(QStringLiteral("A"), QStringLiteral("红"), QStringLiteral("M")),
                 QStringLiteral("A\n红\nM"));
    }

    void savedRowAndCancel() {
        GridTable prices;
        GridCells def, other;
        def.insert(QStringLiteral("3"), 12.5);
        def.insert(QStringLiteral("1"), 10);
        other.insert(QStringLiteral("1"), 99);
        prices.insert(QStringLiteral("8"), other);
        prices.insert(QStringLiteral("5"), def);
        GoodsListData row;
        row.price = QList<GoodsListDataPrice>{GoodsListDataPrice{.price = 1, .priceId = 9}};
        GoodsPageRules::completeSavedRow(row, prices, 5, QStringLiteral("饮料"), QStringLiteral("瓶"));
        QVERIFY(row.price);
        QCOMPARE(row.price->size(), 2);
        QCOMPARE(row.price->at(0).priceId, 3);
        QCOMPARE(row.price->at(0).price, std::optional<double>(12.5));
        QCOMPARE(row.className, std::optional<QString>(QStringLiteral("饮料")));
        // Esc: only a barcode typed closes; a name asks; after a save or on an existing goods it never asks.
        QVERIFY(!GoodsPageRules::cancelAsks(false, false, QString(), QString()));
        QVERIFY(GoodsPageRules::cancelAsks(false, false, QString(), QStringLiteral("可乐")));
        QVERIFY(!GoodsPageRules::cancelAsks(false, true, QString(), QStringLiteral("可乐")));
        QVERIFY(!GoodsPageRules::cancelAsks(true, false, QStringLiteral("A1"), QString()));
    }

    void skuCardsMatchAndBlock() {
        GoodsInfoModel m = rulesModel(true, true);
        // A stored entry with colour 0 for spec 1 and size 21 covers every colour of that pair.
        m.skuImageList = {rulesEntry(1, 0, 21, QStringLiteral("goods/1/a.png"))};
        SkuImageSheetState s(m);
        QCOMPARE(s.cards.size(), 2);
        QVERIFY(s.cards.at(1).imgData);
        QCOMPARE(s.cards.at(1).imgData->source, ImgSource::net);
        QVERIFY(!s.choose(SkuImageSheetState::Dim::spec, 1, QStringLiteral("A"), false));
        QVERIFY(!s.choose(SkuImageSheetState::Dim::color, 11, QStringLiteral("红"), false));
        const std::optional<QString> tips = s.choose(SkuImageSheetState::Dim::size, 21, QStringLiteral("M"), false);
        QVERIFY(tips);
        QVERIFY(tips->startsWith(QStringLiteral("S1//")));
        QVERIFY(!s.sizeId); // the refused value is not taken
        // Another spec is free; a standard colour keeps its flag.
        QVERIFY(!s.choose(SkuImageSheetState::Dim::spec, 2, QStringLiteral("B"), false));
        QVERIFY(!s.choose(SkuImageSheetState::Dim::color, 12, QStringLiteral("黑"), true));
        QVERIFY(s.cards.at(0).stdColor);
        // The model's own entries are untouched by the sheet's choices.
        QCOMPARE(m.skuImageList.first().imgData.has_value(), false);
    }

    void skuCardPrerequisites_data() {
        QTest::addColumn<bool>("colors");
        QTest::addColumn<bool>("sizes");
        QTest::addColumn<bool>("chooseColor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spec only, no colours or sizes") << false << false << false << QString();
        QTest::newRow("colours: a colour is needed") << true << false << false << QStringLiteral("请在上面先点先选颜色,再添加图片");
        QTest::newRow("colours chosen") << true << false << true << QString();
        QTest::newRow("sizes still needed") << true << true << true << QStringLiteral("请在上面先点先选尺码,再添加图片");
    }
    void skuCardPrerequisites() {
        QFETCH(bool, colors);
        QFETCH(bool, sizes);
        QFETCH(bool, chooseColor);
        QFETCH(QString, expected);
        GoodsInfoModel m = rulesModel(colors, sizes);
        SkuImageSheetState s(m);
        QCOMPARE(s.addPrerequisite().value_or(QString()), QStringLiteral("请在上面先点先选规格,再添加图片"));
        s.choose(SkuImageSheetState::Dim::spec, 1, QStringLiteral("A"), false);
        if (chooseColor)
            s.choose(SkuImageSheetState::Dim::color, 11, QStringLiteral("红"), false);
        QCOMPARE(s.addPrerequisite().value_or(QString()), expected);
    }

    void skuCardsPickRemoveSave() {
        GoodsInfoModel m = rulesModel(false, false);
        m.skuImageList = {rulesEntry(2, 0, 0, QStringLiteral("goods/1/old.png"))};
        SkuImageSheetState s(m);
        s.choose(SkuImageSheetState::Dim::spec, 1, QStringLiteral("A"), false);
        s.cards[0].imgData->path = QStringLiteral("/tmp/new.jpg");
        s.imagePicked(0);
        // Picking on the first card: a fresh blank card goes in front, the choice is cleared.
        QCOMPARE(s.cards.size(), 3);
        QVERIFY(!s.cards.at(0).imgData->isNotEmpty());
        QCOMPARE(s.cards.at(1).specId, std::optional<qint64>(1));
        QVERIFY(!s.specId);
        // The stored card's picture is cleared: kept as a card, its key deleted only by the save.
        s.tapCard(2);
        QVERIFY(!s.removeOrClear(2));
        QCOMPARE(s.cards.size(), 3);
        QStringList removed;
        const QList<GoodsSkuImageData> saved = s.saveList(removed);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().specId, std::optional<qint64>(1));
        QCOMPARE(removed, QStringList{QStringLiteral("goods/1/old.png")});
        // Closing without saving leaves the model as it was.
        QCOMPARE(m.skuImageList.size(), 1);
        QCOMPARE(m.skuImageList.first().image, QStringLiteral("goods/1/old.png"));
        // A card without picture leaves at once; the first card has no badge to remove.
        SkuImageSheetState t(m);
        t.cards[1].imgData->path.reset();
        t.tapCard(1);
        QVERIFY(t.removeOrClear(1));
        QCOMPARE(t.cards.size(), 1);
        QVERIFY(!t.removeOrClear(0));
        // Only the blank card: an empty list.
        QStringList none;
        QVERIFY(t.saveList(none).isEmpty());
    }

    // A goods without id (new, or a copy) shows its earlier cards after the blank one.
    void newGoodsShowsItsEarlierCards() {
        GoodsInfoModel m = rulesModel(false, false);
        m.goodsInfo.id.reset();
        m.skuImageList = {rulesEntry(1, 0, 0, QStringLiteral("k"))};
        SkuImageSheetState s(m);
        QCOMPARE(s.cards.size(), 2);
        QVERIFY(!s.cards.first().specId);
        QCOMPARE(s.cards.at(1).specId, std::optional<qint64>(1));
    }
};

QTEST_GUILESS_MAIN(TstGoodsPageRules)

#include "tst_goods_page_rules.moc"

} // namespace tst_goods_page_rules
