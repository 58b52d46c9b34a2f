#pragma once
// Names a bill to open; the bill form and the bill detail page step through lists of them.
#include "entity/bill/bill_type.h"
#include <QtGlobal>
#include <nlohmann/json.hpp>

struct BillListItem {
    nlohmann::ordered_json id;
    BillType typeId = BillType::Opening;
};
