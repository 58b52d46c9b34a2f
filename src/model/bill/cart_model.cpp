#include "model/bill/bill_math.h"
#include "model/bill/cart_model.h"

#include "entity/bill/bt.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/toast.h"

namespace cartmath {
std::optional<int> qtyPlaces() { return firmFormat().decimalQty; }
std::optional<int> pricePlaces() { return firmFormat().decimalPrice; }
std::optional<int> totalPlaces() { return firmFormat().decimalTotal; }
std::optional<int> discountPlaces() { return firmFormat().decimalDiscount; }
} // namespace cartmath

namespace {
using billmath::dec;
using billmath::stored;
} // namespace

SkuIdMap &expandSkuMap(SkuIdMap &map)
{
    for (int key : {SkuKey::spec, SkuKey::colour, SkuKey::size})
        if (!map.contains(key))
            map.insert(key, 0);
    return map;
}

SkuIdMap expandedSkuMap(SkuIdMap map)
{
    expandSkuMap(map);
    return map;
}

// ---- GoodsSku ---------------------------------------------------------------------------

GoodsSku::GoodsSku(CartGoods *goods_, std::optional<qint64> detailId) : goods(goods_)
{
    autoId = detailId ? *detailId : goods->nextSkuId();
}

void GoodsSku::setQty(double qty)
{
    m_qty = qty;
    if (goods->billTypeId() == BillType::Stocktake)
        diffQty = stored(dec(qty) - dec(stockQty), cartmath::qtyPlaces());
}

void GoodsSku::setDualQty(double qty)
{
    m_dualQty = qty;
    if (goods->billTypeId() == BillType::Stocktake)
        diffDualQty = stored(dec(qty) - dec(stockDualQty), cartmath::qtyPlaces());
}

void GoodsSku::setDiscount(double rate)
{
    if (m_cartState == CartState::normal)
        m_discount = rate;
}

void GoodsSku::setCartState(qint64 state)
{
    if (state == m_cartState)
        return;
    m_cartState = state;
    for (const auto &sku : std::as_const(goods->itemList))
        if (sku->cartState() != state)
            return;
    goods->setCartState(state);
}

std::optional<QColor> GoodsSku::stateColor(const QColor &primary) const
{
    switch (m_cartState) {
    case CartState::gift: return QColor::fromRgba(0xFF59B21E);
    case CartState::returned: return QColor::fromRgba(0xFFF13D92);
    default:
        if (goods->bill && goods->bill->status == 0)
            return primary;
        return std::nullopt;
    }
}


// ---- CartGoods --------------------------------------------------------------------------

CartGoods::CartGoods(BM *bill_, std::optional<qint64> billAutoId)
    : QObject(bill_), bill(bill_), goodsRecord(std::make_shared<BillGoodsData>())
{
    autoId = billAutoId ? *billAutoId : (bill ? bill->nextAutoId() : 0);
}

CartGoods::~CartGoods() = default;

BillType CartGoods::billTypeId() const { return bill ? bill->typeId : BillType::Opening; }

qint64 CartGoods::effectiveSpecCount() const { return std::max<qint64>(specCount, specList().size()); }
qint64 CartGoods::effectiveSizeCount() const { return std::max<qint64>(sizeCount, sizeList().size()); }
qint64 CartGoods::effectiveColorCount() const { return std::max<qint64>(colorCount, colorList().size()); }

GoodsSku *CartGoods::findSku(SkuIdMap idMap) const
{
    expandSkuMap(idMap);
    for (const auto &sku : itemList)
        if (sku->idMap == idMap && sku->cartState() == m_cartState)
            return sku.get();
    return nullptr;
}

GoodsSku *CartGoods::findAddSku(const SkuIdMap &idMap, const SkuNameMap &nameMap)
{
    if (GoodsSku *sku = findSku(idMap))
        return sku;
    return addSku(idMap, nameMap);
}

GoodsSku *CartGoods::addSku(const SkuIdMap &idMap, const SkuNameMap &nameMap)
{
    auto sku = std::make_shared<GoodsSku>(this);
    sku->idMap = idMap;
    sku->nameMap = nameMap;
    itemList.append(sku);
    const qint64 specId = idMap.value(SkuKey::spec);
    const auto &specs = specList();
    const auto spec = std::find_if(specs.begin(), specs.end(), [&](const BillGoodsDataSpec &s) { return s.id == specId; });
    if (spec == specs.end()) {
        Toast::show(tt(QStringLiteral("规格查找失败！")));
        return sku.get();
    }
    sku->price = stored(dec(spec->price), cartmath::pricePlaces());
    sku->cartPrice = sku->price;
    sku->setDiscount(spec->discount);
    sku->unitRate = spec->unitRate;
    sku->setCartState(m_cartState);
    sku->updateCostAndStockQty();
    return sku.get();
}

GoodsSku *CartGoods::findSkuFromId(qint64 colorId, qint64 sizeId, qint64 specId) const
{
    for (const auto &sku : itemList)
        if (sku->specId() == specId && sku->sizeId() == sizeId && sku->colorId() == colorId &&
            sku->cartState() == m_cartState)
            return sku.get();
    return nullptr;
}

GoodsSku *CartGoods::findSkuFromAutoId(qint64 skuAutoId) const
{
    for (const auto &sku : itemList)
        if (sku->autoId == skuAutoId)
            return sku.get();
    return nullptr;
}

std::shared_ptr<GoodsSku> CartGoods::skuPtr(const GoodsSku *sku) const
{
    for (const auto &p : itemList)
        if (p.get() == sku)
            return p;
    return nullptr;
}

void CartGoods::deleteSku(GoodsSku *sku)
{
    const auto keep = skuPtr(sku);
    if (!keep)
        return;
    keep->batchs.clear();
    keep->snList.clear();
    itemList.removeAll(keep);
    if (itemList.isEmpty() && bill && !inSheet)
        bill->deleteCartGoods(this);
}

void CartGoods::removeSku(GoodsSku *sku)
{
    if (const auto keep = skuPtr(sku))
        itemList.removeAll(keep);
}

void CartGoods::deleteSkuMap(const SkuIdMap &idMap)
{
    if (GoodsSku *sku = findSku(idMap))
        deleteSku(sku);
}

void CartGoods::setCartState(qint64 state)
{
    m_cartState = state;
    Q_EMIT changed();
}

bool CartGoods::hasCartState(qint64 state) const
{
    return std::any_of(itemList.begin(), itemList.end(), [state](const auto &s) { return s->cartState() == state; });
}

double CartGoods::stateQty(qint64 state) const
{
    Decimal sum;
    for (const auto &sku : itemList)
        if (sku->cartState() == state)
            sum += dec(sku->qty()) * dec(sku->unitRate);
    return sum.toDouble();
}

std::optional<QColor> CartGoods::stateColor(const QColor &primary) const
{
    switch (m_cartState) {
    case CartState::gift: return QColor::fromRgba(0xFF59B21E);
    case CartState::returned: return QColor::fromRgba(0xFFF13D92);
    default:
        if (bill && bill->status == 0)
            return primary;
        return std::nullopt;
    }
}

bool CartGoods::isDressGoods() const
{
    return Firm::data.tradeId.value_or(0) == 1 && effectiveSpecCount() == 1 && effectiveColorCount() > 0 &&
           effectiveSizeCount() > 0 && !batchState && !expState && !snState;
}

bool CartGoods::isMultiSpec() const
{
    if (unitType == 2 || unitType == 3 || effectiveColorCount() >= 1 || effectiveSizeCount() >= 1 || batchState ||
        expState)
        return true;
    return snState;
}

bool CartGoods::needSelectSku(BillType billTypeId, bool expandSide) const
{
    if (isMultiSpec() || unitType == 1)
        return true;
    if (!batchState && !expState)
        return false;
    if (BT::inStockType(billTypeId, expandSide))
        return true;
    return isOutgoingGoods(billTypeId) && batchGoodsFlow() == 1;
}

QString CartGoods::getSkuTypeName(int dimension)
{
    if (!Firm::config)
        return {};
    switch (dimension) {
    case SkuKey::spec: return Firm::config->specTypeName.value_or(QString());
    case SkuKey::size: return Firm::config->sizeTypeName.value_or(QString());
    case SkuKey::colour: return Firm::config->colorTypeName.value_or(QString());
    default: return {};
    }
}

#include "moc_cart_model.cpp"
