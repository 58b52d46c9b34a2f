#pragma once
// Running a receipt or label job: rendering the loaded bills or label entries into the job's
// lines, the questions on the way, the hand-over to the Bluetooth printer or the one-by-one
// jobs of a cloud printer, and the print log of the bills that really went out.
#include "entity/other/label_template_entity.h"
#include "entity/other/receipt_config_entity.h"
#include "model/print_job_lines.h"
#include "model/print_row.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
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

// One bill loaded on the print page: its id, its built rows (command mode) and the region that
// paints its preview (graphic mode).
struct ReceiptJobBill {
    qint64 id = 0;
    QList<PrintRowPtr> rows;
    std::shared_ptr<WidgetsToImageController> capture;
};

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
};

struct ReceiptJobResult {
    bool sent = false;     // handed over, or every cloud job tried
    QList<qint64> logged;  // bills whose print was logged, in order
    Json config;
    QList<PrintLineData> lines;
};

// A bill's region drawn at the printer's own dots a band at a time (ImageUtils::kReceiptBandRows
// rows at most, the window getting its turn between bands), each band a PNG: empty when the
// region is not laid out, absent when a band cannot be made.
QCoro::Task<std::optional<QList<QByteArray>>> printerBands(std::shared_ptr<WidgetsToImageController> region,
                                                           int widthDots, std::optional<int> threshold);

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

} // namespace printjob
