// labels: gui integration
// The goods-picking pages on screen against the stand-in: the selection rows with their pins,
// the pin toggled from the row, the footer after a "+", the empty-cart refusal; the scanner page
// on this machine and on a fake camera; combos and their footer; the search's empty shortcuts;
// the import page's cards, toggles and refusal.
#include "widget_test_main.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "main/my_app.h"
#include "util/startup_hooks.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "platform/barcode_scanner_service.h"
#include "ui/platform/camera_barcode_scanner.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "standin_tp_routes.h"
#include "standin_admin_routes.h"
#include "standin_base_data_routes.h"
#include "test_env.h"
#include "util/sp_util.h"
#include "util/firm_format.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"
#include "widgets/widget_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QtTest>
#include <algorithm>
#include <functional>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace tst_bill_goods_pick_pages {

using Json = nlohmann::ordered_json;

namespace {
class PagesFakeScanner : public BarcodeScannerService {
public:
    QStringList calls;
    bool available() const override { return true; }
    void start() override { calls << QStringLiteral("start"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void resume() override { calls << QStringLiteral("resume"); }
    void stop() override { calls << QStringLiteral("stop"); }
};

// The desktop scanner with a camera that is only pretended: its frames are pictures made here,
// decoded by the real reader.
class PagesStillCamera : public CameraBarcodeScanner {
public:
    QStringList calls;
    bool on = false;
    bool available() const override { return true; }
    void start() override {
        calls << QStringLiteral("start");
        on = true;
        resume();
    }
    void stop() override {
        calls << QStringLiteral("stop");
        on = false;
    }
    bool running() const override { return on; }
};

// The desktop scanner on a machine without a camera, wherever the test runs.
class PagesNoCamera : public CameraBarcodeScanner {
public:
    bool available() const override { return false; }
};

QImage pagesEanPicture(const QString &text)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::EAN13);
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

class PagesFakeAudio : public AudioPlayerService {
public:
    QStringList played;
    QCoro::Task<bool> playAsset(const QString &path) override {
        played << path.section(QLatin1Char('/'), -1);
        co_return true;
    }
};

QString rowTitle(QWidget *row) {
    auto *l = row->findChild<QLabel *>(QStringLiteral("rowTitle"));
    return l ? l->text() : QString();
}
} // namespace

// A page that the navigator shows, wherever it stands.
template <class Page> Page *pickPagesOpened() {
    for (QWidget *w : QApplication::topLevelWidgets())
        for (Page *p : w->findChildren<Page *>())
            return p;
    return nullptr;
}

class TstBillGoodsPickPages : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<PagesFakeAudio> m_audio = std::make_shared<PagesFakeAudio>();
    std::unique_ptr<BM> m_bill;
    int m_sheets = 0;
    std::function<QCoro::Task<void>(bool, CartGoods *, BM *)> m_wiredSheet;

    standin::Server &server() { return m_standin->server(); }
    int count(const QString &path) { return int(server().requestsTo(path).size()); }
    // One order of the partner: 10 boxes of 2 ordered, 6 pieces arrived.
    void seedOrder() {
        auto &bills = server().store().collection(QStringLiteral("bill_info")).rows;
        bills.clear();
        bills << Json{{"id", 801}, {"type_id", 6}, {"code", "XD-801"}, {"tp_id", 7}, {"cash_money", 0.0},
                      {"rows", {{{"id", 1}, {"goods_id", 601}, {"goods_name", "衬衫"}, {"goods_code", "T601"},
                                 {"goods_unit_name", "件"}, {"qty", 20.0}, {"cart_total", 200.0},
                                 {"details", {{{"spec_id", 62}, {"spec_name", "箱"}, {"color_id", 71}, {"size_id", 81},
                                               {"unit_rate", 2.0}, {"qty", 10.0}, {"arrive_qty", 6.0},
                                               {"price", 10.0}}}}}}}};
    }
    static void settle() {
        for (int i = 0; i < 20; ++i)
            QTest::qWait(5); // a few turns of the event loop
    }

    // Goods the scanner tests read: 630 ("B630"), 631 ("B631") and 632 (EAN "6901234567892").
    QScopeGuard<std::function<void()>> scanGoods() {
        auto &store = server().store().collection(QStringLiteral("bill_goods")).rows;
        const auto goods = [](int id, const char *barcode) {
            const QString code = QStringLiteral("G%1").arg(id);
            return Json{{"id", id}, {"code", code.toStdString()}, {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                        {"barcode", barcode}, {"unit_name", "个"}, {"unit_type", 0}, {"type", 0},
                        {"default_spec_id", id * 10}, {"default_spec_name", "个"}, {"price", 2.0},
                        {"spec", {{{"id", id * 10}, {"name", "个"}, {"price", 2.0}, {"discount", 1.0}, {"unit_rate", 1.0}}}}};
        };
        store << goods(630, "B630") << goods(631, "B631") << goods(632, "6901234567892");
        return QScopeGuard<std::function<void()>>([this] {
            auto &rows = server().store().collection(QStringLiteral("bill_goods")).rows;
            rows.removeIf([](const Json &g) { const int id = g.value("id", 0); return id >= 630 && id <= 632; });
            PlatformServices::instance().registerService(std::make_shared<UnavailableService>(QStringLiteral("BarcodeScannerPlugin")));
        });
    }
    static QtyEditor *scanRowQty(QWidget *page, int row) {
        auto *w = page->findChild<QWidget *>(QStringLiteral("scanRow_%1").arg(row));
        return w ? w->findChild<QtyEditor *>(QStringLiteral("rowQty")) : nullptr;
    }
    // The application frame, whose navigator the routes push pages onto, with the pages' route
    // table and the firm's module list (the pages' rights); all undone when the guard goes.
    QScopeGuard<std::function<void()>> appFrame() {
        auto before = std::make_shared<RouteTable>(Routes::routesList);
        Routes::routesList = FormRouteList::pageRoutes();
        auto firstScreen = std::make_shared<decltype(startupHooks().firstScreen)>(
            std::exchange(startupHooks().firstScreen, nullptr));
        auto app = std::make_shared<std::unique_ptr<MyApp>>(std::make_unique<MyApp>());
        (*app)->resize(1200, 800);
        (*app)->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(app->get())); }();
        [&] { QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/firm_session.json"))); }();
        testenv::wait(Firm::loadModuleList());
        [&] { QVERIFY(Firm::moduleListLoaded()); }();
        return QScopeGuard<std::function<void()>>([app, before, firstScreen] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            app->reset();
            startupHooks().firstScreen = *firstScreen;
            Routes::routesList = *before;
        });
    }
    static void typeCode(BillScannerPage &page, const QString &code) {
        QTest::keyClicks(page.field(), code);
        QTest::keyClick(page.field(), Qt::Key_Return);
    }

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
        standin::installAdminRoutes(server());
        standin::installBaseDataRoutes(server());
        standin::installStockBatchRoute(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_goods.json")));
        // One combo of two members: 601 (piece, red S) twice and 602 once.
        auto &combos = server().store().collection(QStringLiteral("goods_combo")).rows;
        combos.clear();
        combos << Json{{"id", 5}, {"code", "ZH-05"}, {"name", "衬衫螺丝套装"}, {"photo", ""}, {"status", 1}, {"comment", ""},
                       {"create_time", "2026-05-01 09:00:00"}, {"combo_names", "衬衫,螺丝"}, {"combo_count", 2}, {"qty", 3.0}};
        auto &members = server().store().collection(QStringLiteral("goods_combo_detail")).rows;
        members.clear();
        members << Json{{"combo_id", 5}, {"id", 601}, {"code", "T601"}, {"name", "衬衫"}, {"qty", 2.0}, {"spec_id", 61},
                        {"spec_name", "件"}, {"color_id", 71}, {"color_name", "红"}, {"size_id", 81}, {"size_name", "S"},
                        {"unit_rate", 1.0}, {"type", 0}}
                << Json{{"combo_id", 5}, {"id", 602}, {"code", "T602"}, {"name", "螺丝"}, {"qty", 1.0}, {"spec_id", 63},
                        {"spec_name", "个"}, {"color_id", 0}, {"color_name", ""}, {"size_id", 0}, {"size_name", ""},
                        {"unit_rate", 1.0}, {"type", 0}};
        PlatformServices::instance().registerService(m_audio);
        // The batches of 603 in the bill's warehouse.
        auto &batches = server().store().collection(QStringLiteral("stock_batch")).rows;
        batches << Json{{"goods_id", 603}, {"whse_id", 1}, {"spec_id", 65}, {"code", "A"}, {"prod_date", "2026-01-05"},
                        {"qty", 4.0}, {"price", 7.5}}
                << Json{{"goods_id", 603}, {"whse_id", 1}, {"spec_id", 65}, {"code", "B"}, {"prod_date", "2026-02-05"},
                        {"qty", 2.0}, {"price", 8.0}};
        m_wiredSheet = CartGoods::cartSheet;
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
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_audio->played.clear();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        m_bill->tp.id = 7;
        m_bill->tp.name = QStringLiteral("王五");
        m_bill->warehouse.id = 1;
        m_bill->warehouse.name = QStringLiteral("总仓");
        m_sheets = 0;
        CartGoods::cartSheet = [this](bool, CartGoods *, BM *) -> QCoro::Task<void> {
            ++m_sheets;
            co_return;
        };
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
    }

    // The pinned goods lead the list with "取消"; pinning another from its row puts it at the top
    // (the stand-in marks it), and unpinning it again takes it back among the others.
    void selectionRowsAndPinToggle() {
        BillSelectGoodsPage page(m_bill.get(), false);
        page.show();
        QTRY_VERIFY(!page.model().rows.isEmpty() && !page.model().loading);
        settle();
        QList<QWidget *> rows = page.rowWidgets();
        QVERIFY(rows.size() >= 2);
        QCOMPARE(rowTitle(rows.first()), QStringLiteral("T601衬衫"));
        QCOMPARE(rows.first()->findChild<QPushButton *>(QStringLiteral("pinAction"))->text(), QStringLiteral("取消"));
        int other = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i)->findChild<QPushButton *>(QStringLiteral("pinAction"))->text() == QStringLiteral("置顶"))
                other = i;
        QVERIFY(other > 0);
        const qint64 otherId = page.model().rows.at(other).id.value_or(0);
        testenv::wait(page.pinAction(other));
        QCOMPARE(count(QStringLiteral("base/goods/top")), 1);
        QVERIFY(page.model().isPinned(otherId));
        rows = page.rowWidgets();
        int pinnedShown = 0;
        for (QWidget *r : std::as_const(rows))
            if (r->findChild<QPushButton *>(QStringLiteral("pinAction"))->text() == QStringLiteral("取消"))
                ++pinnedShown;
        QCOMPARE(pinnedShown, 2);
        // Unpinned again: one pinned row left, and the goods is listed once.
        const int at = int(std::find_if(page.model().rows.begin(), page.model().rows.end(),
                                        [otherId](const BillGoodsData &g) { return g.id == otherId; }) -
                           page.model().rows.begin());
        testenv::wait(page.pinAction(at));
        QCOMPARE(count(QStringLiteral("base/goods/remove_top")), 1);
        QVERIFY(!page.model().isPinned(otherId));
        QCOMPARE(std::count_if(page.model().rows.begin(), page.model().rows.end(),
                               [otherId](const BillGoodsData &g) { return g.id == otherId; }),
                 1);
    }

    // "+" on a plain row counts in the footer; "保存" on an empty cart stays with the toast; the
    // side bar switch is remembered.
    void selectionPlusFooterAndSave() {
        BillSelectGoodsPage page(m_bill.get(), false);
        page.show();
        QTRY_VERIFY(!page.model().rows.isEmpty() && !page.model().loading);
        settle();
        testenv::wait(page.save());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有添加任何货品及数量，无法下单"));
        int plain = -1;
        for (int i = 0; i < page.model().rows.size(); ++i)
            if (!page.model().rows.at(i).needSelectSku(BillType::Sale, false)) {
                plain = i;
                break;
            }
        QVERIFY(plain >= 0);
        auto *editor = page.rowWidgets().at(plain)->findChild<QtyEditor *>(QStringLiteral("rowQty"));
        QTest::mouseClick(editor->plusButton(), Qt::LeftButton);
        QTRY_COMPARE(page.findChild<QLabel *>(QStringLiteral("sumQty"))->property("plain").toString(), QStringLiteral("1"));
        QCOMPARE(page.model().cart->getCartQty(page.model().rows.at(plain).id.value_or(0)), 1.0);
        // The tapped row shows its new quantity; the list keeps its rows.
        QCOMPARE(page.rowWidgets().size(), page.model().rows.size());
        QCOMPARE(page.rowWidgets().at(plain)->findChild<QtyEditor *>(QStringLiteral("rowQty"))->qty(), 1.0);
        // The page shows the redrawn row only (a row joins the shown list at the next turn of the
        // event loop), and a search of the page meets it.
        const auto shownRows = [&page] {
            int n = 0;
            for (QWidget *w : page.findChildren<QWidget *>(QRegularExpression(QStringLiteral("^goodsRow_"))))
                n += w->isVisibleTo(&page) ? 1 : 0;
            return n;
        };
        QTRY_COMPARE(shownRows(), page.model().rows.size());
        QCOMPARE(page.findChild<QWidget *>(QStringLiteral("goodsRow_%1").arg(plain)), page.rowWidgets().at(plain));
        QVERIFY(m_bill->cartGoodsList.isEmpty()); // nothing reaches the bill before "保存"
        const bool shown = page.showClass();
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("classSwitch")), Qt::LeftButton);
        // Drawn anew, the list's old rows are out of the page at once, the redrawn one with them.
        QCOMPARE(page.findChildren<QWidget *>(QRegularExpression(QStringLiteral("^goodsRow_"))).size(), page.model().rows.size());
        QTRY_COMPARE(shownRows(), page.model().rows.size());
        QCOMPARE(SpUtil::getBool(QStringLiteral("showSideClass"), true), !shown);
        QCOMPARE(page.findChild<QWidget *>(QStringLiteral("classSideBar"))->isVisibleTo(&page), !shown);
        SpUtil::putBool(QStringLiteral("showSideClass"), true);
    }

    // A list of more than a few rows is shown a few rows a turn: the first with the list, the
    // others on the loop's next turns, all of them in the end; a key on the page meets the whole
    // list at once.
    void selectionRowsShownInTurns() {
        auto &store = server().store().collection(QStringLiteral("bill_goods")).rows;
        for (int id = 640; id < 652; ++id)
            store << Json{{"id", id}, {"code", QStringLiteral("G%1").arg(id).toStdString()},
                          {"name", QStringLiteral("货品%1").arg(id).toStdString()}, {"unit_name", "个"}, {"unit_type", 0},
                          {"type", 0}, {"default_spec_id", id * 10}, {"default_spec_name", "个"}, {"price", 2.0},
                          {"spec", {{{"id", id * 10}, {"name", "个"}, {"price", 2.0}, {"discount", 1.0}, {"unit_rate", 1.0}}}}};
        const auto restore = qScopeGuard([this] {
            server().store().collection(QStringLiteral("bill_goods")).rows.removeIf([](const Json &g) {
                const int id = g.value("id", 0);
                return id >= 640 && id < 652;
            });
        });
        BillSelectGoodsPage page(m_bill.get(), false);
        page.resize(800, 700);
        page.show();
        QTRY_VERIFY(page.model().rows.size() >= 12 && !page.model().loading);
        const auto placed = [&page] {
            QList<bool> shown;
            for (QWidget *row : page.rowWidgets())
                shown << row->isVisibleTo(&page);
            return shown;
        };
        const auto allShown = [&] { return !placed().contains(false); };
        QTRY_VERIFY(allShown());
        // Drawn anew (the side bar switched): the first rows at once, the others later, in order.
        page.toggleSideClass();
        // The rows placed shown come with the posted events; the later ones wait for timers.
        QCoreApplication::sendPostedEvents();
        QList<bool> first = placed();
        QVERIFY2(first.first() && !first.last(), qPrintable(QString::number(first.count(true))));
        QVERIFY(std::is_sorted(first.begin(), first.end(), std::greater<bool>()));
        QTRY_VERIFY(allShown());
        for (QWidget *row : page.rowWidgets())
            QTRY_VERIFY(row->isVisible());
        // A key on the page while rows are still to come: every row is there for it.
        page.toggleSideClass();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!allShown());
        QTest::keyClick(&page, Qt::Key_Down);
        QCoreApplication::sendPostedEvents();
        QVERIFY(allShown());
    }

    // A scanned code narrows the list under the banner. The listener is off while anything lies
    // over the page (two at once too), and while a code is looked up: a code scanned meanwhile
    // asks nothing, and the listener is on again once the answer is in.
    void selectionScanBannerAndListener() {
        BillSelectGoodsPage page(m_bill.get(), false);
        page.show();
        QTRY_VERIFY(!page.model().rows.isEmpty() && !page.model().loading);
        settle();
        QVERIFY(page.listener()->isListening());
        testenv::wait(page.scanned(QStringLiteral("690602")));
        auto *banner = page.findChild<QPushButton *>(QStringLiteral("scanBanner"));
        QVERIFY(banner);
        QVERIFY(banner->text().startsWith(QStringLiteral("筛选：690602")));
        QCOMPARE(page.model().rows.size(), 1);
        DialogRoute *first = DialogRoute::push(new QLabel(QStringLiteral("over")), {}, &page);
        DialogRoute *second = DialogRoute::push(new QLabel(QStringLiteral("over that")), {}, &page);
        QVERIFY(!page.listener()->isListening());
        second->pop();
        QVERIFY(!page.listener()->isListening());
        first->pop();
        QVERIFY(page.listener()->isListening());

        // Goods the list does not hold yet: the code is asked of the service, which answers late.
        const auto restore = scanGoods();
        server().clearRequests();
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("bill/goods/list"), .delayMs = 300});
        page.scanned(QStringLiteral("B630"));
        QVERIFY(!page.listener()->isListening());
        testenv::wait(page.scanned(QStringLiteral("B631")));
        QVERIFY(!page.listener()->isListening());
        QTRY_VERIFY(page.listener()->isListening());
        QCOMPARE(count(QStringLiteral("bill/goods/list")), 1);
        QCOMPARE(page.model().rows.size(), 1);
        QCOMPARE(page.model().rows.first().id, qint64(630));
        QVERIFY(page.findChild<QPushButton *>(QStringLiteral("scanBanner"))->text().startsWith(QStringLiteral("筛选：B630")));
    }

    // No camera: the view says so and points to the field, which has the focus
    // and takes codes; "重新扫描" is off and nothing says the scanner is unavailable.
    void scannerWithoutCamera() {
        const auto restore = scanGoods();
        PlatformServices::instance().registerService(std::make_shared<PagesNoCamera>());
        BillScannerPage page(m_bill.get(), false);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto *hint = page.findChild<QLabel *>(QStringLiteral("scannerNoCamera"));
        QVERIFY(hint && hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("未检测到摄像头，请用扫码枪扫码或输入条码"));
        QVERIFY(!page.findChild<QLabel *>(QStringLiteral("scannerUnavailable")));
        QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("scannerRestart"))->isEnabled());
        QTRY_VERIFY(page.field()->hasFocus());
        // The same code typed three times is one row of 3, asked of the service once.
        for (int i = 0; i < 3; ++i) {
            typeCode(page, QStringLiteral("B630"));
            QTRY_VERIFY(!page.model().handling());
        }
        QTRY_VERIFY(scanRowQty(&page, 0) && scanRowQty(&page, 0)->qty() == 3.0);
        QVERIFY(!scanRowQty(&page, 1));
        QCOMPARE(count(QStringLiteral("bill/goods/list")), 1);
        QCOMPARE(m_audio->played.count(QStringLiteral("ok.wav")), 3);
        QVERIFY(page.field()->text().isEmpty());
        QTRY_VERIFY(page.field()->hasFocus());
    }

    // Codes typed while the first one's answer is late wait their turn: two rows, in order.
    void scannerQueuesCodes() {
        const auto restore = scanGoods();
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(QStringLiteral("BarcodeScannerPlugin")));
        BillScannerPage page(m_bill.get(), false);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("bill/goods/list"), .delayMs = 300});
        typeCode(page, QStringLiteral("B630"));
        typeCode(page, QStringLiteral("B630"));
        typeCode(page, QStringLiteral("B631"));
        QTRY_VERIFY(!page.model().handling());
        const auto lines = page.model().lines();
        QCOMPARE(lines.size(), 2);
        // Newest first.
        QCOMPARE(lines.at(0)->id, qint64(631));
        QCOMPARE(lines.at(1)->id, qint64(630));
        QCOMPARE(lines.at(1)->qty, 2.0);
        QCOMPARE(lines.at(0)->qty, 1.0);
    }

    // With a camera the view is shown; a frame with an EAN adds its row; closing stops it.
    void scannerCameraFrames() {
        const auto restore = scanGoods();
        auto camera = std::make_shared<PagesStillCamera>();
        PlatformServices::instance().registerService(camera);
        {
            BillScannerPage page(m_bill.get(), false);
            page.model().resumeDelayMs = 0;
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QVERIFY(page.findChild<QLabel *>(QStringLiteral("scannerView"))->isVisible());
            QVERIFY(!page.findChild<QLabel *>(QStringLiteral("scannerNoCamera")));
            QVERIFY(page.findChild<QPushButton *>(QStringLiteral("scannerRestart"))->isEnabled());
            QVERIFY(camera->calls.contains(QStringLiteral("start")));
            camera->takeFrame(pagesEanPicture(QStringLiteral("6901234567892")));
            QTRY_VERIFY(scanRowQty(&page, 0) && scanRowQty(&page, 0)->qty() == 1.0);
            QCOMPARE(page.model().lines().first()->id, qint64(632));
        }
        QVERIFY(camera->calls.contains(QStringLiteral("stop")));
    }

    // A single-code camera view over the scanner page (a serial box's "扫码") takes the code it
    // reads: the page adds nothing, and its camera goes on once the view closes.
    void scannerLeavesCodesToAViewAbove() {
        const auto restore = scanGoods();
        auto camera = std::make_shared<PagesStillCamera>();
        PlatformServices::instance().registerService(camera);
        BillScannerPage page(m_bill.get(), false);
        page.model().resumeDelayMs = 0;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(camera->running());
        QString read = QStringLiteral("<none>");
        [](QString *out) -> QCoro::Task<void> { *out = co_await scanOneCode(); }(&read);
        QTRY_VERIFY(pickPagesOpened<CameraCodePage>());
        camera->takeFrame(pagesEanPicture(QStringLiteral("6901234567892")));
        QTRY_COMPARE(read, QStringLiteral("6901234567892"));
        settle();
        QVERIFY(page.model().lines().isEmpty());
        QCOMPARE(count(QStringLiteral("bill/goods/list")), 0);
        QVERIFY(camera->running());
        QVERIFY(!camera->calls.contains(QStringLiteral("stop")));
        // The page is uncovered again: the next code is its own.
        QTRY_VERIFY(!pickPagesOpened<CameraCodePage>());
        camera->takeFrame(pagesEanPicture(QStringLiteral("6901234567892")));
        QTRY_VERIFY(scanRowQty(&page, 0) && scanRowQty(&page, 0)->qty() == 1.0);
    }

    // Closing the page while a code's answer is late: nothing breaks, the camera stops.
    void scannerClosedMidRequest() {
        const auto restore = scanGoods();
        auto fake = std::make_shared<PagesFakeScanner>();
        PlatformServices::instance().registerService(fake);
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("bill/goods/list"), .delayMs = 300});
        {
            BillScannerPage page(m_bill.get(), false);
            page.show();
            Q_EMIT fake->codeRead(QStringLiteral("B630"));
            QTRY_COMPARE(count(QStringLiteral("bill/goods/list")), 1);
        }
        QVERIFY(fake->calls.contains(QStringLiteral("stop")));
        QTest::qWait(500); // what must not come has had its time
        QVERIFY(m_bill->cartGoodsList.isEmpty());
    }

    // The combos listed; "+" counts the combo in the footer; an empty pick refuses to save.
    void comboFooterAndRefusal() {
        BillSelectComboPage page(false, m_bill.get());
        page.show();
        QTRY_VERIFY(!page.model().loading);
        testenv::wait(page.save());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有添加任何货品及数量，无法下单"));
        QCOMPARE(page.model().rows.size(), 1);
        auto *row = page.findChild<QWidget *>(QStringLiteral("comboRow_0"));
        QTest::mouseClick(row->findChild<QtyEditor *>(QStringLiteral("rowQty"))->plusButton(), Qt::LeftButton);
        QTRY_VERIFY(page.findChild<QLabel *>(QStringLiteral("comboFooter"))->text().contains(QStringLiteral("套件款数：1")));
    }

    // Leaving the combo page while its members load adds nothing to the bill and takes the
    // toast away; a second "保存" while the first runs adds the members once.
    void comboSaveLeftOrPressedTwice_data() {
        QTest::addColumn<bool>("leave");
        QTest::newRow("left midway") << true;
        QTest::newRow("pressed twice") << false;
    }
    void comboSaveLeftOrPressedTwice() {
        QFETCH(bool, leave);
        auto page = std::make_unique<BillSelectComboPage>(false, m_bill.get());
        page->show();
        QTRY_VERIFY(!page->model().loading && page->model().rows.size() == 1);
        auto *row = page->findChild<QWidget *>(QStringLiteral("comboRow_0"));
        for (int i = 0; i < (leave ? 2 : 1); ++i)
            QTest::mouseClick(row->findChild<QtyEditor *>(QStringLiteral("rowQty"))->plusButton(), Qt::LeftButton);
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/goods/combo/detail"),
                           .delayMs = 300});
        page->save();
        if (leave) {
            QTRY_COMPARE(count(QStringLiteral("base/goods/combo/detail")), 1);
            page.reset(); // back
            QTest::qWait(500); // what must not come has had its time
            QVERIFY(m_bill->cartGoodsList.isEmpty());
            QCOMPARE(m_bill->sumQty, 0.0);
            QVERIFY(!m_dialogs->current);
            return;
        }
        page->save();
        QTRY_VERIFY(m_bill->cartGoodsList.size() == 2);
        QTest::qWait(400); // lines that must not be added: a fixed wait is the check
        QCOMPARE(m_bill->cartGoodsList.size(), 2);
        QCOMPARE(count(QStringLiteral("base/goods/combo/detail")), 1);
        QCOMPARE(m_bill->sumQty, 3.0);
    }

    // A batch goods picked on "选货" opens the batch-out cart with its batches (the line is not
    // the bill's yet); the batch taken reaches the bill with "保存".
    void pickedBatchGoodsShowsBatches() {
        // A sales bill picks batches when the firm tracks batch flow.
        const std::optional<FirmDataConfig> kept = Firm::config;
        const auto restore = qScopeGuard([kept] { Firm::config = kept; });
        FirmDataConfig config = Firm::config.value_or(FirmDataConfig{});
        config.batchGoodsFlow = 1;
        Firm::config = config;
        CartGoods::cartSheet = m_wiredSheet;
        auto holder = std::make_unique<BillSelectGoodsPage>(m_bill.get(), false);
        BillSelectGoodsPage *page = holder.get();
        page->resize(800, 700);
        page->show();
        QVERIFY(QTest::qWaitForWindowActive(page));
        QTRY_VERIFY(!page->model().rows.isEmpty() && !page->model().loading);
        settle();
        int batch = -1;
        for (int i = 0; i < page->model().rows.size(); ++i)
            if (page->model().rows.at(i).id == 603)
                batch = i;
        QVERIFY(batch >= 0);
        const QList<QWidget *> rowsBefore = page->rowWidgets();
        QVERIFY(rowsBefore.size() >= 2);
        auto *editor = page->rowWidgets().at(batch)->findChild<QtyEditor *>(QStringLiteral("rowQty"));
        QTest::mouseClick(editor->plusButton(), Qt::LeftButton);
        QWidget *sheet = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (sheet = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("cartSheetPage"))));
        const auto batchCount = [sheet] {
            for (auto *l : sheet->findChildren<QLabel *>())
                if (l->text().startsWith(QStringLiteral("当前共")))
                    return l->text();
            return QString();
        };
        QTRY_COMPARE(batchCount(), QStringLiteral("当前共2个批次"));
        QtyEditor *first = nullptr;
        QTRY_VERIFY((first = sheet->findChild<QtyEditor *>(QStringLiteral("batchQty_0"))));
        QTest::mouseClick(first->plusButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->findChild<QtyEditor *>(QStringLiteral("batchQty_0")) &&
                    sheet->findChild<QtyEditor *>(QStringLiteral("batchQty_0"))->qty() == 1.0);
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("sheetClose")), Qt::LeftButton);
        QTRY_VERIFY(!DialogRoute::top() || DialogRoute::top()->isClosed());
        // Back on the list: the batch goods' row shows what the sheet took, and the other rows
        // are the ones drawn before (the sheet moved one row's quantity, not the list).
        QTRY_COMPARE(page->rowWidgets().at(batch)->findChild<QtyEditor *>(QStringLiteral("rowQty"))->qty(), 1.0);
        QCOMPARE(page->rowWidgets().size(), rowsBefore.size());
        for (int i = 0; i < rowsBefore.size(); ++i)
            if (i != batch)
                QCOMPARE(page->rowWidgets().at(i), rowsBefore.at(i));
        QTRY_COMPARE(page->findChild<QLabel *>(QStringLiteral("sumQty"))->property("plain").toString(), QStringLiteral("1"));
        testenv::wait(page->save());
        QCOMPARE(m_bill->cartGoodsList.size(), 1);
        const CartGoods *line = m_bill->cartGoodsList.first();
        QCOMPARE(line->id, qint64(603));
        QCOMPARE(line->itemList.size(), 1);
        QCOMPARE(line->itemList.first()->batchs.size(), 1);
        QCOMPARE(line->itemList.first()->batchs.first()->code, QStringLiteral("A"));
        QCOMPARE(line->itemList.first()->batchs.first()->qty(), 1.0);
    }

    // Keys typed into a row's quantity dialog are no scan: however quick, no barcode search,
    // no banner; a slow quantity redraws only its own row.
    void quantityDialogKeysNoScan_data() {
        QTest::addColumn<int>("gapMs");
        QTest::newRow("quick keys") << 10;
        QTest::newRow("slow keys") << 150;
    }
    void quantityDialogKeysNoScan() {
        QFETCH(int, gapMs);
        m_dialogs.reset(); // the real quantity dialog: the keys are typed into it
        auto holder = std::make_unique<BillSelectGoodsPage>(m_bill.get(), false);
        BillSelectGoodsPage *page = holder.get();
        page->resize(800, 700);
        page->show();
        QVERIFY(QTest::qWaitForWindowActive(page));
        QTRY_VERIFY(!page->model().rows.isEmpty() && !page->model().loading);
        settle();
        int plain = -1;
        for (int i = 0; i < page->model().rows.size(); ++i)
            if (!page->model().rows.at(i).needSelectSku(BillType::Sale, false)) {
                plain = i;
                break;
            }
        QVERIFY(plain >= 0);
        const QList<QWidget *> before = page->rowWidgets();
        server().clearRequests();
        auto *editor = before.at(plain)->findChild<QtyEditor *>(QStringLiteral("rowQty"));
        QTest::mouseClick(editor->numberButton(), Qt::LeftButton);
        QLineEdit *field = nullptr;
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("inputDialog")) &&
                    (field = DialogRoute::top()->findChild<QLineEdit *>()));
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"), Qt::NoModifier, gapMs);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QTRY_COMPARE(page->model().cart->getCartQty(page->model().rows.at(plain).id.value_or(0)), 12.0);
        for (const auto &r : server().requestsTo(QStringLiteral("bill/goods/list")))
            QVERIFY(!r.queryValue(QStringLiteral("barcode")));
        QVERIFY(!page->findChild<QPushButton *>(QStringLiteral("scanBanner")));
        QVERIFY(!m_audio->played.contains(QStringLiteral("error.wav")));
        // The other rows are the same widgets: only the typed row was redrawn.
        const QList<QWidget *> after = page->rowWidgets();
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i)
            if (i != plain)
                QCOMPARE(after.at(i), before.at(i));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }

    // With an empty field the page offers recent searches ("无" when none) and, on a sales bill,
    // the partner's recent trades; a purchase bill shows no trades block.
    void searchShortcuts_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("trades");
        QTest::newRow("sales") << qint64(4) << true;
        QTest::newRow("purchase") << qint64(1) << false;
    }
    void searchShortcuts() {
        QFETCH(qint64, type);
        QFETCH(bool, trades);
        m_bill->typeId = BillType{type};
        SpUtil::remove(QStringLiteral("SearchGoods"));
        BillSearchGoodsPage page(m_bill.get(), false);
        page.show();
        settle();
        QTRY_VERIFY(!page.model().loading);
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("recentTiles")));
        QCOMPARE(page.findChild<QWidget *>(QStringLiteral("tpTiles")) != nullptr, trades);
        QCOMPARE(count(QStringLiteral("bill/goods/tp_recent")) > 0, trades);
        if (trades)
            QCOMPARE(page.findChild<QLabel *>(QStringLiteral("tpTitle"))->text(), QStringLiteral("最近交易（王五）"));
    }

    // A long press (right click on the desktop) on a recent trade offers "置顶" and "删除" in a
    // sheet headed "你选择了：" and the goods: a pin puts the goods first, a removal takes it out.
    void tradeTileSheet() {
        m_bill->typeId = BillType::Sale;
        SpUtil::remove(QStringLiteral("tpHistoryTopGoodsIdList7"));
        SpUtil::remove(QStringLiteral("tpRecentSkipGoodsIdList7"));
        BillSearchGoodsPage page(m_bill.get(), false);
        page.show();
        settle();
        const auto tiles = [&page] {
            QStringList names;
            if (auto *box = page.findChild<QWidget *>(QStringLiteral("tpTiles")))
                for (QPushButton *b : box->findChildren<QPushButton *>())
                    if (b->isVisible())
                        names << b->objectName();
            return names;
        };
        QTRY_COMPARE(tiles(), (QStringList{QStringLiteral("tile_601"), QStringLiteral("tile_603")}));
        auto *box = page.findChild<QWidget *>(QStringLiteral("tpTiles"));
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("tile_603")), Qt::RightButton);
        QLabel *title = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (title = DialogRoute::top()->findChild<QLabel *>(QStringLiteral("tileSheetTitle"))));
        QCOMPARE(title->text(), QStringLiteral("你选择了：T603牛奶(盒)"));
        auto *sort = page.findChild<QPushButton *>(QStringLiteral("tpSort"));
        QVERIFY(sort && !sort->styleSheet().contains(WidgetTheme::primary().name()));
        const auto entry = [](int index) -> ListSheetEntry * {
            for (ListSheetEntry *e : DialogRoute::top()->findChildren<ListSheetEntry *>())
                if (e->index() == index)
                    return e;
            return nullptr;
        };
        QVERIFY(entry(0) && entry(1));
        QTest::mouseClick(entry(0), Qt::LeftButton);
        QTRY_COMPARE(tiles(), (QStringList{QStringLiteral("tile_603"), QStringLiteral("tile_601")}));
        // Held down on 601, then "删除".
        box = page.findChild<QWidget *>(QStringLiteral("tpTiles"));
        QPointer<QPushButton> held = box->findChild<QPushButton *>(QStringLiteral("tile_601"));
        QTest::mousePress(held, Qt::LeftButton);
        QTRY_VERIFY(DialogRoute::top() && (title = DialogRoute::top()->findChild<QLabel *>(QStringLiteral("tileSheetTitle"))));
        if (held)
            QTest::mouseRelease(held, Qt::LeftButton);
        QCOMPARE(title->text(), QStringLiteral("你选择了：T601衬衫(件)"));
        QVERIFY(entry(1));
        QTest::mouseClick(entry(1), Qt::LeftButton);
        QTRY_COMPARE(tiles(), QStringList{QStringLiteral("tile_603")});
        QVERIFY(m_bill->cartGoodsList.isEmpty()); // neither press picked the goods
        // Sorted by code, the sort button takes the primary colour.
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("tpSort")), Qt::LeftButton);
        QTRY_VERIFY((sort = page.findChild<QPushButton *>(QStringLiteral("tpSort"))) &&
                    sort->styleSheet().contains(WidgetTheme::primary().name()));
        SpUtil::remove(QStringLiteral("billSelectGoodsSort"));
        SpUtil::remove(QStringLiteral("tpHistoryTopGoodsIdList7"));
        SpUtil::remove(QStringLiteral("tpRecentSkipGoodsIdList7"));
    }

    // "清空" beside the recent searches asks first and empties them for good; with none it asks
    // nothing. The field has the focus and its text is chosen whole when it takes it.
    void searchRecentClear() {
        SpUtil::putObjectList(QStringLiteral("SearchGoods"),
                              {Json{{"id", 601}, {"code", "T601"}, {"name", "衬衫"}, {"unit_name", "件"}, {"default_spec_id", 61},
                                     {"default_spec_name", "件"}, {"price", 10.0}}});
        // The user may see 601: the recent list keeps it once the rights answer is in.
        auto &goods = server().store().collection(QStringLiteral("goods")).rows;
        goods << Json{{"id", 601}, {"code", "T601"}, {"name", "衬衫"}};
        const auto dropGoods = qScopeGuard([this] {
            server().store().collection(QStringLiteral("goods")).rows.removeIf(
                [](const Json &g) { return g.value("id", 0) == 601; });
        });
        BillSearchGoodsPage page(m_bill.get(), false);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("base/goods/power")).isEmpty());
        const auto recentTile = [&page] {
            auto *box = page.findChild<QWidget *>(QStringLiteral("recentTiles"));
            return box ? box->findChild<QPushButton *>(QStringLiteral("tile_601")) : nullptr;
        };
        QTRY_VERIFY(!page.model().loading && page.model().recent.size() == 1 && recentTile());
        QTRY_VERIFY(page.field()->hasFocus());
        m_dialogs->confirmAnswers = {false};
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("recentClear")), Qt::LeftButton);
        QTRY_COMPARE(m_dialogs->confirms.size(), 1);
        QCOMPARE(m_dialogs->confirms.first(), QStringLiteral("确认清空此前搜索记录?"));
        QCOMPARE(page.model().recent.size(), 1);
        m_dialogs->confirmAnswers = {true};
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("recentClear")), Qt::LeftButton);
        QTRY_VERIFY(page.model().recent.isEmpty());
        QVERIFY(!recentTile());
        QCOMPARE(SpUtil::getObjectList(QStringLiteral("SearchGoods")).value_or(QList<Json>()).size(), 0);
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("recentClear")), Qt::LeftButton);
        settle();
        QCOMPARE(m_dialogs->confirms.size(), 2);
        // Restore with nothing pinned or removed asks nothing.
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("tpRestore")), Qt::LeftButton);
        settle();
        QCOMPARE(m_dialogs->confirms.size(), 2);
        QCOMPARE(page.findChild<QPushButton *>(QStringLiteral("tpSort"))->toolTip(),
                 QStringLiteral("按货号排，注意字符串排序规则：7>11，07<11"));
        page.field()->setText(QStringLiteral("衬"));
        page.field()->clearFocus();
        page.field()->setFocus();
        QTRY_COMPARE(page.field()->selectedText(), QStringLiteral("衬"));
    }

    // A result row shows its photo and goods-type label, the price of its cart line once the
    // page's cart holds it, and pins the goods on the server from its menu ("置顶"): the name
    // and "置顶成功！" on success, no success toast on failure.
    void searchResultRowsAndPin() {
        const auto cleanup = scanGoods();
        for (Json &g : server().store().collection(QStringLiteral("bill_goods")).rows) {
            if (g.value("id", 0) == 630) {
                g["photo"] = "p630.jpg";
                g["price"] = 3.0; // the list's price; the cart line prices the spec at 2
            }
            if (g.value("id", 0) == 631)
                g["type"] = 1;
        }
        BillSearchGoodsPage page(m_bill.get(), false);
        page.resize(800, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY(!page.model().loading);
        QTest::keyClicks(page.field(), QStringLiteral("G63"));
        QTRY_VERIFY(!page.model().loading && page.model().rows.size() == 3 && page.findChild<QWidget *>(QStringLiteral("resultRow_2")));
        const auto rowOf = [&page](qint64 id) -> QWidget * {
            for (int i = 0; i < page.model().rows.size(); ++i)
                if (page.model().rows.at(i).id == id)
                    return page.findChild<QWidget *>(QStringLiteral("resultRow_%1").arg(i));
            return nullptr;
        };
        const auto labelled = [](QWidget *row, const QString &text) {
            for (auto *l : row->findChildren<QLabel *>())
                if (l->text() == text)
                    return true;
            return false;
        };
        QVERIFY(rowOf(630)->findChild<QWidget *>(QStringLiteral("rowPhoto")));
        QVERIFY(!rowOf(631)->findChild<QWidget *>(QStringLiteral("rowPhoto")));
        QVERIFY(labelled(rowOf(631), goodsTypeTip(1)));
        QVERIFY(!labelled(rowOf(630), goodsTypeTip(1)));
        QCOMPARE(rowOf(630)->findChild<QLabel *>(QStringLiteral("rowPrice"))->text(), QStringLiteral("单价：3"));
        QTest::mouseClick(rowOf(630)->findChild<QtyEditor *>(QStringLiteral("rowQty"))->plusButton(), Qt::LeftButton);
        QTRY_COMPARE(page.model().cart->getCartQty(630), 1.0);
        QTRY_COMPARE(rowOf(630)->findChild<QLabel *>(QStringLiteral("rowPrice"))->text(), QStringLiteral("单价：2"));

        auto pin = [&rowOf](qint64 id) {
            QAction *action = rowOf(id)->findChild<QAction *>(QStringLiteral("pinTop"));
            QVERIFY(action && rowOf(id)->actions().contains(action));
            action->trigger();
        };
        pin(631);
        QTRY_COMPARE(count(QStringLiteral("base/goods/top")), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods/top")).last().queryValue(QStringLiteral("id")),
                 std::optional<QString>(QStringLiteral("631")));
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("货品631置顶成功！")));
        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("base/goods/top")});
        m_dialogs->toasts.clear();
        pin(632);
        QTRY_COMPARE(count(QStringLiteral("base/goods/top")), 2);
        settle();
        for (const QString &t : std::as_const(m_dialogs->toasts))
            QVERIFY(!t.endsWith(QStringLiteral("置顶成功！")));
        server().clearFaults();
    }

    // "新增" on the search page: the goods made in the goods editor (a unit picked from its
    // list, a name typed, saved) is found on page 1 of the search, joins the page's cart through
    // its sheet, and the footer counts it.
    void searchAddGoodsJoinsTheCart() {
        const auto frame = appFrame();
        auto &units = server().store().collection(QStringLiteral("unit")).rows;
        units << Json{{"id", 1}, {"name", "个"}, {"unit_type", 0}, {"dual_name", ""}, {"default_spec_id", 101},
                      {"spec_list", {{{"id", 101}, {"name", "个"}, {"unit_rate", 1}, {"sort_id", 1}}}}};
        const auto dropMade = qScopeGuard([this] {
            server().store().collection(QStringLiteral("unit")).rows.clear();
            server().store().collection(QStringLiteral("goods_info")).rows.clear();
            server().store().collection(QStringLiteral("bill_goods")).rows.removeIf(
                [](const Json &g) { return g.value("name", std::string()) == "Glass cup"; });
        });
        CartGoods::cartSheet = m_wiredSheet;
        BillSearchGoodsPage page(m_bill.get(), false);
        page.resize(800, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY(!page.model().loading);
        QTest::keyClicks(page.field(), QStringLiteral("cup"));
        QLabel *found = nullptr;
        QTRY_VERIFY(count(QStringLiteral("bill/goods/list")) == 1 && !page.model().loading &&
                    (found = page.findChild<QLabel *>(QStringLiteral("resultCount"))) &&
                    found->text() == QStringLiteral("没找到输入相关的货品"));

        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("addGoods")), Qt::LeftButton);
        GoodsEditPage *editor = nullptr;
        QTRY_VERIFY((editor = pickPagesOpened<GoodsEditPage>()) && editor->loaded());
        auto *unitRow = editor->findChild<ClickItem *>(QStringLiteral("unitRow"));
        QVERIFY(unitRow);
        editor->scrollArea()->ensureWidgetVisible(unitRow);
        QTest::mouseClick(unitRow->findChild<ExIconButton *>(QStringLiteral("valueButton")), Qt::LeftButton);
        QWidget *unitPage = nullptr;
        QTRY_VERIFY2(DialogRoute::top() && (unitPage = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("selectUnitPage"))) &&
                    unitPage->findChild<QWidget *>(QStringLiteral("unitRow0")),
                     qPrintable(QStringLiteral("top %1 units asked %2 toasts %3").arg(DialogRoute::top() != nullptr).arg(count(QStringLiteral("base/unit/list"))).arg(m_dialogs->toasts.join('|'))));
        QTest::mouseClick(unitPage->findChild<QWidget *>(QStringLiteral("unitRow0"))->findChild<ExIconButton *>(QStringLiteral("unitName")),
                          Qt::LeftButton);
        QTRY_COMPARE(editor->model()->selectUnit.id, std::optional<qint64>(1));
        QLineEdit *name = nullptr;
        QTRY_VERIFY([&] {
            for (ItemEditor *e : editor->findChildren<ItemEditor *>())
                for (QLabel *l : e->findChildren<QLabel *>())
                    if (l->text() == QStringLiteral("品名") && e->isVisibleTo(editor))
                        name = e->editor()->lineEdit();
            return name != nullptr;
        }());
        editor->scrollArea()->ensureWidgetVisible(name);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Glass cup"));
        QTest::mouseClick(editor->findChild<ExIconButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
        QTRY_VERIFY2(!pickPagesOpened<GoodsEditPage>(), qPrintable(m_dialogs->toasts.join('|')));
        const auto &made = server().store().collection(QStringLiteral("goods_info")).rows;
        QCOMPARE(made.size(), 1);
        const qint64 madeId = made.first().value("id", 0);

        // Page 1 of the same search again, now with the new goods, and its sheet over the page.
        QTRY_COMPARE(count(QStringLiteral("bill/goods/list")), 2);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/list")).last().queryValue(QStringLiteral("page")),
                 std::optional<QString>(QStringLiteral("1")));
        QWidget *sheet = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (sheet = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("cartSheetPage"))));
        QCOMPARE(page.model().rows.size(), 1);
        QCOMPARE(page.model().rows.first().id, std::optional<qint64>(madeId));
        QVERIFY(std::any_of(page.model().cart->cartGoodsList.cbegin(), page.model().cart->cartGoodsList.cend(),
                            [madeId](const CartGoods *l) { return l->id == madeId; }));
        QtyEditor *qty = nullptr;
        QTRY_VERIFY((qty = sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))));
        QTest::mouseClick(qty->plusButton(), Qt::LeftButton);
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("sheetClose")), Qt::LeftButton);
        QTRY_VERIFY(!DialogRoute::top() || DialogRoute::top()->isClosed());
        QCOMPARE(page.model().cart->getCartQty(madeId), 1.0);
        QTRY_VERIFY(page.findChild<QLabel *>(QStringLiteral("searchFooter"))->text().startsWith(QStringLiteral("数量：1 ")));
        QVERIFY(m_bill->cartGoodsList.isEmpty()); // the bill takes it with "保存"
    }

    // The partner's orders as cards; nothing chosen refuses to save; the bill toggle fills.
    void importCardsToggleAndSave() {
        seedOrder();
        ImportBillPage page(m_bill.get(), false);
        page.show();
        QTRY_VERIFY(!page.model().loading && page.model().noMore);
        settle();
        page.save();
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("请勾选或者添加明细，再保存处理"));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("partnerName"))->text(), QStringLiteral("王五"));
        QVERIFY(page.findChild<SuperRichText *>(QStringLiteral("partnerTotals"))->plainText().startsWith(QStringLiteral("历史交易")));
        QCOMPARE(page.model().list.size(), 1);
        auto *card = page.findChild<QWidget *>(QStringLiteral("billCard_0"));
        QVERIFY(card);
        QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("billToggle")), Qt::LeftButton);
        // What is still outstanding: 10 − 6 ÷ 2.
        QTRY_COMPARE(page.model().list.first().row.first().detail.first().orderQty, 7.0);
    }

    // An order's card: the type's tile; per row and per detail what was ordered, what arrived
    // or is chosen and what is outstanding, with a mark once nothing is; a batch's code and
    // production day.
    void importCardLines() {
        auto &bills = server().store().collection(QStringLiteral("bill_info")).rows;
        bills.clear();
        bills << Json{{"id", 802}, {"type_id", 6}, {"code", "XD-802"}, {"tp_id", 7}, {"cash_money", 0.0},
                      {"rows", {{{"id", 1}, {"goods_id", 601}, {"goods_name", "衬衫"}, {"goods_code", "T601"},
                                 {"goods_unit_name", "件"}, {"qty", 16.0}, {"cart_total", 160.0},
                                 {"details", {{{"spec_id", 62}, {"spec_name", "箱"}, {"color_id", 71}, {"color_name", "红"},
                                               {"size_id", 81}, {"unit_rate", 2.0}, {"qty", 5.0}, {"arrive_qty", 4.0},
                                               {"price", 10.0}},
                                              {{"spec_id", 61}, {"spec_name", "件"}, {"unit_rate", 1.0}, {"qty", 6.0},
                                               {"price", 10.0},
                                               {"batchs", {{{"code", "B7"}, {"prod_date", "2026-02-03"}, {"qty", 6.0}}}}}}}}}}};
        ImportBillPage page(m_bill.get(), false);
        page.resize(800, 700);
        page.show();
        QTRY_VERIFY(!page.model().loading && page.model().noMore && page.findChild<QWidget *>(QStringLiteral("billCard_0")));
        auto *card = page.findChild<QWidget *>(QStringLiteral("billCard_0"));
        QVERIFY(card->findChild<BillTypeCard *>());
        const auto text = [&page](const char *name) {
            auto *c = page.findChild<QWidget *>(QStringLiteral("billCard_0"));
            QLabel *l = c ? c->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
            if (auto *rich = qobject_cast<SuperRichText *>(l))
                return rich->plainText();
            return l ? l->text() : QStringLiteral("<none>");
        };
        // What stands out: the parts taken so far, in the highlight colour.
        const auto marked = [&page](const char *name) {
            auto *c = page.findChild<QWidget *>(QStringLiteral("billCard_0"));
            auto *l = c ? c->findChild<SuperRichText *>(QString::fromLatin1(name)) : nullptr;
            QStringList out;
            if (l)
                for (const TextSpanPart &span : l->spans())
                    if (span.marked && span.style && span.style->color == WidgetTheme::highlight())
                        out << span.text;
            return out.join(QLatin1Char('|'));
        };
        QVERIFY(text("billArrive").contains(QStringLiteral(" - 已到货 4 = 未到货：")));
        QCOMPARE(marked("billArrive"), QStringLiteral("已到货 4"));
        QCOMPARE(marked("rowArrive"), QStringLiteral("4"));
        QCOMPARE(marked("detailArrive_0"), QStringLiteral("2"));
        QCOMPARE(text("rowArrive"), QStringLiteral("16 - 4 = 12  件"));
        QCOMPARE(text("detailArrive_0"), QStringLiteral("5 - 2 = 3"));
        QCOMPARE(text("detailArrive_1"), QStringLiteral("6 - 0 = 6"));
        QCOMPARE(text("detail1Batch"), QStringLiteral("批号：B7"));
        QVERIFY(text("detail1ProdDate").startsWith(QStringLiteral("生产日：")));
        QVERIFY(text("detail1ProdDate").contains(QStringLiteral("2026")));
        QCOMPARE(text("rowChosen"), QStringLiteral("数量：0"));
        QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("billToggle")), Qt::LeftButton);
        QTRY_COMPARE(text("rowArrive"), QStringLiteral("16 - 16 = 0  件 ✓"));
        QCOMPARE(text("detailArrive_0"), QStringLiteral("5 - 5 = 0"));
        QCOMPARE(text("rowChosen"), QStringLiteral("数量：12"));
    }

    // A detail's quantity typed in its dialog takes no sign; the search field searches once
    // typing pauses, and Enter on the same text sends nothing more.
    void importUnsignedDetailAndSearchPause() {
        seedOrder();
        m_dialogs.reset(); // the real quantity dialog: the keys are typed into it
        ImportBillPage page(m_bill.get(), false);
        page.resize(800, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY(!page.model().loading && page.model().noMore && page.findChild<QtyEditor *>(QStringLiteral("detailQty_0")));
        QTest::mouseClick(page.findChild<QtyEditor *>(QStringLiteral("detailQty_0"))->numberButton(), Qt::LeftButton);
        QLineEdit *field = nullptr;
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("inputDialog")) &&
                    (field = DialogRoute::top()->findChild<QLineEdit *>()));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("-3"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(page.model().list.first().row.first().detail.first().orderQty, 3.0);

        const int asked = count(QStringLiteral("bill/rebuy/import"));
        QLineEdit *search = page.findChild<SearchEditor *>(QStringLiteral("importSearch"))->editor()->lineEdit();
        QTest::keyClicks(search, QStringLiteral("T601"));
        QTRY_COMPARE(count(QStringLiteral("bill/rebuy/import")), asked + 1);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/rebuy/import")).last().queryValue(QStringLiteral("q")),
                 std::optional<QString>(QStringLiteral("T601")));
        QTRY_VERIFY(!page.model().loading);
        QTest::keyClick(search, Qt::Key_Return);
        QTest::qWait(SearchEditor::kDelayMs + 100); // past the delay: a second search that must not go has had its time
        QCOMPARE(count(QStringLiteral("bill/rebuy/import")), asked + 1);
    }

    // With "选择服务型商品" on, the button under the list adds a service goods: it opens the
    // service goods page through the route table, not the placeholder.
    void serviceAddOpensItsPage() {
        const auto frame = appFrame();
        QVERIFY(Firm::moduleListLoaded());
        BillSelectGoodsPage page(m_bill.get(), false);
        page.show();
        QTRY_VERIFY(!page.model().loading);
        settle();
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("serviceButton")), Qt::LeftButton);
        QTRY_VERIFY(page.model().goodsType.has_value() && !page.model().loading);
        QPushButton *add = nullptr;
        QTRY_VERIFY((add = page.findChild<QPushButton *>(QStringLiteral("addGoods"))) &&
                    add->text() == QStringLiteral("添加服务型商品"));
        QTest::mouseClick(add, Qt::LeftButton);
        ServiceGoodsInfoPage *shown = nullptr;
        QTRY_VERIFY((shown = qobject_cast<ServiceGoodsInfoPage *>(Routes::navigator()->currentWidget())));
        QCOMPARE(shown->titleLabel()->text(), QStringLiteral("添加服务型商品"));
        // Filled as the user does (a name, the unit from its list) and saved: the list asks its
        // first page again and shows the new service goods.
        auto &units = server().store().collection(QStringLiteral("unit")).rows;
        units << Json{{"id", 1}, {"name", "次"}, {"unit_type", 0}, {"dual_name", ""}, {"default_spec_id", 101},
                      {"spec_list", {{{"id", 101}, {"name", "次"}, {"unit_rate", 1}, {"sort_id", 1}}}}};
        const auto dropMade = qScopeGuard([this] {
            server().store().collection(QStringLiteral("unit")).rows.clear();
            server().store().collection(QStringLiteral("goods_info")).rows.clear();
            server().store().collection(QStringLiteral("bill_goods")).rows.removeIf(
                [](const Json &g) { return g.value("name", std::string()) == "Repair"; });
        });
        QTRY_VERIFY(shown->loaded());
        auto *unitRow = shown->findChild<ClickItem *>(QStringLiteral("unitRow"));
        QVERIFY(unitRow);
        shown->scrollArea()->ensureWidgetVisible(unitRow);
        QTest::mouseClick(unitRow->findChild<ExIconButton *>(QStringLiteral("valueButton")), Qt::LeftButton);
        QWidget *unitPage = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (unitPage = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("selectUnitPage"))) &&
                    unitPage->findChild<QWidget *>(QStringLiteral("unitRow0")));
        QTest::mouseClick(unitPage->findChild<QWidget *>(QStringLiteral("unitRow0"))->findChild<ExIconButton *>(QStringLiteral("unitName")),
                          Qt::LeftButton);
        QTRY_COMPARE(shown->model()->selectUnit.id, std::optional<qint64>(1));
        QLineEdit *name = shown->findChild<ItemEditor *>(QStringLiteral("nameEditor"))->editor()->lineEdit();
        shown->scrollArea()->ensureWidgetVisible(name);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Repair"));
        const int lists = count(QStringLiteral("bill/goods/list"));
        QTest::mouseClick(shown->findChild<ExIconButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
        QTRY_VERIFY2(!qobject_cast<ServiceGoodsInfoPage *>(Routes::navigator()->currentWidget()),
                     qPrintable(m_dialogs->toasts.join('|')));
        const auto &made = server().store().collection(QStringLiteral("goods_info")).rows;
        QCOMPARE(made.size(), 1);
        const qint64 madeId = made.first().value("id", 0);
        QTRY_VERIFY(count(QStringLiteral("bill/goods/list")) == lists + 1 && !page.model().loading);
        const standin::Request asked = server().requestsTo(QStringLiteral("bill/goods/list")).last();
        QCOMPARE(asked.queryValue(QStringLiteral("page")), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(asked.queryValue(QStringLiteral("goods_type")), std::optional<QString>(QStringLiteral("1")));
        QTRY_VERIFY(std::any_of(page.model().rows.cbegin(), page.model().rows.cend(),
                                [madeId](const BillGoodsData &g) { return g.id == madeId; }));
        QTRY_VERIFY(std::any_of(page.rowWidgets().cbegin(), page.rowWidgets().cend(),
                                [](QWidget *r) { return rowTitle(r).contains(QStringLiteral("Repair")); }));
    }

    // A tap on the tab already chosen neither reloads nor empties; the other tab lists past bills.
    void importTabs() {
        ImportBillPage page(m_bill.get(), false);
        page.show();
        QTRY_VERIFY(!page.model().loading && page.model().noMore);
        const int asked = count(QStringLiteral("bill/rebuy/import"));
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("tab_0")), Qt::LeftButton);
        settle();
        QCOMPARE(count(QStringLiteral("bill/rebuy/import")), asked);
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("tab_1")), Qt::LeftButton);
        QTRY_COMPARE(count(QStringLiteral("bill/rebuy/import")), asked + 1);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/rebuy/import")).last().queryValue(QStringLiteral("type_id")),
                 std::optional<QString>(QStringLiteral("4")));
        QVERIFY(page.findChild<QPushButton *>(QStringLiteral("tab_1"))->isChecked());
    }
};

ERP_WIDGET_TEST_MAIN(TstBillGoodsPickPages)

#include "tst_bill_goods_pick_pages.moc"

} // namespace tst_bill_goods_pick_pages
