#pragma once
// The report centre's ten paths ("report/center/bill", "report/order/total",
// "report/center/detail", "report/center/account", "report/center/overall" and their "/sum"
// twins) over the store "report_bill_lines" (fixtures/report_bill_lines.json), checked as the
// service checks them; and the lists the report filter reads: "base/goods/list",
// "base/warehouse/list", "base/shop/list". With the demo firm the lines are its own bills' goods
// lines, and "report/center/bill" totals them as the service does: one row per ticked group with
// its names (one row of everything when none is ticked), deal amount, reductions, cost and profit.
#include <QString>

namespace standin {

class Server;

// Installs the routes once.
void installReportRoutes(Server &server);
// Holds every answer of one path (with or without "/sum") for ms milliseconds.
void setReportDelay(Server &server, const QString &path, int ms);

} // namespace standin
