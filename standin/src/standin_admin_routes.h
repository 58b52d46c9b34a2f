#pragma once
// Staff, modules, the common services, the customer reports and price tracking, checked as
// the service checks them. Data lives in the stores seeded by fixtures/admin_reports.json:
// "owner", "owner_user", "module_role", "cloud_goods", "home_block", "home_ad", "logistics",
// "cust_sale", "cust_sale_bill", "cust_trend", "level_count", "price_track", "price_track_bill",
// "performance", "performance_bill", "performance_top". The store "module_often" holds the
// often-used module ids; the two often-used POSTs also set "sort_id" in the store
// "module_list" (the rows GET "sys/module/list" answers in fixtures/demo/demo_home.json).
namespace standin {

class Server;

// Installs the routes once.
void installAdminRoutes(Server &server);

} // namespace standin
