// The money side of a goods bill as its footer panels and money dialogs show and change it.
#include "model/bill/bill_money_rules.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <cmath>

namespace BillMoneyRules {

namespace {
const QString kBillReductionCode = QStringLiteral("640300");

Decimal moneyDec(double v) { return billmath::dec(v); }
double moneyStored(const Decimal &v) { return billmath::total(v); }
} // namespace

QString directionLabel(BillType type)
{
    const bool receipt = billTypeIn(type, {BillType::Receipt, BillType::Sale, BillType::PurchaseReturn, BillType::OtherIncome, BillType::SaleOrder});
    return tt(receipt ? QStringLiteral("收款") : QStringLiteral("付款"));
}

QString cashValueText(const BM &bill)
{
    QString text = bill.cash.tips;
    if (bill.otherWriteMoney != 0)
        text += QStringLiteral(" ") + tt(QStringLiteral("收款单核销")) + QStringLiteral(":") +
                roundToTotal(bill.otherWriteMoney);
    if (bill.orderMoney != 0)
        text += QStringLiteral(" ") + tt(QStringLiteral("订金")) + QStringLiteral(":") + roundToTotal(bill.orderMoney);
    if ((!bill.cash.tips.isEmpty() && billTypeIn(bill.typeId, {BillType::Payment, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder, BillType::Receipt, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder})) || bill.orderMoney != 0) {
        if (bill.billDebt() > 0)
            text += QStringLiteral("，") + tt(QStringLiteral("本单欠款")) + QStringLiteral(":") +
                    roundToTotal(bill.billDebt()) + QStringLiteral("  ");
        else
            text += QStringLiteral("  ");
    }
    return text;
}

QString cashCaption(const BM &bill)
{
    QString caption;
    if (isOrderBill(bill.typeId))
        caption = tt(QStringLiteral("订金"));
    else if (bill.settle == 2)
        caption = tt(QStringLiteral("已结清"));
    else
        caption = directionLabel(bill.typeId);
    return caption + QStringLiteral("：");
}

double serviceFee(const BM &bill)
{
    return moneyStored(moneyDec(bill.getServiceTotal(true)) - moneyDec(bill.getServiceTotal(false)));
}

QString serviceCaption(double fee)
{
    return tt(QStringLiteral("服务费")) + tt(fee >= 0 ? QStringLiteral("收款") : QStringLiteral("付款")) +
           QStringLiteral("：");
}

QString serviceValueText(const BM &bill, const QString &accountName, double fee)
{
    if (bill.cash.sumMoney == 0)
        return {};
    return accountName + QStringLiteral(": ") + roundToTotal(std::abs(fee));
}

QString preferentialText(const BM &bill)
{
    const double value = bill.getPreferential();
    return value == 0 ? QString() : roundToTotal(value);
}

std::optional<double> typedAmount(const QString &text) { return TypedNumber::read(text, true); }

bool readableAmount(const QString &text) { return TypedNumber::readable(text, true); }

double clampedOrderMoney(double orderMoney, double accountsSum, double finalTotal)
{
    const Decimal order = moneyDec(orderMoney);
    const Decimal paid = moneyDec(accountsSum);
    const Decimal total = moneyDec(finalTotal);
    if (order + paid <= total)
        return orderMoney;
    const Decimal left = total - paid;
    return left.signum() < 0 ? 0 : moneyStored(left);
}

double firmFeeTotal(const BillSubject &expenses)
{
    Decimal sum;
    for (const BillSubject::Item &item : expenses.itemList)
        if (item->type != 1)
            sum += moneyDec(item->money);
    return moneyStored(sum);
}

double expenseFillAmount(const BillSubject &expenses, const BillSubject &payments)
{
    Decimal paid;
    for (const BillSubject::Item &item : payments.itemList)
        paid += moneyDec(item->money);
    return moneyStored(moneyDec(firmFeeTotal(expenses)) - paid);
}

bool feesMatchPayments(double feeTotal, double paymentTotal)
{
    return moneyDec(moneyStored(moneyDec(feeTotal))) == moneyDec(moneyStored(moneyDec(paymentTotal)));
}

QString feeMismatchText(double feeTotal, double paymentTotal)
{
    return ttArgs(QStringLiteral("我方垫付+我方自付费用合计：%s，付款金额合计：%s，必须相等才能保存"),
                  {roundToCurrency(feeTotal), roundToCurrency(paymentTotal)});
}

bool firmPaysFees(const BillSubject &expenses)
{
    for (const BillSubject::Item &item : expenses.itemList)
        if ((item->type == 0 || item->type == 2) && item->money != 0)
            return true;
    return false;
}

void applyExpenseGroups(BM &bill, const BillSubject *expenses, const BillSubject *income)
{
    QList<BillSubject::Item> lines;
    for (const BillSubject *group : {expenses, income}) {
        if (!group)
            continue;
        for (const BillSubject::Item &item : group->itemList)
            if (item->money != 0 && item->code != kBillReductionCode)
                lines << item;
    }
    // The editor neither shows nor returns the rounding line; the bill keeps it.
    for (const BillSubject::Item &item : std::as_const(bill.expenses.itemList))
        if (item->code == kBillReductionCode)
            lines << item;
    bill.expenses.itemList = lines;
    bill.expenses.refreshMoney();
    bill.refreshTotal();
}

} // namespace BillMoneyRules
