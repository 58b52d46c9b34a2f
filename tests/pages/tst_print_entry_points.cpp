// labels: gui integration
// Where the compact bill screens send a print, with the real page factory and the stand-in:
// the goods-bill bar, a receipt, the expense and account bodies, the ship page, the save-result
// panel and the bill list's long press open the bill print page on their bill; batch print
// opens it on the list's ticked bills (nothing ticked only tells); "打印标签" opens the label
// print page with one entry per SKU. End to end, a bill and its labels reach a scripted
// Bluetooth printer from those pages, through the printer scan page. The page keeps no dangling
// bill when its opener's bill goes.
#include "widget_test_main.h"
#include "entity/other/remembered_printer.h"
#include "nav/bill_pages.h"
#include "fake_bluetooth_printer.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/print/mobile_printer.h"
#include "model/print/print_bill_pdf.h"
#include "model/print/print_jobs.h"
#include "model/print/print_model.h"
#include "pages/bill/info/bill_action_bar.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "pages/bill/info/bill_receipt_info.h"
#include "pages/bill/page/bill_list_page.h"
#include "pages/bill/page/bill_money_bodies.h"
#include "pages/bill/section/bill_send_page.h"
#include "pages/print/print_bill_form.h"
#include "pages/print/print_bill_page.h"
#include "pages/print/print_label_form.h"
#include "pages/print/print_label_page.h"
#include "pages/print/print_scan_page.h"
#include "platform/services.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_label_routes.h"
#include "standin_print_routes.h"
#include "standin_store.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace tst_print_entry_points {

using Json = nlohmann::ordered_json;
using BillPageActions::BarButton;
using BillPageActions::SheetEntry;

namespace {
template <class Page> Page *entryOpened()
{
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    for (DialogRoute *r : DialogRoute::stack())
        if (auto *p = r->findChild<Page *>())
            return p;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = top->findChild<Page *>(); p && p->isVisible())
            return p;
    return nullptr;
}

template <class Page> Page *entryInStack()
{
    for (DialogRoute *r : DialogRoute::stack())
        if (auto *p = r->findChild<Page *>())
            return p;
    return nullptr;
}

void entryCloseAll()
{
    for (int i = 0; i < 10 && !DialogRoute::stack().isEmpty(); ++i) {
        DialogRoute::stack().last()->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

void entryAddLine(BM *bill, qint64 id, const QString &name, std::initializer_list<qint64> specs)
{
    auto *l = new CartGoods(bill);
    l->id = id;
    l->autoId = id;
    l->name = name;
    l->code = QStringLiteral("G%1").arg(id);
    for (qint64 spec : specs) {
        auto sku = std::make_shared<GoodsSku>(l);
        sku->idMap[SkuKey::spec] = spec;
        sku->nameMap[SkuKey::spec] = QStringLiteral("规格%1").arg(spec);
        sku->cartPrice = 6.5;
        sku->setQty(2);
        l->itemList.append(sku);
    }
    bill->cartGoodsList.append(l);
}

BluetoothPrinterDevice entryDevice(int type = 1) { return {QStringLiteral("BT-80"), QStringLiteral("00:11:22:33:44:66"), type}; }
} // namespace

class TstPrintEntryPoints : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeBluetoothPrinter> m_fake;
    std::unique_ptr<BM> m_bill;
    std::unique_ptr<BillHeadProvider> m_head;
    std::unique_ptr<BillBodyProvider> m_body;
    std::unique_ptr<BillFooterProvider> m_footer;

    standin::Server &server() { return m_standin->server(); }
    QList<qint64> loggedBills()
    {
        QList<qint64> ids;
        for (const auto &r : server().requestsTo(QStringLiteral("bill/action/log")))
            ids << r.json()["bill_id"].get<qint64>();
        return ids;
    }
    // A posted sales bill 1 with two goods lines, three SKUs; in the store too, for the list.
    void postedSale(qint64 type = 4)
    {
        m_bill->typeId = BillType{type};
        m_bill->id = 1;
        m_bill->status = 1;
        m_bill->code = QStringLiteral("XS-1");
        TpData tp;
        tp.id = 7;
        tp.name = QStringLiteral("五金店");
        m_bill->tp = tp;
        if (type <= 6) {
            entryAddLine(m_bill.get(), 601, QStringLiteral("Cola 500ml"), {1});
            entryAddLine(m_bill.get(), 602, QStringLiteral("衬衫"), {1});
        }
    }
    PrintBillPage *printPageOpened()
    {
        PrintBillPage *page = nullptr;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((page = entryOpened<PrintBillPage>()), 3000);
        }();
        if (!page) {
            QStringList shown;
            for (WindowFrame *w : FormRoutes::windows())
                shown << (w->page() ? QString::fromLatin1(w->page()->metaObject()->className()) : QStringLiteral("-"));
            for (DialogRoute *r : DialogRoute::stack())
                shown << QStringLiteral("route:") + r->objectName();
            qWarning("windows: %s; tips: %s; toasts: %s", qPrintable(shown.join(u',')),
                     qPrintable(m_dialogs->tips.join(u'|')), qPrintable(m_dialogs->toasts.join(u'|')));
        }
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_frame = std::make_unique<widgettest::Frame>(QSize(1000, 900));
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installPrintRoutes(server());
        standin::installLabelRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillListRoutes(server());
        standin::installGoodsListRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        PrintFontSource::loaded = [] { return true; };
        PrintFontSource::families = [] { return QStringList{}; };
    }
    void cleanupTestCase()
    {
        PrintFontSource::reset();
        PrintModel::reset();
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
        m_frame.reset();
    }
    void init()
    {
        PrintModel::reset();
        resetPageTypes();
        FirmData record;
        record.firmId = 1001;
        record.viewCostPrice = true;
        record.modifyTemplate = true;
        Firm::signIn(record);
        for (qint64 type : {4, 14, 15, 17}) {
            BillConfigData c;
            c.typeId = BillType{type};
            c.typeName = QStringLiteral("单据%1").arg(type);
            c.statusName = QStringLiteral("草稿,过账");
            c.rawStatusName = c.statusName;
            Firm::billConfigList.insert(type, c);
        }
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        firmFormat() = FirmFormat{};
        ENV::isDesktop = true;
        server().store().collection(standin::kPrtTemplateStore).rows.clear();
        standin::seedBillTemplates(server(), 4, false);
        server().store().collection(standin::kLabelTemplateStore).rows.clear();
        standin::seedLabelTemplate(server());
        auto &rows = server().store().collection(QStringLiteral("bill_info")).rows;
        rows.clear();
        for (int i = 1; i <= 3; ++i)
            rows << Json{{"id", i},         {"type_id", 4},   {"code", QStringLiteral("XS-%1").arg(i).toStdString()},
                         {"date", "2026-12-16"}, {"status", 1}, {"owner_id", 2001},
                         {"print_count", 0}, {"subject", Json::array()}, {"rows", Json::array()}};
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_fake = std::make_shared<testenv::FakeBluetoothPrinter>();
        PlatformServices::instance().registerService(m_fake);
        MobilePrinter::inst().reset();
        for (const char *k : {"receiptPrinter", "LabelPrinter", "LabelTemplateId", "receiptPrintMode", "labelPrintMode"})
            SpUtil::remove(QString::fromLatin1(k));
        printjob::pauseHook = [](int) -> QCoro::Task<void> { co_return; };
        m_bill.reset(BM::newBill());
        m_head = std::make_unique<BillHeadProvider>();
        m_body = std::make_unique<BillBodyProvider>();
        m_footer = std::make_unique<BillFooterProvider>();
    }
    void cleanup()
    {
        entryCloseAll();
        printjob::pauseHook = nullptr;
        MobilePrinter::inst().reset();
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(m_fake->key()));
        m_fake.reset();
        m_dialogs.reset();
        m_bill.reset();
    }

    // Each compact screen's "打印" opens the bill print page on its own bill, never the desktop form.
    void printOpensTheBillPrintPage_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("goods-bill bar") << QStringLiteral("bar");
        QTest::newRow("receipt") << QStringLiteral("receipt");
        QTest::newRow("expense") << QStringLiteral("expense");
        QTest::newRow("account") << QStringLiteral("account");
        QTest::newRow("ship page") << QStringLiteral("ship");
        QTest::newRow("save-result panel") << QStringLiteral("result");
    }
    void printOpensTheBillPrintPage()
    {
        QFETCH(QString, screen);
        const qint64 type = screen == QLatin1String("receipt")   ? 14
                            : screen == QLatin1String("expense") ? 15
                            : screen == QLatin1String("account") ? 17
                                                                 : 4;
        postedSale(type);
        std::unique_ptr<QWidget> host;
        QPushButton *print = nullptr;
        if (screen == QLatin1String("bar")) {
            auto *page = new BillNormalInfo(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
            host.reset(page);
            print = page->actionBar()->button(BarButton::Print);
        } else if (screen == QLatin1String("receipt")) {
            auto *page = new BillReceiptInfo(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
            host.reset(page);
            print = page->button(BillPageActions::ReceiptButton::Print);
        } else if (screen == QLatin1String("expense") || screen == QLatin1String("account")) {
            auto line = std::make_shared<SubjectItem>();
            line->code = QStringLiteral("640301");
            line->name = QStringLiteral("房租");
            line->money = 50;
            (type == 15 ? m_bill->expenses : m_bill->account).itemList << line;
            BillBodyArgs args;
            args.bill = m_bill.get();
            args.head = m_head.get();
            args.body = m_body.get();
            args.footer = m_footer.get();
            QWidget *body = type == 15 ? static_cast<QWidget *>(new BillExpenseInfo(args))
                                       : static_cast<QWidget *>(new BillAccountInfo(args));
            host.reset(body);
            print = body->findChild<QPushButton *>(QStringLiteral("printBill"));
        } else if (screen == QLatin1String("ship")) {
            auto *page = new BillSendPage(m_bill.get());
            host.reset(page);
            print = page->printButton();
        } else {
            auto *page = new BillOkButtonList(m_bill.get(), m_head.get(), m_body.get(), m_footer.get());
            host.reset(page);
            print = page->button(BillPageActions::OkButton::Print);
        }
        host->resize(420, 700);
        host->show();
        QVERIFY2(print, qPrintable(screen));
        print->click();
        PrintBillPage *opened = printPageOpened();
        QVERIFY(opened);
        QVERIFY(!opened->model()->batch());
        QCOMPARE(opened->model()->billModel(), m_bill.get());
        QVERIFY(!entryOpened<PrintBillForm>());
        // The opening screen stays.
        QVERIFY(host->isVisible());
        entryCloseAll();
    }

    // The list's long press "打印" loads the row's bill into a bill of the page's own.
    void listLongPressPrints()
    {
        BillListPage list;
        list.show();
        QTRY_VERIFY(!list.model()->billList.isEmpty());
        const BillListData row = list.model()->billList.first();
        m_dialogs->choiceAnswers = {std::nullopt};
        // The sheet's entries are the row type's; answer with the index of "打印".
        auto pressed = list.doBillLongPress(row, 0);
        QTRY_COMPARE(m_dialogs->choices.size(), 1);
        Q_UNUSED(pressed)
        const int at = int(m_dialogs->choices.first().buttons.indexOf(QStringLiteral("打印")));
        QVERIFY(at >= 0);
        m_dialogs->choiceAnswers = {at};
        auto again = list.doBillLongPress(row, 0);
        PrintBillPage *opened = printPageOpened();
        QVERIFY(opened);
        QVERIFY(!opened->model()->batch());
        QVERIFY(opened->model()->billModel());
        QCOMPARE(opened->model()->billModel()->id, row.id.value_or(0));
        QVERIFY(!entryOpened<PrintBillForm>());
        entryCloseAll();
        QTRY_VERIFY(again.isReady());
    }

    // "批量\n打印": two ticked bills in the page's batch, no placeholder; nothing ticked only tells.
    void listBatchPrint()
    {
        BillListPage list;
        list.show();
        QTRY_VERIFY(list.model()->billList.size() >= 2);
        list.model()->multiSelect = true;
        testenv::wait(list.batchPrint());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("请先勾选单据")));
        QVERIFY(!entryOpened<PrintBillPage>());
        list.model()->setSelect(0, true);
        list.model()->setSelect(1, true);
        auto *press = list.findChild<QPushButton *>(QStringLiteral("batchPrint"));
        QVERIFY(press);
        press->click();
        PrintBillPage *opened = printPageOpened();
        QVERIFY(opened);
        QVERIFY(opened->model()->batch());
        QTRY_COMPARE(opened->model()->previews().size(), 2);
        QVERIFY(!entryOpened<PlaceholderForm>());
        entryCloseAll();
    }

    // The sheet's "打印标签" opens the label print page with one entry per SKU; the waiting
    // message goes once the label template is in.
    void labelsOpenTheLabelPrintPage()
    {
        postedSale();
        BillNormalInfo page(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
        page.show();
        auto run = page.actionBar()->runEntry(SheetEntry::Labels);
        PrintLabelPage *opened = nullptr;
        QTRY_VERIFY((opened = entryOpened<PrintLabelPage>()));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("正在构建标签数据，请稍后")));
        QVERIFY(!entryOpened<PrintLabelForm>());
        QTRY_COMPARE(opened->model()->labelTemplate().name, QStringLiteral("货品标签"));
        QCOMPARE(opened->model()->goodsCount(), 2);
        QVERIFY(!m_dialogs->current);
        entryCloseAll();
        QTRY_VERIFY(run.isReady());
    }

    // End to end: the bar's "打印", "选择\n打印机", a classic device connected on the scan page,
    // "立即\n打印": one receipt job of the bill and its one log.
    void receiptReachesTheBluetoothPrinter()
    {
        postedSale();
        BillNormalInfo info(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
        info.show();
        info.actionBar()->button(BarButton::Print)->click();
        PrintBillPage *page = printPageOpened();
        QVERIFY(page);
        QTRY_VERIFY(!page->model()->previews().isEmpty() && !page->model()->previews().first()->pages.isEmpty());
        QTRY_COMPARE(page->printButton()->text(), QStringLiteral("选择\n打印机"));
        page->printButton()->click();
        PrintScanPage *scan = nullptr;
        QTRY_VERIFY((scan = entryInStack<PrintScanPage>()));
        testenv::wait(scan->scanBluetoothPrintList());
        m_fake->found({entryDevice()});
        QPushButton *connect = nullptr;
        QTRY_VERIFY((connect = scan->bodyWidget()->findChild<QPushButton *>(QStringLiteral("connectDevice"))));
        connect->click();
        m_fake->setConnected(true);
        QTRY_VERIFY(!entryInStack<PrintScanPage>());
        QTRY_COMPARE(page->printButton()->text(), QStringLiteral("立即\n打印"));
        server().clearRequests();
        page->printButton()->click();
        QTRY_COMPARE(m_fake->jobs.size(), 1);
        QCOMPARE(m_fake->jobs.first().kind, QStringLiteral("receipt"));
        QVERIFY(!m_fake->jobs.first().lines.isEmpty());
        QTRY_COMPARE(loggedBills(), QList<qint64>{1});
    }

    // The same for the labels, on the label print page.
    void labelsReachTheBluetoothPrinter()
    {
        postedSale();
        BillNormalInfo info(m_head.get(), m_body.get(), m_footer.get(), m_bill.get());
        info.show();
        auto run = info.actionBar()->runEntry(SheetEntry::Labels);
        PrintLabelPage *page = nullptr;
        QTRY_VERIFY((page = entryOpened<PrintLabelPage>()));
        QTRY_VERIFY(page->cardCount() > 0);
        QTRY_VERIFY(page->printButton());
        page->printButton()->click();
        PrintScanPage *scan = nullptr;
        QTRY_VERIFY((scan = entryInStack<PrintScanPage>()));
        testenv::wait(scan->scanBluetoothPrintList());
        m_fake->found({entryDevice(3)});
        QPushButton *connect = nullptr;
        QTRY_VERIFY((connect = scan->bodyWidget()->findChild<QPushButton *>(QStringLiteral("connectDevice"))));
        connect->click();
        m_fake->setConnected(true);
        QTRY_VERIFY(!entryInStack<PrintScanPage>());
        QTRY_VERIFY(MobilePrinter::inst().connected);
        QTRY_VERIFY(page->printButton()->isEnabled());
        page->printButton()->click();
        QTRY_VERIFY2(m_fake->jobs.size() == 1, qPrintable(m_dialogs->tips.join(u'|') + QStringLiteral(" / ") +
                                                         m_dialogs->toasts.join(u'|') + QStringLiteral(" / ") +
                                                         m_dialogs->confirms.join(u'|')));
        QCOMPARE(m_fake->jobs.first().kind, QStringLiteral("label"));
        entryCloseAll();
        QTRY_VERIFY(run.isReady());
    }

    // The opener's bill goes while the page is open: no read of it afterwards, the page closes
    // with the tips of a missing bill; a paper change or "分享pdf" then does nothing.
    void openersBillGoes()
    {
        postedSale();
        auto opening = BillPages::factory().openPrintBillPage(m_bill.get(), nullptr);
        PrintBillPage *page = printPageOpened();
        QVERIFY(page);
        QTRY_VERIFY(page->model()->currentTemplate());
        QPointer<PrintBillPage> held(page);
        PrintBillPageModel *model = page->model();
        m_bill.reset();
        testenv::wait(model->applyPageConfig(&PAGE_TYPES()[1]));
        if (held)
            testenv::wait(held->sharePdf());
        QTRY_VERIFY(!held);
        QTRY_VERIFY(m_dialogs->tips.contains(QStringLiteral("单据为空, 无法加载....")));
        QTRY_VERIFY(opening.isReady());
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintEntryPoints)
#include "tst_print_entry_points.moc"
} // namespace tst_print_entry_points
