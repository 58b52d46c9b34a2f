#pragma once
// Stock by goods class: class rows and goods rows.
#include "json/json_envelope.h"

struct StockClassData {
    std::optional<bool> cls;
    std::optional<QString> code;
    std::optional<qint64> count;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> parId;
    std::optional<QString> photo;
    std::optional<double> price;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<QString> unitName;
    double dualQty = 0.0;
};
JSON_RECORD_DECL(StockClassData);

using StockClassEntity = JsonEnvelope<QList<StockClassData>, JsonUnset::All>;
JSON_RECORD_DECL(StockClassEntity);
