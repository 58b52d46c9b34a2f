// Actions on saved bills (rollback, forced completion, number, address, invoice, print log,
// the order of a line) and partner changes while a bill is edited, with the partner step of a
// new bill.
#include "model/bill/bill_model.h"
#include "entity/bill/bill_type.h"
#include "model/partner/cust_address_model.h"
#include "model/config/firm.h"
#include "model/config/owner_model.h"
#include "model/config/tp_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"


namespace {
// POST with the body; true when the service accepted it (a refusal is the client's toast).
QCoro::Task<bool> postOk(QString path, BM::Json body)
{
    bool ok = false;
    SuccessCallback<BM::Json> onSuccess = [&ok](const BM::Json &, std::optional<qint64>) { ok = true; };
    co_await DioUtils::requestNetwork<BM::Json>(Method::POST, path, std::nullopt, std::move(body), onSuccess);
    co_return ok;
}

bool hasPartner(const TpData &tp) { return tp.id && *tp.id != 0; }
} // namespace

QCoro::Task<bool> BM::rollbackBill(qint64 billId)
{
    if (!Firm::data.modifyBill.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限回溯单据")));
        co_return false;
    }
    // A second call while the question or the request runs sends nothing again.
    const ScreenWork::Busy busy = m_work.once(slot::write);
    if (!busy)
        co_return false;
    if (isSalesSide(typeId)) {
        const std::optional<QString> writer = co_await busy(getWriteOffBillCode(billId));
        if (!writer)
            co_return false;
        if (!writer->isEmpty()) {
            ConfirmRequest ask;
            const QStringList args{*writer};
            ask.content = ttArgs(
                QStringLiteral("单据已被收款单【%s】核销处理，回溯后，需要用收款单重新核销其结算状态，确认继续吗？"), args);
            const ScreenWork::Answer<bool> go = co_await busy(DialogHooks::showConfirm(ask));
            if (!go.yes())
                co_return false;
        }
    }
    if (!DialogHooks::hasScreen())
        co_return false;
    DialogHooks::showProgress(tt(QStringLiteral("正在回溯单据数据，请稍后...")));
    bool ok = false;
    std::optional<QString> refusal;
    bool refused = false;
    SuccessCallback<Json> onSuccess = [&ok](const Json &, std::optional<qint64>) { ok = true; };
    ErrorCallback<Json> onErr = [&refused, &refusal](std::optional<qint64>, std::optional<QString> message,
                                                     const std::optional<Json> &) {
        refused = true;
        refusal = message;
    };
    Json body = Json::object();
    body["id"] = billId;
    QCoro::Task<void> request = DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("bill/rollback"),
                                                               std::nullopt, body, onSuccess, onErr, false);
    const bool held = co_await busy(std::move(request));
    DialogHooks::hideProgress();
    if (!ok) {
        if (refused) {
            Toast::dismissAll();
            TipsRequest tips;
            const QStringList args{refusal.value_or(QString())};
            tips.content = ttArgs(QStringLiteral("单据回溯失败！\n%s"), args);
            co_await DialogHooks::showTips(tips);
        }
        co_return false;
    }
    Toast::show(tt(QStringLiteral("单据改为草稿成功")));
    if (!held)
        co_return true; // rolled back, but the bill went meanwhile: nothing of it to change
    status = 0;
    settle = 0;
    otherWriteMoney = 0;
    effectBill.id = id;
    effectBill.code = code;
    effectBill.typeId = typeId;
    effectBill.summary = summary;
    effectBill.status = 0;
    effectBill.settle = 0;
    effectBill.comment = commentCtrl->text();
    effectBill.makerName = makerName;
    effectBill.qty = sumQty;
    effectBill.finalTotal = finalTotal;
    headJson["status"] = 0;
    headJson["settle"] = 0;
    refreshTotal();
    co_return true;
}

QCoro::Task<bool> BM::forceEnd(QList<qint64> billIds)
{
    Json ids = Json::array();
    for (qint64 billId : std::as_const(billIds))
        ids.push_back(billId);
    const Json body{{"bill_id_list", ids}};
    co_return co_await postOk(QStringLiteral("bill/force_end"), body);
}

QCoro::Task<bool> BM::restoreEnd(qint64 billId)
{
    const Json body{{"bill_id", billId}};
    co_return co_await postOk(QStringLiteral("bill/restore_end"), body);
}

QCoro::Task<bool> BM::updateBillCode(qint64 billId, QString newCode)
{
    const Json body{{"bill_id", billId}, {"code", newCode.toStdString()}};
    co_return co_await postOk(QStringLiteral("bill/update_code"), body);
}

QCoro::Task<bool> BM::postBillActionLog(QString actionName, qint64 billId)
{
    if (billId == 0)
        co_return false;
    const Json body{{"bill_id", billId}, {"action_type", "print"}, {"action_name", actionName.toStdString()}};
    co_return co_await postOk(QStringLiteral("bill/action/log"), body);
}

QCoro::Task<std::optional<qint64>> BM::getBillOrder(qint64 billId, qint64 goodsId)
{
    std::optional<qint64> orderId;
    SuccessCallback<BillGoodsOrderEntity> onSuccess = [&orderId](const BillGoodsOrderEntity &answer,
                                                                 std::optional<qint64>) {
        if (answer.data)
            orderId = answer.data->id;
    };
    const Json query{{"bill_id", billId}, {"goods_id", goodsId}};
    co_await DioUtils::requestNetwork<BillGoodsOrderEntity>(Method::GET, QStringLiteral("bill/order_bill"), query,
                                                            std::nullopt, onSuccess);
    co_return orderId;
}

QCoro::Task<bool> BM::modifyTpAddress(qint64 billId, qint64 addressId)
{
    const Json body{{"bill_id", billId}, {"tp_addr_id", addressId}};
    co_return co_await postOk(QStringLiteral("bill/modify_address"), body);
}

QCoro::Task<bool> BM::updateInvoice(qint64 billId, std::optional<qint64> invoice)
{
    const Json body{{"bill_id", billId}, {"invoice", invoice ? Json(*invoice) : Json(nullptr)}};
    co_return co_await postOk(QStringLiteral("bill/update_invoice"), body);
}

bool BM::hasForceEnd() const
{
    if (cartGoodsList.isEmpty())
        return true;
    if (!isOrderBill(typeId))
        return false;
    for (const CartGoods *line : cartGoodsList)
        for (const auto &sku : line->itemList)
            if (sku->endQty != 0)
                return true;
    return false;
}

// ---- partner changes --------------------------------------------------------------------

QCoro::Task<void> BM::changeTp(TpData newTp)
{
    if (newTp.id == tp.id)
        co_return;
    // A later partner pick makes every answer of this one stale.
    const auto self = m_work.latest(slot::partner);
    m_work.drop(slot::price); // a re-price at the previous partner's level stops
    tp = std::move(newTp);
    const bool customer = isSalesSide(typeId);
    const bool supplier = isPurchaseSide(typeId);
    if ((customer || supplier) && !cartGoodsList.isEmpty()) {
        ConfirmRequest ask;
        ask.content = customer
                          ? tt(QStringLiteral("重选了客户，单据所有货品单价和金额会根据客户报价类型及历史跟踪价更新，确认全部更新吗？"))
                          : tt(QStringLiteral("重选了供应商，单据所有货品单价会根据历史跟踪价更新，确认更新吗？"));
        ask.defOk = false; // Enter keeps the prices the user typed
        const ScreenWork::Answer<bool> reprice = co_await self(DialogHooks::showConfirm(ask));
        if (!reprice.held())
            co_return;
        // A partner without a price level of its own is priced at the firm's default level.
        if (reprice.answer() && !co_await self(refreshCartGoodsPrice(tpLevelId())))
            co_return;
    }
    if (customer) {
        if (!co_await self(refreshCustAddress()))
            co_return;
        if (tp.ownerId) {
            OwnerListQuery query;
            query.id = tp.ownerId;
            const std::optional<QList<OwnerData>> staff = co_await self(OwnerModel::loadList(query));
            if (!staff)
                co_return;
            if (!staff->isEmpty())
                owner = staff->first();
        }
    }
    co_await refreshTpAccount();
}

void BM::clearTp()
{
    tp = TpData{};
    tpAccount.reset();
}

QCoro::Task<void> BM::refreshCustAddress(std::optional<qint64> addressId)
{
    const auto self = m_work.latest(slot::address); // of the partner asked last
    const std::optional<qint64> askedFor = tp.id;
    const std::optional<QList<CustomerAddressData>> list = co_await self(CustAddressModel::loadAddressList(tp.id));
    if (!list || tp.id != askedFor)
        co_return;
    custAddressList = *list;
    if (list->isEmpty()) {
        custAddress = CustomerAddressData{};
        co_return;
    }
    auto pick = list->end();
    if (addressId)
        pick =
            std::find_if(list->begin(), list->end(), [&](const CustomerAddressData &a) { return a.id == addressId; });
    else
        pick = std::find_if(list->begin(), list->end(),
                            [](const CustomerAddressData &a) { return a.defAddress.value_or(false); });
    custAddress = pick != list->end() ? *pick : list->first();
}

QCoro::Task<void> BM::refreshTpAccount()
{
    if (!hasPartner(tp) || !billTypeIn(typeId, {BillType::Payment, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder, BillType::Receipt, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder}))
        co_return;
    const auto self = m_work.latest(slot::account); // of the partner asked last
    const std::optional<qint64> askedFor = tp.id;
    const std::optional<AcntTotalData> totals = co_await self(TpModel::loadAccountTotal(*tp.id));
    if (!self || tp.id != askedFor)
        co_return;
    tpAccount = totals;
    if (status == 0) {
        foreDebt = totals ? totals->debt : 0;
        headJson["fore_debt"] = foreDebt;
        headJson["total_debt"] = billDebt() + foreDebt;
    }
    if (billTypeIn(typeId, {BillType::Receipt, BillType::Payment}))
        co_await refreshWriteOffBill();
}

QCoro::Task<void> BM::loadNewBillPartner(std::optional<qint64> tpId, std::optional<qint64> tpAddrId)
{
    const ScreenWork::Ticket self = m_work.alive();
    const bool customer = isSalesSide(typeId);
    const bool supplier = isPurchaseSide(typeId);
    if (tpId) {
        const std::optional<TpData> found = co_await self(TpModel::loadTp(*tpId));
        if (!found)
            co_return;
        tp = *found;
        if (co_await self(refreshTpAccount()) && customer)
            co_await refreshCustAddress(tpAddrId);
        co_return;
    }
    const std::optional<qint64> defaultSupplier = Firm::config ? Firm::config->defaultSplId : std::nullopt;
    const std::optional<qint64> defaultCustomer = Firm::config ? Firm::config->defaultCustId : std::nullopt;
    if (supplier) {
        if (!defaultSupplier)
            co_return;
        // A default supplier that does not come back leaves the partner as it is.
        const std::optional<TpData> found = co_await self(TpModel::loadTp(*defaultSupplier));
        if (!found)
            co_return;
        tp = *found;
        co_await refreshTpAccount();
    } else if (customer && defaultCustomer) {
        if (Firm::data.admin) {
            if (Firm::defaultCustomer)
                tp = *Firm::defaultCustomer;
        } else {
            const std::optional<TpData> found = co_await self(TpModel::loadTp(*defaultCustomer));
            if (!self)
                co_return;
            if (found)
                tp = *found;
        }
        if (co_await self(refreshTpAccount()))
            co_await refreshCustAddress(custAddress.id);
    } else {
        tp = TpData{};
    }
}
