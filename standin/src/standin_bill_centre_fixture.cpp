#include "standin_bill_centre_fixture.h"

#include "standin_money_routes.h"
#include "standin_query.h"
#include "standin_server.h"

namespace standin {

namespace {
const qint64 kCentreTypes[] = {4, 5, 1, 2, 3, 6, 7, 8, 13, 14, 15, 16, 17, 18};
const char *const kCentrePrefixes[] = {"", "JH", "JT", "JD", "XS", "XT", "XD", "DB", "PY", "PK", "", "", "",
                                       "FK", "SK", "SR", "ZC", "TZ", "ZZ"};
const char *const kCentrePartners[] = {"王五", "李四", "张三", "赵六", "钱七"};
constexpr int kCentreShops = 45;
constexpr int kCentreAccounts = 45;

double centreCents(double v) { return double(qRound64(v * 100)) / 100; }

Json centreBill(int i) {
    const qint64 type = kCentreTypes[(i - 1) % (sizeof(kCentreTypes) / sizeof(kCentreTypes[0]))];
    const int status = i % 3;
    const int partner = i % 5;
    const double qty = double(i % 9 + 1);
    const double total = centreCents(qty * 12.5 + i * 0.01);
    const double round = double(i % 4);
    const QString day = QStringLiteral("2026-05-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    Json bill{{"id", i},
              {"type_id", type},
              {"code", QStringLiteral("%1-%2").arg(QString::fromLatin1(kCentrePrefixes[type])).arg(i, 5, 10, QLatin1Char('0')).toStdString()},
              {"date", day.toStdString()},
              {"create_time", (day + QStringLiteral(" 09:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))).toStdString()},
              {"status", status},
              {"settle", i % 3},
              {"source", i % 7 == 0 ? 2 : 1},
              {"tp_id", partner + 1},
              {"tp_name", kCentrePartners[partner]},
              {"whse_name", i % 2 ? "总仓" : "二号仓"},
              {"owner_id", 2001},
              {"owner_name", "小王"},
              {"maker_id", 3001},
              {"maker_name", "管理员"},
              {"shop_name", "总店"},
              {"comment", QStringLiteral("备注%1").arg(i).toStdString()},
              {"summary", QStringLiteral("摘要%1").arg(i).toStdString()},
              {"qty", qty},
              {"total", total},
              {"round", round},
              {"cart_total", centreCents(total - round)},
              {"final_total", centreCents(total - round)},
              {"expenses_money", double(i % 3)},
              {"cash_money", centreCents((total - round) / 2)},
              {"order_money", double(i % 2) * 5},
              {"invoice", i % 3},
              {"rows", Json::array({Json{{"goods_id", 100 + i % 10},
                                         {"goods_code", QStringLiteral("G%1").arg(100 + i % 10).toStdString()},
                                         {"goods_name", QStringLiteral("货品%1").arg(100 + i % 10).toStdString()},
                                         {"qty", qty},
                                         {"cart_total", centreCents(total - round)},
                                         {"comment", QStringLiteral("行备注%1").arg(i).toStdString()}}})}};
    if (status > 0) {
        bill["account_time"] = (day + QStringLiteral(" 10:00:00")).toStdString();
        bill["account_name"] = "管理员";
    }
    if (status > 1) {
        bill["send_time"] = (day + QStringLiteral(" 15:00:00")).toStdString();
        bill["send_name"] = "管理员";
    }
    return bill;
}

QString centreShopName(qint64 id) { return QStringLiteral("机构%1").arg(id, 2, 10, QLatin1Char('0')); }

// The shop an account is kept in: the first three shops in turn.
qint64 centreAccountShop(int n) { return (n - 1) % 3 + 1; }

Reply centreAccountList(const Request &req, Server &s) {
    const auto par = req.queryValue(QStringLiteral("par_code"));
    const auto p = paging(req);
    if (!par || par->isEmpty() || !p)
        return refuse(QStringLiteral("参数错误"));
    const auto shopQuery = req.queryValue(QStringLiteral("shop_id"));
    const auto shopId = queryInt(req, "shop_id");
    if (shopQuery && (!shopId || *shopId <= 0 || *shopId > kCentreShops))
        return refuse(QStringLiteral("shop_id 参数不正确"));
    const auto qv = req.queryValue(QStringLiteral("q"));
    if (qv && qv->isEmpty())
        return refuse(QStringLiteral("q 参数不能为空"));
    QList<Json> lines;
    if (*par == QLatin1String("10"))
        for (int n = 1; n <= kCentreAccounts; ++n) {
            const qint64 shop = centreAccountShop(n);
            if (shopId && *shopId != shop)
                continue;
            const QString code = QString::number(1000 + n);
            const QString name = QStringLiteral("账户%1").arg(n, 2, 10, QLatin1Char('0'));
            if (qv && !code.contains(*qv) && !name.contains(*qv))
                continue;
            lines << Json{{"code", code.toStdString()},
                          {"name", name.toStdString()},
                          {"sys", false},
                          {"total", 100.0 + n},
                          {"sort_id", n},
                          {"has_his", false},
                          {"shop_id", shop},
                          {"shop_name", centreShopName(shop).toStdString()}};
        }
    Json out = Json::array();
    for (qsizetype i = (p->first - 1) * p->second; i < lines.size() && i < p->first * p->second; ++i)
        out.push_back(lines.at(i));
    return Reply::envelope(0, QStringLiteral("操作成功"), out);
}
} // namespace

void seedBillCentreBills(Server &server, int count) {
    QList<Json> bills;
    for (int i = 1; i <= count; ++i)
        bills << centreBill(i);
    server.store().collection(QStringLiteral("bill_info")).rows.clear();
    server.store().seed(QStringLiteral("bill_info"), bills);
}

void installAccountShopFixture(Server &server) {
    QList<Json> shops;
    for (qint64 id = 1; id <= kCentreShops; ++id)
        shops << Json{{"firm_id", 1001}, {"id", id}, {"name", centreShopName(id).toStdString()}, {"sys", id == 1}};
    server.store().collection(QStringLiteral("shop")).rows.clear();
    server.store().seed(QStringLiteral("shop"), shops);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/subject/account"), centreAccountList);
}

} // namespace standin
