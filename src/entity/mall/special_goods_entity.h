#pragma once
// A goods item of a special-price promotion with its prices by specification.
#include "json/json_envelope.h"

struct SpecialGoodsDataPriceList {
    std::optional<double> price;
    std::optional<qint64> specId;
    std::optional<QString> specName;
    std::optional<double> specialPrice;
};
JSON_RECORD_DECL(SpecialGoodsDataPriceList);

struct SpecialGoodsData {
    std::optional<QString> code;
    std::optional<double> defPrice;
    std::optional<qint64> defaultSpecId;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
    QList<SpecialGoodsDataPriceList> priceList;
};
JSON_RECORD_DECL(SpecialGoodsData);

using SpecialGoodsEntity = JsonEnvelope<QList<SpecialGoodsData>>;
JSON_RECORD_DECL(SpecialGoodsEntity);
