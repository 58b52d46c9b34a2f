#pragma once
// Spend-threshold offer element of the shop's home page.
#include "entity/mall/mall_category_entity.h"
#include "entity/mall/reach_info_entity.h"
#include "json/json_record_traits.h"

// The goods of a spend-threshold offer have a category bar's goods fields.
using MallReachGoodsList = MallCategoryGoodsList;

// A home-page element's reach tiers are the reach promotion's.
using MallReachReach = ReachInfoDataReach;

struct MallReachEntity {
    std::optional<QString> beginDate;
    std::optional<QString> createTime;
    std::optional<QString> endDate;
    std::optional<qint64> firmId;
    std::optional<QList<std::optional<MallReachGoodsList>>> goodsList; // may hold holes
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QList<std::optional<MallReachReach>>> reach; // may hold holes
    std::optional<bool> repeatOtherPromote;
    std::optional<qint64> selectGoodsType;
    std::optional<qint64> status;
    std::optional<QString> tpList;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(MallReachEntity);
