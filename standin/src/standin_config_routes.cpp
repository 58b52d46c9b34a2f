#include "standin_config_routes.h"
#include "standin_query.h"

#include "standin_object_store.h"
#include "standin_server.h"

#include <algorithm>
#include <iterator>

namespace standin {

namespace {

const char *const kBillKeys[] = {"type_id",     "max_number",   "prefix",        "type_name", "short_name",
                                 "status_name", "show_debt",    "show_discount", "show_expenses",
                                 "show_pay",    "show_send",    "show_attach",   "show_other",
                                 "multi_stock", "show_rate_spec"};
const char *const kFieldKeys[] = {"field_key", "field_title", "field_type", "firm_id", "id", "state"};
// What "sys/firm/update" accepts and where the firm record keeps it.
const std::pair<const char *, const char *> kFirmKeys[] = {
    {"logo", "logo"},   {"name", "firm_name"},         {"tel", "tel"},
    {"user_name", "user_name"}, {"email", "email"},    {"smtp_host", "smtp_host"},
    {"smtp_port", "smtp_port"}, {"smtp_password", "smtp_password"}};

Account *accountOf(const Request &req, Server &s) {
    const QString code = s.accountOfToken(tokenOf(req));
    for (Account &a : s.accounts())
        if (a.code == code)
            return &a;
    return nullptr;
}

qint64 firmIdOf(const Account &a) {
    const auto it = a.firm.find("firm_id");
    return it != a.firm.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

QStringList expected(const char *const *keys, size_t n) {
    QStringList out;
    for (size_t i = 0; i < n; ++i)
        out << QString::fromLatin1(keys[i]);
    return out;
}

bool textOrNull(const Json &v) { return v.is_string() || v.is_null(); }

QList<Json> seedBillTypes() {
    const auto type = [](qint64 id, const char *name, const char *cls, const char *shortName, const char *states,
                         const char *prefix, qint64 mod) {
        return Json{{"type_id", id},           {"type_name", name},   {"class_name", cls},
                    {"short_name", shortName}, {"status_name", states}, {"prefix", prefix},
                    {"max_number", 1},         {"mod_id", mod},       {"icons", Json::array()}};
    };
    // The state names are the actions' names ("审核", "发货"); a list shows a state with "已" before it.
    // Each type's module is the entry that opens its bill (进货单 202, 销售单 303, ...), whose icon it shows.
    return {type(1, "进货单", "进货", "进货", "草稿,审核", "JH", 202),
            type(2, "进货退货单", "进货", "进货退货", "草稿,审核", "JT", 204),
            type(3, "进货订单", "进货", "进货订单", "草稿,下单,完成", "JD", 203),
            type(4, "销售单", "销售", "销售", "草稿,审核,发货", "XS", 303),
            type(5, "销售退货单", "销售", "销售退货", "草稿,审核,收货", "XT", 304),
            type(6, "销售订单", "销售", "销售订单", "草稿,下单,完成", "XD", 305),
            type(7, "调拨单", "库存", "调拨", "草稿,审核", "DB", 403),
            type(8, "其他入库单", "库存", "其他入库", "草稿,审核", "QR", 404),
            type(9, "其他出库单", "库存", "其他出库", "草稿,审核", "QC", 405),
            type(10, "盘点单", "库存", "盘点", "草稿,审核", "PD", 407),
            type(11, "生产单", "库存", "生产", "草稿,审核", "SC", 419),
            type(12, "成本调价单", "库存", "成本调价", "草稿,审核", "CB", 111),
            // 13 pays a supplier, 14 receives from a customer (their modules: 付款单 506, 收款单 505).
            type(13, "付款单", "资金", "付", "草稿,审核", "FK", 506),
            type(14, "收款单", "资金", "收", "草稿,审核", "SK", 505),
            type(15, "费用单", "资金", "费用", "草稿,审核", "FY", 503),
            type(16, "收入单", "资金", "收入", "草稿,审核", "SR", 504),
            type(17, "调账单", "资金", "调账", "草稿,审核", "ZZ", 510),
            type(18, "转账单", "资金", "转账", "草稿,审核", "ZZ", 511)};
}

Reply billConfigGet(const Request &, Server &s) {
    Json rows = Json::array();
    for (const Json &r : s.store().collection(kBillConfigStore).rows)
        rows.push_back(r);
    return Reply::envelope(0, QStringLiteral("ok"), rows);
}

Reply billConfigPost(const Request &req, Server &s) {
    const Json body = req.json();
    if (!body.is_object())
        return refuse(QStringLiteral("参数错误"));
    const QStringList want = expected(kBillKeys, std::size(kBillKeys));
    if (keysOf(body) != want)
        return refuse(QStringLiteral("单据配置参数不正确"));
    if (!body["type_id"].is_number_integer())
        return refuse(QStringLiteral("type_id 必须是整数"));
    if (!body["max_number"].is_number_integer() && !body["max_number"].is_null())
        return refuse(QStringLiteral("max_number 必须是整数"));
    for (const char *k : {"prefix", "type_name", "short_name", "status_name"})
        if (!textOrNull(body[k]))
            return refuse(QStringLiteral("%1 必须是文本").arg(QLatin1String(k)));
    for (const char *k : {"show_debt", "show_discount", "show_expenses", "show_pay", "show_send", "show_attach",
                          "show_other", "multi_stock", "show_rate_spec"})
        if (!body[k].is_boolean())
            return refuse(QStringLiteral("%1 必须是布尔值").arg(QLatin1String(k)));
    QList<Json> &rows = s.store().collection(kBillConfigStore).rows;
    for (Json &row : rows) {
        if (row.value("type_id", Json()) != body["type_id"])
            continue;
        for (auto it = body.begin(); it != body.end(); ++it)
            if (!(it.key() == "max_number" && it->is_null()))
                row[it.key()] = *it;
        return Reply::envelope(0, QStringLiteral("保存成功"));
    }
    return refuse(QStringLiteral("单据类型不存在"));
}

Reply baseFieldGet(const Request &req, Server &s) {
    if (req.queryValue(QStringLiteral("field_type")).value_or(QString()) != QLatin1String("goods"))
        return refuse(QStringLiteral("field_type 参数不正确"));
    Json rows = Json::array();
    for (const Json &r : s.store().collection(kBaseFieldStore).rows)
        rows.push_back(r);
    return Reply::envelope(0, QStringLiteral("ok"), rows);
}

Reply baseFieldPost(const Request &req, Server &s) {
    const Json body = req.json();
    if (!body.is_object() || keysOf(body) != QStringList{QStringLiteral("field_type"), QStringLiteral("field_list")})
        return refuse(QStringLiteral("参数错误"));
    if (body["field_type"] != "goods" || !body["field_list"].is_array())
        return refuse(QStringLiteral("参数错误"));
    const Account *acc = accountOf(req, s);
    const QStringList want = expected(kFieldKeys, std::size(kFieldKeys));
    Collection &c = s.store().collection(kBaseFieldStore);
    QList<Json> rows;
    for (const Json &f : body["field_list"]) {
        if (!f.is_object() || keysOf(f) != want)
            return refuse(QStringLiteral("字段配置参数不正确"));
        if (!f["field_key"].is_string() || !f["field_title"].is_string() || !f["field_type"].is_string() ||
            !f["firm_id"].is_number_integer() || !f["id"].is_number_integer() || !f["state"].is_number_integer())
            return refuse(QStringLiteral("字段配置参数不正确"));
        if (f["field_title"].get<std::string>().empty())
            return refuse(QStringLiteral("字段名称不能为空"));
        Json row = f;
        if (row["id"].get<qint64>() == 0)
            row["id"] = c.nextId++;
        if (acc)
            row["firm_id"] = firmIdOf(*acc);
        rows << row;
    }
    c.rows = rows;
    return Reply::envelope(0, QStringLiteral("保存成功"));
}

Reply firmInfo(const Request &req, Server &s) {
    const Account *acc = accountOf(req, s);
    if (!acc)
        return refuse(QStringLiteral("账号不存在"));
    Json data = acc->firm.is_object() ? acc->firm : Json::object();
    data["code"] = acc->code.toStdString();
    // The user signs in with what was last saved for his staff record.
    if (data.contains("user_id") && s.store().has(QStringLiteral("owner")))
        for (const Json &row : s.store().collection(QStringLiteral("owner")).rows)
            if (row.value("user_id", Json()) == data["user_id"])
                for (const char *key : {"admin", "login", "view_cost_price", "modify_sale_price", "modify_bill",
                                        "view_other_bill", "module_list", "block_list", "attr_list", "tp_label_list",
                                        "spl_label_list", "whse_list", "shop_list", "delete_bill", "receipt_bill",
                                        "place_bill", "modify_template", "modify_goods", "modify_tp", "excel_import",
                                        "excel_export"})
                    if (row.contains(key))
                        data[key] = row[key];
    return Reply::envelope(0, QStringLiteral("ok"), data);
}

Reply firmUpdate(const Request &req, Server &s) {
    Account *acc = accountOf(req, s);
    if (!acc)
        return refuse(QStringLiteral("账号不存在"));
    const Json body = req.json();
    if (!body.is_object() || body.empty())
        return refuse(QStringLiteral("参数错误"));
    for (auto it = body.begin(); it != body.end(); ++it) {
        const auto known = std::find_if(std::begin(kFirmKeys), std::end(kFirmKeys),
                                        [&it](const auto &k) { return it.key() == k.first; });
        if (known == std::end(kFirmKeys))
            return refuse(QStringLiteral("不支持的参数：%1").arg(QString::fromStdString(it.key())));
        if (!it->is_string()) // the port too is sent as text
            return refuse(QStringLiteral("%1 参数类型不正确").arg(QString::fromStdString(it.key())));
    }
    if (!acc->firm.is_object())
        acc->firm = Json::object();
    for (const auto &[key, field] : kFirmKeys)
        if (body.contains(key))
            acc->firm[field] = body[key];
    return Reply::envelope(0, QStringLiteral("保存成功"));
}

Reply feedbackPost(const Request &req, Server &s) {
    const Account *acc = accountOf(req, s);
    const Json body = req.json();
    if (!acc || !body.is_object())
        return refuse(QStringLiteral("参数错误"));
    const QStringList want = {QStringLiteral("content"), QStringLiteral("image"), QStringLiteral("link_info")};
    if (keysOf(body) != want || !body["content"].is_string() || !body["image"].is_string() ||
        !body["link_info"].is_string())
        return refuse(QStringLiteral("参数错误"));
    if (body["content"].get<std::string>().empty())
        return refuse(QStringLiteral("反馈内容不能为空"));
    const QString image = QString::fromStdString(body["image"].get<std::string>());
    // A picture is named by the key it was stored under, in the firm's feedback folder.
    if (!image.isEmpty()) {
        const QString folder = QStringLiteral("sys/feedback/%1/").arg(firmIdOf(*acc));
        if (!image.startsWith(folder) || !objectStore(s).objects().contains(image))
            return refuse(QStringLiteral("图片不存在"));
    }
    s.store().create(kFeedbackStore, body);
    return Reply::envelope(0, QStringLiteral("提交成功"));
}

} // namespace

void installConfigRoutes(Server &server) {
    if (server.property("standinConfigRoutes").toBool())
        return;
    server.setProperty("standinConfigRoutes", true);
    if (server.store().collection(kBillConfigStore).rows.isEmpty())
        server.store().seed(kBillConfigStore, seedBillTypes(), QStringLiteral("type_id"));
    objectStore(server);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("other/config/bill"), billConfigGet);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/config/bill"), billConfigPost);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("other/config/base_field"), baseFieldGet);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/config/base_field"), baseFieldPost);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("sys/firm/info"), firmInfo);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("sys/firm/update"), firmUpdate);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/config/feedback"), feedbackPost);
}

} // namespace standin
