#include "platform/bluetooth_printer_service.h"

nlohmann::ordered_json BluetoothPrinterDevice::toJson() const {
    return {{"name", name.toStdString()}, {"address", address.toStdString()}, {"type", type}};
}

std::optional<BluetoothPrinterDevice> BluetoothPrinterDevice::fromJson(const nlohmann::ordered_json &map) {
    if (!map.is_object())
        return std::nullopt;
    const auto text = [&map](const char *key) {
        const auto it = map.find(key);
        return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    BluetoothPrinterDevice d;
    d.name = text("name");
    d.address = text("address");
    if (const auto it = map.find("type"); it != map.end() && it->is_number_integer())
        d.type = int(it->get<qint64>());
    if (d.address.isEmpty())
        return std::nullopt;
    return d;
}

#include "moc_bluetooth_printer_service.cpp"
