// labels: integration
// The statement list model against the stand-in (which refuses any key it does not read):
// what the filter, the search and the sort send, the remembered sort and filter, and the
// overdue requests, term and footer.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/report/statement_list_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_statement_list_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/toast.h"

#include <QtTest>

namespace tst_statement_list_model {

using Json = nlohmann::ordered_json;

namespace {
// What the client sent, in order, without the signature's keys.
QString stmtSent(const standin::Request &r) {
    QStringList parts;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            parts << k + QLatin1Char('=') + v;
    return parts.join(QLatin1Char('&'));
}
QDateTime stmtAt(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}
WhseData stmtWarehouse() {
    WhseData w;
    w.id = 4;
    w.name = QStringLiteral("二号仓");
    return w;
}
QString stmtPlain(QString text) { return text.remove(QStringLiteral("┋")); }
} // namespace

class TstStatementListModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    standin::Request lastTo(const char *path) { return server().requestsTo(QString::fromLatin1(path)).last(); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStatementListRoutes(server());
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
        Firm::signIn(record);
        firmFormat().decimalTotal = 2;
        firmFormat().currency = QStringLiteral("¥");
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        m_standin->signIn();
        SpUtil::remove(QString::fromLatin1(StatementListModel::kQueryKey));
        server().clearRequests();
        m_dialogs->toasts.clear();
        m_dialogs->inputRequests.clear();
    }

    // The filter and the search as the service receives them; every row is accepted by the
    // stand-in, which refuses keys it does not read.
    void buildParams_data() {
        QTest::addColumn<int>("tpType");
        QTest::addColumn<Json>("filter"); // the stored form of the filter
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("sent");
        const Json none = TpDrawerData().toJson();
        const auto with = [&none](Json changes) {
            Json f = none;
            for (auto &[k, v] : changes.items())
                f[k] = v;
            return f;
        };
        QTest::newRow("default") << 1 << none << "" << "tp_type=1";
        QTest::newRow("suppliers") << 0 << none << "" << "tp_type=0";
        QTest::newRow("disabled") << 1 << with({{"status", 0}}) << "" << "tp_type=1&status=0";
        QTest::newRow("enabled") << 1 << with({{"status", 1}}) << "" << "tp_type=1&status=1";
        QTest::newRow("all states") << 1 << with({{"status", 2}}) << "" << "tp_type=1";
        QTest::newRow("lowest only") << 1 << with({{"min_debt", "100"}, {"max_debt", ""}}) << ""
                                     << "tp_type=1&min_debt=100";
        QTest::newRow("as typed") << 1 << with({{"min_debt", "abc"}, {"max_debt", "9.50"}}) << ""
                                  << "tp_type=1&min_debt=abc&max_debt=9.50";
        QTest::newRow("levels") << 1 << with({{"level_list", {3, 7}}}) << "" << "tp_type=1&level_list=3,7";
        QTest::newRow("dates") << 1
                               << with({{"beg_date", "2026-05-01"}, {"end_date", "2026-05-31"},
                                        {"bill_beg_date", "2026-06-01"}, {"bill_end_date", "2026-06-01"}})
                               << ""
                               << "tp_type=1&min_date=2026-05-01 00:00:00.000&max_date=2026-05-31 23:59:59.000"
                                  "&bill_start_date=2026-06-01 00:00:00.000&bill_end_date=2026-06-01 23:59:59.000";
        QTest::newRow("ids") << 1
                             << with({{"warehouse", {{"id", 4}, {"name", "二号仓"}}},
                                      {"owner", {{"id", 8}, {"name", "小王"}}},
                                      {"shop_data", {{"id", 2}, {"name", "南店"}}}})
                             << "" << "tp_type=1&whse_id=4&owner_id=8&shop_id=2";
        QTest::newRow("search") << 1 << none << "张" << "tp_type=1&q=张";
    }
    void buildParams() {
        QFETCH(int, tpType);
        QFETCH(Json, filter);
        QFETCH(QString, search);
        QFETCH(QString, sent);
        StatementListModel model;
        const auto read = TpDrawerData::fromJson(filter);
        QVERIFY(read);
        *model.filter = *read;
        const Json sums = testenv::wait(model.loadListSum(tpType, search));
        QVERIFY2(m_dialogs->toasts.isEmpty(), qPrintable(m_dialogs->toasts.join('|')));
        QVERIFY(sums.contains("tp_count"));
        QCOMPARE(stmtSent(lastTo("report/statement/list/sum")), sent);
        // A page adds its paging and one sort key in front of and behind the same keys.
        testenv::wait(model.loadList(1, 50, tpType));
        QCOMPARE(stmtSent(lastTo("report/statement/list")), "page=1&page_size=50&" + sent + "&desc=recent_time");
        QVERIFY(m_dialogs->toasts.isEmpty());
    }

    // A search given once stays: later requests without one still send it.
    void stickySearch() {
        StatementListModel model;
        testenv::wait(model.loadList(1, 20, 1, QStringLiteral("张")));
        testenv::wait(model.loadListSum(1));
        QCOMPARE(lastTo("report/statement/list/sum").queryValue(QStringLiteral("q")).value_or(QString()), QStringLiteral("张"));
        testenv::wait(model.loadListSum(1, QString()));
        QVERIFY(!lastTo("report/statement/list/sum").queryValue(QStringLiteral("q")));
    }

    // A grid sort is sent only with both field and direction; otherwise the stored choice.
    void gridSort_data() {
        QTest::addColumn<std::optional<QString>>("field");
        QTest::addColumn<std::optional<bool>>("asc");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("both") << std::optional<QString>("bill_total") << std::optional<bool>(true) << "asc" << "bill_total";
        QTest::newRow("descending") << std::optional<QString>("debt") << std::optional<bool>(false) << "desc" << "debt";
        QTest::newRow("field only") << std::optional<QString>("bill_total") << std::optional<bool>() << "desc"
                                    << "recent_time";
        QTest::newRow("direction only") << std::optional<QString>() << std::optional<bool>(true) << "desc"
                                        << "recent_time";
    }
    void gridSort() {
        QFETCH(std::optional<QString>, field);
        QFETCH(std::optional<bool>, asc);
        QFETCH(QString, key);
        QFETCH(QString, value);
        StatementListModel model;
        const QList<StatementListData> rows =
            testenv::wait(model.loadList(1, 50, 1, std::nullopt, StatementListModel::GridSort{field, asc}));
        QCOMPARE(rows.size(), 3);
        const standin::Request r = lastTo("report/statement/list");
        QCOMPARE(r.queryValue(key).value_or(QString()), value);
        QVERIFY(!r.queryValue(key == QLatin1String("asc") ? QStringLiteral("desc") : QStringLiteral("asc")));
    }

    // The same choice flips the direction, another starts descending; both are stored at once
    // and read by the next model.
    void sortChoice() {
        StatementListModel model;
        QCOMPARE(model.sortTypeIndex(), 0);
        QVERIFY(!model.sortAsc);
        model.setSortTypeIndex(0);
        QVERIFY(model.sortAsc);
        QCOMPARE(SpUtil::getObject(QStringLiteral("statementQuery")).value_or(Json()),
                 (Json{{"sort_index", 0}, {"sort_asc", true}}));
        model.setSortTypeIndex(1);
        QVERIFY(!model.sortAsc);
        QCOMPARE(SpUtil::getObject(QStringLiteral("statementQuery")).value_or(Json()),
                 (Json{{"sort_index", 1}, {"sort_asc", false}}));
        model.setSortTypeIndex(1);
        StatementListModel next;
        QCOMPARE(next.sortTypeIndex(), 1);
        QVERIFY(next.sortAsc);
        testenv::wait(next.loadList(1, 20, 1));
        QCOMPARE(lastTo("report/statement/list").queryValue(QStringLiteral("asc")).value_or(QString()), QStringLiteral("debt"));
    }

    // A stored choice the model cannot use reads as the first one, descending.
    void storedChoice_data() {
        QTest::addColumn<Json>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("asc");
        QTest::newRow("valid") << Json{{"sort_index", 5}, {"sort_asc", true}} << 5 << true;
        QTest::newRow("index too high") << Json{{"sort_index", 6}, {"sort_asc", true}} << 0 << true;
        QTest::newRow("index below 0") << Json{{"sort_index", -1}, {"sort_asc", false}} << 0 << false;
        QTest::newRow("index as text") << Json{{"sort_index", "2"}, {"sort_asc", true}} << 0 << true;
        QTest::newRow("direction as text") << Json{{"sort_index", 3}, {"sort_asc", "true"}} << 3 << false;
        QTest::newRow("direction as number") << Json{{"sort_index", 3}, {"sort_asc", 1}} << 3 << false;
    }
    void storedChoice() {
        QFETCH(Json, stored);
        QFETCH(int, index);
        QFETCH(bool, asc);
        SpUtil::putObject(QStringLiteral("statementQuery"), stored);
        StatementListModel model;
        QCOMPARE(model.sortTypeIndex(), index);
        QCOMPARE(model.sortAsc, asc);
    }

    // The stored filter keeps its values; an until-day reads back to the end of that day, and
    // the stored text is the day itself.
    void filterRoundTrip() {
        TpDrawerData f;
        f.minDebt = QStringLiteral("100");
        f.status = 1;
        f.levelList = {3, 7};
        f.begDate = stmtAt(2026, 5, 1);
        f.endDate = stmtAt(2026, 5, 31, 23, 59, 59);
        f.billBegDate = stmtAt(2026, 6, 1);
        f.billEndDate = stmtAt(2026, 6, 1, 23, 59, 59);
        f.warehouse = stmtWarehouse();
        const Json stored = f.toJson();
        QCOMPARE(stored.dump(),
                 std::string(R"({"min_debt":"100","max_debt":"","status":1,"level_list":[3,7],"beg_date":"2026-05-01",)"
                             R"("end_date":"2026-05-31","bill_beg_date":"2026-06-01","bill_end_date":"2026-06-01",)"
                             R"("warehouse":)") + WhseDataToJson(*f.warehouse)->dump() +
                     R"(,"shop_data":null,"owner":null})");
        const auto back = TpDrawerData::fromJson(stored);
        QVERIFY(back);
        QCOMPARE(back->minDebt, QStringLiteral("100"));
        QCOMPARE(back->status, 1);
        QCOMPARE(back->levelList, (QList<qint64>{3, 7}));
        QCOMPARE(back->begDate, std::optional<QDateTime>(stmtAt(2026, 5, 1)));
        QCOMPARE(back->endDate, std::optional<QDateTime>(stmtAt(2026, 5, 31, 23, 59, 59)));
        QCOMPARE(back->billBegDate, std::optional<QDateTime>(stmtAt(2026, 6, 1)));
        QCOMPARE(back->billEndDate, std::optional<QDateTime>(stmtAt(2026, 6, 1, 23, 59, 59)));
        QCOMPARE(back->warehouse->id, std::optional<qint64>(4));
        QVERIFY(!back->shop && !back->owner);
        QCOMPARE(back->toJson(), stored);
    }

    void strictReader_data() {
        QTest::addColumn<Json>("changes");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<int>("status");
        QTest::newRow("as written") << Json::object() << true << 2;
        QTest::newRow("no lowest debt") << Json{{"min_debt", nullptr}} << false << 0;
        QTest::newRow("highest debt a number") << Json{{"max_debt", 100}} << false << 0;
        QTest::newRow("no levels") << Json{{"level_list", nullptr}} << false << 0;
        QTest::newRow("level as text") << Json{{"level_list", {"3"}}} << false << 0;
        QTest::newRow("levels not a list") << Json{{"level_list", "3,7"}} << false << 0;
        QTest::newRow("state as text") << Json{{"status", "1"}} << false << 0;
        QTest::newRow("state null") << Json{{"status", nullptr}} << true << 2;
        QTest::newRow("state 0") << Json{{"status", 0}} << true << 0;
        QTest::newRow("warehouse a number") << Json{{"warehouse", 4}} << false << 0;
        QTest::newRow("unreadable day") << Json{{"end_date", "31/05"}} << true << 2;
    }
    void strictReader() {
        QFETCH(Json, changes);
        QFETCH(bool, reads);
        QFETCH(int, status);
        Json stored = TpDrawerData().toJson();
        for (auto &[k, v] : changes.items()) {
            if (v.is_null() && k != "status")
                stored.erase(k);
            else
                stored[k] = v;
        }
        const auto read = TpDrawerData::fromJson(stored);
        QCOMPARE(read.has_value(), reads);
        if (read) {
            QCOMPARE(read->status, status);
            QVERIFY(!read->endDate);
        }
        // Missing altogether reads as all states too.
        Json noState = TpDrawerData().toJson();
        noState.erase("status");
        QCOMPARE(TpDrawerData::fromJson(noState).value_or(TpDrawerData()).status, 2);
    }

    // The debt of a row and of the sums is made of its parts, exactly; the sums carry none.
    void debts() {
        StatementListData row;
        row.iniDebt = 0.1;
        row.billTotal = 0.2;
        row.billExpense = 0.3;
        row.billCash = 0.6;
        row.debt = 99;
        QCOMPARE(StatementListModel::rowDebt(row).toDouble(), 0.0);
        StatementListModel model;
        const Json sums = testenv::wait(model.loadListSum(1));
        QVERIFY(!sums.contains("debt"));
        // 张三 100+500+20−300, 李四 0+800+0−800, 王五 50.
        QCOMPARE(StatementListModel::sumDebt(sums).toDouble(), 370.0);
        QCOMPARE(StatementListModel::sumDebt(Json::object()).toDouble(), 0.0);
    }

    // The overdue requests send their arguments only, never the model's filter or search.
    void expireRequests() {
        StatementListModel model;
        model.filter->status = 0;
        testenv::wait(model.loadList(1, 20, 1, QStringLiteral("张")));
        QCOMPARE(testenv::wait(StatementListModel::loadExpireBill(std::nullopt, 1, 50, 1)).size(), 50);
        QCOMPARE(stmtSent(lastTo("report/statement/expire_bill")), QStringLiteral("page=1&page_size=50&tp_id=1"));
        QCOMPARE(testenv::wait(StatementListModel::loadExpireBill(60, 2, 50, 1)).size(), 5);
        QCOMPARE(stmtSent(lastTo("report/statement/expire_bill")),
                 QStringLiteral("page=2&page_size=50&tp_id=1&expire_days=60"));
        testenv::wait(StatementListModel::loadExpireList(std::nullopt, 1, 50));
        QCOMPARE(stmtSent(lastTo("report/statement/expire_list")), QStringLiteral("page=1&page_size=50"));
        testenv::wait(StatementListModel::loadExpireList(45, 1, 50, QStringLiteral("张"),
                                                         StatementListModel::GridSort{QStringLiteral("debt"), false}));
        QCOMPARE(stmtSent(lastTo("report/statement/expire_list")),
                 QStringLiteral("page=1&page_size=50&expire_days=45&q=张&desc=debt"));
        testenv::wait(StatementListModel::loadExpireList(45, 1, 50, QString(),
                                                         StatementListModel::GridSort{QStringLiteral("debt"), {}}));
        QVERIFY(!lastTo("report/statement/expire_list").queryValue(QStringLiteral("desc")));
        const Json sums = testenv::wait(StatementListModel::loadExpireSum(45, QStringLiteral("张")));
        QCOMPARE(stmtSent(lastTo("report/statement/expire_list/sum")), QStringLiteral("q=张&expire_days=45"));
        QCOMPARE(sums.value("tp_count", 0), 1);
        QVERIFY(m_dialogs->toasts.isEmpty());
    }

    // A refused request gives no rows and no sums, after the client's toast.
    void failures() {
        standin::Fault fault;
        fault.kind = standin::Fault::Kind::NegativeCode;
        fault.path = QStringLiteral("report/statement/list/sum");
        server().addFault(fault);
        StatementListModel model;
        QCOMPARE(testenv::wait(model.loadListSum(1)), Json::object());
        QCOMPARE(m_dialogs->toasts.size(), 1);
        fault.path = QStringLiteral("report/statement/expire_list");
        server().addFault(fault);
        QVERIFY(testenv::wait(StatementListModel::loadExpireList(std::nullopt, 1, 50)).isEmpty());
    }

    // The term check box: ticked asks, an empty or cancelled answer and an untick give none,
    // text that is no number is 0.
    void term_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<std::optional<qint64>>("term");
        QTest::newRow("untick") << false << std::optional<QString>("45") << std::optional<qint64>();
        QTest::newRow("empty") << true << std::optional<QString>("") << std::optional<qint64>();
        QTest::newRow("cancelled") << true << std::optional<QString>() << std::optional<qint64>();
        QTest::newRow("no number") << true << std::optional<QString>("abc") << std::optional<qint64>(0);
        QTest::newRow("45") << true << std::optional<QString>("45") << std::optional<qint64>(45);
    }
    void term() {
        QFETCH(bool, ticked);
        QFETCH(std::optional<QString>, answer);
        QFETCH(std::optional<qint64>, term);
        m_dialogs->inputAnswers = {answer};
        QCOMPARE(testenv::wait(expireterm::choose(ticked, 30, 6)), term);
        QCOMPARE(m_dialogs->inputRequests.size(), ticked ? 1 : 0);
        if (ticked) {
            QCOMPARE(m_dialogs->inputRequests[0].title, QStringLiteral("输入超期天数 30"));
            QCOMPARE(m_dialogs->inputRequests[0].maxLength, 6);
        }
        m_dialogs->inputAnswers.clear();
    }

    void settleText_data() {
        QTest::addColumn<std::optional<qint64>>("chosen");
        QTest::addColumn<std::optional<qint64>>("own");
        QTest::addColumn<QString>("shown");
        QTest::newRow("own term") << std::optional<qint64>() << std::optional<qint64>(30) << "30天";
        QTest::newRow("own 0") << std::optional<qint64>() << std::optional<qint64>(0) << "";
        QTest::newRow("own missing") << std::optional<qint64>() << std::optional<qint64>() << "";
        QTest::newRow("chosen over own") << std::optional<qint64>(45) << std::optional<qint64>(30) << "45天";
        QTest::newRow("chosen over missing") << std::optional<qint64>(45) << std::optional<qint64>() << "45天";
    }
    void settleText() {
        QFETCH(std::optional<qint64>, chosen);
        QFETCH(std::optional<qint64>, own);
        QFETCH(QString, shown);
        QCOMPARE(expireterm::settleText(chosen, own), shown);
    }

    // The compact footer: counts as whole numbers whatever the money digits, trade with its
    // expenses; an empty answer leaves the customer count empty.
    void footer() {
        const Json sums{{"tp_count", 3}, {"bill_count", 12}, {"bill_total", 1000},
                        {"bill_expense", 50}, {"bill_cash", 200}, {"debt", 850}};
        QCOMPARE(stmtPlain(expireterm::footerText(sums)),
                 QStringLiteral("共 3 家客户，合计交易 12 单 %1，收款 %2，欠款 %3")
                     .arg(roundToCurrency(1050.0), roundToCurrency(200.0), roundToCurrency(850.0)));
        QVERIFY(roundToCurrency(1050.0).startsWith(QStringLiteral("¥")));
        QCOMPARE(stmtPlain(expireterm::footerText(Json::object())),
                 QStringLiteral("共  家客户，合计交易 0 单 %1，收款 %1，欠款 %1").arg(roundToCurrency(0.0)));
    }
};

QTEST_GUILESS_MAIN(TstStatementListModel)

#include "tst_statement_list_model.moc"

} // namespace tst_statement_list_model
