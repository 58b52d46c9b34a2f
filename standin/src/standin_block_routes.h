#pragma once
// The dashboard blocks' loaders, checked as the service checks them: the date-time texts of
// a query, the period and type values, the paging keys. Data lives in stores seeded by
// fixtures/demo/demo_blocks.json: "block_sale", "my_performance", "sale_trend", "goods_rank",
// "stock_ratio", "stock_warn" (rows with "side" "upper" or "lower"), "goods_exp_warn",
// "customer_debt", "customer_lost", "customer_birthday", "money_account", "cash_total".
#include <QString>
#include <optional>

namespace standin {

class Server;
struct Request;

// Installs the routes once.
void installBlockRoutes(Server &server);
// A date-time text of a query ("yyyy-MM-dd HH:mm:ss" with optional ".zzz"); none otherwise.
std::optional<QString> checkedQueryTime(const Request &req, const char *key);
bool isQueryTime(const QString &text);

} // namespace standin
