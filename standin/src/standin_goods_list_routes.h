#pragma once
// The goods list and its batch road, kept in the store:
//   "goods" rows in the list's own shape {id, name, code, barcode, photo, class_id, class_name,
//     unit_name, def_price, stock_qty, status, on_shelves, moq, shelves_tp, shelves_time,
//     create_time ("yyyy-MM-dd HH:mm:ss"), type, price [{price, price_id, price_name}],
//     attr_list [{id, name, type_id}], whse_list [{qty, whse_id, whse_name}],
//     sku_list [{spec_id, spec_name, color_id, color_name, size_id, size_name}], no_power};
//   "goods_bill" rows {goods_id, bill_id, type_id, code, draft}: bills that use goods (tests seed it);
//   "batch_edit_mall" rows {query, body}: every shelving of the list, as sent;
//   "goods_combo" rows (the combo list);
//   "goods_share" rows {scene_id, share_type, owner_id, tips, code_image, goods_list}.
// Paths: "base/goods/list" (GET, DELETE), "base/goods/count", "base/goods/status" (PUT),
// "base/goods/batch_edit_mall", "base/goods/power", "base/goods/barcode", "base/goods/code_name",
// "base/goods/top", "base/goods/remove_top", "base/goods/combo/list",
// "bill/goods/attr_list", "bill/goods/price", "mall/shelves/goods", "mina/share/price",
// "mina/share/save".
//
// Refusals, as the service makes them: a list request without paging or without exactly one
// of "asc" and "desc"; stock bounds that are no numbers; "price_list" without "get_price";
// deleting goods that a posted bill uses (-1, with the bill) or that only drafts use (-2,
// unless forced); a share save that lacks one of its keys.
namespace standin {

class Server;

// Installs the routes once; with the demo set, a few hundred generated goods.
void installGoodsListRoutes(Server &server);
// The share paths (installed by installGoodsListRoutes).
void installGoodsShareRoutes(Server &server);
// The six batch edits and "base/price/list" (installed by installGoodsListRoutes).
void installGoodsBatchRoutes(Server &server);

} // namespace standin
