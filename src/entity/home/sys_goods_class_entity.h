#pragma once
// The standard goods classes of the firm's trade. "name" and "tips" are each read twice: the shown
// text, which the loader translates in place, and the service's own.
#include "json/json_record_traits.h"

struct SysGoodsClassData {
    std::optional<qint64> id; // required
    QString name;
    QString tips;
    QString rawName;
    QString rawTips;
};
JSON_RECORD_DECL(SysGoodsClassData);

struct SysGoodsClassEntity {
    std::optional<QList<SysGoodsClassData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(SysGoodsClassEntity);
