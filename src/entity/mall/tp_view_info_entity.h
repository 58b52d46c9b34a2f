#pragma once
// The summary of a customer's visits to the online shop.
#include "json/json_record_traits.h"

struct TpViewInfoData {
    qint64 count = 0;
    qint64 goodsId = 0;
    QString goodsName;
    QString lastTime;
    qint64 sumCount = 0;
};
JSON_RECORD_DECL(TpViewInfoData);

struct TpViewInfoEntity {
    std::optional<TpViewInfoData> data;
    QString msg;
    qint64 retCode = 0;
};
JSON_RECORD_DECL(TpViewInfoEntity);
