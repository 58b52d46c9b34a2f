#include "model/print/print_jobs.h"

#include "model/bill/bill_model.h"
#include "model/print/cloud_print_model.h"
#include "model/print/mobile_printer.h"
#include "model/print/print_document.h"
#include "model/print/print_label_model.h"
#include "util/dialog_hooks.h"
#include "util/dialog_tips.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/widgets_to_image.h"
#include "util/worker.h"

#include <QBuffer>
#include <QCoroTimer>
#include <QImage>
#include <QUuid>
#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

namespace printjob {

QCoro::Task<void> pauseMs(int ms) {
    if (pauseHook)
        co_await pauseHook(ms);
    else
        co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
}

PrintTap tapPrint(int &connectTaps, bool ask) {
    const MobilePrinter &p = MobilePrinter::inst();
    if (p.connecting) {
        if (++connectTaps > 1) {
            connectTaps = 0;
            return PrintTap::FailDialog;
        }
        return PrintTap::Toast;
    }
    if (p.connected)
        return ask ? PrintTap::Ask : PrintTap::Print;
    return PrintTap::Search;
}

void BluetoothFollow::start(QObject *context, std::function<void()> changed, std::function<void(bool)> adapter) {
    BluetoothPrinterService *s = MobilePrinter::service();
    if (!s || m_active)
        return;
    m_active = true;
    m_subscriptions << QObject::connect(s, &BluetoothPrinterService::connectionChanged, context,
                                        [changed = std::move(changed)](bool on) {
                                            MobilePrinter &p = MobilePrinter::inst();
                                            p.connected = on;
                                            p.connecting = false;
                                            changed();
                                        });
    m_subscriptions << QObject::connect(s, &BluetoothPrinterService::adapterStateChanged, context, std::move(adapter));
}

void BluetoothFollow::drop() {
    for (const auto &c : std::as_const(m_subscriptions))
        QObject::disconnect(c);
    m_subscriptions.clear();
    m_active = false;
}

QCoro::Task<void> BluetoothFollow::close() {
    drop();
    co_await MobilePrinter::inst().disconnectBlueDevice();
}

bool adapterLost(bool on) {
    BluetoothPrinterService *s = MobilePrinter::service();
    if (on && s && s->adapterOn())
        return false;
    MobilePrinter &p = MobilePrinter::inst();
    p.connected = false;
    p.connecting = false;
    return true;
}

namespace {
void jobProgress(const QString &title) {
    if (DialogHooks::showProgress)
        DialogHooks::showProgress(title);
}

void jobProgressEnd() {
    if (DialogHooks::hideProgress)
        DialogHooks::hideProgress();
}

// The capture made ready for a thermal printer: scaled to the dot width, thresholded, as PNG.
QByteArray jobPrinterPicture(const QByteArray &captured, int widthDots, std::optional<int> threshold) {
    const QImage image = ImageUtils::optimizeForReceiptPrint(captured, widthDots, threshold);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("png");
    return png;
}

// A job's steps: to the caller's panel when it gave one (a stop is kept once asked for), else
// to the busy indicator, each text once. end() tells the panel or hides the indicator once,
// and only when a step was shown.
class JobSteps {
public:
    JobSteps(const ReceiptJobProgress &progress, const std::function<void()> &ended)
        : m_progress(progress), m_ended(ended) {}
    bool operator()(const QString &text, qint64 done, qint64 total, bool stoppable = true) {
        m_shown = true;
        if (!m_progress) {
            if (std::exchange(m_text, text) != text)
                jobProgress(text);
        } else if (!m_stopped && !m_progress(ReceiptJobStep{text, done, total, stoppable}))
            m_stopped = true;
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }
    void end() {
        if (!std::exchange(m_shown, false))
            return;
        if (!m_progress)
            jobProgressEnd();
        else if (m_ended)
            m_ended();
    }

private:
    const ReceiptJobProgress &m_progress;
    const std::function<void()> &m_ended;
    QString m_text;
    bool m_shown = false, m_stopped = false;
};

QString jobFileName() { return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png"); }

QList<Json> jobLineMaps(const QList<PrintLineData> &lines) {
    QList<Json> maps;
    maps.reserve(lines.size());
    for (const auto &l : lines)
        maps << l.toJson();
    return maps;
}
} // namespace

double printerSupersample(double logicalWidth, int widthDots, double pixelRatio) {
    if (!(logicalWidth > 0) || widthDots <= 0 || !(pixelRatio > 0))
        return 1;
    const double cap = std::sqrt(double(kPrinterBandPixels) / (double(widthDots) * kPrinterBandMinRows));
    return qBound(1.0, pixelRatio * logicalWidth / widthDots, qMax(1.0, cap));
}

namespace {
// Pixels a band is painted with in one turn of the window's loop, and the fewest printer rows it
// holds: painting 4 M pixels (the budget that caps the supersampling) held the window for
// 70-80 ms on one core, so a band takes a quarter of that at most.
constexpr qint64 kPrinterTurnPixels = qint64(1) * 1024 * 1024;
constexpr int kPrinterTurnMinRows = 4;

// Rows [top, top + rows) of the printer's picture painted `supersample` times finer, on white.
QImage printerBandPainted(const WidgetsToImageController &region, int widthDots, int top, int rows,
                          double supersample) {
    const int paintedTop = int(std::lround(top * supersample));
    const int paintedRows = qMax(1, int(std::lround((top + rows) * supersample)) - paintedTop);
    return region.captureBand(qMax(1, int(std::lround(widthDots * supersample))), paintedTop, paintedRows);
}

// A painted band brought to the printer's dots and thresholded into `picture` at `top`
// (black where the luminance is at most `threshold`). Any thread.
bool printerBandFinished(const QImage &painted, QImage &picture, int top, int rows, int threshold) {
    const int width = picture.width();
    const QImage band = (painted.width() == width && painted.height() == rows)
                            ? painted.convertToFormat(QImage::Format_ARGB32)
                            : painted.scaled(width, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32);
    if (band.isNull())
        return false;
    for (int y = 0; y < rows; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(band.constScanLine(y));
        uchar *out = picture.scanLine(top + y);
        for (int x = 0; x < width; ++x) {
            const QRgb c = in[x];
            const int l = int((0.299 * qRed(c) + 0.587 * qGreen(c)) + 0.114 * qBlue(c));
            out[x] = l > threshold ? 255 : 0;
        }
    }
    return true;
}
} // namespace

int printerPictureRows(int widthDots) {
    // The reader counts every pixel at 4 bytes, whatever the picture's own depth.
    return int(qMax<qint64>(kPrinterBandMinRows, kPrinterPictureBytes / (4 * qint64(qMax(1, widthDots)))));
}

QCoro::Task<std::optional<QList<QByteArray>>> printerPicture(std::shared_ptr<WidgetsToImageController> region,
                                                             int widthDots, int threshold, double pixelRatio,
                                                             std::function<bool(int done, int rows)> goOn) {
    // Let the turn that changed the region finish first, so it shows its latest state.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    const int height = region->heightAt(widthDots);
    if (height <= 0)
        co_return QList<QByteArray>();
    const double supersample = printerSupersample(region->logicalSize().width(), widthDots, pixelRatio);
    const qint64 rowPixels = qMax<qint64>(1, qint64(std::ceil(widthDots * supersample * supersample)));
    const int bandRows = int(qBound(qint64(kPrinterTurnMinRows), kPrinterTurnPixels / rowPixels, qint64(height)));
    auto picture = std::make_shared<QImage>(widthDots, height, QImage::Format_Grayscale8);
    if (picture->isNull())
        co_return std::nullopt;
    for (int top = 0; top < height; top += bandRows) {
        const int rows = qMin(bandRows, height - top);
        QImage painted = printerBandPainted(*region, widthDots, top, rows, supersample);
        if (painted.isNull())
            co_return std::nullopt;
        // Scaled and thresholded on a worker while the window goes on; the picture is touched by
        // one side at a time. On the print pool: the window's painting waits for what it hands
        // to Qt's global pool, which a long job there would hold.
        QCoro::Task<WorkOutcome<bool>> finishing = runOnWorker(
            [picture, painted = std::move(painted), top, rows, threshold] {
                return printerBandFinished(painted, *picture, top, rows, threshold);
            },
            {.pool = printWorkPool()});
        const WorkOutcome<bool> finished = co_await std::move(finishing);
        if (!finished || !*finished)
            co_return std::nullopt;
        if (goOn && !goOn(top + rows, height))
            co_return std::nullopt;
    }
    const int pieceRows = printerPictureRows(widthDots);
    QCoro::Task<WorkOutcome<std::optional<QList<QByteArray>>>> encoding =
        runOnWorker([picture, pieceRows]() -> std::optional<QList<QByteArray>> {
            QList<QByteArray> pieces;
            for (int top = 0; top < picture->height(); top += pieceRows) {
                const QImage bits = picture->copy(0, top, picture->width(), qMin(pieceRows, picture->height() - top))
                                        .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                if (bits.isNull() || !bits.save(&buffer, "PNG") || png.isEmpty())
                    return std::nullopt;
                pieces << png;
            }
            return pieces;
        },
        {.pool = printWorkPool()});
    WorkOutcome<std::optional<QList<QByteArray>>> encoded = co_await std::move(encoding);
    std::optional<QList<QByteArray>> pieces;
    if (encoded)
        pieces = std::move(*encoded);
    co_return pieces;
}

QCoro::Task<ReceiptJobResult> ReceiptPrintJob::printData(ReceiptJobRequest r) {
    ReceiptJobResult out;
    MobilePrinter &printer = MobilePrinter::inst();
    const auto cloud = printer.cloudDevice;
    const int loaded = int(r.bills.size());
    if (r.batch && loaded < r.tickedCount) {
        ConfirmRequest ask;
        ask.content = ttArgs(tt(QStringLiteral("你批量选择了【%s】张单据进行处理，当前没有加载完全，可上滑加载全部数据后重试。"
                                               "确认只处理当前 %s 张单据吗？")),
                             {QString::number(r.tickedCount), QString::number(loaded)});
        if (!DialogHooks::showConfirm || !co_await DialogHooks::showConfirm(ask))
            co_return out;
    }
    JobSteps step(r.progress, r.progressEnded);
    const auto stepsEnd = [&step] { step.end(); };
    constexpr qint64 kBillSteps = 1000;
    const qint64 allSteps = kBillSteps * r.bills.size();
    step(tt(QStringLiteral("正在渲染打印数据...")), 0, allSteps);
    const bool graphic = r.printMode != 0 || cloud;
    out.config = receiptConfig(r.receiptConfig, !graphic, r.templateMarginLeft);
    if (r.bills.isEmpty()) {
        stepsEnd();
        co_return out;
    }
    // Which bill each cloud image belongs to: its log waits for that job.
    QList<qint64> imageBills;
    // The bills that put a line into the job: only those are logged as printed.
    QList<qint64> printedBills;
    bool failed = false;
    try {
        for (qsizetype i = 0; i < r.bills.size(); ++i) {
            const ReceiptJobBill &bill = r.bills.at(i);
            const QString text = ttArgs(tt(QStringLiteral("正在渲染第(%s)份打印数据...")), {QString::number(i + 1)});
            if (!step(text, kBillSteps * i, allSteps))
                break;
            if (graphic) {
                std::optional<QList<QByteArray>> pieces = QList<QByteArray>();
                if (bill.capture) {
                    const std::function<bool(int, int)> goOn = [&step, &text, i, allSteps](int done, int rows) {
                        return step(text, kBillSteps * i + kBillSteps * done / qMax(1, rows), allSteps);
                    };
                    pieces = co_await printerPicture(bill.capture, r.printerWidthDots, r.threshold, r.pixelRatio, goOn);
                }
                if (step.stopped())
                    break;
                if (!pieces)
                    throw std::runtime_error("picture");
                const qsizetype first = out.lines.size();
                for (const QByteArray &png : std::as_const(*pieces))
                    if (auto line = receiptImageLine(png)) {
                        line->linefeed = 0; // a next piece goes on where this one ends
                        out.lines << *line;
                        imageBills << bill.id;
                    }
                if (out.lines.size() > first) {
                    out.lines.last().linefeed = 1;
                    printedBills << bill.id;
                }
            } else {
                const QList<PrintLineData> lines = receiptBillLines(bill.rows);
                out.lines << lines;
                if (!lines.isEmpty())
                    printedBills << bill.id;
            }
            PrintLineData feed;
            feed.type = QStringLiteral("line");
            feed.linefeed = 1;
            out.lines << feed;
            if (i + 1 < r.bills.size()) {
                PrintLineData cut;
                cut.type = QStringLiteral("cutPaper");
                out.lines << cut;
            }
        }
    } catch (const std::exception &e) {
        qWarning("receipt job: %s", e.what()); // the user reads the failure text below
        failed = true;
    }
    if (failed) {
        stepsEnd();
        co_await DialogTips::show(tt(QStringLiteral("打印数据渲染失败")));
        co_return out;
    }
    if (step.stopped()) {
        stepsEnd();
        co_return out;
    }
    if (out.lines.size() > kLongJobLines) {
        ConfirmRequest ask;
        ask.content = ttArgs(tt(QStringLiteral("警告！\n打印数据超过%s行，会比较费时费纸，确认继续吗？")),
                             {QString::number(out.lines.size())});
        ask.confirm = tt(QStringLiteral("继续"));
        ask.cancel = tt(QStringLiteral("放弃"));
        ask.defOk = false;
        ask.warning = true;
        if (!DialogHooks::showConfirm || !co_await DialogHooks::showConfirm(ask)) {
            stepsEnd();
            co_return out;
        }
    }
    const QString printing = tt(QStringLiteral("正在打印..."));
    // The Bluetooth hand-over is one call: a stop is honoured up to its start.
    if (!step(printing, cloud ? 0 : 1, cloud ? imageBills.size() : 1, bool(cloud))) {
        stepsEnd();
        co_return out;
    }
    const QString action = tt(QStringLiteral("手机端单据打印"));
    if (!cloud) {
        BluetoothPrinterService *service = MobilePrinter::service();
        const PrintOutcome done = service ? co_await service->printReceipt(out.config, jobLineMaps(out.lines))
                                          : PrintOutcome::failure(tt(QStringLiteral("没有可用的打印机")));
        stepsEnd();
        if (!done.ok) {
            co_await DialogTips::show(done.error);
            co_return out;
        }
        out.sent = true;
        for (const qint64 id : std::as_const(printedBills)) {
            co_await BM::postBillActionLog(action, id);
            out.logged << id;
        }
        co_return out;
    }
    // One job a picture; a bill is logged once, after its last piece, when every piece went out.
    // A stop is honoured before a bill's first piece, so no bill goes out in part.
    qsizetype image = 0;
    bool billOk = true;
    for (const auto &line : out.lines) {
        if (line.type != QLatin1String("image"))
            continue;
        const bool firstPiece = image == 0 || imageBills.value(image - 1) != imageBills.value(image);
        if (firstPiece && image > 0 && !step(printing, image, imageBills.size()))
            break;
        const qint64 billId = imageBills.value(image++);
        const bool lastPiece = image >= imageBills.size() || imageBills.value(image) != billId;
        const QByteArray png = QByteArray::fromBase64(line.content.toLatin1());
        const auto answer =
            co_await CloudPrintModel::printJob(png, jobFileName(), cloudJobFields(*cloud, line.width, line.height));
        if (!answer.error.isEmpty())
            co_await DialogTips::show(answer.error);
        billOk = billOk && answer.ok;
        if (lastPiece) {
            if (billOk) {
                co_await BM::postBillActionLog(action, billId);
                out.logged << billId;
            }
            billOk = true;
        }
        co_await pauseMs(kCloudPauseMs);
    }
    stepsEnd();
    out.sent = !step.stopped();
    co_return out;
}

QCoro::Task<LabelJobResult> LabelPrintJob::printLabel(LabelJobRequest r) {
    LabelJobResult out;
    MobilePrinter &printer = MobilePrinter::inst();
    const auto cloud = printer.cloudDevice;
    const double mmDots = r.dpi / 25.4;
    JobSteps step(r.progress, r.progressEnded);
    const qint64 labels = r.keys.size();
    step(tt(QStringLiteral("正在渲染打印数据...")), 0, labels);
    out.config = labelConfig(r.tmpl);
    const bool graphic = r.printMode == 1 || cloud;
    try {
        if (!graphic) {
            QList<LabelJobEntry> entries;
            if (r.entries)
                for (LabelGoods &g : *r.entries) {
                    for (LabelTemplateDataFields &f : g.labelFields)
                        if (f.spaceBetween == 1 && f.labelWidth)
                            f.x = qint64(labelSpreadX(f, double(r.tmpl.width)));
                    entries << LabelJobEntry{g.qty, g.labelFields};
                }
            LabelLines built = labelCommandJob(r.tmpl, entries, r.dpi, r.expand);
            if (!built.error.isEmpty()) {
                out.error = built.error;
                step.end();
                co_await DialogTips::show(out.error);
                co_return out;
            }
            out.lines = built.lines;
        } else {
            const int widthDots = int(std::round(double(r.tmpl.width) * mmDots));
            QList<LabelCard> cards;
            for (qsizetype i = 0; i < r.keys.size() && !step.stopped(); ++i) {
                const LabelPrintKey &key = r.keys.at(i);
                std::optional<QByteArray> captured;
                if (key.controller)
                    captured = co_await key.controller->capture(r.pixelRatio);
                LabelCard card;
                card.copies = key.copies;
                if (captured && !captured->isEmpty())
                    card.png = jobPrinterPicture(*captured, widthDots, r.threshold);
                cards << card;
                step(ttArgs(tt(QStringLiteral("正在渲染第(%s)份打印数据...")), {QString::number(i + 1)}), i + 1, labels);
            }
            out.lines = labelGraphicJob(r.tmpl, cards, r.dpi, bool(cloud));
        }
    } catch (const std::exception &e) {
        // A build error of the lines carries its own text for the user (above); what is thrown
        // here is an internal reason, for the log.
        qWarning("label job: %s", e.what());
        out.error = tt(QStringLiteral("打印数据渲染失败"));
    }
    if (!out.error.isEmpty()) {
        out.lines.clear();
        step.end();
        co_await DialogTips::show(out.error);
        co_return out;
    }
    // The Bluetooth hand-over is one call: a stop is honoured up to its start.
    const QString printing = tt(QStringLiteral("正在打印..."));
    qsizetype images = 0;
    for (const auto &line : std::as_const(out.lines))
        images += line.type == QLatin1String("image") ? 1 : 0;
    if (!step(printing, cloud ? 0 : 1, cloud ? images : 1, bool(cloud))) {
        out.lines.clear();
        step.end();
        co_return out;
    }
    if (!cloud) {
        BluetoothPrinterService *service = MobilePrinter::service();
        const PrintOutcome done = service ? co_await service->printLabel(out.config, jobLineMaps(out.lines))
                                          : PrintOutcome::failure(tt(QStringLiteral("没有可用的打印机")));
        step.end();
        if (!done.ok) {
            out.error = done.error;
            co_await DialogTips::show(out.error);
            co_return out;
        }
        out.sent = true;
        co_return out;
    }
    // One cloud job a label; a stop is honoured before the next one.
    qsizetype sent = 0;
    for (const auto &line : std::as_const(out.lines)) {
        if (line.type != QLatin1String("image"))
            continue;
        if (sent > 0 && !step(printing, sent, images))
            break;
        ++sent;
        const QByteArray png = QByteArray::fromBase64(line.content.toLatin1());
        const auto answer = co_await CloudPrintModel::printJob(
            png, jobFileName(), cloudJobFields(*cloud, line.width, line.height, r.dpi, line.dmCopies));
        if (!answer.error.isEmpty())
            co_await DialogTips::show(answer.error);
        if (answer.ok)
            ++out.cloudJobs;
        co_await pauseMs(kCloudPauseMs);
    }
    step.end();
    out.sent = !step.stopped();
    co_return out;
}

} // namespace printjob
