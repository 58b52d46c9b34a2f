#include "standin_money_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

QList<Json> &subjects(Server &s) { return s.store().collection(kSubjectStore).rows; }

QList<Json> shops(Server &s) {
    QList<Json> rows = s.store().collection(QStringLiteral("shop")).rows;
    std::sort(rows.begin(), rows.end(),
              [](const Json &a, const Json &b) { return a.value("id", qint64(0)) < b.value("id", qint64(0)); });
    return rows;
}

QString textOf(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

Json *findSubject(Server &s, const QString &code) {
    for (Json &row : subjects(s))
        if (textOf(row, "code") == code)
            return &row;
    return nullptr;
}

// Opening balance of an account in a shop ("init" maps shop ids to totals).
double initOf(const Json &row, qint64 shopId) {
    const auto it = row.find("init");
    if (it == row.end() || !it->is_object())
        return 0.0;
    const std::string key = std::to_string(shopId);
    return it->contains(key) ? (*it)[key].get<double>() : 0.0;
}

Json infoOf(const Json &row) {
    return Json{{"code", row["code"]},       {"firm_id", row.value("firm_id", Json(1001))},
                {"name", row["name"]},       {"sort_id", row.value("sort_id", Json(0))},
                {"sys", row.value("sys", false)}, {"type_id", row.value("type_id", Json(0))}};
}

// {"id", "total", "name"} per shop, each shop once and known.
bool readInitTotals(Server &s, const Json &list, Json &out) {
    if (!list.is_array())
        return false;
    out = Json::object();
    QList<qint64> known;
    for (const Json &shop : shops(s))
        known << shop.value("id", qint64(0));
    for (const Json &t : list) {
        if (!keysAre(t, {"id", "total", "name"}) || !t["id"].is_number_integer() || !t["total"].is_number() ||
            !t["name"].is_string())
            return false;
        const qint64 id = t["id"].get<qint64>();
        if (!known.contains(id) || out.contains(std::to_string(id)))
            return false;
        out[std::to_string(id)] = t["total"].get<double>();
    }
    return true;
}

void seedSubjects(Server &s) {
    if (s.store().collection(QStringLiteral("shop")).rows.isEmpty())
        s.store().seed(QStringLiteral("shop"), {Json{{"firm_id", 1001}, {"id", 1}, {"name", "总店"}, {"sys", true}},
                                                Json{{"firm_id", 1001}, {"id", 2}, {"name", "分店"}, {"sys", false}}});
    if (!subjects(s).isEmpty())
        return;
    const auto row = [](const char *par, const char *code, const char *name, qint64 sort, bool sys, qint64 type,
                        Json init, double moved) {
        return Json{{"par_code", par}, {"code", code},    {"name", name},   {"sort_id", sort}, {"sys", sys},
                    {"type_id", type}, {"firm_id", 1001}, {"link_id", 0},   {"init", init},    {"moved", moved}};
    };
    s.store().seed(kSubjectStore,
                   {row("10", "1001", "现金", 1, true, 1, Json{{"1", 100.5}, {"2", 20.25}}, 12.1),
                    row("10", "1002", "银行存款", 2, true, 1, Json{{"1", 1000.0}}, 0.2),
                    row("10", "1003", "微信", 3, false, 1, Json::object(), 0.1),
                    row("6003", "600301", "其他收入", 1, true, 6, Json::object(), 30.3),
                    row("6003", "600302", "运费收入", 2, false, 6, Json::object(), 0.0),
                    row("6403", "640301", "运费", 1, true, 7, Json::object(), 15.5),
                    row("6403", "640302", "装卸费", 2, false, 7, Json::object(), 4.45)},
                   QStringLiteral("code"));
}

Reply subjectList(const Request &req, Server &s) {
    const auto par = req.queryValue(QStringLiteral("par_code"));
    if (!par || par->isEmpty())
        return refuse(QStringLiteral("par_code 参数不能为空"));
    Json ls = Json::array();
    for (const Json &row : subjects(s))
        if (textOf(row, "par_code") == *par) {
            Json r = infoOf(row);
            r["link_id"] = row.value("link_id", Json(0));
            ls.push_back(r);
        }
    return Reply::envelope(0, QStringLiteral("操作成功"), Json{{"par_code", par->toStdString()}, {"ls", ls}});
}

Reply subjectCreate(const Request &req, Server &s) {
    const Json body = req.json();
    if (!body.is_object() || body.size() < 2)
        return refuse(QStringLiteral("参数错误"));
    // "par_code", "name", then "sort_id" and "init_totals" when given, in that order.
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    QStringList want{QStringLiteral("par_code"), QStringLiteral("name")};
    if (body.contains("sort_id"))
        want << QStringLiteral("sort_id");
    if (body.contains("init_totals"))
        want << QStringLiteral("init_totals");
    if (keys != want || !body["par_code"].is_string() || !body["name"].is_string())
        return refuse(QStringLiteral("参数错误"));
    if (body.contains("sort_id") && !body["sort_id"].is_number_integer())
        return refuse(QStringLiteral("sort_id 必须是整数"));
    const QString par = textOf(body, "par_code");
    if (par != QLatin1String("10") && par != QLatin1String("6003") && par != QLatin1String("6403"))
        return refuse(QStringLiteral("上级科目不存在"));
    if (body["name"].get<std::string>().empty())
        return refuse(QStringLiteral("科目名称不能为空"));
    Json init = Json::object();
    if (body.contains("init_totals") && !readInitTotals(s, body["init_totals"], init))
        return refuse(QStringLiteral("期初余额参数不正确"));
    int last = 0;
    for (const Json &row : subjects(s)) {
        const QString code = textOf(row, "code");
        if (textOf(row, "par_code") == par && code.size() == par.size() + 2)
            last = std::max(last, code.mid(par.size()).toInt());
    }
    if (last >= 99)
        return refuse(QStringLiteral("科目已满"));
    Json row{{"par_code", par.toStdString()},
             {"code", (par + QStringLiteral("%1").arg(last + 1, 2, 10, QLatin1Char('0'))).toStdString()},
             {"name", body["name"]},
             {"sort_id", body.value("sort_id", Json(0))},
             {"sys", false},
             {"type_id", par == QLatin1String("10") ? 1 : par == QLatin1String("6003") ? 6 : 7},
             {"firm_id", 1001},
             {"link_id", 0},
             {"init", init},
             {"moved", 0.0}};
    subjects(s).append(row);
    return Reply::envelope(0, QStringLiteral("保存成功"), infoOf(row));
}

Reply subjectUpdate(const Request &req, Server &s) {
    const Json body = req.json();
    if (!keysAre(body, {"code", "name", "sort_id", "init_totals"}) || !body["code"].is_string() ||
        !body["name"].is_string() || !body["sort_id"].is_number_integer())
        return refuse(QStringLiteral("参数错误"));
    Json *row = findSubject(s, textOf(body, "code"));
    if (!row)
        return refuse(QStringLiteral("科目不存在"));
    if (body["name"].get<std::string>().empty())
        return refuse(QStringLiteral("科目名称不能为空"));
    Json init;
    if (!readInitTotals(s, body["init_totals"], init))
        return refuse(QStringLiteral("期初余额参数不正确"));
    (*row)["name"] = body["name"];
    (*row)["sort_id"] = body["sort_id"];
    // The opening balances become exactly those sent.
    (*row)["init"] = init;
    return Reply::envelope(0, QStringLiteral("保存成功"), infoOf(*row));
}

Reply subjectDelete(const Request &req, Server &s) {
    const auto code = req.queryValue(QStringLiteral("code"));
    if (!code || code->isEmpty())
        return refuse(QStringLiteral("code 参数不能为空"));
    Json *row = findSubject(s, *code);
    if (!row)
        return refuse(QStringLiteral("科目不存在"));
    if (row->value("sys", false))
        return refuse(QStringLiteral("系统科目不能删除"));
    QList<Json> &rows = subjects(s);
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Json &r) { return textOf(r, "code") == *code; }),
               rows.end());
    return Reply::envelope(0, QStringLiteral("删除成功"));
}

Reply accountList(const Request &req, Server &s) {
    const auto par = req.queryValue(QStringLiteral("par_code"));
    const auto p = paging(req);
    if (!par || par->isEmpty() || !p)
        return refuse(QStringLiteral("参数错误"));
    const auto shopQuery = req.queryValue(QStringLiteral("shop_id"));
    const auto shopId = queryInt(req, "shop_id");
    if (shopQuery && (!shopId || *shopId == 0))
        return refuse(QStringLiteral("shop_id 参数不正确"));
    const QString q = req.queryValue(QStringLiteral("q")).value_or(QString());
    if (req.queryValue(QStringLiteral("q")) && q.isEmpty())
        return refuse(QStringLiteral("q 参数不能为空"));
    QList<Json> list = shops(s);
    QString shopName;
    if (shopId) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const Json &r) { return r.value("id", qint64(0)) == *shopId; });
        if (it == list.end())
            return refuse(QStringLiteral("机构不存在"));
        shopName = textOf(*it, "name");
    }
    Json out = Json::array();
    qint64 index = 0;
    for (const Json &row : subjects(s)) {
        if (textOf(row, "par_code") != *par)
            continue;
        if (!q.isEmpty() && !textOf(row, "name").contains(q) && !textOf(row, "code").contains(q))
            continue;
        // Movements are booked in the first shop.
        double total = 0.0;
        if (shopId)
            total = initOf(row, *shopId) + (*shopId == 1 ? row.value("moved", 0.0) : 0.0);
        else
            for (const Json &shop : list)
                total += initOf(row, shop.value("id", qint64(0))) +
                         (shop.value("id", qint64(0)) == 1 ? row.value("moved", 0.0) : 0.0);
        if (index++ < (p->first - 1) * p->second || qint64(out.size()) >= p->second)
            continue;
        Json r{{"code", row["code"]}, {"name", row["name"]}, {"sys", row.value("sys", false)},
               {"total", total},      {"sort_id", row.value("sort_id", Json(0))}, {"has_his", false}};
        r["shop_name"] = shopId ? shopName.toStdString() : std::string();
        if (shopId)
            r["shop_id"] = *shopId;
        out.push_back(r);
    }
    return Reply::envelope(0, QStringLiteral("操作成功"), out);
}

Reply shopInitAccounts(const Request &req, Server &s) {
    const auto code = req.queryValue(QStringLiteral("code"));
    if (!code)
        return refuse(QStringLiteral("code 参数缺失"));
    const Json *row = code->isEmpty() ? nullptr : findSubject(s, *code);
    if (!code->isEmpty() && (!row || textOf(*row, "par_code") != QLatin1String("10")))
        return refuse(QStringLiteral("账户不存在"));
    Json out = Json::array();
    for (const Json &shop : shops(s)) {
        const qint64 id = shop.value("id", qint64(0));
        out.push_back(Json{{"id", id}, {"total", row ? initOf(*row, id) : 0.0}, {"name", shop.value("name", "")}});
    }
    return Reply::envelope(0, QStringLiteral("操作成功"), out);
}

// ---- system settings

enum class Kind { Id, IdOrNull, Int, Real, Decimals, Text, Name, Bool };
struct KeySpec {
    const char *key;
    Kind kind;
    const char *stored; // key of the stored settings
};
const KeySpec kSystemKeys[] = {
    {"price_level_id", Kind::IdOrNull, "default_price_level_id"},
    {"minus_stock", Kind::Int, "permit_minus_stock"},
    {"default_whse_id", Kind::IdOrNull, "default_whse_id"},
    {"default_cust_id", Kind::IdOrNull, "default_cust_id"},
    {"default_spl_id", Kind::IdOrNull, "default_spl_id"},
    {"default_unit_id", Kind::IdOrNull, "default_unit_id"},
    {"default_class_id", Kind::IdOrNull, "default_class_id"},
    {"decimal_qty", Kind::Decimals, "decimal_qty"},
    {"decimal_total", Kind::Decimals, "decimal_total"},
    {"decimal_price", Kind::Decimals, "decimal_price"},
    {"decimal_discount", Kind::Decimals, "decimal_discount"},
    {"batch_goods_flow", Kind::Int, "batch_goods_flow"},
    {"spec_type_name", Kind::Name, "spec_type_name"},
    {"color_type_name", Kind::Name, "color_type_name"},
    {"size_type_name", Kind::Name, "size_type_name"},
    {"dual_unit", Kind::Bool, "dual_unit"},
    {"print_bill_control", Kind::Int, "print_bill_control"},
    {"bill_round", Kind::Int, "bill_round"},
    {"round_type", Kind::Int, "round_type"},
    {"default_cash_code", Kind::Text, "default_cash_code"},
    {"color_type_open", Kind::Bool, "color_type_open"},
    {"size_type_open", Kind::Bool, "size_type_open"},
    {"currency", Kind::Text, "currency"},
    {"currency_style", Kind::Int, "currency_style"},
    {"currency_position", Kind::Int, "currency_position"},
    {"utc", Kind::Real, "utc"},
    {"date_format", Kind::Text, "date_format"},
    {"time_format", Kind::Text, "time_format"},
    {"zero_padding", Kind::Bool, "zero_padding"},
};

bool kindOk(const Json &v, Kind kind) {
    switch (kind) {
    case Kind::Id:
        return v.is_number_integer();
    case Kind::IdOrNull:
        return v.is_null() || v.is_number_integer();
    case Kind::Int:
        return v.is_number_integer();
    case Kind::Real:
        return v.is_number_float();
    case Kind::Decimals: {
        if (!v.is_number_float())
            return false;
        const double d = v.get<double>();
        return d >= 0 && d <= 4 && std::floor(d) == d;
    }
    case Kind::Text:
        return v.is_string();
    case Kind::Name:
        return v.is_string() && !QString::fromStdString(v.get<std::string>()).trimmed().isEmpty();
    case Kind::Bool:
        return v.is_boolean();
    }
    return false;
}

// A firm starts with its system warehouse as the default one.
Json defaultWarehouseId(Server &s) {
    for (const Json &w : s.store().collection(QStringLiteral("warehouse")).rows)
        if (w.value("sys", false) && w.value("id", Json()).is_number_integer())
            return w["id"];
    return 7;
}

Json &systemConfig(Server &s) {
    QList<Json> &rows = s.store().collection(kSystemConfigStore).rows;
    if (rows.isEmpty())
        rows.append(Json{{"id", 1},
                         {"firm_id", 1001},
                         {"batch_goods_flow", 0},
                         {"birthday_ahead", 3},
                         {"decimal_qty", 2},
                         {"decimal_price", 2},
                         {"decimal_total", 2},
                         {"decimal_discount", 2},
                         {"decimal_end_zero", false},
                         {"default_class_id", 1},
                         {"default_owner_id", 1},
                         {"default_price_level_id", 1},
                         {"default_spl_id", nullptr},
                         {"default_cust_id", nullptr},
                         {"default_unit_id", 1},
                         {"default_whse_id", defaultWarehouseId(s)},
                         {"open_send_flow", false},
                         {"permit_minus_stock", 0},
                         {"spec_type_name", "规格"},
                         {"color_type_name", "颜色"},
                         {"size_type_name", "尺码"},
                         {"open_batch", false},
                         {"open_sn", false},
                         {"zero_price_tips", 0},
                         {"dual_unit", false},
                         {"print_bill_control", 0},
                         {"bill_round", 0},
                         {"round_type", 0},
                         {"default_cash_code", "1001"},
                         {"color_type_open", true},
                         {"size_type_open", true},
                         {"currency", "¥"},
                         {"currency_style", 0},
                         {"currency_position", 0},
                         {"utc", 8.0},
                         {"date_format", "yyyy-MM-dd"},
                         {"time_format", "HH:mm"},
                         {"zero_padding", false}});
    return rows.first();
}

Reply systemGet(const Request &, Server &s) {
    Json data = systemConfig(s);
    data.erase("id");
    return Reply::envelope(0, QStringLiteral("ok"), data);
}

Reply systemPost(const Request &req, Server &s) {
    const Json body = req.json();
    if (!body.is_object() || body.size() != std::size(kSystemKeys))
        return refuse(QStringLiteral("系统配置参数不正确"));
    auto it = body.begin();
    for (const KeySpec &k : kSystemKeys) {
        if (it.key() != k.key)
            return refuse(QStringLiteral("系统配置参数不正确：%1").arg(QString::fromStdString(it.key())));
        if (!kindOk(*it, k.kind))
            return refuse(QStringLiteral("%1 参数类型不正确").arg(QLatin1String(k.key)));
        ++it;
    }
    const qint64 round = body["bill_round"].get<qint64>();
    if (round < -3 || round > 5)
        return refuse(QStringLiteral("bill_round 参数不正确"));
    Json &stored = systemConfig(s);
    for (const KeySpec &k : kSystemKeys) {
        const Json &v = body[k.key];
        if (k.kind == Kind::Decimals)
            stored[k.stored] = qint64(v.get<double>());
        else if (k.kind == Kind::Name)
            stored[k.stored] = QString::fromStdString(v.get<std::string>()).trimmed().toStdString();
        else
            stored[k.stored] = v;
    }
    return Reply::envelope(0, QStringLiteral("保存成功"));
}

QList<Json> timeZones() {
    const auto z = [](const char *name, const char *code, double utc) {
        return Json{{"name", name}, {"code", code}, {"utc", utc}};
    };
    return {z("北京", "Asia/Shanghai", 8.0),   z("新德里", "Asia/Kolkata", 5.5),
            z("伦敦", "Europe/London", 0.0),   z("纽约", "America/New_York", -5.0),
            z("东京", "Asia/Tokyo", 9.0),      z("悉尼", "Australia/Sydney", 10.0)};
}

QList<Json> currencies() {
    const auto c = [](qint64 id, const char *code, const char *name) {
        return Json{{"id", id}, {"code", code}, {"name", name}};
    };
    return {c(0, "", "custom"), c(1, "CNY", "¥"), c(2, "USD", "$"), c(3, "EUR", "€"), c(4, "GBP", "£")};
}

Reply pagedList(const Request &req, const QList<Json> &rows, std::initializer_list<const char *> searchKeys) {
    const auto p = paging(req);
    if (!p)
        return refuse(QStringLiteral("分页参数错误"));
    const QString q = req.queryValue(QStringLiteral("q")).value_or(QString());
    QList<Json> hits;
    for (const Json &r : rows) {
        bool hit = q.isEmpty();
        for (const char *k : searchKeys)
            hit = hit || textOf(r, k).contains(q, Qt::CaseInsensitive);
        if (hit)
            hits << r;
    }
    Json out = Json::array();
    for (qsizetype i = qsizetype((p->first - 1) * p->second); i < hits.size() && out.size() < size_t(p->second); ++i)
        out.push_back(hits[i]);
    return Reply::envelope(0, QStringLiteral("操作成功"), out);
}

} // namespace

void installMoneyRoutes(Server &server) {
    if (server.property("standinMoneyRoutes").toBool())
        return;
    server.setProperty("standinMoneyRoutes", true);
    seedSubjects(server);
    systemConfig(server);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/subject/list"), subjectList);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/subject/list"), subjectCreate);
    server.addHandler(QStringLiteral("PUT"), QStringLiteral("base/subject/list"), subjectUpdate);
    server.addHandler(QStringLiteral("DELETE"), QStringLiteral("base/subject/list"), subjectDelete);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/subject/account"), accountList);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/subject/shop_init_acnt"), shopInitAccounts);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("other/config/system"), systemGet);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/config/system"), systemPost);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("sys/firm/time_zone"),
                      [](const Request &req, Server &) { return pagedList(req, timeZones(), {"name", "code"}); });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("sys/firm/currency/list"),
                      [](const Request &req, Server &) { return pagedList(req, currencies(), {"name", "code"}); });
}

} // namespace standin
