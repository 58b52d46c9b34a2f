#include "entity/bill/bill_goods_entity.h"

#include "entity/bill/bt.h"
#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<GoodsInfoDataColor> s_billGoodsDataColor("BillGoodsDataColor");
static JsonRecordAlias<GoodsInfoDataColor> s_billGoodsDataSize("BillGoodsDataSize");

namespace {
std::function<std::optional<qint64>()> &batchFlowSource()
{
    static std::function<std::optional<qint64>()> source;
    return source;
}
} // namespace

void setBatchGoodsFlowSource(std::function<std::optional<qint64>()> source)
{
    batchFlowSource() = std::move(source);
}

qint64 batchGoodsFlow()
{
    const auto &source = batchFlowSource();
    return source ? source().value_or(0) : 0;
}

bool BillGoodsData::needSelectSku(BillType billTypeId, bool finishedSide) const
{
    if (specCount > 1 || colorCount > 0 || sizeCount > 0)
        return true;
    if (snState && billTypeId != BillType::CostAdjust)
        return true;
    if (unitType == 1)
        return true;
    const bool batchOrExpiry = batchState || expState;
    if (!batchOrExpiry)
        return false;
    if (BT::inStockType(billTypeId, finishedSide))
        return true;
    // Outgoing bills pick batches only when the firm tracks batch flow.
    return isOutgoingGoods(billTypeId) && batchGoodsFlow() == 1;
}

JSON_RECORD(BillGoodsDataSpec,
    F("id", id).unset(),
    F("name", name),
    F("price", price),
    F("discount", discount),
    F("unit_rate", unitRate),
    F("cost_price", costPrice));

JSON_RECORD(BillGoodsDataStock,
    F("color_id", colorId),
    F("qty", qty),
    F("size_id", sizeId),
    F("spec_id", specId),
    F("dual_qty", dualQty),
    F("order_qty", orderQty),
    F("price", price));

JSON_RECORD(BillGoodsDataAttr,
    F("id", id),
    F("name", name),
    F("type_id", typeId));

JSON_RECORD(BillGoodsData,
    F("barcode", barcode),
    F("batch_state", batchState),
    F("class_id", classId),
    F("class_top_id", classTopId),
    F("class_par_id", classParId),
    F("code", code),
    F("default_spec_id", defaultSpecId).unset(),
    F("default_spec_name", defaultSpecName),
    F("color", color),
    F("color_count", colorCount),
    F("comment", comment),
    F("description", description),
    F("def_price", defPrice),
    F("price", price),
    F("discount", discount),
    F("stock_qty", stockQty),
    F("stock_dual_qty", stockDualQty),
    F("stock_order_qty", stockOrderQty),
    F("exp_days", expDays),
    F("warn_days", warnDays),
    F("exp_state", expState),
    F("id", id).unset(),
    F("name", name),
    F("on_shelves", onShelves),
    F("photo", photo),
    F("size", size),
    F("size_count", sizeCount),
    F("sn_state", snState),
    F("spec", spec),
    F("spec_count", specCount),
    F("status", status),
    F("stock", stock),
    F("unit_id", unitId),
    F("unit_name", unitName),
    F("dual_name", dualName),
    F("unit_type", unitType),
    F("level_id", levelId),
    F("whole_code", wholeCode),
    F("attr", attr),
    F("spell", spell),
    F("type", type),
    F("ft", ft),
    F("select", select),
    F("isNewGoods", isNewGoods),
    F("autoId", autoId),
    F("stockWhseId", stockWhseId));

JSON_ENVELOPE(BillGoodsEntity);

JSON_RECORD(BillGoodsAttrListData,
    F("goods_id", goodsId),
    F("id", id),
    F("name", name),
    F("type_id", typeId));

JSON_ENVELOPE(BillGoodsAttrListEntity);

JSON_RECORD(BillGoodsOrderData,
    F("color_id", colorId).unset(),
    F("diff_qty", diffQty).unset(),
    F("id", id).unset(),
    F("qty", qty).unset(),
    F("size_id", sizeId).unset(),
    F("spec_id", specId).unset());

JSON_ENVELOPE(BillGoodsOrderEntity);

JSON_RECORD(TpRecentGoodsData,
    F("code", code),
    F("id", id).unset(),
    F("name", name),
    F("unit_name", unitName));

JSON_ENVELOPE(TpRecentGoodsEntity);
