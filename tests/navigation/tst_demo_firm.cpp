// labels: integration
// The demo firm as scripts/run serves it is one coherent shop: the goods the bills offer are the
// goods of the list, every stock figure is the sum of the posted bills' movements, every module
// opens a registered route, the last 60 days hold posted bills of every kind, posting a bill
// moves the stock, the debts, the statement, the report centre and the dashboard, and the home
// search finds what is typed.
#include "widget_test_main.h"
#include "nav/form_routes_list.h"
#include "model/core_wiring.h"
#include "service_call.h"
#include "standin_all_routes.h"
#include "standin_fixture.h"
#include "widgets/tovana/module_icon.h"
#include "test_env.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QtTest>

namespace tst_demo_firm {

using Json = nlohmann::ordered_json;

class TstDemoFirm : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;

    standin::Server &server() { return m_standin->server(); }

    Json data(Method m, const QString &path, Json query, std::optional<Json> body = std::nullopt)
    {
        const Json answer = testenv::callService(m, path, std::move(query), std::move(body));
        if (answer.value("retCode", -1) != 0)
            qWarning("%s: %s", qPrintable(path), answer.dump().c_str());
        return answer.value("data", Json());
    }

    // What the stock query shows: goods id -> warehouse id -> quantity, and the goods' totals.
    QMap<qint64, QMap<qint64, double>> shownStock(QMap<qint64, double> *totals = nullptr)
    {
        const Json list = data(Method::GET, QStringLiteral("report/stock/list"),
                               {{"page", 1}, {"page_size", 500}, {"show_zero", 1}, {"show_sku", 0}, {"show_whse", 1},
                                {"show_package", 0}});
        QMap<qint64, QMap<qint64, double>> out;
        for (const Json &row : list) {
            if (totals)
                (*totals)[row["id"].get<qint64>()] = row.value("stock_qty", 0.0);
            for (const Json &w : row.value("whse_list", Json::array()))
                out[row["id"].get<qint64>()][w["whse_id"].get<qint64>()] = w.value("whse_qty", 0.0);
        }
        return out;
    }
    // The posted bills' movements, summed the way a stock ledger sums them: in the base unit,
    // into the bill's (or the line's) warehouse, a transfer out of one and into the other.
    QMap<qint64, QMap<qint64, double>> postedMovements()
    {
        const QMap<qint64, int> sign = {{0, 1}, {1, 1}, {2, -1}, {4, -1}, {5, 1}, {7, -1}};
        QMap<qint64, QMap<qint64, double>> out;
        for (const Json &bill : server().store().collection(QStringLiteral("bill_info")).rows) {
            const qint64 type = bill.value("type_id", qint64(-1));
            const qint64 status = bill.value("status", qint64(0));
            if ((status != 1 && status != 2) || !sign.contains(type))
                continue;
            for (const Json &row : bill["rows"]) {
                const qint64 whse = row.value("whse_id", Json()).is_number() ? row["whse_id"].get<qint64>()
                                                                           : bill["whse_id"].get<qint64>();
                for (const Json &d : row["details"]) {
                    const double qty = d.value("qty", 0.0) * d.value("unit_rate", 1.0);
                    out[row["goods_id"].get<qint64>()][whse] += sign[type] * qty;
                    if (type == 7)
                        out[row["goods_id"].get<qint64>()][bill["whse_ex_id"].get<qint64>()] += qty;
                }
            }
        }
        return out;
    }
    double debtOf(qint64 tp)
    {
        const auto row = server().store().find(QStringLiteral("tp"), QString::number(tp));
        return row ? row->value("debt", 0.0) : 0.0;
    }
    Json statement(qint64 tp)
    {
        return data(Method::GET, QStringLiteral("report/statement/detail"),
                    {{"page", 1}, {"page_size", 500}, {"tp_id", tp}, {"start_date", ""}, {"end_date", ""},
                     {"group_key", "none"}, {"desc", "date"}});
    }
    // A sale or purchase save body as the bill form sends it: one line of a goods in one unit.
    static Json saveBody(qint64 type, qint64 tp, qint64 goods, qint64 spec, double qty, double price, double cash)
    {
        QFile f(QStringLiteral(TEST_DATA_DIR "/model/golden/bill_save/post.json"));
        if (!f.open(QIODevice::ReadOnly))
            return Json();
        Json b = Json::parse(f.readAll().toStdString());
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        b["type_id"] = type;
        b["tp_id"] = tp;
        b["owner_id"] = 4001;
        b["tp_addr_id"] = nullptr;
        b["date"] = today.toStdString();
        b["create_time"] = (today + QStringLiteral(" 09:30")).toStdString();
        b["qty"] = qty;
        b["total"] = b["cart_total"] = b["final_total"] = qty * price;
        b["cash_money"] = cash;
        b["subject"] = cash > 0 ? Json::array({{{"name", "现金"}, {"code", "1001"}, {"money", cash}}}) : Json::array();
        b["write_off_list"] = Json::array();
        b["order_id_list"] = Json::array();
        Json &line = b["goods"][0];
        line["id"] = goods;
        line["qty"] = qty;
        line["total"] = line["cart_total"] = qty * price;
        Json &sku = line["item_list"][0];
        sku["spec_id"] = spec;
        sku["qty"] = qty;
        sku["price"] = sku["cart_price"] = price;
        sku["total"] = sku["cart_total"] = qty * price;
        return b;
    }

private Q_SLOTS:
    void initTestCase() { wireCore(); }
    void init()
    {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        standin::Config demo;
        demo.demo = true;
        m_standin = std::make_unique<testenv::StandinFixture>(demo);
        standin::installAllRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_standin->signIn();
    }
    void cleanup()
    {
        m_standin.reset();
        m_prefs.reset();
    }

    // Every goods the bill's picker offers is a goods of the list, and the list holds no other.
    void thePickerOffersTheGoodsOfTheList()
    {
        QSet<qint64> picker, list;
        for (const Json &g : data(Method::GET, QStringLiteral("bill/goods/list"),
                                  {{"page", 1}, {"page_size", 500}, {"whse_id", 1}, {"type", 0}, {"bill_type_id", 4}}))
            picker << g["id"].get<qint64>();
        QVERIFY(picker.size() >= 20);
        for (const Json &g : server().store().collection(QStringLiteral("goods")).rows)
            list << g["id"].get<qint64>();
        QCOMPARE(list, picker);
    }

    // The combos a bill's combo page lists are made of goods the bills sell: each member line's
    // goods, spec, colour and size are those of a goods the bill offers, and the list's names,
    // kinds and quantity are those of the lines.
    void aCombosMembersAreGoodsTheBillsSell()
    {
        const Json combos = data(Method::GET, QStringLiteral("base/goods/combo/list"),
                                 {{"page", 1}, {"page_size", 30}, {"status", 1}});
        QVERIFY(combos.is_array() && !combos.empty());
        for (const Json &combo : combos) {
            const qint64 comboId = combo["id"].get<qint64>();
            const Json lines = data(Method::GET, QStringLiteral("base/goods/combo/detail"), {{"combo_id", comboId}});
            QVERIFY2(lines.is_array() && !lines.empty(), combo.dump().c_str());
            QStringList names;
            QSet<qint64> kinds;
            double qty = 0;
            for (const Json &line : lines) {
                const qint64 goodsId = line["id"].get<qint64>();
                const Json offered = data(Method::GET, QStringLiteral("bill/goods/info"),
                                          {{"id", goodsId}, {"bill_type_id", 4}, {"level_id", 1}, {"whse_id", 1}});
                QVERIFY2(offered.is_array() && offered.size() == 1, line.dump().c_str());
                const Json &goods = offered[0];
                QCOMPARE(goods.value("name", std::string()), line.value("name", std::string()));
                QCOMPARE(goods.value("code", std::string()), line.value("code", std::string()));
                QSet<qint64> specs{goods.value("default_spec_id", qint64(0))};
                for (const Json &s : goods.value("spec", Json::array()))
                    specs << s["id"].get<qint64>();
                QVERIFY2(specs.contains(line.value("spec_id", qint64(0))), line.dump().c_str());
                for (const char *key : {"color", "size"}) {
                    const qint64 id = line.value(std::string(key) + "_id", qint64(0));
                    if (id == 0)
                        continue;
                    bool found = false;
                    for (const Json &c : goods.value(key, Json::array()))
                        found = found || c["id"].get<qint64>() == id;
                    QVERIFY2(found, line.dump().c_str());
                }
                if (!kinds.contains(goodsId))
                    names << QString::fromStdString(line.value("name", std::string()));
                kinds << goodsId;
                qty += line.value("qty", 0.0) * line.value("unit_rate", 1.0);
            }
            QCOMPARE(QString::fromStdString(combo.value("combo_names", std::string())), names.join(QLatin1Char(',')));
            QCOMPARE(combo.value("combo_count", qint64(0)), qint64(kinds.size()));
            QCOMPARE(combo.value("qty", 0.0), qty);
        }
    }

    // Each figure of the stock query is the sum of the posted bills' movements, per goods and
    // warehouse, and the goods' total is the sum over its warehouses.
    void everyStockFigureIsTheSumOfThePostedBills()
    {
        QMap<qint64, double> totals;
        const auto shown = shownStock(&totals);
        const auto moved = postedMovements();
        QVERIFY(!shown.isEmpty());
        for (auto g = moved.cbegin(); g != moved.cend(); ++g)
            for (auto w = g->cbegin(); w != g->cend(); ++w)
                QVERIFY2(qFuzzyCompare(1 + shown.value(g.key()).value(w.key()), 1 + w.value()),
                         qPrintable(QStringLiteral("goods %1 in %2: %3 shown, %4 moved").arg(g.key()).arg(w.key())
                                        .arg(shown.value(g.key()).value(w.key())).arg(w.value())));
        for (auto g = shown.cbegin(); g != shown.cend(); ++g) {
            double sum = 0;
            for (auto w = g->cbegin(); w != g->cend(); ++w) {
                QVERIFY2(qFuzzyCompare(1 + w.value(), 1 + moved.value(g.key()).value(w.key())), qPrintable(QString::number(g.key())));
                sum += w.value();
            }
            QVERIFY(qFuzzyCompare(1 + sum, 1 + totals.value(g.key())));
        }
    }

    // Every module of the menu opens a route the navigator holds.
    void everyModuleOpensARegisteredRoute()
    {
        const RouteTable routes = FormRouteList::pageRoutes();
        const Json modules = data(Method::GET, QStringLiteral("sys/module/list"), Json::object());
        QVERIFY(modules.size() > 10);
        for (const Json &m : modules) {
            // The menu opens the first form name; the others name screens the first one opens. A
            // module without one is one the desktop does not offer (the menu says so).
            const QString name = ModuleServices::firstEntry(QString::fromStdString(m.value("form_names", std::string())));
            QVERIFY2(name.isEmpty() || routes.contains(QLatin1Char('/') + name), m.dump().c_str());
        }
    }

    // The last 60 days hold posted bills of every kind, and the dashboard's figures are theirs.
    void theLastSixtyDaysHoldPostedBillsOfEveryKind()
    {
        const QDate today = QDate::currentDate();
        QSet<qint64> kinds;
        QMap<QString, double> sales;
        for (const Json &bill : server().store().collection(QStringLiteral("bill_info")).rows) {
            const QDate d = QDate::fromString(QString::fromStdString(bill.value("date", std::string())), Qt::ISODate);
            const qint64 status = bill.value("status", qint64(0));
            if (d.daysTo(today) > 60 || d > today || (status != 1 && status != 2))
                continue;
            kinds << bill["type_id"].get<qint64>();
            const qint64 type = bill["type_id"].get<qint64>();
            if (type == 4 || type == 5)
                sales[d.toString(Qt::ISODate)] += (type == 4 ? 1 : -1) * bill.value("final_total", 0.0);
        }
        for (qint64 kind : {1, 2, 4, 5, 7, 13, 14})
            QVERIFY2(kinds.contains(kind), qPrintable(QString::number(kind)));
        const Json trend = data(Method::GET, QStringLiteral("home/block/sale_trend"),
                                {{"date_type", "day"}, {"page", 1}, {"page_size", 30}, {"begin_date", ""}, {"end_date", ""}});
        QCOMPARE(trend.size(), size_t(30));
        double shownSum = 0, soldSum = 0;
        for (const Json &day : trend) {
            const QString d = QString::fromStdString(day["date"].get<std::string>());
            QVERIFY2(qFuzzyCompare(1 + day.value("sale_total", 0.0), 1 + sales.value(d)), qPrintable(d));
            shownSum += day.value("sale_total", 0.0);
            soldSum += sales.value(d);
        }
        QVERIFY(shownSum > 0);
        QVERIFY(qFuzzyCompare(shownSum, soldSum));
    }

    // A posted sale lowers the stock query and raises the customer's debt, statement, report
    // line sums and today's dashboard; a posted purchase raises the stock; a draft moves nothing.
    void postingABillMovesTheBooks()
    {
        const qint64 water = 2001, waterSpec = 20010, customer = 2, supplier = 4;
        const double before = shownStock().value(water).value(1);
        const double debt = debtOf(customer), supplierDebt = debtOf(supplier);
        const Json reportBefore = data(Method::GET, QStringLiteral("report/center/bill/sum"),
                                       {{"type_id", 4}, {"goods_id_list", QString::number(water).toStdString()}});
        const Json todayBefore = data(Method::GET, QStringLiteral("home/block/sale"), Json::object());
        const size_t statementBefore = statement(customer)["bill_list"].size();

        const Json sale = data(Method::POST, QStringLiteral("bill/info"), Json::object(),
                               saveBody(4, customer, water, waterSpec, 3, 2, 1));
        QVERIFY(sale.is_object() && sale.value("id", 0) > 0);
        QCOMPARE(shownStock().value(water).value(1), before - 3);
        QCOMPARE(debtOf(customer), debt + 5);
        const Json lines = statement(customer)["bill_list"];
        QCOMPARE(lines.size(), statementBefore + 1);
        bool found = false;
        for (const Json &b : lines)
            found = found || b.value("code", std::string()) == sale["code"].get<std::string>();
        QVERIFY(found);
        const Json reportAfter = data(Method::GET, QStringLiteral("report/center/bill/sum"),
                                      {{"type_id", 4}, {"goods_id_list", QString::number(water).toStdString()}});
        QCOMPARE(reportAfter.value("qty", 0.0), reportBefore.value("qty", 0.0) + 3);
        QCOMPARE(reportAfter.value("cart_total", 0.0), reportBefore.value("cart_total", 0.0) + 6);
        const Json todayAfter = data(Method::GET, QStringLiteral("home/block/sale"), Json::object());
        QCOMPARE(todayAfter.value("count", 0.0), todayBefore.value("count", 0.0) + 1);
        QCOMPARE(todayAfter.value("total", 0.0), todayBefore.value("total", 0.0) + 6);

        QVERIFY(data(Method::POST, QStringLiteral("bill/info"), Json::object(),
                     saveBody(1, supplier, water, waterSpec, 40, 1.2, 0)).is_object());
        QCOMPARE(shownStock().value(water).value(1), before - 3 + 40);
        QCOMPARE(debtOf(supplier), supplierDebt + 48);

        Json draft = saveBody(4, customer, water, waterSpec, 7, 2, 0);
        draft["status"] = 0;
        QVERIFY(data(Method::POST, QStringLiteral("bill/info"), Json::object(), draft).is_object());
        QCOMPARE(shownStock().value(water).value(1), before - 3 + 40);
        QCOMPARE(debtOf(customer), debt + 5);
        // The books stay the sums of the posted bills.
        QCOMPARE(shownStock().value(water), postedMovements().value(water));
    }

    // A receipt that writes off part of an open sale: the customer's debt drops by the money,
    // the statement shows the sale with its write-off and the receipt with the rest, and the
    // sale stays open for what is left.
    void aReceiptWithWriteOffShowsInTheStatement()
    {
        const qint64 customer = 2;
        const Json sale = data(Method::POST, QStringLiteral("bill/info"), Json::object(),
                               saveBody(4, customer, 2001, 20010, 50, 2, 0));
        const qint64 saleId = sale.value("id", qint64(0));
        QVERIFY(saleId > 0);
        const auto openOf = [this, customer](qint64 id) -> std::optional<double> {
            for (const Json &b : data(Method::GET, QStringLiteral("report/account/bill"),
                                      {{"tp_id", customer}, {"cash_or_pay", 0}}))
                if (b.value("id", qint64(0)) == id)
                    return b.value("final_total", 0.0) - b.value("cash_money", 0.0);
            return std::nullopt;
        };
        QCOMPARE(openOf(saleId), std::optional<double>(100));
        const double debt = debtOf(customer);

        Json receipt = saveBody(14, customer, 0, 0, 0, 0, 100);
        receipt["goods"] = Json::array();
        receipt["total"] = receipt["cart_total"] = receipt["final_total"] = 0;
        receipt["write_off_list"] = Json::array({{{"id", saleId}, {"money", 60}}});
        const Json saved = data(Method::POST, QStringLiteral("bill/info"), Json::object(), receipt);
        QVERIFY(saved.value("id", qint64(0)) > 0);

        QCOMPARE(debtOf(customer), debt - 100);
        QCOMPARE(openOf(saleId), std::optional<double>(40));
        const Json shown = statement(customer);
        bool saleShown = false, receiptShown = false;
        for (const Json &b : shown["bill_list"]) {
            if (b.value("id", qint64(0)) == saleId) {
                saleShown = true;
                QCOMPARE(b.value("write_money", 0.0), 60.0);
                QCOMPARE(b.value("debt_money", 0.0), 40.0);
            }
            if (b.value("id", qint64(0)) == saved["id"].get<qint64>()) {
                receiptShown = true;
                QCOMPARE(b.value("cash_money", 0.0), 40.0);
            }
        }
        QVERIFY(saleShown && receiptShown);
        // The opening debt is the previous debt of the whole time: the closing debt is the customer's.
        QCOMPARE(shown.value("prev_debt", 0.0), server().store().find(QStringLiteral("tp"), QStringLiteral("2"))->value("ini_debt", 0.0));
        QCOMPARE(shown.value("curr_debt", 0.0), debtOf(customer));
    }

    // The home search answers what is typed: a bill by its code, goods by name or code,
    // partners by name, and nothing for a text nothing holds.
    void theHomeSearchFindsWhatIsTyped()
    {
        const auto search = [this](const char *text) {
            return data(Method::GET, QStringLiteral("home/search/list"),
                        {{"str", text}, {"open_sn", false}, {"open_batch", false}});
        };
        const Json &someBill = server().store().collection(QStringLiteral("bill_info")).rows.first();
        const std::string code = someBill["code"].get<std::string>();
        const Json byCode = search(code.c_str());
        QVERIFY(byCode.contains("单据"));
        QCOMPARE(byCode["单据"][0]["code"].get<std::string>(), code);
        QVERIFY(!byCode.contains("往来单位"));

        const Json water = search("矿泉水");
        QCOMPARE(water["货品"].size(), size_t(1));
        QCOMPARE(water["货品"][0]["code"].get<std::string>(), std::string("G2001"));
        QVERIFY(!water.contains("单据"));

        const Json byGoodsCode = search("g2011");
        QCOMPARE(byGoodsCode["货品"][0]["name"].get<std::string>(), std::string("可乐"));

        const Json partner = search("张记");
        QCOMPARE(partner["往来单位"].size(), size_t(1));
        QCOMPARE(partner["往来单位"][0]["id"].get<qint64>(), qint64(2));

        QVERIFY(search("没有这个东西").empty());
    }
};

ERP_WIDGET_TEST_MAIN(TstDemoFirm)

#include "tst_demo_firm.moc"

} // namespace tst_demo_firm
