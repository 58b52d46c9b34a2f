#pragma once
// Server calls for warehouses. Every successful save or delete refreshes Firm::warehouseList
// in the background.
#include "entity/base/whse_entity.h"

#include "model/save_answer.h"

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

struct WhseSaveOptions {
    QString address;
    std::optional<qint64> id; // none: a new warehouse
    bool status = true;
    QString tel;
};

class WarehouseModel {
public:
    // GET "base/warehouse/list"; empty when the call fails or the answer has no list.
    static QCoro::Task<QList<WhseData>> loadList(WarehouseListQuery query = {});
    // DELETE {"id_list": [id]}; a refusal is shown in a tips dialog and gives false.
    static QCoro::Task<bool> deleteData(qint64 id);
    // POST "base/warehouse/list" (id, name, tel, status, address): the saved warehouse, or none
    // (an empty name, a duplicate name not confirmed, or a refusal shown as a toast).
    static QCoro::Task<SaveAnswer<WhseData>> saveWhseInfo(QString name, WhseSaveOptions options = {});
    // Firm::warehouseList again (1000 a page); an answer of an ended session is dropped.
    static QCoro::Task<void> reloadFirmList();

    // A warehouse of Firm::warehouseList with exactly this name and another id.
    static bool hasDuplicate(const QString &name, std::optional<qint64> id);
    // The tips that forbid deleting the default bill warehouse, or none when it may go.
    static std::optional<QString> deleteGuard(qint64 id, const QString &name);
};
