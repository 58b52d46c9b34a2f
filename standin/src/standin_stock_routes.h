#pragma once
#include <QtGlobal>

// The stock reads ("report/stock/info", "/detail", "/history" with "/sum", "/goods_sn",
// "/list", "/class", "/class_total", "/warn", "/batch_exp", "/trend", "bill/goods/sn_track")
// over the stores of fixtures/stock_reports.json, each with the query checks of the service,
// and POST "bill/adjust_cost" with its body checks.
namespace standin {

class Server;

// Installs the routes once.
void installStockRoutes(Server &server);
// "report/stock/detail" of this goods answers this much later (0: at once); tests of late answers.
void setStockDetailDelay(Server &server, qint64 goodsId, int ms);

} // namespace standin
