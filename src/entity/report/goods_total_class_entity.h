#pragma once
// Sale or purchase totals by goods class: class rows and goods rows.
#include "json/json_envelope.h"

struct GoodsTotalClassData {
    std::optional<bool> cls;
    std::optional<qint64> count;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> code;
    std::optional<qint64> parId;
    double price = 0.0;
    std::optional<double> profit;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<QString> unitName;
    std::optional<QString> photo;
    double dualQty = 0.0;
};
JSON_RECORD_DECL(GoodsTotalClassData);

using GoodsTotalClassEntity = JsonEnvelope<QList<GoodsTotalClassData>, JsonUnset::All>;
JSON_RECORD_DECL(GoodsTotalClassEntity);
