#include "ui/platform/desktop_services.h"
#include "ui/platform/media_module.h"

#include "platform/bluetooth_module.h"
#include "platform/bluetooth_printer_service.h"
#include "ui/platform/desktop_file_services.h"

#include "platform/barcode_scanner_service.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/loaded_module.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <chrono>
#include <cmath>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <QCoroSignal>
#include <QCoroTimer>

namespace {
// The media module's service of that key, the module loaded with the first one asked for;
// null when the module is missing.
template <class T> std::unique_ptr<T> mediaModuleService(const QString &key) {
    static const MediaModule::Create create =
        LoadedModule::function<MediaModule::Create>(MediaModule::kModule, MediaModule::kCreate);
    std::unique_ptr<PlatformService> service(create ? create(key) : nullptr);
    if (auto *t = dynamic_cast<T *>(service.get())) {
        service.release();
        return std::unique_ptr<T>(t);
    }
    return nullptr;
}

// Stand-ins registered at start for the services on Qt Multimedia: the first call loads the
// module and hands on to its service.
class ModuleAudioPlayerService : public AudioPlayerService {
public:
    QCoro::Task<bool> playAsset(const QString &assetPath) override {
        if (!m_real)
            m_real = mediaModuleService<AudioPlayerService>(key());
        if (!m_real)
            co_return false;
        QCoro::Task<bool> playing = m_real->playAsset(assetPath);
        co_return co_await std::move(playing);
    }

private:
    std::unique_ptr<AudioPlayerService> m_real;
};

class ModuleVideoThumbnailService : public VideoThumbnailService {
public:
    QCoro::Task<std::optional<QString>> thumbnailFile(QString videoPath, QString outPath, int maxWidth, int maxHeight,
                                                      QString *error) override {
        if (!m_real)
            m_real = mediaModuleService<VideoThumbnailService>(key());
        if (!m_real) {
            if (error)
                *error = QStringLiteral("media module missing");
            co_return std::nullopt;
        }
        QCoro::Task<std::optional<QString>> making =
            m_real->thumbnailFile(std::move(videoPath), std::move(outPath), maxWidth, maxHeight, error);
        co_return co_await std::move(making);
    }

private:
    std::unique_ptr<VideoThumbnailService> m_real;
};

class ModuleBarcodeScanner : public BarcodeScannerService {
public:
    bool available() const override {
        BarcodeScannerService *s = const_cast<ModuleBarcodeScanner *>(this)->real();
        return s && s->available();
    }
    void start() override {
        if (BarcodeScannerService *s = real())
            s->start();
    }
    void pause() override {
        if (m_real)
            m_real->pause();
    }
    void resume() override {
        if (BarcodeScannerService *s = real())
            s->resume();
    }
    void stop() override {
        if (m_real)
            m_real->stop();
    }
    bool running() const override { return m_real && m_real->running(); }
    bool paused() const override { return m_real && m_real->paused(); }

private:
    BarcodeScannerService *real() {
        if (!m_real) {
            m_real = mediaModuleService<BarcodeScannerService>(key());
            if (!m_real)
                return nullptr;
            BarcodeScannerService *s = m_real.get();
            connect(s, &BarcodeScannerService::ready, this, &BarcodeScannerService::ready);
            connect(s, &BarcodeScannerService::codeRead, this, &BarcodeScannerService::codeRead);
            connect(s, &BarcodeScannerService::previewFrame, this, &BarcodeScannerService::previewFrame);
            connect(s, &BarcodeScannerService::cameraError, this, &BarcodeScannerService::cameraError);
        }
        return m_real.get();
    }
    std::unique_ptr<BarcodeScannerService> m_real;
};

// The stand-in registered at start for the Bluetooth printer: the first use that needs the
// system's stack loads the module; without it the adapter reads as off and a job fails with
// its reason.
class ModuleBluetoothPrinterService : public BluetoothPrinterService {
public:
    QList<BluetoothPrinterDevice> devices() const override { return m_real ? m_real->devices() : QList<BluetoothPrinterDevice>{}; }
    bool scanning() const override { return m_real && m_real->scanning(); }
    bool adapterOn() const override {
        BluetoothPrinterService *s = const_cast<ModuleBluetoothPrinterService *>(this)->real();
        return s && s->adapterOn();
    }
    bool printerConnected() const override { return m_real && m_real->printerConnected(); }

    void startScan() override {
        if (BluetoothPrinterService *s = real())
            s->startScan();
    }
    QCoro::Task<void> stopScan() override {
        if (!m_real)
            co_return;
        QCoro::Task<void> stopping = m_real->stopScan();
        co_await std::move(stopping);
    }
    void connectDevice(const BluetoothPrinterDevice &device) override {
        if (BluetoothPrinterService *s = real())
            s->connectDevice(device);
        else
            Q_EMIT connectionChanged(false);
    }
    QCoro::Task<void> disconnectDevice() override {
        if (!m_real)
            co_return;
        QCoro::Task<void> leaving = m_real->disconnectDevice();
        co_await std::move(leaving);
    }
    QCoro::Task<PrintOutcome> printReceipt(Json config, QList<Json> lines) override {
        if (!real())
            co_return missing();
        QCoro::Task<PrintOutcome> printing = m_real->printReceipt(std::move(config), std::move(lines));
        co_return co_await std::move(printing);
    }
    QCoro::Task<PrintOutcome> printLabel(Json config, QList<Json> lines) override {
        if (!real())
            co_return missing();
        QCoro::Task<PrintOutcome> printing = m_real->printLabel(std::move(config), std::move(lines));
        co_return co_await std::move(printing);
    }

private:
    static PrintOutcome missing() { return PrintOutcome::failure(tt(QStringLiteral("蓝牙打印组件缺失，无法打印"))); }
    BluetoothPrinterService *real() {
        if (!m_real) {
            static const BluetoothModule::Create create =
                LoadedModule::function<BluetoothModule::Create>(BluetoothModule::kModule, BluetoothModule::kCreate);
            m_real.reset(create ? create() : nullptr);
            if (!m_real)
                return nullptr;
            BluetoothPrinterService *s = m_real.get();
            connect(s, &BluetoothPrinterService::devicesChanged, this, &BluetoothPrinterService::devicesChanged);
            connect(s, &BluetoothPrinterService::scanningChanged, this, &BluetoothPrinterService::scanningChanged);
            connect(s, &BluetoothPrinterService::adapterStateChanged, this, &BluetoothPrinterService::adapterStateChanged);
            connect(s, &BluetoothPrinterService::connectionChanged, this, &BluetoothPrinterService::connectionChanged);
            connect(s, &BluetoothPrinterService::dataReceived, this, &BluetoothPrinterService::dataReceived);
        }
        return m_real.get();
    }
    std::unique_ptr<BluetoothPrinterService> m_real;
};
} // namespace

QStringList desktopServiceKeys() {
    return {
        QStringLiteral("BarcodeScannerPlugin"), QStringLiteral("AudioSessionPlugin"),
        QStringLiteral("BluetoothPrintPlugin"), QStringLiteral("ConnectivityPlugin"),
        QStringLiteral("DeviceInfoPlugin"),     QStringLiteral("VideoThumbnailPlugin"),
        QStringLiteral("FilePickerPlugin"),     QStringLiteral("FileSelectorPlugin"),
        QStringLiteral("WebViewPlugin"),        QStringLiteral("AudioPlayerPlugin"),
        QStringLiteral("MapLauncherPlugin"),    QStringLiteral("PackageInfoPlugin"),
        QStringLiteral("PathProviderPlugin"),   QStringLiteral("PrintingPlugin"),
        QStringLiteral("ScreenInfoPlugin"),     QStringLiteral("PreferencesPlugin"),
        QStringLiteral("UrlLauncherPlugin"),    QStringLiteral("WindowManagerPlugin"),
    };
}

std::shared_ptr<PlatformService> createDesktopService(const QString &key) {
    if (key == QLatin1String("ConnectivityPlugin"))
        return std::make_shared<QtConnectivityService>();
    if (key == QLatin1String("DeviceInfoPlugin"))
        return std::make_shared<QtDeviceInfoService>();
    if (key == QLatin1String("PackageInfoPlugin"))
        return std::make_shared<QtPackageInfoService>();
    if (key == QLatin1String("PathProviderPlugin"))
        return std::make_shared<QtPathProviderService>();
    if (key == QLatin1String("PreferencesPlugin"))
        return std::make_shared<JsonFilePreferencesService>();
    if (key == QLatin1String("UrlLauncherPlugin"))
        return std::make_shared<QtUrlLauncherService>();
    if (key == QLatin1String("AudioPlayerPlugin"))
        return std::make_shared<ModuleAudioPlayerService>();
    if (key == QLatin1String("WindowManagerPlugin"))
        return std::make_shared<QtWindowManagerService>();
    if (key == QLatin1String("FilePickerPlugin"))
        return std::make_shared<QtFilePickerService>();
    if (key == QLatin1String("FileSelectorPlugin"))
        return std::make_shared<QtFileSelectorService>();
    if (key == QLatin1String("VideoThumbnailPlugin"))
        return std::make_shared<ModuleVideoThumbnailService>();
    if (key == QLatin1String("PrintingPlugin"))
        return std::make_shared<QtPrintService>();
    if (key == QLatin1String("BluetoothPrintPlugin"))
        return std::make_shared<ModuleBluetoothPrinterService>();
    if (key == QLatin1String("BarcodeScannerPlugin"))
        return std::make_shared<ModuleBarcodeScanner>();
    return std::make_shared<UnavailableService>(key);
}

QList<ConnectivityKind> connectivityKindsOf(const QList<NetworkLink> &links) {
    QList<ConnectivityKind> kinds;
    for (const NetworkLink &l : links) {
        if (!l.up || !l.running || l.loopback || !l.hasAddress)
            continue;
        ConnectivityKind kind = ConnectivityKind::Other;
        switch (l.type) {
        case QNetworkInterface::Wifi:
        case QNetworkInterface::Ieee80216:
            kind = ConnectivityKind::Wifi;
            break;
        case QNetworkInterface::Ethernet:
            kind = ConnectivityKind::Ethernet;
            break;
        default:
            break;
        }
        if (!kinds.contains(kind))
            kinds << kind;
    }
    if (kinds.isEmpty())
        kinds << ConnectivityKind::None;
    return kinds;
}

// The links are read from the kernel in a fraction of a millisecond; the system's
// network-information backends cost a plugin load, a bus connection and a thread before the
// first window, and at start-up only "no connection" is asked.
QCoro::Task<QList<ConnectivityKind>> QtConnectivityService::checkConnectivity() {
    QList<NetworkLink> links;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        links << NetworkLink{i.type(), flags.testFlag(QNetworkInterface::IsUp), flags.testFlag(QNetworkInterface::IsRunning),
                             flags.testFlag(QNetworkInterface::IsLoopBack), !i.addressEntries().isEmpty()};
    }
    co_return connectivityKindsOf(links);
}

QCoro::Task<QVariantMap> QtDeviceInfoService::deviceInfo() {
    co_return QVariantMap{
        {QStringLiteral("osRelease"), QSysInfo::productVersion()},
        {QStringLiteral("computerName"), QSysInfo::machineHostName()},
        {QStringLiteral("model"), QSysInfo::prettyProductName()},
        {QStringLiteral("kernelVersion"), QSysInfo::kernelVersion()},
    };
}

QCoro::Task<PackageInfo> QtPackageInfoService::packageInfo() {
    co_return PackageInfo{QCoreApplication::applicationName(), QCoreApplication::organizationDomain(),
                          QCoreApplication::applicationVersion(), QStringLiteral("1"), {}};
}

QCoro::Task<std::optional<QString>> QtPathProviderService::temporaryDirectory() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty())
        co_return std::nullopt;
    co_return dir;
}

QString QtPathProviderService::applicationSupportDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool QtUrlLauncherService::canLaunch(const QUrl &url) { return url.isValid() && !url.scheme().isEmpty(); }

bool QtUrlLauncherService::launch(const QUrl &url) { return QDesktopServices::openUrl(url); }

QCoro::Task<void> QtWindowManagerService::ensureInitialized() { co_return; }

void QtWindowManagerService::setPosition(const QPoint &pos) {
    if (m_window)
        m_window->move(pos);
}

void QtWindowManagerService::setMinimumSize(const QSize &size) {
    if (m_window)
        m_window->setMinimumSize(size);
}

void QtWindowManagerService::waitUntilReadyToShow(const WindowOptions &options, std::function<void()> callback) {
    QPointer<QWidget> w = m_window;
    // Ready means the event loop has run once after the frame was started.
    QTimer::singleShot(0, [w, options, callback = std::move(callback)] {
        if (w) {
            w->setWindowState(Qt::WindowNoState);
            if (options.size.isValid())
                w->resize(options.size);
            w->setAttribute(Qt::WA_TranslucentBackground, false);
        }
        if (callback)
            callback();
    });
}

void QtWindowManagerService::show() {
    m_mayShow = true;
    if (m_window)
        m_window->show();
}

void QtWindowManagerService::focus() {
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
    }
}

// ---- printing

namespace {
std::optional<QString> printerInfoText(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool qtPrintDialog(QPrinter &printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

QList<PrinterDescription> QtPrintService::printers() {
    QList<PrinterDescription> out;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        PrinterDescription d;
        d.url = info.printerName();
        d.name = info.description().isEmpty() ? info.printerName() : info.description();
        d.model = printerInfoText(info.makeAndModel());
        d.location = printerInfoText(info.location());
        d.isDefault = info.isDefault() || info.printerName() == defaultName;
        d.available = info.state() != QPrinter::Error;
        out << d;
    }
    return out;
}

void QtPrintService::applyFormat(QPrinter &printer, const PrintJob &job) {
    const PrintPageFormat &f = job.format;
    const double width = f.width;
    // A receipt roll has no height of its own: the document's pages give it.
    const double height = std::isfinite(f.height) && f.height > 0
                              ? f.height
                              : job.document.pageSizes.value(0, QSizeF(width, width * 3)).height();
    // The format already has landscape applied; the page size is given upright.
    const QSizeF upright = job.landscape ? QSizeF(height, width) : QSizeF(width, height);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(upright, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(f.marginLeft, f.marginTop, f.marginRight, f.marginBottom),
                                      QPageLayout::Point));
}

QCoro::Task<PrintJobResult> QtPrintService::paintJob(QPrinter &printer, const PrintJob &job) {
    const PrintDocument &doc = job.document;
    PrintJobResult out{PrintJobResult::Kind::Failed, QString()};
    if (doc.pageCount() == 0 || !doc.paintPage) {
        out.error = tt(QStringLiteral("没有可打印的页面"));
        co_return out;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        out.error = ttArgs(QStringLiteral("打印机%s无法开始打印"), {printer.printerName()});
        co_return out;
    }
    // A long document is painted a page a turn of the window's loop, its pages counted in the bar.
    const bool counted = doc.pageCount() > 1;
    const QString progress = tt(QStringLiteral("正在打印..."));
    // The document is laid out in points.
    const double scale = printer.resolution() / 72.0;
    bool refused = false, stopped = false;
    for (int i = 0; i < doc.pageCount() && !refused; ++i) {
        if (counted) {
            if (!job.progress)
                DialogHooks::showProgressBar({progress, i, doc.pageCount()});
            else if (!job.progress(i, doc.pageCount())) {
                stopped = true;
                break;
            }
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        }
        if (i > 0 && !printer.newPage()) {
            refused = true;
            break;
        }
        painter.save();
        painter.scale(scale, scale);
        doc.paintPage(painter, i);
        painter.restore();
    }
    if (stopped) {
        // An engine that can drop a begun job does so here. Not all can (the PDF writer cannot,
        // and some end the document instead), so a file being written is removed as well: a
        // stopped job leaves no half document behind.
        printer.abort();
        painter.end();
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        out.kind = PrintJobResult::Kind::Cancelled;
        co_return out;
    }
    painter.end();
    if (counted && !job.progress)
        DialogHooks::hideProgress();
    if (refused || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        out.error = ttArgs(QStringLiteral("打印机%s拒绝了打印任务"), {printer.printerName()});
    else
        out.kind = PrintJobResult::Kind::Printed;
    co_return out;
}

QCoro::Task<PrintJobResult> QtPrintService::print(PrintJob job) {
    QPrinter printer(QPrinter::HighResolution);
    if (job.printer && !job.printer->url.isEmpty())
        printer.setPrinterName(job.printer->url);
    printer.setDocName(job.name);
    applyFormat(printer, job);
    const bool asked = askDialog ? askDialog(printer) : qtPrintDialog(printer);
    if (!asked)
        co_return PrintJobResult{PrintJobResult::Kind::Cancelled, QString()};
    // The dialog's paper choice does not replace the document's page.
    if (!job.usePrinterSettings)
        applyFormat(printer, job);
    co_return co_await paintJob(printer, job);
}
