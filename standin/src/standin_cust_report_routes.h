#pragma once
// The customer reports over a generated firm of 120 customers: sales per customer with
// totals over the whole filter, one customer's summary and bills, the customer trend (13
// months, 5 quarters, oldest first), customers per price level and the customers behind a
// trend count. Profits are withheld from a user without the cost right. The customers are
// also put into the partner store, so "base/customer/list" finds them.
#include <QList>
#include <QString>

namespace standin {

class Server;

// Installs the routes once (after the admin routes, whose customer report paths they replace).
void installCustReportRoutes(Server &server);
// The level counts "base/customer/level_count" answers (one level per count; 5, 9, 9, 0 at start).
void setCustLevelCounts(Server &server, const QList<qint64> &counts);
// Answers of the path come this much later (0: at once).
void setCustReportDelay(Server &server, const QString &path, int ms);
// The customer ids of the generated firm: the first has returns, the second exactly 20 bills,
// the last no picture and no telephone.
inline constexpr qint64 kCustReportFirstId = 7001;
inline constexpr int kCustReportCustomers = 120;

} // namespace standin
