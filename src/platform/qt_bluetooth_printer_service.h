#pragma once
// The Bluetooth printer over the system's Bluetooth stack: classic discovery, the local
// adapter's power state and an RFCOMM link to the printer's serial port profile. The job's
// bytes are this system's own (ESC/POS receipts, command-language labels).
#include "platform/bluetooth_printer_service.h"
#include "platform/printer_byte_writer.h"

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothLocalDevice;
class QBluetoothSocket;

class QtBluetoothPrinterService : public BluetoothPrinterService {
    Q_OBJECT
public:
    QtBluetoothPrinterService();
    ~QtBluetoothPrinterService() override;

    QList<BluetoothPrinterDevice> devices() const override { return m_devices; }
    bool scanning() const override { return m_scanning; }
    bool adapterOn() const override;
    bool printerConnected() const override;

    void startScan() override;
    QCoro::Task<void> stopScan() override;
    void connectDevice(const BluetoothPrinterDevice &device) override;
    QCoro::Task<void> disconnectDevice() override;
    QCoro::Task<PrintOutcome> printReceipt(Json config, QList<Json> lines) override;
    QCoro::Task<PrintOutcome> printLabel(Json config, QList<Json> lines) override;

private:
    QBluetoothLocalDevice *localDevice() const;
    void setScanning(bool on);
    QCoro::Task<PrintOutcome> send(QByteArray bytes);

    mutable QBluetoothLocalDevice *m_local = nullptr;
    QBluetoothDeviceDiscoveryAgent *m_agent = nullptr;
    QBluetoothSocket *m_socket = nullptr;
    PrinterByteWriter m_writer;
    QList<BluetoothPrinterDevice> m_devices;
    bool m_scanning = false;
};
