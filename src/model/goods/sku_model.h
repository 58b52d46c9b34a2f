#pragma once
// Server calls for the firm's colour and size groups and their items ("base/sku/..."). SKU
// types: 1 size, 2 colour.
#include "entity/base/sku_group_entity.h"
#include "entity/base/sku_info_entity.h"
#include "json/json_value.h"
#include "util/pub_enums.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class SkuModel {
public:
    static QCoro::Task<QList<SkuGroupData>> loadGroupList(int page, int pageSize, qint64 typeId,
                                                          std::optional<qint64> groupId = std::nullopt);
    // POST for ADD, PUT for EDIT. Items are sent as {"id" (null for a new one), "name"}; the
    // service removes the items left out. An empty map when saved, else the failure's data
    // with "msg" and "code" (a removed item a bill uses: -1 with the bill's "id", "type_id").
    static QCoro::Task<Json> saveData(InfoAction action, std::optional<qint64> groupId, QString groupName,
                                      QList<SkuGroupDataSkuList> skuList, qint64 typeId, QString typeName);
    // A refusal that names a bill offers that bill; another is shown as tips. Ends once the
    // dialog closed.
    static QCoro::Task<void> deleteSkuGroup(qint64 typeId, qint64 groupId);
    // True when the service took the name: only then may callers change the firm's names.
    static QCoro::Task<bool> updateSkuTypeName(qint64 typeId, QString typeName);
    static QCoro::Task<std::optional<SkuInfoData>> searchAddSkuName(qint64 typeId, QString skuName,
                                                                    std::optional<qint64> goodsId = std::nullopt);
    // The new item's id, or none.
    static QCoro::Task<std::optional<qint64>> postSingleSku(qint64 typeId, qint64 groupId, QString name);
    static QCoro::Task<void> topSku(qint64 id, qint64 typeId, qint64 groupId);
};
