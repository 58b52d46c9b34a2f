#pragma once
// The bill centre over the bill store "bill_info" (the bills of "bill/info"):
//
// GET "bill/list" (paging "page"/"page_size" required; "asc" or "desc" with one of the sort
// fields id, account_time, qty, total, debt, bill_date, tp, owner, whse, or a column key of the
// bill centre: type_id, code, date, status, settle, tp_name, ... send_time) and GET
// "bill/list/sum" (the same filters, no paging or sort keys) with the list filters: status,
// settle, source, type_id_list, q, id, min/max_qty, min/max_total, min/max_date,
// min/max_create_time, min/max_account_time, goods_id_list, tp_id_list, whse_id, whse_ex_id,
// shop_id, owner_id, goods_class_id, comment, delivery_name, goods_comment, sn_code,
// batch_code, custom_str, attr_dict (a JSON object as text), label_id_list, invoice, spec_id,
// placer_id, sender_id, address_name, address_tel, group_key (bill_date, tp, owner, whse,
// account_time: rows then carry "group_key", "group_name" and "bill_count"). Which bills a
// user sees comes from the account's "admin" and "view_other_bill" rights only: without them
// a user sees the bills of their own staff member ("owner_id") or made by them ("maker_id"
// = "user_id"); the query's "view_other_bill" changes nothing.
//
// The sums also carry round, expenses_money, cash_money and order_money.
// POST "bill/batch_process" {dst_status 1|2, id_list, select_all} with the list query
// (select_all: every bill the query finds) needs "place_bill" → {process_count} (placing) or
// {process_count, send_count} (shipping sales and sales returns). POST "bill/batch_merge"
// {dst_type_id, id_list, select_all}: one new draft of the type from bills of one partner →
// {type_id, code}. POST "bill/batch_print" {id_list, select_all} with "prt_page" and
// "prt_page_size" 5 → [{id, type_id}]. DELETE "bill/info" {id} needs "delete_bill" and removes
// drafts only (a placed or booked bill is refused). GET "bill/search_list"
// {page, page_size, q}: the bills whose lines name q → [{bill, bill_info, search_str}]. GET
// "bill/rebuy/import" (type_id, tp_id, page, page_size; bill_id left out, q on the code, desc)
// → the bills as import records. GET "bill/exec_bill" (order_id, goods_id) → the bills whose
// "order_id_list" holds the order and whose rows hold the goods.
namespace standin {

class Server;

void installBillListRoutes(Server &server);

} // namespace standin
