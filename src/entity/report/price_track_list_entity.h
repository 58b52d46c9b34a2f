#pragma once
// Goods whose prices are tracked.
#include "json/json_envelope.h"

struct PriceTrackListData {
    std::optional<QString> goodsCode;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<QString> goodsPhoto;
    std::optional<double> purPrice;
    std::optional<double> salePrice;
};
JSON_RECORD_DECL(PriceTrackListData);

using PriceTrackListEntity = JsonEnvelope<QList<PriceTrackListData>>;
JSON_RECORD_DECL(PriceTrackListEntity);
