#pragma once
// A whole number as the service may send an id or a count: an integer, a number with a
// fraction (cut off) or the text of an integer (blanks around it allowed).
#include "json/json_value.h"

#include <optional>

inline std::optional<qint64> jsonWholeOf(const Json &v) {
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number_float())
        return qint64(v.get<double>());
    if (v.is_string()) {
        bool ok = false;
        const qint64 n = jsonQString(v.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}
