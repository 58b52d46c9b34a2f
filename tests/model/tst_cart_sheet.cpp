// labels: integration
// The cart sheet's decisions and the state of its cart pages on one goods line of 2 specs,
// 3 colours and 2 sizes: which page edits the line, row kinds and badges, quantities, the
// colour and size averages, serial numbers, and batches against the stand-in.
#include "model/bill/bill_model.h"
#include "model/bill/cart_sheet_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/stock/stock_model.h"
#include "platform/platform_services.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/time_utils.h"

#include <QFile>
#include <QScopeGuard>
#include <QtTest>

namespace tst_cart_sheet {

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
} // namespace

class TstCartSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<FakeAudio> m_audio = std::make_shared<FakeAudio>();
    std::unique_ptr<BM> m_bill;
    BillGoodsData m_goods;

    // A line of the fixture goods, trimmed to the lists a case wants.
    CartGoods *line(int specs = 2, int colours = 3, int sizes = 2) {
        auto *l = new CartGoods(m_bill.get());
        auto record = std::make_shared<BillGoodsData>(m_goods);
        record->spec = record->spec.mid(0, specs);
        record->color = record->color.mid(0, colours);
        record->size = record->size.mid(0, sizes);
        l->goodsRecord = record;
        l->id = 601;
        l->unitType = m_goods.unitType;
        l->defaultSpecId = 61;
        l->defaultSpecName = QStringLiteral("件");
        l->unitName = QStringLiteral("件");
        m_bill->cartGoodsList.append(l);
        return l;
    }
    static SkuIdMap ids(qint64 spec, qint64 colour = 0, qint64 size = 0) {
        return {{SkuKey::spec, spec}, {SkuKey::size, size}, {SkuKey::colour, colour}};
    }
    static GoodsSku *put(CartGoods *l, SkuIdMap map, double qty, qint64 state = 0) {
        const qint64 before = l->cartState();
        l->setCartState(state);
        GoodsSku *sku = l->findAddSku(map, {});
        sku->setCartState(state);
        sku->setQty(qty);
        l->setCartState(before);
        return sku;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        auto &server = m_standin->server();
        QVERIFY(server.loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/cart_sheet.json")));
        QVERIFY2(server.fixtureErrors().isEmpty(), qPrintable(server.fixtureErrors().join('\n')));
        QFile file(QStringLiteral(TEST_DATA_DIR "/model/fixtures/cart_sheet_goods.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto goods = BillGoodsDataFromJson(Json::parse(file.readAll().toStdString()));
        QVERIFY(goods);
        m_goods = *goods;
        PlatformServices::instance().registerService(m_audio);
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 2;
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
    }
    void cleanupTestCase() {
        m_bill.reset();
        TimeUtils::clock = nullptr;
        Firm::reset();
        firmFormat() = FirmFormat{};
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        record.viewCostPrice = true;
        record.modifySalePrice = true;
        Firm::signIn(record);
        m_standin->signIn();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_audio->played.clear();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        m_bill->warehouse.id = 1;
        m_bill->warehouse.name = QStringLiteral("主仓");
        TimeUtils::clock = [] { return QDateTime(QDate(2024, 3, 11), QTime(15, 30)); };
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
    }

    // A figure typed into the sheet is read as the firm writes it: "2,5" where "," is the
    // decimal mark (it read 0 before), "1.234,5" with its group mark. A blank is 0; a text that
    // is no number ("5.5" where "." groups thousands, a lone sign) is refused, never 0.
    void typedFigures_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("value");
        QTest::newRow("point") << 0 << "2.5" << std::optional(2.5);
        QTest::newRow("comma") << 3 << "2,5" << std::optional(2.5);
        QTest::newRow("comma, grouped") << 3 << "1.234,5" << std::optional(1234.5);
        QTest::newRow("comma, signed") << 4 << "-2,5" << std::optional(-2.5);
        QTest::newRow("blank") << 3 << " " << std::optional(0.0);
        QTest::newRow("point where it groups") << 3 << "5.5" << std::optional<double>();
        QTest::newRow("point in style 4") << 4 << "5.5" << std::optional<double>();
        QTest::newRow("lone sign") << 3 << "-" << std::optional<double>();
        QTest::newRow("letters") << 0 << "abc" << std::optional<double>();
    }
    void typedFigures() {
        QFETCH(int, style);
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, value);
        firmFormat().currencyStyle = style;
        const std::optional<double> read = CartSheet::typedNumber(typed);
        firmFormat().currencyStyle = 0;
        QCOMPARE(read, value);
        QCOMPARE(m_dialogs->toasts.contains(QStringLiteral("请输入正确的数值")), !value.has_value());
    }

    // ---- which cart page ----

    void goCartGoodsPage_data() {
        QTest::addColumn<qint64>("trade");
        QTest::addColumn<bool>("dress");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<int>("kind");
        const int normal = int(CartPageKind::Normal), dress = int(CartPageKind::Dress);
        const int out = int(CartPageKind::BatchOut), in = int(CartPageKind::BatchIn);
        QTest::newRow("trade 1, colours and sizes") << qint64(1) << true << false << qint64(4) << false << dress;
        QTest::newRow("other trade, colours and sizes") << qint64(2) << true << false << qint64(4) << false << normal;
        QTest::newRow("dress wins over batches") << qint64(1) << true << true << qint64(4) << false << dress;
        QTest::newRow("batch on a sales order") << qint64(2) << false << true << qint64(6) << false << normal;
        QTest::newRow("batch on a purchase order") << qint64(2) << false << true << qint64(3) << false << normal;
        QTest::newRow("batch on a stocktake") << qint64(2) << false << true << qint64(10) << false << in;
        QTest::newRow("raw materials") << qint64(2) << false << true << qint64(11) << false << out;
        QTest::newRow("finished goods") << qint64(2) << false << true << qint64(11) << true << in;
        QTest::newRow("sales return") << qint64(2) << false << true << qint64(5) << false << in;
        QTest::newRow("purchase return") << qint64(2) << false << true << qint64(2) << false << out;
        QTest::newRow("no batch") << qint64(2) << false << false << qint64(2) << false << normal;
    }
    void goCartGoodsPage() {
        QFETCH(qint64, trade);
        QFETCH(bool, dress);
        QFETCH(bool, batch);
        QFETCH(qint64, type);
        QFETCH(bool, expand);
        QFETCH(int, kind);
        Firm::data.tradeId = trade;
        CartGoods *l = dress ? line(1, 3, 2) : line(1, 0, 0);
        l->expState = batch;
        QCOMPARE(int(CartSheet::goCartGoodsPage(*l, BillType{type}, expand)), kind);
    }

    void discountAndMask() {
        QCOMPARE(CartSheet::discountEntry(BillType::StockOut), CartSheet::DiscountEntry::Ignored);
        QCOMPARE(CartSheet::discountEntry(BillType::Purchase), CartSheet::DiscountEntry::Ask);
        Firm::data.modifySalePrice = false;
        QCOMPARE(CartSheet::discountEntry(BillType::Sale), CartSheet::DiscountEntry::Refused);
        QCOMPARE(m_dialogs->currentText(), QStringLiteral("你没有权限修改单价折扣！"));
        CartGoods *l = line(1, 0, 0);
        put(l, ids(61), 2);
        CartSheet::applyDiscount(*l, QStringLiteral("0.8"));
        QCOMPARE(l->itemList.first()->discount(), 0.8);
        QCOMPARE(l->cartTotal, 16.0);
        CartSheet::applyDiscount(*l, QString());
        QCOMPARE(CartSheet::discountText(*l), QStringLiteral("无"));
        Firm::data.viewCostPrice = false;
        QCOMPARE(CartSheet::priceText(*l, BillType::Purchase), QStringLiteral("***"));
        QCOMPARE(CartSheet::amountText(*l, BillType::Stocktake), QStringLiteral("***"));
        QCOMPARE(CartSheet::amountText(*l, BillType::Sale), QStringLiteral("20"));
    }

    // ---- row kinds and badges ----

    void rowKinds_data() {
        QTest::addColumn<int>("specs");
        QTest::addColumn<int>("colours");
        QTest::addColumn<int>("sizes");
        QTest::addColumn<qint64>("unitType");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("head");
        const int spec = int(GoodsItemType::SPEC), size = int(GoodsItemType::SIZE), colour = int(GoodsItemType::COLOR);
        QTest::newRow("one spec") << 1 << 0 << 0 << qint64(0) << qint64(4) << spec << QStringList{"件"} << QList<int>{};
        QTest::newRow("two specs, colours, sizes")
            << 2 << 3 << 2 << qint64(2) << qint64(4) << spec << QStringList{"件", "箱"}
            << QList<int>{SkuKey::colour, SkuKey::size};
        QTest::newRow("one spec, colours, sizes")
            << 1 << 3 << 2 << qint64(0) << qint64(4) << size << QStringList{"S", "M"} << QList<int>{SkuKey::colour};
        QTest::newRow("colours only") << 1 << 3 << 0 << qint64(0) << qint64(4) << colour
                                      << QStringList{"红", "蓝", "黑"} << QList<int>{};
        QTest::newRow("main and secondary unit")
            << 1 << 0 << 0 << qint64(1) << qint64(4) << spec << QStringList{"件", "包"} << QList<int>{};
        QTest::newRow("packages on a stocktake")
            << 2 << 0 << 0 << qint64(3) << qint64(10) << spec << QStringList{"件"} << QList<int>{};
    }
    void rowKinds() {
        QFETCH(int, specs);
        QFETCH(int, colours);
        QFETCH(int, sizes);
        QFETCH(qint64, unitType);
        QFETCH(qint64, type);
        QFETCH(int, kind);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, head);
        m_bill->typeId = BillType{type};
        CartGoods *l = line(specs, colours, sizes);
        l->unitType = unitType;
        l->dualName = QStringLiteral("包");
        CartNormalState state(l, m_bill.get(), false);
        state.initList();
        QCOMPARE(int(state.itemType), kind);
        QStringList names;
        for (const auto &row : state.vList)
            names << row.name;
        QCOMPARE(names, rows);
        CartSkuHeadState chooser(l, state.itemType, m_bill.get());
        chooser.initHList();
        QCOMPARE(chooser.shownDimensions(), head);
        if (unitType == 1)
            QCOMPARE(state.vList.at(1).unitRate, 0.0);
    }

    void badges() {
        CartGoods *l = line(2, 3, 2);
        put(l, ids(61, 71, 81), 2);
        put(l, ids(62, 71, 82), 3);
        put(l, ids(61, 72, 81), 4);
        put(l, ids(61, 71, 81), 5, CartState::gift); // not counted in the normal kind
        CartNormalState state(l, m_bill.get(), false);
        state.initList();
        CartSkuHeadState head(l, state.itemType, m_bill.get());
        head.initHList();
        bool told = false;
        head.onChange = [&](auto i, auto n) {
            state.takeHeadMaps(i, n);
            told = true;
        };
        head.refreshBadges();
        // Spec rows: colour badges over all specs and sizes, size badges for the chosen colour.
        QCOMPARE(head.chips(SkuKey::colour)->at(0).qty, 5.0);
        QCOMPARE(head.chips(SkuKey::colour)->at(1).qty, 4.0);
        QCOMPARE(head.chips(SkuKey::size)->at(0).qty, 2.0);
        QCOMPARE(head.chips(SkuKey::size)->at(1).qty, 3.0);
        QVERIFY(!head.choose(SkuKey::colour, 0)); // already chosen: nothing
        QVERIFY(!told);
        QVERIFY(head.choose(SkuKey::colour, 1));
        QVERIFY(told);
        QCOMPARE(state.idMap.get(), head.selectIdMap.get()); // one map object
        QCOMPARE(head.chips(SkuKey::size)->at(0).qty, 4.0);
        state.refreshVList();
        QCOMPARE(state.vList.at(0).qty, 4.0); // 件 in 蓝 S
        l->setCartState(CartState::gift);
        head.refreshBadges();
        QCOMPARE(head.chips(SkuKey::colour)->at(0).qty, 5.0);
        QCOMPARE(head.chips(SkuKey::colour)->at(1).qty, 0.0);
    }

    // ---- quantities ----

    void normalQuantities() {
        CartGoods *l = line(2, 0, 0);
        CartNormalState state(l, m_bill.get(), false);
        state.initList();
        state.plus(0);
        QCOMPARE(l->itemList.size(), 1);
        QCOMPARE(l->qty, 1.0);
        state.plus(1); // a box is 12 pieces
        QCOMPARE(l->qty, 13.0);
        state.minus(1);
        QCOMPARE(l->itemList.size(), 1);
        QVERIFY(m_bill->hasLine(l));
        state.minus(0); // the last SKU takes the line with it
        QVERIFY(l->itemList.isEmpty());
        QVERIFY(!m_bill->hasLine(l));
    }

    void stocktakeAndMulti() {
        m_bill->typeId = BillType::Stocktake;
        CartGoods *l = line(2, 0, 0);
        CartNormalState state(l, m_bill.get(), false);
        state.initList();
        state.typeItemQty(0, QStringLiteral("0"));
        QCOMPARE(l->itemList.size(), 1); // a counted 0 stays
        QVERIFY(l->findSku(ids(61)));
        state.typeItemQty(0, QString());
        QVERIFY(l->itemList.isEmpty());

        m_bill->typeId = BillType::Sale;
        CartGoods *m = line(2, 0, 0);
        CartNormalState multi(m, m_bill.get(), false);
        multi.initList();
        multi.typeItemQty(1, QStringLiteral("3"));
        multi.addMultiItemQty(-1); // the row at 0 stays at 0
        multi.refreshVList();
        QCOMPARE(multi.vList.at(0).qty, 0.0);
        QCOMPARE(multi.vList.at(1).qty, 2.0);
        QCOMPARE(m->itemList.size(), 1);
        multi.typeMultiQty(QStringLiteral("5"));
        multi.refreshVList();
        QCOMPARE(multi.vList.at(0).qty, 5.0);
        QCOMPARE(multi.vList.at(1).qty, 5.0);
    }

    void exchangeInAndSecondary() {
        CartGoods *l = line(1, 0, 0);
        l->setCartState(CartState::returned);
        CartNormalState state(l, m_bill.get(), false);
        state.initList();
        state.plus(0);
        state.plus(0);
        state.plus(0);
        QCOMPARE(l->itemList.first()->qty(), -3.0);
        state.typeItemQty(0, QStringLiteral("5")); // the count, not a change
        QCOMPARE(l->itemList.first()->qty(), -5.0);
        state.typeItemQty(0, QStringLiteral("-2"));
        QCOMPARE(l->itemList.first()->qty(), -2.0);

        CartGoods *d = line(1, 0, 0);
        d->unitType = 1;
        CartNormalState dual(d, m_bill.get(), false);
        dual.initList();
        dual.typeItemQty(0, QStringLiteral("4"));
        dual.typeItemQty(1, QStringLiteral("2"));
        QCOMPARE(d->itemList.first()->dualQty(), 2.0);
        dual.typeItemQty(1, QStringLiteral("0"));
        QCOMPARE(d->itemList.first()->dualQty(), 0.0);
        QCOMPARE(d->itemList.first()->qty(), 4.0);
    }

    void serialEntryCount() {
        CartGoods *l = line(1, 0, 0);
        l->snState = true;
        l->setCartState(CartState::returned);
        CartNormalState state(l, m_bill.get(), false);
        state.initList();
        QVERIFY(!state.snCheckStock()); // taken back on a sales bill
        state.finishSnEntry(0, {"A1", "A2"});
        QCOMPARE(l->itemList.first()->qty(), -2.0);
        state.finishSnEntry(0, {"A1", "A2", "A3"});
        QCOMPARE(l->itemList.first()->qty(), -3.0);
        QCOMPARE(l->itemList.first()->snList, QStringList({"A1", "A2", "A3"}));
    }

    void dress() {
        CartGoods *l = line(1, 3, 2);
        CartDressState state(l, m_bill.get());
        state.initData();
        state.refreshListData();
        QVERIFY(state.colors.at(0).opened);
        QCOMPARE(state.colors.at(0).stockQty, 7.0);
        state.typeSizeQty(0, 0, QStringLiteral("1"));
        state.typeSizeQty(0, 1, QStringLiteral("4"));
        state.refreshListData();
        QCOMPARE(state.colors.at(0).average, 3.0); // 2.5 away from zero
        state.typeColorQty(0, QStringLiteral("5"));
        state.refreshListData();
        QCOMPARE(state.colors.at(0).sizes.at(0).qty, std::optional<double>(3.0));
        QCOMPARE(state.colors.at(0).sizes.at(1).qty, std::optional<double>(6.0));
        QCOMPARE(state.colors.at(0).qty, 9.0);
        QCOMPARE(l->qty, 9.0);
        // Minus at 0 leaves nothing behind; the last one going takes the line.
        state.updateSizeQty(1, 0, -1);
        QVERIFY(!l->findSku(ids(61, 72, 81)));
        // Typed 0 moves every size by minus the average 5: 3 would go below 0 and stays, 6 becomes 1.
        state.typeColorQty(0, QStringLiteral("0"));
        QCOMPARE(state.colors.at(0).qty, 4.0);
        state.typeSizeQty(0, 0, QStringLiteral("0"));
        state.typeSizeQty(0, 1, QStringLiteral("0"));
        QVERIFY(!m_bill->hasLine(l));
    }

    void dressExchangeAndGift() {
        CartGoods *l = line(1, 3, 2);
        l->setCartState(CartState::returned);
        CartDressState state(l, m_bill.get());
        state.initData();
        state.refreshListData();
        for (int i = 0; i < 3; ++i)
            state.updateSizeQty(0, 0, 1);
        QCOMPARE(l->itemList.first()->qty(), -3.0);
        state.typeSizeQty(0, 0, QStringLiteral("5"));
        QCOMPARE(l->itemList.first()->qty(), -5.0);

        CartGoods *g = line(1, 3, 2);
        g->setCartState(CartState::gift);
        CartDressState gift(g, m_bill.get());
        gift.initData();
        gift.updateSizeQty(0, 0, 2);
        QCOMPARE(g->itemList.first()->cartPrice, 0.0);
        QCOMPARE(g->cartTotal, 0.0);
    }

    void dressOpenedAtStart() {
        CartGoods *l = line(1, 3, 0); // no sizes: an empty page, never a failure
        CartDressState state(l, m_bill.get());
        state.initData();
        state.refreshListData();
        QCOMPARE(state.colors.size(), 3);
        QCOMPARE(state.colors.at(0).average, 0.0);
    }

    // ---- serial numbers ----

    void serialText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("commas") << "A1,A2,,A3" << QStringList{"A1", "A2", "A3"};
        QTest::newRow("full-width comma") << "A1，A2" << QStringList{"A1", "A2"};
        QTest::newRow("CRLF") << "A1\r\nA2" << QStringList{"A1", "A2"};
        QTest::newRow("LF") << "A1\nA2" << QStringList{"A1", "A2"};
        QTest::newRow("CR") << "A1\rA2" << QStringList{"A1", "A2"};
        QTest::newRow("commas only") << ",," << QStringList{};
        QTest::newRow("padded kept whole") << " A1 " << QStringList{" A1 "};
        QTest::newRow("duplicate") << "A1,A1" << QStringList{"A1"};
    }
    void serialText() {
        QFETCH(QString, text);
        QFETCH(QStringList, added);
        QStringList list;
        CartSnInputState page(&list, {}, false, true);
        page.submitSnCode(text);
        QCOMPARE(list, added);
    }

    void serialStock() {
        QStringList list{"Z9"};
        CartSnInputState page(&list, {"S1", "S2", "S1"}, true, true);
        QVERIFY(page.addSnCode(QStringLiteral("S2")));
        QCOMPARE(list, QStringList({"Z9", "S2"}));
        QVERIFY(page.addSnCode(QStringLiteral("S2"))); // a second scan unchooses it
        QCOMPARE(list, QStringList({"Z9"}));
        QCOMPARE(m_audio->played, QStringList({"ok.wav", "ok.wav"}));
        QVERIFY(!page.addSnCode(QStringLiteral("X7")));
        QCOMPARE(m_dialogs->currentText(), QStringLiteral("【X7】\n库存无此序列号, 不能出库！"));
        QCOMPARE(m_audio->played.last(), QStringLiteral("error.wav"));
        QCOMPARE(list, QStringList({"Z9"}));
        // In-stock first in server order, then chosen ones no longer in stock.
        const auto buttons = page.buttons();
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons.at(0).sn, QStringLiteral("S1"));
        QCOMPARE(buttons.at(2).sn, QStringLiteral("Z9"));
        QCOMPARE(buttons.at(2).kind, CartSnInputState::Kind::NotInStock);
        page.tap(QStringLiteral("Z9"));
        QVERIFY(list.isEmpty());

        QStringList free;
        CartSnInputState open(&free, {}, false, true);
        QVERIFY(open.addSnCode(QStringLiteral("A1")));
        QVERIFY(!open.addSnCode(QStringLiteral("A1")));
        QCOMPARE(m_dialogs->currentText(), QStringLiteral("已经输入此序列号!, 不能重复添加"));
    }

    void snStockFromService() {
        const QStringList got = QCoro::waitFor(StockModel::loadSnStock(601, ids(61, 71, 81), 1));
        QCOMPARE(got, QStringList({"SN001", "SN002", "SN003"}));
        const auto sent = m_standin->server().requestsTo(QStringLiteral("report/stock/goods_sn")).last();
        QCOMPARE(sent.queryValue(QStringLiteral("color_id")), std::optional<QString>(QStringLiteral("71")));
        m_standin->server().addFault(
            {.kind = standin::Fault::Kind::BadGateway, .path = QStringLiteral("report/stock/goods_sn"), .times = 1});
        QVERIFY(QCoro::waitFor(StockModel::loadSnStock(601, ids(61), 1)).isEmpty());
    }

    // ---- batches ----

    void expiryTexts_data() {
        QTest::addColumn<QString>("prod");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        // Today is 2024-03-11; shelf life 10 days, warning at 30.
        QTest::newRow("today") << "2024-03-01" << "已到期" << int(BatchExpiry::Style::Warning);
        QTest::newRow("yesterday") << "2024-02-29" << "过期1天" << int(BatchExpiry::Style::Expired);
        QTest::newRow("ten days") << "2024-03-11" << "剩余10天" << int(BatchExpiry::Style::Warning);
        QTest::newRow("no date") << "" << "已到期" << int(BatchExpiry::Style::Warning);
    }
    void expiryTexts() {
        QFETCH(QString, prod);
        QFETCH(QString, text);
        QFETCH(int, style);
        const qint64 days = BatchExpiry::remainDays(prod, 10);
        QCOMPARE(BatchExpiry::daysText(days), text);
        QCOMPARE(int(BatchExpiry::daysStyle(days, 30)), style);
    }

    void batchOut() {
        CartGoods *l = line(2, 3, 2);
        l->batchState = true;
        CartBatchOutState state(l, m_bill.get());
        QCoro::waitFor(state.loadData());
        QCOMPARE(state.shown.size(), 1); // 红 S of 件 only
        QCOMPARE(state.row(0).code, QStringLiteral("R1"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(state.addBatchQty(0, 1));
        QVERIFY(!state.addBatchQty(0, 1));
        QCOMPARE(m_dialogs->currentText(), QStringLiteral("库存不足！"));
        QVERIFY(!state.typeQty(0, QStringLiteral("7")));
        QVERIFY(state.typeQty(0, QStringLiteral("3")));
        GoodsSku *sku = l->findSku(state.idMap);
        QVERIFY(sku);
        QCOMPARE(sku->qty(), 3.0);
        QCOMPARE(sku->batchs.size(), 1);
        state.setStockSpecBatchInfo();
        QCOMPARE(state.enteredQty(0), 3.0);
        QVERIFY(state.typeQty(0, QStringLiteral("0")));
        QVERIFY(!m_bill->hasLine(l));
    }

    void batchOutPackages() {
        CartGoods *l = line(2, 3, 2);
        l->batchState = true;
        l->unitType = 3;
        CartBatchOutState state(l, m_bill.get());
        state.initMaps();
        state.idMap[SkuKey::spec] = 62;
        QCoro::waitFor(state.changeSku(state.idMap, state.nameMap));
        QCOMPARE(state.shown.size(), 1);
        QCOMPARE(state.row(0).stockQty().value_or(-1), 2.0); // 24 pieces in boxes of 12
    }

    void batchInForm() {
        m_bill->typeId = BillType::Purchase;
        CartGoods *l = line(2, 3, 2);
        l->batchState = true;
        l->expState = true;
        l->expDays = 365;
        CartBatchInState page(l, m_bill.get());
        QCoro::waitFor(page.loadData());
        CartBatchInputState form(l, nullptr, page.idMap, page.nameMap);
        form.setDateText(QStringLiteral("2024-01"));
        QVERIFY(form.dateNotValid);
        form.codeText = QStringLiteral("R1");
        form.qtyText = QStringLiteral("2");
        QVERIFY(!form.addBatch());
        QCOMPARE(m_dialogs->tips.last(), QStringLiteral("日期格式不正确，不能保存"));
        form.setDateText(QStringLiteral("2024-03-01"));
        QVERIFY(!form.dateNotValid);
        QVERIFY(!form.expired());
        QVERIFY(form.addAndContinue());
        page.afterBatchInput(form.handBack);
        GoodsSku *sku = page.sku();
        QVERIFY(sku);
        QCOMPARE(sku->qty(), 2.0);
        QCOMPARE(sku->batchs.first()->stockQty(), 5.0);
        QCOMPARE(sku->batchs.first()->price, 3.5);
        // Same code and date: the quantity is replaced, no second row.
        form.codeText = QStringLiteral("R1");
        form.setDateText(QStringLiteral("2024-03-01"));
        form.qtyText = QStringLiteral("4");
        QVERIFY(form.addBatch());
        page.afterBatchInput(nullptr);
        QCOMPARE(sku->batchs.size(), 1);
        QCOMPARE(sku->qty(), 4.0);
        QCOMPARE(l->qty, 4.0);
        // An edit through the form recounts the line too.
        CartBatchInputState edit(l, sku->batchs.first().get(), page.idMap, page.nameMap);
        edit.qtyText = QStringLiteral("6");
        QVERIFY(edit.addBatch());
        page.afterBatchInput(edit.handBack);
        QCOMPARE(l->qty, 6.0);
        QVERIFY(!page.addBatchQty(sku->batchs.first().get(), -7));
        QCOMPARE(m_dialogs->currentText(), QStringLiteral("不允许输入负数!"));
        // Bulk: 5 everywhere, then 0 removes the batches without asking.
        page.typeMultiQty(QStringLiteral("5"));
        QCOMPARE(sku->qty(), 5.0);
        page.typeMultiQty(QStringLiteral("0"));
        QVERIFY(sku->batchs.isEmpty());
        // A batch reopened in the form shows its quantity without group marks: an edit of
        // "1,234.5" that moved a mark read as no number.
        firmFormat().currencyStyle = 1;
        Currency::init();
        const auto plain = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        form.codeText = QStringLiteral("R2");
        form.setDateText(QStringLiteral("2024-03-01"));
        form.qtyText = QStringLiteral("1,234.5");
        QVERIFY(form.addBatch());
        page.afterBatchInput(form.handBack);
        QCOMPARE(sku->batchs.size(), 1);
        QCOMPARE(sku->batchs.first()->qty(), 1234.5);
        CartBatchInputState again(l, sku->batchs.first().get(), page.idMap, page.nameMap);
        QCOMPARE(again.qtyText, QStringLiteral("1234.5"));
        // A quantity that is no number is refused: the batch keeps its quantity, the form its text.
        again.qtyText = QStringLiteral("12,34.5");
        QVERIFY(!again.addBatch());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("请输入正确的数值"));
        QCOMPARE(sku->batchs.first()->qty(), 1234.5);
        QCOMPARE(again.qtyText, QStringLiteral("12,34.5"));
        CartBatchInputState added(l, nullptr, page.idMap, page.nameMap);
        added.codeText = QStringLiteral("R3");
        added.setDateText(QStringLiteral("2024-03-01"));
        added.qtyText = QStringLiteral("-");
        QVERIFY(!added.addBatch());
        QCOMPARE(sku->batchs.size(), 1);
        QVERIFY(!added.handBack);
    }

    void batchInAfterSkuSwitch() {
        m_bill->typeId = BillType::CostAdjust;
        CartGoods *l = line(2, 3, 2);
        l->batchState = true;
        CartBatchInState page(l, m_bill.get());
        QCoro::waitFor(page.loadData());
        SkuIdMap blue = page.idMap;
        blue[SkuKey::colour] = 72;
        QCoro::waitFor(page.changeSku(blue, page.nameMap));
        CartBatchInputState form(l, nullptr, page.idMap, page.nameMap);
        form.codeText = QStringLiteral("U1");
        form.qtyText = QStringLiteral("1");
        QVERIFY(form.addBatch());
        page.afterBatchInput(form.handBack);
        GoodsSku *sku = page.sku();
        QVERIFY(sku);
        QCOMPARE(sku->batchs.first()->stockQty(), 7.0);
        QCOMPARE(sku->batchs.first()->price, 4.25);
        QCOMPARE(sku->price, 4.25); // cost adjustment: the SKU price is the batch cost
        // A batch the stock does not know leaves the SKU price alone.
        form.codeText = QStringLiteral("NEW");
        QVERIFY(form.addBatch());
        QCOMPARE(sku->price, 4.25);
        QCOMPARE(sku->batchs.last()->stockQty(), 0.0);
    }

    // A line of a picking page's cart joins the bill only at "保存"; until then it keeps the
    // batches it is answered: the batch-out list, and on a cost adjustment the batch cost.
    void pageCartLineKeepsBatches() {
        CartGoods *out = line(2, 3, 2);
        m_bill->cartGoodsList.removeAll(out);
        out->batchState = true;
        CartBatchOutState state(out, m_bill.get());
        QCoro::waitFor(state.loadData());
        QCOMPARE(state.shown.size(), 1);
        QCOMPARE(state.row(0).code, QStringLiteral("R1"));
        QVERIFY(state.addBatchQty(0, 1));
        QCOMPARE(out->findSku(state.idMap)->batchs.size(), 1);

        m_bill->typeId = BillType::CostAdjust;
        CartGoods *in = line(2, 3, 2);
        m_bill->cartGoodsList.removeAll(in);
        in->batchState = true;
        CartBatchInState page(in, m_bill.get());
        QCoro::waitFor(page.loadData());
        SkuIdMap blue = page.idMap;
        blue[SkuKey::colour] = 72;
        QCoro::waitFor(page.changeSku(blue, page.nameMap));
        CartBatchInputState form(in, nullptr, page.idMap, page.nameMap);
        form.codeText = QStringLiteral("U1");
        form.qtyText = QStringLiteral("1");
        QVERIFY(form.addBatch());
        page.afterBatchInput(form.handBack);
        GoodsSku *sku = page.sku();
        QVERIFY(sku);
        QCOMPARE(sku->batchs.first()->stockQty(), 7.0);
        QCOMPARE(sku->price, 4.25);
        QVERIFY(!m_bill->hasLine(in));
    }

    void failedBatchRequestKeepsList() {
        CartGoods *l = line(2, 3, 2);
        l->batchState = true;
        CartBatchOutState state(l, m_bill.get());
        QCoro::waitFor(state.loadData());
        QCOMPARE(state.shown.size(), 1);
        m_standin->server().addFault(
            {.kind = standin::Fault::Kind::BadGateway, .path = QStringLiteral("report/stock/goods_batch"), .times = 1});
        SkuIdMap other = state.idMap;
        other[SkuKey::colour] = 73;
        QCoro::waitFor(state.changeSku(other, state.nameMap));
        QVERIFY(state.shown.isEmpty()); // nothing of 黑; the old rows stay in the list
        QCOMPARE(l->stockBatchList.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstCartSheet)

#include "tst_cart_sheet.moc"

} // namespace tst_cart_sheet
