// Write-off of a partner's open bills by a receipt or payment: the list offered, the automatic
// spread of what was paid, and the look-up of the receipt that wrote a bill off.
#include "model/bill/bill_math.h"
#include "entity/bill/bill_type.h"
#include "model/bill/bill_model.h"
#include "model/config/tp_model.h"
#include "network/dio_utils.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "util/toast.h"

#include <QPointer>

using namespace billmath;

namespace {
// What is still open on a bill: due − paid + the advance taken over from its order.
Decimal openAmount(const TpAcntBillData &bill)
{
    return cut(dec(bill.finalTotal) - dec(bill.cashMoney) + dec(bill.orderMoney), cartmath::totalPlaces());
}

} // namespace

QCoro::Task<void> BM::refreshWriteOffBill(std::optional<QDateTime> startTime, std::optional<QDateTime> endTime)
{
    if (!tp.id || *tp.id == 0) {
        Toast::show(tt(QStringLiteral("请先选择客户")));
        co_return;
    }
    // A later partner or period makes this list stale.
    const auto self = m_work.latest(slot::writeOff);
    Toast::dismissAll();
    Toast::show(tt(QStringLiteral("正在加载待核销单据信息...")), 100000);
    if (status != 0) {
        writeOffBills.clear();
        for (const BillInfoDataWriteOff &entry : std::as_const(writeOff)) {
            TpAcntBillData bill;
            bill.id = entry.id;
            bill.code = entry.code;
            bill.date = entry.date;
            bill.typeId = entry.typeId;
            bill.settle = entry.settle;
            bill.shopName = entry.shopName;
            bill.finalTotal = entry.finalTotal;
            bill.cashMoney = entry.cashMoney;
            bill.orderMoney = entry.orderMoney;
            bill.writeMoney = entry.writeMoney;
            writeOffBills.append(bill);
        }
    } else {
        const std::optional<qint64> askedFor = tp.id;
        const std::optional<QList<TpAcntBillData>> loaded = co_await self(
            TpModel::loadAccountBill(*tp.id, typeId == BillType::Receipt ? 0 : 1, endTime, startTime));
        if (!loaded || tp.id != askedFor) {
            // A newer load shows its own loading toast; only a closed bill takes it away.
            if (!self.ownerAlive())
                Toast::dismissAll();
            co_return;
        }
        QList<TpAcntBillData> open = *loaded;
        // A draft saved with write-offs shows them again on the bills still open.
        for (const BillInfoDataWriteOff &entry : std::as_const(writeOff)) {
            for (TpAcntBillData &bill : open) {
                if (!bill.id || bill.id != entry.writeBillId)
                    continue;
                bill.writeMoney = entry.writeMoney;
                bill.unTotal = billmath::total(dec(bill.finalTotal) - dec(bill.cashMoney) - dec(entry.writeMoney));
                bill.select = bill.unTotal <= 0;
                break;
            }
        }
        writeOffBills = open;
    }
    Toast::dismissAll();
    StateNotify::inst().publish(QStringLiteral("refreshWriteOffBill"));
}

void BM::autoAllocWriteTotal()
{
    Decimal amount = dec(cash.sumMoney);
    if (!amount.isZero())
        amount += dec(getPreferential());
    for (TpAcntBillData &bill : writeOffBills) {
        bill.writeMoney = 0;
        bill.unTotal = 0;
        bill.select = false;
    }
    if (amount.isZero())
        return;
    // Returns first: they add to what can be spread.
    for (TpAcntBillData &bill : writeOffBills) {
        const Decimal open = openAmount(bill);
        if (open.signum() < 0) {
            bill.writeMoney = open.toDouble();
            amount -= open;
        }
    }
    for (TpAcntBillData &bill : writeOffBills) {
        if (amount.signum() <= 0)
            break;
        const Decimal open = openAmount(bill);
        if (open.signum() <= 0)
            continue;
        const Decimal part = amount < open ? amount : open;
        bill.writeMoney = part.toDouble();
        amount -= part;
    }
}

QCoro::Task<QString> BM::getWriteOffBillCode(qint64 billId)
{
    auto code = std::make_shared<QString>();
    SuccessCallback<Json> onSuccess = [code](const Json &answer, std::optional<qint64>) {
        if (!answer.is_object())
            return;
        const auto it = answer.find("data");
        if (it != answer.end() && it->is_string())
            *code = QString::fromStdString(it->get<std::string>());
    };
    Json query{{"bill_id", billId}};
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("bill/search_write_off"), query, std::nullopt,
                                            onSuccess);
    QString out = *code;
    co_return out;
}
