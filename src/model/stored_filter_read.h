#pragma once

// Reading back a filter kept on the device: the report filter and the statement filter keep
// their texts, records and days the same way.

#include "util/time_utils.h"

#include <QDate>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace storedread {

using Json = nlohmann::ordered_json;

// The text under the key; false when it is missing or no text.
inline bool text(const Json &json, const char *key, QString &out) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

// A record under the key: absent or null is none; anything but a readable object fails.
template <class T>
bool record(const Json &json, const char *key, std::optional<T> &out, std::optional<T> (*read)(const Json &)) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (!it->is_object())
        return false;
    out = read(*it);
    return out.has_value();
}

// The stored day; none for a missing, empty or unreadable text.
inline std::optional<QDate> day(const Json &json, const char *key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    const auto date = TimeUtils::checkToDate(QString::fromStdString(it->get<std::string>()));
    if (!date || !date->isValid())
        return std::nullopt;
    return date->date();
}

} // namespace storedread
