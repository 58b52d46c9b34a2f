#pragma once
#include "entity/report/sale_summary.h"
#include "json/json_record.h"

JSON_PART(SaleSummary,
    F("back_count", backCount),
    F("back_qty", backQty),
    F("back_dual_qty", backDualQty),
    F("back_total", backTotal),
    F("id", id),
    F("price", price),
    F("profit", profit),
    F("sale_count", saleCount),
    F("sale_qty", saleQty),
    F("sale_dual_qty", saleDualQty),
    F("sale_total", saleTotal));
