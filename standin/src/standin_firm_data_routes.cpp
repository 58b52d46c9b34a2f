#include "standin_firm_data_routes.h"
#include "standin_query.h"

#include "standin_server.h"

#include <QDateTime>
#include <QObject>

namespace standin {

namespace {

constexpr int kKeptBackups = 5;

// The snapshots of the store, newest first; a child of the server so it lives as long.
class FirmBackupShelf : public QObject {
public:
    explicit FirmBackupShelf(Server &server) : QObject(&server) { setObjectName(QStringLiteral("standinFirmBackups")); }
    QList<std::pair<QString, Store>> backups;
};

FirmBackupShelf &firmBackupShelf(Server &server) {
    if (auto *s = server.findChild<FirmBackupShelf *>(QStringLiteral("standinFirmBackups"), Qt::FindDirectChildrenOnly))
        return *s;
    return *new FirmBackupShelf(server);
}

Account *firmDataAccount(const Request &req, Server &s) {
    const QString code = s.accountOfToken(tokenOf(req));
    for (Account &a : s.accounts())
        if (a.code == code)
            return &a;
    return nullptr;
}

bool firmDataKeysAre(const Json &body, std::initializer_list<const char *> keys) {
    if (!body.is_object() || body.size() != keys.size())
        return false;
    for (const char *k : keys)
        if (!body.contains(k))
            return false;
    return true;
}

void firmDataEmpty(Server &s, std::initializer_list<const char *> names) {
    for (const char *n : names) {
        const QString name = QString::fromLatin1(n);
        if (s.store().has(name))
            s.store().collection(name).rows.clear();
    }
}

Reply firmInit(const Request &req, Server &s) {
    const Account *acc = firmDataAccount(req, s);
    const Json body = req.json();
    if (!acc || !firmDataKeysAre(body, {"code", "del_goods", "del_unit", "del_class", "del_sku", "del_attr", "del_whse",
                                        "del_tp", "del_subject"}) ||
        !body["code"].is_string())
        return refused();
    for (const char *k : {"del_goods", "del_unit", "del_class", "del_sku", "del_attr", "del_whse", "del_tp", "del_subject"})
        if (!body[k].is_boolean())
            return refused();
    const auto code = decryptCredential(QString::fromStdString(body["code"].get<std::string>()), s.aesKeyBytes(),
                                        s.aesIvBytes());
    if (!code || *code != acc->code)
        return refused(QStringLiteral("主账号不正确"));
    // Bills, stock and money always go.
    firmDataEmpty(s, {"bill_info", "bill_goods", "order_bill", "bill_info_row", "stock_batch", "tp_acnt_bill",
                      "statement_bills", "statement_expire_bills", "report_bill_lines"});
    if (body["del_goods"].get<bool>())
        firmDataEmpty(s, {"goods", "goods_info"});
    if (body["del_unit"].get<bool>())
        firmDataEmpty(s, {"unit"});
    if (body["del_class"].get<bool>())
        firmDataEmpty(s, {"goods_class"});
    if (body["del_sku"].get<bool>())
        firmDataEmpty(s, {"sku"});
    if (body["del_attr"].get<bool>())
        firmDataEmpty(s, {"attr_type", "attr_value"});
    if (body["del_whse"].get<bool>())
        firmDataEmpty(s, {"warehouse", "whse"});
    if (body["del_tp"].get<bool>())
        firmDataEmpty(s, {"tp", "customer", "supplier"});
    if (body["del_subject"].get<bool>())
        firmDataEmpty(s, {"subject", "subject_acnt"});
    return ok(Json(), QStringLiteral("初始化成功"));
}

Reply firmBackupList(const Request &req, Server &s) {
    if (!firmDataAccount(req, s))
        return refused();
    Json names = Json::array();
    for (const QString &n : firmBackupNames(s))
        names.push_back(n.toStdString());
    return ok(names);
}

Reply firmBackup(const Request &req, Server &s) {
    const Json body = req.json();
    if (!firmDataAccount(req, s) || !firmDataKeysAre(body, {"suffix"}) || !body["suffix"].is_string())
        return refused();
    const QString name = QDateTime::fromMSecsSinceEpoch(s.now()).toString(QStringLiteral("yyyyMMdd_hhmmss_")) +
                         QString::fromStdString(body["suffix"].get<std::string>());
    auto &shelf = firmBackupShelf(s).backups;
    shelf.prepend({name, s.store()});
    while (shelf.size() > kKeptBackups)
        shelf.removeLast();
    return ok(Json(), QStringLiteral("备份成功"));
}

Reply firmRestore(const Request &req, Server &s) {
    const Json body = req.json();
    if (!firmDataAccount(req, s) || !firmDataKeysAre(body, {"file_name"}) || !body["file_name"].is_string())
        return refused();
    const QString name = QString::fromStdString(body["file_name"].get<std::string>());
    for (const auto &[n, snapshot] : firmBackupShelf(s).backups) {
        if (n == name) {
            s.store() = snapshot;
            return ok(Json(), QStringLiteral("还原成功"));
        }
    }
    return refused(QStringLiteral("备份文件不存在"));
}

Reply firmTrade(const Request &req, Server &s) {
    static const QList<std::pair<qint64, const char *>> trades = {{1, "服装鞋帽"}, {2, "食品饮料"}, {3, "五金建材"}};
    Account *acc = firmDataAccount(req, s);
    const Json body = req.json();
    if (!acc || !firmDataKeysAre(body, {"trade_id"}) || !body["trade_id"].is_number_integer())
        return refused();
    const qint64 id = body["trade_id"].get<qint64>();
    for (const auto &[tid, name] : trades) {
        if (tid == id) {
            acc->tradeId = id;
            acc->firm["trade_id"] = id;
            acc->firm["trade_name"] = name;
            return ok(Json(), QStringLiteral("修改成功"));
        }
    }
    return refused(QStringLiteral("行业不存在"));
}

Reply firmCancelRegister(const Request &req, Server &s) {
    const Account *acc = firmDataAccount(req, s);
    const Json body = req.json();
    if (!acc || !firmDataKeysAre(body, {"reason", "reason_tips"}) || !body["reason"].is_number_integer() ||
        !body["reason_tips"].is_string())
        return refused();
    if (QString::fromStdString(body["reason_tips"].get<std::string>()).trimmed().isEmpty())
        return refused(QStringLiteral("请输入注销原因"));
    if (!s.takeVerifiedCheck(acc->code, {QStringLiteral("restore")}))
        return refused(QStringLiteral("请先获取并验证验证码"));
    const QString code = acc->code;
    auto &list = s.accounts();
    list.erase(std::remove_if(list.begin(), list.end(), [&code](const Account &a) { return a.code == code; }), list.end());
    return ok(Json(), QStringLiteral("已注销"));
}

} // namespace

QStringList firmBackupNames(Server &server) {
    QStringList out;
    for (const auto &b : firmBackupShelf(server).backups)
        out << b.first;
    return out;
}

void installFirmDataRoutes(Server &server) {
    if (server.property("standinFirmDataRoutes").toBool())
        return;
    server.setProperty("standinFirmDataRoutes", true);
    firmBackupShelf(server);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("sys/firm/init"), firmInit);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("sys/firm/get_backup"), firmBackupList);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("sys/firm/backup"), firmBackup);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("sys/firm/restore"), firmRestore);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("sys/firm/trade"), firmTrade);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("sys/register/cancel_register"), firmCancelRegister);
}

} // namespace standin
