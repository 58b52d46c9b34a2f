// Prices of goods lines: the texts shown for a line, re-pricing from the partner's price
// history, and the price and discount changes typed for a spec or a whole line.
#include "model/bill/bill_math.h"
#include "entity/bill/bill_type.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <QPointer>
#include <exception>

using namespace billmath;

namespace {
// Purchases, stock moves, stocktakes, cost adjustments and production show cost prices.
bool costSideType(BillType type)
{
    const BillType t = type;
    return isPurchaseSide(t) || isStockBill(t);
}

bool pricesHidden(BillType type) { return costSideType(type) && !Firm::data.viewCostPrice.value_or(false); }

QString rangeText(const QList<Decimal> &values)
{
    Decimal highest(0);
    Decimal lowest(qint64(99999999999999));
    for (const Decimal &v : values) {
        if (v > highest)
            highest = v;
        if (v < lowest)
            lowest = v;
    }
    const NumToStrOptions opts{.def = QStringLiteral("0.0")};
    if (highest == lowest)
        return roundToPrice(highest.toDouble(), opts);
    return roundToPrice(lowest.toDouble(), opts) + QStringLiteral("~") + roundToPrice(highest.toDouble(), opts);
}

QString perUnitText(double amount, double qty)
{
    if (qty == 0)
        return {};
    return roundToPrice(quotient(dec(amount), dec(qty), cartmath::pricePlaces()).toDouble());
}

// Matches a colour or size asked for; none or 0 matches every one.
bool matches(std::optional<qint64> wanted, qint64 actual) { return !wanted || *wanted == 0 || *wanted == actual; }

const PriceTrackData *rowFor(const QList<PriceTrackData> &rows, std::optional<qint64> specId)
{
    for (const PriceTrackData &row : rows)
        if (row.specId == specId)
            return &row;
    return nullptr;
}
} // namespace

void CartGoods::clearPromoteTips()
{
    if (bill)
        bill->promoteTips.clear();
}

QString CartGoods::cartPrice() const
{
    if (pricesHidden(billTypeId()))
        return QStringLiteral("***");
    if (itemList.isEmpty())
        return perUnitText(cartTotal, qty);
    QList<Decimal> values;
    for (const auto &sku : itemList)
        values << (sku->unitRate == 0 ? dec(sku->cartPrice)
                                      : quotient(dec(sku->cartPrice), dec(sku->unitRate), cartmath::pricePlaces()));
    return rangeText(values);
}

QString CartGoods::price() const
{
    if (pricesHidden(billTypeId()))
        return QStringLiteral("***");
    if (specList().isEmpty())
        return perUnitText(total, qty);
    QList<Decimal> values;
    for (const BillGoodsDataSpec &spec : specList())
        values << dec(spec.price);
    return rangeText(values);
}

QCoro::Task<QList<PriceTrackData>> CartGoods::_getTrackPrice(qint64 newLevelId)
{
    levelId = newLevelId;
    Json query = Json::object();
    query["bill_type_id"] = billTypeNumber(billTypeId());
    query["goods_id"] = id;
    query["tp_id"] = bill ? bill->tp.id.value_or(0) : 0;
    query["tp_level_id"] = newLevelId;
    query["whse_id"] = bill ? bill->warehouse.id.value_or(0) : 0;
    auto rows = std::make_shared<QList<PriceTrackData>>();
    SuccessCallback<PriceTrackEntity> onSuccess = [rows](const PriceTrackEntity &answer, std::optional<qint64>) {
        *rows = answer.data.value_or(QList<PriceTrackData>());
    };
    co_await DioUtils::requestNetwork<PriceTrackEntity>(Method::GET, QStringLiteral("base/price/track"), query,
                                                        std::nullopt, onSuccess);
    QList<PriceTrackData> out = *rows;
    co_return out;
}

QCoro::Task<void> CartGoods::setsPriceType(qint64 newLevelId)
{
    const ScreenWork::Ticket self = m_work.alive();
    if (const std::optional<QList<PriceTrackData>> rows = co_await self(_getTrackPrice(newLevelId)))
        applyTrackPrices(*rows);
}

void CartGoods::applyTrackPrices(const QList<PriceTrackData> &rows)
{
    for (BillGoodsDataSpec &spec : goodsRecord->spec) {
        if (const PriceTrackData *row = rowFor(rows, spec.id)) {
            spec.price = billmath::price(dec(row->price.value_or(0)));
            spec.discount = rate(dec(row->discount.value_or(1)));
        }
    }
    for (const auto &sku : std::as_const(itemList)) {
        if (sku->cartState() == CartState::gift)
            continue;
        const PriceTrackData *row = rowFor(rows, sku->specId());
        if (!row)
            continue;
        sku->price = billmath::price(dec(row->price.value_or(0)));
        sku->cartPrice = sku->price;
        // Only a normal SKU takes a discount; a return keeps its own.
        sku->setDiscount(rate(dec(row->discount.value_or(1))));
    }
}

double CartGoods::getSpecPrice(qint64 specId, std::optional<qint64> colorId, std::optional<qint64> sizeId) const
{
    if (m_cartState == CartState::gift)
        return 0;
    for (const auto &sku : itemList)
        if (sku->specId() == specId && sku->cartState() == m_cartState && matches(colorId, sku->colorId()) &&
            matches(sizeId, sku->sizeId()))
            return billmath::price(dec(sku->cartPrice));
    for (const BillGoodsDataSpec &spec : specList())
        if (spec.id == specId)
            return billmath::price(dec(spec.price));
    return defPrice;
}

void CartGoods::updateGoodsCartPrice(qint64 specId, double newPrice, std::optional<qint64> colorId,
                                     std::optional<qint64> sizeId)
{
    const double value = billmath::price(dec(newPrice));
    for (BillGoodsDataSpec &spec : goodsRecord->spec) {
        if (spec.id == specId) {
            spec.price = value;
            break;
        }
    }
    for (const auto &sku : std::as_const(itemList))
        if (sku->specId() == specId && sku->cartState() != CartState::gift && sku->cartState() == m_cartState &&
            matches(colorId, sku->colorId()) && matches(sizeId, sku->sizeId()))
            sku->cartPrice = sku->price = value;
    clearPromoteTips();
}

void CartGoods::updateGoodsPrice(const QString &text)
{
    // A text that is no number changes nothing (it is never a price of 0).
    const std::optional<double> typed = TypedNumber::read(text, false);
    if (!typed)
        return;
    const double value = billmath::price(dec(*typed));
    // A cost adjustment changes only the new cost (the deal price); the old cost stays.
    const bool costAdjustment = billTypeId() == BillType::CostAdjust;
    if (!costAdjustment)
        for (BillGoodsDataSpec &spec : goodsRecord->spec)
            spec.price = value;
    for (const auto &sku : std::as_const(itemList)) {
        if (sku->cartState() == CartState::gift)
            continue;
        sku->cartPrice = value;
        if (!costAdjustment)
            sku->price = value;
    }
    clearPromoteTips();
}

void CartGoods::setGoodsDiscount(const QString &text)
{
    const std::optional<double> typed = TypedNumber::read(text, false);
    if (!typed)
        return;
    discount = text.trimmed().isEmpty() ? 1.0 : rate(dec(*typed));
    for (const auto &sku : std::as_const(itemList))
        sku->setDiscount(discount); // gift and return SKUs keep theirs
    clearPromoteTips();
}

double CartGoods::getGoodsSkuDiscount(qint64 specId, qint64 colorId, qint64 sizeId) const
{
    const GoodsSku *sku = findSkuFromId(colorId, sizeId, specId);
    return sku ? sku->discount() : 1.0;
}

QCoro::Task<void> BM::refreshCartGoodsPrice(qint64 levelId)
{
    // Another partner chosen meanwhile (or a newer re-price) ends this one: its level is stale.
    const auto self = m_work.latest(slot::price);
    const QList<QPointer<CartGoods>> lines(cartGoodsList.begin(), cartGoodsList.end());
    const int count = int(lines.size());
    DialogHooks::showProgressBar({tt(QStringLiteral("正在刷更新货品价格...")), 0, count});
    try {
        for (int i = 0; i < count; ++i) {
            if (!self)
                break;
            DialogHooks::showProgressBar(
                {ttArgs(QStringLiteral("正在更新第%s行数据..."), {QString::number(i)}), i, count});
            if (!lines.at(i) || !hasLine(lines.at(i)))
                continue;
            const std::optional<QList<PriceTrackData>> rows = co_await self(lines.at(i)->_getTrackPrice(levelId));
            // An answer at the level of a partner no longer chosen is not put on the line.
            if (rows && lines.at(i) && hasLine(lines.at(i)))
                lines.at(i)->applyTrackPrices(*rows);
        }
        if (self.ownerAlive())
            refreshTotal();
    } catch (...) {
        DialogHooks::hideProgress();
        throw;
    }
    DialogHooks::hideProgress();
}
