#include "entity/bill/bt.h"

#include "entity/bill/bill_goods_entity.h"
#include "util/language.h"

bool BT::allowPay(BillType type)
{
    using enum BillType;
    return isSalesSide(type) || isPurchaseSide(type) ||
           billTypeIn(type, {Production, Payment, Receipt, Expense, OtherIncome});
}

bool BT::inStockType(BillType type, bool finishedSide)
{
    using enum BillType;
    if (type == Production)
        return finishedSide;
    return billTypeIn(type, {Opening, Purchase, PurchaseOrder, SaleReturn, StockIn, Stocktake, OtherStockIn, CostAdjust});
}

bool BT::isSelectBatch(BillType type, bool finishedSide)
{
    using enum BillType;
    if (type == Production)
        return finishedSide;
    if (type == CostAdjust)
        return true;
    return isOutgoingGoods(type) && batchGoodsFlow() == 1;
}

QString BT::stockTypeName(BillType type, bool secondWarehouse)
{
    if (isSalesSide(type))
        return tt(QStringLiteral("出货仓"));
    if (isPurchaseSide(type))
        return tt(QStringLiteral("入货仓"));
    if (type == BillType::Transfer)
        return tt(secondWarehouse ? QStringLiteral("调入仓") : QStringLiteral("调出仓"));
    if (type == BillType::Production)
        return tt(secondWarehouse ? QStringLiteral("成品入") : QStringLiteral("原料出"));
    return tt(QStringLiteral("仓\u3000库"));
}
