// The recomputation of a bill's amounts: each line from its SKUs, then the bill from its lines
// and money lines. Every change ends here: the whole, or after an edit of one line that line and
// the sums of the lines.
#include "model/bill/bill_model_total.h"

#include "entity/bill/bt.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"

using namespace billmath;

namespace {
// A custom text as a figure of the sums: the program stores numbers in the "." form (a
// calculated value, a typed one read in the firm's notation); a text in no "." form is read in
// the firm's notation (bills stored before). "***" and a text that is no number add nothing.
Decimal billTotalCustomFigure(const QString &text) {
    Decimal d = Decimal::parse(text);
    if (!d.isValid())
        d = TypedNumber::parse(text, true);
    return d.isValid() ? d : Decimal();
}
} // namespace

// ---- costs ------------------------------------------------------------------------------

double GoodsSku::costTotal() const
{
    Decimal sum;
    if (!batchs.isEmpty()) {
        for (const auto &batch : batchs)
            sum += dec(batch->price) * dec(batch->qty());
    } else {
        sum = dec(billCostPrice) * dec(m_qty);
    }
    return sum.toDouble();
}

double CartGoods::costTotal() const
{
    Decimal sum;
    for (const auto &sku : itemList)
        sum += dec(sku->costTotal()) * dec(sku->unitRate);
    return sum.toDouble();
}

double CartGoods::costPrice() const
{
    if (qty == 0)
        return 0;
    return quotient(dec(costTotal()), dec(qty), cartmath::pricePlaces()).toDouble();
}

// ---- one line ---------------------------------------------------------------------------

void CartGoods::refreshTotal()
{
    Decimal lineQty, lineSpecQty, lineRound, lineTotal, linePriceTotal, lineCartTotal, lineDiff, lineDual;
    Decimal custom[3];
    for (const auto &sku : std::as_const(itemList)) {
        if (sku->unitRate == 0) {
            sku->price = 0;
            sku->cartPrice = 0;
        }
        const Decimal q = dec(sku->qty());
        sku->total = billmath::total(dec(sku->price) * q);
        sku->cartTotal = billmath::total(q * dec(sku->cartPrice) * dec(sku->discount()) - dec(sku->round));
        lineQty += cut(q * dec(sku->unitRate), cartmath::qtyPlaces());
        lineSpecQty += q;
        lineRound += dec(sku->round);
        lineTotal += dec(sku->total);
        lineCartTotal += dec(sku->cartTotal);
        lineDiff += dec(sku->diffQty);
        lineDual += dec(sku->dualQty());
        linePriceTotal += dec(sku->cartPrice) * q;
        custom[0] += billTotalCustomFigure(sku->custom1);
        custom[1] += billTotalCustomFigure(sku->custom2);
        custom[2] += billTotalCustomFigure(sku->custom3);
    }
    qty = billmath::qty(lineQty);
    specQty = lineSpecQty.toDouble();
    round = lineRound.toDouble();
    total = billmath::total(lineTotal);
    cartPriceTotal = billmath::total(linePriceTotal);
    cartTotal = billmath::total(lineCartTotal);
    diffQty = lineDiff.toDouble();
    dualQty = lineDual.toDouble();
    sumCustom1 = custom[0].toDouble();
    sumCustom2 = custom[1].toDouble();
    sumCustom3 = custom[2].toDouble();
    discount = total == 0 ? 1.0 : quotient(dec(cartTotal) + dec(round), dec(total), cartmath::discountPlaces()).toDouble();
}

// ---- the bill ---------------------------------------------------------------------------

namespace bill_model_total {
// The bill's figures from its lines' own, as each line's last recompute left them.
void sumLines(BM &b)
{
    Decimal q, specQ, sum, cart, priceSum, rnd, exQty, exCart, custom[3];
    for (const CartGoods *line : std::as_const(b.cartGoodsList)) {
        if (line->expand) {
            exQty += dec(line->qty);
            exCart += dec(line->cartTotal);
        } else {
            q += dec(line->qty);
            specQ += dec(line->specQty);
            sum += dec(line->total);
            cart += dec(line->cartTotal);
            priceSum += dec(line->cartPriceTotal);
            rnd += dec(line->round);
        }
        custom[0] += dec(line->sumCustom1);
        custom[1] += dec(line->sumCustom2);
        custom[2] += dec(line->sumCustom3);
    }
    b.sumQty = billmath::qty(q);
    b.sumSpecQty = billmath::qty(specQ);
    b.expandQty = billmath::qty(exQty);
    b.sumTotal = billmath::total(sum);
    b.round = billmath::total(rnd);
    b.cartTotal = billmath::total(cart);
    b.expandCartTotal = billmath::total(exCart);
    b.cartPriceTotal = billmath::total(priceSum);
    b.sumCustom1 = custom[0].toDouble();
    b.sumCustom2 = custom[1].toDouble();
    b.sumCustom3 = custom[2].toDouble();

    b.discountTips.clear();
    const qint64 billRound = Firm::config ? Firm::config->billRound : 0;
    if (isSalesSide(b.typeId) && billRound > 0)
        b.appendAutoBillRound(int(3 - billRound));
    if (b.sumTotal != b.cartTotal)
        b.discountTips = tt(QStringLiteral("共")) + QStringLiteral(":") +
                         roundToTotal((dec(b.sumTotal) - dec(b.cartTotal)).toDouble());
    b.discountTotal = billmath::total(dec(b.cartTotal) - dec(b.sumTotal));
    b.finalTotal = billmath::total(dec(b.cartTotal) + dec(b.expenses.effectMoney));
    b.setBillDebt(billmath::total(dec(b.finalTotal) - dec(b.cash.sumMoney) - dec(b.otherWriteMoney) - dec(b.orderMoney)));
}
} // namespace bill_model_total

void BM::refreshTotal()
{
    sumQty = sumSpecQty = sumTotal = cartTotal = discountTotal = expandQty = expandCartTotal = round = cartPriceTotal = 0;
    sumCustom1 = sumCustom2 = sumCustom3 = 0;

    if (!isGoodsBill(typeId)) {
        const BillSubject *group = nullptr;
        if (billTypeIn(typeId, {BillType::Payment, BillType::Receipt}))
            group = &cash;
        else if (billTypeIn(typeId, {BillType::Expense, BillType::OtherIncome}))
            group = &expenses;
        else if (billTypeIn(typeId, {BillType::AccountAdjust, BillType::AccountTransfer}))
            group = &account;
        if (group) {
            sumTotal = cartTotal = finalTotal = group->sumMoney;
            round = discountTotal = 0;
        }
        return;
    }

    for (CartGoods *line : std::as_const(cartGoodsList))
        line->refreshTotal();
    bill_model_total::sumLines(*this);
}

void BillTotals::refreshAfter(BM &bill, CartGoods &line)
{
    if (!isGoodsBill(bill.typeId)) {
        bill.refreshTotal();
        return;
    }
    line.refreshTotal();
    bill_model_total::sumLines(bill);
}

void BM::setCash(const BillSubject &group)
{
    cash = group;
    cash.bm = this;
    setBillDebt((dec(finalTotal) - dec(cash.sumMoney)).toDouble());
}

void BM::setExpenses(const BillSubject &group)
{
    expenses = group;
    expenses.bm = this;
    finalTotal = billmath::total(dec(cartTotal) + dec(expenses.effectMoney));
    setBillDebt(billmath::total(dec(finalTotal) - dec(cash.sumMoney)));
}
