#pragma once
// The finance reports as the service answers them: subject totals (paged), balances,
// ledger lines, the money account journal and its sums, the per-account totals, the trend
// sums and the bills behind a trend period, and the money accounts of "base/subject/list".
// Every request is checked the way the service checks it. Stores (fixtures/finance_reports.json):
// "finance_total", "finance_account", "finance_detail", "cash_list", "sale_trend_detail",
// "finance_subject"; the trend sums read "sale_trend" (the blocks' store).
namespace standin {

class Server;

// Installs the routes once.
void installFinanceRoutes(Server &server);

} // namespace standin
