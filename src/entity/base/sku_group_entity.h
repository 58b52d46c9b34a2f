#pragma once
// Colour or size groups with their values ("base/sku/list", "base/std/sku_group"); the group
// grid round-trips these maps.
#include "json/json_envelope.h"

struct SkuGroupDataSkuList {
    std::optional<qint64> id;    // may be null for a value of a standard group
    std::optional<qint64> stdId; // callers fall back to it when id is null
    QString name;
    bool select = false; // chosen for the goods being edited
};
JSON_RECORD_DECL(SkuGroupDataSkuList);

struct SkuGroupData {
    std::optional<qint64> groupId;
    std::optional<QString> groupName;
    QList<SkuGroupDataSkuList> skuList;
    std::optional<QString> skuStr; // the values as one text
};
JSON_RECORD_DECL(SkuGroupData);

using SkuGroupEntity = JsonEnvelope<QList<SkuGroupData>>;
JSON_RECORD_DECL(SkuGroupEntity);
