#include "standin_customer_routes.h"
#include "standin_query.h"

#include "standin_catalogue_routes.h"
#include "standin_server.h"
#include "standin_tp_routes.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace standin {

namespace {
const QString kCustomerTp = QStringLiteral("tp");
const QString kAddress = QStringLiteral("customer_address");
const QString kCustomerLabels = QStringLiteral("customer_label");

std::optional<double> custNumberOf(const Json &v) {
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        const QString t = QString::fromStdString(v.get<std::string>()).trimmed();
        if (t.isEmpty())
            return 0.0;
        bool good = false;
        const double d = t.toDouble(&good);
        if (good)
            return d;
    }
    return std::nullopt;
}

// "" and "null" stand for no value in a query.
QString queryText(const Request &req, const char *key) {
    const QString v = req.queryValue(QString::fromLatin1(key)).value_or(QString());
    return v == QLatin1String("null") ? QString() : v;
}

QList<Json> page(const QList<Json> &all, const Request &req) {
    const qint64 p = std::max<qint64>(1, queryText(req, "page").toLongLong());
    const qint64 size = queryText(req, "page_size").toLongLong();
    if (size <= 0)
        return all;
    QList<Json> out;
    for (qint64 i = (p - 1) * size; i < std::min<qint64>(all.size(), p * size); ++i)
        out << all[int(i)];
    return out;
}

Json labelsOf(Server &s, const Json &row) {
    Json out = Json::array();
    for (const Json &id : row.value("label_list", Json::array()))
        for (const Json &l : s.store().collection(kCustomerLabels).rows)
            if (Store::text(l.value("id", Json())) == Store::text(id))
                out.push_back(Json{{"id", l.value("id", Json())}, {"name", l.value("name", Json(""))}});
    return out;
}

// A listed partner as the service answers it: the names of its price level and of its labels
// beside their ids.
Json withNames(Server &s, Json row) {
    const Json level = row.value("level_id", Json());
    if (!row.contains("level_name") && !level.is_null())
        for (const Json &l : s.store().collection(QStringLiteral("price_level")).rows)
            if (Store::text(l.value("id", Json())) == Store::text(level))
                row["level_name"] = l.value("name", Json(""));
    if (!row.contains("labels")) {
        QStringList names;
        for (const Json &l : labelsOf(s, row))
            names << Store::text(l.value("name", Json("")));
        row["labels"] = names.join(QLatin1Char(',')).toStdString();
    }
    return row;
}

// Whether a row's number lies within the query's "min_<key>"/"max_<key>" (texts as typed).
std::optional<bool> custInRange(const Request &req, const Json &row, const char *field, const char *minKey,
                                const char *maxKey) {
    const double v = custNumberOf(row.value(field, Json())).value_or(0.0);
    for (const auto &[key, low] : {std::pair{minKey, true}, std::pair{maxKey, false}}) {
        const QString t = queryText(req, key);
        if (t.isEmpty())
            continue;
        bool good = false;
        const double bound = t.toDouble(&good);
        if (!good)
            return std::nullopt;
        if (low ? v < bound : v > bound)
            return false;
    }
    return true;
}

bool custIdsMatch(const Json &rowIds, const QString &wanted) {
    const QStringList ids = wanted.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (ids.isEmpty())
        return true;
    if (rowIds.is_array())
        for (const Json &id : rowIds)
            if (ids.contains(Store::text(id)))
                return true;
    return !rowIds.is_array() ? ids.contains(Store::text(rowIds)) : false;
}

// The partners of a kind ("1" customers, "0" suppliers), narrowed to "id", "q" (name or
// phone), "label_id", "status", "level_list", "label_list" and the number ranges, sorted by
// "asc" or "desc" (never both), then paged.
Reply listPartnerOfType(const Request &req, Server &s, QLatin1StringView type) {
    const QString asc = queryText(req, "asc");
    const QString desc = queryText(req, "desc");
    if (!asc.isEmpty() && !desc.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    const QString status = queryText(req, "status");
    if (!status.isEmpty() && status != QLatin1String("0") && status != QLatin1String("1"))
        return refuse(QStringLiteral("参数错误"));
    const QString id = queryText(req, "id");
    const QString q = queryText(req, "q");
    const QString labelId = queryText(req, "label_id");
    QList<Json> all;
    for (const Json &row : s.store().collection(kCustomerTp).rows) {
        if (Store::text(row.value("type", Json())) != type ||
            (!id.isEmpty() && Store::text(row.value("id", Json())) != id))
            continue;
        if (!q.isEmpty() && !Store::text(row.value("name", Json())).contains(q) &&
            !Store::text(row.value("tel", Json())).contains(q))
            continue;
        if (!labelId.isEmpty() && !custIdsMatch(row.value("label_list", Json::array()), labelId))
            continue;
        if (!status.isEmpty() && Store::text(row.value("status", Json(1))) != status)
            continue;
        // The shop's customers: those who registered there ("source" 1), and those of them who
        // traded ("deal" true).
        const QString source = queryText(req, "source");
        if (!source.isEmpty() && Store::text(row.value("source", Json())) != source)
            continue;
        const Json bills = row.value("bill_count", Json(0));
        if (queryText(req, "deal") == QLatin1String("true") && !(bills.is_number() && bills.get<double>() > 0))
            continue;
        if (!custIdsMatch(row.value("level_id", Json()), queryText(req, "level_list")) ||
            !custIdsMatch(row.value("label_list", Json::array()), queryText(req, "label_list")))
            continue;
        bool inside = true;
        for (const auto &[field, lo, hi] : {std::tuple{"debt", "min_debt", "max_debt"},
                                            std::tuple{"total", "min_total", "max_total"},
                                            std::tuple{"discount", "min_discount", "max_discount"},
                                            std::tuple{"bill_count", "min_bill_count", "max_bill_count"}}) {
            const auto in = custInRange(req, row, field, lo, hi);
            if (!in)
                return refuse(QStringLiteral("参数错误"));
            inside = inside && *in;
        }
        if (inside)
            all << row;
    }
    const std::string field = (asc.isEmpty() ? desc : asc).toStdString();
    if (!field.empty()) {
        const bool up = !asc.isEmpty();
        std::stable_sort(all.begin(), all.end(), [&](const Json &a, const Json &b) {
            const Json x = a.value(field, Json());
            const Json y = b.value(field, Json());
            return up ? x < y : y < x;
        });
    }
    Json data = Json::array();
    for (const Json &row : page(all, req))
        data.push_back(withNames(s, row));
    return ok(data);
}

Reply listCustomer(const Request &req, Server &s) { return listPartnerOfType(req, s, QLatin1StringView("1")); }

Reply listSupplierRecords(const Request &req, Server &s) { return listPartnerOfType(req, s, QLatin1StringView("0")); }

Reply saveCustomer(const Request &req, Server &s) {
    static const QStringList order = {"id",      "name",     "tel",     "ini_debt", "discount",
                                      "level_id", "comment", "birthday", "status",   "owner_id",
                                      "img",     "label_list", "addr_list", "settle_days", "email"};
    const Json body = req.json();
    if (keysOf(body) != order)
        return refuse(QStringLiteral("参数错误"));
    const Json name = member(body, "name");
    if (!name.is_string() || QString::fromStdString(name.get<std::string>()).trimmed().isEmpty())
        return refuse(QStringLiteral("客户名称不能为空"));
    const auto debt = custNumberOf(member(body, "ini_debt"));
    if (!debt || std::fabs(*debt) > 9999999999.0)
        return refuse(QStringLiteral("期初欠款金额过大"));
    if (!custNumberOf(member(body, "discount")) || !member(body, "label_list").is_array() ||
        !member(body, "addr_list").is_array())
        return refuse(QStringLiteral("参数错误"));
    const Json id = member(body, "id");
    if (!id.is_null() && !s.store().find(kCustomerTp, Store::text(id)))
        return refuse(QStringLiteral("记录不存在"));
    Json row = id.is_null() ? Json::object() : *s.store().find(kCustomerTp, Store::text(id));
    for (const char *k : {"name", "tel", "ini_debt", "discount", "level_id", "comment", "birthday", "status",
                          "owner_id", "img", "label_list", "settle_days", "email"})
        row[k] = member(body, k);
    row["type"] = 1;
    if (!row.contains("debt"))
        row["debt"] = member(body, "ini_debt");
    row = id.is_null() ? s.store().create(kCustomerTp, row) : *s.store().update(kCustomerTp, row);
    const Json tpId = row.value("id", Json());
    // The addresses sent with the record are its addresses: one of its own keeps its id (a bill
    // names it), one without an id of this customer's is new, the ones not sent go.
    QSet<QString> kept;
    for (const Json &a : member(body, "addr_list")) {
        const QString own = Store::text(a.value("id", Json()));
        const auto stored = own.isEmpty() ? std::nullopt : s.store().find(kAddress, own);
        if (stored && Store::text(stored->value("tp_id", Json())) == Store::text(tpId))
            kept.insert(own);
    }
    s.store().collection(kAddress).rows.removeIf([&](const Json &a) {
        return Store::text(a.value("tp_id", Json())) == Store::text(tpId) && !kept.contains(Store::text(a.value("id", Json())));
    });
    for (Json a : member(body, "addr_list")) {
        a["tp_id"] = tpId;
        if (kept.contains(Store::text(a.value("id", Json())))) {
            s.store().update(kAddress, a);
            continue;
        }
        a.erase("id");
        s.store().create(kAddress, a);
    }
    Json answer = row;
    answer["label"] = labelsOf(s, row);
    return Reply::envelope(0, QStringLiteral("保存成功"), Json::array({answer}));
}

Reply saveSupplier(const Request &req, Server &s) {
    static const QStringList order = {"id", "name", "tel", "email", "debt", "discount", "comment", "status",
                                      "label_id_str"};
    const Json body = req.json();
    if (keysOf(body) != order)
        return refuse(QStringLiteral("参数错误"));
    const Json name = member(body, "name");
    if (!name.is_string() || QString::fromStdString(name.get<std::string>()).trimmed().isEmpty())
        return refuse(QStringLiteral("供应商名称不能为空"));
    const auto debt = custNumberOf(member(body, "debt"));
    if (!debt || std::fabs(*debt) > 999999999.0)
        return refuse(QStringLiteral("期初应付金额过大"));
    const Json id = member(body, "id");
    if (!id.is_null() && !s.store().find(kCustomerTp, Store::text(id)))
        return refuse(QStringLiteral("记录不存在"));
    Json row = id.is_null() ? Json::object() : *s.store().find(kCustomerTp, Store::text(id));
    for (const char *k : {"name", "tel", "email", "comment", "status"})
        row[k] = member(body, k);
    row["ini_debt"] = *debt;
    row["type"] = 0;
    Json labels = Json::array();
    for (const QString &part : QString::fromStdString(member(body, "label_id_str").get<std::string>())
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts))
        labels.push_back(part.toLongLong());
    row["label_list"] = labels;
    row = id.is_null() ? s.store().create(kCustomerTp, row) : *s.store().update(kCustomerTp, row);
    return Reply::envelope(0, QStringLiteral("保存成功"), Json::array({row}));
}

Reply custDuplicateCheck(const Request &req, Server &s) {
    const QString tel = queryText(req, "tel");
    if (tel.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    const QString id = queryText(req, "id");
    for (const Json &row : s.store().collection(kCustomerTp).rows)
        if (Store::text(row.value("tel", Json())) == tel && Store::text(row.value("id", Json())) != id)
            return ok(row.value("name", Json("")));
    return ok();
}

Reply partnerLabels(const Request &req, Server &s) {
    const QString id = queryText(req, "tp_id");
    if (id.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    const auto row = s.store().find(kCustomerTp, id);
    return ok(row ? labelsOf(s, *row) : Json::array());
}

Reply listAddress(const Request &req, Server &s) {
    const QString id = queryText(req, "tp_id");
    if (id.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    Json data = Json::array();
    for (const Json &a : s.store().collection(kAddress).rows)
        if (Store::text(a.value("tp_id", Json())) == id)
            data.push_back(a);
    return ok(data);
}

Reply postAddress(const Request &req, Server &s) {
    const Json a = member(req.json(), "address");
    if (!a.is_object())
        return refuse(QStringLiteral("参数错误"));
    const Json text = member(a, "address");
    if (!text.is_string() || text.get<std::string>().empty())
        return refuse(QStringLiteral("详细地址不能为空"));
    if (QString::fromStdString(text.get<std::string>()).size() > 250)
        return refuse(QStringLiteral("详细地址文字太长"));
    if (!s.store().find(kCustomerTp, Store::text(member(a, "tp_id"))))
        return refuse(QStringLiteral("客户不存在"));
    const Json id = member(a, "id");
    if (!id.is_null() && !s.store().find(kAddress, Store::text(id)))
        return refuse(QStringLiteral("地址不存在"));
    Json row = a;
    if (id.is_null())
        row.erase("id");
    row = id.is_null() ? s.store().create(kAddress, row) : *s.store().update(kAddress, row);
    if (row.value("def_address", false))
        for (Json &other : s.store().collection(kAddress).rows)
            if (other.value("tp_id", Json()) == row.value("tp_id", Json()) && other.value("id", Json()) != row.value("id", Json()))
                other["def_address"] = false;
    return Reply::envelope(0, QStringLiteral("保存成功"), Json{{"address_id", row.value("id", Json())}});
}

Reply deleteAddress(const Request &req, Server &s) {
    const QString id = Store::text(member(req.json(), "address_id"));
    if (id.isEmpty() || s.store().remove(kAddress, {id}) == 0)
        return refuse(QStringLiteral("地址不存在"));
    return Reply::envelope(0, QStringLiteral("删除成功"));
}

// Splits a copied text: runs of 7 or more digits are phones, short words names, the rest address.
Reply cloudAddress(const Request &req, Server &) {
    const QString text = req.queryValue(QStringLiteral("address")).value_or(QString()).trimmed();
    if (text.isEmpty())
        return refuse(QStringLiteral("地址内容为空"));
    static const QRegularExpression sep(QStringLiteral("[\\s,，;；]+"));
    static const QRegularExpression phone(QStringLiteral("^\\+?\\d[\\d-]{6,}$"));
    Json names = Json::array();
    Json tels = Json::array();
    QStringList rest;
    for (const QString &part : text.split(sep, Qt::SkipEmptyParts)) {
        if (phone.match(part).hasMatch())
            tels.push_back(part.toStdString());
        else if (part.size() <= 4)
            names.push_back(part.toStdString());
        else
            rest << part;
    }
    return ok(Json{{"address", rest.join(QString()).toStdString()}, {"names", names}, {"tels", tels}});
}

Reply pointsList(const Request &req, Server &s) {
    const QString id = queryText(req, "tp_id");
    if (id.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    QList<Json> all;
    for (const Json &row : s.store().collection(QStringLiteral("points_list")).rows)
        if (Store::text(row.value("tp_id", Json())) == id)
            all << row;
    Json data = Json::array();
    for (const Json &row : page(all, req))
        data.push_back(row);
    return ok(data);
}

Reply viewList(const Request &req, Server &s) {
    const QString id = queryText(req, "id");
    if (id.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    if (queryText(req, "page_size") != QLatin1String("50"))
        return refuse(QStringLiteral("参数错误"));
    QList<Json> all;
    for (const Json &row : s.store().collection(QStringLiteral("tp_view")).rows)
        if (Store::text(row.value("tp_id", Json())) == id)
            all << row;
    const QString asc = queryText(req, "asc");
    const QString desc = queryText(req, "desc");
    const std::string field = (asc.isEmpty() ? desc : asc).toStdString();
    if (!field.empty()) {
        const bool up = !asc.isEmpty();
        std::stable_sort(all.begin(), all.end(), [&](const Json &a, const Json &b) {
            const Json x = a.value(field, Json());
            const Json y = b.value(field, Json());
            return up ? x < y : y < x;
        });
    }
    Json data = Json::array();
    for (const Json &row : page(all, req))
        data.push_back(row);
    return ok(data);
}

Reply viewInfo(const Request &req, Server &s) {
    const QString id = queryText(req, "id");
    if (id.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    const auto row = s.store().find(QStringLiteral("tp_view_info"), id);
    return ok(row ? *row : Json());
}
} // namespace

void installCustomerRoutes(Server &server) {
    if (server.property("standinCustomerRoutes").toBool())
        return;
    server.setProperty("standinCustomerRoutes", true);
    installCatalogueRoutes(server);
    installTpRoutes(server);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/customer/list"), listCustomer);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/customer/list"), saveCustomer);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/supplier/list"), listSupplierRecords);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/supplier/list"), saveSupplier);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/tp/duplicate_check"), custDuplicateCheck);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/customer/label"), partnerLabels);
    const QString address = QStringLiteral("base/customer/address");
    server.addHandler(QStringLiteral("GET"), address, listAddress);
    server.addHandler(QStringLiteral("POST"), address, postAddress);
    server.addHandler(QStringLiteral("DELETE"), address, deleteAddress);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/cloud/address"), cloudAddress);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("mall/points/list"), pointsList);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("mina/tp/view_list"), viewList);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("mina/tp/view_info"), viewInfo);
}

} // namespace standin
