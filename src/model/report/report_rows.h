#pragma once
// Grid rows of report answers. The record writer refuses a record whose late field the service
// left unset (and logs the field's name); as an empty row such a record would show nothing and
// open nothing, so it is left out, and the user is told once per answer that rows are missing.
#include "json/json_record_traits.h"

#include <QList>
#include <optional>

namespace ReportRows {
using Json = nlohmann::ordered_json;

// Tells the user that `count` rows of an answer could not be shown; nothing for 0.
void tellLeftOut(int count);

// The record's grid row; none, counted in leftOut, when the writer refuses it.
template <JsonRecord T> std::optional<Json> row(const T &record, int &leftOut) {
    std::optional<Json> map = recordToJson(record);
    if (!map || !map->is_object()) {
        ++leftOut;
        return std::nullopt;
    }
    return map;
}

// The rows of one answer, refused records left out and told.
template <JsonRecord T> QList<Json> rows(const QList<T> &records) {
    QList<Json> out;
    out.reserve(records.size());
    int leftOut = 0;
    for (const T &r : records)
        if (std::optional<Json> map = row(r, leftOut))
            out.append(std::move(*map));
    tellLeftOut(leftOut);
    return out;
}
} // namespace ReportRows
