// labels: integration
// Goods lines of a bill against the stand-in: the cached goods records (one request per goods
// and warehouse), filling a line, where a line goes, removals, and the goods lists offered to a
// bill (refusals and their exact query keys).
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_bill_goods_lines {

class TstBillGoodsLines : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    static qint64 v(const std::optional<qint64> &o) { return o.value_or(-1); }
    int count(const QString &path) { return int(server().requestsTo(path).size()); }
    QMap<QString, QString> lastQuery(const QString &path) {
        QMap<QString, QString> out;
        const auto requests = server().requestsTo(path);
        if (requests.isEmpty())
            return out;
        for (const auto &[k, v] : requests.last().query)
            if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
                out.insert(k, v);
        return out;
    }
    static WhseData whse(qint64 id, const QString &name) {
        WhseData w;
        w.id = id;
        w.name = name;
        return w;
    }
    CartGoods *added(bool side, qint64 autoId, qint64 goodsId) {
        const GoodsLineResult r = QCoro::waitFor(m_bill->findAddGoods(side, autoId, goodsId));
        return r.line;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_goods.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        ENV::isDesktop = false;
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.viewCostPrice = true;
        Firm::signIn(record);
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        ENV::isDesktop = true;
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Transfer; // a transfer needs no partner
        m_bill->warehouse = whse(1, QStringLiteral("主仓"));
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
    }

    // --- the cache of goods records ---
    void recordRequests_data() {
        QTest::addColumn<QString>("steps"); // a: add 601 on the bill's warehouse; w: move to 2; d: delete
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("cached");
        QTest::newRow("same goods and warehouse twice") << "aa" << 1 << 1;
        QTest::newRow("another warehouse") << "awa" << 2 << 2;
        QTest::newRow("after deleteCartGoods") << "ada" << 2 << 1;
    }
    void recordRequests() {
        QFETCH(QString, steps);
        for (QChar step : steps) {
            if (step == u'a') {
                QVERIFY(added(false, 0, 601));
            } else if (step == u'w') {
                m_bill->warehouse = whse(2, QStringLiteral("分仓"));
                m_bill->deleteCartGoodsFromAutoId(m_bill->cartGoodsList.last()->autoId); // the cache stays
            } else {
                m_bill->deleteCartGoods(m_bill->cartGoodsList.last());
            }
        }
        QTEST(count(QStringLiteral("bill/goods/info")), "requests");
        QTEST(int(m_bill->goodsDataList.size()), "cached");
    }

    void queryOfTheRecord() {
        m_bill->typeId = BillType::Sale;
        m_bill->warehouse = WhseData{};
        const auto record = QCoro::waitFor(m_bill->loadGoodsInfo(601, std::nullopt));
        QCOMPARE(v(record->id), 601);
        QVERIFY(!record->stockWhseId);
        const auto q = lastQuery(QStringLiteral("bill/goods/info"));
        QVERIFY(q.contains(QStringLiteral("whse_id"))); // sent even when null
        QVERIFY(!q.contains(QStringLiteral("tp_id")));  // no partner
        QCOMPARE(q.value(QStringLiteral("bill_type_id")), QStringLiteral("4"));
        // Loaded without a warehouse: found again for none, not for warehouse 1.
        QCoro::waitFor(m_bill->loadGoodsInfo(601, std::nullopt));
        QCoro::waitFor(m_bill->loadGoodsInfo(601, 1));
        QCOMPARE(count(QStringLiteral("bill/goods/info")), 2);
    }

    void emptyAnswerIsAnErrorAndNotCached() {
        const GoodsLineResult r = QCoro::waitFor(m_bill->findAddGoods(false, 0, 999));
        QVERIFY(!r);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(m_bill->cartGoodsList.isEmpty());
        QVERIFY(m_bill->goodsDataList.isEmpty());
        QCoro::waitFor(m_bill->loadGoodsInfo(999, 1));
        QCOMPARE(count(QStringLiteral("bill/goods/info")), 2);
        // And a line is not touched by a record without goods id.
        CartGoods line(m_bill.get());
        line.name = QStringLiteral("旧");
        QVERIFY(!m_bill->fillCardGoods(std::make_shared<BillGoodsData>(), &line, false));
        QCOMPARE(line.name, QStringLiteral("旧"));
    }

    // --- filling a line ---
    void defaultSpecAndStockRow() {
        CartGoods *line = added(false, 0, 603);
        QVERIFY(line);
        QCOMPARE(line->specList().size(), 1);
        const BillGoodsDataSpec &spec = line->specList().first();
        QCOMPARE(v(spec.id), 65);
        QCOMPARE(spec.unitRate, 1.0);
        QCOMPARE(spec.price, 5.0);
        QCOMPARE(spec.discount, 0.9);
        QVERIFY(!spec.costPrice);
        QCOMPARE(line->stockList().size(), 1); // the stand-in gives the row of warehouse 1
        QCOMPARE(line->stockList().first().qty, 8.0);
        QVERIFY(line->batchState);
        QCOMPARE(line->expDays, 30);
        QCOMPARE(v(line->whseId), 1);
        QCOMPARE(line->whseName, QStringLiteral("主仓"));
        // Without stock rows: one row holding the record's stock.
        auto bare = std::make_shared<BillGoodsData>();
        bare->id = 700;
        bare->defaultSpecId = 70;
        bare->stockQty = 4;
        CartGoods other(m_bill.get());
        QVERIFY(m_bill->fillCardGoods(bare, &other, false));
        QCOMPARE(other.stockList().size(), 1);
        QCOMPARE(v(other.stockList().first().specId), 70);
        QCOMPARE(other.stockList().first().qty, 4.0);
    }

    void rateZeroSpecsOnTheDesktopOnly_data() {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<int>("specs");
        QTest::newRow("desktop") << true << 1;
        QTest::newRow("compact") << false << 2;
    }
    void rateZeroSpecsOnTheDesktopOnly() {
        QFETCH(bool, desktop);
        ENV::isDesktop = desktop;
        CartGoods *line = added(false, 0, 602);
        QVERIFY(line);
        QTEST(int(line->specList().size()), "specs");
    }

    void productionBillWarehouses() {
        m_bill->typeId = BillType::Production;
        m_bill->warehouse = whse(1, QStringLiteral("主仓"));
        m_bill->warehouseEx = whse(2, QStringLiteral("分仓"));
        CartGoods *finished = added(true, 0, 601);
        QVERIFY(finished);
        QCOMPARE(v(finished->goodsRecord->stockWhseId), 2); // looked up in the second warehouse
        QCOMPARE(v(finished->whseId), 1);
        QCOMPARE(v(finished->whseExId), 2);
        // A later second-side line looks up in the last second-side line's whseExId and copies
        // the four fields of the bill's last line.
        CartGoods *raw = added(false, 0, 606);
        QVERIFY(raw);
        raw->whseId = 1;
        raw->whseExId = 1;
        raw->whseExName = QStringLiteral("主仓");
        finished->whseExId = 2;
        CartGoods *second = added(true, 0, 603);
        QVERIFY(second);
        QCOMPARE(lastQuery(QStringLiteral("bill/goods/info")).value(QStringLiteral("whse_id")), QStringLiteral("2"));
        QCOMPARE(v(second->whseExId), 1);
        QCOMPARE(second->whseExName, QStringLiteral("主仓"));
    }

    void whereALineGoes_data() {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QList<qint64>>("goodsOrder");
        QTest::newRow("desktop: end") << true << QList<qint64>{601, 606, 603};
        QTest::newRow("compact: top") << false << QList<qint64>{603, 606, 601};
    }
    void whereALineGoes() {
        QFETCH(bool, desktop);
        QFETCH(QList<qint64>, goodsOrder);
        ENV::isDesktop = desktop;
        for (qint64 goods : {601, 606, 603})
            QVERIFY(added(false, 0, goods));
        QList<qint64> order;
        for (const CartGoods *line : std::as_const(m_bill->cartGoodsList))
            order << line->id;
        QCOMPARE(order, goodsOrder);
        // The same auto id replaces in place.
        auto *replacement = new CartGoods(m_bill.get(), m_bill->cartGoodsList.at(1)->autoId);
        replacement->id = 42;
        m_bill->addCartGoods(replacement);
        QCOMPARE(m_bill->cartGoodsList.size(), 3);
        QCOMPARE(m_bill->cartGoodsList.at(1), replacement);
        QCOMPARE(m_bill->cartGoodsList.first()->id, goodsOrder.first());
    }

    void findAddGoodsBySide() {
        CartGoods *line = added(false, 0, 601);
        QVERIFY(line);
        QCOMPARE(added(false, line->autoId, 601), line); // found and refilled from the cache
        QCOMPARE(count(QStringLiteral("bill/goods/info")), 1);
        CartGoods *other = added(true, line->autoId, 601); // the other side: a new line
        QVERIFY(other && other != line);
        QCOMPARE(m_bill->cartGoodsList.size(), 2);
    }

    void countsSumsAndSkus() {
        CartGoods *a = added(false, 0, 601);
        CartGoods *b = added(false, 0, 601);
        CartGoods *c = added(true, 0, 601);
        QVERIFY(a && b && c);
        a->qty = 2;
        b->qty = 3;
        c->qty = 1.5;
        QCOMPARE(m_bill->getCartGoodsCount(false), 1);
        QCOMPARE(m_bill->getCartGoodsCount(true), 1);
        QCOMPARE(m_bill->getGoodsSumCartQty(601), 6.5);
        GoodsSku *sku = b->addSku({{SkuKey::spec, 61}, {SkuKey::size, 81}, {SkuKey::colour, 71}}, {});
        QCOMPARE(m_bill->findSkuFromId(b->autoId, sku->autoId), sku);
        QCOMPARE(m_bill->findSkuFromId(b->autoId, 12345), nullptr);
        QCOMPARE(m_bill->findSkuFromId(777, sku->autoId), nullptr);
    }

    void removals() {
        CartGoods *a = added(false, 0, 601);
        QVERIFY(a && added(false, 0, 606));
        m_bill->promoteTips = QStringLiteral("满100减10");
        m_bill->deleteCartGoodsFromAutoId(12345); // no such line
        QVERIFY(m_bill->promoteTips.isEmpty());
        QCOMPARE(m_bill->cartGoodsList.size(), 2);
        a->addSku({{SkuKey::spec, 61}, {SkuKey::size, 81}, {SkuKey::colour, 71}}, {})->setQty(2);
        a->refreshTotal();
        m_bill->refreshTotal();
        QVERIFY(m_bill->sumQty > 0);
        m_bill->deleteCartGoodsFromAutoId(a->autoId);
        QCOMPARE(m_bill->sumQty, 0.0); // recomputed
        QCOMPARE(m_bill->goodsDataList.size(), 2);
        m_bill->deleteAllGoods();
        QVERIFY(m_bill->cartGoodsList.isEmpty());
        QVERIFY(m_bill->goodsDataList.isEmpty());
    }

    void refillOfARemovedLineIsDropped() {
        CartGoods *line = added(false, 0, 601);
        QVERIFY(line);
        m_bill->goodsDataList.clear(); // the refill has to ask
        line->name = QStringLiteral("改过");
        QPointer<CartGoods> watch(line);
        auto task = line->loadAndFillInfo();
        m_bill->deleteCartGoodsFromAutoId(line->autoId);
        QCoro::waitFor(std::move(task));
        QCOMPARE(m_bill->cartGoodsList.size(), 0);
        if (watch)
            QCOMPARE(watch->name, QStringLiteral("改过"));
    }

    // --- goods look-up lists ---
    void refusals_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("partner");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<QString>("refusal"); // empty: sent
        const QString cust = QStringLiteral("为了带入货品报价，请先选择客户！");
        const QString spl = QStringLiteral("为了带入货品报价，请先选择供应商！");
        const QString whse = QStringLiteral("为了查看库存数量，必须选择仓库!");
        QTest::newRow("sales order without customer") << qint64(6) << false << false << cust;
        QTest::newRow("purchase order without supplier") << qint64(3) << false << false << spl;
        QTest::newRow("sales return with customer") << qint64(5) << true << false << QString();
        QTest::newRow("transfer without partner") << qint64(7) << false << false << QString();
        QTest::newRow("production, second side without its warehouse") << qint64(11) << false << true << whse;
    }
    void refusals() {
        QFETCH(qint64, type);
        QFETCH(bool, partner);
        QFETCH(bool, expand);
        QFETCH(QString, refusal);
        m_bill->typeId = BillType{type};
        if (partner)
            m_bill->tp.id = 7;
        SelectGoodsQuery query;
        query.expand = expand;
        const QList<BillGoodsData> list = QCoro::waitFor(m_bill->loadSelectGoodsList(1, 30, query));
        QCOMPARE(count(QStringLiteral("bill/goods/list")), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty()) {
            QVERIFY(!list.isEmpty());
            QVERIFY(m_dialogs->toasts.isEmpty());
        } else {
            QVERIFY(list.isEmpty());
            QCOMPARE(m_dialogs->toasts, QStringList{refusal});
        }
    }

    void selectQuery_data() {
        QTest::addColumn<std::optional<bool>>("sortAsc");
        QTest::addColumn<bool>("switches");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("expectAsc"); // "-" absent
        QTest::addColumn<int>("rows");
        QTest::newRow("ascending, switches on, barcode") << std::optional<bool>(true) << true << "690601" << "1" << 1;
        QTest::newRow("descending, switches off, empty barcode")
            << std::optional<bool>(false) << false << "" << "0" << 4;
        QTest::newRow("no direction") << std::optional<bool>() << false << "" << "-" << 4;
    }
    void selectQuery() {
        QFETCH(std::optional<bool>, sortAsc);
        QFETCH(bool, switches);
        QFETCH(QString, barcode);
        QFETCH(QString, expectAsc);
        Firm::config = FirmDataConfig{};
        Firm::config->openBatch = switches;
        Firm::config->openSn = switches;
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->tp.levelId = 2;
        SelectGoodsQuery query;
        query.sortAsc = sortAsc;
        query.barcode = barcode;
        if (sortAsc)
            query.sortType = 3;
        const QList<BillGoodsData> list = QCoro::waitFor(m_bill->loadSelectGoodsList(1, 30, query));
        QTEST(int(list.size()), "rows");
        const auto q = lastQuery(QStringLiteral("bill/goods/list"));
        QCOMPARE(q.value(QStringLiteral("type")), QStringLiteral("0"));
        QCOMPARE(q.value(QStringLiteral("whse_id")), QStringLiteral("1"));
        QCOMPARE(q.value(QStringLiteral("level_id")), QStringLiteral("2"));
        QCOMPARE(q.value(QStringLiteral("tp_id")), QStringLiteral("7"));
        QCOMPARE(q.contains(QStringLiteral("sort_asc")), expectAsc != QLatin1String("-"));
        if (expectAsc != QLatin1String("-"))
            QCOMPARE(q.value(QStringLiteral("sort_asc")), expectAsc);
        QCOMPARE(q.contains(QStringLiteral("sort_type")), bool(sortAsc));
        QCOMPARE(q.contains(QStringLiteral("barcode")), !barcode.isEmpty());
        QCOMPARE(q.contains(QStringLiteral("open_batch")), switches);
        QCOMPARE(q.contains(QStringLiteral("open_sn")), switches);
        if (switches)
            QCOMPARE(q.value(QStringLiteral("open_batch")), QStringLiteral("true"));
    }

    void topGoods() {
        m_bill->typeId = BillType::Sale;
        QCoro::waitFor(m_bill->loadTopGoodsList()); // no customer: silently nothing
        QCOMPARE(count(QStringLiteral("bill/goods/top")), 0);
        QVERIFY(m_dialogs->toasts.isEmpty());
        m_bill->tp.id = 7;
        QCoro::waitFor(m_bill->loadTopGoodsList());
        QCOMPARE(m_bill->topGoodsList.size(), 1);
        QCOMPARE(v(m_bill->topGoodsList.first().id), 601);
        // A failure keeps the list.
        standin::Fault fault;
        fault.kind = standin::Fault::Kind::NegativeCode;
        fault.path = QStringLiteral("bill/goods/top");
        server().addFault(fault);
        QCoro::waitFor(m_bill->loadTopGoodsList());
        QCOMPARE(m_bill->topGoodsList.size(), 1);
    }

    void recentGoods_data() {
        QTest::addColumn<bool>("partner");
        QTest::addColumn<std::optional<QString>>("sortKey");
        QTest::addColumn<bool>("asc");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("no sort") << true << std::optional<QString>() << true << QList<qint64>{601, 603};
        QTest::newRow("by code descending") << true << std::optional<QString>(QStringLiteral("code")) << false
                                            << QList<qint64>{603, 601};
        QTest::newRow("no partner: tp_id still sent") << false << std::optional<QString>() << true << QList<qint64>{};
    }
    void recentGoods() {
        QFETCH(bool, partner);
        QFETCH(std::optional<QString>, sortKey);
        QFETCH(bool, asc);
        if (partner)
            m_bill->tp.id = 7;
        const auto list = QCoro::waitFor(m_bill->loadTpRecentGoods(QString(), asc, sortKey));
        QList<qint64> ids;
        for (const auto &g : list)
            ids << g.id.value_or(0);
        QTEST(ids, "ids");
        const auto q = lastQuery(QStringLiteral("bill/goods/tp_recent"));
        QVERIFY(q.contains(QStringLiteral("tp_id")));
        QVERIFY(!(q.contains(QStringLiteral("asc")) && q.contains(QStringLiteral("desc"))));
        QCOMPARE(q.contains(asc ? QStringLiteral("asc") : QStringLiteral("desc")), bool(sortKey));
        // Skipped goods leave the list.
        if (partner) {
            const auto skipped = QCoro::waitFor(m_bill->loadTpRecentGoods(QStringLiteral("601"), true));
            QCOMPARE(skipped.size(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TstBillGoodsLines)

#include "tst_bill_goods_lines.moc"

} // namespace tst_bill_goods_lines
