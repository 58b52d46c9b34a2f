#pragma once
// The demo firm as a working shop (installed by installAllRoutes with --demo).
//
// The store "bill_info" gets an opening-stock bill 61 days back and posted bills of every
// day since (sales, purchases, returns, receipts, payments, stock transfers). The figures the
// stock reads, the partners' debts and account totals, the statements, the report centre, the cash journal and
// the dashboard blocks answer are computed from the posted bills (status 1 or 2) of "bill_info", again
// after every save, placing or removal of a bill the service accepted. "home/search/list"
// finds bills by code, goods by code, name or barcode, partners by name or telephone and
// warehouses by name.
#include <QtGlobal>

namespace standin {

class Server;

void installDemoShop(Server &server);
// Computes the figures from the posted bills now.
void rebuildDemoBooks(Server &server);

// The id of the opening-stock bill; the generated bills follow it.
inline constexpr qint64 kDemoOpeningBillId = 5001;

} // namespace standin
