#pragma once
// The bill types the service numbers 0 to 19, and the groups the screens ask about. The service's
// number is read once where it arrives (a record field, a route argument, a grid row, the
// unsaved-bill cache); everything past it carries and compares these names, and billTypeNumber
// gives the number back only where the service is written or the firm's configuration is keyed.
#include <QtGlobal>

#include <initializer_list>
#include <optional>

enum class BillType : qint64 {
    Unknown = -1, // a number the service sent that this client does not know, or none at all
    Opening = 0,
    Purchase = 1,
    PurchaseReturn = 2,
    PurchaseOrder = 3,
    Sale = 4,
    SaleReturn = 5,
    SaleOrder = 6,
    Transfer = 7,
    StockIn = 8,
    StockOut = 9,
    Stocktake = 10,
    Production = 11,
    CostAdjust = 12,
    Payment = 13,
    Receipt = 14,
    Expense = 15,
    OtherIncome = 16,
    AccountAdjust = 17,
    AccountTransfer = 18,
    OtherStockIn = 19,
};

// The one reader of the service's number: anything outside 0..19 becomes Unknown, which belongs
// to no group and matches no named type.
constexpr BillType billTypeOf(qint64 id)
{
    return id >= 0 && id <= 19 ? static_cast<BillType>(id) : BillType::Unknown;
}
constexpr BillType billTypeOf(const std::optional<qint64> &id)
{
    return id ? billTypeOf(*id) : BillType::Unknown;
}
// A number read into a record field. A known number is its type; any other keeps its number, so
// that the record goes back to the service (or into a grid row) as it came, never as -1: like
// Unknown it belongs to no group and equals no named type, but the firm's name for it stays.
constexpr BillType billTypeKept(qint64 id)
{
    return billTypeOf(id) == BillType::Unknown ? static_cast<BillType>(id) : billTypeOf(id);
}
// A JSON value never takes or gives a BillType by itself: the number goes through billTypeNumber
// and comes back through the record reader.
template <class J> void to_json(J &, BillType) = delete;
template <class J> void from_json(const J &, BillType &) = delete;

// Whether the type is one this client names (a number kept as it came is not).
constexpr bool isKnownBillType(BillType t)
{
    return static_cast<qint64>(t) >= 0 && static_cast<qint64>(t) <= 19;
}
// The number sent back to the service (and used as a key of the firm's bill configuration).
constexpr qint64 billTypeNumber(BillType type) { return static_cast<qint64>(type); }

constexpr bool billTypeIn(BillType type, std::initializer_list<BillType> set)
{
    for (const BillType t : set)
        if (t == type)
            return true;
    return false;
}

// Goods grid, stock and lines: 4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6.
constexpr bool isGoodsBill(BillType t)
{
    using enum BillType;
    return billTypeIn(t, {Sale, SaleReturn, Purchase, PurchaseReturn, StockIn, StockOut, Stocktake, CostAdjust,
                          Transfer, Production, OtherStockIn, PurchaseOrder, SaleOrder});
}
// Customer goods bills: 4, 5, 6.
constexpr bool isSalesSide(BillType t)
{
    using enum BillType;
    return billTypeIn(t, {Sale, SaleReturn, SaleOrder});
}
// Supplier goods bills: 1, 2, 3.
constexpr bool isPurchaseSide(BillType t)
{
    using enum BillType;
    return billTypeIn(t, {Purchase, PurchaseReturn, PurchaseOrder});
}
// Goods leave the (first) warehouse: 4, 2, 9, 7, 6.
constexpr bool isOutgoingGoods(BillType t)
{
    using enum BillType;
    return billTypeIn(t, {Sale, PurchaseReturn, StockOut, Transfer, SaleOrder});
}
// 13 to 18.
constexpr bool isMoneyBill(BillType t)
{
    using enum BillType;
    return billTypeIn(t, {Payment, Receipt, Expense, OtherIncome, AccountAdjust, AccountTransfer});
}
// 3, 6.
constexpr bool isOrderBill(BillType t) { return t == BillType::PurchaseOrder || t == BillType::SaleOrder; }
// Goods bills without a partner: 8, 9, 10, 12, 7, 11, 19.
constexpr bool isStockBill(BillType t) { return isGoodsBill(t) && !isSalesSide(t) && !isPurchaseSide(t); }
