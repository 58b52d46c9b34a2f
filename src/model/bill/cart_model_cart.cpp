// The compact cart: goods picked on the compact goods pages, counted on their list items or
// completed in the SKU sheet, and written into the bill when the user saves the cart.
#include "model/bill/bill_model.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "util/language.h"
#include "util/toast.h"

using billmath::dec;

CartModel::CartModel(BM *bill_, bool expand_, QObject *parent) : QObject(parent), bill(bill_), expand(expand_) {}

CartModel::~CartModel() {
    // Lines the bill never took belong to nobody else.
    for (const QPointer<CartGoods> &line : std::as_const(cartGoodsList))
        if (line && (!bill || !bill->hasLine(line)))
            line->deleteLater();
}

CartGoods *CartModel::cartLineOf(qint64 goodsId) const {
    for (const QPointer<CartGoods> &line : cartGoodsList)
        if (line && line->id == goodsId)
            return line;
    return nullptr;
}

void CartModel::refreshTotal() {
    cartGoodsList.removeIf([](const QPointer<CartGoods> &line) { return line.isNull(); });
    Decimal qty, total, deal;
    for (const QPointer<CartGoods> &line : std::as_const(cartGoodsList)) {
        line->refreshTotal();
        qty += dec(line->qty);
        total += dec(line->total);
        deal += dec(line->cartTotal);
    }
    sumQty = billmath::qty(qty);
    sumTotal = billmath::total(total);
    cartTotal = billmath::total(deal);
    Q_EMIT changed();
}

QCoro::Task<CartGoods *> CartModel::findAddCartGoods(qint64 goodsId) {
    if (CartGoods *line = cartLineOf(goodsId))
        co_return line;
    const ScreenWork::Ticket self = m_work.alive();
    QPointer<BM> owner = bill;
    if (!owner)
        co_return nullptr;
    const GoodsLineResult made = co_await owner->newCartGoods(expand, goodsId);
    if (!made)
        co_return nullptr;
    if (!self) {
        made.line->deleteLater();
        co_return nullptr;
    }
    cartGoodsList.prepend(made.line);
    co_return made.line;
}

double CartModel::getCartQty(qint64 goodsId) const {
    const CartGoods *line = cartLineOf(goodsId);
    return line ? line->qty : 0;
}

CartGoods *CartModel::findAddCartSingleGoods(const BillGoodsData &item) {
    if (item.id)
        if (CartGoods *line = cartLineOf(*item.id))
            return line;
    if (!bill)
        return nullptr;
    auto *line = new CartGoods(bill);
    if (!bill->fillCardGoods(std::make_shared<BillGoodsData>(item), line, expand)) {
        delete line;
        return nullptr;
    }
    cartGoodsList.prepend(line);
    // The list item is a short record: the full one fills the line again when it comes.
    [](QPointer<BM> owner, QPointer<CartGoods> target, bool side) -> QCoro::Task<void> {
        if (!owner || !target)
            co_return;
        const auto record = co_await owner->loadGoodsInfo(target->id, side ? target->whseExId : target->whseId);
        if (owner && target && record && record->id)
            owner->fillCardGoods(record, target, side);
    }(bill, line, expand);
    return line;
}

QCoro::Task<void> CartModel::addSingleCartGoods(CartGoods *line, double change) {
    if (!line)
        co_return;
    // Full maps: a SKU keeps the map it was made with.
    GoodsSku *sku = line->findAddSku(expandedSkuMap({{SkuKey::spec, line->defaultSpecId}}),
                                     {{SkuKey::spec, line->defaultSpecName}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}});
    sku->setQty(billmath::qty(dec(sku->qty()) + dec(change)));
    refreshTotal();
}

QCoro::Task<void> CartModel::addSingleSkuQty(BillGoodsData &item, double change) {
    QPointer<CartGoods> line = findAddCartSingleGoods(item);
    if (!line)
        co_return;
    co_await addSingleCartGoods(line, change);
    if (line && !line->itemList.isEmpty())
        item.price = line->itemList.first()->price;
}

void CartModel::updateSingleSkuQty(const BillGoodsData &item, double qty) {
    CartGoods *line = findAddCartSingleGoods(item);
    if (!line)
        return;
    GoodsSku *sku = line->findAddSku(expandedSkuMap({{SkuKey::spec, item.defaultSpecId.value_or(0)}}),
                                     {{SkuKey::spec, item.defaultSpecName}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}});
    sku->setQty(qty);
    refreshTotal();
}

QCoro::Task<void> CartModel::saveToBill() {
    QPointer<BM> owner = bill;
    if (!owner)
        co_return;
    Toast::show(tt(QStringLiteral("正在保存货品信息...")), 4000, ToastPosition::Center);
    const bool stocktake = owner->typeId == BillType::Stocktake;
    for (const QPointer<CartGoods> &line : std::as_const(cartGoodsList)) {
        if (!line || line->itemList.isEmpty())
            continue;
        const bool counted = std::any_of(line->itemList.cbegin(), line->itemList.cend(),
                                         [](const std::shared_ptr<GoodsSku> &sku) { return sku->qty() != 0; });
        if (stocktake || counted)
            owner->addCartGoods(line);
    }
    if (owner->typeId == BillType::Production && expand) {
        QList<CartGoods *> finished;
        Decimal materials;
        for (CartGoods *line : std::as_const(owner->cartGoodsList)) {
            if (line->expand)
                finished << line;
            else
                materials += dec(line->cartTotal);
        }
        if (finished.size() == 1 && finished.first()->itemList.size() == 1) {
            GoodsSku &sku = *finished.first()->itemList.first();
            if (!materials.isZero() && sku.qty() != 0) {
                const double price = billmath::quotient(materials, dec(sku.qty()), std::nullopt).toDouble();
                sku.price = price;
                sku.cartPrice = price;
                sku.total = materials.toDouble();
                sku.cartTotal = materials.toDouble();
            }
        }
    }
    owner->refreshTotal();
    Toast::dismissAll();
}

QCoro::Task<void> CartGoods::selectSku(bool expandSide) {
    const ScreenWork::Ticket self = m_work.alive();
    QPointer<BM> owner(bill);
    if (!owner)
        co_return;
    const BillType type = owner->typeId;
    if (isSalesSide(type) && !owner->tp.id) {
        Toast::show(tt(QStringLiteral("请先选择客户！")), 2000);
        co_return;
    }
    if (isPurchaseSide(type) && !owner->tp.id) {
        Toast::show(tt(QStringLiteral("请先选择供应商！")), 2000);
        co_return;
    }
    const std::optional<qint64> whse = expandSide ? owner->warehouseEx.id : owner->warehouse.id;
    const auto loaded = co_await self(owner->loadGoodsInfo(id, whse));
    if (!loaded || !owner)
        co_return;
    const std::shared_ptr<BillGoodsData> record = *loaded;
    // A record that did not load leaves the line's earlier lists.
    if (record && record->id)
        goodsRecord = record;
    expand = expandSide;
    if (cartSheet) {
        inSheet = true;
        if (!co_await self(cartSheet(expandSide, this, owner)) || !owner)
            co_return;
        inSheet = false;
    }
    if (itemList.isEmpty())
        owner->deleteCartGoodsFromAutoId(autoId);
    else
        sortSkuList();
    if (owner)
        owner->refreshTotal();
}
