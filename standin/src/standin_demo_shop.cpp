#include "standin_demo_shop.h"

#include "standin_object_store.h"
#include "standin_query.h"
#include "standin_server.h"
#include "standin_statement_list_routes.h"
#include "standin_statement_routes.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace standin {

namespace {
const QString kShopBills = QStringLiteral("bill_info");
const QString kShopGoods = QStringLiteral("bill_goods");
const QString kShopStock = QStringLiteral("bill_goods_stock");
const QString kShopWhse = QStringLiteral("bill_goods_whse");
const QString kShopTp = QStringLiteral("tp");
const QString kShopGoodsInfo = QStringLiteral("goods_info");
constexpr qint64 kShopOwner = 4001;

qint64 shopInt(const Json &row, const char *key, qint64 fallback = 0)
{
    const auto it = row.find(key);
    return it == row.end() ? fallback : intOf(*it).value_or(fallback);
}
double shopNum(const Json &row, const char *key, double fallback = 0)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : fallback;
}
QString shopText(const Json &row, const char *key) { return textOf(row.value(key, Json())); }
std::string shopDay(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

bool shopPosted(const Json &bill)
{
    const qint64 status = shopInt(bill, "status");
    return status == 1 || status == 2;
}
// How a posted bill of the type moves the stock of its warehouse (a transfer also moves the
// same quantity into "whse_ex_id"; a stocktake sets the stock to what was counted).
constexpr qint64 kShopStocktake = 10;
int shopStockSign(qint64 type)
{
    switch (type) {
    case 0: case 1: case 5: case 8: case kShopStocktake: return 1;
    case 2: case 4: case 7: case 9: return -1;
    default: return 0;
    }
}
bool shopMoneyType(qint64 type) { return type == 13 || type == 14; }
bool shopReturnType(qint64 type) { return type == 2 || type == 5; }
bool shopTradeType(qint64 type) { return type == 1 || type == 2 || type == 4 || type == 5; }
QString shopTypeName(qint64 type)
{
    switch (type) {
    case 0: return QStringLiteral("期初");
    case 1: return QStringLiteral("采购单");
    case 2: return QStringLiteral("采购退货单");
    case 4: return QStringLiteral("销售单");
    case 5: return QStringLiteral("销售退货单");
    case 7: return QStringLiteral("调拨单");
    case 8: return QStringLiteral("其他入库单");
    case 9: return QStringLiteral("其他出库单");
    case 10: return QStringLiteral("盘点单");
    case 13: return QStringLiteral("付款单");
    case 14: return QStringLiteral("收款单");
    default: return QStringLiteral("单据");
    }
}
QString shopPrefix(qint64 type)
{
    static const QMap<qint64, QString> prefixes = {{0, QStringLiteral("QC")}, {1, QStringLiteral("JH")},
                                                   {2, QStringLiteral("JT")}, {4, QStringLiteral("XS")},
                                                   {5, QStringLiteral("XT")}, {7, QStringLiteral("DB")},
                                                   {8, QStringLiteral("QR")}, {9, QStringLiteral("QC")},
                                                   {10, QStringLiteral("PD")},
                                                   {13, QStringLiteral("FK")}, {14, QStringLiteral("SK")}};
    return prefixes.value(type, QStringLiteral("DJ"));
}

QString shopNameOf(Server &s, const QString &store, qint64 id)
{
    const auto row = s.store().find(store, QString::number(id));
    return row ? shopText(*row, "name") : QString();
}

// One stock movement of a posted bill, in the goods' base unit.
struct ShopMove {
    qint64 goods = 0, whse = 0, spec = 0, color = 0, size = 0;
    double qty = 0, total = 0;
    qint64 billId = 0, billType = 0;
    QString billCode, billDate;
};
QString shopSkuKey(qint64 goods, qint64 whse, qint64 spec, qint64 color, qint64 size)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(goods).arg(whse).arg(spec).arg(color).arg(size);
}
QString shopSkuKey(const ShopMove &m) { return shopSkuKey(m.goods, m.whse, m.spec, m.color, m.size); }

QList<ShopMove> shopMoves(Server &s)
{
    QList<ShopMove> moves;
    // The stock of each SKU and warehouse as the bills so far left it: a stocktake books what
    // its count differs from it, whatever stock the count was typed against.
    QMap<QString, double> running;
    for (const Json &bill : rows(s, kShopBills)) {
        const qint64 type = shopInt(bill, "type_id", -1);
        const int sign = shopStockSign(type);
        if (!shopPosted(bill) || sign == 0)
            continue;
        const qint64 billWhse = shopInt(bill, "whse_id");
        const qint64 exWhse = shopInt(bill, "whse_ex_id");
        for (const Json &row : bill.value("rows", Json::array())) {
            const qint64 goodsId = shopInt(row, "goods_id");
            const auto goods = s.store().find(kShopGoods, QString::number(goodsId));
            // A goods of several units keeps its stock in the base unit (a dual unit's rate is 0:
            // it moves the second quantity only).
            const bool units = goods && goods->value("spec", Json()).is_array();
            for (const Json &d : row.value("details", Json::array())) {
                ShopMove m;
                m.goods = goodsId;
                m.whse = shopInt(row, "whse_id", billWhse);
                m.spec = units ? shopInt(*goods, "default_spec_id") : shopInt(d, "spec_id");
                m.color = shopInt(d, "color_id");
                m.size = shopInt(d, "size_id");
                m.qty = sign * shopNum(d, "qty") * shopNum(d, "unit_rate", 1);
                m.total = sign * shopNum(d, "total", shopNum(d, "cart_total"));
                if (type == kShopStocktake) {
                    const double counted = m.qty;
                    m.qty = counted - running.value(shopSkuKey(m));
                    m.total = m.qty * shopNum(d, "bill_cost_price", shopNum(d, "price"));
                }
                m.billId = shopInt(bill, "id");
                m.billType = type;
                m.billCode = shopText(bill, "code");
                m.billDate = shopText(bill, "date");
                moves.append(m);
                running[shopSkuKey(m)] += m.qty;
                if (type == 7 && exWhse > 0) {
                    ShopMove in = m;
                    in.whse = exWhse;
                    in.qty = -m.qty;
                    in.total = -m.total;
                    moves.append(in);
                    running[shopSkuKey(in)] += in.qty;
                }
            }
        }
    }
    return moves;
}

// The money a posted bill adds to its partner's debt: its total less its cash and what
// receipts or payments wrote off against it. A money bill's cash is what it took beyond its
// write-offs (the written part is counted on the bills it settled).
struct ShopDebt {
    double total = 0, cash = 0, write = 0;
};
double shopWrittenBy(const Json &moneyBill)
{
    double sum = 0;
    for (const Json &w : moneyBill.value("write_off_list", Json::array()))
        sum += shopNum(w, "money");
    return sum;
}
ShopDebt shopDebtOf(const Json &bill, const QMap<qint64, double> &writtenOn)
{
    const qint64 type = shopInt(bill, "type_id", -1);
    ShopDebt d;
    const double finalTotal = shopNum(bill, "final_total", shopNum(bill, "total"));
    if (shopMoneyType(type)) {
        double money = 0;
        for (const Json &item : bill.value("subject", Json::array()))
            money += shopNum(item, "money");
        d.cash = (money != 0 ? money : finalTotal) - shopWrittenBy(bill);
    } else if (shopTradeType(type)) {
        const int sign = shopReturnType(type) ? -1 : 1;
        d.total = sign * finalTotal;
        d.cash = sign * shopNum(bill, "cash_money");
        d.write = writtenOn.value(shopInt(bill, "id"));
    }
    return d;
}

void shopRebuildStock(Server &s, const QList<ShopMove> &moves)
{
    QMap<QString, double> bySku;
    QMap<qint64, QMap<qint64, double>> byGoodsWhse;
    for (const ShopMove &m : moves) {
        bySku[shopSkuKey(m)] += m.qty;
        byGoodsWhse[m.goods][m.whse] += m.qty;
    }
    const QList<Json> whses = rows(s, kShopWhse);
    // The picker's stock, one row per SKU and warehouse.
    QSet<QString> seen;
    for (Json &r : rows(s, kShopStock)) {
        const QString key = shopSkuKey(shopInt(r, "goods_id"), shopInt(r, "whse_id"), shopInt(r, "spec_id"),
                                       shopInt(r, "color_id"), shopInt(r, "size_id"));
        r["qty"] = bySku.value(key);
        seen.insert(key);
    }
    for (auto it = bySku.cbegin(); it != bySku.cend(); ++it) {
        if (seen.contains(it.key()))
            continue;
        const QStringList parts = it.key().split(QLatin1Char('|'));
        const auto goods = s.store().find(kShopGoods, parts[0]);
        Json row{{"goods_id", parts[0].toLongLong()}, {"whse_id", parts[1].toLongLong()},
                 {"spec_id", parts[2].toLongLong()}, {"color_id", parts[3].toLongLong()},
                 {"size_id", parts[4].toLongLong()}, {"qty", it.value()}, {"dual_qty", 0.0},
                 {"order_qty", 0.0}, {"price", goods ? shopNum(*goods, "price") * 0.6 : 0.0}};
        s.store().create(kShopStock, row);
    }
    // The cost price of a goods: that of its first stock row.
    QMap<qint64, double> cost;
    for (const Json &r : rows(s, kShopStock))
        if (!cost.contains(shopInt(r, "goods_id")))
            cost[shopInt(r, "goods_id")] = shopNum(r, "price");
    Json detailRows = Json::array();
    qint64 detailId = 0;
    for (auto it = bySku.cbegin(); it != bySku.cend(); ++it) {
        const QStringList p = it.key().split(QLatin1Char('|'));
        const double price = cost.value(p[0].toLongLong());
        detailRows.push_back(Json{{"id", ++detailId}, {"firm_id", 1001}, {"goods_id", p[0].toLongLong()},
                                  {"whse_id", p[1].toLongLong()}, {"spec_id", p[2].toLongLong()},
                                  {"color_id", p[3].toLongLong()}, {"size_id", p[4].toLongLong()},
                                  {"qty", it.value()}, {"dual_qty", 0.0}, {"price", price},
                                  {"total", it.value() * price}});
    }
    rows(s, QStringLiteral("stock_detail")) = QList<Json>(detailRows.begin(), detailRows.end());

    // The stock query, the stock record of a goods and the totals by class: every stocked goods.
    QList<Json> list, info;
    QList<Json> &classRows = rows(s, QStringLiteral("report/stock/class"));
    for (const Json &g : rows(s, kShopGoods)) {
        if (shopInt(g, "type") != 0)
            continue;
        const qint64 id = shopInt(g, "id");
        const double price = cost.value(id);
        double sum = 0;
        Json whseList = Json::array(), infoWhse = Json::array();
        for (const Json &w : whses) {
            const qint64 wid = shopInt(w, "id");
            const double qty = byGoodsWhse.value(id).value(wid);
            sum += qty;
            whseList.push_back(Json{{"whse_id", wid}, {"whse_name", w.value("name", Json(""))}, {"whse_qty", qty}});
            Json detail = Json::array();
            for (auto it = bySku.cbegin(); it != bySku.cend(); ++it) {
                const QStringList p = it.key().split(QLatin1Char('|'));
                if (p[0].toLongLong() == id && p[1].toLongLong() == wid)
                    detail.push_back(Json{{"spec_id", p[2].toLongLong()}, {"color_id", p[3].toLongLong()},
                                          {"size_id", p[4].toLongLong()}, {"qty", it.value()}, {"price", price},
                                          {"total", it.value() * price}, {"order_qty", 0.0}});
            }
            infoWhse.push_back(Json{{"whse_id", wid}, {"whse_name", w.value("name", Json(""))}, {"qty", qty},
                                    {"order_qty", 0.0}, {"price", price}, {"total", qty * price},
                                    {"detail", detail}});
        }
        list.append(Json{{"id", id}, {"code", g.value("code", Json(""))}, {"name", g.value("name", Json(""))},
                         {"barcode", g.value("barcode", Json(""))}, {"unit_name", g.value("unit_name", Json(""))},
                         {"stock_qty", sum}, {"stock_price", price}, {"stock_total", sum * price},
                         {"sum_qty", sum}, {"order_qty", 0.0}, {"whse_list", whseList}});
        info.append(Json{{"id", id}, {"goods_id", id}, {"goods_code", g.value("code", Json(""))},
                         {"goods_name", g.value("name", Json(""))}, {"unit_name", g.value("unit_name", Json(""))},
                         {"unit_type", g.value("unit_type", Json(0))}, {"sum_qty", sum}, {"sum_order_qty", 0.0},
                         {"sum_total", sum * price}, {"org_price", price}, {"whse_list", infoWhse}});
        for (Json &c : classRows)
            if (!c.value("cls", false) && shopInt(c, "id") == id) {
                c["qty"] = sum;
                c["price"] = price;
                c["total"] = sum * price;
            }
    }
    rows(s, QStringLiteral("report/stock/list")) = list;
    rows(s, QStringLiteral("stock_info")) = info;

    // The movements of a goods, newest first.
    QList<Json> history;
    qint64 historyId = 0;
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        history.append(Json{{"id", ++historyId}, {"goods_id", it->goods}, {"whse_id", it->whse},
                            {"whse_name", shopNameOf(s, kShopWhse, it->whse).toStdString()},
                            {"bill_id", it->billId}, {"bill_type_id", it->billType},
                            {"bill_date", it->billDate.toStdString()}, {"bill_code", it->billCode.toStdString()},
                            {"type_id", it->billType}, {"bill_type_name", shopTypeName(it->billType).toStdString()},
                            {"qty", it->qty}, {"price", it->qty != 0 ? it->total / it->qty : 0.0},
                            {"total", it->total}, {"time", (it->billDate + QStringLiteral(" 10:00:00")).toStdString()}});
    rows(s, QStringLiteral("stock_history")) = history;
}

// The overdue receivables: the customers' open sales older than the customer's term, each
// listed under its own bill, and one row per customer summing them.
void shopRebuildOverdue(Server &s, const QList<Json> &open)
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(s.now()).date();
    QList<Json> bills, customers;
    for (const Json &tp : rows(s, kShopTp)) {
        if (shopInt(tp, "type") != 1)
            continue;
        const qint64 id = shopInt(tp, "id");
        const qint64 term = shopInt(tp, "settle_days");
        qint64 count = 0;
        double total = 0, cash = 0;
        QString latest;
        for (const Json &b : open) {
            if (shopInt(b, "tp_id") != id || shopInt(b, "type_id") != 4)
                continue;
            const QDate date = QDate::fromString(shopText(b, "date").left(10), QStringLiteral("yyyy-MM-dd"));
            if (!date.isValid() || date.daysTo(today) <= term)
                continue;
            const auto bill = s.store().find(kShopBills, shopText(b, "id"));
            const double billTotal = shopNum(b, "final_total"), billCash = shopNum(b, "cash_money");
            const QString accountTime = bill ? shopText(*bill, "account_time") : QString();
            bills.append(Json{{"tp_id", id}, {"account_time", accountTime.toStdString()}, {"bill_cash", billCash},
                              {"bill_total", billTotal}, {"comment", ""}, {"debt", billTotal - billCash},
                              {"bill_id", b.value("id", Json())},
                              {"bill_comment", bill ? bill->value("comment", Json("")) : Json("")},
                              {"bill_code", b.value("code", Json(""))}, {"bill_type_id", 4},
                              {"date", b.value("date", Json(""))}});
            ++count;
            total += billTotal;
            cash += billCash;
            latest = std::max(latest, accountTime);
        }
        if (count == 0)
            continue;
        Json row{{"tp_count", 0},        {"account_time", latest.toStdString()},
                 {"bill_cash", cash},    {"bill_count", count},
                 {"bill_expense", 0},    {"bill_total", total},
                 {"comment", tp.value("comment", Json(""))}, {"create_time", tp.value("create_time", Json(""))},
                 {"debt", total - cash}, {"id", id},
                 {"name", tp.value("name", Json(""))},       {"tel", tp.value("tel", Json(""))},
                 {"cash_time", ""},      {"settle_days", term}};
        customers.append(row);
    }
    rows(s, QStringLiteral("statement_expire")) = customers;
    rows(s, QStringLiteral("statement_expire_bills")) = bills;
}

void shopRebuildDebts(Server &s)
{
    QMap<qint64, ShopDebt> sums;
    QMap<qint64, int> counts;
    // What "report/account/total" answers of a partner: its trade bills by type (count, total)
    // and its receipts or payments (count, money in: a payment counts negative).
    QMap<qint64, QMap<qint64, std::pair<qint64, double>>> tradeByType;
    QMap<qint64, std::pair<qint64, double>> moneyBills;
    QList<Json> statement, open;
    QMap<qint64, double> writtenOn;
    for (const Json &bill : rows(s, kShopBills))
        if (shopPosted(bill) && shopMoneyType(shopInt(bill, "type_id", -1)))
            for (const Json &w : bill.value("write_off_list", Json::array()))
                writtenOn[shopInt(w, "id")] += shopNum(w, "money");
    for (const Json &bill : rows(s, kShopBills)) {
        const qint64 type = shopInt(bill, "type_id", -1);
        const qint64 tp = shopInt(bill, "tp_id");
        if (!shopPosted(bill) || tp <= 0 || !(shopTradeType(type) || shopMoneyType(type)))
            continue;
        const ShopDebt d = shopDebtOf(bill, writtenOn);
        // A sale or purchase not settled yet is one a receipt or payment may write off.
        if (shopTradeType(type) && !shopReturnType(type) && d.total - d.cash - d.write > 0.005)
            open.append(Json{{"tp_id", tp}, {"cash_or_pay", type == 4 ? 0 : 1}, {"id", bill.value("id", Json())},
                             {"code", bill.value("code", Json(""))}, {"date", bill.value("date", Json(""))},
                             {"type_id", type}, {"settle", d.cash + d.write > 0 ? 1 : 0},
                             {"shop_name", bill.value("shop_name", Json(""))}, {"final_total", d.total},
                             {"cash_money", d.cash + d.write}, {"order_money", 0.0}, {"write_money", 0.0}});
        if (shopTradeType(type)) {
            auto &t = tradeByType[tp][type];
            ++t.first;
            t.second += d.total;
        } else {
            double money = 0;
            for (const Json &item : bill.value("subject", Json::array()))
                money += shopNum(item, "money");
            ++moneyBills[tp].first;
            moneyBills[tp].second += type == 13 ? -money : money;
        }
        sums[tp].total += d.total;
        sums[tp].cash += d.cash;
        sums[tp].write += d.write;
        // "累计交易单" counts the trade bills, as the partner's bill card does; receipts and
        // payments are not trades.
        if (shopTradeType(type))
            ++counts[tp];
        Json row = statementBill(shopInt(bill, "id"), tp, type, shopText(bill, "date"), d.total, d.cash, 0, d.write);
        row["code"] = bill.value("code", Json(""));
        row["summary"] = bill.value("summary", Json(""));
        row["account_time"] = bill.value("account_time", row["account_time"]);
        double qty = 0, goodsTotal = 0;
        Json detail = Json::array();
        for (const Json &r : bill.value("rows", Json::array())) {
            // A line's amount is what it was sold or bought for, after its reductions.
            const double lineQty = shopNum(r, "qty"), lineTotal = shopNum(r, "cart_total", shopNum(r, "total"));
            qty += lineQty;
            goodsTotal += lineTotal;
            detail.push_back(Json{{"code", r.value("goods_code", Json(""))}, {"name", r.value("goods_name", Json(""))},
                                  {"unit_name", r.value("goods_unit_name", Json(""))}, {"spec_name", ""},
                                  {"qty", lineQty}, {"price", lineQty != 0 ? lineTotal / lineQty : 0.0},
                                  {"total", lineTotal}, {"cash", 0.0}});
        }
        if (!shopMoneyType(type)) {
            // The bill's average price: its goods amount over its quantity.
            row["qty"] = qty;
            row["price"] = qty != 0 ? Json(goodsTotal / qty) : Json(nullptr);
        }
        row["detail"] = detail;
        statement.append(row);
    }
    rows(s, QStringLiteral("statement_bills")) = statement;
    rows(s, QStringLiteral("tp_acnt_bill")) = open;
    QList<Json> partners, debtBlock, accounts;
    for (Json &tp : rows(s, kShopTp)) {
        const qint64 id = shopInt(tp, "id");
        const ShopDebt d = sums.value(id);
        const double debt = shopNum(tp, "ini_debt") + d.total - d.cash - d.write;
        tp["debt"] = debt;
        Json byType = Json::object();
        qint64 billCount = 0;
        double billTotal = 0;
        const auto trade = tradeByType.value(id);
        for (auto it = trade.cbegin(); it != trade.cend(); ++it) {
            byType[QString::number(it.key()).toStdString()] = Json{{"count", it.value().first}, {"total", it.value().second}};
            billCount += it.value().first;
            billTotal += it.value().second;
        }
        accounts.append(Json{{"id", id}, {"acnt_count", moneyBills.value(id).first},
                             {"acnt_total", moneyBills.value(id).second}, {"bill_count", billCount},
                             {"bill_total", billTotal}, {"debt", debt}, {"by_type", byType}});
        Json p = statementPartner(id, shopInt(tp, "type"), shopText(tp, "name"), shopNum(tp, "ini_debt"), d.total, 0,
                                  d.cash + d.write);
        p["bill_count"] = counts.value(id);
        p["tel"] = tp.value("tel", Json(""));
        p["sys"] = tp.value("sys", Json(false));
        partners.append(p);
        if (shopInt(tp, "type") == 1 && debt > 0)
            debtBlock.append(Json{{"id", id}, {"name", tp.value("name", Json(""))}, {"tel", tp.value("tel", Json(""))},
                                  {"debt", debt}});
    }
    rows(s, QStringLiteral("statement_partners")) = partners;
    rows(s, QStringLiteral("tp_account")) = accounts;
    rows(s, QStringLiteral("customer_debt")) = debtBlock;
    shopRebuildOverdue(s, open);
}

// The report centre's lines and the dashboard's sales figures.
void shopRebuildReports(Server &s)
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(s.now()).date();
    QList<Json> lines;
    double count = 0, qty = 0, total = 0, backCount = 0, backTotal = 0;
    QMap<QString, std::pair<double, double>> byDay, byMonth;
    QMap<qint64, std::pair<double, double>> byGoods;
    QMap<qint64, double> cost;
    for (const Json &r : rows(s, kShopStock))
        if (!cost.contains(shopInt(r, "goods_id")))
            cost[shopInt(r, "goods_id")] = shopNum(r, "price");
    // The trend's bills of a period: the sales ("S") and the money received from customers ("P"),
    // on a sale itself or by a receipt.
    QList<Json> trendBills;
    const auto trendBill = [&trendBills](const Json &bill, const char *kind, double amount, double cash) {
        trendBills.append(Json{{"id", bill.value("id", Json())}, {"type_id", bill.value("type_id", Json())},
                               {"code", bill.value("code", Json(""))}, {"date", bill.value("date", Json(""))},
                               {"cart_total", amount}, {"cash_money", cash}, {"qty", bill.value("qty", Json(0))},
                               {"summary", bill.value("summary", Json(""))}, {"kind", kind}});
    };
    for (const Json &bill : rows(s, kShopBills)) {
        const qint64 type = shopInt(bill, "type_id", -1);
        const QString dayText = shopText(bill, "date");
        const QDate day = QDate::fromString(dayText.left(10), QStringLiteral("yyyy-MM-dd"));
        if (shopPosted(bill) && type == 14) {
            double money = 0;
            for (const Json &item : bill.value("subject", Json::array()))
                if (shopText(item, "code").startsWith(QLatin1String("10")))
                    money += shopNum(item, "money");
            if (money != 0) {
                trendBill(bill, "P", money, money);
                if (day == today) {
                    ++backCount;
                    backTotal += money;
                }
            }
        }
        if (!shopPosted(bill) || !shopTradeType(type))
            continue;
        const double billTotal = shopNum(bill, "final_total", shopNum(bill, "total"));
        if (type == 4 || type == 5) {
            const double sign = type == 4 ? 1 : -1;
            byDay[dayText].first += sign * billTotal;
            byDay[dayText].second += sign * shopNum(bill, "cash_money");
            byMonth[dayText.left(7)].first += sign * billTotal;
            byMonth[dayText.left(7)].second += sign * shopNum(bill, "cash_money");
            if (day == today && type == 4) {
                ++count;
                total += billTotal;
            }
        }
        if (type == 4) {
            const double cash = shopNum(bill, "cash_money");
            trendBill(bill, "S", billTotal, cash);
            // Money taken on the sale itself is a collection of that day too.
            if (cash != 0) {
                trendBill(bill, "P", billTotal, cash);
                if (day == today) {
                    ++backCount;
                    backTotal += cash;
                }
            }
        }
        for (const Json &r : bill.value("rows", Json::array())) {
            const qint64 goodsId = shopInt(r, "goods_id");
            // The line's deal amount (after its reductions, the whole-bill discount spread over
            // the lines included), the reductions themselves and what the goods cost the bill.
            const double lineQty = shopNum(r, "qty"), lineTotal = shopNum(r, "cart_total", shopNum(r, "total"));
            double lineRound = 0, lineCost = 0;
            bool costed = false;
            for (const Json &d : r.value("details", Json::array())) {
                lineRound += shopNum(d, "round");
                if (d.contains("bill_cost_price")) {
                    costed = true;
                    lineCost += shopNum(d, "bill_cost_price") * shopNum(d, "qty") * shopNum(d, "unit_rate", 1);
                }
            }
            if (r.contains("round"))
                lineRound = shopNum(r, "round");
            if (!costed)
                lineCost = lineQty * cost.value(goodsId);
            const auto goods = s.store().find(kShopGoods, QString::number(goodsId));
            const qint64 lineWhse = shopInt(r, "whse_id", shopInt(bill, "whse_id"));
            const qint64 classId = goods ? shopInt(*goods, "class_id") : 0;
            const Json details = r.value("details", Json::array());
            const Json firstSku = details.is_array() && !details.empty() ? details[0] : Json::object();
            lines.append(Json{{"bill_id", bill.value("id", Json())}, {"bill_code", bill.value("code", Json(""))},
                              {"date", (dayText + QStringLiteral("T10:00:00")).toStdString()}, {"type_id", type},
                              {"comment", bill.value("comment", Json(""))},
                              {"tp_id", bill.value("tp_id", Json())}, {"tp_name", bill.value("tp_name", Json(""))},
                              {"goods_id", goodsId}, {"goods_code", r.value("goods_code", Json(""))},
                              {"goods_name", r.value("goods_name", Json(""))},
                              {"unit_name", r.value("goods_unit_name", Json(""))},
                              {"spec_id", firstSku.value("spec_id", Json(0))},
                              {"spec_name", firstSku.value("spec_name", r.value("default_spec_name", Json("")))},
                              {"class_id", classId},
                              {"class_name", shopNameOf(s, QStringLiteral("goods_class"), classId).toStdString()},
                              {"whse_id", lineWhse}, {"whse_name", shopNameOf(s, kShopWhse, lineWhse).toStdString()},
                              {"owner_id", bill.value("owner_id", Json())}, {"owner_name", bill.value("owner_name", Json(""))},
                              {"shop_id", bill.value("shop_id", Json())}, {"shop_name", bill.value("shop_name", Json(""))},
                              {"status", bill.value("status", Json())}, {"settle", bill.value("settle", Json(0))},
                              {"source", bill.value("source", Json(0))}, {"qty", lineQty}, {"cart_total", lineTotal},
                              {"sum_round", lineRound}, {"cost_total", lineCost},
                              {"cost_price", lineQty != 0 ? lineCost / lineQty : 0.0},
                              {"profit", lineTotal - lineCost},
                              {"profit_rate", lineTotal != 0 ? (lineTotal - lineCost) / lineTotal : 0.0}});
            if (type == 4 && day.daysTo(today) < 30) {
                byGoods[goodsId].first += lineQty;
                byGoods[goodsId].second += lineTotal;
                if (day == today)
                    qty += lineQty;
            }
        }
    }
    rows(s, QStringLiteral("report_bill_lines")) = lines;
    QList<Json> goodsRows;
    for (const Json &g : rows(s, kShopGoods))
        goodsRows.append(Json{{"id", g.value("id", Json())}, {"name", g.value("name", Json(""))},
                              {"code", g.value("code", Json(""))}, {"barcode", g.value("barcode", Json(""))},
                              {"status", 1}});
    rows(s, QStringLiteral("report_goods")) = goodsRows;

    rows(s, QStringLiteral("block_sale")) = {Json{{"id", 1}, {"count", count}, {"qty", qty}, {"total", total},
                                                  {"back_count", backCount}, {"back_total", backTotal}}};
    QList<Json> trend;
    qint64 trendId = 0;
    for (int i = 0; i < 30; ++i) {
        const QString d = today.addDays(-i).toString(QStringLiteral("yyyy-MM-dd"));
        trend.append(Json{{"id", ++trendId}, {"date_type", "day"}, {"date", d.toStdString()},
                          {"sale_total", byDay.value(d).first}, {"cash_money", byDay.value(d).second}});
    }
    for (int i = 0; i < 12; ++i) {
        const QString m = today.addMonths(-i).toString(QStringLiteral("yyyy-MM"));
        trend.append(Json{{"id", ++trendId}, {"date_type", "month"}, {"date", m.toStdString()},
                          {"sale_total", byMonth.value(m).first}, {"cash_money", byMonth.value(m).second}});
    }
    rows(s, QStringLiteral("sale_trend")) = trend;
    rows(s, QStringLiteral("sale_trend_detail")) = trendBills;
    QList<Json> rank;
    for (auto it = byGoods.cbegin(); it != byGoods.cend(); ++it) {
        const auto g = s.store().find(kShopGoods, QString::number(it.key()));
        rank.append(Json{{"id", it.key()}, {"code", g ? g->value("code", Json("")) : Json("")},
                         {"name", g ? g->value("name", Json("")) : Json("")}, {"photo", ""},
                         {"qty", it.value().first}, {"total", it.value().second}});
    }
    rows(s, QStringLiteral("goods_rank")) = rank;
}

// The goods editor's whole record of a goods the bills offer: its specs, colours, sizes and a
// price of every level (retail as the bills offer it, wholesale at 0.8 as the list shows it,
// purchase at the spec's cost), nothing in opening stock.
Json shopGoodsRecord(Server &s, const Json &g)
{
    Json specs = Json::array();
    QList<std::pair<double, double>> specPrices; // (price, cost) of each spec
    for (const Json &sp : g.value("spec", Json::array())) {
        specs.push_back(Json{{"id", sp.value("id", Json())}, {"name", sp.value("name", Json(""))},
                             {"unit_rate", sp.value("unit_rate", Json(1))}});
        specPrices.append({shopNum(sp, "price"), shopNum(sp, "cost_price")});
    }
    if (specs.empty()) {
        specs.push_back(Json{{"id", g.value("default_spec_id", Json())}, {"name", g.value("default_spec_name", Json(""))},
                             {"unit_rate", 1}});
        specPrices.append({shopNum(g, "price"), 0.0});
    }
    // To the cent, as the editor's price grid shows and sends them.
    const auto cents = [](double v) { return std::round(v * 100) / 100; };
    // The levels by id (more than one store may have seeded a level).
    QMap<qint64, Json> levels;
    for (const Json &level : rows(s, QStringLiteral("price_level")))
        levels.insert(shopInt(level, "id"), level);
    Json prices = Json::array();
    for (qsizetype i = 0; i < specPrices.size(); ++i)
        for (const Json &level : std::as_const(levels)) {
            const QString type = shopText(level, "type");
            const auto [price, cost] = specPrices[i];
            const double value = type == QLatin1String("R") ? price : type == QLatin1String("S") ? price * 0.8 : cost;
            prices.push_back(Json{{"spec_id", specs[size_t(i)]["id"]}, {"price_level_id", level.value("id", Json())},
                                  {"price", cents(value)}});
        }
    Json r = Json::object();
    for (const char *k : {"id", "name", "code", "unit_id", "unit_name", "unit_type", "type"})
        r[k] = g.value(k, Json());
    r["barcode"] = g.value("barcode", Json(""));
    r["unit_default_spec_id"] = g.value("default_spec_id", Json());
    r["dual_name"] = g.value("dual_name", Json(""));
    // The goods' class in the firm's tree, none when it has none.
    const qint64 classId = shopInt(g, "class_id");
    const auto cls = s.store().find(QStringLiteral("goods_class"), QString::number(classId));
    r["class_id"] = cls ? classId : 0;
    r["class_name"] = cls ? shopText(*cls, "name").toStdString() : std::string();
    r["class_par_id"] = cls ? shopInt(*cls, "par_id") : 0;
    r["def_price"] = g.value("def_price", Json(0));
    r["status"] = 1;
    r["batch_state"] = g.value("batch_state", Json(false));
    r["exp_state"] = g.value("exp_state", Json(false));
    r["sn_state"] = g.value("sn_state", Json(false));
    r["exp_days"] = g.value("exp_days", Json(0));
    r["warn_days"] = g.value("warn_days", Json(0));
    r["stock_warn"] = false;
    r["upper_limit"] = nullptr;
    r["lower_limit"] = nullptr;
    r["on_shelves"] = false;
    r["moq"] = 1;
    r["comment"] = "";
    r["description"] = "";
    r["photo"] = "";
    r["photo_list"] = Json::array();
    r["extra_photo_list"] = Json::array();
    r["video"] = "";
    r["video_thumbnail"] = "";
    r["spec"] = specs;
    r["color"] = g.value("color", Json::array());
    r["size"] = g.value("size", Json::array());
    r["attr"] = Json::array();
    r["price"] = prices;
    r["ini_stock"] = Json::array();
    return r;
}

// Every goods the bills offer opens in the goods editor with its whole record.
void shopSeedGoodsRecords(Server &s)
{
    QList<Json> made;
    for (const Json &g : rows(s, kShopGoods))
        if (!s.store().find(kShopGoodsInfo, shopText(g, "id")))
            made.append(shopGoodsRecord(s, g));
    s.store().seed(kShopGoodsInfo, made);
}

// One row per spec, colour and size of a goods the bills offer, as the list expands them.
Json shopSkuRows(const Json &g)
{
    Json specs = g.value("spec", Json::array());
    if (!specs.is_array() || specs.empty())
        specs = Json::array({Json{{"id", g.value("default_spec_id", Json(0))},
                                  {"name", g.value("default_spec_name", Json(""))},
                                  {"unit_rate", 1.0}}});
    const auto named = [](const Json &list) {
        Json out = Json::array();
        for (const Json &e : list.is_array() ? list : Json::array())
            out.push_back(Json{{"id", e.value("id", Json(0))}, {"name", e.value("name", Json(""))}});
        if (out.empty())
            out.push_back(Json{{"id", 0}, {"name", ""}});
        return out;
    };
    const Json colors = named(g.value("color", Json()));
    const Json sizes = named(g.value("size", Json()));
    Json out = Json::array();
    for (const Json &sp : specs)
        for (const Json &c : colors)
            for (const Json &z : sizes)
                out.push_back(Json{{"spec_id", sp.value("id", Json(0))}, {"spec_name", sp.value("name", Json(""))},
                                   {"unit_rate", sp.value("unit_rate", Json(1.0))}, {"color_id", c["id"]},
                                   {"color_name", c["name"]}, {"size_id", z["id"]}, {"size_name", z["name"]}});
    return out;
}

// The prices of a goods by level and spec, as "bill/goods/price" answers them and the goods
// record shows them: retail the spec price, wholesale four fifths of it, a purchase level the
// price the goods was given there, else its cost.
Json shopSpecPrices(Server &s, const Json &g)
{
    Json out = Json::array();
    const qint64 goods = shopInt(g, "id");
    Json specs = g.value("spec", Json::array());
    if (!specs.is_array() || specs.empty())
        specs = Json::array({Json{{"id", g.value("default_spec_id", Json(0))}, {"price", g.value("price", Json(0.0))}}});
    QMap<qint64, Json> levels; // by id: more than one store may have seeded a level
    for (const Json &level : rows(s, QStringLiteral("price_level")))
        levels.insert(shopInt(level, "id"), level);
    for (const Json &sp : specs)
        for (const Json &level : std::as_const(levels)) {
            const QString type = shopText(level, "type");
            std::optional<double> price;
            if (type == QLatin1String("R"))
                price = shopNum(sp, "price");
            else if (type == QLatin1String("S"))
                price = shopNum(sp, "price") * 0.8;
            else {
                for (const Json &lp : g.value("level_price", Json::array()))
                    if (shopInt(lp, "price_level_id") == shopInt(level, "id") &&
                        shopInt(lp, "spec_id") == shopInt(sp, "id"))
                        price = shopNum(lp, "price");
                if (!price && sp.contains("cost_price") && sp["cost_price"].is_number())
                    price = shopNum(sp, "cost_price");
            }
            if (price)
                out.push_back(Json{{"goods_id", goods}, {"price", std::round(*price * 100) / 100},
                                   {"price_level_id", level.value("id", Json())}, {"spec_id", sp.value("id", Json(0))}});
        }
    return out;
}

// The goods list shows the goods the bills offer: one catalogue for the picker, the list,
// the stock and the reports.
void shopRebuildGoodsList(Server &s)
{
    QMap<qint64, double> stock;
    QMap<qint64, QMap<qint64, double>> whseStock;
    for (const Json &r : rows(s, kShopStock)) {
        stock[shopInt(r, "goods_id")] += shopNum(r, "qty");
        whseStock[shopInt(r, "goods_id")][shopInt(r, "whse_id")] += shopNum(r, "qty");
    }
    QList<Json> list;
    for (const Json &g : rows(s, kShopGoods)) {
        const qint64 id = shopInt(g, "id");
        const auto old = s.store().find(QStringLiteral("goods"), QString::number(id));
        Json row = old ? *old : Json::object();
        for (const char *k : {"id", "name", "code", "barcode", "unit_name", "def_price", "type"})
            row[k] = g.value(k, Json(""));
        if (!row.contains("class_id") && shopInt(g, "class_id") > 0) {
            row["class_id"] = shopInt(g, "class_id");
            row["class_name"] = shopNameOf(s, QStringLiteral("goods_class"), shopInt(g, "class_id")).toStdString();
        }
        // A goods made in the program keeps the time it was made: the list shows the newest first.
        if (!row.contains("create_time"))
            if (const auto made = s.store().find(kShopGoodsInfo, QString::number(id)); made && made->contains("create_time"))
                row["create_time"] = (*made)["create_time"];
        for (const auto &[k, v] : {std::pair<const char *, Json>{"photo", ""}, {"class_id", 0}, {"class_name", ""},
                                   {"status", 1}, {"on_shelves", false}, {"moq", 1.0},
                                   {"create_time", "2026-01-01 09:00:00"}, {"attr_list", Json::array()}})
            if (!row.contains(k))
                row[k] = v;
        const double price = shopNum(g, "price");
        row["price"] = Json::array({{{"price", price}, {"price_id", 1}, {"price_name", "零售价"}},
                                    {{"price", price * 0.8}, {"price_id", 2}, {"price_name", "批发价"}}});
        row["sku_list"] = shopSkuRows(g);
        row["spec_prices"] = shopSpecPrices(s, g);
        row["stock_qty"] = stock.value(id);
        Json whseList = Json::array();
        for (const Json &w : rows(s, kShopWhse))
            whseList.push_back(Json{{"qty", whseStock.value(id).value(shopInt(w, "id"))}, {"whse_id", w.value("id", Json())},
                                    {"whse_name", w.value("name", Json(""))}});
        row["whse_list"] = whseList;
        list.append(row);
    }
    rows(s, QStringLiteral("goods")) = list;
}

// ---- the bills of the last 60 days ----

// 1 a customer, 0 a supplier.
qint64 shopPartnerType(Server &s, qint64 tp)
{
    const auto row = s.store().find(kShopTp, QString::number(tp));
    return row ? shopInt(*row, "type", 1) : 1;
}

struct ShopLine {
    qint64 goods = 0, whse = 1, spec = 0;
    double qty = 0, price = 0;
    // What a unit cost the firm (its stock's cost); 0: the price is the cost (stock coming in).
    double cost = 0;
};

Json shopBill(Server &s, qint64 id, qint64 type, const QDate &date, qint64 tp, qint64 whse, qint64 whseEx,
              const QList<ShopLine> &lines, double cash, double money)
{
    const QString code = shopPrefix(type) + QStringLiteral("-%1").arg(id);
    const std::string at = shopDay(date) + " 10:00:00";
    Json rowsJson = Json::array();
    double qty = 0, total = 0;
    QStringList summary;
    qint64 serial = id * 100;
    for (const ShopLine &l : lines) {
        const auto g = s.store().find(kShopGoods, QString::number(l.goods));
        if (!g)
            continue;
        const double lineTotal = l.qty * l.price;
        qty += l.qty;
        total += lineTotal;
        summary << shopText(*g, "name") + QString::number(l.qty) + shopText(*g, "unit_name");
        Json detail{{"id", ++serial}, {"spec_id", l.spec}, {"spec_name", g->value("default_spec_name", Json(""))},
                    {"color_id", 0}, {"size_id", 0}, {"unit_rate", 1.0}, {"qty", l.qty}, {"price", l.price},
                    {"cart_price", l.price}, {"total", lineTotal}, {"cart_total", lineTotal}, {"round", 0.0},
                    {"discount", 1.0}, {"bill_cost_price", l.cost > 0 ? l.cost : l.price}, {"cart_state", 0}, {"sn_list", ""},
                    {"batchs", Json::array()}};
        rowsJson.push_back(Json{{"id", ++serial}, {"goods_id", l.goods}, {"goods_name", g->value("name", Json(""))},
                                {"goods_code", g->value("code", Json(""))},
                                {"goods_unit_name", g->value("unit_name", Json(""))},
                                {"default_spec_id", g->value("default_spec_id", Json(0))},
                                {"default_spec_name", g->value("default_spec_name", Json(""))}, {"whse_id", l.whse},
                                {"whse_name", shopNameOf(s, kShopWhse, l.whse).toStdString()}, {"qty", l.qty},
                                {"total", lineTotal}, {"cart_total", lineTotal}, {"type", 0}, {"comment", ""},
                                {"details", Json::array({detail})}});
    }
    Json subject = Json::array();
    if (money > 0)
        subject.push_back(Json{{"name", "现金"}, {"code", "1001"}, {"money", money}, {"type", 0}, {"link_id", nullptr},
                               {"comment", ""}});
    const double finalTotal = shopMoneyType(type) ? money : total;
    Json bill{{"id", id}, {"type_id", type}, {"code", code.toStdString()}, {"date", shopDay(date)}, {"status", 1},
              {"settle", shopTradeType(type) && cash >= total ? 2 : 0}, {"source", 1},
              {"tp_id", tp > 0 ? Json(tp) : Json()}, {"tp_name", shopNameOf(s, kShopTp, tp).toStdString()},
              {"tp_type", tp > 0 ? Json(shopPartnerType(s, tp)) : Json()},
              {"whse_id", whse > 0 ? Json(whse) : Json()},
              {"whse_name", shopNameOf(s, kShopWhse, whse).toStdString()},
              {"whse_ex_id", whseEx > 0 ? Json(whseEx) : Json()}, {"owner_id", kShopOwner},
              {"owner_name", "演示用户"}, {"maker_name", "演示用户"}, {"create_time", at}, {"account_time", at},
              {"shop_id", 1}, {"shop_name", "总店"}, {"discount", 1.0}, {"comment", ""},
              {"summary", summary.join(QStringLiteral("，")).toStdString()}, {"cash_money", cash},
              {"order_money", 0.0}, {"rows", rowsJson}, {"subject", subject}, {"write_off", Json::array()},
              {"qty", qty}, {"total", total}, {"cart_total", total}, {"final_total", finalTotal}};
    return bill;
}

// The cost of a goods' stock: that of its first stock row (0 when it has none).
double shopStockCost(Server &s, qint64 goodsId)
{
    for (const Json &r : rows(s, kShopStock))
        if (shopInt(r, "goods_id") == goodsId)
            return shopNum(r, "price");
    return 0;
}

void shopSeedHistory(Server &s)
{
    if (s.store().find(kShopBills, QString::number(kDemoOpeningBillId)))
        return;
    const QDate today = QDateTime::fromMSecsSinceEpoch(s.now()).date();
    // Plain goods in one unit: the goods the generated days trade.
    QList<ShopLine> plain;
    // The opening stock: one line per stock row, colour and size rows keeping their SKU.
    Json open = shopBill(s, kDemoOpeningBillId, 0, today.addDays(-61), 0, 1, 0, {}, 0, 0);
    qint64 serial = kDemoOpeningBillId * 100;
    for (const Json &r : rows(s, kShopStock)) {
        const auto g = s.store().find(kShopGoods, QString::number(shopInt(r, "goods_id")));
        if (!g)
            continue;
        const bool simple = shopInt(*g, "type") == 0 && shopInt(*g, "unit_type") == 0 && !g->value("batch_state", false) &&
                            !g->value("sn_state", false);
        ShopLine l{shopInt(r, "goods_id"), shopInt(r, "whse_id"), shopInt(r, "spec_id"), shopNum(r, "qty"),
                   shopNum(r, "price"), shopNum(r, "price")};
        if (simple)
            l.qty += 150; // what the generated days sell
        if (simple && l.whse == 1)
            plain.append(l);
        Json detail{{"id", ++serial}, {"spec_id", l.spec}, {"color_id", shopInt(r, "color_id")},
                    {"size_id", shopInt(r, "size_id")}, {"unit_rate", 1.0}, {"qty", l.qty}, {"price", l.price},
                    {"cart_price", l.price}, {"total", l.qty * l.price}, {"cart_total", l.qty * l.price},
                    {"bill_cost_price", l.price}, {"batchs", Json::array()}, {"sn_list", ""}};
        open["rows"].push_back(Json{{"id", ++serial}, {"goods_id", l.goods}, {"goods_name", g->value("name", Json(""))},
                                    {"goods_code", g->value("code", Json(""))},
                                    {"goods_unit_name", g->value("unit_name", Json(""))}, {"whse_id", l.whse},
                                    {"qty", l.qty}, {"total", l.qty * l.price}, {"type", 0},
                                    {"details", Json::array({detail})}});
    }
    QList<Json> bills;
    open["summary"] = "期初库存";
    bills.append(open);
    if (plain.isEmpty()) {
        s.store().seed(kShopBills, bills);
        return;
    }
    qint64 id = kDemoOpeningBillId;
    const auto pick = [&plain](int n) { return plain[n % plain.size()]; };
    const auto salePrice = [&s](const ShopLine &l) {
        const auto g = s.store().find(kShopGoods, QString::number(l.goods));
        return g ? shopNum(*g, "price") : l.price;
    };
    for (int i = 60; i >= 0; --i) {
        const QDate day = today.addDays(-i);
        const qint64 customer = QList<qint64>{2, 3, 1}[i % 3];
        ShopLine a = pick(i * 3), b = pick(i * 5 + 1);
        a.qty = 1 + i % 5;
        a.price = salePrice(a);
        b.qty = 2 + i % 3;
        b.price = salePrice(b);
        QList<ShopLine> sale{a};
        if (b.goods != a.goods)
            sale << b;
        double saleTotal = 0;
        for (const ShopLine &l : sale)
            saleTotal += l.qty * l.price;
        const double cash = customer == 1 || i % 2 == 0 ? saleTotal : 0;
        bills.append(shopBill(s, ++id, 4, day, customer, 1, 0, sale, cash, cash));
        if (i % 5 == 0) {
            QList<ShopLine> buy;
            for (int k = 0; k < 3; ++k) {
                ShopLine l = pick(i + k * 2);
                l.qty = 20 + (i + k) % 7;
                if (std::none_of(buy.cbegin(), buy.cend(), [&l](const ShopLine &x) { return x.goods == l.goods; }))
                    buy << l;
            }
            bills.append(shopBill(s, ++id, 1, day, 4, 1, 0, buy, 0, 0));
        }
        if (i % 12 == 6) {
            ShopLine back = pick(i);
            back.qty = 1;
            back.price = salePrice(back);
            bills.append(shopBill(s, ++id, 5, day, 2, 1, 0, {back}, 0, 0));
        }
        if (i % 15 == 7) {
            ShopLine back = pick(i + 1);
            back.qty = 2;
            bills.append(shopBill(s, ++id, 2, day, 4, 1, 0, {back}, 0, 0));
        }
        if (i % 7 == 3)
            bills.append(shopBill(s, ++id, 14, day, 2, 0, 0, {}, 0, 100 + 10 * (i % 4)));
        if (i % 10 == 4)
            bills.append(shopBill(s, ++id, 13, day, 4, 0, 0, {}, 0, 500));
        if (i % 20 == 9) {
            ShopLine move = pick(i);
            move.qty = 5;
            bills.append(shopBill(s, ++id, 7, day, 0, 1, 2, {move}, 0, 0));
        }
    }
    // The milk, which keeps batches and warns of their expiry, was sold to 李氏批发 the last two
    // days from its two batches in 总仓: its ledger leads to the bills that took from them.
    if (const auto milk = s.store().find(kShopGoods, QStringLiteral("2031"))) {
        const struct {
            int daysAgo;
            double qty;
            const char *batch, *prod;
        } sales[] = {{2, 3, "P2031-1", "2026-11-20"}, {1, 2, "P2031-2", "2026-12-05"}};
        for (const auto &sale : sales) {
            const ShopLine line{2031, 1, shopInt(*milk, "default_spec_id"), sale.qty, shopNum(*milk, "price"),
                                shopStockCost(s, 2031)};
            const double total = line.qty * line.price;
            Json bill = shopBill(s, ++id, 4, today.addDays(-sale.daysAgo), 3, 1, 0, {line}, total, total);
            Json &row = bill["rows"][0];
            row["batch_state"] = true;
            row["exp_state"] = true;
            row["exp_days"] = milk->value("exp_days", Json(0));
            row["details"][0]["batchs"] = Json::array(
                {Json{{"id", id * 100 + 99}, {"code", sale.batch}, {"qty", sale.qty}, {"prod_date", sale.prod}}});
            bills.append(bill);
        }
    }
    s.store().seed(kShopBills, bills);
}

// A goods made on the way (typed into a bill, or the editor's new goods) joins the catalogue
// the bills offer.
void shopAddMadeGoods(Server &s, const Json &answer)
{
    Json data = answer.value("data", Json());
    if (data.is_array() && !data.empty())
        data = data[0];
    const qint64 id = data.is_object() ? shopInt(data, "id") : 0;
    const auto made = s.store().find(kShopGoodsInfo, QString::number(id));
    if (id <= 0 || !made || s.store().find(kShopGoods, QString::number(id)))
        return;
    const Json specs = made->value("spec", Json::array());
    const Json spec = specs.is_array() && !specs.empty() ? specs[0] : Json::object();
    const qint64 unitId = shopInt(*made, "unit_id");
    const QString unitName = shopNameOf(s, QStringLiteral("unit"), unitId);
    const double price = shopNum(*made, "def_price");
    s.store().seed(kShopGoods, {Json{{"id", id}, {"code", made->value("code", Json(""))},
                                     {"name", made->value("name", Json(""))}, {"barcode", made->value("barcode", Json(""))},
                                     {"unit_id", unitId}, {"unit_name", unitName.toStdString()}, {"unit_type", 0},
                                     {"type", 0}, {"default_spec_id", spec.value("id", Json(0))},
                                     {"default_spec_name", spec.value("name", Json(unitName.toStdString()))},
                                     {"price", price}, {"def_price", price}, {"discount", 1.0}, {"top", false}}});
}

// A save the service accepted keeps the figures the bill list reads, then the books follow.
void shopAfterRequest(Server &s, const Request &req)
{
    if (req.path == QLatin1String("base/goods/info") && req.method == QLatin1String("POST") &&
        req.verdict == QLatin1String("ok")) {
        const Json made = Json::parse(req.answer.toStdString(), nullptr, false);
        if (made.is_object() && shopInt(made, "retCode", -1) == 0) {
            shopAddMadeGoods(s, made);
            // The goods list (the goods window of a bill included) shows it at once.
            shopRebuildGoodsList(s);
        }
        return;
    }
    if (req.path == QLatin1String("base/goods/info") && req.method == QLatin1String("PUT") &&
        req.verdict == QLatin1String("ok")) {
        // An edited goods: the bills offer it and the list shows it as the editor stored it.
        const Json body = req.json();
        const auto record = s.store().find(kShopGoodsInfo, body.is_object() ? shopText(body, "id") : QString());
        if (!record)
            return;
        const qint64 id = shopInt(*record, "id");
        for (Json &g : rows(s, kShopGoods))
            if (shopInt(g, "id") == id)
                for (const char *k : {"name", "code", "barcode"})
                    g[k] = record->value(k, Json(""));
        for (Json &g : rows(s, QStringLiteral("goods")))
            if (shopInt(g, "id") == id)
                for (const char *k : {"class_id", "class_name", "status", "on_shelves", "moq", "photo", "comment",
                                      "description"})
                    if (record->contains(k))
                        g[k] = (*record)[k];
        shopRebuildGoodsList(s);
        return;
    }
    if (req.path == QLatin1String("bill/rollback") && req.verdict == QLatin1String("ok")) {
        // A posted bill turned back into a draft: what it moved is undone.
        const Json body = req.json();
        const qint64 id = body.is_object() ? shopInt(body, "id") : 0;
        for (Json &bill : rows(s, kShopBills))
            if (shopInt(bill, "id") == id)
                bill["status"] = 0;
        rebuildDemoBooks(s);
        return;
    }
    static const QStringList paths = {QStringLiteral("bill/info"), QStringLiteral("bill/batch_process"),
                                      QStringLiteral("bill/batch_merge"), QStringLiteral("bill/force_end"),
                                      QStringLiteral("bill/restore_end")};
    if (req.verdict != QLatin1String("ok") || req.method == QLatin1String("GET") || !paths.contains(req.path))
        return;
    const Json answer = Json::parse(req.answer.toStdString(), nullptr, false);
    if (!answer.is_object() || shopInt(answer, "retCode", -1) != 0)
        return;
    if (req.path == QLatin1String("bill/info") && req.method != QLatin1String("DELETE")) {
        const Json body = req.json();
        const Json data = answer.value("data", Json::object());
        const qint64 id = data.is_object() ? shopInt(data, "id") : 0;
        for (Json &bill : rows(s, kShopBills))
            if (shopInt(bill, "id") == id && body.is_object()) {
                for (const char *k : {"qty", "total", "cart_total", "final_total", "cash_money"})
                    if (body.contains(k))
                        bill[k] = body[k];
                bill["write_off_list"] = body.value("write_off_list", Json::array());
            }
    }
    rebuildDemoBooks(s);
}

// ---- the home search ----

Reply shopSearch(const Request &req, Server &s)
{
    const QString q = query(req, "str").value_or(QString()).trimmed();
    if (q.isEmpty())
        return refused(QStringLiteral("请输入搜索内容"));
    const auto has = [&q](const Json &row, std::initializer_list<const char *> keys) {
        for (const char *k : keys)
            if (shopText(row, k).contains(q, Qt::CaseInsensitive))
                return true;
        return false;
    };
    Json bills = Json::array(), goods = Json::array(), partners = Json::array(), whses = Json::array();
    for (const Json &b : rows(s, kShopBills))
        if (has(b, {"code"}))
            bills.push_back(Json{{"id", b.value("id", Json())}, {"code", b.value("code", Json(""))},
                                 {"name", shopTypeName(shopInt(b, "type_id", -1)).toStdString()},
                                 {"type_id", b.value("type_id", Json())}});
    for (const Json &g : rows(s, kShopGoods))
        if (has(g, {"code", "name", "barcode"}))
            goods.push_back(Json{{"id", g.value("id", Json())}, {"code", g.value("code", Json(""))},
                                 {"name", g.value("name", Json(""))}});
    for (const Json &p : rows(s, kShopTp))
        if (has(p, {"name", "tel"}))
            partners.push_back(Json{{"id", p.value("id", Json())}, {"name", p.value("name", Json(""))},
                                    {"type", p.value("type", Json(1))}});
    for (const Json &w : rows(s, kShopWhse))
        if (has(w, {"name"}))
            whses.push_back(Json{{"id", w.value("id", Json())}, {"name", w.value("name", Json(""))}});
    Json data = Json::object();
    const auto put = [&data](const char *kind, const Json &found) {
        if (!found.empty())
            data[kind] = found;
    };
    put("单据", bills);
    put("库存", goods);
    put("货品", goods);
    put("往来单位", partners);
    put("仓库", whses);
    return ok(data);
}
} // namespace

// The cash journal: one line per money account of every posted bill that moved money, money in
// for sales, receipts and purchase returns, out for purchases, payments, sale returns and fees.
void shopRebuildCashJournal(Server &s)
{
    QList<Json> lines, ledger;
    qint64 posting = 0;
    for (const Json &bill : rows(s, kShopBills)) {
        const qint64 type = shopInt(bill, "type_id", -1);
        if (!shopPosted(bill) || (!shopMoneyType(type) && !shopTradeType(type)))
            continue;
        const bool receives = type == 4 || type == 14 || type == 2;
        for (const Json &item : bill.value("subject", Json::array())) {
            const double money = shopNum(item, "money");
            const bool account = shopText(item, "code").startsWith(QLatin1String("10"));
            // An account marked 2 paid the bill's fees: money out, whichever side the bill is on.
            const bool in = receives && shopInt(item, "type") != 2;
            // Every subject's ledger ("明细账") posts the line under its bill: a money account by
            // the way the money went, a fee or income subject as the bill holds it.
            if (money != 0)
                ledger.append(Json{{"bill_id", bill.value("id", Json())}, {"bill_type_id", type},
                                   {"comment", bill.value("comment", Json(""))},
                                   {"create_time", bill.value("create_time", Json(""))}, {"firm_id", 1},
                                   {"id", ++posting}, {"shop_id", bill.value("shop_id", Json(1))},
                                   {"subject_code", item.value("code", Json(""))},
                                   {"subject_name", item.value("name", Json(""))},
                                   {"shop_name", bill.value("shop_name", Json(""))},
                                   {"total", account ? (in ? money : -money) : money},
                                   {"tp_id", bill.value("tp_id", Json())}, {"bill_date", bill.value("date", Json(""))},
                                   {"bill_code", bill.value("code", Json(""))}});
            // Only money accounts move money; fee and income subjects are what the money was for.
            if (money == 0 || !account)
                continue;
            lines.append(Json{{"bill_id", bill.value("id", Json())}, {"bill_type_id", type},
                              {"bill_code", bill.value("code", Json(""))}, {"tp_name", bill.value("tp_name", Json(""))},
                              {"create_time", bill.value("create_time", Json(""))}, {"comment", bill.value("comment", Json(""))},
                              {"shop_id", bill.value("shop_id", Json(1))}, {"shop_name", bill.value("shop_name", Json(""))},
                              {"subject_code", item.value("code", Json(""))}, {"subject_name", item.value("name", Json(""))},
                              {"bill_date", bill.value("date", Json(""))}, {"receipt_total", in ? money : 0.0},
                              {"pay_total", in ? 0.0 : money}, {"balance", in ? money : -money}});
        }
    }
    rows(s, QStringLiteral("cash_list")) = lines;
    rows(s, QStringLiteral("finance_detail")) = ledger;
}

// The home page's total cards: the deal totals of the posted purchases and sales of today,
// yesterday and the last seven days (the bills' own totals, after the whole-bill discount and
// with the fees, as the sales block counts them), the stock list, the stock warnings and
// today's lines of the cash journal.
void shopRebuildDesktopTotals(Server &s)
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(s.now()).date();
    double pur[3] = {0, 0, 0}, sale[3] = {0, 0, 0};
    for (const Json &bill : rows(s, kShopBills)) {
        const qint64 type = shopInt(bill, "type_id", -1);
        const qint64 ago = QDate::fromString(shopText(bill, "date").left(10), QStringLiteral("yyyy-MM-dd")).daysTo(today);
        if (!shopPosted(bill) || (type != 1 && type != 4) || ago < 0 || ago > 6)
            continue;
        double *into = type == 1 ? pur : sale;
        const double amount = shopNum(bill, "final_total", shopNum(bill, "total"));
        if (ago < 2)
            into[ago] += amount;
        into[2] += amount;
    }
    double stockTotal = 0, stockQty = 0;
    for (const Json &r : rows(s, QStringLiteral("report/stock/list"))) {
        stockTotal += shopNum(r, "stock_total");
        stockQty += shopNum(r, "stock_qty");
    }
    double in = 0, out = 0;
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    for (const Json &c : rows(s, QStringLiteral("cash_list")))
        if (shopText(c, "bill_date").left(10) == day) {
            in += shopNum(c, "receipt_total");
            out += shopNum(c, "pay_total");
        }
    rows(s, QStringLiteral("desktop_total")) = {
        Json{{"id", 1}, {"today_pur_total", pur[0]}, {"yesterday_pur_total", pur[1]}, {"seven_pur_total", pur[2]},
             {"stock_total", stockTotal}, {"stock_qty", stockQty},
             {"warn_count", qint64(rows(s, QStringLiteral("report/stock/warn")).size())},
             {"today_sale_total", sale[0]}, {"yesterday_sale_total", sale[1]}, {"seven_sale_total", sale[2]},
             {"balance_total", in - out}, {"receipt_total", in}, {"pay_total", out}}};
}

void rebuildDemoBooks(Server &server)
{
    shopRebuildStock(server, shopMoves(server));
    shopRebuildDebts(server);
    shopRebuildReports(server);
    shopRebuildGoodsList(server);
    shopRebuildCashJournal(server);
    shopRebuildDesktopTotals(server);
}

void installDemoShop(Server &server)
{
    if (server.property("standinDemoShop").toBool())
        return;
    server.setProperty("standinDemoShop", true);
    // Partners the older demo bills name.
    for (const auto &[id, type, name] : {std::tuple<qint64, qint64, const char *>{5, 1, "李氏超市"}, {11, 0, "华北粮油"}})
        if (!server.store().find(kShopTp, QString::number(id)))
            server.store().seed(kShopTp, {Json{{"id", id}, {"name", name}, {"tel", ""}, {"type", type}, {"sys", false},
                                               {"status", 1}, {"debt", 0}, {"ini_debt", 0}, {"label_list", Json::array()}}});
    shopSeedGoodsRecords(server);
    shopSeedHistory(server);
    // The photos attached to the demo bills are in the firm's object store.
    for (const Json &bill : rows(server, kShopBills))
        for (const Json &key : bill.value("attach_info", Json::array()))
            if (key.is_string() && !objectStore(server).objects().contains(QString::fromStdString(key.get<std::string>())))
                objectStore(server).put(QString::fromStdString(key.get<std::string>()),
                                        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="));
    rebuildDemoBooks(server);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/search/list"), shopSearch);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/desktop_total"), [](const Request &, Server &s) {
        const QList<Json> &totals = rows(s, QStringLiteral("desktop_total"));
        return totals.isEmpty() ? ok() : ok(totals.first());
    });
    // The title strip's overdue counts are those of the overdue receivables list.
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/desktop_warn"), [](const Request &, Server &s) {
        const QList<Json> &warn = rows(s, QStringLiteral("desktop_warn"));
        Json data = warn.isEmpty() ? Json::object() : warn.first();
        data.erase("id");
        qint64 bills = 0;
        const QList<Json> &overdue = rows(s, QStringLiteral("statement_expire"));
        for (const Json &r : overdue)
            bills += shopInt(r, "bill_count");
        data["arrears_tp_count"] = qint64(overdue.size());
        data["arrears_count"] = bills;
        return ok(data);
    });
    QObject::connect(&server, &Server::requestHandled, &server,
                     [&server](const Request &req) { shopAfterRequest(server, req); });
}

} // namespace standin
