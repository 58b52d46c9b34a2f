#include "model/goods/color_size_matrix.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_model.h"
#include "model/stock/sku_sheet_stock.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <algorithm>

namespace {
nlohmann::ordered_json colorSizeValue(const std::optional<double> &v)
{
    return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json();
}
} // namespace

ColorSizeMatrix::ColorSizeMatrix(CartGoods *goods, BM *bm) : m_goods(goods), m_bm(bm)
{
    const skusheet::Warehouse start = skusheet::startWarehouse(goods, bm);
    m_whseId = start.id;
    m_whseName = start.name;
    if (!goods)
        return;
    for (const BillGoodsDataSize &size : goods->sizeList()) {
        const qint64 id = size.id.value_or(0);
        m_sizes.append({id, size.name, QStringLiteral("size_") + QString::number(id)});
    }
    if (!goods->specList().isEmpty())
        m_priceText = TypedNumber::ungrouped(roundToPrice(goods->getSpecPrice(goods->specList().first().id.value_or(0))));
}

bool ColorSizeMatrix::stocktake() const { return m_bm && m_bm->typeId == BillType::Stocktake; }

QCoro::Task<void> ColorSizeMatrix::load()
{
    // Without a warehouse no stock is asked for: every cell shows none.
    std::optional<QList<GoodsStockDetailData>> stock = co_await skusheet::stock(m_work, m_goods, m_whseId);
    if (!stock)
        co_return;
    m_stock = std::move(*stock);
    initSkuList();
    std::stable_sort(m_items.begin(), m_items.end(), [](const BillGoodsItem &a, const BillGoodsItem &b) {
        return a.idMap.value(SkuKey::colour) < b.idMap.value(SkuKey::colour);
    });
    buildRows();
    m_copy.reset();
    m_loaded = true;
}

QCoro::Task<void> ColorSizeMatrix::switchWarehouse(qint64 whseId, QString whseName)
{
    if (setWarehouse(whseId, whseName))
        co_await load();
}

bool ColorSizeMatrix::setWarehouse(qint64 whseId, const QString &whseName)
{
    if (m_whseId == whseId)
        return false;
    m_whseId = whseId;
    m_whseName = whseName;
    return true;
}


void ColorSizeMatrix::initSkuList()
{
    m_items.clear();
    if (!m_goods)
        return;
    const CartGoods &goods = *m_goods;
    for (const BillGoodsDataSpec &spec : goods.specList()) {
        if (!goods.colorList().isEmpty()) {
            for (const BillGoodsDataColor &color : goods.colorList()) {
                if (goods.sizeList().isEmpty())
                    addSkuItem(spec, &color, nullptr);
                else
                    for (const BillGoodsDataSize &size : goods.sizeList())
                        addSkuItem(spec, &color, &size);
            }
        } else if (!goods.sizeList().isEmpty()) {
            for (const BillGoodsDataSize &size : goods.sizeList())
                addSkuItem(spec, nullptr, &size);
        } else {
            addSkuItem(spec, nullptr, nullptr);
        }
    }
}

void ColorSizeMatrix::addSkuItem(const BillGoodsDataSpec &spec, const BillGoodsDataColor *color,
                                 const BillGoodsDataSize *size)
{
    const qint64 specId = spec.id.value_or(0);
    const qint64 colorId = color ? color->id.value_or(0) : 0;
    const qint64 sizeId = size ? size->id.value_or(0) : 0;
    BillGoodsItem item;
    item.price = billmath::price(billmath::dec(spec.price));
    if (const GoodsSku *sku = m_goods->findSkuFromId(colorId, sizeId, specId)) {
        item.price = sku->price;
        item.qty = sku->qty();
    }
    const RetStockInfo stock = skuStock(specId, colorId, sizeId);
    item.idMap = {{SkuKey::spec, specId}, {SkuKey::colour, colorId}, {SkuKey::size, sizeId}};
    item.nameMap = {{SkuKey::spec, spec.name},
                    {SkuKey::colour, color ? color->name : QString()},
                    {SkuKey::size, size ? size->name : QString()}};
    item.unitRate = spec.unitRate;
    item.stockQty = stock.qty;
    item.costPrice = stock.costPrice;
    if (m_whseId)
        item.whseId = *m_whseId;
    item.whseName = m_whseName;
    m_items.append(item);
}

RetStockInfo ColorSizeMatrix::skuStock(qint64 specId, qint64 colorId, qint64 sizeId) const
{
    RetStockInfo out;
    for (const GoodsStockDetailData &row : m_stock)
        if (row.specId.value_or(0) == specId && row.colorId.value_or(0) == colorId && row.sizeId.value_or(0) == sizeId) {
            out.qty = row.qty;
            out.dualQty = row.dualQty;
            out.orderQty = row.orderQty;
            out.costPrice = row.price;
            return out;
        }
    if (m_goods)
        for (const BillGoodsDataSpec &spec : m_goods->specList())
            if (spec.id.value_or(0) == specId) {
                out.costPrice = spec.costPrice.value_or(0);
                break;
            }
    return out;
}

const GoodsStockDetailData *ColorSizeMatrix::stockRow(qint64 colorId, qint64 sizeId) const
{
    for (const GoodsStockDetailData &row : m_stock)
        if (row.colorId.value_or(0) == colorId && row.sizeId.value_or(0) == sizeId)
            return &row;
    return nullptr;
}

double ColorSizeMatrix::stockOf(qint64 colorId, qint64 sizeId) const
{
    const GoodsStockDetailData *row = stockRow(colorId, sizeId);
    return row ? row->qty : 0;
}

QString ColorSizeMatrix::skuKeyOf(qint64 specId, qint64 colorId, qint64 sizeId)
{
    return QString::number(specId) + QLatin1Char('/') + QString::number(colorId) + QLatin1Char('/') +
           QString::number(sizeId);
}

void ColorSizeMatrix::buildRows()
{
    m_rows.clear();
    m_rowOfColor.clear();
    m_itemIndex.clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const BillGoodsItem &item = m_items.at(i);
        m_itemIndex.insert(skuKeyOf(item.idMap.value(SkuKey::spec), item.idMap.value(SkuKey::colour),
                                    item.idMap.value(SkuKey::size)),
                           int(i));
    }
    for (qsizetype i = 0; i < m_items.size();) {
        const qint64 colorId = m_items.at(i).idMap.value(SkuKey::colour);
        qsizetype end = i;
        while (end < m_items.size() && m_items.at(end).idMap.value(SkuKey::colour) == colorId)
            ++end;
        const BillGoodsItem &last = m_items.at(end - 1);
        MatrixRow row;
        row.specId = last.idMap.value(SkuKey::spec);
        row.specName = last.nameMap.value(SkuKey::spec);
        row.colorId = colorId;
        row.colorName = last.nameMap.value(SkuKey::colour);
        for (qsizetype k = i; k < end; ++k) {
            const BillGoodsItem &item = m_items.at(k);
            row.cells.insert(item.idMap.value(SkuKey::size), item.qty);
            row.rowQty += billmath::dec(item.qty.value_or(0));
        }
        m_rowOfColor.insert(colorId, int(m_rows.size()));
        m_rows.append(row);
        i = end;
    }
}

ColorSizeMatrix::Json ColorSizeMatrix::rowJson(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return Json::object();
    const MatrixRow &r = m_rows.at(index);
    Json row = Json::object();
    row["spec_id"] = r.specId;
    row["spec_name"] = r.specName.toStdString();
    row["color_id"] = r.colorId;
    row["color_name"] = r.colorName.toStdString();
    row["hand_qty"] = r.hand;
    for (const char *key : {"batch_dec", "batch_add", "batch_copy", "batch_paste"})
        row[key] = "";
    for (auto it = r.cells.cbegin(); it != r.cells.cend(); ++it)
        row["size_" + std::to_string(it.key())] = colorSizeValue(it.value());
    row["row_qty"] = r.rowQty.toDouble();
    return row;
}

QList<ColorSizeMatrix::Json> ColorSizeMatrix::rows() const
{
    QList<Json> out;
    out.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        out.append(rowJson(i));
    return out;
}

int ColorSizeMatrix::rowOfColor(qint64 colorId) const { return m_rowOfColor.value(colorId, -1); }

std::optional<double> ColorSizeMatrix::cellQty(int row, qint64 sizeId) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows.at(row).cells.value(sizeId);
}

double ColorSizeMatrix::rowQty(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return 0;
    return m_rows.at(row).rowQty.toDouble();
}

double ColorSizeMatrix::columnTotal(qint64 sizeId) const
{
    Decimal sum;
    for (const MatrixRow &r : m_rows)
        sum += billmath::dec(r.cells.value(sizeId).value_or(0));
    return sum.toDouble();
}

double ColorSizeMatrix::total() const
{
    Decimal sum;
    for (const MatrixRow &r : m_rows)
        sum += r.rowQty;
    return sum.toDouble();
}

BillGoodsItem *ColorSizeMatrix::findItem(qint64 specId, qint64 colorId, qint64 sizeId)
{
    const int i = m_itemIndex.value(skuKeyOf(specId, colorId, sizeId), -1);
    return i < 0 ? nullptr : &m_items[i];
}

void ColorSizeMatrix::updateQty(int row, qint64 sizeId, std::optional<double> value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    MatrixRow &r = m_rows[row];
    // The row total follows the one cell that changed.
    r.rowQty = r.rowQty - billmath::dec(r.cells.value(sizeId).value_or(0)) + billmath::dec(value.value_or(0));
    r.cells.insert(sizeId, value);
    if (BillGoodsItem *item = findItem(r.specId, r.colorId, sizeId)) {
        item->qty = value;
        if (const std::optional<double> price = TypedNumber::read(m_priceText, false))
            item->price = *price;
    }
}

void ColorSizeMatrix::setHand(int row, std::optional<double> value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].hand = value.value_or(0);
    for (const SizeColumn &col : std::as_const(m_sizes))
        updateQty(row, col.id, value);
}

void ColorSizeMatrix::addToRow(int row, double delta)
{
    if (row < 0 || row >= m_rows.size())
        return;
    std::optional<double> last;
    for (const SizeColumn &col : std::as_const(m_sizes)) {
        const double next = billmath::sum(cellQty(row, col.id).value_or(0), delta);
        updateQty(row, col.id, next);
        last = next;
    }
    if (last)
        m_rows[row].hand = *last;
}

void ColorSizeMatrix::copyRow(int row)
{
    if (row >= 0 && row < m_rows.size())
        m_copy = row;
}

void ColorSizeMatrix::pasteRow(int row)
{
    if (!m_copy || row < 0 || row >= m_rows.size() || *m_copy >= m_rows.size())
        return;
    const MatrixRow source = m_rows.at(*m_copy);
    m_rows[row].hand = source.hand;
    for (const SizeColumn &col : std::as_const(m_sizes))
        updateQty(row, col.id, source.cells.value(col.id));
}

void ColorSizeMatrix::setPriceText(const QString &text)
{
    m_priceText = text;
    // A text that is no number keeps the price typed before it.
    if (const std::optional<double> price = TypedNumber::read(text, false))
        m_price = *price;
}

void ColorSizeMatrix::save()
{
    if (!m_goods)
        return;
    CartGoods &goods = *m_goods;
    if (m_whseId) {
        goods.whseId = m_whseId;
        goods.whseName = m_whseName;
    }
    const bool counting = stocktake();
    // The line's SKUs by their ids, as findSku matches them, gathered once: a search of the
    // line for every cell made saving quadratic in the cells.
    const auto lineKey = [](const SkuIdMap &ids) {
        return skuKeyOf(ids.value(SkuKey::spec), ids.value(SkuKey::colour), ids.value(SkuKey::size));
    };
    QHash<QString, GoodsSku *> lineSkus;
    lineSkus.reserve(goods.itemList.size());
    for (const auto &sku : std::as_const(goods.itemList)) {
        if (sku->cartState() != goods.cartState() || sku->idMap.size() != 3 ||
            sku->idMap != expandedSkuMap(sku->idMap))
            continue;
        const QString key = lineKey(sku->idMap);
        if (!lineSkus.contains(key))
            lineSkus.insert(key, sku.get());
    }
    for (const BillGoodsItem &item : std::as_const(m_items)) {
        if (!item.qty)
            continue;
        const double qty = *item.qty;
        const SkuIdMap ids = expandedSkuMap(item.idMap);
        const QString key = lineKey(ids);
        GoodsSku *sku = ids.size() == 3 ? lineSkus.value(key, nullptr) : nullptr;
        if (!sku) {
            if (qty == 0 && !counting)
                continue;
            sku = goods.addSku(item.idMap, item.nameMap);
            if (sku->cartState() == goods.cartState() && !lineSkus.contains(key))
                lineSkus.insert(key, sku);
            // The stock first: a stocktake's difference is taken against the stock shown here.
            sku->stockQty = item.stockQty;
            sku->setQty(qty);
            sku->cartPrice = sku->price = item.price;
            sku->billCostPrice = item.costPrice;
        } else if (qty != 0 || counting) {
            const GoodsStockDetailData *row = stockRow(sku->colorId(), sku->sizeId());
            sku->stockQty = row ? row->qty : 0;
            sku->stockDualQty = row ? row->dualQty : 0;
            sku->billCostPrice = row ? row->price : 0;
            sku->setQty(qty);
        } else {
            lineSkus.remove(key);
            goods.removeSku(sku);
            sku = nullptr;
        }
        if (m_price && sku)
            sku->cartPrice = sku->price = billmath::price(billmath::dec(*m_price));
    }
    if (m_bm)
        m_bm->refreshTotal();
}

BM *ColorSizeMatrix::bill() const { return m_bm; }
