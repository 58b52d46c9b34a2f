#include "model/bill/bill_picker_items.h"

#include "entity/bill/bill_type.h"
#include "entity/report/goods_stock_distribute_entity.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_model.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

// ---- FormGoodsItem ----------------------------------------------------------------------

SkuIdMap FormGoodsItem::idMap() const
{
    return {{SkuKey::spec, specId.value_or(0)}, {SkuKey::size, sizeId.value_or(0)}, {SkuKey::colour, colorId.value_or(0)}};
}

SkuNameMap FormGoodsItem::nameMap() const
{
    return {{SkuKey::spec, specName}, {SkuKey::size, sizeName}, {SkuKey::colour, colorName}};
}

FormGoodsItem FormGoodsItem::clone(const std::optional<Entry> &spec, const std::optional<Entry> &color,
                                   const std::optional<Entry> &size) const
{
    FormGoodsItem out;
    out.specId = specId;
    out.specName = specName;
    out.colorId = colorId;
    out.colorName = colorName;
    out.sizeId = sizeId;
    out.sizeName = sizeName;
    if (spec) {
        out.specId = spec->id;
        out.specName = spec->name;
    }
    if (color) {
        out.colorId = color->id;
        out.colorName = color->name;
    }
    if (size) {
        out.sizeId = size->id;
        out.sizeName = size->name;
    }
    return out;
}

void FormGoodsItem::nullId()
{
    for (std::optional<qint64> *id : {&specId, &colorId, &sizeId})
        if (id->has_value() && **id == 0)
            id->reset();
}

std::optional<qint64> &FormGoodsItem::idOf(int dimension)
{
    return dimension == SkuKey::spec ? specId : dimension == SkuKey::size ? sizeId : colorId;
}

QString &FormGoodsItem::nameOf(int dimension)
{
    return dimension == SkuKey::spec ? specName : dimension == SkuKey::size ? sizeName : colorName;
}

// ---- MultiSku ---------------------------------------------------------------------------

bool MultiSku::equalId(qint64 spec, std::optional<qint64> color, std::optional<qint64> size) const
{
    if (specId != spec)
        return false;
    if (color && colorId != *color)
        return false;
    if (size && sizeId != *size)
        return false;
    return true;
}

PickerWarehouse pickerWarehouse(const CartGoods *goods, const BM *bm)
{
    if (goods && goods->whseId)
        return {goods->whseId, goods->whseName};
    if (bm && bm->warehouse.id)
        return {bm->warehouse.id, bm->warehouse.name};
    return {};
}

// ---- the goods stock bar ----------------------------------------------------------------

std::optional<qint64> stockBarSpecId(const CartGoods &line, const GoodsSku *sku)
{
    if (line.unitType == 3)
        return line.defaultSpecId;
    if (sku)
        return sku->specId();
    return std::nullopt;
}

QList<StockBarEntry> stockBarEntries(const CartGoods &line, const GoodsSku *sku, BillType billTypeId,
                                     const QList<GoodsStockDistributeData> &stock)
{
    const bool order = isOrderBill(billTypeId);
    const bool perPackage = sku && line.unitType == 3 && sku->unitRate != 0;
    const QString unit = sku ? sku->nameMap.value(SkuKey::spec) : line.unitName;
    QList<StockBarEntry> out;
    out.reserve(stock.size());
    for (const GoodsStockDistributeData &row : stock) {
        Decimal qty = billmath::dec(row.qty);
        if (order)
            qty += billmath::dec(row.orderQty);
        if (perPackage)
            qty = billmath::quotient(qty, billmath::dec(sku->unitRate), cartmath::qtyPlaces());
        StockBarEntry entry;
        entry.whseId = row.whseId.value_or(0);
        entry.whseName = row.whseName.value_or(QString());
        entry.qty = qty.toDouble();
        entry.text = entry.whseName + QStringLiteral("：") + roundToQty(entry.qty) + QLatin1Char(' ') + unit;
        out.append(entry);
    }
    return out;
}

QString stockBarTitle(const CartGoods &line)
{
    return QStringLiteral("┋") + line.code + QStringLiteral("┋ ") + line.name;
}

QString stockBarShelfLife(const CartGoods &line)
{
    if (!line.expState)
        return {};
    return QStringLiteral("（") + tt(QStringLiteral("保质期")) + QStringLiteral("：┋") + QString::number(line.expDays) +
           QStringLiteral("┋ ") + tt(QStringLiteral("天")) + QStringLiteral("）");
}

// ---- the batch picker -------------------------------------------------------------------

BillGoodsItem batchPickerItem(const StockGoodsBatchData &batch, const GoodsSku &sku, qint64 expDays,
                              const std::optional<QString> &format, qint64 whseId, const QString &whseName)
{
    const QString firmFmt = firmFormat().dateFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd") : firmFormat().dateFormat;
    const QString readFmt = format.value_or(firmFmt);
    const QString writeFmt = format.value_or(firmFmt);
    std::optional<QDateTime> prod = readBatchDate(batch.prodDate, readFmt);
    if (!prod && format)
        prod = readBatchDate(batch.prodDate, firmFmt);
    std::optional<QDateTime> expiry;
    if (prod)
        expiry = prod->addMSecs(expDays * 24 * 3600 * 1000LL);

    BillGoodsItem item;
    item.idMap = sku.idMap;
    item.nameMap = sku.nameMap;
    item.unitRate = sku.unitRate;
    item.price = (billmath::dec(batch.price) * billmath::dec(sku.unitRate)).toDouble();
    item.prodDate = prod ? formatDate(*prod, writeFmt) : QString();
    item.batchCode = batch.code;
    item.expDate = expiry ? formatDate(*expiry, writeFmt) : QString();
    const Decimal stock = billmath::dec(batch.qty.value_or(0));
    item.stockQty = sku.unitRate == 0 ? stock.toDouble()
                                      : billmath::quotient(stock, billmath::dec(sku.unitRate), cartmath::qtyPlaces()).toDouble();
    item.whseId = whseId;
    item.whseName = whseName;
    item.isExpire = expiry && TimeUtils::now() > *expiry;
    return item;
}

BatchPickerModel::BatchPickerModel(CartGoods *goods, GoodsSku *sku, BM *bm, std::optional<QString> format)
    : m_goods(goods), m_bm(bm), m_format(std::move(format))
{
    if (sku)
        m_sku = sku->weak_from_this();
}

GoodsSku *BatchPickerModel::sku() const { return m_sku.lock().get(); }

bool BatchPickerModel::showBatch() const { return m_goods && m_goods->batchState; }
bool BatchPickerModel::showExpiry() const { return m_goods && m_goods->expState; }

const BillGoodsItem *BatchPickerModel::currentItem() const
{
    return m_current >= 0 && m_current < m_rows.size() ? &m_rows.at(m_current) : nullptr;
}

void BatchPickerModel::setCurrent(int index)
{
    if (index >= 0 && index < m_rows.size())
        m_current = index;
}

void BatchPickerModel::moveDown()
{
    if (m_current >= 0 && m_current < m_rows.size() - 1)
        ++m_current;
}

void BatchPickerModel::moveUp()
{
    if (m_current > 0)
        --m_current;
}

QCoro::Task<void> BatchPickerModel::initList()
{
    const PickerWarehouse start = pickerWarehouse(m_goods, m_bm);
    m_whseId = start.id;
    m_whseName = start.name;
    co_await loadRows();
}

QCoro::Task<void> BatchPickerModel::switchWarehouse(qint64 whseId, QString whseName)
{
    if (m_whseId == whseId)
        co_return;
    m_whseId = whseId;
    m_whseName = whseName;
    co_await loadRows();
}

QCoro::Task<void> BatchPickerModel::loadRows()
{
    // Rows of another warehouse must not stay current while the new ones load.
    m_rows.clear();
    m_current = -1;
    QPointer<CartGoods> goods = m_goods;
    const std::shared_ptr<GoodsSku> skuNow = m_sku.lock();
    if (!goods || !skuNow || !m_whseId)
        co_return;
    const SkuIdMap idMap = skuNow->idMap;
    const qint64 whse = *m_whseId;
    co_await goods->fillStockBatchList(idMap, whse);
    const std::shared_ptr<GoodsSku> skuAfter = m_sku.lock();
    // A later switch owns the rows now.
    if (!goods || !skuAfter || m_whseId != whse)
        co_return;
    QList<BillGoodsItem> rows;
    rows.reserve(goods->stockBatchList.size());
    for (const StockGoodsBatchData &batch : std::as_const(goods->stockBatchList))
        rows.append(batchPickerItem(batch, *skuAfter, goods->expDays, m_format, whse, m_whseName));
    m_rows = rows;
    m_current = m_rows.isEmpty() ? -1 : 0;
}
