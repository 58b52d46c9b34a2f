#include "standin_goods_report_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QStringList>

namespace standin {

namespace {
QByteArray goodsReportDelayKey(qint64 goodsId) { return "goodsReportDelay:" + QByteArray::number(goodsId); }

// Only these keys, the named ones integers; an empty text when the request passes.
QString goodsReportFault(const Request &req, const QStringList &allowed, const QStringList &integers,
                         const QString &required) {
    for (const auto &item : req.query) {
        if (item.first == QLatin1String("timestamp") || item.first == QLatin1String("sign"))
            continue;
        if (!allowed.contains(item.first))
            return QStringLiteral("未知参数: ") + item.first;
    }
    if (!queryInt(req, required))
        return QStringLiteral("参数错误: ") + required;
    for (const QString &key : integers)
        if (req.queryValue(key) && !queryInt(req, key))
            return QStringLiteral("参数错误: ") + key;
    return QString();
}

Reply goodsReportWait(const Server &s, qint64 goodsId, Reply r) {
    r.delayMs = goodsReportDelayMs(s, goodsId);
    return r;
}

Reply goodsJxcList(const Request &req, Server &s) {
    const QString fault = goodsReportFault(req, {"page", "page_size", "goods_id", "start_time", "end_time"},
                                           {"page", "page_size", "goods_id"}, QStringLiteral("goods_id"));
    if (!fault.isEmpty())
        return refuse(fault);
    const qint64 goodsId = *queryInt(req, "goods_id");
    QList<Json> found;
    for (const Json &row : rowsOf(s, "goods_jxc"))
        if (intOf(member(row, "goods_id")) == goodsId)
            found << row;
    const auto p = paging(req).value_or(std::pair<qint64, qint64>{1, 20});
    const qsizetype from = qsizetype((p.first - 1) * p.second);
    const QList<Json> page = from >= found.size() ? QList<Json>() : found.mid(from, qsizetype(p.second));
    return goodsReportWait(s, goodsId, ok(array(page)));
}

Reply goodsTpCount(const Request &req, Server &s) {
    const QString fault = goodsReportFault(req, {"id", "start_time", "end_time"}, {"id"}, QStringLiteral("id"));
    if (!fault.isEmpty())
        return refuse(fault);
    const qint64 goodsId = *queryInt(req, "id");
    for (const Json &row : rowsOf(s, "goods_tp_count"))
        if (intOf(member(row, "goods_id")) == goodsId)
            return goodsReportWait(s, goodsId, ok(row));
    return goodsReportWait(s, goodsId, ok(Json{{"count", 0}, {"qty", 0}, {"total", 0}}));
}
} // namespace

void setGoodsReportDelay(Server &server, qint64 goodsId, int delayMs) {
    server.setProperty(goodsReportDelayKey(goodsId).constData(), delayMs);
}

int goodsReportDelayMs(const Server &server, qint64 goodsId) {
    return server.property(goodsReportDelayKey(goodsId).constData()).toInt();
}

void installGoodsReportRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/goods_jxc/list"), goodsJxcList);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/goods_sale/tp_count"), goodsTpCount);
}

} // namespace standin
