#pragma once
// Purchase-sale-stock history of one goods: one row per bill.
#include "json/json_envelope.h"

struct GoodsJxcInfoData {
    std::optional<QString> date;
    std::optional<qint64> id;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<qint64> tpId;
    std::optional<QString> tpName;
    std::optional<qint64> typeId;
    std::optional<QString> summary;
};
JSON_RECORD_DECL(GoodsJxcInfoData);

using GoodsJxcInfoEntity = JsonEnvelope<QList<GoodsJxcInfoData>>;
JSON_RECORD_DECL(GoodsJxcInfoEntity);
