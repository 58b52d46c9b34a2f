#include "entity/report/cust_sale_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(CustSaleInfoDataDetail,
    F("color_name", colorName),
    F("goods_name", goodsName),
    F("id", id),
    F("price", price),
    F("qty", qty),
    F("size_name", sizeName),
    F("spec_name", specName),
    F("total", total),
    F("dual_qty", dualQty));

JSON_RECORD(CustSaleInfoData,
    F("back_count", backCount),
    F("back_qty", backQty),
    F("back_dual_qty", backDualQty),
    F("back_total", backTotal),
    F("debt", debt),
    F("detail", detail),
    F("id", id),
    F("price", price),
    F("profit", profit),
    F("sale_count", saleCount),
    F("sale_qty", saleQty),
    F("sale_dual_qty", saleDualQty),
    F("sale_total", saleTotal));

JSON_ENVELOPE(CustSaleInfoEntity);
