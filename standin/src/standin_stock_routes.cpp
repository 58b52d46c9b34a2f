#include "standin_stock_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace standin {

namespace {
Reply stockRefused(const QString &msg) { return Reply::envelope(-1, msg); }
Reply stockOk(const Json &data) { return Reply::envelope(0, QStringLiteral("操作成功"), data); }

QList<Json> &stockStore(Server &s, const char *name) { return s.store().collection(QString::fromLatin1(name)).rows; }

// Every key the request carries must be one of `allowed`; the integer keys must be integers
// and the switches 1 or 0. An empty text when the request passes.
QString stockQueryFault(const Request &req, const QStringList &allowed, const QStringList &required,
                        const QStringList &integers, const QStringList &switches = {}) {
    for (const auto &item : req.query) {
        const QString key = item.first;
        if (key == QLatin1String("timestamp") || key == QLatin1String("sign"))
            continue;
        if (!allowed.contains(key))
            return QStringLiteral("未知参数: ") + key;
    }
    for (const QString &key : required)
        if (!req.queryValue(key))
            return QStringLiteral("缺少参数: ") + key;
    for (const QString &key : integers)
        if (req.queryValue(key) && !queryInt(req, key.toLatin1().constData()))
            return QStringLiteral("参数错误: ") + key;
    for (const QString &key : switches)
        if (const auto v = req.queryValue(key); v && *v != QLatin1String("1") && *v != QLatin1String("0"))
            return QStringLiteral("参数错误: ") + key;
    if (req.queryValue(QStringLiteral("asc")) && req.queryValue(QStringLiteral("desc")))
        return QStringLiteral("排序参数错误");
    if (allowed.contains(QStringLiteral("page")) && !paging(req))
        return QStringLiteral("分页参数错误");
    for (const char *key : {"price_list", "attr_dict"})
        if (const auto v = req.queryValue(QString::fromLatin1(key))) {
            if (!Json::parse(v->toStdString(), nullptr, false).is_object())
                return QStringLiteral("参数错误: ") + QString::fromLatin1(key);
        }
    for (const char *key : {"min_date", "max_date"})
        if (const auto v = req.queryValue(QString::fromLatin1(key));
            v && !QDateTime::fromString(*v, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid())
            return QStringLiteral("日期格式错误");
    return QString();
}

bool stockRowMatches(const Request &req, const Json &row, const char *key) {
    const auto v = queryInt(req, key);
    return !v || row.value(key, qint64(-1)) == *v;
}

const QStringList kStockFilterKeys = {"price_list", "min_stock", "max_stock", "status", "attr_dict", "min_date", "max_date"};

QStringList stockWith(QStringList keys, const QStringList &more) {
    keys << more;
    return keys;
}

Reply stockQueryInfo(const Request &req, Server &s) {
    const QString fault = stockQueryFault(req, {"goods_id"}, {"goods_id"}, {"goods_id"});
    if (!fault.isEmpty())
        return stockRefused(fault);
    for (const Json &row : stockStore(s, "stock_info"))
        if (stockRowMatches(req, row, "goods_id"))
            return stockOk(row);
    return stockOk(Json());
}

Reply stockDetail(const Request &req, Server &s) {
    const QStringList keys = {"goods_id", "whse_id", "spec_id", "color_id", "size_id"};
    const QString fault = stockQueryFault(req, keys, {"goods_id"}, keys);
    if (!fault.isEmpty())
        return stockRefused(fault);
    Json rows = Json::array();
    for (const Json &row : stockStore(s, "stock_detail")) {
        bool all = true;
        for (const char *key : {"goods_id", "whse_id", "spec_id", "color_id", "size_id"})
            all = all && stockRowMatches(req, row, key);
        if (all)
            rows.push_back(row);
    }
    Reply r = stockOk(rows);
    r.delayMs = s.property((QByteArray("stockDetailDelay:") + QByteArray::number(queryInt(req, "goods_id").value_or(0))).constData()).toInt();
    return r;
}

QList<Json> stockHistoryRows(const Request &req, Server &s) {
    const QString q = req.queryValue(QStringLiteral("q")).value_or(QString());
    QList<Json> out;
    for (const Json &row : stockStore(s, "stock_history"))
        if (stockRowMatches(req, row, "goods_id") && stockRowMatches(req, row, "whse_id") &&
            (q.isEmpty() || QString::fromStdString(row.value("bill_code", "")).contains(q)))
            out.append(row);
    return out;
}

Reply stockHistory(const Request &req, Server &s) {
    const QString fault =
        stockQueryFault(req, {"page", "page_size", "goods_id", "whse_id", "q"}, {"goods_id"}, {"goods_id", "whse_id"});
    if (!fault.isEmpty())
        return stockRefused(fault);
    const QList<Json> rows = stockHistoryRows(req, s);
    const auto [page, size] = *paging(req);
    Json data = Json::array();
    for (qsizetype i = qsizetype((page - 1) * size); i < rows.size() && i < qsizetype(page * size); ++i)
        data.push_back(rows[i]);
    return stockOk(data);
}

Reply stockHistorySum(const Request &req, Server &s) {
    const QString fault = stockQueryFault(req, {"goods_id", "whse_id"}, {"goods_id"}, {"goods_id", "whse_id"});
    if (!fault.isEmpty())
        return stockRefused(fault);
    double qty = 0;
    double total = 0;
    for (const Json &row : stockHistoryRows(req, s)) {
        qty += row.value("qty", 0.0);
        total += row.value("total", 0.0);
    }
    return stockOk(Json{{"qty", qty}, {"total", total}});
}

bool stockTextHas(const Json &row, const char *key, const QString &q) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() && QString::fromStdString(it->get<std::string>()).contains(q);
}

// A warning row of the asked kind: stock (physical plus order) above the upper limit
// ("upper"), below the lower one ("lower"), or either (""); a missing limit never warns.
bool stockWarnKindMatches(const QString &kind, const Json &row) {
    const double stock = row.value("qty", 0.0) + row.value("order_qty", 0.0);
    const auto limit = [&row](const char *key) -> std::optional<double> {
        const auto it = row.find(key);
        return it != row.end() && it->is_number() ? std::optional<double>(it->get<double>()) : std::nullopt;
    };
    const auto upper = limit("upper_limit");
    const auto lower = limit("lower_limit");
    const bool over = upper && stock > *upper;
    const bool shortage = lower && stock < *lower;
    if (kind == QLatin1String("upper"))
        return over;
    if (kind == QLatin1String("lower"))
        return shortage;
    return over || shortage;
}

// The value checks of the warning, expiry and trend reads; an empty text when they pass.
QString stockValueFault(const QString &path, const Request &req) {
    const auto sortKey = [&req]() -> std::optional<QString> {
        if (const auto a = req.queryValue(QStringLiteral("asc")))
            return a;
        return req.queryValue(QStringLiteral("desc"));
    }();
    if (path == QLatin1String("report/stock/warn")) {
        const QString kind = req.queryValue(QStringLiteral("warn_type")).value_or(QString());
        if (!kind.isEmpty() && kind != QLatin1String("upper") && kind != QLatin1String("lower"))
            return QStringLiteral("参数错误: warn_type");
    }
    if (path == QLatin1String("report/stock/batch_exp")) {
        const auto state = queryInt(req, "exp_state");
        if (!state || *state < 0 || *state > 3)
            return QStringLiteral("参数错误: exp_state");
        static const QStringList sortable = {"goods_code", "goods_name", "whse_name", "batch_code", "prod_date",
                                             "exp_days",   "exp_date",   "qty",       "price",      "total"};
        if (sortKey && !sortable.contains(*sortKey))
            return QStringLiteral("排序参数错误");
    }
    if (path == QLatin1String("report/stock/trend") && sortKey) {
        static const QRegularExpression day(QStringLiteral("^date_(\\d|[1-3]\\d)$"));
        if (*sortKey != QLatin1String("code") && *sortKey != QLatin1String("name") &&
            *sortKey != QLatin1String("avg_sale") && !day.match(*sortKey).hasMatch())
            return QStringLiteral("排序参数错误");
    }
    return QString();
}

// Whether a stored row answers the query of its path: zero stock, the class or parent class,
// the warehouse, the search text.
bool stockListRowMatches(const QString &path, const Request &req, const Json &row) {
    const bool zeroAllowed = req.queryValue(QStringLiteral("show_zero")).value_or(QStringLiteral("1")) != QLatin1String("0");
    if (path == QLatin1String("report/stock/list")) {
        if (!zeroAllowed && row.value("stock_qty", 0.0) == 0)
            return false;
        if (const auto c = queryInt(req, "class_id"); c && *c != 0 && row.value("class_id", qint64(0)) != *c)
            return false;
        const QString q = req.queryValue(QStringLiteral("barcode")).value_or(QString());
        return q.isEmpty() || stockTextHas(row, "code", q) || stockTextHas(row, "name", q) || stockTextHas(row, "barcode", q);
    }
    if (path == QLatin1String("report/stock/class")) {
        if (!zeroAllowed && row.value("qty", 0.0) == 0)
            return false;
        if (row.value("par_id", qint64(0)) != queryInt(req, "class_id").value_or(0))
            return false;
        const QString q = req.queryValue(QStringLiteral("q")).value_or(QString());
        return q.isEmpty() || stockTextHas(row, "name", q) || stockTextHas(row, "code", q);
    }
    if (path == QLatin1String("report/stock/warn"))
        return stockRowMatches(req, row, "whse_id") &&
               stockWarnKindMatches(req.queryValue(QStringLiteral("warn_type")).value_or(QString()), row);
    if (path == QLatin1String("report/stock/batch_exp")) {
        const QString q = req.queryValue(QStringLiteral("goods_str")).value_or(QString());
        return stockRowMatches(req, row, "whse_id") &&
               (q.isEmpty() || stockTextHas(row, "goods_code", q) || stockTextHas(row, "goods_name", q));
    }
    if (path == QLatin1String("report/stock/trend")) {
        const QString q = req.queryValue(QStringLiteral("q")).value_or(QString());
        return q.isEmpty() || stockTextHas(row, "code", q) || stockTextHas(row, "name", q);
    }
    if (path == QLatin1String("bill/goods/sn_track"))
        return stockTextHas(row, "sn_code", req.queryValue(QStringLiteral("sn_code")).value_or(QString()));
    return true;
}

// A read checked by its keys; answers a page of the rows stored under the path (none: []).
void stockCheckedList(Server &server, const char *path, QStringList allowed, QStringList required,
                      QStringList integers, QStringList switches = {}) {
    const QString route = QString::fromLatin1(path);
    server.addHandler(QStringLiteral("GET"), route,
                      [route, allowed, required, integers, switches](const Request &req, Server &s) {
                          const QString fault = stockQueryFault(req, allowed, required, integers, switches);
                          if (!fault.isEmpty())
                              return stockRefused(fault);
                          if (const QString bad = stockValueFault(route, req); !bad.isEmpty())
                              return stockRefused(bad);
                          if (req.queryValue(QStringLiteral("only_order")) &&
                              req.queryValue(QStringLiteral("only_order")) != QStringLiteral("true"))
                              return stockRefused(QStringLiteral("参数错误: only_order"));
                          Json data = Json::array();
                          if (!s.store().has(route))
                              return stockOk(data);
                          QList<Json> rows;
                          for (const Json &row : s.store().collection(route).rows)
                              if (stockListRowMatches(route, req, row))
                                  rows.append(row);
                          const auto [page, size] = paging(req).value_or(std::pair<qint64, qint64>(1, rows.size()));
                          for (qsizetype i = qsizetype((page - 1) * size); i >= 0 && i < rows.size() && i < qsizetype(page * size); ++i)
                              data.push_back(rows[i]);
                          return stockOk(data);
                      });
}

Reply stockAdjustCost(const Request &req, Server &) {
    const Json body = req.json();
    if (!body.is_object())
        return stockRefused(QStringLiteral("参数错误"));
    const QStringList keys = {"goods_id", "whse_id", "spec_id", "color_id", "size_id", "cost_price", "owner_id"};
    for (const auto &[key, value] : body.items())
        if (!keys.contains(QString::fromStdString(key)))
            return stockRefused(QStringLiteral("未知参数: ") + QString::fromStdString(key));
    for (const QString &key : keys) {
        const auto it = body.find(key.toStdString());
        if (it == body.end())
            return stockRefused(QStringLiteral("缺少参数: ") + key);
        const bool number = key == QLatin1String("cost_price") ? it->is_number() : it->is_number_integer();
        if (!number)
            return stockRefused(QStringLiteral("参数错误: ") + key);
    }
    if (body["cost_price"].get<double>() < 0)
        return stockRefused(QStringLiteral("成本单价不能为负数"));
    return stockOk(Json());
}
} // namespace

void installStockRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/info"), stockQueryInfo);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/detail"), stockDetail);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/history"), stockHistory);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/history/sum"), stockHistorySum);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/adjust_cost"), stockAdjustCost);
    const QStringList listKeys = {"page", "page_size", "whse_id", "class_id", "barcode", "show_zero", "show_sku",
                                  "show_whse", "show_package", "asc", "desc"};
    const QStringList switches = {"show_zero", "show_sku", "show_whse", "show_package"};
    stockCheckedList(server, "report/stock/list", stockWith(listKeys, kStockFilterKeys),
                     stockWith({"page", "page_size"}, switches), {"whse_id", "class_id", "status"}, switches);
    stockCheckedList(server, "report/stock/class", {"page", "page_size", "class_id", "show_zero", "whse_id", "q"},
                     {"class_id", "show_zero"}, {"class_id", "whse_id"}, {"show_zero"});
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/class_total"), [](const Request &req, Server &s) {
        const QString fault =
            stockQueryFault(req, stockWith({"whse_id", "class_id", "show_zero", "barcode"}, kStockFilterKeys),
                            {"show_zero"}, {"whse_id", "class_id", "status"}, {"show_zero"});
        if (!fault.isEmpty())
            return stockRefused(fault);
        // The totals of the rows the list gives for the same class and search.
        const QString list = QStringLiteral("report/stock/list");
        double qty = 0, total = 0, sum = 0;
        qint64 count = 0;
        if (s.store().has(list))
            for (const Json &row : s.store().collection(list).rows)
                if (stockListRowMatches(list, req, row)) {
                    qty += row.value("stock_qty", 0.0);
                    total += row.value("stock_total", 0.0);
                    sum += row.value("sum_qty", row.value("stock_qty", 0.0));
                    ++count;
                }
        return stockOk(Json{{"stock_qty", qty}, {"stock_count", count}, {"stock_total", total}, {"sum_qty", sum}});
    });
    stockCheckedList(server, "report/stock/warn", {"page", "page_size", "warn_type", "whse_id"}, {"warn_type"},
                     {"whse_id"});
    stockCheckedList(server, "report/stock/batch_exp",
                     {"page", "page_size", "exp_state", "whse_id", "goods_str", "batch_str", "asc", "desc"},
                     {"exp_state"}, {"exp_state", "whse_id"});
    stockCheckedList(server, "report/stock/trend", {"page", "page_size", "asc", "desc", "only_order", "whse_id", "q"}, {},
                     {"whse_id"});
    stockCheckedList(server, "bill/goods/sn_track", {"page", "page_size", "sn_code"}, {"sn_code"}, {});
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/goods_sn"), [](const Request &req, Server &s) {
        const QStringList keys = {"whse_id", "goods_id", "spec_id", "color_id", "size_id"};
        const QString fault = stockQueryFault(req, keys, {"goods_id"}, {"whse_id", "goods_id"});
        if (!fault.isEmpty())
            return stockRefused(fault);
        // A SKU dimension the goods does not have comes as the bare key.
        for (const char *key : {"spec_id", "color_id", "size_id"})
            if (const auto v = req.queryValue(QString::fromLatin1(key)); v && !v->isEmpty() && !queryInt(req, key))
                return stockRefused(QStringLiteral("参数错误: ") + QString::fromLatin1(key));
        Json codes = Json::array();
        // Seeded serials ("stock_sn": goods_id, whse_id, sn) are those of one warehouse.
        if (s.store().has(QStringLiteral("stock_sn"))) {
            const QString goods = req.queryValue(QStringLiteral("goods_id")).value_or(QString());
            const auto whse = req.queryValue(QStringLiteral("whse_id"));
            for (const Json &row : s.store().collection(QStringLiteral("stock_sn")).rows)
                if (Store::text(row.value("goods_id", Json())) == goods &&
                    (!whse || Store::text(row.value("whse_id", Json())) == *whse))
                    codes.push_back(row.value("sn", Json("")));
            return stockOk(codes);
        }
        for (const char *code : {"SN001", "SN002", "SN003", "SN004", "SN005"})
            codes.push_back(code);
        return stockOk(codes);
    });
}

} // namespace standin

void standin::setStockDetailDelay(Server &server, qint64 goodsId, int ms) {
    server.setProperty((QByteArray("stockDetailDelay:") + QByteArray::number(goodsId)).constData(), ms);
}
