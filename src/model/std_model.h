#pragma once
// The trade's standard library ("base/std/..."): standard attribute values, colour and size
// groups, and the copying of standard items into the firm's own.
#include "entity/base/attr_entity.h"
#include "entity/base/sku_group_entity.h"
#include "json/json_value.h"

#include <QCoroTask>
#include <QList>

class StdModel {
public:
    // The values of an attribute type for the firm's trade; "q" only when not empty.
    static QCoro::Task<QList<AttrData>> loadAttrList(int page, QString q, qint64 typeId, int pageSize = 50);
    static QCoro::Task<QList<SkuGroupData>> loadColorGroupList(qint64 typeId);
    // Find or create the firm's items for standard items: one {"id", "name"} each.
    // `ok` (kept alive by the awaiting caller) tells a refusal from an empty answer.
    static QCoro::Task<QList<Json>> toSku(qint64 skuType, QList<qint64> stdIdList, bool *ok = nullptr);
};
