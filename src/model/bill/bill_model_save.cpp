// Saving a bill: the checks and questions in their fixed order, the body of "bill/info" and
// the save loop that reacts to the service's answers. A retry is only ever sent after the
// user's answer to the service's question; there is no client time-out, so a bill the service
// may already hold is never sent again by the client on its own.
#include "model/bill/bill_model.h"

#include "entity/bill/bt.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"

#include <QPointer>
#include <array>
#include <QSet>

namespace {
using SaveJson = nlohmann::ordered_json;

constexpr int kSaveMaxLines = 500;
constexpr int kSaveMaxAttachments = 6;
constexpr int kSaveMaxComment = 255;
constexpr int kSaveMaxCustom = 200;
constexpr int kSaveMaxCode = 50;
constexpr double kSaveMaxQty = 99999999;
constexpr double kSaveMaxTotal = 9999999999;
constexpr double kSaveMaxDiscount = 999;

// Save checks of their own; a partner is asked for by the shared sides plus the side's money bill.
bool saveNeedsCustomer(BillType t) { return isSalesSide(t) || t == BillType::Receipt; }
bool saveNeedsSupplier(BillType t) { return isPurchaseSide(t) || t == BillType::Payment; }
bool saveIsSalesType(BillType t) { return billTypeIn(t, {BillType::Sale, BillType::SaleReturn}); }
bool saveIsBatchEntryType(BillType t) { return billTypeIn(t, {BillType::Purchase, BillType::SaleReturn, BillType::StockIn, BillType::Stocktake, BillType::OtherStockIn, BillType::Opening}); }
bool saveIsAccountType(BillType t) { return billTypeIn(t, {BillType::Payment, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder, BillType::Receipt, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::OtherIncome, BillType::Expense}); }
QString saveMoneyWord(BillType t)
{
    return billTypeIn(t, {BillType::Receipt, BillType::Sale, BillType::PurchaseReturn, BillType::OtherIncome, BillType::SaleOrder}) ? tt(QStringLiteral("收款")) : tt(QStringLiteral("付款"));
}

SaveJson saveIdOrNull(const std::optional<qint64> &id) { return id ? SaveJson(*id) : SaveJson(); }

// The bills this session was told it stored: a look-up for an unanswered send never takes one of
// them for it (the same sale made twice in a minute is two bills).
QSet<qint64> &answeredBillIds()
{
    static QSet<qint64> ids;
    static quint64 session = 0;
    if (session != Firm::generation()) {
        session = Firm::generation();
        ids.clear();
    }
    return ids;
}

QCoro::Task<void> saveTips(QString content, QString button = QString())
{
    TipsRequest tips;
    tips.title = tt(QStringLiteral("提示"));
    tips.content = std::move(content);
    tips.button = std::move(button);
    co_await DialogHooks::showTips(tips);
}

QCoro::Task<bool> saveAsk(QString content, bool alignStart = false)
{
    ConfirmRequest ask;
    ask.content = std::move(content);
    ask.alignStart = alignStart;
    co_return co_await DialogHooks::showConfirm(ask);
}

// The refusal of one check for a line: its name, a blank, the text.
QString saveLineText(const CartGoods &line, const QString &text) { return line.name + QLatin1Char(' ') + text; }

// The first refusal of the line's checks, "" when it passes. Stocktake keys go into `seen`.
QString saveLineProblem(const CartGoods &line, BillType type, QSet<QString> &seen)
{
    if (!line.whseId || *line.whseId == 0)
        return saveLineText(line, tt(QStringLiteral("必须选择仓库")));
    if (type == BillType::Transfer && (!line.whseExId || *line.whseExId == 0))
        return saveLineText(line, tt(QStringLiteral("必须选择调入仓库")));
    if (std::abs(line.qty) > kSaveMaxQty)
        return saveLineText(line, tt(QStringLiteral("数量输入过大，无法保存")));
    if (std::abs(line.cartTotal) > kSaveMaxTotal || std::abs(line.total) > kSaveMaxTotal)
        return saveLineText(line, tt(QStringLiteral("金额输入过大，无法保存")));
    if (std::abs(line.discount) > kSaveMaxDiscount)
        return saveLineText(line, tt(QStringLiteral("折扣率数值过大，无法保存")));
    if (line.comment.size() > kSaveMaxComment)
        return saveLineText(line, tt(QStringLiteral("备注太长，不能超过255个字符，无法保存")));
    for (const auto &sku : line.itemList) {
        if (sku->custom1.size() > kSaveMaxCustom || sku->custom2.size() > kSaveMaxCustom ||
            sku->custom3.size() > kSaveMaxCustom)
            return saveLineText(line, tt(QStringLiteral("自定义输入太长！，不能超过200个字符")));
        for (const QString &sn : std::as_const(sku->snList))
            if (sn.size() > kSaveMaxCode)
                return saveLineText(line, tt(QStringLiteral("序列号太长！，不能超过50个字符")));
        for (const auto &batch : sku->batchs)
            if (batch->code.size() > kSaveMaxCode)
                return saveLineText(line, tt(QStringLiteral("批号太长！，不能超过50个字符")));
        if (type != BillType::Stocktake)
            continue;
        // One key per batch, else per serial number, else one for the SKU.
        const QString base = QStringLiteral("%1|%2|%3|%4|%5")
                                 .arg(line.whseId.value_or(0))
                                 .arg(line.id)
                                 .arg(sku->specId())
                                 .arg(sku->sizeId())
                                 .arg(sku->colorId());
        QStringList keys;
        if (!sku->batchs.isEmpty()) {
            for (const auto &batch : sku->batchs)
                keys << base + QStringLiteral("|") + batch->prodDate() + QStringLiteral("|") + batch->code +
                            QStringLiteral("|");
        } else if (!sku->snList.isEmpty()) {
            for (const QString &sn : std::as_const(sku->snList))
                keys << base + QStringLiteral("|||") + sn;
        } else {
            keys << base + QStringLiteral("|||");
        }
        for (const QString &key : std::as_const(keys)) {
            if (seen.contains(key)) {
                const QStringList args{line.name, sku->nameMap.value(SkuKey::spec), sku->nameMap.value(SkuKey::colour),
                                       sku->nameMap.value(SkuKey::size)};
                return saveLineText(
                    line, ttArgs(QStringLiteral("盘点单 %s %s %s %s，不能输入重复的盘点记录，请删除多余的数据。"), args));
            }
            seen.insert(key);
        }
    }
    if (saveIsBatchEntryType(type)) {
        auto everyBatch = [&line](auto empty) {
            return std::all_of(line.itemList.begin(), line.itemList.end(), [&](const auto &sku) {
                return !sku->batchs.isEmpty() &&
                       std::none_of(sku->batchs.begin(), sku->batchs.end(), [&](const auto &b) { return empty(*b); });
            });
        };
        if (line.batchState && !everyBatch([](const GoodsBatch &b) { return b.code.isEmpty(); }))
            return saveLineText(line, tt(QStringLiteral("必须选择输入批次")));
        if (line.expState && !everyBatch([](const GoodsBatch &b) { return b.prodDate().isEmpty(); }))
            return saveLineText(line, tt(QStringLiteral("必须选择输入生产日期")));
    }
    return {};
}

// The service's words inside a marked text: its own marks are dropped so that it cannot
// make anything bold.
QString saveUnmarked(QString text) { return text.remove(QStringLiteral("┋")); }
} // namespace

// What one save keeps between its attempts.
struct BM::SaveLoopState {
    std::optional<qint64> code;
    QString message;
    Json data = Json::object();
    std::optional<bool> result = false; // none: send again
    bool answered = false;
};

QCoro::Task<bool> BM::saveBill(qint64 saveStatus, std::optional<QString> acName)
{
    // A second press while the first save (or the new goods' creation) runs sends nothing.
    const ScreenWork::Busy busy = m_work.once(slot::save);
    if (!busy)
        co_return false;

    const BillType type = typeId;
    // 1. right to post
    if (saveStatus >= 1 && !Firm::data.placeBill.value_or(false)) {
        const QStringList args{BS::getActionName(typeId, saveStatus)};
        const QString text = ttArgs(QStringLiteral("你没有权限进行%s处理"), args);
        co_await saveTips(text);
        co_return false;
    }
    // 2.–5. the bill as a whole
    QString refusal;
    if (cartGoodsList.size() > kSaveMaxLines)
        refusal = tt(QStringLiteral("一张单据不能超过500行明细！"));
    else if (attachList.size() > kSaveMaxAttachments)
        refusal = tt(QStringLiteral("单据附件文件不能超过6个"));
    else if (commentCtrl->text().size() > kSaveMaxComment)
        refusal = tt(QStringLiteral("单据备注不能超过255个字符长度"));
    else if (type == BillType::Transfer && warehouse.id == warehouseEx.id)
        refusal = tt(QStringLiteral("调拨单出货和入货仓不能相同!"));
    else if (saveNeedsCustomer(type) && (!tp.id || *tp.id == 0))
        refusal = tt(QStringLiteral("必须选择客户"));
    else if (saveNeedsSupplier(type) && (!tp.id || *tp.id == 0))
        refusal = tt(QStringLiteral("必须选择供应商"));
    // 7. every goods line
    if (refusal.isEmpty()) {
        QSet<QString> stocktakeKeys;
        for (const CartGoods *line : std::as_const(cartGoodsList)) {
            refusal = saveLineProblem(*line, type, stocktakeKeys);
            if (!refusal.isEmpty())
                break;
        }
    }
    // A line whose goods is unknown cannot be sent; it is named, never dropped.
    if (refusal.isEmpty()) {
        QStringList unknown;
        for (const CartGoods *line : std::as_const(cartGoodsList))
            if (line->id < 1 && !line->itemList.isEmpty())
                unknown << (line->name.isEmpty() ? line->code : line->name);
        if (!unknown.isEmpty()) {
            const QStringList args{unknown.join(QStringLiteral("、"))};
            refusal = ttArgs(QStringLiteral("明细【%s】没有对应的货品，无法保存，请删除后重新录入。"), args);
        }
    }
    // 8. account transfer
    if (refusal.isEmpty() && type == BillType::AccountTransfer && !billmath::cut(billmath::dec(account.sumMoney), cartmath::totalPlaces()).isZero())
        refusal = tt(QStringLiteral("转入转出金额之和必须相等。"));
    if (!refusal.isEmpty()) {
        co_await saveTips(refusal);
        co_return false;
    }
    // 9. write-off total: both sides exact and rounded alike, so 0.1 + 0.2 equals 0.3
    if (billTypeIn(type, {BillType::Payment, BillType::Receipt}) && !writeOffBills.isEmpty()) {
        Decimal written;
        for (const TpAcntBillData &bill : std::as_const(writeOffBills))
            written = written + billmath::dec(bill.writeMoney);
        const Decimal paid = billmath::dec(cash.sumMoney) + billmath::dec(getPreferential());
        const auto places = cartmath::totalPlaces();
        if (!(billmath::cut(paid, places) == billmath::cut(written, places))) {
            const QStringList args{saveMoneyWord(type)};
            const QString text = ttArgs(QStringLiteral("（%s 金额+优惠）不等于本次核销总额，确认继续吗？"), args);
            const ScreenWork::Answer<bool> go = co_await busy(saveAsk(text));
            if (!go.yes())
                co_return false;
        }
    }
    // 10.–11. questions of orders and sales
    bool askFinal = true;
    if (isOrderBill(type)) {
        if (saveStatus == 1) {
            const ScreenWork::Answer<bool> go =
                co_await busy(saveAsk(tt(QStringLiteral("订单下单后，将产生订单库存，确认继续吗？"))));
            if (!go.yes())
                co_return false;
        }
        askFinal = false;
    }
    const QString defaultCash = Firm::config ? Firm::config->defaultCashCode : QString();
    if (saveIsSalesType(type)) {
        if (saveStatus >= 1 && billDebt() > 0 && settle != 2 && defaultCash.isEmpty()) {
            const QStringList args{saveMoneyWord(type)};
            const QString text = ttArgs(
                QStringLiteral("本单没有%s结清？确认继续吗？\n\n提示：如果本单有收款，可底部收款处添加现金、微信支付等信息"), args);
            const ScreenWork::Answer<bool> go = co_await busy(saveAsk(text, true));
            if (!go.yes())
                co_return false;
            askFinal = false;
        } else if (saveStatus == 2 && !custAddress.id) {
            const ScreenWork::Answer<bool> go = co_await busy(saveAsk(tt(QStringLiteral("没有选择客户地址？确认发货吗？"))));
            if (!go.yes())
                co_return false;
            askFinal = false;
        } else if (saveStatus == 2 && status == 1) {
            askFinal = false;
        }
    }
    // 12. the default receipt account takes what is still due after the order advances; every
    // other account is asked about first, and one "no" ends the save with the lines as typed
    if (!defaultCash.isEmpty() && saveIsSalesType(type) && status == 0) {
        refreshTotal();
        QString defaultName;
        bool defaultListed = false;
        for (const auto &item : std::as_const(cash.itemList))
            if (item->code == defaultCash) {
                defaultName = item->name;
                defaultListed = true;
            }
        // An account gone from the firm cannot take the payment: clearing the others would
        // save the sale unpaid without a word. Say so and keep the amounts as typed.
        if (!defaultListed) {
            const ScreenWork::Answer<bool> go =
                co_await busy(saveAsk(tt(QStringLiteral("系统设置的销售单默认收款账户已不存在，请在系统设置中重新选择。"
                                                        "\n本单将按录入的收款金额保存，确认继续吗？"))));
            if (!go.yes())
                co_return false;
        }
        const QList<BillSubject::Item> accounts = defaultListed ? cash.itemList : QList<BillSubject::Item>();
        for (const BillSubject::Item &item : accounts) {
            if (item->code == defaultCash || item->money == 0)
                continue;
            const QStringList args{defaultName, item->name};
            const QString text = ttArgs(
                QStringLiteral("由于系统设置了销售单默认收款账户为【%s】，将清除【%s】的收款金额，确认继续吗"), args);
            const ScreenWork::Answer<bool> clear = co_await busy(saveAsk(text));
            if (!clear.yes())
                co_return false;
        }
        const Decimal open = billmath::dec(finalTotal) - billmath::dec(orderMoney) - billmath::dec(otherWriteMoney);
        const double due = open.signum() < 0 ? 0.0 : billmath::total(open);
        for (const BillSubject::Item &item : accounts)
            if (cash.itemList.contains(item))
                cash.setItemMoney(*item, item->code == defaultCash ? due : 0.0);
    }
    // 13. recompute
    refreshTotal();
    // 14. money lines to send
    BillSaveParts parts;
    const std::array<const BillSubject *, 4> groups{&cash, &expenses, &expCash, &account};
    for (const BillSubject *group : groups)
        for (const auto &item : group->itemList)
            if (item->money != 0)
                parts.subject.push_back(item->toJson());
    // 15. write-offs to send
    for (const TpAcntBillData &bill : std::as_const(writeOffBills))
        if (bill.writeMoney != 0 || bill.select)
            parts.writeOffList.push_back(Json{{"id", saveIdOrNull(bill.id)}, {"money", bill.writeMoney}});
    // 16. empty lines without goods go (they hold no SKU and show no row); the others were
    // refused above
    for (qsizetype i = cartGoodsList.size() - 1; i >= 0; --i) {
        if (cartGoodsList.at(i)->id < 1 && cartGoodsList.at(i)->itemList.isEmpty())
            cartGoodsList.takeAt(i)->deleteLater();
    }
    // 17. nothing to send
    if (cartGoodsList.isEmpty() && parts.subject.empty() && parts.writeOffList.empty()) {
        Toast::show(tt(QStringLiteral("没有录入任何明细数据!")));
        co_return false;
    }
    // 18. goods bills without goods
    if (isGoodsBill(type)) {
        QStringList asks;
        if (cartGoodsList.isEmpty())
            asks << tt(QStringLiteral("没有选择货品, 确认下单吗？"));
        if (type == BillType::Production) {
            const auto side = [this](bool expandSide) {
                return std::any_of(cartGoodsList.begin(), cartGoodsList.end(),
                                   [expandSide](const CartGoods *l) { return l->expand == expandSide; });
            };
            if (!side(false))
                asks << tt(QStringLiteral("没有选择原料出库货品, 确认下单吗？"));
            if (!side(true))
                asks << tt(QStringLiteral("没有选择成品入库货品, 确认下单吗？"));
        }
        for (const QString &question : std::as_const(asks)) {
            const ScreenWork::Answer<bool> go = co_await busy(saveAsk(question));
            if (!go.yes())
                co_return false;
        }
    }
    // 19. the final question for a stored bill
    if (askFinal && acName && id > 0) {
        QString effect;
        if (isGoodsBill(type))
            effect += QLatin1Char(' ') + tt(QStringLiteral("将更改库存")) + QLatin1Char(' ');
        if (saveIsAccountType(type))
            effect += QLatin1Char(' ') + tt(QStringLiteral("将产生往来账")) + QLatin1Char(' ');
        QString text;
        if (!effect.isEmpty())
            text = ttArgs(QStringLiteral("%s后%s"), QStringList{*acName, effect});
        text += ttArgs(QStringLiteral("确认%s吗？"), QStringList{*acName});
        const ScreenWork::Answer<bool> go = co_await busy(saveAsk(text));
        if (!go.yes())
            co_return false;
    }
    // 20. attachments: what goes and what comes after a successful save
    QStringList deleteKeys;
    UploadMap uploads;
    parts.attachKeys = ImageUtils::getCosListData(deleteKeys, QStringLiteral("attach"), attachList, uploads);
    // 21.
    co_return co_await runSaveLoop(saveStatus, std::move(parts), std::move(deleteKeys), std::move(uploads));
}

BM::Json BM::billSaveBody(qint64 saveStatus, const BillSaveParts &parts) const
{
    Json body = Json::object();
    body["id"] = id;
    body["status"] = saveStatus;
    body["date"] = date.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    body["type_id"] = billTypeNumber(typeId);
    body["tp_id"] = tp.id && *tp.id != 0 ? Json(*tp.id) : Json();
    // A create time that cannot be read is sent as now rather than as a broken text.
    const QDateTime created = strToTime(createTime).value_or(TimeUtils::now());
    body["create_time"] = created.toString(TimeUtils::serverDateTimeFormat).toStdString();
    body["whse_id"] = saveIdOrNull(warehouse.id);
    body["whse_ex_id"] = saveIdOrNull(warehouseEx.id);
    body["owner_id"] = saveIdOrNull(owner.id);
    body["tp_addr_id"] = saveIdOrNull(custAddress.id);
    body["delivery_name"] = deliveryName.toStdString();
    body["discount"] = discount;
    body["round"] = round;
    body["qty"] = sumQty;
    body["total"] = sumTotal;
    body["cart_total"] = cartTotal;
    body["cash_money"] = cash.sumMoney;
    body["order_money"] = orderMoney;
    body["expenses_money"] = expenses.sumMoney;
    body["final_total"] = finalTotal;
    body["courier_no"] = courierNo.toStdString();
    body["comment"] = commentCtrl->text().toStdString();
    body["summary"] = buildBillSummary(cartGoodsList, parts.subject).toStdString();
    Json goods = Json::array();
    for (const CartGoods *line : cartGoodsList)
        goods.push_back(line->toJson());
    body["goods"] = std::move(goods);
    body["subject"] = parts.subject;
    Json keys = Json::array();
    for (const QString &key : parts.attachKeys)
        keys.push_back(key.toStdString());
    body["attach_info"] = std::move(keys);
    body["promote_tips"] = promoteTips.toStdString();
    body["write_off_list"] = parts.writeOffList;
    body["shop_id"] = saveIdOrNull(shopId);
    body["force_process"] = forceProcess;
    Json orders = Json::array();
    for (qint64 order : orderIdList)
        orders.push_back(order);
    body["order_id_list"] = std::move(orders);
    body["invoice"] = saveIdOrNull(m_invoice);
    body["bill_code"] = code.toStdString();
    return body;
}

void BM::markSaved(const EffectBillData &effectIn, qint64 saveStatus, const QString &cacheKey)
{
    EffectBillData effect = effectIn;
    effect.comment = commentCtrl->text();
    effect.makerName = makerName;
    effect.qty = sumQty;
    effect.finalTotal = finalTotal;
    effectBill = effect;
    status = saveStatus;
    code = effect.code;
    const QString now = timeToDateTime(TimeUtils::now());
    if (id == 0)
        createTime = now;
    if (saveStatus == 1) {
        accountTime = now;
        accountName = Firm::data.userName;
    } else if (saveStatus == 2) {
        sendTime = now;
        sendName = Firm::data.userName;
        if (accountTime.isEmpty()) {
            accountTime = now;
            accountName = Firm::data.userName;
        }
    }
    isSaved = true;
    id = 0;
    m_unanswered.reset();
    clearOwnBillLostCache(cacheKey);
    // Saved: no tick, close or quit writes this bill again; the next new bill draws its own token.
    dropLostCacheToken();
}

const BM::UnansweredSave *BM::unansweredSend() const
{
    if (!m_unanswered || id > 0 || isSaved || m_lostToken.isEmpty() || m_unanswered->token != m_lostToken)
        return nullptr;
    return &*m_unanswered;
}

QCoro::Task<BM::FoundLookup> BM::findUnansweredBill(UnansweredSave sent)
{
    // The bill centre's own query: the type, the partner and the create time of the send,
    // newest first. A grouping or search the user left in the list is not this query's.
    BillListModel list;
    list.groupKey.clear();
    list.q.clear();
    BillListDrawerData &filter = *list.drawerData;
    if (sent.tpId) {
        TpData tp;
        tp.id = sent.tpId;
        filter.tpList = {tp};
    }
    if (const auto since = strToTime(sent.createTime))
        filter.createStart = *since;
    list._buildBillListParams({.typeIdList = QList<qint64>{billTypeNumber(sent.typeId)}, .page = 1,
                               .pageSize = BillListModel::kListPageSize});
    list.queryParams["desc"] = "id";
    const Json query = list.queryParams;
    // The list's own request, with an error path: an empty page is not a failure to ask.
    QList<BillListData> rows;
    bool answered = false;
    SuccessCallback<BillListEntity> onRows = [&rows, &answered](const BillListEntity &answer, std::optional<qint64>) {
        answered = true;
        if (answer.data)
            rows = *answer.data;
    };
    ErrorCallback<BillListEntity> onFailed = [](std::optional<qint64>, std::optional<QString> message,
                                                const std::optional<BillListEntity> &) { Toast::show(message); };
    co_await DioUtils::requestNetwork<BillListEntity>(Method::GET, QStringLiteral("bill/list"), query, std::nullopt,
                                                      onRows, onFailed);
    if (!answered)
        co_return FoundLookup{};
    const auto places = cartmath::totalPlaces();
    const auto same = [places](std::optional<double> stored, double wanted) {
        return stored && billmath::cut(billmath::dec(*stored), places) == billmath::cut(billmath::dec(wanted), places);
    };
    for (const BillListData &row : rows) {
        if (!row.id || answeredBillIds().contains(*row.id) || row.typeId.value_or(sent.typeId) != sent.typeId ||
            row.tpId != sent.tpId)
            continue;
        if (!same(row.finalTotal, sent.finalTotal) || !same(row.qty, sent.qty) ||
            row.summary.value_or(QString()) != sent.summary)
            continue;
        FoundBill found;
        found.id = *row.id;
        found.code = row.code.value_or(QString());
        found.typeId = row.typeId.value_or(sent.typeId);
        found.status = row.status;
        found.settle = row.settle.value_or(0);
        found.summary = row.summary.value_or(QString());
        co_return FoundLookup{true, found};
    }
    co_return FoundLookup{true, std::nullopt};
}

BM::Json BM::unansweredToJson() const
{
    const UnansweredSave *sent = unansweredSend();
    if (!sent)
        return Json();
    return Json{{"create_time", sent->createTime.toStdString()},
                {"type_id", billTypeNumber(sent->typeId)},
                {"tp_id", sent->tpId ? Json(*sent->tpId) : Json()},
                {"final_total", sent->finalTotal},
                {"qty", sent->qty},
                {"summary", sent->summary.toStdString()}};
}

void BM::unansweredFromJson(const Json &record)
{
    m_unanswered.reset();
    if (!record.is_object())
        return;
    const auto text = [&record](const char *key) {
        const auto it = record.find(key);
        return it != record.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    const auto number = [&record](const char *key) -> std::optional<double> {
        const auto it = record.find(key);
        return it != record.end() && it->is_number() ? std::optional<double>(it->get<double>()) : std::nullopt;
    };
    const auto type = record.find("type_id");
    if (type == record.end() || !type->is_number_integer() || text("create_time").isEmpty())
        return;
    UnansweredSave sent;
    sent.token = m_lostToken;
    sent.createTime = text("create_time");
    sent.typeId = billTypeKept(type->get<qint64>());
    if (const auto tp = record.find("tp_id"); tp != record.end() && tp->is_number_integer())
        sent.tpId = tp->get<qint64>();
    sent.finalTotal = number("final_total").value_or(0);
    sent.qty = number("qty").value_or(0);
    sent.summary = text("summary");
    m_unanswered = sent;
}

QCoro::Task<bool> BM::runSaveLoop(qint64 saveStatus, BillSaveParts parts, QStringList deleteKeys, UploadMap uploads)
{
    const ScreenWork::Ticket self = m_work.alive();
    // The record this save may empty is the one of the account it was started for.
    const QString cacheKey = lostCacheKey();
    const quint64 session = Firm::generation();
    forceProcess = 0;
    SaveLoopState state;
    const bool screen = DialogHooks::hasScreen();
    const QString actionName = BS::getActionName(typeId, saveStatus);
    // The found bill becomes the saved one: the after-save dialog offers to open it.
    const auto takeFound = [this, saveStatus, cacheKey](const FoundBill &found) {
        EffectBillData effect;
        effect.id = found.id;
        effect.code = found.code;
        effect.typeId = found.typeId;
        effect.tips = tt(QStringLiteral("单据此前已保存，未重复提交!"));
        effect.summary = found.summary;
        effect.settle = found.settle;
        effect.status = found.status.value_or(saveStatus);
        answeredBillIds().insert(found.id);
        markSaved(effect, effect.status, cacheKey);
    };
    // The service must say first whether an earlier send that was never answered stored the
    // bill: sent again blind, a sale would be booked twice.
    if (const UnansweredSave *pending = unansweredSend()) {
        if (screen)
            DialogHooks::showProgress(tt(QStringLiteral("正在查找此前提交的单据...")));
        const UnansweredSave sent = *pending;
        const std::optional<FoundLookup> found = co_await self(findUnansweredBill(sent));
        DialogHooks::hideProgress();
        if (!found || Firm::generation() != session)
            co_return false;
        if (!found->answered) {
            co_await self(saveTips(tt(QStringLiteral("无法确认此前提交的单据是否已保存，请稍后重试!"))));
            co_return false;
        }
        if (found->bill) {
            takeFound(*found->bill);
            state.result = true;
        } else {
            const ScreenWork::Answer<bool> again =
                co_await self(saveAsk(tt(QStringLiteral("此前提交的单据未保存，确认重新保存吗？"))));
            if (!again.yes())
                co_return false;
            m_unanswered.reset();
        }
    }
    while (state.result != true) {
        state.result = false;
        state.answered = false;
        if (screen)
            DialogHooks::showProgress(tt(QStringLiteral("正在保存单据数据...")));
        const Json body = billSaveBody(saveStatus, parts);
        const Method method = id < 1 ? Method::POST : Method::PUT;
        SuccessCallback<Json> onSuccess = [&state, self, this, saveStatus, actionName, cacheKey](const Json &answer,
                                                                                          std::optional<qint64> code) {
            DialogHooks::hideProgress();
            Toast::dismissAll();
            state.answered = true;
            state.code = code;
            if (!self)
                return;
            BM &b = *this;
            const auto found = answer.is_object() ? answer.find("data") : answer.end();
            const Json data = found != answer.end() && found->is_object() ? *found : Json::object();
            const auto text = [&data](const char *key) {
                const auto it = data.find(key);
                return it != data.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
            };
            const auto number = [&data](const char *key) -> std::optional<qint64> {
                const auto it = data.find(key);
                return it != data.end() && it->is_number_integer() ? std::optional<qint64>(it->get<qint64>())
                                                                   : std::nullopt;
            };
            EffectBillData effect;
            const bool stored = b.id != 0;
            effect.id = stored ? std::optional<qint64>(b.id) : number("id");
            effect.code = stored ? b.code : text("code");
            const std::optional<qint64> answeredType = number("type_id");
            effect.typeId = stored || !answeredType ? b.typeId : billTypeKept(*answeredType);
            effect.tips = actionName + QLatin1Char(' ') + tt(QStringLiteral("成功")) + QStringLiteral("!");
            effect.summary = text("summary");
            effect.settle = number("settle").value_or(0);
            effect.status = saveStatus;
            effect.warns = text("warns");
            if (effect.id)
                answeredBillIds().insert(*effect.id);
            b.markSaved(effect, saveStatus, cacheKey);
            state.result = true;
        };
        ErrorCallback<Json> onErr = [&state](std::optional<qint64> code, std::optional<QString> message,
                                             const std::optional<Json> &data) {
            DialogHooks::hideProgress();
            Toast::show(message);
            state.answered = true;
            state.code = code;
            state.message = message.value_or(QString());
            // A plain map answer arrives whole: its record is under "data".
            Json record = data && data->is_object() ? *data : Json::object();
            if (const auto inner = record.find("data"); inner != record.end() && record.contains("retCode"))
                record = inner->is_object() ? Json(*inner) : Json::object();
            state.data = std::move(record);
            state.result = false;
        };
        co_await DioUtils::requestNetwork<Json>(method, QStringLiteral("bill/info"), std::nullopt, body, onSuccess,
                                                onErr, false);
        if (state.result == true)
            break;
        DialogHooks::hideProgress();
        // Dropped (the sign-in was refused), the bill closed or another session: nothing more.
        if (!state.answered || !self || Firm::generation() != session)
            co_return false;
        Toast::dismissAll();
        if (ExceptionHandle::outcomeUnknown(state.code)) {
            // No word of the service: the bill may be stored. Not a failure, and not sent again
            // until the service was asked for it.
            if (method == Method::PUT) {
                co_await self(saveTips(tt(QStringLiteral("未收到服务器应答，单据可能已保存!"))));
                co_return false;
            }
            UnansweredSave sent;
            sent.token = m_lostToken;
            sent.createTime = QString::fromStdString(body.value("create_time", std::string()));
            sent.typeId = typeId;
            sent.tpId = tp.id && *tp.id != 0 ? tp.id : std::nullopt;
            sent.finalTotal = body.value("final_total", 0.0);
            sent.qty = body.value("qty", 0.0);
            sent.summary = QString::fromStdString(body.value("summary", std::string()));
            m_unanswered = sent;
            const std::optional<FoundLookup> found = co_await self(findUnansweredBill(sent));
            if (!found || Firm::generation() != session)
                co_return false;
            if (found->bill) {
                takeFound(*found->bill);
                state.result = true;
                break;
            }
            co_await self(saveTips(tt(QStringLiteral("未收到服务器应答，单据可能已保存!\n再次保存时将先查找此单据。"))));
            co_return false;
        }
        const std::optional<bool> handled = co_await self(handleSaveRefusal(saveStatus, state));
        if (!self)
            co_return false;
        state.result = handled;
        if (state.result == false)
            break;
    }

    if (state.result != true)
        co_return false;
    if (!deleteKeys.isEmpty())
        TencentCos::instance().deleteKeys(deleteKeys);
    if (!uploads.isEmpty()) {
        // The bill stays saved either way; the after-save panel tells of the missing pictures.
        const ScreenWork::Answer<bool> uploaded = co_await self(TencentCos::instance().uploadList(std::move(uploads)));
        if (uploaded.held() && !uploaded.answer()) {
            const QString failed = tt(QStringLiteral("图片上传失败！"));
            QString &warns = this->effectBill.warns;
            warns = warns.isEmpty() ? failed : warns + QLatin1Char('\n') + failed;
        }
    }
    co_return true;
}


// The dialog of a refusal's code; none: send again, false: stop.
QCoro::Task<std::optional<bool>> BM::handleSaveRefusal(qint64 saveStatus, SaveLoopState &state)
{
    const ScreenWork::Ticket self = m_work.alive();
    const QString actionName = BS::getActionName(typeId, saveStatus);
    const qint64 code = state.code.value_or(-1);
    const auto dataInt = [&state](const char *key) -> std::optional<qint64> {
        const auto it = state.data.find(key);
        if (it == state.data.end() || !it->is_number())
            return std::nullopt;
        return it->is_number_integer() ? it->get<qint64>() : qint64(it->get<double>());
    };
    const auto dataNumber = [&state](const char *key) {
        const auto it = state.data.find(key);
        return it != state.data.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    const QStringList failedArgs{actionName, state.message};
    const QString failedText = ttArgs(QStringLiteral("单据%s失败！\n%s"), failedArgs);

    if (code == -3) {
        co_await saveTips(state.message, tt(QStringLiteral("知道了")));
        co_return false;
    }
    if (code == -10) {
        InputRequest input;
        input.title = state.message;
        input.centredTitle = true;
        input.numeric = true;
        input.decimalPlaces = cartmath::pricePlaces();
        input.initial = QString();
        input.maxLength = 10;
        const std::optional<QString> entry = co_await self(DialogHooks::showInput(input));
        if (!self)
            co_return false;
        // Blank or no number: no price, as when the prompt is cancelled.
        const double price = entry ? TypedNumber::read(*entry, false).value_or(0.0) : 0.0;
        const auto goodsId = dataInt("goods_id");
        if (price != 0) {
            const qint64 specId = dataInt("spec_id").value_or(0);
            const qint64 colorId = dataInt("color_id").value_or(0);
            const qint64 sizeId = dataInt("size_id").value_or(0);
            bool lineFound = false;
            for (CartGoods *line : std::as_const(cartGoodsList)) {
                if (!goodsId || line->id != *goodsId)
                    continue;
                lineFound = true;
                for (const auto &sku : line->itemList) {
                    if (sku->specId() != specId || sku->colorId() != colorId || sku->sizeId() != sizeId)
                        continue;
                    const Decimal entered = billmath::dec(price);
                    const Decimal perUnit =
                        sku->unitRate == 0
                            ? entered
                            : billmath::quotient(entered, billmath::dec(sku->unitRate), cartmath::pricePlaces());
                    sku->billCostPrice = billmath::price(perUnit);
                }
            }
            if (!lineFound)
                co_await saveTips(failedText);
            co_return std::nullopt;
        }
        if (!goodsId)
            co_return false;
        const ScreenWork::Answer<bool> zero = co_await self(saveAsk(tt(QStringLiteral("确认以0成本价继续处理吗？"))));
        if (!zero.yes())
            co_return false;
        const auto level = std::find_if(Firm::priceLevelList.begin(), Firm::priceLevelList.end(),
                                        [](const PriceLevelData &l) { return l.type == QLatin1String("P"); });
        if (level != Firm::priceLevelList.end() && level->id)
            co_await GoodsInfoModel::postGoodsPrice(*goodsId, *level->id, dataInt("spec_id").value_or(0));
        co_return self ? std::nullopt : std::optional<bool>(false);
    }
    if (code == -11) {
        const QStringList args{state.message};
        const QString text = ttArgs(QStringLiteral("%s，确认继续处理吗?"), args);
        const ScreenWork::Answer<bool> go = co_await self(saveAsk(text));
        if (!go.yes())
            co_return false;
        forceProcess = 1;
        co_return std::nullopt;
    }
    if (code == -12) {
        const QString after = roundToPrice(dataNumber("after_price"));
        ChoiceRequest choice;
        choice.title = tt(QStringLiteral("提示"));
        choice.content = saveUnmarked(state.message) + QStringLiteral("，") + tt(QStringLiteral("原成本价")) +
                         QStringLiteral(" ┋") + roundToPrice(dataNumber("before_price")) + QStringLiteral("┋，") +
                         tt(QStringLiteral("新成本价")) + QStringLiteral(" ┋") + after + QStringLiteral("┋，") +
                         tt(QStringLiteral("请确认价格后进行处理")) + QStringLiteral("。");
        const QStringList afterArgs{after};
        choice.buttons = QStringList() << ttArgs(QStringLiteral("按照成本价 %s 进行调整并处理"), afterArgs)
                                       << tt(QStringLiteral("返回修改"));
        const std::optional<int> picked = co_await self(DialogHooks::showChoice(choice));
        if (!self || picked != 0)
            co_return false;
        forceProcess = 2;
        co_return std::nullopt;
    }
    co_await saveTips(failedText);
    co_return false;
}
