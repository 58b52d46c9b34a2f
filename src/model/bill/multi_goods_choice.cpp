#include "model/bill/multi_goods_choice.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "model/picked_row_read.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <cmath>

namespace {
std::optional<double> multiChoiceReal(const nlohmann::ordered_json &row, const char *key)
{
    if (!row.is_object() || !row.contains(key) || !row[key].is_number())
        return std::nullopt;
    return row[key].get<double>();
}
} // namespace

bool MultiGoodsChoice::addMultiGoods(const Json &row)
{
    const std::optional<double> rate = multiChoiceReal(row, "unit_rate");
    if (m_billTypeId == BillType::Stocktake && (!rate || *rate != 1.0)) {
        Toast::show(tt(QStringLiteral("盘点单不能添加大包装规格")));
        return false;
    }
    const qint64 goodsId = rowNumberId(row, "id").value_or(0);
    auto goods = std::find_if(m_goods.begin(), m_goods.end(), [&](const MultiGoods &g) { return g.id == goodsId; });
    if (goods == m_goods.end()) {
        m_goods.append(MultiGoods{goodsId, {}});
        goods = m_goods.end() - 1;
    }
    const qint64 spec = rowNumberId(row, "spec_id").value_or(0);
    const std::optional<qint64> color = rowNumberId(row, "color_id");
    const std::optional<qint64> size = rowNumberId(row, "size_id");
    for (const MultiSku &sku : std::as_const(goods->skuList))
        if (sku.equalId(spec, color, size))
            return true;
    MultiSku sku;
    sku.specId = spec;
    sku.colorId = color.value_or(0);
    sku.sizeId = size.value_or(0);
    sku.specName = rowText(row, "spec_name");
    sku.colorName = rowText(row, "color_name");
    sku.sizeName = rowText(row, "size_name");
    sku.unitRate = rate.value_or(1);
    goods->skuList.append(sku);
    return true;
}

void MultiGoodsChoice::removeMultiGoods(const Json &row)
{
    const qint64 goodsId = rowNumberId(row, "id").value_or(0);
    const auto goods = std::find_if(m_goods.begin(), m_goods.end(), [&](const MultiGoods &g) { return g.id == goodsId; });
    if (goods == m_goods.end())
        return;
    const qint64 spec = rowNumberId(row, "spec_id").value_or(0);
    const std::optional<qint64> color = rowNumberId(row, "color_id");
    const std::optional<qint64> size = rowNumberId(row, "size_id");
    goods->skuList.removeIf([&](const MultiSku &sku) { return sku.equalId(spec, color, size); });
    if (goods->skuList.isEmpty())
        m_goods.erase(goods);
}

bool MultiGoodsChoice::isChosen(const Json &row) const
{
    const qint64 goodsId = rowNumberId(row, "id").value_or(0);
    const qint64 spec = rowNumberId(row, "spec_id").value_or(0);
    const std::optional<qint64> color = rowNumberId(row, "color_id");
    const std::optional<qint64> size = rowNumberId(row, "size_id");
    for (const MultiGoods &g : m_goods)
        if (g.id == goodsId)
            return std::any_of(g.skuList.begin(), g.skuList.end(),
                               [&](const MultiSku &sku) { return sku.equalId(spec, color, size); });
    return false;
}

QList<bool> MultiGoodsChoice::tickAll(const QList<Json> &rows, bool on)
{
    QList<bool> ticked;
    ticked.reserve(rows.size());
    for (const Json &row : rows) {
        if (on) {
            ticked.append(addMultiGoods(row));
        } else {
            removeMultiGoods(row);
            ticked.append(false);
        }
    }
    return ticked;
}

double MultiGoodsChoice::kitQty(qint64 kitId) const
{
    for (const GoodsComboData &kit : m_kits)
        if (kit.id.value_or(0) == kitId)
            return kit.inputQty;
    return 0;
}

bool MultiGoodsChoice::stepKit(Json &row, int delta)
{
    const double q = multiChoiceReal(row, "input_qty").value_or(0);
    const double next = billmath::sum(q, delta);
    if (next < 0)
        return false;
    typeKitQty(row, next);
    return true;
}

void MultiGoodsChoice::typeKitQty(Json &row, std::optional<double> qty)
{
    const double value = qty.value_or(0);
    row["input_qty"] = value;
    const qint64 kitId = rowNumberId(row, "id").value_or(0);
    m_kits.removeIf([kitId](const GoodsComboData &kit) { return kit.id.value_or(0) == kitId; });
    if (value == 0)
        return;
    GoodsComboData kit = GoodsComboDataFromJson(row).value_or(GoodsComboData{});
    kit.id = kitId;
    kit.inputQty = value;
    m_kits.append(kit);
}

void MultiGoodsChoice::restoreKitRows(QList<Json> &rows) const
{
    for (Json &row : rows) {
        const qint64 kitId = rowNumberId(row, "id").value_or(0);
        for (const GoodsComboData &kit : m_kits)
            if (kit.id.value_or(0) == kitId)
                row["input_qty"] = kit.inputQty;
    }
}

void MultiGoodsChoice::applyKitEdit(Json &row, const Json &edited) const
{
    if (!edited.is_object())
        return;
    for (const auto &[key, value] : edited.items())
        row[key] = value;
    // The editor's own number would make the row disagree with what is returned.
    row["input_qty"] = kitQty(rowNumberId(row, "id").value_or(0));
}

qint64 MultiGoodsChoice::skuCount() const
{
    qint64 n = 0;
    for (const MultiGoods &g : m_goods)
        n += g.skuList.size();
    return n;
}

qint64 MultiGoodsChoice::count(const QList<Json> &loadedKitRows) const
{
    Decimal kits;
    for (const Json &row : loadedKitRows)
        if (const auto q = multiChoiceReal(row, "input_qty"); q && *q != 0)
            kits += billmath::dec(*q);
    return skuCount() + qint64(std::trunc(kits.toDouble()));
}

MultiGoodsChoice::SaveCheck MultiGoodsChoice::checkSave() const
{
    if (m_goods.size() > kMaxGoods)
        return SaveCheck::tooManyGoods;
    if (m_kits.size() > kMaxKits)
        return SaveCheck::tooManyKits;
    return SaveCheck::ok;
}

QString MultiGoodsChoice::specText(const Json &row)
{
    const QString name = rowText(row, "spec_name");
    const double rate = multiChoiceReal(row, "unit_rate").value_or(1);
    if (rate == 1)
        return name;
    return name + QLatin1Char('(') + numToStr(rate) + QStringLiteral(":1)");
}
