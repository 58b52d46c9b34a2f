#include "standin_mall_routes.h"

#include "standin_object_store.h"
#include "standin_query.h"
#include "standin_server.h"

#include <QHash>

#include <algorithm>
#include <string>

namespace standin {

namespace {

// Every shop path answers a scripted code first.
void mallRouteAdd(Server &server, const char *method, const char *path, Handler handler) {
    const QString m = QString::fromLatin1(method), p = QString::fromLatin1(path);
    server.addHandler(m, p, [m, p, handler = std::move(handler)](const Request &req, Server &s) {
        if (auto scripted = takeScriptedAnswer(s, m, p))
            return *scripted;
        return handler(req, s);
    });
}

Json mallRouteFirst(Server &s, const char *store) {
    const QList<Json> &list = rowsOf(s, store);
    return list.isEmpty() ? Json() : list.first();
}

Reply mallRoutePaged(const Request &req, Server &s, const char *store) {
    const auto page = paging(req);
    if (!page)
        return refused(QStringLiteral("分页参数错误"));
    const QList<Json> &list = rowsOf(s, store);
    const qsizetype from = qsizetype((page->first - 1) * page->second);
    return ok(array(list.mid(from, qsizetype(page->second))));
}

Reply mallRoutePromotionList(const Request &req, Server &s, const char *store) {
    if (query(req, "backend_access") != QStringLiteral("true"))
        return refused(QStringLiteral("backend_access参数错误"));
    return mallRoutePaged(req, s, store);
}

Reply mallRouteDelete(const Request &req, Server &s, const char *store) {
    const auto id = queryInt(req, "id");
    if (!id)
        return refused(QStringLiteral("缺少id"));
    if (s.store().remove(QString::fromLatin1(store), {QString::number(*id)}) == 0)
        return refused(QStringLiteral("活动不存在"));
    return ok();
}

std::optional<QList<qint64>> mallRouteIds(const Json &body) {
    const Json list = member(body, "goods_id_list");
    if (!list.is_array())
        return std::nullopt;
    QList<qint64> ids;
    for (const Json &v : list) {
        if (!v.is_number_integer())
            return std::nullopt;
        ids << v.get<qint64>();
    }
    return ids;
}

QHash<qint64, Json> mallRouteGoodsById(Server &s) {
    QHash<qint64, Json> out;
    for (const Json &g : rowsOf(s, "goods"))
        if (const auto id = toInt(g.value("id", Json())))
            out.insert(*id, g);
    return out;
}

Reply mallRouteRawGoods(const Request &req, Server &s) {
    const Json body = req.json();
    const auto ids = mallRouteIds(body);
    if (!keysAre(body, {"goods_id_list"}) || !ids)
        return refused(QStringLiteral("goods_id_list参数错误"));
    const QHash<qint64, Json> goods = mallRouteGoodsById(s);
    // The service answers in its own order (here the reverse) and leaves out unknown ids.
    Json out = Json::array();
    for (qsizetype i = ids->size() - 1; i >= 0; --i) {
        const auto it = goods.constFind(ids->at(i));
        if (it == goods.constEnd())
            continue;
        Json row = Json::object();
        row["code"] = it->value("code", Json(""));
        row["id"] = ids->at(i);
        row["name"] = it->value("name", Json(""));
        row["photo"] = it->value("photo", Json(""));
        row["price"] = it->value("def_price", Json());
        out.push_back(row);
    }
    return ok(out);
}

Reply mallRouteSpecialGoods(const Request &req, Server &s) {
    const Json body = req.json();
    const auto ids = mallRouteIds(body);
    const Json promote = member(body, "promote_id");
    if (!keysAre(body, {"price_level_id", "goods_id_list", "promote_id"}) || !isInt(body, "price_level_id") || !ids ||
        !(promote.is_null() || promote.is_number_integer()))
        return refused(QStringLiteral("参数错误"));
    const QHash<qint64, Json> goods = mallRouteGoodsById(s);
    Json out = Json::array();
    for (qint64 id : *ids) {
        const auto it = goods.constFind(id);
        if (it == goods.constEnd())
            continue;
        // One entry per specification of the goods; its special price is the asked promotion's.
        Json prices = Json::array();
        for (const Json &p : rowsOf(s, "mall_special_price")) {
            if (toInt(p.value("goods_id", Json())) != id || p.value("price_level_id", Json()) != body["price_level_id"])
                continue;
            const Json spec = p.value("spec_id", Json());
            Json *entry = nullptr;
            for (Json &e : prices)
                if (e["spec_id"] == spec)
                    entry = &e;
            if (!entry) {
                prices.push_back(Json{{"price", p.value("price", Json())},
                                      {"spec_id", spec},
                                      {"spec_name", p.value("spec_name", Json(""))},
                                      {"special_price", Json()}});
                entry = &prices.back();
            }
            if (!promote.is_null() && p.value("promote_id", Json()) == promote)
                (*entry)["special_price"] = p.value("special_price", Json());
        }
        Json row = Json::object();
        row["code"] = it->value("code", Json(""));
        row["def_price"] = it->value("def_price", Json());
        row["default_spec_id"] = it->value("default_spec_id", Json());
        row["id"] = id;
        row["name"] = it->value("name", Json(""));
        row["photo"] = it->value("photo", Json(""));
        row["price_list"] = prices;
        out.push_back(row);
    }
    return ok(out);
}

Reply mallRouteButton(const Request &req, Server &s, bool isNew) {
    const Json body = req.json();
    if (!keysAre(body, {"id", "status", "button"}) || !isInt(body, "id") || !isInt(body, "status") ||
        !body["button"].is_object())
        return refused(QStringLiteral("参数错误"));
    const qint64 id = body["id"].get<qint64>();
    if (isNew != (id == 0))
        return refused(isNew ? QStringLiteral("新增按钮的id必须为0") : QStringLiteral("修改按钮需要id"));
    if (!isNew && !s.store().find(QStringLiteral("mall_button"), QString::number(id)))
        return refused(QStringLiteral("组件不存在"));
    Json row = body;
    if (isNew)
        row.erase("id");
    return ok(s.store().create(QStringLiteral("mall_button"), row));
}

// The carousel element: the row's "id" (0 for a new one), its "status" and the record.
Reply mallRouteSwiper(const Request &req, Server &s, bool isNew) {
    const Json body = req.json();
    if (!keysAre(body, {"id", "status", "swiper"}) || !isInt(body, "id") || !isInt(body, "status") ||
        !body["swiper"].is_object())
        return refused(QStringLiteral("参数错误"));
    const Json images = member(body["swiper"], "image_list");
    if (!images.is_array())
        return refused(QStringLiteral("image_list参数错误"));
    for (const Json &e : images)
        if (!e.is_object() || !e.value("image_url", Json()).is_string() || e.value("image_url", Json("")) == Json(""))
            return refused(QStringLiteral("image_url参数错误"));
    const qint64 id = body["id"].get<qint64>();
    if (isNew != (id == 0))
        return refused(isNew ? QStringLiteral("新增轮播图的id必须为0") : QStringLiteral("修改轮播图需要id"));
    if (!isNew && !s.store().find(QStringLiteral("mall_swiper"), QString::number(id)))
        return refused(QStringLiteral("组件不存在"));
    Json row = body;
    if (isNew) {
        row.erase("id");
        return ok(s.store().create(QStringLiteral("mall_swiper"), row));
    }
    for (Json &r : rowsOf(s, "mall_swiper"))
        if (toInt(r.value("id", Json())) == id)
            r = body;
    return ok();
}

// A promotion element: "home_id" (null for a new one), the promotion's "id", the grid's size.
Reply mallRouteWidgetInfo(const Request &req, Server &s, const char *kind, const char *promotions, bool isNew) {
    const Json body = req.json();
    if (!keysAre(body, {"home_id", "id", "goods_cols", "goods_rows"}) || !isInt(body, "id") ||
        !isInt(body, "goods_cols") || !isInt(body, "goods_rows"))
        return refused(QStringLiteral("参数错误"));
    if (isNew != body["home_id"].is_null() || (!isNew && !body["home_id"].is_number_integer()))
        return refused(isNew ? QStringLiteral("新增组件的home_id必须为空") : QStringLiteral("修改组件需要home_id"));
    const qint64 cols = body["goods_cols"].get<qint64>(), rows = body["goods_rows"].get<qint64>();
    if (cols < 1 || cols > 3 || rows < 1 || rows > 6)
        return refused(QStringLiteral("行列数超出范围"));
    if (!s.store().find(QString::fromLatin1(promotions), QString::number(body["id"].get<qint64>())))
        return refused(QStringLiteral("促销方案不存在"));
    Json row = body;
    row["kind"] = kind;
    s.store().collection(QStringLiteral("mall_widget_info")).rows.append(row);
    return ok();
}

// The category element: "home_id" and "id" null for a new one; the grid within 3 × 10.
Reply mallRouteCategoryInfo(const Request &req, Server &s, bool isNew) {
    const Json body = req.json();
    if (!keysAre(body, {"home_id", "id", "name", "category_id", "category_type", "goods_cols", "goods_rows",
                        "force_shelves"}) ||
        !body["name"].is_string() || !isInt(body, "category_id") || !isInt(body, "category_type") ||
        !isInt(body, "goods_cols") || !isInt(body, "goods_rows") || !body["force_shelves"].is_boolean())
        return refused(QStringLiteral("参数错误"));
    if (isNew != body["home_id"].is_null() || isNew != body["id"].is_null())
        return refused(isNew ? QStringLiteral("新增组件的id必须为空") : QStringLiteral("修改组件需要id"));
    const qint64 type = body["category_type"].get<qint64>();
    const qint64 cols = body["goods_cols"].get<qint64>(), rows = body["goods_rows"].get<qint64>();
    if (type < 0 || type > 2 || body["category_id"].get<qint64>() <= 0)
        return refused(QStringLiteral("请选择一个分类"));
    if (cols < 1 || cols > 3 || rows < 1 || rows > 10)
        return refused(QStringLiteral("行列数超出范围"));
    s.store().collection(QStringLiteral("mall_category_info")).rows.append(body);
    return ok();
}

Reply mallRouteCouponWidget(const Request &req, Server &s, bool isNew) {
    const Json body = req.json();
    if (!keysAre(body, {"home_id", "coupon"}) || !body["coupon"].is_object())
        return refused(QStringLiteral("参数错误"));
    if (isNew != body["home_id"].is_null() || (!isNew && !body["home_id"].is_number_integer()))
        return refused(isNew ? QStringLiteral("新增组件的home_id必须为空") : QStringLiteral("修改组件需要home_id"));
    const Json style = member(body["coupon"], "color_style");
    if (!style.is_number_integer() || style.get<qint64>() < 1 || style.get<qint64>() > 3 ||
        !member(body["coupon"], "show_all").is_boolean())
        return refused(QStringLiteral("coupon参数错误"));
    Json row = body;
    row["kind"] = "coupon";
    s.store().collection(QStringLiteral("mall_widget_info")).rows.append(row);
    return ok();
}

// A home element's status: 0 hidden, 1 shown, 2 deleted, 3 top, 4 end.
Reply mallRouteWidgetStatus(const Request &req, Server &s) {
    const Json body = req.json();
    if (!keysAre(body, {"id", "status"}) || !isInt(body, "id") || !isInt(body, "status"))
        return refused(QStringLiteral("参数错误"));
    const qint64 status = body["status"].get<qint64>();
    if (status < 0 || status > 4)
        return refused(QStringLiteral("status参数错误"));
    // The home page's own order follows: hidden or shown in place, removed, or moved.
    QList<Json> &home = rowsOf(s, "mall_home");
    qsizetype at = -1;
    for (qsizetype i = 0; i < home.size(); ++i)
        if (home[i].value("id", Json()) == body["id"])
            at = i;
    Json row = body;
    row.erase("id");
    row["home_id"] = body["id"];
    s.store().collection(QStringLiteral("mall_widget_status")).rows.append(row);
    if (at < 0) {
        // An element outside the stored home page (editor tests) only leaves its trace.
    } else if (status <= 1) {
        home[at]["status"] = status;
    } else {
        const Json moved = home.takeAt(at);
        if (status == 3)
            home.prepend(moved);
        else if (status == 4)
            home.append(moved);
    }
    return ok();
}

// The goods page switches: every key present, each true, false or null.
Reply mallRouteSaveGoodsWidget(const Request &req, Server &s) {
    const Json body = req.json();
    if (!keysAre(body, {"goods_widget"}) || !body["goods_widget"].is_object())
        return refused(QStringLiteral("参数错误"));
    const Json &w = body["goods_widget"];
    if (!keysAre(w, {"firm_id", "show_attr", "show_comment", "show_code", "show_name", "show_photos", "show_price",
                     "show_promote", "show_stock", "show_swiper", "show_description"}))
        return refused(QStringLiteral("goods_widget参数错误"));
    for (auto it = w.begin(); it != w.end(); ++it)
        if (it.key() != "firm_id" && !it.value().is_boolean() && !it.value().is_null())
            return refused(QStringLiteral("goods_widget参数错误"));
    rowsOf(s, "mall_goods_widget") = {w};
    return ok();
}

Reply mallRouteWidgetList(const Request &req, Server &s) {
    if (query(req, "device_type") != QStringLiteral("0") || query(req, "backend_access") != QStringLiteral("true"))
        return refused(QStringLiteral("参数错误"));
    return mallRoutePaged(req, s, "mall_home");
}

// The search bar and the shop introduction are added without a body, at the end.
Reply mallRouteAddElement(const Request &req, Server &s, qint64 kind, const char *name) {
    if (!req.body.trimmed().isEmpty() && req.json() != Json::object() && !req.json().is_null())
        return refused(QStringLiteral("参数错误"));
    QList<Json> &home = rowsOf(s, "mall_home");
    qint64 next = 1;
    for (const Json &h : home)
        if (const auto id = toInt(h.value("id", Json())))
            next = std::max(next, *id + 1);
    home.append(Json{{"id", next}, {"widget_id", next}, {"type_id", kind}, {"status", 1}, {"type_name", name},
                     {"goods_cols", 2}, {"goods_rows", 1}, {"widget", Json::object()}});
    return ok();
}

Reply mallRouteSaveSelection(const Request &req, Server &s) {
    const Json body = req.json();
    if (!keysAre(body, {"style", "list"}) || !isInt(body, "style") || !body["list"].is_array())
        return refused(QStringLiteral("参数错误"));
    for (const Json &entry : body["list"])
        if (!keysAre(entry, {"list_id", "list_name", "list_type"}) || !isInt(entry, "list_type"))
            return refused(QStringLiteral("list参数错误"));
    QList<Json> &rows = rowsOf(s, "mall_selection");
    Json row = mallRouteFirst(s, "mall_selection");
    if (!row.is_object())
        row = Json::object();
    row["style"] = body["style"];
    row["ls"] = body["list"];
    rows = {row};
    return ok();
}

bool mallRouteLicenseApproved(Server &s) {
    const Json license = mallRouteFirst(s, "firm_license");
    return license.is_object() && toInt(license.value("state", Json())) == 1;
}

Reply mallRouteSaveConfig(const Request &req, Server &s) {
    const Json body = req.json();
    if (!keysAre(body, {"online_whse_id", "online_bill_flow", "online_bill_low_total", "freight_type", "freight", "open",
                        "new_cust_in", "new_cust_user_id", "new_cust_price_level", "visitor_price_level",
                        "select_sku_style", "bill_debt", "online_pay", "insufficient"}))
        return refused(QStringLiteral("配置参数错误"));
    for (const char *key : {"online_bill_flow", "freight_type", "new_cust_in", "select_sku_style", "bill_debt",
                            "online_pay", "insufficient"})
        if (!isInt(body, key))
            return refused(QStringLiteral("配置参数错误：") + QString::fromLatin1(key));
    for (const char *key : {"online_whse_id", "new_cust_user_id", "new_cust_price_level", "visitor_price_level"})
        if (!body[key].is_null() && !body[key].is_number_integer())
            return refused(QStringLiteral("配置参数错误：") + QString::fromLatin1(key));
    if (!body["online_bill_low_total"].is_number() || !body["freight"].is_number() || !body["open"].is_boolean())
        return refused(QStringLiteral("配置参数错误"));
    if (body["online_pay"].get<qint64>() == 2 && !mallRouteLicenseApproved(s))
        return refused(QStringLiteral("在线支付尚未审核通过"));
    Json row = mallRouteFirst(s, "mall_config");
    if (!row.is_object())
        row = Json::object();
    for (const auto &[key, value] : body.items())
        row[key] = value;
    rowsOf(s, "mall_config") = {row};
    return ok();
}

Reply mallRouteSaveLicense(const Request &req, Server &s) {
    const Json body = req.json();
    if (!keysAre(body, {"type", "license_image", "other_image", "card_image1", "card_image2", "bank_code", "bank_name",
                        "branch_name", "link_name", "link_tel", "link_email", "service_number", "simple_name"}) ||
        !isInt(body, "type"))
        return refused(QStringLiteral("资料参数错误"));
    for (const auto &[key, value] : body.items())
        if (key != "type" && !value.is_string())
            return refused(QStringLiteral("资料参数错误"));
    for (const char *key : {"license_image", "card_image1", "card_image2", "bank_code", "bank_name", "link_name",
                            "link_tel", "link_email", "service_number", "simple_name"})
        if (textOf(body[key]).trimmed().isEmpty())
            return refused(QStringLiteral("资料不完整：") + QString::fromLatin1(key));
    // A document must be in storage before the application names it.
    const auto &objects = objectStore(s).objects();
    for (const char *key : {"license_image", "other_image", "card_image1", "card_image2"}) {
        const QString k = textOf(body[key]);
        if (!k.isEmpty() && !objects.contains(k))
            return refused(QStringLiteral("图片不存在：") + QString::fromLatin1(key));
    }
    Json row = body;
    row["state"] = 0;
    rowsOf(s, "firm_license") = {row};
    return ok();
}

// ---- the promotion editors' records ----

qint64 mallRouteNextId(Server &s, const char *store) {
    qint64 next = 1;
    for (const Json &row : rowsOf(s, store))
        if (const auto id = toInt(row.value("id", Json())))
            next = std::max(next, *id + 1);
    return next;
}

Json *mallRouteRow(Server &s, const char *store, qint64 id) {
    for (Json &row : rowsOf(s, store))
        if (toInt(row.value("id", Json())) == id)
            return &row;
    return nullptr;
}

Reply mallRouteInfo(const Request &req, Server &s, const char *store) {
    const auto id = queryInt(req, "id");
    if (!id)
        return refused(QStringLiteral("缺少id"));
    const Json *row = mallRouteRow(s, store, *id);
    if (!row)
        return refused(QStringLiteral("活动不存在"));
    Json out = *row;
    // A special-price promotion carries its goods in the record; the others answer them apart.
    if (std::string(store) != "mall_special")
        out.erase("goods_id_list");
    return ok(out);
}

Reply mallRouteIdList(const Request &req, Server &s, const char *store) {
    const auto id = queryInt(req, "id");
    if (!id)
        return refused(QStringLiteral("缺少id"));
    const Json *row = mallRouteRow(s, store, *id);
    if (!row)
        return refused(QStringLiteral("活动不存在"));
    const Json ids = row->value("goods_id_list", Json::array());
    return ok(ids.is_array() ? ids : Json::array());
}

// ---- the brochure element ----

// The ten keys in order; POST with "home_id" and "id" null, PUT with those of a stored
// brochure; at most 999 goods; a background picture must be in storage before it is named.
Reply mallRouteAlbumInfo(const Request &req, Server &s, bool isNew) {
    const Json body = req.json();
    if (!keysAre(body, {"home_id", "id", "name", "caption", "image", "style", "goods_cols", "goods_rows",
                        "goods_id_list", "force_shelves"}) ||
        !body["name"].is_string() || !body["caption"].is_string() || !body["image"].is_string() ||
        !isInt(body, "style") || !isInt(body, "goods_cols") || !isInt(body, "goods_rows") ||
        !body["force_shelves"].is_boolean())
        return refused(QStringLiteral("参数错误"));
    const auto ids = mallRouteIds(body);
    if (!ids)
        return refused(QStringLiteral("goods_id_list参数错误"));
    if (ids->size() > 999)
        return refused(QStringLiteral("每个宣传册商品不能超过999个"));
    if (isNew != body["home_id"].is_null() || isNew != body["id"].is_null() ||
        (!isNew && (!isInt(body, "home_id") || !isInt(body, "id"))))
        return refused(isNew ? QStringLiteral("新增组件的id必须为空") : QStringLiteral("修改组件需要id"));
    const qint64 style = body["style"].get<qint64>();
    const qint64 cols = body["goods_cols"].get<qint64>(), rows = body["goods_rows"].get<qint64>();
    if (style < 0 || style > 2 || cols < 1 || cols > 3 || rows < 1 || rows > 6)
        return refused(QStringLiteral("样式参数错误"));
    const QString image = textOf(body["image"]);
    if (!image.isEmpty() && !objectStore(s).objects().contains(image))
        return refused(QStringLiteral("图片不存在"));
    Json row = body;
    row.erase("home_id");
    row.erase("force_shelves");
    if (isNew) {
        row["id"] = mallRouteNextId(s, "mall_album");
        rowsOf(s, "mall_album").append(row);
        return ok(row["id"]);
    }
    Json *stored = mallRouteRow(s, "mall_album", body["id"].get<qint64>());
    if (!stored)
        return refused(QStringLiteral("组件不存在"));
    *stored = row;
    return ok();
}

// Whether some of the goods are not on the shelves (goods rows with "on_shelves" false).
Reply mallRouteAlbumUnShelved(const Request &req, Server &s) {
    const Json body = req.json();
    const auto ids = mallRouteIds(body);
    if (!keysAre(body, {"goods_id_list"}) || !ids)
        return refused(QStringLiteral("goods_id_list参数错误"));
    const QHash<qint64, Json> goods = mallRouteGoodsById(s);
    for (qint64 id : *ids)
        if (const auto it = goods.constFind(id); it != goods.constEnd() && it->value("on_shelves", Json(true)) == Json(false))
            return ok(Json(true));
    return ok(Json(false));
}

// A save carries "id" (null for a new record), the record under its kind and the goods; the
// service answers the record's id as "data".
Reply mallRouteSavePromotion(const Request &req, Server &s, const char *store, const char *kind, bool isNew) {
    const Json body = req.json();
    const bool special = std::string(kind) == "special";
    const char *third = special ? "goods_list" : "goods_id_list";
    if (!keysAre(body, {"id", kind, third}) || !body[kind].is_object() || !body[third].is_array())
        return refused(QStringLiteral("参数错误"));
    const Json &record = body[kind];
    std::optional<QList<qint64>> ids;
    if (special) {
        for (const Json &entry : body["goods_list"])
            if (!keysAre(entry, {"id", "spec_id", "price"}) || !isInt(entry, "id") || !isInt(entry, "spec_id") ||
                !entry["price"].is_number() || entry["price"].get<double>() <= 0)
                return refused(QStringLiteral("特价参数错误"));
        ids = mallRouteIds(Json{{"goods_id_list", record.value("goods_id_list", Json())}});
    } else {
        ids = mallRouteIds(body);
    }
    if (!ids)
        return refused(QStringLiteral("goods_id_list参数错误"));
    if (ids->size() > 999)
        return refused(QStringLiteral("货品不能超过999个"));
    const Json idValue = body["id"];
    if (isNew != idValue.is_null())
        return refused(isNew ? QStringLiteral("新增活动不能带id") : QStringLiteral("修改活动需要id"));
    qint64 id = 0;
    Json row = record;
    if (isNew) {
        id = mallRouteNextId(s, store);
    } else {
        if (!idValue.is_number_integer() || !mallRouteRow(s, store, idValue.get<qint64>()))
            return refused(QStringLiteral("活动不存在"));
        id = idValue.get<qint64>();
    }
    row["id"] = id;
    Json idArray = Json::array();
    for (qint64 g : *ids)
        idArray.push_back(g);
    row["goods_id_list"] = idArray;
    if (Json *stored = mallRouteRow(s, store, id))
        *stored = row;
    else
        rowsOf(s, store).append(row);
    if (special) {
        // The stored prices of the promotion become exactly the list sent.
        QList<Json> &prices = rowsOf(s, "mall_special_price");
        QList<Json> kept;
        QHash<qint64, Json> levelOf;
        for (const Json &p : prices) {
            if (const auto g = toInt(p.value("goods_id", Json())))
                levelOf.insert(*g, p.value("price_level_id", Json(1)));
            if (toInt(p.value("promote_id", Json())) != id)
                kept << p;
        }
        QHash<QString, Json> specRow;
        for (const Json &p : prices)
            specRow.insert(QStringLiteral("%1/%2").arg(toInt(p.value("goods_id", Json())).value_or(0)).arg(
                               toInt(p.value("spec_id", Json())).value_or(0)),
                           p);
        for (const Json &entry : body["goods_list"]) {
            const qint64 g = entry["id"].get<qint64>(), spec = entry["spec_id"].get<qint64>();
            Json p = specRow.value(QStringLiteral("%1/%2").arg(g).arg(spec), Json::object());
            p["goods_id"] = g;
            p["spec_id"] = spec;
            p["promote_id"] = id;
            p["price_level_id"] = levelOf.value(g, Json(1));
            p["special_price"] = entry["price"];
            kept << p;
        }
        prices = kept;
    }
    return ok(id);
}

Reply mallRouteSavePoints(const Request &req, Server &s) {
    const Json body = req.json();
    if (!keysAre(body, {"points", "goods_id_list"}) || !body["points"].is_object())
        return refused(QStringLiteral("参数错误"));
    const auto ids = mallRouteIds(body);
    if (!ids || ids->size() > 999)
        return refused(QStringLiteral("goods_id_list参数错误"));
    Json row = body["points"];
    row["goods_id_list"] = body["goods_id_list"];
    rowsOf(s, "mall_points") = {row};
    return ok();
}

void mallRouteAddPromotion(Server &server, const char *kind, const char *store) {
    const QString info = QStringLiteral("mall/%1/info").arg(QString::fromLatin1(kind));
    const QString idList = QStringLiteral("mall/%1/id_list").arg(QString::fromLatin1(kind));
    const QByteArray infoPath = info.toLatin1(), idPath = idList.toLatin1();
    mallRouteAdd(server, "GET", infoPath.constData(), [store](const Request &r, Server &s) { return mallRouteInfo(r, s, store); });
    mallRouteAdd(server, "POST", infoPath.constData(),
                 [store, kind](const Request &r, Server &s) { return mallRouteSavePromotion(r, s, store, kind, true); });
    mallRouteAdd(server, "PUT", infoPath.constData(),
                 [store, kind](const Request &r, Server &s) { return mallRouteSavePromotion(r, s, store, kind, false); });
    mallRouteAdd(server, "GET", idPath.constData(), [store](const Request &r, Server &s) { return mallRouteIdList(r, s, store); });
}

} // namespace

void installMallRoutes(Server &server) {
    // A shop that was never set up: open, no warehouse, free shipping, no online payment.
    if (rowsOf(server, "mall_config").isEmpty())
        rowsOf(server, "mall_config") = {Json{{"firm_id", 1},          {"freight_type", 0},
                                              {"new_cust_in", 0},      {"new_cust_user_id", nullptr},
                                              {"new_cust_price_level", nullptr}, {"visitor_price_level", nullptr},
                                              {"online_bill_flow", 0}, {"online_whse_id", nullptr},
                                              {"online_pay", 0},       {"select_sku_style", 0},
                                              {"bill_debt", 0},        {"insufficient", 0},
                                              {"freight", 0},          {"online_bill_low_total", 0},
                                              {"open", true}}};
    mallRouteAdd(server, "GET", "mall/shop/info", [](const Request &, Server &s) { return ok(mallRouteFirst(s, "mall_shop")); });
    // The shop's presentation: a new one with no home element (POST), or that of one (PUT).
    for (const char *method : {"POST", "PUT"}) {
        const bool isNew = std::string(method) == "POST";
        mallRouteAdd(server, method, "mall/shop/info", [isNew](const Request &r, Server &s) {
            const Json body = r.json();
            if (!keysAre(body, {"home_id", "shop_info"}) || !body["shop_info"].is_object() ||
                !keysAre(body["shop_info"], {"address", "firm_id", "logo", "name", "profile", "shop_image", "tel"}))
                return refused(QStringLiteral("参数错误"));
            if (isNew ? !body["home_id"].is_null() : !body["home_id"].is_number_integer())
                return refused(QStringLiteral("home_id参数错误"));
            QList<Json> &shops = rowsOf(s, "mall_shop");
            if (shops.isEmpty())
                shops.append(body["shop_info"]);
            else
                shops.first() = body["shop_info"];
            return ok();
        });
    }
    mallRouteAdd(server, "GET", "mall/desktop/info",
                 [](const Request &, Server &s) { return ok(mallRouteFirst(s, "mall_desktop")); });
    mallRouteAdd(server, "POST", "base/goods/raw_goods_list", mallRouteRawGoods);
    mallRouteAdd(server, "POST", "mall/special/raw_goods_list", mallRouteSpecialGoods);
    mallRouteAdd(server, "GET", "mall/coupon/list", [](const Request &r, Server &s) {
        if (!queryInt(r, "status"))
            return refused(QStringLiteral("status参数错误"));
        return mallRoutePaged(r, s, "mall_coupon");
    });
    mallRouteAdd(server, "GET", "mall/limit/list", [](const Request &r, Server &s) { return mallRoutePromotionList(r, s, "mall_limit"); });
    mallRouteAdd(server, "GET", "mall/reach/list", [](const Request &r, Server &s) { return mallRoutePromotionList(r, s, "mall_reach"); });
    mallRouteAdd(server, "GET", "mall/special/list",
                 [](const Request &r, Server &s) { return mallRoutePromotionList(r, s, "mall_special"); });
    mallRouteAdd(server, "GET", "mina/share/scene", [](const Request &r, Server &s) { return mallRoutePaged(r, s, "mall_share"); });
    mallRouteAdd(server, "DELETE", "mall/coupon/info", [](const Request &r, Server &s) { return mallRouteDelete(r, s, "mall_coupon"); });
    mallRouteAdd(server, "DELETE", "mall/limit/info", [](const Request &r, Server &s) { return mallRouteDelete(r, s, "mall_limit"); });
    mallRouteAdd(server, "DELETE", "mall/reach/info", [](const Request &r, Server &s) { return mallRouteDelete(r, s, "mall_reach"); });
    mallRouteAdd(server, "DELETE", "mall/special/info",
                 [](const Request &r, Server &s) { return mallRouteDelete(r, s, "mall_special"); });
    mallRouteAdd(server, "POST", "mall/button", [](const Request &r, Server &s) { return mallRouteButton(r, s, true); });
    mallRouteAdd(server, "PUT", "mall/button", [](const Request &r, Server &s) { return mallRouteButton(r, s, false); });
    mallRouteAdd(server, "POST", "mall/swiper", [](const Request &r, Server &s) { return mallRouteSwiper(r, s, true); });
    mallRouteAdd(server, "PUT", "mall/swiper", [](const Request &r, Server &s) { return mallRouteSwiper(r, s, false); });
    mallRouteAdd(server, "POST", "mall/category/info", [](const Request &r, Server &s) { return mallRouteCategoryInfo(r, s, true); });
    mallRouteAdd(server, "PUT", "mall/category/info", [](const Request &r, Server &s) { return mallRouteCategoryInfo(r, s, false); });
    // Goods of a category not on the shelves: the ids listed in "mall_unshelved_category".
    mallRouteAdd(server, "GET", "mall/category/un_shelves_goods", [](const Request &r, Server &s) {
        const auto id = queryInt(r, "category_id");
        const auto type = queryInt(r, "category_type");
        if (!id || !type)
            return refused(QStringLiteral("参数错误"));
        for (const Json &row : rowsOf(s, "mall_unshelved_category"))
            if (toInt(row.value("category_id", Json())) == *id && toInt(row.value("category_type", Json())) == *type)
                return ok(Json(true));
        return ok(Json(false));
    });
    mallRouteAdd(server, "POST", "mall/album/info", [](const Request &r, Server &s) { return mallRouteAlbumInfo(r, s, true); });
    mallRouteAdd(server, "PUT", "mall/album/info", [](const Request &r, Server &s) { return mallRouteAlbumInfo(r, s, false); });
    mallRouteAdd(server, "POST", "mall/album/un_shelves_goods", mallRouteAlbumUnShelved);
    mallRouteAdd(server, "GET", "mall/album/id_list", [](const Request &r, Server &s) {
        const auto id = queryInt(r, "id");
        if (!id)
            return refused(QStringLiteral("缺少id"));
        const Json *row = mallRouteRow(s, "mall_album", *id);
        if (!row)
            return refused(QStringLiteral("组件不存在"));
        const Json ids = row->value("goods_id_list", Json::array());
        return ok(ids.is_array() ? ids : Json::array());
    });
    mallRouteAdd(server, "PUT", "mall/widget/status", mallRouteWidgetStatus);
    mallRouteAdd(server, "GET", "mall/widget/list", mallRouteWidgetList);
    mallRouteAdd(server, "GET", "mall/widget/goods",
                 [](const Request &, Server &s) { return ok(mallRouteFirst(s, "mall_goods_widget")); });
    mallRouteAdd(server, "POST", "mall/widget/goods", mallRouteSaveGoodsWidget);
    mallRouteAdd(server, "POST", "mall/search/info",
                 [](const Request &r, Server &s) { return mallRouteAddElement(r, s, 1, "搜索栏"); });
    mallRouteAdd(server, "POST", "mall/shop/add_widget",
                 [](const Request &r, Server &s) { return mallRouteAddElement(r, s, 5, "店铺介绍"); });
    // The service's own classes, which shop categories and picture links can name.
    mallRouteAdd(server, "GET", "sys/firm/goods_class",
                 [](const Request &, Server &s) { return ok(array(rowsOf(s, "sys_goods_class"))); });
    mallRouteAdd(server, "POST", "mall/coupon/widget_info", [](const Request &r, Server &s) { return mallRouteCouponWidget(r, s, true); });
    mallRouteAdd(server, "PUT", "mall/coupon/widget_info", [](const Request &r, Server &s) { return mallRouteCouponWidget(r, s, false); });
    const std::pair<const char *, const char *> widgetKinds[] = {
        {"limit", "mall_limit"}, {"reach", "mall_reach"}, {"special", "mall_special"}};
    for (const auto &entry : widgetKinds) {
        const char *kind = entry.first, *store = entry.second;
        const QByteArray path = QByteArray("mall/") + kind + "/widget_info";
        mallRouteAdd(server, "POST", path.constData(), [kind, store](const Request &r, Server &s) {
            return mallRouteWidgetInfo(r, s, kind, store, true);
        });
        mallRouteAdd(server, "PUT", path.constData(), [kind, store](const Request &r, Server &s) {
            return mallRouteWidgetInfo(r, s, kind, store, false);
        });
    }
    mallRouteAdd(server, "GET", "mall/selection/info",
                 [](const Request &, Server &s) { return ok(mallRouteFirst(s, "mall_selection")); });
    mallRouteAdd(server, "POST", "mall/selection/info", mallRouteSaveSelection);
    mallRouteAdd(server, "GET", "other/config/mall", [](const Request &, Server &s) { return ok(mallRouteFirst(s, "mall_config")); });
    mallRouteAdd(server, "POST", "other/config/mall", mallRouteSaveConfig);
    mallRouteAdd(server, "GET", "sys/firm/license", [](const Request &, Server &s) { return ok(mallRouteFirst(s, "firm_license")); });
    mallRouteAdd(server, "POST", "sys/firm/license", mallRouteSaveLicense);
    mallRouteAddPromotion(server, "coupon", "mall_coupon");
    mallRouteAddPromotion(server, "limit", "mall_limit");
    mallRouteAddPromotion(server, "reach", "mall_reach");
    mallRouteAddPromotion(server, "special", "mall_special");
    mallRouteAdd(server, "GET", "mall/points/config", [](const Request &, Server &s) {
        Json row = mallRouteFirst(s, "mall_points");
        if (row.is_object())
            row.erase("goods_id_list");
        return ok(row);
    });
    mallRouteAdd(server, "POST", "mall/points/config", mallRouteSavePoints);
    mallRouteAdd(server, "GET", "mall/points/id_list", [](const Request &, Server &s) {
        const Json row = mallRouteFirst(s, "mall_points");
        const Json ids = row.is_object() ? row.value("goods_id_list", Json::array()) : Json::array();
        return ok(ids.is_array() ? ids : Json::array());
    });
}

} // namespace standin
