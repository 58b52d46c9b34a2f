// labels: gui integration
// The goods-picking pages on screen against the stand-in: the selection rows with their pins,
// the pin toggled from the row, the footer after a "+", the empty-cart refusal; the scanner page
// on this machine and on a fake camera; combos and their footer; the search's empty shortcuts;
// the import page's cards, toggles and refusal.
#include "widget_test_main.h"
#include "model/bill_model.h"
#include "model/core_wiring.h"
#include "model/firm.h"
#include "forms/form_routes.h"
#include "forms/form_routes_list.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "pages/bill/info/service_goods_info_page.h"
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
#include "util/sp_util.h"
#include "util/firm_format.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace tst_bill_goods_pick_pages {

using Json = nlohmann::ordered_json;

namespace {
class PagesFakeScanner : public BarcodeScannerService {
public:
    QStringList calls;
    void start() override { calls << QStringLiteral("start"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void resume() override { calls << QStringLiteral("resume"); }
    void stop() override { calls << QStringLiteral("stop"); }
};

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

    standin::Server &server() { return m_standin->server(); }
    int count(const QString &path) { return int(server().requestsTo(path).size()); }
    static void settle() {
        for (int i = 0; i < 20; ++i)
            QTest::qWait(5);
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
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_audio->played.clear();
        m_bill.reset(BM::newBill());
        m_bill->typeId = 4;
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
            if (!page.model().rows.at(i).needSelectSku(4, false)) {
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
        QVERIFY(m_bill->cartGoodsList.isEmpty()); // nothing reaches the bill before "保存"
        const bool shown = page.showClass();
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("classSwitch")), Qt::LeftButton);
        QCOMPARE(SpUtil::getBool(QStringLiteral("showSideClass"), true), !shown);
        QCOMPARE(page.findChild<QWidget *>(QStringLiteral("classSideBar"))->isVisibleTo(&page), !shown);
        SpUtil::putBool(QStringLiteral("showSideClass"), true);
    }

    // A scanned code narrows the list under the banner; while a sheet lies over the page the
    // listener is off, and on again after.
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
        page.didPushNext();
        QVERIFY(!page.listener()->isListening());
        page.didPopNext();
        QVERIFY(page.listener()->isListening());
    }

    // Without a camera scanner the page says so; with one, a code read three times is one line
    // of quantity 3, and the page stops the camera when it goes.
    void scannerUnavailableAndFake() {
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(QStringLiteral("BarcodeScannerPlugin")));
        {
            BillScannerPage page(m_bill.get(), false);
            page.show();
            auto *text = page.findChild<QLabel *>(QStringLiteral("scannerUnavailable"));
            QVERIFY(text && text->isVisibleTo(&page));
            QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("scannerRestart"))->isEnabled());
        }
        auto &store = server().store().collection(QStringLiteral("bill_goods")).rows;
        store << Json{{"id", 630}, {"code", "G630"}, {"name", "货品630"}, {"barcode", "B630"}, {"unit_name", "个"},
                      {"unit_type", 0}, {"type", 0}, {"default_spec_id", 6300}, {"default_spec_name", "个"}, {"price", 2.0},
                      {"spec", {{{"id", 6300}, {"name", "个"}, {"price", 2.0}, {"discount", 1.0}, {"unit_rate", 1.0}}}}};
        auto fake = std::make_shared<PagesFakeScanner>();
        PlatformServices::instance().registerService(fake);
        {
            BillScannerPage page(m_bill.get(), false);
            page.model().resumeDelayMs = 0;
            page.show();
            QVERIFY(!page.findChild<QLabel *>(QStringLiteral("scannerUnavailable")));
            for (int i = 0; i < 3; ++i) {
                Q_EMIT fake->codeRead(QStringLiteral("B630"));
                QTRY_VERIFY(fake->calls.count(QStringLiteral("resume")) == i + 1);
            }
            QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("scanRow_0")) &&
                        page.findChild<QWidget *>(QStringLiteral("scanRow_0"))->findChild<QtyEditor *>(QStringLiteral("rowQty"))->qty() == 3.0);
            QCOMPARE(count(QStringLiteral("bill/goods/list")), 1);
            QVERIFY(!page.findChild<QWidget *>(QStringLiteral("scanRow_1")));
            QCOMPARE(page.findChild<QWidget *>(QStringLiteral("scanRow_0"))->findChild<QtyEditor *>(QStringLiteral("rowQty"))->qty(), 3.0);
            QCOMPARE(m_audio->played.count(QStringLiteral("ok.wav")), 3);
        }
        store.removeLast();
        QVERIFY(fake->calls.contains(QStringLiteral("stop")));
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(fake->key()));
    }

    // The combos listed; "+" counts the combo in the footer; an empty pick refuses to save.
    void comboFooterAndRefusal() {
        BillSelectComboPage page(false, m_bill.get());
        page.show();
        QTRY_VERIFY(!page.model().loading);
        testenv::wait(page.save());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有添加任何货品及数量，无法下单"));
        if (page.model().rows.isEmpty())
            QSKIP("no combos in the stand-in's store");
        auto *row = page.findChild<QWidget *>(QStringLiteral("comboRow_0"));
        QTest::mouseClick(row->findChild<QtyEditor *>(QStringLiteral("rowQty"))->plusButton(), Qt::LeftButton);
        QTRY_VERIFY(page.findChild<QLabel *>(QStringLiteral("comboFooter"))->text().contains(QStringLiteral("套件款数：1")));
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
        m_bill->typeId = type;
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

    // The partner's orders as cards; nothing chosen refuses to save; the bill toggle fills.
    void importCardsToggleAndSave() {
        ImportBillPage page(m_bill.get(), false);
        page.show();
        QTRY_VERIFY(!page.model().loading && page.model().noMore);
        settle();
        page.save();
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("请勾选或者添加明细，再保存处理"));
        QVERIFY(page.findChild<QLabel *>(QStringLiteral("partnerTotals"))->text().startsWith(QStringLiteral("王五\n历史交易")));
        if (page.model().list.isEmpty()) {
            QVERIFY(page.findChild<QLabel *>(QStringLiteral("emptyText")));
            return;
        }
        auto *card = page.findChild<QWidget *>(QStringLiteral("billCard_0"));
        QVERIFY(card);
        QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("billToggle")), Qt::LeftButton);
        QTRY_VERIFY(page.model().list.first().orderQty != 0 || page.model().list.first().qty == 0);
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
