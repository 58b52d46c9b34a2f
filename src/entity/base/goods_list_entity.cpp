#include "entity/base/goods_list_entity.h"

#include "json/json_record.h"

JSON_ENVELOPE(GoodsListEntity);

JSON_RECORD(GoodsListData,
    F("class_id", classId),
    F("unit_name", unitName),
    F("class_name", className),
    F("code", code),
    F("comment", comment),
    F("description", description),
    F("def_price", defPrice),
    F("id", id).unset(),
    F("name", name),
    F("on_shelves", onShelves),
    F("shelves_tp", shelvesTp),
    F("shelves_time", shelvesTime),
    F("barcode", barcode),
    F("photo", photo),
    F("spec_count", specCount),
    F("color_count", colorCount),
    F("size_count", sizeCount),
    F("status", status).unset(),
    F("stock_qty", stockQty),
    F("stock_dual_qty", stockDualQty),
    F("stock_order_qty", stockOrderQty),
    F("stock_price", stockPrice),
    F("moq", moq),
    F("sort_data", sortData),
    F("share_price", sharePrice),
    F("create_time", createTime).unset(),
    F("batch_state", batchState),
    F("exp_state", expState),
    F("stock_warn", stockWarn),
    F("exp_days", expDays),
    F("upper_limit", upperLimit),
    F("lower_limit", lowerLimit),
    F("spec_name", specName),
    F("unit_rate", unitRate),
    F("color_name", colorName),
    F("size_name", sizeName),
    F("spec_id", specId),
    F("color_id", colorId),
    F("size_id", sizeId),
    F("type", type),
    F("qty", qty),
    F("price", price),
    F("attr_list", attrList),
    F("whse_list", whseList));

JSON_RECORD(GoodsListDataPrice,
    F("price", price),
    F("price_id", priceId),
    F("price_name", priceName));

JSON_RECORD(GoodsListDataAttrList,
    F("id", id),
    F("name", name),
    F("type_id", typeId));

JSON_RECORD(GoodsListDataWhseList,
    F("qty", qty),
    F("whse_id", whseId),
    F("whse_name", whseName));
