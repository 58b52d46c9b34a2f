#pragma once
// Spend-threshold offer element of the shop's home page.
#include "json/json_record_traits.h"

struct MallReachGoodsList {
    std::optional<QString> code;
    std::optional<qint64> colorCount;
    std::optional<double> defPrice;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<qint64> sizeCount;
    std::optional<qint64> specCount;
};
JSON_RECORD_DECL(MallReachGoodsList);

struct MallReachReach {
    std::optional<double> reach;
    std::optional<QString> reachType;
    std::optional<double> reduce;
    std::optional<QString> reduceType;
};
JSON_RECORD_DECL(MallReachReach);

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
