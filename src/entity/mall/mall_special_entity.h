#pragma once
// Special-price promotion element of the shop's home page.
#include "entity/mall/mall_category_entity.h"
#include "entity/mall/promote_row_head.h"
#include "json/json_record_traits.h"

// The goods of a special-price promotion have a category bar's goods fields.
using MallSpecialGoodsList = MallCategoryGoodsList;

struct MallSpecialEntity : PromoteRowHead {
    QList<MallSpecialGoodsList> goodsList;
    std::optional<qint64> status;
    std::optional<QString> tpList;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(MallSpecialEntity);
