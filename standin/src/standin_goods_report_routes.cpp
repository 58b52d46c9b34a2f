#include "standin_goods_report_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace standin {

namespace {
const QString kGoodsRepGoods = QStringLiteral("goods_report_goods");
const QString kGoodsRepMoves = QStringLiteral("goods_report_move");
const QString kGoodsRepLines = QStringLiteral("goods_report_line");
const QDate kGoodsRepToday(2026, 12, 15);

Reply goodsRepDelayed(Server &s, const QString &path, Reply r) {
    r.delayMs = s.property(("goodsReportDelay:" + path).toUtf8().constData()).toInt();
    return r;
}

QList<Json> goodsRepPage(const QList<Json> &rows, std::pair<qint64, qint64> p) {
    const qsizetype from = qsizetype((p.first - 1) * p.second);
    return from >= rows.size() ? QList<Json>() : rows.mid(from, qsizetype(p.second));
}

// The filter's dates: date-times as the service reads them, or dates only for the indicators.
bool goodsRepDatesReadable(const Request &req, bool datesOnly) {
    for (const char *key : {"start_time", "end_time"}) {
        const auto v = query(req, key);
        if (!v)
            continue;
        const QString format = datesOnly ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
        if (datesOnly ? !QDate::fromString(*v, format).isValid() : !QDateTime::fromString(*v, format).isValid())
            return false;
    }
    return true;
}

bool goodsRepFlag(const Request &req, const char *key) {
    const auto v = query(req, key);
    return v && *v == QLatin1String("true");
}

// The sort of a request: {field, ascending}; the field may be empty (the default order).
// False when both or an unknown field are sent.
bool goodsRepSort(const Request &req, const QStringList &fields, std::optional<std::pair<QString, bool>> &sort) {
    const auto asc = query(req, "asc");
    const auto desc = query(req, "desc");
    if (asc && desc)
        return false;
    if (!asc && !desc)
        return true;
    const QString field = asc ? *asc : *desc;
    if (!field.isEmpty() && !fields.contains(field))
        return false;
    sort = std::make_pair(field, bool(asc));
    return true;
}

void goodsRepApplySort(QList<Json> &rows, const std::optional<std::pair<QString, bool>> &sort) {
    if (!sort || sort->first.isEmpty())
        return;
    const std::string key = sort->first.toStdString();
    const bool asc = sort->second;
    std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
        const Json &x = a.value(key, Json(0));
        const Json &y = b.value(key, Json(0));
        if (x.is_string() || y.is_string())
            return asc ? Store::text(x) < Store::text(y) : Store::text(y) < Store::text(x);
        const double dx = x.is_number() ? x.get<double>() : 0, dy = y.is_number() ? y.get<double>() : 0;
        return asc ? dx < dy : dy < dx;
    });
}

double goodsRepNum(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

void goodsRepSeed(Server &s) {
    QList<Json> goods, moves, lines;
    qint64 moveId = 96001, lineId = 97001;
    for (int i = 1; i <= kGoodsReportGoods; ++i) {
        const qint64 id = kGoodsReportFirstId + i - 1;
        const double up = i == 1 ? 10 : 20 + i, pur = i == 1 ? 5 : i % 7, sale = i == 1 ? -3 : -(i % 5);
        const double trans = i == 1 ? 0 : (i % 3) - 1, adj = i == 1 ? 1 : 0;
        const double price = 10;
        Json g = {{"goods_code", QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')).toStdString()},
                  {"goods_id", id},
                  {"goods_name", QStringLiteral("货品%1").arg(i, 3, 10, QLatin1Char('0')).toStdString()},
                  {"unit_name", "件"},
                  {"photo", i == kGoodsReportGoods ? std::string() : QStringLiteral("goods/%1.png").arg(id).toStdString()},
                  {"pur_qty", pur}, {"pur_total", pur * price}, {"sale_qty", sale}, {"sale_total", sale * price},
                  {"up_qty", up}, {"up_total", up * price}, {"adj_qty", adj}, {"adj_total", adj * price},
                  {"trans_qty", trans}, {"trans_total", trans * price},
                  {"final_qty", up + pur + sale + trans + adj},
                  {"final_total", (up + pur + sale + trans + adj) * price}};
        goods.append(g);
        const int moveCount = i == 1 ? 3 : i == 2 ? 60 : (i % 4) + 1;
        for (int j = 0; j < moveCount; ++j) {
            const bool out = j % 2 == 1;
            moves.append(Json{{"date", kGoodsRepToday.addDays(-j).toString(Qt::ISODate).toStdString()},
                              {"id", moveId++},
                              {"qty", out ? -1.0 : 2.0},
                              {"total", out ? -10.0 : 20.0},
                              {"tp_id", 7001 + j % 5},
                              {"tp_name", QStringLiteral("客户%1").arg(j % 5 + 1).toStdString()},
                              {"type_id", out ? 4 : 1},
                              {"summary", QStringLiteral("摘要%1").arg(j + 1).toStdString()},
                              {"goods_id", id}});
        }
        const int lineCount = i == 1 ? 40 : (i % 3) + 1;
        for (int j = 0; j < lineCount; ++j) {
            lines.append(Json{{"date", kGoodsRepToday.addDays(-(j % 40)).toString(Qt::ISODate).toStdString()},
                              {"id", lineId++},
                              {"profit", 2.0},
                              {"qty", 2.0},
                              {"total", 20.0},
                              {"tp_id", 7001 + j % kGoodsReportPartners},
                              {"tp_name", QStringLiteral("客户%1").arg(j % kGoodsReportPartners + 1).toStdString()},
                              {"type_id", j % 5 == 4 ? 99 : 4},
                              {"summary", "货品行"},
                              {"dual_qty", 0.2},
                              {"goods_id", id}});
        }
    }
    s.store().seed(kGoodsRepGoods, goods, QStringLiteral("goods_id"));
    s.store().seed(kGoodsRepMoves, moves);
    s.store().seed(kGoodsRepLines, lines);
}

// The goods the list and sum requests select: "goods_id", then "q" on code and name.
QList<Json> goodsRepSelected(const Request &req, Server &s) {
    QList<Json> out = rows(s, kGoodsRepGoods);
    if (const auto id = queryInt(req, "goods_id"))
        out.removeIf([&](const Json &g) { return g.value("goods_id", qint64(0)) != *id; });
    if (const auto q = query(req, "q"); q && !q->isEmpty())
        out.removeIf([&](const Json &g) {
            return !Store::text(g.value("goods_code", Json())).contains(*q, Qt::CaseInsensitive) &&
                   !Store::text(g.value("goods_name", Json())).contains(*q, Qt::CaseInsensitive);
        });
    return out;
}

const QStringList &goodsRepJxcFields() {
    static const QStringList f = {"goods_code", "goods_name", "unit_name", "up_qty", "up_total", "pur_qty",
                                  "pur_total", "sale_qty", "sale_total", "trans_qty", "trans_total", "adj_qty",
                                  "adj_total", "final_qty", "final_total"};
    return f;
}

Reply goodsJxcList(const Request &req, Server &s) {
    const auto p = paging(req);
    std::optional<std::pair<QString, bool>> sort;
    if (!p || query(req, "grp_type") != std::optional<QString>(QStringLiteral("0")) ||
        !goodsRepSort(req, goodsRepJxcFields(), sort))
        return refuse(QStringLiteral("参数错误"));
    if (!goodsRepDatesReadable(req, false))
        return refuse(QStringLiteral("日期格式错误"));
    QList<Json> selected = goodsRepSelected(req, s);
    goodsRepApplySort(selected, sort);
    return ok(array(goodsRepPage(selected, *p)));
}

Reply goodsJxcListSum(const Request &req, Server &s) {
    if (query(req, "grp_type") != std::optional<QString>(QStringLiteral("0")) || query(req, "page"))
        return refuse(QStringLiteral("参数错误"));
    if (!goodsRepDatesReadable(req, false))
        return refuse(QStringLiteral("日期格式错误"));
    const QList<Json> selected = goodsRepSelected(req, s);
    Json sums = Json::object();
    for (const char *key : {"up_qty", "up_total", "pur_qty", "pur_total", "sale_qty", "sale_total", "trans_qty",
                            "trans_total", "adj_qty", "adj_total"}) {
        double v = 0;
        for (const Json &g : selected)
            v += goodsRepNum(g, key);
        sums[key] = v;
    }
    if (queryInt(req, "goods_id") && !selected.isEmpty())
        sums["unit_name"] = selected.first().value("unit_name", Json(""));
    return goodsRepDelayed(s, req.path, ok(sums));
}

Reply goodsJxcHistory(const Request &req, Server &s) {
    const auto p = paging(req);
    const auto id = queryInt(req, "id");
    if (!p || !id || query(req, "grp_index") != std::optional<QString>(QStringLiteral("0")))
        return refuse(QStringLiteral("参数错误"));
    if (!goodsRepDatesReadable(req, false))
        return refuse(QStringLiteral("日期格式错误"));
    QList<Json> moves;
    for (Json m : rows(s, kGoodsRepMoves))
        if (m.value("goods_id", qint64(0)) == *id) {
            m.erase("goods_id");
            moves.append(m);
        }
    return goodsRepDelayed(s, req.path, ok(array(goodsRepPage(moves, *p))));
}

// Three rows whose dimension fields are those of the chosen groups.
Reply goodsJxcAnalysis(const Request &req, Server &s) {
    const auto p = paging(req);
    std::optional<std::pair<QString, bool>> sort;
    static const QStringList fields = {"date", "month", "shop_name", "whse_name", "class_name", "code", "name",
                                       "up_qty", "pur_qty", "sale_qty", "trans_qty", "adj_qty", "final_qty",
                                       "avg_qty", "stock_sale_rate", "stock_count", "sale_count", "sale_rate",
                                       "turn_rate", "sold_rate", "avg_sale", "limit_days"};
    if (!p || !goodsRepSort(req, fields, sort))
        return refuse(QStringLiteral("参数错误"));
    if (!goodsRepDatesReadable(req, true))
        return refuse(QStringLiteral("日期格式错误"));
    QList<Json> out;
    const QStringList types = query(req, "grp_attr_types").value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < 3; ++i) {
        Json row = Json::object();
        if (goodsRepFlag(req, "grp_day"))
            row["date"] = kGoodsRepToday.addDays(-i).toString(Qt::ISODate).toStdString();
        if (goodsRepFlag(req, "grp_month"))
            row["month"] = "2026-12";
        if (goodsRepFlag(req, "grp_shop"))
            row["shop_name"] = "总店";
        if (goodsRepFlag(req, "grp_whse"))
            row["whse_name"] = "主仓";
        if (goodsRepFlag(req, "grp_class"))
            row["class_name"] = "饮料";
        if (goodsRepFlag(req, "grp_goods")) {
            row["code"] = QStringLiteral("G%1").arg(i + 1, 3, 10, QLatin1Char('0')).toStdString();
            row["name"] = QStringLiteral("货品%1").arg(i + 1, 3, 10, QLatin1Char('0')).toStdString();
        }
        for (const QString &t : types)
            row[("attr_type_" + t).toStdString()] = QStringLiteral("属性%1").arg(t).toStdString();
        row["up_qty"] = 10.0 + i;
        row["pur_qty"] = 5.0;
        row["sale_qty"] = -3.0;
        row["trans_qty"] = 0.0;
        row["adj_qty"] = 0.0;
        row["final_qty"] = 12.0 + i;
        row["avg_qty"] = 11.0;
        row["stock_sale_rate"] = 3.67;
        row["stock_count"] = 4;
        row["sale_count"] = 2;
        row["sale_rate"] = i == 0 ? 0.256 : i == 1 ? 0.125 : 0.0;
        row["turn_rate"] = 0.285;
        row["sold_rate"] = 0.6;
        row["avg_sale"] = 0.1;
        row["limit_days"] = 120.0;
        out.append(row);
    }
    goodsRepApplySort(out, sort);
    return ok(array(goodsRepPage(out, *p)));
}

Reply goodsJxcAnalysisSum(const Request &req, Server &) {
    if (!paging(req))
        return refuse(QStringLiteral("参数错误"));
    if (!goodsRepDatesReadable(req, true))
        return refuse(QStringLiteral("日期格式错误"));
    return ok(Json{{"up_qty", 33.0}, {"pur_qty", 15.0}, {"sale_qty", -9.0}, {"trans_qty", 0.0}, {"adj_qty", 0.0},
                   {"final_qty", 39.0}, {"sale_rate", 0.5}});
}

// The purchase or sale lines of one goods.
QList<Json> goodsRepLinesOf(Server &s, qint64 goodsId) {
    QList<Json> out;
    for (Json l : rows(s, kGoodsRepLines))
        if (l.value("goods_id", qint64(0)) == goodsId) {
            l.erase("goods_id");
            out.append(l);
        }
    return out;
}

Reply goodsRepInfo(const Request &req, Server &s, bool sale) {
    const auto id = queryInt(req, "goods_id");
    if (!id)
        return refuse(QStringLiteral("参数错误"));
    if (!goodsRepDatesReadable(req, false))
        return refuse(QStringLiteral("日期格式错误"));
    const qint64 k = *id - kGoodsReportFirstId;
    const qint64 tpCount = k == 0 ? 3 : k == 1 ? 1 : 0;
    const double backCount = k == 0 ? 2 : 0;
    Json d = Json::object();
    d["back_count"] = backCount;
    d["back_qty"] = 10.0;
    d["back_dual_qty"] = 1.0;
    d["back_total"] = 100.0;
    Json detail = Json::array();
    for (int j = 0; j < 3; ++j)
        detail.push_back(Json{{"color_name", "红"}, {"id", j + 1}, {"price", 10.0}, {"qty", 10.0 * (j + 1)},
                              {"size_name", QStringLiteral("S%1").arg(j).toStdString()}, {"spec_name", ""},
                              {"total", 100.0 * (3 - j)}});
    d["detail"] = detail;
    d["id"] = *id;
    d["price"] = 10.0;
    if (sale) {
        d["profit"] = 200.0;
        d["sale_count"] = 40.0;
        d["sale_qty"] = 100.0;
        d["sale_dual_qty"] = 10.0;
        d["sale_total"] = 1000.0;
    } else {
        d["pur_count"] = 40.0;
        d["pur_qty"] = 100.0;
        d["pur_dual_qty"] = 10.0;
        d["pur_total"] = 1000.0;
    }
    d["stock_qty"] = 50.0;
    d["tp_count"] = tpCount;
    d["tp_first"] = tpCount ? "客户1" : "";
    return goodsRepDelayed(s, req.path, ok(d));
}

Reply goodsRepHistory(const Request &req, Server &s, bool sale) {
    const auto p = paging(req);
    const auto id = queryInt(req, "goods_id");
    if (!p || !id)
        return refuse(QStringLiteral("参数错误"));
    if (!goodsRepDatesReadable(req, false))
        return refuse(QStringLiteral("日期格式错误"));
    QList<Json> lines = goodsRepLinesOf(s, *id);
    if (s.property("goodsReportHistoryByDate").toBool()) {
        // The lines of the period only: days from the start's day to the end's day.
        const auto day = [&](const char *key) {
            const auto v = query(req, key);
            return v ? QDateTime::fromString(*v, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).date() : QDate();
        };
        const QDate from = day("start_time"), to = day("end_time");
        lines.removeIf([&](const Json &l) {
            const QDate d = QDate::fromString(Store::text(l.value("date", Json(""))), Qt::ISODate);
            return (from.isValid() && d < from) || (to.isValid() && d > to);
        });
    }
    QList<Json> out;
    for (Json l : goodsRepPage(lines, *p)) {
        if (!sale) {
            l.erase("profit");
            l.erase("summary");
        }
        out.append(l);
    }
    return goodsRepDelayed(s, req.path, ok(array(out)));
}

// One row per goods; with "expand_sku" true one per colour of it.
// The demo firm's goods totals: one row per goods of its posted sales (or purchases) in the
// period, from the lines its books keep, so that the report agrees with the bills.
QList<Json> goodsRepBookRows(const Request &req, Server &s, bool sale) {
    const auto start = query(req, "start_time"), end = query(req, "end_time");
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    const auto q = query(req, "q");
    QList<Json> out;
    QMap<qint64, qsizetype> at;
    QMap<qint64, QSet<qint64>> bills;
    for (const Json &line : rows(s, QStringLiteral("report_bill_lines"))) {
        if (line.value("type_id", qint64(0)) != (sale ? 4 : 1))
            continue;
        const QDateTime date = QDateTime::fromString(Store::text(line.value("date", Json(""))), Qt::ISODate);
        if ((start && date < QDateTime::fromString(*start, format)) || (end && date > QDateTime::fromString(*end, format)))
            continue;
        const qint64 id = line.value("goods_id", qint64(0));
        const auto goods = s.store().find(QStringLiteral("bill_goods"), QString::number(id));
        const QString code = goods ? Store::text(goods->value("code", Json(""))) : QString();
        const QString name = Store::text(line.value("goods_name", Json("")));
        if (q && !q->isEmpty() && !code.contains(*q, Qt::CaseInsensitive) && !name.contains(*q, Qt::CaseInsensitive))
            continue;
        if (!at.contains(id)) {
            at[id] = out.size();
            out.append(Json{{"code", code.toStdString()}, {"count", 0}, {"id", id}, {"name", name.toStdString()},
                            {"photo", ""}, {"price", 0.0}, {"qty", 0.0}, {"total", 0.0},
                            {"unit_name", goods ? goods->value("unit_name", Json("")) : Json("")}, {"dual_qty", 0.0},
                            {"dual_name", ""}, {"spec_name", ""}, {"color_name", ""}, {"size_name", ""}});
            if (sale)
                for (const char *k : {"profit", "cost_price", "cost_total"})
                    out.last()[k] = 0.0;
        }
        Json &row = out[at[id]];
        bills[id].insert(line.value("bill_id", qint64(0)));
        row["count"] = qint64(bills[id].size());
        row["qty"] = row["qty"].get<double>() + line.value("qty", 0.0);
        row["total"] = row["total"].get<double>() + line.value("cart_total", 0.0);
        const double rowQty = row["qty"].get<double>();
        row["price"] = rowQty != 0 ? row["total"].get<double>() / rowQty : 0.0;
        if (sale) {
            row["profit"] = row["profit"].get<double>() + line.value("profit", 0.0);
            row["cost_total"] = row["total"].get<double>() - row["profit"].get<double>();
            row["cost_price"] = rowQty != 0 ? row["cost_total"].get<double>() / rowQty : 0.0;
        }
    }
    return out;
}

Reply goodsRepList(const Request &req, Server &s, bool sale) {
    const auto p = paging(req);
    std::optional<std::pair<QString, bool>> sort;
    const auto expand = query(req, "expand_sku");
    if (!p || !expand || (*expand != QLatin1String("true") && *expand != QLatin1String("false")) ||
        !goodsRepSort(req, {"qty", "count", "total", "profit", "price", "dual_qty", "code", "name"}, sort))
        return refuse(QStringLiteral("参数错误"));
    if (!goodsRepDatesReadable(req, false))
        return refuse(QStringLiteral("日期格式错误"));
    QList<Json> ls;
    double qty = 0, total = 0, profit = 0, dual = 0;
    qint64 count = 0;
    if (s.property("standinDemoShop").toBool()) {
        ls = goodsRepBookRows(req, s, sale);
        for (const Json &r : std::as_const(ls)) {
            qty += r.value("qty", 0.0);
            total += r.value("total", 0.0);
            profit += r.value("profit", 0.0);
            count += r.value("count", qint64(0));
        }
        goodsRepApplySort(ls, sort);
        Json d = {{"count", count}, {"ls", array(goodsRepPage(ls, *p))}, {"qty", qty}, {"total", total}, {"dual_qty", dual}};
        if (sale)
            d["profit"] = profit;
        return goodsRepDelayed(s, req.path, ok(d));
    }
    for (const Json &g : goodsRepSelected(req, s)) {
        const qint64 id = g.value("goods_id", qint64(0));
        const QList<Json> lines = goodsRepLinesOf(s, id);
        const int parts = *expand == QLatin1String("true") ? 2 : 1;
        for (int c = 0; c < parts; ++c) {
            const double q = double(lines.size()) * 2 / parts, t = double(lines.size()) * 20 / parts;
            Json row = {{"code", g.value("goods_code", Json(""))}, {"count", qint64(lines.size())}, {"id", id},
                        {"name", g.value("goods_name", Json(""))}, {"photo", g.value("photo", Json(""))},
                        {"price", 10.0}, {"qty", q}, {"total", t}, {"unit_name", "件"}, {"dual_qty", q / 10},
                        {"dual_name", "箱"}, {"spec_name", ""},
                        {"color_name", parts > 1 ? (c ? "蓝" : "红") : ""}, {"size_name", ""}};
            if (sale) {
                row["profit"] = t * 0.1;
                row["cost_price"] = 9.0;
                row["cost_total"] = t * 0.9;
                profit += t * 0.1;
            }
            qty += q;
            total += t;
            dual += q / 10;
            count += qint64(lines.size());
            ls.append(row);
        }
    }
    goodsRepApplySort(ls, sort);
    Json d = {{"count", count}, {"ls", array(goodsRepPage(ls, *p))}, {"qty", qty}, {"total", total}, {"dual_qty", dual}};
    if (sale)
        d["profit"] = profit;
    return goodsRepDelayed(s, req.path, ok(d));
}

// The demo firm's totals by class: one level of its class tree under `parent` from the lines
// of its posted sales (or purchases) in the period. A class row adds up the goods of the class
// and of the classes below it; a goods of the parent class itself (at the top: of no class)
// is a row of its own.
QList<Json> goodsRepBookClassRows(const Request &req, Server &s, qint64 parent, bool sale) {
    QMap<qint64, Json> classes;
    for (const Json &c : rows(s, QStringLiteral("goods_class")))
        classes.insert(c.value("id", qint64(0)), c);
    // The row a goods class adds to: the class right under `parent` on its way to the top, or
    // the goods itself (0) when its class is `parent`; none when the class is not below it.
    const auto levelOf = [&](qint64 cls) -> std::optional<qint64> {
        if (cls == parent || (parent == 0 && !classes.contains(cls)))
            return qint64(0);
        for (int depth = 0; classes.contains(cls) && depth < 64; ++depth) {
            const qint64 up = classes[cls].value("par_id", qint64(0));
            if (up == parent)
                return cls;
            cls = up;
        }
        return std::nullopt;
    };
    const auto start = query(req, "start_time"), end = query(req, "end_time");
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    const auto q = query(req, "q");
    QMap<qint64, Json> classRows, goodsRows;
    QMap<qint64, QSet<qint64>> classBills, goodsBills;
    for (const Json &line : rows(s, QStringLiteral("report_bill_lines"))) {
        if (line.value("type_id", qint64(0)) != (sale ? 4 : 1))
            continue;
        const QDateTime date = QDateTime::fromString(Store::text(line.value("date", Json(""))), Qt::ISODate);
        if ((start && date < QDateTime::fromString(*start, format)) || (end && date > QDateTime::fromString(*end, format)))
            continue;
        const qint64 id = line.value("goods_id", qint64(0));
        const auto goods = s.store().find(QStringLiteral("bill_goods"), QString::number(id));
        const QString code = goods ? Store::text(goods->value("code", Json(""))) : QString();
        const QString name = Store::text(line.value("goods_name", Json("")));
        if (q && !q->isEmpty() && !code.contains(*q, Qt::CaseInsensitive) && !name.contains(*q, Qt::CaseInsensitive))
            continue;
        const auto level = levelOf(line.value("class_id", qint64(0)));
        if (!level)
            continue;
        Json *row = nullptr;
        if (*level == 0) {
            if (!goodsRows.contains(id))
                goodsRows.insert(id, Json{{"cls", false}, {"count", 0}, {"id", id}, {"name", name.toStdString()},
                                          {"code", code.toStdString()}, {"par_id", parent}, {"price", 0.0},
                                          {"profit", 0.0}, {"qty", 0.0}, {"total", 0.0},
                                          {"unit_name", goods ? goods->value("unit_name", Json("")) : Json("")},
                                          {"photo", ""}, {"dual_qty", 0.0}});
            goodsBills[id].insert(line.value("bill_id", qint64(0)));
            row = &goodsRows[id];
            (*row)["count"] = qint64(goodsBills[id].size());
        } else {
            if (!classRows.contains(*level))
                classRows.insert(*level, Json{{"cls", true}, {"count", 0}, {"id", *level},
                                              {"name", classes[*level].value("name", Json(""))}, {"code", ""},
                                              {"par_id", parent}, {"price", 0.0}, {"profit", 0.0}, {"qty", 0.0},
                                              {"total", 0.0}, {"unit_name", ""}, {"photo", ""}, {"dual_qty", 0.0}});
            classBills[*level].insert(line.value("bill_id", qint64(0)));
            row = &classRows[*level];
            (*row)["count"] = qint64(classBills[*level].size());
        }
        (*row)["qty"] = (*row)["qty"].get<double>() + line.value("qty", 0.0);
        (*row)["total"] = (*row)["total"].get<double>() + line.value("cart_total", 0.0);
        if (sale)
            (*row)["profit"] = (*row)["profit"].get<double>() + line.value("profit", 0.0);
        const double qty = (*row)["qty"].get<double>();
        (*row)["price"] = qty != 0 ? (*row)["total"].get<double>() / qty : 0.0;
    }
    // Classes first, in the tree's order, then the goods by code.
    QList<Json> out = classRows.values();
    std::stable_sort(out.begin(), out.end(), [&](const Json &a, const Json &b) {
        const Json &x = classes[a.value("id", qint64(0))], &y = classes[b.value("id", qint64(0))];
        return std::pair(x.value("sort_id", qint64(0)), x.value("id", qint64(0))) <
               std::pair(y.value("sort_id", qint64(0)), y.value("id", qint64(0)));
    });
    QList<Json> goods = goodsRows.values();
    std::stable_sort(goods.begin(), goods.end(), [](const Json &a, const Json &b) {
        return Store::text(a.value("code", Json(""))) < Store::text(b.value("code", Json("")));
    });
    return out + goods;
}

Reply goodsRepClass(const Request &req, Server &s) {
    const auto p = paging(req);
    const auto cls = queryInt(req, "class_id");
    const auto type = query(req, "total_type");
    if (!p || !cls || !type || type->isEmpty())
        return refuse(QStringLiteral("参数错误"));
    if (!goodsRepDatesReadable(req, false))
        return refuse(QStringLiteral("日期格式错误"));
    // One report for both: the total type says whether the sales or the purchases are added up.
    if (s.property("standinDemoShop").toBool())
        return ok(array(goodsRepPage(goodsRepBookClassRows(req, s, *cls, *type != QStringLiteral("进货")), *p)));
    QList<Json> out;
    if (*cls == 0) {
        for (int c = 1; c <= 2; ++c)
            out.append(Json{{"cls", true}, {"count", 10}, {"id", 900 + c}, {"name", QStringLiteral("分类%1").arg(c).toStdString()},
                            {"par_id", 0}, {"price", 10.0}, {"profit", 10.0}, {"qty", 20.0}, {"total", 200.0}});
    } else {
        // Under a class: 1,500 goods, so a level takes two pages of 1,000.
        for (int g = 1; g <= 1500; ++g)
            out.append(Json{{"cls", false}, {"count", 1}, {"id", kGoodsReportFirstId + (g - 1) % kGoodsReportGoods},
                            {"name", QStringLiteral("货品%1").arg(g).toStdString()}, {"code", "G"}, {"par_id", *cls},
                            {"price", 10.0}, {"profit", 0.5}, {"qty", 1.0}, {"total", 10.0}, {"unit_name", "件"}});
    }
    return ok(array(goodsRepPage(out, *p)));
}

Reply goodsRepTp(const Request &req, Server &s, bool sale) {
    const auto p = paging(req);
    const auto id = queryInt(req, "goods_id");
    std::optional<std::pair<QString, bool>> sort;
    const auto kind = query(req, "tp_type");
    if (!p || !id || !kind || !goodsRepSort(req, {"total", "qty", "profit", "price"}, sort) || !sort)
        return refuse(QStringLiteral("参数错误"));
    if ((*kind == QStringLiteral("销售")) != sale)
        return refuse(QStringLiteral("参数错误"));
    if (!goodsRepDatesReadable(req, false))
        return refuse(QStringLiteral("日期格式错误"));
    QList<Json> out;
    const int n = *id == kGoodsReportFirstId ? kGoodsReportPartners : 2;
    for (int i = 1; i <= n; ++i) {
        const double q = 50 - i;
        out.append(Json{{"back_count", i % 3 == 0 ? 1.0 : 0.0}, {"back_qty", i % 3 == 0 ? -1.0 : 0.0},
                        {"back_total", i % 3 == 0 ? -10.0 : 0.0},
                        {"name", QStringLiteral("%1%2").arg(sale ? "客户" : "供应商").arg(i).toStdString()},
                        {"price", 10.0 + i}, {"profit", q}, {"sale_count", 2.0}, {"sale_qty", q},
                        {"sale_total", q * 10}, {"tp_id", (sale ? 7000 : 6000) + i},
                        {"level_name", "零售"}, {"img", ""}, {"tel", "13800000000"}, {"debt", 0.0}});
    }
    QList<Json> sorted = out;
    if (sort && !sort->first.isEmpty()) {
        const QString f = sort->first == QLatin1String("total") ? QStringLiteral("sale_total")
                          : sort->first == QLatin1String("qty") ? QStringLiteral("sale_qty")
                                                                : sort->first;
        goodsRepApplySort(sorted, std::make_pair(f, sort->second));
    }
    return goodsRepDelayed(s, req.path, ok(array(goodsRepPage(sorted, *p))));
}

Reply goodsRepTpCount(const Request &req, Server &) {
    const auto id = queryInt(req, "id");
    if (!id)
        return refuse(QStringLiteral("参数错误"));
    return ok(Json{{"count", *id == kGoodsReportFirstId ? 3 : 0}, {"qty", 12.0}, {"total", 120.0}, {"tp_name", "客户1"}});
}
} // namespace

void setGoodsReportHistoryByDate(Server &server, bool on) { server.setProperty("goodsReportHistoryByDate", on); }

void setGoodsReportDelay(Server &server, const QString &path, int ms) {
    server.setProperty(("goodsReportDelay:" + path).toUtf8().constData(), ms);
}

void installGoodsReportRoutes(Server &server) {
    if (server.property("standinGoodsReportRoutes").toBool())
        return;
    server.setProperty("standinGoodsReportRoutes", true);
    goodsRepSeed(server);
    const QString get = QStringLiteral("GET");
    server.addHandler(get, QStringLiteral("report/goods_jxc/list"), goodsJxcList);
    server.addHandler(get, QStringLiteral("report/goods_jxc/list/sum"), goodsJxcListSum);
    server.addHandler(get, QStringLiteral("report/goods_jxc/history"), goodsJxcHistory);
    server.addHandler(get, QStringLiteral("report/goods_jxc/analysis"), goodsJxcAnalysis);
    server.addHandler(get, QStringLiteral("report/goods_jxc/analysis/sum"), goodsJxcAnalysisSum);
    for (const bool sale : {false, true}) {
        const QString base = sale ? QStringLiteral("report/goods_sale/") : QStringLiteral("report/goods_pur/");
        server.addHandler(get, base + QStringLiteral("info"),
                          [sale](const Request &r, Server &s) { return goodsRepInfo(r, s, sale); });
        server.addHandler(get, base + QStringLiteral("history"),
                          [sale](const Request &r, Server &s) { return goodsRepHistory(r, s, sale); });
        server.addHandler(get, base + QStringLiteral("list"),
                          [sale](const Request &r, Server &s) { return goodsRepList(r, s, sale); });
        server.addHandler(get, base + QStringLiteral("tp"),
                          [sale](const Request &r, Server &s) { return goodsRepTp(r, s, sale); });
    }
    server.addHandler(get, QStringLiteral("report/goods_pur/class"), goodsRepClass);
    server.addHandler(get, QStringLiteral("report/goods_sale/tp_count"), goodsRepTpCount);
}

} // namespace standin
