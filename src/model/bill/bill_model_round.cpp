// Bringing a goods bill to what is finally charged: a bill discount rate, a reduction spread
// over the SKUs, a target deal total spread through the deal prices, and the rounding of the
// deal total kept as the reduction line "640300". Receipts and payments keep the reduction
// granted to the partner on the same line.
#include "model/bill/bill_math.h"
#include "entity/bill/bill_type.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "util/language.h"

using namespace billmath;

namespace {
const QString kReductionCode = QStringLiteral("640300");

int amountPlaces() { return cartmath::totalPlaces().value_or(kFreePlaces); }

// a × num ÷ den cut once to the amount places (den not 0).
Decimal share(const Decimal &amount, const Decimal &num, const Decimal &den)
{
    return (amount * num).divided(den, amountPlaces());
}
// The cut shares of `amount` by `weights` out of `den`; the last line with a weight takes what
// the cuts leave, so the shares add up to the amount exactly.
QList<Decimal> cutShares(const Decimal &amount, const QList<Decimal> &weights, const Decimal &den)
{
    QList<Decimal> parts;
    int last = -1;
    Decimal running;
    for (int i = 0; i < weights.size(); ++i) {
        parts << share(amount, weights.at(i), den);
        running += parts.last();
        if (weights.at(i).signum() > 0)
            last = i;
    }
    if (last >= 0)
        parts[last] += amount - running;
    return parts;
}
} // namespace

// ---- rounding of the deal total ---------------------------------------------------------

void BM::appendAutoBillRound(int power)
{
    const qint64 roundType = Firm::config ? Firm::config->roundType : 0;
    // Cut on the exact deal total: 0.29 down to 0.01 stays 0.29. Down and up go toward lower
    // and higher amounts, so on a negative total (returns) they cut away from and toward zero.
    const Decimal deal = dec(cartTotal);
    const bool negative = deal.signum() < 0;
    const Decimal::Rounding lower = negative ? Decimal::Rounding::Up : Decimal::Rounding::Down;
    const Decimal::Rounding higher = negative ? Decimal::Rounding::Down : Decimal::Rounding::Up;
    const Decimal::Rounding mode = roundType == 1   ? lower
                                   : roundType == 2 ? higher
                                                    : Decimal::Rounding::HalfAwayFromZero;
    const Decimal rounded = deal.rounded(power, mode);
    autoBillRound = billmath::total(deal - rounded);
    if (autoBillRound == 0) {
        for (const auto &item : std::as_const(expenses.itemList))
            if (item->code == kReductionCode) {
                expenses.setItemMoney(*item, 0);
                break;
            }
        return;
    }
    const double amount = isPurchaseSide(typeId) ? -autoBillRound : autoBillRound;
    auto item = expenses.findAddItem(kReductionCode, 1, {.name = tt(QStringLiteral("优惠"))});
    expenses.setItemMoney(*item, amount);
}

void BM::cancelAutoBillRound()
{
    autoBillRound = 0;
    expenses.itemList.removeIf([](const BillSubject::Item &item) { return item->code == kReductionCode; });
    expenses.refreshMoney();
}

// ---- discount rate, reduction and target total -------------------------------------------

void BM::setBillDiscount(double value)
{
    discount = rate(dec(value));
    for (CartGoods *line : std::as_const(cartGoodsList)) {
        line->discount = discount;
        for (const auto &sku : std::as_const(line->itemList))
            sku->setDiscount(discount); // gift and return SKUs keep theirs
    }
    promoteTips.clear();
}

void BM::setBillRound(qint64 mode, double reduction, double target)
{
    allocMode = mode;
    if (mode == 0) {
        restoreGoodsPrice();
        setGoodsRound(reduction);
    } else if (mode == 1) {
        setGoodsRound(0);
        setBillCartTotal(target);
    }
}

void BM::restoreGoodsPrice()
{
    for (CartGoods *line : std::as_const(cartGoodsList))
        for (const auto &sku : std::as_const(line->itemList))
            sku->cartPrice = sku->price;
    refreshTotal();
}

void BM::setGoodsRound(double reduction)
{
    // Pro rata to the SKU totals; on a bill without totals, evenly over the SKUs. Either way
    // the shares add up to the reduction: the last SKU that took a share by weight gets the
    // residue of the cut shares.
    const Decimal amount = dec(reduction);
    const Decimal billTotal = dec(sumTotal);
    qsizetype skuCount = 0;
    for (CartGoods *line : std::as_const(cartGoodsList))
        skuCount += line->itemList.size();
    GoodsSku *remainder = nullptr;
    Decimal running;
    for (CartGoods *line : std::as_const(cartGoodsList)) {
        for (const auto &sku : std::as_const(line->itemList)) {
            Decimal part;
            if (!billTotal.isZero()) {
                part = share(amount, dec(sku->total), billTotal);
                if (sku->total > 0)
                    remainder = sku.get();
            } else {
                part = amount.divided(Decimal(qint64(skuCount)), amountPlaces());
                remainder = sku.get();
            }
            sku->round = part.toDouble();
            running += part;
        }
    }
    if (running != amount && remainder)
        remainder->round = (dec(remainder->round) + amount - running).toDouble();
    promoteTips.clear();
}

void BM::setBillCartTotal(double target)
{
    if (sumQty == 0)
        return;
    const bool noDeal = std::all_of(cartGoodsList.begin(), cartGoodsList.end(), [](CartGoods *l) { return l->cartTotal == 0; });
    const bool noQty = std::all_of(cartGoodsList.begin(), cartGoodsList.end(), [](CartGoods *l) { return l->qty == 0; });
    if (noDeal && noQty)
        return;
    const bool byQty = noDeal || cartTotal == 0;
    const Decimal amount = dec(target);
    const Decimal den = dec(byQty ? sumQty : cartTotal);
    QList<Decimal> weights;
    for (const CartGoods *line : cartGoodsList)
        weights << dec(byQty ? line->qty : line->cartTotal);
    const QList<Decimal> parts = cutShares(amount, weights, den);
    const QList<CartGoods *> lines = cartGoodsList;
    for (int i = 0; i < lines.size(); ++i)
        lines.at(i)->updateTotal(parts.at(i).toDouble(), false);
}

void CartGoods::updateTotal(double target, bool calcPrice)
{
    if (qty == 0)
        return;
    const bool noDeal = std::all_of(itemList.begin(), itemList.end(), [](const auto &s) { return s->cartTotal == 0; });
    const bool noQty = std::all_of(itemList.begin(), itemList.end(), [](const auto &s) { return s->qty() == 0; });
    if (noDeal && noQty)
        return;
    const bool byQty = noDeal || cartTotal == 0;
    const Decimal amount = dec(target);
    const Decimal den = dec(byQty ? qty : cartTotal);
    QList<Decimal> weights;
    for (const auto &sku : itemList)
        weights << dec(byQty ? sku->qty() : sku->cartTotal);
    const QList<Decimal> parts = cutShares(amount, weights, den);
    for (int i = 0; i < itemList.size(); ++i)
        itemList.at(i)->updateTotal(calcPrice, parts.at(i).toDouble());
    clearPromoteTips();
}

void GoodsSku::updateTotal(bool calcPrice, double newTotal)
{
    cartTotal = newTotal;
    if (m_discount == 0 || m_qty == 0)
        return;
    const Decimal amount = dec(newTotal);
    const Decimal perUnit = dec(m_qty) * dec(m_discount);
    const Decimal deal = cut(amount.divided(perUnit, cartmath::pricePlaces().value_or(kFreePlaces)),
                             cartmath::pricePlaces());
    cartPrice = deal.toDouble();
    if (calcPrice)
        price = cartPrice;
    // The price's cut goes into the reduction, so the next recomputation gives the total back.
    round = billmath::total(deal * perUnit - amount);
}

// ---- reduction of receipts and payments ---------------------------------------------------

double BM::getPreferential() const
{
    if (!billTypeIn(typeId, {BillType::Payment, BillType::Receipt}))
        return 0;
    for (const auto &item : expenses.itemList)
        if (item->code == kReductionCode)
            return item->money;
    return 0;
}

void BM::setPreferential(double amount)
{
    auto item = expenses.findAddItem(kReductionCode, 0, {.name = tt(QStringLiteral("优惠"))});
    expenses.setItemMoney(*item, billmath::total(dec(amount)));
    refreshTotal();
}
