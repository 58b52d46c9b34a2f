#pragma once
// A goods row of a shelf.
#include "json/json_record_traits.h"

struct ShelvesGoodsData {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
};
JSON_RECORD_DECL(ShelvesGoodsData);

struct ShelvesGoodsEntity {
    std::optional<QList<ShelvesGoodsData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(ShelvesGoodsEntity);
