#pragma once
// The report centre's ten paths ("report/center/bill", "report/order/total",
// "report/center/detail", "report/center/account", "report/center/overall" and their "/sum"
// twins) over the store "report_bill_lines" (fixtures/report_bill_lines.json), checked as the
// service checks them; and the lists the report filter reads: "base/goods/list",
// "base/warehouse/list", "base/shop/list".
#include <QString>

namespace standin {

class Server;

// Installs the routes once.
void installReportRoutes(Server &server);
// Holds every answer of one path (with or without "/sum") for ms milliseconds.
void setReportDelay(Server &server, const QString &path, int ms);

} // namespace standin
