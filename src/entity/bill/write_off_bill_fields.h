#pragma once
#include "entity/bill/write_off_bill.h"
#include "json/json_record.h"

JSON_PART(WriteOffBill,
    F("cash_money", cashMoney),
    F("code", code),
    F("date", date),
    F("final_total", finalTotal),
    F("id", id).unset(),
    F("settle", settle),
    F("status", status),
    F("type_id", typeId).unset());
