#pragma once
// A generic list of id and name pairs.
#include "json/json_record_traits.h"

struct BaseListData {
    std::optional<qint64> id;
    std::optional<QString> name;
};
JSON_RECORD_DECL(BaseListData);

struct BaseListEntity {
    std::optional<QList<BaseListData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(BaseListEntity);
