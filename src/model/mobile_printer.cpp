#include "model/mobile_printer.h"

#include "util/sp_util.h"

namespace {
// A stored printer object that is a Bluetooth device; cloud printers carry "MDL".
bool bluetoothDevice(const QString &key) {
    const auto device = SpUtil::getObject(key);
    return device && device->is_object() && !device->empty() && !device->contains("MDL");
}
} // namespace

MobilePrinter &MobilePrinter::inst() {
    static MobilePrinter printer;
    return printer;
}

void MobilePrinter::initDevice() {
    if (!bluetoothDevice(QStringLiteral("LabelPrinter")) && !bluetoothDevice(QStringLiteral("receiptPrinter")))
        return;
    ++scansStarted;
    if (startScan)
        startScan();
}
