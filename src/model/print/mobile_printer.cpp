#include "model/print/mobile_printer.h"

#include "entity/other/remembered_printer.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

MobilePrinter &MobilePrinter::inst() {
    static MobilePrinter printer;
    return printer;
}

BluetoothPrinterService *MobilePrinter::service() {
    auto *s = platform<BluetoothPrinterService>();
    return s && s->available() ? s : nullptr;
}

QString MobilePrinter::shownName() const {
    if (connecting)
        return tt(QStringLiteral("正在连接"));
    if (cloudDevice)
        return cloudDevice->printerName;
    if (bluetoothDevice)
        return bluetoothDevice->name;
    return {};
}

QString MobilePrinter::buttonText() const {
    if (connecting)
        return tt(QStringLiteral("正在\n连接..."));
    if (connected)
        return tt(QStringLiteral("立即\n打印"));
    return tt(QStringLiteral("选择\n打印机"));
}

QString MobilePrinter::roleKey(PrinterTypes role) {
    switch (role) {
    case PrinterTypes::ESC: return RememberedPrinter::receiptKey;
    case PrinterTypes::TSC: return RememberedPrinter::labelKey;
    case PrinterTypes::CLOUD: break;
    }
    return {};
}

void MobilePrinter::follow(BluetoothPrinterService *s) {
    if (s == m_followed)
        return;
    QObject::disconnect(m_follow);
    m_followed = s;
    if (!s)
        return;
    m_follow = QObject::connect(s, &BluetoothPrinterService::connectionChanged, s, [this](bool on) {
        if (on) {
            connecting = false;
            connected = true;
        } else if (printerType != PrinterTypes::CLOUD) {
            connecting = false;
            connected = false;
        }
    });
}

void MobilePrinter::reset() {
    QObject::disconnect(m_follow);
    m_followed = nullptr;
    bluetoothDevice.reset();
    cloudDevice.reset();
    printerType = PrinterTypes::ESC;
    connected = false;
    connecting = false;
    scansStarted = 0;
}

void MobilePrinter::initDevice() {
    if (!RememberedPrinter::loadBluetooth(RememberedPrinter::labelKey) &&
        !RememberedPrinter::loadBluetooth(RememberedPrinter::receiptKey))
        return;
    ++scansStarted;
    if (auto *s = service())
        s->startScan();
}

void MobilePrinter::connectStorageDevice(PrinterTypes role) {
    printerType = role;
    const QString key = roleKey(role);
    if (key.isEmpty())
        return;
    if (auto cloud = RememberedPrinter::loadCloud(key)) {
        cloudDevice = std::move(cloud);
        bluetoothDevice.reset();
        connecting = false;
        connected = true;
        return;
    }
    const auto stored = RememberedPrinter::loadBluetooth(key);
    const auto device = stored ? BluetoothPrinterDevice::fromJson(*stored) : std::nullopt;
    cloudDevice.reset();
    if (!device) {
        bluetoothDevice.reset();
        connecting = false;
        connected = false;
        return;
    }
    bluetoothDevice = device;
    connecting = true;
    auto *s = service();
    follow(s);
    if (s)
        s->connectDevice(*device);
    else
        connecting = false; // no Bluetooth here: the attempt cannot start
}

QCoro::Task<void> MobilePrinter::connectBlueDevice(BluetoothPrinterDevice device, PrinterTypes role) {
    printerType = role;
    bluetoothDevice = device;
    connecting = true;
    auto *s = service();
    follow(s);
    if (s)
        s->connectDevice(device);
    else
        connecting = false;
    co_return;
}

QCoro::Task<void> MobilePrinter::alreadyConnected() {
    connecting = false;
    connected = true;
    if (bluetoothDevice && (printerType == PrinterTypes::ESC || printerType == PrinterTypes::TSC))
        RememberedPrinter::saveBluetooth(roleKey(printerType), bluetoothDevice->toJson());
    cloudDevice.reset();
    co_return;
}

QCoro::Task<void> MobilePrinter::alreadyDisconnected() {
    if (printerType != PrinterTypes::CLOUD) {
        connecting = false;
        connected = false;
        bluetoothDevice.reset();
    }
    co_return;
}

QCoro::Task<bool> MobilePrinter::disconnectBlueDevice() {
    if (auto *s = service()) {
        co_await s->stopScan();
        co_await s->disconnectDevice();
        if (printerType != PrinterTypes::CLOUD && !s->printerConnected()) {
            connected = false;
            connecting = false;
        }
    }
    co_return !connected;
}

QCoro::Task<void> MobilePrinter::connectCloudDevice(CloudDeviceDataRow row, PrinterTypes role) {
    printerType = PrinterTypes::CLOUD;
    cloudDevice = row;
    bluetoothDevice.reset();
    if (const QString key = roleKey(role); !key.isEmpty())
        RememberedPrinter::saveCloud(key, row);
    connecting = false;
    connected = true;
    co_return;
}

QCoro::Task<bool> MobilePrinter::printFailDialog() {
    const QString name = cloudDevice ? cloudDevice->printerName : bluetoothDevice ? bluetoothDevice->name : QString();
    if (!DialogHooks::showConfirm)
        co_return false;
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("请确认原打印机%s电源或手机蓝牙是否打开?"), {name});
    ask.confirm = tt(QStringLiteral("扫描新的打印机"));
    ask.cancel = tt(QStringLiteral("退出"));
    ask.dismissible = false;
    co_return co_await DialogHooks::showConfirm(ask);
}
