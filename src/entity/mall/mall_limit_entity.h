#pragma once
// Limited-time discount element of the shop's home page.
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

struct MallLimitEntity {
    std::optional<QString> beginDate;
    std::optional<QString> createTime;
    std::optional<QString> dayBeginTime;
    std::optional<QString> dayEndTime;
    std::optional<QString> endDate;
    std::optional<qint64> firmId;
    QList<MallLimitGoodsList> goodsList;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> repeatDays;
    std::optional<QString> repeatType;
    std::optional<qint64> selectGoodsType;
    std::optional<qint64> status;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(MallLimitEntity);
