#pragma once
// Purchase-sale-stock history of one goods: one row per bill.
#include "json/json_record_traits.h"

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

struct GoodsJxcInfoEntity {
    std::optional<QList<GoodsJxcInfoData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(GoodsJxcInfoEntity);
