#pragma once
// Opening a bill from a compact finance page: the bill page through the navigator, or (with
// formOnDesktop on the desktop layout) the page's window closes and the bill opens in its form.
#include "entity/bill/bill_type.h"
#include <nlohmann/json.hpp>

class QWidget;

namespace financepages {
// `bills` is the list to step through: [{"id", "typeId"}...].
void openBill(QWidget *page, BillType typeId, qint64 billId, const nlohmann::ordered_json &bills, bool formOnDesktop);
// Closes the page when it is a route of the navigator (a window or a pushed page).
void closePage(QWidget *page);
} // namespace financepages
