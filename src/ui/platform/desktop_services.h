#pragma once
// The real services of this desktop platform, on Qt.
#include "platform/json_file_preferences.h"
#include "platform/print_service.h"
#include "platform/services.h"
#include <QNetworkInterface>
#include <QPointer>
#include <QWidget>
#include <memory>

class QPrinter;
class QSoundEffect;

// The native services in the host's registration order (their keys).
QStringList desktopServiceKeys();
// The service the host registers under a key: the real one where this platform has it,
// else an unavailable stand-in.
std::shared_ptr<PlatformService> createDesktopService(const QString &key);

// One network link as the connectivity check reads it.
struct NetworkLink {
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;
};
// The kinds of the links that carry traffic, in the system's order; [None] when there is none.
QList<ConnectivityKind> connectivityKindsOf(const QList<NetworkLink> &links);

class QtConnectivityService : public ConnectivityService {
public:
    QCoro::Task<QList<ConnectivityKind>> checkConnectivity() override;
};

class QtDeviceInfoService : public DeviceInfoService {
public:
    QCoro::Task<QVariantMap> deviceInfo() override;
};

class QtPackageInfoService : public PackageInfoService {
public:
    QCoro::Task<PackageInfo> packageInfo() override;
};

class QtPathProviderService : public PathProviderService {
public:
    QCoro::Task<std::optional<QString>> temporaryDirectory() override;
    QString applicationSupportDirectory() override;
};


class QtUrlLauncherService : public UrlLauncherService {
public:
    bool canLaunch(const QUrl &url) override;
    bool launch(const QUrl &url) override;
};

// In the media module (ui/platform/media_module.h), as is the video frame's service.
class QtAudioPlayerService : public AudioPlayerService {
public:
    ~QtAudioPlayerService() override;
    QCoro::Task<bool> playAsset(const QString &assetPath) override;

private:
    QSoundEffect *m_player = nullptr; // one player for every sound
};

class QtWindowManagerService : public WindowManagerService {
public:
    QCoro::Task<void> ensureInitialized() override;
    QWidget *window() const override { return m_window; }
    void setWindow(QWidget *w) { m_window = w; }
    void setPosition(const QPoint &pos) override;
    void setMinimumSize(const QSize &size) override;
    void waitUntilReadyToShow(const WindowOptions &options, std::function<void()> callback) override;
    void show() override;
    void focus() override;
    void setPreventClose(bool prevent) override { m_preventClose = prevent; }
    bool preventClose() const { return m_preventClose; }
    bool mayShow() const override { return m_mayShow; }

private:
    QPointer<QWidget> m_window;
    bool m_mayShow = false;
    bool m_preventClose = false;
};

// The seam of the system print service: Qt PrintSupport lives in the module "print", loaded
// with the first printer list or job (see util/loaded_module.h).
namespace PrintModule {
inline constexpr const char *kModule = "print";
inline constexpr const char *kCreate = "erpCreatePrintService";
// The module's QtPrintService, for the caller to own.
using Create = PrintService *(*)();
} // namespace PrintModule

// The print service registered at start: the first call loads the module and hands on to its
// service; without the module there is no printer and a job fails with the reason.
class ModulePrintService : public PrintService {
public:
    explicit ModulePrintService(const char *module = PrintModule::kModule) : m_module(module) {}
    QList<PrinterDescription> printers() override;
    QCoro::Task<PrintJobResult> print(PrintJob job) override;

private:
    PrintService *real();
    const char *m_module;
    bool m_tried = false;
    std::unique_ptr<PrintService> m_real;
};

// The system print service (in the print module): the printers of QPrinterInfo, the system
// print dialog with the remembered printer preselected, and the document's painter drawing
// into the QPrinter.
class QtPrintService : public PrintService {
public:
    QList<PrinterDescription> printers() override;
    QCoro::Task<PrintJobResult> print(PrintJob job) override;

    // The dialog step: false when the user cancelled. Unset: the system print dialog. Tests
    // put their own (a PDF file as output, no dialog).
    static inline std::function<bool(QPrinter &printer)> askDialog;
    // Sets the job's page on a printer (the format in points, landscape as given).
    static void applyFormat(QPrinter &printer, const PrintJob &job);
    // Draws every page of the job, a page a turn of the event loop with the pages counted in
    // the job's progress (else the busy bar); failed with the reason when the printer refuses,
    // cancelled when the progress asked to stop.
    static QCoro::Task<PrintJobResult> paintJob(QPrinter &printer, const PrintJob &job);
};
