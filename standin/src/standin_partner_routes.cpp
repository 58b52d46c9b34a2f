#include "standin_partner_routes.h"

#include "standin_server.h"
#include "standin_tp_routes.h"

namespace standin {

namespace {
// The pin and the unpin carry "id" in the query only, as the service reads it.
std::optional<QString> requestId(const Request &req) {
    if (auto id = req.queryValue(QStringLiteral("id")); id && !id->isEmpty())
        return *id;
    return std::nullopt;
}
} // namespace

void installPartnerRoutes(Server &server) {
    if (server.property("standinPartnerRoutes").toBool())
        return;
    server.setProperty("standinPartnerRoutes", true);
    installTpRoutes(server);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/tp/top"), [](const Request &req, Server &s) {
        // No type (an empty value): the pinned partners of both kinds.
        const QString type = req.queryValue(QStringLiteral("type")).value_or(QString());
        Json rows = Json::array();
        for (const Json &pin : s.store().collection(QStringLiteral("tp_top")).rows) {
            const auto partner = s.store().find(QStringLiteral("tp"), Store::text(pin.value("id", Json())));
            if (partner && (type.isEmpty() || Store::text(partner->value("type", Json())) == type))
                rows.push_back(*partner);
        }
        return Reply::envelope(0, QStringLiteral("操作成功"), rows);
    });
    server.addHandler(QStringLiteral("PUT"), QStringLiteral("base/tp/top"), [](const Request &req, Server &s) {
        const auto id = requestId(req);
        if (!id)
            return Reply::envelope(-1, QStringLiteral("参数错误"));
        const auto partner = s.store().find(QStringLiteral("tp"), *id);
        if (!partner)
            return Reply::envelope(-1, QStringLiteral("记录不存在"));
        auto &pins = s.store().collection(QStringLiteral("tp_top")).rows;
        pins.removeIf([&](const Json &p) { return Store::text(p.value("id", Json())) == *id; });
        pins.prepend(Json{{"id", partner->value("id", Json())}});
        return Reply::envelope(0, QStringLiteral("置顶成功"));
    });
    server.addHandler(QStringLiteral("DELETE"), QStringLiteral("base/tp/top"), [](const Request &req, Server &s) {
        const auto id = requestId(req);
        if (!id)
            return Reply::envelope(-1, QStringLiteral("参数错误"));
        auto &pins = s.store().collection(QStringLiteral("tp_top")).rows;
        const qsizetype n = pins.removeIf([&](const Json &p) { return Store::text(p.value("id", Json())) == *id; });
        return Reply::envelope(0, QStringLiteral("取消置顶成功"), Json(qint64(n)));
    });
}

} // namespace standin
