#pragma once
// Server calls for warehouses. Saving and deleting come with the warehouse screens.
#include "entity/base/whse_entity.h"

#include <QCoroTask>
#include <QList>

// The named arguments of WarehouseModel::loadList. Build it in a variable before co_await.
struct WarehouseListQuery {
    std::optional<qint64> id;
    qint64 page = 1;
    qint64 pageSize = 40;
    QString q;              // sent only when not empty
    bool skipPower = false; // sent only when set
};

class WarehouseModel {
public:
    // GET "base/warehouse/list"; empty when the call fails or the answer has no list.
    static QCoro::Task<QList<WhseData>> loadList(WarehouseListQuery query = {});
};
