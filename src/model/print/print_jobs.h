#pragma once
// Running a receipt or label job: rendering the loaded bills or label entries into the job's
// lines, the questions on the way, the hand-over to the Bluetooth printer or the one-by-one
// jobs of a cloud printer, and the print log of the bills that really went out.
#include "entity/other/label_template_entity.h"
#include "entity/other/receipt_config_entity.h"
#include "model/print/print_job_lines.h"
#include "model/print/print_row.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <functional>
#include <memory>
#include <optional>

class WidgetsToImageController;
struct LabelGoods;
struct LabelPrintKey;

namespace printjob {

// Waits between cloud jobs; tests replace it.
QCoro::Task<void> pauseMs(int ms);
inline std::function<QCoro::Task<void>(int)> pauseHook;

// What a press of the print button does with the printer as it stands: while it connects the
// first press says so and the next offers the fail dialog; `ask`: a connected printer prints
// only after a confirmation.
enum class PrintTap { Print, Ask, Toast, FailDialog, Search };
PrintTap tapPrint(int &connectTaps, bool ask = false);

// A print page's watch on the Bluetooth printer while it is open: the connection reports set
// the printer's state and call `changed`; the adapter reports go to `adapter`.
class BluetoothFollow {
public:
    BluetoothFollow() = default;
    BluetoothFollow(const BluetoothFollow &) = delete;
    BluetoothFollow &operator=(const BluetoothFollow &) = delete;
    ~BluetoothFollow() { drop(); }
    void start(QObject *context, std::function<void()> changed, std::function<void(bool)> adapter);
    bool active() const { return m_active; }
    // Stops following and releases the printer.
    QCoro::Task<void> close();

private:
    void drop();
    bool m_active = false;
    QList<QMetaObject::Connection> m_subscriptions;
};
// The adapter reported `on`: false while the printer can still be reached; true when it counts
// as gone (no longer connected nor connecting).
bool adapterLost(bool on);

// One bill loaded on the print page: its id, its built rows (command mode) and the region that
// paints its preview (graphic mode).
struct ReceiptJobBill {
    qint64 id = 0;
    QList<PrintRowPtr> rows;
    std::shared_ptr<WidgetsToImageController> capture;
};

// A step of a receipt job for a panel the user may stop: what is shown, how far the job is,
// and whether a stop can still be honoured after it (a Bluetooth hand-over is not called back).
struct ReceiptJobStep {
    QString text;
    qint64 done = 0;
    qint64 total = 0;
    bool stoppable = true;
};
// Told on the UI thread; false when the user asked to stop.
using ReceiptJobProgress = std::function<bool(const ReceiptJobStep &)>;

struct ReceiptJobRequest {
    QList<ReceiptJobBill> bills;
    bool batch = false;
    int tickedCount = 0;  // rows ticked in the bill list (batch mode)
    int printMode = 0;    // 0 command, 1 graphic
    double pixelRatio = 10;
    int threshold = 128;
    int printerWidthDots = 576;
    std::optional<double> templateMarginLeft;
    std::optional<ReceiptConfigEntity> receiptConfig;
    // When set, the steps go here instead of the busy indicator and a stop ends the job at its
    // next band or bill: an unfinished bill is never sent and no message follows. `progressEnded`
    // runs once when the job ends, however it ends.
    ReceiptJobProgress progress;
    std::function<void()> progressEnded;
};

struct ReceiptJobResult {
    bool sent = false;     // handed over, or every cloud job tried
    QList<qint64> logged;  // bills whose print was logged, in order
    Json config;
    QList<PrintLineData> lines;
};

// A bill's region drawn for the printer as one black-and-white picture `widthDots` across, as
// PNG (one bit a dot). It is painted a band at a time, each band `pixelRatio` times finer than
// the preview's units (the "清晰度"; capped by the band's memory budget), then scaled down and
// thresholded on a worker, so the window gets its turn between bands and no picture is ever
// decoded. A bill taller than the image reader takes (printerPictureRows) comes in pieces, one
// under the other. Empty when the region is not laid out, absent when the picture cannot be made
// or `goOn` (told the rows done of all after each band) answered false.
QCoro::Task<std::optional<QList<QByteArray>>> printerPicture(std::shared_ptr<WidgetsToImageController> region,
                                                             int widthDots, int threshold, double pixelRatio,
                                                             std::function<bool(int done, int rows)> goOn = {});
// Rows a printed picture holds at most: within the image reader's 128 MB, which counts 4 bytes
// a pixel (about 43,000 rows at 576 dots, some 1,000 goods lines).
inline constexpr qint64 kPrinterPictureBytes = qint64(96) * 1024 * 1024;
int printerPictureRows(int widthDots);

// Pixels a band is painted with at most (16 MB), and the fewest printer rows a band holds.
inline constexpr qint64 kPrinterBandPixels = qint64(4) * 1024 * 1024;
inline constexpr int kPrinterBandMinRows = 16;
// How many times finer than the printer's dots a region `logicalWidth` units wide is painted
// at `pixelRatio`: at least 1, at most what keeps a band of kPrinterBandMinRows in budget.
double printerSupersample(double logicalWidth, int widthDots, double pixelRatio);

class ReceiptPrintJob {
public:
    static constexpr int kLongJobLines = 500;
    static constexpr int kCloudPauseMs = 500;
    // Renders, asks, sends and logs; the printer in use is MobilePrinter's.
    static QCoro::Task<ReceiptJobResult> printData(ReceiptJobRequest request);
};

struct LabelJobRequest {
    LabelTemplateData tmpl;
    QList<LabelGoods> *entries = nullptr; // command mode; spread texts get their new x
    QList<LabelPrintKey> keys;            // graphic mode, one per previewed entry
    bool expand = true;
    int printMode = 0;
    double pixelRatio = 10;
    std::optional<int> threshold;
    int dpi = 203;
    // As for a receipt job: the steps go here instead of the busy indicator, and a stop ends the
    // job at its next label, before anything is sent or at a cloud printer's next label, with no
    // message. `progressEnded` runs once when the job ends, however it ends.
    ReceiptJobProgress progress;
    std::function<void()> progressEnded;
};

struct LabelJobResult {
    bool sent = false;
    QString error; // shown in a tips dialog; the job ended there
    Json config;
    QList<PrintLineData> lines;
    int cloudJobs = 0; // cloud jobs accepted
};

class LabelPrintJob {
public:
    static constexpr int kCloudPauseMs = 500;
    static QCoro::Task<LabelJobResult> printLabel(LabelJobRequest request);
};

// The request with the page's panel for the job's steps.
template <typename Request>
Request withProgress(Request request, ReceiptJobProgress progress, std::function<void()> progressEnded) {
    request.progress = std::move(progress);
    request.progressEnded = std::move(progressEnded);
    return request;
}

} // namespace printjob
