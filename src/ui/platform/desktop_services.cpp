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
        return std::make_shared<ModulePrintService>();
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

QList<PrinterDescription> ModulePrintService::printers() {
    PrintService *s = real();
    return s ? s->printers() : QList<PrinterDescription>{};
}

QCoro::Task<PrintJobResult> ModulePrintService::print(PrintJob job) {
    if (!real())
        co_return PrintJobResult{PrintJobResult::Kind::Failed, tt(QStringLiteral("打印组件缺失，无法打印"))};
    QCoro::Task<PrintJobResult> printing = m_real->print(std::move(job));
    co_return co_await std::move(printing);
}

PrintService *ModulePrintService::real() {
    if (!m_real && !m_tried) {
        m_tried = true;
        const auto create = LoadedModule::function<PrintModule::Create>(m_module, PrintModule::kCreate);
        m_real.reset(create ? create() : nullptr);
    }
    return m_real.get();
}
