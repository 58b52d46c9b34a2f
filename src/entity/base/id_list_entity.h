#pragma once
// A list of ids ("base/goods/power", the shop's "mall/.../id_list").
#include "json/json_record_traits.h"

struct IdListEntity {
    std::optional<QList<qint64>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(IdListEntity);
