#pragma once
// The summary of a customer's visits to the online shop.
#include "json/json_envelope.h"

struct TpViewInfoData {
    qint64 count = 0;
    qint64 goodsId = 0;
    QString goodsName;
    QString lastTime;
    qint64 sumCount = 0;
};
JSON_RECORD_DECL(TpViewInfoData);

using TpViewInfoEntity = JsonEnvelopeOf<std::optional<TpViewInfoData>, QString, qint64>;
JSON_RECORD_DECL(TpViewInfoEntity);
