#pragma once
// A colour or size value found by name or created ("base/sku/search_add").
#include "json/json_record_traits.h"

struct SkuInfoData {
    std::optional<qint64> firmId;  // unset
    std::optional<qint64> groupId; // unset
    std::optional<qint64> id;      // unset
    std::optional<QString> name;   // unset
    std::optional<qint64> sortId;  // unset
};
JSON_RECORD_DECL(SkuInfoData);

struct SkuInfoEntity {
    std::optional<QList<SkuInfoData>> data; // unset
    std::optional<QString> msg;             // unset
    std::optional<qint64> retCode;          // unset
};
JSON_RECORD_DECL(SkuInfoEntity);
