#include "entity/report/goods_sale_info_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<GoodsPurInfoDataDetail> s_goodsSaleInfoDataDetail("GoodsSaleInfoDataDetail");

// "detail" keeps entries that do not read as detail lines, so the row count matches the answer
// (a list with holes: std::optional elements).
JSON_RECORD(GoodsSaleInfoData,
    F("back_count", backCount),
    F("back_qty", backQty),
    F("back_dual_qty", backDualQty),
    F("back_total", backTotal),
    F("detail", detail),
    F("id", id),
    F("price", price),
    F("profit", profit),
    F("sale_count", saleCount),
    F("sale_qty", saleQty),
    F("sale_dual_qty", saleDualQty),
    F("sale_total", saleTotal),
    F("stock_qty", stockQty),
    F("tp_count", tpCount),
    F("tp_first", tpFirst));

JSON_ENVELOPE(GoodsSaleInfoEntity);
