// labels: gui
// The cart sheet on screen: masked prices on a purchase bill, the bottom bar after an edit;
// the sheet opened from its line with the last SKU taken away and given back, and closed;
// the stock text, a warehouse pick and the serial stock of the line's warehouse against the
// stand-in; the serial page driven by keys, a long paste, a scan among thousands and its
// camera button.
#include "widget_test_main.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "nav/form_routes.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_fixture.h"
#include "standin_staff_routes.h"
#include "standin_stock_routes.h"
#include "test_env.h"
#include "ui/platform/camera_barcode_scanner.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/num_util.h"
#include "util/time_utils.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QScopeGuard>
#include <QScrollArea>
#include <QtTest>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace tst_cart_sheet_page {

using Json = nlohmann::ordered_json;

namespace {
// Sounds are not played here: a pasted list plays one per serial.
class SheetSilentAudio : public AudioPlayerService {
public:
    int played = 0;
    QCoro::Task<bool> playAsset(const QString &) override {
        ++played;
        co_return true;
    }
};

// The desktop scanner with a camera that is only pretended: its frames are pictures made
// here, read by the real reader.
class SheetStillCamera : public CameraBarcodeScanner {
public:
    bool on = false;
    bool available() const override { return true; }
    void start() override {
        on = true;
        resume();
    }
    void stop() override { on = false; }
    bool running() const override { return on; }
};
QImage sheetCode128(const QString &text)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::Code128);
    writer.setMargin(10);
    const ZXing::BitMatrix m = writer.encode(text.toStdWString(), 400, 120);
    QImage img(m.width() + 40, m.height() + 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.get(x, y))
                img.setPixel(x + 20, y + 20, qRgb(0, 0, 0));
    return img;
}

// The sheet or page shown in the open dialogs, topmost first.
template <class W> W *sheetShown()
{
    const QList<DialogRoute *> routes = DialogRoute::stack();
    for (auto it = routes.rbegin(); it != routes.rend(); ++it)
        if (!(*it)->isClosed())
            if (auto *w = (*it)->findChild<W *>())
                return w;
    return nullptr;
}
QtyEditor *sheetEditor(const char *name)
{
    auto *sheet = sheetShown<CartSheetPage>();
    return sheet ? sheet->findChild<QtyEditor *>(QString::fromLatin1(name)) : nullptr;
}
BottomDataSheet *sheetList()
{
    for (auto *s : DialogRoute::defaultHost()->findChildren<BottomDataSheet *>())
        if (DialogRoute::of(s) && !DialogRoute::of(s)->isClosed())
            return s;
    return nullptr;
}
WhseData sheetWhse(qint64 id, const QString &name)
{
    WhseData w;
    w.id = id;
    w.name = name;
    return w;
}
// Types the text into the input dialog on top and presses Enter there.
void sheetAnswerInput(const QString &text)
{
    QLineEdit *edit = nullptr;
    QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("inputDialog")) &&
                (edit = DialogRoute::top()->findChild<QLineEdit *>()));
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
void sheetDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(10); // the closed screens are deleted before the next test
}
void sheetCloseAll()
{
    for (int i = 0; i < 8 && DialogRoute::top(); ++i) {
        DialogRoute::top()->pop();
        QTest::qWait(10); // the closed screens are deleted before the next test
    }
    for (int i = 0; i < 4 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(10); // the closed screens are deleted before the next test
    }
}
bool sheetRowShows(const QString &row, const QString &text)
{
    auto *sheet = sheetShown<CartSheetPage>();
    QWidget *w = sheet ? sheet->findChild<QWidget *>(row) : nullptr;
    if (!w)
        return false;
    for (auto *l : w->findChildren<QLabel *>())
        if (l->text().contains(text))
            return true;
    return false;
}
} // namespace

class TstCartSheetPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }

    // Goods 601 in warehouse A (1) with 5 in stock, as the bill's goods card holds it.
    CartGoods *line() {
        auto *l = new CartGoods(m_bill.get());
        l->id = 601;
        l->code = QStringLiteral("T601");
        l->name = QStringLiteral("衬衫");
        l->unitName = QStringLiteral("件");
        BillGoodsDataSpec piece;
        piece.id = 61;
        piece.name = QStringLiteral("件");
        piece.price = 10;
        piece.unitRate = 1;
        l->goodsRecord->id = 601;
        l->goodsRecord->spec = {piece};
        BillGoodsDataStock stock;
        stock.specId = 61;
        stock.colorId = 0;
        stock.sizeId = 0;
        stock.qty = 5;
        l->goodsRecord->stock = {stock};
        l->defaultSpecId = 61;
        l->defaultSpecName = QStringLiteral("件");
        l->stockQty = 5;
        if (m_bill->warehouse.id) {
            l->whseId = m_bill->warehouse.id;
            l->whseName = m_bill->warehouse.name;
        }
        m_bill->cartGoodsList.append(l);
        return l;
    }
    // The goods record as the bill cached it for the side's warehouse: the sheet opens at once.
    void cache(CartGoods *l, bool expand = false) {
        l->goodsRecord->stockWhseId = expand ? m_bill->warehouseEx.id : m_bill->warehouse.id;
        m_bill->goodsDataList.append(l->goodsRecord);
    }
    GoodsSku *sku(CartGoods *l, double qty, qint64 colour = 0, qint64 size = 0) {
        GoodsSku *s = l->findAddSku({{SkuKey::spec, 61}, {SkuKey::size, size}, {SkuKey::colour, colour}},
                                    {{SkuKey::spec, QStringLiteral("件")}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}});
        s->setQty(qty);
        s->cartPrice = 10;
        l->refreshTotal();
        return s;
    }
    void multiStock(qint64 type) {
        BillConfigData c;
        c.multiStock = true;
        Firm::billConfigList.insert(type, c);
    }
    static QString text(QWidget *page, const char *name) {
        auto *label = page->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Opens the sheet the way a tap on the goods card does; the task ends when it closes.
    CartSheetPage *openFromCard(CartGoods *l, bool expand = false) {
        l->selectSku(expand);
        [] { QTRY_VERIFY(sheetShown<CartSheetPage>()); }();
        return sheetShown<CartSheetPage>();
    }
    // The firm writes numbers in `style` until the guard goes.
    [[nodiscard]] static auto firmStyle(int style) {
        firmFormat().currencyStyle = style;
        Currency::init();
        return qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
    }
    // A line of one batch "A" of 1 on a sales bill (batch out) or of batch "B1" on a purchase
    // bill (batch in), or a plain line of 1 on a sales bill, cached for the sheet.
    CartGoods *lineOfKind(const QString &kind) {
        m_bill->typeId = kind == QLatin1String("batchIn") ? BillType::Purchase : BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        CartGoods *l = line();
        if (kind.startsWith(QLatin1String("batch"))) {
            l->batchState = true;
            GoodsSku *s = sku(l, 0);
            s->findAddBatch(kind == QLatin1String("batchOut") ? QStringLiteral("A") : QStringLiteral("B1"))->setQty(1);
            s->setQty(1);
            l->refreshTotal();
        } else {
            sku(l, 1);
        }
        cache(l);
        return l;
    }
    // Picks the warehouse of that name in the open warehouse list.
    void pickWarehouse(const QString &name) {
        BottomDataSheet *list = nullptr;
        QTRY_VERIFY((list = sheetList()) && !list->cells().isEmpty());
        for (QWidget *cell : list->cells())
            for (auto *l : cell->findChildren<QLabel *>())
                if (l->text() == name) {
                    QTest::mouseClick(cell, Qt::LeftButton);
                    return;
                }
        QFAIL("no such warehouse");
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        PlatformServices::instance().registerService(std::make_shared<SheetSilentAudio>());
        server().store().seed(QStringLiteral("warehouse"),
                              {Json{{"id", 1}, {"name", "A"}}, Json{{"id", 2}, {"name", "B"}}, Json{{"id", 3}, {"name", "C"}},
                               Json{{"id", 4}, {"name", "D"}}});
        standin::installStaffRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installStockRoutes(server());
        standin::installStockBatchRoute(server());
        standin::installBillMoneyRoutes(server());
        // No module is barred: the stock page and the pickers open.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        const auto stockRow = [](qint64 whse, double qty) {
            return Json{{"goods_id", 601}, {"whse_id", whse}, {"spec_id", 61}, {"color_id", 0}, {"size_id", 0},
                        {"qty", qty}, {"dual_qty", 0.0}, {"order_qty", 0.0}, {"price", 6.0}};
        };
        server().store().seed(QStringLiteral("bill_goods_stock"), {stockRow(1, 5), stockRow(2, 9)});
        server().store().seed(QStringLiteral("stock_batch"),
                              {Json{{"goods_id", 601}, {"whse_id", 1}, {"spec_id", 61}, {"code", "A"}, {"prod_date", ""},
                                    {"qty", 3.0}, {"price", 7.5}}});
        server().store().seed(QStringLiteral("stock_sn"), {Json{{"goods_id", 601}, {"whse_id", 1}, {"sn", "SN-A1"}},
                                                           Json{{"goods_id", 601}, {"whse_id", 2}, {"sn", "SN-B1"}}});
    }
    void cleanupTestCase() {
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.tradeId = 2;
        record.viewCostPrice = false;
        record.modifySalePrice = true;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        server().clearRequests();
        server().clearFaults();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
    }
    void cleanup() {
        sheetCloseAll();
        m_bill.reset();
        m_dialogs.reset();
        Firm::reset();
        QTest::qWait(10); // the closed screens are deleted before the next test
    }

    void maskedOnPurchase_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("masked");
        QTest::newRow("purchase") << qint64(1) << true;
        QTest::newRow("sales") << qint64(4) << false;
    }
    void maskedOnPurchase() {
        QFETCH(qint64, type);
        QFETCH(bool, masked);
        m_bill->typeId = BillType{type};
        CartGoods *l = line();
        CartSheetPage page(false, l, m_bill.get());
        page.show();
        auto *normal = qobject_cast<CartNormal *>(page.cartPage());
        QVERIFY(normal);
        auto *editor = normal->findChild<QtyEditor *>(QStringLiteral("qty_0"));
        QVERIFY(editor);
        QTest::mouseClick(editor->plusButton(), Qt::LeftButton);
        QTest::mouseClick(page.findChild<QtyEditor *>(QStringLiteral("qty_0"))->plusButton(), Qt::LeftButton);
        QCOMPARE(text(&page, "sheetQty"), QStringLiteral("2"));
        QCOMPARE(text(&page, "sheetPrice"), masked ? QStringLiteral("***") : QStringLiteral("10"));
        QCOMPARE(text(&page, "sheetAmount"), masked ? QStringLiteral("***") : QStringLiteral("20"));
        auto *price = page.findChild<QPushButton *>(QStringLiteral("price_0"));
        QVERIFY(price);
        QCOMPARE(price->text(), masked ? QStringLiteral("***") : QStringLiteral("10"));
    }

    // The last SKU taken away under the open sheet: the line stays (its rows show 0) and "+"
    // gives it back; nothing of it is freed while the sheet still edits it.
    void lastSkuGoneUnderOpenSheet_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("normal minus") << QStringLiteral("normal");
        QTest::newRow("typed 0") << QStringLiteral("typed");
        QTest::newRow("dress last size") << QStringLiteral("dress");
        QTest::newRow("batch-out last batch") << QStringLiteral("batchOut");
        QTest::newRow("batch-in typed 0") << QStringLiteral("batchIn");
    }
    void lastSkuGoneUnderOpenSheet() {
        QFETCH(QString, kind);
        m_bill->typeId = kind == QLatin1String("batchIn") ? BillType::Purchase : BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        if (kind == QLatin1String("dress"))
            Firm::data.tradeId = 1;
        QPointer<CartGoods> l = line();
        const char *editor = "qty_0";
        if (kind == QLatin1String("dress")) {
            l->goodsRecord->color = {BillGoodsDataColor{5, QStringLiteral("红")}};
            l->goodsRecord->size = {BillGoodsDataSize{8, QStringLiteral("M")}};
            sku(l, 1, 5, 8);
            editor = "sizeQty_0_0";
        } else if (kind.startsWith(QLatin1String("batch"))) {
            l->batchState = true;
            GoodsSku *s = sku(l, 0);
            GoodsBatch *b = s->findAddBatch(kind == QLatin1String("batchOut") ? QStringLiteral("A") : QStringLiteral("B1"));
            b->setQty(1);
            s->setQty(1);
            l->refreshTotal();
            editor = "batchQty_0";
        } else {
            sku(l, 1);
        }
        cache(l);
        openFromCard(l);
        QtyEditor *q = nullptr;
        QTRY_VERIFY((q = sheetEditor(editor)) && q->qty() == 1);
        if (kind == QLatin1String("typed") || kind == QLatin1String("batchIn")) {
            q->numberClicked();
            sheetAnswerInput(QStringLiteral("0"));
        } else {
            QTest::mouseClick(q->minusButton(), Qt::LeftButton);
        }
        QTRY_COMPARE(l ? l->qty : -1.0, 0.0);
        sheetDeferredDeletes();
        QVERIFY(l);
        QVERIFY(m_bill->hasLine(l));
        QVERIFY(l->itemList.isEmpty());
        if (kind == QLatin1String("batchIn")) {
            // No batch row is left to press; the sheet still shows the line.
            QVERIFY(!sheetEditor(editor));
            QCOMPARE(text(sheetShown<CartSheetPage>(), "sheetQty"), QStringLiteral("0"));
            return;
        }
        QTRY_VERIFY((q = sheetEditor(editor)) && q->qty() == 0);
        QTest::mouseClick(q->plusButton(), Qt::LeftButton);
        QTRY_COMPARE(l->qty, 1.0);
        QVERIFY(m_bill->hasLine(l));
        QCOMPARE(l->itemList.size(), 1);
    }

    // A batch-out line's price is typed whole, however many digits it has.
    // The sheet of a batch-out goods closed while its batch stock is on its way: the late
    // answer finds the sheet's state gone and touches nothing of it.
    void closedWhileBatchStockLoads() {
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        QPointer<CartGoods> l = line();
        l->batchState = true;
        sku(l, 0);
        cache(l);
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("report/stock/goods_batch"),
                           .times = -1, .delayMs = 400});
        openFromCard(l);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/stock/goods_batch")).isEmpty());
        QTest::mouseClick(sheetShown<CartSheetPage>()->findChild<QPushButton *>(QStringLiteral("sheetClose")), Qt::LeftButton);
        QTRY_VERIFY(!sheetShown<CartSheetPage>());
        sheetDeferredDeletes();
        QTest::qWait(600); // the stalled answer arrives after the close
        sheetDeferredDeletes();
        server().clearFaults();
    }

    void batchOutPriceTypedWhole() {
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        QPointer<CartGoods> l = line();
        l->batchState = true;
        GoodsSku *s = sku(l, 0);
        GoodsBatch *b = s->findAddBatch(QStringLiteral("A"));
        b->setQty(1);
        s->setQty(1);
        l->refreshTotal();
        cache(l);
        openFromCard(l);
        QPushButton *price = nullptr;
        QTRY_VERIFY((price = sheetShown<CartSheetPage>() ? sheetShown<CartSheetPage>()->findChild<QPushButton *>(
                                                               QStringLiteral("batchPrice_0"))
                                                         : nullptr));
        QTest::mouseClick(price, Qt::LeftButton);
        sheetAnswerInput(QStringLiteral("12345678.25"));
        QTRY_COMPARE(l ? CartLineOps::getSpecPrice(*l, 61) : -1.0, 12345678.25);
    }

    // Closing the sheet with no SKU left takes the line out and recomputes the bill.
    // A colour's arrow opens or closes its sizes; a long press (right click on the desktop)
    // opens or closes every colour.
    void colourLongPressOpensAll() {
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        Firm::data.tradeId = 1;
        QPointer<CartGoods> l = line();
        l->goodsRecord->color = {BillGoodsDataColor{5, QStringLiteral("红")}, BillGoodsDataColor{6, QStringLiteral("蓝")}};
        l->goodsRecord->size = {BillGoodsDataSize{8, QStringLiteral("M")}};
        sku(l, 1, 5, 8);
        cache(l);
        openFromCard(l);
        QTRY_VERIFY(sheetEditor("sizeQty_0_0") && sheetEditor("sizeQty_1_0"));
        const auto toggle = [](int colour) {
            auto *sheet = sheetShown<CartSheetPage>();
            return sheet ? sheet->findChild<QPushButton *>(QStringLiteral("toggle_%1").arg(colour)) : nullptr;
        };
        QVERIFY(toggle(0));
        QTest::mouseClick(toggle(0), Qt::RightButton);
        QTRY_VERIFY(!sheetEditor("sizeQty_0_0") && !sheetEditor("sizeQty_1_0"));
        // Held down: all open again once the press lasts.
        QPointer<QPushButton> held = toggle(1);
        QTest::mousePress(held, Qt::LeftButton);
        QTRY_VERIFY(sheetEditor("sizeQty_0_0") && sheetEditor("sizeQty_1_0"));
        if (held) // the redraw may already have replaced the pressed arrow
            QTest::mouseRelease(held, Qt::LeftButton);
        // A tap flips its own colour only.
        QTRY_VERIFY(toggle(1));
        QTest::mouseClick(toggle(1), Qt::LeftButton);
        QTRY_VERIFY(!sheetEditor("sizeQty_1_0"));
        QVERIFY(sheetEditor("sizeQty_0_0"));
    }

    // What the colour-and-size page shows, in order: texts, their colour, the quantities and
    // the spec chips. Parts a redraw has let go are left out.
    static QStringList dressShown() {
        sheetDeferredDeletes();
        auto *sheet = sheetShown<CartSheetPage>();
        auto *page = sheet ? sheet->findChild<CartDress *>() : nullptr;
        if (!page)
            return {QStringLiteral("<no page>")};
        QStringList out;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(page))
                continue;
            if (auto *q = qobject_cast<QtyEditor *>(w))
                out << w->objectName() + u'=' + q->shownText();
            else if (auto *l = qobject_cast<QLabel *>(w))
                out << l->text() + u'|' + l->styleSheet();
            else if (auto *b = qobject_cast<QPushButton *>(w); b && b->isCheckable())
                out << b->text() + (b->isChecked() ? QStringLiteral(" *") : QString());
        }
        return out;
    }

    // A burst of "+" on the sizes redraws the figures in place; what it shows is what the sheet
    // shows when opened afresh on the same line (stock passed, the counted head, the chips).
    void sizePlusShowsWhatAFreshSheetShows_data() {
        QTest::addColumn<qint64>("type");
        QTest::newRow("sale") << qint64(4);
        QTest::newRow("stocktake") << qint64(10);
    }
    void sizePlusShowsWhatAFreshSheetShows() {
        QFETCH(qint64, type);
        m_bill->typeId = BillType{type};
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        Firm::data.tradeId = 1;
        QPointer<CartGoods> l = line();
        BillGoodsDataSpec box;
        box.id = 62;
        box.name = QStringLiteral("箱");
        box.price = 100;
        box.unitRate = 10;
        l->goodsRecord->spec.append(box);
        l->goodsRecord->color = {BillGoodsDataColor{5, QStringLiteral("红")}, BillGoodsDataColor{6, QStringLiteral("蓝")}};
        l->goodsRecord->size = {BillGoodsDataSize{8, QStringLiteral("M")}, BillGoodsDataSize{9, QStringLiteral("L")}};
        BillGoodsDataStock few;
        few.specId = 61;
        few.colorId = 5;
        few.sizeId = 8;
        few.qty = 1;
        l->goodsRecord->stock.append(few);
        sku(l, 1, 5, 8);
        cache(l);
        openFromCard(l);
        QTRY_VERIFY(sheetEditor("sizeQty_0_0") && sheetEditor("sizeQty_1_1"));
        const QStringList opened = dressShown();
        // Back to back, with only what the window's loop does between two clicks.
        for (const char *name : {"sizeQty_0_0", "sizeQty_0_0", "sizeQty_1_1", "sizeQty_0_1"}) {
            QTest::mouseClick(sheetEditor(name)->plusButton(), Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QTRY_COMPARE(sheetEditor("sizeQty_0_0")->qty(), 3.0);
        QCOMPARE(sheetEditor("sizeQty_1_1")->qty(), 1.0);
        QCOMPARE(l->qty, 5.0);
        const QStringList pressed = dressShown();
        QVERIFY(pressed != opened);
        sheetCloseAll();
        QVERIFY(l);
        openFromCard(l);
        QTRY_VERIFY(sheetEditor("sizeQty_0_0"));
        QCOMPARE(pressed, dressShown());
    }

    void closingWithoutSkuRemovesLine() {
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        QPointer<CartGoods> l = line();
        sku(l, 1);
        m_bill->refreshTotal();
        QCOMPARE(m_bill->sumQty, 1.0);
        cache(l);
        CartSheetPage *sheet = openFromCard(l);
        QTest::mouseClick(sheetEditor("qty_0")->minusButton(), Qt::LeftButton);
        sheetDeferredDeletes();
        QVERIFY(m_bill->hasLine(l));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("sheetClose")), Qt::LeftButton);
        QTRY_VERIFY(!m_bill->hasLine(l));
        QCOMPARE(m_bill->sumQty, 0.0);
        QTRY_VERIFY(!l);
    }

    // The stock text of the head is the button: it opens every warehouse's stock of the goods.
    void stockTextOpensStockPage() {
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        CartGoods *l = line();
        sku(l, 1);
        cache(l);
        CartSheetPage *sheet = openFromCard(l);
        auto *stock = sheet->findChild<QLabel *>(QStringLiteral("sheetStock"));
        QVERIFY(stock && stock->isVisible());
        // Clicked on screen where the text is drawn: the window finds what lies under it.
        QWidget *window = stock->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, stock->mapTo(window, stock->rect().center()));
        StockQueryInfoPage *page = nullptr;
        QTRY_VERIFY((page = [] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *p = qobject_cast<StockQueryInfoPage *>(w))
                    return p;
            return static_cast<StockQueryInfoPage *>(nullptr);
        }()));
        QCOMPARE(page->goodsId(), qint64(601));
        QCOMPARE(page->whseId(), qint64(0));
    }

    // A warehouse picked in the sheet brings its own stock into the head and the rows; a
    // failed stock request leaves 0.
    void warehousePickReloadsStock_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("answered") << false;
        QTest::newRow("failing") << true;
    }
    void warehousePickReloadsStock() {
        QFETCH(bool, fails);
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        multiStock(4);
        CartGoods *l = line();
        sku(l, 1);
        cache(l);
        CartSheetPage *sheet = openFromCard(l);
        QCOMPARE(text(sheet, "sheetStock"), QStringLiteral("A：<b>5</b> 件"));
        QVERIFY(sheetRowShows(QStringLiteral("row_0"), QStringLiteral("库存：5")));
        if (fails)
            server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("bill/goods/stock/info")});
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("sheetWhse")), Qt::LeftButton);
        pickWarehouse(QStringLiteral("B"));
        const QString figure = fails ? QStringLiteral("0") : QStringLiteral("9");
        QTRY_COMPARE(text(sheet, "sheetStock"), QStringLiteral("B：<b>%1</b> 件").arg(figure));
        QTRY_VERIFY(sheetRowShows(QStringLiteral("row_0"), QStringLiteral("库存：") + figure));
        QCOMPARE(l->whseId, std::optional<qint64>(2));
        QCOMPARE(l->itemList.first()->stockQty, fails ? 0.0 : 9.0);
    }

    // A finished-goods line of a production bill asks its own warehouse for its batches: the
    // second warehouse when the cart opens, the picked one afterwards.
    void expandLineAsksItsWarehouse() {
        m_bill->typeId = BillType::Production;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        m_bill->warehouseEx = sheetWhse(4, QStringLiteral("D"));
        multiStock(11);
        CartGoods *l = line();
        l->whseId.reset();
        l->expand = true;
        l->batchState = true;
        cache(l, true);
        CartSheetPage *sheet = openFromCard(l, true);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/stock/goods_batch")).isEmpty());
        QCOMPARE(server().requestsTo(QStringLiteral("report/stock/goods_batch")).last().queryValue(QStringLiteral("whse_id")),
                 std::optional<QString>(QStringLiteral("4")));
        auto *whse = sheet->findChild<QPushButton *>(QStringLiteral("sheetWhse"));
        QVERIFY(whse->text().startsWith(QStringLiteral("成品入")));
        server().clearRequests();
        QTest::mouseClick(whse, Qt::LeftButton);
        pickWarehouse(QStringLiteral("C"));
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/stock/goods_batch")).isEmpty());
        QCOMPARE(server().requestsTo(QStringLiteral("report/stock/goods_batch")).last().queryValue(QStringLiteral("whse_id")),
                 std::optional<QString>(QStringLiteral("3")));
        QCOMPARE(l->whseExId, std::optional<qint64>(3));
    }

    // The serial box of a line moved to B offers B's serials and refuses A's.
    void serialStockOfLineWarehouse() {
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        multiStock(4);
        CartGoods *l = line();
        l->snState = true;
        l->whseId = 2;
        l->whseName = QStringLiteral("B");
        cache(l);
        CartSheetPage *sheet = openFromCard(l);
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("sn_0")), Qt::LeftButton);
        CartSnInputPage *page = nullptr;
        QTRY_VERIFY((page = sheetShown<CartSnInputPage>()));
        QCOMPARE(server().requestsTo(QStringLiteral("report/stock/goods_sn")).last().queryValue(QStringLiteral("whse_id")),
                 std::optional<QString>(QStringLiteral("2")));
        QTest::keyClicks(page->field(), QStringLiteral("SN-B1"));
        QTest::keyClick(page->field(), Qt::Key_Return);
        QTest::keyClicks(page->field(), QStringLiteral("SN-A1"));
        QTest::keyClick(page->field(), Qt::Key_Return);
        QCOMPARE(*page->state.snList, QStringList{QStringLiteral("SN-B1")});
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("【SN-A1】\n库存无此序列号, 不能出库！")));
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("snOk")), Qt::LeftButton);
        QTRY_COMPARE(l->qty, 1.0);
        QCOMPARE(l->itemList.first()->snList, QStringList{QStringLiteral("SN-B1")});
    }

    // On a sales bill the price head is the line's price level (purchase levels left out):
    // another level prices the rows from the partner's track.
    void priceLevelMenuReprices() {
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        const auto level = [](qint64 id, const char *name, const char *type) {
            PriceLevelData d;
            d.id = id;
            d.name = QString::fromUtf8(name);
            d.type = QString::fromLatin1(type);
            return d;
        };
        Firm::priceLevelList = {level(1, "零售价", "R"), level(2, "批发价", "S"), level(3, "进货价", "P")};
        server().store().collection(QStringLiteral("price_track")).rows = {
            Json{{"goods_id", 601}, {"tp_level_id", 2}, {"specId", 61}, {"price", 8.5}, {"discount", 1.0}}};
        CartGoods *l = line();
        l->levelId = 1;
        sku(l, 1);
        cache(l);
        CartSheetPage *sheet = openFromCard(l);
        auto *menu = sheet->findChild<MenuButton *>(QStringLiteral("priceLevel"));
        QVERIFY(menu);
        QCOMPARE(menu->menuTexts(), QStringList({"零售价", "批发价"}));
        QCOMPARE(menu->captionText(), QStringLiteral("零售价"));
        menu->open();
        QMenu *popup = nullptr;
        QTRY_VERIFY((popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        popup->actions().at(1)->trigger();
        QTRY_COMPARE(l->levelId, std::optional<qint64>(2));
        QTRY_COMPARE(sheet->findChild<QPushButton *>(QStringLiteral("price_0"))->text(), QStringLiteral("8.5"));
        QCOMPARE(l->itemList.first()->cartPrice, 8.5);
        QCOMPARE(text(sheet, "sheetAmount"), QStringLiteral("8.5"));
        Firm::priceLevelList.clear();
    }

    // A negative quantity may be typed on type 19 only; a stocktake row shows its surplus and
    // shortage in their colours.
    void negativeQtyAndStocktakeColours() {
        m_bill->typeId = BillType::OtherStockIn;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        CartGoods *l = line();
        sku(l, 1);
        cache(l);
        openFromCard(l);
        QtyEditor *q = nullptr;
        QTRY_VERIFY((q = sheetEditor("qty_0")));
        q->numberClicked();
        sheetAnswerInput(QStringLiteral("-3"));
        QTRY_COMPARE(l->qty, -3.0);
        sheetCloseAll();

        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Stocktake;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        CartGoods *counted = line();
        GoodsSku *s = sku(counted, 0);
        s->stockQty = 5;
        s->setQty(7);
        counted->refreshTotal();
        cache(counted);
        CartSheetPage *sheet = openFromCard(counted);
        auto *diff = sheet->findChild<QLabel *>(QStringLiteral("diff_0"));
        QVERIFY(diff);
        QVERIFY(diff->text().contains(QStringLiteral("盈")));
        QVERIFY(diff->styleSheet().contains(QStringLiteral("#FB7135")));
        QCOMPARE(sheet->findChild<QPushButton *>(QStringLiteral("price_0")), nullptr);
    }

    // A price typed into the sheet under a comma-decimal firm is the price typed: the dialog takes
    // the keys its reader takes, and "." typed by habit is the decimal mark. The dialog had no
    // number filter, so "12.5" was read as no number and the price became 0.
    void typedPriceInTheFirmsNotation_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("normal, style 3, comma") << "normal" << 3 << "12,5" << "12,5";
        QTest::newRow("normal, style 3, point by habit") << "normal" << 3 << "12.5" << "12,5";
        QTest::newRow("batch out, style 4, point by habit") << "batchOut" << 4 << "12.5" << "12,5";
        QTest::newRow("batch in, style 4, letters and sign refused") << "batchIn" << 4 << "-1a2,5" << "12,5";
        QTest::newRow("batch in, style 3, price decimals") << "batchIn" << 3 << "12,555" << "12,55";
        QTest::newRow("normal, style 3, grouped as the firm writes") << "normal" << 3 << "1.234,5" << "1234,5";
        QTest::newRow("batch out, style 4, grouped by habit") << "batchOut" << 4 << "1.234,5" << "1234,5";
    }
    void typedPriceInTheFirmsNotation() {
        QFETCH(QString, kind);
        QFETCH(int, style);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        const auto plain = firmStyle(style);
        Firm::data.viewCostPrice = true;
        QPointer<CartGoods> l = lineOfKind(kind);
        openFromCard(l);
        const QString button = kind == QLatin1String("normal") ? QStringLiteral("price_0") : QStringLiteral("batchPrice_0");
        QPushButton *price = nullptr;
        QTRY_VERIFY((price = sheetShown<CartSheetPage>() ? sheetShown<CartSheetPage>()->findChild<QPushButton *>(button)
                                                         : nullptr));
        QCOMPARE(price->text(), QStringLiteral("10"));
        QTest::mouseClick(price, Qt::LeftButton);
        QLineEdit *edit = nullptr;
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("inputDialog")) &&
                    (edit = DialogRoute::top()->findChild<QLineEdit *>()));
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), shown);
        QTest::keyClick(edit, Qt::Key_Return);
        const double typed = TypedNumber::parse(shown).toDouble();
        QTRY_COMPARE(l ? CartLineOps::getSpecPrice(*l, 61) : -1.0, typed);
        QCOMPARE(l->itemList.first()->cartPrice, typed);
    }

    // A typed quantity that is no number (a lone "-" where a sign may be typed) is refused with
    // a message and changes nothing: it read as 0 and emptied the row.
    void unreadableQtyIsRefused() {
        m_bill->typeId = BillType::OtherStockIn;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        CartGoods *l = line();
        sku(l, 2);
        cache(l);
        openFromCard(l);
        QtyEditor *q = nullptr;
        QTRY_VERIFY((q = sheetEditor("qty_0")) && q->qty() == 2);
        q->numberClicked();
        sheetAnswerInput(QStringLiteral("-"));
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("请输入正确的数值")));
        QTRY_VERIFY(!DialogRoute::top() || !DialogRoute::top()->findChild<QWidget *>(QStringLiteral("inputDialog")));
        QCOMPARE(l->qty, 2.0);
        QCOMPARE(l->itemList.size(), 1);
        QTRY_VERIFY((q = sheetEditor("qty_0")) && q->qty() == 2);
    }

    // The batch form's quantity takes the keys its reader takes under a comma-decimal firm: the
    // decimal mark, "." typed by habit as that mark, the quantity decimals, no sign or letters.
    // It took any key, and "2.5" was stored as a batch of 0.
    void batchFormQtyInTheFirmsNotation_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("qty");
        QTest::newRow("style 3, comma") << 3 << "2,5" << "2,5" << 2.5;
        QTest::newRow("style 3, point by habit") << 3 << "2.5" << "2,5" << 2.5;
        QTest::newRow("style 4, point by habit") << 4 << "2.5" << "2,5" << 2.5;
        QTest::newRow("style 4, sign and letters refused") << 4 << "-1x2,25" << "12,25" << 12.25;
        QTest::newRow("style 3, quantity decimals") << 3 << "3,456" << "3,45" << 3.45;
        QTest::newRow("style 3, grouped as the firm writes") << 3 << "1.234,5" << "1234,5" << 1234.5;
        QTest::newRow("style 3, a thousand by habit") << 3 << "1.234" << "1234" << 1234.0;
    }
    void batchFormQtyInTheFirmsNotation() {
        QFETCH(int, style);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(double, qty);
        const auto plain = firmStyle(style);
        m_bill->typeId = BillType::Purchase;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        QPointer<CartGoods> l = line();
        l->batchState = true;
        cache(l);
        CartSheetPage *sheet = openFromCard(l);
        QPushButton *more = nullptr;
        QTRY_VERIFY((more = sheet->findChild<QPushButton *>(QStringLiteral("moreBatch"))));
        QTest::mouseClick(more, Qt::LeftButton);
        CartBatchInput *form = nullptr;
        QTRY_VERIFY((form = sheetShown<CartBatchInput>()));
        auto *code = form->findChild<QLineEdit *>(QStringLiteral("batchCode"));
        auto *field = form->findChild<QLineEdit *>(QStringLiteral("batchQty"));
        QVERIFY(code && field);
        QTest::keyClicks(code, QStringLiteral("B7"));
        QTest::keyClicks(field, keys);
        QCOMPARE(field->text(), shown);
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("saveBatch")), Qt::LeftButton);
        QTRY_VERIFY(!sheetShown<CartBatchInput>());
        QTRY_COMPARE(l ? l->qty : -1.0, qty);
        GoodsSku *s = l->itemList.value(0).get();
        QVERIFY(s && s->batchs.size() == 1);
        QCOMPARE(s->batchs.first()->code, QStringLiteral("B7"));
        QCOMPARE(s->batchs.first()->qty(), qty);
    }

    // The batch form's production date is typed through the firm's date mask: digits only,
    // the note asks for a date while none is typed and shows the expiry once one is.
    void batchFormDateMask() {
        testenv::wait(TimeUtils::init());
        m_bill->typeId = BillType::Purchase;
        m_bill->tp.id = 7;
        m_bill->warehouse = sheetWhse(1, QStringLiteral("A"));
        CartGoods *l = line();
        l->expState = true;
        l->expDays = 30;
        cache(l);
        CartSheetPage *sheet = openFromCard(l);
        QPushButton *more = nullptr;
        QTRY_VERIFY((more = sheet->findChild<QPushButton *>(QStringLiteral("moreBatch"))));
        QTest::mouseClick(more, Qt::LeftButton);
        CartBatchInput *form = nullptr;
        QTRY_VERIFY((form = sheetShown<CartBatchInput>()));
        auto *date = form->findChild<QLineEdit *>(QStringLiteral("prodDate"));
        QVERIFY(date);
        QVERIFY(date->inputMask().startsWith(QStringLiteral("9999-99-99")));
        const auto note = [form](const QString &start) {
            for (auto *lab : form->findChildren<QLabel *>())
                if (lab->text().startsWith(start))
                    return true;
            return false;
        };
        QVERIFY(note(QStringLiteral("输入类似")));
        date->setCursorPosition(0);
        QTest::keyClicks(date, QStringLiteral("20x26a0105"));
        QCOMPARE(date->text(), QStringLiteral("2026-01-05"));
        QCOMPARE(form->state.dateText, QStringLiteral("2026-01-05"));
        QVERIFY(!form->state.dateNotValid);
        QVERIFY(note(QStringLiteral("有效期")));
    }

    // Alt+S pressed in the field adds what is typed and closes the page; it never types "s".
    void serialPageKeys_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("pending text") << QStringLiteral("B2") << true << QStringList{"A1", "B2"};
        QTest::newRow("empty field") << QString() << true << QStringList{"A1"};
        QTest::newRow("posted bill") << QString() << false << QStringList{"A1"};
    }
    void serialPageKeys() {
        QFETCH(QString, typed);
        QFETCH(bool, editable);
        QFETCH(QStringList, after);
        QStringList list;
        if (!editable)
            list = {QStringLiteral("A1")};
        auto *page = new CartSnInputPage(&list, {}, false, editable);
        auto done = showScaffoldDialog(page, {});
        QPointer<CartSnInputPage> guard(page);
        QTRY_VERIFY(page->isVisible());
        QApplication::setActiveWindow(m_frame->app.get());
        if (editable) {
            QTRY_VERIFY(page->field()->hasFocus());
            QTest::keyClicks(page->field(), QStringLiteral("A1"));
            QTest::keyClick(page->field(), Qt::Key_Return);
            QCOMPARE(list, QStringList({"A1"}));
            QVERIFY(page->field()->text().isEmpty());
            QTest::keyClicks(page->field(), typed);
            QTest::keyClick(page->field(), Qt::Key_S, Qt::AltModifier);
        } else {
            QTRY_VERIFY(QApplication::focusWidget() == page);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        }
        QTRY_VERIFY(!guard || !guard->isVisible());
        QCOMPARE(list, after);
        for (const QString &sn : std::as_const(list))
            QVERIFY(!sn.contains(QLatin1Char('s')));
    }

    // A pasted list of 3,000 serials is taken whole, the last one exact.
    void longPasteTakenWhole_data() {
        QTest::addColumn<QString>("separator");
        QTest::newRow("commas") << QStringLiteral(",");
        QTest::newRow("CRLF") << QStringLiteral("\r\n");
    }
    void longPasteTakenWhole() {
        QFETCH(QString, separator);
        QStringList serials;
        for (int i = 0; i < 3000; ++i)
            serials << QStringLiteral("8690%1").arg(i, 11, 10, QLatin1Char('0'));
        const QString pasted = serials.join(separator);
        QVERIFY(pasted.size() > 45000);
        QStringList list;
        CartSnInputPage page(&list, {}, false, true);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(page.field(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(page.field(), Qt::Key_Return);
        QCOMPARE(list.size(), 3000);
        QCOMPARE(list.last(), serials.last());
        QCOMPARE(list, serials);
    }

    // Each serial added shows at the end of a list longer than the page.
    void addedSerialScrolledIntoView() {
        QStringList list;
        for (int i = 0; i < 300; ++i)
            list << QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0'));
        CartSnInputPage page(&list, {}, false, true);
        page.resize(400, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *scroll = page.findChild<QScrollArea *>(QStringLiteral("snScroll"));
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        for (const QString &sn : {QStringLiteral("Z0001"), QStringLiteral("Z0002")}) {
            QTest::keyClicks(page.field(), sn);
            QTest::keyClick(page.field(), Qt::Key_Return);
            QCOMPARE(list.last(), sn);
            QTRY_COMPARE(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());
            QPushButton *added = page.findChild<QPushButton *>(QStringLiteral("sn_") + sn);
            QVERIFY(added);
            QTRY_VERIFY(!added->visibleRegion().isEmpty());
        }
    }

    // "扫码" on the serial page reads one code through the camera's own view and adds it;
    // "放弃" adds nothing; a posted bill keeps the button off; without a camera there is none.
    void serialScanButton() {
        const auto restore = qScopeGuard([] {
            PlatformServices::instance().registerService(std::make_shared<UnavailableService>(QStringLiteral("BarcodeScannerPlugin")));
        });
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(QStringLiteral("BarcodeScannerPlugin")));
        {
            QStringList list;
            CartSnInputPage page(&list, {}, false, true);
            QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("snScan")));
        }
        auto camera = std::make_shared<SheetStillCamera>();
        PlatformServices::instance().registerService(camera);
        {
            QStringList list{QStringLiteral("A1")};
            CartSnInputPage page(&list, {}, false, false);
            auto *scan = page.findChild<QPushButton *>(QStringLiteral("snScan"));
            QVERIFY(scan && !scan->isEnabled());
        }
        QStringList list;
        auto *page = new CartSnInputPage(&list, {}, false, true);
        auto done = showScaffoldDialog(page, {});
        QPointer<CartSnInputPage> guard(page);
        QTRY_VERIFY(page->isVisible());
        QApplication::setActiveWindow(m_frame->app.get());
        auto *scan = page->findChild<QPushButton *>(QStringLiteral("snScan"));
        QVERIFY(scan && scan->isEnabled());
        QTest::mouseClick(scan, Qt::LeftButton);
        CameraCodePage *view = nullptr;
        QTRY_VERIFY((view = sheetShown<CameraCodePage>()));
        QTRY_VERIFY(camera->running());
        camera->takeFrame(sheetCode128(QStringLiteral("SN-77")));
        QTRY_COMPARE(list, QStringList{QStringLiteral("SN-77")});
        QTRY_VERIFY(!sheetShown<CameraCodePage>());
        QVERIFY(!camera->running());
        QVERIFY(page->findChild<QPushButton *>(QStringLiteral("sn_SN-77")));
        QTRY_VERIFY(page->field()->hasFocus());
        // Given up: nothing is added and the camera stops.
        QTest::mouseClick(scan, Qt::LeftButton);
        QTRY_VERIFY((view = sheetShown<CameraCodePage>()));
        QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("scanCancel")), Qt::LeftButton);
        QTRY_VERIFY(!sheetShown<CameraCodePage>());
        QTest::qWait(20); // a code that must not be added: a fixed wait is the check
        QCOMPARE(list, QStringList{QStringLiteral("SN-77")});
        QVERIFY(!camera->running());
        QVERIFY(guard && guard->isVisible());
    }

    // A scan among thousands of stock serials touches only its own button.
    void scanKeepsOtherButtons() {
        QStringList stock;
        for (int i = 0; i < 5000; ++i)
            stock << QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
        QStringList list;
        CartSnInputPage page(&list, stock, true, true);
        page.show();
        QList<QPushButton *> before;
        for (const QString &sn : std::as_const(stock))
            before << page.findChild<QPushButton *>(QStringLiteral("sn_") + sn);
        QVERIFY(!before.contains(nullptr));
        QTest::keyClicks(page.field(), QStringLiteral("S02500"));
        QTest::keyClick(page.field(), Qt::Key_Return);
        QCOMPARE(list, QStringList{QStringLiteral("S02500")});
        for (int i = 0; i < stock.size(); ++i)
            QCOMPARE(page.findChild<QPushButton *>(QStringLiteral("sn_") + stock.at(i)), before.at(i));
        QCOMPARE(before.at(2500)->text(), QStringLiteral("✓ S02500"));
        QCOMPARE(before.at(2499)->text(), QStringLiteral("S02499"));
        // A tap takes it out again, the same button.
        QTest::mouseClick(before.at(2500), Qt::LeftButton);
        QVERIFY(list.isEmpty());
        QCOMPARE(before.at(2500)->text(), QStringLiteral("S02500"));
    }

    // A tap among thousands of stock serials changes its own button only: the list is not laid
    // out again (that walked every button on every tap), and the marked button keeps the
    // width of its neighbours, or grows them all when its text needs more.
    void tapLaysOutNoOtherButton() {
        QStringList stock;
        for (int i = 0; i < 3000; ++i)
            stock << QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
        stock << QStringLiteral("S-A-VERY-LONG-SERIAL-NUMBER-OF-MANY-CHARACTERS-00001");
        QStringList list;
        CartSnInputPage page(&list, stock, true, true);
        page.resize(480, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QPushButton *tapped = page.findChild<QPushButton *>(QStringLiteral("sn_S01500"));
        QPushButton *next = page.findChild<QPushButton *>(QStringLiteral("sn_S01501"));
        QVERIFY(tapped && next);
        QWidget *grid = tapped->parentWidget();
        QTRY_VERIFY(tapped->width() > 0 && tapped->width() == next->width());
        QCoreApplication::sendPostedEvents();
        const QRect nextAt = next->geometry();
        int layouts = 0;
        EventCounter counter(QEvent::LayoutRequest, &layouts);
        grid->installEventFilter(&counter);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(tapped, Qt::LeftButton);
            QCoreApplication::sendPostedEvents();
        }
        QCOMPARE(list, QStringList{QStringLiteral("S01500")});
        QCOMPARE(tapped->text(), QStringLiteral("✓ S01500"));
        QCOMPARE(layouts, 0);
        QCOMPARE(next->geometry(), nextAt);
        QCOMPARE(tapped->width(), next->width());
        QVERIFY(tapped->width() >= tapped->sizeHint().width());
        // The long serial's mark needs more than a third of the page: every button widens.
        QPushButton *longOne =
            page.findChild<QPushButton *>(QStringLiteral("sn_S-A-VERY-LONG-SERIAL-NUMBER-OF-MANY-CHARACTERS-00001"));
        QVERIFY(longOne);
        longOne->click();
        QCOMPARE(longOne->text().left(2), QStringLiteral("✓ "));
        QTRY_VERIFY(longOne->width() >= longOne->sizeHint().width());
        QCOMPARE(next->width(), longOne->width());
        grid->removeEventFilter(&counter);
    }

private:
    // Counts the events of one type that reach the watched object.
    class EventCounter : public QObject {
    public:
        EventCounter(QEvent::Type type, int *count) : m_type(type), m_count(count) {}
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == m_type)
                ++*m_count;
            return false;
        }

    private:
        QEvent::Type m_type;
        int *m_count;
    };
};

ERP_WIDGET_TEST_MAIN(TstCartSheetPage)

#include "tst_cart_sheet_page.moc"

} // namespace tst_cart_sheet_page
