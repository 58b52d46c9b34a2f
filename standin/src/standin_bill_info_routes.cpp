#include "standin_bill_info_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QDateTime>
#include <QRegularExpression>

namespace standin {

namespace {
const QString kBillInfoStore = QStringLiteral("bill_info");

Reply billInfoGet(const Request &req, Server &s)
{
    const auto id = queryInt(req, "id");
    const auto type = queryInt(req, "type_id");
    if (!id || !type)
        return Reply::envelope(-1, QStringLiteral("参数错误"));
    const auto bill = s.store().find(kBillInfoStore, QString::number(*id));
    // A bill is found only under its own type, as the service keeps them apart.
    if (!bill || Store::text(bill->value("type_id", Json())) != QString::number(*type))
        return Reply::envelope(-1, QStringLiteral("单据不存在或已被删除"));
    // A line names its goods' barcode and photo as the goods record has them now.
    Json answer = *bill;
    if (answer.contains("rows") && answer["rows"].is_array())
        for (Json &row : answer["rows"]) {
            const auto goods = s.store().find(QStringLiteral("bill_goods"), Store::text(row.value("goods_id", Json())));
            if (!goods)
                continue;
            if (!row.contains("barcode"))
                row["barcode"] = goods->value("barcode", Json(""));
            if (!row.contains("goods_photo"))
                row["goods_photo"] = goods->value("photo", Json(""));
        }
    return Reply::envelope(0, QStringLiteral("操作成功"), answer);
}

// ---- saving ----------------------------------------------------------------------------

const QString kBillAttempts = QStringLiteral("bill_info_attempt");

const QStringList kBillSaveKeys = {
    "id",         "status",        "date",           "type_id",        "tp_id",         "create_time",  "whse_id",
    "whse_ex_id", "owner_id",      "tp_addr_id",     "delivery_name",  "discount",      "round",        "qty",
    "total",      "cart_total",    "cash_money",     "order_money",    "expenses_money", "final_total", "courier_no",
    "comment",    "summary",       "goods",          "subject",        "attach_info",   "promote_tips", "write_off_list",
    "shop_id",    "force_process", "order_id_list",  "invoice",        "bill_code"};

// Number prefixes of the bill types, as the service's bill configuration names them.
QString billSavePrefix(qint64 type)
{
    static const char *const prefixes[] = {"QC", "JH", "JT", "JD", "XS", "XT", "XD", "DB", "QR", "QC",
                                           "PD", "SC", "CB", "FK", "SK", "FY", "SR", "ZZ", "ZZ", "CR"};
    return type >= 0 && type < 20 ? QString::fromLatin1(prefixes[type]) : QStringLiteral("DJ");
}

bool billSaveIdOrNull(const Json &v) { return v.is_null() || v.is_number_integer(); }

// The first problem of the body's keys and kinds, "" when it has none.
QString billSaveBodyProblem(const Json &b)
{
    QStringList keys;
    if (b.is_object())
        for (auto it = b.begin(); it != b.end(); ++it)
            keys << QString::fromStdString(it.key());
    if (keys != kBillSaveKeys)
        return QStringLiteral("keys");
    for (const char *k : {"id", "type_id", "status", "force_process"})
        if (!b[k].is_number_integer())
            return QString::fromLatin1(k);
    for (const char *k : {"tp_id", "whse_id", "whse_ex_id", "owner_id", "tp_addr_id", "shop_id", "invoice"})
        if (!billSaveIdOrNull(b[k]))
            return QString::fromLatin1(k);
    for (const char *k : {"discount", "round", "qty", "total", "cart_total", "cash_money", "order_money",
                          "expenses_money", "final_total"})
        if (!b[k].is_number())
            return QString::fromLatin1(k);
    for (const char *k : {"date", "create_time", "delivery_name", "courier_no", "comment", "summary", "promote_tips",
                          "bill_code"})
        if (!b[k].is_string())
            return QString::fromLatin1(k);
    for (const char *k : {"goods", "subject", "attach_info", "write_off_list", "order_id_list"})
        if (!b[k].is_array())
            return QString::fromLatin1(k);
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression minute(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$"));
    if (!day.match(Store::text(b["date"])).hasMatch() ||
        !QDate::fromString(Store::text(b["date"]), QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("date");
    if (!minute.match(Store::text(b["create_time"])).hasMatch())
        return QStringLiteral("create_time");
    for (const Json &line : b["goods"]) {
        if (!line.is_object() || !line.value("id", Json()).is_number_integer() ||
            !line.value("item_list", Json()).is_array())
            return QStringLiteral("goods");
        for (const char *k : {"qty", "total", "cart_total"})
            if (!line.value(k, Json()).is_number())
                return QStringLiteral("goods.") + QString::fromLatin1(k);
        for (const Json &sku : line["item_list"]) {
            for (const char *k : {"spec_id", "color_id", "size_id"})
                if (!sku.value(k, Json()).is_number_integer())
                    return QStringLiteral("goods.item_list.") + QString::fromLatin1(k);
            for (const char *k : {"qty", "cart_price", "bill_cost_price", "unit_rate"})
                if (!sku.value(k, Json()).is_number())
                    return QStringLiteral("goods.item_list.") + QString::fromLatin1(k);
            // Batches, when sent: each with its code, date and quantity; a code on batch goods.
            const Json batchs = sku.value("batchs", Json::array());
            if (!batchs.is_array())
                return QStringLiteral("goods.item_list.batchs");
            const Json state = line.value("batch_state", Json(false));
            const bool tracked = state.is_boolean() ? state.get<bool>() : (state.is_number() && state != Json(0));
            for (const Json &batch : batchs) {
                if (!batch.is_object() || !batch.value("code", Json()).is_string() ||
                    !batch.value("prod_date", Json()).is_string() || !batch.value("qty", Json()).is_number())
                    return QStringLiteral("goods.item_list.batchs");
                if (tracked && Store::text(batch["code"]).isEmpty())
                    return QStringLiteral("goods.item_list.batchs.code");
            }
        }
    }
    for (const Json &item : b["subject"])
        if (!item.is_object() || !item.value("code", Json()).is_string() || !item.value("money", Json()).is_number())
            return QStringLiteral("subject");
    for (const Json &w : b["write_off_list"])
        if (!w.is_object() || !w.value("id", Json()).is_number_integer() || !w.value("money", Json()).is_number())
            return QStringLiteral("write_off_list");
    return {};
}

// The signed-in account's firm record; empty when the token is not one of ours.
Json billSaveFirm(const Request &req, Server &s)
{
    const QByteArray auth = req.header("authorization");
    const QString token = auth.startsWith("Bearer ") ? QString::fromUtf8(auth.mid(7)) : QString();
    const auto account = s.account(s.accountOfToken(token));
    return account ? account->firm : Json::object();
}

bool billSaveMayPlace(const Json &firm)
{
    const auto right = firm.find("place_bill");
    if (right != firm.end())
        return right->is_boolean() && right->get<bool>();
    const auto admin = firm.find("admin");
    return admin != firm.end() && admin->is_boolean() && admin->get<bool>(); // administrators hold every right
}

// The names the service joins into a loaded bill, for the ids of the body the store holds.
void billSaveJoinNames(Json &bill, const Json &b, Store &store)
{
    const struct {
        const char *to, *collection, *id, *field;
    } joins[] = {{"tp_name", "tp", "tp_id", "name"},
                 {"whse_name", "warehouse", "whse_id", "name"},
                 {"whse_address", "warehouse", "whse_id", "address"},
                 {"whse_ex_name", "warehouse", "whse_ex_id", "name"},
                 {"owner_name", "owner", "owner_id", "name"},
                 {"shop_name", "shop", "shop_id", "name"}};
    for (const auto &j : joins) {
        const Json id = b.value(j.id, Json());
        if (!id.is_number_integer())
            continue;
        const auto row = store.find(QString::fromLatin1(j.collection), QString::number(id.get<qint64>()));
        if (row && row->value(j.field, Json()).is_string())
            bill[j.to] = (*row)[j.field];
    }
}

// A row names its own warehouses, as the bill does.
void billSaveJoinRowWarehouses(Json &row, Store &store)
{
    for (const auto &[id, to] : {std::pair{"whse_id", "whse_name"}, std::pair{"whse_ex_id", "whse_ex_name"}}) {
        const Json whse = row.value(id, Json());
        if (!whse.is_number_integer())
            continue;
        const auto found = store.find(QStringLiteral("warehouse"), QString::number(whse.get<qint64>()));
        if (found && found->value("name", Json()).is_string())
            row[to] = (*found)["name"];
    }
}

// The saved bill in the loader's shape.
Json billSaveStored(const Json &b, qint64 id, const QString &code, const Json &firm, qint64 &rowSerial, Store &store)
{
    Json bill = Json::object();
    bill["id"] = id;
    bill["type_id"] = b["type_id"];
    bill["code"] = code.toStdString();
    bill["date"] = b["date"];
    bill["status"] = b["status"];
    bill["settle"] = 0;
    bill["maker_name"] = firm.value("user_name", Json(""));
    bill["create_time"] = b["create_time"];
    for (const char *k : {"tp_id", "tp_addr_id", "whse_id", "whse_ex_id", "owner_id", "shop_id", "delivery_name",
                          "attach_info", "comment", "summary", "discount", "invoice", "order_money", "promote_tips"})
        bill[k] = b[k];
    bill["courier_code"] = b["courier_no"];
    billSaveJoinNames(bill, b, store);
    Json rows = Json::array();
    for (const Json &line : b["goods"]) {
        Json row = Json::object();
        row["id"] = ++rowSerial;
        row["goods_id"] = line["id"];
        const struct {
            const char *to, *from;
        } names[] = {{"goods_name", "name"}, {"goods_code", "code"}, {"goods_unit_id", "unit_id"},
                     {"goods_unit_name", "unit_name"}, {"dual_name", "dual_name"}, {"goods_unit_type", "unit_type"},
                     {"spec_count", "spec_count"}, {"size_count", "size_count"}, {"color_count", "color_count"},
                     {"default_spec_id", "default_spec_id"}, {"default_spec_name", "default_spec_name"},
                     {"batch_state", "batch_state"}, {"exp_state", "exp_state"}, {"sn_state", "sn_state"},
                     {"exp_days", "exp_days"}, {"whse_id", "whse_id"}, {"whse_ex_id", "whse_ex_id"}, {"qty", "qty"},
                     {"dual_qty", "dual_qty"}, {"total", "total"}, {"cart_total", "cart_total"}, {"round", "round"},
                     {"discount", "discount"}, {"comment", "comment"}, {"expand", "expand"}, {"type", "type"}};
        for (const auto &n : names)
            if (line.contains(n.from))
                row[n.to] = line[n.from];
        billSaveJoinRowWarehouses(row, store);
        Json details = Json::array();
        for (const Json &sku : line["item_list"]) {
            Json detail = Json::object();
            detail["id"] = ++rowSerial;
            for (const char *k : {"spec_id", "size_id", "color_id", "spec_name", "size_name", "color_name", "unit_rate",
                                  "qty", "dual_qty", "price", "cart_price", "total", "cart_total", "round", "discount",
                                  "bill_cost_price", "cart_state", "custom1", "custom2", "custom3", "diff_qty",
                                  "diff_dual_qty"})
                if (sku.contains(k))
                    detail[k] = sku[k];
            QStringList sn;
            for (const Json &n : sku.value("sn_list", Json::array()))
                sn << Store::text(n);
            detail["sn_list"] = sn.join(QLatin1Char(',')).toStdString();
            Json batchs = Json::array();
            for (const Json &batch : sku.value("batchs", Json::array()))
                batchs.push_back(Json{{"id", ++rowSerial},
                                      {"code", batch.value("code", Json(""))},
                                      {"qty", batch.value("qty", Json(0))},
                                      {"prod_date", batch.value("prod_date", Json(""))}});
            detail["batchs"] = batchs;
            details.push_back(detail);
        }
        row["details"] = details;
        rows.push_back(row);
    }
    bill["rows"] = rows;
    Json subject = Json::array();
    for (const Json &item : b["subject"])
        subject.push_back(Json{{"name", item.value("name", Json(""))},
                               {"code", item["code"]},
                               {"money", item["money"]},
                               {"type", item.value("type", Json(0))},
                               {"link_id", item.value("link_id", Json())},
                               {"comment", item.value("comment", Json(""))}});
    bill["subject"] = subject;
    bill["write_off"] = Json::array();
    return bill;
}

// A posted sale that takes a goods below its stock in the line's warehouse, when the firm
// only warns about negative stock: the warning the service answers with, else empty.
QString billSaveStockWarns(const Json &body, Server &s)
{
    if (!body.is_object() || body.value("type_id", qint64(0)) != 4 || body.value("status", qint64(0)) < 1)
        return {};
    const QList<Json> &config = s.store().collection(QStringLiteral("system_config")).rows;
    if (config.isEmpty() || config.first().value("permit_minus_stock", Json(0)) != Json(0))
        return {};
    QStringList warns;
    for (const Json &line : body.value("goods", Json::array())) {
        const Json goods = line.value("id", Json());
        const Json whse = line.value("whse_id", Json());
        double stock = 0;
        for (const Json &row : s.store().collection(QStringLiteral("bill_goods_stock")).rows)
            if (Store::text(row.value("goods_id", Json())) == Store::text(goods) &&
                Store::text(row.value("whse_id", Json())) == Store::text(whse))
                stock += row.value("qty", 0.0);
        double qty = 0;
        for (const Json &sku : line.value("item_list", Json::array()))
            qty += sku.value("qty", 0.0);
        if (qty > 0 && stock - qty < 0)
            warns << QStringLiteral("【%1】库存不足，当前库存%2").arg(Store::text(line.value("name", Json(""))),
                                                              QString::number(stock));
    }
    return warns.join(QLatin1Char('\n'));
}

Reply billInfoSave(const Request &req, Server &s)
{
    const Json body = req.json();
    // Every attempt is kept: its method, "force_process" and the cost price of each SKU.
    Json attempt = Json::object();
    attempt["method"] = req.method.toStdString();
    attempt["force_process"] = body.is_object() ? body.value("force_process", Json()) : Json();
    Json costs = Json::array();
    if (body.is_object() && body.value("goods", Json()).is_array())
        for (const Json &line : body["goods"])
            for (const Json &sku : line.value("item_list", Json::array()))
                costs.push_back(Json{{"goods_id", line.value("id", Json())},
                                     {"spec_id", sku.value("spec_id", Json())},
                                     {"color_id", sku.value("color_id", Json())},
                                     {"size_id", sku.value("size_id", Json())},
                                     {"bill_cost_price", sku.value("bill_cost_price", Json())}});
    attempt["cost_prices"] = costs;
    s.store().collection(kBillAttempts).rows.append(attempt);

    if (const QString problem = billSaveBodyProblem(body); !problem.isEmpty())
        return Reply::envelope(-1, QStringLiteral("参数错误：") + problem);
    const bool edit = req.method == QLatin1String("PUT");
    const qint64 id = body["id"].get<qint64>();
    if (edit != (id > 0))
        return Reply::envelope(-1, QStringLiteral("参数错误：id"));
    const Json firm = billSaveFirm(req, s);
    const qint64 status = body["status"].get<qint64>();
    if ((status == 1 || status == 2) && !billSaveMayPlace(firm))
        return Reply::envelope(-1, QStringLiteral("没有下单权限"));
    if (auto scripted = takeScriptedAnswer(s, req.method, req.path))
        return *scripted;

    // Read before the bill is stored: the stock the sale meets.
    const QString stockWarns = billSaveStockWarns(body, s);
    Collection &bills = s.store().collection(kBillInfoStore);
    std::optional<Json> old = edit ? s.store().find(kBillInfoStore, QString::number(id)) : std::nullopt;
    if (edit && !old)
        return Reply::envelope(-1, QStringLiteral("单据不存在或已被删除"));
    const qint64 type = body["type_id"].get<qint64>();
    if (!edit)
        bills.nextId = std::max<qint64>(bills.nextId, 9001); // saved bills are numbered from 9001
    const qint64 newId = edit ? id : bills.nextId;
    const QString code = edit ? Store::text(old->value("code", Json(""))) : billSavePrefix(type) + QStringLiteral("-%1").arg(newId);
    qint64 &serial = s.store().collection(QStringLiteral("bill_info_row")).nextId;
    Json stored = billSaveStored(body, newId, code, firm, serial, s.store());
    if (edit)
        s.store().update(kBillInfoStore, stored);
    else
        s.store().create(kBillInfoStore, stored);
    Json answer = Json::object();
    answer["id"] = newId;
    answer["code"] = code.toStdString();
    answer["type_id"] = type;
    answer["summary"] = body["summary"];
    answer["settle"] = 0;
    answer["warns"] = stockWarns.toStdString();
    return Reply::envelope(0, QStringLiteral("保存成功"), answer);
}
} // namespace

QList<Json> billInfoAttempts(Server &server) { return server.store().collection(kBillAttempts).rows; }

void installBillInfoRoutes(Server &server)
{
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/info"), billInfoGet);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/info"), billInfoSave);
    server.addHandler(QStringLiteral("PUT"), QStringLiteral("bill/info"), billInfoSave);
}

} // namespace standin
