// labels: gui integration
// The goods bill body on screen: a 3-line sales bill shows its cards, their figures and
// "本单欠" as the bill model computes them; a purchase bill hides "本单欠" without the cost right;
// the card's actions and the detail grid's editors change the line; the write-off card of a
// receipt bounds, ticks and periods its rows, and a posted receipt shows what it stored.
#include "widget_test_main.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "nav/form_routes.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "pages/bill/info/bill_footer_info.h"
#include "pages/bill/info/bill_info_tap.h"
#include "pages/bill/info/bill_normal_info.h"
#include "scripted_dialogs.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_fixture.h"
#include "standin_partner_routes.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/datetime_editor.h"
#include "widgets/list/list_sheet.h"
#include "model/bill/bill_status.h"
#include "nav/bill_pages.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QtTest>
#include <cmath>
#include <limits>

namespace tst_bill_normal_info {

// Records the bill type settings the information block opens.
class FooterConfigPages : public BillPages::Factory {
public:
    QList<qint64> configs;
    QCoro::Task<bool> openBillConfig(BillConfigData config) override
    {
        configs << billTypeNumber(config.typeId.value_or(BillType::Opening));
        co_return false;
    }
};

class TstBillNormalInfo : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    void addLine(const QString &name, double qty, double price) {
        auto *l = new CartGoods(m_bill.get());
        auto record = std::make_shared<BillGoodsData>();
        BillGoodsDataSpec s;
        s.id = 10;
        s.name = QStringLiteral("个");
        s.price = price;
        record->spec << s;
        l->goodsRecord = record;
        l->name = name;
        l->unitName = QStringLiteral("个");
        GoodsSku *sku = l->findAddSku({{SkuKey::spec, 10}, {SkuKey::size, 0}, {SkuKey::colour, 0}},
                                      {{SkuKey::spec, QStringLiteral("个")}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}});
        sku->price = sku->cartPrice = price;
        sku->setQty(qty);
        m_bill->cartGoodsList.append(l);
    }
    standin::Server &server() { return m_standin->server(); }
    BM *loaded(qint64 id, qint64 type) {
        m_bill.reset(BM::newBill());
        m_bill->status = 1;
        m_bill->typeId = BillType{type};
        testenv::wait(m_bill->cash.loadSubjectList(QStringLiteral("10")));
        return testenv::wait(m_bill->loadBillInfo(id, BillType{type})) ? m_bill.get() : nullptr;
    }
    static QPushButton *shownButton(const QString &name, const QString &text) {
        for (auto *b : DialogRoute::defaultHost()->findChildren<QPushButton *>(name))
            if (b->text() == text && b->isVisible())
                return b;
        return nullptr;
    }
    static QStringList texts(const QWidget &w, const QString &name) {
        // Rebuilt parts go later; what is drawn now is what is left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList out;
        for (const QLabel *l : w.findChildren<QLabel *>(name))
            out << QTextDocumentFragment::fromHtml(l->text()).toPlainText();
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installPartnerRoutes(server());
        standin::installBillMoneyRoutes(server());
        standin::installBillInfoRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), nlohmann::ordered_json::array());
        });
        standin::installStaffRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/bill/bill_info_body.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/bill/bill_page_states.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.viewCostPrice = true;
        record.receiptBill = true;
        record.modifySalePrice = true;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        firmFormat() = FirmFormat{};
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        addLine(QStringLiteral("茶杯"), 2, 5);
        addLine(QStringLiteral("茶壶"), 1, 30);
        addLine(QStringLiteral("茶叶"), 3, 12.5);
        auto cash = std::make_shared<SubjectItem>();
        cash->name = QStringLiteral("现金");
        cash->code = QStringLiteral("1001");
        m_bill->cash.itemList << cash;
        m_bill->cash.setMoney(0, 20);
        m_bill->refreshTotal();
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
        Firm::reset();
    }

    void salesBillShowsModelFigures() {
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        page.resize(480, 800);
        page.show();
        QCOMPARE(page.findChildren<BillGoodsCard *>().size(), 3);
        QStringList amounts;
        for (CartGoods *l : m_bill->cartGoodsList)
            amounts << roundToTotal(l->cartTotal, {.def = QStringLiteral("0")});
        QCOMPARE(texts(page, QStringLiteral("amountText")), amounts);
        QCOMPARE(amounts, (QStringList{roundToTotal(10), roundToTotal(30), roundToTotal(37.5)}));
        QCOMPARE(texts(page, QStringLiteral("billDebt")),
                 QStringList{QStringLiteral("本单欠:") + roundToTotal(m_bill->billDebt(), {.def = QStringLiteral("0")})});
        QCOMPARE(m_bill->billDebt(), 57.5);
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("NormalMoney")));
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("NormalComment")));
    }

    // The card's stock figure is red while the line's stock is not above zero.
    void stockFigureRedWhenNoneLeft() {
        m_bill->cartGoodsList.at(0)->stockQty = 5;
        m_bill->cartGoodsList.at(1)->stockQty = 0;
        m_bill->cartGoodsList.at(2)->stockQty = -2;
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        page.resize(480, 800);
        page.show();
        const auto cards = page.findChildren<BillGoodsCard *>();
        QCOMPARE(cards.size(), 3);
        QList<bool> red;
        for (BillGoodsCard *card : cards) {
            auto *stock = card->findChild<QLabel *>(QStringLiteral("stockLine"));
            QVERIFY(stock);
            QVERIFY(QTextDocumentFragment::fromHtml(stock->text()).toPlainText().contains(QStringLiteral("余")));
            red << stock->text().contains(QStringLiteral("color:#FF0000"));
        }
        QCOMPARE(red, (QList<bool>{false, true, true}));
    }

    void purchaseDebtMasked() {
        m_bill->typeId = BillType::Purchase;
        Firm::data.viewCostPrice = false;
        m_bill->refreshTotal();
        BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
        QCOMPARE(texts(page, QStringLiteral("billDebt")), QStringList{QStringLiteral("本单欠:***")});
        QVERIFY(!texts(page, QStringLiteral("totalDebt")).value(0).contains(QStringLiteral("***")));
        QCOMPARE(texts(page, QStringLiteral("amountText")).value(0), QStringLiteral("***"));
    }

    void fixtureSalesBill() {
        QVERIFY(loaded(9101, 4));
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        const auto cards = page.findChildren<BillGoodsCard *>();
        QCOMPARE(cards.size(), 3);
        QStringList amounts;
        for (CartGoods *l : m_bill->cartGoodsList)
            amounts << roundToTotal(l->cartTotal, {.def = QStringLiteral("0")});
        QCOMPARE(texts(page, QStringLiteral("amountText")), amounts);
        QCOMPARE(texts(page, QStringLiteral("billDebt")),
                 QStringList{QStringLiteral("本单欠:") + roundToTotal(m_bill->billDebt(), {.def = QStringLiteral("0")})});
        QCOMPARE(m_bill->billDebt(), 290.0);
        QCOMPARE(texts(page, QStringLiteral("giftText")), QStringList{QStringLiteral("赠送:1个")});
        // The tea's two batches are its grid's rows; the rice shows its kilograms.
        QStringList cells = texts(*cards.at(0), QStringLiteral("gridCell"));
        QVERIFY(cells.contains(QStringLiteral("C2401")) && cells.contains(QStringLiteral("C2402")));
        QVERIFY(texts(*cards.at(1), QStringLiteral("gridCell")).contains(roundToQty(50) + QStringLiteral("千克")));
        // Posted: no divider above the first card, no forward arrow, cells take no input.
        QVERIFY(!cards.at(0)->findChild<QFrame *>(QStringLiteral("cardDivider")));
        QVERIFY(!cards.at(0)->findChild<QLabel *>(QStringLiteral("forwardArrow")));
        QTest::mouseClick(cards.at(0)->findChildren<QLabel *>(QStringLiteral("gridCell")).at(0), Qt::LeftButton);
        QTest::mouseClick(cards.at(0)->findChild<QLabel *>(QStringLiteral("priceText")), Qt::LeftButton);
        QVERIFY(m_dialogs->inputs.isEmpty());
    }

    void cardActions() {
        BillBodyProvider body;
        QSignalSpy told(&body, &BillChangeNotifier::changed);
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        page.resize(480, 800);
        page.show();
        auto card = [&](int i) { return page.findChildren<BillGoodsCard *>().value(i); };
        // Price: refused without the right, else the typed price.
        Firm::data.modifySalePrice = false;
        testenv::wait(card(0)->editPrice());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("你没有权限修改单价！"));
        QVERIFY(m_dialogs->inputs.isEmpty());
        Firm::data.modifySalePrice = true;
        m_dialogs->inputAnswers << QStringLiteral("8") << QStringLiteral("100");
        testenv::wait(card(0)->editPrice());
        QCOMPARE(m_dialogs->inputs.value(0), QStringLiteral("输入 茶杯 单价"));
        QCOMPARE(m_bill->cartGoodsList.at(0)->cartTotal, 16.0);
        QTRY_COMPARE(texts(page, QStringLiteral("amountText")).value(0), roundToTotal(16));
        testenv::wait(card(1)->editAmount());
        QCOMPARE(m_bill->cartGoodsList.at(1)->cartTotal, 100.0);
        // Each edit redraws its own card; the body is not built again for it.
        QTRY_COMPARE(texts(page, QStringLiteral("amountText")).value(1), roundToTotal(100));
        QCOMPARE(told.size(), 0);
        QCOMPARE(m_bill->finalTotal, 16.0 + 100 + 37.5);

        // Swipe to the left: "删除" shows and removes the line (on the card drawn again, once shown).
        QTRY_VERIFY(card(0) && card(0)->isVisible() && card(0)->width() > 0);
        BillGoodsCard *first = card(0);
        const QPoint from(first->width() - 10, 10);
        QTest::mousePress(first, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(first->width() / 2, 0)), first->mapToGlobal(QPointF(from)),
                         Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(first, &move);
        QVERIFY(first->swipeDelete()->isVisible());
        first->swipeDelete()->click();
        QCOMPARE(m_bill->cartGoodsList.size(), 2);
        QCOMPARE(m_bill->cartGoodsList.at(0)->name, QStringLiteral("茶壶"));
        QTRY_COMPARE(page.findChildren<BillGoodsCard *>().size(), 2);

        // The line menu: "删除" takes this line; "清空所有商品" asks first.
        card(0)->lineMenu();
        QPushButton *remove = nullptr;
        QTRY_VERIFY((remove = shownButton(QStringLiteral("lineMenuItem"), QStringLiteral("删除"))));
        remove->click();
        QTRY_COMPARE(m_bill->cartGoodsList.size(), 1);
        card(0)->lineMenu();
        QPushButton *clear = nullptr;
        QTRY_VERIFY((clear = shownButton(QStringLiteral("lineMenuItem"), QStringLiteral("清空所有商品"))));
        clear->click(); // refused: the sheet stays
        QTRY_COMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认删除单据所有商品吗?"));
        QCOMPARE(m_bill->cartGoodsList.size(), 1);
        m_dialogs->confirmAnswers << true;
        clear->click();
        QTRY_VERIFY(m_bill->cartGoodsList.isEmpty());
    }

    // A firm whose decimal mark is ",": each figure the bill's prompts take reads as typed, the
    // prompt opens with the figure in the firm's notation, and a text that is no number there
    // ("5.5" where "." groups thousands) changes nothing instead of becoming 0 or 55.
    void commaFirmFigures_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value"); // NaN: unchanged
        const double kept = std::numeric_limits<double>::quiet_NaN();
        for (int style : {3, 4}) {
            for (const char *field : {"price", "amount", "quantity", "reduction", "deposit", "cash"}) {
                QTest::addRow("style %d %s", style, field) << style << QString::fromLatin1(field) << "0,8" << 0.8;
                QTest::addRow("style %d %s, no number", style, field) << style << QString::fromLatin1(field) << "5.5x"
                                                                      << kept;
            }
        }
        QTest::newRow("style 3 price 5.5") << 3 << "price" << "5.5" << kept;
        QTest::newRow("style 3 grouped amount") << 3 << "amount" << "1.234,5" << 1234.5;
    }
    void commaFirmFigures() {
        QFETCH(int, style);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, value);
        firmFormat().currencyStyle = style;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalQty = 2;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        if (field == u"reduction")
            m_bill->typeId = BillType::Receipt; // receipts and payments take a reduction
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        BillCashList list(m_bill.get());
        BillGoodsCard *card = page.findChildren<BillGoodsCard *>().value(1); // 茶壶: 1 × 30
        QVERIFY(card);
        CartGoods *line = m_bill->cartGoodsList.at(1);
        const auto figure = [&]() -> double {
            if (field == u"price")
                return line->itemList.first()->cartPrice;
            if (field == u"amount")
                return line->cartTotal;
            if (field == u"quantity")
                return line->qty;
            if (field == u"reduction")
                return m_bill->getPreferential();
            if (field == u"deposit")
                return m_bill->orderMoney;
            return m_bill->cash.itemList.at(0)->money;
        };
        const double before = figure();
        m_dialogs->inputAnswers << typed;
        if (field == u"price")
            testenv::wait(card->editPrice());
        else if (field == u"amount")
            testenv::wait(card->editAmount());
        else if (field == u"quantity")
            testenv::wait(card->editQty());
        else if (field == u"reduction")
            testenv::wait(list.editPreferential());
        else if (field == u"deposit")
            testenv::wait(list.editDeposit());
        else
            testenv::wait(list.editMoney(0));
        QCOMPARE(m_dialogs->inputs.size(), 1);
        QCOMPARE(figure(), std::isnan(value) ? before : value);
        // The prompt itself asks again for such a text, and opens with one it reads back.
        const InputRequest &asked = m_dialogs->inputRequests.first();
        QVERIFY(asked.accept);
        QCOMPARE(asked.accept(typed), !std::isnan(value));
        const QString initial = asked.initial.value_or(QString());
        if (!initial.isEmpty())
            QCOMPARE(TypedNumber::parse(initial).toDouble(), before);
    }

    // A quantity typed on one card recomputes that line alone; the bill's figures must still
    // be those of a whole recompute.
    void typedQuantityKeepsBillTotals() {
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        BillGoodsCard *card = page.findChildren<BillGoodsCard *>().value(1);
        QVERIFY(card);
        QVERIFY(m_bill->cartGoodsList.size() > 1);
        m_dialogs->inputAnswers << QStringLiteral("4");
        testenv::wait(card->editQty());
        QCOMPARE(m_bill->cartGoodsList.at(1)->qty, 4.0);
        const double qty = m_bill->sumQty, total = m_bill->sumTotal, final = m_bill->finalTotal;
        m_bill->refreshTotal();
        QCOMPARE(qty, m_bill->sumQty);
        QCOMPARE(total, m_bill->sumTotal);
        QCOMPARE(final, m_bill->finalTotal);
    }

    void gridEditors() {
        m_bill->cartGoodsList.clear();
        auto *l = new CartGoods(m_bill.get());
        auto record = std::make_shared<BillGoodsData>();
        for (int i = 0; i < 2; ++i) {
            BillGoodsDataSpec spec;
            spec.id = 10 + i;
            spec.name = i ? QStringLiteral("大") : QStringLiteral("小");
            record->spec << spec;
        }
        l->goodsRecord = record;
        l->name = QStringLiteral("茶盘");
        l->unitName = QStringLiteral("个");
        for (int i = 0; i < 2; ++i) {
            l->setCartState(i == 1 ? 2 : 0);
            GoodsSku *sku = l->findAddSku({{SkuKey::spec, 10 + i}, {SkuKey::size, 0}, {SkuKey::colour, 0}},
                                          {{SkuKey::spec, i ? QStringLiteral("大") : QStringLiteral("小")},
                                           {SkuKey::size, QString()}, {SkuKey::colour, QString()}});
            sku->setCartState(i == 1 ? 2 : 0);
            sku->price = sku->cartPrice = 10;
            sku->setQty(i == 1 ? -1 : 2);
        }
        l->setCartState(0);
        m_bill->cartGoodsList.append(l);
        m_bill->refreshTotal();
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        auto qtyCell = [&](int row) -> billinfo::TapLabel * {
            for (auto *c : page.findChildren<billinfo::TapLabel *>(QStringLiteral("gridCell")))
                if (c->property("row").toInt() == row && c->property("column").toInt() == int(BillDetailGrid::Column::Qty))
                    return static_cast<billinfo::TapLabel *>(c);
            return nullptr;
        };
        // The exchange-in row typed 5 stores −5.
        m_dialogs->inputAnswers << QStringLiteral("5");
        QTest::mouseClick(qtyCell(1), Qt::LeftButton);
        QTRY_COMPARE(l->itemList.at(1)->qty(), -5.0);
        QCOMPARE(m_dialogs->inputs.value(0), QStringLiteral("输入数量"));
        // A long press asks, and a refusal keeps the SKU; confirmed, it goes.
        QTRY_VERIFY(qtyCell(0));
        qtyCell(0)->longPress();
        QTRY_COMPARE(m_dialogs->confirms.size(), 1);
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认删除【小//】"));
        QCOMPARE(l->itemList.size(), 2);
        m_dialogs->confirmAnswers << true;
        qtyCell(0)->longPress();
        QTRY_COMPARE(l->itemList.size(), 1);
    }

    void postedReceiptShowsStoredWriteOffs() {
        QVERIFY(loaded(9102, 14));
        testenv::wait(m_bill->refreshWriteOffBill());
        BillCashList list(m_bill.get(), false);
        // What allocation would give: the first bill takes the whole 100.
        QStringList shown = texts(list, QStringLiteral("writeOffMoney"));
        QCOMPARE(shown, (QStringList{roundToCurrency(30), roundToCurrency(70)}));
        StateNotify::inst().publish(QStringLiteral("refreshWriteOffBill"));
        QTRY_COMPARE(texts(list, QStringLiteral("writeOffMoney")), shown);
        QCOMPARE(list.writeOff.writeSum, 100.0);
        QVERIFY(list.findChildren<QLabel *>(QStringLiteral("writeOffTick")).isEmpty());
    }

    void draftWriteOffRows() {
        m_bill->typeId = BillType::Receipt;
        m_bill->cartGoodsList.clear();
        m_bill->tp.id = 31;
        m_bill->tp.name = QStringLiteral("王记茶庄");
        m_bill->cash.setMoney(0, 0);
        BillCashList list(m_bill.get());
        testenv::wait(m_bill->refreshWriteOffBill());
        QTRY_COMPARE(m_bill->writeOffBills.size(), 2);
        // The computed period runs over the bills' days.
        QCOMPARE(list.writeOff.start, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QCOMPARE(list.writeOff.end, QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59)));
        // The second bill: 300 paid 100.
        m_dialogs->inputAnswers << QStringLiteral("200.01") << QStringLiteral("200") << QStringLiteral("150");
        testenv::wait(list.editWriteMoney(1));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("核销金额不能大于未核销余额！"));
        QCOMPARE(m_bill->writeOffBills.at(1).writeMoney, 0.0);
        testenv::wait(list.editWriteMoney(1));
        QVERIFY(m_bill->writeOffBills.at(1).select);
        testenv::wait(list.editWriteMoney(1));
        QVERIFY(!m_bill->writeOffBills.at(1).select);
        QCOMPARE(texts(list, QStringLiteral("writeOffMoney")).value(1), roundToCurrency(150));
        QCOMPARE(list.writeOff.writeSum, 150.0);
        list.tickWriteOff(0);
        QCOMPARE(m_bill->writeOffBills.at(0).writeMoney, 100.0);
        QCOMPARE(list.writeOff.writeCount, 2);
        // A period after both bills: none left, and the user is told.
        testenv::wait(list.pickPeriod(QDateTime(QDate(2024, 3, 10), QTime(12, 0)), std::nullopt));
        QCOMPARE(list.writeOff.chosenStart, std::optional<QDateTime>(QDateTime(QDate(2024, 3, 10), QTime(0, 0))));
        const auto asked = server().requestsTo(QStringLiteral("report/account/bill"));
        QCOMPARE(asked.last().queryValue(QStringLiteral("start_time")).value_or(QString()).left(19),
                 QStringLiteral("2024-03-10 00:00:00"));
        QVERIFY(m_bill->writeOffBills.isEmpty());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("无时段内待核销单据！"));
    }

    void receiptTickAndReduction() {
        m_bill->typeId = BillType::Receipt;
        m_bill->cartGoodsList.clear();
        m_bill->cash.setMoney(0, 0);
        AcntTotalData totals;
        totals.debt = 200;
        m_bill->tpAccount = totals;
        BillCashList list(m_bill.get());
        QVERIFY(list.findChild<QWidget *>(QStringLiteral("reductionCard")));
        QVERIFY(!list.findChild<QWidget *>(QStringLiteral("writeOffCard"))); // no partner yet
        // The tick fills the line with the partner's debt, nothing being written off.
        list.tick(0);
        QCOMPARE(m_bill->cash.itemList.at(0)->money, 200.0);
        QCOMPARE(texts(list, QStringLiteral("cashMoney")), QStringList{roundToTotal(200)});
        // A reduction: the ticked line takes what is still open after it.
        m_dialogs->inputAnswers << QStringLiteral("5");
        testenv::wait(list.editPreferential());
        QCOMPARE(m_dialogs->inputs.value(0), QStringLiteral("输入优惠金额"));
        QCOMPARE(m_bill->getPreferential(), 5.0);
        QCOMPARE(m_bill->cash.itemList.at(0)->money, 195.0);
        QCOMPARE(texts(list, QStringLiteral("reductionValue")), QStringList{roundToCurrency(5)});
        list.tick(0);
        QCOMPARE(m_bill->cash.itemList.at(0)->money, 0.0);
    }

    void backToTopAndSerialCell() {
        for (int i = 0; i < 60; ++i)
            addLine(QStringLiteral("货品%1").arg(i), 1, 1);
        m_bill->refreshTotal();
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        page.resize(480, 800);
        page.show();
        QTRY_VERIFY(page.scrollArea()->verticalScrollBar()->maximum() > 2100);
        page.scrollArea()->verticalScrollBar()->setValue(1999);
        QVERIFY(!page.backToTop());
        page.scrollArea()->verticalScrollBar()->setValue(2000);
        QVERIFY(page.backToTop());
        page.findChild<QPushButton *>(QStringLiteral("backToTop"))->click();
        QCOMPARE(page.scrollArea()->verticalScrollBar()->value(), 0);
        QVERIFY(!page.backToTop());
        // Serial numbers need a warehouse first.
        BillGoodsCard *card = page.findChildren<BillGoodsCard *>().at(0);
        testenv::wait(card->gridInputSn(m_bill->cartGoodsList.at(0)->itemList.at(0).get()));
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("必须先选择仓库"));
    }

    // A serial cell tapped while the stock serials load, its SKU row deleted meanwhile: the
    // late answer opens no serial page for the gone SKU, and nothing freed is touched.
    void serialCellWhileItsSkuGoes() {
        m_bill->cartGoodsList.clear();
        m_bill->typeId = BillType::Sale;
        m_bill->status = 0;
        m_bill->warehouse.id = 1;
        m_bill->warehouse.name = QStringLiteral("A");
        addLine(QStringLiteral("手机"), 1, 5);
        CartGoods *l = m_bill->cartGoodsList.at(0);
        l->snState = true;
        GoodsSku *second = l->findAddSku({{SkuKey::spec, 11}, {SkuKey::size, 0}, {SkuKey::colour, 0}},
                                         {{SkuKey::spec, QStringLiteral("台")}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}});
        second->setQty(1);
        l->refreshTotal();
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        page.resize(480, 800);
        page.show();
        auto cell = [&](int row, BillDetailGrid::Column column) -> billinfo::TapLabel * {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (auto *c : page.findChildren<billinfo::TapLabel *>(QStringLiteral("gridCell")))
                if (c->property("row").toInt() == row && c->property("column").toInt() == int(column))
                    return c;
            return nullptr;
        };
        QTRY_VERIFY(cell(0, BillDetailGrid::Column::Sn));
        server().addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/goods_sn"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), nlohmann::ordered_json::array());
        });
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("report/stock/goods_sn"),
                           .times = -1, .delayMs = 400});
        QTest::mouseClick(cell(0, BillDetailGrid::Column::Sn), Qt::LeftButton);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/stock/goods_sn")).isEmpty());
        m_dialogs->confirmAnswers << true;
        cell(0, BillDetailGrid::Column::Qty)->longPress();
        QTRY_COMPARE(l->itemList.size(), 1);
        // The serial page closes a moment after the line is made.
        QTRY_VERIFY_WITH_TIMEOUT((QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete),
                                  DialogRoute::defaultHost()->findChildren<CartSnInputPage *>().isEmpty()),
                                 5000);
        QCOMPARE(l->itemList.first().get(), second);
        server().clearFaults();
    }

    void batchAndDateCells() {
        m_bill->cartGoodsList.clear();
        addLine(QStringLiteral("牛奶"), 3, 5);
        CartGoods *l = m_bill->cartGoodsList.at(0);
        l->batchState = true;
        l->expState = true;
        l->expDays = 30;
        BillBodyProvider body;
        BillNormalInfo page(nullptr, &body, nullptr, m_bill.get());
        auto cell = [&](BillDetailGrid::Column column) -> billinfo::TapLabel * {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (auto *c : page.findChildren<billinfo::TapLabel *>(QStringLiteral("gridCell")))
                if (c->property("column").toInt() == int(column))
                    return c;
            return nullptr;
        };
        QCOMPARE(cell(BillDetailGrid::Column::Batch)->text(), QStringLiteral("..."));
        // A number on a row without batches adds one with the SKU's quantity.
        m_dialogs->inputAnswers << QStringLiteral("B9");
        QTest::mouseClick(cell(BillDetailGrid::Column::Batch), Qt::LeftButton);
        QTRY_COMPARE(l->itemList.at(0)->batchs.size(), 1);
        QCOMPARE(l->itemList.at(0)->batchs.at(0)->qty(), 3.0);
        QTRY_COMPARE(cell(BillDetailGrid::Column::Batch)->text(), QStringLiteral("B9"));
        // An unreadable production date: tips, nothing stored; a good one is stored.
        m_dialogs->inputAnswers << QStringLiteral("2024-13-45") << QStringLiteral("2024-03-05");
        QTest::mouseClick(cell(BillDetailGrid::Column::Expiry), Qt::LeftButton);
        QTRY_COMPARE(m_dialogs->tips.size(), 1);
        QVERIFY(m_dialogs->tips.at(0).startsWith(QStringLiteral("输入生产日期格式不合法！")));
        QVERIFY(!l->itemList.at(0)->batchs.at(0)->productionDate);
        QTest::mouseClick(cell(BillDetailGrid::Column::Expiry), Qt::LeftButton);
        QTRY_VERIFY(l->itemList.at(0)->batchs.at(0)->productionDate.has_value());
        QCOMPARE(l->itemList.at(0)->batchs.at(0)->productionDate->date(), QDate(2024, 3, 5));
        QTRY_COMPARE(cell(BillDetailGrid::Column::Expiry)->text(), l->itemList.at(0)->batchs.at(0)->expDate());
    }

    void goodsHeadFindAndCollapse_data() {
        QTest::addColumn<int>("distinct");
        QTest::newRow("10 goods") << 10;
        QTest::newRow("11 goods") << 11;
    }
    // Find and collapse come with the 11th distinct goods; the find scrolls to the first main-side
    // line holding the text; collapsing hides the main cards and keeps the header.
    void goodsHeadFindAndCollapse() {
        QFETCH(int, distinct);
        for (int i = 0; i < m_bill->cartGoodsList.size(); ++i)
            m_bill->cartGoodsList[i]->id = i + 1;
        while (m_bill->cartGoodsList.size() < distinct) {
            const int n = int(m_bill->cartGoodsList.size()) + 1;
            addLine(QStringLiteral("货%1").arg(n), 1, 1);
            m_bill->cartGoodsList.last()->id = n;
            m_bill->cartGoodsList.last()->code = QStringLiteral("K%1").arg(n);
        }
        addLine(QStringLiteral("茶杯"), 1, 5); // the same goods again: not counted twice
        m_bill->cartGoodsList.last()->id = 1;
        m_bill->refreshTotal();
        QCOMPARE(m_bill->getCartGoodsCount(false), distinct);
        BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
        page.resize(480, 600);
        page.show();
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("goSelectGoods")));
        const QString summary = texts(page, QStringLiteral("goodsHeadSummary")).value(0);
        QVERIFY2(summary.startsWith(QStringLiteral("共 %1 款").arg(distinct)), qPrintable(summary));
        auto *find = page.findChild<QPushButton *>(QStringLiteral("goodsFind"));
        auto *collapse = page.findChild<QPushButton *>(QStringLiteral("goodsCollapse"));
        QCOMPARE(find != nullptr, distinct > 10);
        QCOMPARE(collapse != nullptr, distinct > 10);
        if (!find)
            return;
        m_dialogs->inputAnswers << QStringLiteral("K10");
        find->click();
        QTRY_VERIFY(page.scrollArea()->verticalScrollBar()->value() > 0);
        QCOMPARE(m_dialogs->inputs.value(0), QStringLiteral("输入货号品名等找"));
        QVERIFY(page.backToTop());
        m_dialogs->inputAnswers << QStringLiteral("k10"); // case counts
        find->click();
        QTRY_COMPARE(m_dialogs->toasts.value(0), QStringLiteral("单据中没有找到 k10"));

        collapse->click();
        QTRY_VERIFY(page.findChildren<BillGoodsCard *>().isEmpty());
        QVERIFY(!page.linesShown);
        QVERIFY(page.findChild<QPushButton *>(QStringLiteral("goodsFind")));

        // A production bill finds raw materials only.
        m_bill->typeId = BillType::Production;
        m_bill->cartGoodsList.last()->expand = true;
        m_bill->cartGoodsList.last()->name = QStringLiteral("成品灯");
        QCOMPARE(BillInfoBody::findMainLine(*m_bill, QStringLiteral("成品灯")), -1);
        QCOMPARE(BillInfoBody::findMainLine(*m_bill, QStringLiteral("茶壶")), 1);
    }

    // A new sales bill without a customer: scanning opens the scanner, typing and picking refuse;
    // a posted bill has no pick buttons.
    void goodsPickNeedsPartner() {
        auto openPages = [] {
            int n = 0;
            for (QWidget *w : QApplication::allWidgets())
                n += (qobject_cast<BillSearchGoodsPage *>(w) || qobject_cast<BillSelectGoodsPage *>(w)) ? 1 : 0;
            return n;
        };
        auto scanner = [] {
            for (QWidget *w : QApplication::allWidgets())
                if (qobject_cast<BillScannerPage *>(w))
                    return true;
            return false;
        };
        QVERIFY(!m_bill->tp.id);
        {
            BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
            page.findChild<QPushButton *>(QStringLiteral("goodsInput"))->click();
            page.findChild<QPushButton *>(QStringLiteral("goodsSelect"))->click();
            QTRY_COMPARE(m_dialogs->toasts.size(), 2);
            QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("销售单请先选择客户！"));
            QCOMPARE(m_dialogs->toasts.value(1), QStringLiteral("销售单请先选择客户！"));
            QCOMPARE(openPages(), 0);
            page.findChild<QPushButton *>(QStringLiteral("goodsScan"))->click();
            QTRY_VERIFY(scanner());
            Routes::inst().back();
            QTRY_VERIFY(!scanner());
        }
        m_bill->typeId = BillType::Purchase;
        {
            BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
            page.findChild<QPushButton *>(QStringLiteral("goodsInput"))->click();
            QTRY_COMPARE(m_dialogs->toasts.value(2), QStringLiteral("请先选择供应商！"));
            QCOMPARE(openPages(), 0);
        }
        m_bill->status = 1;
        BillNormalInfo posted(nullptr, nullptr, nullptr, m_bill.get());
        QVERIFY(posted.findChild<QWidget *>(QStringLiteral("goSelectGoods")));
        QVERIFY(!posted.findChild<QWidget *>(QStringLiteral("goodsPickCard")));
    }

    // Without open bills the write-off period is the year up to the clock's now.
    void writeOffPeriodFollowsTheClock() {
        const QDateTime at(QDate(2026, 3, 1), QTime(9, 30));
        TimeUtils::clock = [at] { return at; };
        m_bill->writeOffBills.clear();
        BillCashRules::WriteOffState state;
        BillCashRules::calcWriteTotal(*m_bill, state);
        TimeUtils::clock = nullptr;
        QCOMPARE(state.end, at);
        QCOMPARE(state.start, at.addDays(-365));
        QCOMPARE(state.start.date(), QDate(2025, 3, 1));
    }

    // The information block of a stored bill: the state line of a settled shop order, the
    // people and times of both actions and the print count; a draft never posted or printed
    // has none of those lines, and only a draft's shop and create time take input.
    void footerInfoLines() {
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.typeName = QStringLiteral("销售单");
        sale.statusName = QStringLiteral("草稿,审核,发货");
        Firm::billConfigList.insert(4, sale);
        QVERIFY(loaded(9301, 4));
        QCOMPARE(m_bill->source, 2);
        {
            BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
            auto *info = page.findChild<BillFooterInfo *>();
            QVERIFY(info);
            const QStringList lines = info->lines();
            QCOMPARE(lines.value(0), QStringLiteral("业务归属：总店"));
            QCOMPARE(lines.value(1),
                     QStringLiteral("单据状态：") + BS::getText(BillType::Sale, 2, 2) + QStringLiteral("，已结算，商城订单"));
            QCOMPARE(lines.value(2), QStringLiteral("制单人：演示管理员"));
            QVERIFY(lines.contains(QStringLiteral("审核 人：演示管理员")));
            QVERIFY(lines.contains(QStringLiteral("发货 人：仓管小周")));
            QCOMPARE(lines.filter(QStringLiteral("审核 时间：")).size(), 1);
            QCOMPARE(lines.filter(QStringLiteral("发货 时间：")).size(), 1);
            QCOMPARE(lines.last(), QStringLiteral("打印次数：3"));
            QVERIFY(!info->shopButton()->isEnabled());
            QVERIFY(info->shopButton()->icon().isNull());
            QVERIFY(info->createTimeEditor()->timeButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
        QVERIFY(loaded(9302, 4));
        QCOMPARE(m_bill->status, 0);
        BillNormalInfo draft(nullptr, nullptr, nullptr, m_bill.get());
        auto *info = draft.findChild<BillFooterInfo *>();
        QVERIFY(info);
        const QStringList lines = info->lines();
        QCOMPARE(lines.size(), 4); // shop, state, maker, create time
        QCOMPARE(lines.value(3), QStringLiteral("创建时间："));
        QVERIFY(lines.filter(QStringLiteral("打印次数")).isEmpty());
        QVERIFY(lines.filter(QStringLiteral("人：")).size() == 1); // the maker only
        QVERIFY(!lines.value(1).contains(QStringLiteral("已结算")));
        QVERIFY(info->shopButton()->isEnabled());
        QVERIFY(!info->createTimeEditor()->timeButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // The shop sheet offers the service's first 40 of its 45 shops; a pick sets the bill's
    // shop and the block shows it; closing the sheet changes nothing.
    void footerShopSheet() {
        m_bill->shopId = 1;
        m_bill->shopName = QStringLiteral("总店");
        BillFooterProvider footer;
        BillNormalInfo page(nullptr, nullptr, &footer, m_bill.get());
        page.resize(420, 900);
        page.show();
        auto *info = page.findChild<BillFooterInfo *>();
        QVERIFY(info);
        auto openSheet = [] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *sheet = qobject_cast<ShowListWidget *>(w); sheet && sheet->isVisible())
                    return sheet;
            return static_cast<ShowListWidget *>(nullptr);
        };
        auto run = info->pickShop();
        ShowListWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = openSheet()));
        QCOMPARE(sheet->entries().size(), 40);
        sheet->close(QVariant());
        testenv::wait(std::move(run));
        QCOMPARE(m_bill->shopId, std::optional<qint64>(1));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!openSheet());
        auto again = info->pickShop();
        QTRY_VERIFY((sheet = openSheet()));
        sheet->close(QVariant(39));
        testenv::wait(std::move(again));
        QCOMPARE(m_bill->shopId, std::optional<qint64>(40));
        QCOMPARE(m_bill->shopName, QStringLiteral("分店40"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(page.findChild<BillFooterInfo *>()->lines().value(0), QStringLiteral("业务归属：分店40"));
    }

    // "单据配置": with the settings module listed without its right only the toast; with the
    // right, or without the module in the list, the bill type's settings open.
    void footerConfigNeedsModulePower() {
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.statusName = QStringLiteral("草稿,审核,发货");
        Firm::billConfigList.insert(4, sale);
        FooterConfigPages pages;
        BillPages::installFactory(&pages);
        auto restore = qScopeGuard([] { BillPages::installFactory(nullptr); });
        BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
        auto *info = page.findChild<BillFooterInfo *>();
        QVERIFY(info);
        testenv::wait(info->openConfig());
        QCOMPARE(pages.configs, QList<qint64>{4});
        ModuleData settings;
        settings.id = 603;
        settings.power = false;
        Firm::moduleList.insert(603, settings);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        page.findChild<BillFooterInfo *>()->configLink()->click();
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("你没有权限进入此模块！")));
        QCOMPARE(pages.configs.size(), 1);
        Firm::moduleList.find(603)->power = true;
        testenv::wait(page.findChild<BillFooterInfo *>()->openConfig());
        QCOMPARE(pages.configs.size(), 2);
    }

    void savedShowsOnlyTheSavePanel() {
        m_bill->isSaved = true;
        m_bill->id = 0;
        BillNormalInfo page(nullptr, nullptr, nullptr, m_bill.get());
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("BillOkButtonList")));
        QVERIFY(page.findChildren<BillGoodsCard *>().isEmpty());
        QVERIFY(!page.findChild<QWidget *>(QStringLiteral("headCard")));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillNormalInfo)

#include "tst_bill_normal_info.moc"

} // namespace tst_bill_normal_info
