#include "entity/report/order_total_entity.h"

#include "json/json_record.h"

JSON_RECORD(OrderTotalData,
    F("arrive_total", arriveTotal),
    F("bill_code", billCode),
    F("bill_id", billId).unset(),
    F("cart_total", cartTotal),
    F("class_id", classId),
    F("class_name", className),
    F("date", date),
    F("dual_qty", dualQty),
    F("goods_code", goodsCode),
    F("goods_id", goodsId).unset(),
    F("goods_name", goodsName),
    F("goods_photo", goodsPhoto),
    F("end_qty", endQty),
    F("lack_qty", lackQty),
    F("owner_id", ownerId).unset(),
    F("owner_name", ownerName),
    F("price", price),
    F("qty", qty),
    F("shop_id", shopId).unset(),
    F("shop_name", shopName),
    F("tp_id", tpId).unset(),
    F("tp_name", tpName),
    F("type_id", typeId).unset(),
    F("whse_id", whseId).unset(),
    F("whse_name", whseName),
    F("spec_name", specName),
    F("color_name", colorName),
    F("size_name", sizeName),
    F("unit_name", unitName));

JSON_ENVELOPE(OrderTotalEntity);
