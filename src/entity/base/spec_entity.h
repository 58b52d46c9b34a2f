#pragma once
// The specifications of one unit ("base/unit/spec_list").
#include "json/json_record_traits.h"

struct SpecData {
    std::optional<qint64> id; // unset
    QString name;
    double unitRate = 1.0;
};
JSON_RECORD_DECL(SpecData);

struct SpecEntity {
    std::optional<QList<SpecData>> data; // unset
    std::optional<QString> msg;          // unset
    std::optional<qint64> retCode;       // unset
};
JSON_RECORD_DECL(SpecEntity);
