#pragma once
// A row of the spend-threshold offer list.
#include "json/json_record_traits.h"

struct ReachListData {
    std::optional<QString> beginDate;
    std::optional<QString> createTime;
    std::optional<QString> endDate;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> selectGoodsType;
    std::optional<qint64> status;
    std::optional<QString> tpList;
    std::optional<qint64> userId;
    std::optional<bool> repeatOtherPromote;
};
JSON_RECORD_DECL(ReachListData);

struct ReachListEntity {
    std::optional<QList<ReachListData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(ReachListEntity);
