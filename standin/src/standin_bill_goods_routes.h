#pragma once
// The goods a bill offers and their stock, and the small actions on saved bills.
//
// Stores: "bill_goods" (goods records: spec, colour, size, attribute lists; "top" pins one),
// "bill_goods_stock" (one row per goods, warehouse, spec, colour and size, with "batch_list"),
// "bill_goods_whse" (warehouse names), "tp_recent_goods" (goods a partner traded, by "tp_id")
// and "order_bill" (the order a bill's goods came from, by "bill_id" and "goods_id").
// POST "bill/goods/excel_import" matches spreadsheet rows to "bill_goods" by code and name.
// POST "bill/update_invoice" sets "invoice" of a stored "bill_info" row; a scripted answer
// (scriptAnswer) refuses it.
namespace standin {

class Server;

void installBillGoodsRoutes(Server &server);
// GET "report/stock/goods_batch" over the store "stock_batch" (rows with "goods_id",
// "whse_id", "spec_id", "color_id", "size_id", "code", "prod_date", "qty", "price"): goods and
// warehouse required, each of spec, colour and size only when not 0.
void installStockBatchRoute(Server &server);

} // namespace standin
