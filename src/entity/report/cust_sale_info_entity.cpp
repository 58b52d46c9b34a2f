#include "entity/report/cust_sale_info_entity.h"

#include "entity/report/sale_summary_fields.h"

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

JSON_RECORD_OF(CustSaleInfoData, SaleSummary,
    F("debt", debt),
    F("detail", detail));

JSON_ENVELOPE(CustSaleInfoEntity);
