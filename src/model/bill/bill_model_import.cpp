// Taking lines over from other bills of the partner (orders among them) and opening the bills
// that executed an order.
#include "model/bill/bill_model.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/time_utils.h"

#include <QPointer>
#include <stdexcept>
#include <utility>

namespace {
// The import's failure: its text is what the user is shown.
struct ImportGoodsFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool importSameSku(const GoodsSku &sku, const SkuIdMap &idMap, const BillImportDataRowDetail &detail) {
    return sku.idMap == idMap && sku.cartState() == detail.cartState.value_or(CartState::normal) &&
           sku.discount() == detail.discount && sku.cartPrice == detail.price;
}
} // namespace

QCoro::Task<void> BM::importGoods(QList<BillImportData> bills, ImportCallback refreshCallBack) {
    const ScreenWork::Ticket self = m_work.alive();
    int rowCount = 0;
    for (const BillImportData &bill : std::as_const(bills))
        rowCount += int(bill.row.size());
    int done = 0;
    DialogHooks::showProgressBar({tt(QStringLiteral("开始引入")) + QStringLiteral("..."), 0, rowCount});
    // Closed in every case, also when the bill goes while a goods record is awaited.
    struct ImportProgressClose {
        bool open = true;
        void close() {
            if (std::exchange(open, false))
                DialogHooks::hideProgress();
        }
        ~ImportProgressClose() { close(); }
    } progress;
    QString failure;
    try {
        for (const BillImportData &bill : std::as_const(bills)) {
            bool imported = false;
            for (const BillImportDataRow &row : bill.row) {
                ++done;
                DialogHooks::showProgressBar(
                    {tt(QStringLiteral("正在引入")) + QLatin1Char(' ') + row.goodsName + QStringLiteral(" ..."), done, rowCount});
                if (row.orderQty == 0)
                    continue;
                imported = true;
                const qint64 goodsId = row.goodsId.value_or(0);
                QPointer<CartGoods> line;
                for (CartGoods *g : std::as_const(cartGoodsList)) {
                    if (g->id == goodsId) {
                        line = g;
                        break;
                    }
                }
                bool lineCreated = false;
                if (!line) {
                    const std::optional<GoodsLineResult> made = co_await self(newCartGoods(false, goodsId));
                    if (!made)
                        co_return;
                    if (!*made)
                        throw ImportGoodsFailure((row.goodsName + QLatin1Char(' ') + made->error).toStdString());
                    // Imported lines follow the bill's order on both layouts.
                    cartGoodsList.append(made->line);
                    line = made->line;
                    lineCreated = true;
                }
                if (line->type == 0)
                    line->type = 3;
                line->comment = row.comment;
                for (const BillImportDataRowDetail &detail : row.detail) {
                    if (detail.orderQty == 0)
                        continue;
                    const SkuIdMap idMap{{SkuKey::spec, detail.specId.value_or(0)},
                                         {SkuKey::colour, detail.colorId.value_or(0)},
                                         {SkuKey::size, detail.sizeId.value_or(0)}};
                    const SkuNameMap nameMap{{SkuKey::spec, detail.specName},
                                             {SkuKey::colour, detail.colorName},
                                             {SkuKey::size, detail.sizeName}};
                    GoodsSku *sku = nullptr;
                    for (const auto &candidate : std::as_const(line->itemList)) {
                        if (importSameSku(*candidate, idMap, detail)) {
                            sku = candidate.get();
                            break;
                        }
                    }
                    bool created = lineCreated;
                    if (!sku) {
                        sku = line->addSku(idMap, nameMap);
                        created = true;
                    }
                    GoodsBatch *batch = nullptr;
                    if (!detail.batchCode.isEmpty() || !detail.prodDate.isEmpty()) {
                        const QString dateText = detail.prodDate.isEmpty() ? QString() : timeStrToDate(detail.prodDate);
                        const bool known = std::any_of(sku->batchs.cbegin(), sku->batchs.cend(), [&](const auto &b) {
                            return b->code == detail.batchCode && b->prodDate() == dateText;
                        });
                        batch = sku->findAddBatch(detail.batchCode, {.prodDate = dateText});
                        batch->setQty(billmath::qty(billmath::dec(batch->qty()) + billmath::dec(detail.orderQty)));
                        created = created || !known;
                    } else {
                        sku->setQty(billmath::qty(billmath::dec(sku->qty()) + billmath::dec(detail.orderQty)));
                    }
                    sku->cartPrice = detail.price;
                    sku->setCartState(detail.cartState.value_or(CartState::normal));
                    if (sku->cartState() == CartState::normal)
                        sku->setDiscount(detail.discount);
                    sku->round = billmath::sum(sku->round, detail.round);
                    if (!detail.snList.isEmpty())
                        sku->snList.append(detail.snList.split(QLatin1Char(',')));
                    sku->custom1 = detail.custom1;
                    sku->custom2 = detail.custom2;
                    sku->custom3 = detail.custom3;
                    if (refreshCallBack)
                        refreshCallBack(line, sku, batch, created);
                    if (!self)
                        co_return;
                }
            }
            const BillType type = bill.typeId.value_or(BillType::Opening);
            if (imported && isOrderBill(type)) {
                refreshTotal();
                // Each order's advance is taken once, and never above what the bill still has
                // open (the same rule as the payment list's).
                const qint64 orderId = bill.id.value_or(0);
                Decimal left = billmath::dec(bill.cashMoney) - billmath::dec(bill.orderMoney) -
                               billmath::dec(m_orderAdvanceTaken.value(orderId, 0));
                if (m_ordersTakenWhole.contains(orderId))
                    left = Decimal();
                const Decimal open =
                    billmath::dec(finalTotal) - billmath::dec(orderMoney) - billmath::dec(cash.sumMoney);
                Decimal take = left < open ? left : open;
                if (take.signum() < 0)
                    take = Decimal();
                const double taken = billmath::total(take);
                orderMoney = billmath::sum(orderMoney, taken);
                m_orderAdvanceTaken[orderId] = billmath::sum(m_orderAdvanceTaken.value(orderId, 0), taken);
                if (bill.id && !orderIdList.contains(*bill.id))
                    orderIdList.append(*bill.id);
            }
        }
    } catch (const std::exception &e) {
        failure = QString::fromStdString(e.what());
    }
    progress.close();
    if (!failure.isEmpty()) {
        TipsRequest tips;
        tips.content = failure;
        co_await DialogHooks::showTips(tips);
    }
}

QCoro::Task<QList<ExecBillData>> BM::getOrderExecBill(qint64 orderId, qint64 goodsId) {
    Json query = Json::object();
    query["order_id"] = orderId;
    query["goods_id"] = goodsId;
    QList<ExecBillData> result;
    SuccessCallback<ExecBillEntity> onSuccess = [&result](const ExecBillEntity &answer, std::optional<qint64>) {
        result = answer.data;
    };
    co_await DioUtils::requestNetwork<ExecBillEntity>(Method::GET, QStringLiteral("bill/exec_bill"), query,
                                                      std::nullopt, onSuccess);
    co_return result;
}

QCoro::Task<std::optional<qint64>> BM::selectOrderExecBill(std::optional<qint64> goodsId) {
    if (!goodsId)
        co_return std::nullopt;
    const QList<ExecBillData> bills = co_await getOrderExecBill(id, *goodsId);
    if (bills.isEmpty())
        co_return std::nullopt;
    if (bills.size() == 1)
        co_return bills.first().billId;
    if (!execBillPicker)
        co_return std::nullopt;
    co_return co_await execBillPicker(bills);
}
