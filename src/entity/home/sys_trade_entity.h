#pragma once
// The trades (lines of business) a firm can belong to, asked before any sign-in.
#include "json/json_record_traits.h"

struct SysTradeData {
    std::optional<qint64> id; // required
    QString name;
};
JSON_RECORD_DECL(SysTradeData);

struct SysTradeEntity {
    QList<SysTradeData> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(SysTradeEntity);
