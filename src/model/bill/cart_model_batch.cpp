// Batches, serial numbers and the stock look-ups of a goods line.
#include "model/bill/bill_math.h"
#include "entity/bill/bill_type.h"
#include "model/bill/cart_model.h"

#include "model/bill/bill_model.h"
#include "network/dio_utils.h"
#include "util/decimal.h"
#include "util/time_utils.h"

#include <QPointer>
#include <QRegularExpression>

namespace {
using billmath::dec;
using billmath::stored;
bool isStocktake(const GoodsSku *sku) { return sku->goods->billTypeId() == BillType::Stocktake; }

// The last of several batches takes what the SKU's rounded amount leaves: the rows add up.
bool batchTakesRemainder(const GoodsSku *sku, const GoodsBatch *batch)
{
    return sku->batchs.size() > 1 && sku->batchs.last().get() == batch;
}

} // namespace

std::optional<QDateTime> readBatchDate(const QString &text, const QString &format)
{
    if (text.isEmpty())
        return std::nullopt;
    if (auto iso = parseIsoDate(text))
        return iso;
    return parseDate(text, format);
}

// ---- GoodsBatch -------------------------------------------------------------------------

GoodsBatch::GoodsBatch(GoodsSku *sku_, std::optional<qint64> batchId, std::optional<QString> fmt) : sku(sku_)
{
    id = batchId ? *batchId : --sku->maxBatchId;
    dateFormat = fmt ? *fmt : TimeUtils::dateFormat();
}

void GoodsBatch::setQty(double qty)
{
    m_qty = qty;
    if (isStocktake(sku))
        diffQty = stored(dec(qty) - dec(m_stockQty), cartmath::qtyPlaces());
    sku->setQty(sku->sumBatchQty());
}

void GoodsBatch::setStockQty(double qty)
{
    m_stockQty = qty;
    if (isStocktake(sku))
        diffQty = stored(dec(m_qty) - dec(qty), cartmath::qtyPlaces());
    Decimal sum;
    for (const auto &b : std::as_const(sku->batchs))
        sum += dec(b->stockQty());
    sku->stockQty = sum.toDouble();
}

QString GoodsBatch::prodDate() const
{
    return productionDate ? formatDate(*productionDate, dateFormat) : QString();
}

void GoodsBatch::setProdDate(const QString &text)
{
    productionDate = readBatchDate(text, dateFormat);
}

QString GoodsBatch::expDate() const
{
    if (!productionDate)
        return {};
    return formatDate(productionDate->addSecs(sku->goods->expDays * 24 * 3600), dateFormat);
}

bool GoodsBatch::isExpire() const
{
    // The written date read back is a calendar day: its midnight counts.
    const QString written = prodDate();
    if (written.isEmpty())
        return false;
    std::optional<QDateTime> day = parseIsoDate(written);
    if (!day)
        day = parseDate(written, TimeUtils::dateFormat());
    if (!day)
        return false;
    const QDateTime midnight(day->date(), QTime(0, 0));
    return TimeUtils::now() > midnight.addSecs(sku->goods->expDays * 24 * 3600);
}

double GoodsBatch::round() const
{
    if (sku->qty() == 0)
        return 0;
    if (batchTakesRemainder(sku, this)) {
        Decimal rest = dec(sku->round);
        for (const auto &other : sku->batchs)
            if (other.get() != this)
                rest = rest - dec(other->round());
        return rest.toDouble();
    }
    // One share, rounded once.
    return (dec(sku->round) * dec(m_qty)).divided(dec(sku->qty()), cartmath::totalPlaces().value_or(12)).toDouble();
}

double GoodsBatch::total() const
{
    if (batchTakesRemainder(sku, this)) {
        Decimal rest = dec(stored(dec(sku->price) * dec(sku->qty()), cartmath::totalPlaces()));
        for (const auto &other : sku->batchs)
            if (other.get() != this)
                rest = rest - dec(other->total());
        return rest.toDouble();
    }
    return stored(dec(sku->price) * dec(m_qty), cartmath::totalPlaces());
}

double GoodsBatch::cartTotal() const
{
    if (batchTakesRemainder(sku, this)) {
        // The SKU's deal amount as its line computes it, less the other batches' shares.
        const Decimal whole = dec(stored(dec(sku->qty()) * dec(sku->cartPrice) * dec(sku->discount()) - dec(sku->round),
                                         cartmath::totalPlaces()));
        Decimal rest = whole;
        for (const auto &other : sku->batchs)
            if (other.get() != this)
                rest = rest - dec(other->cartTotal());
        return rest.toDouble();
    }
    return stored(dec(sku->cartPrice) * dec(m_qty) * dec(sku->discount()) - dec(round()), cartmath::totalPlaces());
}

// ---- GoodsSku: batches ------------------------------------------------------------------

double GoodsSku::sumBatchQty() const
{
    Decimal sum;
    for (const auto &b : batchs)
        sum += dec(b->qty());
    return sum.toDouble();
}

GoodsBatch *GoodsSku::findAddBatch(const QString &code, const BatchArgs &args)
{
    const QString dateText = args.prodDate.value_or(QString());
    for (const auto &b : std::as_const(batchs)) {
        if (b->code == code && b->prodDate() == dateText) {
            if (args.qty)
                b->setQty(*args.qty);
            if (const StockGoodsBatchData *row = goods->getBatchStock(idMap, code, args.prodDate))
                b->setStockQty(row->qty.value_or(0));
            return b.get();
        }
    }
    auto batch = std::make_shared<GoodsBatch>(this, std::nullopt, args.format);
    batchs.append(batch);
    batch->code = code;
    batch->setProdDate(dateText);
    batch->setQty(args.qty.value_or(0));
    const StockGoodsBatchData *row = goods->getBatchStock(idMap, code, args.prodDate);
    batch->setStockQty(row ? row->qty.value_or(0) : 0);
    return batch.get();
}

GoodsBatch *GoodsSku::findBatchFromId(qint64 batchId) const
{
    for (const auto &b : batchs)
        if (b->id == batchId)
            return b.get();
    return nullptr;
}

void GoodsSku::settleAfterBatchRemoval()
{
    if (batchs.isEmpty()) {
        const auto keep = shared_from_this(); // the line lets go of this SKU
        goods->deleteSku(this);
        return;
    }
    setQty(sumBatchQty());
}

void GoodsSku::removeBatchById(qint64 batchId)
{
    batchs.removeIf([batchId](const auto &b) { return b->id == batchId; });
    settleAfterBatchRemoval();
}

void GoodsSku::removeBatchCode(const QString &code, const QString &dateText)
{
    batchs.removeIf([&](const auto &b) { return b->code == code && b->prodDate() == dateText; });
}

void GoodsSku::removeBatch(const QString &code, const QString &dateText)
{
    removeBatchCode(code, dateText);
    settleAfterBatchRemoval();
}

GoodsBatch *GoodsSku::findPostBatchFromId(const QString &code, const QString &dateText, std::optional<qint64> batchId,
                                          const std::optional<QString> &dateFormat)
{
    GoodsBatch *batch = nullptr;
    if (!batchId) {
        if (!code.isEmpty() || !dateText.isEmpty())
            batch = findAddBatch(code, {dateText, qty(), dateFormat});
    } else if ((batch = findBatchFromId(*batchId))) {
        batch->code = code;
        batch->setProdDate(dateText);
    }
    if (batch) {
        const StockGoodsBatchData *row = goods->getBatchStock(idMap, code, dateText);
        batch->setStockQty(row ? row->qty.value_or(0) : 0);
        batch->price = row ? row->price : 0;
    }
    return batch;
}

// ---- GoodsSku: serial numbers -----------------------------------------------------------

void GoodsSku::updateSnListStr(const QString &text)
{
    // Line ends of every kind separate like commas: numbers typed one per line stay apart.
    static const QRegularExpression separators(QStringLiteral("\r\n|\r|\n|,"));
    QString normal = text;
    normal.replace(QChar(0xFF0C), QLatin1Char(','));
    QStringList pieces = normal.split(separators);
    pieces.removeIf([](const QString &p) { return p.trimmed().isEmpty(); });
    snList = pieces;
    if (goods->newGoods)
        goods->snState = !snList.isEmpty();
    setQty(double(snList.size()));
    if (cartState() == CartState::returned)
        setQty(-qty());
}

// ---- CartGoods: stock look-ups ----------------------------------------------------------

std::optional<qint64> CartGoods::sideWhseId() const
{
    const std::optional<qint64> own = expand ? whseExId : whseId;
    if (own || !bill)
        return own;
    return expand ? bill->warehouseEx.id : bill->warehouse.id;
}

QCoro::Task<void> CartGoods::fillStockBatchList(SkuIdMap idMap, std::optional<qint64> inputWhseId)
{
    if (!batchState && !expState)
        co_return;
    DioUtils::Json query = DioUtils::Json::object();
    query["goods_id"] = id;
    // A finished-goods line stands in the second warehouse.
    const std::optional<qint64> whse = inputWhseId ? inputWhseId : sideWhseId();
    if (whse)
        query["whse_id"] = *whse;
    const auto put = [&](const char *key, int mapKey) {
        if (idMap.contains(mapKey) && idMap.value(mapKey) != 0)
            query[key] = idMap.value(mapKey);
    };
    put("spec_id", SkuKey::spec);
    put("color_id", SkuKey::colour);
    put("size_id", SkuKey::size);

    // The line or its bill may go while the answer is on its way, and a request for another
    // SKU makes this answer stale: the list is of the SKU asked last.
    const ScreenWork::Ticket self = m_work.latest(slot::batchStock);
    QPointer<BM> owner(bill);
    auto received = std::make_shared<std::optional<QList<StockGoodsBatchData>>>();
    SuccessCallback<StockGoodsBatchEntity> onSuccess = [received](const StockGoodsBatchEntity &answer,
                                                                  std::optional<qint64>) {
        *received = answer.data.value_or(QList<StockGoodsBatchData>());
    };
    // A line picked on a page is not in the bill's list yet, but it is the bill's line all the
    // same; the ticket ends with the line.
    if (!co_await self(DioUtils::requestNetwork<StockGoodsBatchEntity>(
            Method::GET, QStringLiteral("report/stock/goods_batch"), query, std::nullopt, onSuccess)) ||
        !owner || bill != owner)
        co_return;
    if (*received)
        stockBatchList = **received;
}

const StockGoodsBatchData *CartGoods::getBatchStock(SkuIdMap idMap, const QString &code,
                                                    const std::optional<QString> &dateText) const
{
    const qint64 specId = idMap.value(SkuKey::spec);
    const qint64 colorId = idMap.value(SkuKey::colour);
    const qint64 sizeId = idMap.value(SkuKey::size);
    for (const StockGoodsBatchData &row : stockBatchList) {
        if (row.specId.value_or(0) != specId)
            continue;
        if (colorId != 0 && row.colorId.value_or(0) != colorId)
            continue;
        if (sizeId != 0 && row.sizeId.value_or(0) != sizeId)
            continue;
        if (row.code != code)
            continue;
        if (dateText && timeStrToDate(row.prodDate) != *dateText)
            continue;
        return &row;
    }
    return nullptr;
}

double CartGoods::getGoodsSkuStock(SkuIdMap &idMap) const
{
    expandSkuMap(idMap);
    Decimal sum;
    for (const BillGoodsDataStock &row : stockList())
        if (row.specId.value_or(0) == idMap.value(SkuKey::spec) && row.colorId.value_or(0) == idMap.value(SkuKey::colour) &&
            row.sizeId.value_or(0) == idMap.value(SkuKey::size))
            sum += dec(row.qty);
    return sum.toDouble();
}

double CartGoods::getGoodsSkuDualStock(SkuIdMap &idMap) const
{
    expandSkuMap(idMap);
    Decimal sum;
    for (const BillGoodsDataStock &row : stockList())
        if (row.specId.value_or(0) == idMap.value(SkuKey::spec) && row.colorId.value_or(0) == idMap.value(SkuKey::colour) &&
            row.sizeId.value_or(0) == idMap.value(SkuKey::size))
            sum += dec(row.dualQty);
    return sum.toDouble();
}
