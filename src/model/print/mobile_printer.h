#pragma once
// The printer in use for receipts or labels: a Bluetooth printer or a printer on a cloud box.
// Remembers the chosen printer of each role, restores it when a print page opens, follows
// the connection and asks what to do after a print that could not start.
#include "entity/other/cloud_device_entity.h"
#include "platform/bluetooth_printer_service.h"
#include "util/pub_enums.h" // PrinterTypes

#include <QMetaObject>
#include <QString>
#include <optional>

class MobilePrinter {
public:
    static MobilePrinter &inst();

    std::optional<BluetoothPrinterDevice> bluetoothDevice;
    std::optional<CloudDeviceDataRow> cloudDevice;
    PrinterTypes printerType = PrinterTypes::ESC;
    bool connected = false;
    bool connecting = false;
    // What a print page shows of the printer: its name ("正在连接" meanwhile), and the text of
    // its print button.
    QString shownName() const;
    QString buttonText() const;

    // One Bluetooth scan when "LabelPrinter", or else "receiptPrinter", holds a Bluetooth
    // device; nothing otherwise.
    void initDevice();
    int scansStarted = 0;

    // The remembered printer of a role when a print page opens.
    void connectStorageDevice(PrinterTypes role);
    QCoro::Task<void> connectBlueDevice(BluetoothPrinterDevice device, PrinterTypes role);
    // The service reported the connection after a pick on the scan page: remembered for the role.
    QCoro::Task<void> alreadyConnected();
    QCoro::Task<void> alreadyDisconnected();
    // Stops any scan and releases the Bluetooth printer; true when nothing is connected after.
    QCoro::Task<bool> disconnectBlueDevice();
    QCoro::Task<void> connectCloudDevice(CloudDeviceDataRow row, PrinterTypes role);
    // "扫描新的打印机" answers true, "退出" or any other close false.
    QCoro::Task<bool> printFailDialog();

    // The preference of a role: "receiptPrinter" (ESC), "LabelPrinter" (TSC), none for CLOUD.
    static QString roleKey(PrinterTypes role);
    static BluetoothPrinterService *service();
    // Follows the service's connection reports (print pages): connected ends the attempt.
    void follow(BluetoothPrinterService *service);
    // Tests: the state of a fresh process.
    void reset();

private:
    MobilePrinter() = default;
    QMetaObject::Connection m_follow;
    BluetoothPrinterService *m_followed = nullptr;
};
