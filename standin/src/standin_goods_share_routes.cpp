// The goods share paths: share prices by level or by a saved share, and the share record.
#include "standin_goods_list_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QSet>

namespace standin {

namespace {

const Json *savedShare(Server &s, qint64 scene) {
    for (const Json &r : rows(s, QStringLiteral("goods_share")))
        if (toInt(r.value("scene_id", Json())) == scene)
            return &r;
    return nullptr;
}

double priceAt(const Json &goods, qint64 level) {
    for (const Json &p : goods.value("price", Json::array()))
        if (toInt(p.value("price_id", Json())) == level)
            return p.value("price", 0.0);
    return goods.value("def_price", 0.0);
}

// The rows of "mina/share/price": one entry per spec of the goods (one when it has none).
Reply sharePrice(const Request &req, Server &s) {
    const auto list = req.queryValue(QStringLiteral("id_list"));
    const auto level = queryInt(req, "level_id");
    const auto scene = queryInt(req, "scene_id");
    if (!list || list->isEmpty() || (!level && !scene))
        return refused(QStringLiteral("参数错误"));
    const Json *share = scene ? savedShare(s, *scene) : nullptr;
    Json data = Json::array();
    for (const QString &part : list->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto goods = s.store().find(QStringLiteral("goods"), part.trimmed());
        if (!goods)
            continue;
        const qint64 id = toInt(goods->value("id", Json())).value_or(0);
        const qint64 lvl = level.value_or(0);
        Json specs = goods->value("spec_list", Json::array());
        if (specs.empty())
            specs = Json::array({{{"spec_id", goods->value("spec_id", Json(id * 10))}, {"spec_name", goods->value("unit_name", Json(""))}}});
        Json priceList = Json::array();
        const double base = priceAt(*goods, lvl);
        double shown = base;
        for (const Json &spec : specs) {
            const double levelPrice = base * spec.value("unit_rate", 1.0);
            double price = levelPrice;
            if (share)
                for (const Json &e : share->value("goods_list", Json::array()))
                    if (toInt(e.value("goods_id", Json())) == id && e.value("spec_id", Json()) == spec.value("spec_id", Json()))
                        price = e.value("price", price);
            if (priceList.empty())
                shown = price;
            priceList.push_back({{"spec_id", spec.value("spec_id", Json())}, {"spec_name", spec.value("spec_name", Json(""))},
                                 {"price", price}, {"level_price", levelPrice}});
        }
        data.push_back({{"id", id}, {"code", goods->value("code", Json(""))}, {"name", goods->value("name", Json(""))},
                        {"photo", goods->value("photo", Json(""))}, {"price", shown},
                        {"def_price", goods->value("def_price", Json(0))}, {"def_spec_id", priceList[0]["spec_id"]},
                        {"unit_name", goods->value("unit_name", Json(""))}, {"price_list", priceList}});
    }
    return ok(data);
}

Reply shareSave(const Request &req, Server &s) {
    const Json body = req.json();
    if (!body.is_object())
        return refused(QStringLiteral("参数错误"));
    for (const char *key : {"share_type", "owner_id", "scene_id", "tips", "goods_list", "code_image"})
        if (!body.contains(key))
            return refused(QStringLiteral("缺少参数：") + QString::fromLatin1(key));
    if (body["share_type"] != 2 || !toInt(body["scene_id"]) || !body["owner_id"].is_number_integer() ||
        !body["tips"].is_string() || !body["code_image"].is_string() || !body["goods_list"].is_array() ||
        body["goods_list"].empty())
        return refused(QStringLiteral("参数错误"));
    for (const Json &e : body["goods_list"])
        for (const char *key : {"goods_id", "spec_id", "price", "level_price", "price_level_id"})
            if (!e.is_object() || !e.contains(key))
                return refused(QStringLiteral("货品价格参数错误"));
    QList<Json> &shares = rows(s, QStringLiteral("goods_share"));
    const qint64 scene = *toInt(body["scene_id"]);
    shares.erase(std::remove_if(shares.begin(), shares.end(),
                                [scene](const Json &r) { return toInt(r.value("scene_id", Json())) == scene; }),
                 shares.end());
    shares.append(body);
    return ok();
}
} // namespace

void installGoodsShareRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("mina/share/price"), sharePrice);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("mina/share/save"), shareSave);
}

} // namespace standin
