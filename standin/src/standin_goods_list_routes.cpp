#include "standin_goods_list_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace standin {

namespace {
const QString kGoodsListStore = QStringLiteral("goods");

double goodsListReal(const Json &v) {
    if (v.is_number())
        return v.get<double>();
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>()).toDouble();
    return 0;
}

qint64 idOf(const Json &row) { return toInt(row.value("id", Json())).value_or(-1); }

std::optional<QString> text(const Request &req, const char *key) { return req.queryValue(QString::fromLatin1(key)); }

bool flag(const Request &req, const char *key) { return text(req, key) == QStringLiteral("true"); }

QSet<qint64> idSet(const QString &joined) {
    QSet<qint64> ids;
    for (const QString &part : joined.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool okay = false;
        const qint64 n = part.trimmed().toLongLong(&okay);
        if (okay)
            ids.insert(n);
    }
    return ids;
}

std::optional<double> goodsListLevelPrice(const Json &goods, qint64 level) {
    for (const Json &p : goods.value("price", Json::array()))
        if (toInt(p.value("price_id", Json())) == level)
            return goodsListReal(p.value("price", Json()));
    return std::nullopt;
}

// The conditions of a goods query; an error text when one cannot be read.
struct GoodsQuery {
    QString error;
    std::function<bool(const Json &)> match;
};

GoodsQuery readQuery(const Request &req) {
    GoodsQuery out;
    const auto q = text(req, "q");
    const auto classId = queryInt(req, "class_id");
    const auto status = queryInt(req, "status");
    const auto shelves = queryInt(req, "on_shelves");
    const auto type = queryInt(req, "type");
    std::optional<double> minStock, maxStock;
    for (const auto &[key, target] : {std::pair{"min_stock", &minStock}, std::pair{"max_stock", &maxStock}}) {
        if (const auto v = text(req, key)) {
            bool okay = false;
            *target = v->toDouble(&okay);
            if (!okay) {
                out.error = QStringLiteral("库存范围必须是数字");
                return out;
            }
        }
    }
    QList<std::tuple<qint64, std::optional<double>, std::optional<double>>> prices;
    if (const auto list = text(req, "price_list")) {
        if (!flag(req, "get_price")) {
            out.error = QStringLiteral("价格筛选需要get_price");
            return out;
        }
        const Json map = Json::parse(list->toStdString(), nullptr, false);
        if (!map.is_object()) {
            out.error = QStringLiteral("price_list格式错误");
            return out;
        }
        for (const auto &[level, range] : map.items()) {
            bool okay = false;
            const qint64 id = QString::fromStdString(level).toLongLong(&okay);
            if (!okay || !range.is_object()) {
                out.error = QStringLiteral("price_list格式错误");
                return out;
            }
            const auto bound = [&range](const char *k) -> std::optional<double> {
                const QString t = QString::fromStdString(range.value(k, std::string()));
                bool good = false;
                const double d = t.toDouble(&good);
                return good ? std::optional<double>(d) : std::nullopt;
            };
            prices.append({id, bound("min"), bound("max")});
        }
    }
    QList<QSet<qint64>> attrGroups;
    if (const auto dict = text(req, "attr_dict")) {
        const Json map = Json::parse(dict->toStdString(), nullptr, false);
        if (!map.is_object()) {
            out.error = QStringLiteral("attr_dict格式错误");
            return out;
        }
        for (const auto &[typeId, ids] : map.items()) {
            if (!ids.is_array()) {
                out.error = QStringLiteral("attr_dict格式错误");
                return out;
            }
            QSet<qint64> group;
            for (const Json &id : ids)
                if (const auto n = toInt(id))
                    group.insert(*n);
            attrGroups.append(group);
        }
    }
    const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    std::optional<QDateTime> minDate, maxDate;
    for (const auto &[key, target] : {std::pair{"min_date", &minDate}, std::pair{"max_date", &maxDate}}) {
        if (const auto v = text(req, key)) {
            const QDateTime d = QDateTime::fromString(*v, fmt);
            if (!d.isValid()) {
                out.error = QStringLiteral("日期格式错误");
                return out;
            }
            *target = d;
        }
    }
    out.match = [=](const Json &g) {
        if (q && !q->isEmpty()) {
            bool hit = false;
            for (const char *k : {"name", "code", "barcode"})
                hit = hit || QString::fromStdString(g.value(k, std::string())).contains(*q);
            if (!hit)
                return false;
        }
        if (classId && toInt(g.value("class_id", Json())) != classId)
            return false;
        if (status && toInt(g.value("status", Json())).value_or(1) != *status)
            return false;
        if (shelves && qint64(g.value("on_shelves", false)) != *shelves)
            return false;
        if (type && toInt(g.value("type", Json())).value_or(0) != *type)
            return false;
        const double stock = goodsListReal(g.value("stock_qty", Json(0)));
        if ((minStock && stock < *minStock) || (maxStock && stock > *maxStock))
            return false;
        for (const auto &[level, lo, hi] : prices) {
            const auto p = goodsListLevelPrice(g, level);
            if (!p || (lo && *p < *lo) || (hi && *p > *hi))
                return false;
        }
        for (const QSet<qint64> &group : attrGroups) {
            bool hit = false;
            for (const Json &a : g.value("attr_list", Json::array()))
                hit = hit || group.contains(toInt(a.value("id", Json())).value_or(-1));
            if (!hit)
                return false;
        }
        const QDateTime created = QDateTime::fromString(QString::fromStdString(g.value("create_time", std::string())), fmt);
        if ((minDate && created < *minDate) || (maxDate && created > *maxDate))
            return false;
        return true;
    };
    return out;
}

QList<Json> matching(Server &s, const GoodsQuery &query) {
    QList<Json> out;
    for (const Json &g : rows(s, kGoodsListStore))
        if (query.match(g))
            out.append(g);
    return out;
}

// What a row carries with the list's switches.
Json shaped(const Json &g, const Request &req) {
    Json row = g;
    row.erase("sku_list");
    row.erase("spec_prices");
    row.erase("no_power");
    if (!flag(req, "get_price"))
        row.erase("price");
    if (!flag(req, "show_attr"))
        row.erase("attr_list");
    if (!flag(req, "show_stock"))
        row.erase("whse_list");
    if (!flag(req, "show_class"))
        row.erase("class_name");
    return row;
}

Reply listGoods(const Request &req, Server &s) {
    const auto page = paging(req);
    if (!page)
        return refused(QStringLiteral("分页参数错误"));
    const auto asc = text(req, "asc");
    const auto desc = text(req, "desc");
    if (asc.has_value() == desc.has_value())
        return refused(QStringLiteral("排序参数错误：asc与desc须且仅须传一个"));
    const QString field = asc ? *asc : *desc;
    static const QStringList fields = {"create_time", "stock_qty", "def_price", "name", "code", "id"};
    if (!fields.contains(field))
        return refused(QStringLiteral("不支持的排序字段：") + field);
    const GoodsQuery query = readQuery(req);
    if (!query.error.isEmpty())
        return refused(query.error);
    QList<Json> found = matching(s, query);
    const std::string key = field.toStdString();
    std::stable_sort(found.begin(), found.end(), [&key, ascending = asc.has_value()](const Json &a, const Json &b) {
        const Json &x = a.value(key, Json());
        const Json &y = b.value(key, Json());
        const bool less = (x.is_number() && y.is_number()) ? x.get<double>() < y.get<double>() : Store::text(x) < Store::text(y);
        const bool more = (x.is_number() && y.is_number()) ? y.get<double>() < x.get<double>() : Store::text(y) < Store::text(x);
        return ascending ? less : more;
    });
    QList<Json> shown;
    for (const Json &g : found) {
        const Json row = shaped(g, req);
        const Json skus = g.value("sku_list", Json::array());
        if (!flag(req, "expand_sku") || skus.empty()) {
            shown.append(row);
            continue;
        }
        for (const Json &sku : skus) {
            Json one = row;
            for (const auto &[k, v] : sku.items())
                one[k] = v;
            shown.append(one);
        }
    }
    Json data = Json::array();
    const qint64 from = (page->first - 1) * page->second;
    for (qint64 i = from; i < shown.size() && i < from + page->second; ++i)
        data.push_back(shown[qsizetype(i)]);
    return ok(data);
}

Reply countGoods(const Request &req, Server &s) {
    const GoodsQuery query = readQuery(req);
    if (!query.error.isEmpty())
        return refused(query.error);
    return ok(Json{{"count", matching(s, query).size()}});
}

Reply deleteGoods(const Request &req, Server &s) {
    const Json body = req.json();
    if (!body.is_object() || !body.contains("id_list") || !body["id_list"].is_array() || !body.contains("force_delete") ||
        !body["force_delete"].is_boolean())
        return refused(QStringLiteral("参数错误"));
    QSet<qint64> ids;
    for (const Json &id : body["id_list"])
        if (const auto n = toInt(id))
            ids.insert(*n);
    if (ids.isEmpty())
        return refused(QStringLiteral("请选择要删除的货品"));
    const bool force = body["force_delete"].get<bool>();
    const Json *posted = nullptr;
    const Json *draft = nullptr;
    QStringList usedIds;
    for (const Json &b : rows(s, QStringLiteral("goods_bill"))) {
        const qint64 goods = toInt(b.value("goods_id", Json())).value_or(-1);
        if (!ids.contains(goods))
            continue;
        if (b.value("draft", false)) {
            draft = draft ? draft : &b;
        } else {
            posted = posted ? posted : &b;
            if (!usedIds.contains(QString::number(goods)))
                usedIds << QString::number(goods);
        }
    }
    const auto billData = [](const Json &b, const QString &msg) {
        return Json{{"bill_id", b.value("bill_id", Json())}, {"type_id", b.value("type_id", Json())},
                    {"msg", msg.toStdString()}, {"code", b.value("code", Json(""))}};
    };
    if (posted) {
        const QString code = QString::fromStdString(posted->value("code", std::string()));
        Json data = billData(*posted, QStringLiteral("货品已被单据┋%1┋使用，不能删除，可以停用").arg(code));
        data["ids"] = usedIds.join(QLatin1Char(',')).toStdString();
        return refused(QStringLiteral("货品已被单据使用"), -1, data);
    }
    if (draft && !force) {
        const QString code = QString::fromStdString(draft->value("code", std::string()));
        return refused(QStringLiteral("货品已被草稿使用"), -2,
                       billData(*draft, QStringLiteral("货品已被草稿单据┋%1┋使用，删除后草稿中的货品将被移除").arg(code)));
    }
    QList<QString> keys;
    for (qint64 id : ids)
        keys << QString::number(id);
    s.store().remove(kGoodsListStore, keys);
    return Reply::envelope(0, QStringLiteral("删除成功"));
}

Reply goodsStatus(const Request &req, Server &s) {
    const auto list = text(req, "id_list");
    const auto status = queryInt(req, "status");
    if (!list || list->isEmpty() || !status || (*status != 0 && *status != 1))
        return refused(QStringLiteral("参数错误"));
    const QSet<qint64> ids = idSet(*list);
    for (Json &g : rows(s, kGoodsListStore))
        if (ids.contains(idOf(g)))
            g["status"] = *status;
    return ok();
}

Reply batchEditMall(const Request &req, Server &s) {
    const Json body = req.json();
    if (!body.is_object() || !body.value("edit_all", Json()).is_boolean() || !body.value("id_list", Json()).is_array() ||
        !body.value("dst_shelves", Json()).is_boolean())
        return refused(QStringLiteral("参数错误"));
    Json query = Json::object();
    for (const auto &[k, v] : req.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            query[k.toStdString()] = v.toStdString();
    rows(s, QStringLiteral("batch_edit_mall")).append(Json{{"query", query}, {"body", body}});
    QSet<qint64> ids;
    for (const Json &id : body["id_list"])
        if (const auto n = toInt(id))
            ids.insert(*n);
    const bool all = body["edit_all"].get<bool>();
    const GoodsQuery cond = readQuery(req);
    if (!cond.error.isEmpty())
        return refused(cond.error);
    const QString now = QDateTime::fromMSecsSinceEpoch(s.now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (Json &g : rows(s, kGoodsListStore)) {
        if (!(all ? cond.match(g) : ids.contains(idOf(g))))
            continue;
        g["on_shelves"] = body["dst_shelves"];
        g["shelves_time"] = now.toStdString();
        if (body.contains("dst_moq"))
            g["moq"] = body["dst_moq"];
        if (body.contains("shelves_tp"))
            g["shelves_tp"] = body["shelves_tp"];
    }
    return ok();
}

Reply power(const Request &req, Server &s) {
    const auto list = text(req, "id_list");
    if (!list || list->isEmpty())
        return refused(QStringLiteral("参数错误"));
    const QSet<qint64> ids = idSet(*list);
    Json data = Json::array();
    for (const Json &g : rows(s, kGoodsListStore))
        if (ids.contains(idOf(g)) && !g.value("no_power", false))
            data.push_back(idOf(g));
    return ok(data);
}

Reply barcode(const Request &req, Server &s) {
    const auto code = text(req, "barcode");
    if (!code || code->isEmpty() || !text(req, "open_sn") || !text(req, "open_batch"))
        return refused(QStringLiteral("参数错误"));
    if (code->size() > 100)
        return refused(QStringLiteral("条码太长"));
    for (const Json &g : rows(s, kGoodsListStore))
        if (QString::fromStdString(g.value("barcode", std::string())) == *code)
            return ok(Json{{"id", idOf(g)}});
    return ok(Json());
}

Reply codeName(const Request &req, Server &s) {
    const auto code = text(req, "code");
    const auto name = text(req, "name");
    if (!code || !name || !text(req, "whse_id"))
        return refused(QStringLiteral("参数错误"));
    for (const Json &g : rows(s, kGoodsListStore)) {
        const bool byCode = !code->isEmpty() && QString::fromStdString(g.value("code", std::string())) == *code;
        const bool byName = !name->isEmpty() && QString::fromStdString(g.value("name", std::string())) == *name;
        if (byCode || byName)
            return ok(Json{{"id", idOf(g)}, {"code", g.value("code", Json(""))}, {"name", g.value("name", Json(""))}});
    }
    return ok(Json());
}

// Pinning marks the goods in the bill goods list, which "bill/goods/top" lists.
Reply goodsPin(const Request &req, Server &s, bool top, const Json &answer) {
    const auto id = queryInt(req, "id");
    if (!id)
        return refused(QStringLiteral("货品不存在"));
    const QString key = QString::number(*id);
    bool known = s.store().find(kGoodsListStore, key).has_value();
    for (Json &record : s.store().collection(QStringLiteral("bill_goods")).rows)
        if (record.contains("id") && record["id"].is_number_integer() && record["id"].get<qint64>() == *id) {
            record["top"] = top;
            known = true;
        }
    if (!known)
        return refused(QStringLiteral("货品不存在"));
    return ok(answer);
}

// The goods ids of a "goods_id_list" query.
std::optional<QSet<qint64>> goodsIdList(const Request &req) {
    const auto list = text(req, "goods_id_list");
    if (!list || list->isEmpty())
        return std::nullopt;
    return idSet(*list);
}

Reply billAttrList(const Request &req, Server &s) {
    const auto ids = goodsIdList(req);
    if (!ids)
        return refused(QStringLiteral("参数错误"));
    Json data = Json::array();
    for (const Json &g : rows(s, kGoodsListStore))
        if (ids->contains(idOf(g)))
            for (const Json &a : g.value("attr_list", Json::array()))
                data.push_back({{"goods_id", idOf(g)}, {"id", a.value("id", Json())}, {"name", a.value("name", Json(""))},
                                {"type_id", a.value("type_id", Json())}});
    return ok(data);
}

Reply billPrice(const Request &req, Server &s) {
    const auto ids = goodsIdList(req);
    if (!ids)
        return refused(QStringLiteral("参数错误"));
    Json data = Json::array();
    for (const Json &g : rows(s, kGoodsListStore)) {
        if (!ids->contains(idOf(g)))
            continue;
        // A goods the bills offer has its prices by spec; a plain list row by level only.
        if (g.contains("spec_prices")) {
            for (const Json &p : g["spec_prices"])
                data.push_back(p);
            continue;
        }
        for (const Json &p : g.value("price", Json::array()))
            data.push_back({{"goods_id", idOf(g)}, {"price", p.value("price", Json(0))},
                            {"price_level_id", p.value("price_id", Json())}, {"spec_id", g.value("spec_id", Json())}});
    }
    return ok(data);
}

Reply shelvesGoods(const Request &req, Server &s) {
    if (auto scripted = takeScriptedAnswer(s, req.method, req.path))
        return *scripted;
    const Json body = req.json();
    if (!body.is_object() || !body.value("moq", Json()).is_number() || !body.value("tp_list", Json()).is_string() ||
        !body.value("goods_id_list", Json()).is_array())
        return refused(QStringLiteral("参数错误"));
    QSet<qint64> ids;
    for (const Json &id : body["goods_id_list"])
        if (const auto n = toInt(id))
            ids.insert(*n);
    int stopped = 0;
    for (Json &g : rows(s, kGoodsListStore)) {
        if (!ids.contains(idOf(g)))
            continue;
        if (toInt(g.value("status", Json(1))).value_or(1) == 0) {
            ++stopped;
            continue;
        }
        g["on_shelves"] = true;
        g["moq"] = body["moq"];
        g["shelves_tp"] = body["tp_list"];
    }
    // Stopped goods stay off the shelves: a positive code, not a success.
    if (stopped > 0)
        return Reply::envelope(1, QStringLiteral("%1款停用货品未上架").arg(stopped));
    return ok();
}

Reply comboList(const Request &req, Server &s) {
    const auto page = paging(req);
    if (!page)
        return refused(QStringLiteral("分页参数错误"));
    const auto q = text(req, "q");
    // "status" when sent: 1 enabled kits, 0 disabled ones.
    const auto status = text(req, "status");
    if (status && *status != QLatin1String("0") && *status != QLatin1String("1"))
        return refused(QStringLiteral("参数错误"));
    Json data = Json::array();
    qint64 skipped = 0;
    for (const Json &c : rows(s, QStringLiteral("goods_combo"))) {
        if (q && !QString::fromStdString(c.value("name", std::string())).contains(*q))
            continue;
        if (status && Store::text(c.value("status", Json(0))) != *status)
            continue;
        if (skipped++ < (page->first - 1) * page->second)
            continue;
        if (qint64(data.size()) < page->second)
            data.push_back(c);
    }
    return ok(data);
}

// The combo editor's save: the record's keys and each line's keys in the editor's order; a
// new combo (id null) gets an id, a stored one is replaced with its lines.
Reply comboInfo(const Request &req, Server &s) {
    if (auto scripted = takeScriptedAnswer(s, req.method, req.path))
        return *scripted;
    const Json body = req.json();
    static const std::vector<std::string> keys = {"id", "name", "code", "comment", "status", "photo", "detail"};
    static const std::vector<std::string> lineKeys = {"code", "color_id", "color_name", "id", "name", "qty",
                                                      "size_id", "size_name", "spec_id", "spec_name", "unit_rate", "type"};
    const auto inOrder = [](const Json &o, const std::vector<std::string> &want) {
        if (!o.is_object() || o.size() != want.size())
            return false;
        size_t i = 0;
        for (const auto &[k, v] : o.items())
            if (k != want[i++])
                return false;
        return true;
    };
    if (!inOrder(body, keys) || !(body["id"].is_null() || body["id"].is_number_integer()) || !body["name"].is_string() ||
        !body["code"].is_string() || !body["comment"].is_string() || !body["photo"].is_string() ||
        !body["detail"].is_array() || !(body["status"] == 0 || body["status"] == 1))
        return refused(QStringLiteral("参数错误"));
    if (QString::fromStdString(body["name"].get<std::string>()).trimmed().isEmpty())
        return refused(QStringLiteral("套件名称不能为空"));
    const Json &detail = body["detail"];
    if (detail.empty() || detail.size() > 50)
        return refused(QStringLiteral("套件明细数量错误"));
    double qty = 0;
    QStringList names;
    for (const Json &line : detail) {
        if (!inOrder(line, lineKeys) || !line["id"].is_number_integer() || !line["qty"].is_number() ||
            !line["unit_rate"].is_number())
            return refused(QStringLiteral("套件明细参数错误"));
        qty += line["qty"].get<double>() * line["unit_rate"].get<double>();
        names << QString::fromStdString(line.value("name", std::string()));
    }
    Collection &combos = s.store().collection(QStringLiteral("goods_combo"));
    const std::optional<qint64> id = body["id"].is_null() ? std::nullopt : toInt(body["id"]);
    const QString code = QString::fromStdString(body["code"].get<std::string>());
    for (const Json &c : combos.rows)
        if (!code.isEmpty() && Store::text(c.value("code", Json(""))) == code && toInt(c.value("id", Json())) != id)
            return refused(QStringLiteral("套件编号已存在"));
    Json row = Json::object();
    if (id) {
        const auto old = std::find_if(combos.rows.begin(), combos.rows.end(),
                                      [&id](const Json &c) { return toInt(c.value("id", Json())) == id; });
        if (old == combos.rows.end())
            return refused(QStringLiteral("套件不存在"));
        row = *old;
        combos.rows.erase(old);
    } else {
        qint64 next = 1;
        for (const Json &c : combos.rows)
            next = std::max(next, toInt(c.value("id", Json())).value_or(0) + 1);
        row["id"] = next;
        row["create_time"] = QDateTime::fromMSecsSinceEpoch(s.now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    }
    for (const char *k : {"name", "code", "comment", "status", "photo"})
        row[k] = body[k];
    row["qty"] = qty;
    const qint64 comboId = row["id"].get<qint64>();
    // The list shows the member names and count; the saved record is answered without them.
    Json listed = row;
    listed["combo_names"] = names.join(QLatin1Char(',')).toStdString();
    listed["combo_count"] = detail.size();
    combos.rows.append(listed);
    QList<Json> &lines = s.store().collection(QStringLiteral("goods_combo_detail")).rows;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [comboId](const Json &l) { return toInt(l.value("combo_id", Json())) == comboId; }),
                lines.end());
    for (const Json &line : detail) {
        Json stored = line;
        stored["combo_id"] = comboId;
        lines.append(stored);
    }
    return ok(Json::array({row}));
}

// ---- demo ----

void seedDemo(Server &s) {
    if (!rows(s, kGoodsListStore).isEmpty())
        return;
    const QList<std::pair<qint64, QString>> classes = {{3, QStringLiteral("T恤")}, {4, QStringLiteral("衬衫")},
                                                      {5, QStringLiteral("裤装")}, {7, QStringLiteral("运动鞋")}};
    const QList<std::tuple<qint64, QString, qint64>> attrs = {
        {1, QStringLiteral("春季"), 1}, {2, QStringLiteral("夏季"), 1}, {3, QStringLiteral("纯棉"), 2}};
    QList<Json> goods;
    for (int i = 1; i <= 300; ++i) {
        const auto &[classId, className] = classes[i % classes.size()];
        const auto &[attrId, attrName, typeId] = attrs[i % attrs.size()];
        const double retail = 29 + (i * 7) % 200;
        Json g = Json::object();
        g["id"] = 10000 + i;
        g["name"] = (className + QStringLiteral("款%1").arg(i, 3, 10, QLatin1Char('0'))).toStdString();
        g["code"] = QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')).toStdString();
        g["barcode"] = QStringLiteral("69%1").arg(100000000 + i * 37, 11, 10, QLatin1Char('0')).toStdString();
        g["photo"] = "";
        g["class_id"] = classId;
        g["class_name"] = className.toStdString();
        g["unit_name"] = "件";
        g["def_price"] = retail;
        g["stock_qty"] = (i * 13) % 150;
        g["status"] = i % 17 == 0 ? 0 : 1;
        g["on_shelves"] = i % 3 == 0;
        g["moq"] = 1.0;
        g["create_time"] = QDateTime(QDate(2026, 1, 1).addDays(i % 330), QTime(9, 0))
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                               .toStdString();
        g["type"] = 0;
        g["price"] = Json::array({{{"price", retail}, {"price_id", 1}, {"price_name", "零售价"}},
                                  {{"price", retail * 0.8}, {"price_id", 2}, {"price_name", "批发价"}}});
        g["attr_list"] = Json::array({{{"id", attrId}, {"name", attrName.toStdString()}, {"type_id", typeId}}});
        g["whse_list"] = Json::array({{{"qty", (i * 13) % 150}, {"whse_id", 1}, {"whse_name", "总仓"}}});
        goods.append(g);
    }
    // Service goods (type 1) for the service list; the shop lists them too.
    const QStringList services = {QStringLiteral("上门安装"), QStringLiteral("维修服务"), QStringLiteral("送货费")};
    for (int i = 0; i < services.size(); ++i) {
        Json g = Json::object();
        g["id"] = 20001 + i;
        g["name"] = services[i].toStdString();
        g["code"] = QStringLiteral("FW%1").arg(i + 1, 3, 10, QLatin1Char('0')).toStdString();
        g["photo"] = "";
        g["class_id"] = 9;
        g["class_name"] = "服务";
        g["unit_name"] = "次";
        g["def_price"] = 50.0 * (i + 1);
        g["status"] = 1;
        g["on_shelves"] = false;
        g["comment"] = "";
        g["create_time"] = "2026-03-01 10:00:00";
        g["type"] = 1;
        goods.append(g);
    }
    s.store().seed(kGoodsListStore, goods);
    if (rows(s, QStringLiteral("goods_combo")).isEmpty())
        s.store().seed(QStringLiteral("goods_combo"),
                       {Json{{"id", 3}, {"code", "ZH-01"}, {"name", "夏日礼盒"}, {"photo", ""}, {"status", 1},
                             {"comment", ""}, {"create_time", "2026-05-01 09:00:00"}, {"combo_names", "T恤,矿泉水"},
                             {"combo_count", 2}, {"qty", 3.0}}});
}
} // namespace

void installGoodsListRoutes(Server &server) {
    if (server.property("standinGoodsListRoutes").toBool())
        return;
    server.setProperty("standinGoodsListRoutes", true);
    const auto add = [&server](const char *method, const char *path, Handler h) {
        server.addHandler(QString::fromLatin1(method), QString::fromLatin1(path), std::move(h));
    };
    add("GET", "base/goods/list", listGoods);
    add("DELETE", "base/goods/list", deleteGoods);
    add("GET", "base/goods/count", countGoods);
    add("PUT", "base/goods/status", goodsStatus);
    add("POST", "base/goods/batch_edit_mall", batchEditMall);
    add("GET", "base/goods/power", power);
    add("GET", "base/goods/barcode", barcode);
    add("GET", "base/goods/code_name", codeName);
    add("PUT", "base/goods/top", [](const Request &r, Server &s) { return goodsPin(r, s, true, Json()); });
    add("DELETE", "base/goods/remove_top", [](const Request &r, Server &s) { return goodsPin(r, s, false, Json(1)); });
    add("GET", "base/goods/combo/list", comboList);
    add("DELETE", "base/goods/combo/list", [](const Request &r, Server &s) {
        const Json body = r.json();
        const auto id = body.is_object() ? toInt(body.value("id", Json())) : std::nullopt;
        if (!id || s.store().remove(QStringLiteral("goods_combo"), {QString::number(*id)}) == 0)
            return refused(QStringLiteral("组合商品不存在"));
        return ok();
    });
    add("POST", "base/goods/combo/info", comboInfo);
    add("POST", "bill/goods/attr_list", billAttrList);
    add("POST", "bill/goods/price", billPrice);
    add("POST", "mall/shelves/goods", shelvesGoods);
    installGoodsShareRoutes(server);
    installGoodsBatchRoutes(server);
    if (server.config().demo)
        seedDemo(server);
}

} // namespace standin
