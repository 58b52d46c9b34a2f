#pragma once
// Special-price promotion element of the shop's home page.
#include "entity/mall/mall_category_entity.h"
#include "json/json_record_traits.h"

// The goods of a special-price promotion have a category bar's goods fields.
using MallSpecialGoodsList = MallCategoryGoodsList;

struct MallSpecialEntity {
    std::optional<QString> beginDate;
    std::optional<QString> createTime;
    std::optional<QString> dayBeginTime;
    std::optional<QString> dayEndTime;
    std::optional<QString> endDate;
    std::optional<qint64> firmId;
    QList<MallSpecialGoodsList> goodsList;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> repeatDays;
    std::optional<QString> repeatType;
    std::optional<qint64> status;
    std::optional<QString> tpList;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(MallSpecialEntity);
