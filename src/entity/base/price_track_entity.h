#pragma once
// One row of a partner's price history for a goods: the last price and discount of a spec.
#include "json/json_envelope.h"

struct PriceTrackData {
    std::optional<double> discount; // null: no discount known
    std::optional<double> price;    // null: no price known
    std::optional<qint64> specId;
};
JSON_RECORD_DECL(PriceTrackData);

using PriceTrackEntity = JsonEnvelope<QList<PriceTrackData>>;
JSON_RECORD_DECL(PriceTrackEntity);
