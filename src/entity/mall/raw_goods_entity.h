#pragma once
// A brief goods record, as the shop pages show chosen goods.
#include "json/json_record_traits.h"

struct RawGoodsData {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<double> price;
};
JSON_RECORD_DECL(RawGoodsData);

struct RawGoodsEntity {
    std::optional<QList<RawGoodsData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(RawGoodsEntity);
