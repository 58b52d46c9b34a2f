// labels: gui integration
// The bill print page's model against the stand-in: the batch loaded five bills at a time (and
// never twice at once, nor a bill whose rows are built), the tab kept when the template count
// changes, a template's page settings in its paper row, the print button and count texts, the
// connect counter, the receipt job of the loaded bills with its log after the hand-over, the
// partly loaded batch question, page settings saved on the service only with the right,
// sharing from the loaded bills and the e-mail of one bill; the newest tab's template printed
// when an older one answers late; command-mode receipts of a framed goods table lined up on
// the 58 and 80 mm rolls, read back from the printer's bytes.
#include "fake_bluetooth_printer.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/print/mobile_printer.h"
#include "model/print/print_bill_page_model.h"
#include "model/print/print_model.h"
#include "model/print_table_fixture.h"
#include "model/print/printer_bytes.h"
#include "model/receipt_grid_lines.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_fixture.h"
#include "standin_print_routes.h"
#include "standin_store.h"
#include "test_env.h"
#include "util/env.h"
#include "util/sp_util.h"
#include "widget_test_main.h"
#include "util/widgets_to_image.h"

#include <QCoroTimer>
#include <QScopeGuard>
#include <QImage>
#include <QtTest>

namespace tst_print_bill_page {

using Json = nlohmann::ordered_json;

class TstPrintBillPage : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeBluetoothPrinter> m_fake;
    QList<int> m_pauses;

    standin::Server &server() { return m_standin->server(); }
    int requests(const char *path) { return int(server().requestsTo(QString::fromLatin1(path)).size()); }
    QList<int> printPages() {
        QList<int> pages;
        for (const auto &r : server().requestsTo(QStringLiteral("bill/batch_print")))
            pages << r.queryValue(QStringLiteral("prt_page")).value_or(QString()).toInt();
        return pages;
    }
    QList<qint64> loggedBills() {
        QList<qint64> ids;
        for (const auto &r : server().requestsTo(QStringLiteral("bill/action/log")))
            ids << r.json()["bill_id"].get<qint64>();
        return ids;
    }
    void seedBills(int count, qint64 firstType = 4) {
        auto &rows = server().store().collection(QStringLiteral("bill_info")).rows;
        rows.clear();
        for (int i = 1; i <= count; ++i)
            rows << Json{{"id", i},
                         {"type_id", i == 1 ? firstType : qint64(4)},
                         {"code", QStringLiteral("XS-%1").arg(i).toStdString()},
                         {"date", "2026-12-16"},
                         {"status", 1},
                         {"owner_id", 2001},
                         {"print_count", i == 1 ? 3 : 0},
                         {"subject", Json::array()},
                         {"rows", Json::array()}};
    }
    // A bill list of `count` rows with the first `ticked` of them ticked.
    std::unique_ptr<BillListModel> tickedList(int count, int ticked) {
        auto list = std::make_unique<BillListModel>();
        for (int i = 1; i <= count; ++i) {
            BillListData row;
            row.id = i;
            row.typeId = BillType::Sale;
            list->billList << row;
        }
        list->multiSelect = true;
        for (int i = 0; i < ticked; ++i)
            list->setSelect(i, true);
        return list;
    }
    // A model opened on the list with its first template loaded.
    std::unique_ptr<PrintBillPageModel> opened(BM *bill, BillListModel *list) {
        auto m = std::make_unique<PrintBillPageModel>(bill, list);
        [&] { QVERIFY(testenv::wait(m->open())); }();
        testenv::wait(m->loadTemplateList());
        return m;
    }

private Q_SLOTS:
    void initTestCase() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installPrintRoutes(server());
        standin::installBillListRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installBillGoodsRoutes(server());
        PrintFontSource::loaded = [] { return true; };
        PrintFontSource::families = [] { return QStringList{}; };
    }
    void cleanupTestCase() {
        PrintFontSource::reset();
        PrintModel::reset();
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        PrintModel::reset();
        resetPageTypes();
        FirmData record;
        record.firmId = 1001;
        record.modifyTemplate = true;
        Firm::signIn(record);
        BillConfigData sales;
        sales.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(4, sales);
        BillConfigData back;
        back.typeName = QStringLiteral("销售退货单");
        Firm::billConfigList.insert(5, back);
        m_standin->signIn();
        for (standin::Account &a : server().accounts())
            a.firm["admin"] = true;
        server().store().collection(standin::kPrtTemplateStore).rows.clear();
        standin::seedBillTemplates(server(), 4, false);
        seedBills(12);
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_fake = std::make_shared<testenv::FakeBluetoothPrinter>();
        PlatformServices::instance().registerService(m_fake);
        MobilePrinter::inst().reset();
        SpUtil::remove(QStringLiteral("receiptPrinter"));
        m_pauses.clear();
        printjob::pauseHook = [this](int ms) -> QCoro::Task<void> {
            m_pauses << ms;
            co_return;
        };
    }
    void cleanup() {
        printjob::pauseHook = nullptr;
        MobilePrinter::inst().reset();
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(m_fake->key()));
        m_fake.reset();
        m_dialogs.reset();
    }

    void openingWithoutBill_data() {
        QTest::addColumn<bool>("batch");
        QTest::newRow("no bill model") << false;
        QTest::newRow("batch without ticked rows") << true;
    }
    void openingWithoutBill() {
        QFETCH(bool, batch);
        auto list = tickedList(3, 0);
        PrintBillPageModel m(nullptr, batch ? list.get() : nullptr);
        QVERIFY(!testenv::wait(m.open()));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("单据为空, 无法加载....")});
        QCOMPARE(requests("other/template/prt/list"), 0);
    }

    void batchPaging_data() {
        QTest::addColumn<int>("bills");
        QTest::addColumn<QList<int>>("shownAfterEachPage");
        QTest::newRow("12 bills: 5, 5, 2") << 12 << QList<int>{5, 10, 12};
        QTest::newRow("exactly 5: one more empty page") << 5 << QList<int>{5, 5};
    }
    void batchPaging() {
        QFETCH(int, bills);
        QFETCH(QList<int>, shownAfterEachPage);
        seedBills(bills);
        auto list = tickedList(bills, bills);
        auto m = opened(nullptr, list.get());
        QList<int> shown{int(m->previews().size())};
        while (!m->allLoaded() && shown.size() < 6) {
            QVERIFY(testenv::wait(m->loadMore()));
            shown << int(m->previews().size());
        }
        QCOMPARE(shown, shownAfterEachPage);
        QList<int> pages;
        for (int i = 1; i <= shownAfterEachPage.size(); ++i)
            pages << i;
        QCOMPARE(printPages(), pages);
        QVERIFY(!testenv::wait(m->loadMore()));
        QCOMPARE(printPages().size(), pages.size());
        QCOMPARE(m->previews().first()->id, qint64(1));
        QCOMPARE(m->previews().last()->id, qint64(bills));
    }

    void batchLoadRules() {
        auto list = tickedList(12, 12);
        auto m = opened(nullptr, list.get());
        QCOMPARE(requests("bill/info"), 5);
        // Two pages asked at once: only one request.
        auto first = m->loadPrintData(false);
        QVERIFY(m->loading());
        QVERIFY(!testenv::wait(m->loadMore()));
        testenv::wait(std::move(first));
        QCOMPARE(printPages(), (QList<int>{1, 2}));
        // A bill whose rows are built is not loaded again.
        PrintModel::instance().billRowMap[std::optional<qint64>(11)] = {};
        server().clearRequests();
        testenv::wait(m->loadMore());
        QCOMPARE(requests("bill/info"), 1);
        QCOMPARE(m->previews().size(), 12);
        // A template change starts again from the first page.
        server().clearRequests();
        testenv::wait(m->refreshTemplateDetail(1));
        QCOMPARE(printPages(), QList<int>{1});
        QCOMPARE(m->previews().size(), 5);
        QVERIFY(!m->allLoaded());
    }

    // A tab picked while a batch page loads (the first, or the second after scrolling) starts
    // the batch again from its first page with the new template; the older load drops its bills.
    void tabChangeDuringABatchLoad_data() {
        QTest::addColumn<bool>("scrolled");
        QTest::newRow("while page 1 loads") << false;
        QTest::newRow("while page 2 loads") << true;
    }
    void tabChangeDuringABatchLoad() {
        QFETCH(bool, scrolled);
        auto list = tickedList(12, 12);
        auto m = opened(nullptr, list.get());
        QCOMPARE(m->previews().size(), 5);
        standin::Fault slow;
        slow.kind = standin::Fault::Kind::Stall;
        slow.path = QStringLiteral("bill/batch_print");
        slow.delayMs = 300;
        server().addFault(slow);
        // The print font comes late, so every preview build waits for it.
        bool fontIn = false;
        PrintFontSource::loaded = [&fontIn] { return fontIn; };
        PrintFontSource::loadBuiltin = [&fontIn]() -> QCoro::Task<void> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(40));
            fontIn = true;
        };
        auto running = scrolled ? m->loadPrintData(false) : m->refreshTemplateDetail(0);
        QTest::qWait(50); // the first load is under way
        server().clearRequests();
        testenv::wait(m->refreshTemplateDetail(1));
        testenv::wait(std::move(running));
        QTest::qWait(400); // the font load that was started has ended
        PrintFontSource::loaded = [] { return true; };
        PrintFontSource::loadBuiltin = nullptr;
        QCOMPARE(m->tabIndex(), 1);
        QCOMPARE(m->currentTemplate()->id, m->templateList().at(1).id);
        QCOMPARE(PrintModel::instance().currentTemplate().id, m->templateList().at(1).id);
        QCOMPARE(printPages().value(0), 1);
        QCOMPARE(m->pageNo(), 2);
        QVERIFY(!m->loading());
        QCOMPARE(m->previews().size(), 5);
        for (int i = 0; i < 5; ++i) {
            const auto &p = m->previews().at(i);
            QCOMPARE(p->id, qint64(i + 1));
            QVERIFY(!p->pages.isEmpty());
            const auto rows = PrintModel::instance().billRowMap.find(std::optional<qint64>(p->id));
            QVERIFY(rows != PrintModel::instance().billRowMap.end() && !rows->second.isEmpty());
        }
    }

    // Tab 1, then tab 2 at once, tab 1's template answering 400 ms late: the page ends on tab
    // 2's template and the receipt prints it.
    void latestTabWins() {
        auto &stored = server().store().collection(standin::kPrtTemplateStore).rows;
        stored[1]["row"][0]["field"][0]["value"] = "第二张模板";
        seedBills(1);
        auto list = tickedList(1, 1);
        auto m = opened(nullptr, list.get());
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("other/template/prt/detail"), .delayMs = 400});
        auto first = m->refreshTemplateDetail(0);
        auto second = m->refreshTemplateDetail(1);
        testenv::wait(std::move(second));
        testenv::wait(std::move(first));
        QCOMPARE(m->tabIndex(), 1);
        QCOMPARE(m->currentTemplate()->id, m->templateList().at(1).id);
        QCOMPARE(PrintModel::instance().currentTemplate().id, m->templateList().at(1).id);
        MobilePrinter::inst().connected = true;
        QVERIFY(testenv::wait(m->printData()).sent);
        QCOMPARE(m_fake->jobs.size(), 1);
        QString printed;
        for (const Json &l : m_fake->jobs.first().lines)
            printed += QString::fromStdString(l.dump());
        QVERIFY2(printed.contains(QStringLiteral("第二张模板")), qPrintable(printed));
        QVERIFY(!printed.contains(QStringLiteral("谢谢惠顾")));
    }

    // A bill of the desktop's own bill model printed in command mode from a template with a
    // framed goods table: whatever the print font's width factor, every table line the printer
    // gets is as wide as its top border, each wall stands in one column, and nothing passes the
    // roll's columns.
    void commandModeLinesUp_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("printerColumns");
        QTest::addColumn<double>("scale");
        for (const double scale : {1.2, 1.0}) {
            QTest::addRow("58 mm, factor %.1f", scale) << 0 << 32 << scale;
            QTest::addRow("80 mm, factor %.1f", scale) << 1 << 48 << scale;
        }
    }
    void commandModeLinesUp() {
        QFETCH(int, tab);
        QFETCH(int, printerColumns);
        QFETCH(double, scale);
        using namespace printfixture;
        // The desktop's width factor (this host runs the desktop layout).
        const double kept = PrintSettings::englishCharScale;
        const bool desktop = ENV::isDesktop;
        const auto restore = qScopeGuard([kept, desktop] {
            PrintSettings::englishCharScale = kept;
            ENV::isDesktop = desktop;
        });
        ENV::isDesktop = true;
        PrintSettings::englishCharScale = scale;
        const auto table = tableRow({goodsCol(QStringLiteral("name"), QStringLiteral("名称")),
                                     goodsCol(QStringLiteral("code"), QStringLiteral("编码")),
                                     goodsCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty")),
                                     goodsCol(QStringLiteral("price"), QStringLiteral("单价"), QStringLiteral("price")),
                                     goodsCol(QStringLiteral("total"), QStringLiteral("金额"), QStringLiteral("total"))},
                                    0, 3, false);
        const std::optional<Json> row = PrtTemplateDataRowToJson(*table->templateRow);
        QVERIFY(row);
        for (Json &t : server().store().collection(standin::kPrtTemplateStore).rows)
            t["row"].push_back(*row);
        BM *bill = BM::newBill(this);
        const auto drop = qScopeGuard([bill] { delete bill; });
        bill->typeId = BillType::Sale;
        const char *names[] = {"Cola 500ml", "衬衫"};
        for (int i = 0; i < 2; ++i) {
            auto *line = new CartGoods(bill);
            line->id = 601 + i;
            line->name = QString::fromUtf8(names[i]);
            line->code = QStringLiteral("XS-000%1").arg(i + 1);
            line->qty = 12;
            line->defPrice = 6.5;
            line->total = 78;
            bill->cartGoodsList.append(line);
        }
        auto m = opened(bill, nullptr);
        if (tab != 0)
            testenv::wait(m->refreshTemplateDetail(tab));
        QCOMPARE(m->tabIndex(), tab);
        QCOMPARE(m->previews().size(), 1);
        MobilePrinter::inst().connected = true;
        QVERIFY(testenv::wait(m->printData()).sent);
        QCOMPARE(m_fake->jobs.size(), 1);
        const PrinterBytes bytes = encodeReceiptJob(m_fake->jobs.first().config, m_fake->jobs.first().lines);
        QVERIFY(bytes.error.isEmpty());
        QList<receiptgrid::GridLine> lines;
        for (const receiptgrid::GridLine &l : receiptgrid::gridLines(bytes.bytes)) {
            QVERIFY2(l.columns <= printerColumns, qPrintable(QString::number(l.columns)));
            if (l.inTable)
                lines << l;
        }
        QVERIFY(lines.size() >= 4);
        QList<int> walls;
        for (const receiptgrid::GridLine &l : lines) {
            QCOMPARE(l.columns, lines.first().columns);
            if (l.walls.isEmpty())
                continue;
            if (walls.isEmpty())
                walls = l.walls;
            QCOMPARE(l.walls, walls);
        }
        QVERIFY(walls.size() >= 2);
    }

    void tabIndexAfter_data() {
        QTest::addColumn<int>("old");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("want");
        QTest::newRow("kept") << 1 << 3 << 1;
        QTest::newRow("gone: first") << 2 << 2 << 0;
        QTest::newRow("last one left") << 0 << 1 << 0;
    }
    void tabIndexAfter() {
        QFETCH(int, old);
        QFETCH(int, count);
        QFETCH(int, want);
        QCOMPARE(PrintBillPageModel::tabIndexAfter(old, count), want);
    }

    void templateMenu() {
        BM *bill = BM::newBill(this);
        bill->typeId = BillType::Sale;
        auto m = opened(bill, nullptr);
        QCOMPARE(m->templateList().size(), 2);
        testenv::wait(m->refreshTemplateDetail(1));
        QCOMPARE(m->tabIndex(), 1);
        QVERIFY(testenv::wait(m->topTemplate()));
        QCOMPARE(int(server().requestsTo(QStringLiteral("other/template/prt/top")).size()), 1);
        QCOMPARE(m->tabIndex(), 0);
        // Deleting asks first; a refusal deletes nothing.
        QVERIFY(!testenv::wait(m->deleteTemplate()));
        QCOMPARE(m_dialogs->confirms.size(), 1);
        m_dialogs->confirmAnswers = {true};
        QVERIFY(testenv::wait(m->deleteTemplate()));
        QCOMPARE(m->templateList().size(), 1);
        QCOMPARE(m->tabIndex(), 0);
        // The last template stays.
        server().clearRequests();
        QVERIFY(!testenv::wait(m->deleteTemplate()));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("不能删除全部打印模板")));
        QCOMPARE(int(server().requestsTo(QStringLiteral("other/template/prt/list")).size()), 0);
        delete bill;
    }

    void pageTypeWrite() {
        PrintPageType &row = PAGE_TYPES()[4];
        row.mRight = 33;
        PrtTemplateData t;
        t.pageType = 4;
        t.pageDiv = 0;
        t.printType = 1;
        t.landscape = true;
        t.pageNo = 2;
        t.marginLeft = 12;
        PrintBillPageModel::writePageType(t, row);
        QCOMPARE(row.pageDiv, 1);
        QCOMPARE(row.printType, 1);
        QVERIFY(row.landscape);
        QCOMPARE(row.pageNo, 2);
        QCOMPARE(row.mLeft, 12.0);
        QCOMPARE(row.mRight, 33.0); // a margin the template lacks stays
        // The shared row keeps it for the next screen.
        QCOMPARE(PAGE_TYPES()[4].mLeft, 12.0);
    }

    void buttonTexts_data() {
        QTest::addColumn<int>("state"); // 0 none, 1 connecting, 2 connected
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("printer");
        QTest::newRow("none") << 0 << QStringLiteral("选择\n打印机") << QString();
        QTest::newRow("connecting") << 1 << QStringLiteral("正在\n连接...") << QStringLiteral("正在连接");
        QTest::newRow("connected") << 2 << QStringLiteral("立即\n打印") << QStringLiteral("小票机");
    }
    void buttonTexts() {
        QFETCH(int, state);
        QFETCH(QString, button);
        QFETCH(QString, printer);
        MobilePrinter &p = MobilePrinter::inst();
        if (state > 0)
            p.bluetoothDevice = BluetoothPrinterDevice{QStringLiteral("小票机"), QStringLiteral("00:11"), 1};
        p.connecting = state == 1;
        p.connected = state == 2;
        BM *bill = BM::newBill(this);
        PrintBillPageModel m(bill, nullptr);
        QCOMPARE(m.printButtonText(), button);
        QCOMPARE(m.printerName(), printer);
        delete bill;
    }

    void printCountLine_data() {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("want");
        QTest::newRow("printed before") << false << 3 << QStringLiteral("已打印 3 次");
        QTest::newRow("never printed") << false << 0 << QString();
        QTest::newRow("batch") << true << 3 << QString();
    }
    void printCountLine() {
        QFETCH(bool, batch);
        QFETCH(int, count);
        QFETCH(QString, want);
        BM *bill = BM::newBill(this);
        bill->printCount = count;
        auto list = tickedList(2, 1);
        PrintBillPageModel m(bill, batch ? list.get() : nullptr);
        QCOMPARE(m.printCountText(), want);
        delete bill;
    }

    void countFromService() {
        BM *bill = BM::newBill(this);
        QVERIFY(testenv::wait(bill->loadBillInfo(1, BillType::Sale)));
        PrintBillPageModel m(bill, nullptr);
        QCOMPARE(m.printCountText(), QStringLiteral("已打印 3 次"));
        // Printing does not change the line.
        MobilePrinter::inst().connected = true;
        QVERIFY(testenv::wait(m.open()));
        testenv::wait(m.loadTemplateList());
        MobilePrinter::inst().connected = true;
        MobilePrinter::inst().connecting = false;
        QVERIFY(testenv::wait(m.printData()).sent);
        QCOMPARE(m.printCountText(), QStringLiteral("已打印 3 次"));
        delete bill;
    }

    void connectCounter() {
        BM *bill = BM::newBill(this);
        PrintBillPageModel m(bill, nullptr);
        MobilePrinter::inst().connecting = true;
        using T = PrintBillPageModel::PrintTap;
        QList<T> taps;
        for (int i = 0; i < 3; ++i)
            taps << m.tapPrint();
        QCOMPARE(taps, (QList<T>{T::Toast, T::FailDialog, T::Toast}));
        MobilePrinter::inst().connecting = false;
        QCOMPARE(m.tapPrint(), T::Search);
        MobilePrinter::inst().connected = true;
        QCOMPARE(m.tapPrint(), T::Print);
        delete bill;
    }

    void receiptJobAfterHandOver() {
        auto list = tickedList(3, 3);
        seedBills(3);
        auto m = opened(nullptr, list.get());
        QCOMPARE(m->previews().size(), 3);
        MobilePrinter::inst().connected = true;
        server().clearRequests();
        const auto result = testenv::wait(m->printData());
        QVERIFY(result.sent);
        QCOMPARE(m_fake->jobs.size(), 1);
        QStringList kinds;
        for (const Json &l : m_fake->jobs.first().lines)
            if (l["type"] != "text")
                kinds << QString::fromStdString(l["type"].get<std::string>());
        QCOMPARE(kinds.count(QStringLiteral("line")), 3);
        QCOMPARE(kinds.count(QStringLiteral("cutPaper")), 2);
        QCOMPARE(kinds.last(), QStringLiteral("line"));
        QTRY_COMPARE(loggedBills(), (QList<qint64>{1, 2, 3}));
    }

    void handOverFails() {
        auto list = tickedList(3, 3);
        seedBills(3);
        auto m = opened(nullptr, list.get());
        MobilePrinter::inst().connected = true;
        m_fake->nextOutcome = PrintOutcome::failure(QStringLiteral("打印机已断开"));
        server().clearRequests();
        const auto result = testenv::wait(m->printData());
        QVERIFY(!result.sent);
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("打印机已断开")});
        QTest::qWait(50); // a log that must not come has had its time
        QVERIFY(loggedBills().isEmpty());
    }

    void partlyLoadedBatchAsks() {
        auto list = tickedList(12, 12);
        auto m = opened(nullptr, list.get());
        MobilePrinter::inst().connected = true;
        m_dialogs->confirmAnswers = {true};
        const auto result = testenv::wait(m->printData());
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(m_dialogs->confirms.first().contains(QStringLiteral("【12】")));
        QVERIFY(m_dialogs->confirms.first().contains(QStringLiteral("当前 5 张")));
        QCOMPARE(result.logged.size(), 5);
    }

    void graphicModeCapturesFromData() {
        auto list = tickedList(2, 2);
        seedBills(2);
        auto m = opened(nullptr, list.get());
        m->settings.printMode = 1;
        m->settings.pixelRatio = 2;
        MobilePrinter::inst().connected = true;
        const auto result = testenv::wait(m->printData());
        QVERIFY(result.sent);
        int images = 0;
        for (const auto &l : result.lines)
            if (l.type == QLatin1String("image")) {
                ++images;
                QCOMPARE(int(l.width), int(PrintModel::instance().maxImageWidth.value_or(0)));
            }
        QCOMPARE(images, 2);
    }

    // Graphic mode, the second bill's picture empty: it printed nothing and is not logged.
    void onlyPrintedBillsAreLogged() {
        auto list = tickedList(2, 2);
        seedBills(2);
        auto m = opened(nullptr, list.get());
        m->settings.printMode = 1;
        m->settings.pixelRatio = 2;
        m->previews().at(1)->capture->detach();
        MobilePrinter::inst().connected = true;
        server().clearRequests();
        const auto result = testenv::wait(m->printData());
        QVERIFY(result.sent);
        QCOMPARE(result.logged, QList<qint64>{1});
        QTest::qWait(50); // a log that must not come: a fixed wait is the check
        QCOMPARE(loggedBills(), QList<qint64>{1});
    }

    void pageConfigNeedsTheRight_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("puts");
        QTest::newRow("with the right") << true << 1;
        QTest::newRow("without") << false << 0;
    }
    void pageConfigNeedsTheRight() {
        QFETCH(bool, right);
        QFETCH(int, puts);
        Firm::data.modifyTemplate = right;
        BM *bill = BM::newBill(this);
        bill->typeId = BillType::Sale;
        auto m = opened(bill, nullptr);
        QVERIFY(m->currentTemplate());
        PrintPageType *row = &PAGE_TYPES()[1];
        row->mLeft = 10;
        server().clearRequests();
        testenv::wait(m->applyPageConfig(row));
        QTRY_COMPARE(requests("other/template/prt/update"), puts);
        QCOMPARE(m->currentTemplate()->pageType, qint64(1));
        QCOMPARE(m->currentTemplate()->marginLeft.value_or(0), 10.0);
        QCOMPARE(m->currPageType(), row);
        // The job's left margin follows the page settings.
        QCOMPARE(m->jobRequest().templateMarginLeft.value_or(0), 10.0);
        delete bill;
    }

    void sharing() {
        seedBills(3, 5);
        auto list = tickedList(3, 3);
        auto m = opened(nullptr, list.get());
        QCOMPARE(m->previews().size(), 3);
        const auto merged = testenv::wait(m->shareImage(1));
        QVERIFY(merged);
        const QImage picture = QImage::fromData(*merged);
        const QSizeF one = m->previews().first()->size();
        QVERIFY(picture.height() > 3 * int(one.height()));
        // The PDF is of the bill the model holds (the last loaded), the e-mail of the first shown.
        QCOMPARE(m->pdfFileName(), QStringLiteral("销售单.pdf"));
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        const auto mail = testenv::wait(m->emailParts(1));
        QVERIFY(mail);
        QCOMPARE(mail->subject, QStringLiteral("销售退货单"));
        QCOMPARE(QImage::fromData(mail->picture).height(), int(std::ceil(one.height())));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("当前只能处理当前一张单据的数据")});
    }

    void singleBillEmail() {
        BM *bill = BM::newBill(this);
        bill->typeId = BillType::Sale;
        bill->tp.email = QStringLiteral("kehu@example.cn");
        auto m = opened(bill, nullptr);
        const auto mail = testenv::wait(m->emailParts(1));
        QVERIFY(mail);
        QCOMPARE(mail->to, QStringLiteral("kehu@example.cn"));
        QCOMPARE(mail->subject, QStringLiteral("销售单"));
        QVERIFY(m_dialogs->tips.isEmpty());
        delete bill;
    }

    void bluetoothOffShowsToastLater() {
        SpUtil::putObject(QStringLiteral("receiptPrinter"),
                          BluetoothPrinterDevice{QStringLiteral("小票机"), QStringLiteral("00:11"), 1}.toJson());
        BM *bill = BM::newBill(this);
        PrintBillPageModel m(bill, nullptr);
        QVERIFY(testenv::wait(m.open()));
        QVERIFY(m.followingBluetooth());
        QVERIFY(MobilePrinter::inst().connecting);
        m_fake->setConnected(true);
        QVERIFY(MobilePrinter::inst().connected);
        m_fake->setAdapter(false);
        QVERIFY(!MobilePrinter::inst().connected);
        QTRY_COMPARE(m_pauses, QList<int>{2000});
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("蓝牙没有打开")));
        testenv::wait(m.close());
        QCOMPARE(m_fake->disconnects, 1);
        delete bill;
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintBillPage)

#include "tst_print_bill_page.moc"

} // namespace tst_print_bill_page
