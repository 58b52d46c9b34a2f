#pragma once
// Limited-time discount element of the shop's home page.
#include "entity/mall/promote_row_head.h"
#include "json/json_record_traits.h"

struct MallLimitGoodsList {
    std::optional<QString> code;
    std::optional<double> defPrice;
    std::optional<qint64> defaultSpecId;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<double> cartPrice;
    std::optional<QString> photo;
    std::optional<double> stockQty;
};
JSON_RECORD_DECL(MallLimitGoodsList);

struct MallLimitEntity : PromoteRowHead {
    QList<MallLimitGoodsList> goodsList;
    std::optional<qint64> selectGoodsType;
    std::optional<qint64> status;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(MallLimitEntity);
