#include "entity/report/goods_pur_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsPurInfoDataDetail,
    F("color_name", colorName),
    F("id", id),
    F("price", price),
    F("qty", qty),
    F("size_name", sizeName),
    F("spec_name", specName),
    F("total", total));

JSON_RECORD(GoodsPurInfoData,
    F("back_count", backCount),
    F("back_qty", backQty),
    F("back_dual_qty", backDualQty),
    F("back_total", backTotal),
    F("detail", detail),
    F("id", id),
    F("price", price),
    F("pur_count", purCount),
    F("pur_qty", purQty),
    F("pur_dual_qty", purDualQty),
    F("pur_total", purTotal),
    F("stock_qty", stockQty),
    F("tp_count", tpCount),
    F("tp_first", tpFirst));

JSON_ENVELOPE(GoodsPurInfoEntity);
