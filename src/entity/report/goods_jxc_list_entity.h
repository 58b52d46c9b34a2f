#pragma once
// Purchase-sale-stock rows: opening stock, purchases, sales, transfers, adjustments and closing stock per goods.
#include "json/json_envelope.h"

struct GoodsJxcListData {
    std::optional<QString> goodsCode;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<QString> unitName;
    std::optional<QString> photo;
    double purQty = 0.0;
    double purTotal = 0.0;
    double saleQty = 0.0;
    double saleTotal = 0.0;
    double upQty = 0.0;
    double upTotal = 0.0;
    double adjQty = 0.0;
    double adjTotal = 0.0;
    double transQty = 0.0;
    double transTotal = 0.0;
    double finalQty = 0.0;
    double finalTotal = 0.0;
};
JSON_RECORD_DECL(GoodsJxcListData);

using GoodsJxcListEntity = JsonEnvelope<QList<GoodsJxcListData>>;
JSON_RECORD_DECL(GoodsJxcListEntity);
