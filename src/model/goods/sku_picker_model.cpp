#include "model/goods/sku_picker_model.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/picked_row_read.h"
#include "model/stock/sku_sheet_stock.h"
#include "util/pub_function.h"

#include <cmath>

namespace {
std::optional<qint64> skuPickerRowId(const nlohmann::ordered_json &row, const char *key)
{
    if (const std::optional<qint64> id = rowNumberId(row, key))
        return id;
    // An id kept as text reads as its number.
    if (row.is_object() && row.contains(key) && row[key].is_string())
        return QString::fromStdString(row[key].get<std::string>()).toLongLong();
    return std::nullopt;
}

bool skuPickerIdMatches(const std::optional<qint64> &wanted, const std::optional<qint64> &have)
{
    return !wanted || have.value_or(0) == *wanted;
}
} // namespace

SkuPickerModel::SkuPickerModel(CartGoods *goods, BM *bm, Json row, std::optional<int> selectType,
                               std::function<void(const FormGoodsItem &)> onSelected)
    : m_goods(goods), m_bm(bm), m_single(selectType), m_onSelected(std::move(onSelected))
{
    const skusheet::Warehouse start = skusheet::startWarehouse(goods, bm);
    m_whseId = start.id;
    m_whseName = start.name;
    if (m_single) {
        m_steps = {*m_single};
    } else if (goods) {
        if (goods->effectiveColorCount() > 0)
            m_steps << SkuKey::colour;
        if (goods->effectiveSizeCount() > 0)
            m_steps << SkuKey::size;
        if (goods->effectiveSpecCount() > 1 || goods->unitType != 0)
            m_steps << SkuKey::spec;
    }
    // A goods with nothing to choose still lists its spec.
    if (m_steps.isEmpty())
        m_steps << SkuKey::spec;
    m_selectType = m_steps.first();

    m_confirm.specId = skuPickerRowId(row, "spec_id");
    m_confirm.specName = rowText(row, "spec_name");
    m_confirm.colorId = skuPickerRowId(row, "color_id");
    m_confirm.colorName = rowText(row, "color_name");
    m_confirm.sizeId = skuPickerRowId(row, "size_id");
    m_confirm.sizeName = rowText(row, "size_name");
    m_confirm.nullId();
    if (goods && goods->effectiveSpecCount() == 1) {
        m_confirm.specId = goods->defaultSpecId;
        m_confirm.specName = goods->defaultSpecName;
    }
}

QCoro::Task<void> SkuPickerModel::loadData()
{
    QPointer<CartGoods> goods = m_goods;
    if (goods)
        co_await goods->loadAndFillInfo();
    co_await refreshStock();
}

QCoro::Task<void> SkuPickerModel::refreshStock()
{
    // Without a warehouse there is no stock to ask for: every row shows 0.
    std::optional<QList<GoodsStockDetailData>> stock = co_await skusheet::stock(m_work, m_goods, m_whseId);
    if (!stock)
        co_return;
    m_stock = std::move(*stock);
    buildSkuList();
    m_loaded = true;
}

QCoro::Task<void> SkuPickerModel::switchWarehouse(qint64 whseId, QString whseName)
{
    if (m_whseId == whseId)
        co_return;
    m_whseId = whseId;
    m_whseName = whseName;
    // Until the newest warehouse's stock is in, the rows are of another one.
    m_loaded = false;
    co_await refreshStock();
}

RetStockInfo SkuPickerModel::getSkuStock(std::optional<qint64> specId, std::optional<qint64> colorId,
                                         std::optional<qint64> sizeId) const
{
    Decimal qty, dual, order;
    std::optional<double> cost;
    for (const GoodsStockDetailData &row : m_stock) {
        if (!skuPickerIdMatches(specId, row.specId) || !skuPickerIdMatches(colorId, row.colorId) ||
            !skuPickerIdMatches(sizeId, row.sizeId))
            continue;
        qty += billmath::dec(row.qty);
        dual += billmath::dec(row.dualQty);
        order += billmath::dec(row.orderQty);
        if (!cost)
            cost = row.price;
    }
    RetStockInfo out;
    out.qty = qty.toDouble();
    out.dualQty = dual.toDouble();
    out.orderQty = order.toDouble();
    if (cost) {
        out.costPrice = *cost;
    } else if (m_goods && specId) {
        for (const BillGoodsDataSpec &spec : m_goods->specList())
            if (spec.id == *specId) {
                out.costPrice = spec.costPrice.value_or(0);
                break;
            }
    }
    return out;
}

void SkuPickerModel::buildSkuList()
{
    m_items.clear();
    m_select = -1;
    if (!m_goods) {
        m_showQty = false;
        return;
    }
    CartGoods &goods = *m_goods;
    QList<FormGoodsItem> rows;
    if (m_selectType == SkuKey::spec) {
        for (const BillGoodsDataSpec &spec : goods.specList()) {
            FormGoodsItem row = m_confirm.clone(FormGoodsItem::Entry{spec.id, spec.name});
            row.unitRate = spec.unitRate;
            rows << row;
        }
    } else if (m_selectType == SkuKey::colour) {
        for (const BillGoodsDataColor &c : goods.colorList())
            rows << m_confirm.clone(std::nullopt, FormGoodsItem::Entry{c.id, c.name});
    } else {
        for (const BillGoodsDataSize &s : goods.sizeList())
            rows << m_confirm.clone(std::nullopt, std::nullopt, FormGoodsItem::Entry{s.id, s.name});
    }
    for (FormGoodsItem &row : rows) {
        if (const GoodsSku *sku = goods.findSku(row.idMap()))
            row.qty = sku->qty();
        row.price = goods.getSpecPrice(row.specId.value_or(0), row.colorId, row.sizeId);
        RetStockInfo stock;
        if (m_selectType == SkuKey::spec && row.unitRate != 1) {
            // Packages are stocked in the base spec: shown per package.
            stock = getSkuStock(goods.defaultSpecId, row.colorId, row.sizeId);
            if (row.unitRate != 0) {
                const Decimal rate = billmath::dec(row.unitRate);
                stock.qty = billmath::quotient(billmath::dec(stock.qty), rate, cartmath::qtyPlaces()).toDouble();
                stock.orderQty = billmath::quotient(billmath::dec(stock.orderQty), rate, cartmath::qtyPlaces()).toDouble();
            }
        } else {
            stock = getSkuStock(row.specId, row.colorId, row.sizeId);
        }
        row.stockQty = stock.qty;
        row.stockDualQty = stock.dualQty;
        row.stockOrderQty = stock.orderQty;
        row.costPrice = stock.costPrice;
    }
    m_items = rows;
    if (!m_items.isEmpty())
        m_select = 0;
    m_showQty = isLastStep() && !m_single;
}

void SkuPickerModel::setSelectIndex(int index)
{
    if (index >= 0 && index < m_items.size())
        m_select = index;
}

void SkuPickerModel::addItemQty(int index, double delta)
{
    if (index < 0 || index >= m_items.size())
        return;
    addQtyTo(m_items[index], delta);
}

void SkuPickerModel::setItemQty(int index, double qty)
{
    if (index < 0 || index >= m_items.size())
        return;
    addQtyTo(m_items[index], billmath::diff(qty, m_items[index].qty));
}

void SkuPickerModel::addQtyTo(FormGoodsItem &item, double delta)
{
    if (!m_goods || !m_bm || m_bm->status != 0)
        return;
    const BillType type = m_bm->typeId;
    const double next = billmath::sum(item.qty, delta);
    if (next < 0 && type != BillType::OtherStockIn)
        return;
    item.qty = next;
    CartGoods &goods = *m_goods;
    if (type == BillType::Stocktake) {
        SkuIdMap idMap = item.idMap();
        SkuNameMap nameMap = item.nameMap();
        if (goods.unitType == 3) {
            idMap[SkuKey::spec] = goods.defaultSpecId;
            nameMap[SkuKey::spec] = goods.defaultSpecName;
        }
        GoodsSku *sku = goods.findAddSku(idMap, nameMap);
        sku->stockQty = item.stockQty;
        if (goods.unitType == 3) {
            sku->stockQty = goods.getGoodsSkuStock(idMap);
            Decimal base;
            for (const FormGoodsItem &row : std::as_const(m_items))
                base += billmath::dec(row.qty) * billmath::dec(row.unitRate);
            sku->setQty(billmath::qty(base));
        } else {
            sku->setQty(item.qty);
        }
        if (item.costPrice != 0)
            sku->billCostPrice = item.costPrice;
        return;
    }
    GoodsSku *sku = goods.findSku(item.idMap());
    if (item.qty == 0) {
        if (sku)
            goods.removeSku(sku);
        return;
    }
    if (!sku)
        sku = goods.addSku(item.idMap(), item.nameMap());
    sku->stockQty = item.stockQty;
    sku->setQty(item.qty);
    if (item.costPrice != 0)
        sku->billCostPrice = item.costPrice;
    if (isOrderBill(type))
        sku->stockQty = billmath::sum(sku->stockQty, item.stockOrderQty);
}

SkuPickerModel::Step SkuPickerModel::saveData(bool confirm, bool skip)
{
    const bool hasRow = m_select >= 0 && m_select < m_items.size();
    bool fromRow = false;
    if (m_selectType != SkuKey::spec && skip) {
        m_confirm.idOf(m_selectType) = 0;
        m_confirm.nameOf(m_selectType).clear();
    } else if (hasRow) {
        m_confirm = m_items.at(m_select);
        fromRow = true;
    }
    if (!isLastStep()) {
        m_selectType = m_steps.at(m_steps.indexOf(m_selectType) + 1);
        buildSkuList();
        return Step::moved;
    }
    if (!m_single && m_confirm.qty == 0 && confirm) {
        const double first = m_bm && m_bm->typeId == BillType::Stocktake ? 0 : 1;
        if (fromRow) {
            addQtyTo(m_items[m_select], first);
            m_confirm = m_items.at(m_select);
        } else {
            addQtyTo(m_confirm, first);
        }
    }
    if (m_goods && m_whseId) {
        m_goods->whseId = m_whseId;
        m_goods->whseName = m_whseName;
    }
    if (m_onSelected)
        m_onSelected(m_confirm);
    if (m_bm)
        m_bm->refreshTotal();
    return Step::closedTrue;
}

SkuPickerModel::Step SkuPickerModel::returnPrevSelectType()
{
    if (isFirstStep())
        return Step::closedFalse;
    m_confirm.idOf(m_selectType).reset();
    m_selectType = m_steps.at(m_steps.indexOf(m_selectType) - 1);
    buildSkuList();
    return Step::moved;
}

int SkuPickerModel::visibleRows(double windowHeight)
{
    return int(std::floor((windowHeight * 0.8 - 220) / 30));
}

int SkuPickerModel::keyDown(double windowHeight, bool scrolledToEnd)
{
    const int i = m_select;
    const int count = int(m_items.size());
    if (i < 0 || i >= count - 1)
        return 0;
    m_select = i + 1;
    return i > visibleRows(windowHeight) - 3 && !scrolledToEnd ? 30 : 0;
}

int SkuPickerModel::keyUp(double windowHeight, bool scrolledBelowTop)
{
    const int i = m_select;
    const int count = int(m_items.size());
    if (i <= 0 || i >= count)
        return 0;
    m_select = i - 1;
    return i < count - visibleRows(windowHeight) + 3 && scrolledBelowTop ? -30 : 0;
}

QString SkuPickerModel::rowName(const FormGoodsItem &item) const
{
    FormGoodsItem copy = item;
    if (m_selectType == SkuKey::spec && m_goods && m_goods->unitType == 3)
        return QStringLiteral("  ") + item.specName + QStringLiteral("（") + roundToTotal(item.unitRate) +
               QStringLiteral(":1）");
    return QStringLiteral("  ") + copy.nameOf(m_selectType);
}

bool SkuPickerModel::priceMasked() const
{
    return !Firm::data.viewCostPrice && m_bm && billTypeIn(m_bm->typeId, {BillType::Purchase, BillType::PurchaseReturn, BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::CostAdjust, BillType::Transfer, BillType::Production, BillType::PurchaseOrder, BillType::OtherStockIn});
}

BM *SkuPickerModel::bill() const { return m_bm; }
