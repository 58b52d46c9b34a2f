#pragma once
// A goods row of a shelf.
#include "json/json_envelope.h"

struct ShelvesGoodsData {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
};
JSON_RECORD_DECL(ShelvesGoodsData);

using ShelvesGoodsEntity = JsonEnvelope<QList<ShelvesGoodsData>>;
JSON_RECORD_DECL(ShelvesGoodsEntity);
