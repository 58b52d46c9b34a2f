// The batch carts: batch out (picks from the batches in stock) and batch in (enters batches).
#include "model/bill/bill_math.h"
#include "entity/bill/bill_type.h"
#include "model/bill/cart_sheet_model.h"

#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "util/decimal.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"

#include <QPointer>
#include <cmath>

namespace {
using billmath::dec;
using billmath::sum;
using billmath::diff;
constexpr qint64 dayMs = 24LL * 3600 * 1000;

void firstMaps(const CartGoods &line, SkuIdMap &ids, SkuNameMap &names)
{
    ids = {{SkuKey::spec, 0}, {SkuKey::size, 0}, {SkuKey::colour, 0}};
    names = {{SkuKey::spec, {}}, {SkuKey::size, {}}, {SkuKey::colour, {}}};
    if (!line.specList().isEmpty()) {
        ids[SkuKey::spec] = line.specList().first().id.value_or(0);
        names[SkuKey::spec] = line.specList().first().name;
    }
    if (!line.colorList().isEmpty()) {
        ids[SkuKey::colour] = line.colorList().first().id.value_or(0);
        names[SkuKey::colour] = line.colorList().first().name;
    }
    if (!line.sizeList().isEmpty()) {
        ids[SkuKey::size] = line.sizeList().first().id.value_or(0);
        names[SkuKey::size] = line.sizeList().first().name;
    }
}

void showTips(const QString &text)
{
    if (DialogHooks::showTips)
        DialogHooks::showTips(TipsRequest{.content = text});
}
} // namespace

// ---- expiry ---------------------------------------------------------------------------

namespace BatchExpiry {

std::optional<QDateTime> prodDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return TimeUtils::checkToDate(text);
}

std::optional<QDateTime> expiry(const QString &prodDateText, qint64 expDays)
{
    const auto date = prodDate(prodDateText);
    if (!date)
        return std::nullopt;
    return date->addMSecs(expDays * dayMs);
}

qint64 remainDays(const QString &prodDateText, qint64 expDays)
{
    const auto end = expiry(prodDateText, expDays);
    if (!end)
        return 0;
    const qint64 ms = TimeUtils::dayStart(TimeUtils::now()).msecsTo(*end);
    return ms / dayMs; // C++ division truncates toward zero
}

QString daysText(qint64 days)
{
    if (days >= 1)
        return ttArgs(QStringLiteral("剩余%s天"), {QString::number(days)});
    if (days < 0)
        return ttArgs(QStringLiteral("过期%s天"), {QString::number(-days)});
    return tt(QStringLiteral("已到期"));
}

Style daysStyle(qint64 days, qint64 warnDays)
{
    if (days >= warnDays)
        return Style::Plain;
    return days < 0 ? Style::Expired : Style::Warning;
}

} // namespace BatchExpiry

// ---- Batch-out cart -------------------------------------------------------------------

CartBatchOutState::CartBatchOutState(CartGoods *line_, BM *bill_) : line(line_), bill(bill_) {}

void CartBatchOutState::initMaps() { firstMaps(*line, idMap, nameMap); }

QCoro::Task<void> CartBatchOutState::loadData()
{
    initMaps();
    QPointer<CartGoods> guard(line);
    const ScreenWork::Ticket self = work.latest(slot::stock);
    if (co_await self(line->fillStockBatchList(idMap)) && guard)
        setStockSpecBatchInfo();
}

QCoro::Task<void> CartBatchOutState::changeSku(SkuIdMap ids, SkuNameMap names)
{
    idMap = std::move(ids);
    nameMap = std::move(names);
    QPointer<CartGoods> guard(line);
    const ScreenWork::Ticket self = work.latest(slot::stock);
    if (co_await self(line->fillStockBatchList(idMap)) && guard)
        setStockSpecBatchInfo();
}

StockGoodsBatchData &CartBatchOutState::row(int shownIndex) { return line->stockBatchList[shown.at(shownIndex)]; }

double CartBatchOutState::enteredQty(int shownIndex) const
{
    return line->stockBatchList.at(shown.at(shownIndex)).inputQty.value_or(0);
}

void CartBatchOutState::setStockSpecBatchInfo()
{
    shown.clear();
    const qint64 colour = idMap.value(SkuKey::colour);
    const qint64 size = idMap.value(SkuKey::size);
    for (int i = 0; i < line->stockBatchList.size(); ++i) {
        const auto &r = line->stockBatchList.at(i);
        if (colour != 0 && r.colorId.value_or(0) != colour)
            continue;
        if (size != 0 && r.sizeId.value_or(0) != size)
            continue;
        shown << i;
    }
    GoodsSku *sku = line->findSku(idMap);
    double specRate = 1;
    for (const auto &spec : line->specList())
        if (spec.id.value_or(0) == idMap.value(SkuKey::spec))
            specRate = spec.unitRate;
    for (int i : std::as_const(shown)) {
        auto &r = line->stockBatchList[i];
        if (!sku) {
            r.inputQty = 0.0;
            if (line->unitType == 3)
                r.unitRate = specRate;
            continue;
        }
        const QString date = timeStrToDate(r.prodDate);
        double entered = 0;
        for (const auto &b : std::as_const(sku->batchs))
            if (b->code == r.code && b->prodDate() == date) {
                entered = b->qty();
                break;
            }
        // Exchange-in batches are stored negative; the page counts items taken back.
        r.inputQty = std::abs(entered);
        r.unitRate = sku->unitRate;
    }
}

bool CartBatchOutState::addBatchQty(int shownIndex, double delta)
{
    if (!line)
        return false;
    if (shownIndex < 0 || shownIndex >= shown.size())
        return false;
    StockGoodsBatchData &r = row(shownIndex);
    const double entered = r.inputQty.value_or(0);
    if (sum(entered, delta) > r.stockQty().value_or(0)) {
        Toast::show(tt(QStringLiteral("库存不足！")));
        return false;
    }
    GoodsSku *sku = line->findAddSku(idMap, nameMap);
    if (line->cartState() == CartState::gift)
        sku->cartPrice = 0;
    r.inputQty = sum(entered, delta);
    const QString date = timeStrToDate(r.prodDate);
    // The SKU may leave the line below: keep it alive for the final count.
    const auto keep = line->skuPtr(sku);
    if (*r.inputQty > 0) {
        GoodsBatch *batch = sku->findAddBatch(r.code, {.prodDate = date});
        batch->code = r.code;
        batch->setProdDate(date);
        batch->price = r.price;
        const bool returned = sku->cartState() == CartState::returned;
        batch->setQty(returned ? diff(batch->qty(), delta) : sum(batch->qty(), delta));
    } else {
        sku->removeBatch(r.code, date);
    }
    if (line->skuPtr(sku))
        sku->setQty(sku->sumBatchQty());
    CartLineOps::notify(*line);
    return true;
}

bool CartBatchOutState::typeQty(int shownIndex, const QString &text)
{
    if (!line)
        return false;
    if (shownIndex < 0 || shownIndex >= shown.size())
        return false;
    const std::optional<double> typed = CartSheet::typedNumber(text);
    if (!typed)
        return false;
    return addBatchQty(shownIndex, diff(std::abs(*typed), enteredQty(shownIndex)));
}

// ---- Batch-in cart --------------------------------------------------------------------

CartBatchInState::CartBatchInState(CartGoods *line_, BM *bill_) : line(line_), bill(bill_) {}

QCoro::Task<void> CartBatchInState::loadData()
{
    firstMaps(*line, idMap, nameMap);
    co_await line->fillStockBatchList(idMap);
}

QCoro::Task<void> CartBatchInState::changeSku(SkuIdMap ids, SkuNameMap names)
{
    idMap = std::move(ids);
    nameMap = std::move(names);
    co_await line->fillStockBatchList(idMap);
}

GoodsSku *CartBatchInState::sku() const { return line ? line->findSku(idMap) : nullptr; }

bool CartBatchInState::addBatchQty(GoodsBatch *batch, double delta)
{
    if (!line)
        return false;
    if (!batch)
        return false;
    const bool returned = batch->sku->cartState() == CartState::returned;
    const double next = sum(std::abs(batch->qty()), delta);
    if (next < 0) {
        Toast::show(tt(QStringLiteral("不允许输入负数!")));
        return false;
    }
    batch->setQty(returned ? -next : next);
    return true;
}

void CartBatchInState::editBatchQty(GoodsBatch *batch, double qty)
{
    if (!line)
        return;
    GoodsSku *chosen = sku();
    if (!chosen || !batch)
        return;
    if (qty < 0) {
        Toast::show(tt(QStringLiteral("不允许输入负数!")));
        return;
    }
    if (qty == 0) {
        chosen->removeBatchById(batch->id);
        return;
    }
    batch->setQty(chosen->cartState() == CartState::returned ? -qty : qty);
}

void CartBatchInState::typeBatchQty(GoodsBatch *batch, const QString &text)
{
    if (!line)
        return;
    const std::optional<double> qty = CartSheet::typedNumber(text);
    if (!qty)
        return;
    editBatchQty(batch, *qty);
    refreshSkuQty();
}

QCoro::Task<bool> CartBatchInState::delBatchInfo(qint64 batchId)
{
    if (!line)
        co_return false;
    if (!sku() || !DialogHooks::showConfirm)
        co_return false;
    QPointer<CartGoods> guard(line);
    const ScreenWork::Ticket self = work.alive();
    // A named request: g++ 12 destroys a braced temporary of a co_await expression twice.
    ConfirmRequest ask{.content = tt(QStringLiteral("确认删除当前批次吗？"))};
    const ScreenWork::Answer<bool> yes = co_await self(DialogHooks::showConfirm(std::move(ask)));
    if (!yes.yes() || !guard)
        co_return false;
    GoodsSku *chosen = sku();
    if (!chosen)
        co_return false;
    const auto keep = line->skuPtr(chosen);
    chosen->batchs.removeIf([batchId](const std::shared_ptr<GoodsBatch> &b) { return b->id == batchId; });
    refreshSkuQty();
    co_return true;
}

void CartBatchInState::addMultiItemQty(double delta)
{
    if (!line)
        return;
    if (GoodsSku *chosen = sku()) {
        const auto batches = chosen->batchs;
        for (const auto &b : batches)
            if (sum(std::abs(b->qty()), delta) >= 0)
                addBatchQty(b.get(), delta);
    }
    refreshSkuQty();
}

void CartBatchInState::updateMultiItemQty(double qty)
{
    if (!line)
        return;
    if (GoodsSku *chosen = sku(); chosen && qty >= 0) {
        const auto keep = line->skuPtr(chosen);
        const auto batches = chosen->batchs;
        for (const auto &b : batches)
            if (line->skuPtr(chosen))
                editBatchQty(b.get(), qty);
    }
    refreshSkuQty();
}

void CartBatchInState::delMultiItemQty()
{
    if (!line)
        return;
    if (GoodsSku *chosen = sku())
        chosen->batchs.clear();
    refreshSkuQty();
}

void CartBatchInState::typeMultiQty(const QString &text)
{
    if (!line)
        return;
    const std::optional<double> typed = CartSheet::typedNumber(text);
    if (!typed)
        return;
    if (*typed != 0)
        updateMultiItemQty(*typed);
    else
        delMultiItemQty();
}

void CartBatchInState::refreshSkuQty()
{
    if (!line)
        return;
    if (GoodsSku *chosen = sku())
        chosen->setQty(chosen->sumBatchQty());
    CartLineOps::notify(*line);
}

void CartBatchInState::setCartGoodsPrice(const QString &text)
{
    if (!line)
        return;
    const std::optional<double> typed = CartSheet::typedNumber(text);
    if (!typed)
        return;
    const double price = *typed;
    if (GoodsSku *chosen = sku()) {
        chosen->price = price;
        chosen->cartPrice = price;
    }
    for (auto &spec : line->goodsRecord->spec)
        if (spec.id.value_or(0) == idMap.value(SkuKey::spec))
            spec.price = price;
    CartLineOps::notify(*line);
}

void CartBatchInState::afterBatchInput(GoodsSku *)
{
    if (!line)
        return;
    // Edits hand nothing back but change the SKU all the same: recount in both cases.
    refreshSkuQty();
}

// ---- the batch form -------------------------------------------------------------------

CartBatchInputState::CartBatchInputState(CartGoods *line_, GoodsBatch *batch_, SkuIdMap ids, SkuNameMap names)
    : line(line_), batch(batch_), idMap(std::move(ids)), nameMap(std::move(names))
{
    if (batch) {
        qtyText = TypedNumber::ungrouped(roundToQty(std::abs(batch->qty()))); // as its field edits it
        codeText = batch->code;
        dateText = batch->prodDate();
        expiry = TimeUtils::checkToDate(batch->expDate(), batch->dateFormat);
    }
}

void CartBatchInputState::setDateText(const QString &text)
{
    dateText = text;
    dateNotValid = true;
    if (!text.isEmpty()) {
        if (const auto date = TimeUtils::checkToDate(text)) {
            dateNotValid = false;
            expiry = date->addMSecs(line->expDays * dayMs);
        }
    }
}

bool CartBatchInputState::expired() const { return expiry && TimeUtils::now() > *expiry; }

bool CartBatchInputState::addBatch()
{
    if (line->batchState && codeText.isEmpty()) {
        showTips(tt(QStringLiteral("批号不能为空，不能保存")));
        return false;
    }
    if (line->expState && !TimeUtils::checkToDate(dateText)) {
        showTips(tt(QStringLiteral("日期格式不正确，不能保存")));
        return false;
    }
    const std::optional<double> typed = CartSheet::typedNumber(qtyText);
    if (!typed)
        return false; // the form stays open with what was typed
    const double qty = *typed;
    const BillType type = line->billTypeId();
    GoodsBatch *target = batch;
    GoodsSku *owner = nullptr;
    if (!batch) {
        owner = line->findAddSku(idMap, nameMap);
        handBack = owner;
        if (owner->cartState() == CartState::gift)
            owner->cartPrice = 0;
        const bool returned = owner->cartState() == CartState::returned;
        target = owner->findAddBatch(codeText, {.prodDate = dateText, .qty = returned ? -qty : qty});
        Toast::show(tt(QStringLiteral("已添加批次")) + QLatin1Char(' ') + codeText, 1000, ToastPosition::Center);
    } else {
        owner = batch->sku;
        batch->code = codeText;
        batch->setProdDate(dateText);
        batch->setQty(owner->cartState() == CartState::returned ? -qty : qty);
    }
    const StockGoodsBatchData *row = line->getBatchStock(idMap, codeText, dateText.isEmpty() ? std::nullopt
                                                                                             : std::optional(dateText));
    target->setStockQty(row ? row->qty.value_or(0) : 0.0);
    target->price = row ? row->price : 0.0;
    // A cost adjustment takes the batch's cost only when the stock knows the batch.
    if (type == BillType::CostAdjust && row)
        owner->price = row->price;
    return true;
}

bool CartBatchInputState::addAndContinue()
{
    if (!addBatch())
        return false;
    batch = nullptr;
    qtyText.clear();
    codeText.clear();
    return true;
}
