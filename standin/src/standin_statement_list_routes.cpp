#include "standin_statement_list_routes.h"

#include "standin_block_routes.h"
#include "standin_query.h"
#include "standin_server.h"

#include <QRegularExpression>
#include <QSet>
#include <variant>
#include <algorithm>

namespace standin {

namespace {
Reply stlRefused(const QString &msg) { return Reply::envelope(-1, msg); }
Reply stlOk(const Json &data) { return Reply::envelope(0, QStringLiteral("操作成功"), data); }

std::optional<QString> stlQuery(const Request &req, const char *key) { return req.queryValue(QString::fromLatin1(key)); }
QString stlText(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
double stlNum(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}
qint64 stlInt(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

// Every key of the query is one the path reads, and none comes twice.
std::optional<QString> stlUnknownKey(const Request &req, const QStringList &known) {
    QSet<QString> seen;
    for (const auto &[key, value] : req.query) {
        if (key == QLatin1String("timestamp") || key == QLatin1String("sign"))
            continue;
        if (!known.contains(key) || seen.contains(key))
            return key;
        seen.insert(key);
    }
    return std::nullopt;
}

// A whole number when the key is present; absent is fine, anything else is refused.
bool stlIntOk(const Request &req, const char *key) {
    return !stlQuery(req, key) || queryInt(req, key).has_value();
}

// One sort key: none (when optional) or exactly one of "asc" / "desc" naming a known field.
std::optional<std::pair<QString, bool>> stlSort(const Request &req, const QStringList &fields, bool required,
                                                bool *ok) {
    const auto asc = stlQuery(req, "asc"), desc = stlQuery(req, "desc");
    *ok = true;
    if (!asc && !desc) {
        *ok = !required;
        return std::nullopt;
    }
    if ((asc && desc) || !fields.contains(asc ? *asc : *desc)) {
        *ok = false;
        return std::nullopt;
    }
    return std::make_pair(asc ? *asc : *desc, asc.has_value());
}

void stlSortRows(QList<Json> &rows, const QString &field, bool up) {
    static const QStringList texts{"name", "tel", "email", "comment", "account_time", "cash_time", "create_time",
                                   "recent_time"};
    const std::string key = field == QLatin1String("recent_time") ? "account_time"
                            : field == QLatin1String("total")     ? "bill_total"
                                                                  : field.toStdString();
    std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
        if (texts.contains(field)) {
            const QString x = stlText(a, key.c_str()), y = stlText(b, key.c_str());
            return up ? x < y : y < x;
        }
        const double x = stlNum(a, key.c_str()), y = stlNum(b, key.c_str());
        return up ? x < y : y < x;
    });
}

Json stlPage(const QList<Json> &rows, qint64 page, qint64 size) {
    Json list = Json::array();
    const qsizetype from = qsizetype((page - 1) * size);
    for (qsizetype i = from; i < rows.size() && i < from + size; ++i)
        list.push_back(rows[i]);
    return list;
}

bool stlMatches(const Json &row, const QString &q) {
    return q.isEmpty() || stlText(row, "name").contains(q) || stlText(row, "tel").contains(q);
}

// ---- the statement list ----

const QStringList &stlListKeys() {
    static const QStringList keys{"tp_type",  "q",        "min_debt",   "max_debt",        "min_date",
                                  "max_date", "status",   "level_list", "bill_start_date", "bill_end_date",
                                  "whse_id",  "owner_id", "shop_id"};
    return keys;
}
const QStringList &stlListSorts() {
    static const QStringList fields{"recent_time", "debt",        "total",        "bill_count", "name",
                                    "create_time", "tel",         "email",        "ini_debt",   "bill_total",
                                    "bill_expense", "bill_cash",  "settle_days",  "account_time", "level_id",
                                    "discount",    "comment"};
    return fields;
}

// The partners the list's parameters select, or the refusal's message.
std::variant<QList<Json>, QString> stlListRows(const Request &req, Server &s) {
    const auto type = queryInt(req, "tp_type");
    if (!type || (*type != 0 && *type != 1))
        return QStringLiteral("缺少往来单位类型");
    for (const char *key : {"whse_id", "owner_id", "shop_id"})
        if (!stlIntOk(req, key))
            return QStringLiteral("参数错误");
    // Only a partner state is sent: 0 disabled or 1 enabled; all states send nothing.
    const auto status = stlQuery(req, "status");
    if (status && *status != QLatin1String("0") && *status != QLatin1String("1"))
        return QStringLiteral("状态参数错误");
    static const QRegularExpression ids(QStringLiteral("^\\d+(,\\d+){0,9}$"));
    const auto levels = stlQuery(req, "level_list");
    if (levels && !ids.match(*levels).hasMatch())
        return QStringLiteral("报价类型参数错误");
    for (const char *key : {"min_date", "max_date", "bill_start_date", "bill_end_date"}) {
        const auto v = stlQuery(req, key);
        if (v && !isQueryTime(*v))
            return QStringLiteral("日期格式错误");
    }
    const auto q = stlQuery(req, "q");
    if (q && q->isEmpty())
        return QStringLiteral("搜索内容为空");
    // The bounds are read as numbers when they are; other texts bound nothing.
    bool minOk = false, maxOk = false;
    const double minDebt = stlQuery(req, "min_debt").value_or(QString()).toDouble(&minOk);
    const double maxDebt = stlQuery(req, "max_debt").value_or(QString()).toDouble(&maxOk);
    const QStringList levelIds = levels ? levels->split(QLatin1Char(',')) : QStringList();
    const auto minDate = stlQuery(req, "min_date"), maxDate = stlQuery(req, "max_date");
    QList<Json> rows;
    for (const Json &row : s.store().collection(QStringLiteral("statement_partners")).rows) {
        if (stlInt(row, "type") != *type || !stlMatches(row, q.value_or(QString())))
            continue;
        if (status && QString::number(stlInt(row, "status")) != *status)
            continue;
        if (levels && !levelIds.contains(QString::number(stlInt(row, "level_id"))))
            continue;
        const double debt = stlNum(row, "debt");
        if ((minOk && debt < minDebt) || (maxOk && debt > maxDebt))
            continue;
        const QString created = stlText(row, "create_time");
        if ((minDate && created < minDate->left(19)) || (maxDate && created > maxDate->left(19)))
            continue;
        rows.append(row);
    }
    return rows;
}

Reply stlList(const Request &req, Server &s) {
    QStringList known = stlListKeys();
    known << QStringLiteral("page") << QStringLiteral("page_size") << QStringLiteral("asc") << QStringLiteral("desc");
    if (const auto bad = stlUnknownKey(req, known))
        return stlRefused(QStringLiteral("未知参数：") + *bad);
    const auto pg = paging(req);
    if (!pg)
        return stlRefused(QStringLiteral("分页参数错误"));
    bool sortOk = false;
    const auto sort = stlSort(req, stlListSorts(), true, &sortOk);
    if (!sortOk)
        return stlRefused(QStringLiteral("排序参数错误"));
    auto rows = stlListRows(req, s);
    if (const QString *msg = std::get_if<QString>(&rows))
        return stlRefused(*msg);
    QList<Json> &list = std::get<QList<Json>>(rows);
    stlSortRows(list, sort->first, sort->second);
    return stlOk(stlPage(list, pg->first, pg->second));
}

// The sums carry no "debt": the client adds it up from the parts.
Reply stlListSum(const Request &req, Server &s) {
    if (const auto bad = stlUnknownKey(req, stlListKeys()))
        return stlRefused(QStringLiteral("未知参数：") + *bad);
    auto rows = stlListRows(req, s);
    if (const QString *msg = std::get_if<QString>(&rows))
        return stlRefused(*msg);
    double ini = 0, total = 0, expense = 0, cash = 0;
    const QList<Json> &list = std::get<QList<Json>>(rows);
    for (const Json &r : list) {
        ini += stlNum(r, "ini_debt");
        total += stlNum(r, "bill_total");
        expense += stlNum(r, "bill_expense");
        cash += stlNum(r, "bill_cash");
    }
    return stlOk(Json{{"tp_count", list.size()}, {"ini_debt", ini}, {"bill_total", total}, {"bill_expense", expense},
                      {"bill_cash", cash}});
}

// ---- overdue receivables ----

const QStringList &stlExpireSorts() {
    static const QStringList fields{"name",  "tel",         "bill_count",   "bill_total", "bill_expense",
                                    "bill_cash", "debt",    "settle_days",  "account_time", "cash_time",
                                    "create_time", "comment"};
    return fields;
}

// "expire_days": a whole number of days, not below 0, when given.
bool stlExpireDaysOk(const Request &req) {
    const auto v = stlQuery(req, "expire_days");
    if (!v)
        return true;
    const auto days = queryInt(req, "expire_days");
    return days && *days >= 0;
}

QList<Json> stlExpireRows(const Request &req, Server &s) {
    const QString q = stlQuery(req, "q").value_or(QString());
    QList<Json> rows;
    for (const Json &row : s.store().collection(QStringLiteral("statement_expire")).rows)
        if (stlMatches(row, q))
            rows.append(row);
    return rows;
}

Reply stlExpireList(const Request &req, Server &s) {
    if (const auto bad = stlUnknownKey(req, {"page", "page_size", "expire_days", "q", "asc", "desc"}))
        return stlRefused(QStringLiteral("未知参数：") + *bad);
    const auto pg = paging(req);
    if (!pg)
        return stlRefused(QStringLiteral("分页参数错误"));
    if (!stlExpireDaysOk(req))
        return stlRefused(QStringLiteral("超期天数错误"));
    bool sortOk = false;
    const auto sort = stlSort(req, stlExpireSorts(), false, &sortOk);
    if (!sortOk)
        return stlRefused(QStringLiteral("排序参数错误"));
    QList<Json> rows = stlExpireRows(req, s);
    if (sort)
        stlSortRows(rows, sort->first, sort->second);
    return stlOk(stlPage(rows, pg->first, pg->second));
}

Reply stlExpireSum(const Request &req, Server &s) {
    if (const auto bad = stlUnknownKey(req, {"expire_days", "q"}))
        return stlRefused(QStringLiteral("未知参数：") + *bad);
    if (!stlExpireDaysOk(req))
        return stlRefused(QStringLiteral("超期天数错误"));
    const QList<Json> rows = stlExpireRows(req, s);
    qint64 count = 0;
    double total = 0, expense = 0, cash = 0, debt = 0;
    for (const Json &r : rows) {
        count += stlInt(r, "bill_count");
        total += stlNum(r, "bill_total");
        expense += stlNum(r, "bill_expense");
        cash += stlNum(r, "bill_cash");
        debt += stlNum(r, "debt");
    }
    return stlOk(Json{{"tp_count", rows.size()}, {"bill_count", count},  {"bill_total", total},
                      {"bill_expense", expense}, {"bill_cash", cash}, {"debt", debt}});
}

Reply stlExpireBill(const Request &req, Server &s) {
    if (const auto bad = stlUnknownKey(req, {"page", "page_size", "tp_id", "expire_days"}))
        return stlRefused(QStringLiteral("未知参数：") + *bad);
    const auto pg = paging(req);
    if (!pg)
        return stlRefused(QStringLiteral("分页参数错误"));
    const auto tp = queryInt(req, "tp_id");
    if (!tp)
        return stlRefused(QStringLiteral("缺少客户"));
    if (!stlExpireDaysOk(req))
        return stlRefused(QStringLiteral("超期天数错误"));
    QList<Json> rows;
    for (const Json &row : s.store().collection(QStringLiteral("statement_expire_bills")).rows)
        if (stlInt(row, "tp_id") == *tp) {
            Json bill = row;
            bill.erase("tp_id");
            rows.append(bill);
        }
    return stlOk(stlPage(rows, pg->first, pg->second));
}
} // namespace

Json statementPartner(qint64 id, qint64 type, const QString &name, double iniDebt, double total, double expense,
                      double cash) {
    return Json{{"account_time", "2026-12-01 09:30:00"},
                {"bill_count", 3},
                {"bill_total", total},
                {"bill_expense", expense},
                {"bill_cash", cash},
                {"comment", ""},
                {"create_time", "2026-01-10 08:00:00"},
                {"debt", iniDebt + total + expense - cash},
                {"discount", 100},
                {"id", id},
                {"level_id", 1},
                {"name", name.toStdString()},
                {"status", 1},
                {"sys", false},
                {"tel", "1380000" + std::to_string(1000 + id)},
                {"email", ""},
                {"type", type},
                {"settle_days", type == 1 ? 30 : 0},
                {"ini_debt", iniDebt}};
}

Json expireBill(qint64 id, qint64 tpId, qint64 typeId, const QString &date, double total, double cash) {
    return Json{{"tp_id", tpId},
                {"account_time", (date + QStringLiteral(" 10:00:00")).toStdString()},
                {"bill_cash", cash},
                {"bill_total", total},
                {"comment", "备注" + std::to_string(id)},
                {"debt", total - cash},
                {"bill_id", id},
                {"bill_comment", "单据备注" + std::to_string(id)},
                {"bill_code", "XS" + std::to_string(100000 + id)},
                {"bill_type_id", typeId},
                {"date", date.toStdString()}};
}

void installStatementListRoutes(Server &server) {
    if (server.property("standinStatementListRoutes").toBool())
        return;
    server.setProperty("standinStatementListRoutes", true);
    Collection &partners = server.store().collection(QStringLiteral("statement_partners"));
    if (partners.rows.isEmpty())
        partners.rows = {statementPartner(1, 1, QStringLiteral("张三"), 100, 500, 20, 300),
                         statementPartner(2, 1, QStringLiteral("李四"), 0, 800, 0, 800),
                         statementPartner(3, 1, QStringLiteral("王五"), 50, 0, 0, 0),
                         statementPartner(11, 0, QStringLiteral("供货一厂"), 0, 1200, 30, 1000),
                         statementPartner(12, 0, QStringLiteral("供货二厂"), 10, 0, 0, 10)};
    Collection &expire = server.store().collection(QStringLiteral("statement_expire"));
    if (expire.rows.isEmpty()) {
        const auto customer = [](qint64 id, const char *name, qint64 bills, double total, double cash,
                                 std::optional<qint64> settle) {
            Json row{{"tp_count", 0},          {"account_time", "2026-11-20 15:00:00"},
                     {"bill_cash", cash},      {"bill_count", bills},
                     {"bill_expense", 0},      {"bill_total", total},
                     {"comment", ""},          {"create_time", "2026-01-02 08:00:00"},
                     {"debt", total - cash},   {"id", id},
                     {"name", name},           {"tel", "1390000" + std::to_string(1000 + id)},
                     {"cash_time", "2026-11-25 11:00:00"}};
            if (settle)
                row["settle_days"] = *settle;
            return row;
        };
        expire.rows = {customer(1, "张三", 55, 5500, 500, 30), customer(2, "李四", 2, 300, 0, 0),
                       customer(3, "王五", 1, 80, 20, std::nullopt)};
    }
    Collection &bills = server.store().collection(QStringLiteral("statement_expire_bills"));
    if (bills.rows.isEmpty())
        for (qint64 i = 1; i <= 55; ++i)
            bills.rows.append(expireBill(i, 1, i % 5 == 0 ? 14 : 4, QStringLiteral("2026-10-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                                         100, i % 10 == 0 ? 0 : 10));
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/statement/list"), stlList);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/statement/list/sum"), stlListSum);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/statement/expire_list"), stlExpireList);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/statement/expire_list/sum"), stlExpireSum);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/statement/expire_bill"), stlExpireBill);
}

} // namespace standin
