#pragma once
// Price history of goods and the write-off look-up of bills:
// - GET "base/price/track" ("bill_type_id", "goods_id", "tp_id", "tp_level_id", "whse_id", all
//   whole numbers): the rows of the store "price_track" of that goods and level (a row with a
//   "tp_id" only for that partner) as [{specId, price, discount}], nulls kept;
// - GET "bill/search_write_off" ("bill_id"): the "code" of the store "write_off_code" row of
//   that bill as the data text, or no data.
namespace standin {

class Server;

// Installs the routes once.
void installBillMoneyRoutes(Server &server);

} // namespace standin
