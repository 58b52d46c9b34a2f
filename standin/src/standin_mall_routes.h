#pragma once
// The online shop's shared paths, kept in the store:
//   "mall_shop" (one row: the profile), "mall_desktop" (one row: today's figures),
//   "mall_coupon", "mall_limit", "mall_reach", "mall_special", "mall_share" (list rows),
//   "mall_special_price" rows {goods_id, price_level_id, promote_id, spec_id, spec_name,
//     price, special_price} (the goods' specifications come from every row of the goods and
//     level; the special price answered is the asked promotion's), "mall_button" rows {id, status, button},
//   "mall_selection" (one row: {style, ls}), "mall_config" (one row: the shop configuration),
//   "firm_license" (one row: the merchant application, "state" 1 approved).
// Brief goods come from the goods list's "goods" rows.
// Paths: "mall/shop/info", "mall/desktop/info", "base/goods/raw_goods_list",
// "mall/special/raw_goods_list", "mall/{coupon,limit,reach,special}/list" and ".../info"
// (DELETE), "mina/share/scene", "mall/button" (POST, PUT), "mall/selection/info" (GET, POST),
// "other/config/mall" (GET, POST), "sys/firm/license" (GET, POST);
// "mall/{coupon,limit,reach,special}/info" GET, POST (answers the new id), PUT and ".../id_list"
// (the row's "goods_id_list"), "mall/points/config" (GET, POST; one row "mall_points") and
// "mall/points/id_list"; the brochure element: "mall/album/info" (POST, PUT; rows "mall_album"
// {id, name, caption, image, style, goods_cols, goods_rows, goods_id_list}), "mall/album/id_list"
// and "mall/album/un_shelves_goods" (goods rows with "on_shelves" false). A special-price save replaces the promotion's "mall_special_price"
// rows with its "goods_list", so dropped goods lose their prices.
//
// Every path first answers what a test scripted for it (scriptAnswer: -1, 0, 2 ...).
// Refusals, as the service makes them: paging missing; the promotion lists without
// "backend_access" true; a delete without "id" or of an unknown one; a button body other than
// "id", "status", "button" (POST with "id" 0, PUT with a stored one); a selection body other
// than "style", "list"; a configuration body other than its 14 keys in order, or "online_pay"
// 2 without an approved application; a promotion save other than "id", the record under its
// kind and "goods_id_list" ("goods_list" of positive prices for special prices), POST with an
// id or PUT of an unknown one, more than 999 goods; an application without its 13 keys in order, with a
// required text blank, or naming a picture that is not in the object store.
namespace standin {

class Server;

void installMallRoutes(Server &server);

} // namespace standin
