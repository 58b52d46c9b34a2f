#pragma once
// Fake native services for tests: they answer what the test sets and record the calls made.
#include "platform/file_services.h"
#include "platform/print_service.h"
#include "platform/services.h"

#include <QCoroTimer>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
class QWidget;

namespace testenv {

// The system browser: records the addresses it was asked to open.
class FakeUrlLauncher : public UrlLauncherService {
public:
    QList<QUrl> launched;
    bool canLaunch(const QUrl &) override { return true; }
    bool launch(const QUrl &url) override {
        launched << url;
        return true;
    }
};

// The file picker: answers the file at `path` (absent: cancelled) and records what was asked.
class FakeFilePicker : public FilePickerService {
public:
    std::optional<QString> path;
    QList<PickType> asked;
    QCoro::Task<QList<PickedFile>> pickFiles(PickType type, bool) override {
        asked << type;
        QList<PickedFile> out;
        if (path)
            out << PickedFile{*path, QFileInfo(*path).fileName(), QFileInfo(*path).size()};
        co_return out;
    }
};

// The save dialog: answers `path` (absent: cancelled) and records the names it was offered.
class FakeFileSelector : public FileSelectorService {
public:
    std::optional<QString> path;
    QStringList proposed;
    int calls = 0;
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString name, QStringList) override {
        ++calls;
        proposed << name;
        std::optional<QString> answer = path; // g++ 12 moves from a member named in co_return
        co_return answer;
    }
};

class FakeConnectivity : public ConnectivityService {
public:
    QList<ConnectivityKind> kinds{ConnectivityKind::Wifi};
    QCoro::Task<QList<ConnectivityKind>> checkConnectivity() override { co_return kinds; }
};

class FakePackageInfo : public PackageInfoService {
public:
    PackageInfo info{QStringLiteral("app"), QStringLiteral("pkg"), QStringLiteral("9.9.9"), QStringLiteral("42"),
                     QStringLiteral("sig")};
    QCoro::Task<PackageInfo> packageInfo() override { co_return info; }
};

class FakePathProvider : public PathProviderService {
public:
    explicit FakePathProvider(QString dir) : m_dir(std::move(dir)) {}
    QCoro::Task<std::optional<QString>> temporaryDirectory() override { co_return m_dir; }
    QString applicationSupportDirectory() override { return m_dir; }

private:
    QString m_dir;
};

class FakeDeviceInfo : public DeviceInfoService {
public:
    bool fail = false;
    QCoro::Task<QVariantMap> deviceInfo() override {
        if (fail)
            co_return QVariantMap{};
        co_return QVariantMap{{QStringLiteral("osRelease"), QStringLiteral("13.1")}};
    }
};

// Records the window-manager calls in order ("setPosition 2,300", "show", ...).
class FakeWindowManager : public WindowManagerService {
public:
    QStringList calls;
    QWidget *w = nullptr;
    bool shown = false;
    QCoro::Task<void> ensureInitialized() override {
        calls << QStringLiteral("ensureInitialized");
        co_return;
    }
    QWidget *window() const override { return w; }
    void setPosition(const QPoint &p) override { calls << QStringLiteral("setPosition %1,%2").arg(p.x()).arg(p.y()); }
    void setMinimumSize(const QSize &s) override {
        calls << QStringLiteral("setMinimumSize %1x%2").arg(s.width()).arg(s.height());
    }
    void waitUntilReadyToShow(const WindowOptions &o, std::function<void()> cb) override {
        calls << QStringLiteral("waitUntilReadyToShow %1x%2").arg(o.size.width()).arg(o.size.height());
        QMetaObject::invokeMethod(qApp, [cb] { cb(); }, Qt::QueuedConnection);
    }
    void show() override {
        shown = true;
        calls << QStringLiteral("show");
    }
    void focus() override { calls << QStringLiteral("focus"); }
    void setPreventClose(bool) override {}
    bool mayShow() const override { return shown; }
};

// The system print service: answers `installed` and `result`, records every job asked for.
class FakePrintService : public PrintService {
public:
    QList<PrinterDescription> installed;
    PrintJobResult result{PrintJobResult::Kind::Printed, QString()};
    QList<PrintJob> jobs;
    // While set, the system print dialog stays open: print() ends once the test clears it.
    bool dialogOpen = false;
    int dialogs = 0;
    QList<PrinterDescription> printers() override { return installed; }
    QCoro::Task<PrintJobResult> print(PrintJob job) override {
        ++dialogs;
        while (dialogOpen)
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        jobs << job;
        PrintJobResult answer = result; // g++ 12 moves from a member named in co_return
        co_return answer;
    }
};

} // namespace testenv
