#pragma once
// The goods figures of the goods detail page:
//   "goods_jxc" rows {goods_id, pur_qty, trans_qty, adj_qty, ...}: GET "report/goods_jxc/list"
//     (page, page_size, goods_id, start_time, end_time; a page of the goods' rows);
//   "goods_tp_count" rows {goods_id, count, qty, total}: GET "report/goods_sale/tp_count"
//     ("id", start_time, end_time; {count 0} for a goods without sales).
// Answers for one goods wait goodsReportDelayMs(goods id) first (tests of late answers); the
// stock detail of the stock routes waits the same.
#include <QString>

namespace standin {

class Server;

void installGoodsReportRoutes(Server &server);
// How long the answers for a goods wait (0: none).
void setGoodsReportDelay(Server &server, qint64 goodsId, int delayMs);
int goodsReportDelayMs(const Server &server, qint64 goodsId);

} // namespace standin
