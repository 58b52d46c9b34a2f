#pragma once
// One price of a goods at one level and specification.
#include "json/json_record_traits.h"

struct GoodsPriceData {
    std::optional<qint64> id;
    std::optional<qint64> levelId;
    std::optional<double> price;
    std::optional<qint64> specId;
    std::optional<QString> specName;
};
JSON_RECORD_DECL(GoodsPriceData);

struct GoodsPriceEntity {
    std::optional<QList<GoodsPriceData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(GoodsPriceEntity);
