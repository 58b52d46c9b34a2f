// Goods line JSON (writers, strict readers, copies) and the grid rows and SKU order of a line.
#include "model/bill/bill_model.h"
#include "model/bill/cart_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/pub_function.h"

#include <QtTest>

namespace tst_cart_line_json {

namespace {
using Json = nlohmann::ordered_json;

QStringList keysOf(const Json &map)
{
    QStringList out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

// A SKU with its figures set directly (no goods record): what a restored line looks like.
GoodsSku *addPlainSku(CartGoods *line, qint64 spec, qint64 size, qint64 colour, double qty, double price)
{
    auto sku = std::make_shared<GoodsSku>(line);
    sku->idMap = {{SkuKey::spec, spec}, {SkuKey::size, size}, {SkuKey::colour, colour}};
    sku->nameMap = {{SkuKey::spec, QStringLiteral("规格%1").arg(spec)},
                    {SkuKey::size, QStringLiteral("尺码%1").arg(size)},
                    {SkuKey::colour, QStringLiteral("颜色%1").arg(colour)}};
    sku->price = price;
    sku->cartPrice = price;
    sku->setQty(qty);
    line->itemList.append(sku);
    return sku.get();
}

CartGoods *makeLine(BM *bill, qint64 goodsId = 601)
{
    auto *line = new CartGoods(bill);
    line->id = goodsId;
    line->name = QStringLiteral("衬衫");
    line->code = QStringLiteral("T601");
    line->unitName = QStringLiteral("瓶");
    line->unitId = 5;
    line->whseId = 1;
    line->whseName = QStringLiteral("总仓");
    line->defaultSpecId = 61;
    line->defaultSpecName = QStringLiteral("件");
    line->levelId = 2;
    bill->addCartGoods(line);
    return line;
}
} // namespace

class TstCartLineJson : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<BM> m_bill;

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
    }
    void cleanupTestCase()
    {
        Firm::reset();
        firmFormat() = FirmFormat{};
        m_prefs.reset();
    }
    void init()
    {
        Firm::reset();
        FirmData record;
        record.viewCostPrice = true;
        Firm::signIn(record);
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 2;
        BillConfigData config;
        config.typeName = QStringLiteral("销售单");
        config.showRateSpec = true;
        Firm::billConfigList.insert(4, config);
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
    }
    void cleanup()
    {
        m_bill.reset();
        Currency::reset();
    }

    // --- writers ---
    void keyOrder()
    {
        CartGoods *line = makeLine(m_bill.get());
        GoodsSku *sku = addPlainSku(line, 61, 0, 0, 2, 10);
        sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 2.0, std::nullopt});
        sku->calcValues["custom1"] = "calc";
        sku->calcValues["margin"] = 1.5;
        m_bill->refreshTotal();
        const Json map = line->toJson();
        QCOMPARE(keysOf(map),
                 QStringList({"auto_id", "max_color_id", "max_size_id", "max_spec_id", "max_sku_id", "id", "name", "code",
                              "photo", "barcode", "unit_type", "unit_id", "unit_name", "dual_name", "spec_count",
                              "size_count", "color_count", "default_spec_id", "default_spec_name", "level_id", "qty",
                              "dual_qty", "diff_qty", "price", "cart_price", "round", "total", "discount", "cart_total",
                              "comment", "whse_id", "whse_name", "whse_ex_id", "whse_ex_name", "item_list",
                              "batch_state", "exp_state", "exp_days", "sn_state", "expand", "promote_limit_id",
                              "promote_special_id", "promote_reach_id", "cart_state", "type", "new_goods"}));
        const Json &skuMap = map["item_list"][0];
        QCOMPARE(keysOf(skuMap),
                 QStringList({"auto_id", "max_batch_id", "spec_id", "size_id", "color_id", "spec_name", "size_name",
                              "color_name", "qty", "price", "cart_price", "round", "total", "discount", "cart_total",
                              "unit_rate", "batchs", "batch_code", "batch_qty", "batch_date", "exp_date", "sn_list",
                              "dual_qty", "diff_qty", "stock_qty", "diff_dual_qty", "cart_state", "custom1", "custom2",
                              "custom3", "bill_cost_price", "rate_price", "margin"}));
        // A calculated column under an existing key replaces it in place.
        QCOMPARE(skuMap["custom1"], Json("calc"));
        QCOMPARE(keysOf(skuMap["batchs"][0]), QStringList({"id", "code", "qty", "prod_date", "batch_date", "diff_qty"}));
        // Reals stay reals, ids integers.
        QVERIFY(map["qty"].is_number_float());
        QVERIFY(skuMap["qty"].is_number_float());
        QVERIFY(skuMap["unit_rate"].is_number_float());
        QVERIFY(map["auto_id"].is_number_integer());
        QCOMPARE(QString::fromStdString(map.dump()).contains(QStringLiteral("\"qty\":2.0")), true);
    }

    void batchTexts()
    {
        CartGoods *line = makeLine(m_bill.get());
        line->expDays = 10;
        GoodsSku *plain = addPlainSku(line, 61, 0, 0, 1, 10);
        GoodsSku *batched = addPlainSku(line, 62, 0, 0, 0, 10);
        batched->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 2.0, std::nullopt});
        batched->findAddBatch(QStringLiteral("B2"), {std::nullopt, 3.5, std::nullopt});
        const Json none = plain->toJson();
        for (const char *key : {"batch_code", "batch_qty", "batch_date", "exp_date"})
            QCOMPARE(none[key], Json(""));
        const Json two = batched->toJson();
        QCOMPARE(two["batch_code"], Json("B1\nB2"));
        QCOMPARE(two["batch_qty"], Json("2\n3.5"));
        QCOMPARE(two["batch_date"], Json("2024-03-01\n"));
        QCOMPARE(two["exp_date"], Json("2024-03-11\n"));
        // A batch without a production date writes empty texts and reads back without one.
        QCOMPARE(two["batchs"][1]["prod_date"], Json(""));
        QCOMPARE(two["batchs"][1]["batch_date"], Json(""));
        auto back = GoodsBatch::fromJson(batched, two["batchs"][1]);
        QVERIFY(back);
        QVERIFY(!back->productionDate);
    }

    // A firm that groups thousands or writes a comma as its decimal mark: the screen shows its
    // figures so, the line's writer sends them in the service's form.
    void figuresInTheServiceForm_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << 0 << "1234.5";
        QTest::newRow("commas between thousands") << 1 << "1,234.5";
        QTest::newRow("comma decimal mark") << 3 << "1.234,5";
        QTest::newRow("spaces and a comma") << 4 << QStringLiteral("1\u00A0234,5");
        QTest::newRow("apostrophes") << 5 << QStringLiteral("1\u2019234.5");
    }
    void figuresInTheServiceForm()
    {
        QFETCH(int, style);
        QFETCH(QString, shown);
        firmFormat().currencyStyle = style;
        Currency::init();
        CartGoods *line = makeLine(m_bill.get());
        GoodsSku *sku = addPlainSku(line, 61, 0, 0, 0, 1234.5);
        sku->findAddBatch(QStringLiteral("B1"), {std::nullopt, 1234.5, std::nullopt});
        GoodsSku *dear = addPlainSku(line, 62, 0, 0, 1, 2469);
        m_bill->refreshTotal();
        QCOMPARE(line->cartPrice(), shown + QLatin1Char('~') + roundToPrice(2469));
        const Json map = line->toJson();
        Currency::reset();
        QCOMPARE(map["cart_price"], Json("1234.5~2469"));
        QCOMPARE(map["item_list"][0]["rate_price"], Json("1234.5"));
        QCOMPARE(map["item_list"][0]["batch_qty"], Json("1234.5"));
        QCOMPARE(map["item_list"][1]["rate_price"], Json("2469"));
        QVERIFY(map["item_list"][0]["cart_price"].is_number());
        Q_UNUSED(dear);
    }

    void unitRateSuffix_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("showRate");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("ratePrice");
        QTest::newRow("rate 12 gets the suffix") << 12.0 << "box" << true << "box(12瓶)" << "10";
        QTest::newRow("suffix already there") << 12.0 << "box(12瓶)" << true << "box(12瓶)" << "10";
        QTest::newRow("rate 1: none") << 1.0 << "box" << true << "box" << "120";
        QTest::newRow("rate 0: none, price text of 0") << 0.0 << "box" << true << "box" << "0";
        QTest::newRow("type hides it") << 12.0 << "box" << false << "box" << "10";
    }
    void unitRateSuffix()
    {
        QFETCH(double, rate);
        QFETCH(QString, name);
        QFETCH(bool, showRate);
        QFETCH(QString, written);
        QFETCH(QString, ratePrice);
        Firm::billConfigList.find(4)->showRateSpec = showRate;
        CartGoods *line = makeLine(m_bill.get());
        GoodsSku *sku = addPlainSku(line, 62, 0, 0, 1, 120);
        sku->unitRate = rate;
        sku->nameMap[SkuKey::spec] = name;
        const Json map = sku->toJson();
        QCOMPARE(QString::fromStdString(map["spec_name"].get<std::string>()), written);
        QCOMPARE(QString::fromStdString(map["rate_price"].get<std::string>()), ratePrice);
        // The name is read back as written.
        auto back = GoodsSku::fromJson(line, map);
        QVERIFY(back);
        QCOMPARE(back->nameMap.value(SkuKey::spec), written);
    }

    void effectiveCounts()
    {
        CartGoods *line = makeLine(m_bill.get());
        line->specCount = 1;
        BillGoodsDataSpec spec;
        line->goodsRecord->spec = {spec, spec, spec};
        QCOMPARE(line->toJson()["spec_count"], Json(3));
        addPlainSku(line, 61, 0, 0, 1, 1);
        CartGoods *back = CartGoods::fromJson(m_bill.get(), line->toJson());
        QVERIFY(back);
        QVERIFY(back->specList().isEmpty());
        QCOMPARE(back->toJson()["spec_count"], Json(3)); // the stored count it was given
        delete back;
    }

    // --- readers ---
    void roundTrip()
    {
        m_bill->typeId = BillType::Stocktake; // stocktake: differences are kept as read
        CartGoods *line = makeLine(m_bill.get());
        line->comment = QStringLiteral("备注");
        line->newGoods = true;
        GoodsSku *a = addPlainSku(line, 61, 81, 71, 2, 10.5);
        a->stockQty = 5;
        a->setQty(2);
        a->snList = {QStringLiteral("SN1"), QStringLiteral("SN2")};
        a->custom2 = QStringLiteral("c2");
        a->billCostPrice = 6.25;
        GoodsSku *b = addPlainSku(line, 62, 0, 0, 0, 100);
        b->unitRate = 12;
        b->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 2.0, std::nullopt});
        b->findAddBatch(QStringLiteral("B2"), {QStringLiteral("2024-05-10"), 1.5, std::nullopt});
        b->setCartState(CartState::gift);
        m_bill->refreshTotal();
        const Json written = line->toJson();

        std::unique_ptr<CartGoods> back(CartGoods::fromJson(m_bill.get(), written));
        QVERIFY(back);
        QCOMPARE(back->autoId, line->autoId);
        QCOMPARE(back->itemList.size(), 2);
        QCOMPARE(back->itemList[0]->autoId, a->autoId);
        QCOMPARE(back->itemList[1]->autoId, b->autoId);
        QCOMPARE(back->itemList[1]->qty(), 3.5); // the batches' sum
        QCOMPARE(back->itemList[1]->batchs.size(), 2);
        QCOMPARE(back->itemList[1]->cartState(), CartState::gift);
        QCOMPARE(back->itemList[0]->diffQty, a->diffQty);
        QCOMPARE(back->toJson(), written);

        // A null line id takes the bill's next one.
        Json fresh = written;
        fresh["auto_id"] = nullptr;
        const qint64 next = m_bill->maxAutoId - 1;
        std::unique_ptr<CartGoods> numbered(CartGoods::fromJson(m_bill.get(), fresh));
        QVERIFY(numbered);
        QCOMPARE(numbered->autoId, next);
    }

    void strictReaders_data()
    {
        QTest::addColumn<QString>("where"); // line, sku, batch
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // JSON text; empty: the key is removed
        QTest::newRow("line qty integer 5") << "line" << "qty" << "5";
        QTest::newRow("sku qty integer 5") << "sku" << "qty" << "5";
        QTest::newRow("batch qty integer 5") << "batch" << "qty" << "5";
        QTest::newRow("line id as real") << "line" << "id" << "601.0";
        QTest::newRow("line flag as 1") << "line" << "batch_state" << "1";
        QTest::newRow("sku without auto_id") << "sku" << "auto_id" << "";
        QTest::newRow("line without unit_id") << "line" << "unit_id" << "";
        QTest::newRow("sku name as number") << "sku" << "spec_name" << "7";
        QTest::newRow("line item_list not a list") << "line" << "item_list" << "{}";
    }
    void strictReaders()
    {
        QFETCH(QString, where);
        QFETCH(QString, key);
        QFETCH(QString, value);
        CartGoods *line = makeLine(m_bill.get());
        GoodsSku *sku = addPlainSku(line, 61, 0, 0, 5, 1);
        sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 5.0, std::nullopt});
        Json map = line->toJson();
        Json *target = where == "line" ? &map : where == "sku" ? &map["item_list"][0] : &map["item_list"][0]["batchs"][0];
        if (value.isEmpty())
            target->erase(key.toStdString());
        else
            (*target)[key.toStdString()] = Json::parse(value.toStdString());
        QVERIFY(!CartGoods::fromJson(m_bill.get(), map));
        QVERIFY(m_bill->cartGoodsList.size() == 1);
    }

    // --- copies ---
    void clones()
    {
        CartGoods *line = makeLine(m_bill.get());
        line->goodsComment = QStringLiteral("说明");
        line->warnDays = 3;
        GoodsSku *a = addPlainSku(line, 61, 0, 71, 2, 10);
        GoodsSku *b = addPlainSku(line, 61, 0, 72, 1, 10);
        b->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 1.0, std::nullopt});
        b->calcValues["x"] = 1;
        m_bill->refreshTotal();
        const qint64 before = m_bill->maxAutoId;
        std::unique_ptr<CartGoods> copy(line->clone());
        QCOMPARE(copy->autoId, before - 1);
        QVERIFY(copy->autoId < line->autoId);
        QCOMPARE(copy->itemList.size(), 2);
        QCOMPARE(copy->itemList[0]->autoId, a->autoId);
        QCOMPARE(copy->itemList[1]->autoId, b->autoId);
        QCOMPARE(copy->itemList[1]->goods, copy.get());
        QCOMPARE(copy->itemList[1]->batchs.size(), 1);
        QCOMPARE(copy->itemList[1]->batchs[0]->sku, copy->itemList[1].get());
        QCOMPARE(copy->itemList[1]->qty(), 1.0);
        QCOMPARE(copy->itemList[1]->calcValues, b->calcValues);
        QCOMPARE(copy->goodsRecord, line->goodsRecord);
        QCOMPARE(copy->goodsComment, line->goodsComment);
        QCOMPARE(copy->warnDays, 3);
        QCOMPARE(copy->total, 0.0); // sums wait for the next recomputation
        QCOMPARE(copy->maxSkuId, 0);
        // A SKU copied within its line draws from the line's counter and keeps its own id.
        const qint64 counter = line->maxSkuId;
        auto skuCopy = a->clone();
        QCOMPARE(line->maxSkuId, counter - 1);
        QCOMPARE(skuCopy->autoId, a->autoId);
        QCOMPARE(skuCopy->qty(), 2.0);
    }

    // --- rows ---
    void batchRows()
    {
        CartGoods *line = makeLine(m_bill.get());
        GoodsSku *sku = addPlainSku(line, 61, 0, 0, 0, 10);
        sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 1.0, std::nullopt});
        sku->findAddBatch(QStringLiteral("B2"), {QStringLiteral("2024-05-10"), 2.0, std::nullopt});
        m_bill->refreshTotal();
        m_bill->setGoodsRound(3); // a reduction shared by quantity
        m_bill->refreshTotal();
        const QList<Json> rows = line->buildRows();
        QCOMPARE(rows.size(), 2);
        double qty = 0, total = 0, cartTotal = 0;
        for (const Json &row : rows) {
            QCOMPARE(row["sku_auto_id"], Json(sku->autoId));
            QCOMPARE(row["auto_id"], Json(line->autoId));
            QVERIFY(row.contains("batch_id"));
            QCOMPARE(row["sku_lack_qty"], rows[0]["sku_lack_qty"]);
            qty += row["sku_qty"].get<double>();
            total += row["sku_total"].get<double>();
            cartTotal += row["sku_cart_total"].get<double>();
        }
        QCOMPARE(qty, sku->qty());
        QCOMPARE(total, sku->total);
        QCOMPARE(cartTotal, sku->cartTotal);
        const Json single = line->buildRowData(*addPlainSku(line, 62, 0, 0, 4, 1));
        QVERIFY(!single.contains("batch_id"));
        QCOMPARE(single["sku_qty"], Json(4.0));
    }

    // Three batches of a SKU at 0.333: each row rounds to 0.33, the last takes what the SKU's
    // rounded 1.00 leaves, so the rows add up to the SKU to the cent (reduction too).
    void batchRowsAddUpToTheSku()
    {
        CartGoods *line = makeLine(m_bill.get());
        GoodsSku *sku = addPlainSku(line, 61, 0, 0, 0, 0.333);
        for (const char *code : {"B1", "B2", "B3"})
            sku->findAddBatch(QString::fromLatin1(code), {QStringLiteral("2024-03-01"), 1.0, std::nullopt});
        sku->round = 0.1;
        m_bill->refreshTotal();
        QCOMPARE(qRound64(sku->total * 100), qint64(100));
        QCOMPARE(qRound64(sku->cartTotal * 100), qint64(90));
        qint64 total = 0, cartTotal = 0, round = 0;
        for (const Json &row : line->buildRows()) {
            total += qRound64(row["sku_total"].get<double>() * 100);
            cartTotal += qRound64(row["sku_cart_total"].get<double>() * 100);
            round += qRound64(row["sku_round"].get<double>() * 100);
        }
        QCOMPARE(total, qint64(100));
        QCOMPARE(cartTotal, qint64(90));
        QCOMPARE(round, qint64(10));
        QCOMPARE(qRound64(sku->batchs.first()->total() * 100), qint64(33));
        QCOMPARE(qRound64(sku->batchs.last()->total() * 100), qint64(34));
    }

    // A line of 300 SKUs (some with batches): its rows leave the SKU list out and keep every
    // other key of the line map, in both ways of building them.
    void rowsCarryNoSkuList()
    {
        CartGoods *line = makeLine(m_bill.get());
        for (int i = 0; i < 300; ++i) {
            GoodsSku *sku = addPlainSku(line, 1000 + i, 0, 0, i % 3 == 0 ? 0 : 1, 10);
            if (i % 3 == 0)
                sku->findAddBatch(QStringLiteral("B%1").arg(i), {QStringLiteral("2024-03-01"), 1.0, std::nullopt});
        }
        m_bill->refreshTotal();
        const Json lineMap = line->toJson();
        QStringList lineKeys;
        for (auto it = lineMap.begin(); it != lineMap.end(); ++it)
            if (it.key() != "item_list")
                lineKeys << QString::fromStdString(it.key());
        const QList<Json> rows = line->buildRows();
        QCOMPARE(rows.size(), 300);
        QList<Json> byOne;
        for (const auto &sku : line->itemList)
            byOne << line->buildRowData(*sku, sku->batchs.isEmpty() ? nullptr : sku->batchs.first().get());
        for (const QList<Json> &built : {rows, byOne}) {
            for (const Json &row : built) {
                QVERIFY(!row.contains("item_list"));
                QStringList head;
                for (auto it = row.begin(); it != row.end() && head.size() < lineKeys.size(); ++it)
                    head << QString::fromStdString(it.key());
                QCOMPARE(head, lineKeys); // the line's keys first, in its order
                QCOMPARE(row["name"], lineMap["name"]);
            }
        }
        QCOMPARE(rows.first()["batch_code"], Json("B0"));
        QCOMPARE(rows.last()["sku_auto_id"], Json(line->itemList.last()->autoId));
        QVERIFY(line->rowLineMap() == [&] {
            Json j = lineMap;
            j.erase("item_list");
            return j;
        }());
    }

    void rowProfitAndCost_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("goodsType");
        QTest::addColumn<double>("batchPrice");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("profit");
        QTest::newRow("sale below cost") << qint64(4) << qint64(0) << 0.0 << 100.0 << -20.0;
        QTest::newRow("sales return below cost") << qint64(5) << qint64(0) << 0.0 << 100.0 << 20.0;
        QTest::newRow("purchase return") << qint64(2) << qint64(0) << 0.0 << 100.0 << 20.0;
        QTest::newRow("service goods cost nothing") << qint64(4) << qint64(1) << 0.0 << 0.0 << 80.0;
        QTest::newRow("a batch's stock price wins") << qint64(4) << qint64(0) << 50.0 << 50.0 << 30.0;
    }
    void rowProfitAndCost()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, goodsType);
        QFETCH(double, batchPrice);
        QFETCH(double, cost);
        QFETCH(double, profit);
        m_bill->typeId = BillType{type};
        CartGoods *line = makeLine(m_bill.get());
        line->type = goodsType;
        GoodsSku *sku = addPlainSku(line, 61, 0, 0, 0, 80);
        GoodsBatch *batch = sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 1.0, std::nullopt});
        batch->price = batchPrice;
        sku->billCostPrice = 100;
        sku->cartTotal = 80;
        sku->total = 80;
        const Json row = line->buildRowData(*sku, batch);
        QCOMPARE(row["sku_cost_price"].get<double>(), cost);
        QVERIFY(row["sku_cost_price"].is_number_float());
        QCOMPARE(row["sku_profit"].get<double>(), profit);
    }

    void rowAttributes()
    {
        AttrTypeData colour, size, unused;
        colour.id = 12;
        size.id = 13;
        unused.id = 14;
        Firm::attrTypeList = {colour, size, unused};
        CartGoods *line = makeLine(m_bill.get());
        BillGoodsDataAttr red, large, cotton;
        red.name = QStringLiteral("red");
        red.typeId = 12;
        large.name = QStringLiteral("large");
        large.typeId = 12;
        cotton.name = QStringLiteral("棉");
        cotton.typeId = 13;
        line->goodsRecord->attr = {red, cotton, large};
        const Json row = line->buildRowData(*addPlainSku(line, 61, 0, 0, 1, 1));
        QCOMPARE(row["attr_12"], Json("red,large"));
        QCOMPARE(row["attr_13"], Json("棉"));
        QVERIFY(!row.contains("attr_14"));
        Firm::attrTypeList.clear();
    }

    void defaultOrder()
    {
        CartGoods *line = makeLine(m_bill.get());
        addPlainSku(line, 61, 2, 3, 1, 1);
        addPlainSku(line, 61, 5, 1, 1, 1);
        addPlainSku(line, 61, 1, 3, 1, 1);
        line->sortSkuList();
        QList<QPair<qint64, qint64>> order;
        for (const auto &sku : line->itemList)
            order << qMakePair(sku->colorId(), sku->sizeId());
        QCOMPARE(order, (QList<QPair<qint64, qint64>>{{1, 5}, {3, 1}, {3, 2}}));
        QCOMPARE(line->skuSortAsc, false);
    }

    void columnSorts()
    {
        CartGoods *line = makeLine(m_bill.get());
        for (double q : {2.0, 5.0, 1.0})
            addPlainSku(line, 61, 0, qint64(q), q, 1);
        auto qtys = [line] {
            QList<double> out;
            for (const auto &sku : line->itemList)
                out << sku->qty();
            return out;
        };
        line->sortSkuList(QStringLiteral("qty"));
        QCOMPARE(qtys(), (QList<double>{1, 2, 5}));
        line->sortSkuList(QStringLiteral("qty"));
        QCOMPARE(qtys(), (QList<double>{5, 2, 1}));
        line->sortSkuList(QStringLiteral("unknown")); // order kept, direction flips
        QCOMPARE(qtys(), (QList<double>{5, 2, 1}));
        QCOMPARE(line->skuSortAsc, false);
        line->skuSortAsc = true;
        line->sortSkuList(); // one default sort, then a column sort descends
        line->sortSkuList(QStringLiteral("qty"));
        QCOMPARE(qtys(), (QList<double>{5, 2, 1}));
    }
};

QTEST_GUILESS_MAIN(TstCartLineJson)

#include "tst_cart_line_json.moc"

} // namespace tst_cart_line_json
