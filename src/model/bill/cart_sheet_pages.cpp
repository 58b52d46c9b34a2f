// The normal cart and the colour and size cart.
#include "model/bill/bill_math.h"
#include "model/bill/cart_sheet_model.h"

#include "entity/bill/bt.h"
#include "model/bill/bill_model.h"
#include "util/decimal.h"

#include <QHash>
#include <cmath>

namespace {
using billmath::dec;
using billmath::sum;
BillType billType(const BM *bill) { return bill ? bill->typeId : BillType::Opening; }
// A typed count on an exchange-in SKU is stored negative, whatever sign was typed.
double typedTarget(double typed, qint64 cartState)
{
    return cartState == CartState::returned ? -std::abs(typed) : typed;
}
} // namespace

// ---- Normal cart ----------------------------------------------------------------------

CartNormalState::CartNormalState(CartGoods *line_, BM *bill_, bool expand_) : line(line_), bill(bill_), expand(expand_)
{
}

void CartNormalState::repriceRows()
{
    if (!line)
        return;
    const int k = key();
    for (VSelectItem &row : vList) {
        (*idMap)[k] = row.isDual() ? line->defaultSpecId : row.id;
        row.price = CartLineOps::getSpecPrice(*line, idMap->value(SkuKey::spec));
    }
}

void CartNormalState::step(int row, double delta)
{
    if (!line)
        return;
    addItemQty(row, delta);
    CartLineOps::notify(*line);
}

int CartNormalState::key() const { return skuKeyOf(itemType).value_or(SkuKey::spec); }

void CartNormalState::initList()
{
    vList.clear();
    const qint64 specs = line->effectiveSpecCount();
    const qint64 sizes = line->effectiveSizeCount();
    const qint64 colours = line->effectiveColorCount();
    const auto firstSpec = [&] {
        if (!line->specList().isEmpty()) {
            (*idMap)[SkuKey::spec] = line->specList().first().id.value_or(0);
            (*nameMap)[SkuKey::spec] = line->specList().first().name;
        }
    };
    if (specs > 1 || (sizes == 0 && colours == 0)) {
        itemType = GoodsItemType::SPEC;
        const BillType type = billType(bill);
        if (line->unitType == 1) {
            firstSpec();
            vList << VSelectItem{.id = line->defaultSpecId, .name = line->defaultSpecName};
            vList << VSelectItem{.id = 0, .name = line->dualName, .unitRate = 0};
        } else if (line->unitType == 3 && billTypeIn(type, {BillType::Stocktake, BillType::CostAdjust})) {
            vList << VSelectItem{.id = line->defaultSpecId, .name = line->defaultSpecName};
        } else {
            for (const auto &spec : line->specList())
                vList << VSelectItem{.id = spec.id.value_or(0), .name = spec.name, .unitRate = spec.unitRate};
        }
        if (!line->colorList().isEmpty()) {
            (*idMap)[SkuKey::colour] = line->colorList().first().id.value_or(0);
            (*nameMap)[SkuKey::colour] = line->colorList().first().name;
        }
        if (!line->sizeList().isEmpty()) {
            (*idMap)[SkuKey::size] = line->sizeList().first().id.value_or(0);
            (*nameMap)[SkuKey::size] = line->sizeList().first().name;
        }
    } else if (sizes == 0) {
        itemType = GoodsItemType::COLOR;
        firstSpec();
        for (const auto &c : line->colorList())
            vList << VSelectItem{.id = c.id.value_or(0), .name = c.name};
    } else {
        itemType = GoodsItemType::SIZE;
        firstSpec();
        if (!line->colorList().isEmpty()) {
            (*idMap)[SkuKey::colour] = line->colorList().first().id.value_or(0);
            (*nameMap)[SkuKey::colour] = line->colorList().first().name;
        }
        for (const auto &s : line->sizeList())
            vList << VSelectItem{.id = s.id.value_or(0), .name = s.name};
    }
    line->itemType = itemType;
}

void CartNormalState::refreshVList()
{
    const int k = key();
    for (auto &row : vList) {
        (*idMap)[k] = row.isDual() ? line->defaultSpecId : row.id;
        expandSkuMap(*idMap);
        GoodsSku *sku = line->findSku(*idMap);
        if (!sku) {
            row.qty = 0;
            row.diffQty = 0;
            row.snList.clear();
            row.inCart = false;
            row.price = CartLineOps::getSpecPrice(*line, idMap->value(SkuKey::spec), idMap->value(SkuKey::colour),
                                                  idMap->value(SkuKey::size));
        } else {
            row.qty = row.isDual() ? sku->dualQty() : sku->qty();
            row.price = sku->cartPrice;
            row.snList = sku->snList;
            row.diffQty = row.isDual() ? sku->diffDualQty : sku->diffQty;
            row.inCart = true;
        }
        row.stockQty = row.isDual() ? line->getGoodsSkuDualStock(*idMap) : line->getGoodsSkuStock(*idMap);
    }
}

void CartNormalState::takeHeadMaps(CartSkuHeadState::IdMapPtr ids, CartSkuHeadState::NameMapPtr names)
{
    idMap = std::move(ids);
    nameMap = std::move(names);
}

SkuIdMap CartNormalState::rowIdMap(int row)
{
    const VSelectItem &item = vList.at(row);
    (*idMap)[key()] = item.isDual() ? line->defaultSpecId : item.id;
    return expandedSkuMap(*idMap);
}

void CartNormalState::addItemQty(int rowIndex, double delta)
{
    if (!line)
        return;
    if (rowIndex < 0 || rowIndex >= vList.size())
        return;
    VSelectItem &row = vList[rowIndex];
    const int k = key();
    (*idMap)[k] = row.isDual() ? line->defaultSpecId : row.id;
    if (!row.isDual())
        (*nameMap)[k] = row.name;
    expandSkuMap(*idMap);
    GoodsSku *sku = line->findAddSku(*idMap, *nameMap);
    const bool returned = sku->cartState() == CartState::returned;
    const auto next = [&](double qty) { return returned ? (dec(qty) - dec(delta)).toDouble() : sum(qty, delta); };
    if (row.isDual()) {
        sku->setDualQty(next(sku->dualQty()));
        row.qty = sku->dualQty();
        return;
    }
    sku->setQty(next(sku->qty()));
    sku->cartPrice = row.price;
    row.qty = sku->qty();
    row.diffQty = sku->diffQty;
    row.inCart = true;
    sku->snList = row.snList;
    if (sku->qty() == 0 && billType(bill) != BillType::Stocktake) {
        line->deleteSkuMap(*idMap);
        row.inCart = false;
    }
}

void CartNormalState::delItemQty(int rowIndex)
{
    if (!line)
        return;
    if (rowIndex < 0 || rowIndex >= vList.size())
        return;
    VSelectItem &row = vList[rowIndex];
    (*idMap)[key()] = row.id;
    row.qty = 0;
    row.inCart = false;
    line->deleteSkuMap(expandedSkuMap(*idMap));
}

void CartNormalState::addMultiItemQty(double delta)
{
    if (!line)
        return;
    for (int i = 0; i < vList.size(); ++i)
        if (sum(vList.at(i).qty, delta) >= 0)
            addItemQty(i, delta);
    CartLineOps::notify(*line);
}

void CartNormalState::updateMultiItemQty(double qty)
{
    if (!line)
        return;
    for (int i = 0; i < vList.size(); ++i)
        addItemQty(i, (dec(qty) - dec(vList.at(i).qty)).toDouble());
    CartLineOps::notify(*line);
}

void CartNormalState::delMultiItemQty()
{
    if (!line)
        return;
    for (int i = 0; i < vList.size(); ++i)
        delItemQty(i);
    CartLineOps::notify(*line);
}

void CartNormalState::typeItemQty(int rowIndex, const QString &text)
{
    if (!line)
        return;
    if (rowIndex < 0 || rowIndex >= vList.size())
        return;
    const VSelectItem row = vList.at(rowIndex);
    const std::optional<double> read = CartSheet::typedNumber(text);
    if (!read)
        return;
    const double typed = *read;
    const bool stocktake = billType(bill) == BillType::Stocktake;
    const bool set = stocktake ? !text.trimmed().isEmpty() : typed != 0;
    if (row.isDual()) {
        // The secondary unit has no SKU of its own: a 0 or a cleared text sets it to 0.
        SkuIdMap ids = rowIdMap(rowIndex);
        GoodsSku *sku = line->findSku(ids);
        if (!set && !sku)
            return;
        const double target = set ? typedTarget(typed, line->cartState()) : 0.0;
        const double current = sku ? sku->dualQty() : 0.0;
        const bool returned = line->cartState() == CartState::returned;
        addItemQty(rowIndex, returned ? (dec(current) - dec(target)).toDouble() : (dec(target) - dec(current)).toDouble());
    } else if (set) {
        const double target = typedTarget(typed, line->cartState());
        const bool returned = line->cartState() == CartState::returned;
        addItemQty(rowIndex,
                   returned ? (dec(row.qty) - dec(target)).toDouble() : (dec(target) - dec(row.qty)).toDouble());
    } else {
        delItemQty(rowIndex);
    }
    CartLineOps::notify(*line);
}

void CartNormalState::typeMultiQty(const QString &text)
{
    if (!line)
        return;
    const std::optional<double> read = CartSheet::typedNumber(text);
    if (!read)
        return;
    const double typed = *read;
    const bool set = billType(bill) == BillType::Stocktake ? !text.trimmed().isEmpty() : typed != 0;
    if (set && typed >= 0)
        updateMultiItemQty(typed);
    else if (!set)
        delMultiItemQty();
}

bool CartNormalState::snCheckStock() const
{
    const BillType type = billType(bill);
    if (BT::inStockType(type, expand))
        return false;
    return !(type == BillType::Sale && line->cartState() == CartState::returned);
}

void CartNormalState::finishSnEntry(int rowIndex, const QStringList &snList)
{
    if (!line)
        return;
    if (rowIndex < 0 || rowIndex >= vList.size())
        return;
    VSelectItem &row = vList[rowIndex];
    row.snList = snList;
    const double count = double(snList.size());
    const bool returned = line->cartState() == CartState::returned;
    const double target = returned ? -count : count;
    addItemQty(rowIndex, returned ? (dec(row.qty) - dec(target)).toDouble() : (dec(target) - dec(row.qty)).toDouble());
    CartLineOps::refreshTotal(*line);
    if (bill)
        bill->refreshTotal();
    Q_EMIT line->changed();
}

void CartNormalState::setRowPrice(int rowIndex, double price)
{
    if (!line)
        return;
    if (rowIndex < 0 || rowIndex >= vList.size())
        return;
    VSelectItem &row = vList[rowIndex];
    row.price = price;
    (*idMap)[key()] = row.id;
    CartLineOps::updateGoodsCartPrice(*line, idMap->value(SkuKey::spec), price, idMap->value(SkuKey::colour),
                                      idMap->value(SkuKey::size));
    CartLineOps::notify(*line);
}

// ---- Colour and size cart -------------------------------------------------------------

CartDressState::CartDressState(CartGoods *line_, BM *bill_) : line(line_), bill(bill_) {}

void CartDressState::initData()
{
    specs.clear();
    for (const auto &spec : line->specList())
        specs << DressSpecItem{spec.id.value_or(0), spec.name};
    selectSpec = 0;
    idMap = {{SkuKey::spec, specs.isEmpty() ? 0 : specs.first().id}, {SkuKey::size, 0}, {SkuKey::colour, 0}};
    nameMap = {{SkuKey::spec, specs.isEmpty() ? QString() : specs.first().name}, {SkuKey::size, {}}, {SkuKey::colour, {}}};
    line->itemType = GoodsItemType::COLOR;
    const bool opened = line->colorList().size() < 5 || line->sizeList().size() < 3;
    colors.clear();
    for (const auto &c : line->colorList()) {
        VColorItem item{.id = c.id.value_or(0), .name = c.name, .opened = opened};
        for (const auto &s : line->sizeList())
            item.sizes << DressSizeItem{.id = s.id.value_or(0), .name = s.name, .qty = 0.0};
        colors << item;
    }
    openedHeight = int(line->sizeList().size()) * 50 + 10;
}

namespace {
// SKUs and stock rows of one spec by colour and size, built once per redraw.
quint64 pairKey(qint64 colour, qint64 size) { return (quint64(colour) << 32) ^ quint64(size); }
} // namespace

void CartDressState::refreshListData()
{
    const qint64 specId = idMap.value(SkuKey::spec);
    QHash<quint64, const GoodsSku *> skus;
    for (const auto &sku : std::as_const(line->itemList))
        if (sku->specId() == specId && sku->cartState() == line->cartState())
            skus.insert(pairKey(sku->colorId(), sku->sizeId()), sku.get());
    QHash<quint64, double> stock;
    for (const auto &row : line->stockList())
        if (row.specId.value_or(0) == specId) {
            const quint64 k = pairKey(row.colorId.value_or(0), row.sizeId.value_or(0));
            if (!stock.contains(k))
                stock.insert(k, row.qty);
        }
    for (auto &colour : colors) {
        Decimal qty, stockSum;
        for (auto &size : colour.sizes) {
            const quint64 k = pairKey(colour.id, size.id);
            size.stockQty = stock.value(k, 0.0);
            if (const GoodsSku *sku = skus.value(k, nullptr)) {
                size.qty = sku->qty();
                size.diffQty = (dec(sku->qty()) - dec(size.stockQty)).toDouble();
            } else {
                size.qty.reset();
                size.diffQty.reset();
            }
            stockSum += dec(size.stockQty);
            qty += dec(size.qty.value_or(0));
        }
        colour.qty = qty.toDouble();
        colour.stockQty = stockSum.toDouble();
        colour.average = colour.sizes.isEmpty() ? 0 : std::round(colour.qty / double(colour.sizes.size()));
    }
    for (auto &spec : specs)
        spec.qty = getHListQty(spec.id);
}

double CartDressState::getHListQty(qint64 specId) const
{
    Decimal total;
    for (const auto &sku : line->itemList)
        if (sku->specId() == specId && sku->cartState() == line->cartState())
            total += dec(sku->qty());
    return total.toDouble();
}

void CartDressState::chooseSpec(int index)
{
    if (!line)
        return;
    if (index < 0 || index >= specs.size())
        return;
    selectSpec = index;
    idMap = {{SkuKey::spec, specs.at(index).id}, {SkuKey::size, 0}, {SkuKey::colour, 0}};
    nameMap = {{SkuKey::spec, specs.at(index).name}, {SkuKey::size, {}}, {SkuKey::colour, {}}};
    refreshListData();
}

void CartDressState::updateSizeQty(int colorIndex, int sizeIndex, double delta, bool notify)
{
    if (!line)
        return;
    if (colorIndex < 0 || colorIndex >= colors.size())
        return;
    VColorItem &colour = colors[colorIndex];
    if (sizeIndex < 0 || sizeIndex >= colour.sizes.size())
        return;
    DressSizeItem &size = colour.sizes[sizeIndex];
    idMap[SkuKey::colour] = colour.id;
    nameMap[SkuKey::colour] = colour.name;
    idMap[SkuKey::size] = size.id;
    nameMap[SkuKey::size] = size.name;
    GoodsSku *sku = line->findAddSku(idMap, nameMap);
    if (line->cartState() == CartState::gift)
        sku->cartPrice = 0;
    if (sku->cartState() != CartState::returned) {
        const double next = sum(sku->qty(), delta);
        if (next >= 0)
            sku->setQty(next);
    } else {
        const double next = (dec(sku->qty()) - dec(delta)).toDouble();
        if (next <= 0)
            sku->setQty(next);
    }
    size.qty = sku->qty();
    size.diffQty = sku->diffQty;
    Decimal total;
    for (const auto &s : colour.sizes)
        total += dec(s.qty.value_or(0));
    colour.qty = total.toDouble();
    if (sku->qty() == 0 && !(bill && bill->typeId == BillType::Stocktake)) {
        line->deleteSkuMap(idMap);
        size.qty.reset();
        size.diffQty.reset();
    }
    if (notify)
        CartLineOps::notify(*line);
}

void CartDressState::updateColorQty(int colorIndex, double delta)
{
    if (!line)
        return;
    if (colorIndex < 0 || colorIndex >= colors.size())
        return;
    idMap[SkuKey::colour] = colors.at(colorIndex).id;
    nameMap[SkuKey::colour] = colors.at(colorIndex).name;
    for (int s = 0; s < colors.at(colorIndex).sizes.size(); ++s)
        updateSizeQty(colorIndex, s, delta, false);
    CartLineOps::notify(*line);
}

void CartDressState::colorPlus(int colorIndex)
{
    if (!line)
        return;
    if (colorIndex < 0 || colorIndex >= colors.size())
        return;
    if (!colors.at(colorIndex).opened) {
        colors[colorIndex].opened = true;
        Q_EMIT line->changed();
        return;
    }
    updateColorQty(colorIndex, 1);
}

void CartDressState::typeSizeQty(int colorIndex, int sizeIndex, const QString &text)
{
    if (!line)
        return;
    if (colorIndex < 0 || colorIndex >= colors.size() || sizeIndex < 0 ||
        sizeIndex >= colors.at(colorIndex).sizes.size())
        return;
    const std::optional<double> typed = CartSheet::typedNumber(text);
    if (!typed)
        return;
    const double current = colors.at(colorIndex).sizes.at(sizeIndex).qty.value_or(0);
    const double target = typedTarget(*typed, line->cartState());
    const bool returned = line->cartState() == CartState::returned;
    updateSizeQty(colorIndex, sizeIndex,
                  returned ? (dec(current) - dec(target)).toDouble() : (dec(target) - dec(current)).toDouble());
}

void CartDressState::typeColorQty(int colorIndex, const QString &text)
{
    if (!line)
        return;
    if (colorIndex < 0 || colorIndex >= colors.size())
        return;
    const std::optional<double> typed = CartSheet::typedNumber(text);
    if (!typed)
        return;
    const double average = colors.at(colorIndex).average;
    const double target = typedTarget(*typed, line->cartState());
    const bool returned = line->cartState() == CartState::returned;
    updateColorQty(colorIndex, returned ? (dec(average) - dec(target)).toDouble() : (dec(target) - dec(average)).toDouble());
}

void CartDressState::toggleOpened(int colorIndex)
{
    if (!line)
        return;
    if (colorIndex >= 0 && colorIndex < colors.size())
        colors[colorIndex].opened = !colors.at(colorIndex).opened;
}

void CartDressState::longPressColor(int colorIndex)
{
    if (!line)
        return;
    if (colorIndex < 0 || colorIndex >= colors.size())
        return;
    const bool open = !colors.at(colorIndex).opened;
    for (auto &c : colors)
        c.opened = open;
    Q_EMIT line->changed();
}
