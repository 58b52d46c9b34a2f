#include "standin_base_data_routes.h"
#include "standin_query.h"

#include "standin_server.h"

#include <algorithm>

namespace standin {

namespace {
const QString kUnit = QStringLiteral("unit");
const QString kGoodsUnit = QStringLiteral("goods_unit");
const QString kGroup = QStringLiteral("sku_group");
const QString kSkuType = QStringLiteral("sku_type");
const QString kBillSku = QStringLiteral("bill_sku");
const QString kStdAttr = QStringLiteral("std_attr");
const QString kStdGroup = QStringLiteral("std_sku_group");
const QString kAttrType = QStringLiteral("attr_type");
const QString kAttr = QStringLiteral("attr");
const QString kGoodsAttr = QStringLiteral("goods_attr");
const QString kLevel = QStringLiteral("price_level");

std::optional<double> baseDataReal(const Json &v) {
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(v.get<std::string>()).toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// From the query, else from the body.
std::optional<qint64> argInt(const Request &req, const char *key) {
    if (auto q = queryInt(req, QString::fromLatin1(key)))
        return q;
    return intOf(member(req.json(), key));
}

qint64 newId(Server &s, const QString &name, const char *idKey = "id") {
    Collection &c = s.store().collection(name);
    qint64 next = c.nextId;
    for (const Json &r : c.rows)
        next = std::max(next, intOf(r.value(idKey, Json())).value_or(0) + 1);
    c.nextId = next + 1;
    return next;
}

// A new id for a part kept inside rows (specs of units, items of groups): past every one seen.
qint64 newPartId(Server &s, const QString &counter, const QString &store, const char *listKey) {
    Collection &c = s.store().collection(counter);
    qint64 next = c.nextId;
    for (const Json &r : s.store().collection(store).rows)
        for (const Json &part : r.value(listKey, Json::array()))
            next = std::max(next, intOf(part.value("id", Json())).value_or(0) + 1);
    c.nextId = next + 1;
    return next;
}

int indexOf(Server &s, const QString &name, qint64 id, const char *idKey = "id") {
    const QList<Json> &list = rows(s, name);
    for (int i = 0; i < list.size(); ++i)
        if (intOf(list[i].value(idKey, Json())) == id)
            return i;
    return -1;
}

Json baseDataPageOf(const Request &req, const QList<Json> &all) {
    const qint64 page = std::max<qint64>(1, queryInt(req, QStringLiteral("page")).value_or(1));
    const auto size = queryInt(req, QStringLiteral("page_size"));
    Json out = Json::array();
    if (!size || *size <= 0) {
        for (const Json &r : all)
            out.push_back(r);
        return out;
    }
    for (qint64 i = (page - 1) * *size; i < std::min<qint64>(all.size(), page * *size); ++i)
        out.push_back(all[int(i)]);
    return out;
}

// ---- units

Json unitOut(Json unit) {
    QStringList names;
    for (const Json &spec : unit.value("spec_list", Json::array()))
        names << textOf(spec.value("name", Json()));
    unit["spec_names"] = names.join(QLatin1Char(',')).toStdString();
    return unit;
}

qint64 goodsUsing(Server &s, const char *key, qint64 id, QStringList *names) {
    qint64 count = 0;
    for (const Json &g : rows(s, kGoodsUnit)) {
        if (intOf(g.value(key, Json())) == id) {
            ++count;
            if (names && names->size() < 5)
                *names << textOf(g.value("name", Json()));
        }
    }
    return count;
}

// The spec lines of a save, checked; the refusal when they break a unit's rules.
std::optional<Reply> badSpecs(const Json &lines, qint64 unitType) {
    if (!lines.is_array())
        return refuse(QStringLiteral("规格列表无效"));
    QStringList seen;
    int base = 0;
    for (const Json &line : lines) {
        const QString name = textOf(member(line, "name")).trimmed();
        if (name.isEmpty())
            return refuse(QStringLiteral("规格名称不能为空"));
        if (seen.contains(name))
            return refuse(QStringLiteral("规格名称重复：") + name);
        seen << name;
        if (baseDataReal(member(line, "rate")).value_or(0) == 1)
            ++base;
    }
    if (unitType == 3 && base != 1)
        return refuse(QStringLiteral("多包装单位必须有且只有一个换算率为1的规格"));
    return std::nullopt;
}

Json specsOf(Server &s, const Json &lines, const Json &old) {
    Json out = Json::array();
    int pos = 0;
    for (const Json &line : lines) {
        ++pos;
        std::optional<qint64> id = intOf(member(line, "id"));
        bool known = false;
        for (const Json &o : old.is_array() ? old : Json::array())
            known = known || (id && intOf(o.value("id", Json())) == id);
        if (!id || *id == 0 || !known)
            id = newPartId(s, QStringLiteral("unit_spec"), kUnit, "spec_list");
        out.push_back({{"id", *id},
                       {"name", textOf(member(line, "name")).trimmed().toStdString()},
                       {"unit_rate", baseDataReal(member(line, "rate")).value_or(1)},
                       {"sort_id", intOf(member(line, "sort_id")).value_or(pos)}});
    }
    return out;
}

Reply listUnits(const Request &req, Server &s) {
    QueryResult r = s.store().select(kUnit, req.query, {QStringLiteral("name"), QStringLiteral("spec_names")});
    Json data = Json::array();
    for (const Json &u : r.rows)
        data.push_back(unitOut(u));
    return ok(data);
}

Reply saveUnit(const Request &req, Server &s, bool create) {
    const Json body = req.json();
    const QString name = textOf(member(body, "base_unit_name")).trimmed();
    if (name.isEmpty())
        return refuse(QStringLiteral("必须输入单位名称"));
    const qint64 type = intOf(member(body, "unit_type")).value_or(0);
    if (type < 0 || type > 3)
        return refuse(QStringLiteral("单位类型无效"));
    const Json lines = member(body, "spec_list");
    if (auto bad = badSpecs(lines, type))
        return *bad;
    int at = -1;
    if (!create) {
        const auto id = intOf(member(body, "base_unit_id"));
        at = id ? indexOf(s, kUnit, *id) : -1;
        if (at < 0)
            return refuse(QStringLiteral("单位不存在"));
    }
    // Units are not told apart by name: a firm keeps "个" as a single unit and as the base of a
    // package unit, and the find-or-create search adds one for every new set of specs.
    Json unit = at >= 0 ? rows(s, kUnit)[at] : Json{{"id", newId(s, kUnit)}};
    unit["name"] = name.toStdString();
    unit["unit_type"] = type;
    unit["dual_name"] = textOf(member(body, "dual_name")).toStdString();
    unit["spec_list"] = specsOf(s, lines, unit.value("spec_list", Json::array()));
    unit["default_spec_id"] = unit["spec_list"].empty() ? Json() : unit["spec_list"][0]["id"];
    if (at >= 0)
        rows(s, kUnit)[at] = unit;
    else
        rows(s, kUnit).append(unit);
    return ok(Json::array({unitOut(unit)}), QStringLiteral("保存成功"));
}

Reply deleteUnits(const Request &req, Server &s) {
    const Json body = req.json();
    QList<qint64> ids;
    for (const Json &v : member(body, "id_list").is_array() ? member(body, "id_list") : Json::array())
        if (auto id = intOf(v))
            ids << *id;
    if (ids.isEmpty())
        if (auto id = argInt(req, "id"))
            ids << *id;
    if (ids.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    for (qint64 id : std::as_const(ids)) {
        if (indexOf(s, kUnit, id) < 0)
            return refuse(QStringLiteral("单位不存在"));
        QStringList names;
        if (goodsUsing(s, "unit_id", id, &names) > 0)
            return refuse(QStringLiteral("单位已被商品【┋%1┋】使用，不能删除").arg(names.join(QLatin1Char(','))));
    }
    for (qint64 id : std::as_const(ids))
        rows(s, kUnit).removeAt(indexOf(s, kUnit, id));
    return ok(qint64(ids.size()), QStringLiteral("删除成功"));
}

// The unit as the search-and-add answers it: the specs asked for are marked "select".
Json unitSpecsChosen(Json unit, const QStringList &asked) {
    for (Json &spec : unit["spec_list"])
        spec["select"] = asked.contains(textOf(spec.value("name", Json())));
    return unit;
}

Reply searchAddUnit(const Request &req, Server &s) {
    const QString unitName = req.queryValue(QStringLiteral("unit_name")).value_or(QString()).trimmed();
    const QString dual = req.queryValue(QStringLiteral("dual_name")).value_or(QString());
    const QString specText = req.queryValue(QStringLiteral("spec_names")).value_or(QString());
    const QString rateText = req.queryValue(QStringLiteral("unit_rates")).value_or(QString());
    if (unitName.isEmpty() || unitName.size() > 50)
        return refuse(QStringLiteral("单位名称无效"));
    const QStringList specs = specText.isEmpty() ? QStringList{unitName} : specText.split(QLatin1Char(','));
    const QStringList rates = rateText.isEmpty() ? QStringList() : rateText.split(QLatin1Char(','));
    for (const Json &u : rows(s, kUnit)) {
        if (textOf(u.value("name", Json())) != unitName || textOf(u.value("dual_name", Json())) != dual)
            continue;
        if (unitOut(u).value("spec_names", std::string()) == specs.join(QLatin1Char(',')).toStdString())
            return ok(Json::array({unitSpecsChosen(unitOut(u), specs)}));
    }
    Json lines = Json::array();
    bool packages = false;
    for (int i = 0; i < specs.size(); ++i) {
        const double rate = i < rates.size() ? rates[i].toDouble() : 1;
        packages = packages || rate != 1;
        lines.push_back({{"name", specs[i].toStdString()}, {"rate", rate}, {"sort_id", i + 1}});
    }
    const qint64 type = specs.size() > 1 ? (packages ? 3 : 2) : (dual.isEmpty() ? 0 : 1);
    if (auto bad = badSpecs(lines, type))
        return *bad;
    Json unit{{"id", newId(s, kUnit)}, {"name", unitName.toStdString()}, {"unit_type", type}, {"dual_name", dual.toStdString()}};
    unit["spec_list"] = specsOf(s, lines, Json::array());
    unit["default_spec_id"] = unit["spec_list"][0]["id"];
    rows(s, kUnit).append(unit);
    return ok(Json::array({unitSpecsChosen(unitOut(unit), specs)}));
}

Reply specList(const Request &req, Server &s) {
    const auto id = queryInt(req, QStringLiteral("unit_id"));
    const int at = id ? indexOf(s, kUnit, *id) : -1;
    if (at < 0)
        return refuse(QStringLiteral("单位不存在"));
    Json data = Json::array();
    for (const Json &spec : rows(s, kUnit)[at].value("spec_list", Json::array()))
        data.push_back({{"id", spec.value("id", Json())}, {"name", spec.value("name", Json())}, {"unit_rate", spec.value("unit_rate", Json(1))}});
    return ok(data);
}

Reply appendSpec(const Request &req, Server &s) {
    const Json body = req.json();
    const auto unitId = intOf(member(body, "unit_id"));
    const int at = unitId ? indexOf(s, kUnit, *unitId) : -1;
    if (at < 0)
        return refuse(QStringLiteral("单位不存在"));
    const QString name = textOf(member(body, "spec_name")).trimmed();
    const auto rate = baseDataReal(member(body, "spec_rate"));
    if (name.isEmpty() || !rate || *rate <= 0)
        return refuse(QStringLiteral("规格无效"));
    Json &unit = rows(s, kUnit)[at];
    Json specs = unit.value("spec_list", Json::array());
    for (const Json &spec : specs)
        if (textOf(spec.value("name", Json())) == name)
            return refuse(QStringLiteral("规格名称重复：") + name);
    const Json spec{{"id", newPartId(s, QStringLiteral("unit_spec"), kUnit, "spec_list")}, {"name", name.toStdString()}, {"unit_rate", *rate},
                    {"sort_id", qint64(specs.size()) + 1}};
    specs.push_back(spec);
    unit["spec_list"] = specs;
    return ok(Json{{"id", spec["id"]}, {"name", spec["name"]}, {"unit_rate", spec["unit_rate"]}}, QStringLiteral("保存成功"));
}

Reply goodsUse(const Request &req, Server &s, const char *queryKey, const char *rowKey) {
    const auto id = queryInt(req, QString::fromLatin1(queryKey));
    if (!id)
        return refuse(QStringLiteral("参数错误"));
    QStringList names;
    const qint64 count = goodsUsing(s, rowKey, *id, &names);
    return ok(Json{{"count", count}, {"names", names.join(QLatin1Char(',')).toStdString()}});
}

// ---- colour and size groups

Json groupOut(Json group) {
    QStringList names;
    for (const Json &sku : group.value("sku_list", Json::array()))
        names << textOf(sku.value("name", Json()));
    group["sku_str"] = names.join(QLatin1Char(',')).toStdString();
    return group;
}

// The bill that uses an item, if any.
std::optional<Json> billUsing(Server &s, qint64 skuId) {
    for (const Json &use : rows(s, kBillSku))
        if (intOf(use.value("sku_id", Json())) == skuId)
            return use;
    return std::nullopt;
}

Reply usedByBill(const Json &use, const QString &name) {
    return refuse(QStringLiteral("【┋%1┋】已被单据使用，不能删除").arg(name),
                  Json{{"id", use.value("bill_id", Json())}, {"type_id", use.value("bill_type", Json())}});
}

bool validType(std::optional<qint64> type) { return type && (*type == 1 || *type == 2); }

Reply listGroups(const Request &req, Server &s) {
    const auto type = queryInt(req, QStringLiteral("type_id"));
    if (!validType(type))
        return refuse(QStringLiteral("类型无效"));
    const auto groupId = queryInt(req, QStringLiteral("group_id"));
    QList<Json> all;
    for (const Json &g : rows(s, kGroup))
        if (intOf(g.value("type_id", Json())) == type && (!groupId || intOf(g.value("group_id", Json())) == groupId))
            all << groupOut(g);
    return ok(baseDataPageOf(req, all));
}

Reply saveGroup(const Request &req, Server &s, bool create) {
    const Json body = req.json();
    const auto type = intOf(member(body, "type_id"));
    if (!validType(type))
        return refuse(QStringLiteral("类型无效"));
    const QString name = textOf(member(body, "group_name")).trimmed();
    if (name.isEmpty())
        return refuse(QStringLiteral("分组名称不能为空"));
    const Json items = member(body, "sku_list");
    if (!items.is_array())
        return refuse(QStringLiteral("参数错误"));
    int at = -1;
    if (!create) {
        const auto id = intOf(member(body, "group_id"));
        at = id ? indexOf(s, kGroup, *id, "group_id") : -1;
        if (at < 0)
            return refuse(QStringLiteral("分组不存在"));
    }
    const Json old = at >= 0 ? rows(s, kGroup)[at].value("sku_list", Json::array()) : Json::array();
    // The items left out are removed: none of them may be in a bill.
    for (const Json &o : old) {
        const auto id = intOf(o.value("id", Json()));
        const bool kept = std::any_of(items.begin(), items.end(), [&id](const Json &i) { return intOf(member(i, "id")) == id; });
        if (!kept && id)
            if (auto use = billUsing(s, *id))
                return usedByBill(*use, textOf(o.value("name", Json())));
    }
    QStringList seen;
    Json list = Json::array();
    for (const Json &item : items) {
        const QString itemName = textOf(member(item, "name")).trimmed();
        if (itemName.isEmpty() || seen.contains(itemName))
            return refuse(QStringLiteral("名称为空或重复：") + itemName);
        seen << itemName;
        auto id = intOf(member(item, "id"));
        Json stdId;
        for (const Json &o : old)
            if (id && intOf(o.value("id", Json())) == id)
                stdId = o.value("std_id", Json());
        if (!id)
            id = newPartId(s, QStringLiteral("sku"), kGroup, "sku_list");
        list.push_back({{"id", *id}, {"std_id", stdId}, {"name", itemName.toStdString()}});
    }
    Json group = at >= 0 ? rows(s, kGroup)[at] : Json{{"group_id", newId(s, kGroup, "group_id")}};
    group["group_name"] = name.toStdString();
    group["type_id"] = *type;
    group["sku_list"] = list;
    if (at >= 0)
        rows(s, kGroup)[at] = group;
    else
        rows(s, kGroup).append(group);
    return ok(Json{{"group_id", group["group_id"]}}, QStringLiteral("保存成功"));
}

Reply deleteGroup(const Request &req, Server &s) {
    const auto id = argInt(req, "group_id");
    const int at = id ? indexOf(s, kGroup, *id, "group_id") : -1;
    if (at < 0)
        return refuse(QStringLiteral("分组不存在"));
    for (const Json &sku : rows(s, kGroup)[at].value("sku_list", Json::array()))
        if (auto skuId = intOf(sku.value("id", Json())))
            if (auto use = billUsing(s, *skuId))
                return usedByBill(*use, textOf(sku.value("name", Json())));
    rows(s, kGroup).removeAt(at);
    return ok(1, QStringLiteral("删除成功"));
}

Reply renameType(const Request &req, Server &s) {
    const Json body = req.json();
    const auto type = intOf(member(body, "type_id"));
    const QString name = textOf(member(body, "type_name")).trimmed();
    if (!validType(type) || name.isEmpty())
        return refuse(QStringLiteral("类型名称无效"));
    const int at = indexOf(s, kSkuType, *type);
    if (at >= 0)
        rows(s, kSkuType)[at]["type_name"] = name.toStdString();
    else
        rows(s, kSkuType).append(Json{{"id", *type}, {"type_name", name.toStdString()}});
    return ok(Json(), QStringLiteral("保存成功"));
}

Json skuInfo(const Json &group, const Json &sku, int pos) {
    return {{"firm_id", 0}, {"group_id", group.value("group_id", Json())}, {"id", sku.value("id", Json())},
            {"name", sku.value("name", Json())}, {"sort_id", pos}};
}

// The item of that name (or standard id) in the type's groups; created in `groupName`'s group
// (made when missing) when the firm has none.
Json findOrAddSku(Server &s, qint64 type, const QString &name, const Json &stdId, const QString &groupName) {
    for (const Json &g : rows(s, kGroup)) {
        if (intOf(g.value("type_id", Json())) != type)
            continue;
        int pos = 0;
        for (const Json &sku : g.value("sku_list", Json::array())) {
            ++pos;
            if (textOf(sku.value("name", Json())) == name || (!stdId.is_null() && sku.value("std_id", Json()) == stdId))
                return skuInfo(g, sku, pos);
        }
    }
    int at = -1;
    for (int i = 0; i < rows(s, kGroup).size(); ++i)
        if (intOf(rows(s, kGroup)[i].value("type_id", Json())) == type &&
            textOf(rows(s, kGroup)[i].value("group_name", Json())) == groupName)
            at = i;
    if (at < 0) {
        rows(s, kGroup).append(Json{{"group_id", newId(s, kGroup, "group_id")}, {"group_name", groupName.toStdString()},
                                    {"type_id", type}, {"sku_list", Json::array()}});
        at = int(rows(s, kGroup).size()) - 1;
    }
    Json &group = rows(s, kGroup)[at];
    const Json sku{{"id", newPartId(s, QStringLiteral("sku"), kGroup, "sku_list")}, {"std_id", stdId}, {"name", name.toStdString()}};
    group["sku_list"].push_back(sku);
    return skuInfo(group, sku, int(group["sku_list"].size()));
}

Reply searchAddSku(const Request &req, Server &s) {
    const auto type = queryInt(req, QStringLiteral("type_id"));
    const QString name = req.queryValue(QStringLiteral("sku_name")).value_or(QString()).trimmed();
    if (!validType(type) || name.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    return ok(Json::array({findOrAddSku(s, *type, name, Json(), QStringLiteral("默认分组"))}));
}

Reply postSku(const Request &req, Server &s) {
    const Json body = req.json();
    const auto type = intOf(member(body, "type_id"));
    const auto groupId = intOf(member(body, "group_id"));
    const QString name = textOf(member(body, "name")).trimmed();
    const int at = groupId ? indexOf(s, kGroup, *groupId, "group_id") : -1;
    if (!validType(type) || at < 0 || intOf(rows(s, kGroup)[at].value("type_id", Json())) != type)
        return refuse(QStringLiteral("分组不存在"));
    if (name.isEmpty())
        return refuse(QStringLiteral("名称不能为空"));
    Json &group = rows(s, kGroup)[at];
    for (const Json &sku : group["sku_list"])
        if (textOf(sku.value("name", Json())) == name)
            return refuse(QStringLiteral("名称已存在"));
    const qint64 id = newPartId(s, QStringLiteral("sku"), kGroup, "sku_list");
    group["sku_list"].push_back(Json{{"id", id}, {"std_id", nullptr}, {"name", name.toStdString()}});
    return ok(Json{{"id", id}}, QStringLiteral("保存成功"));
}

Reply topSku(const Request &req, Server &s) {
    const Json body = req.json();
    const auto id = intOf(member(body, "id"));
    const auto groupId = intOf(member(body, "group_id"));
    const int at = groupId ? indexOf(s, kGroup, *groupId, "group_id") : -1;
    if (at < 0)
        return refuse(QStringLiteral("分组不存在"));
    Json &list = rows(s, kGroup)[at]["sku_list"];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (intOf(it->value("id", Json())) == id) {
            const Json item = *it;
            list.erase(it);
            list.insert(list.begin(), item);
            return ok();
        }
    }
    return refuse(QStringLiteral("记录不存在"));
}

Reply stdAttr(const Request &req, Server &s) {
    const auto type = queryInt(req, QStringLiteral("type_id"));
    const auto trade = queryInt(req, QStringLiteral("trade_id"));
    const QString q = req.queryValue(QStringLiteral("q")).value_or(QString());
    QList<Json> all;
    for (const Json &a : rows(s, kStdAttr))
        if (intOf(a.value("type_id", Json())) == type && intOf(a.value("trade_id", Json())) == trade &&
            (q.isEmpty() || textOf(a.value("name", Json())).contains(q)))
            all << a;
    return ok(baseDataPageOf(req, all));
}

Reply stdGroups(const Request &req, Server &s) {
    const auto type = queryInt(req, QStringLiteral("type_id"));
    const auto trade = queryInt(req, QStringLiteral("trade_id"));
    Json data = Json::array();
    for (const Json &g : rows(s, kStdGroup)) {
        if (intOf(g.value("type_id", Json())) != type || intOf(g.value("trade_id", Json())) != trade)
            continue;
        Json out = g;
        Json items = Json::array();
        for (const Json &sku : g.value("sku_list", Json::array()))
            items.push_back({{"id", nullptr}, {"std_id", sku.value("std_id", Json())}, {"name", sku.value("name", Json())}});
        out["sku_list"] = items;
        data.push_back(groupOut(out));
    }
    return ok(data);
}

Reply toSku(const Request &req, Server &s) {
    const Json body = req.json();
    const auto type = intOf(member(body, "sku_type"));
    const Json ids = member(body, "std_list");
    if (!validType(type) || !ids.is_array())
        return refuse(QStringLiteral("参数错误"));
    Json data = Json::array();
    for (const Json &v : ids) {
        const auto stdId = intOf(v);
        for (const Json &g : rows(s, kStdGroup)) {
            if (intOf(g.value("type_id", Json())) != type)
                continue;
            for (const Json &sku : g.value("sku_list", Json::array())) {
                if (!stdId || intOf(sku.value("std_id", Json())) != stdId)
                    continue;
                const Json made = findOrAddSku(s, *type, textOf(sku.value("name", Json())), Json(*stdId),
                                               textOf(g.value("group_name", Json())));
                data.push_back({{"id", made["id"]}, {"name", made["name"]}});
            }
        }
    }
    return ok(data);
}

// ---- attributes

Json typeOut(Server &s, Json type) {
    QStringList names;
    for (const Json &a : rows(s, kAttr))
        if (a.value("type_id", Json()) == type.value("id", Json()))
            names << textOf(a.value("name", Json()));
    type["attr_names"] = names.join(QLatin1Char(',')).toStdString();
    if (!type.contains("multi"))
        type["multi"] = false;
    return type;
}

Reply listTypes(const Request &req, Server &s) {
    const auto typeId = queryInt(req, QStringLiteral("type_id"));
    QList<Json> all;
    for (const Json &t : rows(s, kAttrType))
        if (!typeId || intOf(t.value("id", Json())) == typeId)
            all << typeOut(s, t);
    return ok(baseDataPageOf(req, all));
}

Reply saveType(const Request &req, Server &s) {
    const Json body = req.json();
    const QString name = textOf(member(body, "type_name")).trimmed();
    if (name.isEmpty() || name.size() > 50)
        return refuse(QStringLiteral("属性类型名称无效"));
    const Json idValue = member(body, "type_id");
    const auto id = intOf(idValue);
    const int at = id ? indexOf(s, kAttrType, *id) : -1;
    if (!idValue.is_null() && at < 0)
        return refuse(QStringLiteral("属性类型不存在"));
    for (const Json &t : rows(s, kAttrType))
        if (textOf(t.value("name", Json())) == name && intOf(t.value("id", Json())) != id)
            return refuse(QStringLiteral("属性类型名称已存在"));
    const Json multi = member(body, "multi");
    Json type = at >= 0 ? rows(s, kAttrType)[at] : Json{{"id", newId(s, kAttrType)}};
    type["name"] = name.toStdString();
    type["multi"] = multi.is_boolean() && multi.get<bool>();
    if (at >= 0)
        rows(s, kAttrType)[at] = type;
    else
        rows(s, kAttrType).append(type);
    return ok(Json{{"id", type["id"]}}, QStringLiteral("保存成功"));
}

Reply deleteType(const Request &req, Server &s) {
    const Json body = req.json();
    const auto id = argInt(req, "id");
    const int at = id ? indexOf(s, kAttrType, *id) : -1;
    if (at < 0)
        return refuse(QStringLiteral("属性类型不存在"));
    const Json force = member(body, "force");
    QList<qint64> details;
    for (const Json &a : rows(s, kAttr))
        if (intOf(a.value("type_id", Json())) == id)
            details << intOf(a.value("id", Json())).value_or(-1);
    const auto used = [&details](const Json &g) { return details.contains(intOf(g.value("attr_id", Json())).value_or(-2)); };
    if (!(force.is_boolean() && force.get<bool>()) && std::any_of(rows(s, kGoodsAttr).begin(), rows(s, kGoodsAttr).end(), used))
        return refuse(QStringLiteral("该属性已被商品使用，确认要强制删除吗？"));
    rows(s, kGoodsAttr).removeIf(used);
    rows(s, kAttr).removeIf([&id](const Json &a) { return intOf(a.value("type_id", Json())) == id; });
    rows(s, kAttrType).removeAt(at);
    return ok(1, QStringLiteral("删除成功"));
}

Reply listAttrs(const Request &req, Server &s) {
    QueryResult r = s.store().select(kAttr, req.query, {QStringLiteral("name")});
    Json data = Json::array();
    for (const Json &a : r.rows)
        data.push_back(a);
    return ok(data);
}

Reply saveAttr(const Request &req, Server &s, bool create) {
    const Json body = req.json();
    const QString name = textOf(member(body, "name")).trimmed();
    const auto typeId = intOf(member(body, "type_id"));
    if (!typeId || indexOf(s, kAttrType, *typeId) < 0)
        return refuse(QStringLiteral("属性类型不存在"));
    if (name.isEmpty() || name.size() > 50)
        return refuse(QStringLiteral("属性名称无效"));
    const auto id = intOf(member(body, "id"));
    const int at = id ? indexOf(s, kAttr, *id) : -1;
    if (!create && at < 0)
        return refuse(QStringLiteral("属性不存在"));
    for (const Json &a : rows(s, kAttr))
        if (intOf(a.value("type_id", Json())) == typeId && textOf(a.value("name", Json())) == name &&
            (create || intOf(a.value("id", Json())) != id))
            return refuse(QStringLiteral("属性名称已存在"));
    if (!create) {
        rows(s, kAttr)[at]["name"] = name.toStdString();
        return ok(Json{{"id", *id}}, QStringLiteral("保存成功"));
    }
    const qint64 newOne = newId(s, kAttr);
    rows(s, kAttr).append(Json{{"id", newOne}, {"name", name.toStdString()}, {"type_id", *typeId}, {"sort_id", 0}});
    return ok(Json{{"id", newOne}}, QStringLiteral("保存成功"));
}

Reply deleteAttr(const Request &req, Server &s) {
    const auto id = argInt(req, "id");
    const int at = id ? indexOf(s, kAttr, *id) : -1;
    if (at < 0)
        return refuse(QStringLiteral("属性不存在"));
    rows(s, kAttr).removeAt(at);
    rows(s, kGoodsAttr).removeIf([&id](const Json &g) { return intOf(g.value("attr_id", Json())) == id; });
    return ok(1, QStringLiteral("删除成功"));
}

Reply topAttr(const Request &req, Server &s) {
    const Json body = req.json();
    const auto id = intOf(member(body, "id"));
    const int at = id ? indexOf(s, kAttr, *id) : -1;
    if (at < 0 || intOf(rows(s, kAttr)[at].value("type_id", Json())) != intOf(member(body, "type_id")))
        return refuse(QStringLiteral("属性不存在"));
    QList<Json> &list = rows(s, kAttr);
    const Json row = list.takeAt(at);
    list.prepend(row);
    return ok();
}

Reply attrPackage(const Request &, Server &s) {
    Json data = Json::array();
    for (const Json &t : rows(s, kAttrType)) {
        Json details = Json::array();
        for (const Json &a : rows(s, kAttr))
            if (a.value("type_id", Json()) == t.value("id", Json()))
                details.push_back({{"id", a.value("id", Json())}, {"name", a.value("name", Json())}});
        data.push_back({{"type_id", t.value("id", Json())}, {"type_name", t.value("name", Json())}, {"attr_list", details}});
    }
    return ok(data);
}

// ---- price levels

// A level is the firm's own: the service answers it with the firm that owns it.
Json levelOfFirm(Json level, const Request &req, Server &s) {
    const Json firm = requestFirm(req, s);
    level["firm_id"] = firm.value("firm_id", Json(0));
    return level;
}

Reply listLevels(const Request &req, Server &s) {
    Json data = Json::array();
    for (const Json &l : rows(s, kLevel))
        data.push_back(levelOfFirm(l, req, s));
    return ok(data);
}

Reply postLevel(const Request &req, Server &s) {
    const Json body = req.json();
    const QString name = textOf(member(body, "name")).trimmed();
    if (name.isEmpty() || name.size() > 50)
        return refuse(QStringLiteral("报价类型名称无效"));
    const Json idValue = member(body, "id");
    const auto id = intOf(idValue);
    const int at = id ? indexOf(s, kLevel, *id) : -1;
    if (!idValue.is_null() && at < 0)
        return refuse(QStringLiteral("报价类型不存在"));
    for (const Json &l : rows(s, kLevel))
        if (textOf(l.value("name", Json())) == name && intOf(l.value("id", Json())) != id)
            return refuse(QStringLiteral("报价类型名称已存在"));
    const Json track = member(body, "track");
    // A new level is always of the wholesale kind; an edit keeps its kind.
    Json level = at >= 0 ? rows(s, kLevel)[at] : Json{{"id", newId(s, kLevel)}, {"type", "S"}, {"sys", false}};
    level["name"] = name.toStdString();
    level["track"] = track.is_boolean() && track.get<bool>();
    if (at >= 0)
        rows(s, kLevel)[at] = level;
    else
        rows(s, kLevel).append(level);
    return ok(Json::array({levelOfFirm(level, req, s)}), QStringLiteral("保存成功"));
}

Reply deleteLevel(const Request &req, Server &s) {
    const auto id = argInt(req, "id");
    const int at = id ? indexOf(s, kLevel, *id) : -1;
    if (at < 0)
        return refuse(QStringLiteral("报价类型不存在"));
    const Json sys = rows(s, kLevel)[at].value("sys", Json(false));
    if (sys.is_boolean() && sys.get<bool>())
        return refuse(QStringLiteral("系统报价类型不能删除"));
    rows(s, kLevel).removeAt(at);
    return ok(1, QStringLiteral("删除成功"));
}
} // namespace

void installBaseDataRoutes(Server &server) {
    if (server.property("standinBaseDataRoutes").toBool())
        return;
    server.setProperty("standinBaseDataRoutes", true);
    const auto add = [&server](const char *method, const char *path, Handler h) {
        server.addHandler(QString::fromLatin1(method), QString::fromLatin1(path), std::move(h));
    };
    add("GET", "base/unit/list", listUnits);
    add("POST", "base/unit/list", [](const Request &r, Server &s) { return saveUnit(r, s, true); });
    add("PUT", "base/unit/list", [](const Request &r, Server &s) { return saveUnit(r, s, false); });
    add("DELETE", "base/unit/list", deleteUnits);
    add("GET", "base/unit/search_add_unit", searchAddUnit);
    add("GET", "base/unit/spec_list", specList);
    add("POST", "base/unit/append_spec", appendSpec);
    add("GET", "base/unit/goods_use_unit", [](const Request &r, Server &s) { return goodsUse(r, s, "id", "unit_id"); });
    add("GET", "base/unit/goods_use_spec", [](const Request &r, Server &s) { return goodsUse(r, s, "spec_id", "spec_id"); });

    add("GET", "base/sku/list", listGroups);
    add("POST", "base/sku/list", [](const Request &r, Server &s) { return saveGroup(r, s, true); });
    add("PUT", "base/sku/list", [](const Request &r, Server &s) { return saveGroup(r, s, false); });
    add("DELETE", "base/sku/list", deleteGroup);
    add("PUT", "base/sku/type", renameType);
    add("GET", "base/sku/search_add", searchAddSku);
    add("POST", "base/sku", postSku);
    add("POST", "base/sku/top", topSku);
    add("GET", "base/std/attr", stdAttr);
    add("GET", "base/std/sku_group", stdGroups);
    add("POST", "base/std/to_sku", toSku);

    add("GET", "base/attr/type", listTypes);
    add("POST", "base/attr/type", saveType);
    add("DELETE", "base/attr/type", deleteType);
    add("GET", "base/attr/list", listAttrs);
    add("POST", "base/attr/list", [](const Request &r, Server &s) { return saveAttr(r, s, true); });
    add("PUT", "base/attr/list", [](const Request &r, Server &s) { return saveAttr(r, s, false); });
    add("DELETE", "base/attr/list", deleteAttr);
    add("POST", "base/attr/top", topAttr);
    add("GET", "base/attr/package", attrPackage);

    add("GET", "base/price/level", listLevels);
    add("POST", "base/price/level", postLevel);
    add("DELETE", "base/price/level", deleteLevel);
}

} // namespace standin
