#pragma once
// Bill type rules shared by the records and the bill model.
#include <QtGlobal>

struct BT {
    // Bill types whose lines bring goods into stock (batches and expiry are entered, not picked).
    // finishedSide: the line lies on the finished-goods side of a production bill.
    static bool inStockType(qint64 billTypeId, bool finishedSide);
};
