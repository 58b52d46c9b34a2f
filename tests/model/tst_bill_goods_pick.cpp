// labels: integration
// The pages that put goods on a bill, against the stand-in: selection paging around pinned
// goods, pinned-first and scanned codes; combos into lines; the camera scanner on a fake; the
// goods search with its recent lists and typing delay; taking lines over from orders.
#include "entity/report/acnt_total_entity.h"
#include "model/bill/bill_goods_pick_model.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "platform/barcode_scanner_service.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "standin_tp_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"

#include <QCoroTimer>
#include <QtTest>

namespace tst_bill_goods_pick {

using Json = nlohmann::ordered_json;

namespace {
class FakeAudio : public AudioPlayerService {
public:
    QStringList played;
    QCoro::Task<bool> playAsset(const QString &path) override {
        played << path.section(QLatin1Char('/'), -1);
        co_return true;
    }
};

// Feeds codes like a camera would: none while paused.
class FakeScanner : public BarcodeScannerService {
public:
    QStringList calls;
    bool paused = false;
    void start() override { calls << QStringLiteral("start"); }
    void pause() override { calls << QStringLiteral("pause"); paused = true; }
    void resume() override { calls << QStringLiteral("resume"); paused = false; }
    void stop() override { calls << QStringLiteral("stop"); }
};

Json goods(qint64 id, const QString &barcode = {}, qint64 type = 0) {
    return Json{{"id", id},
                {"code", QStringLiteral("G%1").arg(id).toStdString()},
                {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                {"barcode", barcode.toStdString()},
                {"unit_name", "个"},
                {"unit_type", 0},
                {"type", type},
                {"default_spec_id", id * 10},
                {"default_spec_name", "个"},
                {"price", 2.0},
                {"spec", {{{"id", id * 10}, {"name", "个"}, {"price", 2.0}, {"discount", 1.0}, {"unit_rate", 1.0}}}}};
}

BillImportDataRowDetail detail(double qty, double rate, double arrived, double chosen = 0) {
    BillImportDataRowDetail d;
    d.qty = qty;
    d.unitRate = rate;
    d.arriveQty = arrived;
    d.orderQty = chosen;
    return d;
}
} // namespace

class TstBillGoodsPick : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<FakeAudio> m_audio = std::make_shared<FakeAudio>();
    std::unique_ptr<BM> m_bill;
    Json m_goodsRows;
    int m_sheets = 0;

    standin::Server &server() { return m_standin->server(); }
    int count(const QString &path) { return int(server().requestsTo(path).size()); }
    QList<Json> &goodsStore() { return server().store().collection(QStringLiteral("bill_goods")).rows; }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(server());
        standin::installGoodsListRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installBillListRoutes(server());
        standin::installTpRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_goods.json")));
        PlatformServices::instance().registerService(m_audio);
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        CartGoods::cartSheet = nullptr;
        GoodsPick::barcodeDialog = nullptr;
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
        server().clearRequests();
        server().clearFaults();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_audio->played.clear();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->tp.name = QStringLiteral("王五");
        m_bill->warehouse.id = 1;
        m_sheets = 0;
        CartGoods::cartSheet = [this](bool, CartGoods *, BM *) -> QCoro::Task<void> {
            ++m_sheets;
            co_return;
        };
        GoodsPick::barcodeDialog = nullptr;
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
    }

    // ---- selection ----

    void pinnedRowsDoNotEndPaging() {
        const QList<Json> kept = goodsStore();
        goodsStore().clear();
        for (int i = 1; i <= 33; ++i) {
            Json g = goods(1000 + i);
            if (i == 2 || i == 5 || i == 9)
                g["top"] = true;
            goodsStore() << g;
        }
        BillSelectGoodsModel model(m_bill.get(), false);
        testenv::wait(model.initialData());
        QCOMPARE(m_bill->topGoodsList.size(), 3);
        testenv::wait(model.reload());
        QCOMPARE(model.droppedLast, 3);
        QCOMPARE(model.rows.size(), 30); // 3 pinned first, then 27 kept
        QCOMPARE(model.rows.at(0).id, std::optional<qint64>(1002));
        QVERIFY(!model.noMore);
        testenv::wait(model.loadMore());
        QCOMPARE(model.rows.size(), 33);
        QVERIFY(model.noMore);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/list")).last().queryValue(QStringLiteral("page")),
                 std::optional<QString>(QStringLiteral("2")));
        goodsStore() = kept;
    }

    void pinnedFirst_data() {
        QTest::addColumn<qint64>("classId");
        QTest::addColumn<bool>("service");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("all goods") << qint64(0) << false << QList<qint64>{1, 2, 4};
        QTest::newRow("class by id") << qint64(30) << false << QList<qint64>{1};
        QTest::newRow("class by parent") << qint64(20) << false << QList<qint64>{1, 2};
        QTest::newRow("class by top") << qint64(10) << false << QList<qint64>{1, 2};
        QTest::newRow("service goods") << qint64(0) << true << QList<qint64>{3};
    }
    void pinnedFirst() {
        QFETCH(qint64, classId);
        QFETCH(bool, service);
        auto pin = [](qint64 id, qint64 cls, qint64 par, qint64 top, qint64 type = 0) {
            BillGoodsData g;
            g.id = id;
            g.classId = cls;
            g.classParId = par;
            g.classTopId = top;
            g.type = type;
            return g;
        };
        m_bill->topGoodsList = {pin(1, 30, 20, 10), pin(2, 21, 20, 10), pin(3, 30, 20, 10, 1), pin(4, 40, 0, 0)};
        BillSelectGoodsModel model(m_bill.get(), false);
        model.classId = classId;
        if (service)
            model.goodsType = 1;
        QList<qint64> got;
        for (const auto &g : model.onBeforeRebuild())
            got << g.id.value_or(0);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(got, expected);
    }

    void scannedCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("requests"); // list requests after the load
        QTest::addColumn<double>("added");
        QTest::addColumn<int>("dialogCount");
        QTest::newRow("two local matches") << "SHARED" << 0 << 0.0 << 0;
        QTest::newRow("one local match") << "690603" << 0 << 1.0 << 0;
        QTest::newRow("unknown code") << "NOPE" << 1 << 0.0 << 1;
    }
    void scannedCodes() {
        QFETCH(QString, code);
        const QList<Json> kept = goodsStore();
        goodsStore() << goods(611, QStringLiteral("SHARED")) << goods(612, QStringLiteral("SHARED"));
        // A plain goods with the code of 603 so that one local match adds without the sheet.
        goodsStore()[2]["batch_state"] = false;
        goodsStore()[2]["exp_state"] = false;
        int dialogs = 0;
        GoodsPick::barcodeDialog = [&dialogs](QString, BillType, qint64) -> QCoro::Task<std::optional<BillGoodsData>> {
            ++dialogs;
            co_return std::nullopt;
        };
        BillSelectGoodsModel model(m_bill.get(), false);
        testenv::wait(model.initialData());
        testenv::wait(model.reload());
        QVERIFY(!m_bill->topGoodsList.isEmpty());
        const int before = count(QStringLiteral("bill/goods/list"));
        testenv::wait(model.barcodeScanned(code));
        QFETCH(int, requests);
        QCOMPARE(count(QStringLiteral("bill/goods/list")) - before, requests);
        if (requests) {
            QVERIFY(m_bill->topGoodsList.isEmpty());
            QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/list")).last().queryValue(QStringLiteral("barcode")),
                     std::optional<QString>(code));
        }
        QFETCH(double, added);
        QCOMPARE(model.cart->sumQty, added);
        QFETCH(int, dialogCount);
        QCOMPARE(dialogs, dialogCount);
        QVERIFY(!testenv::wait(model.save()) || added != 0);
        if (added == 0)
            QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有添加任何货品及数量，无法下单"));
        goodsStore() = kept;
    }

    void sortChoiceStored() {
        SpUtil::remove(QStringLiteral("billSelectGoodsSort"));
        GoodsPick::SortChoice c = GoodsPick::readSort();
        QCOMPARE(c.index, 0);
        c = GoodsPick::nextSort(c, 0);
        QVERIFY(c.asc);
        c = GoodsPick::nextSort(c, 3);
        QCOMPARE(c.index, 3);
        QVERIFY(!c.asc);
        QCOMPARE(GoodsPick::readSort().index, 3);
    }

    // ---- combos ----

    // A member whose goods record does not load: the rest of the combo is added and the user
    // is told, once, which member was left out.
    void comboMemberNotLoadedIsTold() {
        server().store().collection(QStringLiteral("goods_combo")).rows = {
            Json{{"id", 1}, {"code", "K1"}, {"name", "甲套"}, {"status", 1}, {"combo_count", 2}, {"qty", 3.0}}};
        server().store().collection(QStringLiteral("goods_combo_detail")).rows = {
            Json{{"combo_id", 1}, {"id", 602}, {"name", "乙货"}, {"qty", 2.0}, {"spec_id", 63}},
            Json{{"combo_id", 1}, {"id", 606}, {"name", "丁货"}, {"qty", 1.0}, {"spec_id", 66}}};
        BillSelectComboModel model(m_bill.get(), false);
        testenv::wait(model.reload());
        QCOMPARE(model.rows.size(), 1);
        model.setInputQty(model.rows.at(0), 1);
        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("bill/goods/info"),
                           .message = QStringLiteral("服务繁忙")});
        QVERIFY(testenv::wait(model.save()));
        QCOMPARE(m_bill->cartGoodsList.size(), 1);
        QCOMPARE(m_bill->cartGoodsList.first()->id, qint64(606));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("套件【甲套】的货品【乙货】没有加入单据：货品信息加载失败")});
    }

    void combos_data() {
        QTest::addColumn<qint64>("billType");
        QTest::addColumn<bool>("batch");
        QTest::newRow("sales") << qint64(4) << false;
        QTest::newRow("purchase, batch member") << qint64(1) << true;
        QTest::newRow("sales, batch member") << qint64(4) << true;
    }
    void combos() {
        QFETCH(qint64, billType);
        QFETCH(bool, batch);
        m_bill->typeId = BillType{billType};
        m_bill->tp.id = billType == 1 ? 8 : 7;
        auto &list = server().store().collection(QStringLiteral("goods_combo")).rows;
        list = {Json{{"id", 1}, {"code", "K1"}, {"name", "甲套"}, {"status", 1}, {"combo_count", 3}, {"qty", 4.0}},
                Json{{"id", 2}, {"code", "K2"}, {"name", "乙套"}, {"status", 1}, {"combo_count", 1}, {"qty", 1.0}},
                Json{{"id", 3}, {"code", "K3"}, {"name", "丙套"}, {"status", 1}, {"combo_count", 1}, {"qty", 1.0}}};
        const qint64 member = batch ? 603 : 606;
        auto &rows = server().store().collection(QStringLiteral("goods_combo_detail")).rows;
        rows = {// A, B, A: three lines
                Json{{"combo_id", 1}, {"id", member}, {"qty", 1.0}, {"spec_id", batch ? 65 : 66}},
                Json{{"combo_id", 1}, {"id", 602}, {"qty", 2.0}, {"spec_id", 63}},
                Json{{"combo_id", 1}, {"id", member}, {"qty", 1.0}, {"spec_id", batch ? 65 : 66}},
                // one goods in two colours: one line, two SKUs
                Json{{"combo_id", 2}, {"id", 601}, {"qty", 1.0}, {"spec_id", 61}, {"color_id", 71}, {"color_name", "红"}},
                Json{{"combo_id", 2}, {"id", 601}, {"qty", 1.0}, {"spec_id", 61}, {"color_id", 72}, {"color_name", "蓝"}},
                Json{{"combo_id", 3}, {"id", 602}, {"qty", 1.0}, {"spec_id", 63}}};
        BillSelectComboModel model(m_bill.get(), false);
        QVERIFY(!testenv::wait(model.save()));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有添加任何货品及数量，无法下单"));
        testenv::wait(model.reload());
        QCOMPARE(model.rows.size(), 3);
        model.addInputQty(model.rows.at(0), 1);
        model.addInputQty(model.rows.at(0), 1);
        model.setInputQty(model.rows.at(1), 1);
        model.addInputQty(model.rows.at(2), 1);
        model.addInputQty(model.rows.at(2), -1); // back to 0: neither counted nor added
        QCOMPARE(model.comboCount(), 2);
        QCOMPARE(model.goodsQty(), 9.0);
        testenv::wait(model.setSearch(QStringLiteral("乙")));
        QCOMPARE(model.rows.size(), 1);
        QCOMPARE(model.inputQty(1), 2.0); // picks survive a search
        QVERIFY(testenv::wait(model.save()));
        QCOMPARE(count(QStringLiteral("base/goods/combo/detail")), 2);
        QCOMPARE(m_bill->cartGoodsList.size(), 4);
        QList<qint64> ids;
        CartGoods *dress = nullptr;
        CartGoods *batchLine = nullptr;
        for (CartGoods *l : m_bill->cartGoodsList) {
            ids << l->id;
            if (l->id == 601)
                dress = l;
            if (l->id == member && !batchLine)
                batchLine = l;
            QCOMPARE(l->type, qint64(2));
        }
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, (QList<qint64>{601, 602, member, member}));
        QVERIFY(dress);
        QCOMPARE(dress->itemList.size(), 2);
        QVERIFY(batchLine);
        QCOMPARE(batchLine->itemList.size(), 1);
        GoodsSku *sku = batchLine->itemList.first().get();
        if (batch && billType == 1) {
            QCOMPARE(sku->batchs.size(), 1);
            QCOMPARE(sku->batchs.first()->code, QString());
            QCOMPARE(sku->batchs.first()->qty(), 2.0);
        } else {
            QVERIFY(sku->batchs.isEmpty());
            QCOMPARE(sku->qty(), 2.0);
        }
    }

    // ---- scanner ----

    void scannerCounts() {
        goodsStore() << goods(630, QStringLiteral("B630"));
        auto scanner = std::make_shared<FakeScanner>();
        BillScannerModel model(m_bill.get(), false, scanner.get());
        model.resumeDelayMs = 50;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!scanner->paused);
            testenv::wait(model.addScanBarcode(QStringLiteral("B630 ")));
            QVERIFY(scanner->paused);
            QTRY_VERIFY(!scanner->paused);
        }
        QCOMPARE(count(QStringLiteral("bill/goods/list")), 1);
        QCOMPARE(model.lines().size(), 1);
        QCOMPARE(model.lines().first()->itemList.size(), 1);
        QCOMPARE(model.lines().first()->itemList.first()->qty(), 3.0);
        QCOMPARE(model.cart->getCartQty(630), 3.0);
        goodsStore().removeLast();
        QCOMPARE(m_audio->played, QStringList({"ok.wav", "ok.wav", "ok.wav"}));
        QCOMPARE(scanner->calls, QStringList({"pause", "resume", "pause", "resume", "pause", "resume"}));
    }

    void scannerUnknownAndSheet() {
        auto scanner = std::make_shared<FakeScanner>();
        BillScannerModel model(m_bill.get(), false, scanner.get());
        model.resumeDelayMs = 200;
        QStringList asked;
        GoodsPick::barcodeDialog = [&asked](QString code, BillType, qint64) -> QCoro::Task<std::optional<BillGoodsData>> {
            asked << code;
            co_return std::nullopt;
        };
        testenv::wait(model.addScanBarcode(QStringLiteral("NOPE")));
        QCOMPARE(m_audio->played, QStringList({"error.wav"}));
        QCOMPARE(asked, QStringList({"NOPE"}));
        QVERIFY(model.lines().isEmpty());
        QTRY_VERIFY(!scanner->paused);

        // A goods with specs opens the sheet; scanning resumes only a second after it closed.
        bool sheetOpen = false;
        QElapsedTimer closed;
        CartGoods::cartSheet = [&](bool, CartGoods *, BM *) -> QCoro::Task<void> {
            sheetOpen = true;
            co_await QCoro::sleepFor(std::chrono::milliseconds(300));
            sheetOpen = false;
            closed.start();
        };
        testenv::wait(model.addScanBarcode(QStringLiteral("690601")));
        QVERIFY(closed.isValid());
        QVERIFY(scanner->paused);
        QTRY_VERIFY(!scanner->paused);
        QVERIFY(closed.elapsed() >= 190);
        QCOMPARE(model.lines().size(), 1);
        QCOMPARE(model.cart->getCartQty(601), 0.0);
    }

    // ---- search ----

    void recentSearches() {
        BillSearchGoodsModel model(m_bill.get(), false);
        for (int i = 1; i <= 10; ++i) {
            BillGoodsData g;
            g.id = i;
            g.defaultSpecId = i;
            model.saveRecentGoodsList(g);
        }
        BillGoodsData again;
        again.id = 5;
        again.defaultSpecId = 5;
        model.saveRecentGoodsList(again);
        QCOMPARE(model.recent.size(), 9);
        QCOMPARE(model.recent.first().id, std::optional<qint64>(5));
        QCOMPARE(model.recent.last().id, std::optional<qint64>(2)); // 1 went first
        QCOMPARE(std::count_if(model.recent.cbegin(), model.recent.cend(),
                               [](const BillGoodsData &g) { return g.id == 5; }),
                 1);
    }

    void tpHistoryOrder() {
        QList<TpRecentGoodsData> list;
        for (qint64 id : {3, 5, 7}) {
            TpRecentGoodsData g;
            g.id = id;
            list << g;
        }
        BillSearchGoodsModel::buildTpHistoryList(list, {7, 3, 99});
        QList<qint64> got;
        for (const auto &g : list)
            got << g.id.value_or(0);
        QCOMPARE(got, (QList<qint64>{7, 3, 5}));
    }

    void typingDelay() {
        BillSearchGoodsModel model(m_bill.get(), false);
        model.onTextChanged(QStringLiteral("ab"));
        model.onTextChanged(QStringLiteral("abc"));
        QTRY_COMPARE(count(QStringLiteral("bill/goods/list")), 1);
        QTest::qWait(300); // a second request that must not go has had its time
        QCOMPARE(count(QStringLiteral("bill/goods/list")), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/list")).first().queryValue(QStringLiteral("q")),
                 std::optional<QString>(QStringLiteral("abc")));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/list")).first().queryValue(QStringLiteral("page_size")),
                 std::optional<QString>(QStringLiteral("20")));
    }

    void latestQueryWins() {
        BillSearchGoodsModel model(m_bill.get(), false);
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("bill/goods/list"), .times = 1,
                           .delayMs = 400});
        model.fieldText = QStringLiteral("T60");
        model.query = model.fieldText;
        auto first = model.reload();
        QTRY_COMPARE(count(QStringLiteral("bill/goods/list")), 1);
        model.fieldText = QStringLiteral("牛奶");
        model.query = model.fieldText;
        testenv::wait(model.reload());
        testenv::wait(std::move(first));
        QCOMPARE(model.rows.size(), 1);
        QCOMPARE(model.rows.first().id, std::optional<qint64>(603));
        QVERIFY(!model.loading);
    }

    void singleResultSubmit() {
        BillSearchGoodsModel model(m_bill.get(), false);
        model.fieldText = QStringLiteral("螺丝"); // 602: a main and secondary unit opens the sheet
        testenv::wait(model.submit());
        QCOMPARE(m_sheets, 1);
        goodsStore() << goods(620, QStringLiteral("B620"));
        model.fieldText = QStringLiteral("G620");
        testenv::wait(model.submit());
        QCOMPARE(m_sheets, 1);
        QCOMPARE(model.cart->getCartQty(620), 1.0);
        QVERIFY(!model.submitting);
        goodsStore().removeLast();
    }

    void partnerSides_data() {
        QTest::addColumn<qint64>("billType");
        QTest::addColumn<int>("recentRequests");
        QTest::newRow("sales") << qint64(4) << 1;
        QTest::newRow("purchase") << qint64(1) << 0;
    }
    void partnerSides() {
        QFETCH(qint64, billType);
        m_bill->typeId = BillType{billType};
        m_bill->tp.id = billType == 1 ? 8 : 7;
        SpUtil::putString(QStringLiteral("tpHistoryTopGoodsIdList7"), QStringLiteral("603"));
        BillSearchGoodsModel model(m_bill.get(), false);
        testenv::wait(model.initialData());
        QFETCH(int, recentRequests);
        QCOMPARE(count(QStringLiteral("bill/goods/tp_recent")), recentRequests);
        if (recentRequests) {
            QVERIFY(!model.tpRecent.isEmpty());
            QCOMPARE(model.tpRecent.first().id, std::optional<qint64>(603));
        }
        // Back asks only while the cart holds a quantity.
        QVERIFY(testenv::wait(model.back()));
        QVERIFY(m_dialogs->confirms.isEmpty());
        BillGoodsData g;
        g.id = 602;
        g.defaultSpecId = 63;
        testenv::wait(model.plus(g, 1));
        m_dialogs->confirmAnswers = {false};
        QVERIFY(!testenv::wait(model.back()));
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("确认放弃吗？"));
    }

    void failedRightsKeepRecent() {
        QList<Json> stored;
        for (qint64 id : {601, 602}) {
            BillGoodsData g;
            g.id = id;
            g.defaultSpecId = id * 10;
            g.name = QStringLiteral("货品");
            stored << *BillGoodsDataToJson(g);
        }
        SpUtil::putObjectList(QStringLiteral("SearchGoods"), stored);
        server().addFault({.kind = standin::Fault::Kind::BadGateway, .path = QStringLiteral("base/goods/power"), .times = 1});
        {
            BillSearchGoodsModel model(m_bill.get(), false);
            testenv::wait(model.initialData());
            QCOMPARE(model.recent.size(), 2);
        }
        QCOMPARE(SpUtil::getObjectList(QStringLiteral("SearchGoods")).value_or(QList<Json>()).size(), 2);
        SpUtil::remove(QStringLiteral("SearchGoods"));
    }

    // ---- import ----

    void fillRules() {
        const BillImportDataRowDetail d = detail(10, 2, 6);
        QCOMPARE(ImportRules::outstanding(d), 7.0);

        BillImportData bill;
        bill.qty = 40;
        BillImportDataRow filled;
        filled.qty = 20;
        filled.detail = {detail(10, 2, 6, 7)}; // already filled: 7 × 2 + 6 = 20
        BillImportDataRow open;
        open.qty = 20;
        open.detail = {detail(5, 1, 0), detail(15, 1, 5)};
        bill.row = {filled, open};
        bill.row[0].detail[0].orderQty = 7;
        ImportRules::refreshSums(bill);
        QVERIFY(bill.row[0].fillAll);
        QVERIFY(!bill.row[1].fillAll);
        QVERIFY(!ImportRules::checkMark(bill));
        bill.row[0].detail[0].orderQty = 6; // a hand-set figure on a filled row...
        ImportRules::refreshSums(bill);
        bill.row[0].detail[0].orderQty = 7;
        ImportRules::refreshSums(bill);
        ImportRules::toggleBill(bill);
        QCOMPARE(bill.row[0].detail[0].orderQty, 7.0); // ...filled rows keep theirs
        QCOMPARE(bill.row[1].detail[0].orderQty, 5.0);
        QCOMPARE(bill.row[1].detail[1].orderQty, 10.0);
        QVERIFY(ImportRules::checkMark(bill));
        ImportRules::toggleBill(bill);
        QCOMPARE(bill.row[0].detail[0].orderQty, 0.0);
        QCOMPARE(bill.row[1].detail[1].orderQty, 0.0);
    }

    void importPaging() {
        auto &bills = server().store().collection(QStringLiteral("bill_info")).rows;
        bills.clear();
        for (int i = 1; i <= 11; ++i)
            bills << Json{{"id", i}, {"type_id", 6}, {"code", QStringLiteral("XD-%1").arg(i).toStdString()}, {"tp_id", 7},
                          {"qty", 2.0},
                          {"rows", {{{"goods_id", 601}, {"qty", 2.0}, {"details", {{{"qty", 2.0}, {"unit_rate", 1.0}}}}}}}};
        bills << Json{{"id", 50}, {"type_id", 4}, {"code", "XS-50"}, {"tp_id", 7}, {"qty", 1.0}, {"rows", Json::array()}};
        ImportBillModel model(m_bill.get(), false);
        QCOMPARE(model.typeId, BillType::SaleOrder);
        testenv::wait(model.start());
        QCOMPARE(model.list.size(), 6);
        QVERIFY(!model.noMore);
        QVERIFY(model.total);
        testenv::wait(model.loadBillData(false));
        QCOMPARE(model.list.size(), 11);
        QVERIFY(model.noMore);
        const int asked = count(QStringLiteral("bill/rebuy/import"));
        testenv::wait(model.loadBillData(false));
        QCOMPARE(count(QStringLiteral("bill/rebuy/import")), asked);

        // A failure ends paging until a reset.
        server().addFault({.kind = standin::Fault::Kind::BadGateway, .path = QStringLiteral("bill/rebuy/import"), .times = 1});
        testenv::wait(model.flipOrder());
        QVERIFY(model.list.isEmpty());
        QVERIFY(model.noMore);
        testenv::wait(model.flipOrder());
        QCOMPARE(model.list.size(), 6);

        QVERIFY(!model.save());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("请勾选或者添加明细，再保存处理"));
        model.list[0].row[0].detail[0].orderQty = 2;
        model.list[1].row[0].detail[0].orderQty = -2;
        QVERIFY(!model.save()); // +2 and −2 add up to nothing
        model.list[1].row[0].detail[0].orderQty = 0;
        QCOMPARE(model.save()->size(), 6);

        // A tab switch while a page is loading shows the new tab.
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("bill/rebuy/import"), .times = 1,
                           .delayMs = 400});
        auto slow = model.loadBillData(true);
        testenv::wait(model.selectTab(1));
        testenv::wait(std::move(slow));
        QCOMPARE(model.typeId, BillType::Sale);
        QCOMPARE(model.list.size(), 1);
        QCOMPARE(model.list.first().code, QStringLiteral("XS-50"));
        testenv::wait(model.selectTab(1)); // the selected tab again: nothing
        QCOMPARE(model.list.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstBillGoodsPick)

#include "tst_bill_goods_pick.moc"

} // namespace tst_bill_goods_pick
