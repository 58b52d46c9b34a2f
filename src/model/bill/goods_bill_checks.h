#pragma once
// The row checks of a goods bill before it is saved, over the rows of a goods grid as maps
// (every key of a line's row data): the first failure with its message and the cell to focus,
// and the rows to ask about (no price, sold below cost). Headless: the form shows the
// messages, asks the questions and moves the focus.
#include "entity/bill/bill_type.h"
#include <QList>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

struct GoodsBillCheckFailure {
    QString text;
    int row = 0;   // numbered from 1 in grid order
    QString field; // the cell to focus
    bool tips = false; // shown as a tips dialog, not a toast
};

struct GoodsBillSideCheck {
    QString prefix; // "成品入库" on the finished side of a production bill
    std::optional<GoodsBillCheckFailure> failure;
    QList<int> zeroPriceRows;  // numbers from 1
    QList<int> belowCostRows;
    QString belowCostName; // goods name of the first below-cost row
};

namespace GoodsBillChecks {
using Json = nlohmann::ordered_json;

// Whether a type takes stock in on that side (batch code required on every row).
bool receivesStock(BillType type, bool second);
// Walks the rows in order; onRow gets each row's number before it is checked.
GoodsBillSideCheck checkRows(BillType type, bool second, const QList<Json> &rows,
                             const std::function<void(int)> &onRow = {});
// The "正在检查第 %s 行数据..." notice for onRow: one toast whose text follows the rows at most
// every 100 ms (a toast per row holds a large bill's screen for seconds, and none of them is
// drawn before the check ends anyway).
std::function<void(int)> rowNotice();
// "1,2,3" of the first 20 numbers, and the "等n行" addition when there are more.
QString notedList(const QList<int> &rows);
QString notedAddition(const QList<int> &rows);
QString zeroPriceQuestion(const GoodsBillSideCheck &side);
QString belowCostQuestion(const GoodsBillSideCheck &side);
// A number cell: numbers, numeric texts; missing or anything else 0.
double cellNumber(const Json &row, const char *key);
bool cellTrue(const Json &row, const char *key);
QString cellText(const Json &row, const char *key);
} // namespace GoodsBillChecks
