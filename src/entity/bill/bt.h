#pragma once
// Bill type rules shared by the records and the bill model: what a type does with stock and
// money. Stateless; the batch-flow switch is read from the firm at every call.
#include "entity/bill/bill_type.h"

#include <QString>

struct BT {
    // The bill may carry money lines paid or received.
    static bool allowPay(BillType type);
    // Bill types whose lines bring goods into stock (batches and expiry are entered, not picked).
    // finishedSide: the line lies on the finished-goods side of a production bill.
    static bool inStockType(BillType type, bool finishedSide);
    // Entering batch-managed goods picks batches already in stock.
    static bool isSelectBatch(BillType type, bool finishedSide);
    // The label of the bill's first (or second) warehouse field.
    static QString stockTypeName(BillType type, bool secondWarehouse = false);
};
