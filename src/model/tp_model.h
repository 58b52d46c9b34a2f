#pragma once
// Server calls for trading partners: the partners each user pinned to the top of the
// partner lists. The partner screens add their own calls here.
#include "entity/base/customer_entity.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class TpModel {
public:
    // GET "base/tp/top" with "type" (1 customers, 0 suppliers); empty when the call fails.
    static QCoro::Task<QList<TpData>> loadTopList(qint64 tpType);
    // PUT "base/tp/top" with "id": the partner goes first among the pinned; true on success.
    static QCoro::Task<bool> setTopTp(qint64 id);
    // DELETE "base/tp/top" with "id": the answer's "data" (an integer), or none.
    static QCoro::Task<std::optional<qint64>> removeTopTp(qint64 id);
    // GET "base/tp/list" with "page", "page_size", "q" (when not empty) and "type": the page's
    // partners, or none when the call fails.
    static QCoro::Task<std::optional<QList<TpData>>> searchList(int page, int pageSize, QString q, qint64 tpType);
};
