// Loading a saved bill from "bill/info": the answer is checked whole before the bill changes,
// then head, money lines and goods lines are filled and the totals recomputed.
#include "model/bill/bill_model.h"

#include "entity/bill/bt.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <QPointer>

namespace {
// Written with the digits and read back; unset digits leave the value as it is.
double loadRounded(const std::optional<double> &value, std::optional<int> places)
{
    const double v = value.value_or(0.0);
    return places ? roundTo(v, *places) : v;
}

// The first required key the answer lacks, "" when it has them all.
QString missingBillInfoKey(const BillInfoData &d)
{
    if (!d.typeId)
        return QStringLiteral("type_id");
    if (!d.id)
        return QStringLiteral("id");
    if (!d.date)
        return QStringLiteral("date");
    if (!d.subject)
        return QStringLiteral("subject");
    const QList<BillInfoDataRows> rows = d.rows.value_or(QList<BillInfoDataRows>());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const BillInfoDataRows &row = rows[r];
        const QString at = QStringLiteral("rows[%1].").arg(r);
        if (!row.id)
            return at + QStringLiteral("id");
        if (!row.goodsId)
            return at + QStringLiteral("goods_id");
        if (!row.defaultSpecId)
            return at + QStringLiteral("default_spec_id");
        if (!row.whseId)
            return at + QStringLiteral("whse_id");
        if (!row.details)
            return at + QStringLiteral("details");
        for (qsizetype i = 0; i < row.details->size(); ++i) {
            const BillInfoDataRowsDetails &detail = row.details->at(i);
            const QString dAt = at + QStringLiteral("details[%1].").arg(i);
            if (!detail.round)
                return dAt + QStringLiteral("round");
            for (qsizetype b = 0; detail.batchs && b < detail.batchs->size(); ++b)
                if (!detail.batchs->at(b).id)
                    return dAt + QStringLiteral("batchs[%1].id").arg(b);
        }
    }
    return {};
}

bool codeStarts(const QString &code, const char *prefix) { return code.startsWith(QLatin1String(prefix)); }

std::shared_ptr<SubjectItem> loadedSubjectItem(const BillInfoDataSubject &entry)
{
    auto item = std::make_shared<SubjectItem>();
    item->name = entry.name;
    item->code = entry.code;
    item->money = entry.money;
    item->type = entry.type;
    item->linkId = entry.linkId;
    item->comment = entry.comment;
    item->isSelect = true;
    return item;
}
} // namespace

QCoro::Task<bool> BM::loadBillInfo(qint64 billId, BillType billTypeId)
{
    // A bill asked for later on this model overtakes: an older answer fills nothing.
    const ScreenWork::Ticket self = m_work.latest(slot::info);
    isDeleted = false;
    std::optional<BillInfoData> answer;
    bool answered = false;
    std::optional<QString> failure;
    SuccessCallback<BillInfoEntity> onSuccess = [&](const BillInfoEntity &e, std::optional<qint64>) {
        answered = true;
        answer = e.data;
    };
    ErrorCallback<BillInfoEntity> onErr = [&](std::optional<qint64>, std::optional<QString> message,
                                              const std::optional<BillInfoEntity> &) {
        failure = message.value_or(QString());
    };
    const Json query = Json{{"id", billId}, {"type_id", billTypeNumber(billTypeId)}};
    // A large bill may take longer than the client's usual 15 s.
    if (!co_await self(DioUtils::requestNetwork<BillInfoEntity>(Method::GET, QStringLiteral("bill/info"), query, std::nullopt,
                                                                onSuccess, onErr, false)))
        co_return false;
    QString problem;
    if (failure)
        problem = *failure;
    else if (!answered)
        co_return false; // dropped (a refused sign-in): nothing to tell here
    else if (!answer)
        problem = ttArgs(QStringLiteral("缺少\"%s\""), {QStringLiteral("data")});
    else if (const QString key = missingBillInfoKey(*answer); !key.isEmpty())
        problem = ttArgs(QStringLiteral("缺少\"%s\""), {key});
    if (failure || !problem.isEmpty()) {
        TipsRequest tips;
        tips.content = ttArgs(QStringLiteral("单据加载失败,%s"), {problem});
        co_await DialogHooks::showTips(tips);
        co_return false;
    }
    fillLoadedBill(*answer);
    co_return true;
}

void BM::fillLoadedBill(const BillInfoData &d)
{
    const auto qtyP = cartmath::qtyPlaces();
    const auto priceP = cartmath::pricePlaces();
    const auto totalP = cartmath::totalPlaces();
    const auto discountP = cartmath::discountPlaces();

    // --- head ---
    typeId = *d.typeId;
    id = *d.id;
    status = d.status.value_or(0);
    settle = d.settle.value_or(0);
    source = d.source.value_or(0);
    makerName = d.makerName.value_or(QString());
    accountName = d.accountName.value_or(QString());
    sendName = d.sendName.value_or(QString());
    createTime = d.createTime.value_or(QString());
    accountTime = d.accountTime.value_or(QString());
    sendTime = d.sendTime.value_or(QString());
    code = d.code.value_or(QString());
    if (auto parsed = parseIsoDate(*d.date))
        date = *parsed;
    if (d.tpId) {
        TpData partner;
        partner.id = d.tpId;
        partner.name = d.tpName;
        partner.tel = d.tpTel;
        partner.levelId = d.tpLevelId;
        partner.type = d.tpType;
        partner.comment = d.tpComment;
        tp = partner;
    }
    foreDebt = d.foreDebt.value_or(0.0);
    custAddress.id = d.tpAddrId;
    warehouse.id = d.whseId;
    warehouse.name = d.whseName.value_or(QString());
    warehouse.address = d.whseAddress.value_or(QString());
    warehouseEx.id = d.whseExId;
    warehouseEx.name = d.whseExName.value_or(QString());
    owner.id = d.ownerId;
    owner.name = d.ownerName;
    if (d.shopId || d.shopName) {
        shopId = d.shopId;
        shopName = d.shopName.value_or(QString());
    } else {
        shopId = Firm::data.shopId;
        shopName = Firm::data.shopName;
    }
    deliveryName = d.deliveryName.value_or(QString());
    printCount = d.printCount.value_or(0);
    otherWriteMoney = d.otherWriteMoney.value_or(0.0);
    otherWriteId = d.otherWriteId;
    if (d.attachInfo) {
        attachList.clear();
        for (const QString &key : *d.attachInfo) {
            ImgData image;
            image.source = ImgSource::net;
            image.path = key;
            image.fileKey = key;
            attachList << image;
        }
    }
    courierNo = d.courierCode.value_or(QString());
    commentCtrl->setText(d.comment.value_or(QString()));
    summary = d.summary.value_or(QString());
    discount = d.discount;
    writeOff = d.writeOff;
    m_invoice = d.invoice;
    orderMoney = d.orderMoney.value_or(0.0);

    // --- money lines ---
    for (BillSubject *group : {&cash, &account, &expCash}) {
        for (const auto &item : std::as_const(group->itemList)) {
            item->money = 0;
            item->isSelect = false;
        }
    }
    for (const BillInfoDataSubject &entry : *d.subject) {
        if (codeStarts(entry.code, "10") && entry.type == 0) {
            if (billTypeIn(typeId, {BillType::AccountAdjust, BillType::AccountTransfer})) {
                BillSubject::FindAddArgs args;
                args.name = entry.name;
                args.linkId = entry.linkId;
                args.money = entry.money;
                account.findAddItem(entry.code, entry.type, args)->comment = entry.comment;
                continue;
            }
            auto it = std::find_if(cash.itemList.begin(), cash.itemList.end(),
                                   [&](const BillSubject::Item &i) { return i.get() && i->code == entry.code; });
            if (it == cash.itemList.end()) {
                // An account the firm no longer lists: kept, so a re-save and the print keep the payment.
                cash.itemList.append(loadedSubjectItem(entry));
                continue;
            }
            (*it)->money = entry.money;
            (*it)->linkId = entry.linkId;
            (*it)->type = entry.type;
            (*it)->comment = entry.comment;
            (*it)->isSelect = true;
        } else if (codeStarts(entry.code, "10") && entry.type == 2) {
            auto it = std::find_if(expCash.itemList.begin(), expCash.itemList.end(),
                                   [&](const BillSubject::Item &i) { return i.get() && i->code == entry.code; });
            if (it == expCash.itemList.end()) {
                expCash.itemList.append(loadedSubjectItem(entry));
                continue;
            }
            (*it)->money = entry.money;
            (*it)->type = entry.type;
            (*it)->comment = entry.comment;
            (*it)->isSelect = true;
        } else if (codeStarts(entry.code, "6")) {
            auto it = std::find_if(expenses.itemList.begin(), expenses.itemList.end(),
                                   [&](const BillSubject::Item &i) { return i.get() && i->code == entry.code; });
            if (it == expenses.itemList.end()) {
                auto item = loadedSubjectItem(entry);
                item->linkId.reset();
                item->isSelect = false;
                expenses.itemList.append(item);
            } else {
                (*it)->money = entry.money;
                (*it)->linkId = entry.linkId;
                (*it)->type = entry.type;
                (*it)->comment = entry.comment;
            }
            if (isSalesSide(typeId) && entry.code == QLatin1String("640300"))
                autoBillRound = entry.money;
        }
    }
    cash.itemList.removeIf([](const BillSubject::Item &i) { return i->type != 0 && i->money != 0; });
    expCash.itemList.removeIf([](const BillSubject::Item &i) { return i->type != 2 && i->money != 0; });
    cash.refreshMoney();
    expenses.refreshMoney();
    account.refreshMoney();
    if (billTypeIn(typeId, {BillType::OtherIncome, BillType::Expense}))
        expenses.sumMoney = std::abs(expenses.sumMoney);
    promoteTips = d.promoteTips.value_or(QString());

    // --- goods lines ---
    const QList<CartGoods *> old = cartGoodsList;
    cartGoodsList.clear();
    for (CartGoods *line : old)
        line->deleteLater();
    for (const BillInfoDataRows &row : d.rows.value_or(QList<BillInfoDataRows>())) {
        auto *line = new CartGoods(this, *row.id);
        CartGoods &g = *line;
        g.id = *row.goodsId;
        g.name = row.goodsName.value_or(QString());
        g.code = row.goodsCode.value_or(QString());
        g.photo = row.goodsPhoto.value_or(QString());
        g.barcode = row.barcode.value_or(QString());
        g.unitId = row.goodsUnitId;
        g.unitName = row.goodsUnitName.value_or(QString());
        g.dualName = row.dualName.value_or(QString());
        g.goodsComment = row.goodsComment.value_or(QString());
        g.goodsDescription = row.goodsDescription;
        g.unitType = row.goodsUnitType.value_or(0);
        g.specCount = row.specCount.value_or(1);
        g.sizeCount = row.sizeCount.value_or(0);
        g.colorCount = row.colorCount.value_or(0);
        g.batchState = row.batchState.value_or(false);
        g.expState = row.expState.value_or(false);
        g.snState = row.snState.value_or(false);
        g.expDays = row.expDays.value_or(0);
        g.warnDays = row.warnDays.value_or(0);
        g.levelId = row.levelId;
        g.promoteReachId = row.promoteReachId;
        g.promoteSpecialId = row.promoteSpecialId;
        g.promoteLimitId = row.promoteLimitId;
        g.qty = loadRounded(row.qty, qtyP);
        g.dualQty = loadRounded(row.dualQty, qtyP);
        g.discount = row.discount ? loadRounded(row.discount, discountP) : 1.0;
        g.round = loadRounded(row.round, totalP);
        g.total = loadRounded(row.total, totalP);
        g.cartTotal = loadRounded(row.cartTotal, totalP);
        g.comment = row.comment.value_or(QString());
        g.defaultSpecId = *row.defaultSpecId;
        g.defaultSpecName = row.defaultSpecName.value_or(QString());
        g.whseId = row.whseId;
        g.whseName = row.whseName.value_or(QString());
        g.whseExId = row.whseExId;
        g.whseExName = row.whseExName.value_or(QString());
        g.expand = row.expand.value_or(false);
        g.type = row.type;

        QList<BillInfoDataRowsDetails> details = *row.details;
        auto rateOf = [](const BillInfoDataRowsDetails &x) { return x.unitRate.value_or(1.0); };
        if (g.unitType == 1 && details.size() >= 2) {
            // Two units per goods: the rate-0 detail is the second unit's quantity.
            auto main = std::find_if(details.begin(), details.end(), [&](const auto &x) { return rateOf(x) == 1; });
            auto second = std::find_if(details.begin(), details.end(), [&](const auto &x) { return rateOf(x) == 0; });
            if (main != details.end() && second != details.end())
                main->dualQty = second->qty;
            details.removeIf([&](const BillInfoDataRowsDetails &x) { return rateOf(x) == 0; });
        }
        for (const BillInfoDataRowsDetails &detail : std::as_const(details)) {
            auto sku = std::make_shared<GoodsSku>(line, detail.id);
            sku->idMap = {{SkuKey::spec, detail.specId.value_or(0)},
                          {SkuKey::size, detail.sizeId.value_or(0)},
                          {SkuKey::colour, detail.colorId.value_or(0)}};
            sku->nameMap = {{SkuKey::spec, detail.specName.value_or(QString())},
                            {SkuKey::size, detail.sizeName.value_or(QString())},
                            {SkuKey::colour, detail.colorName.value_or(QString())}};
            sku->setQty(loadRounded(detail.qty, qtyP));
            sku->setDualQty(loadRounded(detail.dualQty, qtyP));
            sku->diffQty = loadRounded(detail.diffQty, qtyP);
            sku->endQty = loadRounded(detail.endQty, qtyP);
            sku->price = loadRounded(detail.price, priceP);
            sku->cartPrice = loadRounded(detail.cartPrice, priceP);
            sku->total = loadRounded(detail.total, totalP);
            sku->cartTotal = loadRounded(detail.cartTotal, totalP);
            sku->round = loadRounded(detail.round, totalP);
            sku->billCostPrice = loadRounded(detail.billCostPrice, 4);
            sku->setDiscount(detail.discount ? loadRounded(detail.discount, discountP) : 1.0);
            sku->unitRate = rateOf(detail);
            sku->setCartState(detail.cartState.value_or(0));
            sku->custom1 = detail.custom1;
            sku->custom2 = detail.custom2;
            sku->custom3 = detail.custom3;
            if (detail.snList && !detail.snList->isEmpty())
                sku->snList = detail.snList->split(u',');
            if (typeId == BillType::Stocktake)
                sku->diffDualQty = sku->dualQty() - sku->stockDualQty;
            if (detail.batchs && !detail.batchs->isEmpty()) {
                for (const BillInfoDataRowsDetailsBatchs &entry : *detail.batchs) {
                    auto batch = std::make_shared<GoodsBatch>(sku.get(), entry.id);
                    sku->batchs.append(batch);
                    batch->setProdDate(entry.prodDate.value_or(QString()));
                    batch->setQty(entry.qty.value_or(0.0));
                    batch->diffQty = entry.diffQty.value_or(0.0);
                    batch->code = entry.code.value_or(QString());
                    batch->stockBatchId = entry.stockBatchId;
                }
                sku->setQty(sku->sumBatchQty());
                if (typeId == BillType::Stocktake)
                    sku->diffQty = sku->qty() - sku->stockQty;
            }
            g.itemList.append(sku);
        }
        if (!g.itemList.isEmpty() && g.effectiveSpecCount() <= 1 && g.effectiveColorCount() == 0 &&
            g.effectiveSizeCount() == 0) {
            BillGoodsDataSpec spec;
            spec.id = g.defaultSpecId;
            spec.name = g.defaultSpecName;
            spec.price = g.itemList.first()->price;
            spec.discount = d.discount;
            spec.unitRate = 1;
            g.goodsRecord->spec = {spec};
        }
        g.sortSkuList();
        cartGoodsList.append(line);
    }
    oldAttachList = attachList;
    refreshTotal();
}

QCoro::Task<void> BM::loadBillExtraInfo()
{
    const ScreenWork::Ticket self = m_work.alive();
    if (isSalesSide(typeId) && custAddress.id) {
        if (!co_await self(refreshCustAddress(custAddress.id)))
            co_return;
    }
    if (billTypeIn(typeId, {BillType::Payment, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder, BillType::Receipt, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::OtherIncome, BillType::Expense}) && tp.id) {
        if (!co_await self(refreshTpAccount()))
            co_return;
    }
    if (isGoodsBill(typeId) && warehouse.id && status == 0) {
        if (!co_await self(refreshBillGoodsStock(false)))
            co_return;
        if (typeId == BillType::Production) {
            if (!co_await self(refreshBillGoodsStock(true)))
                co_return;
        }
    }
    QStringList ids;
    for (const CartGoods *line : std::as_const(cartGoodsList))
        ids << QString::number(line->id);
    const std::optional<QList<BillGoodsAttrListData>> attrs =
        co_await self(GoodsListModel::getGoodsAttrList(ids.join(u',')));
    if (!attrs)
        co_return;
    for (CartGoods *line : std::as_const(cartGoodsList)) {
        QList<BillGoodsDataAttr> own;
        for (const BillGoodsAttrListData &entry : *attrs) {
            if (entry.goodsId != line->id)
                continue;
            BillGoodsDataAttr attr;
            attr.id = entry.id;
            attr.name = entry.name;
            attr.typeId = entry.typeId;
            own << attr;
        }
        line->goodsRecord->attr = own;
    }
}
