// labels: integration
// The finance requests against the stand-in: how the income statement classifies and sums
// every page of subject rows, what a failure or a superseded call leaves, and the queries of
// the static calls exactly as the service reads them.
#include "model/core_wiring.h"
#include "model/report/finance_model.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_block_routes.h"
#include "standin_finance_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/toast.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <map>

namespace tst_finance_model {

using Json = nlohmann::ordered_json;

namespace {
QString financeSentQuery(const standin::Request &r) {
    QStringList parts;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            parts << k + QLatin1Char('=') + v;
    return parts.join(QLatin1Char('&'));
}
QStringList codesOf(const QList<FinanceTotalData> &list) {
    QStringList out;
    for (const auto &d : list)
        out << d.subjectCode.value_or(QString());
    return out;
}
Json totalRow(const char *code, std::optional<double> total) {
    Json r{{"shop_id", 0}, {"subject_code", code}, {"subject_name", std::string("科目") + code}};
    if (total)
        r["total"] = *total;
    return r;
}
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }
} // namespace

class TstFinanceModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QList<Json> m_totalRows;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &totalStore() { return server().store().collection(QStringLiteral("finance_total")).rows; }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBlockRoutes(server());
        standin::installFinanceRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_totalRows = totalStore();
        QCOMPARE(m_totalRows.size(), 55);
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        Firm::signIn(record);
        firmFormat().decimalTotal = 2;
        m_standin->signIn(QStringLiteral("13800000001"));
        totalStore() = m_totalRows;
        server().clearRequests();
        server().clearFaults();
        m_dialogs->toasts.clear();
    }

    // Every page of 40 is asked until a short one, so all 55 rows count; each goes to the
    // list of its prefix, in the order received, and codes of other classes count nowhere.
    void classifiesEveryPage() {
        FinanceModel model;
        QSignalSpy changed(&model, &FinanceModel::changed);
        QCOMPARE(testenv::wait(model.getFinanceTotal(true)), FinanceModel::TotalOutcome::Applied);
        const auto sent = server().requestsTo(QStringLiteral("report/finance/total"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(financeSentQuery(sent[0]), QStringLiteral("type=profit&page=1&page_size=40"));
        QCOMPARE(financeSentQuery(sent[1]), QStringLiteral("type=profit&page=2&page_size=40"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.incomeList.size() + model.expenseList.size() + model.assetList.size() + model.liabilityList.size(),
                 52);
        QCOMPARE(codesOf(model.incomeList).mid(0, 3), (QStringList{"6001", "6051", "600101"}));
        QVERIFY(codesOf(model.expenseList).startsWith(QStringLiteral("6401")));
        QCOMPARE(codesOf(model.assetList).mid(0, 3), (QStringList{"1002", "1001", "1122"}));
        QCOMPARE(codesOf(model.liabilityList).mid(0, 2), (QStringList{"2202", "2203"}));
        for (const QString dropped : {"6601", "3001", "4001"})
            for (const auto *list : {&model.incomeList, &model.expenseList, &model.assetList, &model.liabilityList})
                QVERIFY(!codesOf(*list).contains(dropped));
        // The last sub-subject of 2202 came without a total.
        QCOMPARE(model.liabilityList.last().subjectCode, QStringLiteral("220211"));
        QCOMPARE(model.liabilityList.last().total, std::optional<double>(0.0));
        // 2202 910.40 + 2203 100 + 1.01 × (1..10)
        QCOMPARE(model.liabilityTotal, 1065.95);
        QCOMPARE(m_dialogs->toasts, QStringList());
    }

    // The four sums are rounded to the money digits; profit and equity are the exact
    // differences of the unrounded sums. A row without a code is skipped, an answer without
    // a list empties everything.
    void roundedSumsExactDifferences() {
        totalStore() = {totalRow("6001", 0.1),    totalRow("600101", 0.2), totalRow("6401", 0.3),
                        totalRow("1001", 0.005),  totalRow("2202", 0.001), Json{{"total", 99.0}}};
        FinanceModel model;
        testenv::wait(model.getFinanceTotal(true));
        QCOMPARE(model.incomeTotal, 0.3);
        QCOMPARE(model.expenseTotal, 0.3);
        QCOMPARE(model.profit, 0.0); // in reals 0.1 + 0.2 − 0.3 is 5.55e-17
        QCOMPARE(model.assetTotal, 0.01);
        QCOMPARE(model.liabilityTotal, 0.0);
        QCOMPARE(model.equity, 0.004);
        QCOMPARE(model.incomeList.size() + model.expenseList.size() + model.assetList.size() + model.liabilityList.size(),
                 5);

        server().addHandler(QStringLiteral("GET"), QStringLiteral("report/finance/total"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"));
                            });
        QSignalSpy changed(&model, &FinanceModel::changed);
        QCOMPARE(testenv::wait(model.getFinanceTotal(true)), FinanceModel::TotalOutcome::Applied);
        QCOMPARE(changed.count(), 1);
        QVERIFY(model.incomeList.isEmpty() && model.assetList.isEmpty());
        QCOMPARE(model.incomeTotal, 0.0);
        QCOMPARE(model.equity, 0.0);
        standin::installFinanceRoutes(server());
    }

    // A service that ignores "page" and sends the same 40 rows each time: the paging stops at
    // the page that brings nothing new, and each row counts once.
    void repeatedPageCountsOnce() {
        QList<Json> page;
        for (int i = 0; i < 40; ++i) {
            const QByteArray code = QStringLiteral("%1%2").arg(i < 30 ? "60" : "64").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
            page << totalRow(code.constData(), 1.5);
        }
        server().addHandler(QStringLiteral("GET"), QStringLiteral("report/finance/total"),
                            [page](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json(page));
                            });
        FinanceModel model;
        QCOMPARE(testenv::wait(model.getFinanceTotal(true)), FinanceModel::TotalOutcome::Applied);
        QVERIFY(server().requestsTo(QStringLiteral("report/finance/total")).size() <= 2);
        QCOMPARE(model.incomeList.size(), 30);
        QCOMPARE(model.expenseList.size(), 10);
        QCOMPARE(model.profit, 30.0); // 30 × 1.5 − 10 × 1.5, as for one page
        standin::installFinanceRoutes(server());
    }

    // A failure (on the second page too) keeps the figures of the last success, does not
    // notify and leaves the request layer's toast.
    void failureKeepsFigures() {
        QFETCH(int, page);
        FinanceModel model;
        testenv::wait(model.getFinanceTotal(true));
        const double profit = model.profit;
        const qsizetype incomes = model.incomeList.size();
        QSignalSpy changed(&model, &FinanceModel::changed);
        server().clearRequests();
        if (page == 2) {
            // The first page answers; the second fails.
            auto calls = std::make_shared<int>(0);
            server().addHandler(QStringLiteral("GET"), QStringLiteral("report/finance/total"),
                                [calls, rows = m_totalRows](const standin::Request &, standin::Server &) {
                                    if (++*calls == 2)
                                        return standin::Reply::envelope(-1, QStringLiteral("汇总失败"));
                                    Json a = Json::array();
                                    for (const Json &r : rows.mid(0, 40))
                                        a.push_back(r);
                                    return standin::Reply::envelope(0, QStringLiteral("ok"), a);
                                });
        } else {
            standin::Fault f;
            f.kind = standin::Fault::Kind::NegativeCode;
            f.path = QStringLiteral("report/finance/total");
            f.message = QStringLiteral("汇总失败");
            server().addFault(f);
        }
        QCOMPARE(testenv::wait(model.getFinanceTotal(false, at(2026, 3, 1), at(2026, 3, 31), 1)),
                 FinanceModel::TotalOutcome::Failed);
        standin::installFinanceRoutes(server());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.profit, profit);
        QCOMPARE(model.incomeList.size(), incomes);
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("汇总失败")});
    }
    void failureKeepsFigures_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("first page") << 1;
        QTest::newRow("second page") << 2;
    }

    // The stored period and shop: the all-time flag sends no dates whatever is stored; shop 0
    // sends no "shop_id"; a value not given keeps the stored one.
    void periodAndShopQueries() {
        FinanceModel model;
        testenv::wait(model.getFinanceTotal(false, at(2026, 3, 1), at(2026, 3, 31, 23, 59, 59), 2));
        testenv::wait(model.getFinanceTotal(false));
        testenv::wait(model.getFinanceTotal(true, std::nullopt, std::nullopt, 0));
        const auto sent = server().requestsTo(QStringLiteral("report/finance/total"));
        QCOMPARE(sent.size(), 4); // shop 2 has no rows: one short page; all shops: two
        QCOMPARE(financeSentQuery(sent[0]),
                 QStringLiteral("type=profit&page=1&page_size=40&shop_id=2&start_time=2026-03-01 00:00:00.000"
                                "&end_time=2026-03-31 23:59:59.000"));
        QCOMPARE(financeSentQuery(sent[1]), financeSentQuery(sent[0]));
        QCOMPARE(financeSentQuery(sent[2]), QStringLiteral("type=profit&page=1&page_size=40"));
        QCOMPARE(model.shopId, 0);
        QCOMPARE(model.startTime, std::optional<QDateTime>(at(2026, 3, 1)));
    }

    // A call started later wins: the answer of the earlier one, arriving after, is dropped.
    void laterCallSupersedes() {
        FinanceModel model;
        standin::Fault slow;
        slow.kind = standin::Fault::Kind::Stall;
        slow.path = QStringLiteral("report/finance/total");
        slow.delayMs = 400;
        server().addFault(slow);
        auto first = model.getFinanceTotal(true, std::nullopt, std::nullopt, 0);
        auto second = model.getFinanceTotal(true, std::nullopt, std::nullopt, 2);
        QCOMPARE(testenv::wait(std::move(second)), FinanceModel::TotalOutcome::Applied);
        QCOMPARE(testenv::wait(std::move(first)), FinanceModel::TotalOutcome::Superseded);
        QVERIFY(model.incomeList.isEmpty()); // shop 2's figures, not all shops'
        QCOMPARE(model.shopId, 2);
    }

    // The static calls' queries as the service reads them, and what the answers give.
    void staticQueries_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("kept");
        const QString march = QStringLiteral("start_time=2026-03-15 00:00:00.000&end_time=2026-03-15 23:59:59.000");
        QTest::newRow("balance all shops sorted")
            << "balance" << "report/finance/account" << march + "&shop_id=0&desc=subject_code" << "6002 6001";
        QTest::newRow("detail shop 0") << "detail0" << "report/finance/detail"
                                       << "page=1&page_size=30&subject_code=1002&shop_id=0" << "23";
        QTest::newRow("detail no shop, only an end")
            << "detailEnd" << "report/finance/detail"
            << "page=2&page_size=30&subject_code=&end_time=2026-12-31 10:00:00.000" << "15";
        QTest::newRow("cash list no flags") << "cashBare" << "report/cash/list"
                                            << "page=1&page_size=50" << "1";
        QTest::newRow("cash list detail, shop and account")
            << "cashDetail" << "report/cash/list"
            << "page=1&page_size=50&" + march + "&grp_shop=true&grp_sub=true&grp_detail=true&shop_id=1&asc=bill_code"
                   "&subject_code=1001"
            << "0";
        QTest::newRow("cash sum carries shop and account")
            << "cashSum" << "report/cash/list/sum" << "shop_id=2&subject_code=1001" << "60.5";
        QTest::newRow("cash account all shops: bare key") << "accountAll" << "report/cash/account"
                                                          << march + "&shop_id=" << "0";
        QTest::newRow("cash account shop 0: no key") << "account0" << "report/cash/account" << march << "0";
        QTest::newRow("cash total") << "total" << "report/cash/total" << march + "&shop_id=1" << "";
        QTest::newRow("trend without dates") << "trend" << "home/block/sale_trend"
                                             << "date_type=day&page=1&page_size=30&begin_date=&end_date=" << "0";
        QTest::newRow("trend sum") << "trendSum" << "home/block/sale_trend/sum"
                                   << "begin_date=2026-12-01 00:00:00.000&end_date=2026-12-16 10:00:00.000" << "";
    }
    void staticQueries() {
        QFETCH(QString, op);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, kept);
        using testenv::wait;
        const QDateTime mid = at(2026, 3, 15, 10, 30);
        QString got;
        const std::map<QString, std::function<void()>> ops{
            {"balance", [&] {
                 const auto l = wait(FinanceModel::getFinanceBalance(mid, mid, 0, {QStringLiteral("subject_code"), false}));
                 got = l.first().subjectCode + QLatin1Char(' ') + l.at(1).subjectCode;
             }},
            {"detail0", [&] { got = QString::number(wait(FinanceModel::getFinanceDetail(1, 30, "1002", std::nullopt, std::nullopt, 0)).size()); }},
            {"detailEnd", [&] { got = QString::number(wait(FinanceModel::getFinanceDetail(2, 30, "", std::nullopt, at(2026, 12, 31, 10))).size()); }},
            {"cashBare", [&] { got = QString::number(wait(FinanceModel::getCashList(1, 50, std::nullopt, std::nullopt, {})).size()); }},
            {"cashDetail", [&] {
                 got = QString::number(wait(FinanceModel::getCashList(1, 50, mid, mid, {true, true, false, true}, 1,
                                                                      {QStringLiteral("bill_code"), true},
                                                                      QStringLiteral("1001"))).size());
             }},
            {"cashSum", [&] {
                 const Json s = wait(FinanceModel::getCashListSum(std::nullopt, std::nullopt, 2, QStringLiteral("1001")));
                 got = QString::number(s.value("receipt_total", -1.0));
             }},
            {"accountAll", [&] { got = QString::number(wait(FinanceModel::getCashAccount(mid, mid, std::nullopt)).size()); }},
            {"account0", [&] { got = QString::number(wait(FinanceModel::getCashAccount(mid, mid, 0)).size()); }},
            {"total", [&] { wait(FinanceModel::getCashTotal(mid, mid, 1)); }},
            {"trend", [&] { got = QString::number(wait(FinanceModel::getSaleTrend("day", 1, 30)).size()); }},
            {"trendSum", [&] { wait(FinanceModel::getSaleTrendSum(at(2026, 12, 1), at(2026, 12, 16, 10))); }},
        };
        ops.at(op)();
        const auto sent = server().requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(financeSentQuery(sent[0]), query);
        QCOMPARE(m_dialogs->toasts, QStringList());
        QCOMPARE(got, kept);
    }

    // A sum answer without a "data" map, or a failed one, gives {}; a list answer without
    // data gives [].
    void sumWithoutData() {
        server().addHandler(QStringLiteral("GET"), QStringLiteral("report/cash/list/sum"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"));
                            });
        QCOMPARE(testenv::wait(FinanceModel::getCashListSum(std::nullopt, std::nullopt)), Json::object());
        standin::Fault f;
        f.kind = standin::Fault::Kind::BadGateway;
        f.path = QStringLiteral("home/block/sale_trend/sum");
        server().addFault(f);
        QCOMPARE(testenv::wait(FinanceModel::getSaleTrendSum(std::nullopt, std::nullopt)), Json::object());
        standin::installFinanceRoutes(server());
        QCOMPARE(m_dialogs->toasts.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstFinanceModel)

#include "tst_finance_model.moc"

} // namespace tst_finance_model
