#pragma once
// The cloud printer bound to the receipt or the label printer role, remembered across runs as
// its row's writer object in the preferences. The box's key never goes there: it lives in the
// secret store under "cloudDeviceIdKey" (the box id, ":" and the key) and is put back into the
// row when the printer is read.
#include "entity/other/cloud_device_entity.h"
#include "json/json_value.h"

class RememberedPrinter {
public:
    static inline const QString receiptKey = QStringLiteral("receiptPrinter");
    static inline const QString labelKey = QStringLiteral("LabelPrinter");
    static inline const QString boxSecretKey = QStringLiteral("cloudDeviceIdKey");

    // Stores the row under the role's key with "device_key" emptied, and the box's id and key
    // in the secret store when the row carries a key. False when the preferences are not open.
    static bool saveCloud(const QString &roleKey, const CloudDeviceDataRow &row);

    // The remembered cloud printer of a role; absent when nothing is stored, when the stored
    // object is no cloud printer (no "MDL": a Bluetooth device) or does not read as a row.
    // An object that still holds a key in the preferences (an older file) is rewritten without
    // it, the key moving to the secret store.
    static std::optional<CloudDeviceDataRow> loadCloud(const QString &roleKey);

    // A Bluetooth printer's device map ({"name", "address", "type"}) under the role's key.
    static bool saveBluetooth(const QString &roleKey, const Json &device);
    // The stored device map of a role when it is a Bluetooth device (an object without "MDL").
    static std::optional<Json> loadBluetooth(const QString &roleKey);

    // The bound box from the secret text: the id before the first ":", the key after the last
    // (a text without ":" gives itself for both); empty when nothing is stored.
    static std::pair<QString, QString> boundBox();
};
