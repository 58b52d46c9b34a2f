// Stock and cost of bill lines: the stock request of a side or of one line, writing the answer
// into lines, SKUs and batches, and the plain stock look-ups of the stock bar and SKU pickers.
#include "model/bill/bill_math.h"
#include "entity/bill/bill_type.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_stock_answer.h"
#include "network/dio_utils.h"

#include <QPointer>

#include <algorithm>
#include <tuple>

using namespace billmath;

namespace {

// Stock of a spec whose unit rate is not 1 is kept under the goods' default spec.
qint64 stockSpecOf(double unitRate, qint64 specId, qint64 defaultSpecId)
{
    return unitRate != 1 ? defaultSpecId : specId;
}

bool sameProdDate(const GoodsBatch &batch, const std::optional<QString> &entryDate)
{
    const std::optional<QDateTime> entry = readBatchDate(entryDate.value_or(QString()), batch.dateFormat);
    if (!entry || !batch.productionDate)
        return !entry && !batch.productionDate;
    return entry->date() == batch.productionDate->date();
}
} // namespace

StockAnswerIndex::StockAnswerIndex(const QList<BillGoodsStockPriceData> &answer) : m_rows(answer)
{
    const int n = int(m_rows.size());
    // Each row's group; the rows of one goods mostly come together, so a run asks the hash once.
    std::vector<int> groupOfRow(static_cast<size_t>(n));
    QPair<qint64, qint64> runKey;
    int runGroup = -1;
    for (int i = 0; i < n; ++i) {
        const BillGoodsStockPriceData &row = m_rows.at(i);
        const QPair<qint64, qint64> key{row.goodsId.value_or(0), row.whseId};
        if (runGroup < 0 || key != runKey) {
            if (const auto it = m_groupOf.constFind(key); it != m_groupOf.constEnd()) {
                runGroup = *it;
            } else {
                runGroup = int(m_groups.size());
                m_groupOf.insert(key, runGroup);
                m_groups.push_back({});
            }
            runKey = key;
        }
        groupOfRow[size_t(i)] = runGroup;
        ++m_groups[size_t(runGroup)].size;
    }
    int at = 0;
    for (Range &g : m_groups) {
        g.begin = at;
        at += g.size;
        g.size = 0;
    }
    m_inOrder.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        Range &g = m_groups[size_t(groupOfRow[size_t(i)])];
        m_inOrder[size_t(g.begin + g.size++)] = i;
    }
    m_bySku.reserve(size_t(n));
    for (int i : m_inOrder) {
        const BillGoodsStockPriceData &row = m_rows.at(i);
        m_bySku.push_back(Sku{row.specId, row.colorId.value_or(0), row.sizeId, i});
    }
    for (const Range &g : m_groups) {
        const auto first = m_bySku.begin() + g.begin, last = first + g.size;
        if (!std::is_sorted(first, last, skuBefore))
            std::sort(first, last, skuBefore);
    }
}

bool StockAnswerIndex::skuBefore(const Sku &a, const Sku &b)
{
    return std::tie(a.spec, a.color, a.size, a.row) < std::tie(b.spec, b.color, b.size, b.row);
}

StockAnswerIndex::Group StockAnswerIndex::group(qint64 goodsId, qint64 whseId) const
{
    Group g;
    const auto it = m_groupOf.constFind({goodsId, whseId});
    if (it == m_groupOf.constEnd())
        return g;
    g.m_index = this;
    g.m_begin = m_groups[size_t(*it)].begin;
    g.m_size = m_groups[size_t(*it)].size;
    return g;
}

std::span<const int> StockAnswerIndex::Group::rows() const
{
    if (!m_index)
        return {};
    return {m_index->m_inOrder.data() + m_begin, size_t(m_size)};
}

const BillGoodsStockPriceData *StockAnswerIndex::Group::find(qint64 specId, qint64 colorId, qint64 sizeId) const
{
    if (!m_index)
        return nullptr;
    const Sku *first = m_index->m_bySku.data() + m_begin, *last = first + m_size;
    // Row -1 sorts before every row of the SKU: the first of them is found.
    const Sku *at = std::lower_bound(first, last, Sku{specId, colorId, sizeId, -1}, skuBefore);
    if (at == last || at->spec != specId || at->color != colorId || at->size != sizeId)
        return nullptr;
    return &m_index->m_rows.at(at->row);
}

Json BM::stockItem(std::optional<qint64> whseId, qint64 goodsId, qint64 specId, qint64 colorId, qint64 sizeId,
                   qint64 stockSpecId)
{
    return Json{{"whse_id", whseId ? Json(*whseId) : Json(nullptr)},
                {"goods_id", goodsId},
                {"spec_id", specId},
                {"color_id", colorId},
                {"size_id", sizeId},
                {"stock_spec_id", stockSpecId}};
}

QCoro::Task<QList<BillGoodsStockPriceData>> BM::getBillGoodsStockInfo(Json items)
{
    Json body{{"goods_list", items.is_array() ? items : Json::array()}, {"bill_type_id", billTypeNumber(typeId)}};
    QList<BillGoodsStockPriceData> rows;
    SuccessCallback<BillGoodsStockPriceEntity> onSuccess = [&rows](const BillGoodsStockPriceEntity &answer,
                                                                   std::optional<qint64>) {
        rows = answer.data.value_or(QList<BillGoodsStockPriceData>());
    };
    co_await DioUtils::requestNetwork<BillGoodsStockPriceEntity>(Method::POST, QStringLiteral("bill/goods/stock/info"),
                                                                 std::nullopt, body, onSuccess);
    co_return rows;
}

QCoro::Task<void> BM::refreshBillGoodsStock(bool side)
{
    if (cartGoodsList.isEmpty())
        co_return;
    Json items = Json::array();
    for (const CartGoods *line : std::as_const(cartGoodsList)) {
        if (line->expand != side)
            continue;
        const std::optional<qint64> whse = side ? line->whseExId : line->whseId;
        for (const auto &sku : line->itemList)
            items.push_back(stockItem(whse, line->id, sku->specId(), sku->colorId(), sku->sizeId(),
                                      stockSpecOf(sku->unitRate, sku->specId(), line->defaultSpecId)));
    }
    if (items.empty())
        co_return;
    // A newer refresh of the side (another warehouse) makes this answer stale.
    const auto self = m_work.latest(side ? slot::stockEx : slot::stock);
    const std::optional<QList<BillGoodsStockPriceData>> answer = co_await self(getBillGoodsStockInfo(std::move(items)));
    if (!answer)
        co_return;
    // Matched against the lines as they are now: edits made meanwhile are kept.
    billstock::applyStockAnswer(*this, *answer, side);
}

QCoro::Task<void> CartGoods::refreshStock(GoodsSku *sku)
{
    QPointer<BM> owner(bill);
    if (!owner)
        co_return;
    Json items = Json::array();
    const std::optional<qint64> whses[2] = {whseId, whseExId};
    if (sku) {
        const qint64 stockSpec = stockSpecOf(sku->unitRate, sku->specId(), defaultSpecId);
        for (const auto &whse : whses)
            items.push_back(BM::stockItem(whse, id, sku->specId(), sku->colorId(), sku->sizeId(), stockSpec));
    } else {
        const QList<BillGoodsDataColor> colors = colorList().isEmpty() ? QList<BillGoodsDataColor>{BillGoodsDataColor{0, {}}}
                                                                       : colorList();
        const QList<BillGoodsDataSize> sizes = sizeList().isEmpty() ? QList<BillGoodsDataSize>{BillGoodsDataSize{0, {}}}
                                                                    : sizeList();
        for (const BillGoodsDataSpec &spec : specList()) {
            const qint64 specId = spec.id.value_or(0);
            const qint64 stockSpec = stockSpecOf(spec.unitRate, specId, defaultSpecId);
            for (const BillGoodsDataColor &color : colors)
                for (const BillGoodsDataSize &size : sizes)
                    for (const auto &whse : whses)
                        items.push_back(BM::stockItem(whse, id, specId, color.id.value_or(0), size.id.value_or(0),
                                                      stockSpec));
        }
    }
    const auto self = m_work.latest(slot::stock); // only the line's latest stock answer counts
    const std::optional<QList<BillGoodsStockPriceData>> answer =
        co_await self(owner->getBillGoodsStockInfo(std::move(items)));
    // An answer for a line gone meanwhile is dropped; a line still on a picking page's cart
    // belongs to the bill too.
    if (!answer || !owner || bill != owner)
        co_return;
    updateStockInfo(*answer, expand);
}

void CartGoods::updateStockInfo(const QList<BillGoodsStockPriceData> &answer, bool side)
{
    if (expand != side)
        return;
    updateStockInfo(StockAnswerIndex(answer), side);
}

namespace {
// The line's part of a stock answer: its figures, its SKUs' and batches' figures and its goods
// record's stock rows; false when the line stands on the other side.
bool writeLineStock(CartGoods &line, const StockAnswerIndex &answer, bool side)
{
    if (line.expand != side)
        return false;
    const std::optional<qint64> whse = side ? line.whseExId : line.whseId;
    const qint64 whseKey = whse.value_or(0);
    const BillType typeId = line.billTypeId();
    const bool stocktake = typeId == BillType::Stocktake;
    const StockAnswerIndex::Group own = answer.group(line.id, whseKey);
    const std::span<const int> ownRows = own.rows();

    Decimal lineStock;
    for (int i : ownRows)
        lineStock += dec(answer.rows().at(i).qty);
    line.stockQty = billmath::qty(lineStock);

    for (const auto &sku : std::as_const(line.itemList)) {
        const BillGoodsStockPriceData *row = own.find(sku->specId(), sku->colorId(), sku->sizeId());
        if (!row) {
            sku->stockQty = 0;
            sku->stockDualQty = 0;
            sku->billCostPrice = 0;
        } else {
            Decimal stock = dec(row->qty);
            if (isOrderBill(typeId))
                stock += dec(row->orderQty);
            if (sku->unitRate != 0)
                stock = quotient(stock, dec(sku->unitRate), cartmath::qtyPlaces());
            sku->stockQty = billmath::qty(stock);
            sku->stockDualQty = row->dualQty;
            sku->billCostPrice = row->price;
            if (!sku->batchs.isEmpty() && !row->batchList.isEmpty()) {
                for (const auto &batch : std::as_const(sku->batchs)) {
                    const auto entry = std::find_if(row->batchList.begin(), row->batchList.end(), [&](const auto &e) {
                        return e.code.value_or(QString()) == batch->code && sameProdDate(*batch, e.prodDate);
                    });
                    if (entry != row->batchList.end()) {
                        batch->price = entry->price.value_or(0);
                        batch->setStockQty(entry->qty.value_or(0));
                    } else {
                        batch->setStockQty(0);
                    }
                }
            }
        }
        if (stocktake) {
            sku->diffQty = billmath::qty(dec(sku->qty()) - dec(sku->stockQty));
            sku->diffDualQty = billmath::qty(dec(sku->dualQty()) - dec(sku->stockDualQty));
        }
    }
    if (stocktake)
        line.diffQty = billmath::qty(dec(line.qty) - dec(line.stockQty));

    // Only this goods' rows of this warehouse: spec and colour ids are shared between goods,
    // so another goods' rows would give later look-ups the wrong stock and cost.
    QList<BillGoodsDataStock> rows;
    rows.reserve(qsizetype(ownRows.size()));
    for (int i : ownRows) {
        const BillGoodsStockPriceData &r = answer.rows().at(i);
        BillGoodsDataStock s;
        s.specId = r.specId;
        s.colorId = r.colorId.value_or(0);
        s.sizeId = r.sizeId;
        s.qty = r.qty;
        s.dualQty = r.dualQty;
        s.orderQty = r.orderQty;
        s.price = 0;
        rows.append(s);
    }
    // The line's record is the cached one of its warehouse; a line that moved to another
    // warehouse gets a record of its own so the first warehouse's cache keeps its rows.
    if (line.goodsRecord->stockWhseId != whse) {
        line.goodsRecord = std::make_shared<BillGoodsData>(*line.goodsRecord);
        line.goodsRecord->stockWhseId = whse;
    }
    line.goodsRecord->stock = rows;
    return true;
}

// A cached record's key: goods and warehouse.
using RecordKey = QPair<qint64, QPair<bool, qint64>>;
RecordKey recordKey(qint64 goodsId, const std::optional<qint64> &whse) { return {goodsId, {whse.has_value(), whse.value_or(0)}}; }
} // namespace

void CartGoods::updateStockInfo(const StockAnswerIndex &answer, bool side)
{
    if (!writeLineStock(*this, answer, side) || !bill)
        return;
    const std::optional<qint64> whse = goodsRecord->stockWhseId;
    for (const auto &record : std::as_const(bill->goodsDataList))
        if (record->id == id && record->stockWhseId == whse)
            record->stock = goodsRecord->stock;
}

void billstock::applyStockAnswer(BM &bill, const QList<BillGoodsStockPriceData> &answer, bool side)
{
    const StockAnswerIndex index(answer);
    // The rows written for each goods and warehouse, put into the cached records in one pass:
    // a walk over every cached record for each line grew with lines times records.
    QHash<RecordKey, QList<BillGoodsDataStock>> written;
    written.reserve(bill.cartGoodsList.size());
    for (CartGoods *line : std::as_const(bill.cartGoodsList))
        if (writeLineStock(*line, index, side))
            written.insert(recordKey(line->id, line->goodsRecord->stockWhseId), line->goodsRecord->stock);
    if (written.isEmpty())
        return;
    for (const auto &record : std::as_const(bill.goodsDataList)) {
        if (!record->id)
            continue;
        const auto it = written.constFind(recordKey(*record->id, record->stockWhseId));
        if (it != written.constEnd())
            record->stock = *it;
    }
}

void GoodsSku::updateCostAndStockQty()
{
    const qint64 stockSpec = goods->unitType == 3 ? goods->defaultSpecId : specId();
    const auto &rows = goods->stockList();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const BillGoodsDataStock &r) {
        return r.specId.value_or(0) == stockSpec && r.colorId.value_or(0) == colorId() &&
               r.sizeId.value_or(0) == sizeId();
    });
    const bool found = row != rows.end();
    Decimal stock = found ? dec(row->qty) : Decimal();
    if (found && isOrderBill(goods->billTypeId()))
        stock += dec(row->orderQty);
    stockQty = stock.toDouble();
    stockDualQty = found ? row->dualQty : 0;
    // A row's cost serves when it has one; a 0 leaves the spec's cost per base unit to serve.
    if (found && row->price != 0)
        billCostPrice = row->price;
    if (billCostPrice != 0)
        return;
    const auto &specs = goods->specList();
    const auto spec = std::find_if(specs.begin(), specs.end(),
                                   [&](const BillGoodsDataSpec &s) { return s.id.value_or(0) == stockSpec; });
    if (spec == specs.end() || spec->unitRate == 0)
        return;
    billCostPrice = billmath::price(quotient(dec(spec->costPrice.value_or(0)), dec(spec->unitRate), cartmath::pricePlaces()));
}

QCoro::Task<QList<GoodsStockDistributeData>> BM::loadBillGoodsStockList(qint64 goodsId, std::optional<qint64> specId)
{
    Json q{{"goods_id", goodsId}};
    if (specId)
        q["spec_id"] = *specId;
    QList<GoodsStockDistributeData> rows;
    SuccessCallback<GoodsStockDistributeEntity> onSuccess = [&rows](const GoodsStockDistributeEntity &answer,
                                                                    std::optional<qint64>) {
        rows = answer.data.value_or(QList<GoodsStockDistributeData>());
    };
    co_await DioUtils::requestNetwork<GoodsStockDistributeEntity>(
        Method::GET, QStringLiteral("report/stock/goods_distribute"), q, std::nullopt, onSuccess);
    co_return rows;
}

QCoro::Task<QList<GoodsStockDetailData>> BM::loadBillGoodsStockDetail(qint64 goodsId, qint64 whseId)
{
    Json q{{"goods_id", goodsId}, {"whse_id", whseId}};
    QList<GoodsStockDetailData> rows;
    SuccessCallback<GoodsStockDetailEntity> onSuccess = [&rows](const GoodsStockDetailEntity &answer,
                                                                std::optional<qint64>) {
        rows = answer.data.value_or(QList<GoodsStockDetailData>());
    };
    co_await DioUtils::requestNetwork<GoodsStockDetailEntity>(Method::GET, QStringLiteral("report/stock/goods_detail"),
                                                              q, std::nullopt, onSuccess);
    co_return rows;
}
