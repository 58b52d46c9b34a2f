#pragma once
// Goods whose prices are tracked.
#include "json/json_record_traits.h"

struct PriceTrackListData {
    std::optional<QString> goodsCode;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<QString> goodsPhoto;
    std::optional<double> purPrice;
    std::optional<double> salePrice;
};
JSON_RECORD_DECL(PriceTrackListData);

struct PriceTrackListEntity {
    std::optional<QList<PriceTrackListData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(PriceTrackListEntity);
