#pragma once
// A partner's tracked last prices of one goods, one per specification ("base/price/track").
#include "json/json_record_traits.h"

struct PriceTrackData {
    std::optional<double> discount; // null counts as 1
    std::optional<double> price;    // null counts as 0
    std::optional<qint64> specId;   // the service sends this key in camel case
};
JSON_RECORD_DECL(PriceTrackData);

struct PriceTrackEntity {
    std::optional<QList<PriceTrackData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(PriceTrackEntity);
