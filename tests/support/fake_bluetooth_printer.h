#pragma once
// A Bluetooth printer service the tests drive: the adapter, scans, found devices and the
// connection are scripted; print jobs are recorded and answered with the next outcome.
#include "platform/bluetooth_printer_service.h"

#include <QCoroTimer>
#include <QList>

namespace testenv {

class FakeBluetoothPrinter : public BluetoothPrinterService {
public:
    struct Job {
        QString kind; // "receipt" or "label"
        Json config;
        QList<Json> lines;
    };

    QList<BluetoothPrinterDevice> devices() const override { return m_devices; }
    bool scanning() const override { return m_scanning; }
    bool adapterOn() const override { return adapter; }
    bool printerConnected() const override { return m_connected; }

    void startScan() override {
        ++scanStarts;
        m_devices.clear();
        Q_EMIT devicesChanged(m_devices);
        setScanning(true);
    }
    QCoro::Task<void> stopScan() override {
        ++scanStops;
        setScanning(false);
        co_return;
    }
    void connectDevice(const BluetoothPrinterDevice &device) override { connectRequests << device; }
    QCoro::Task<void> disconnectDevice() override {
        ++disconnects;
        if (m_connected)
            setConnected(false);
        co_return;
    }
    QCoro::Task<PrintOutcome> printReceipt(Json config, QList<Json> lines) override {
        jobs << Job{QStringLiteral("receipt"), config, lines};
        while (taking)
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        co_return nextOutcome;
    }
    QCoro::Task<PrintOutcome> printLabel(Json config, QList<Json> lines) override {
        jobs << Job{QStringLiteral("label"), config, lines};
        while (taking)
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        co_return nextOutcome;
    }

    // Script.
    void found(const QList<BluetoothPrinterDevice> &list) {
        m_devices = list;
        Q_EMIT devicesChanged(m_devices);
    }
    void setScanning(bool on) {
        if (m_scanning == on)
            return;
        m_scanning = on;
        Q_EMIT scanningChanged(on);
    }
    void setConnected(bool on) {
        m_connected = on;
        Q_EMIT connectionChanged(on);
    }
    void setAdapter(bool on) {
        adapter = on;
        Q_EMIT adapterStateChanged(on);
    }

    bool adapter = true;
    // While set, the printer is still taking the job handed over: the print call ends once
    // the test clears it.
    bool taking = false;
    int scanStarts = 0;
    int scanStops = 0;
    int disconnects = 0;
    QList<BluetoothPrinterDevice> connectRequests;
    QList<Job> jobs;
    PrintOutcome nextOutcome = PrintOutcome::success();

private:
    QList<BluetoothPrinterDevice> m_devices;
    bool m_scanning = false;
    bool m_connected = false;
};

} // namespace testenv
