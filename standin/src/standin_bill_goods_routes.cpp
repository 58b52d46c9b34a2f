#include "standin_bill_goods_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace standin {

namespace {
const QString kBillGoodsStore = QStringLiteral("bill_goods");
const QString kStock = QStringLiteral("bill_goods_stock");
const QString kWhse = QStringLiteral("bill_goods_whse");

QString txt(const Json &v) { return Store::text(v); }

// "whse_id" present: a whole number, or null as the client writes it (empty or "null").
std::optional<std::optional<qint64>> whseParam(const Request &req) {
    const auto v = req.queryValue(QStringLiteral("whse_id"));
    if (!v)
        return std::nullopt;
    if (v->isEmpty() || *v == QLatin1String("null"))
        return std::optional<qint64>();
    bool okay = false;
    const qint64 n = v->toLongLong(&okay);
    if (!okay)
        return std::nullopt;
    return std::optional<qint64>(n);
}

QList<Json> stockRows(Server &s, const QString &goods, const std::optional<qint64> &whse) {
    QList<Json> out;
    for (const Json &row : s.store().collection(kStock).rows)
        if (txt(row.value("goods_id", Json())) == goods &&
            (!whse || txt(row.value("whse_id", Json())) == QString::number(*whse)))
            out << row;
    return out;
}

// The spec prices at the price level asked for. A goods given a price at that level offers it;
// at a purchase level (neither retail "R" nor wholesale "S") a spec without one offers its
// purchase price, the cost the goods record shows there; other specs keep their price.
void atLevel(Server &s, Json &record, const std::optional<qint64> &level) {
    const Json prices = record.value("level_price", Json::array());
    record.erase("level_price");
    if (!level)
        return;
    const auto stored = s.store().find(QStringLiteral("price_level"), QString::number(*level));
    const QString type = stored ? txt(stored->value("type", Json())) : QString();
    const bool purchase = stored && type != QLatin1String("R") && type != QLatin1String("S");
    const auto priceOf = [&](const Json &spec) -> std::optional<Json> {
        for (const Json &p : prices.is_array() ? prices : Json::array())
            if (txt(p.value("spec_id", Json())) == txt(spec.value("id", Json())) &&
                txt(p.value("price_level_id", Json())) == QString::number(*level))
                return p.value("price", Json(0.0));
        if (purchase && spec.contains("cost_price") && spec["cost_price"].is_number())
            return spec["cost_price"];
        return std::nullopt;
    };
    if (!record.contains("spec") || !record["spec"].is_array())
        return;
    for (Json &spec : record["spec"]) {
        if (const auto p = priceOf(spec)) {
            spec["price"] = *p;
            if (txt(spec.value("id", Json())) == txt(record.value("default_spec_id", Json())))
                record["price"] = *p;
        }
    }
}

// The record as a bill sees it: its stock rows and total in the warehouse, its prices at the level.
Json withStock(Server &s, Json record, const std::optional<qint64> &whse, const std::optional<qint64> &level = {}) {
    atLevel(s, record, level);
    Json rows = Json::array();
    double total = 0;
    if (whse) {
        for (const Json &row : stockRows(s, txt(record.value("id", Json())), whse)) {
            rows.push_back({{"spec_id", row.value("spec_id", Json(0))},
                            {"color_id", row.value("color_id", Json(0))},
                            {"size_id", row.value("size_id", Json(0))},
                            {"qty", row.value("qty", Json(0.0))},
                            {"dual_qty", row.value("dual_qty", Json(0.0))},
                            {"order_qty", row.value("order_qty", Json(0.0))},
                            {"price", row.value("price", Json(0.0))}});
            total += row.value("qty", 0.0);
        }
    }
    record.erase("top");
    record["stock"] = rows;
    record["stock_qty"] = total;
    return record;
}

Reply goodsInfo(const Request &req, Server &s) {
    const auto id = queryInt(req, "id");
    const auto whse = whseParam(req);
    if (!id || !queryInt(req, "bill_type_id") || !queryInt(req, "level_id") || !whse)
        return refused();
    if (req.queryValue(QStringLiteral("tp_id")) && !queryInt(req, "tp_id"))
        return refused();
    Json data = Json::array();
    if (const auto record = s.store().find(kBillGoodsStore, QString::number(*id)))
        data.push_back(withStock(s, *record, *whse, queryInt(req, "level_id")));
    return ok(data);
}

bool matches(const Json &record, const QString &q) {
    for (const char *key : {"code", "name", "spell", "barcode"})
        if (txt(record.value(key, Json())).contains(q, Qt::CaseInsensitive))
            return true;
    return false;
}

Reply goodsList(const Request &req, Server &s) {
    const auto p = paging(req);
    const auto whse = queryInt(req, "whse_id");
    if (!p || !whse || queryInt(req, "type") != 0 || !queryInt(req, "bill_type_id"))
        return refused();
    for (const char *flag : {"open_batch", "open_sn"})
        if (const auto v = req.queryValue(QString::fromLatin1(flag)); v && *v != QLatin1String("true"))
            return refused();
    if (const auto asc = req.queryValue(QStringLiteral("sort_asc")); asc && *asc != u'0' && *asc != u'1')
        return refused();
    const QString q = req.queryValue(QStringLiteral("q")).value_or(QString());
    const auto barcode = req.queryValue(QStringLiteral("barcode"));
    const auto classId = req.queryValue(QStringLiteral("class_id"));
    // A scanned code is a barcode (ft 0), a serial number (ft 1) or a batch code (ft 2) of a goods.
    const auto scanned = [&barcode](const Json &record) -> int {
        if (txt(record.value("barcode", Json())) == *barcode)
            return 0;
        for (const auto &[key, ft] : {std::pair{"sn_codes", 1}, std::pair{"batch_codes", 2}})
            for (const Json &c : record.value(key, Json::array()))
                if (txt(c) == *barcode)
                    return ft;
        return -1;
    };
    const auto goodsType = req.queryValue(QStringLiteral("goods_type"));
    if (goodsType && !queryInt(req, "goods_type"))
        return refused();
    if (const auto sortType = req.queryValue(QStringLiteral("sort_type")); sortType) {
        const auto n = queryInt(req, "sort_type");
        if (!n || *n < 0 || *n > 4)
            return refused();
    }
    QList<Json> found;
    for (const Json &record : s.store().collection(kBillGoodsStore).rows) {
        if (!q.isEmpty() && !matches(record, q))
            continue;
        Json row = record;
        if (barcode) {
            const int ft = scanned(record);
            if (ft < 0)
                continue;
            row["ft"] = ft;
            row["whole_code"] = barcode->toStdString();
        }
        row.erase("sn_codes");
        row.erase("batch_codes");
        // Class 0 is every class; the service matches a class at any level.
        if (classId && *classId != u'0' && txt(record.value("class_id", Json())) != *classId &&
            txt(record.value("class_par_id", Json())) != *classId && txt(record.value("class_top_id", Json())) != *classId)
            continue;
        if (goodsType && txt(record.value("type", Json(0))) != *goodsType)
            continue;
        found << row;
    }
    Json data = Json::array();
    for (qint64 i = (p->first - 1) * p->second; i < std::min<qint64>(found.size(), p->first * p->second); ++i)
        data.push_back(withStock(s, found.at(i), *whse, queryInt(req, "level_id")));
    return ok(data);
}

Reply goodsTop(const Request &req, Server &s) {
    const auto whse = queryInt(req, "whse_id");
    if (!whse || !queryInt(req, "bill_type_id"))
        return refused();
    Json data = Json::array();
    for (const Json &record : s.store().collection(kBillGoodsStore).rows)
        if (record.value("top", false))
            data.push_back(withStock(s, record, whse, queryInt(req, "level_id")));
    return ok(data);
}

Reply tpRecent(const Request &req, Server &s) {
    const auto tp = req.queryValue(QStringLiteral("tp_id"));
    const auto asc = req.queryValue(QStringLiteral("asc"));
    const auto desc = req.queryValue(QStringLiteral("desc"));
    if (!tp || !req.queryValue(QStringLiteral("skip_goods_id")) || (asc && desc))
        return refused();
    const QStringList skip =
        req.queryValue(QStringLiteral("skip_goods_id"))->split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<Json> rows;
    for (const Json &row : s.store().collection(QStringLiteral("tp_recent_goods")).rows)
        if (txt(row.value("tp_id", Json())) == *tp && !skip.contains(txt(row.value("id", Json()))))
            rows << Json{{"id", row.value("id", Json())},
                         {"code", row.value("code", Json(""))},
                         {"name", row.value("name", Json(""))},
                         {"unit_name", row.value("unit_name", Json(""))}};
    if (asc || desc) {
        const std::string key = (asc ? *asc : *desc).toStdString();
        if (key != "code" && key != "name")
            return refused();
        std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
            return asc ? a[key] < b[key] : b[key] < a[key];
        });
    }
    Json data = Json::array();
    for (const Json &row : rows)
        data.push_back(row);
    return ok(data);
}

// Each asked item answers the stock kept under its stock spec; the service adds the goods'
// rows of the other warehouses, as it does for a per-goods look-up.
Reply billGoodsStockInfo(const Request &req, Server &s) {
    const Json body = req.json();
    if (!isInt(body, "bill_type_id") || !body.contains("goods_list") || !body["goods_list"].is_array())
        return refused();
    Json data = Json::array();
    QHash<QString, QSet<QString>> askedWhse; // goods → warehouses asked
    QList<QString> goodsOrder;
    for (const Json &item : body["goods_list"]) {
        for (const char *key : {"goods_id", "spec_id", "color_id", "size_id", "stock_spec_id"})
            if (!isInt(item, key))
                return refused();
        if (!item.contains("whse_id") || !(item["whse_id"].is_null() || item["whse_id"].is_number_integer()))
            return refused();
        const QString goods = txt(item["goods_id"]);
        if (!askedWhse.contains(goods))
            goodsOrder << goods;
        askedWhse[goods].insert(txt(item["whse_id"]));
        if (item["whse_id"].is_null())
            continue;
        for (const Json &row : s.store().collection(kStock).rows) {
            if (txt(row.value("goods_id", Json())) != goods || txt(row.value("whse_id", Json())) != txt(item["whse_id"]) ||
                txt(row.value("spec_id", Json())) != txt(item["stock_spec_id"]) ||
                txt(row.value("color_id", Json(0))) != txt(item["color_id"]) ||
                txt(row.value("size_id", Json(0))) != txt(item["size_id"]))
                continue;
            Json out = row;
            out.erase("id");
            out["spec_id"] = item["spec_id"];
            if (!out.contains("batch_list"))
                out["batch_list"] = Json::array();
            data.push_back(out);
            break;
        }
    }
    for (const QString &goods : std::as_const(goodsOrder))
        for (const Json &row : stockRows(s, goods, std::nullopt))
            if (!askedWhse.value(goods).contains(txt(row.value("whse_id", Json())))) {
                Json out = row;
                out.erase("id");
                out.erase("batch_list");
                data.push_back(out);
            }
    return ok(data);
}

Reply goodsDistribute(const Request &req, Server &s) {
    const auto goods = queryInt(req, "goods_id");
    if (!goods || (req.queryValue(QStringLiteral("spec_id")) && !queryInt(req, "spec_id")))
        return refused();
    const auto spec = queryInt(req, "spec_id");
    Json data = Json::array();
    for (const Json &whse : s.store().collection(kWhse).rows) {
        double qty = 0, orderQty = 0, total = 0;
        for (const Json &row : stockRows(s, QString::number(*goods), whse.value("id", qint64(0)))) {
            if (spec && txt(row.value("spec_id", Json())) != QString::number(*spec))
                continue;
            qty += row.value("qty", 0.0);
            orderQty += row.value("order_qty", 0.0);
            total += row.value("qty", 0.0) * row.value("price", 0.0);
        }
        data.push_back({{"whse_id", whse.value("id", Json())},
                        {"whse_name", whse.value("name", Json(""))},
                        {"qty", qty},
                        {"order_qty", orderQty},
                        {"price", qty != 0 ? total / qty : 0.0},
                        {"total", total}});
    }
    return ok(data);
}

Reply goodsDetail(const Request &req, Server &s) {
    const auto goods = queryInt(req, "goods_id");
    const auto whse = queryInt(req, "whse_id");
    if (!goods || !whse)
        return refused();
    Json data = Json::array();
    for (Json row : stockRows(s, QString::number(*goods), whse)) {
        row.erase("batch_list");
        row["total"] = row.value("qty", 0.0) * row.value("price", 0.0);
        data.push_back(row);
    }
    return ok(data);
}

Reply billGoodsBatchReply(const Request &req, Server &s) {
    const auto goods = queryInt(req, "goods_id");
    const auto whse = queryInt(req, "whse_id");
    if (!goods || !whse)
        return refused();
    QList<std::pair<const char *, qint64>> dims;
    for (const char *key : {"spec_id", "color_id", "size_id"}) {
        if (!req.queryValue(QString::fromLatin1(key)))
            continue;
        const auto id = queryInt(req, key);
        // The client leaves a dimension out rather than send 0.
        if (!id || *id == 0)
            return refused();
        dims.append({key, *id});
    }
    Json data = Json::array();
    for (const Json &row : s.store().collection(QStringLiteral("stock_batch")).rows) {
        if (txt(row.value("goods_id", Json())) != QString::number(*goods) ||
            txt(row.value("whse_id", Json())) != QString::number(*whse))
            continue;
        const bool same = std::all_of(dims.begin(), dims.end(), [&row](const auto &d) {
            return txt(row.value(d.first, Json(0))) == QString::number(d.second);
        });
        if (same)
            data.push_back(row);
    }
    return ok(data);
}

// The signed-in account's own rights, whatever the client checked.
bool mayModifyBill(const Request &req, Server &s) {
    QByteArray auth = req.header("Authorization");
    if (auth.startsWith("Bearer "))
        auth = auth.mid(7);
    const auto account = s.account(s.accountOfToken(QString::fromUtf8(auth)));
    return account && (account->firm.value("admin", false) || account->firm.value("modify_bill", false));
}

// The first stored goods of each code, of each name and of each code with name (letter case
// ignored), so that a row is matched without a walk over every goods.
struct GoodsMatchIndex {
    QHash<QString, qsizetype> byCode, byName, byBoth;

    explicit GoodsMatchIndex(const QList<Json> &goods) {
        for (qsizetype i = 0; i < goods.size(); ++i) {
            const QString code = txt(goods[i].value("code", Json(""))).toUpper();
            const QString name = txt(goods[i].value("name", Json(""))).toUpper();
            const auto first = [i](QHash<QString, qsizetype> &map, const QString &key) {
                if (!map.contains(key))
                    map.insert(key, i);
            };
            first(byCode, code);
            first(byName, name);
            first(byBoth, code + QChar(0) + name);
        }
    }
    // An empty code or name matches by the other alone; a row without either matches nothing.
    std::optional<qsizetype> find(const QString &code, const QString &name) const {
        if (code.isEmpty() && name.isEmpty())
            return std::nullopt;
        const QHash<QString, qsizetype> &map = code.isEmpty() ? byName : name.isEmpty() ? byCode : byBoth;
        const auto it = map.constFind(code.isEmpty() ? name : name.isEmpty() ? code : code + QChar(0) + name);
        return it == map.cend() ? std::nullopt : std::optional<qsizetype>(*it);
    }
};

// Spreadsheet rows {code, name, whse_id} matched to the stored goods by code and name
// (letter case ignored): one entry per goods recognised, in the rows' order; a row whose
// first match was given already adds none.
Reply excelImportGoods(const Request &req, Server &s) {
    const Json body = req.json();
    const Json list = body.is_object() ? body.value("import_list", Json()) : Json();
    if (!list.is_array())
        return refused();
    const QList<Json> &stored = s.store().collection(kBillGoodsStore).rows;
    const GoodsMatchIndex index(stored);
    Json out = Json::array();
    QSet<QString> given;
    for (const Json &row : list) {
        if (!row.is_object() || !row.value("code", Json()).is_string() || !row.value("name", Json()).is_string() ||
            !(row.value("whse_id", Json()).is_null() || row.value("whse_id", Json()).is_number_integer()))
            return refused();
        const std::optional<qsizetype> at = index.find(txt(row["code"]).toUpper(), txt(row["name"]).toUpper());
        if (!at)
            continue;
        const Json &goods = stored[*at];
        const QString id = txt(goods.value("id", Json()));
        if (given.contains(id))
            continue;
        given.insert(id);
        Json entry = Json::object();
        for (const char *k : {"id", "code", "name", "unit_id", "unit_name", "unit_type", "dual_name", "default_spec_id",
                              "default_spec_name", "batch_state", "exp_state", "exp_days", "sn_state"})
            if (goods.contains(k))
                entry[k] = goods[k];
        Json specs = Json::array();
        for (const Json &sp : goods.value("spec", Json::array()))
            specs.push_back(Json{{"id", sp.value("id", Json())}, {"name", sp.value("name", Json(""))},
                                 {"unit_rate", sp.value("unit_rate", Json(1.0))}});
        entry["spec_list"] = specs;
        entry["color_list"] = goods.value("color", Json::array());
        entry["size_list"] = goods.value("size", Json::array());
        out.push_back(entry);
    }
    // The service answers in an order of its own.
    std::reverse(out.begin(), out.end());
    return ok(out);
}

Handler checked(std::function<bool(const Json &)> valid) {
    return [valid = std::move(valid)](const Request &req, Server &) {
        return valid(req.json()) ? ok() : refused();
    };
}
} // namespace

void installStockBatchRoute(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/goods_batch"), billGoodsBatchReply);
}

void installBillGoodsRoutes(Server &server) {
    if (server.property("standinBillGoodsRoutes").toBool())
        return;
    server.setProperty("standinBillGoodsRoutes", true);

    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/goods/info"), goodsInfo);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/goods/excel_import"), excelImportGoods);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/goods/list"), goodsList);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/goods/top"), goodsTop);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/goods/tp_recent"), tpRecent);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/goods/stock/info"), billGoodsStockInfo);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/goods_distribute"), goodsDistribute);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/stock/goods_detail"), goodsDetail);

    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/rollback"), [](const Request &req, Server &s) {
        if (!mayModifyBill(req, s))
            return refused(QStringLiteral("你没有权限回溯单据"));
        return isInt(req.json(), "id") ? ok() : refused();
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/force_end"), checked([](const Json &b) {
                          if (!b.is_object() || !b.contains("bill_id_list") || !b["bill_id_list"].is_array() ||
                              b["bill_id_list"].empty())
                              return false;
                          return std::all_of(b["bill_id_list"].begin(), b["bill_id_list"].end(),
                                             [](const Json &v) { return v.is_number_integer(); });
                      }));
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/restore_end"),
                      checked([](const Json &b) { return isInt(b, "bill_id") && b.size() == 1; }));
    // A code another stored bill of the same type holds is refused; the code of a stored bill
    // changes in the store.
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/update_code"), [](const Request &req, Server &s) {
        if (auto scripted = takeScriptedAnswer(s, req.method, req.path))
            return *scripted;
        const Json b = req.json();
        if (!(isInt(b, "bill_id") && b.contains("code") && b["code"].is_string() && !b["code"].get<std::string>().empty()))
            return refused();
        QList<Json> &bills = s.store().collection(QStringLiteral("bill_info")).rows;
        Json *own = nullptr;
        for (Json &bill : bills)
            if (bill.value("id", Json()) == b["bill_id"])
                own = &bill;
        for (const Json &bill : std::as_const(bills))
            if (own && bill.value("id", Json()) != b["bill_id"] && bill.value("type_id", Json()) == own->value("type_id", Json()) &&
                bill.value("code", Json()) == b["code"])
                return refused(QStringLiteral("单据编号已存在"));
        if (own)
            (*own)["code"] = b["code"];
        return ok();
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/action/log"), checked([](const Json &b) {
                          return isInt(b, "bill_id") && b.value("action_type", std::string()) == "print" &&
                                 b.contains("action_name") && b["action_name"].is_string();
                      }));
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/modify_address"),
                      checked([](const Json &b) { return isInt(b, "bill_id") && isInt(b, "tp_addr_id"); }));
    // A queued scripted answer refuses the change; otherwise a stored bill takes the new state.
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/update_invoice"), [](const Request &req, Server &s) {
        const Json b = req.json();
        if (!(isInt(b, "bill_id") && b.contains("invoice") && (b["invoice"].is_null() || b["invoice"].is_number_integer())))
            return refused();
        if (auto scripted = takeScriptedAnswer(s, req.method, req.path))
            return *scripted;
        for (Json &bill : s.store().collection(QStringLiteral("bill_info")).rows)
            if (bill.value("id", Json()) == b["bill_id"])
                bill["invoice"] = b["invoice"];
        return ok();
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/order_bill"), [](const Request &req, Server &s) {
        const auto bill = queryInt(req, "bill_id");
        const auto goods = queryInt(req, "goods_id");
        if (!bill || !goods)
            return refused();
        for (const Json &row : s.store().collection(QStringLiteral("order_bill")).rows)
            if (txt(row.value("bill_id", Json())) == QString::number(*bill) &&
                txt(row.value("goods_id", Json())) == QString::number(*goods))
                return ok(Json{{"id", row.value("order_id", Json())}});
        return ok();
    });
}

} // namespace standin
