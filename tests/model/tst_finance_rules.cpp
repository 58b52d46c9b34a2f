// The finance screens' decisions without a screen: print rows, the sub-subject indent, the
// balance lines and the period of a clicked column, what a journal row opens, the day pages
// and the trend list with its points, labels and running sums.
#include "model/core_wiring.h"
#include "model/report/finance_model.h"
#include "model/report/finance_report_rules.h"
#include "util/firm_format.h"
#include "util/time_utils.h"

#include <QtTest>

namespace tst_finance_rules {

using Json = nlohmann::ordered_json;
using namespace financerules;

namespace {
QDateTime ruleAt(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}
FinanceTotalData subject(const char *code, const char *name, std::optional<double> total) {
    FinanceTotalData d;
    d.subjectCode = QString::fromUtf8(code);
    d.subjectName = QString::fromUtf8(name);
    d.total = total;
    d.shopId = 0;
    return d;
}
FinanceBalanceData balance(const char *code, const char *name, double curr = 1) {
    FinanceBalanceData b;
    b.subjectCode = QString::fromUtf8(code);
    b.subjectName = QString::fromUtf8(name);
    b.currTotal = curr;
    b.initTotal = 2;
    b.endTotal = 3;
    b.yearTotal = 4;
    return b;
}
SaleTrendData trend(const char *date, double sale, double cash) {
    SaleTrendData t;
    t.date = QString::fromUtf8(date);
    t.saleTotal = sale;
    t.cashMoney = cash;
    return t;
}
QStringList datesOf(const QList<SaleTrendData> &list) {
    QStringList out;
    for (const auto &t : list)
        out << t.date.value_or(QString());
    return out;
}
QString text(const Json &row, const char *key) { return QString::fromStdString(row.value(key, std::string("?"))); }
} // namespace

class TstFinanceRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        wireCore();
        firmFormat().decimalTotal = 2;
    }

    // The printout of both views: section, rows, "合计", blank, section, rows, "合计", blank,
    // result; every row carries every column, only name and total filled.
    void printRows_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("totals");
        QTest::newRow("income statement") << true
                                          << QStringList{"收入", "a", "合计", "", "支出", "b", "c", "合计", "", "利润"}
                                          << QList<double>{10, 4, -2};
        QTest::newRow("balance view") << false
                                      << QStringList{"资产", "a", "合计", "", "负债", "b", "c", "合计", "", "所有者权益"}
                                      << QList<double>{30, 20, 7};
    }
    void printRows() {
        QFETCH(bool, income);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, totals);
        FinanceModel model;
        model.incomeTotal = 10;
        model.expenseTotal = 4;
        model.profit = -2;
        model.assetTotal = 30;
        model.liabilityTotal = 20;
        model.equity = 7;
        const QStringList columns{"subject_name", "total", "xq"};
        const QList<Json> left{Json{{"subject_name", "a"}, {"total", 1}, {"xq", ""}}};
        const QList<Json> right{Json{{"subject_name", "b"}, {"total", 2}, {"xq", ""}},
                                Json{{"subject_name", "c"}, {"total", 3}, {"xq", ""}}};
        const QList<Json> rows = financePrintRows(income, left, right, model, columns);
        QStringList got;
        for (const Json &r : rows) {
            got << text(r, "subject_name");
            QCOMPARE(r.size(), size_t(3));
        }
        QCOMPARE(got, labels);
        QCOMPARE(rows[2]["total"].get<double>(), totals[0]);
        QCOMPARE(rows[7]["total"].get<double>(), totals[1]);
        QCOMPARE(rows[9]["total"].get<double>(), totals[2]);
        QCOMPARE(text(rows[0], "total"), QString()); // a section row has no total
        QCOMPARE(text(rows[3], "xq"), QString());
    }

    // Sub-subjects get six blanks before code and name once, also when the rows are built
    // again or the record already carries them; four-character codes stay as they come.
    void indentOnce() {
        QList<FinanceTotalData> list{subject("6001", "主营业务收入", 5), subject("600101", "零售", 3)};
        const QList<Json> first = financeGridRows(list);
        const QList<Json> again = financeGridRows(list);
        QCOMPARE(first, again);
        QCOMPARE(text(first[0], "subject_name"), QStringLiteral("主营业务收入"));
        QCOMPARE(text(first[1], "subject_code"), QStringLiteral("      600101"));
        QCOMPARE(text(first[1], "subject_name"), QStringLiteral("      零售"));
        list[1].subjectName = QStringLiteral("      零售");
        QCOMPARE(text(financeGridRows(list)[1], "subject_name"), QStringLiteral("      零售"));
    }

    // A total of 0 (or none) opens nothing; otherwise code and name trimmed, the period
    // widened to whole days, the selected shop.
    void ledgerOfARow() {
        const QList<Json> rows = financeGridRows({subject("600101", "零售", 0), subject("640101", "进价", std::nullopt),
                                                  subject("600102", " 批发 ", 12.5)});
        QVERIFY(!financeLedger(rows[0], std::nullopt, std::nullopt, 0));
        QVERIFY(!financeLedger(rows[1], std::nullopt, std::nullopt, 0));
        const auto r = financeLedger(rows[2], ruleAt(2026, 3, 1, 8), ruleAt(2026, 3, 31, 8), 2);
        QVERIFY(r);
        QCOMPARE(r->subject.subjectCode, QStringLiteral("600102"));
        QCOMPARE(r->subject.subjectName, QStringLiteral("批发"));
        QCOMPARE(r->subject.total, std::optional<double>(12.5));
        QCOMPARE(r->start, std::optional<QDateTime>(ruleAt(2026, 3, 1)));
        QCOMPARE(r->end, std::optional<QDateTime>(ruleAt(2026, 3, 31, 23, 59, 59)));
        QCOMPARE(r->shopId, std::optional<qint64>(2));
        QCOMPARE(r->title, QStringLiteral("批发明细账"));
        QVERIFY(!financeLedger(rows[2], std::nullopt, std::nullopt, 0)->start);
    }

    // Opened on 15 March: the month's bounds, sent widened as the service expects.
    void balanceBoundsOnTheFifteenth() {
        const QDateTime now = ruleAt(2026, 3, 15, 14, 20);
        const QDateTime start = TimeUtils::monthStart(now), end = TimeUtils::monthEnd(now);
        const Json q = FinanceModel::financeBalanceQuery(start, end, 0, {});
        QCOMPARE(q.dump(), std::string(R"({"start_time":"2026-03-01 00:00:00.000","end_time":"2026-03-31 23:59:59.000","shop_id":0})"));
        const Json sorted = FinanceModel::financeBalanceQuery(start, end, 0, {QStringLiteral("subject_name"), true});
        QCOMPARE(sorted.value("asc", std::string()), std::string("subject_name"));
        QVERIFY(!FinanceModel::financeBalanceQuery(start, end, 0, {QStringLiteral("subject_name"), std::nullopt})
                     .contains("asc"));
    }

    // The "10" line always leads; the search keeps codes containing the text as typed and
    // names containing it in any case; money accounts and sub-subjects are indented.
    void balanceSearch_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("none") << "" << QStringList{"10", "1001", "1002", "100201", "1122", "6001"};
        QTest::newRow("blanks only") << "  " << QStringList{"10", "1001", "1002", "100201", "1122", "6001"};
        QTest::newRow("code 100") << "100" << QStringList{"10", "1001", "1002", "100201"};
        QTest::newRow("lower-case name") << "icbc" << QStringList{"10", "100201"};
        QTest::newRow("Chinese name") << "收入" << QStringList{"10", "6001"};
        QTest::newRow("nothing matches") << "zz" << QStringList{"10"};
    }
    void balanceSearch() {
        QFETCH(QString, search);
        QFETCH(QStringList, codes);
        const QList<Json> lines = balanceLines({balance("1001", "库存现金"), balance("1002", "银行存款"),
                                                balance("100201", "ICBC 基本户"), balance("1122", "应收账款"),
                                                balance("6001", "主营业务收入")},
                                               search);
        QStringList got;
        for (const Json &l : lines)
            got << text(l, "subject_code");
        QCOMPARE(got, codes);
    }
    void balanceLinesShape() {
        const QList<Json> empty = balanceLines({}, QString());
        QCOMPARE(empty.size(), 1);
        QCOMPARE(empty[0].dump(),
                 std::string(R"({"curr_total":0,"end_total":0,"init_total":0,"subject_code":"10","subject_name":"现金银行","year_total":0})"));
        const QList<Json> lines = balanceLines({balance("1001", "库存现金"), balance("100201", "基本户"),
                                                balance("1122", "应收账款"), balance("60011", "零售")},
                                               QString());
        QCOMPARE(text(lines[1], "subject_name"), QStringLiteral("      库存现金"));
        QCOMPARE(text(lines[2], "subject_name"), QStringLiteral("      基本户"));
        QCOMPARE(text(lines[3], "subject_name"), QStringLiteral("应收账款"));
        QCOMPARE(text(lines[4], "subject_name"), QStringLiteral("      零售"));
    }

    // The period of the clicked column; group lines and the code/name columns open nothing.
    void periodByColumn_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("period"); // "" for nothing opened
        QTest::newRow("opening, leap February") << "init_total" << "1001" << "none ~ 2024-02-29 23:59:59";
        QTest::newRow("year: today's year") << "year_total" << "1001" << "2026-01-01 00:00:00 ~ 2026-12-31 23:59:59";
        QTest::newRow("period") << "curr_total" << "1001" << "2024-03-01 00:00:00 ~ 2024-03-31 23:59:59";
        QTest::newRow("closing") << "end_total" << "1122" << "2024-03-01 00:00:00 ~ 2024-03-31 23:59:59";
        QTest::newRow("code column") << "subject_code" << "1001" << "";
        QTest::newRow("name column") << "subject_name" << "1001" << "";
        for (const char *group : {"10", "6002", "6003", "6402", "6403"})
            QTest::newRow(group) << "curr_total" << group << "";
    }
    void periodByColumn() {
        QFETCH(QString, column);
        QFETCH(QString, code);
        QFETCH(QString, period);
        const Json line{{"subject_code", code.toStdString()}, {"subject_name", "      库存现金"}, {column.toStdString(), 8.5}};
        const auto r = balanceLedger(line, column, QStringLiteral("本期发生额"), ruleAt(2024, 3, 1),
                                     ruleAt(2024, 3, 31, 23, 59, 59), 3, ruleAt(2026, 6, 1, 9));
        if (period.isEmpty()) {
            QVERIFY(!r);
            return;
        }
        QVERIFY(r);
        const auto shown = [](const std::optional<QDateTime> &t) {
            return t ? t->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("none");
        };
        QCOMPARE(shown(r->start) + " ~ " + shown(r->end), period);
        QCOMPARE(r->subject.subjectName, QStringLiteral("      库存现金（本期发生额）"));
        QCOMPARE(r->title, QStringLiteral("      库存现金明细账"));
        QCOMPARE(r->subject.total, std::optional<double>(8.5));
        QCOMPARE(r->shopId, std::optional<qint64>(3)); // the form's shop reaches the ledger
    }

    // What a double-click on a journal row does, by the ticked boxes.
    void cashDecision_data() {
        QTest::addColumn<QString>("flags"); // S shop, A account, D date, B detail
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("action");
        const QString bill = R"({"bill_id":9001,"bill_type_id":13,"receipt_total":5,"shop_id":2,"subject_code":"1001","subject_name":"库存现金","bill_date":"2026-12-15"})";
        const QString noBill = R"({"receipt_total":5,"pay_total":1,"shop_id":2,"subject_code":"1001","subject_name":"库存现金","bill_date":"2026-12-15"})";
        const QString zero = R"({"receipt_total":0,"shop_id":2,"subject_code":"1001","subject_name":"库存现金"})";
        QTest::newRow("detail with bill") << "SAB" << bill << "bill 9001/13";
        QTest::newRow("detail without bill") << "SAB" << noBill << "nothing";
        QTest::newRow("detail bill without type") << "B" << R"({"bill_id":7})" << "bill 7/0";
        QTest::newRow("account") << "SA" << noBill << "ledger 库存现金明细账 1001 4 shop 2 2026-12-01~2026-12-31";
        QTest::newRow("account without shop box") << "A" << noBill << "ledger 库存现金明细账 1001 4 shop - 2026-12-01~2026-12-31";
        QTest::newRow("account by date") << "SAD" << noBill << "ledger 库存现金明细账 1001 4 shop 2 2026-12-15~2026-12-15";
        QTest::newRow("account both zero") << "SA" << zero << "nothing";
        QTest::newRow("shop only") << "S" << noBill << "toast 请在顶部勾选账户后，再查看明细账";
        QTest::newRow("nothing ticked") << "" << zero << "toast 请在顶部勾选账户后，再查看明细账";
    }
    void cashDecision() {
        QFETCH(QString, flags);
        QFETCH(QString, row);
        QFETCH(QString, action);
        CashFlags f;
        f.shop = flags.contains('S');
        f.subject = flags.contains('A');
        f.date = flags.contains('D');
        f.detail = flags.contains('B');
        const CashRowAction a = cashRowAction(Json::parse(row.toStdString()), f, ruleAt(2026, 12, 1),
                                              ruleAt(2026, 12, 31, 23, 59, 59));
        QString got;
        switch (a.kind) {
        case CashRowAction::Kind::Nothing: got = "nothing"; break;
        case CashRowAction::Kind::Bill: got = QStringLiteral("bill %1/%2").arg(a.billId).arg(billTypeNumber(a.billTypeId)); break;
        case CashRowAction::Kind::Toast: got = "toast " + a.toast; break;
        case CashRowAction::Kind::Ledger:
            got = QStringLiteral("ledger %1 %2 %3 shop %4 %5~%6")
                      .arg(a.ledger.title, *a.ledger.subject.subjectCode, QString::number(*a.ledger.subject.total),
                           a.ledger.shopId ? QString::number(*a.ledger.shopId) : QStringLiteral("-"),
                           a.ledger.start->toString("yyyy-MM-dd"), a.ledger.end->toString("yyyy-MM-dd"));
            break;
        }
        QCOMPARE(got, action);
    }

    // Seven day pages from six days ago to today, across a month end.
    void dayEntries() {
        const QList<DayEntry> days = cashDayEntries(ruleAt(2024, 3, 2, 15, 30));
        QStringList titles;
        for (const DayEntry &d : days)
            titles << d.title;
        QCOMPARE(titles, (QStringList{"25号", "26号", "27号", "28号", "29号", "1号", "今日"}));
        QCOMPARE(days.first().start, ruleAt(2024, 2, 25));
        QCOMPARE(days.last().end, ruleAt(2024, 3, 2, 23, 59, 59));
        QCOMPARE(cashAccountLook("1002").colour, std::optional<quint32>(0xFF59B21Eu));
        QCOMPARE(cashAccountLook("1004").size, 28);
        QCOMPARE(cashAccountLook("2202").codePoint, 59294);
    }

    // Two pages of the form's trend (newest first) become one list oldest first; a reload
    // starts it again; points follow the list.
    void trendMerge() {
        QList<SaleTrendData> list;
        mergeTrendPage(list, {trend("2026-12-16", 3, 1), trend("2026-12-15", 2, 1)}, true);
        mergeTrendPage(list, {trend("2026-12-14", 1, 0), trend("2026-12-13", 4, 2)}, false);
        QCOMPARE(datesOf(list), (QStringList{"2026-12-13", "2026-12-14", "2026-12-15", "2026-12-16"}));
        QList<QPointF> sales, receipts;
        trendPoints(list, sales, receipts);
        QCOMPARE(sales, (QList<QPointF>{{0, 4}, {1, 1}, {2, 2}, {3, 3}}));
        QCOMPARE(receipts.last(), QPointF(3, 1));
        mergeTrendPage(list, {trend("2026-11", 9, 9)}, true);
        QCOMPARE(datesOf(list), QStringList{"2026-11"});
    }

    void trendPeriods_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("compact");
        QTest::newRow("day") << "day" << "2024-02-29" << "2024-02-29 00:00:00 ~ 2024-02-29 23:59:59" << "02-29" << "02-29";
        QTest::newRow("leap month") << "month" << "2024-02" << "2024-02-01 00:00:00 ~ 2024-02-29 23:59:59" << "2024-02"
                                    << "24-02";
        QTest::newRow("December") << "month" << "2025-12" << "2025-12-01 00:00:00 ~ 2025-12-31 23:59:59" << "2025-12"
                                  << "25-12";
        QTest::newRow("unreadable day") << "day" << "12月3日" << "" << "" << "";
        QTest::newRow("unreadable month") << "month" << "" << "" << "" << "";
    }
    void trendPeriods() {
        QFETCH(QString, type);
        QFETCH(QString, date);
        QFETCH(QString, period);
        QFETCH(QString, form);
        QFETCH(QString, compact);
        const auto p = trendPeriod(type, date);
        const QString got = p ? p->first.toString("yyyy-MM-dd HH:mm:ss") + " ~ " + p->second.toString("yyyy-MM-dd HH:mm:ss")
                              : QString();
        QCOMPARE(got, period);
        QCOMPARE(trendLabel(type, date, false), form);
        QCOMPARE(trendLabel(type, date, true), compact);
    }

    // The compact pages: running sums in exact decimals over the loaded rows, points with the
    // oldest at the left; a load asked while one runs waits, a tab change replaces it and the
    // older answer is dropped.
    void trendPager() {
        TrendPager p;
        const auto first = p.begin(QStringLiteral("day"), true);
        QVERIFY(first);
        QVERIFY(!p.begin(QStringLiteral("day"), false)); // scrolled while loading
        QList<SaleTrendData> page;
        for (int i = 0; i < 30; ++i)
            page << trend(qPrintable(QStringLiteral("2026-12-%1").arg(30 - i)), 0.1, 0.2);
        QVERIFY(p.take(*first, page));
        QCOMPARE(p.page, 2);
        QVERIFY(!p.finished);
        QCOMPARE(p.salesSum, Decimal::parse(u"3"));
        QCOMPARE(p.receiptsSum, Decimal::parse(u"6"));
        QCOMPARE(p.salesPoints.size(), 30);
        QCOMPARE(p.salesPoints.first(), QPointF(0, 0.1));
        const auto more = p.begin(QStringLiteral("day"), false);
        QVERIFY(more);
        const auto month = p.begin(QStringLiteral("month"), true); // tab change during the load
        QVERIFY(month);
        QVERIFY(!p.take(*more, page)); // the day answer arrives late and is dropped
        QVERIFY(p.list.isEmpty());
        QCOMPARE(p.pageSize, 12);
        QVERIFY(p.take(*month, {trend("2026-12", 5, 4), trend("2026-11", 1, 1)}));
        QVERIFY(p.finished);
        QCOMPARE(p.dateType, QStringLiteral("month"));
        QCOMPARE(p.salesPoints, (QList<QPointF>{{0, 1}, {1, 5}}));
        QVERIFY(!p.begin(QStringLiteral("month"), false)); // finished
    }
};

QTEST_GUILESS_MAIN(TstFinanceRules)

#include "tst_finance_rules.moc"

} // namespace tst_finance_rules
