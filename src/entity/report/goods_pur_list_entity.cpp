#include "entity/report/goods_pur_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsPurListDataLs,
    F("code", code),
    F("count", count),
    F("id", id),
    F("name", name),
    F("photo", photo),
    F("price", price),
    F("qty", qty),
    F("total", total),
    F("unit_name", unitName),
    F("dual_qty", dualQty),
    F("dual_name", dualName),
    F("spec_name", specName),
    F("color_name", colorName),
    F("size_name", sizeName),
    F("sn_code", snCode),
    F("batch_code", batchCode),
    F("prod_date", prodDate),
    F("tp_name", tpName),
    F("custom1", custom1),
    F("custom2", custom2),
    F("custom3", custom3));

JSON_RECORD(GoodsPurListData,
    F("count", count),
    F("ls", ls),
    F("qty", qty),
    F("total", total),
    F("dual_qty", dualQty));

JSON_ENVELOPE(GoodsPurListEntity);
