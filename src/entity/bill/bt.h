#pragma once
// Bill type rules shared by the records and the bill model: what a type does with stock and
// money. Stateless; the batch-flow switch is read from the firm at every call.
#include <QString>
#include <QtGlobal>

struct BT {
    // The bill may carry money lines paid or received.
    static bool allowPay(qint64 billTypeId);
    // Bill types whose lines bring goods into stock (batches and expiry are entered, not picked).
    // finishedSide: the line lies on the finished-goods side of a production bill.
    static bool inStockType(qint64 billTypeId, bool finishedSide);
    // Entering batch-managed goods picks batches already in stock.
    static bool isSelectBatch(qint64 billTypeId, bool finishedSide);
    // The label of the bill's first (or second) warehouse field.
    static QString stockTypeName(qint64 billTypeId, bool secondWarehouse = false);

    // Type sets the bill model asks about.
    static bool isGoodsBill(qint64 billTypeId);
    static bool isCustomerBill(qint64 billTypeId); // 4, 5, 6
    static bool isSupplierBill(qint64 billTypeId); // 1, 2, 3
    static bool isOrder(qint64 billTypeId);        // 3, 6
};
