#pragma once
// One price of a goods at one level and specification.
#include "json/json_envelope.h"

struct GoodsPriceData {
    std::optional<qint64> id;
    std::optional<qint64> levelId;
    std::optional<double> price;
    std::optional<qint64> specId;
    std::optional<QString> specName;
};
JSON_RECORD_DECL(GoodsPriceData);

using GoodsPriceEntity = JsonEnvelope<QList<GoodsPriceData>>;
JSON_RECORD_DECL(GoodsPriceEntity);
