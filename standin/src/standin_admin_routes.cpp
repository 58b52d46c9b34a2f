#include "standin_admin_routes.h"

#include "standin_block_routes.h"
#include "standin_query.h"
#include "standin_server.h"

#include <QCryptographicHash>
#include <algorithm>

namespace standin {

namespace {

bool hasQuery(const Request &req, const char *key) { return query(req, key).has_value(); }
QList<Json> adminPageOf(const QList<Json> &rows, std::pair<qint64, qint64> p) {
    const qsizetype from = qsizetype((p.first - 1) * p.second);
    return from >= rows.size() ? QList<Json>() : rows.mid(from, qsizetype(p.second));
}

// The signed-in account's record; an administrator may see everything.
Json accountFirm(const Request &req, Server &s) {
    QByteArray auth = req.header("Authorization");
    if (auth.startsWith("Bearer "))
        auth = auth.mid(7);
    const auto account = s.account(s.accountOfToken(QString::fromUtf8(auth)));
    return account ? account->firm : Json::object();
}
// The signed-in account's code: what a saved dashboard choice belongs to.
Json accountCode(const Request &req, Server &s) {
    QByteArray auth = req.header("Authorization");
    if (auth.startsWith("Bearer "))
        auth = auth.mid(7);
    return s.accountOfToken(QString::fromUtf8(auth)).toStdString();
}
bool mayViewCost(const Request &req, Server &s) {
    const Json firm = accountFirm(req, s);
    return firm.value("admin", false) || firm.value("view_cost_price", false);
}

// ---- staff --------------------------------------------------------------------------------

bool keysInOrder(const Json &body, std::initializer_list<const char *> keys) {
    if (body.size() != keys.size())
        return false;
    auto it = body.begin();
    for (const char *k : keys)
        if ((it++).key() != k)
            return false;
    return true;
}
bool intOrNull(const Json &v) { return v.is_null() || v.is_number_integer(); }

// The full staff record: 27 keys in the service's order with their types.
bool isStaffBody(const Json &b) {
    static const std::initializer_list<const char *> keys = {
        "id", "shop_id", "name", "code", "tel", "admin", "login", "view_cost_price", "modify_sale_price",
        "modify_bill", "view_other_bill", "module_list", "block_list", "attr_list", "tp_label_list",
        "spl_label_list", "whse_list", "shop_list", "user_id", "delete_bill", "receipt_bill", "place_bill",
        "modify_template", "modify_goods", "modify_tp", "excel_import", "excel_export"};
    if (!keysInOrder(b, keys))
        return false;
    for (auto it = b.begin(); it != b.end(); ++it) {
        const std::string &k = it.key();
        const bool ok = (k == "id" || k == "shop_id" || k == "user_id") ? intOrNull(*it)
                        : (k == "name" || k == "code" || k == "tel" || k.ends_with("_list")) ? it->is_string()
                                                                                               : it->is_boolean();
        if (!ok)
            return false;
    }
    return true;
}
// A plain salesperson: id, name, tel, shop_id, status.
bool isSalesmanBody(const Json &b) {
    return keysInOrder(b, {"id", "name", "tel", "shop_id", "status"}) && intOrNull(b["id"]) && b["tel"].is_string() &&
           intOrNull(b["shop_id"]);
}

void staffRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/owner/list"), [](const Request &req, Server &s) {
        const auto p = paging(req);
        if (!p)
            return refused(QStringLiteral("分页参数错误"));
        QueryItems filter;
        for (const auto &[k, v] : req.query)
            if (k == QLatin1String("id") || k == QLatin1String("q"))
                filter.append({k, v});
        const QueryResult r = s.store().select(QStringLiteral("owner"), filter, {"name", "tel", "code"});
        return ok(array(adminPageOf(r.rows, *p)));
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/owner/list"), [](const Request &req, Server &s) {
        Json body = req.json();
        if (!body.is_object() || !(isStaffBody(body) || isSalesmanBody(body)))
            return refused(QStringLiteral("参数错误"));
        if (!body["name"].is_string() || body["name"].get<std::string>().empty())
            return refused(QStringLiteral("名称不能为空"));
        if (body.contains("status") && !body["status"].is_number_integer())
            return refused(QStringLiteral("状态参数错误"));
        if (body["id"].is_null()) {
            body.erase("id");
            return Reply::envelope(0, QStringLiteral("保存成功"), Json::array({s.store().create(QStringLiteral("owner"), body)}));
        }
        const auto row = s.store().update(QStringLiteral("owner"), body);
        if (!row)
            return refused(QStringLiteral("记录不存在"));
        return Reply::envelope(0, QStringLiteral("保存成功"), Json::array({*row}));
    });
    server.addHandler(QStringLiteral("DELETE"), QStringLiteral("base/owner/list"), [](const Request &req, Server &s) {
        const Json body = req.json();
        if (!body.is_object() || !isInt(body, "id"))
            return refused(QStringLiteral("参数错误"));
        const QString id = Store::text(body["id"]);
        const auto row = s.store().find(QStringLiteral("owner"), id);
        if (!row)
            return refused(QStringLiteral("记录不存在"));
        if (row->value("sys", false))
            return refused(QStringLiteral("系统账号不能删除"));
        s.store().remove(QStringLiteral("owner"), {id});
        return Reply::envelope(0, QStringLiteral("删除成功"), Json(1));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/owner/user_list"), [](const Request &, Server &s) {
        return ok(array(rowsOf(s, "owner_user")));
    });
    server.addHandler(QStringLiteral("PUT"), QStringLiteral("base/owner/user/push/msg"), [](const Request &req, Server &s) {
        const Json body = req.json();
        if (!body.is_object() || !isInt(body, "user_id") || !body.contains("push_msg") || !body["push_msg"].is_boolean())
            return refused(QStringLiteral("参数错误"));
        const auto row = s.store().update(QStringLiteral("owner_user"),
                                          Json{{"id", body["user_id"]}, {"push_msg", body["push_msg"]}});
        if (!row)
            return refused(QStringLiteral("用户不存在"));
        return ok(array(rowsOf(s, "owner_user")));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/performance/list"), [](const Request &req, Server &s) {
        const bool asc = hasQuery(req, "asc"), desc = hasQuery(req, "desc");
        if (asc == desc)
            return refused(QStringLiteral("排序参数错误"));
        for (const char *key : {"start_time", "end_time"})
            if (query(req, key) && !checkedQueryTime(req, key))
                return refused(QStringLiteral("日期格式错误"));
        const std::string field = (asc ? *query(req, "asc") : *query(req, "desc")).toStdString();
        QList<Json> rows = rowsOf(s, "performance");
        // A row with a "date" (yyyy-MM-dd) counts only inside the range asked for.
        const auto day = [&](const char *key) {
            const auto v = query(req, key);
            return v ? v->left(10) : QString();
        };
        const QString from = day("start_time"), to = day("end_time");
        rows.removeIf([&](const Json &r) {
            const QString d = QString::fromStdString(r.value("date", std::string()));
            return !d.isEmpty() && ((!from.isEmpty() && d < from) || (!to.isEmpty() && d > to));
        });
        for (Json &r : rows)
            r.erase("date");
        if (const auto owner = query(req, "owner_id"))
            rows.removeIf([&](const Json &r) { return Store::text(r.value("id", Json())) != *owner; });
        std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
            const double x = a.value(field, 0.0), y = b.value(field, 0.0);
            return asc ? x < y : x > y;
        });
        if (!mayViewCost(req, s))
            for (Json &r : rows)
                r.erase("profit");
        return ok(array(rows));
    });
    // One staff member's bills (10 a page, newest first) with the top goods and partners. Both
    // dates are always sent; a bare key (no value) means no bound.
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/performance/info"), [](const Request &req, Server &s) {
        const auto p = paging(req);
        const auto owner = queryInt(req, "owner_id");
        if (!p || !owner)
            return refused(QStringLiteral("参数错误"));
        for (const char *key : {"start_time", "end_time"}) {
            const auto v = query(req, key);
            if (!v)
                return refused(QStringLiteral("参数错误"));
            if (!v->isEmpty() && !checkedQueryTime(req, key))
                return refused(QStringLiteral("日期格式错误"));
        }
        const QString from = query(req, "start_time")->left(10), to = query(req, "end_time")->left(10);
        QList<Json> bills = rowsOf(s, "performance_bill");
        bills.removeIf([&](const Json &r) {
            const QString d = QString::fromStdString(r.value("date", std::string()));
            return r.value("owner_id", qint64(0)) != *owner || (!from.isEmpty() && d < from) ||
                   (!to.isEmpty() && d > to);
        });
        std::stable_sort(bills.begin(), bills.end(), [](const Json &a, const Json &b) {
            return a.value("account_time", std::string()) > b.value("account_time", std::string());
        });
        const bool cost = mayViewCost(req, s);
        QList<Json> page = adminPageOf(bills, *p);
        for (Json &r : page) {
            r.erase("owner_id");
            if (!cost)
                r.erase("profit");
        }
        Json data{{"bill_list", array(page)}, {"goods_list", Json::array()}, {"tp_list", Json::array()}};
        for (const Json &top : rowsOf(s, "performance_top"))
            if (top.value("owner_id", qint64(0)) == *owner) {
                data["goods_list"] = top.value("goods_list", Json::array());
                data["tp_list"] = top.value("tp_list", Json::array());
            }
        return ok(data);
    });
}

// ---- modules ------------------------------------------------------------------------------

// The module list's "sort_id" follows the often-used ids: their place from 1, null elsewhere.
void adminRoutesStampOften(Server &s) {
    const QList<Json> &often = rowsOf(s, "module_often");
    for (Json &m : rowsOf(s, "module_list")) {
        const qint64 id = m.value("id", qint64(0));
        const auto at = std::find_if(often.begin(), often.end(), [id](const Json &r) { return r.value("id", qint64(0)) == id; });
        m["sort_id"] = at == often.end() ? Json(nullptr) : Json(qint64(at - often.begin()) + 1);
    }
}

void moduleRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/role"), [](const Request &, Server &s) {
        return ok(array(rowsOf(s, "module_role")));
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("sys/module/to_often"), [](const Request &req, Server &s) {
        const Json body = req.json();
        if (!body.is_object() || !isInt(body, "module_id") || !body.contains("often") || !body["often"].is_boolean())
            return refused(QStringLiteral("参数错误"));
        const qint64 id = body["module_id"].get<qint64>();
        QList<Json> &often = rowsOf(s, "module_often");
        if (often.isEmpty()) {
            // Nothing changed yet: start from the places the module list gives.
            QList<Json> placed;
            for (const Json &m : rowsOf(s, "module_list"))
                if (m.contains("sort_id") && m["sort_id"].is_number_integer())
                    placed.append(m);
            std::stable_sort(placed.begin(), placed.end(), [](const Json &a, const Json &b) {
                return a["sort_id"].get<qint64>() < b["sort_id"].get<qint64>();
            });
            for (const Json &m : placed)
                often.append(Json{{"id", m.value("id", qint64(0))}});
        }
        often.removeIf([id](const Json &r) { return r.value("id", qint64(0)) == id; });
        if (body["often"].get<bool>())
            often.append(Json{{"id", id}});
        adminRoutesStampOften(s);
        return ok();
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("sys/module/often"), [](const Request &req, Server &s) {
        const Json body = req.json();
        const auto list = body.is_object() ? body.find("module_id_list") : body.end();
        if (list == body.end() || !list->is_array())
            return refused(QStringLiteral("参数错误"));
        if (list->size() > 15)
            return refused(QStringLiteral("常用模块最多15个"));
        QList<Json> rows;
        for (const Json &id : *list) {
            if (!id.is_number_integer())
                return refused(QStringLiteral("参数错误"));
            rows.append(Json{{"id", id}});
        }
        rowsOf(s, "module_often") = rows;
        adminRoutesStampOften(s);
        return ok();
    });
}

// ---- common services ------------------------------------------------------------------------

void commonRoutes(Server &server) {
    server.addHandler(QStringLiteral("POST"), QStringLiteral("mina/share/page"), [](const Request &req, Server &) {
        const Json body = req.json();
        const auto path = body.is_object() ? body.find("page_path") : body.end();
        if (path == body.end() || !path->is_string() || path->get<std::string>().empty())
            return refused(QStringLiteral("页面路径不能为空"));
        if (body.contains("owner_id") && !isInt(body, "owner_id"))
            return refused(QStringLiteral("参数错误"));
        const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(path->get<std::string>()),
                                                         QCryptographicHash::Md5).toHex().left(12);
        return ok(Json(("mina/code/" + hash + ".png").toStdString()));
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("mina/share/goods"), [](const Request &req, Server &s) {
        // The code picture (a small PNG) and the code's id, which becomes the share's scene id.
        const auto withCode = [&s](Json data) {
            const qint64 id = s.property("standinShareCodeId").toLongLong() + 1;
            s.setProperty("standinShareCodeId", id);
            data["stream"] = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8/5+hHgAHggJ/PchI7wAAAABJRU5ErkJggg==";
            data["id"] = 60000 + id;
            return ok(data);
        };
        if (!req.body.trimmed().isEmpty())
            return refused(QStringLiteral("参数错误"));
        if (!hasQuery(req, "owner_id") || !queryInt(req, "scene_id") || !hasQuery(req, "server"))
            return refused(QStringLiteral("参数错误"));
        const auto type = queryInt(req, "share_type");
        if (type == 1 && queryInt(req, "goods_id") && !hasQuery(req, "goods_id_list"))
            return withCode(Json{{"path", "mina/goods/" + query(req, "goods_id")->toStdString() + ".png"}});
        if (type == 2 && hasQuery(req, "goods_id_list") && !hasQuery(req, "goods_id"))
            return withCode(Json{{"path", "mina/goods/list.png"}, {"goods_id_list", query(req, "goods_id_list")->toStdString()}});
        return refused(QStringLiteral("分享类型错误"));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/cloud/goods"), [](const Request &req, Server &s) {
        const auto code = query(req, "barcode");
        if (!code || code->isEmpty())
            return refused(QStringLiteral("条码不能为空"));
        for (const Json &r : rowsOf(s, "cloud_goods"))
            if (Store::text(r.value("code", Json())) == *code)
                return ok(r);
        return refused(QStringLiteral("未找到该条码的商品"));
    });
    server.addHandler(
        QStringLiteral("GET"), QStringLiteral("sys/login/control"),
        [](const Request &, Server &s) { return ok(array(rowsOf(s, "login_control"))); }, false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/list"), [](const Request &req, Server &s) {
        const auto user = queryInt(req, "user_id");
        if (!user || !queryInt(req, "trade_id"))
            return refused(QStringLiteral("参数错误"));
        QList<Json> rows = rowsOf(s, "home_block");
        // A saved choice numbers the chosen blocks by their place and leaves the rest unchosen.
        const Json who = accountCode(req, s);
        for (const Json &c : rowsOf(s, "home_block_choice"))
            if (c.value("id", Json()) == who) {
                const Json ids = c.value("id_list", Json::array());
                for (Json &r : rows) {
                    r.erase("sort_id");
                    for (size_t i = 0; i < ids.size(); ++i)
                        if (ids[i] == r.value("id", Json()))
                            r["sort_id"] = qint64(i);
                }
            }
        return ok(array(rows));
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("home/block/list"), [](const Request &req, Server &s) {
        const Json body = req.json();
        const auto it = body.is_object() ? body.find("id_list") : body.end();
        if (!body.is_object() || it == body.end() || !it->is_array() ||
            !std::all_of(it->begin(), it->end(), [](const Json &v) { return v.is_number_integer(); }))
            return refused(QStringLiteral("参数错误"));
        if (it->size() > 10)
            return refused(QStringLiteral("首页最多设置10个栏目"));
        const Json user = accountCode(req, s);
        QList<Json> &choices = rowsOf(s, "home_block_choice");
        choices.removeIf([&](const Json &c) { return c.value("id", Json()) == user; });
        choices.append(Json{{"id", user}, {"id_list", *it}});
        return ok();
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/ad"), [](const Request &, Server &s) {
        return ok(array(rowsOf(s, "home_ad")));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/cloud/logistics"), [](const Request &req, Server &s) {
        const auto code = query(req, "code");
        if (!code || code->isEmpty())
            return refused(QStringLiteral("快递单号不能为空"));
        for (const Json &r : rowsOf(s, "logistics"))
            if (Store::text(r.value("number", Json())) == *code)
                return ok(r);
        return refused(QStringLiteral("没有查询到物流信息"));
    });
}

// ---- customer reports ---------------------------------------------------------------------

// The sale bills the filter selects: dates, customers and the search text.
QList<Json> selectedBills(const Request &req, Server &s) {
    QList<Json> bills = rowsOf(s, "cust_sale_bill");
    const auto start = query(req, "start_time"), end = query(req, "end_time");
    if (start)
        bills.removeIf([&](const Json &b) { return QString::fromStdString(b.value("date", "")) < start->left(10); });
    if (end)
        bills.removeIf([&](const Json &b) { return QString::fromStdString(b.value("date", "")) > end->left(10); });
    if (const auto tp = query(req, "tp_id"))
        bills.removeIf([&](const Json &b) { return Store::text(b.value("tp_id", Json())) != *tp; });
    if (const auto list = query(req, "tp_id_list")) {
        const QStringList ids = list->split(QLatin1Char(','));
        bills.removeIf([&](const Json &b) { return !ids.contains(Store::text(b.value("tp_id", Json()))); });
    }
    return bills;
}

void customerRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cust_sale/list"), [](const Request &req, Server &s) {
        const auto p = paging(req);
        if (!p || !hasQuery(req, "desc"))
            return refused(QStringLiteral("参数错误"));
        const QList<Json> bills = selectedBills(req, s);
        const auto q = query(req, "q");
        QList<Json> rows;
        qint64 count = 0;
        double qty = 0, total = 0, profit = 0;
        for (const Json &c : rowsOf(s, "cust_sale")) {
            const QString name = QString::fromStdString(c.value("name", ""));
            if (q && !q->isEmpty() && !name.contains(*q, Qt::CaseInsensitive))
                continue;
            Json row = c;
            qint64 n = 0;
            double cq = 0, ct = 0, cp = 0;
            for (const Json &b : bills) {
                if (b.value("tp_id", Json()) != c.value("id", Json()))
                    continue;
                ++n;
                cq += b.value("qty", 0.0);
                ct += b.value("total", 0.0);
                cp += b.value("profit", 0.0);
            }
            if (n == 0)
                continue;
            row["count"] = n;
            row["qty"] = cq;
            row["total"] = ct;
            row["price"] = cq != 0 ? ct / cq : 0.0;
            row["profit"] = cp;
            count += n;
            qty += cq;
            total += ct;
            profit += cp;
            rows.append(row);
        }
        const bool cost = mayViewCost(req, s);
        QList<Json> page = adminPageOf(rows, *p);
        if (!cost)
            for (Json &r : page)
                r.erase("profit");
        Json data = {{"count", count}, {"ls", array(page)}, {"qty", qty}, {"total", total}};
        if (cost)
            data["profit"] = profit;
        return ok(data);
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cust_sale/info"), [](const Request &req, Server &s) {
        if (!queryInt(req, "tp_id"))
            return refused(QStringLiteral("参数错误"));
        const QList<Json> bills = selectedBills(req, s);
        Json data = {{"id", *queryInt(req, "tp_id")}, {"sale_count", bills.size()}, {"detail", Json::array()}};
        double qty = 0, total = 0, profit = 0;
        for (const Json &b : bills) {
            qty += b.value("qty", 0.0);
            total += b.value("total", 0.0);
            profit += b.value("profit", 0.0);
        }
        data["sale_qty"] = qty;
        data["sale_total"] = total;
        data["price"] = qty != 0 ? total / qty : 0.0;
        if (mayViewCost(req, s))
            data["profit"] = profit;
        return ok(data);
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cust_sale/history"), [](const Request &req, Server &s) {
        const auto p = paging(req);
        if (!p || !queryInt(req, "tp_id"))
            return refused(QStringLiteral("参数错误"));
        QList<Json> rows = adminPageOf(selectedBills(req, s), *p);
        if (!mayViewCost(req, s))
            for (Json &r : rows)
                r.erase("profit");
        return ok(array(rows));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/cust_trend"), [](const Request &req, Server &s) {
        const auto type = query(req, "date_type");
        if (type != QLatin1String("month") && type != QLatin1String("quarter"))
            return refused(QStringLiteral("日期类型错误"));
        QList<Json> rows;
        for (const Json &r : rowsOf(s, "cust_trend"))
            if (Store::text(r.value("date_type", Json())) == *type) {
                Json out = r;
                out.erase("date_type");
                out.erase("id");
                rows.append(out);
            }
        return ok(array(rows));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/customer/level_count"), [](const Request &, Server &s) {
        return ok(array(rowsOf(s, "level_count")));
    });
}

// ---- price tracking -----------------------------------------------------------------------

void priceTrackRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/price_track/list"), [](const Request &req, Server &s) {
        const auto p = paging(req);
        if (!p)
            return refused(QStringLiteral("分页参数错误"));
        const auto desc = query(req, "desc");
        if (desc && *desc != QLatin1String("update_time"))
            return refused(QStringLiteral("排序参数错误"));
        QList<Json> goods;
        QList<qint64> seen;
        for (const Json &r : rowsOf(s, "price_track")) {
            const qint64 id = r.value("goods_id", qint64(0));
            const std::string updated = r.value("update_time", std::string());
            if (const qsizetype at = seen.indexOf(id); at >= 0) {
                if (updated > goods[at]["update_time"].get<std::string>())
                    goods[at]["update_time"] = updated;
                continue;
            }
            seen.append(id);
            goods.append(Json{{"goods_code", r.value("goods_code", "")}, {"goods_id", id},
                              {"goods_name", r.value("goods_name", "")}, {"goods_photo", r.value("goods_photo", "")},
                              {"pur_price", r.value("pur_price", 0.0)}, {"sale_price", r.value("sale_price", 0.0)},
                              {"update_time", updated}});
        }
        // Newest change first, the goods' latest record deciding.
        if (desc)
            std::stable_sort(goods.begin(), goods.end(), [](const Json &a, const Json &b) {
                return a["update_time"].get<std::string>() > b["update_time"].get<std::string>();
            });
        QList<Json> page = adminPageOf(goods, *p);
        for (Json &g : page)
            g.erase("update_time");
        return ok(array(page));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/price_track/detail"), [](const Request &req, Server &s) {
        const auto p = paging(req);
        if (!p || hasQuery(req, "tp_id") != hasQuery(req, "tp_type"))
            return refused(QStringLiteral("参数错误"));
        QList<Json> rows = rowsOf(s, "price_track");
        for (const char *key : {"tp_id", "tp_type", "goods_id"})
            if (const auto v = query(req, key))
                rows.removeIf([&](const Json &r) { return Store::text(r.value(key, Json())) != *v; });
        QList<Json> page = adminPageOf(rows, *p);
        for (Json &r : page)
            r.erase("id");
        return ok(array(page));
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("report/price_track/detail"), [](const Request &req, Server &s) {
        for (const char *key : {"tp_id", "tp_type", "goods_id", "level_id"})
            if (!queryInt(req, key))
                return refused(QStringLiteral("参数错误"));
        const Json body = req.json();
        const auto lines = body.is_object() ? body.find("track_data") : body.end();
        if (lines == body.end() || !lines->is_array())
            return refused(QStringLiteral("参数错误"));
        for (const Json &l : *lines) {
            if (!l.is_object() || !isInt(l, "spec_id"))
                return refused(QStringLiteral("参数错误"));
            for (const char *k : {"price", "discount", "final_price"})
                if (!l.contains(k) || !(l[k].is_number() || l[k].is_null()))
                    return refused(QStringLiteral("参数错误"));
        }
        for (Json &r : rowsOf(s, "price_track")) {
            if (Store::text(r.value("tp_id", Json())) != *query(req, "tp_id") ||
                Store::text(r.value("goods_id", Json())) != *query(req, "goods_id") ||
                Store::text(r.value("level_id", Json())) != *query(req, "level_id"))
                continue;
            for (const Json &l : *lines)
                for (Json &d : r["detail"])
                    if (d.value("spec_id", Json()) == l["spec_id"]) {
                        d["price"] = l["price"];
                        d["discount"] = l["discount"];
                        d["final_price"] = l["final_price"];
                    }
            return Reply::envelope(0, QStringLiteral("修改成功"));
        }
        return refused(QStringLiteral("跟踪价不存在"));
    });
    server.addHandler(QStringLiteral("DELETE"), QStringLiteral("report/price_track/detail"), [](const Request &req, Server &s) {
        const Json body = req.json();
        for (const char *key : {"goods_id", "tp_id", "level_id", "spec_id"})
            if (!body.is_object() || !isInt(body, key))
                return refused(QStringLiteral("参数错误"));
        for (Json &r : rowsOf(s, "price_track")) {
            if (r.value("goods_id", Json()) != body["goods_id"] || r.value("tp_id", Json()) != body["tp_id"] ||
                r.value("level_id", Json()) != body["level_id"])
                continue;
            Json &detail = r["detail"];
            for (auto it = detail.begin(); it != detail.end(); ++it)
                if (it->value("spec_id", Json()) == body["spec_id"]) {
                    detail.erase(it);
                    return Reply::envelope(0, QStringLiteral("删除成功"));
                }
        }
        return refused(QStringLiteral("跟踪价不存在"));
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/price_track/bill"), [](const Request &req, Server &s) {
        const auto sortPrice = queryInt(req, "sort_price"), asc = queryInt(req, "asc");
        if (!queryInt(req, "goods_id") || !queryInt(req, "tp_id") || query(req, "desc") != QLatin1String("id") ||
            queryInt(req, "status") != 1 || !sortPrice || !asc || (*sortPrice != 0 && *sortPrice != 1) ||
            (*asc != 0 && *asc != 1))
            return refused(QStringLiteral("参数错误"));
        QList<Json> rows = rowsOf(s, "price_track_bill");
        rows.removeIf([&](const Json &r) {
            return Store::text(r.value("goods_id", Json())) != *query(req, "goods_id") ||
                   Store::text(r.value("tp_id", Json())) != *query(req, "tp_id");
        });
        std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
            if (*sortPrice == 1) {
                const double x = a.value("price", 0.0), y = b.value("price", 0.0);
                return *asc ? x < y : x > y;
            }
            const std::string x = a.value("account_time", ""), y = b.value("account_time", "");
            return *asc ? x < y : x > y;
        });
        for (Json &r : rows) {
            r.erase("goods_id");
            r.erase("tp_id");
        }
        return ok(array(rows));
    });
}
} // namespace

void installAdminRoutes(Server &server) {
    if (server.property("standinAdminRoutes").toBool())
        return;
    server.setProperty("standinAdminRoutes", true);
    staffRoutes(server);
    moduleRoutes(server);
    commonRoutes(server);
    customerRoutes(server);
    priceTrackRoutes(server);
}

} // namespace standin
