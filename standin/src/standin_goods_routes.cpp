#include "standin_goods_routes.h"

#include "standin_catalogue_routes.h"
#include "standin_query.h"
#include "standin_server.h"

#include <QDateTime>

namespace standin {

namespace {
const QString kGoodsInfoStore = QStringLiteral("goods_info");
const QString kSkuImage = QStringLiteral("goods_sku_image");
const QString kCombo = QStringLiteral("goods_combo_detail");

const QStringList kFullKeys = {
    "id",          "name",         "code",        "unit_id",        "class_id",        "class_par_id",
    "price",       "barcode",      "photo",       "comment",        "description",     "attr_list",
    "photo_list",  "extra_photo_list", "price_list", "spec_data_list", "color_list",   "size_list",
    "std_color_list", "std_size_list", "status",  "batch_state",    "exp_state",       "sn_state",
    "exp_days",    "warn_days",    "stock_warn",  "upper_limit",    "lower_limit",     "shelves",
    "moq",         "video",        "video_thumbnail", "type",       "sku_image_list",  "ini_stock"};
const QStringList kSimpleKeys = {"name",   "code",    "spec_name",   "unit_id", "class_id", "class_par_id",
                                 "price",  "barcode", "comment",     "description", "photo", "price_list"};

bool isIdOrNull(const Json &v) { return v.is_null() || v.is_number_integer(); }

// A number, or a text that reads as one.
std::optional<double> goodsNumberOf(const Json &v) {
    if (v.is_number())
        return v.get<double>();
    bool good = false;
    const double d = textOf(v).toDouble(&good);
    return good ? std::optional<double>(d) : std::nullopt;
}

// "spec id" → ("level id" → price) as the record's price list.
std::optional<Json> priceRows(const Json &table) {
    if (!table.is_object())
        return std::nullopt;
    Json out = Json::array();
    for (auto row = table.begin(); row != table.end(); ++row) {
        if (!row->is_object())
            return std::nullopt;
        for (auto cell = row->begin(); cell != row->end(); ++cell) {
            const auto p = goodsNumberOf(*cell);
            bool specOk = false, levelOk = false;
            const qint64 spec = QString::fromStdString(row.key()).toLongLong(&specOk);
            const qint64 level = QString::fromStdString(cell.key()).toLongLong(&levelOk);
            if (!p)
                return std::nullopt;
            if (specOk && levelOk) // the grid's own empty column carries nothing
                out.push_back(Json{{"price", *p}, {"price_level_id", level}, {"spec_id", spec}});
        }
    }
    return out;
}

// "spec,colour,size" → ("warehouse id" → quantity) as opening-stock entries.
std::optional<Json> stockRows(const Json &table) {
    Json out = Json::array();
    if (table.is_null())
        return out;
    if (!table.is_object())
        return std::nullopt;
    for (auto row = table.begin(); row != table.end(); ++row) {
        const QStringList parts = QString::fromStdString(row.key()).split(QLatin1Char(','));
        if (parts.size() != 3 || !row->is_object())
            return std::nullopt;
        for (auto cell = row->begin(); cell != row->end(); ++cell) {
            const auto q = goodsNumberOf(*cell);
            if (!q)
                return std::nullopt;
            if (cell.key().empty() || *q == 0)
                continue;
            out.push_back(Json{{"whse_id", QString::fromStdString(cell.key()).toLongLong()},
                               {"spec_id", parts[0].toLongLong()},
                               {"color_id", parts[1].toLongLong()},
                               {"size_id", parts[2].toLongLong()},
                               {"qty", *q}});
        }
    }
    return out;
}

std::optional<QString> nameProblem(const Json &name) {
    const QString n = textOf(name).trimmed();
    if (!name.is_string() || n.isEmpty())
        return QStringLiteral("货品名称不能为空");
    if (textOf(name).size() > 200)
        return QStringLiteral("货品名称太长");
    if (n.contains(QStringLiteral("┋")))
        return QStringLiteral("货品名称不能包含特殊字符");
    return std::nullopt;
}

Json savedRow(const Json &row) {
    Json out = Json::object();
    for (const char *k : {"id", "name", "code", "barcode", "photo", "class_id", "unit_id", "unit_name", "status",
                          "batch_state", "exp_state", "stock_warn", "moq", "description", "comment"})
        if (row.contains(k))
            out[k] = row[k];
    out["def_price"] = row.value("def_price", Json(0));
    out["on_shelves"] = row.value("on_shelves", Json(false));
    // A goods row always tells when the goods was made, the saved one included.
    out["create_time"] = row.value("create_time", Json(""));
    return out;
}

// A new goods is made now.
Json madeNow(Json row, Server &s) {
    row["create_time"] =
        QDateTime::fromMSecsSinceEpoch(s.now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    return row;
}

// A goods made through the catalogue is one the bills pick at once: the bill goods list and
// "bill/goods/info" read it from their own store, so it is listed there too.
void listForBills(Server &s, const Json &row) {
    const auto unit = s.store().find(QStringLiteral("unit"), Store::text(row.value("unit_id", Json())));
    const Json defaultSpec = unit ? unit->value("default_spec_id", Json()) : Json();
    const Json price = row.value("def_price", Json(0));
    Json specs = Json::array();
    Json first;
    for (const Json &sp : row.value("spec", Json::array())) {
        specs.push_back(Json{{"id", sp.value("id", Json())}, {"name", sp.value("name", Json(""))},
                             {"price", price}, {"discount", 1.0}, {"unit_rate", sp.value("unit_rate", Json(1))}});
        if (first.is_null() || sp.value("id", Json()) == defaultSpec)
            first = sp;
    }
    Json goods = Json::object();
    for (const char *k : {"id", "code", "name", "barcode", "photo", "class_id", "batch_state", "exp_state", "sn_state",
                          "status", "type"})
        if (row.contains(k) && !row[k].is_null())
            goods[k] = row[k];
    goods["unit_id"] = row.value("unit_id", Json());
    goods["unit_name"] = unit ? unit->value("name", Json("")) : Json("");
    goods["unit_type"] = unit ? unit->value("unit_type", Json(0)) : Json(0);
    goods["default_spec_id"] = first.is_null() ? Json() : first.value("id", Json());
    goods["default_spec_name"] = first.is_null() ? Json("") : first.value("name", Json(""));
    goods["price"] = price;
    goods["spec"] = specs;
    // The prices the editor gave by level (the purchase price among them): a bill asks at its level.
    Json levels = Json::array();
    for (const Json &p : row.value("price", Json::array()))
        if (p.is_object())
            levels.push_back(Json{{"spec_id", p.value("spec_id", Json())},
                                  {"price_level_id", p.value("price_level_id", Json())},
                                  {"price", p.value("price", Json(0.0))}});
    goods["level_price"] = levels;
    s.store().collection(QStringLiteral("bill_goods")).rows << goods;
}

Reply saveFull(const Request &req, Server &s, const Json &body) {
    if (keysOf(body) != kFullKeys)
        return refuse(QStringLiteral("参数错误"));
    if (const auto p = nameProblem(body["name"]))
        return refuse(*p);
    for (const char *k : {"attr_list", "photo_list", "extra_photo_list", "spec_data_list", "color_list", "size_list",
                          "std_color_list", "std_size_list", "sku_image_list"})
        if (!body[k].is_array())
            return refuse(QStringLiteral("参数错误"));
    for (const char *k : {"unit_id", "class_id", "class_par_id"})
        if (!isIdOrNull(body[k]))
            return refuse(QStringLiteral("参数错误"));
    if (body["color_list"].size() + body["std_color_list"].size() > 100 ||
        body["size_list"].size() + body["std_size_list"].size() > 100)
        return refuse(QStringLiteral("颜色或尺码太多"));
    if (body["attr_list"].size() > 500)
        return refuse(QStringLiteral("辅助属性太多"));
    if (body["stock_warn"] == true) {
        if (!body["upper_limit"].is_number_integer() || !body["lower_limit"].is_number_integer())
            return refuse(QStringLiteral("参数错误"));
    } else if (!body["upper_limit"].is_null() || !body["lower_limit"].is_null()) {
        return refuse(QStringLiteral("参数错误"));
    }
    const auto prices = priceRows(body["price_list"]);
    const auto stock = stockRows(body["ini_stock"]);
    if (!prices || !stock || body["spec_data_list"].empty())
        return refuse(QStringLiteral("参数错误"));
    const bool edit = req.method == QLatin1String("PUT");
    const Json id = body["id"];
    if (edit != !id.is_null())
        return refuse(QStringLiteral("参数错误"));
    std::optional<Json> old = edit ? s.store().find(kGoodsInfoStore, Store::text(id)) : std::nullopt;
    if (edit && !old)
        return refuse(QStringLiteral("货品不存在"));
    Json row = old.value_or(Json::object());
    if (edit)
        row["id"] = id;
    for (const char *k : {"name", "code", "unit_id", "class_id", "class_par_id", "barcode", "photo", "comment",
                          "description", "photo_list", "extra_photo_list", "status", "batch_state", "exp_state",
                          "sn_state", "exp_days", "warn_days", "stock_warn", "upper_limit", "lower_limit", "moq",
                          "video", "video_thumbnail", "type"})
        row[k] = body[k];
    row["def_price"] = body["price"].is_number() ? body["price"] : Json(0);
    row["on_shelves"] = body["shelves"];
    row["price"] = *prices;
    Json specs = Json::array();
    for (const Json &sp : body["spec_data_list"])
        specs.push_back(Json{{"id", sp.value("id", Json())}, {"name", sp.value("name", Json(""))},
                             {"unit_rate", sp.value("unit_rate", Json(1))}});
    row["spec"] = specs;
    if (!body["ini_stock"].is_null())
        row["ini_stock"] = *stock;
    Json attrs = Json::array();
    for (const Json &a : body["attr_list"]) {
        // The type's name as sent, else as stored.
        Json typeName = a.value("type_name", Json());
        if (typeName.is_null() && old)
            for (const Json &was : old->value("attr", Json::array()))
                if (was.value("type_id", Json()) == a.value("type_id", Json()))
                    typeName = was.value("type_name", Json());
        Json entry = Json{{"type_id", a.value("type_id", Json())}};
        if (!typeName.is_null())
            entry["type_name"] = typeName;
        entry["attr_list"] = Json::array({Json{{"id", a.value("id", Json())}, {"name", a.value("name", Json(""))}}});
        attrs.push_back(entry);
    }
    row["attr"] = attrs;
    row = edit ? *s.store().update(kGoodsInfoStore, row) : s.store().create(kGoodsInfoStore, madeNow(row, s));
    const Json goodsId = row["id"];
    s.store().collection(kSkuImage).rows.removeIf(
        [&](const Json &r) { return Store::text(r.value("goods_id", Json())) == Store::text(goodsId); });
    for (Json img : body["sku_image_list"]) {
        img["goods_id"] = goodsId;
        s.store().create(kSkuImage, img);
    }
    if (!edit)
        listForBills(s, row);
    return Reply::envelope(0, QStringLiteral("保存成功"), savedRow(row));
}

Reply saveSimple(Server &s, const Json &body) {
    if (const auto p = nameProblem(body["name"]))
        return refuse(*p);
    if (!body["unit_id"].is_number_integer() || !isIdOrNull(body["class_id"]) || !body["price"].is_number())
        return refuse(QStringLiteral("参数错误"));
    const auto prices = priceRows(body["price_list"]);
    if (!prices)
        return refuse(QStringLiteral("参数错误"));
    Json row = Json::object();
    for (const char *k : {"name", "code", "unit_id", "class_id", "class_par_id", "barcode", "comment", "description",
                          "photo"})
        row[k] = body[k];
    row["def_price"] = body["price"];
    row["price"] = *prices;
    row["status"] = 1;
    row = s.store().create(kGoodsInfoStore, madeNow(row, s));
    return Reply::envelope(0, QStringLiteral("保存成功"), savedRow(row));
}

// A goods typed into a bill: its unit (with the specs chosen), colours and sizes.
const QStringList kBillNewGoodsKeys = {"name",       "code",     "unit_id",    "class_id",  "price",
                                       "batch_state", "exp_state", "exp_days",   "sn_state",  "photo_list",
                                       "color_list", "size_list", "comment",    "spec_data_list"};

Reply saveBillNewGoods(Server &s, const Json &body) {
    if (const auto p = nameProblem(body["name"]))
        return refuse(*p);
    if (!body["unit_id"].is_number_integer() || !isIdOrNull(body["class_id"]) || !body["price"].is_number() ||
        !body["exp_days"].is_number_integer())
        return refuse(QStringLiteral("参数错误"));
    for (const char *k : {"batch_state", "exp_state", "sn_state"})
        if (!body[k].is_boolean())
            return refuse(QStringLiteral("参数错误"));
    for (const char *k : {"photo_list", "color_list", "size_list", "spec_data_list"})
        if (!body[k].is_array())
            return refuse(QStringLiteral("参数错误"));
    for (const char *k : {"color_list", "size_list"})
        for (const Json &id : body[k])
            if (!id.is_number_integer())
                return refuse(QStringLiteral("参数错误"));
    if (body["spec_data_list"].empty())
        return refuse(QStringLiteral("参数错误"));
    Json specs = Json::array();
    for (const Json &sp : body["spec_data_list"]) {
        if (!sp.is_object() || !sp.value("id", Json()).is_number_integer())
            return refuse(QStringLiteral("参数错误"));
        specs.push_back(Json{{"id", sp["id"]}, {"name", sp.value("name", Json(""))},
                             {"unit_rate", sp.value("unit_rate", Json(1))}});
    }
    Json row = Json::object();
    for (const char *k : {"name", "code", "unit_id", "class_id", "comment", "batch_state", "exp_state", "sn_state",
                          "exp_days", "photo_list", "color_list", "size_list"})
        row[k] = body[k];
    row["def_price"] = body["price"];
    row["spec"] = specs;
    row["status"] = 1;
    row = s.store().create(kGoodsInfoStore, madeNow(row, s));
    listForBills(s, row);
    return Reply::envelope(0, QStringLiteral("保存成功"), savedRow(row));
}

Reply saveGoods(const Request &req, Server &s) {
    const Json body = req.json();
    if (req.method == QLatin1String("POST") && keysOf(body) == kSimpleKeys)
        return saveSimple(s, body);
    if (req.method == QLatin1String("POST") && keysOf(body) == kBillNewGoodsKeys)
        return saveBillNewGoods(s, body);
    return saveFull(req, s, body);
}

Reply getGoods(const Request &req, Server &s) {
    const auto id = queryInt(req, "id");
    if (!id)
        return refuse(QStringLiteral("参数错误"));
    const auto row = s.store().find(kGoodsInfoStore, QString::number(*id));
    const auto listed = s.store().find(QStringLiteral("goods"), QString::number(*id));
    if (row) {
        // The record tells the goods' stock as of now, the figure its list row shows.
        Json record = *row;
        if (listed)
            for (const char *k : {"stock_qty", "stock_dual_qty", "stock_order_qty"})
                if (listed->contains(k))
                    record[k] = (*listed)[k];
        return ok(Json::array({record}));
    }
    // A goods seeded only as a list row answers with what the list row knows.
    Json data = Json::array();
    if (listed) {
        Json info = Json::object();
        for (const char *k : {"id", "name", "code", "barcode", "class_id", "def_price", "status"})
            if (listed->contains(k))
                info[k] = (*listed)[k];
        data.push_back(info);
    }
    return ok(data);
}

Reply goodsDuplicateCheck(const Request &req, Server &s) {
    const QString id = req.queryValue(QStringLiteral("id")).value_or(QString());
    struct Field {
        const char *key;
        const char *label;
    };
    for (const Field f : {Field{"name", "货品名称"}, Field{"code", "货品编号"}, Field{"barcode", "条码"}}) {
        const QString typed = req.queryValue(QString::fromLatin1(f.key)).value_or(QString()).trimmed();
        if (typed.isEmpty())
            continue;
        for (const Json &row : s.store().collection(kGoodsInfoStore).rows) {
            if (!id.isEmpty() && id != QLatin1String("null") && Store::text(row.value("id", Json())) == id)
                continue;
            if (textOf(row.value(f.key, Json(""))).trimmed() == typed)
                return ok(Json{{"type", f.label}, {"name", row.value("name", Json(""))}});
        }
    }
    return ok(Json::object());
}

Reply skuImages(const Request &req, Server &s) {
    const auto id = queryInt(req, "goods_id");
    if (!id)
        return refuse(QStringLiteral("参数错误"));
    Json data = Json::array();
    for (const Json &r : s.store().collection(kSkuImage).rows)
        if (Store::text(r.value("goods_id", Json())) == QString::number(*id))
            data.push_back(r);
    return ok(data);
}

// The stored goods the body names, or none.
std::optional<Json> goodsOf(Server &s, const Json &body) {
    const Json id = body.is_object() ? body.value("goods_id", Json()) : Json();
    if (!id.is_number_integer())
        return std::nullopt;
    return s.store().find(kGoodsInfoStore, Store::text(id));
}

Reply updateSpec(const Request &req, Server &s) {
    const Json body = req.json();
    auto row = goodsOf(s, body);
    if (!row)
        return refuse(QStringLiteral("货品不存在"));
    const auto rate = goodsNumberOf(body.value("unit_rate", Json()));
    const QString name = textOf(body.value("spec_name", Json())).trimmed();
    if (!rate || *rate <= 0 || name.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    bool found = false;
    for (Json &sp : (*row)["spec"])
        if (Store::text(sp.value("id", Json())) == Store::text(body.value("spec_id", Json()))) {
            sp["name"] = name.toStdString();
            sp["unit_rate"] = *rate;
            found = true;
        }
    if (!found)
        return refuse(QStringLiteral("规格不存在"));
    s.store().update(kGoodsInfoStore, *row);
    return ok();
}

Reply appendSku(const Request &req, Server &s) {
    const Json body = req.json();
    auto row = goodsOf(s, body);
    if (!row)
        return refuse(QStringLiteral("货品不存在"));
    if (!body.value("sku_id", Json()).is_number_integer() || textOf(body.value("sku_name", Json())).isEmpty())
        return refuse(QStringLiteral("参数错误"));
    Json &specs = (*row)["spec"];
    if (!specs.is_array())
        specs = Json::array();
    specs.push_back(Json{{"id", body["sku_id"]}, {"name", body["sku_name"]},
                         {"unit_rate", body.value("unit_rate", Json(1))}});
    s.store().update(kGoodsInfoStore, *row);
    return ok();
}

Reply levelPrice(const Request &req, Server &s) {
    const Json body = req.json();
    auto row = goodsOf(s, body);
    if (!row)
        return refuse(QStringLiteral("货品不存在"));
    if (!body.value("spec_id", Json()).is_number_integer() || !body.value("level_id", Json()).is_number_integer() ||
        !body.value("price", Json()).is_number())
        return refuse(QStringLiteral("参数错误"));
    Json &prices = (*row)["price"];
    if (!prices.is_array())
        prices = Json::array();
    bool found = false;
    for (Json &p : prices)
        if (p.value("spec_id", Json()) == body["spec_id"] && p.value("price_level_id", Json()) == body["level_id"]) {
            p["price"] = body["price"];
            found = true;
        }
    if (!found)
        prices.push_back(Json{{"price", body["price"]}, {"price_level_id", body["level_id"]},
                              {"spec_id", body["spec_id"]}});
    s.store().update(kGoodsInfoStore, *row);
    return ok();
}

Reply comboDetail(const Request &req, Server &s) {
    const auto id = queryInt(req, "combo_id");
    if (!id)
        return refuse(QStringLiteral("参数错误"));
    Json data = Json::array();
    for (Json r : s.store().collection(kCombo).rows)
        if (Store::text(r.value("combo_id", Json())) == QString::number(*id)) {
            r.erase("combo_id");
            data.push_back(r);
        }
    return ok(data);
}
} // namespace

void installGoodsRoutes(Server &server) {
    if (server.property("standinGoodsRoutes").toBool())
        return;
    server.setProperty("standinGoodsRoutes", true);
    installCatalogueRoutes(server); // units and their specs
    const QString info = QStringLiteral("base/goods/info");
    server.addHandler(QStringLiteral("GET"), info, getGoods);
    server.addHandler(QStringLiteral("POST"), info, saveGoods);
    server.addHandler(QStringLiteral("PUT"), info, saveGoods);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/goods/duplicate_check"), goodsDuplicateCheck);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/goods/sku/image"), skuImages);
    server.addHandler(QStringLiteral("PUT"), QStringLiteral("base/goods/spec"), updateSpec);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/goods/append_sku"), appendSku);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/goods/level/price"), levelPrice);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/goods/combo/detail"), comboDetail);
}

} // namespace standin
