#include "standin_finance_routes.h"
#include "standin_money_routes.h"

#include "standin_block_routes.h"
#include "standin_query.h"
#include "standin_server.h"

#include <QDateTime>
#include <algorithm>

namespace standin {

namespace {
Reply financeRefused(const QString &msg) { return Reply::envelope(-1, msg); }
Reply financeOk(const Json &data) { return Reply::envelope(0, QStringLiteral("操作成功"), data); }
std::optional<QString> financeQuery(const Request &req, const char *key) {
    return req.queryValue(QString::fromLatin1(key));
}
QList<Json> &financeRowsOf(Server &s, const char *store) {
    return s.store().collection(QString::fromLatin1(store)).rows;
}
Json financeArray(const QList<Json> &rows) {
    Json a = Json::array();
    for (const Json &r : rows)
        a.push_back(r);
    return a;
}
QString financeText(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
QDateTime financeTimeOf(const QString &text) {
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return t.isValid() ? t : QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
// Optional period keys: each absent or a date-time text, start not after end.
bool financeTimesOk(const Request &req, const char *startKey = "start_time", const char *endKey = "end_time") {
    const auto a = financeQuery(req, startKey), b = financeQuery(req, endKey);
    if ((a && !checkedQueryTime(req, startKey)) || (b && !checkedQueryTime(req, endKey)))
        return false;
    return !(a && b) || financeTimeOf(*a) <= financeTimeOf(*b);
}
// The row's date (a day text or a date-time text) inside the optional period.
bool financeInPeriod(const Request &req, const Json &row, const char *field) {
    const QString text = financeText(row, field);
    QDateTime d = financeTimeOf(text);
    if (!d.isValid())
        d = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(12, 0));
    const auto a = financeQuery(req, "start_time"), b = financeQuery(req, "end_time");
    return (!a || d >= financeTimeOf(*a)) && (!b || d <= financeTimeOf(*b));
}
// "shop_id" absent, or a whole number; false for anything else.
bool financeShopOk(const Request &req, bool bareAllowed = false) {
    const auto v = financeQuery(req, "shop_id");
    if (!v)
        return true;
    if (v->isEmpty())
        return bareAllowed;
    return queryInt(req, "shop_id").has_value();
}
// Rows of the asked shop; 0, bare or absent is every shop.
bool financeShopMatches(const Request &req, const Json &row) {
    const auto shop = queryInt(req, "shop_id");
    return !shop || *shop == 0 || row.value("shop_id", qint64(0)) == *shop;
}
// At most one of "asc"/"desc"; sorts the rows by its field.
bool financeSorted(const Request &req, QList<Json> &rows) {
    const auto asc = financeQuery(req, "asc"), desc = financeQuery(req, "desc");
    if (asc && desc)
        return false;
    if (!asc && !desc)
        return true;
    const std::string field = (asc ? *asc : *desc).toStdString();
    const bool up = asc.has_value();
    std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
        const Json &x = a.contains(field) ? a[field] : Json(), &y = b.contains(field) ? b[field] : Json();
        return up ? x < y : y < x;
    });
    return true;
}
QList<Json> financePage(const QList<Json> &rows, qint64 page, qint64 size) {
    const qsizetype from = qsizetype((page - 1) * size);
    return from >= rows.size() ? QList<Json>() : rows.mid(from, qsizetype(size));
}
bool financeFlagOk(const Request &req, const char *key) {
    const auto v = financeQuery(req, key);
    return !v || *v == QLatin1String("true");
}
bool financeFlag(const Request &req, const char *key) { return financeQuery(req, key).has_value(); }

// The journal lines of the request: shop, account and period, then grouped unless "明细".
QList<Json> cashJournalRows(const Request &req, Server &s) {
    const auto code = financeQuery(req, "subject_code");
    QList<Json> lines;
    for (const Json &r : financeRowsOf(s, "cash_list"))
        if (financeShopMatches(req, r) && (!code || financeText(r, "subject_code") == *code) &&
            financeInPeriod(req, r, "bill_date"))
            lines.append(r);
    if (financeFlag(req, "grp_detail"))
        return lines;
    const bool byShop = financeFlag(req, "grp_shop"), bySub = financeFlag(req, "grp_sub"),
               byDate = financeFlag(req, "grp_date");
    QList<Json> groups;
    QStringList keys;
    for (const Json &r : lines) {
        const QString key = (byShop ? QString::number(r.value("shop_id", qint64(0))) : QString()) + QLatin1Char('|') +
                            (bySub ? financeText(r, "subject_code") : QString()) + QLatin1Char('|') +
                            (byDate ? financeText(r, "bill_date") : QString());
        qsizetype at = keys.indexOf(key);
        if (at < 0) {
            Json g = Json::object();
            if (byShop) {
                g["shop_id"] = r.value("shop_id", qint64(0));
                g["shop_name"] = r.value("shop_name", std::string());
            }
            if (bySub) {
                g["subject_code"] = r.value("subject_code", std::string());
                g["subject_name"] = r.value("subject_name", std::string());
            }
            if (byDate)
                g["bill_date"] = r.value("bill_date", std::string());
            g["receipt_total"] = 0.0;
            g["pay_total"] = 0.0;
            g["balance"] = 0.0;
            keys.append(key);
            groups.append(g);
            at = groups.size() - 1;
        }
        Json &g = groups[at];
        for (const char *f : {"receipt_total", "pay_total", "balance"})
            g[f] = g[f].get<double>() + r.value(f, 0.0);
    }
    return groups;
}
} // namespace

void installFinanceRoutes(Server &server) {
    installMoneyRoutes(server); // the money accounts of "base/subject/list"
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/finance/total"), [](const Request &req, Server &s) {
        const auto pg = paging(req);
        if (financeQuery(req, "type") != QLatin1String("profit") || !pg || !financeShopOk(req) || !financeTimesOk(req))
            return financeRefused(QStringLiteral("参数错误"));
        QList<Json> rows;
        for (const Json &r : financeRowsOf(s, "finance_total"))
            if (financeShopMatches(req, r))
                rows.append(r);
        return financeOk(financeArray(financePage(rows, pg->first, pg->second)));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/finance/account"), [](const Request &req, Server &s) {
        if (!checkedQueryTime(req, "start_time") || !checkedQueryTime(req, "end_time") || !financeTimesOk(req) ||
            !financeShopOk(req))
            return financeRefused(QStringLiteral("参数错误"));
        QList<Json> rows = financeRowsOf(s, "finance_account");
        if (!financeSorted(req, rows))
            return financeRefused(QStringLiteral("排序参数错误"));
        return financeOk(financeArray(rows));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/finance/detail"), [](const Request &req, Server &s) {
        const auto pg = paging(req);
        const auto code = financeQuery(req, "subject_code");
        if (!pg || !code || !financeShopOk(req) || !financeTimesOk(req))
            return financeRefused(QStringLiteral("参数错误"));
        QList<Json> rows;
        for (const Json &r : financeRowsOf(s, "finance_detail"))
            if ((code->isEmpty() || financeText(r, "subject_code") == *code) && financeShopMatches(req, r) &&
                financeInPeriod(req, r, "bill_date"))
                rows.append(r);
        return financeOk(financeArray(financePage(rows, pg->first, pg->second)));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cash/list"), [](const Request &req, Server &s) {
        const auto pg = paging(req);
        if (!pg || !financeShopOk(req) || !financeTimesOk(req))
            return financeRefused(QStringLiteral("参数错误"));
        for (const char *key : {"grp_shop", "grp_sub", "grp_date", "grp_detail"})
            if (!financeFlagOk(req, key))
                return financeRefused(QStringLiteral("分组参数错误"));
        QList<Json> rows = cashJournalRows(req, s);
        if (!financeSorted(req, rows))
            return financeRefused(QStringLiteral("排序参数错误"));
        return financeOk(financeArray(financePage(rows, pg->first, pg->second)));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cash/list/sum"), [](const Request &req, Server &s) {
        if (!financeShopOk(req) || !financeTimesOk(req))
            return financeRefused(QStringLiteral("参数错误"));
        const auto code = financeQuery(req, "subject_code");
        double receipt = 0, pay = 0, balance = 0;
        for (const Json &r : financeRowsOf(s, "cash_list"))
            if (financeShopMatches(req, r) && (!code || financeText(r, "subject_code") == *code) &&
                financeInPeriod(req, r, "bill_date")) {
                receipt += r.value("receipt_total", 0.0);
                pay += r.value("pay_total", 0.0);
                balance += r.value("balance", 0.0);
            }
        return financeOk(Json{{"receipt_total", receipt}, {"pay_total", pay}, {"balance", balance}});
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cash/account"), [](const Request &req, Server &s) {
        if (!financeShopOk(req, true) || !financeTimesOk(req))
            return financeRefused(QStringLiteral("参数错误"));
        QList<Json> rows;
        QStringList codes;
        for (const Json &r : financeRowsOf(s, "cash_list")) {
            if (!financeShopMatches(req, r) || !financeInPeriod(req, r, "bill_date"))
                continue;
            const QString code = financeText(r, "subject_code");
            qsizetype at = codes.indexOf(code);
            if (at < 0) {
                codes.append(code);
                rows.append(Json{{"subject_code", code.toStdString()},
                                 {"subject_name", r.value("subject_name", std::string())},
                                 {"shop_id", queryInt(req, "shop_id").value_or(0)},
                                 {"receipt_total", 0.0},
                                 {"pay_total", 0.0}});
                at = rows.size() - 1;
            }
            rows[at]["receipt_total"] = rows[at]["receipt_total"].get<double>() + r.value("receipt_total", 0.0);
            rows[at]["pay_total"] = rows[at]["pay_total"].get<double>() + r.value("pay_total", 0.0);
        }
        return financeOk(financeArray(rows));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/sale_trend/sum"), [](const Request &req, Server &s) {
        for (const char *key : {"begin_date", "end_date"}) {
            const auto v = financeQuery(req, key);
            if (!v || (!v->isEmpty() && !isQueryTime(*v)))
                return financeRefused(QStringLiteral("日期格式错误"));
        }
        const QString from = financeQuery(req, "begin_date")->left(10), to = financeQuery(req, "end_date")->left(10);
        double sale = 0, cash = 0;
        for (const Json &r : financeRowsOf(s, "sale_trend")) {
            const QString day = financeText(r, "date");
            if (r.value("date_type", std::string()) != "day" || (!from.isEmpty() && day < from) ||
                (!to.isEmpty() && day > to))
                continue;
            sale += r.value("sale_total", 0.0);
            cash += r.value("cash_money", 0.0);
        }
        return financeOk(Json{{"sale_total", sale}, {"cash_money", cash}});
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/sale_trend/detail"), [](const Request &req, Server &s) {
        const auto pg = paging(req);
        const auto kind = financeQuery(req, "type");
        if (!pg || !checkedQueryTime(req, "start_time") || !checkedQueryTime(req, "end_time") || !financeTimesOk(req) ||
            (kind != QLatin1String("S") && kind != QLatin1String("P")))
            return financeRefused(QStringLiteral("参数错误"));
        QList<Json> rows;
        for (const Json &r : financeRowsOf(s, "sale_trend_detail"))
            if (financeText(r, "kind") == *kind && financeInPeriod(req, r, "date")) {
                Json out = r;
                out.erase("kind");
                rows.append(out);
            }
        return financeOk(financeArray(financePage(rows, pg->first, pg->second)));
    });
}

} // namespace standin
