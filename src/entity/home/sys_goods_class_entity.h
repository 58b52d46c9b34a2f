#pragma once
// The standard goods classes of the firm's trade. "name" and "tips" are each read twice: the shown
// text, which the loader translates in place, and the service's own.
#include "json/json_envelope.h"

struct SysGoodsClassData {
    std::optional<qint64> id; // required
    QString name;
    QString tips;
    QString rawName;
    QString rawTips;
};
JSON_RECORD_DECL(SysGoodsClassData);

using SysGoodsClassEntity = JsonEnvelope<QList<SysGoodsClassData>>;
JSON_RECORD_DECL(SysGoodsClassEntity);
