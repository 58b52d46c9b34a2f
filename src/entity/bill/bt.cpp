#include "entity/bill/bt.h"

bool BT::inStockType(qint64 billTypeId, bool finishedSide)
{
    switch (billTypeId) {
    case 0: case 1: case 3: case 5: case 8: case 10: case 19: case 12:
        return true;
    case 11:
        return finishedSide;
    default:
        return false;
    }
}
