#pragma once
// Trading partners beyond the pinned ones, kept in the store:
//   "tp" rows {id, name, tel, type (1 customer, 0 supplier), level_id, email, debt, ...};
//   "tp_account" rows {id (the partner), acnt_count, acnt_total, bill_count, bill_total, debt,
//   by_type (optional: {"<type>": {count, total}}, what "type_id_list" narrows to)};
//   "tp_acnt_bill" rows {id, tp_id, type_id, cash_or_pay, code, date, final_total, ...}: open bills;
//   "tp_points" rows {id (the partner), total_points}; "mina_apply" rows {id, open_id, reply,
//   tel, code, tp_id, ...}: shop visitors' applications; "batch_edit_code" {ret_code}: the
//   answer code of the partner batch edits.
// Paths: "base/tp/list" (GET with "id", "q", "type" or "type_list" "0,1"; POST with "tp_type";
// PUT merges the fields given, null ones left out), "base/tp/merge" (POST; equal ids and
// unknown partners are refused), "report/account/total", "report/account/bill",
// "mall/points/total", "mina/apply/search" (a customer by phone or e-mail), "mina/apply/list",
// "mina/apply/reply", "mina/apply/bind", DELETE "base/tp/list" ({"id_list"}, "modify_tp"),
// "base/customer/batch_edit", "base/supplier/batch_edit".
namespace standin {

class Server;

// Installs the routes once.
void installTpRoutes(Server &server);

} // namespace standin
