#pragma once
// Bills that moved a serial number.
#include "json/json_record_traits.h"

struct SnTrackData {
    std::optional<QString> code;
    std::optional<QString> date;
    std::optional<QString> createTime;
    std::optional<QString> accountTime;
    std::optional<QString> goodsName;
    std::optional<qint64> id;
    std::optional<QString> snCode;
    std::optional<QString> tpName;
    std::optional<qint64> typeId;
    std::optional<QString> whseExName;
    std::optional<QString> whseName;
    std::optional<QString> comment;
    std::optional<QString> summary;
};
JSON_RECORD_DECL(SnTrackData);

struct SnTrackEntity {
    std::optional<QList<SnTrackData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(SnTrackEntity);
