#pragma once
// How many customers bought one goods.
#include "json/json_record_traits.h"

struct GoodsTpCountData {
    qint64 count = 0;
    double qty = 0.0;
    double total = 0.0;
    std::optional<QString> tpName;
};
JSON_RECORD_DECL(GoodsTpCountData);

struct GoodsTpCountEntity {
    std::optional<GoodsTpCountData> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(GoodsTpCountEntity);
