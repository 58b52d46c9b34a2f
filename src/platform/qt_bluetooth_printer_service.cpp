// A module of its own (platform/bluetooth_module.h): Qt Bluetooth and the system stack's
// libraries are loaded when the printer is first used, not at each start.
#include "platform/qt_bluetooth_printer_service.h"
#include "platform/bluetooth_module.h"

#include "model/print/printer_bytes.h"
#include "util/app_config.h"
#include "util/language.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <type_traits>

extern "C" Q_DECL_EXPORT BluetoothPrinterService *erpCreateBluetoothPrinter() { return new QtBluetoothPrinterService; }
static_assert(std::is_same_v<decltype(&erpCreateBluetoothPrinter), BluetoothModule::Create>);

QtBluetoothPrinterService::QtBluetoothPrinterService() = default;

QtBluetoothPrinterService::~QtBluetoothPrinterService() {
    if (m_agent)
        m_agent->stop();
    if (m_socket)
        m_socket->abort();
}

// Made on first use: asking the system stack costs a round trip the start-up need not wait for.
QBluetoothLocalDevice *QtBluetoothPrinterService::localDevice() const {
    if (!m_local) {
        auto *self = const_cast<QtBluetoothPrinterService *>(this);
        m_local = new QBluetoothLocalDevice(self);
        connect(m_local, &QBluetoothLocalDevice::hostModeStateChanged, self, [self](QBluetoothLocalDevice::HostMode mode) {
            Q_EMIT self->adapterStateChanged(mode != QBluetoothLocalDevice::HostPoweredOff);
        });
    }
    return m_local;
}

bool QtBluetoothPrinterService::adapterOn() const {
    QBluetoothLocalDevice *local = localDevice();
    return local->isValid() && local->hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

bool QtBluetoothPrinterService::printerConnected() const {
    return m_socket && m_socket->state() == QBluetoothSocket::SocketState::ConnectedState;
}

void QtBluetoothPrinterService::setScanning(bool on) {
    if (m_scanning == on)
        return;
    m_scanning = on;
    Q_EMIT scanningChanged(on);
}

void QtBluetoothPrinterService::startScan() {
    m_devices.clear();
    Q_EMIT devicesChanged(m_devices);
    if (!adapterOn()) {
        setScanning(false);
        return;
    }
    if (!m_agent) {
        m_agent = new QBluetoothDeviceDiscoveryAgent(this);
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, [this](const QBluetoothDeviceInfo &info) {
            BluetoothPrinterDevice d;
            d.name = info.name();
            d.address = info.address().toString();
            const auto conf = info.coreConfigurations();
            d.type = (conf & QBluetoothDeviceInfo::BaseRateAndLowEnergyCoreConfiguration) ==
                             QBluetoothDeviceInfo::BaseRateAndLowEnergyCoreConfiguration
                         ? 3
                         : conf & QBluetoothDeviceInfo::LowEnergyCoreConfiguration ? 2
                         : conf & QBluetoothDeviceInfo::BaseRateCoreConfiguration  ? 1
                                                                                    : 0;
            const auto same = std::find_if(m_devices.begin(), m_devices.end(),
                                           [&d](const BluetoothPrinterDevice &x) { return x.address == d.address; });
            if (same != m_devices.end())
                *same = d;
            else
                m_devices << d;
            Q_EMIT devicesChanged(m_devices);
        });
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::finished, this, [this] { setScanning(false); });
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::canceled, this, [this] { setScanning(false); });
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this] { setScanning(false); });
    }
    setScanning(true);
    m_agent->start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
}

QCoro::Task<void> QtBluetoothPrinterService::stopScan() {
    if (m_agent && m_agent->isActive())
        m_agent->stop();
    setScanning(false);
    co_return;
}

void QtBluetoothPrinterService::connectDevice(const BluetoothPrinterDevice &device) {
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    m_socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this);
    QBluetoothSocket *socket = m_socket;
    connect(socket, &QBluetoothSocket::connected, this, [this] { Q_EMIT connectionChanged(true); });
    connect(socket, &QBluetoothSocket::disconnected, this, [this] { Q_EMIT connectionChanged(false); });
    connect(socket, &QBluetoothSocket::errorOccurred, this, [this, socket] {
        if (socket->state() != QBluetoothSocket::SocketState::ConnectedState)
            Q_EMIT connectionChanged(false);
    });
    connect(socket, &QBluetoothSocket::readyRead, this, [this, socket] { Q_EMIT dataReceived(socket->readAll()); });
    socket->connectToService(QBluetoothAddress(device.address), QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
}

QCoro::Task<void> QtBluetoothPrinterService::disconnectDevice() {
    if (m_socket && m_socket->state() != QBluetoothSocket::SocketState::UnconnectedState)
        m_socket->disconnectFromService();
    co_return;
}

QCoro::Task<PrintOutcome> QtBluetoothPrinterService::send(QByteArray bytes) {
    if (!printerConnected())
        co_return PrintOutcome::failure(tt(QStringLiteral("打印机未连接，请先连接打印机")));
    co_return co_await m_writer.write(m_socket, std::move(bytes));
}

QCoro::Task<PrintOutcome> QtBluetoothPrinterService::printReceipt(Json config, QList<Json> lines) {
    const PrinterBytes job = encodeReceiptJob(config, lines);
    if (!job.ok())
        co_return PrintOutcome::failure(job.error);
    co_return co_await send(job.bytes);
}

QCoro::Task<PrintOutcome> QtBluetoothPrinterService::printLabel(Json config, QList<Json> lines) {
    const PrinterBytes job =
        encodeLabelJob(config, lines, AppConfig::string("labelPrinter.cjkFont", QStringLiteral("TSS24.BF2")));
    if (!job.ok())
        co_return PrintOutcome::failure(job.error);
    co_return co_await send(job.bytes);
}

#include "moc_qt_bluetooth_printer_service.cpp"
