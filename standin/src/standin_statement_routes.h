#pragma once
// The statement of one partner as the service answers it ("report/statement/detail"): the
// bills of the period in pages with the five figures, optionally their goods lines and
// period groups. Every key is checked the way the service reads it. Store: "statement_bills"
// (rows with "tp_id", the bill's keys and its "detail").
#include "standin_store.h"

#include <QString>

namespace standin {

class Server;

// A bill of a partner; `lines` goods lines (money bills get one "name"/"total" line each).
Json statementBill(qint64 id, qint64 tpId, qint64 typeId, const QString &date, double total, double cash,
                   int lines = 0, double write = 0);

// Installs the route once and seeds a small demo statement for partner 1 when the store is
// empty.
void installStatementRoutes(Server &server);

} // namespace standin
