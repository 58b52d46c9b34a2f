#include "model/report/report_model.h"

#include "model/bill/bill_list_drawer_data.h"
#include "model/stored_filter_read.h"
#include "util/time_utils.h"

#include <QStringList>

namespace {
using Json = ReportDrawerData::Json;

template <class T> std::string joinIds(const QList<T> &rows, const std::function<std::optional<qint64>(const T &)> &idOf) {
    QStringList parts;
    for (const T &row : rows)
        if (const auto id = idOf(row))
            parts << QString::number(*id);
    return parts.join(QLatin1Char(',')).toStdString();
}

std::string joinInts(const QList<qint64> &ids) {
    return joinIds<qint64>(ids, [](const qint64 &id) { return std::optional<qint64>(id); });
}

template <class T> Json recordOrNull(const std::optional<T> &record, std::optional<Json> (*write)(const T &)) {
    if (!record)
        return Json();
    return write(*record).value_or(Json());
}

bool readInt(const Json &json, const char *key, int &out) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer())
        return false;
    out = it->get<int>();
    return true;
}

template <class T>
bool readList(const Json &json, const char *key, QList<T> &out, std::optional<T> (*read)(const Json &)) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (!it->is_array())
        return false;
    for (const Json &entry : *it) {
        // Earlier versions stored a goods they could not write as null: leave it out.
        if (entry.is_null())
            continue;
        std::optional<T> row = entry.is_object() ? read(entry) : std::nullopt;
        if (!row)
            return false;
        out.append(*row);
    }
    return true;
}
} // namespace

Json ReportDrawerData::goodsEntry(const GoodsListData &goods) { return recordPresentToJson(goods); }

Json ReportDrawerData::toJson() const {
    Json json = Json::object();
    json["status"] = status;
    json["settle"] = settle;
    json["source"] = source;
    Json goods = Json::array();
    for (const GoodsListData &g : goodsList)
        goods.push_back(goodsEntry(g));
    json["goods_list"] = goods;
    Json tps = Json::array();
    for (const TpData &tp : tpList)
        tps.push_back(TpDataToJson(tp).value_or(Json()));
    json["tp_list"] = tps;
    json["warehouse"] = recordOrNull<WhseData>(warehouse, &WhseDataToJson);
    json["shop_data"] = recordOrNull<ShopListData>(shop, &ShopListDataToJson);
    json["owner"] = recordOrNull<OwnerData>(owner, &OwnerDataToJson);
    json["goods_class"] = recordOrNull<GoodsClassData>(goodsClass, &GoodsClassDataToJson);
    Json types = Json::array();
    for (const auto &id : typeIdList)
        types.push_back(id ? Json(*id) : Json());
    json["type_id_list"] = types;
    json["attr_dict"] = attrDict.is_object() ? attrDict : Json::object();
    Json labels = Json::array();
    for (qint64 id : labelIdList)
        labels.push_back(id);
    json["label_id_list"] = labels;
    json["min_qty"] = minQty.toStdString();
    json["max_qty"] = maxQty.toStdString();
    json["min_total"] = minTotal.toStdString();
    json["max_total"] = maxTotal.toStdString();
    json["beg_date"] = timeToDate(startTime).toStdString();
    json["end_date"] = timeToDate(endTime).toStdString();
    json["comment"] = comment.toStdString();
    json["delivery_name"] = deliveryName.toStdString();
    return json;
}

bool ReportDrawerData::readInto(const Json &json, ReportDrawerData &r) {
    if (!json.is_object())
        return false;
    if (!readInt(json, "status", r.status) || !readInt(json, "settle", r.settle) || !readInt(json, "source", r.source))
        return false;
    if (!readList<GoodsListData>(json, "goods_list", r.goodsList, &GoodsListDataFromJson) ||
        !readList<TpData>(json, "tp_list", r.tpList, &TpDataFromJson))
        return false;
    if (!storedread::record<WhseData>(json, "warehouse", r.warehouse, &WhseDataFromJson) ||
        !storedread::record<ShopListData>(json, "shop_data", r.shop, &ShopListDataFromJson) ||
        !storedread::record<OwnerData>(json, "owner", r.owner, &OwnerDataFromJson) ||
        !storedread::record<GoodsClassData>(json, "goods_class", r.goodsClass, &GoodsClassDataFromJson))
        return false;
    const auto types = json.find("type_id_list");
    if (types == json.end() || !types->is_array())
        return false;
    for (const Json &id : *types) {
        if (id.is_null())
            r.typeIdList.append(std::nullopt);
        else if (id.is_number_integer())
            r.typeIdList.append(id.get<qint64>());
        else
            return false;
    }
    const auto labels = json.find("label_id_list");
    if (labels == json.end() || !labels->is_array())
        return false;
    for (const Json &id : *labels) {
        if (!id.is_number_integer())
            return false;
        r.labelIdList.append(id.get<qint64>());
    }
    if (const auto attrs = json.find("attr_dict"); attrs != json.end() && !attrs->is_null()) {
        if (!attrs->is_object())
            return false;
        for (const auto &[key, ids] : attrs->items()) {
            if (!ids.is_array())
                return false;
            for (const Json &id : ids)
                if (!id.is_number_integer())
                    return false;
        }
        r.attrDict = *attrs;
    }
    if (!storedread::text(json, "min_qty", r.minQty) || !storedread::text(json, "max_qty", r.maxQty) ||
        !storedread::text(json, "min_total", r.minTotal) || !storedread::text(json, "max_total", r.maxTotal))
        return false;
    // Only the day is stored: the range covers the whole of both days.
    if (const auto day = storedread::day(json, "beg_date"))
        r.startTime = QDateTime(*day, QTime(0, 0));
    if (const auto day = storedread::day(json, "end_date"))
        r.endTime = QDateTime(*day, QTime(23, 59, 59));
    return storedread::text(json, "comment", r.comment) && storedread::text(json, "delivery_name", r.deliveryName);
}

std::optional<ReportDrawerData> ReportDrawerData::fromJson(const Json &json) {
    ReportDrawerData record;
    if (!readInto(json, record))
        return std::nullopt;
    return record;
}

BillListDrawerData ReportDrawerData::clone() const {
    BillListDrawerData copy;
    static_cast<ReportDrawerData &>(copy) = *this;
    copy.placer.reset();
    copy.sender.reset();
    return copy;
}

ReportModel::ReportModel() : filter(std::make_shared<ReportDrawerData>()) {}

QString ReportModel::queryDateTime(const QDateTime &time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

ReportModel::Json &ReportModel::buildCommonParams(Json &query, const QString &searchStr) const {
    if (!query.is_object())
        query = Json::object();
    const ReportDrawerData fresh;
    const ReportDrawerData &f = filter ? *filter : fresh;
    const auto text = [&query](const char *key, const QString &value) {
        if (!value.isEmpty())
            query[key] = value.toStdString();
    };
    text("q", searchStr);
    text("min_qty", f.minQty);
    text("max_qty", f.maxQty);
    text("min_total", f.minTotal);
    text("max_total", f.maxTotal);
    text("comment", f.comment);
    text("delivery_name", f.deliveryName);
    if (f.startTime && f.startTime->isValid())
        query["start_time"] = queryDateTime(*f.startTime).toStdString();
    if (f.endTime && f.endTime->isValid())
        query["end_time"] = queryDateTime(*f.endTime).toStdString();
    const auto id = [&query](const char *key, const std::optional<qint64> &value) {
        if (value)
            query[key] = *value;
    };
    id("whse_id", f.warehouse ? f.warehouse->id : std::nullopt);
    id("owner_id", f.owner ? f.owner->id : std::nullopt);
    if (!f.tpList.isEmpty())
        query["tp_id_list"] = joinIds<TpData>(f.tpList, [](const TpData &t) { return t.id; });
    id("goods_class_id", f.goodsClass ? f.goodsClass->id : std::nullopt);
    id("shop_id", f.shop ? f.shop->id : std::nullopt);
    if (!f.goodsList.isEmpty())
        query["goods_id_list"] = joinIds<GoodsListData>(f.goodsList, [](const GoodsListData &g) { return g.id; });
    if (f.status < 3)
        query["status"] = f.status;
    if (f.settle < 3)
        query["settle"] = f.settle;
    if (f.source < 2)
        query["source"] = f.source;
    if (f.attrDict.is_object() && !f.attrDict.empty())
        query["attr_dict"] = f.attrDict.dump();
    if (!f.typeIdList.isEmpty())
        query["type_id_list"] =
            joinIds<std::optional<qint64>>(f.typeIdList, [](const std::optional<qint64> &t) { return t; });
    if (!f.labelIdList.isEmpty())
        query["label_id_list"] = joinInts(f.labelIdList);
    return query;
}

void ReportModel::init30DayRange() {
    if (!filter)
        filter = std::make_shared<ReportDrawerData>();
    const QDateTime now = TimeUtils::now();
    filter->startTime = QDateTime(now.addSecs(-2592000).date(), QTime(0, 0));
    filter->endTime = QDateTime(now.date(), QTime(23, 59, 59));
}
