#include "standin_statement_routes.h"

#include "standin_block_routes.h"
#include "standin_query.h"
#include "standin_server.h"

#include <QDateTime>
#include <QMap>
#include <algorithm>

namespace standin {

namespace {
Reply stmtRefused(const QString &msg) { return Reply::envelope(-1, msg); }
std::optional<QString> stmtQuery(const Request &req, const char *key) {
    return req.queryValue(QString::fromLatin1(key));
}
QString stmtText(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
double stmtNum(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}
QDateTime stmtTime(const QString &text) {
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return t.isValid() ? t : QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(12, 0));
}
bool stmtMoneyType(qint64 type) { return type >= 13 && type <= 18; }

// A flag is absent or "true"; anything else is refused.
bool stmtFlagOk(const Request &req, const char *key) {
    const auto v = stmtQuery(req, key);
    return !v || *v == QLatin1String("true");
}
// A period end: bare (all time) or a date-time text; absent is refused.
bool stmtDateOk(const Request &req, const char *key) {
    const auto v = stmtQuery(req, key);
    return v && (v->isEmpty() || isQueryTime(*v));
}
QString stmtGroupOf(const QString &groupKey, const QDate &d) {
    if (groupKey == QLatin1String("day"))
        return QString::number(d.day());
    if (groupKey == QLatin1String("week"))
        return QString::number(d.weekNumber());
    if (groupKey == QLatin1String("month"))
        return QString::number(d.month());
    if (groupKey == QLatin1String("quarter"))
        return QString::number((d.month() - 1) / 3 + 1);
    return QString::number(d.year());
}
const QStringList &stmtGroupKeys() {
    static const QStringList keys{"none", "day", "week", "month", "quarter", "year"};
    return keys;
}
const QStringList &stmtSortFields() {
    static const QStringList fields{"date",  "total", "debt",       "type_id",      "code",       "account_time", "qty",
                                    "price", "final_total", "cash_money", "debt_money", "comment", "summary"};
    return fields;
}
double stmtSortValue(const Json &row, const QString &field) {
    if (field == QLatin1String("total"))
        return stmtNum(row, "final_total");
    if (field == QLatin1String("debt"))
        return stmtNum(row, "final_total") - stmtNum(row, "cash_money");
    return stmtNum(row, field.toUtf8().constData());
}
bool stmtMatches(const Json &row, const QString &q, bool goods) {
    if (q.isEmpty())
        return true;
    for (const char *k : {"code", "comment", "summary"})
        if (stmtText(row, k).contains(q))
            return true;
    if (goods && row.contains("detail"))
        for (const Json &line : row["detail"])
            if (stmtText(line, "code").contains(q) || stmtText(line, "name").contains(q))
                return true;
    return false;
}
} // namespace

Json statementBill(qint64 id, qint64 tpId, qint64 typeId, const QString &date, double total, double cash, int lines,
                   double write) {
    Json bill{{"tp_id", tpId},
              {"id", id},
              {"type_id", typeId},
              {"code", QStringLiteral("%1%2").arg(stmtMoneyType(typeId) ? "SK" : "XS").arg(id, 6, 10, QLatin1Char('0')).toStdString()},
              {"date", date.toStdString()},
              {"account_time", (date + QStringLiteral(" 10:30:00")).toStdString()},
              {"qty", stmtMoneyType(typeId) ? Json(nullptr) : Json(lines > 0 ? lines : 1)},
              {"price", stmtMoneyType(typeId) ? Json(nullptr) : Json(total)},
              {"final_total", total},
              {"cash_money", cash},
              {"write_money", write},
              {"debt_money", total - cash - write},
              {"bill_settle", total - cash - write <= 0 ? 2 : (cash + write > 0 ? 1 : 0)},
              {"comment", ""},
              {"summary", ""},
              {"unit_name", ""},
              {"spec_name", ""}};
    Json detail = Json::array();
    for (int i = 0; i < lines; ++i) {
        const std::string n = std::to_string(i + 1);
        if (stmtMoneyType(typeId))
            detail.push_back(Json{{"code", "1001"}, {"name", "现金" + n}, {"total", total / lines}});
        else
            detail.push_back(Json{{"code", "HH" + n},
                                  {"name", "货品" + n},
                                  {"unit_name", "件"},
                                  {"spec_name", "红/L"},
                                  {"qty", 1},
                                  {"price", total / lines},
                                  {"total", total / lines},
                                  {"cash", cash / lines}});
    }
    bill["detail"] = detail;
    return bill;
}

void installStatementRoutes(Server &server) {
    Collection &bills = server.store().collection(QStringLiteral("statement_bills"));
    if (bills.rows.isEmpty()) {
        bills.rows = {statementBill(9001, 1, 1, QStringLiteral("2026-01-05"), 300, 100, 2),
                      statementBill(9002, 1, 14, QStringLiteral("2026-01-20"), 0, 150, 1),
                      statementBill(9003, 1, 3, QStringLiteral("2026-02-03"), 500, 0, 3),
                      statementBill(9004, 1, 1, QStringLiteral("2026-03-15"), 220.5, 220.5, 1)};
    }
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/statement/detail"), [](const Request &req,
                                                                                          Server &s) {
        const auto pg = paging(req);
        const auto tp = queryInt(req, "tp_id");
        const QString group = stmtQuery(req, "group_key").value_or(QString());
        if (!pg || pg->second > 9999)
            return stmtRefused(QStringLiteral("分页参数错误"));
        if (!tp)
            return stmtRefused(QStringLiteral("缺少往来单位"));
        if (!stmtFlagOk(req, "has_goods") || !stmtFlagOk(req, "has_spec") || !stmtFlagOk(req, "simple_mode"))
            return stmtRefused(QStringLiteral("参数错误"));
        if (!stmtDateOk(req, "start_date") || !stmtDateOk(req, "end_date"))
            return stmtRefused(QStringLiteral("日期格式错误"));
        if (!stmtGroupKeys().contains(group))
            return stmtRefused(QStringLiteral("分组参数错误"));
        const auto asc = stmtQuery(req, "asc"), desc = stmtQuery(req, "desc");
        if ((asc && desc) || (!asc && !desc) || !stmtSortFields().contains(asc ? *asc : *desc))
            return stmtRefused(QStringLiteral("排序参数错误"));
        if (group != QLatin1String("none") && (asc ? *asc : *desc) != QLatin1String("date"))
            return stmtRefused(QStringLiteral("分组只能按日期排序"));
        const bool goods = stmtQuery(req, "has_goods").has_value();
        const bool spec = stmtQuery(req, "has_spec").has_value();
        const bool simple = stmtQuery(req, "simple_mode").has_value();
        const QString start = stmtQuery(req, "start_date").value_or(QString());
        const QString end = stmtQuery(req, "end_date").value_or(QString());
        const bool allTime = start.isEmpty() || end.isEmpty();
        const QDateTime from = allTime ? QDateTime() : stmtTime(start), to = allTime ? QDateTime() : stmtTime(end);
        if (!allTime && from > to)
            return stmtRefused(QStringLiteral("开始日期不能晚于结束日期"));
        const QString q = stmtQuery(req, "q").value_or(QString());

        // The opening debt lies before every period, all time included.
        double prevDebt = 0, currTotal = 0, currMoney = 0, currWrite = 0;
        for (const Json &p : s.store().collection(QStringLiteral("statement_partners")).rows)
            if (p.value("id", qint64(0)) == *tp)
                prevDebt = stmtNum(p, "ini_debt");
        QList<Json> rows;
        for (const Json &b : s.store().collection(QStringLiteral("statement_bills")).rows) {
            if (b.value("tp_id", qint64(0)) != *tp)
                continue;
            const QDateTime d = stmtTime(stmtText(b, "date"));
            const double total = stmtNum(b, "final_total"), cash = stmtNum(b, "cash_money");
            if (!allTime && d < from) {
                prevDebt += total - cash - stmtNum(b, "write_money");
                continue;
            }
            if (!allTime && d > to)
                continue;
            currTotal += total;
            currMoney += cash + stmtNum(b, "write_money");
            currWrite += stmtNum(b, "write_money");
            const qint64 type = b.value("type_id", qint64(0));
            if (simple && (type == 13 || type == 14))
                continue;
            if (!stmtMatches(b, q, goods))
                continue;
            Json row = b;
            row.erase("tp_id");
            if (!goods)
                row["detail"] = Json::array();
            else if (!spec)
                for (Json &line : row["detail"])
                    if (line.contains("spec_name"))
                        line["spec_name"] = "";
            if (group != QLatin1String("none"))
                row["group_key"] = stmtGroupOf(group, d.date()).toStdString();
            rows.append(row);
        }
        const QString field = asc ? *asc : *desc;
        const bool up = asc.has_value();
        std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
            if (field == QLatin1String("date") || field == QLatin1String("account_time") ||
                field == QLatin1String("code") || field == QLatin1String("comment") ||
                field == QLatin1String("summary")) {
                const QString x = stmtText(a, field.toUtf8().constData()), y = stmtText(b, field.toUtf8().constData());
                return up ? x < y : y < x;
            }
            const double x = stmtSortValue(a, field), y = stmtSortValue(b, field);
            return up ? x < y : y < x;
        });
        if (group != QLatin1String("none")) {
            QMap<QString, std::pair<double, double>> sums;
            for (const Json &r : rows) {
                auto &sum = sums[stmtText(r, "group_key")];
                sum.first += stmtNum(r, "final_total");
                sum.second += stmtNum(r, "cash_money");
            }
            for (Json &r : rows) {
                const auto &sum = sums[stmtText(r, "group_key")];
                r["sum_final_total"] = sum.first;
                r["sum_cash_money"] = sum.second;
            }
        }
        const qsizetype fromRow = qsizetype((pg->first - 1) * pg->second);
        Json list = Json::array();
        for (qsizetype i = fromRow; i < rows.size() && i < fromRow + pg->second; ++i)
            list.push_back(rows[i]);
        Json data{{"bill_list", list},
                  {"curr_debt", prevDebt + currTotal - currMoney},
                  {"curr_money", currMoney},
                  {"curr_total", currTotal},
                  {"prev_debt", prevDebt},
                  {"curr_write", currWrite}};
        return Reply::envelope(0, QStringLiteral("操作成功"), data);
    });
}

} // namespace standin
