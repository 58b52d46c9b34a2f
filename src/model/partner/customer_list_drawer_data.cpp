#include "model/partner/customer_list_drawer_data.h"

#include "util/sp_util.h"
#include "util/time_utils.h"

namespace {
using CustDrawerJson = CustomerListDrawerData::Json;

void custDrawerText(const CustDrawerJson &json, const char *key, QString &out) {
    const auto it = json.find(key);
    if (it != json.end() && it->is_string())
        out = QString::fromStdString(it->get<std::string>());
    else if (it != json.end() && it->is_number())
        out = QString::fromStdString(it->dump());
}

void custDrawerIds(const CustDrawerJson &json, const char *key, QList<qint64> &out) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_array())
        return;
    out.clear();
    for (const CustDrawerJson &v : *it) {
        if (v.is_number_integer())
            out << v.get<qint64>();
        else if (v.is_string()) {
            bool ok = false;
            const qint64 id = QString::fromStdString(v.get<std::string>()).toLongLong(&ok);
            if (ok)
                out << id;
        }
    }
}

void custDrawerDate(const CustDrawerJson &json, const char *key, std::optional<QDateTime> &out) {
    const auto it = json.find(key);
    if (it != json.end() && it->is_string())
        out = strToDate(QString::fromStdString(it->get<std::string>()));
}

CustDrawerJson custDrawerIdArray(const QList<qint64> &ids) {
    CustDrawerJson out = CustDrawerJson::array();
    for (qint64 id : ids)
        out.push_back(id);
    return out;
}
} // namespace

CustomerListDrawerData::Json CustomerListDrawerData::toJson() const {
    Json json = Json::object();
    const auto text = [&json](const char *key, const QString &v) { json[key] = v.toStdString(); };
    text("min_debt", minDebt);
    text("max_debt", maxDebt);
    text("min_total", minTotal);
    text("max_total", maxTotal);
    text("min_bill_count", minBillCount);
    text("max_bill_count", maxBillCount);
    text("min_recent_days", minRecentDays);
    text("max_recent_days", maxRecentDays);
    text("min_discount", minDiscount);
    text("max_discount", maxDiscount);
    json["status"] = status;
    json["label_list"] = custDrawerIdArray(labelList);
    json["level_list"] = custDrawerIdArray(levelList);
    text("beg_date", timeToDate(begDate));
    text("end_date", timeToDate(endDate));
    text("beg_birthday", timeToDate(begBirthday));
    text("end_birthday", timeToDate(endBirthday));
    return json;
}

CustomerListDrawerData CustomerListDrawerData::fromJson(const Json &json) {
    CustomerListDrawerData r;
    if (!json.is_object())
        return r;
    custDrawerText(json, "min_debt", r.minDebt);
    custDrawerText(json, "max_debt", r.maxDebt);
    custDrawerText(json, "min_total", r.minTotal);
    custDrawerText(json, "max_total", r.maxTotal);
    custDrawerText(json, "min_bill_count", r.minBillCount);
    custDrawerText(json, "max_bill_count", r.maxBillCount);
    custDrawerText(json, "min_recent_days", r.minRecentDays);
    custDrawerText(json, "max_recent_days", r.maxRecentDays);
    custDrawerText(json, "min_discount", r.minDiscount);
    custDrawerText(json, "max_discount", r.maxDiscount);
    if (const auto it = json.find("status"); it != json.end() && it->is_number_integer())
        r.status = it->get<int>();
    custDrawerIds(json, "label_list", r.labelList);
    custDrawerIds(json, "level_list", r.levelList);
    custDrawerDate(json, "beg_date", r.begDate);
    custDrawerDate(json, "end_date", r.endDate);
    custDrawerDate(json, "beg_birthday", r.begBirthday);
    custDrawerDate(json, "end_birthday", r.endBirthday);
    return r;
}

std::optional<CustomerListDrawerData> CustomerListDrawerData::loadStored(const QString &spKey) {
    const auto stored = SpUtil::getObject(spKey);
    if (!stored || !stored->is_object())
        return std::nullopt;
    return fromJson(*stored);
}
