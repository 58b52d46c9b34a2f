// labels: unit integration
// The customer reports' rules apart from the screens: the largest level of the form and of
// the page, the share in the ring, the palette, the customer list's ranges and row texts, the
// sum rows with withheld profits, the bills a drill-down steps through, the compact page's
// texts, where the dashboard blocks lead, and the customer list request against the stand-in.
#include "entity/report/statement_list_entity.h"
#include "model/core_wiring.h"
#include "model/report/cust_report_rules.h"
#include "model/report/cust_total_model.h"
#include "model/home/dashboard_blocks.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_cust_report_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/level_palette.h"
#include "util/pub_function.h"

#include <QtTest>

namespace tst_cust_report_rules {

using Json = nlohmann::ordered_json;
using namespace custreport;

namespace {
QList<CustomerLevelCountData> levelsOf(const QList<int> &counts) {
    QList<CustomerLevelCountData> out;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        CustomerLevelCountData l;
        l.count = counts[i];
        l.levelName = QStringLiteral("L%1").arg(i);
        out << l;
    }
    return out;
}
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }
} // namespace

class TstCustReportRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().currency = QStringLiteral("¥");
    }
    void cleanupTestCase() {
        firmFormat() = FirmFormat{};
        Firm::reset();
        m_dialogs.reset();
        m_prefs.reset();
    }

    // The form names no level when no count is above 0; the page keeps its index then.
    void maxLevel_data() {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("form"); // -1: none
        QTest::addColumn<int>("page");
        QTest::newRow("3,7,7: the first of the largest") << QList<int>{3, 7, 7} << 0 << 1 << 1;
        QTest::newRow("5,9,9,0") << QList<int>{5, 9, 9, 0} << 0 << 1 << 1;
        QTest::newRow("all 0 at first") << QList<int>{0, 0, 0} << 0 << -1 << 0;
        QTest::newRow("all 0 after a load that named 2") << QList<int>{0, 0, 0} << 2 << -1 << 2;
        QTest::newRow("no levels") << QList<int>{} << 0 << -1 << 0;
    }
    void maxLevel() {
        QFETCH(QList<int>, counts);
        QFETCH(int, kept);
        QFETCH(int, form);
        QFETCH(int, page);
        const auto levels = levelsOf(counts);
        QCOMPARE(formMaxLevel(levels).value_or(-1), form);
        QCOMPARE(pageMaxLevel(levels, kept), page);
    }

    // The share of the largest level: empty number for a total of 0; none for a missing level.
    void centre() {
        const auto levels = levelsOf({5, 9, 9, 0});
        QCOMPARE(centreText(levels, 1, 23), QStringLiteral("39.13%\nL1"));
        QVERIFY(centreText(levels, 1, 0).startsWith(QStringLiteral("%")));
        QCOMPARE(centreText(levels, 1, 0), QStringLiteral("%\nL1"));
        QCOMPARE(centreText(levels, std::nullopt, 23), QString());
        QCOMPARE(centreText(levels, 7, 23), QString());
        QCOMPARE(shareNumber(1, 3), QStringLiteral("33.33"));
    }

    void palette() {
        QCOMPARE(levelColour(0), QRgb(0xFF716DA3));
        QCOMPARE(levelColour(9), QRgb(0xFFA09E6D));
        QCOMPARE(levelColour(10), levelColour(0)); // the eleventh level
        QCOMPARE(levelColour(13), QRgb(0xFF4A8BC6));
    }

    void range_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QDateTime>("start"); // invalid: unset
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("month") << "month" << "2024-07" << at(2024, 7, 1) << at(2024, 7, 31, 23, 59, 59);
        QTest::newRow("quarter") << "quarter" << "2024-Q3" << at(2024, 7, 1) << at(2024, 9, 30, 23, 59, 59);
        QTest::newRow("first quarter") << "quarter" << "2025-Q1" << at(2025, 1, 1) << at(2025, 3, 31, 23, 59, 59);
        QTest::newRow("days 30") << "days" << "30" << at(2024, 7, 16, 10, 30) << at(2024, 8, 15, 23, 59, 59);
        QTest::newRow("birthday 7") << "birthday" << "7" << at(2024, 8, 15, 23, 59, 59) << at(2024, 8, 22, 10, 30);
        QTest::newRow("unknown kind") << "week" << "2024-07" << QDateTime() << QDateTime();
        QTest::newRow("month 13") << "month" << "2024-13" << QDateTime() << QDateTime();
        QTest::newRow("quarter 5") << "quarter" << "2024-Q5" << QDateTime() << QDateTime();
    }
    void range() {
        QFETCH(QString, kind);
        QFETCH(QString, date);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const TrendRange r = trendRange(kind, date, at(2024, 8, 15, 10, 30));
        QCOMPARE(r.start.value_or(QDateTime()), start);
        QCOMPARE(r.end.value_or(QDateTime()), end);
    }

    void rowTexts() {
        CustomerTrendDetailData d;
        d.id = 7;
        d.name = QStringLiteral("华联");
        QCOMPARE(trendCustomerName(d), QStringLiteral("华联"));
        QCOMPARE(trendCustomerTrade(d), QStringLiteral("最近无交易"));
        d.tel = QStringLiteral("138");
        QCOMPARE(trendCustomerName(d), QStringLiteral("华联138"));
        d.recentDate = QStringLiteral("2024-08-01 09:30:00");
        QVERIFY2(trendCustomerTrade(d).endsWith(QStringLiteral("交易金额：") + roundToCurrency(0.0)),
                 qPrintable(trendCustomerTrade(d)));
        d.finalTotal = 12.5;
        QVERIFY(trendCustomerTrade(d).endsWith(roundToCurrency(12.5)));
        QVERIFY(trendCustomerCreated(d).endsWith(QStringLiteral(" 创建")));
        const StatementListData s = statementRecord(d);
        QCOMPARE(s.id.value_or(0), 7);
        QCOMPARE(s.name.value_or(QString()), QStringLiteral("华联"));
        QCOMPARE(s.type.value_or(0), 1);
    }

    // The totals' sum row is the answer's totals; profits the user may not see never show.
    void totals() {
        CustSaleListData a;
        a.count = 7;
        a.qty = 0.1;
        a.total = 0.3;
        QCOMPARE(totalsSum(std::nullopt, QStringLiteral("total"), true).value(), Decimal());
        QCOMPARE(totalsSum(a, QStringLiteral("count"), true).value(), Decimal(7));
        QCOMPARE(totalsSum(a, QStringLiteral("total"), true).value(), Decimal::parse(u"0.3"));
        QCOMPARE(totalsSum(a, QStringLiteral("profit"), true).value(), Decimal()); // withheld
        QVERIFY(!totalsSum(a, QStringLiteral("dual_qty"), true));
        a.profit = 4.2;
        QCOMPARE(totalsSum(a, QStringLiteral("profit"), true).value(), Decimal::parse(u"4.2"));
        QVERIFY(!totalsSum(a, QStringLiteral("profit"), false));
    }

    // Sales minus returns, exact; the summary's profit is masked without the right.
    void detail() {
        CustSaleInfoData d;
        d.saleQty = 10.1;
        d.backQty = 0.2;
        d.saleTotal = 0.3;
        d.backTotal = 0.1;
        d.saleDualQty = 1;
        d.profit = 3.3;
        QCOMPARE(detailSum(d, QStringLiteral("qty"), true).value(), Decimal::parse(u"9.9"));
        QCOMPARE(detailSum(d, QStringLiteral("total"), true).value(), Decimal::parse(u"0.2"));
        QCOMPARE(detailSum(d, QStringLiteral("dual_qty"), true).value(), Decimal(1));
        QCOMPARE(detailSum(d, QStringLiteral("profit"), true).value(), Decimal::parse(u"3.3"));
        QCOMPARE(detailSum(d, QStringLiteral("date"), true).value(), Decimal());
        QVERIFY(!detailSum(d, QStringLiteral("profit"), false));
        QCOMPARE(detailSum(std::nullopt, QStringLiteral("qty"), true).value(), Decimal());
        const auto figures = detailHeaderFigures(d, false, false);
        QCOMPARE(figures.size(), 6);
        QCOMPARE(figures.last().label, QStringLiteral("销售利润"));
        QCOMPARE(figures.last().value, QStringLiteral("***"));
        QCOMPARE(detailHeaderFigures(d, true, true).size(), 7);
        QCOMPARE(figureText(figures.first()), QStringLiteral("┋10.1┋\n销售数量"));
    }

    void bills() {
        const QList<Json> rows = {Json{{"id", 3}, {"type_id", 4}}, Json{{"name", "no bill"}},
                                  Json{{"id", 1}, {"type_id", 5}}};
        const QList<BillListItem> items = billListItems(rows);
        QCOMPARE(items.size(), 2);
        QCOMPARE(billListJson(items).dump(), std::string(R"([{"id":3,"typeId":4},{"id":1,"typeId":5}])"));
    }

    void compactTexts() {
        CustSaleInfoData d;
        d.saleCount = 3;
        QCOMPARE(saleCountText(d), QStringLiteral("销售 ┋3┋ 笔"));
        d.backCount = 2;
        QCOMPARE(saleCountText(d), QStringLiteral("销售 ┋3┋ 笔 退 ‡2‡ 单"));
        CustSaleHistoryData h;
        h.qty = -2;
        h.total = -12.5;
        QCOMPARE(historyQtyText(h), QStringLiteral("数量：┋2┋"));
        QCOMPARE(historyTotalText(h), QStringLiteral("金额：┋12.5┋"));
        CustSaleInfoDataDetail a, b, c;
        a.total = 5;
        b.total = 1;
        c.total = 9;
        a.specName = QStringLiteral("500ml");
        a.sizeName = QStringLiteral("大");
        QCOMPARE(detailSpecText(a), QStringLiteral("500ml/大"));
        QList<CustSaleInfoDataDetail> lines = {a, b, c};
        sortDetailByTotal(lines, true);
        QCOMPARE(QList<double>({lines[0].total, lines[1].total, lines[2].total}), QList<double>({1, 5, 9}));
        sortDetailByTotal(lines, false);
        QCOMPARE(QList<double>({lines[0].total, lines[1].total, lines[2].total}), QList<double>({9, 5, 1}));
    }

    void trendFigures() {
        CustomerTrendData p;
        p.date = QStringLiteral("2024-07");
        p.lazyCount = 2;
        p.tradeCount = 5;
        p.allCount = 12;
        p.newCount = 3.0;
        const StackSegments s = stackSegments(p);
        QCOMPARE(s.lazyTop, 2.0);
        QCOMPARE(s.tradeTop, 7.0);
        QCOMPARE(s.allTop, 12.0);
        QCOMPARE(formTooltip(p), QStringLiteral("新增：3\n新增交易：0\n活跃：5\n沉寂：2"));
        QCOMPARE(pageTooltip(p), QStringLiteral("2024-07\n新增：3\n活跃：5\n沉寂：2"));
        QCOMPARE(wholeText(44.0), QStringLiteral("44"));
    }

    // Trend and birthday blocks lead to these screens in each layout.
    void dashboardTargets() {
        FirmDataConfig config;
        config.lostCustDays = 45;
        config.birthdayAhead = 7;
        Firm::config = config;
        QCOMPARE(dashboard::CustTrendModel::chartTarget(true).route, QStringLiteral("CustomerTrendForm"));
        QVERIFY(dashboard::CustTrendModel::chartTarget(true).tab);
        QCOMPARE(dashboard::CustTrendModel::chartTarget(false).route, QStringLiteral("CustomerTrendPage"));
        QCOMPARE(dashboard::CustLostModel::moreTarget(true).route, QStringLiteral("CustomerTrendForm"));
        const auto lost = dashboard::CustLostModel::moreTarget(false);
        QCOMPARE(lost.route, QStringLiteral("CustomerTrendDetailPage"));
        QCOMPARE(lost.arguments.dump(), std::string(R"({"dateType":"days","date":"45","type":"lazy"})"));
        QCOMPARE(dashboard::CustBirthdayModel::moreTarget().arguments.dump(),
                 std::string(R"({"dateType":"birthday","date":"7","type":"birthday"})"));
        Firm::config.reset();
    }

    // The customer list: keys in order, date-times in the service's text form, an unset range
    // sends no dates, a refused request gives an empty page.
    void customerList() {
        testenv::StandinFixture standin;
        standin::installCustReportRoutes(standin.server());
        standin.signIn();
        const auto rows = testenv::wait(CustTotalModel::trendCustomers(1, 20, at(2026, 11, 1), at(2026, 11, 30, 23, 59, 59),
                                                                       QStringLiteral("new")));
        const auto sent = standin->requestsTo(QStringLiteral("report/customer/list"));
        QCOMPARE(sent.size(), 1);
        QStringList keys;
        for (const auto &[k, v] : sent[0].query)
            if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
                keys << k + QLatin1Char('=') + v;
        QCOMPARE(keys.join(QLatin1Char('&')), QStringLiteral("page=1&page_size=20&start_time=2026-11-01 00:00:00.000&"
                                                             "end_time=2026-11-30 23:59:59.000&type=new"));
        QVERIFY(!rows.isEmpty());
        QVERIFY(testenv::wait(CustTotalModel::trendCustomers(1, 20, std::nullopt, std::nullopt, QStringLiteral("lazy")))
                    .size() > 0);
        QVERIFY(!standin->requestsTo(QStringLiteral("report/customer/list")).last().queryValue(QStringLiteral("start_time")));
        // The service pages by 20 only.
        QVERIFY(testenv::wait(CustTotalModel::trendCustomers(1, 40, std::nullopt, std::nullopt, QStringLiteral("lazy")))
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstCustReportRules)

#include "tst_cust_report_rules.moc"

} // namespace tst_cust_report_rules
