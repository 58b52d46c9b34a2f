// The printer in use: restoring the remembered printer of a role, connecting, the service's
// reports, binding a cloud printer and the dialog after a print that did not start.
#include "entity/other/remembered_printer.h"
#include "fake_bluetooth_printer.h"
#include "model/print/mobile_printer.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/sp_util.h"

#include <QtTest>

namespace tst_mobile_printer {

class TstMobilePrinter : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::shared_ptr<testenv::FakeBluetoothPrinter> m_fake;
    MobilePrinter &printer = MobilePrinter::inst();

    static BluetoothPrinterDevice device(const QString &name = QStringLiteral("BT-58")) {
        return {name, QStringLiteral("00:11:22:33:44:55"), 1};
    }
    static CloudDeviceDataRow cloudRow() {
        CloudDeviceDataRow row;
        row.mdl = QStringLiteral("XP-58");
        row.printerName = QStringLiteral("前台小票机");
        row.deviceId = QStringLiteral("CB-1");
        row.deviceKey = QStringLiteral("key-1");
        return row;
    }

private Q_SLOTS:
    void init() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_fake = std::make_shared<testenv::FakeBluetoothPrinter>();
        PlatformServices::instance().registerService(m_fake);
        printer.reset();
    }
    void cleanup() {
        printer.reset();
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(m_fake->key()));
        m_fake.reset();
        m_prefs.reset();
    }

    void restoreNothing() {
        printer.connectStorageDevice(PrinterTypes::ESC);
        QVERIFY(!printer.connected);
        QVERIFY(!printer.connecting);
        QVERIFY(!printer.bluetoothDevice);
        QVERIFY(!printer.cloudDevice);
        QVERIFY(m_fake->connectRequests.isEmpty());
    }

    void restoreCloud() {
        QVERIFY(RememberedPrinter::saveCloud(RememberedPrinter::receiptKey, cloudRow()));
        printer.connectStorageDevice(PrinterTypes::ESC);
        QVERIFY(printer.connected);
        QVERIFY(!printer.connecting);
        QCOMPARE(printer.printerType, PrinterTypes::ESC);
        QCOMPARE(printer.cloudDevice->deviceKey, QStringLiteral("key-1"));
        QVERIFY(m_fake->connectRequests.isEmpty());
    }

    // The label role reads its own key; the connection report ends the attempt.
    void restoreBluetooth() {
        QVERIFY(RememberedPrinter::saveBluetooth(RememberedPrinter::labelKey, device(QStringLiteral("TSC")).toJson()));
        printer.connectStorageDevice(PrinterTypes::ESC);
        QVERIFY(!printer.connecting);
        printer.connectStorageDevice(PrinterTypes::TSC);
        QVERIFY(printer.connecting);
        QVERIFY(!printer.connected);
        QCOMPARE(m_fake->connectRequests, QList{device(QStringLiteral("TSC"))});
        m_fake->setConnected(true);
        QVERIFY(!printer.connecting);
        QVERIFY(printer.connected);
        m_fake->setConnected(false);
        QVERIFY(!printer.connected);
        QVERIFY(printer.bluetoothDevice); // a print page keeps the device to try again
    }

    void pickedOnScanPage() {
        testenv::wait(printer.connectBlueDevice(device(), PrinterTypes::TSC));
        QVERIFY(printer.connecting);
        QCOMPARE(m_fake->connectRequests.size(), 1);
        testenv::wait(printer.alreadyConnected());
        QVERIFY(printer.connected);
        QVERIFY(!printer.connecting);
        QCOMPARE(RememberedPrinter::loadBluetooth(RememberedPrinter::labelKey), std::optional<Json>(device().toJson()));
        QVERIFY(!RememberedPrinter::loadBluetooth(RememberedPrinter::receiptKey));
        testenv::wait(printer.alreadyDisconnected());
        QVERIFY(!printer.connected);
        QVERIFY(!printer.bluetoothDevice);
    }

    void cloudBinding() {
        testenv::wait(printer.connectCloudDevice(cloudRow(), PrinterTypes::ESC));
        QCOMPARE(printer.printerType, PrinterTypes::CLOUD);
        QVERIFY(printer.connected);
        QVERIFY(RememberedPrinter::loadCloud(RememberedPrinter::receiptKey));
        // Disconnect reports leave a bound cloud printer alone.
        testenv::wait(printer.alreadyDisconnected());
        QVERIFY(printer.connected);
        QVERIFY(printer.cloudDevice);
    }

    void disconnectStopsTheScan() {
        m_fake->startScan();
        m_fake->setConnected(true);
        testenv::wait(printer.connectBlueDevice(device(), PrinterTypes::ESC));
        m_fake->setConnected(true);
        QVERIFY(printer.connected);
        QVERIFY(testenv::wait(printer.disconnectBlueDevice()));
        QCOMPARE(m_fake->scanStops, 1);
        QCOMPARE(m_fake->disconnects, 1);
        QVERIFY(!m_fake->scanning());
        QVERIFY(!printer.connected);
    }

    void warmUpScan() {
        printer.initDevice();
        QCOMPARE(m_fake->scanStarts, 0);
        RememberedPrinter::saveCloud(RememberedPrinter::labelKey, cloudRow());
        printer.initDevice();
        QCOMPARE(m_fake->scanStarts, 0);
        RememberedPrinter::saveBluetooth(RememberedPrinter::receiptKey, device().toJson());
        printer.initDevice();
        QCOMPARE(m_fake->scanStarts, 1);
    }

    void failDialog_data() {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<bool>("answer");
        QTest::newRow("cloud, scan") << true << true;
        QTest::newRow("bluetooth, leave") << false << false;
    }
    void failDialog() {
        QFETCH(bool, cloud);
        QFETCH(bool, answer);
        testenv::ScriptedDialogs dialogs;
        dialogs.confirmAnswers << answer;
        if (cloud)
            printer.cloudDevice = cloudRow();
        else
            printer.bluetoothDevice = device();
        QCOMPARE(testenv::wait(printer.printFailDialog()), answer);
        QCOMPARE(dialogs.confirms.value(0),
                 cloud ? QStringLiteral("请确认原打印机前台小票机电源或手机蓝牙是否打开?")
                       : QStringLiteral("请确认原打印机BT-58电源或手机蓝牙是否打开?"));
        QCOMPARE(dialogs.confirmRequests.value(0).confirm, QStringLiteral("扫描新的打印机"));
        QCOMPARE(dialogs.confirmRequests.value(0).cancel, QStringLiteral("退出"));
        QVERIFY(!dialogs.confirmRequests.value(0).dismissible);
    }
};

QTEST_GUILESS_MAIN(TstMobilePrinter)

#include "tst_mobile_printer.moc"

} // namespace tst_mobile_printer
