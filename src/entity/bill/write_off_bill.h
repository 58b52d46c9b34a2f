#pragma once
// A bill as a write-off meets it: its money, code, date and totals. A bill's write-off lines and
// a partner's open bills start with it.
#include "entity/bill/bill_type.h"
#include "json/json_record_traits.h"

struct WriteOffBill {
    double cashMoney = 0.0;
    std::optional<QString> code;
    std::optional<QString> date;
    double finalTotal = 0.0;
    std::optional<qint64> id;
    std::optional<qint64> settle;
    std::optional<qint64> status;
    std::optional<BillType> typeId;
};
