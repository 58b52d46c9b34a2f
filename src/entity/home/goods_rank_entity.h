#pragma once
// The goods ranking of the last thirty days, by amount or quantity.
#include "json/json_record_traits.h"

struct GoodsRankData {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<double> qty;
    std::optional<double> total;
};
JSON_RECORD_DECL(GoodsRankData);

struct GoodsRankEntity {
    std::optional<QList<GoodsRankData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(GoodsRankEntity);
