// Grid rows of a goods line (one per SKU, one per batch for SKUs with batches) and the
// order of its SKUs.
#include "model/bill/bill_math.h"
#include "entity/bill/bill_type.h"
#include "model/bill/cart_model.h"

#include "model/config/firm.h"

#include <algorithm>

namespace {
using Json = nlohmann::ordered_json;

Json cartRowText(const QString &v) { return Json(v.toStdString()); }

// Cost of one unit of the spec: what the row's profit is measured against.
double cartRowUnitCost(const CartGoods &line, const GoodsSku &sku, const GoodsBatch *batch)
{
    if (batch && batch->price != 0)
        return (billmath::dec(batch->price) * billmath::dec(sku.unitRate)).toDouble();
    if (line.type == 1) // service goods carry no stock cost
        return 0.0;
    return (billmath::dec(sku.billCostPrice) * billmath::dec(sku.unitRate)).toDouble();
}
} // namespace

Json CartGoods::buildRowData(const GoodsSku &sku, const GoodsBatch *batch) const
{
    return buildRowData(sku, batch, rowLineMap());
}

Json CartGoods::buildRowData(const GoodsSku &sku, const GoodsBatch *batch, const Json &lineMap) const
{
    // Nothing reads the SKU list from a row; copied into every row it costs a line of n SKUs
    // n × n maps.
    Json row = Json::object();
    for (auto it = lineMap.begin(); it != lineMap.end(); ++it)
        if (it.key() != "item_list")
            row[it.key()] = it.value();
    row["spec_id"] = sku.specId();
    row["size_id"] = sku.sizeId();
    row["color_id"] = sku.colorId();
    row["spec_name"] = cartRowText(sku.nameMap.value(SkuKey::spec));
    row["size_name"] = cartRowText(sku.nameMap.value(SkuKey::size));
    row["color_name"] = cartRowText(sku.nameMap.value(SkuKey::colour));
    row["stock_qty"] = sku.stockQty;
    row["stock_dual_qty"] = sku.stockDualQty;

    const double unitCost = cartRowUnitCost(*this, sku, batch);
    double dealAmount = 0;
    double rowQty = 0;
    if (!batch) {
        row["sku_qty"] = sku.qty();
        row["sku_price"] = sku.price;
        row["sku_cart_price"] = sku.cartPrice;
        row["sku_round"] = sku.round;
        row["sku_total"] = sku.total;
        row["sku_discount"] = sku.discount();
        row["sku_cart_total"] = sku.cartTotal;
        row["sku_unit_rate"] = sku.unitRate;
        row["sku_diff_qty"] = sku.diffQty;
        row["custom1"] = cartRowText(sku.custom1);
        row["custom2"] = cartRowText(sku.custom2);
        row["custom3"] = cartRowText(sku.custom3);
        row["sku_cost_price"] = unitCost;
        dealAmount = sku.cartTotal;
        rowQty = sku.qty();
    } else {
        row["sku_qty"] = batch->qty();
        row["sku_price"] = sku.price;
        row["sku_cart_price"] = sku.cartPrice;
        row["sku_discount"] = sku.discount();
        row["sku_round"] = batch->round();
        row["sku_total"] = batch->total();
        row["sku_cart_total"] = batch->cartTotal();
        row["sku_unit_rate"] = sku.unitRate;
        row["sku_diff_qty"] = batch->diffQty;
        row["custom1"] = cartRowText(sku.custom1);
        row["custom2"] = cartRowText(sku.custom2);
        row["custom3"] = cartRowText(sku.custom3);
        row["batch_code"] = cartRowText(batch->code);
        row["prod_date"] = cartRowText(batch->prodDate());
        row["exp_date"] = cartRowText(batch->expDate());
        row["batch_id"] = batch->id;
        row["sku_cost_price"] = unitCost;
        dealAmount = batch->cartTotal();
        rowQty = batch->qty();
    }
    const Decimal profit = billmath::dec(dealAmount) - billmath::dec(unitCost) * billmath::dec(rowQty);
    double shown = billmath::total(profit);
    const BillType type = billTypeId();
    if (billTypeIn(type, {BillType::PurchaseReturn, BillType::SaleReturn}) && shown != 0)
        shown = -shown;
    row["sku_profit"] = shown;
    row["sku_sn_list"] = cartRowText(sku.snList.join(u','));
    row["sku_cart_state"] = sku.cartState();
    row["sku_auto_id"] = sku.autoId;
    row["new_goods"] = newGoods;
    row["sku_dual_qty"] = sku.dualQty();
    row["sku_arrive_qty"] = sku.diffQty;
    row["sku_end_qty"] = sku.endQty;
    const Decimal lack =
        billmath::dec(sku.qty()) * billmath::dec(sku.unitRate) - billmath::dec(sku.diffQty) - billmath::dec(sku.endQty);
    row["sku_lack_qty"] = lack.toDouble();
    if (goodsRecord && !attrList().isEmpty()) {
        for (const AttrTypeData &attrType : Firm::attrTypeList) {
            if (!attrType.id)
                continue;
            QStringList names;
            for (const BillGoodsDataAttr &attr : attrList())
                if (attr.typeId == attrType.id)
                    names << attr.name;
            if (!names.isEmpty())
                row["attr_" + std::to_string(*attrType.id)] = cartRowText(names.join(u','));
        }
    }
    row["goods_comment"] = cartRowText(goodsComment);
    row["goods_description"] = cartRowText(goodsDescription.value_or(QString()));
    return row;
}

QList<Json> CartGoods::buildRows() const
{
    const Json lineMap = rowLineMap();
    QList<Json> rows;
    for (const auto &sku : itemList) {
        if (sku->batchs.isEmpty()) {
            rows.append(buildRowData(*sku, nullptr, lineMap));
            continue;
        }
        for (const auto &batch : sku->batchs)
            rows.append(buildRowData(*sku, batch.get(), lineMap));
    }
    return rows;
}

void CartGoods::sortSkuList(const std::optional<QString> &sortType)
{
    using Sku = std::shared_ptr<GoodsSku>;
    const bool asc = skuSortAsc;
    auto byText = [asc](int key) {
        return [asc, key](const Sku &a, const Sku &b) {
            // UTF-16 code units, no locale collation.
            const int c = QString::compare(a->nameMap.value(key), b->nameMap.value(key), Qt::CaseSensitive);
            return asc ? c < 0 : c > 0;
        };
    };
    auto byNumber = [asc](double (*value)(const GoodsSku &)) {
        return [asc, value](const Sku &a, const Sku &b) { return asc ? value(*a) < value(*b) : value(*a) > value(*b); };
    };
    if (!sortType) {
        std::stable_sort(itemList.begin(), itemList.end(), [](const Sku &a, const Sku &b) {
            if (a->colorId() != b->colorId())
                return a->colorId() < b->colorId();
            return a->sizeId() < b->sizeId();
        });
    } else if (*sortType == QLatin1String("spec")) {
        std::stable_sort(itemList.begin(), itemList.end(), byText(SkuKey::spec));
    } else if (*sortType == QLatin1String("color")) {
        std::stable_sort(itemList.begin(), itemList.end(), byText(SkuKey::colour));
    } else if (*sortType == QLatin1String("size")) {
        std::stable_sort(itemList.begin(), itemList.end(), byText(SkuKey::size));
    } else if (*sortType == QLatin1String("qty")) {
        std::stable_sort(itemList.begin(), itemList.end(), byNumber([](const GoodsSku &k) { return k.qty(); }));
    } else if (*sortType == QLatin1String("diffQty")) {
        std::stable_sort(itemList.begin(), itemList.end(), byNumber([](const GoodsSku &k) { return k.diffQty; }));
    } else if (*sortType == QLatin1String("price")) {
        std::stable_sort(itemList.begin(), itemList.end(), byNumber([](const GoodsSku &k) { return k.cartPrice; }));
    } else if (*sortType == QLatin1String("total")) {
        std::stable_sort(itemList.begin(), itemList.end(), byNumber([](const GoodsSku &k) { return k.cartTotal; }));
    }
    skuSortAsc = !skuSortAsc;
}
