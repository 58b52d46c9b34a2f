#include "entity/bill/bt.h"

#include "entity/bill/bill_goods_entity.h"
#include "util/language.h"

bool BT::allowPay(qint64 billTypeId)
{
    switch (billTypeId) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 11: case 13: case 14: case 15: case 16:
        return true;
    default:
        return false;
    }
}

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

bool BT::isSelectBatch(qint64 billTypeId, bool finishedSide)
{
    switch (billTypeId) {
    case 2: case 4: case 6: case 7: case 9:
        return batchGoodsFlow() == 1;
    case 11:
        return finishedSide;
    case 12:
        return true;
    default:
        return false;
    }
}

QString BT::stockTypeName(qint64 billTypeId, bool secondWarehouse)
{
    switch (billTypeId) {
    case 4: case 5: case 6:
        return tt(QStringLiteral("出货仓"));
    case 1: case 2: case 3:
        return tt(QStringLiteral("入货仓"));
    case 7:
        return tt(secondWarehouse ? QStringLiteral("调入仓") : QStringLiteral("调出仓"));
    case 11:
        return tt(secondWarehouse ? QStringLiteral("成品入") : QStringLiteral("原料出"));
    default:
        return tt(QStringLiteral("仓\u3000库"));
    }
}

bool BT::isGoodsBill(qint64 billTypeId)
{
    switch (billTypeId) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 19:
        return true;
    default:
        return false;
    }
}

bool BT::isCustomerBill(qint64 billTypeId) { return billTypeId == 4 || billTypeId == 5 || billTypeId == 6; }
bool BT::isSupplierBill(qint64 billTypeId) { return billTypeId == 1 || billTypeId == 2 || billTypeId == 3; }
bool BT::isOrder(qint64 billTypeId) { return billTypeId == 3 || billTypeId == 6; }
