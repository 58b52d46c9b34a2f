#pragma once
// A goods with its expiry date.
#include "json/json_envelope.h"

struct ExpireGoodsData {
    QString code;
    QString expireDate;
    qint64 id = 0;
    QString name;
};
JSON_RECORD_DECL(ExpireGoodsData);

using ExpireGoodsEntity = JsonEnvelopeOf<std::optional<ExpireGoodsData>, QString, qint64>;
JSON_RECORD_DECL(ExpireGoodsEntity);
