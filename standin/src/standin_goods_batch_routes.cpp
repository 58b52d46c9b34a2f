// The batch edits of goods and the price look-up behind the batch price page.
//   "goods_batch_edit" rows {path, query, body}: every batch edit as sent;
//   "goods_batch_switch" (first row, when set) {"refuse": message, "ret_code": n, "delay_ms": n}:
//     a refusal (retCode -1 with the message), a positive code, or a late answer.
// Each path takes exactly its keys in the order the client sends them; "base/price/list"
// answers the goods of "id_list" with their level prices ("price": [{price, price_id}]).
#include "standin_goods_list_routes.h"
#include "standin_query.h"
#include "standin_server.h"

#include <QSet>
#include <QStringList>

namespace standin {
namespace goods_batch_routes {

using Json = nlohmann::ordered_json;

struct KeyRule {
    const char *key;
    bool (*good)(const Json &);
};

bool isBool(const Json &v) { return v.is_boolean(); }
bool isInt(const Json &v) { return v.is_number_integer(); }
bool isText(const Json &v) { return v.is_string(); }
bool isIdList(const Json &v) {
    if (!v.is_array())
        return false;
    for (const Json &e : v)
        if (!e.is_number_integer())
            return false;
    return true;
}
bool isIntOrNull(const Json &v) { return v.is_null() || v.is_number_integer(); }
bool isIntList(const Json &v) {
    if (!v.is_array() || v.empty())
        return false;
    for (const Json &e : v)
        if (!e.is_number_integer())
            return false;
    return true;
}
bool isEditType(const Json &v) { return v == "code" || v == "name" || v == "comment"; }
bool isStatus(const Json &v) { return v == 0 || v == 1; }
bool isClassId(const Json &v) { return v.is_number_integer() && v.get<qint64>() > 0; }
bool isAttrList(const Json &v) {
    if (!v.is_array() || v.empty())
        return false;
    for (const Json &e : v)
        if (!e.is_object() || !e.value("id", Json()).is_number_integer())
            return false;
    return true;
}
bool isPriceData(const Json &v) {
    if (!v.is_array() || v.empty())
        return false;
    for (const Json &e : v) {
        if (!e.is_object() || e.size() != 3)
            return false;
        const Json type = e.value("calc_type", Json());
        if (!e.value("level_id", Json()).is_number_integer() || !type.is_number_integer() || type.get<int>() < 0 ||
            type.get<int>() > 4 || !e.value("calc_value", Json()).is_number())
            return false;
        if (type.get<int>() == 3 && e["calc_value"].get<double>() == 0)
            return false;
    }
    return true;
}

// The body's keys in order: the required ones, then the optional ones (each once, in order).
QString checkBody(const Json &body, const QList<KeyRule> &required, const QList<KeyRule> &optional = {}) {
    if (!body.is_object())
        return QStringLiteral("参数错误");
    auto it = body.begin();
    for (const KeyRule &rule : required) {
        if (it == body.end() || it.key() != rule.key || !rule.good(*it))
            return QStringLiteral("参数错误：%1").arg(QLatin1String(rule.key));
        ++it;
    }
    for (const KeyRule &rule : optional) {
        if (it != body.end() && it.key() == rule.key) {
            if (!rule.good(*it))
                return QStringLiteral("参数错误：%1").arg(QLatin1String(rule.key));
            ++it;
        }
    }
    if (it != body.end())
        return QStringLiteral("多余的参数：%1").arg(QString::fromStdString(it.key()));
    return {};
}

Reply batchEdit(const Request &req, Server &s, const QString &path, const QList<KeyRule> &required,
                const QList<KeyRule> &optional = {}) {
    const Json body = req.json();
    Json sent = Json::object();
    for (const auto &[k, v] : req.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            sent[k.toStdString()] = v.toStdString();
    s.store().collection(QStringLiteral("goods_batch_edit"))
        .rows.append(Json{{"path", path.toStdString()}, {"query", sent}, {"body", body}});
    const QString error = checkBody(body, required, optional);
    if (!error.isEmpty())
        return Reply::envelope(-1, error);
    if (!body["edit_all"].get<bool>() && body["id_list"].empty())
        return Reply::envelope(-1, QStringLiteral("请选择货品"));
    Json sw = Json::object();
    const auto &switches = s.store().collection(QStringLiteral("goods_batch_switch")).rows;
    if (!switches.isEmpty())
        sw = switches.first();
    Reply reply = Reply::envelope(0, QStringLiteral("修改成功"));
    if (sw.value("refuse", std::string()).size())
        reply = Reply::envelope(-1, QString::fromStdString(sw["refuse"].get<std::string>()));
    else if (const qint64 code = sw.value("ret_code", qint64(0)); code > 0)
        reply = Reply::envelope(int(code), QStringLiteral("部分货品未修改"));
    reply.delayMs = sw.value("delay_ms", 0);
    return reply;
}

Reply priceList(const Request &req, Server &s) {
    const auto list = query(req, "id_list");
    if (!list || list->isEmpty())
        return Reply::envelope(-1, QStringLiteral("参数错误"));
    QList<qint64> ids;
    for (const QString &part : list->split(QLatin1Char(','))) {
        bool okay = false;
        const qint64 id = part.toLongLong(&okay);
        if (!okay)
            return Reply::envelope(-1, QStringLiteral("参数错误"));
        ids << id;
    }
    Json data = Json::array();
    for (qint64 id : ids)
        for (const Json &g : s.store().collection(QStringLiteral("goods")).rows) {
            if (g.value("id", Json()) != id)
                continue;
            Json prices = Json::array();
            for (const Json &p : g.value("price", Json::array()))
                prices.push_back(Json{{"price", p.value("price", Json())},
                                      {"price_level_id", p.value("price_id", Json())},
                                      {"spec_id", p.value("spec_id", Json(0))}});
            data.push_back(Json{{"id", id}, {"name", g.value("name", Json(""))},
                                {"def_price", g.value("def_price", Json())}, {"price", prices}});
        }
    return Reply::envelope(0, QStringLiteral("成功"), data);
}

} // namespace goods_batch_routes

void installGoodsBatchRoutes(Server &server) {
    using namespace goods_batch_routes;
    const KeyRule editAll{"edit_all", isBool}, idList{"id_list", isIdList};
    auto add = [&server](const char *path, QList<KeyRule> required, QList<KeyRule> optional = {}) {
        const QString p = QString::fromLatin1(path);
        server.addHandler(QStringLiteral("POST"), p, [p, required, optional](const Request &r, Server &s) {
            return batchEdit(r, s, p, required, optional);
        });
    };
    add("base/goods/batch_edit_name", {{"edit_type", isEditType}, idList, editAll, {"head_str", isText},
                                       {"tail_str", isText}, {"replace_src", isText}, {"replace_dst", isText}});
    add("base/goods/batch_edit_status", {editAll, idList, {"dst_status", isStatus}});
    add("base/goods/batch_edit_class", {editAll, idList, {"dst_class_id", isClassId}});
    add("base/goods/batch_edit_attr", {idList, editAll},
        {{"goods_attr", isAttrList}, {"color_list", isIntList}, {"std_color_list", isIntList},
         {"size_list", isIntList}, {"std_size_list", isIntList}});
    add("base/goods/batch_edit_price",
        {idList, editAll, {"default_price_level", isInt}, {"price_data", isPriceData}});
    add("base/goods/batch_edit_trade_state",
        {editAll, idList, {"batch_state", isBool}, {"exp_state", isBool}, {"sn_state", isBool}, {"exp_days", isInt},
         {"warn_days", isInt}, {"stock_warn", isBool}, {"upper_limit", isIntOrNull}, {"lower_limit", isIntOrNull}});
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/price/list"), priceList);
}

} // namespace standin
