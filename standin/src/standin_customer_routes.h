#pragma once
// Customer and supplier records with their labels, addresses, points and shop visits:
//   "tp" rows (customers type 1, suppliers type 0) also hold "label_list" (label ids);
//   "customer_address" rows {id, tp_id, linkman, tel, address, def_address, shop_name, firm_id};
//   "points_list" rows {id, tp_id, bill_id, type_id, bill_code, ...};
//   "tp_view" rows {id, tp_id, goods_id, goods_name, view_count, view_time, ...};
//   "tp_view_info" rows {id (the customer), count, goods_name, last_time, sum_count}.
// Paths: "base/customer/list" GET (by "id") and POST (the body in the service's key order),
// "base/supplier/list" GET (by "id") and POST (likewise), "base/tp/duplicate_check", "base/customer/label" GET,
// "base/customer/address" GET, POST, DELETE, "base/cloud/address", "mall/points/list",
// "mina/tp/view_list" (pages of 50 only), "mina/tp/view_info".
namespace standin {

class Server;

// Installs the routes once (the label and partner total routes with them).
void installCustomerRoutes(Server &server);

} // namespace standin
