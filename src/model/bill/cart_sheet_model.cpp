#include "model/bill/bill_math.h"
#include "model/bill/cart_sheet_model.h"

#include "entity/bill/bt.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "util/audio_util.h"
#include "util/decimal.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
using billmath::dec;
} // namespace

std::optional<int> skuKeyOf(GoodsItemType type)
{
    switch (type) {
    case GoodsItemType::SPEC: return SkuKey::spec;
    case GoodsItemType::SIZE: return SkuKey::size;
    case GoodsItemType::COLOR: return SkuKey::colour;
    case GoodsItemType::BATCH: return std::nullopt;
    }
    return std::nullopt;
}

// ---- the sheet's rules ----------------------------------------------------------------

namespace CartSheet {

CartPageKind goCartGoodsPage(const CartGoods &line, BillType billType, bool expand)
{
    if (Firm::data.tradeId.value_or(0) == 1 && isGoodsBill(billType) && line.effectiveColorCount() > 0 &&
        line.effectiveSizeCount() > 0)
        return CartPageKind::Dress;
    if ((line.batchState || line.expState) && !isOrderBill(billType)) {
        if (billType == BillType::Stocktake)
            return CartPageKind::BatchIn;
        if (billType == BillType::Production)
            return expand ? CartPageKind::BatchIn : CartPageKind::BatchOut;
        if (isOutgoingGoods(billType))
            return CartPageKind::BatchOut;
        return CartPageKind::BatchIn;
    }
    return CartPageKind::Normal;
}

bool maskPrice(BillType billType)
{
    return billTypeIn(billType, {BillType::Purchase, BillType::PurchaseReturn, BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::CostAdjust, BillType::Transfer, BillType::Production, BillType::PurchaseOrder, BillType::OtherStockIn}) && !Firm::data.viewCostPrice.value_or(false);
}

DiscountEntry discountEntry(BillType billType)
{
    if (billTypeIn(billType, {BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::OtherStockIn}))
        return DiscountEntry::Ignored;
    if (billType == BillType::Sale && !Firm::data.modifySalePrice.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限修改单价折扣！")));
        return DiscountEntry::Refused;
    }
    return DiscountEntry::Ask;
}

void applyDiscount(CartGoods &line, const QString &text)
{
    CartLineOps::setGoodsDiscount(line, text);
    CartLineOps::notify(line);
}

QString discountText(const CartGoods &line)
{
    if (line.discount == 1)
        return tt(QStringLiteral("无"));
    return QStringLiteral("┋") + roundToDiscount(line.discount) + QStringLiteral("┋");
}

QString priceText(const CartGoods &line, BillType billType)
{
    if (maskPrice(billType))
        return QStringLiteral("***");
    // The lowest and highest price of the line's specifications.
    QList<double> prices;
    for (const auto &spec : line.specList())
        prices << CartLineOps::getSpecPrice(line, spec.id.value_or(0));
    if (prices.isEmpty())
        return line.qty == 0 ? QString() : roundToPrice(line.cartTotal / line.qty);
    const auto [lo, hi] = std::minmax_element(prices.begin(), prices.end());
    if (*lo == *hi)
        return roundToPrice(*lo);
    return roundToPrice(*lo) + QStringLiteral("~") + roundToPrice(*hi);
}

QString amountText(const CartGoods &line, BillType billType)
{
    if (maskPrice(billType))
        return QStringLiteral("***");
    return roundToTotal(line.cartTotal, {.def = QStringLiteral("0")});
}

void setComment(CartGoods &line, const QString &text)
{
    line.comment = text;
    line.setCartState(line.cartState());
}

std::optional<double> typedNumber(const QString &text)
{
    // Never 0 for a typo: that would empty the row or the batch it was typed into.
    const std::optional<double> value = TypedNumber::read(text, true);
    if (!value)
        Toast::show(tt(QStringLiteral("请输入正确的数值")));
    return value;
}

} // namespace CartSheet

// ---- the line's price and total operations used here ------------------------------------

namespace CartLineOps {

namespace {
std::optional<qint64> anyIfZero(qint64 id) { return id == 0 ? std::nullopt : std::optional<qint64>(id); }
} // namespace

void refreshTotal(CartGoods &line) { line.refreshTotal(); }

double getSpecPrice(const CartGoods &line, qint64 specId, qint64 colorId, qint64 sizeId)
{
    return line.getSpecPrice(specId, anyIfZero(colorId), anyIfZero(sizeId));
}

void updateGoodsCartPrice(CartGoods &line, qint64 specId, double price, qint64 colorId, qint64 sizeId)
{
    line.updateGoodsCartPrice(specId, price, anyIfZero(colorId), anyIfZero(sizeId));
}

void setGoodsDiscount(CartGoods &line, const QString &text) { line.setGoodsDiscount(text); }

void notify(CartGoods &line)
{
    refreshTotal(line);
    Q_EMIT line.changed();
}

} // namespace CartLineOps

// ---- SKU chooser head -----------------------------------------------------------------

CartSkuHeadState::CartSkuHeadState(CartGoods *line_, GoodsItemType rowKind_, BM *bill_)
    : line(line_), rowKind(rowKind_), bill(bill_)
{
}

void CartSkuHeadState::initHList()
{
    hList.clear();
    const BillType type = bill ? bill->typeId : BillType::Opening;
    if (line->effectiveSpecCount() > 0) {
        QList<HSelectItem> chips;
        if (type == BillType::Stocktake && line->unitType == 3) {
            (*selectIdMap)[SkuKey::spec] = line->defaultSpecId;
            (*selectNameMap)[SkuKey::spec] = line->defaultSpecName;
            chips << HSelectItem{line->defaultSpecId, line->defaultSpecName};
        } else if (!line->specList().isEmpty()) {
            // A record that did not load has counts but no list: nothing to choose from.
            (*selectIdMap)[SkuKey::spec] = line->specList().first().id.value_or(0);
            (*selectNameMap)[SkuKey::spec] = line->specList().first().name;
            for (const auto &spec : line->specList())
                chips << HSelectItem{spec.id.value_or(0), spec.name};
        }
        hList.append({SkuKey::spec, chips});
    }
    if (!line->colorList().isEmpty()) {
        (*selectIdMap)[SkuKey::colour] = line->colorList().first().id.value_or(0);
        (*selectNameMap)[SkuKey::colour] = line->colorList().first().name;
        QList<HSelectItem> chips;
        for (const auto &c : line->colorList())
            chips << HSelectItem{c.id.value_or(0), c.name};
        hList.append({SkuKey::colour, chips});
    }
    if (!line->sizeList().isEmpty()) {
        (*selectIdMap)[SkuKey::size] = line->sizeList().first().id.value_or(0);
        (*selectNameMap)[SkuKey::size] = line->sizeList().first().name;
        QList<HSelectItem> chips;
        for (const auto &s : line->sizeList())
            chips << HSelectItem{s.id.value_or(0), s.name};
        hList.append({SkuKey::size, chips});
    }
}

double CartSkuHeadState::getHListQty(const SkuIdMap &partial) const
{
    Decimal sum;
    for (const auto &sku : line->itemList) {
        if (sku->cartState() != line->cartState())
            continue;
        bool match = true;
        for (auto it = partial.begin(); it != partial.end() && match; ++it)
            match = sku->idMap.value(it.key()) == it.value();
        if (match)
            sum += dec(sku->qty());
    }
    return sum.toDouble();
}

void CartSkuHeadState::refreshBadges()
{
    const auto rowKey = skuKeyOf(rowKind);
    for (auto &[dim, chips] : hList) {
        for (auto &chip : chips) {
            SkuIdMap partial;
            if (dim == SkuKey::spec) {
                partial = {{SkuKey::spec, chip.id}};
            } else if (dim == SkuKey::colour) {
                partial = {{SkuKey::spec, selectIdMap->value(SkuKey::spec)}, {SkuKey::colour, chip.id}};
            } else {
                partial = {{SkuKey::spec, selectIdMap->value(SkuKey::spec)},
                           {SkuKey::colour, selectIdMap->value(SkuKey::colour)},
                           {SkuKey::size, chip.id}};
            }
            if (rowKey)
                partial.remove(*rowKey);
            chip.qty = getHListQty(partial);
        }
    }
}

QList<int> CartSkuHeadState::shownDimensions() const
{
    QList<int> out;
    const auto rowKey = skuKeyOf(rowKind);
    for (const auto &[dim, chips] : hList)
        if ((!rowKey || *rowKey != dim) && chips.size() > 1)
            out << dim;
    return out;
}

const QList<HSelectItem> *CartSkuHeadState::chips(int dimension) const
{
    for (const auto &entry : hList)
        if (entry.first == dimension)
            return &entry.second;
    return nullptr;
}

bool CartSkuHeadState::choose(int dimension, int index)
{
    if (!line)
        return false;
    const auto *list = chips(dimension);
    if (!list || index < 0 || index >= list->size())
        return false;
    const HSelectItem &chip = list->at(index);
    if (selectIdMap->value(dimension) == chip.id)
        return false;
    (*selectIdMap)[dimension] = chip.id;
    (*selectNameMap)[dimension] = chip.name;
    if (onChange)
        onChange(selectIdMap, selectNameMap);
    refreshBadges();
    return true;
}

// ---- serial numbers -------------------------------------------------------------------

namespace SnText {
QStringList split(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("\r\n|\r|\n|,|\uFF0C"));
    QStringList pieces = text.split(separators);
    pieces.removeIf([](const QString &p) { return p.trimmed().isEmpty(); });
    return pieces;
}
} // namespace SnText

CartSnInputState::CartSnInputState(QStringList *snList_, QStringList stockSnList_, bool checkStock_, bool editable_)
    : snList(snList_), stockSnList(std::move(stockSnList_)), checkStock(checkStock_), editable(editable_),
      m_stock(stockSnList.begin(), stockSnList.end())
{
}

void CartSnInputState::submitSnCode(const QString &text)
{
    const QStringList parts = SnText::split(text);
    if (parts.isEmpty()) {
        // Blanks and separators only: nothing is a serial number.
        fieldText.clear();
        return;
    }
    for (const QString &part : parts)
        addSnCode(part);
}

bool CartSnInputState::addSnCode(const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    if (checkStock) {
        if (m_stock.contains(text)) {
            if (snList->contains(text))
                snList->removeOne(text);
            else
                snList->append(text);
            fieldText.clear();
            AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
            return true;
        }
        Toast::show(ttArgs(QStringLiteral("【%s】\n库存无此序列号, 不能出库！"), {text}));
    } else {
        if (!snList->contains(text)) {
            AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
            snList->append(text);
            fieldText.clear();
            return true;
        }
        Toast::show(tt(QStringLiteral("已经输入此序列号!, 不能重复添加")));
    }
    AudioUtil::playAssetSound(QStringLiteral("error.wav"));
    fieldText.clear();
    return false;
}

QList<CartSnInputState::Button> CartSnInputState::buttons() const
{
    QList<Button> out;
    if (!checkStock) {
        for (const QString &sn : *snList)
            out << Button{sn, Kind::Chosen};
        return out;
    }
    const QSet<QString> chosen(snList->begin(), snList->end());
    QSet<QString> seen;
    out.reserve(stockSnList.size() + snList->size());
    for (const QString &sn : stockSnList)
        if (!seen.contains(sn)) {
            seen.insert(sn);
            out << Button{sn, chosen.contains(sn) ? Kind::Chosen : Kind::Stock};
        }
    for (const QString &sn : *snList)
        if (!seen.contains(sn)) {
            seen.insert(sn);
            out << Button{sn, Kind::NotInStock};
        }
    return out;
}

void CartSnInputState::tap(const QString &sn)
{
    if (!editable)
        return;
    if (!checkStock || snList->contains(sn)) {
        snList->removeOne(sn);
        return;
    }
    snList->append(sn);
}
