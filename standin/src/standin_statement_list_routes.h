#pragma once
// The statement lists and the overdue receivables as the service answers them:
// "report/statement/list" (+ "/sum"), "report/statement/expire_list" (+ "/sum") and
// "report/statement/expire_bill". Every query key is checked the way the service reads it; a
// key the service does not know is refused. Stores: "statement_partners" (customers and
// suppliers with their figures), "statement_expire" (overdue customers) and
// "statement_expire_bills" (their overdue bills, with "tp_id").
#include "standin_store.h"

#include <QString>

namespace standin {

class Server;

// A partner row of the statement list; `type` 1 customer, 0 supplier.
Json statementPartner(qint64 id, qint64 type, const QString &name, double iniDebt, double total, double expense,
                      double cash);
// An overdue bill of a customer.
Json expireBill(qint64 id, qint64 tpId, qint64 typeId, const QString &date, double total, double cash);

// Installs the routes once and seeds the stores when they are empty: three customers and two
// suppliers, three overdue customers, and 55 overdue bills of customer 1.
void installStatementListRoutes(Server &server);

} // namespace standin
