#include "standin_block_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

namespace standin {

namespace {
bool paged(const Request &req) {
    const auto page = queryInt(req, "page"), size = queryInt(req, "page_size");
    return page && size && *page >= 1 && *size >= 1;
}
QDateTime timeOf(const QString &text) {
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return t.isValid() ? t : QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
// Both keys present, each a date-time text, start not after end.
bool period(const Request &req, const char *startKey, const char *endKey) {
    const auto a = checkedQueryTime(req, startKey), b = checkedQueryTime(req, endKey);
    return a && b && timeOf(*a) <= timeOf(*b);
}
// A plain list of a store.
void listRoute(Server &server, const char *path, const char *store) {
    server.addHandler(QStringLiteral("GET"), QString::fromLatin1(path),
                      [store](const Request &, Server &s) { return ok(array(rowsOf(s, store))); });
}
} // namespace

bool isQueryTime(const QString &text) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}(\\.\\d{3})?$"));
    return re.match(text).hasMatch() && timeOf(text).isValid();
}

std::optional<QString> checkedQueryTime(const Request &req, const char *key) {
    const auto v = query(req, key);
    return v && isQueryTime(*v) ? v : std::nullopt;
}

void installBlockRoutes(Server &server) {
    // The help thumbnails the home page and the help centre show: one small picture for all.
    server.addHandler(QStringLiteral("GET"), QStringLiteral("/sys/help/*"), [](const Request &, Server &) {
        Reply r;
        r.body = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
        r.contentType = "image/png";
        return r;
    }, false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/sale"), [](const Request &, Server &s) {
        const QList<Json> &rows = rowsOf(s, "block_sale");
        return rows.isEmpty() ? ok() : ok(rows.first());
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/my_performance"), [](const Request &req, Server &s) {
        const auto type = query(req, "date_type");
        const auto list = queryInt(req, "get_list");
        if (!period(req, "begin_date", "end_date") || (type != QLatin1String("month") && type != QLatin1String("quarter")) ||
            !list || (*list != 0 && *list != 1))
            return refused(QStringLiteral("参数错误"));
        const QDateTime from = timeOf(*query(req, "begin_date")), to = timeOf(*query(req, "end_date"));
        double sum = 0;
        Json saleList = Json::array();
        for (const Json &r : rowsOf(s, "my_performance")) {
            const QDateTime d = QDateTime::fromString(QString::fromStdString(r.value("date", std::string())), Qt::ISODate);
            if (d.isValid() && d >= from && d <= to)
                sum += r.value("total", 0.0);
            if (*list == 1)
                saleList.push_back(r);
        }
        return ok(Json{{"sum_total", sum}, {"sale_list", saleList}});
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/sale_trend"), [](const Request &req, Server &s) {
        const auto type = query(req, "date_type");
        if ((type != QLatin1String("day") && type != QLatin1String("month")) || !paged(req))
            return refused(QStringLiteral("参数错误"));
        for (const char *key : {"begin_date", "end_date"}) {
            const auto v = query(req, key);
            if (!v || (!v->isEmpty() && !isQueryTime(*v)))
                return refused(QStringLiteral("日期格式错误"));
        }
        QList<Json> rows;
        for (const Json &r : rowsOf(s, "sale_trend"))
            if (QString::fromStdString(r.value("date_type", std::string())) == *type) {
                Json out = r;
                out.erase("date_type");
                rows.append(out);
            }
        const qint64 page = *queryInt(req, "page"), size = *queryInt(req, "page_size");
        const qsizetype from = qsizetype((page - 1) * size);
        return ok(array(from >= rows.size() ? QList<Json>() : rows.mid(from, qsizetype(size))));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/goods_rank"), [](const Request &req, Server &s) {
        const auto type = query(req, "rank_type");
        if (type != QLatin1String("total") && type != QLatin1String("qty"))
            return refused(QStringLiteral("排行类型错误"));
        QList<Json> rows = rowsOf(s, "goods_rank");
        const std::string field = type->toStdString();
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const Json &a, const Json &b) { return a.value(field, 0.0) > b.value(field, 0.0); });
        return ok(array(rows));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cash/total"), [](const Request &req, Server &s) {
        for (const char *key : {"start_time", "end_time"})
            if (query(req, key) && !checkedQueryTime(req, key))
                return refused(QStringLiteral("日期格式错误"));
        const QList<Json> &rows = rowsOf(s, "cash_total");
        return rows.isEmpty() ? ok() : ok(rows.first());
    });
    listRoute(server, "home/block/stock_ratio", "stock_ratio");
    // Days left are counted from the service's today, so the demo's batches age as days pass.
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/goods_exp_warn"), [](const Request &, Server &s) {
        const QDate today = QDateTime::fromMSecsSinceEpoch(s.now()).date();
        QList<Json> rows = rowsOf(s, "goods_exp_warn");
        for (Json &r : rows) {
            const QDate made = QDate::fromString(QString::fromStdString(r.value("prod_date", std::string())), Qt::ISODate);
            if (made.isValid() && r.contains("exp_days") && r["exp_days"].is_number())
                r["expire_days"] = today.daysTo(made.addDays(r["exp_days"].get<qint64>()));
        }
        return ok(array(rows));
    });
    listRoute(server, "home/block/customer_debt", "customer_debt");
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/goods_stock_warn"), [](const Request &, Server &s) {
        Json upper = Json::array(), lower = Json::array();
        for (const Json &r : rowsOf(s, "stock_warn")) {
            Json out = r;
            out.erase("side");
            (r.value("side", std::string()) == "upper" ? upper : lower).push_back(out);
        }
        return ok(Json{{"upper_list", upper}, {"lower_list", lower}});
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/customer_lost"), [](const Request &req, Server &s) {
        if (!period(req, "start_time", "end_time") || !paged(req))
            return refused(QStringLiteral("参数错误"));
        return ok(array(rowsOf(s, "customer_lost").mid(0, qsizetype(*queryInt(req, "page_size")))));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/customer_birthday"), [](const Request &req, Server &s) {
        if (!paged(req))
            return refused(QStringLiteral("参数错误"));
        return ok(array(rowsOf(s, "customer_birthday").mid(0, qsizetype(*queryInt(req, "page_size")))));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/money_account"), [](const Request &req, Server &s) {
        if (!period(req, "start_time", "end_time"))
            return refused(QStringLiteral("参数错误"));
        return ok(array(rowsOf(s, "money_account")));
    });
}

} // namespace standin
