#pragma once
// The goods record of the goods editor:
//   "goods_info" rows: full goods records as "base/goods/info" answers them;
//   "goods_sku_image" rows {goods_id, spec_id, color_id, size_id, image, ...};
//   "goods_combo_detail" rows {combo_id, id (the member goods), name, qty, ...}.
// Paths: "base/goods/info" GET (by "id": a list of one) and POST/PUT (a full record in the
// editor's key order, the quick goods of a barcode on POST, or on POST a goods typed into a
// bill: name, code, unit, class, price, batch/expiry/serial flags, colour and size ids and
// the unit's chosen specs; answers the saved row),
// "base/goods/duplicate_check" ({type, name} of another goods with the same trimmed name,
// code or barcode, else {}), "base/goods/sku/image", "base/goods/spec" PUT,
// "base/goods/append_sku" POST, "base/goods/level/price" POST, "base/goods/combo/detail".
namespace standin {

class Server;

// Installs the routes once.
void installGoodsRoutes(Server &server);

} // namespace standin
