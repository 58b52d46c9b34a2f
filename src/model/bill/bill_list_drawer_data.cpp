#include "model/bill/bill_list_drawer_data.h"

#include "entity/bill/bill_type.h"
#include "util/language.h"
#include "util/time_utils.h"

#include <QSet>

namespace {
using DrawerJson = ReportDrawerData::Json;

// The service's numbers of the types, in the order given (the order the merge dialog offers them).
QList<qint64> billTypeNumbers(std::initializer_list<BillType> types) {
    QList<qint64> out;
    for (const BillType t : types)
        out << billTypeNumber(t);
    return out;
}

bool drawerText(const DrawerJson &json, const char *key, QString &out)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

// ISO first, then the firm's date and time formats; null, missing or "" give none.
std::optional<QDateTime> drawerDateTime(const DrawerJson &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(it->get<std::string>());
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> time = strToTime(text);
    if (!time || !time->isValid())
        return std::nullopt;
    return time;
}
} // namespace

BillListDrawerData::Json BillListDrawerData::toJson() const
{
    Json json = ReportDrawerData::toJson();
    json["beg_create_time"] = timeToDateTime(createStart).toStdString();
    json["end_create_time"] = timeToDateTime(createEnd).toStdString();
    json["beg_send_time"] = timeToDateTime(sendStart).toStdString();
    json["end_send_time"] = timeToDateTime(sendEnd).toStdString();
    json["warehouse_ex"] = toWarehouse ? WhseDataToJson(*toWarehouse).value_or(Json()) : Json();
    json["goods_comment"] = goodsComment.toStdString();
    json["sn_code"] = snCode.toStdString();
    json["batch_code"] = batchCode.toStdString();
    json["custom_str"] = customText.toStdString();
    json["invoice"] = invoice ? Json(*invoice) : Json();
    json["address_name"] = addressName.toStdString();
    json["address_tel"] = addressTel.toStdString();
    return json;
}

std::optional<BillListDrawerData> BillListDrawerData::fromJson(const Json &json)
{
    BillListDrawerData r;
    if (!readInto(json, r))
        return std::nullopt;
    r.createStart = drawerDateTime(json, "beg_create_time");
    r.createEnd = drawerDateTime(json, "end_create_time");
    r.sendStart = drawerDateTime(json, "beg_send_time");
    r.sendEnd = drawerDateTime(json, "end_send_time");
    if (const auto it = json.find("warehouse_ex"); it != json.end() && !it->is_null()) {
        if (!it->is_object())
            return std::nullopt;
        r.toWarehouse = WhseDataFromJson(*it);
        if (!r.toWarehouse)
            return std::nullopt;
    }
    if (!drawerText(json, "goods_comment", r.goodsComment) || !drawerText(json, "sn_code", r.snCode) ||
        !drawerText(json, "batch_code", r.batchCode) || !drawerText(json, "custom_str", r.customText) ||
        !drawerText(json, "address_name", r.addressName) || !drawerText(json, "address_tel", r.addressTel))
        return std::nullopt;
    if (const auto it = json.find("invoice"); it != json.end() && !it->is_null()) {
        if (!it->is_number_integer())
            return std::nullopt;
        r.invoice = it->get<qint64>();
    }
    return r;
}

BillMergeTargets BillMergeTargets::of(const QList<qint64> &billTypes)
{
    BillMergeTargets out;
    if (billTypes.isEmpty()) {
        out.refusal = tt("你没有选择任何单据，无法进行合并转换");
        return out;
    }
    out.preselected = billTypes.first();
    using enum BillType;
    static const QList<qint64> goodsTargets =
        billTypeNumbers({Sale, SaleReturn, Purchase, PurchaseReturn, StockIn, StockOut, Stocktake, Transfer, Production,
                         OtherStockIn, PurchaseOrder, SaleOrder});
    QSet<int> kinds;
    for (qint64 type : billTypes) {
        QList<qint64> offer;
        const BillType picked = billTypeKept(type);
        if (isGoodsBill(picked)) {
            offer = goodsTargets;
            kinds.insert(0);
        } else if (billTypeIn(picked, {BillType::Receipt, BillType::Payment})) {
            offer = billTypeNumbers({Receipt, Payment});
            kinds.insert(1);
        } else if (billTypeIn(picked, {BillType::OtherIncome, BillType::Expense})) {
            offer = billTypeNumbers({OtherIncome, Expense});
            kinds.insert(2);
        }
        for (qint64 t : std::as_const(offer))
            if (!out.offered.contains(t))
                out.offered << t;
    }
    if (kinds.size() > 1)
        out.refusal = tt("你选择多张不同种类的单据，无法进行数据合并转换");
    if (!out.offered.isEmpty() && !out.offered.contains(*out.preselected))
        out.preselected = out.offered.first();
    return out;
}
