#pragma once
// The goods reports over a generated firm of 60 goods: purchase-sale-stock totals per goods
// (with sums over the filter), the movements of one goods, the grouped indicators and their
// sums, purchase and sale totals per goods, per class and per partner, one goods' purchase
// or sale summary and bill lines, and the partner count of one goods. Query date-times are
// checked as the service reads them; the indicators take dates only.
#include <QString>

namespace standin {

class Server;

void installGoodsReportRoutes(Server &server);
// Answers of the path come this much later (0: at once).
void setGoodsReportDelay(Server &server, const QString &path, int ms);
// On: the purchase and sale lines of one goods are those of the filter's days only.
void setGoodsReportHistoryByDate(Server &server, bool on);

// The first goods has up 10, pur 5, sale -3, trans 0, adj 1 (amounts ×10), three movements
// and 40 purchase and sale lines; the second has 60 movements; the last no picture.
inline constexpr qint64 kGoodsReportFirstId = 8001;
inline constexpr int kGoodsReportGoods = 60;
// Partners who traded the first goods.
inline constexpr int kGoodsReportPartners = 45;

} // namespace standin
