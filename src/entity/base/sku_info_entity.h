#pragma once
// A colour or size value found by name or created ("base/sku/search_add").
#include "json/json_envelope.h"

struct SkuInfoData {
    std::optional<qint64> firmId;  // unset
    std::optional<qint64> groupId; // unset
    std::optional<qint64> id;      // unset
    std::optional<QString> name;   // unset
    std::optional<qint64> sortId;  // unset
};
JSON_RECORD_DECL(SkuInfoData);

using SkuInfoEntity = JsonEnvelope<QList<SkuInfoData>, JsonUnset::All>;
JSON_RECORD_DECL(SkuInfoEntity);
