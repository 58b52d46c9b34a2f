// The print pages' jobs end to end, up to the printer's hand-over (run by hand). Prints:
// - a graphic receipt job of 20 bills captured at pixel ratio 10 on 80 mm paper (each bill
//   painted from its page data, scaled to 576 dots and thresholded): median ms;
// - command receipt jobs of 5 and of 50 bills (30 table rows each): median ms and their ratio.
//   Target: 50 / 5 <= 12x;
// - a graphic label job of 100 cards of 40 × 30 mm at pixel ratio 10 (203 dpi): median ms.
// The printer is a stand-in service that takes every job at once; nothing goes to a network.
#include "bench_verdict.h"
#include "model/print/label_painter.h"
#include "model/print/mobile_printer.h"
#include "model/print/print_jobs.h"
#include "model/print/print_label_model.h"
#include "model/print/print_row.h"
#include "platform/platform_services.h"
#include "util/dialog_hooks.h"
#include "util/widgets_to_image.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
using Json = nlohmann::ordered_json;

class PrintPageBenchPrinter : public BluetoothPrinterService {
public:
    QList<BluetoothPrinterDevice> devices() const override { return {}; }
    bool scanning() const override { return false; }
    bool adapterOn() const override { return true; }
    bool printerConnected() const override { return true; }
    void startScan() override {}
    QCoro::Task<void> stopScan() override { co_return; }
    void connectDevice(const BluetoothPrinterDevice &) override {}
    QCoro::Task<void> disconnectDevice() override { co_return; }
    QCoro::Task<PrintOutcome> printReceipt(Json, QList<Json> lines) override {
        taken += lines.size();
        co_return PrintOutcome::success();
    }
    QCoro::Task<PrintOutcome> printLabel(Json, QList<Json> lines) override {
        taken += lines.size();
        co_return PrintOutcome::success();
    }
    qsizetype taken = 0;
};

template <class F> double printPageBenchMedianMs(F &&run, int runs = 7) {
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

QList<PrintRowPtr> printPageBenchRows(int n) {
    QList<PrintRowPtr> rows;
    for (int i = 0; i < n; ++i) {
        auto r = std::make_shared<PrintRow>();
        r->startTableLine = i == 0;
        r->endTableLine = i == n - 1;
        for (const QString &text : {QStringLiteral("┃货品%1 规格500ml").arg(i), QStringLiteral("┃ 12 "), QStringLiteral("┃ 36.00┃")}) {
            PrtTemplateDataRowField f;
            f.type = QStringLiteral("field");
            f.width = 24;
            r->cells << std::make_shared<PrintCell>(text, f);
        }
        rows << r;
    }
    return rows;
}

// A receipt of 80 mm (226 points) with a title and 30 goods lines, as the preview paints it.
std::shared_ptr<WidgetsToImageController> printPageBenchSheet() {
    auto c = std::make_shared<WidgetsToImageController>();
    const QSizeF size(226, 620);
    c->attach(size, [size](QPainter &p) {
        p.fillRect(QRectF(QPointF(), size), Qt::white);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 4, size.width(), 20), Qt::AlignCenter, QStringLiteral("销售单"));
        for (int i = 0; i < 30; ++i)
            p.drawText(QRectF(4, 30 + i * 19, size.width() - 8, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("货品%1  12  36.00").arg(i));
    });
    return c;
}

printjob::ReceiptJobRequest printPageBenchReceipt(int bills, bool graphic) {
    printjob::ReceiptJobRequest r;
    for (int i = 0; i < bills; ++i) {
        printjob::ReceiptJobBill b; // id 0: no print log is posted
        b.rows = printPageBenchRows(30);
        if (graphic)
            b.capture = printPageBenchSheet();
        r.bills << b;
    }
    r.printMode = graphic ? 1 : 0;
    r.pixelRatio = 10;
    r.threshold = 128;
    r.printerWidthDots = 576;
    r.receiptConfig = ReceiptConfigEntity{1, 2, 3, false, true};
    return r;
}

LabelTemplateData printPageBenchLabel() {
    LabelTemplateData t;
    t.width = 40;
    t.height = 30;
    t.gap = 2;
    for (const char *type : {"field", "text", "barcode", "qrcode"}) {
        LabelTemplateDataFields f;
        f.type = QString::fromLatin1(type);
        f.value = QStringLiteral("6901234567892");
        f.x = 2;
        f.y = qint64(t.fields.size()) * 7 + 1;
        f.width = f.type == QLatin1String("barcode") ? 30 : f.type == QLatin1String("qrcode") ? 6 : 1;
        f.height = f.type == QLatin1String("barcode") ? 5 : f.type == QLatin1String("qrcode") ? 6 : 1;
        t.fields << f;
    }
    return t;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // runs without a display, as the other benchmarks do
    QGuiApplication app(argc, argv);
    auto printer = std::make_shared<PrintPageBenchPrinter>();
    PlatformServices::instance().registerService(printer);
    MobilePrinter::inst().connected = true;
    printjob::pauseHook = [](int) -> QCoro::Task<void> { co_return; };
    DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> { co_return true; };

    const double graphic = printPageBenchMedianMs(
        [] { QCoro::waitFor(printjob::ReceiptPrintJob::printData(printPageBenchReceipt(20, true))); }, 3);
    std::printf("graphic receipt 20 bills, ratio 10, 80 mm: %.1f ms\n", graphic);

    // The bills are built before the clock starts: the job is what is timed, not the bench's
    // own rows. Both sizes are run once before their timed runs.
    const auto commandJob = [](int bills) {
        QCoro::waitFor(printjob::ReceiptPrintJob::printData(printPageBenchReceipt(bills, false)));
        std::vector<printjob::ReceiptJobRequest> requests; // each its own rows: a job may mark them
        for (int r = 0; r < 9; ++r)
            requests.push_back(printPageBenchReceipt(bills, false));
        std::size_t next = 0;
        return printPageBenchMedianMs([&] { QCoro::waitFor(printjob::ReceiptPrintJob::printData(std::move(requests.at(next++)))); },
                                      int(requests.size()));
    };
    const double c5 = commandJob(5);
    const double c50 = commandJob(50);
    std::printf("command receipt 5 bills: %.2f ms, 50 bills: %.2f ms, ratio %.1f (target <= 12)\n", c5, c50, c50 / c5);

    const LabelTemplateData tmpl = printPageBenchLabel();
    QList<LabelGoods> entries;
    for (int i = 0; i < 100; ++i) {
        LabelGoods g;
        g.id = i + 1;
        g.qty = 1;
        g.barcode = QStringLiteral("6901234567892");
        g.labelFields = tmpl.fields;
        entries << g;
    }
    const double labels = printPageBenchMedianMs(
        [&] {
            LabelPreview preview = PrintLabelModel::buildLabelPreviewList(tmpl, entries, true, 3.6);
            printjob::LabelJobRequest r;
            r.tmpl = tmpl;
            r.keys = preview.keys;
            r.printMode = 1;
            r.pixelRatio = 10;
            r.threshold = 128;
            r.dpi = 203;
            QCoro::waitFor(printjob::LabelPrintJob::printLabel(r));
        },
        3);
    std::printf("graphic label job 100 cards, ratio 10: %.1f ms (%lld lines handed over in all)\n", labels,
                static_cast<long long>(printer->taken));
    BenchVerdict verdict;
    verdict.within("command receipt ratio", BenchVerdict::ratio(c50, c5), 12);
    verdict.step("the printer took the jobs", printer->taken > 0);
    return verdict.exitCode();
}
