// The JSON of goods lines, SKUs and batches (save body, lost-bill cache, print rows) and
// their copies. Writers put reals as reals and ids as integers, so the strict readers get
// back the kinds they wrote.
#include "model/bill/bill_json_read.h"
#include "model/bill/bill_math.h"
#include "model/bill/cart_model.h"

#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

namespace {
using Json = nlohmann::ordered_json;

const QString kCartJsonIsoDate = QStringLiteral("yyyy-MM-dd");

Json cartJsonText(const QString &v) { return Json(v.toStdString()); }

// A figure as the screen shows it ("1.234,5", a range "2,35~3,1") in the service's form: "." as
// the decimal mark, no group marks. The mask "***" and other texts stay as they are.
QString cartJsonPlain(const QString &shown)
{
    QStringList parts = shown.split(u'~');
    for (QString &part : parts)
        if (const std::optional<QString> plain = TypedNumber::plainText(part, true))
            part = *plain;
    return parts.join(u'~');
}
} // namespace

// ---- GoodsBatch -------------------------------------------------------------------------

GoodsBatch::Json GoodsBatch::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["code"] = cartJsonText(code);
    j["qty"] = m_qty;
    j["prod_date"] = cartJsonText(productionDate ? formatDate(*productionDate, kCartJsonIsoDate) : QString());
    j["batch_date"] = cartJsonText(prodDate());
    j["diff_qty"] = diffQty;
    return j;
}

std::shared_ptr<GoodsBatch> GoodsBatch::fromJson(GoodsSku *sku, const Json &j)
{
    if (!j.is_object())
        return {};
    std::optional<qint64> batchId;
    QString code, prod;
    double qty = 0, diff = 0;
    if (!billjson::readOptionalInt(j, "id", batchId, true) || !billjson::readText(j, "code", code) ||
        !billjson::readNumber(j, "qty", qty) || !billjson::readText(j, "prod_date", prod) ||
        !billjson::readNumber(j, "diff_qty", diff))
        return {};
    auto batch = std::make_shared<GoodsBatch>(sku, batchId);
    batch->code = code;
    batch->setQty(qty);
    batch->setProdDate(prod);
    batch->diffQty = diff;
    return batch;
}

std::shared_ptr<GoodsBatch> GoodsBatch::clone() const
{
    auto copy = std::make_shared<GoodsBatch>(sku); // draws from the SKU's counter
    copy->id = id;
    copy->price = price;
    copy->setStockQty(m_stockQty);
    copy->setQty(m_qty);
    copy->diffQty = diffQty;
    copy->code = code;
    copy->setProdDate(prodDate());
    return copy;
}

std::shared_ptr<GoodsBatch> GoodsBatch::cloneFor(GoodsSku *target) const
{
    auto copy = std::make_shared<GoodsBatch>(target, id);
    target->batchs.append(copy);
    copy->price = price;
    copy->setStockQty(m_stockQty);
    copy->setQty(m_qty);
    copy->diffQty = diffQty;
    copy->code = code;
    // Written in the source's format and read back (ISO first) in the firm's.
    copy->setProdDate(prodDate());
    return copy;
}

// ---- GoodsSku ---------------------------------------------------------------------------

QString GoodsSku::unitRateSuffix() const
{
    if (unitRate == 1 || unitRate == 0)
        return {};
    const BillConfigData *config = Firm::billConfig(goods->billTypeId());
    if (!config || !config->showRateSpec)
        return {};
    return QStringLiteral("(") + roundToQty(unitRate) + goods->unitName + QStringLiteral(")");
}

GoodsSku::Json GoodsSku::toJson() const
{
    Json j = Json::object();
    j["auto_id"] = autoId;
    j["max_batch_id"] = maxBatchId;
    j["spec_id"] = specId();
    j["size_id"] = sizeId();
    j["color_id"] = colorId();
    QString specName = nameMap.value(SkuKey::spec);
    const QString suffix = unitRateSuffix();
    if (!suffix.isEmpty() && !specName.contains(suffix))
        specName += suffix;
    j["spec_name"] = cartJsonText(specName);
    j["size_name"] = cartJsonText(nameMap.value(SkuKey::size));
    j["color_name"] = cartJsonText(nameMap.value(SkuKey::colour));
    j["qty"] = m_qty;
    j["price"] = price;
    j["cart_price"] = cartPrice;
    j["round"] = round;
    j["total"] = total;
    j["discount"] = m_discount;
    j["cart_total"] = cartTotal;
    j["unit_rate"] = unitRate;
    Json list = Json::array();
    QStringList codes, qtys, dates, expDates;
    for (const auto &b : batchs) {
        list.push_back(b->toJson());
        codes << b->code;
        qtys << cartJsonPlain(roundToQty(b->qty()));
        dates << b->prodDate();
        expDates << b->expDate();
    }
    j["batchs"] = std::move(list);
    const QString lf = QStringLiteral("\n");
    j["batch_code"] = cartJsonText(codes.join(lf));
    j["batch_qty"] = cartJsonText(qtys.join(lf));
    j["batch_date"] = cartJsonText(dates.join(lf));
    j["exp_date"] = cartJsonText(expDates.join(lf));
    Json sn = Json::array();
    for (const QString &n : snList)
        sn.push_back(n.toStdString());
    j["sn_list"] = std::move(sn);
    j["dual_qty"] = m_dualQty;
    j["diff_qty"] = diffQty;
    j["stock_qty"] = stockQty;
    j["diff_dual_qty"] = diffDualQty;
    j["cart_state"] = m_cartState;
    j["custom1"] = cartJsonText(custom1);
    j["custom2"] = cartJsonText(custom2);
    j["custom3"] = cartJsonText(custom3);
    j["bill_cost_price"] = billmath::price(billmath::dec(billCostPrice));
    const Decimal ratePrice = unitRate == 0 ? Decimal()
                                            : billmath::quotient(billmath::dec(cartPrice), billmath::dec(unitRate),
                                                                 cartmath::pricePlaces());
    j["rate_price"] = cartJsonText(cartJsonPlain(roundToPrice(ratePrice.toDouble())));
    if (calcValues.is_object())
        for (const auto &[key, value] : calcValues.items())
            j[key] = value;
    return j;
}

std::shared_ptr<GoodsSku> GoodsSku::fromJson(CartGoods *line, const Json &j)
{
    if (!j.is_object())
        return {};
    qint64 detailId = 0, maxBatch = 0, specId = 0, sizeId = 0, colorId = 0, state = 0;
    QString specName, sizeName, colorName, c1, c2, c3;
    double rate = 0, qty = 0, price = 0, cartPrice = 0, round = 0, total = 0, discount = 0, cartTotal = 0;
    double dualQty = 0, diffQty = 0, stockQty = 0, diffDualQty = 0, cost = 0;
    const bool ok = billjson::readInt(j, "auto_id", detailId) && billjson::readInt(j, "max_batch_id", maxBatch) &&
                    billjson::readInt(j, "spec_id", specId) && billjson::readInt(j, "size_id", sizeId) &&
                    billjson::readInt(j, "color_id", colorId) && billjson::readText(j, "spec_name", specName) &&
                    billjson::readText(j, "size_name", sizeName) && billjson::readText(j, "color_name", colorName) &&
                    billjson::readNumber(j, "unit_rate", rate) && billjson::readNumber(j, "qty", qty) &&
                    billjson::readNumber(j, "price", price) && billjson::readNumber(j, "cart_price", cartPrice) &&
                    billjson::readNumber(j, "round", round) && billjson::readNumber(j, "total", total) &&
                    billjson::readNumber(j, "discount", discount) &&
                    billjson::readNumber(j, "cart_total", cartTotal) && billjson::readNumber(j, "dual_qty", dualQty) &&
                    billjson::readNumber(j, "diff_qty", diffQty) && billjson::readNumber(j, "stock_qty", stockQty) &&
                    billjson::readNumber(j, "diff_dual_qty", diffDualQty) &&
                    billjson::readInt(j, "cart_state", state) && billjson::readText(j, "custom1", c1) &&
                    billjson::readText(j, "custom2", c2) && billjson::readText(j, "custom3", c3) &&
                    billjson::readNumber(j, "bill_cost_price", cost);
    const auto batchList = j.find("batchs");
    const auto snIt = j.find("sn_list");
    if (!ok || batchList == j.end() || !batchList->is_array() || snIt == j.end() || !snIt->is_array())
        return {};

    auto sku = std::make_shared<GoodsSku>(line, detailId);
    sku->maxBatchId = maxBatch;
    sku->idMap = {{SkuKey::spec, specId}, {SkuKey::size, sizeId}, {SkuKey::colour, colorId}};
    sku->nameMap = {{SkuKey::spec, specName}, {SkuKey::size, sizeName}, {SkuKey::colour, colorName}};
    sku->unitRate = rate;
    sku->setQty(qty);
    sku->price = price;
    sku->cartPrice = cartPrice;
    sku->round = round;
    sku->total = total;
    sku->setDiscount(discount); // still in state 0 here, so it is taken
    sku->cartTotal = cartTotal;
    for (const Json &entry : *batchList) {
        auto batch = GoodsBatch::fromJson(sku.get(), entry);
        if (!batch)
            return {};
        sku->batchs.append(batch);
    }
    if (!sku->batchs.isEmpty())
        sku->setQty(sku->sumBatchQty());
    for (const Json &n : *snIt)
        sku->snList << (n.is_string() ? QString::fromStdString(n.get<std::string>()) : QString::fromStdString(n.dump()));
    sku->setDualQty(dualQty);
    sku->diffQty = diffQty;
    sku->stockQty = stockQty;
    sku->diffDualQty = diffDualQty;
    sku->setCartState(state);
    sku->custom1 = c1;
    sku->custom2 = c2;
    sku->custom3 = c3;
    sku->billCostPrice = cost;
    return sku;
}

std::shared_ptr<GoodsSku> GoodsSku::clone() const
{
    goods->nextSkuId(); // a copy for the same line draws from its counter, then keeps the id
    return cloneFor(goods);
}

std::shared_ptr<GoodsSku> GoodsSku::cloneFor(CartGoods *target) const
{
    auto copy = std::make_shared<GoodsSku>(target, autoId);
    copy->maxBatchId = maxBatchId;
    copy->custom1 = custom1;
    copy->custom2 = custom2;
    copy->custom3 = custom3;
    copy->idMap = idMap;
    copy->nameMap = nameMap;
    copy->stockQty = stockQty;
    copy->stockDualQty = stockDualQty;
    copy->setCartState(m_cartState);
    copy->unitRate = unitRate;
    copy->itemType = GoodsItemType::SPEC;
    copy->setQty(m_qty);
    copy->setDualQty(m_dualQty);
    copy->price = price;
    copy->cartPrice = cartPrice;
    copy->billCostPrice = billCostPrice;
    if (m_cartState == CartState::normal)
        copy->setDiscount(m_discount);
    copy->round = round;
    copy->total = total;
    copy->cartTotal = cartTotal;
    copy->snList = snList;
    for (const auto &b : batchs)
        b->cloneFor(copy.get());
    copy->calcValues = calcValues;
    return copy;
}

// ---- CartGoods --------------------------------------------------------------------------

CartGoods::Json CartGoods::toJson() const { return lineJson(true); }

CartGoods::Json CartGoods::rowLineMap() const { return lineJson(false); }

CartGoods::Json CartGoods::lineJson(bool withSkus) const
{
    Json j = Json::object();
    j["auto_id"] = autoId;
    j["max_color_id"] = maxColorId;
    j["max_size_id"] = maxSizeId;
    j["max_spec_id"] = maxSpecId;
    j["max_sku_id"] = maxSkuId;
    j["id"] = id;
    j["name"] = cartJsonText(name);
    j["code"] = cartJsonText(code);
    j["photo"] = cartJsonText(photo);
    j["barcode"] = cartJsonText(barcode);
    j["unit_type"] = unitType;
    j["unit_id"] = billjson::optionalInt(unitId);
    j["unit_name"] = cartJsonText(unitName);
    j["dual_name"] = cartJsonText(dualName);
    j["spec_count"] = effectiveSpecCount();
    j["size_count"] = effectiveSizeCount();
    j["color_count"] = effectiveColorCount();
    j["default_spec_id"] = defaultSpecId;
    j["default_spec_name"] = cartJsonText(defaultSpecName);
    // Written again further down with the same value: the key keeps this place.
    j["level_id"] = billjson::optionalInt(levelId);
    j["qty"] = qty;
    j["dual_qty"] = dualQty;
    j["diff_qty"] = diffQty;
    j["price"] = cartJsonText(cartJsonPlain(price()));
    j["cart_price"] = cartJsonText(cartJsonPlain(cartPrice()));
    j["round"] = round;
    j["total"] = total;
    j["discount"] = discount;
    j["cart_total"] = cartTotal;
    j["comment"] = cartJsonText(comment);
    j["whse_id"] = billjson::optionalInt(whseId);
    j["whse_name"] = cartJsonText(whseName);
    j["whse_ex_id"] = billjson::optionalInt(whseExId);
    j["whse_ex_name"] = cartJsonText(whseExName);
    if (withSkus) {
        Json items = Json::array();
        for (const auto &sku : itemList)
            items.push_back(sku->toJson());
        j["item_list"] = std::move(items);
    }
    j["batch_state"] = batchState;
    j["exp_state"] = expState;
    j["exp_days"] = expDays;
    j["sn_state"] = snState;
    j["expand"] = expand;
    j["promote_limit_id"] = billjson::optionalInt(promoteLimitId);
    j["promote_special_id"] = billjson::optionalInt(promoteSpecialId);
    j["promote_reach_id"] = billjson::optionalInt(promoteReachId);
    j["cart_state"] = m_cartState;
    j["type"] = type;
    j["new_goods"] = newGoods;
    return j;
}

CartGoods *CartGoods::fromJson(BM *bill, const Json &j)
{
    if (!j.is_object())
        return nullptr;
    std::optional<qint64> autoIdIn;
    if (!billjson::readOptionalInt(j, "auto_id", autoIdIn))
        return nullptr;
    std::unique_ptr<CartGoods> line(new CartGoods(bill, autoIdIn));
    CartGoods &g = *line;
    qint64 state = 0;
    std::optional<qint64> levelAgain;
    const bool ok =
        billjson::readInt(j, "id", g.id) && billjson::readInt(j, "max_color_id", g.maxColorId) &&
        billjson::readInt(j, "max_size_id", g.maxSizeId) && billjson::readInt(j, "max_spec_id", g.maxSpecId) &&
        billjson::readInt(j, "max_sku_id", g.maxSkuId) && billjson::readText(j, "name", g.name) &&
        billjson::readText(j, "code", g.code) && billjson::readText(j, "photo", g.photo) &&
        billjson::readText(j, "barcode", g.barcode) && billjson::readInt(j, "unit_type", g.unitType) &&
        billjson::readOptionalInt(j, "unit_id", g.unitId, true) && billjson::readText(j, "unit_name", g.unitName) &&
        billjson::readText(j, "dual_name", g.dualName) && billjson::readInt(j, "spec_count", g.specCount) &&
        billjson::readInt(j, "size_count", g.sizeCount) && billjson::readInt(j, "color_count", g.colorCount) &&
        billjson::readInt(j, "default_spec_id", g.defaultSpecId) &&
        billjson::readText(j, "default_spec_name", g.defaultSpecName) &&
        billjson::readOptionalInt(j, "level_id", g.levelId, true) && billjson::readNumber(j, "qty", g.qty) &&
        billjson::readNumber(j, "dual_qty", g.dualQty) && billjson::readNumber(j, "diff_qty", g.diffQty) &&
        billjson::readNumber(j, "round", g.round) && billjson::readNumber(j, "total", g.total) &&
        billjson::readNumber(j, "discount", g.discount) && billjson::readNumber(j, "cart_total", g.cartTotal) &&
        billjson::readText(j, "comment", g.comment) && billjson::readOptionalInt(j, "whse_id", g.whseId, true) &&
        billjson::readText(j, "whse_name", g.whseName) &&
        billjson::readOptionalInt(j, "whse_ex_id", g.whseExId, true) &&
        billjson::readText(j, "whse_ex_name", g.whseExName);
    const auto items = j.find("item_list");
    if (!ok || items == j.end() || !items->is_array())
        return nullptr;
    for (const Json &entry : *items) {
        auto sku = GoodsSku::fromJson(&g, entry);
        if (!sku)
            return nullptr;
        g.itemList.append(sku);
    }
    if (!billjson::readBool(j, "batch_state", g.batchState) || !billjson::readBool(j, "exp_state", g.expState) ||
        !billjson::readInt(j, "exp_days", g.expDays) || !billjson::readBool(j, "sn_state", g.snState) ||
        !billjson::readBool(j, "expand", g.expand) || !billjson::readOptionalInt(j, "level_id", levelAgain, true) ||
        !billjson::readOptionalInt(j, "promote_limit_id", g.promoteLimitId, true) ||
        !billjson::readOptionalInt(j, "promote_special_id", g.promoteSpecialId, true) ||
        !billjson::readOptionalInt(j, "promote_reach_id", g.promoteReachId, true) ||
        !billjson::readInt(j, "cart_state", state) || !billjson::readInt(j, "type", g.type) ||
        !billjson::readBool(j, "new_goods", g.newGoods))
        return nullptr;
    g.levelId = levelAgain;
    g.m_cartState = state; // stored directly: nothing listens yet
    return line.release();
}

CartGoods *CartGoods::clone() const
{
    auto *copy = new CartGoods(bill);
    copy->id = id;
    copy->name = name;
    copy->code = code;
    copy->goodsComment = goodsComment;
    copy->goodsDescription = goodsDescription;
    copy->photo = photo;
    copy->barcode = barcode;
    copy->unitId = unitId;
    copy->unitName = unitName;
    copy->dualName = dualName;
    copy->unitType = unitType;
    copy->specCount = effectiveSpecCount();
    copy->sizeCount = effectiveSizeCount();
    copy->colorCount = effectiveColorCount();
    copy->batchState = batchState;
    copy->expState = expState;
    copy->snState = snState;
    copy->expDays = expDays;
    copy->warnDays = warnDays;
    copy->stockQty = stockQty;
    copy->defPrice = defPrice;
    copy->defaultSpecId = defaultSpecId;
    copy->defaultSpecName = defaultSpecName;
    copy->comment = comment;
    copy->whseId = whseId;
    copy->whseName = whseName;
    copy->whseExId = whseExId;
    copy->whseExName = whseExName;
    copy->levelId = levelId;
    copy->newGoods = newGoods;
    // The goods-record lists are the same objects as the source's.
    copy->goodsRecord = goodsRecord;
    copy->expand = expand;
    copy->type = type;
    for (const auto &sku : itemList)
        copy->itemList.append(sku->cloneFor(copy));
    return copy;
}
