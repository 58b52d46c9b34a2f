#pragma once
// The specifications of one unit ("base/unit/spec_list").
#include "json/json_envelope.h"

struct SpecData {
    std::optional<qint64> id; // unset
    QString name;
    double unitRate = 1.0;
};
JSON_RECORD_DECL(SpecData);

using SpecEntity = JsonEnvelope<QList<SpecData>, JsonUnset::All>;
JSON_RECORD_DECL(SpecEntity);
