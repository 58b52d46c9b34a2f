#pragma once
// The goods a customer viewed in the online shop, with how often and when.
#include "json/json_envelope.h"

struct TpViewListData {
    std::optional<qint64> firmId; // required
    std::optional<qint64> goodsId; // required
    QString goodsName;
    QString goodsCode;
    QString photo;
    std::optional<qint64> tpId; // required
    qint64 viewCount = 0;
    QString viewTime;
};
JSON_RECORD_DECL(TpViewListData);

using TpViewListEntity = JsonEnvelopeOf<QList<TpViewListData>, QString, qint64>;
JSON_RECORD_DECL(TpViewListEntity);
