#pragma once
// Bills that moved a serial number.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct SnTrackData {
    std::optional<QString> code;
    std::optional<QString> date;
    std::optional<QString> createTime;
    std::optional<QString> accountTime;
    std::optional<QString> goodsName;
    std::optional<qint64> id;
    std::optional<QString> snCode;
    std::optional<QString> tpName;
    std::optional<BillType> typeId;
    std::optional<QString> whseExName;
    std::optional<QString> whseName;
    std::optional<QString> comment;
    std::optional<QString> summary;
};
JSON_RECORD_DECL(SnTrackData);

using SnTrackEntity = JsonEnvelope<QList<SnTrackData>>;
JSON_RECORD_DECL(SnTrackEntity);
