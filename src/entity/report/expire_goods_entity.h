#pragma once
// A goods with its expiry date.
#include "json/json_record_traits.h"

struct ExpireGoodsData {
    QString code;
    QString expireDate;
    qint64 id = 0;
    QString name;
};
JSON_RECORD_DECL(ExpireGoodsData);

struct ExpireGoodsEntity {
    std::optional<ExpireGoodsData> data;
    QString msg;
    qint64 retCode = 0;
};
JSON_RECORD_DECL(ExpireGoodsEntity);
