#pragma once
// A brief goods record, as the shop pages show chosen goods.
#include "json/json_envelope.h"

struct RawGoodsData {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<double> price;
};
JSON_RECORD_DECL(RawGoodsData);

using RawGoodsEntity = JsonEnvelope<QList<RawGoodsData>>;
JSON_RECORD_DECL(RawGoodsEntity);
