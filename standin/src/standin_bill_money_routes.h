#pragma once
// Price history and write-off look-ups of bills:
// - GET "base/price/track" ("bill_type_id", "goods_id", "tp_id", "tp_level_id", "whse_id", all
//   whole numbers): the rows of the store "price_track" of that goods and level (a row with a
//   "tp_id" only for that partner) as [{specId, price, discount}], nulls kept;
// - GET "report/account/bill" ("tp_id", "cash_or_pay" true or false, optional "start_time" and
//   "end_time" as "yyyy-MM-dd HH:mm:ss.zzz[zzz]"): the store "account_bill" rows of that
//   partner and side, without the side;
// - GET "bill/search_write_off" ("bill_id"): the "code" of the store "write_off_code" row of
//   that bill as the data text, or no data.
namespace standin {

class Server;

// Installs the routes once.
void installBillMoneyRoutes(Server &server);

} // namespace standin
