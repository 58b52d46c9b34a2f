#pragma once
// Server calls for the goods classes ("base/goods_class/list"), used by the class choosers.
#include "entity/base/goods_class_entity.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class GoodsClassModel {
public:
    // GET with "par_id" when a parent is given: its children; without: every class of the
    // firm, all levels. Empty when the call fails or the answer has no data.
    static QCoro::Task<QList<GoodsClassData>> loadList(std::optional<qint64> parId = std::nullopt);
    // One level, paged or not: "par_id" always, "page" and "page_size" only with a page.
    static QCoro::Task<QList<GoodsClassData>> loadItemList(qint64 parId, std::optional<int> page = std::nullopt,
                                                           int pageSize = 1000);
    // POST "par_id", "curr_id" (null when none: the new class goes last), "name", "ret_value":
    // the new class (the first of the answer's data). A refusal shows the service's message
    // in a tips dialog and gives none.
    static QCoro::Task<std::optional<GoodsClassData>> addClass(qint64 parId, QString name,
                                                               std::optional<qint64> currId = std::nullopt);
    // PUT "id" and "name": true once the service accepted the name; a refusal shows its
    // message as a toast.
    static QCoro::Task<bool> editClass(qint64 id, QString name);
    // DELETE "id": empty on success, else the service's message (or "删除失败！").
    static QCoro::Task<QString> delClass(qint64 id);
    // GET with "id": the class, or none.
    static QCoro::Task<std::optional<GoodsClassData>> getClass(qint64 id);
    // POST "base/goods_class/top" with "id" and "par_id": first among its siblings. True on
    // success; a refusal shows its message as a toast.
    static QCoro::Task<bool> topClass(qint64 id, qint64 parId);
};
