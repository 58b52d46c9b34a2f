#pragma once
// The trades (lines of business) a firm can belong to, asked before any sign-in.
#include "json/json_envelope.h"

struct SysTradeData {
    std::optional<qint64> id; // required
    QString name;
};
JSON_RECORD_DECL(SysTradeData);

using SysTradeEntity = JsonEnvelopeOf<QList<SysTradeData>, std::optional<QString>, std::optional<qint64>>;
JSON_RECORD_DECL(SysTradeEntity);
