#pragma once
// A row of the spend-threshold offer list.
#include "json/json_envelope.h"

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

using ReachListEntity = JsonEnvelope<QList<ReachListData>>;
JSON_RECORD_DECL(ReachListEntity);
