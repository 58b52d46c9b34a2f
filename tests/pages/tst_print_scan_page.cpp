// labels: gui integration
// The printer scan page with a scripted Bluetooth printer and the stand-in cloud service:
// searching, connecting, binding a cloud printer and reading a box code.
#include "widget_test_main.h"
#include "entity/other/remembered_printer.h"
#include "fake_bluetooth_printer.h"
#include "model/print/cloud_print_model.h"
#include "model/print/mobile_printer.h"
#include "pages/print/print_scan_page.h"
#include "platform/services.h"
#include "scripted_dialogs.h"
#include "standin_cloud_print_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "nav/form_routes.h"
#include "platform/barcode_scanner_service.h"
#include "util/env.h"
#include "util/sp_util.h"
#include "util/utils.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

namespace tst_print_scan_page {

namespace {
class ScanPagePermission : public PermissionService {
public:
    int asked = 0;
    QCoro::Task<PermissionState> status(const QString &) override {
        ++asked;
        co_return PermissionState::Granted;
    }
    QCoro::Task<PermissionState> request(const QString &) override { co_return PermissionState::Granted; }
    void openAppSettings() override {}
};

class ScanPageCamera : public BarcodeScannerService {
public:
    bool present = true;
    bool available() const override { return present; }
    void start() override {}
    void pause() override {}
    void resume() override {}
    void stop() override {}
};

BluetoothPrinterDevice scanPageDevice() { return {QStringLiteral("BT-58"), QStringLiteral("00:11:22:33:44:55"), 3}; }

QString boxCode(const QString &idKey) {
    return QStringLiteral("https://box.example/bind?token=") + QString::fromLatin1(idKey.toLatin1().toBase64());
}
} // namespace

class TstPrintScanPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeBluetoothPrinter> m_fake;
    std::shared_ptr<ScanPagePermission> m_permission;
    MobilePrinter &printer = MobilePrinter::inst();

    struct Opened {
        QPointer<PrintScanPage> page;
        QCoro::Task<QVariant> result;
    };
    Opened open(PrinterTypes role) {
        QPointer<PrintScanPage> page = new PrintScanPage(role);
        auto result = Routes::inst().to(page);
        [&] { QTRY_VERIFY(page && page->isVisible()); }();
        return {page, std::move(result)};
    }
    template <class W> QList<W *> named(PrintScanPage *page, const QString &name) {
        return page->bodyWidget()->findChildren<W *>(name);
    }

private Q_SLOTS:
    void init() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(900, 900));
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::cloudPrint(m_standin->server());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_fake = std::make_shared<testenv::FakeBluetoothPrinter>();
        m_permission = std::make_shared<ScanPagePermission>();
        PlatformServices::instance().registerService(m_fake);
        PlatformServices::instance().registerService(m_permission);
        printer.reset();
        CloudPrintModel::init();
        PrintScanPage::scanCode = nullptr;
    }
    void cleanup() {
        for (int i = 0; i < 8 && !DialogRoute::stack().isEmpty(); ++i) {
            DialogRoute::stack().last()->pop();
            QTest::qWait(20); // the closed screens are deleted before the next test
        }
        PrintScanPage::scanCode = nullptr;
        printer.reset();
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(m_fake->key()));
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(m_permission->key()));
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
        m_frame.reset();
    }

    void adapterOffOnlyToasts() {
        m_fake->adapter = false;
        auto o = open(PrinterTypes::ESC);
        named<QPushButton>(o.page, QStringLiteral("searchBluetooth")).value(0)->click();
        QTRY_COMPARE(m_dialogs->toasts.value(0), QStringLiteral("蓝牙没有打开"));
        QCOMPARE(m_permission->asked, 0);
        QCOMPARE(m_fake->scanStarts, 0);
        QVERIFY(!o.page->searching());
    }

    void connectedWhileSearching() {
        auto o = open(PrinterTypes::TSC);
        QCOMPARE(named<QLabel>(o.page, QStringLiteral("emptyText")).value(0)->text(),
                 QStringLiteral("请打开手机蓝牙和打印机电源\n然后搜索打印机"));
        testenv::wait(o.page->scanBluetoothPrintList());
        QCOMPARE(m_permission->asked, 1);
        QCOMPARE(m_fake->disconnects, 1);
        QCOMPARE(m_fake->scanStarts, 1);
        QVERIFY(o.page->searching());
        // The bar is rebuilt; the old button goes with the next event loop turn.
        QTRY_COMPARE(named<QPushButton>(o.page, QStringLiteral("searchBluetooth")).value(0)->text(), QStringLiteral("正在搜索打印机..."));
        m_fake->found({scanPageDevice()});
        QTRY_COMPARE(named<QLabel>(o.page, QStringLiteral("deviceName")).value(0)->text(), QStringLiteral("BT-58"));
        named<QPushButton>(o.page, QStringLiteral("connectDevice")).value(0)->click();
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("正在连接 BT-58"));
        QCOMPARE(m_dialogs->toastDurations.last(), 10000);
        QCOMPARE(m_fake->connectRequests, QList{scanPageDevice()});
        m_fake->setConnected(true);
        QTRY_VERIFY(o.result.isReady());
        QCOMPARE(testenv::wait(std::move(o.result)).toBool(), true);
        QCOMPARE(RememberedPrinter::loadBluetooth(RememberedPrinter::labelKey), std::optional<Json>(scanPageDevice().toJson()));
        QVERIFY(printer.connected);
    }

    // A device known only by low energy cannot take the serial link: it is not offered.
    void lowEnergyOnlyNotOffered() {
        auto o = open(PrinterTypes::ESC);
        testenv::wait(o.page->scanBluetoothPrintList());
        m_fake->found({{QStringLiteral("BT-1"), QStringLiteral("00:00:00:00:00:01"), 1},
                       {QStringLiteral("BLE-2"), QStringLiteral("00:00:00:00:00:02"), 2},
                       {QStringLiteral("BT-3"), QStringLiteral("00:00:00:00:00:03"), 3}});
        QTRY_COMPARE(named<QPushButton>(o.page, QStringLiteral("connectDevice")).size(), 2);
        QStringList names;
        for (QLabel *l : named<QLabel>(o.page, QStringLiteral("deviceName")))
            names << l->text();
        QCOMPARE(names, (QStringList{QStringLiteral("BT-1"), QStringLiteral("BT-3")}));
    }

    void connectedAfterTheScanStays() {
        auto o = open(PrinterTypes::ESC);
        testenv::wait(o.page->scanBluetoothPrintList());
        m_fake->found({scanPageDevice()});
        QTRY_COMPARE(o.page->devices().size(), 1);
        m_fake->setScanning(false);
        QVERIFY(!o.page->searching());
        o.page->connectDevice(0);
        m_fake->setConnected(true);
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(!o.result.isReady());
        QVERIFY(o.page && o.page->isVisible());
        QVERIFY(!RememberedPrinter::loadBluetooth(RememberedPrinter::receiptKey));
    }

    void boundCloudPrinterOpensItsTab() {
        CloudDeviceDataRow bound;
        bound.mdl = QStringLiteral("XP-58");
        bound.printerName = QStringLiteral("前台小票机");
        bound.species = 2;
        bound.driverType = 1;
        bound.printerState = QStringLiteral("idle");
        printer.cloudDevice = bound;
        auto o = open(PrinterTypes::ESC);
        QCOMPARE(o.page->currentTab(), 1);
        QCOMPARE(printer.printerType, PrinterTypes::CLOUD);
        QCOMPARE(o.page->cloudPrinters().size(), 1);
        QCOMPARE(named<QLabel>(o.page, QStringLiteral("boundMark")).size(), 1);
        QCOMPARE(named<QLabel>(o.page, QStringLiteral("cloudPrinterStatus")).value(0)->text(),
                 QStringLiteral("类型：小票  适配：已适配  状态：空闲"));
        // The bound printer binds again without a question.
        named<QPushButton>(o.page, QStringLiteral("cloudPrinterRow")).value(0)->click();
        QTRY_VERIFY(o.result.isReady());
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(testenv::wait(std::move(o.result)).toBool(), true);
    }

    void bindingAsksOnlyForANewName() {
        PrintScanPage::scanCode = []() -> QCoro::Task<QString> { co_return boxCode(QStringLiteral("CB-1001:box-key-1001")); };
        auto o = open(PrinterTypes::TSC);
        o.page->findChild<QTabWidget *>(QStringLiteral("printerTabs"))->setCurrentIndex(1);
        testenv::wait(o.page->readBoxCode());
        QCOMPARE(SpUtil::getString(RememberedPrinter::boxSecretKey), std::optional<QString>(QStringLiteral("CB-1001:box-key-1001")));
        QCOMPARE(CloudPrintModel::boxKey, QStringLiteral("box-key-1001"));
        QCOMPARE(o.page->cloudPrinters().size(), 2);
        QCOMPARE(named<QLabel>(o.page, QStringLiteral("bindHint")).size(), 2);
        testenv::wait(o.page->tapCloudPrinter(1));
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认绑定此打印机进行后续打印吗？")});
        QVERIFY(!o.result.isReady());
        QVERIFY(!RememberedPrinter::loadCloud(RememberedPrinter::labelKey));
        m_dialogs->confirmAnswers = {true};
        testenv::wait(o.page->tapCloudPrinter(1));
        QTRY_VERIFY(o.result.isReady());
        QCOMPARE(testenv::wait(std::move(o.result)).toBool(), true);
        const auto remembered = RememberedPrinter::loadCloud(RememberedPrinter::labelKey);
        QVERIFY(remembered);
        QCOMPARE(remembered->printerName, QStringLiteral("仓库标签机"));
        QCOMPARE(remembered->deviceKey, QStringLiteral("box-key-1001"));
        QCOMPARE(printer.printerType, PrinterTypes::CLOUD);
    }

    void boxCodes_data() {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<bool>("toast");
        QTest::addColumn<bool>("tips");
        QTest::newRow("nothing scanned") << QString() << true << false;
        QTest::newRow("no token") << QStringLiteral("https://box.example/bind") << true << false;
        QTest::newRow("not base64") << QStringLiteral("https://box.example/bind?token=@@@") << true << false;
        QTest::newRow("unknown box") << boxCode(QStringLiteral("CB-9:nope")) << false << true;
    }
    void boxCodes() {
        QFETCH(QString, scanned);
        QFETCH(bool, toast);
        QFETCH(bool, tips);
        PrintScanPage::scanCode = [scanned]() -> QCoro::Task<QString> { co_return scanned; };
        auto o = open(PrinterTypes::ESC);
        testenv::wait(o.page->readBoxCode());
        QCOMPARE(m_dialogs->toasts.contains(QStringLiteral("获取云打印信息失败，请换一个二维码试试")), toast);
        QCOMPARE(m_dialogs->tips, tips ? QStringList{PrintScanPage::noPrinterText()} : QStringList());
        QCOMPARE(SpUtil::getString(RememberedPrinter::boxSecretKey).has_value(), !toast);
        QVERIFY(!o.page->searching());
        QCOMPARE(named<QPushButton>(o.page, QStringLiteral("readBoxCode")).size(), 1);
    }

    // On the desktop the box code is read by the camera: with one the step reads it; without
    // one the step says so on the cloud tab, its button is off, and the step run anyway reads
    // nothing and says so again.
    void boxStepNeedsACamera_data() {
        QTest::addColumn<bool>("camera");
        QTest::newRow("camera") << true;
        QTest::newRow("no camera") << false;
    }
    void boxStepNeedsACamera() {
        QFETCH(bool, camera);
        const bool desktop = ENV::isDesktop;
        ENV::isDesktop = true;
        auto scanner = std::make_shared<ScanPageCamera>();
        scanner->present = camera;
        PlatformServices::instance().registerService(scanner);
        int reads = 0;
        const auto cameraScan = Utils::cameraScan;
        const auto restore = qScopeGuard([desktop, cameraScan, key = scanner->key()] {
            Utils::cameraScan = cameraScan;
            PlatformServices::instance().registerService(std::make_shared<UnavailableService>(key));
            ENV::isDesktop = desktop;
        });
        Utils::cameraScan = [&reads]() -> QCoro::Task<QString> {
            ++reads;
            co_return boxCode(QStringLiteral("CB-1001:box-key-1001"));
        };
        auto o = open(PrinterTypes::ESC);
        QPushButton *read = named<QPushButton>(o.page, QStringLiteral("readBoxCode")).value(0);
        QVERIFY(read);
        QCOMPARE(read->isEnabled(), camera);
        const QList<QLabel *> said = named<QLabel>(o.page, QStringLiteral("noCamera"));
        QCOMPARE(said.size(), camera ? 0 : 1);
        if (!camera)
            QCOMPARE(said.first()->text(), PrintScanPage::noCameraText());
        testenv::wait(o.page->readBoxCode());
        QCOMPARE(reads, camera ? 1 : 0);
        QCOMPARE(m_dialogs->toasts.contains(PrintScanPage::noCameraText()), !camera);
        QCOMPARE(SpUtil::getString(RememberedPrinter::boxSecretKey).has_value(), camera);
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintScanPage)

#include "tst_print_scan_page.moc"

} // namespace tst_print_scan_page
