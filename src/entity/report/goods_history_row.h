#pragma once
// One bill in a goods' history: the lines its purchase and its stock history share.
#include "entity/bill/bill_type.h"
#include "json/json_record_traits.h"

struct GoodsHistoryRow {
    std::optional<QString> date;
    std::optional<qint64> id;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<qint64> tpId;
    std::optional<QString> tpName;
    std::optional<BillType> typeId;
};
