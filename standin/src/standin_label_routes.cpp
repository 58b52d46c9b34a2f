#include "standin_label_routes.h"
#include "standin_query.h"

#include "standin_object_store.h"
#include "standin_server.h"

namespace standin {

namespace {

qint64 labelFirmIdOf(const Request &req, Server &s) {
    const QString code = s.accountOfToken(tokenOf(req));
    for (const Account &a : s.accounts())
        if (a.code == code) {
            const auto it = a.firm.find("firm_id");
            return it != a.firm.end() && it->is_number_integer() ? it->get<qint64>() : 0;
        }
    return 0;
}

const QStringList &labelTemplateKeys() {
    static const QStringList keys = {QStringLiteral("fields"), QStringLiteral("gap"), QStringLiteral("height"),
                                     QStringLiteral("width"),  QStringLiteral("id"),  QStringLiteral("name")};
    return keys;
}

// The template as the service checks it; "" when it passes.
QString labelCheck(const Json &b, qint64 firmId, Server &s) {
    if (!b.is_object() || keysOf(b) != labelTemplateKeys())
        return QStringLiteral("模板参数不正确");
    for (const char *k : {"gap", "height", "width"})
        if (!b[k].is_number_integer() || b[k].get<qint64>() < 0)
            return QStringLiteral("%1 必须是整数").arg(QLatin1String(k));
    if (!b["name"].is_string())
        return QStringLiteral("name 必须是文本");
    if (!b["id"].is_null() && !b["id"].is_number_integer())
        return QStringLiteral("id 不正确");
    if (!b["fields"].is_array())
        return QStringLiteral("fields 必须是数组");
    const QString folder = QStringLiteral("template/%1/").arg(firmId);
    for (const Json &f : b["fields"]) {
        if (!f.is_object() || !f.value("type", Json()).is_string())
            return QStringLiteral("字段参数不正确");
        if (f.contains("imageBytes") && !f["imageBytes"].is_null())
            return QStringLiteral("图片不能随模板上传");
        if (f["type"] == "image") {
            const Json v = f.value("value", Json(""));
            const QString key = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
            if (key.startsWith(QLatin1String("template/")) &&
                !(key.startsWith(folder) && objectStore(s).objects().contains(key)))
                return QStringLiteral("图片不存在");
        }
    }
    return QString();
}

Reply labelList(const Request &req, Server &s) {
    const auto id = req.queryValue(QStringLiteral("id"));
    Json out = Json::array();
    for (const Json &t : s.store().collection(kLabelTemplateStore).rows)
        if (!id || id->isEmpty() || Store::text(t.value("id", Json())) == *id)
            out.push_back(t);
    return Reply::envelope(0, QStringLiteral("ok"), out);
}

Reply labelSave(const Request &req, Server &s) {
    const Json body = req.json();
    if (const QString problem = labelCheck(body, labelFirmIdOf(req, s), s); !problem.isEmpty())
        return refuse(problem);
    if (body["id"].is_null()) {
        Json row = body;
        row.erase("id");
        const Json made = s.store().create(kLabelTemplateStore, row);
        return Reply::envelope(0, QStringLiteral("保存成功"), made.value("id", Json()));
    }
    if (!s.store().find(kLabelTemplateStore, Store::text(body["id"])))
        return refuse(QStringLiteral("模板不存在"));
    s.store().update(kLabelTemplateStore, body);
    return Reply::envelope(0, QStringLiteral("保存成功"));
}

bool labelIdBody(const Json &body) {
    return body.is_object() && keysOf(body) == QStringList{QStringLiteral("id")} && body["id"].is_number_integer();
}

Reply labelDelete(const Request &req, Server &s) {
    const Json body = req.json();
    if (!labelIdBody(body))
        return refuse(QStringLiteral("参数错误"));
    if (s.store().remove(kLabelTemplateStore, {Store::text(body["id"])}) == 0)
        return refuse(QStringLiteral("模板不存在"));
    return Reply::envelope(0, QStringLiteral("删除成功"));
}

Reply labelCopy(const Request &req, Server &s) {
    const Json body = req.json();
    if (!labelIdBody(body))
        return refuse(QStringLiteral("参数错误"));
    const auto found = s.store().find(kLabelTemplateStore, Store::text(body["id"]));
    if (!found)
        return refuse(QStringLiteral("模板不存在"));
    Json row = *found;
    row.erase("id");
    row["name"] = row.value("name", std::string()) + "-副本";
    const Json made = s.store().create(kLabelTemplateStore, row);
    return Reply::envelope(0, QStringLiteral("复制成功"), made.value("id", Json()));
}

Reply labelFields(const Request &, Server &) {
    const auto f = [](const char *title, const char *entity, const char *ex) {
        return Json{{"entity", entity}, {"ex_value", ex}, {"firm_id", 0}, {"title", title}};
    };
    return Reply::envelope(0, QStringLiteral("ok"),
                           Json::array({f("货品名称", "name", ""), f("货号", "code", ""), f("条码", "barcode", ""),
                                        f("规格", "spec_name", ""), f("颜色", "color_name", ""),
                                        f("尺码", "size_name", ""), f("单位", "unit_name", ""),
                                        f("零售价", "price", ""), f("批号", "batch_code", "")}));
}

} // namespace

void installLabelRoutes(Server &server) {
    if (server.property("standinLabelRoutes").toBool())
        return;
    server.setProperty("standinLabelRoutes", true);
    objectStore(server);
    const QString list = QStringLiteral("other/template/label/list");
    server.addHandler(QStringLiteral("GET"), list, labelList);
    server.addHandler(QStringLiteral("PUT"), list, labelSave);
    server.addHandler(QStringLiteral("DELETE"), list, labelDelete);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/template/label/copy"), labelCopy);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("other/template/label/field"), labelFields);
}

qint64 seedLabelTemplate(Server &server, const QString &name) {
    const auto field = [](const char *type, qint64 x, qint64 y, double w, double h, const char *title,
                          const char *entity, const char *value) {
        return Json{{"entity", entity}, {"ex_value", nullptr}, {"field_title", title}, {"height", h},
                    {"id", nullptr},    {"template_id", nullptr}, {"title", title}, {"type", type},
                    {"value", value},   {"width", w},   {"x", x},         {"y", y},
                    {"align", 0},       {"space_between", 0}, {"labelWidth", nullptr}, {"wrap", 0},
                    {"bold", 0}};
    };
    Json t = Json{{"fields", Json::array({field("field", 2, 2, 1, 1, "品名：", "name", ""),
                                          field("barcode", 2, 10, 0, 10, "", "barcode", "---------"),
                                          field("field", 2, 24, 1, 1, "价格：", "price", "")})},
                  {"gap", 2},
                  {"height", 30},
                  {"width", 40},
                  {"name", name.toStdString()}};
    const Json made = server.store().create(kLabelTemplateStore, t);
    return made.value("id", qint64(0));
}

} // namespace standin
