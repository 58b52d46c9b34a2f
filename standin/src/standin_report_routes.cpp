#include "standin_report_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <algorithm>

namespace standin {

namespace {

QList<Json> &lines(Server &s) { return s.store().collection(QStringLiteral("report_bill_lines")).rows; }

QDateTime queryTime(const QString &text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// A row's id under key is among the ids of the query key (joined with ",").
bool inList(const Request &req, const char *queryKey, const Json &row, const char *rowKey) {
    const auto v = query(req, queryKey);
    if (!v)
        return true;
    const qint64 id = row.value(rowKey, qint64(-1));
    for (const QString &part : v->split(QLatin1Char(',')))
        if (part.toLongLong() == id)
            return true;
    return false;
}
bool equals(const Request &req, const char *queryKey, const Json &row, const char *rowKey) {
    const auto v = queryInt(req, queryKey);
    return !v || row.value(rowKey, qint64(-1)) == *v;
}

// The checks of every report request; an empty text when they pass.
QString checkKinds(const Request &req, bool paged) {
    if (paged && (!queryInt(req, "page") || !queryInt(req, "page_size") || *queryInt(req, "page") < 1 ||
                  *queryInt(req, "page_size") < 1))
        return QStringLiteral("分页参数错误");
    for (const char *key : {"start_time", "end_time"})
        if (const auto v = query(req, key); v && !queryTime(*v).isValid())
            return QStringLiteral("日期格式错误");
    if (query(req, "asc") && query(req, "desc"))
        return QStringLiteral("排序参数错误");
    if (const auto v = query(req, "attr_dict")) {
        const Json dict = Json::parse(v->toStdString(), nullptr, false);
        if (!dict.is_object())
            return QStringLiteral("属性参数错误");
        for (const auto &[k, ids] : dict.items())
            if (!ids.is_array())
                return QStringLiteral("属性参数错误");
    }
    for (const char *key : {"status", "settle", "source", "type_id", "whse_id", "owner_id", "shop_id", "goods_class_id"})
        if (query(req, key) && !queryInt(req, key))
            return QStringLiteral("参数错误");
    return QString();
}

// The lines the common keys (and "type_id") leave.
QList<Json> selected(const Request &req, Server &s) {
    const auto start = query(req, "start_time");
    const auto end = query(req, "end_time");
    const auto q = query(req, "q");
    QList<Json> out;
    for (const Json &row : lines(s)) {
        const QDateTime date = QDateTime::fromString(QString::fromStdString(row.value("date", "")), Qt::ISODate);
        if (start && date < queryTime(*start))
            continue;
        if (end && date > queryTime(*end))
            continue;
        if (!inList(req, "tp_id_list", row, "tp_id") || !inList(req, "goods_id_list", row, "goods_id") ||
            !inList(req, "type_id_list", row, "type_id") || !equals(req, "type_id", row, "type_id") ||
            !equals(req, "whse_id", row, "whse_id") || !equals(req, "owner_id", row, "owner_id") ||
            !equals(req, "shop_id", row, "shop_id") || !equals(req, "goods_class_id", row, "class_id") ||
            !equals(req, "status", row, "status") || !equals(req, "settle", row, "settle") ||
            !equals(req, "source", row, "source"))
            continue;
        if (q && !q->isEmpty() && !QString::fromStdString(row.value("goods_name", "")).contains(*q) &&
            !QString::fromStdString(row.value("bill_code", "")).contains(*q))
            continue;
        out.append(row);
    }
    return out;
}

// The money lines of the posted bills, one row per line, as the account detail report lists them.
QList<Json> accountLines(const Request &req, Server &s) {
    const auto start = query(req, "start_time");
    const auto end = query(req, "end_time");
    const QString bill = query(req, "search_bill").value_or(QString());
    const QString subject = query(req, "search_code").value_or(QString());
    const auto text = [](const Json &row, const char *key) {
        const Json v = row.value(key, Json());
        return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
    };
    QList<Json> out;
    for (const Json &b : s.store().collection(QStringLiteral("bill_info")).rows) {
        const qint64 status = b.value("status", qint64(0));
        if (status != 1 && status != 2)
            continue;
        QDateTime date = QDateTime::fromString(text(b, "date"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!date.isValid())
            date = QDateTime(QDate::fromString(text(b, "date").left(10), Qt::ISODate), QTime(12, 0));
        if ((start && date < queryTime(*start)) || (end && date > queryTime(*end)))
            continue;
        if (!bill.isEmpty() && !text(b, "code").contains(bill) && !text(b, "comment").contains(bill) &&
            !text(b, "tp_name").contains(bill))
            continue;
        for (const Json &line : b.value("subject", Json::array())) {
            const double money = line.value("money", 0.0);
            if (money == 0 || (!subject.isEmpty() && !text(line, "code").contains(subject) &&
                               !text(line, "name").contains(subject)))
                continue;
            out.append(Json{{"account_time", b.value("account_time", Json(""))},
                            {"bill_code", b.value("code", Json(""))},
                            {"bill_date", b.value("date", Json(""))},
                            {"bill_id", b.value("id", Json(0))},
                            {"bill_type_id", b.value("type_id", Json(0))},
                            {"code", line.value("code", Json(""))},
                            {"comment", b.value("comment", Json(""))},
                            {"create_time", b.value("create_time", Json(""))},
                            {"date", b.value("date", Json(""))},
                            {"goods_id", Json()},
                            {"init", 0},
                            {"name", line.value("name", Json(""))},
                            {"owner_id", b.value("owner_id", Json(0))},
                            {"owner_name", b.value("owner_name", Json(""))},
                            {"send_time", ""},
                            {"shop_id", b.value("shop_id", Json(0))},
                            {"shop_name", b.value("shop_name", Json(""))},
                            {"source", b.value("source", Json(0))},
                            {"status", status},
                            {"total", money},
                            {"tp_id", b.value("tp_id", Json(0))},
                            {"tp_name", b.value("tp_name", Json(""))},
                            {"type_id", b.value("type_id", Json(0))}});
        }
    }
    return out;
}

Json sumOf(const QList<Json> &rows) {
    Json sums = Json::object();
    for (const char *key : {"qty", "cart_total", "profit", "pay_total", "receipt_total"}) {
        double total = 0;
        for (const Json &row : rows)
            total += row.value(key, 0.0);
        sums[key] = total;
    }
    return sums;
}

// The lines folded into one row per value of the grouping keys the client ticked ("grp_date"
// and the others), their amounts summed, as the service totals them; without a ticked key the
// lines stay as they are.
QList<Json> reportGrouped(const Request &req, const QList<Json> &rows) {
    static const std::pair<const char *, const char *> keys[] = {
        {"grp_date", "date"},       {"grp_shop", "shop_id"},   {"grp_whse", "whse_id"},
        {"grp_tp", "tp_id"},        {"grp_owner", "owner_id"}, {"grp_goods", "goods_id"},
        {"grp_spec", "spec_id"},    {"grp_class", "class_id"}, {"grp_bill", "bill_id"}};
    QList<const char *> by;
    for (const auto &[flag, field] : keys)
        if (const auto v = query(req, flag); v && (*v == QLatin1String("true") || *v == QLatin1String("1")))
            by << field;
    if (by.isEmpty())
        return rows;
    QList<Json> out;
    QMap<QString, qsizetype> at;
    for (const Json &row : rows) {
        QStringList parts;
        for (const char *field : std::as_const(by)) {
            const Json v = row.value(field, Json());
            // A day groups the lines of its bills, whatever their time.
            parts << (QLatin1String(field) == QLatin1String("date") ? QString::fromStdString(v.is_string() ? v.get<std::string>() : std::string()).left(10)
                                                                   : QString::fromStdString(v.dump()));
        }
        const QString key = parts.join(QLatin1Char('|'));
        if (!at.contains(key)) {
            at[key] = out.size();
            out.append(row);
            continue;
        }
        Json &total = out[at[key]];
        for (const char *sumKey : {"qty", "cart_total", "profit", "pay_total", "receipt_total"})
            if (row.contains(sumKey) || total.contains(sumKey))
                total[sumKey] = total.value(sumKey, 0.0) + row.value(sumKey, 0.0);
    }
    return out;
}

// The demo firm's lines, totalled as the service totals them: one row per value of the ticked
// grouping keys (one row of the whole result when none is ticked), holding the labels of its
// groups and the summed figures, its average cost and profit rate worked out from those sums.
const char *const kFoldedSums[] = {"qty", "dual_qty", "cart_total", "sum_round", "cost_total", "profit"};

void withDerivedFigures(Json &row) {
    const double qty = row.value("qty", 0.0), total = row.value("cart_total", 0.0);
    row["cost_price"] = qty != 0 ? row.value("cost_total", 0.0) / qty : 0.0;
    row["profit_rate"] = total != 0 ? row.value("profit", 0.0) / total : 0.0;
}

QList<Json> reportFolded(const Request &req, const QList<Json> &rows) {
    struct Group {
        const char *flag;
        QList<const char *> fields;
    };
    static const QList<Group> groups = {
        {"grp_date", {"date"}},
        {"grp_shop", {"shop_id", "shop_name"}},
        {"grp_whse", {"whse_id", "whse_name", "whse_ex_name"}},
        {"grp_tp", {"tp_id", "tp_name"}},
        {"grp_owner", {"owner_id", "owner_name"}},
        {"grp_goods", {"goods_id", "goods_code", "goods_name", "photo", "unit_name"}},
        {"grp_spec", {"spec_id", "spec_name"}},
        {"grp_class", {"class_id", "class_name"}},
        {"grp_bill", {"bill_id", "bill_code", "type_id", "comment"}}};
    QList<const Group *> by;
    for (const Group &g : groups)
        if (const auto v = query(req, g.flag); v && (*v == QLatin1String("true") || *v == QLatin1String("1")))
            by << &g;
    QList<Json> out;
    QMap<QString, qsizetype> at;
    for (const Json &row : rows) {
        QStringList parts;
        for (const Group *g : std::as_const(by)) {
            const Json v = row.value(g->fields.first(), Json());
            // A day groups the lines of its bills, whatever their time.
            parts << (QLatin1String(g->fields.first()) == QLatin1String("date")
                          ? QString::fromStdString(v.is_string() ? v.get<std::string>() : std::string()).left(10)
                          : QString::fromStdString(v.dump()));
        }
        const QString key = parts.join(QLatin1Char('|'));
        if (!at.contains(key)) {
            Json total = Json::object();
            for (const Group *g : std::as_const(by))
                for (const char *field : g->fields)
                    if (row.contains(field))
                        total[field] = row[field];
            if (total.contains("date") && total["date"].is_string())
                total["date"] = total["date"].get<std::string>().substr(0, 10);
            for (const char *sumKey : kFoldedSums)
                total[sumKey] = 0.0;
            at[key] = out.size();
            out.append(total);
        }
        Json &total = out[at[key]];
        for (const char *sumKey : kFoldedSums)
            total[sumKey] = total.value(sumKey, 0.0) + row.value(sumKey, 0.0);
    }
    for (Json &row : out)
        withDerivedFigures(row);
    return out;
}

Json foldedSums(const QList<Json> &rows) {
    Json sums = Json::object();
    for (const char *key : kFoldedSums) {
        double total = 0;
        for (const Json &row : rows)
            total += row.value(key, 0.0);
        sums[key] = total;
    }
    withDerivedFigures(sums);
    return sums;
}

Reply answer(const Request &req, Server &s, bool sum, int delayMs) {
    const QString fault = checkKinds(req, !sum);
    if (!fault.isEmpty())
        return refused(fault);
    const bool accounts = req.path.startsWith(QLatin1String("report/center/account"));
    QList<Json> rows = accounts ? accountLines(req, s) : selected(req, s);
    const bool folded = s.config().demo && req.path.startsWith(QLatin1String("report/center/bill"));
    if (!sum && req.path == QLatin1String("report/center/bill"))
        rows = folded ? reportFolded(req, rows) : reportGrouped(req, rows);
    Reply reply;
    if (sum) {
        Json sums = folded ? foldedSums(rows) : sumOf(rows);
        if (accounts) {
            double total = 0;
            for (const Json &row : rows)
                total += row.value("total", 0.0);
            sums["total"] = total;
        }
        reply = ok(sums);
    } else {
        const auto asc = query(req, "asc");
        const auto desc = query(req, "desc");
        if (asc || desc) {
            const std::string key = (asc ? *asc : *desc).toStdString();
            std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
                const Json &x = a.contains(key) ? a[key] : Json();
                const Json &y = b.contains(key) ? b[key] : Json();
                return asc ? x < y : y < x;
            });
        }
        const qint64 page = *queryInt(req, "page");
        const qint64 size = *queryInt(req, "page_size");
        const qsizetype from = qsizetype((page - 1) * size);
        Json data = Json::array();
        for (qsizetype i = from; i < rows.size() && i < from + size; ++i)
            data.push_back(rows[i]);
        reply = ok(data);
    }
    reply.delayMs = delayMs;
    return reply;
}

QString delayKey(const QString &path) { return QStringLiteral("reportDelay:") + path; }

void reportPath(Server &server, const QString &path) {
    for (bool sum : {false, true}) {
        server.addHandler(QStringLiteral("GET"), sum ? path + QStringLiteral("/sum") : path,
                          [path, sum](const Request &req, Server &s) {
                              const int delay = s.property(delayKey(path).toUtf8().constData()).toInt();
                              return answer(req, s, sum, delay);
                          });
    }
}

// A plain list of a store, paged when asked, narrowed by "q" on the name.
void listPath(Server &server, const QString &path, const QString &store, const char *required = nullptr) {
    server.addHandler(QStringLiteral("GET"), path, [store, required](const Request &req, Server &s) {
        if (required && !query(req, required))
            return refused(QStringLiteral("参数错误"));
        const auto q = query(req, "q");
        QList<Json> rows;
        for (const Json &row : s.store().collection(store).rows)
            if (!q || q->isEmpty() || QString::fromStdString(row.value("name", "")).contains(*q))
                rows.append(row);
        const qint64 page = queryInt(req, "page").value_or(1);
        const qint64 size = queryInt(req, "page_size").value_or(rows.size());
        Json data = Json::array();
        for (qsizetype i = qsizetype((page - 1) * size); i >= 0 && i < rows.size() && i < (page * size); ++i)
            data.push_back(rows[i]);
        return ok(data);
    });
}
} // namespace

void setReportDelay(Server &server, const QString &path, int ms) {
    server.setProperty(delayKey(path).toUtf8().constData(), ms);
}

void installReportRoutes(Server &server) {
    if (server.property("standinReportRoutes").toBool())
        return;
    server.setProperty("standinReportRoutes", true);
    for (const char *path : {"report/center/bill", "report/order/total", "report/center/detail",
                             "report/center/account", "report/center/overall"})
        reportPath(server, QString::fromLatin1(path));
    listPath(server, QStringLiteral("base/goods/list"), QStringLiteral("report_goods"), "default_lvl_id");
    listPath(server, QStringLiteral("base/warehouse/list"), QStringLiteral("report_warehouse"));
    listPath(server, QStringLiteral("base/shop/list"), QStringLiteral("report_shop"));
}

} // namespace standin
