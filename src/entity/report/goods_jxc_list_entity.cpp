#include "entity/report/goods_jxc_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsJxcListData,
    F("goods_code", goodsCode),
    F("goods_id", goodsId),
    F("goods_name", goodsName),
    F("unit_name", unitName),
    F("photo", photo),
    F("pur_qty", purQty),
    F("pur_total", purTotal),
    F("sale_qty", saleQty),
    F("sale_total", saleTotal),
    F("up_qty", upQty),
    F("up_total", upTotal),
    F("adj_qty", adjQty),
    F("adj_total", adjTotal),
    F("trans_qty", transQty),
    F("trans_total", transTotal),
    F("final_qty", finalQty),
    F("final_total", finalTotal));

JSON_ENVELOPE(GoodsJxcListEntity);
