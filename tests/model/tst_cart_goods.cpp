// Goods lines of a bill: auto ids, finding and adding SKUs, cart states, flags, batches with
// their shares and expiry, serial numbers typed as text and the stock rows of a line.
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"

#include <QSignalSpy>
#include <QtTest>

namespace tst_cart_goods {

class TstCartGoods : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    static std::shared_ptr<BillGoodsData> record() {
        auto r = std::make_shared<BillGoodsData>();
        r->id = 501;
        BillGoodsDataSpec piece;
        piece.id = 11;
        piece.name = QStringLiteral("个");
        piece.price = 2.555; // stored as 2.55499…: only an exact rounding gives 2.56
        piece.discount = 0.9;
        BillGoodsDataSpec box;
        box.id = 12;
        box.name = QStringLiteral("箱");
        box.price = 10;
        box.unitRate = 6;
        r->spec = {piece, box};
        BillGoodsDataStock s1;
        s1.specId = 11, s1.colorId = 0, s1.sizeId = 0, s1.qty = 4.1, s1.dualQty = 1;
        BillGoodsDataStock s2;
        s2.specId = 11, s2.colorId = 0, s2.sizeId = 0, s2.qty = 0.2, s2.dualQty = 2;
        BillGoodsDataStock s3;
        s3.specId = 12, s3.colorId = 0, s3.sizeId = 0, s3.qty = 7;
        r->stock = {s1, s2, s3};
        return r;
    }
    CartGoods *addLine(std::optional<qint64> autoId = std::nullopt) {
        auto *line = new CartGoods(m_bill.get(), autoId);
        line->id = 501;
        line->goodsRecord = record();
        m_bill->cartGoodsList.append(line);
        return line;
    }
    static SkuIdMap spec(qint64 id) { return SkuIdMap{{SkuKey::spec, id}}; }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
    }
    void cleanupTestCase() {
        m_bill.reset();
        firmFormat() = FirmFormat{};
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_prefs.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
    }

    void autoIdsCountDown() {
        CartGoods *first = addLine();
        CartGoods *second = addLine();
        QCOMPARE(first->autoId, -1);
        QCOMPARE(second->autoId, -2);
        QCOMPARE(m_bill->maxAutoId, -2);
        QCOMPARE(addLine(77)->autoId, 77); // a saved bill's id; the counter stays
        QCOMPARE(m_bill->maxAutoId, -2);
        QCOMPARE(first->addSku(spec(11), {})->autoId, -1);
        QCOMPARE(first->addSku(spec(12), {})->autoId, -2);
        GoodsSku saved(first, 900);
        QCOMPARE(saved.autoId, 900);
    }

    void addSkuTakesTheSpec() {
        CartGoods *line = addLine();
        GoodsSku *piece = line->addSku(spec(11), {{SkuKey::spec, QStringLiteral("个")}});
        QCOMPARE(piece->price, 2.56);
        QCOMPARE(piece->cartPrice, 2.56);
        QCOMPARE(piece->discount(), 0.9);
        QCOMPARE(piece->unitRate, 1.0);
        QCOMPARE(piece->idMap, spec(11)); // copied as handed in, keys not added
        QCOMPARE(m_dialogs->toasts, QStringList());

        GoodsSku *unknown = line->addSku(spec(99), {});
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("规格查找失败！")});
        QCOMPARE(line->itemList.size(), 2); // kept in the line
        QCOMPARE(unknown->price, 0.0);
        QCOMPARE(unknown->discount(), 1.0);
        QCOMPARE(unknown->unitRate, 1.0);
    }

    void findSkuCompletesTheMap() {
        CartGoods *line = addLine();
        GoodsSku *piece = line->addSku(expandedSkuMap(spec(11)), {});
        line->addSku(expandedSkuMap(spec(12)), {});
        QCOMPARE(line->findSku(spec(11)), piece);
        QCOMPARE(line->findSku(SkuIdMap{{SkuKey::spec, 11}, {SkuKey::colour, 0}}), piece);
        QCOMPARE(line->findSku(SkuIdMap{{SkuKey::spec, 11}, {SkuKey::size, 0}, {SkuKey::colour, 0}, {3, 0}}), nullptr);
        QCOMPARE(line->findSku(SkuIdMap{{SkuKey::spec, 11}, {SkuKey::colour, 5}}), nullptr);
        QCOMPARE(line->findSkuFromId(0, 0, 12), line->itemList.at(1).get());
        QCOMPARE(line->findAddSku(spec(11), {}), piece);
        QCOMPARE(line->itemList.size(), 2);
    }

    void cartStatesOfLineAndSkus() {
        CartGoods *line = addLine();
        QSignalSpy changed(line, &CartGoods::changed);
        GoodsSku *a = line->addSku(expandedSkuMap(spec(11)), {});
        GoodsSku *b = line->addSku(expandedSkuMap(spec(12)), {});
        a->setCartState(CartState::gift);
        QCOMPARE(line->cartState(), CartState::normal);
        QCOMPARE(changed.size(), 0);
        b->setCartState(CartState::gift);
        QCOMPARE(line->cartState(), CartState::gift); // all SKUs share it now
        QCOMPARE(changed.size(), 1);
        a->setCartState(CartState::normal);
        QCOMPARE(line->cartState(), CartState::gift); // never reset when mixed

        // In gift state the normal SKU is not found, but by auto id it is.
        QCOMPARE(line->findSku(spec(11)), nullptr);
        QCOMPARE(line->findSkuFromId(0, 0, 11), nullptr);
        QCOMPARE(line->findSkuFromAutoId(a->autoId), a);
        // The same spec once per state: a gift SKU of spec 11 beside the sold one.
        GoodsSku *gift = line->findAddSku(spec(11), {});
        QVERIFY(gift != a);
        QCOMPARE(gift->cartState(), CartState::gift);
        QVERIFY(line->hasCartState(CartState::normal));
        QVERIFY(!line->hasCartState(CartState::returned));

        a->setQty(2);
        b->setQty(1.5);
        gift->setQty(3);
        QCOMPARE(line->stateQty(CartState::gift), 12.0); // 1.5 boxes of 6 + 3 pieces
        QCOMPARE(line->stateQty(CartState::normal), 2.0);
    }

    void giftsIgnoreDiscounts() {
        CartGoods *line = addLine();
        GoodsSku *sku = line->addSku(spec(12), {});
        sku->setDiscount(0.8);
        QCOMPARE(sku->discount(), 0.8);
        sku->setCartState(CartState::gift);
        sku->setDiscount(0.5);
        QCOMPARE(sku->discount(), 0.8);
        sku->setCartState(CartState::returned);
        sku->setDiscount(0.5);
        QCOMPARE(sku->discount(), 0.8);
    }

    void stocktakeDifferences() {
        m_bill->typeId = BillType::Stocktake;
        CartGoods *line = addLine();
        GoodsSku *sku = line->addSku(spec(11), {});
        sku->stockQty = 10;
        sku->stockDualQty = 0.3;
        sku->setQty(7);
        sku->setDualQty(0.1);
        QCOMPARE(sku->diffQty, -3.0);
        QCOMPARE(sku->diffDualQty, -0.2); // exact: not 0.1 − 0.3 in binary
        m_bill->typeId = BillType::Sale;
        sku->setQty(1);
        QCOMPARE(sku->diffQty, -3.0); // only stocktakes keep a difference
    }

    void flags_data() {
        QTest::addColumn<qint64>("trade");
        QTest::addColumn<qint64>("unitType");
        QTest::addColumn<int>("specs");
        QTest::addColumn<int>("colours");
        QTest::addColumn<int>("sizes");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("sn");
        QTest::addColumn<qint64>("billType");
        QTest::addColumn<qint64>("flow");
        QTest::addColumn<bool>("dress");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<bool>("select");
        QTest::newRow("plain goods") << qint64(1) << qint64(0) << 1 << 0 << 0 << false << false << qint64(4) << qint64(1)
                                     << false << false << false;
        QTest::newRow("garment") << qint64(1) << qint64(0) << 1 << 2 << 3 << false << false << qint64(4) << qint64(0)
                                 << true << true << true;
        QTest::newRow("garment in another trade") << qint64(2) << qint64(0) << 1 << 2 << 3 << false << false << qint64(4)
                                                  << qint64(0) << false << true << true;
        QTest::newRow("garment with serial numbers") << qint64(1) << qint64(0) << 1 << 2 << 3 << false << true << qint64(4)
                                                     << qint64(0) << false << true << true;
        QTest::newRow("serial numbers, cost adjustment") << qint64(1) << qint64(0) << 1 << 0 << 0 << false << true
                                                         << qint64(12) << qint64(0) << false << true << true;
        QTest::newRow("two units") << qint64(1) << qint64(1) << 1 << 0 << 0 << false << false << qint64(9) << qint64(0)
                                   << false << false << true;
        QTest::newRow("multi-package") << qint64(1) << qint64(3) << 1 << 0 << 0 << false << false << qint64(9) << qint64(0)
                                       << false << true << true;
        QTest::newRow("batches") << qint64(1) << qint64(0) << 1 << 0 << 0 << true << false << qint64(9) << qint64(0)
                                 << false << true << true;
    }
    void flags() {
        QFETCH(qint64, trade);
        QFETCH(qint64, unitType);
        QFETCH(int, specs);
        QFETCH(int, colours);
        QFETCH(int, sizes);
        QFETCH(bool, batch);
        QFETCH(bool, sn);
        QFETCH(qint64, billType);
        QFETCH(qint64, flow);
        Firm::data.tradeId = trade;
        FirmDataConfig config;
        config.batchGoodsFlow = flow;
        Firm::config = config;
        CartGoods *line = addLine();
        line->goodsRecord->spec.resize(specs);
        line->unitType = unitType;
        line->colorCount = colours; // the stored counts; the lists are empty
        for (int i = 0; i < sizes; ++i)
            line->goodsRecord->size.append(BillGoodsDataSize{qint64(i + 1), QStringLiteral("S")});
        line->batchState = batch;
        line->snState = sn;
        QTEST(line->isDressGoods(), "dress");
        QTEST(line->isMultiSpec(), "multi");
        QTEST(line->needSelectSku(BillType{billType}, false), "select");
        Firm::config.reset();
    }

    void removingSkus() {
        CartGoods *line = addLine();
        QPointer<CartGoods> watch(line);
        GoodsSku *a = line->addSku(spec(11), {});
        GoodsSku *b = line->addSku(spec(12), {});
        line->removeSku(a);
        line->removeSku(b);
        QVERIFY(m_bill->hasLine(line)); // removeSku never removes the line
        GoodsSku *c = line->addSku(expandedSkuMap(spec(11)), {});
        c->snList = {QStringLiteral("X")};
        line->deleteSkuMap(spec(12)); // none: nothing happens
        QCOMPARE(line->itemList.size(), 1);
        line->deleteSkuMap(spec(11));
        QVERIFY(!m_bill->hasLine(line));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watch);
    }

    void batchesFindAndAdd() {
        CartGoods *line = addLine();
        GoodsSku *sku = line->addSku(expandedSkuMap(spec(11)), {});
        GoodsBatch *b1 = sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 2.0, std::nullopt});
        QCOMPARE(b1->id, -1);
        QCOMPARE(b1->prodDate(), QStringLiteral("2024-03-01"));
        QCOMPARE(sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), std::nullopt, std::nullopt}), b1);
        QCOMPARE(b1->qty(), 2.0);
        GoodsBatch *b2 = sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-02"), 1.5, std::nullopt});
        QVERIFY(b2 != b1);
        QCOMPARE(b2->id, -2);
        QCOMPARE(sku->qty(), 3.5); // the sum of its batches
        QCOMPARE(sku->findBatchFromId(-2), b2);
        sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 4.0, std::nullopt});
        QCOMPARE(sku->qty(), 5.5);

        sku->removeBatch(QStringLiteral("B1"), QStringLiteral("2024-03-02"));
        QCOMPARE(sku->qty(), 4.0);
        sku->removeBatchCode(QStringLiteral("B1"), QStringLiteral("2024-03-01"));
        QCOMPARE(sku->batchs.size(), 0);
        QVERIFY(m_bill->hasLine(line)); // removeBatchCode settles nothing
        sku->findAddBatch(QStringLiteral("B7"), {});
        sku->removeBatchById(-3);
        QVERIFY(!m_bill->hasLine(line)); // the last batch of the last SKU takes the line
    }

    void stocktakeBatches() {
        m_bill->typeId = BillType::Stocktake;
        CartGoods *line = addLine();
        GoodsSku *sku = line->addSku(expandedSkuMap(spec(11)), {});
        GoodsBatch *a = sku->findAddBatch(QStringLiteral("A"), {QStringLiteral("2024-01-01"), 2.0, std::nullopt});
        GoodsBatch *b = sku->findAddBatch(QStringLiteral("B"), {});
        b->setStockQty(5);
        b->setQty(8);
        QCOMPARE(b->diffQty, 3.0);
        a->setStockQty(1);
        QCOMPARE(a->diffQty, 1.0);
        QCOMPARE(sku->qty(), 10.0);
        QCOMPARE(sku->stockQty, 6.0);
    }

    void batchStockRows_data() {
        QTest::addColumn<SkuIdMap>("idMap");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("date"); // "-": none
        QTest::addColumn<int>("row");      // -1: none
        QTest::newRow("colour 0 matches any colour") << SkuIdMap{{0, 21}, {1, 0}, {2, 0}} << "C2" << "-" << 1;
        QTest::newRow("colour given") << SkuIdMap{{0, 21}, {1, 0}, {2, 31}} << "C2" << "-" << -1;
        QTest::newRow("size given") << SkuIdMap{{0, 21}, {1, 41}, {2, 31}} << "C1" << "2024-02-02" << 0;
        QTest::newRow("date differs") << SkuIdMap{{0, 21}, {1, 0}, {2, 0}} << "C1" << "2024-02-03" << -1;
        QTest::newRow("spec 0 only matches spec 0") << SkuIdMap{{0, 0}, {1, 0}, {2, 0}} << "C1" << "-" << 2;
    }
    void batchStockRows() {
        QFETCH(SkuIdMap, idMap);
        QFETCH(QString, code);
        QFETCH(QString, date);
        QFETCH(int, row);
        CartGoods *line = addLine();
        auto stockRow = [](qint64 spec, qint64 colour, qint64 size, const char *code, const char *date) {
            StockGoodsBatchData r;
            r.specId = spec, r.colorId = colour, r.sizeId = size;
            r.code = QString::fromLatin1(code);
            r.prodDate = QString::fromLatin1(date);
            return r;
        };
        line->stockBatchList = {stockRow(21, 31, 41, "C1", "2024-02-02 00:00:00"), stockRow(21, 32, 41, "C2", "2024-02-03"),
                                stockRow(0, 0, 0, "C1", "2024-02-02")};
        const auto found = line->getBatchStock(idMap, code, date == QLatin1String("-") ? std::nullopt : std::optional(date));
        QCOMPARE(found ? int(found - line->stockBatchList.constData()) : -1, row);
    }

    void expiryAtMidnight() {
        CartGoods *line = addLine();
        line->expDays = 30;
        GoodsSku *sku = line->addSku(spec(11), {});
        GoodsBatch *batch = sku->findAddBatch(QStringLiteral("E"), {QStringLiteral("2024-03-01"), 1.0, std::nullopt});
        QCOMPARE(batch->expDate(), QStringLiteral("2024-03-31"));
        const QDateTime edge(QDate(2024, 3, 31), QTime(0, 0));
        TimeUtils::clock = [edge] { return edge; };
        QVERIFY(!batch->isExpire());
        TimeUtils::clock = [edge] { return edge.addMSecs(1); };
        QVERIFY(batch->isExpire());
        GoodsBatch *undated = sku->findAddBatch(QStringLiteral("F"), {});
        QVERIFY(!undated->isExpire());
        QCOMPARE(undated->expDate(), QString());
        TimeUtils::clock = nullptr;
    }

    void batchShares() {
        CartGoods *line = addLine();
        GoodsSku *sku = line->addSku(spec(11), {});
        sku->price = 0.41;
        sku->cartPrice = 0.41;
        sku->setDiscount(1);
        GoodsBatch *a = sku->findAddBatch(QStringLiteral("A"), {QStringLiteral("2024-01-01"), 2.5, std::nullopt});
        QCOMPARE(a->total(), 1.03); // 1.025 exactly, half away from zero
        GoodsBatch *b = sku->findAddBatch(QStringLiteral("B"), {QStringLiteral("2024-01-01"), 0.5, std::nullopt});
        sku->round = 1;
        QCOMPARE(sku->qty(), 3.0);
        QCOMPARE(b->round(), 0.17); // 1 × 0.5 ÷ 3, rounded once
        QCOMPARE(a->round(), 0.83);
        QCOMPARE(a->cartTotal(), 0.2); // 1.025 − 0.83 = 0.195
        sku->setQty(0);
        QCOMPARE(a->round(), 0.0);
    }

    void serialNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<double>("qty");
        const QString mixed = QStringLiteral("A1，A2") + QChar('\n') + QStringLiteral("A3");
        QTest::newRow("full-width comma and LF") << mixed << qint64(0) << QStringList{"A1", "A2", "A3"} << 3.0;
        QTest::newRow("returned") << mixed << qint64(2) << QStringList{"A1", "A2", "A3"} << -3.0;
        QTest::newRow("CR LF") << "S1\r\nS2\r\n" << qint64(0) << QStringList{"S1", "S2"} << 2.0;
        QTest::newRow("CR") << "S1\rS2" << qint64(0) << QStringList{"S1", "S2"} << 2.0;
        QTest::newRow("blank pieces") << "S1,, ,\n\nS2" << qint64(0) << QStringList{"S1", "S2"} << 2.0;
        QTest::newRow("pieces keep their blanks") << " S1 ,S2" << qint64(0) << QStringList{" S1 ", "S2"} << 2.0;
        QTest::newRow("one padded number") << "  S9  " << qint64(0) << QStringList{"  S9  "} << 1.0;
        QTest::newRow("only separators") << " , \n" << qint64(0) << QStringList{} << 0.0;
        QTest::newRow("blank") << "   " << qint64(0) << QStringList{} << 0.0;
    }
    void serialNumbers() {
        QFETCH(QString, text);
        QFETCH(qint64, state);
        CartGoods *line = addLine();
        GoodsSku *sku = line->addSku(spec(11), {});
        sku->setCartState(state);
        sku->updateSnListStr(text);
        QTEST(sku->snList, "numbers");
        QTEST(sku->qty(), "qty");
    }

    void serialNumbersOfNewGoods() {
        CartGoods *line = addLine();
        line->newGoods = true;
        GoodsSku *sku = line->addSku(spec(11), {});
        sku->updateSnListStr(QStringLiteral("N1"));
        QVERIFY(line->snState);
        sku->updateSnListStr(QString());
        QVERIFY(!line->snState);
        line->newGoods = false;
        line->snState = true;
        sku->updateSnListStr(QString());
        QVERIFY(line->snState); // only new goods follow their numbers
    }

    void skuStockFromTheRecord() {
        CartGoods *line = addLine();
        SkuIdMap idMap = spec(11);
        QCOMPARE(line->getGoodsSkuStock(idMap), 4.3); // exact sum of 4.1 and 0.2
        QCOMPARE(idMap.size(), 3);                    // the caller's map is completed
        QCOMPARE(line->getGoodsSkuDualStock(idMap), 3.0);
        SkuIdMap none{{SkuKey::spec, 12}, {SkuKey::colour, 4}};
        QCOMPARE(line->getGoodsSkuStock(none), 0.0);
    }

    void recordListsAreShared() {
        CartGoods *line = addLine();
        auto *copy = new CartGoods(m_bill.get());
        copy->goodsRecord = line->goodsRecord;
        m_bill->goodsDataList.append(line->goodsRecord);
        BillGoodsDataSpec added;
        added.id = -1;
        m_bill->goodsDataList.first()->spec.append(added); // a name look-up adds a spec
        QCOMPARE(line->specList().size(), 3);
        QCOMPARE(copy->specList().size(), 3);
        QCOMPARE(line->effectiveSpecCount(), 3);
        delete copy;
    }
};

QTEST_GUILESS_MAIN(TstCartGoods)

#include "tst_cart_goods.moc"

} // namespace tst_cart_goods
