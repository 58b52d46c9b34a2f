#include "model/bill/bill_section_rules.h"

#include "entity/bill/bill_type.h"
#include "entity/other/logistics_entity.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"

bool BillSectionRules::deliveryEditable(BillType typeId, qint64 status)
{
    return status == 0 || (typeId == BillType::Sale && status != 2);
}

QString BillSectionRules::courierStateName(const QString &deliveryStatus)
{
    bool ok = false;
    deliveryStatus.trimmed().toInt(&ok);
    const QString name = logisticsDeliveryStatusText(ok ? deliveryStatus : QStringLiteral("0"));
    return name.isEmpty() ? QString() : tt(name);
}

QList<FeeAllocation::Item> FeeAllocation::copyLines(const QList<Item> &lines)
{
    QList<Item> out;
    out.reserve(lines.size());
    for (const Item &line : lines)
        out << std::make_shared<SubjectItem>(line ? *line : SubjectItem{});
    return out;
}

bool FeeAllocation::hasMyPay() const
{
    if (!billTypeIn(typeId, {BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn}))
        return false;
    for (const Item &line : expenses)
        if (line->type != 1 && line->money != 0)
            return true;
    return false;
}

Decimal FeeAllocation::myFees() const
{
    Decimal sum;
    for (const Item &line : expenses)
        if (line->type != 1)
            sum += Decimal::fromDouble(line->money);
    return sum;
}

Decimal FeeAllocation::paid() const
{
    Decimal sum;
    for (const Item &account : expCash)
        sum += Decimal::fromDouble(account->money);
    return sum;
}

void FeeAllocation::toggleAccount(int index)
{
    if (index < 0 || index >= expCash.size())
        return;
    const Decimal remaining = myFees() - paid();
    SubjectItem &account = *expCash[index];
    account.isSelect = !account.isSelect;
    account.money = account.isSelect ? remaining.toDouble() : 0;
    account.type = 2;
}

FeeAllocation::Check FeeAllocation::confirmCheck() const
{
    if (!hasMyPay())
        return {};
    const int places = firmFormat().decimalTotal.value_or(2);
    const Decimal fees = myFees().rounded(places);
    const Decimal pay = paid().rounded(places);
    if (fees == pay)
        return {};
    Check out;
    out.ok = false;
    out.tips = ttArgs(QStringLiteral("我方支付费用（我方垫付+我方自付）合计：%s，付款金额合计：%s，必须相等才能保存"),
                      {roundToTotal(fees.toDouble()), roundToTotal(pay.toDouble())});
    return out;
}

void FeeAllocation::writeBack(BM &bill) const
{
    auto findCode = [](QList<Item> &lines, const QString &code) -> Item {
        for (const Item &line : lines)
            if (line && line->code == code)
                return line;
        return nullptr;
    };
    for (const QList<Item> *group : {&expenses, &income}) {
        for (const Item &line : *group) {
            if (Item own = findCode(bill.expenses.itemList, line->code)) {
                own->money = line->money;
                own->type = line->type;
            } else {
                bill.expenses.itemList << std::make_shared<SubjectItem>(*line);
            }
        }
    }
    for (const Item &account : expCash) {
        if (Item own = findCode(bill.expCash.itemList, account->code)) {
            own->money = account->money;
            own->isSelect = account->isSelect;
            own->type = account->type;
        }
    }
}

ExpenseItemsRules::Sort FeeAllocation::setSortType(ExpenseItemsRules::Sort current, int index, QList<Item> &group)
{
    const ExpenseItemsRules::Sort next = ExpenseItemsRules::choose(current, index);
    ExpenseItemsRules::storeSort(next);
    ExpenseItemsRules::sortItems(group, next);
    return next;
}
