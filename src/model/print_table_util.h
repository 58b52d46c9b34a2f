#pragma once
// Small readers of the key map shared by the table builder and its totals.
#include "model/print_model.h"

namespace printtable {
using Json = nlohmann::ordered_json;

// What the key map holds for an amount the user may not see.
inline const char *const kMask = "**";

inline const Json &nullJson() {
    static const Json null;
    return null;
}

// The entry of a map; null for a missing key or for something that is no map.
inline const Json &entry(const Json &map, const QString &key) {
    if (!map.is_object())
        return nullJson();
    const auto it = map.find(key.toStdString());
    return it == map.end() ? nullJson() : *it;
}

inline std::string s(const QString &text) { return text.toStdString(); }

// The value as printed without a format kind.
inline QString rawText(const Json &v) { return PrintModel::formatPrint(v, QString()); }

inline bool isMasked(const Json &v) { return v.is_string() && v.get_ref<const std::string &>() == kMask; }

// A SKU id or count; anything absent or not a whole number counts as 0.
inline qint64 intOf(const Json &v) {
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d == double(qint64(d)))
            return qint64(d);
    }
    return 0;
}
} // namespace printtable
