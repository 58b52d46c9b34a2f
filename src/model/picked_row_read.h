#pragma once

// What a picked row carries under a key, read the same way by the pickers.

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// A whole number, or a real one cut to it; none for anything else or a missing key.
inline std::optional<qint64> rowNumberId(const nlohmann::ordered_json &row, const char *key) {
    if (!row.is_object() || !row.contains(key))
        return std::nullopt;
    const auto &v = row[key];
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number())
        return qint64(v.get<double>());
    return std::nullopt;
}

// The text under the key; empty for anything else.
inline QString rowText(const nlohmann::ordered_json &row, const char *key) {
    if (row.is_object() && row.contains(key) && row[key].is_string())
        return QString::fromStdString(row[key].get<std::string>());
    return {};
}
