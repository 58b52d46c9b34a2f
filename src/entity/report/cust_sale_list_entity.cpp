#include "entity/report/cust_sale_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(CustSaleListDataLs,
    F("count", count),
    F("id", id),
    F("img", img),
    F("name", name),
    F("price", price),
    F("qty", qty),
    F("tel", tel),
    F("total", total),
    F("profit", profit),
    F("dual_qty", dualQty));

JSON_RECORD(CustSaleListData,
    F("count", count),
    F("ls", ls),
    F("qty", qty),
    F("total", total),
    F("profit", profit));

JSON_ENVELOPE(CustSaleListEntity);
