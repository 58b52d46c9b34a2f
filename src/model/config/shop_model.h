#pragma once
// Server calls for the firm's shops ("机构").
#include "entity/base/whse_entity.h"

#include "model/save_answer.h"

#include <QCoroTask>
#include <QList>
#include <optional>

struct ShopListQuery {
    qint64 page = 1;
    qint64 pageSize = 40;
    QString q; // sent only when not empty
};

class ShopModel {
public:
    // GET "base/shop/list"; empty when the call fails or the answer has no list. `ok` (kept
    // alive by the awaiting caller) tells a failure from an empty page.
    static QCoro::Task<QList<ShopListData>> loadList(ShopListQuery query = {}, bool *ok = nullptr);
    // Every page of shops, page after page; none when a page failed.
    static QCoro::Task<std::optional<QList<ShopListData>>> loadAll();
    // DELETE "base/shop/list" {"id"}: true on success.
    static QCoro::Task<bool> deleteData(qint64 id);
    // POST "base/shop/list" {"id", "name"}: the saved shop; none for an empty name (a toast,
    // nothing sent) or a refusal (its message as a toast).
    static QCoro::Task<SaveAnswer<ShopListData>> saveInfo(QString name, std::optional<qint64> id = std::nullopt);
};
