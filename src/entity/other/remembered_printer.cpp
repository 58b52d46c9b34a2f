#include "entity/other/remembered_printer.h"

#include "util/sp_util.h"

namespace {
std::pair<QString, QString> splitBox(const QString &text) {
    if (text.isEmpty())
        return {};
    return {text.section(QLatin1Char(':'), 0, 0), text.section(QLatin1Char(':'), -1)};
}

void storeBox(const QString &deviceId, const QString &deviceKey) {
    const QString text = deviceId + QLatin1Char(':') + deviceKey;
    if (SpUtil::getString(RememberedPrinter::boxSecretKey) != text)
        SpUtil::putString(RememberedPrinter::boxSecretKey, text);
}
} // namespace

std::pair<QString, QString> RememberedPrinter::boundBox() {
    return splitBox(SpUtil::getString(boxSecretKey).value_or(QString()));
}

bool RememberedPrinter::saveCloud(const QString &roleKey, const CloudDeviceDataRow &row) {
    CloudDeviceDataRow stored = row;
    stored.deviceKey.clear();
    const auto object = CloudDeviceDataRowToJson(stored);
    if (!object || !SpUtil::putObject(roleKey, *object).value_or(false))
        return false;
    if (!row.deviceKey.isEmpty())
        storeBox(row.deviceId, row.deviceKey);
    return true;
}

std::optional<CloudDeviceDataRow> RememberedPrinter::loadCloud(const QString &roleKey) {
    const auto object = SpUtil::getObject(roleKey);
    if (!object || !object->contains("MDL"))
        return std::nullopt;
    auto row = CloudDeviceDataRowFromJson(*object);
    if (!row)
        return std::nullopt;
    if (!row->deviceKey.isEmpty()) {
        const QString key = row->deviceKey;
        row->deviceKey.clear();
        if (boundBox().second.isEmpty())
            storeBox(row->deviceId, key);
        if (const auto scrubbed = CloudDeviceDataRowToJson(*row))
            SpUtil::putObject(roleKey, *scrubbed);
    }
    const auto [boxId, boxKey] = boundBox();
    row->deviceKey = boxKey;
    if (row->deviceId.isEmpty())
        row->deviceId = boxId;
    return row;
}

bool RememberedPrinter::saveBluetooth(const QString &roleKey, const Json &device) {
    return device.is_object() && SpUtil::putObject(roleKey, device).value_or(false);
}

std::optional<Json> RememberedPrinter::loadBluetooth(const QString &roleKey) {
    auto object = SpUtil::getObject(roleKey);
    if (!object || !object->is_object() || object->empty() || object->contains("MDL"))
        return std::nullopt;
    return object;
}
