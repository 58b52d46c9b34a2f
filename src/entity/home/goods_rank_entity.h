#pragma once
// The goods ranking of the last thirty days, by amount or quantity.
#include "json/json_envelope.h"

struct GoodsRankData {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<double> qty;
    std::optional<double> total;
};
JSON_RECORD_DECL(GoodsRankData);

using GoodsRankEntity = JsonEnvelope<QList<GoodsRankData>>;
JSON_RECORD_DECL(GoodsRankEntity);
