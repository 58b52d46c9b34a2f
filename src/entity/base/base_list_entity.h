#pragma once
// A generic list of id and name pairs.
#include "json/json_envelope.h"

struct BaseListData {
    std::optional<qint64> id;
    std::optional<QString> name;
};
JSON_RECORD_DECL(BaseListData);

using BaseListEntity = JsonEnvelope<QList<BaseListData>>;
JSON_RECORD_DECL(BaseListEntity);
