#pragma once
// Names a bill to open; the bill form and the bill detail page step through lists of them.
#include <QtGlobal>
#include <nlohmann/json.hpp>

struct BillListItem {
    nlohmann::ordered_json id;
    qint64 typeId = 0;
};
