#pragma once
// How many customers bought one goods.
#include "json/json_envelope.h"

struct GoodsTpCountData {
    qint64 count = 0;
    double qty = 0.0;
    double total = 0.0;
    std::optional<QString> tpName;
};
JSON_RECORD_DECL(GoodsTpCountData);

using GoodsTpCountEntity = JsonEnvelope<GoodsTpCountData, JsonUnset::All>;
JSON_RECORD_DECL(GoodsTpCountEntity);
