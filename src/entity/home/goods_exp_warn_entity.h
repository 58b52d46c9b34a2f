#pragma once
// Goods batches near or past their expiry date.
#include "json/json_envelope.h"

struct GoodsExpWarnData {
    std::optional<QString> batchCode;
    std::optional<qint64> expDays;
    std::optional<qint64> expireDays;
    std::optional<QString> goodsCode;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<QString> goodsPhoto;
    std::optional<QString> prodDate;
    std::optional<double> stockQty;
    std::optional<qint64> warnDays;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
};
JSON_RECORD_DECL(GoodsExpWarnData);

using GoodsExpWarnEntity = JsonEnvelope<QList<GoodsExpWarnData>>;
JSON_RECORD_DECL(GoodsExpWarnEntity);
