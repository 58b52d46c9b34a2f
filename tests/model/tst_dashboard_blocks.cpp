// labels: integration
// The dashboard column's rules and every block's loader against the stand-in on a fixed
// clock: what each asks, what it keeps, how it shapes the answer, and that a replaced request
// never overwrites the figures of the tab shown.
#include "model/core_wiring.h"
#include "model/home/dashboard_blocks.h"
#include "model/report/finance_model.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_block_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "util/toast.h"

#include <QtTest>
#include <functional>

namespace tst_dashboard_blocks {

using Json = nlohmann::ordered_json;
using namespace dashboard;

namespace {
QString sentQuery(const standin::Request &r) {
    QStringList parts;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            parts << k + QLatin1Char('=') + v;
    return parts.join(QLatin1Char('&'));
}
BlockData block(qint64 id, std::optional<qint64> state = 1, std::optional<qint64> sort = std::nullopt) {
    BlockData b;
    b.id = id;
    b.state = state;
    b.sortId = sort;
    return b;
}
StockRatioData stock(const QString &cls, const QString &whse, double qty, double total) {
    StockRatioData r;
    r.className = cls;
    r.whseName = whse;
    r.stockQty = qty;
    r.stockTotal = total;
    return r;
}
MyPerformanceDataSaleList entry(const QString &date, std::optional<double> total) {
    MyPerformanceDataSaleList e;
    e.date = date;
    e.total = total;
    return e;
}
SaleTrendData point(const QString &date, double sale, double cash) {
    SaleTrendData p;
    p.date = date;
    p.saleTotal = sale;
    p.cashMoney = cash;
    return p;
}
} // namespace

class TstDashboardBlocks : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }

    void signIn() {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        record.userId = 3001;
        record.ownerId = 1;
        Firm::signIn(record);
        FirmDataConfig config;
        config.decimalTotal = 2;
        config.lostCustDays = 45;
        Firm::config = config;
        firmFormat().decimalTotal = 2;
        m_standin->signIn(QStringLiteral("13800000001"));
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = true;
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 30)); };
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        server().store().collection("home_block").rows.clear();
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_blocks.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")));
        standin::installAdminRoutes(server());
        standin::installBlockRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        signIn();
        server().clearRequests();
        server().clearFaults();
        m_dialogs->toasts.clear();
    }

    // Per block: the one request it sends, exactly as the service reads it (the stand-in
    // accepts it: no toast), and what it keeps.
    void loaders_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("kept");
        const QString today = "start_time=2026-12-16 00:00:00.000&end_time=2026-12-16 23:59:59.000";
        QTest::newRow("101 sale") << "sale" << "home/block/sale" << "" << "2345.68/12/3/900";
        QTest::newRow("203 staff today")
            << "owner" << "report/performance/list" << today + "&desc=sale_total" << "rows 2";
        QTest::newRow("203 staff this year")
            << "ownerYear" << "report/performance/list"
            << "start_time=2026-01-01 00:00:00.000&end_time=2026-12-31 23:59:59.000&desc=sale_total" << "rows 2";
        QTest::newRow("212 month, no list")
            << "mine" << "home/block/my_performance"
            << "begin_date=2026-12-01 00:00:00.000&end_date=2026-12-31 23:59:59.000&date_type=month&get_list=0"
            << "sum 1880 bars 0";
        QTest::newRow("212 quarter with the list")
            << "mineQuarter" << "home/block/my_performance"
            << "begin_date=2026-10-01 00:00:00.000&end_date=2026-12-31 23:59:59.000&date_type=quarter&get_list=1"
            << "sum 9180.5 bars 3";
        QTest::newRow("202 days") << "trend" << "home/block/sale_trend"
                                  << "date_type=day&page=1&page_size=30&begin_date=&end_date=" << "points 3";
        QTest::newRow("202 months") << "trendMonth" << "home/block/sale_trend"
                                    << "date_type=month&page=1&page_size=12&begin_date=&end_date=" << "points 3";
        QTest::newRow("201 by amount") << "rank" << "home/block/goods_rank" << "rank_type=total" << "G2001,G2011,G2002";
        QTest::newRow("201 by quantity") << "rankQty" << "home/block/goods_rank" << "rank_type=qty" << "G2001,G2002,G2011";
        QTest::newRow("204 stock") << "ratio" << "home/block/stock_ratio" << "" << "食品,日化,饮料";
        QTest::newRow("205 limits") << "warn" << "home/block/goods_stock_warn" << "" << "1/1";
        QTest::newRow("206 expiry") << "exp" << "home/block/goods_exp_warn" << "" << "rows 3";
        QTest::newRow("207 debt") << "debt" << "home/block/customer_debt" << "" << "rows 2";
        QTest::newRow("208 customer trend") << "custTrend" << "home/block/cust_trend" << "date_type=month" << "last";
        QTest::newRow("209 lost: now - 45 days")
            << "lost" << "home/block/customer_lost"
            << "start_time=2026-11-01 10:30:00.000&end_time=2026-12-16 23:59:59.000&page=1&page_size=5" << "rows 1";
        QTest::newRow("210 birthdays") << "birthday" << "home/block/customer_birthday" << "page=1&page_size=5" << "rows 1";
        QTest::newRow("211 accounts today") << "money" << "home/block/money_account" << today << "rows 2";
        QTest::newRow("104 help: three and more") << "help" << "other/help/list" << "" << "4";
        QTest::newRow("500 adverts") << "ad" << "home/block/ad" << "" << "rows 1";
        QTest::newRow("cash total of today")
            << "cash" << "report/cash/total" << today << "480";
    }
    void loaders() {
        QFETCH(QString, op);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, kept);
        using testenv::wait;
        QString got;
        const std::map<QString, std::function<void()>> ops = {
            {"sale", [&] { SaleBlockModel m; QVERIFY(wait(m.loadData()));
                           got = QStringLiteral("%1/%2/%3/%4").arg(*m.saleData.total).arg(*m.saleData.count)
                                     .arg(*m.saleData.backCount).arg(*m.saleData.backTotal); }},
            {"owner", [&] { OwnerSaleModel m; wait(m.loadData()); got = QStringLiteral("rows %1").arg(m.rows.size()); }},
            {"ownerYear", [&] { OwnerSaleModel m; m.setTab(0); wait(m.loadData()); got = QStringLiteral("rows %1").arg(m.rows.size()); }},
            {"mine", [&] { MyPerformanceModel m; wait(m.loadData());
                           got = QStringLiteral("sum %1 bars %2").arg(m.sumTotal()).arg(m.bars.size()); }},
            {"mineQuarter", [&] { MyPerformanceModel m; m.setMode(1); m.getList = 1; wait(m.loadData());
                                  got = QStringLiteral("sum %1 bars %2").arg(m.sumTotal()).arg(m.bars.size()); }},
            {"trend", [&] { SaleTrendModel m; wait(m.loadData()); got = QStringLiteral("points %1").arg(m.points.size()); }},
            {"trendMonth", [&] { SaleTrendModel m; wait(m.loadSaleData(QStringLiteral("month"))); got = QStringLiteral("points %1").arg(m.points.size()); }},
            {"rank", [&] { GoodsRankModel m; wait(m.loadData()); QStringList c; for (auto &r : m.rows) c << *r.code; got = c.join(','); }},
            {"rankQty", [&] { GoodsRankModel m; wait(m.loadRankList(QStringLiteral("qty"))); QStringList c; for (auto &r : m.rows) c << *r.code; got = c.join(','); }},
            {"ratio", [&] { StockRatioModel m; wait(m.loadData()); QStringList c; for (auto &g : m.groups) c << g.name; got = c.join(','); }},
            {"warn", [&] { StockWarnModel m; wait(m.loadData()); got = QStringLiteral("%1/%2").arg(m.upperList.size()).arg(m.lowerList.size()); }},
            {"exp", [&] { ExpWarnModel m; wait(m.loadData()); got = QStringLiteral("rows %1").arg(m.rows.size()); }},
            {"debt", [&] { CustDebtModel m; wait(m.loadData()); got = QStringLiteral("rows %1").arg(m.rows.size()); }},
            {"custTrend", [&] { CustTrendModel m; wait(m.loadData()); got = m.last ? QStringLiteral("last") : QString(); }},
            {"lost", [&] { CustLostModel m; wait(m.loadData()); got = QStringLiteral("rows %1").arg(m.rows.size()); }},
            {"birthday", [&] { CustBirthdayModel m; wait(m.loadData()); got = QStringLiteral("rows %1").arg(m.rows.size()); }},
            {"money", [&] { MoneyAccountModel m; wait(m.loadAccounts()); got = QStringLiteral("rows %1").arg(m.rows.size()); }},
            {"help", [&] { HelpBlockModel m; wait(m.loadHelpList()); got = QString::number(m.items.size());
                           QVERIFY(m.items.last().title.isEmpty()); }},
            {"ad", [&] { AdBlockModel m; wait(m.loadData()); got = QStringLiteral("rows %1").arg(m.rows.size()); }},
            {"cash", [&] { const auto c = wait(FinanceModel::getCashTotal(TimeUtils::now(), TimeUtils::now()));
                           got = c ? QString::number(*c->total) : QString(); }},
        };
        const auto it = ops.find(op);
        QVERIFY2(it != ops.end(), qPrintable(op));
        it->second();
        const auto sent = server().requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QStringLiteral("GET"));
        QCOMPARE(sentQuery(sent[0]), query);
        QCOMPARE(m_dialogs->toasts, QStringList());
        QCOMPARE(got, kept);
    }

    // Answers without a list keep an empty list; a sales answer without data keeps the
    // figures; a failed load leaves every block as it was.
    void answersWithoutData() {
        using testenv::wait;
        const auto empty = [](const standin::Request &, standin::Server &) { return standin::Reply::envelope(0, "ok"); };
        SaleBlockModel sale;
        QVERIFY(wait(sale.loadData()));
        GoodsRankModel rank;
        QVERIFY(wait(rank.loadData()));
        CustDebtModel debt;
        QVERIFY(wait(debt.loadData()));
        for (const char *p : {"home/block/sale", "home/block/customer_debt"})
            server().addHandler("GET", p, empty);
        QVERIFY(!wait(sale.loadData()));
        QCOMPARE(*sale.saleData.total, 2345.678);
        QVERIFY(wait(debt.loadData()));
        QVERIFY(debt.rows.isEmpty());

        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = "home/block/goods_rank";
        server().addFault(f);
        QVERIFY(!wait(rank.loadRankList(QStringLiteral("qty"))));
        QCOMPARE(rank.rows.size(), 3);
        QCOMPARE(m_dialogs->toasts.size(), 1);
        standin::installBlockRoutes(server());
    }

    // A request that a later one of the same block replaced is dropped, whichever answers first.
    void replacedRequestIsDropped() {
        server().addHandler("GET", "report/performance/list", [](const standin::Request &r, standin::Server &) {
            const bool year = r.queryValue("start_time")->startsWith("2026-01-01");
            Json row{{"id", 1}, {"name", year ? "全年" : "今日"}, {"sale_total", year ? 9000 : 100}};
            standin::Reply reply = standin::Reply::envelope(0, "ok", Json::array({row}));
            reply.delayMs = year ? 300 : 0;
            return reply;
        });
        OwnerSaleModel m;
        m.setTab(0);
        auto first = m.loadData();
        m.setTab(3);
        auto second = m.loadData();
        QVERIFY(testenv::wait(std::move(second)));
        QVERIFY(!testenv::wait(std::move(first)));
        QCOMPARE(m.rows.size(), 1);
        QCOMPARE(*m.rows[0].name, QStringLiteral("今日"));
        QCOMPARE(m.total, 100.0);
        standin::installAdminRoutes(server());
    }

    // An empty staff answer shows no rows and a total of 0; shares and ring texts.
    void staffShares() {
        OwnerSaleModel m;
        PerformanceData a, b;
        a.saleTotal = 250;
        b.saleTotal = 750;
        m.rows = {a, b};
        m.total = 1000;
        QCOMPARE(m.share(a), 0.25);
        QCOMPARE(m.shareText(a), QStringLiteral("25%"));
        m.total = 0;
        QCOMPARE(m.shareText(a), QStringLiteral("0%"));
        server().addHandler("GET", "report/performance/list",
                            [](const standin::Request &, standin::Server &) { return standin::Reply::envelope(0, "ok", Json::array()); });
        m.total = 500;
        QVERIFY(testenv::wait(m.loadData()));
        QVERIFY(m.rows.isEmpty());
        QCOMPARE(m.total, 0.0);
        standin::installAdminRoutes(server());
    }

    void groupData_data() {
        QTest::addColumn<QList<StockRatioData>>("rows");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<double>("grand");
        QTest::addColumn<QString>("firstLegend");
        QList<StockRatioData> twelve;
        for (int i = 1; i <= 12; ++i)
            twelve << stock(QStringLiteral("C%1").arg(i), "W", i, i * 10);
        QTest::newRow("12 classes: top 10, shares under 100")
            << twelve << "class" << QStringList{"C12", "C11", "C10", "C9", "C8", "C7", "C6", "C5", "C4", "C3"} << 780.0
            << "120 (15.38%)";
        QTest::newRow("all zero: share 0")
            << QList<StockRatioData>{stock("A", "W", 0, 0), stock("B", "W", 0, 0)} << "class" << QStringList{"A", "B"} << 0.0
            << "0 (0%)";
        QTest::newRow("by warehouse, summed, nameless grouped")
            << QList<StockRatioData>{stock("A", "W1", 1, 5), stock("B", "W2", 1, 7), stock("C", "W1", 1, 4), StockRatioData()}
            << "stock" << QStringList{"W1", "W2", ""} << 16.0 << "9 (56.25%)";
    }
    void groupData() {
        QFETCH(QList<StockRatioData>, rows);
        QFETCH(QString, cls);
        QFETCH(QStringList, names);
        QFETCH(double, grand);
        QFETCH(QString, firstLegend);
        StockRatioModel m;
        m.rows = rows;
        m.groupData(std::nullopt, cls);
        QStringList got;
        for (const StockGroup &g : m.groups)
            got << g.name;
        QCOMPARE(got, names);
        QCOMPARE(m.grandTotal, grand);
        QCOMPARE(m.legendValue(0), firstLegend);
        double shares = 0;
        for (const StockGroup &g : m.groups)
            shares += grand ? g.value / grand : 0;
        QVERIFY(shares <= 1.0 + 1e-9);
        QCOMPARE(StockRatioModel::paletteColor(10), StockRatioModel::paletteColor(0));
    }

    // A reload puts both switches back to amount by class.
    void stockReloadResets() {
        StockRatioModel m;
        QVERIFY(testenv::wait(m.loadData()));
        m.groupData(QStringLiteral("qty"), QStringLiteral("stock"));
        QCOMPARE(m.groups[0].name, QStringLiteral("总仓"));
        QCOMPARE(m.groups[0].value, 380.0);
        QVERIFY(testenv::wait(m.loadData()));
        QCOMPARE(m.totalType, QStringLiteral("total"));
        QCOMPARE(m.classType, QStringLiteral("class"));
        QCOMPARE(m.groups[0].name, QStringLiteral("食品"));
        QCOMPARE(m.groups[0].value, 610.0);
    }

    void bars() {
        MyPerformanceModel m;
        MyPerformanceData d;
        for (int i = 0; i < 14; ++i)
            d.saleList << entry(QDate(2025, 11, 1).addMonths(i).toString(Qt::ISODate), 100 + i);
        d.saleList[2].date = QStringLiteral("not a date");
        m.buildBars(d);
        QCOMPARE(m.bars.size(), 12); // the first 13, one unreadable skipped
        QCOMPARE(m.maxValue, 112.0);
        QCOMPARE(m.minValue, 0.0);

        MyPerformanceData may;
        may.saleList << entry(QStringLiteral("2026-05-01"), std::nullopt) << entry(QStringLiteral("2026-03-01"), -20);
        m.buildBars(may);
        QCOMPARE(m.bars[0].x, 5);
        QCOMPARE(m.bars[0].value, 0.0);
        QCOMPARE(m.barLabel(5), QStringLiteral("5月"));
        QCOMPARE(m.minValue, -20.0);
        m.setMode(1);
        m.buildBars(may);
        QCOMPARE(m.bars[0].x, 2);
        QCOMPARE(m.bars[1].x, 1);
        QCOMPARE(m.barLabel(2), QStringLiteral("Q2"));

        // No answer yet: a tap does nothing. March tapped: its whole month, for the user's owner.
        QVERIFY(!m.tapBar(1));
        m.answer = may;
        QVERIFY(m.tapBar(1));
        QCOMPARE(m.begin, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(m.end.toString("yyyy-MM-dd HH:mm:ss"), QStringLiteral("2026-03-31 23:59:59"));
        Firm::data.ownerId = 3;
        testenv::wait(m.periodRecord());
        const auto sent = server().requestsTo("report/performance/list");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sentQuery(sent[0]),
                 QStringLiteral("start_time=2026-03-01 00:00:00.000&end_time=2026-03-31 23:59:59.000&owner_id=3&desc=sale_total"));
    }

    void trendRange_data() {
        QTest::addColumn<QList<SaleTrendData>>("points");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::newRow("987 and 400 -> 1180")
            << QList<SaleTrendData>{point("2026-12-16", 987, 400), point("2026-12-15", 20, 10)} << 1180.0 << 0.0;
        QTest::newRow("a receipt of -55 -> -60")
            << QList<SaleTrendData>{point("2026-12-16", 100, -55)} << 120.0 << -60.0;
        QTest::newRow("all 0 -> 0..0") << QList<SaleTrendData>{point("2026-12-16", 0, 0)} << 0.0 << 0.0;
        QTest::newRow("empty -> 0..0") << QList<SaleTrendData>{} << 0.0 << 0.0;
    }
    void trendRange() {
        QFETCH(QList<SaleTrendData>, points);
        QFETCH(double, top);
        QFETCH(double, bottom);
        SaleTrendModel m;
        m.compute(points);
        QCOMPARE(*m.top, top);
        QCOMPARE(*m.bottom, bottom);
        QCOMPARE(m.saleSeries.size(), points.size());
    }

    // The last point (the oldest) is drawn at x 0 and labelled by its day; months by "MM".
    void trendPointsAndLabels() {
        SaleTrendModel m;
        m.compute({point("2026-12-16", 3, 30), point("2026-12-15", 2, 20), point("2026-12-04", 1, 10)});
        QCOMPARE(m.saleSeries.first(), QPointF(0, 1));
        QCOMPARE(m.cashSeries.last(), QPointF(2, 30));
        QCOMPARE(m.label(0), QStringLiteral("4"));
        QCOMPARE(m.saleSum, 6.0);
        QCOMPARE(m.cashSum, 60.0);
        m.dateType = QStringLiteral("month");
        m.compute({point("2025-05", 1, 1)});
        QCOMPARE(m.label(0), QStringLiteral("05"));
    }

    void numberCount() {
        // 0 -> 0 never calls back.
        NumberCount zero(0, 0);
        for (double t : {0.0, 0.5, 1.0})
            QVERIFY(!zero.step(t));
        // A count arrives at its end value; an unchanged end value does not restart it.
        NumberCount c(0, 200);
        QVERIFY(!c.step(0.5));
        QVERIFY(c.value() > 100); // ease-out: past half way at half time
        QVERIFY(c.step(1.0));
        QVERIFY(!c.setEnd(200));
        QVERIFY(c.setEnd(300));
        c.step(0);
        QCOMPARE(c.value(), 200.0);
    }

    // A second sales block starts from the total last shown, and only once a count arrived.
    void foreSaleData() {
        Firm::foreSaleData = BlockSaleData();
        SaleBlockModel first;
        QVERIFY(!first.saleData.total);
        QVERIFY(testenv::wait(first.loadData()));
        SaleBlockModel early;
        QVERIFY(!early.saleData.total);
        first.countArrived();
        SaleBlockModel second;
        QCOMPARE(*second.saleData.total, 2345.678);
        QCOMPARE(*second.saleData.backCount, qint64(3));
        QVERIFY(!second.saleData.qty);
        const TapTarget t = first.receiptsTarget();
        QCOMPARE(t.route, QStringLiteral("SaleTrendDetailPage"));
        QCOMPARE(t.arguments["total"].get<double>(), 900.0);
        first.saleData.backTotal.reset();
        QCOMPARE(first.receiptsTarget().arguments["total"].get<double>(), 0.0);
    }

    void factory_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("compact");
        QTest::newRow("state 2 left out on the desktop only") << qint64(203) << qint64(2) << "-" << "BlockOwnerSale";
        QTest::newRow("101 desktop only") << qint64(101) << qint64(1) << "BlockSale" << "";
        QTest::newRow("102 compact only") << qint64(102) << qint64(1) << "" << "BlockOften";
        QTest::newRow("150 unknown: empty") << qint64(150) << qint64(1) << "" << "";
        QTest::newRow("212") << qint64(212) << qint64(1) << "BlockMyPerformance" << "BlockMyPerformance";
    }
    void factory() {
        QFETCH(qint64, id);
        QFETCH(qint64, state);
        QFETCH(QString, desktop);
        QFETCH(QString, compact);
        const QList<BlockData> list{block(202), block(id, state), block(201)};
        for (const bool d : {true, false}) {
            const QList<BlockSlot> made = factorySlots(list, d);
            const QString want = d ? desktop : compact;
            if (want == QLatin1String("-")) {
                QCOMPARE(made.size(), 2);
                continue;
            }
            QCOMPARE(made.size(), 3);
            QCOMPARE(made[0].kind, QStringLiteral("BlockSaleTrend"));
            QCOMPARE(made[1].kind, want);
            QCOMPARE(made[2].kind, QStringLiteral("BlockGoodsRank"));
        }
    }

    void widths_data() {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("shape");
        QTest::newRow("none stored: 340") << -1000.0 << 0.0 << false << int(ColumnShape::Nothing);
        QTest::newRow("5: no request") << 5.0 << 5.0 << false << int(ColumnShape::Nothing);
        QTest::newRow("15: nothing") << 15.0 << 15.0 << true << int(ColumnShape::Nothing);
        QTest::newRow("150: dots") << 150.0 << 150.0 << true << int(ColumnShape::Dots);
        QTest::newRow("201: full") << 201.0 << 201.0 << true << int(ColumnShape::Full);
    }
    void widths() {
        QFETCH(double, stored);
        QFETCH(double, start);
        QFETCH(bool, loads);
        QFETCH(int, shape);
        SpUtil::putDouble(ColumnWidth::prefKey, stored);
        const double w = ColumnWidth::initial(false);
        QCOMPARE(w, start);
        QCOMPARE(ColumnWidth::loads(w), loads);
        QCOMPARE(int(ColumnWidth::shape(w)), shape);
        QCOMPARE(ColumnWidth::initial(true), 260.0);
    }
    void widthDefaultAndClamp() {
        SpUtil::remove(ColumnWidth::prefKey);
        QCOMPARE(ColumnWidth::initial(false), 340.0);
        // Dragging far towards the centre stops at half the window, and that is stored.
        QCOMPARE(ColumnWidth::drag(340, -900, 1000), 500.0);
        QCOMPARE(SpUtil::getDouble(ColumnWidth::prefKey, 0), 500.0);
        QCOMPARE(ColumnWidth::drag(340, 40, 1000), 300.0);
        QCOMPARE(ColumnWidth::drag(30, 100, 1000), 0.0);
        QCOMPARE(SpUtil::getDouble(ColumnWidth::prefKey, 1), 0.0);
    }

    void chooser_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("failSave");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("posts");
        QTest::newRow("closed") << -1 << false << int(ChoiceOutcome::Closed) << 0;
        QTest::newRow("11: no POST") << 11 << false << int(ChoiceOutcome::TooMany) << 0;
        QTest::newRow("10 saved") << 10 << false << int(ChoiceOutcome::Saved) << 1;
        QTest::newRow("empty list saved") << 0 << false << int(ChoiceOutcome::Saved) << 1;
        QTest::newRow("failed save still reloads") << 3 << true << int(ChoiceOutcome::Saved) << 1;
    }
    void chooser() {
        QFETCH(int, count);
        QFETCH(bool, failSave);
        QFETCH(int, outcome);
        QFETCH(int, posts);
        std::optional<QList<BlockData>> chosen;
        if (count >= 0) {
            chosen = QList<BlockData>();
            const qint64 ids[] = {101, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210};
            for (int i = 0; i < count; ++i)
                chosen->append(block(ids[i], 1, i));
        }
        if (failSave) {
            standin::Fault f;
            f.kind = standin::Fault::Kind::NegativeCode;
            f.path = "home/block/list";
            server().addFault(f);
        }
        QCOMPARE(int(testenv::wait(applyChoice(chosen))), outcome);
        const auto sent = server().requestsTo("home/block/list");
        QCOMPARE(sent.size(), posts);
        if (count == 11)
            QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("首页最多设置10个栏目")});
        if (posts && !failSave) {
            QCOMPARE(sent[0].json()["id_list"].size(), size_t(count));
            // The reload lists the saved choice in its order.
            const QList<BlockData> shown = testenv::wait(loadColumn());
            // The fixture holds every chosen id.
            QCOMPARE(shown.size(), qsizetype(count));
            if (count)
                QCOMPARE(*shown[0].id, qint64(101));
            QCOMPARE(Firm::blockList.size(), 19);
        }
    }

    // The column lists the fixture's chosen blocks by "sort_id".
    void columnOrder() {
        server().store().collection("home_block_choice").rows.clear();
        const QList<BlockData> shown = testenv::wait(loadColumn());
        QList<qint64> ids;
        for (const BlockData &b : shown)
            ids << *b.id;
        QCOMPARE(ids, (QList<qint64>{101, 203, 202, 212, 201, 206, 207}));
    }

    // Tap targets in both layouts.
    void targets() {
        GoodsRankData row;
        row.id = 801;
        row.name = QStringLiteral("棉衬衫");
        row.code = QStringLiteral("A001");
        const TapTarget desk = GoodsRankModel::rowTarget(row, true);
        QVERIFY(desk.tab);
        QCOMPARE(desk.route, QStringLiteral("GoodsTotalInfoForm"));
        QCOMPARE(*desk.title, QStringLiteral("棉衬衫销售详情"));
        QCOMPARE(desk.tabArguments, (Json{{"totalType", "销售"}}));
        QCOMPARE(desk.arguments["id"].get<qint64>(), qint64(801));
        const TapTarget page = GoodsRankModel::rowTarget(row, false);
        QVERIFY(!page.tab);
        QCOMPARE(page.route, QStringLiteral("GoodsSaleInfoPage"));
        QVERIFY(!page.arguments.contains("totalType"));
        QCOMPARE(GoodsRankModel::moreTarget(true).route, QStringLiteral("GoodsTotalListForm"));
        QCOMPARE(GoodsRankModel::moreTarget(false).route, QStringLiteral("GoodsSaleListPage"));
        QCOMPARE(SaleTrendModel::chartTarget(true).route, QStringLiteral("SaleTrendForm"));
        QCOMPARE(SaleTrendModel::chartTarget(false).route, QStringLiteral("SaleTrendPage"));
        QCOMPARE(OwnerSaleModel::moreTarget(true).route, QStringLiteral("PerformanceForm"));
        QCOMPARE(OwnerSaleModel::moreTarget(false).route, QStringLiteral("PerformancePage"));
    }

    // The stand-in refuses date-time texts that are not in the service's form.
    void standinChecksTimes() {
        QVERIFY(standin::isQueryTime("2026-12-16 00:00:00.000"));
        QVERIFY(standin::isQueryTime("2026-12-16 23:59:59"));
        QVERIFY(!standin::isQueryTime("2026-12-16T00:00:00"));
        QVERIFY(!standin::isQueryTime("2026-13-16 00:00:00"));
        QVERIFY(!standin::isQueryTime(""));
    }

    // Where each list block shows "更多".
    void moreThresholds_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("more");
        QTest::newRow("upper 9") << int(MoreList::StockUpper) << 9 << false;
        QTest::newRow("upper 10") << int(MoreList::StockUpper) << 10 << true;
        QTest::newRow("lower 10") << int(MoreList::StockLower) << 10 << true;
        QTest::newRow("expiry 4") << int(MoreList::Expiry) << 4 << false;
        QTest::newRow("expiry 5") << int(MoreList::Expiry) << 5 << true;
        QTest::newRow("birthday 2") << int(MoreList::Birthday) << 2 << false;
        QTest::newRow("birthday 3") << int(MoreList::Birthday) << 3 << true;
        QTest::newRow("lost 4") << int(MoreList::Lost) << 4 << false;
        QTest::newRow("lost 5") << int(MoreList::Lost) << 5 << true;
        QTest::newRow("empty debt") << int(MoreList::Debt) << 0 << true;
    }
    void moreThresholds() {
        QFETCH(int, list);
        QFETCH(int, count);
        QFETCH(bool, more);
        QCOMPARE(showsMore(MoreList(list), count), more);
    }

    // Expiry status by days left, and the date without its year.
    void expiry_data() {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("color");
        QTest::newRow("0") << qint64(0) << "已到期" << 0xFFEEA300u;
        QTest::newRow("-3") << qint64(-3) << "过期3天" << 0xFFBE73CCu;
        QTest::newRow("12") << qint64(12) << "剩余12天" << 0xFFEEA300u;
    }
    void expiry() {
        QFETCH(qint64, days);
        QFETCH(QString, text);
        QFETCH(quint32, color);
        const ExpiryStatus st = expiryStatus(days);
        QCOMPARE(st.text, text);
        QCOMPARE(st.color, color);
        QCOMPARE(expiryStatus(std::nullopt).text, QStringLiteral("已到期"));
        GoodsExpWarnData row;
        row.prodDate = QStringLiteral("2026-11-20");
        row.expDays = 30;
        const QString shown = expiryDateText(row);
        QCOMPARE(shown, formatDate(QDateTime(QDate(2026, 12, 20), QTime()), TimeUtils::monthDayFormat()));
        QVERIFY2(!shown.contains(QLatin1String("2026")), qPrintable(shown));
        row.prodDate = QStringLiteral("??");
        QCOMPARE(expiryDateText(row), QString());
    }

    // An advert's link: plain links open securely, "https://" as it is, other schemes never.
    void advertAddresses_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "www.example.com/a?b=1" << int(AdvertAddress::Open) << "https://www.example.com/a?b=1";
        QTest::newRow("port") << "example.com:8443/x" << int(AdvertAddress::Open) << "https://example.com:8443/x";
        QTest::newRow("https") << "https://example.com/x" << int(AdvertAddress::Open) << "https://example.com/x";
        QTest::newRow("javascript") << "javascript:alert(1)" << int(AdvertAddress::Refused) << "javascript:alert(1)";
        QTest::newRow("file") << "file:///etc/passwd" << int(AdvertAddress::Refused) << "file:///etc/passwd";
        QTest::newRow("http") << "http://example.com" << int(AdvertAddress::Refused) << "http://example.com";
        QTest::newRow("empty") << "" << int(AdvertAddress::Nothing) << "";
    }
    void advertAddresses() {
        QFETCH(QString, link);
        QFETCH(int, kind);
        QFETCH(QString, url);
        const AdvertAddress a = advertAddress(link);
        QCOMPARE(int(a.kind), kind);
        QCOMPARE(a.url, url);
        QCOMPARE(int(advertAddress(std::nullopt).kind), int(AdvertAddress::Nothing));
    }

    // Customer trend: the active old customers, the stacked segments and the labels.
    void customerTrend() {
        CustomerTrendData r;
        r.date = QStringLiteral("2026-11");
        r.allCount = 30;
        r.tradeCount = 10;
        r.newTradeCount = 4;
        r.lazyCount = 12;
        r.newCount = 5;
        QCOMPARE(activeOldCount(r), 6.0);
        const QList<TrendSegment> seg = trendSegments(r);
        QCOMPARE(seg.size(), 3);
        QCOMPARE(seg[0].from, 0.0);
        QCOMPARE(seg[0].to, 12.0);
        QCOMPARE(seg[0].color, 0u); // the theme's primary colour
        QCOMPARE(seg[1].to, 22.0);
        QCOMPARE(seg[1].color, 0xFFFB7135u);
        QCOMPARE(seg[2].to, 30.0);
        QCOMPARE(seg[2].color, 0xFF3BD26Bu);
        QCOMPARE(trendLabel(QStringLiteral("month"), QStringLiteral("2026-03")), QStringLiteral("03"));
        QCOMPARE(trendLabel(QStringLiteral("quarter"), QStringLiteral("2026年1季")), QStringLiteral("2026年1季"));
        QCOMPARE(trendTip(r), QStringLiteral("2026-11\n新增：5\n活跃：10\n沉寂：12"));
    }

    // A month answer after a quarter switch is dropped; an empty answer keeps the last period.
    void customerTrendLoads() {
        using testenv::wait;
        CustTrendModel m;
        QVERIFY(wait(m.loadData()));
        QCOMPARE(m.rows.size(), 2);
        QCOMPARE(m.last->date, QStringLiteral("2026-11"));
        QCOMPARE(m.allCount, 44.0);
        m.dateType = QStringLiteral("quarter");
        auto superseded = m.loadData();
        m.dateType = QStringLiteral("month");
        QVERIFY(wait(m.loadData()));
        QVERIFY(!wait(std::move(superseded)));
        QCOMPARE(m.rows.size(), 2);
        QCOMPARE(m.last->date, QStringLiteral("2026-11"));
        auto &rows = server().store().collection("cust_trend").rows;
        const auto kept = rows;
        rows.clear();
        QVERIFY(wait(m.loadData()));
        rows = kept;
        QVERIFY(m.rows.isEmpty());
        QCOMPARE(m.last->date, QStringLiteral("2026-11"));
        QCOMPARE(m.allCount, 44.0);
    }

    // Money accounts: look by subject code, payments as shown, the ledger a card opens.
    void moneyAccounts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<quint32>("from");
        QTest::addColumn<int>("glyph");
        QTest::newRow("cash") << "1001" << 0xFFF89B01u << 0xE784;
        QTest::newRow("bank") << "1002" << 0xFF64BD39u << 0xE63A;
        QTest::newRow("other money") << "1003" << 0xFF298EE0u << 0xE646;
        QTest::newRow("2202") << "2202" << 0xFF434341u << 0xE69E;
    }
    void moneyAccounts() {
        QFETCH(QString, code);
        QFETCH(quint32, from);
        QFETCH(int, glyph);
        const SubjectLook look = subjectLook(code);
        QCOMPARE(look.from, from);
        QCOMPARE(int(look.glyph), glyph);
        MoneyAccountData row;
        row.subjectCode = code;
        row.subjectName = QStringLiteral("现金");
        row.payTotal = -250;
        QCOMPARE(shownPay(row), 250.0);
        const QDateTime start(QDate(2026, 12, 16), QTime(0, 0));
        const QDateTime end(QDate(2026, 12, 16), QTime(23, 59, 59));
        row.receiptTotal = 0;
        row.payTotal = 0;
        QVERIFY(!moneyLedger(row, start, end));
        row.receiptTotal = 100.1;
        row.payTotal = -40.2;
        OwnerData owner;
        owner.shopId = 7;
        Firm::defaultOwner = owner;
        Firm::data.shopId = 9;
        const std::optional<MoneyLedger> l = moneyLedger(row, start, end);
        QVERIFY(l);
        QCOMPARE(*l->subject.total, 59.9); // added exactly
        QCOMPARE(l->subject.shopId, std::optional<qint64>(7));
        QCOMPARE(l->subject.subjectCode, std::optional<QString>(code));
        QCOMPARE(l->shopId, std::optional<qint64>(9));
        QCOMPARE(l->title, QStringLiteral("现金明细账"));
        QCOMPARE(l->start, start);
        QCOMPARE(l->end, end);
        row.receiptTotal = std::nullopt;
        row.payTotal = 5;
        QVERIFY(moneyLedger(row, start, end)); // an absent value counts 0
    }

    // How each about-page entry opens per layout.
    void aboutLaunches_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<int>("launch");
        QTest::newRow("agreement desktop") << int(AboutEntry::Agreement) << true << int(AboutLaunch::Browser);
        QTest::newRow("privacy desktop") << int(AboutEntry::Privacy) << true << int(AboutLaunch::Browser);
        QTest::newRow("agreement compact") << int(AboutEntry::Agreement) << false << int(AboutLaunch::InApp);
        QTest::newRow("privacy compact") << int(AboutEntry::Privacy) << false << int(AboutLaunch::InApp);
        QTest::newRow("versions desktop") << int(AboutEntry::VersionHistory) << true << int(AboutLaunch::InApp);
        QTest::newRow("versions compact") << int(AboutEntry::VersionHistory) << false << int(AboutLaunch::InApp);
        QTest::newRow("phone") << int(AboutEntry::Phone) << true << int(AboutLaunch::Dial);
        QTest::newRow("email") << int(AboutEntry::Email) << true << int(AboutLaunch::Nothing);
        QTest::newRow("home") << int(AboutEntry::HomePage) << false << int(AboutLaunch::Browser);
        QTest::newRow("filing") << int(AboutEntry::Filing) << true << int(AboutLaunch::Browser);
    }
    void aboutLaunches() {
        QFETCH(int, entry);
        QFETCH(bool, desktop);
        QFETCH(int, launch);
        QCOMPARE(int(aboutLaunch(AboutEntry(entry), desktop)), launch);
        AboutSettings s;
        s.privacyUrl = QStringLiteral("https://p/desktop");
        s.privacyCompactUrl = QStringLiteral("https://p/compact");
        s.phone = QStringLiteral(" 400-1 ");
        QCOMPARE(aboutAddress(s, AboutEntry::Privacy, true), QStringLiteral("https://p/desktop"));
        QCOMPARE(aboutAddress(s, AboutEntry::Privacy, false), QStringLiteral("https://p/compact"));
        QCOMPARE(aboutAddress(s, AboutEntry::Phone, true), QStringLiteral("tel:400-1"));
        s.phone.clear();
        QCOMPARE(aboutAddress(s, AboutEntry::Phone, true), QString());
        QCOMPARE(aboutVersionLine(std::nullopt), QStringLiteral("Quenlo进销存 v "));
        QCOMPARE(aboutVersionLine(QStringLiteral("5.5.0")), QStringLiteral("Quenlo进销存 v 5.5.0"));
    }

    // The compact finance overview: "0" before the answer and for absent values.
    void financeOverview() {
        FinanceOverviewAmounts a = financeOverviewAmounts(std::nullopt);
        QCOMPARE(a.receipt, QStringLiteral("0"));
        QCOMPARE(a.pay, QStringLiteral("0"));
        QCOMPARE(a.total, QStringLiteral("0"));
        CashTotalData t;
        t.receiptTotal = 120.5;
        t.total = 80;
        a = financeOverviewAmounts(t);
        QCOMPARE(a.receipt, roundToTotal(120.5));
        QCOMPARE(a.pay, QStringLiteral("0"));
        QCOMPARE(a.total, roundToTotal(80));
    }
};

QTEST_GUILESS_MAIN(TstDashboardBlocks)

#include "tst_dashboard_blocks.moc"

} // namespace tst_dashboard_blocks
