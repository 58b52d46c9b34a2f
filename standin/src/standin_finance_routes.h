#pragma once
// The finance reports as the service answers them: subject totals (paged), balances,
// ledger lines, the money account journal and its sums, the per-account totals, the trend
// sums and the bills behind a trend period; the money accounts ("base/subject/list") come from
// the money routes, which it installs too.
// Every request is checked the way the service checks it. Stores (fixtures/finance_reports.json):
// "finance_total", "finance_account", "finance_detail", "cash_list", "sale_trend_detail";
// the trend sums read "sale_trend" (the blocks' store).
namespace standin {

class Server;

// Installs the routes once.
void installFinanceRoutes(Server &server);

} // namespace standin
