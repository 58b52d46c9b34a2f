// The longest stall of the window's thread while long work runs, measured by a UI-thread timer
// that records the longest gap between its ticks. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_ui_stalls
//   QT_QPA_PLATFORM=offscreen build/release/bin/bench_ui_stalls
// The works driven here directly, at the sizes of the figures they are known by:
// 1. the report print window over a grid of 10,000 rows and 20 columns, opened until its
//    document is laid out, the preview's PDF written and its shown pages drawn: the first
//    opening of the run and a later one;
// 2. an 80 mm receipt of 500 and of 2,000 goods lines in picture mode: the preview sheet drawn at the
//    printer's dots in bands, as a print press does; and the same receipt painted into the
//    shared picture, as "分享图片" does;
// 3. the statement picture of 100 bills with 3 lines each drawn and encoded as PNG, as its share
//    and mail do.
// 3b. the bill print page's "立即\n打印" in picture mode for a sales bill of 200 goods lines on the
//    80 mm roll, at "清晰度" 10 and 20, to a Bluetooth printer (a fake that takes the job at once)
//    and, at 10, to a cloud printer bound on the stand-in: from the press until the printer or
//    the cloud service has the bill's one picture.
// 3c. a scanner's burst into a draft sale of 1,000 lines opened from the stand-in: 20 codes, each
//    with its Enter, queued at once into the form's scan field through the window system's key
//    delivery; from the first key until every code is a line of its own with quantity 1 (the
//    bench checks each, and that no line of the draft went).
// 4. the end-to-end roads (tests/roads): each unit of the roads' test program run with the probe
//    on (ERP_STALL_PROBE), against its stand-in, the longest stall of each road printed. The test
//    program is built with the tests in this build folder:
//      cmake --preset release -DERP_BUILD_BENCH=ON -DERP_BUILD_TESTS=ON
//      cmake --build build/release --target bench_ui_stalls tests_roads
//    or, beside a release build without the tests, in build/release-roads:
//      cmake --preset release -B build/release-roads -DERP_BUILD_TESTS=ON
//      cmake --build build/release-roads --target tests_roads
//    The stand-in answers on the road program's thread: the probe leaves each answer out (the
//    stand-in tells it when its own work on a request begins and ends), as it leaves out the
//    roads' waits on a child program of their own (roads::NotTheProgram). Outside programs the
//    roads wait for (pdftotext, python) are waited for with the loop turning. A build without
//    the tests takes that optimised program, else the sources' asan (or dev) one (whose stalls
//    the sanitizer inflates several times), or the one ERP_ROAD_PROGRAM names; with none found
//    the bench fails, saying so.
// A stall is the program's own time on the window's thread: working, waiting (on a lock, a file,
// a worker) or ready while one of the program's other threads holds the core. Time the core gave
// to another process meanwhile (the machine's other work, a child program of a road, a profiler)
// is left out, read from the thread's run-queue wait beyond what the program's other threads
// ran; the wall-clock gap is printed beside it for the works above.
// Target: no stall over 100 ms. Exits 1 above it.
#include "../tests/support/fake_bluetooth_printer.h"
#include "../tests/support/stall_probe.h"
#include "forms/bill/goods_bill_form.h"
#include "entity/other/remembered_printer.h"
#include "model/bill/bill_model.h"
#include "model/bill/cart_model.h"
#include "model/print/cloud_print_model.h"
#include "model/print/mobile_printer.h"
#include "model/print/receipt_print_settings.h"
#include "pages/print/print_bill_page.h"
#include "platform/platform_services.h"
#include "standin_bench.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_goods_list_routes.h"
#include "standin_money_routes.h"
#include "standin_tp_routes.h"
#include "standin_cloud_print_routes.h"
#include "standin_print_routes.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "model/config/firm.h"
#include "model/print/print_jobs.h"
#include "model/print/print_model.h"
#include "model/print/statement_picture.h"
#include "pages/print/print_report_form.h"
#include "report_window_bench.h"
#include "util/firm_format.h"
#include "util/image_utils.h"
#include "util/widgets_to_image.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/print/pdf_preview_custom.h"
#include "widgets/print/print_font_wiring.h"
#include "widgets/print/print_preview_sheets.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString &text = QString(), bool autorep = false, ushort count = 1);

namespace {
using StallJson = nlohmann::ordered_json;
constexpr qint64 kStallLimitMs = 100;

struct StallFigure {
    qint64 longestMs = 0;
    double totalMs = 0;
    bool ok = false;
    qint64 wallMs = 0; // the longest gap on the wall clock, nothing left out
};

// Starts `work` from the event loop with the probe ticking and turns the loop until `done`.
StallFigure stallRun(const std::function<void()> &work, const std::function<bool()> &done, int timeoutMs = 300000) {
    testenv::StallProbe probe;
    QElapsedTimer clock;
    probe.start();
    clock.start();
    QTimer::singleShot(0, work);
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    probe.stop();
    return {probe.longestMs(), double(clock.nsecsElapsed()) / 1e6, done(), probe.longestWallMs()};
}

void stallPrint(const char *work, const StallFigure &f) {
    std::printf("%-58s longest stall %6lld ms (wall %lld) in %8.1f ms%s\n", work, static_cast<long long>(f.longestMs),
                static_cast<long long>(f.wallMs), f.totalMs, f.ok ? (f.longestMs > kStallLimitMs ? "  (over 100 ms)" : "") : "  (failed or did not finish)");
}

// The window opened over the grid until the preview shows the whole document.
StallFigure reportWindowOpening(const PrintReportRequest &r) {
    testenv::StallProbe probe;
    probe.start();
    const ReportWindowTimes t = reportWindowBenchOpen(r);
    probe.stop();
    return {probe.longestMs(), t.drawnMs, t.finished, probe.longestWallMs()};
}

std::pair<StallFigure, StallFigure> reportWindowStall(int rows, int columns) {
    FormGrid *grid = reportWindowBenchGrid(rows, columns);
    FormGridController *controller = grid->controller();
    const PrintReportRequest r = reportWindowBenchRequest(grid);
    const StallFigure first = reportWindowOpening(r);
    const StallFigure later = reportWindowOpening(r);
    delete grid;
    delete controller;
    return {first, later};
}

// A print press in picture mode: the preview sheet drawn at the printer's dots, a band at a
// time, black and white; or, with `share`, "分享图片": the sheet painted into the shared
// picture at ratio 6 and encoded on a worker.
QCoro::Task<void> receiptCapture(std::shared_ptr<int> finished, bool share) {
    QCoro::Task<PrintPreviewColumn *> building =
        PrintBillPreview::buildPreviewWidgets(PrintModel::instance().currentTemplate(), &PAGE_TYPES()[1], 1);
    PrintPreviewColumn *column = co_await std::move(building);
    bool printed = false;
    if (column && !column->sheets().isEmpty()) {
        const std::shared_ptr<WidgetsToImageController> region(std::shared_ptr<void>(),
                                                               &column->sheets().first()->controller());
        if (share) {
            QCoro::Task<ImageUtils::SharePicture> painting = ImageUtils::paintRegionsVertically({region}, 6);
            const ImageUtils::SharePicture picture = co_await std::move(painting);
            printed = bool(picture.png);
        } else {
            QCoro::Task<std::optional<QList<QByteArray>>> drawing = printjob::printerPicture(region, 576, 128, 10);
            const std::optional<QList<QByteArray>> picture = co_await std::move(drawing);
            printed = picture && !picture->isEmpty();
        }
    }
    delete column;
    *finished = printed ? 1 : -1;
}

// The receipt table's goods columns: name, quantity and amount; with ids and left-aligned as a
// template stored on the service holds them.
void stallGoodsColumns(PrtTemplateDataRow &table, bool stored) {
    for (const auto &[key, title] : {std::pair{"name", "货品"}, std::pair{"qty", "数量"}, std::pair{"total", "金额"}}) {
        PrtTemplateDataRowField f;
        f.type = QStringLiteral("field");
        f.key = QString::fromUtf8(key);
        f.title = QString::fromUtf8(title);
        f.style = QStringLiteral("一级明细");
        f.entity = QStringLiteral("goods");
        f.colOrder = int(table.field.size());
        if (stored) {
            f.align = 0;
            f.fieldId = 100 + int(table.field.size());
        }
        table.field << f;
    }
}

StallFigure receiptPictureStall(int lines, bool share) {
    PrintModel &m = PrintModel::instance();
    PrtTemplateData t;
    t.id = 1;
    t.pageType = 1;
    t.printType = 2;
    t.pageDiv = 1;
    t.pageWidth = PAGE_TYPES()[1].widthMm;
    PrtTemplateDataRow table;
    table.rowType = QStringLiteral("table");
    table.rowTableStyle = 1;
    table.rowTableBorder = 3;
    stallGoodsColumns(table, false);
    t.row = {table};
    m.initTemplate(t);
    StallJson goods = StallJson::array();
    for (int l = 0; l < lines; ++l)
        goods.push_back(StallJson{{"name", "货品" + std::to_string(l)}, {"qty", 3}, {"total", 31.5}});
    m.moduleData = StallJson{{"bill", {{"code", "XS-1"}}}, {"goods", goods}};
    QCoro::waitFor(m.buildPrintRowList());
    m.billRowMap[1] = m.printRowList;
    auto finished = std::make_shared<int>(0);
    StallFigure f =
        stallRun([finished, share] { receiptCapture(finished, share); }, [finished] { return *finished != 0; });
    f.ok = f.ok && *finished > 0;
    return f;
}

// The share's road: drawn and encoded off the window's thread.
QCoro::Task<void> statementEncode(std::shared_ptr<StatementPicture> picture,
                                  std::shared_ptr<std::optional<QByteArray>> png) {
    QCoro::Task<StatementPicture::Png> encoding = picture->pngBytesInBackground();
    const StatementPicture::Png done = co_await std::move(encoding);
    *png = done.bytes;
}

StallFigure statementPictureStall(int bills, int lines) {
    StatementPictureData d;
    d.tpName = QStringLiteral("张三");
    d.timeScope = QStringLiteral("全部时间");
    d.moneyTitle = QStringLiteral("收款");
    d.totalTitle = QStringLiteral("销售");
    for (int i = 0; i < bills; ++i) {
        StatementDetailDataBillList b;
        b.typeId = BillType::Purchase;
        b.code = QStringLiteral("XS%1").arg(i, 4, 10, QLatin1Char('0'));
        b.date = QStringLiteral("2026-03-05");
        b.finalTotal = 100;
        b.cashMoney = 40;
        b.qty = 3;
        b.price = 12.5;
        for (int l = 0; l < lines; ++l) {
            StatementDetailDataBillListDetail line;
            line.code = QStringLiteral("G%1").arg(l);
            line.name = QStringLiteral("货品%1").arg(l);
            line.qty = 1;
            line.total = 12.5;
            b.detail << line;
        }
        d.rows << b;
    }
    const auto picture =
        std::make_shared<StatementPicture>(d, StatementPicture::defaultColumns(false, d.moneyTitle), StatementOtherConfig{});
    auto png = std::make_shared<std::optional<QByteArray>>();
    const StallFigure f = stallRun([picture, png] { statementEncode(picture, png); },
                                   [png] { return png->has_value(); });
    return {f.longestMs, f.totalMs, f.ok && !png->value_or(QByteArray()).isEmpty(), f.wallMs};
}
// The bill print page over the stand-in: its templates for sales bills, the 80 mm one with a
// goods table; a Bluetooth printer that takes every job at once; the cloud box of the stand-in.
struct PrintPageBench {
    standin::Server server;
    QTemporaryDir dir;
    std::shared_ptr<testenv::FakeBluetoothPrinter> printer = std::make_shared<testenv::FakeBluetoothPrinter>();
    standin::CloudPrintStandin *cloud = nullptr;
    QStringList tips;
};

bool printPageBenchStart(PrintPageBench &b) {
    // The sale of the scanner's burst asks these; the print routes come after them.
    standin::installBillGoodsRoutes(b.server);
    standin::installBillInfoRoutes(b.server);
    standin::installMoneyRoutes(b.server);
    standin::installTpRoutes(b.server);
    standin::installGoodsListRoutes(b.server);
    standin::installPrintRoutes(b.server);
    b.cloud = &standin::cloudPrint(b.server);
    if (!startStandinBenchSession(b.server, b.dir))
        return false;
    FirmData firm;
    firm.firmId = 1;
    firm.userId = 1;
    Firm::signIn(firm);
    BillConfigData sale;
    sale.typeName = QStringLiteral("销售单");
    Firm::billConfigList.insert(4, sale);
    b.server.store().collection(standin::kPrtTemplateStore).rows.clear();
    standin::seedBillTemplates(b.server, 4, false);
    PrtTemplateDataRow table = *PrintRow::freshTemplateRow();
    table.rowType = QStringLiteral("table");
    table.rowTableStyle = 1;
    table.rowTableBorder = 3;
    table.firstRowHeight = 0;
    stallGoodsColumns(table, true);
    const std::optional<Json> tableJson = PrtTemplateDataRowToJson(table);
    if (!tableJson)
        return false;
    Json &receipt80 = b.server.store().collection(standin::kPrtTemplateStore).rows[1]; // "小票80"
    receipt80["row"].push_back(*tableJson);
    PlatformServices::instance().registerService(b.printer);
    DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> { co_return true; };
    DialogHooks::showTips = [&b](TipsRequest t) -> QCoro::Task<void> {
        b.tips << t.content;
        co_return;
    };
    printjob::pauseHook = [](int) -> QCoro::Task<void> { co_return; };
    CloudPrintModel::init();
    return true;
}

// A press of the page's print button, probed from the press until the job is out; ok when the
// printer (or the cloud service) got one job with the bill's one picture and nothing failed.
StallFigure printPagePress(PrintPageBench &b, int ratio, bool cloud) {
    SpUtil::putInt(QString::fromLatin1(ReceiptPrintSettings::kModeKey), 1);
    SpUtil::putInt(QString::fromLatin1(ReceiptPrintSettings::kPixelRatioKey), ratio);
    SpUtil::remove(RememberedPrinter::receiptKey);
    MobilePrinter::inst().reset();
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;
    for (int i = 0; i < 200; ++i) {
        auto *line = new CartGoods(bill.get());
        line->id = 1000 + i;
        line->name = QStringLiteral("货品%1 规格500ml").arg(i);
        line->qty = 3;
        line->total = 31.5;
        bill->cartGoodsList.append(line);
    }
    auto page = std::make_unique<PrintBillPage>(bill.get(), nullptr);
    page->resize(1200, 900);
    page->show();
    QElapsedTimer wait;
    wait.start();
    const auto turnUntil = [&](const std::function<bool()> &done) {
        while (!done() && wait.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    };
    if (!turnUntil([&] { return page->tabs()->count() > 1; }))
        return {};
    page->tabs()->setCurrentIndex(1);
    if (!turnUntil([&] {
            return page->pageWidthLabel() == QStringLiteral("  80mm  ") && page->model()->previews().size() == 1 &&
                   page->model()->previews().first()->size().height() > 2000 && page->printButton()->isEnabled();
        }))
        return {};
    if (cloud) {
        CloudPrintModel::bindBox(QStringLiteral("CB-1001:box-key-1001"));
        const auto list = QCoro::waitFor(CloudPrintModel::printerList());
        if (list.rows.isEmpty())
            return {};
        QCoro::waitFor(MobilePrinter::inst().connectCloudDevice(list.rows.first(), PrinterTypes::ESC));
    } else {
        b.printer->setConnected(true);
        MobilePrinter::inst().connected = true;
    }
    b.printer->jobs.clear();
    b.cloud->jobs.clear();
    b.tips.clear();
    const auto out = [&] { return cloud ? b.cloud->jobs.size() : b.printer->jobs.size(); };
    QPushButton *button = page->printButton();
    StallFigure f = stallRun([button] { button->click(); }, [&] { return out() > 0 && button->isEnabled(); });
    int pictures = 0;
    if (cloud)
        pictures = int(b.cloud->jobs.size());
    else if (!b.printer->jobs.isEmpty())
        for (const Json &l : b.printer->jobs.first().lines)
            pictures += l["type"] == "image" && l["width"] == 576 ? 1 : 0;
    f.ok = f.ok && out() == 1 && pictures == 1 && b.tips.isEmpty();
    if (cloud) {
        SpUtil::remove(RememberedPrinter::boxSecretKey);
        CloudPrintModel::init();
    }
    page.reset();
    MobilePrinter::inst().reset();
    return f;
}

// A scanner's burst into a long sale: a draft of 1,000 lines stored on the stand-in, opened in
// the goods-bill form as a saved draft is; 20 goods of their own barcodes to scan.
constexpr int kBurstDraftLines = 1000;
constexpr int kBurstCodes = 20;
constexpr qint64 kBurstDraftId = 8001;
constexpr qint64 kBurstFirstGoods = 1000;
constexpr qint64 kBurstFirstScanned = 5001;

StallJson burstGoodsRecord(qint64 id, const std::string &barcode) {
    StallJson g{{"id", id},
                {"code", "K" + std::to_string(id)},
                {"name", "货品" + std::to_string(id)},
                {"unit_name", "个"},
                {"unit_id", 5},
                {"unit_type", 0},
                {"type", 0},
                {"spec_count", 1},
                {"default_spec_id", 1},
                {"default_spec_name", "个"},
                {"price", 2.5},
                {"discount", 1.0},
                {"stock_qty", 0},
                {"spec", StallJson::array({StallJson{{"id", 1}, {"name", "个"}, {"price", 2.5}, {"unit_rate", 1.0}}})}};
    if (!barcode.empty())
        g["barcode"] = barcode;
    return g;
}

QString burstCode(int i) { return QStringLiteral("69000000%1").arg(kBurstFirstScanned + i, 5, 10, QLatin1Char('0')); }

void burstSeed(standin::Server &server) {
    QList<StallJson> goods;
    for (int l = 0; l < kBurstDraftLines; ++l)
        goods << burstGoodsRecord(kBurstFirstGoods + l, {});
    for (int i = 0; i < kBurstCodes; ++i)
        goods << burstGoodsRecord(kBurstFirstScanned + i, burstCode(i).toStdString());
    server.store().seed(QStringLiteral("bill_goods"), goods);
    StallJson rows = StallJson::array();
    for (int l = 0; l < kBurstDraftLines; ++l) {
        StallJson details = StallJson::array();
        details.push_back({{"id", l * 10 + 1}, {"spec_id", 1}, {"unit_rate", 1.0}, {"qty", 2.0}, {"price", 2.5},
                           {"cart_price", 2.5}, {"total", 5.0}, {"cart_total", 5.0}, {"round", 0.0},
                           {"discount", 1.0}});
        rows.push_back({{"id", l + 1}, {"goods_id", kBurstFirstGoods + l}, {"goods_name", "货品" + std::to_string(kBurstFirstGoods + l)},
                        {"goods_code", "K" + std::to_string(kBurstFirstGoods + l)}, {"default_spec_id", 1},
                        {"whse_id", 1}, {"qty", 2.0}, {"details", details}});
    }
    server.store().seed(QStringLiteral("bill_info"),
                        {StallJson{{"id", kBurstDraftId}, {"type_id", 4}, {"code", "XS-BURST"}, {"date", "2026-03-05"},
                                   {"status", 0}, {"tp_id", 7}, {"tp_name", "李氏批发"}, {"whse_id", 1},
                                   {"subject", StallJson::array()}, {"rows", rows}}});
}

// A key of the burst, handed to the window when its turn in the queue comes.
class BurstKeyEvent : public QEvent {
public:
    static QEvent::Type kind() {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    explicit BurstKeyEvent(QChar c) : QEvent(kind()), key(c) {}
    QChar key;
};

// Every key queued at once, each given to the window system's delivery in its own event, as the
// keys of a scanner that arrive together are: what the form does with one runs before the next.
class BurstKeys : public QObject {
public:
    explicit BurstKeys(QWindow *window) : m_window(window) {}
    int handled = 0;
    void post(const QString &keys) {
        for (const QChar c : keys)
            QCoreApplication::postEvent(this, new BurstKeyEvent(c));
    }

protected:
    bool event(QEvent *e) override {
        if (e->type() != BurstKeyEvent::kind())
            return QObject::event(e);
        const QChar c = static_cast<BurstKeyEvent *>(e)->key;
        ++handled;
        if (!m_window)
            return true;
        const bool enter = c == u'\r';
        const int key = enter ? int(Qt::Key_Return) : int(Qt::Key_0) + c.digitValue();
        qt_handleKeyEvent(m_window, QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        if (m_window)
            qt_handleKeyEvent(m_window, QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        return true;
    }

private:
    QPointer<QWindow> m_window;
};

// The draft's lines by goods id: the quantity of each.
QHash<qint64, double> burstLines(const GoodsBillForm &form) {
    QHash<qint64, double> out;
    for (const CartGoods *line : std::as_const(form.bm->cartGoodsList)) {
        double qty = 0;
        for (const auto &sku : line->itemList)
            qty += sku->qty();
        out[line->id] += qty;
    }
    return out;
}

StallFigure scannerBurstStall(standin::Server &server) {
    burstSeed(server);
    server.clearRequests();
    BillConfigData sale;
    sale.typeId = BillType::Sale;
    sale.typeName = QStringLiteral("销售单");
    sale.statusName = QStringLiteral("草稿,下单,发货");
    Firm::billConfigList.insert(4, sale);
    Firm::data.viewCostPrice = true;
    Firm::data.modifySalePrice = true;
    Firm::data.placeBill = true;
    BillFormArgs args;
    args.typeId = BillType::Sale;
    args.billId = kBurstDraftId;
    auto form = std::make_unique<GoodsBillForm>(args);
    form->resize(1280, 800);
    form->show();
    form->activateWindow();
    const auto turnUntil = [](const std::function<bool()> &done, int ms) {
        QElapsedTimer wait;
        wait.start();
        while (!done() && wait.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    };
    const auto fail = [](const char *why) {
        std::printf("scanner burst: %s\n", why);
        return StallFigure{};
    };
    if (!turnUntil(
            [&] {
                return form->loadsDone() > 0 && form->firstGridCtrl && form->firstGridCtrl->initialized() &&
                       !form->firstGridCtrl->isLoading() && form->scanField(1) && form->scanField(1)->lineEdit() &&
                       form->scanField(1)->lineEdit()->isVisible();
            },
            60000))
        return fail("the draft did not open");
    if (int(burstLines(*form).size()) != kBurstDraftLines || form->bm->tp.id != 7)
        return fail("the draft opened without its lines or its customer");
    QLineEdit *scan = form->scanField(1)->lineEdit();
    scan->setFocus();
    QWindow *window = form->window()->windowHandle();
    if (!turnUntil([&] { return QApplication::focusWidget() == scan; }, 5000) || !window)
        return fail("the scan field takes no focus");
    QString keys;
    for (int i = 0; i < kBurstCodes; ++i)
        keys += burstCode(i) + u'\r';
    BurstKeys sender(window);
    const auto scanned = [&] {
        const QHash<qint64, double> lines = burstLines(*form);
        for (int i = 0; i < kBurstCodes; ++i)
            if (lines.value(kBurstFirstScanned + i) < 1)
                return false;
        return true;
    };
    StallFigure f = stallRun([&] { sender.post(keys); },
                             [&] { return sender.handled == int(keys.size()) && scanned(); }, 60000);
    // Each code a line of its own at quantity 1, and every line of the draft still there.
    const QHash<qint64, double> lines = burstLines(*form);
    int added = 0;
    for (int i = 0; i < kBurstCodes; ++i)
        added += lines.value(kBurstFirstScanned + i) == 1 ? 1 : 0;
    bool kept = int(lines.size()) == kBurstDraftLines + kBurstCodes;
    for (int l = 0; l < kBurstDraftLines && kept; ++l)
        kept = lines.value(kBurstFirstGoods + l) == 2;
    std::printf("scanner burst: %d of %d codes added at quantity 1, %lld lines (draft lines %s)\n", added,
                kBurstCodes, static_cast<long long>(lines.size()), kept ? "all kept" : "changed or lost");
    // Every request the form made was answered (a refused look-up would lose its code).
    QStringList refused;
    for (const standin::Request &r : server.requests())
        if (r.verdict != QLatin1String("ok"))
            refused << r.method + u' ' + r.path + u' ' + r.verdict;
    if (!refused.isEmpty())
        std::printf("scanner burst: not answered: %s\n", qPrintable(refused.join(QStringLiteral(", "))));
    f.ok = f.ok && added == kBurstCodes && kept && scan->text().isEmpty() && refused.isEmpty();
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return f;
}

// One unit of the roads' test program with the probe on: its roads and their longest stalls,
// whether the unit passed.
struct RoadUnitStalls {
    QList<QPair<QString, qint64>> roads;
    bool passed = false;
    bool ran = false;
};

RoadUnitStalls roadUnitStalls(const QString &program, const QString &unit) {
    RoadUnitStalls out;
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ERP_TEST"), QStringLiteral("1"));
    env.insert(QStringLiteral("ERP_STALL_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("ERP_CONFIG"), QStringLiteral(ERP_SOURCE_DIR "/config/service.json"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.multimedia*=false"));
    // As the suite runs the roads: a sanitized build's leak check at exit would turn a unit whose
    // roads all passed into a failed one.
    if (!env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {unit});
    if (!p.waitForStarted() || !p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        return out;
    }
    out.ran = true;
    out.passed = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    static const QRegularExpression line(QStringLiteral("^road stall: (\\S+) (\\d+)$"));
    for (const QByteArray &raw : p.readAll().split('\n')) {
        const auto m = line.match(QString::fromUtf8(raw).trimmed());
        if (m.hasMatch())
            out.roads.append({m.captured(1), m.captured(2).toLongLong()});
    }
    return out;
}

// The roads' test program: the one ERP_ROAD_PROGRAM names, else this build's, else the one of
// a build of these sources that has the tests (the release preset builds none), an optimised
// one first.
QString roadProgram() {
    const QString named = qEnvironmentVariable("ERP_ROAD_PROGRAM");
    if (!named.isEmpty())
        return QFileInfo(named).isExecutable() ? named : QString();
    QStringList candidates{QCoreApplication::applicationDirPath() + QStringLiteral("/tests_roads")};
    for (const char *preset : {"release-roads", "asan", "dev", "release"})
        candidates << QStringLiteral(ERP_SOURCE_DIR "/build/%1/bin/tests_roads").arg(QLatin1String(preset));
    for (const QString &c : std::as_const(candidates))
        if (QFileInfo(c).isExecutable())
            return c;
    return {};
}

// Every road unit: false when one did not run, failed or stalled over the limit, and when no
// road program is found: the roads' stalls would be measured nowhere.
bool roadStalls() {
    const QString program = roadProgram();
    if (program.isEmpty()) {
        std::printf("roads: FAILED, no road test program found (build tests_roads in a build with the tests, "
                    "e.g. scripts/build asan, or name it in ERP_ROAD_PROGRAM)\n");
        return false;
    }
    std::printf("roads from %s\n", qPrintable(program));
    const QStringList units = QDir(QStringLiteral(ERP_SOURCE_DIR "/tests/roads"))
                                  .entryList({QStringLiteral("tst_road_*.cpp")}, QDir::Files, QDir::Name);
    bool ok = !units.isEmpty();
    for (QString unit : units) {
        unit.chop(4);
        const RoadUnitStalls r = roadUnitStalls(program, unit);
        std::printf("%s:%s\n", qPrintable(unit), r.ran ? (r.passed ? "" : "  (a road failed)") : "  (did not finish)");
        for (const auto &[road, ms] : r.roads)
            std::printf("  %-56s longest stall %6lld ms%s\n", qPrintable(road), static_cast<long long>(ms),
                        ms > kStallLimitMs ? "  (over 100 ms)" : "");
        bool over = false;
        for (const auto &[road, ms] : r.roads)
            over = over || ms > kStallLimitMs;
        ok = ok && r.ran && r.passed && !r.roads.isEmpty() && !over;
    }
    return ok;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    installPrintFontSource();
    PrintSettings::printFontSize = 10;
    firmFormat().decimalTotal = 2;
    firmFormat().decimalQty = 2;
    BillConfigData sale;
    sale.typeName = QStringLiteral("销售单");
    Firm::billConfigList.insert(1, sale);

    const auto [report, reportAgain] = reportWindowStall(10000, 20);
    stallPrint("report print window, 10,000 rows x 20 columns:", report);
    stallPrint("the same window opened again:", reportAgain);
    const StallFigure receipt = receiptPictureStall(500, false);
    stallPrint("80 mm receipt in picture mode, 500 lines:", receipt);
    const StallFigure shared = receiptPictureStall(500, true);
    stallPrint("the same receipt shared as a picture (分享图片):", shared);
    const StallFigure longReceipt = receiptPictureStall(2000, false);
    stallPrint("80 mm receipt in picture mode, 2,000 lines:", longReceipt);
    const StallFigure longShared = receiptPictureStall(2000, true);
    stallPrint("the same 2,000 lines shared as a picture:", longShared);
    const StallFigure statement = statementPictureStall(100, 3);
    stallPrint("statement picture, 100 bills of 3 lines, PNG:", statement);
    QList<StallFigure> presses;
    {
        ENV::isDesktop = true;
        PrintPageBench bench;
        if (!printPageBenchStart(bench)) {
            std::printf("bill print page: the stand-in does not start\n");
            presses << StallFigure{};
        } else {
            for (const auto &[ratio, cloud, text] :
                 {std::tuple{10, false, "bill print page, 200 lines, picture, 清晰度 10, Bluetooth:"},
                  std::tuple{20, false, "the same at 清晰度 20:"},
                  std::tuple{10, true, "the same at 清晰度 10 to a cloud printer:"}}) {
                presses << printPagePress(bench, ratio, cloud);
                stallPrint(text, presses.last());
            }
            presses << scannerBurstStall(bench.server);
            stallPrint("scanner burst, 20 codes with Enter, into a sale of 1,000:", presses.last());
        }
    }
    std::printf("the end-to-end roads, each unit in a process of its own:\n");
    const bool roadsOk = roadStalls();
    bool over = !roadsOk;
    for (const StallFigure &f : {report, reportAgain, receipt, shared, longReceipt, longShared, statement})
        over = over || !f.ok || f.longestMs > kStallLimitMs;
    for (const StallFigure &f : std::as_const(presses))
        over = over || !f.ok || f.longestMs > kStallLimitMs;
    return over ? 1 : 0;
}
