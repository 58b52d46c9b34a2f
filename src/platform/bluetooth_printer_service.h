#pragma once
// The Bluetooth receipt and label printer: found devices, scanning, the adapter state with its
// last value, the connection and data received; scan, connect, disconnect; and the two print
// jobs, which finish when the printer has taken every byte and say how it went.
#include "platform/platform_services.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

struct BluetoothPrinterDevice {
    QString name;
    QString address;
    int type = 0; // 1 classic, 2 low energy, 3 both, 0 unknown

    // {"name", "address", "type"}, the form remembered for a printer role.
    nlohmann::ordered_json toJson() const;
    // A device map; "type" 0 when missing. None without an address.
    static std::optional<BluetoothPrinterDevice> fromJson(const nlohmann::ordered_json &map);
    bool operator==(const BluetoothPrinterDevice &o) const = default;
};

// How a print job ended: ok, or the reason in words the user reads.
struct PrintOutcome {
    bool ok = false;
    QString error;
    static PrintOutcome success() { return {true, {}}; }
    static PrintOutcome failure(QString why) { return {false, std::move(why)}; }
};

class BluetoothPrinterService : public QObject, public PlatformService {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    QString key() const override { return QStringLiteral("BluetoothPrintPlugin"); }

    virtual QList<BluetoothPrinterDevice> devices() const = 0;
    virtual bool scanning() const = 0;
    // The adapter's last known state; a machine without an adapter reads as off.
    virtual bool adapterOn() const = 0;
    virtual bool printerConnected() const = 0;

    // Clears the found devices and looks for printers; a device found again replaces its entry.
    virtual void startScan() = 0;
    virtual QCoro::Task<void> stopScan() = 0;
    // Answers later with connectionChanged.
    virtual void connectDevice(const BluetoothPrinterDevice &device) = 0;
    virtual QCoro::Task<void> disconnectDevice() = 0;

    // Jobs to one printer run one after the other, never interleaved.
    virtual QCoro::Task<PrintOutcome> printReceipt(Json config, QList<Json> lines) = 0;
    virtual QCoro::Task<PrintOutcome> printLabel(Json config, QList<Json> lines) = 0;

Q_SIGNALS:
    void devicesChanged(const QList<BluetoothPrinterDevice> &devices);
    void scanningChanged(bool scanning);
    void adapterStateChanged(bool on);
    void connectionChanged(bool connected);
    void dataReceived(const QByteArray &data);
};
