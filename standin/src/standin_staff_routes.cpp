#include "standin_staff_routes.h"

#include "standin_query.h"
#include "standin_server.h"

namespace standin {

namespace {

Json staffPageOf(const QList<Json> &rows, std::pair<qint64, qint64> p) {
    Json a = Json::array();
    const qsizetype from = qsizetype((p.first - 1) * p.second);
    for (qsizetype i = from; i < rows.size() && i < from + p.second; ++i)
        a.push_back(rows[i]);
    return a;
}

bool idOrNull(const Json &v) { return v.is_null() || v.is_number_integer(); }

QList<Json> filtered(Server &s, const char *store, const Request &req, const QStringList &searchFields) {
    QueryItems filter;
    for (const auto &[k, v] : req.query)
        if (k == QLatin1String("id") || k == QLatin1String("q"))
            filter.append({k, v});
    return s.store().select(QString::fromLatin1(store), filter, searchFields).rows;
}

void seed(Server &server) {
    Store &st = server.store();
    if (st.collection(QStringLiteral("shop")).rows.isEmpty()) {
        QList<Json> shops{Json{{"firm_id", 1001}, {"id", 1}, {"name", "总店"}, {"sys", true}}};
        for (int i = 2; i <= 45; ++i)
            shops.append(Json{{"firm_id", 1001}, {"id", i}, {"name", "分店" + std::to_string(i)}, {"sys", false}});
        st.seed(QStringLiteral("shop"), shops);
    }
    if (st.collection(QStringLiteral("warehouse")).rows.isEmpty())
        st.seed(QStringLiteral("warehouse"),
                {Json{{"address", "一号路1号"}, {"create_time", "2026-01-05 09:00:00"}, {"firm_id", 1001}, {"id", 7},
                      {"name", "主仓库"}, {"status", 1}, {"sys", true}, {"tel", "0571-1"}},
                 Json{{"address", ""}, {"create_time", "2026-02-01 10:30:00"}, {"firm_id", 1001}, {"id", 8},
                      {"name", "二号仓"}, {"status", 1}, {"sys", false}, {"tel", ""}},
                 Json{{"address", ""}, {"create_time", "2026-03-01 08:00:00"}, {"firm_id", 1001}, {"id", 9},
                      {"name", "Store A"}, {"status", 0}, {"sys", false}, {"tel", ""}}});
    if (st.collection(QStringLiteral("attr_value")).rows.isEmpty())
        st.seed(QStringLiteral("attr_value"),
                {Json{{"id", 51}, {"name", "红色"}, {"type_id", 5}, {"type_name", "颜色"}},
                 Json{{"id", 52}, {"name", "蓝色"}, {"type_id", 5}, {"type_name", "颜色"}},
                 Json{{"id", 61}, {"name", "棉"}, {"type_id", 6}, {"type_name", "材质"}}});
}

void shopRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/shop/list"), [](const Request &req, Server &s) {
        const auto p = paging(req);
        if (!p)
            return refused(QStringLiteral("分页参数错误"));
        return Reply::envelope(0, QStringLiteral("操作成功"), staffPageOf(filtered(s, "shop", req, {"name"}), *p));
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/shop/list"), [](const Request &req, Server &s) {
        Json body = req.json();
        if (!keysAre(body, {"id", "name"}) || !idOrNull(body["id"]) || !body["name"].is_string())
            return refused(QStringLiteral("参数错误"));
        if (body["name"].get<std::string>().empty())
            return refused(QStringLiteral("机构名称不能为空"));
        // The service keeps shop names to 20 characters.
        if (QString::fromStdString(body["name"].get<std::string>()).size() > 20)
            return refused(QStringLiteral("机构名称不能超过20个字符"));
        if (body["id"].is_null()) {
            body.erase("id");
            body["sys"] = false;
            body["firm_id"] = 1001;
            return Reply::envelope(0, QStringLiteral("保存成功"), Json::array({s.store().create(QStringLiteral("shop"), body)}));
        }
        const auto row = s.store().update(QStringLiteral("shop"), body);
        if (!row)
            return refused(QStringLiteral("记录不存在"));
        return Reply::envelope(0, QStringLiteral("保存成功"), Json::array({*row}));
    });
    server.addHandler(QStringLiteral("DELETE"), QStringLiteral("base/shop/list"), [](const Request &req, Server &s) {
        const Json body = req.json();
        if (!keysAre(body, {"id"}) || !body["id"].is_number_integer())
            return refused(QStringLiteral("参数错误"));
        const QString id = Store::text(body["id"]);
        const auto row = s.store().find(QStringLiteral("shop"), id);
        if (!row)
            return refused(QStringLiteral("记录不存在"));
        if (row->value("sys", false))
            return refused(QStringLiteral("系统机构不能删除"));
        s.store().remove(QStringLiteral("shop"), {id});
        return Reply::envelope(0, QStringLiteral("删除成功"), Json(1));
    });
}

void warehouseRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/warehouse/list"), [](const Request &req, Server &s) {
        const auto p = paging(req);
        if (!p)
            return refused(QStringLiteral("分页参数错误"));
        if (const auto skip = req.queryValue(QStringLiteral("skip_power")); skip && *skip != QLatin1String("true"))
            return refused(QStringLiteral("参数错误"));
        return Reply::envelope(0, QStringLiteral("操作成功"), staffPageOf(filtered(s, "warehouse", req, {"name", "tel"}), *p));
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/warehouse/list"), [](const Request &req, Server &s) {
        Json body = req.json();
        if (!keysAre(body, {"id", "name", "tel", "status", "address"}) || !idOrNull(body["id"]) ||
            !body["name"].is_string() || !body["tel"].is_string() || !body["address"].is_string() ||
            !body["status"].is_number_integer())
            return refused(QStringLiteral("参数错误"));
        if (body["name"].get<std::string>().empty())
            return refused(QStringLiteral("仓库名称不能为空"));
        const qint64 status = body["status"].get<qint64>();
        if (status != 0 && status != 1)
            return refused(QStringLiteral("状态参数错误"));
        if (body["id"].is_null()) {
            body.erase("id");
            body["sys"] = false;
            body["firm_id"] = 1001;
            body["create_time"] = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            return Reply::envelope(0, QStringLiteral("保存成功"),
                                   Json::array({s.store().create(QStringLiteral("warehouse"), body)}));
        }
        const auto row = s.store().update(QStringLiteral("warehouse"), body);
        if (!row)
            return refused(QStringLiteral("记录不存在"));
        return Reply::envelope(0, QStringLiteral("保存成功"), Json::array({*row}));
    });
    server.addHandler(QStringLiteral("DELETE"), QStringLiteral("base/warehouse/list"), [](const Request &req, Server &s) {
        const Json body = req.json();
        if (!keysAre(body, {"id_list"}) || !body["id_list"].is_array() || body["id_list"].empty())
            return refused(QStringLiteral("参数错误"));
        QList<QString> ids;
        for (const Json &id : body["id_list"]) {
            if (!id.is_number_integer())
                return refused(QStringLiteral("参数错误"));
            const auto row = s.store().find(QStringLiteral("warehouse"), Store::text(id));
            if (!row)
                return refused(QStringLiteral("记录不存在"));
            if (row->value("sys", false))
                return refused(QStringLiteral("系统仓库不能删除"));
            ids.append(Store::text(id));
        }
        return Reply::envelope(0, QStringLiteral("删除成功"), Json(s.store().remove(QStringLiteral("warehouse"), ids)));
    });
}

void attrRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/attr/package"), [](const Request &, Server &s) {
        Json data = Json::array();
        QList<qint64> order;
        for (const Json &r : s.store().collection(QStringLiteral("attr_value")).rows) {
            const qint64 type = r.value("type_id", qint64(0));
            qsizetype g = order.indexOf(type);
            if (g < 0) {
                order.append(type);
                data.push_back({{"attr_list", Json::array()}, {"type_id", type}, {"type_name", r.value("type_name", "")}});
                g = order.size() - 1;
            }
            data[size_t(g)]["attr_list"].push_back({{"id", r["id"]}, {"name", r.value("name", "")}});
        }
        return Reply::envelope(0, QStringLiteral("操作成功"), data);
    });
}
} // namespace

void installStaffRoutes(Server &server) {
    if (server.property("standinStaffRoutes").toBool())
        return;
    server.setProperty("standinStaffRoutes", true);
    seed(server);
    shopRoutes(server);
    warehouseRoutes(server);
    attrRoutes(server);
}

} // namespace standin
