#pragma once
// Server calls of the paged search selectors: one page of a server list, and one record of it
// fetched again by its id. Screens await these instead of calling the HTTP client.
#include "json/json_value.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class PagedListModel {
public:
    // GET `path` with `params` plus "page", "page_size" and "q" (when not empty): the object
    // rows of the answer's "data", empty when there are none or the call fails (the HTTP
    // client reports the failure).
    static QCoro::Task<QList<Json>> loadPage(QString path, std::optional<Json> params, int page, int pageSize,
                                             QString q);
    // GET `path` with `params` plus `idKey` = id, page 1 of size 1: that one row, or none.
    static QCoro::Task<std::optional<Json>> loadOne(QString path, std::optional<Json> params, QString idKey, qint64 id);
};
