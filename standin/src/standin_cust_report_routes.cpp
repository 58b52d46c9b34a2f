#include "standin_cust_report_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace standin {

namespace {
const QString kCustReportTp = QStringLiteral("tp");
const QString kCustReportBills = QStringLiteral("cust_report_bill");
const QString kCustReportPeople = QStringLiteral("cust_report_customer");
const QString kCustReportTrend = QStringLiteral("cust_report_trend");
const QString kCustReportLevels = QStringLiteral("cust_report_level");
const QDate kCustReportToday(2026, 12, 15);

Reply custReportRefused(const QString &msg) { return Reply::envelope(-1, msg); }
Reply custReportOk(const Json &data) { return Reply::envelope(0, QStringLiteral("操作成功"), data); }

std::optional<QString> custReportQuery(const Request &req, const char *key) {
    return req.queryValue(QString::fromLatin1(key));
}

Json custReportArray(const QList<Json> &rows) {
    Json a = Json::array();
    for (const Json &r : rows)
        a.push_back(r);
    return a;
}

QList<Json> custReportPage(const QList<Json> &rows, std::pair<qint64, qint64> p) {
    const qsizetype from = qsizetype((p.first - 1) * p.second);
    return from >= rows.size() ? QList<Json>() : rows.mid(from, qsizetype(p.second));
}

QList<Json> &custReportRows(Server &s, const QString &store) { return s.store().collection(store).rows; }

bool custReportMayViewCost(const Request &req, Server &s) {
    QByteArray auth = req.header("Authorization");
    if (auth.startsWith("Bearer "))
        auth = auth.mid(7);
    const auto account = s.account(s.accountOfToken(QString::fromUtf8(auth)));
    const Json firm = account ? account->firm : Json::object();
    return firm.value("admin", false) || firm.value("view_cost_price", false);
}

Reply custReportDelayed(Server &s, const QString &path, Reply r) {
    r.delayMs = s.property(("custReportDelay:" + path).toUtf8().constData()).toInt();
    return r;
}

// The service reads query date-times only in this form.
std::optional<QDateTime> custReportTime(const QString &text) {
    const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

// ---- the generated firm ----

void custReportSeed(Server &s) {
    QList<Json> people, tp, bills;
    qint64 billId = 95001;
    for (int i = 1; i <= kCustReportCustomers; ++i) {
        const qint64 id = kCustReportFirstId + i - 1;
        const bool bare = i == kCustReportCustomers;
        const QString name = QStringLiteral("客户%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString tel = bare ? QString() : QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString img = bare ? QString() : QStringLiteral("tp/%1.png").arg(id);
        const int sales = i == 2 ? 20 : (i % 4) + 1;
        const int returns = i == 1 ? 2 : 0;
        QDate last;
        double lastTotal = 0;
        for (int j = 0; j < sales + returns; ++j) {
            const bool back = j >= sales;
            const QDate day = kCustReportToday.addDays(-((i + 3 * j) % 45));
            const double qty = double((i + j) % 5 + 1) * (back ? -1 : 1);
            const double price = 2.5 + (i % 7);
            const double total = qty * price;
            const QString goods = (j % 2) ? QStringLiteral("饼干") : QStringLiteral("矿泉水");
            bills.append(Json{{"id", billId++},
                              {"type_id", back ? 5 : 4},
                              {"date", day.toString(Qt::ISODate).toStdString()},
                              {"tp_id", id},
                              {"tp_name", name.toStdString()},
                              {"summary", goods.toStdString()},
                              {"qty", qty},
                              {"dual_qty", qty / 10},
                              {"total", total},
                              {"profit", total * 0.2}});
            if (!back && (!last.isValid() || day > last)) {
                last = day;
                lastTotal = total;
            }
        }
        Json person = {{"id", id}, {"name", name.toStdString()}, {"tel", tel.toStdString()}, {"img", img.toStdString()},
                       {"create_time", QStringLiteral("%1 10:00:00")
                                           .arg(kCustReportToday.addDays(-(i * 3)).toString(Qt::ISODate))
                                           .toStdString()}};
        // Every third customer has never traded; every fifth has no amount of the last trade.
        if (i % 3 != 0 && last.isValid()) {
            person["recent_date"] = (last.toString(Qt::ISODate) + QStringLiteral(" 09:30:00")).toStdString();
            if (i % 5 != 0)
                person["final_total"] = lastTotal;
        }
        people.append(person);
        tp.append(Json{{"id", id}, {"type", 1}, {"name", name.toStdString()}, {"tel", tel.toStdString()},
                       {"img", img.toStdString()}, {"status", 1}, {"level_id", 1}});
    }
    s.store().seed(kCustReportPeople, people);
    s.store().seed(kCustReportBills, bills);
    s.store().seed(kCustReportTp, tp);

    QList<Json> trend;
    qint64 trendId = 1;
    double all = 60;
    for (int m = 12; m >= 0; --m) {
        const QDate month = QDate(kCustReportToday.year(), kCustReportToday.month(), 1).addMonths(-m);
        const double added = 3 + (m * 7) % 5;
        all += added;
        trend.append(Json{{"id", trendId++}, {"date_type", "month"},
                          {"date", month.toString(QStringLiteral("yyyy-MM")).toStdString()},
                          {"new_count", added}, {"new_trade_count", added - 1}, {"trade_count", 20 + (m * 3) % 11},
                          {"Lazy_count", 5 + m % 4}, {"all_count", all}});
    }
    for (int q = 4; q >= 0; --q) {
        const QDate start = QDate(kCustReportToday.year(), 10, 1).addMonths(-3 * q);
        const int number = (start.month() - 1) / 3 + 1;
        trend.append(Json{{"id", trendId++}, {"date_type", "quarter"},
                          {"date", QStringLiteral("%1-Q%2").arg(start.year()).arg(number).toStdString()},
                          {"new_count", 10 + q}, {"new_trade_count", 6 + q}, {"trade_count", 40 + 2 * q},
                          {"Lazy_count", 12 + q}, {"all_count", 180 - 10 * q}});
    }
    s.store().seed(kCustReportTrend, trend);
}

// The bills the filter selects: dates, customers, bill types; none when a date is malformed.
std::optional<QList<Json>> custReportBills(const Request &req, Server &s) {
    QList<Json> bills = custReportRows(s, kCustReportBills);
    for (const char *key : {"start_time", "end_time"}) {
        const auto v = custReportQuery(req, key);
        if (!v)
            continue;
        const auto t = custReportTime(*v);
        if (!t)
            return std::nullopt;
        const QString day = t->date().toString(Qt::ISODate);
        const bool start = key[0] == 's';
        bills.removeIf([&](const Json &b) {
            const QString d = QString::fromStdString(b.value("date", ""));
            return start ? d < day : d > day;
        });
    }
    if (const auto tp = custReportQuery(req, "tp_id"))
        bills.removeIf([&](const Json &b) { return Store::text(b.value("tp_id", Json())) != *tp; });
    if (const auto list = custReportQuery(req, "tp_id_list")) {
        const QStringList ids = list->split(QLatin1Char(','));
        bills.removeIf([&](const Json &b) { return !ids.contains(Store::text(b.value("tp_id", Json()))); });
    }
    if (const auto list = custReportQuery(req, "type_id_list")) {
        const QStringList ids = list->split(QLatin1Char(','));
        bills.removeIf([&](const Json &b) { return !ids.contains(Store::text(b.value("type_id", Json()))); });
    }
    return bills;
}

Reply custSaleList(const Request &req, Server &s) {
    const auto p = paging(req);
    if (!p || !custReportQuery(req, "desc"))
        return custReportRefused(QStringLiteral("参数错误"));
    const auto bills = custReportBills(req, s);
    if (!bills)
        return custReportRefused(QStringLiteral("日期格式错误"));
    const QString q = custReportQuery(req, "q").value_or(QString());
    QList<Json> rows;
    qint64 count = 0;
    double qty = 0, total = 0, profit = 0;
    for (const Json &c : custReportRows(s, kCustReportPeople)) {
        const QString name = QString::fromStdString(c.value("name", ""));
        const QString tel = QString::fromStdString(c.value("tel", ""));
        if (!q.isEmpty() && !name.contains(q, Qt::CaseInsensitive) && !tel.contains(q))
            continue;
        qint64 n = 0;
        double cq = 0, cd = 0, ct = 0, cp = 0;
        for (const Json &b : *bills) {
            if (b.value("tp_id", Json()) != c.value("id", Json()))
                continue;
            ++n;
            cq += b.value("qty", 0.0);
            cd += b.value("dual_qty", 0.0);
            ct += b.value("total", 0.0);
            cp += b.value("profit", 0.0);
        }
        if (n == 0)
            continue;
        rows.append(Json{{"count", n}, {"id", c.value("id", Json())}, {"img", c.value("img", "")},
                         {"name", name.toStdString()}, {"price", cq != 0 ? ct / cq : 0.0}, {"qty", cq},
                         {"tel", tel.toStdString()}, {"total", ct}, {"profit", cp}, {"dual_qty", cd}});
        count += n;
        qty += cq;
        total += ct;
        profit += cp;
    }
    const bool cost = custReportMayViewCost(req, s);
    QList<Json> page = custReportPage(rows, *p);
    if (!cost)
        for (Json &r : page)
            r.erase("profit");
    Json data = {{"count", count}, {"ls", custReportArray(page)}, {"qty", qty}, {"total", total}};
    if (cost)
        data["profit"] = profit;
    return custReportDelayed(s, QStringLiteral("report/cust_sale/list"), custReportOk(data));
}

Reply custSaleInfo(const Request &req, Server &s) {
    const auto tp = queryInt(req, "tp_id");
    if (!tp)
        return custReportRefused(QStringLiteral("参数错误"));
    const auto bills = custReportBills(req, s);
    if (!bills)
        return custReportRefused(QStringLiteral("日期格式错误"));
    double sq = 0, sd = 0, st = 0, bq = 0, bd = 0, bt = 0, profit = 0;
    qint64 sc = 0, bc = 0;
    Json lines = Json::array();
    for (const Json &b : *bills) {
        const bool back = b.value("type_id", 0) == 5;
        const double qty = b.value("qty", 0.0), total = b.value("total", 0.0);
        if (back) {
            ++bc;
            bq += std::fabs(qty);
            bd += std::fabs(b.value("dual_qty", 0.0));
            bt += std::fabs(total);
        } else {
            ++sc;
            sq += qty;
            sd += b.value("dual_qty", 0.0);
            st += total;
            const std::string goods = b.value("summary", "");
            auto it = std::find_if(lines.begin(), lines.end(), [&](const Json &l) { return l["goods_name"] == goods; });
            if (it == lines.end())
                lines.push_back(Json{{"id", qint64(lines.size() + 1)}, {"goods_name", goods}, {"spec_name", "500ml"},
                                     {"color_name", ""}, {"size_name", goods == "饼干" ? "大" : ""}, {"qty", qty},
                                     {"dual_qty", 0.0}, {"price", 0.0}, {"total", total}});
            else {
                (*it)["qty"] = (*it)["qty"].get<double>() + qty;
                (*it)["total"] = (*it)["total"].get<double>() + total;
            }
        }
        profit += b.value("profit", 0.0);
    }
    for (Json &l : lines)
        l["price"] = l["qty"].get<double>() != 0 ? l["total"].get<double>() / l["qty"].get<double>() : 0.0;
    Json data = {{"back_count", bc}, {"back_qty", bq}, {"back_dual_qty", bd}, {"back_total", bt},
                 {"debt", 0.0},      {"id", *tp},       {"price", sq != 0 ? st / sq : 0.0}};
    if (custReportMayViewCost(req, s))
        data["profit"] = profit;
    data["sale_count"] = sc;
    data["sale_qty"] = sq;
    data["sale_dual_qty"] = sd;
    data["sale_total"] = st;
    // The customer without picture and telephone comes without goods lines.
    if (*tp != kCustReportFirstId + kCustReportCustomers - 1)
        data["detail"] = lines;
    return custReportDelayed(s, QStringLiteral("report/cust_sale/info"), custReportOk(data));
}

Reply custSaleHistory(const Request &req, Server &s) {
    const auto p = paging(req);
    if (!p || !queryInt(req, "tp_id"))
        return custReportRefused(QStringLiteral("参数错误"));
    auto bills = custReportBills(req, s);
    if (!bills)
        return custReportRefused(QStringLiteral("日期格式错误"));
    std::stable_sort(bills->begin(), bills->end(), [](const Json &a, const Json &b) {
        return a.value("date", "") > b.value("date", "");
    });
    QList<Json> rows = custReportPage(*bills, *p);
    if (!custReportMayViewCost(req, s))
        for (Json &r : rows)
            r.erase("profit");
    return custReportDelayed(s, QStringLiteral("report/cust_sale/history"), custReportOk(custReportArray(rows)));
}

Reply custTrend(const Request &req, Server &s) {
    const auto type = custReportQuery(req, "date_type");
    if (type != QLatin1String("month") && type != QLatin1String("quarter"))
        return custReportRefused(QStringLiteral("日期类型错误"));
    QList<Json> rows;
    for (const Json &r : custReportRows(s, kCustReportTrend))
        if (Store::text(r.value("date_type", Json())) == *type) {
            Json out = r;
            out.erase("date_type");
            out.erase("id");
            rows.append(out);
        }
    return custReportDelayed(s, QStringLiteral("home/block/cust_trend"), custReportOk(custReportArray(rows)));
}

Reply custLevelCount(const Request &, Server &s) {
    QList<Json> rows;
    for (const Json &r : custReportRows(s, kCustReportLevels)) {
        Json out = r;
        out.erase("id");
        rows.append(out);
    }
    return custReportDelayed(s, QStringLiteral("base/customer/level_count"), custReportOk(custReportArray(rows)));
}

// Which customers a trend count stands for, within the range.
bool custTrendMatches(const Json &c, const QString &type, const std::optional<QDateTime> &start,
                      const std::optional<QDateTime> &end, int index) {
    const auto at = [](const Json &v) {
        return v.is_string() ? QDateTime::fromString(QString::fromStdString(v.get<std::string>()),
                                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                             : QDateTime();
    };
    const auto within = [&](const QDateTime &t) {
        return t.isValid() && (!start || t >= *start) && (!end || t <= *end);
    };
    const QDateTime recent = at(c.value("recent_date", Json()));
    if (type == QLatin1String("new"))
        return within(at(c.value("create_time", Json())));
    if (type == QLatin1String("active"))
        return within(recent);
    if (type == QLatin1String("lazy"))
        return !recent.isValid() || (start && recent < *start);
    return index % 5 == 0; // birthday
}

Reply custTrendCustomers(const Request &req, Server &s) {
    const auto p = paging(req);
    if (!p || p->second != 20)
        return custReportRefused(QStringLiteral("分页参数错误"));
    const QString type = custReportQuery(req, "type").value_or(QString());
    static const QStringList kinds = {QStringLiteral("new"), QStringLiteral("active"), QStringLiteral("lazy"),
                                      QStringLiteral("birthday")};
    if (!kinds.contains(type))
        return custReportRefused(QStringLiteral("类型错误"));
    std::optional<QDateTime> start, end;
    if (const auto v = custReportQuery(req, "start_time")) {
        start = custReportTime(*v);
        if (!start)
            return custReportRefused(QStringLiteral("日期格式错误"));
    }
    if (const auto v = custReportQuery(req, "end_time")) {
        end = custReportTime(*v);
        if (!end)
            return custReportRefused(QStringLiteral("日期格式错误"));
    }
    QList<Json> rows;
    int index = 0;
    for (const Json &c : custReportRows(s, kCustReportPeople))
        if (custTrendMatches(c, type, start, end, ++index))
            rows.append(c);
    return custReportDelayed(s, QStringLiteral("report/customer/list"),
                             custReportOk(custReportArray(custReportPage(rows, *p))));
}
} // namespace

void setCustLevelCounts(Server &server, const QList<qint64> &counts) {
    static const QStringList names = {QStringLiteral("零售价"), QStringLiteral("批发价"), QStringLiteral("会员价"),
                                      QStringLiteral("VIP价")};
    QList<Json> &rows = custReportRows(server, kCustReportLevels);
    rows.clear();
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const QString name = i < names.size() ? names[i] : QStringLiteral("等级%1").arg(i + 1);
        rows.append(Json{{"id", qint64(i + 1)}, {"level_id", qint64(i + 1)}, {"level_name", name.toStdString()},
                         {"count", counts[i]}});
    }
}

void setCustReportDelay(Server &server, const QString &path, int ms) {
    server.setProperty(("custReportDelay:" + path).toUtf8().constData(), ms);
}

void installCustReportRoutes(Server &server) {
    if (server.property("standinCustReportRoutes").toBool())
        return;
    server.setProperty("standinCustReportRoutes", true);
    custReportSeed(server);
    setCustLevelCounts(server, {5, 9, 9, 0});
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cust_sale/list"), custSaleList);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cust_sale/info"), custSaleInfo);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cust_sale/history"), custSaleHistory);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/cust_trend"), custTrend);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/customer/level_count"), custLevelCount);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/customer/list"), custTrendCustomers);
}

} // namespace standin
