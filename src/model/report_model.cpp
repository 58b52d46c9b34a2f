#include "model/report_model.h"

#include <QStringList>

namespace {
std::string joinIds(const QList<qint64> &ids) {
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(',')).toStdString();
}
} // namespace

ReportModel::ReportModel() : filter(std::make_shared<ReportDrawerData>()) {}

QString ReportModel::queryDateTime(const QDateTime &time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

ReportModel::Json &ReportModel::buildCommonParams(Json &query, const QString &searchStr) const {
    if (!query.is_object())
        query = Json::object();
    const ReportDrawerData &f = filter ? *filter : ReportDrawerData();
    if (!searchStr.isEmpty())
        query["q"] = searchStr.toStdString();
    const auto text = [&query](const char *key, const QString &value) {
        if (!value.isEmpty())
            query[key] = value.toStdString();
    };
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
    id("whse_id", f.whseId);
    id("owner_id", f.ownerId);
    id("shop_id", f.shopId);
    id("goods_class_id", f.goodsClassId);
    if (!f.tpIdList.isEmpty())
        query["tp_id_list"] = joinIds(f.tpIdList);
    if (!f.goodsIdList.isEmpty())
        query["goods_id_list"] = joinIds(f.goodsIdList);
    if (f.status < 3)
        query["status"] = f.status;
    if (f.settle < 3)
        query["settle"] = f.settle;
    if (f.source < 2)
        query["source"] = f.source;
    if (f.attrDict.is_object() && !f.attrDict.empty())
        query["attr_dict"] = f.attrDict.dump();
    if (!f.typeIdList.isEmpty())
        query["type_id_list"] = joinIds(f.typeIdList);
    if (!f.labelIdList.isEmpty())
        query["label_id_list"] = joinIds(f.labelIdList);
    return query;
}

void ReportModel::init30DayRange() {
    if (!filter)
        filter = std::make_shared<ReportDrawerData>();
    const QDateTime now = QDateTime::currentDateTime();
    filter->startTime = QDateTime(now.addSecs(-2592000).date(), QTime(0, 0));
    filter->endTime = QDateTime(now.date(), QTime(23, 59));
}
