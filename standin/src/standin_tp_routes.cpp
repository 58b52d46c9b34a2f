#include "standin_tp_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QRegularExpression>

#include <algorithm>

namespace standin {

namespace {
const QString kTpStore = QStringLiteral("tp");

QueryItems without(const QueryItems &query, const QStringList &keys) {
    QueryItems out;
    for (const auto &item : query)
        if (!keys.contains(item.first))
            out.append(item);
    return out;
}

Reply listTp(const Request &req, Server &s) {
    // "0,1", or an empty list ("[]" as the client writes it): every type.
    QString typeText = req.queryValue(QStringLiteral("type_list")).value_or(QString());
    typeText.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const QStringList types = typeText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Filtered first (type_list is no field of a row), then paged.
    QueryResult r = s.store().select(
        kTpStore, without(req.query, {QStringLiteral("type_list"), QStringLiteral("page"), QStringLiteral("page_size")}),
        {QStringLiteral("name"), QStringLiteral("tel"), QStringLiteral("code")});
    QList<Json> all;
    for (const Json &row : r.rows)
        if (types.isEmpty() || types.contains(Store::text(row.value("type", Json()))))
            all << row;
    const qint64 page = std::max<qint64>(1, req.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toLongLong());
    const qint64 size = req.queryValue(QStringLiteral("page_size")).value_or(QString()).toLongLong();
    Json data = Json::array();
    for (qint64 i = size > 0 ? (page - 1) * size : 0; i < (size > 0 ? std::min<qint64>(all.size(), page * size) : all.size()); ++i)
        data.push_back(all[int(i)]);
    return Reply::envelope(0, QStringLiteral("操作成功"), data);
}

// Customers and suppliers alike; needs the "modify_tp" right and a list of whole ids, each
// of an existing partner.
Reply deleteTpList(const Request &req, Server &s) {
    if (!firmRight(requestFirm(req, s), "modify_tp"))
        return refuse(QStringLiteral("你没有权限删除往来单位"));
    const Json ids = member(req.json(), "id_list");
    if (!ids.is_array() || ids.empty())
        return refuse(QStringLiteral("请选择要删除的往来单位"));
    QStringList keys;
    for (const Json &id : ids) {
        if (!id.is_number_integer() || !s.store().find(kTpStore, Store::text(id)))
            return refuse(QStringLiteral("往来单位不存在"));
        keys << Store::text(id);
    }
    s.store().remove(kTpStore, keys);
    return Reply::envelope(0, QStringLiteral("删除成功"));
}

Reply addTp(const Request &req, Server &s) {
    const Json body = req.json();
    const Json name = member(body, "name");
    if (!name.is_string() || QString::fromStdString(name.get<std::string>()).trimmed().isEmpty())
        return refuse(QStringLiteral("名称不能为空"));
    const Json type = member(body, "tp_type");
    if (Store::text(type) != QLatin1String("0") && Store::text(type) != QLatin1String("1"))
        return refuse(QStringLiteral("往来单位类型无效"));
    const Json row = s.store().create(kTpStore, Json{{"name", name},
                                                {"tel", member(body, "tel").is_string() ? member(body, "tel") : Json("")},
                                                {"type", type},
                                                {"level_id", member(body, "level_id")},
                                                {"status", 1},
                                                {"debt", 0}});
    return Reply::envelope(0, QStringLiteral("保存成功"), Json{{"id", row.value("id", Json())}});
}

Reply updateTp(const Request &req, Server &s) {
    const Json body = req.json();
    const Json id = member(body, "id");
    if (id.is_null() || !s.store().find(kTpStore, Store::text(id)))
        return refuse(QStringLiteral("记录不存在"));
    Json change = Json::object();
    for (auto it = body.begin(); it != body.end(); ++it)
        if (!it->is_null())
            change[it.key()] = *it;
    s.store().update(kTpStore, change);
    return Reply::envelope(0, QStringLiteral("保存成功"));
}

Reply mergeTp(const Request &req, Server &s) {
    const Json body = req.json();
    const QString src = Store::text(member(body, "src_id"));
    const QString dst = Store::text(member(body, "dst_id"));
    if (src.isEmpty() || dst.isEmpty())
        return refuse(QStringLiteral("参数错误"));
    if (src == dst)
        return refuse(QStringLiteral("合并客户相同！无需合并。"));
    if (!s.store().find(kTpStore, src) || !s.store().find(kTpStore, dst))
        return refuse(QStringLiteral("记录不存在"));
    s.store().remove(kTpStore, {src});
    for (Json &bill : s.store().collection(QStringLiteral("tp_acnt_bill")).rows)
        if (Store::text(bill.value("tp_id", Json())) == src)
            bill["tp_id"] = member(body, "dst_id");
    return Reply::envelope(0, QStringLiteral("合并成功"));
}

// The row of a partner in a store keyed by partner id.
Reply partnerRow(const Request &req, Server &s, const QString &store, const Json &empty) {
    const auto id = req.queryValue(QStringLiteral("tp_id"));
    if (!id || id->isEmpty())
        return refuse(QStringLiteral("参数错误"));
    const auto row = s.store().find(store, *id);
    return Reply::envelope(0, QStringLiteral("操作成功"), row ? *row : empty);
}

// A partner's totals; with "type_id_list" ("4,5") its trade bills of those types only, when
// the row keeps them by type ("by_type": {"4": {count, total}}).
Reply accountTotal(const Request &req, Server &s) {
    const auto id = req.queryValue(QStringLiteral("tp_id"));
    if (!id || id->isEmpty())
        return refuse(QStringLiteral("参数错误"));
    const auto found = s.store().find(QStringLiteral("tp_account"), *id);
    Json row = found ? *found
                     : Json{{"acnt_count", 0}, {"acnt_total", 0}, {"bill_count", 0}, {"bill_total", 0}, {"debt", 0}};
    const Json byType = row.value("by_type", Json());
    row.erase("by_type");
    const auto types = req.queryValue(QStringLiteral("type_id_list"));
    if (types && byType.is_object()) {
        qint64 count = 0;
        double total = 0;
        for (const QString &t : types->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const Json one = byType.value(t.trimmed().toStdString(), Json::object());
            count += one.value("count", qint64(0));
            total += one.value("total", 0.0);
        }
        row["bill_count"] = count;
        row["bill_total"] = total;
    }
    return Reply::envelope(0, QStringLiteral("操作成功"), row);
}

// "cash_or_pay" is the side as a whole number (0 the customer's bills, 1 the supplier's); the
// times, when given, are "yyyy-MM-dd HH:mm:ss.zzz[zzz]".
Reply accountBills(const Request &req, Server &s) {
    static const QRegularExpression timeForm(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?$)"));
    const auto timeOk = [&req](const char *key) {
        const auto v = req.queryValue(QString::fromLatin1(key));
        return !v || timeForm.match(*v).hasMatch();
    };
    const auto id = queryInt(req, "tp_id");
    const auto side = queryInt(req, "cash_or_pay");
    if (!id || !side || !timeOk("start_time") || !timeOk("end_time"))
        return refuse(QStringLiteral("参数错误"));
    Json data = Json::array();
    for (Json bill : s.store().collection(QStringLiteral("tp_acnt_bill")).rows) {
        if (Store::text(bill.value("tp_id", Json())) != QString::number(*id) ||
            Store::text(bill.value("cash_or_pay", Json())) != QString::number(*side))
            continue;
        // The range limits the bill's business day, both ends included.
        const QString day = Store::text(bill.value("date", Json())).left(10);
        const auto start = req.queryValue(QStringLiteral("start_time"));
        const auto end = req.queryValue(QStringLiteral("end_time"));
        if ((start && day < start->left(10)) || (end && day > end->left(10)))
            continue;
        bill.erase("tp_id");
        bill.erase("cash_or_pay");
        data.push_back(bill);
    }
    return Reply::envelope(0, QStringLiteral("操作成功"), data);
}

// The customer a shop visitor's phone or e-mail ("tel" carries either) already belongs to.
Reply searchApply(const Request &req, Server &s) {
    const QString tel = req.queryValue(QStringLiteral("tel")).value_or(QString());
    if (tel.isEmpty())
        return refuse(QStringLiteral("请输入手机号码"));
    for (const Json &row : s.store().collection(kTpStore).rows)
        if (Store::text(row.value("type", Json())) == QLatin1String("1") &&
            (Store::text(row.value("tel", Json())) == tel || Store::text(row.value("email", Json())) == tel))
            return Reply::envelope(0, QStringLiteral("操作成功"), Json{{"id", row.value("id", Json())}, {"name", row.value("name", Json(""))}});
    return Reply::envelope(0, QStringLiteral("操作成功"));
}

// Shop visitors' applications ("mina_apply" rows, keyed by "open_id") by "reply" state.
Reply listApply(const Request &req, Server &s) {
    const auto reply = queryInt(req, "reply");
    const auto page = queryInt(req, "page");
    const auto size = queryInt(req, "page_size");
    if (!reply || *reply < 1 || *reply > 3 || !page || !size || *size <= 0)
        return refuse(QStringLiteral("参数错误"));
    QList<Json> all;
    for (const Json &row : s.store().collection(QStringLiteral("mina_apply")).rows)
        if (Store::text(row.value("reply", Json())) == QString::number(*reply))
            all << row;
    Json data = Json::array();
    for (qint64 i = (*page - 1) * *size; i < std::min<qint64>(all.size(), *page * *size); ++i)
        data.push_back(all[int(i)]);
    return ok(data);
}

Json *applyOf(Server &s, const Json &openId) {
    if (!openId.is_string() || openId.get<std::string>().empty())
        return nullptr;
    for (Json &row : s.store().collection(QStringLiteral("mina_apply")).rows)
        if (row.value("open_id", Json()) == openId)
            return &row;
    return nullptr;
}

// {"open_id", "code", "reply" 2 or 3, "level_id"}: 2 registers the visitor as a customer.
Reply replyApply(const Request &req, Server &s) {
    const Json body = req.json();
    Json *apply = applyOf(s, member(body, "open_id"));
    if (!apply)
        return refuse(QStringLiteral("申请不存在"));
    const QString reply = Store::text(member(body, "reply"));
    if (reply != QLatin1String("2") && reply != QLatin1String("3"))
        return refuse(QStringLiteral("参数错误"));
    (*apply)["reply"] = reply.toLongLong();
    if (reply == QLatin1String("2")) {
        const QString nick = Store::text(apply->value("nick_name", Json("")));
        const Json row = s.store().create(kTpStore, Json{{"name", (nick.isEmpty() ? QStringLiteral("访客") : nick).toStdString()},
                                                         {"tel", apply->value("tel", Json(""))},
                                                         {"email", member(body, "code").is_string() ? member(body, "code") : Json("")},
                                                         {"type", 1}, {"status", 1}, {"debt", 0},
                                                         {"level_id", member(body, "level_id")}, {"source", 1}});
        (*apply)["tp_id"] = row.value("id", Json());
        (*apply)["tp_name"] = row.value("name", Json(""));
    }
    return Reply::envelope(0, QStringLiteral("操作成功"));
}

// {"open_id", "code", "tp_id"}: the application is approved as that customer.
Reply bindApply(const Request &req, Server &s) {
    const Json body = req.json();
    Json *apply = applyOf(s, member(body, "open_id"));
    if (!apply)
        return refuse(QStringLiteral("申请不存在"));
    const auto tp = s.store().find(kTpStore, Store::text(member(body, "tp_id")));
    if (!tp || Store::text(tp->value("type", Json())) != QLatin1String("1"))
        return refuse(QStringLiteral("客户不存在"));
    (*apply)["reply"] = 2;
    (*apply)["tp_id"] = tp->value("id", Json());
    (*apply)["tp_name"] = tp->value("name", Json(""));
    return Reply::envelope(0, QStringLiteral("操作成功"));
}

// Batch changes of partners: "edit_all", "id_list" of existing partners of the kind, then the
// changed values, each of its kind. The answer's code is the "ret_code" of the store
// "batch_edit_code" when set (tests use it for a positive code).
Reply batchEditPartners(const Request &req, Server &s, QLatin1StringView type) {
    const Json body = req.json();
    const Json ids = member(body, "id_list");
    if (!member(body, "edit_all").is_boolean() || !ids.is_array() || ids.empty())
        return refuse(QStringLiteral("参数错误"));
    QList<Json *> rows;
    for (const Json &id : ids) {
        Json *found = nullptr;
        for (Json &row : s.store().collection(kTpStore).rows)
            if (id.is_number_integer() && row.value("id", Json()) == id && Store::text(row.value("type", Json())) == type)
                found = &row;
        if (!found)
            return refuse(QStringLiteral("往来单位不存在"));
        rows << found;
    }
    static const QStringList texts = {"discount", "comment", "birthday", "settle_days"};
    static const QStringList ints = {"level_id", "owner_id"};
    for (auto it = body.begin(); it != body.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (key == QLatin1String("edit_all") || key == QLatin1String("id_list"))
            continue;
        const bool good = texts.contains(key) ? it->is_string()
                          : ints.contains(key) ? it->is_number_integer()
                          : key == QLatin1String("status") ? it->is_boolean()
                          : key == QLatin1String("label_list") ? it->is_array()
                                                               : false;
        if (!good)
            return refuse(QStringLiteral("参数错误"));
    }
    for (Json *row : rows)
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (it.key() == "edit_all" || it.key() == "id_list")
                continue;
            (*row)[it.key()] = it.key() == "status" ? Json(it->get<bool>() ? 1 : 0) : *it;
        }
    qint64 code = 0;
    const auto &codes = s.store().collection(QStringLiteral("batch_edit_code")).rows;
    if (!codes.isEmpty())
        code = codes.first().value("ret_code", qint64(0));
    // A positive code names what was left in "data" (5: without a word).
    return Reply::envelope(int(code), code == 0 ? QStringLiteral("修改成功") : QStringLiteral("未全部修改"),
                           code > 0 && code != 5 ? Json("部分客户未修改") : Json());
}
} // namespace

void installTpRoutes(Server &server) {
    if (server.property("standinTpRoutes").toBool())
        return;
    server.setProperty("standinTpRoutes", true);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/tp/list"), listTp);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/tp/list"), addTp);
    server.addHandler(QStringLiteral("PUT"), QStringLiteral("base/tp/list"), updateTp);
    server.addHandler(QStringLiteral("DELETE"), QStringLiteral("base/tp/list"), deleteTpList);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/tp/merge"), mergeTp);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/account/total"), accountTotal);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/account/bill"), accountBills);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("mall/points/total"), [](const Request &r, Server &s) {
        return partnerRow(r, s, QStringLiteral("tp_points"), Json::object());
    });
    server.addHandler(QStringLiteral("GET"), QStringLiteral("mina/apply/search"), searchApply);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("mina/apply/list"), listApply);
    server.addHandler(QStringLiteral("PUT"), QStringLiteral("mina/apply/reply"), replyApply);
    server.addHandler(QStringLiteral("PUT"), QStringLiteral("mina/apply/bind"), bindApply);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/customer/batch_edit"), [](const Request &r, Server &s) {
        return batchEditPartners(r, s, QLatin1StringView("1"));
    });
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/supplier/batch_edit"), [](const Request &r, Server &s) {
        return batchEditPartners(r, s, QLatin1StringView("0"));
    });
}

} // namespace standin
