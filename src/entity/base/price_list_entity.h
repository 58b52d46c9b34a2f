#pragma once
// Goods with their prices per level and specification ("base/price/list"), for batch pricing.
#include "json/json_envelope.h"

struct PriceListDataPrice {
    std::optional<double> price;
    std::optional<qint64> priceLevelId;
    std::optional<qint64> specId;
};
JSON_RECORD_DECL(PriceListDataPrice);

struct PriceListData {
    std::optional<double> defPrice;
    std::optional<qint64> id;
    std::optional<QString> name;
    QList<PriceListDataPrice> price;
};
JSON_RECORD_DECL(PriceListData);

using PriceListEntity = JsonEnvelope<QList<PriceListData>>;
JSON_RECORD_DECL(PriceListEntity);
