#include "model/goods/goods_list_drawer_data.h"

#include "util/sp_util.h"
#include "util/time_utils.h"

namespace {
using Json = GoodsListDrawerData::Json;

// A present, non-null value that is not text fails the read.
bool readText(const Json &json, const char *key, QString &out) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

// A number, or a text that reads as a whole number.
bool readInt(const Json &json, const char *key, int &out) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (it->is_number_integer()) {
        out = it->get<int>();
        return true;
    }
    if (it->is_string()) {
        bool ok = false;
        const int n = QString::fromStdString(it->get<std::string>()).trimmed().toInt(&ok);
        if (ok)
            out = n;
        return ok;
    }
    return false;
}

bool readDate(const Json &json, const char *key, std::optional<QDateTime> &out) {
    QString text;
    if (!readText(json, key, text))
        return false;
    out = strToDate(text);
    return true;
}
} // namespace

Json GoodsListDrawerData::toJson() const {
    Json json = Json::object();
    Json prices = Json::object();
    for (const auto &[level, range] : priceMap)
        prices[level.toStdString()] = Json{{"min", range.min.toStdString()}, {"max", range.max.toStdString()}};
    json["price_map"] = prices;
    json["min_stock"] = minStock.toStdString();
    json["max_stock"] = maxStock.toStdString();
    json["status"] = status;
    Json attrs = Json::array();
    for (const AttrPackageData &group : attrList)
        attrs.push_back(AttrPackageDataToJson(group).value_or(Json::object()));
    json["attr_list"] = attrs;
    json["beg_date"] = timeToDate(begDate).toStdString();
    json["end_date"] = timeToDate(endDate).toStdString();
    json["on_shelves"] = onShelves;
    return json;
}

std::optional<GoodsListDrawerData> GoodsListDrawerData::fromJson(const Json &json) {
    if (!json.is_object())
        return std::nullopt;
    GoodsListDrawerData r;
    if (!readText(json, "min_stock", r.minStock) || !readText(json, "max_stock", r.maxStock) ||
        !readInt(json, "status", r.status) || !readInt(json, "on_shelves", r.onShelves) ||
        !readDate(json, "beg_date", r.begDate) || !readDate(json, "end_date", r.endDate))
        return std::nullopt;
    if (const auto it = json.find("attr_list"); it != json.end() && !it->is_null()) {
        if (!it->is_array())
            return std::nullopt;
        for (const Json &entry : *it) {
            const auto group = entry.is_object() ? AttrPackageDataFromJson(entry) : std::nullopt;
            if (!group)
                return std::nullopt;
            r.attrList.append(*group);
        }
    }
    if (const auto it = json.find("price_map"); it != json.end() && !it->is_null()) {
        if (!it->is_object())
            return std::nullopt;
        for (const auto &[level, bounds] : it->items()) {
            if (!bounds.is_object())
                return std::nullopt;
            GoodsPriceRange range;
            if (!readText(bounds, "min", range.min) || !readText(bounds, "max", range.max))
                return std::nullopt;
            r.priceMap.append({QString::fromStdString(level), range});
        }
    }
    return r;
}

GoodsListDrawerData GoodsListDrawerData::load(const QString &spKey) {
    const auto stored = SpUtil::getObject(spKey);
    if (!stored)
        return {};
    return fromJson(*stored).value_or(GoodsListDrawerData{});
}

std::optional<GoodsPriceRange> GoodsListDrawerData::priceRange(const QString &levelId) const {
    for (const auto &[level, range] : priceMap)
        if (level == levelId)
            return range;
    return std::nullopt;
}
