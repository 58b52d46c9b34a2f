#include "standin_bill_money_routes.h"
#include "standin_query.h"

#include "standin_server.h"

namespace standin {

namespace {
// The whole-number parameter, or none when it is missing or not a whole number.
std::optional<qint64> intParam(const Request &req, const QString &key) {
    const auto v = req.queryValue(key);
    if (!v)
        return std::nullopt;
    bool ok = false;
    const qint64 n = v->toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

void installBillMoneyRoutes(Server &server) {
    if (server.property("standinBillMoneyRoutes").toBool())
        return;
    server.setProperty("standinBillMoneyRoutes", true);

    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/price/track"), [](const Request &req, Server &s) {
        for (const char *key : {"bill_type_id", "goods_id", "tp_id", "tp_level_id", "whse_id"})
            if (!intParam(req, QString::fromLatin1(key)))
                return refused();
        const QString goods = QString::number(*intParam(req, QStringLiteral("goods_id")));
        const QString level = QString::number(*intParam(req, QStringLiteral("tp_level_id")));
        const QString tp = QString::number(*intParam(req, QStringLiteral("tp_id")));
        Json rows = Json::array();
        for (const Json &row : s.store().collection(QStringLiteral("price_track")).rows) {
            if (Store::text(row.value("goods_id", Json())) != goods ||
                Store::text(row.value("tp_level_id", Json())) != level)
                continue;
            if (row.contains("tp_id") && Store::text(row.value("tp_id", Json())) != tp)
                continue;
            rows.push_back({{"specId", row.value("specId", Json())},
                            {"price", row.value("price", Json())},
                            {"discount", row.value("discount", Json())}});
        }
        return Reply::envelope(0, QStringLiteral("操作成功"), rows);
    });

    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/search_write_off"), [](const Request &req, Server &s) {
        const auto bill = intParam(req, QStringLiteral("bill_id"));
        if (!bill)
            return refused();
        for (const Json &row : s.store().collection(QStringLiteral("write_off_code")).rows)
            if (Store::text(row.value("bill_id", Json())) == QString::number(*bill))
                return Reply::envelope(0, QStringLiteral("操作成功"), row.value("code", Json()));
        return Reply::envelope(0, QStringLiteral("操作成功"));
    });
}

} // namespace standin
