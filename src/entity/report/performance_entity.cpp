#include "entity/report/performance_entity.h"

#include "json/json_record.h"

JSON_RECORD(PerformanceData,
    F("back_total", backTotal).unset(),
    F("back_qty", backQty).unset(),
    F("id", id),
    F("name", name).unset(),
    F("profit", profit).unset(),
    F("return_money", returnMoney).unset(),
    F("sale_bill_count", saleBillCount).unset(),
    F("sale_qty", saleQty).unset(),
    F("sale_total", saleTotal).unset());

JSON_ENVELOPE(PerformanceEntity);
