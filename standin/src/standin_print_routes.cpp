#include "standin_print_routes.h"
#include "standin_query.h"

#include "standin_object_store.h"
#include "standin_server.h"

#include <algorithm>
#include <iterator>

namespace standin {

namespace {

const char *const kPageKeys[] = {"id",          "name",         "page_width",  "page_div",   "print_type",
                                 "bill_type_id", "page_type",   "comment",     "margin_left", "margin_right",
                                 "margin_top",  "margin_bottom", "landscape",   "page_no"};

QStringList pageKeys() {
    QStringList out;
    for (const char *k : kPageKeys)
        out << QString::fromLatin1(k);
    return out;
}

qint64 firmIdOf(const Request &req, Server &s) {
    const QString code = s.accountOfToken(tokenOf(req));
    for (const Account &a : s.accounts())
        if (a.code == code) {
            const auto it = a.firm.find("firm_id");
            return it != a.firm.end() && it->is_number_integer() ? it->get<qint64>() : 0;
        }
    return 0;
}

// The page settings as the service checks them; "" when they pass.
QString checkPage(const Json &b, bool withRows) {
    QStringList want = pageKeys();
    if (withRows)
        want << QStringLiteral("row");
    if (!b.is_object() || keysOf(b) != want)
        return QStringLiteral("模板参数不正确");
    for (const char *k : {"page_width", "page_div", "print_type", "page_type", "page_no"})
        if (!b[k].is_number_integer())
            return QStringLiteral("%1 必须是整数").arg(QLatin1String(k));
    if (b["page_type"].get<qint64>() < 0 || b["page_type"].get<qint64>() > 8)
        return QStringLiteral("page_type 不正确");
    for (const char *k : {"name", "bill_type_id", "comment"})
        if (!b[k].is_string())
            return QStringLiteral("%1 必须是文本").arg(QLatin1String(k));
    for (const char *k : {"margin_left", "margin_right", "margin_top", "margin_bottom"})
        if (!b[k].is_number() && !b[k].is_null())
            return QStringLiteral("%1 必须是数值").arg(QLatin1String(k));
    if (!b["landscape"].is_boolean())
        return QStringLiteral("landscape 必须是布尔值");
    return QString();
}

// Pictures of a saved template are keys of the firm's template folder that were stored.
QString checkRows(const Json &rows, qint64 firmId, Server &s) {
    if (!rows.is_array())
        return QStringLiteral("row 必须是数组");
    const QString folder = QStringLiteral("template/%1/").arg(firmId);
    const auto stored = [&](const Json &v) {
        if (!v.is_string() || v.get<std::string>().empty())
            return true;
        const QString key = QString::fromStdString(v.get<std::string>());
        // Only storage keys are checked; any other text is kept as the client sent it.
        if (!key.startsWith(QLatin1String("template/")))
            return true;
        return key.startsWith(folder) && objectStore(s).objects().contains(key);
    };
    for (const Json &r : rows) {
        if (!r.is_object() || !r.contains("field") || !r["field"].is_array() || !r.contains("first_row_height") ||
            !r["first_row_height"].is_number_integer())
            return QStringLiteral("模板行参数不正确");
        if (r.value("row_type", Json()) == "image" && !stored(r.value("row_image", Json())))
            return QStringLiteral("图片不存在");
        for (const Json &f : r["field"]) {
            if (!f.is_object())
                return QStringLiteral("模板列参数不正确");
            if (f.value("type", Json()) == "image" && f.value("style", Json()) == "网络图片" &&
                !stored(f.value("ex_value", Json())))
                return QStringLiteral("图片不存在");
        }
    }
    return QString();
}

bool servesBillType(const Json &row, const QString &typeId) {
    const Json v = row.value("bill_type_id", Json());
    const QString ids = v.is_string() ? QString::fromStdString(v.get<std::string>()) : Store::text(v);
    const QStringList parts = ids.split(u',', Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(), [&typeId](const QString &p) { return p.trimmed() == typeId; });
}

Json listRow(const Json &t) {
    Json r = Json::object();
    for (const char *k : {"id", "name", "comment", "bill_type_id", "page_div", "page_width", "print_type", "page_type",
                          "sort_id"})
        r[k] = t.value(k, Json());
    r["marginLeft"] = t.value("margin_left", Json());
    r["marginRight"] = t.value("margin_right", Json());
    r["marginTop"] = t.value("margin_top", Json());
    r["marginBottom"] = t.value("margin_bottom", Json());
    return r;
}

Reply listGet(const Request &req, Server &s) {
    const auto type = req.queryValue(QStringLiteral("bill_type_id"));
    if (!type || type->isEmpty())
        return refuse(QStringLiteral("bill_type_id 参数不正确"));
    QList<Json> rows;
    for (const Json &t : s.store().collection(kPrtTemplateStore).rows)
        if (servesBillType(t, *type))
            rows << t;
    std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
        return a.value("sort_id", 0) < b.value("sort_id", 0);
    });
    Json out = Json::array();
    for (const Json &t : rows)
        out.push_back(listRow(t));
    return Reply::envelope(0, QStringLiteral("ok"), out);
}

Reply listSave(const Request &req, Server &s, bool create) {
    const Json body = req.json();
    if (const QString problem = checkPage(body, true); !problem.isEmpty())
        return refuse(problem);
    if (create != body["id"].is_null())
        return refuse(create ? QStringLiteral("新模板不能带 id") : QStringLiteral("id 不能为空"));
    if (const QString problem = checkRows(body["row"], firmIdOf(req, s), s); !problem.isEmpty())
        return refuse(problem);
    if (create) {
        Json row = body;
        row.erase("id");
        row["sort_id"] = qint64(s.store().collection(kPrtTemplateStore).rows.size() + 1);
        const Json made = s.store().create(kPrtTemplateStore, row);
        return Reply::envelope(0, QStringLiteral("保存成功"), made.value("id", Json()));
    }
    auto found = s.store().find(kPrtTemplateStore, Store::text(body["id"]));
    if (!found)
        return refuse(QStringLiteral("模板不存在"));
    Json row = body;
    row["sort_id"] = found->value("sort_id", Json());
    s.store().update(kPrtTemplateStore, row);
    return Reply::envelope(0, QStringLiteral("保存成功"));
}

Reply listDelete(const Request &req, Server &s) {
    const Json body = req.json();
    if (!body.is_object() || keysOf(body) != QStringList{QStringLiteral("id")} || !body["id"].is_number_integer())
        return refuse(QStringLiteral("参数错误"));
    if (s.store().remove(kPrtTemplateStore, {Store::text(body["id"])}) == 0)
        return refuse(QStringLiteral("模板不存在"));
    return Reply::envelope(0, QStringLiteral("删除成功"));
}

Reply detail(const Request &req, Server &s) {
    const auto id = req.queryValue(QStringLiteral("template_id"));
    if (!id || id->isEmpty())
        return refuse(QStringLiteral("template_id 参数不正确"));
    const auto found = s.store().find(kPrtTemplateStore, *id);
    if (!found)
        return Reply::envelope(0, QStringLiteral("ok")); // unknown: no "data"
    return Reply::envelope(0, QStringLiteral("ok"), *found);
}

Reply update(const Request &req, Server &s) {
    const Json body = req.json();
    if (const QString problem = checkPage(body, false); !problem.isEmpty())
        return refuse(problem);
    auto found = s.store().find(kPrtTemplateStore, Store::text(body["id"]));
    if (!found)
        return refuse(QStringLiteral("模板不存在"));
    Json row = *found;
    for (auto it = body.begin(); it != body.end(); ++it)
        row[it.key()] = *it;
    s.store().update(kPrtTemplateStore, row);
    return Reply::envelope(0, QStringLiteral("保存成功"));
}

Reply top(const Request &req, Server &s) {
    const Json body = req.json();
    if (!body.is_object() || keysOf(body) != QStringList{QStringLiteral("id")} || !body["id"].is_number_integer())
        return refuse(QStringLiteral("参数错误"));
    auto found = s.store().find(kPrtTemplateStore, Store::text(body["id"]));
    if (!found)
        return refuse(QStringLiteral("模板不存在"));
    // The preferred template comes first in every list it is in.
    for (Json &t : s.store().collection(kPrtTemplateStore).rows)
        t["sort_id"] = t.value("id", Json()) == body["id"] ? 0 : t.value("sort_id", 0) + 1;
    return Reply::envelope(0, QStringLiteral("设置成功"));
}

Reply fields(const Request &, Server &) {
    const auto f = [](qint64 id, const char *title, const char *entity, const char *key, const char *style = "一级明细",
                      const char *sub = "") {
        return Json{{"id", id},         {"title", title}, {"entity", entity}, {"sub_entity", sub}, {"key", key},
                    {"pivot_key", ""},  {"style", style}, {"tab_field", false}, {"ex_key", ""}};
    };
    Json bill = Json{{"type_name", "单据信息"}, {"tab_field", false},
                     {"field_list", Json::array({f(1, "单据编号", "bill", "code", "普通文本"),
                                                 f(2, "单据日期", "bill", "date", "普通文本"),
                                                 f(3, "合计金额", "bill", "sum_final_total", "中文大写")})}};
    Json goods = Json{{"type_name", "货品明细"}, {"tab_field", true},
                      {"field_list", Json::array({f(40, "货品名称", "goods", "name"), f(41, "货号", "goods", "code"),
                                                  f(42, "颜色", "goods", "color_name", "二级明细", "item_list"),
                                                  f(43, "尺码", "goods", "size_name", "二级明细", "item_list"),
                                                  f(44, "数量", "goods", "qty"), f(45, "金额", "goods", "cart_total")})}};
    Json money = Json{{"type_name", "收款明细"}, {"tab_field", true},
                      {"field_list", Json::array({f(60, "账户名称", "account", "name"),
                                                  f(61, "收款金额", "account", "money")})}};
    return Reply::envelope(0, QStringLiteral("ok"), Json::array({bill, goods, money}));
}

// The ready-made templates every firm may copy: a continuous receipt and a paged sheet.
Json sysTemplates() {
    const auto t = [](qint64 id, const char *name, qint64 width, qint64 printType, qint64 pageType) {
        return Json{{"id", id},           {"name", name},       {"comment", ""},        {"bill_type_id", ""},
                    {"page_div", 0},      {"page_width", width}, {"print_type", printType}, {"page_type", pageType},
                    {"sort_id", id}};
    };
    return Json::array({t(12, "80mm小票", 80, 0, 0), t(13, "A4单据", 210, 2, 4)});
}

Reply sysList(const Request &, Server &) { return Reply::envelope(0, QStringLiteral("ok"), sysTemplates()); }

// A copy becomes a firm template of the bill type; refused copies answer without "data".
Reply sysCopy(const Request &req, Server &s) {
    const Json body = req.json();
    if (!body.is_object() || keysOf(body) != QStringList{QStringLiteral("id"), QStringLiteral("type_id")} ||
        !body["id"].is_number_integer() || !body["type_id"].is_number_integer())
        return refuse(QStringLiteral("参数错误"));
    if (s.property("standinSysCopyRefused").toBool())
        return Reply::envelope(0, QStringLiteral("模板复制失败"));
    for (const Json &t : sysTemplates()) {
        if (t["id"] != body["id"])
            continue;
        Json row = t;
        row.erase("id");
        row["bill_type_id"] = std::to_string(body["type_id"].get<qint64>());
        row["row"] = Json::array();
        row["sort_id"] = qint64(s.store().collection(kPrtTemplateStore).rows.size() + 1);
        const Json made = s.store().create(kPrtTemplateStore, row);
        return Reply::envelope(0, QStringLiteral("添加成功"), made.value("id", Json()));
    }
    return refuse(QStringLiteral("系统模板不存在"));
}

// The firm's receipt printer settings, one record per firm; defaults until saved.
const QString kReceiptConfigStore = QStringLiteral("receipt_config");

Json receiptConfigOf(const Request &req, Server &s) {
    const qint64 firm = firmIdOf(req, s);
    if (const auto found = s.store().find(kReceiptConfigStore, QString::number(firm)))
        return *found;
    return Json{{"id", firm},           {"firm_id", firm},     {"ini_feed_lines", 0},
                {"end_feed_lines", 0},  {"open_till", false},  {"cut_paper", false}};
}

Reply receiptConfigGet(const Request &req, Server &s) {
    Json row = receiptConfigOf(req, s);
    row.erase("id");
    return ok(row);
}

Reply receiptConfigPost(const Request &req, Server &s) {
    const Json b = req.json();
    if (!keysAre(b, {"ini_feed_lines", "end_feed_lines", "open_till", "cut_paper"}) ||
        !b["ini_feed_lines"].is_number_integer() || !b["end_feed_lines"].is_number_integer() ||
        !b["open_till"].is_boolean() || !b["cut_paper"].is_boolean())
        return refused();
    if (s.property("standinReceiptConfigRefused").toBool())
        return refused(QStringLiteral("保存失败"));
    Json row = receiptConfigOf(req, s);
    for (const char *k : {"ini_feed_lines", "end_feed_lines", "open_till", "cut_paper"})
        row[k] = b[k];
    s.store().remove(kReceiptConfigStore, {QString::number(row["firm_id"].get<qint64>())});
    s.store().seed(kReceiptConfigStore, {row});
    return ok();
}

} // namespace

void installPrintRoutes(Server &server) {
    if (server.property("standinPrintRoutes").toBool())
        return;
    server.setProperty("standinPrintRoutes", true);
    objectStore(server);
    const QString list = QStringLiteral("other/template/prt/list");
    server.addHandler(QStringLiteral("GET"), list, listGet);
    server.addHandler(QStringLiteral("POST"), list, [](const Request &r, Server &s) { return listSave(r, s, true); });
    server.addHandler(QStringLiteral("PUT"), list, [](const Request &r, Server &s) { return listSave(r, s, false); });
    server.addHandler(QStringLiteral("DELETE"), list, listDelete);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("other/template/prt/detail"), detail);
    server.addHandler(QStringLiteral("PUT"), QStringLiteral("other/template/prt/update"), update);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/template/prt/top"), top);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("other/template/prt/field"), fields);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("other/template/sys/list"), sysList);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/template/sys/list"), sysCopy);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("other/config/receipt"), receiptConfigGet);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/config/receipt"), receiptConfigPost);
}

void setReceiptConfigRefused(Server &server, bool refused) {
    server.setProperty("standinReceiptConfigRefused", refused);
}

void setSysCopyRefused(Server &server, bool refused) { server.setProperty("standinSysCopyRefused", refused); }

QList<qint64> seedBillTemplates(Server &server, qint64 billTypeId, bool withA4) {
    const auto textRow = [](const char *text) {
        Json field = Json{{"type", "text"}, {"value", text}, {"style", "普通文本"}, {"align", 0}, {"wrap", 1},
                          {"width", 0}, {"height", 0}, {"weight", 0}};
        return Json{{"row_type", "text"}, {"first_row_height", 0}, {"row_order", 0}, {"field", Json::array({field})}};
    };
    const auto make = [&](const char *name, qint64 pageType, qint64 width, qint64 printType, const Json &margin) {
        auto &rows = server.store().collection(kPrtTemplateStore).rows;
        Json t = Json{{"name", name},
                      {"comment", ""},
                      {"bill_type_id", std::to_string(billTypeId)},
                      {"page_div", 1},
                      {"page_width", width},
                      {"print_type", printType},
                      {"page_type", pageType},
                      {"margin_left", margin},
                      {"margin_right", margin},
                      {"margin_top", margin},
                      {"margin_bottom", margin},
                      {"landscape", false},
                      {"page_no", 0},
                      {"sort_id", qint64(rows.size() + 1)},
                      {"row", Json::array({textRow("谢谢惠顾"), textRow("欢迎下次光临")})}};
        const Json made = server.store().create(kPrtTemplateStore, t);
        return made.value("id", qint64(0));
    };
    QList<qint64> ids;
    ids << make("小票58", 0, 58, 0, Json());
    ids << make("小票80", 1, 80, 0, Json());
    if (withA4)
        ids << make("A4单据", 4, 210, 2, Json());
    return ids;
}

} // namespace standin
