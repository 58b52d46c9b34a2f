#include "model/bill/money_bill_rules.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_status.h"
#include "model/bill/cart_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "util/toast.h"

#include <initializer_list>

namespace moneybill {

QString cashTypeName(BillType typeId) {
    using enum BillType;
    if (billTypeIn(typeId, {Receipt, Sale, PurchaseReturn, OtherIncome, SaleOrder}))
        return tt(QStringLiteral("收款"));
    return tt(QStringLiteral("付款"));
}

QString expenseTypeName(BillType typeId) {
    return typeId == BillType::Expense ? tt(QStringLiteral("费用")) : tt(QStringLiteral("收入"));
}

double openAmount(const TpAcntBillData &bill) {
    return (billmath::dec(bill.finalTotal) - billmath::dec(bill.cashMoney)).toDouble();
}

namespace {
QDateTime moneyBillDate(const std::optional<QString> &date, const QDateTime &now) {
    if (!date || date->trimmed().isEmpty())
        return now;
    const QString text = date->trimmed() + QStringLiteral(" 23:59:59");
    if (std::optional<QDateTime> d = parseIsoDate(text))
        return *d;
    if (std::optional<QDateTime> d = TimeUtils::checkToDate(text, TimeUtils::dateTimeFormat()))
        return *d;
    return now;
}
// Whole days from a to b, truncated toward zero.
qint64 moneyBillWholeDays(const QDateTime &a, const QDateTime &b) { return a.msecsTo(b) / 86400000; }
} // namespace

WriteTotal calcWriteTotal(const QList<TpAcntBillData> &bills, const QDateTime &now) {
    WriteTotal w;
    if (bills.isEmpty()) {
        w.billStart = now.addDays(-365);
        w.billEnd = now;
        return w;
    }
    w.billStart = now;
    w.billEnd = now.addDays(-9999);
    Decimal open;
    Decimal written;
    for (const TpAcntBillData &bill : bills) {
        const Decimal lineOpen = billmath::dec(bill.finalTotal) - billmath::dec(bill.cashMoney);
        open = open + lineOpen;
        if (bill.writeMoney != 0 || lineOpen.isZero()) {
            ++w.writeCount;
            written = written + billmath::dec(bill.writeMoney);
        }
        const QDateTime d = moneyBillDate(bill.date, now);
        if (moneyBillWholeDays(w.billStart, d) < 0)
            w.billStart = d;
        if (moneyBillWholeDays(w.billEnd, d) > 0)
            w.billEnd = d;
    }
    w.unWriteTotal = open.toDouble();
    w.writeTotal = written.toDouble();
    return w;
}

namespace {
bool moneyBillAnyAmount(const BillSubject &group) {
    for (const BillSubject::Item &item : group.itemList)
        if (item && item->money != 0)
            return true;
    return false;
}
} // namespace

QCoro::Task<bool> expenseSaveBillPrepare(BM *bm, int state) {
    const ScreenWork::Ticket self = bm->work().alive();
    const BillType type = bm->typeId;
    const QString expenseName = expenseTypeName(type);
    const QString cashName = cashTypeName(type);
    if (!moneyBillAnyAmount(bm->expenses)) {
        Toast::show(ttArgs(QStringLiteral("没有录入任何%s的金额，无法保存"), {expenseName}));
        co_return false;
    }
    if (!moneyBillAnyAmount(bm->cash)) {
        Toast::show(ttArgs(QStringLiteral("没有录入%s金额，无法保存"), {cashName}));
        co_return false;
    }
    const auto places = cartmath::totalPlaces();
    const bool equal = billmath::cut(billmath::dec(bm->expenses.sumMoney), places) ==
                       billmath::cut(billmath::dec(bm->cash.sumMoney), places);
    const bool hasPartner = bm->tp.id.value_or(0) != 0;
    if (!hasPartner && !equal) {
        TipsRequest tips;
        tips.content = ttArgs(QStringLiteral("合计【%s 金额】和合计【%s 金额】不相等，不能入账！\n\n如果该笔%s针对往来单位的，作为欠款挂应收账，请选择往来单位。"),
                              {expenseName, cashName, expenseName});
        co_await DialogHooks::showTips(tips);
        co_return false;
    }
    if (state != 1)
        co_return true;
    const QString action = BS::getActionName(type, 1);
    ConfirmRequest ask;
    if (!equal)
        ask.content = ttArgs(QStringLiteral("%s后，将更新财务收支信息，差额将计入【%s】往来账款，\n\n确认%s吗?"),
                             {action, bm->tp.name.value_or(QString()), action});
    else
        ask.content = ttArgs(QStringLiteral("%s后，将更新财务收支信息\n\n确认%s吗?"), {action, action});
    const ScreenWork::Answer<bool> go = co_await self(DialogHooks::showConfirm(ask));
    co_return go.yes();
}

} // namespace moneybill
