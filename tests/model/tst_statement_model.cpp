// labels: integration
// The statement of one partner against the stand-in: the queries as the service reads them,
// group titles, paging and its guards, the desktop rows with goods lines, the spreadsheet
// rows, the export's right and what an export or a failed load leaves in the model.
#include "model/base_field.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/report/statement_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_statement_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/toast.h"

#include <QtTest>

namespace tst_statement_model {

using Json = nlohmann::ordered_json;
} // namespace tst_statement_model
Q_DECLARE_METATYPE(std::function<void(StatementModel &)>)
namespace tst_statement_model {

namespace {
using ModelSetup = std::function<void(StatementModel &)>;
constexpr qint64 kTp = 501;

QString stmtSentQuery(const standin::Request &r) {
    QStringList parts;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            parts << k + QLatin1Char('=') + v;
    return parts.join(QLatin1Char('&'));
}
QDateTime stmtAt(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}
QStringList cellTexts(const QVariantList &row) {
    QStringList out;
    for (const QVariant &v : row)
        out << (v.isValid() ? v.toString() : QStringLiteral("∅"));
    return out;
}
} // namespace

class TstStatementModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &bills() { return server().store().collection(QStringLiteral("statement_bills")).rows; }
    QList<standin::Request> sent() { return server().requestsTo(QStringLiteral("report/statement/detail")); }
    // n sales bills of kTp, one a day from 1 March.
    void seedSales(int n, int lines = 0) {
        bills().clear();
        for (int i = 0; i < n; ++i)
            bills() << standin::statementBill(1000 + i, kTp, 1, QDate(2026, 3, 1).addDays(i).toString(Qt::ISODate),
                                              100 + i, 40, lines);
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStatementRoutes(server());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        StatementModel::excelWriter = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.ownerId = 7;
        record.firmName = QStringLiteral("好运商行");
        Firm::signIn(record);
        BillConfigData sale;
        sale.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(1, sale);
        BillConfigData receipt;
        receipt.typeName = QStringLiteral("收款单");
        Firm::billConfigList.insert(14, receipt);
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 0;
        firmFormat().currency = QStringLiteral("¥");
        BaseField::codeBeforeName = true;
        m_standin->signIn(QStringLiteral("13800000001"));
        seedSales(3);
        server().clearRequests();
        server().clearFaults();
        m_dialogs->toasts.clear();
        m_dialogs->dismissals = 0;
        StatementModel::excelWriter = nullptr;
    }

    // ---- queries ----
    void queries_data() {
        QTest::addColumn<ModelSetup>("setup");
        QTest::addColumn<QString>("query");
        QTest::newRow("all time, plain sort") << ModelSetup([](StatementModel &) {})
                                              << "page=1&page_size=20&start_date=&end_date=&tp_id=501&desc=date&"
                                                 "group_key=none";
        QTest::newRow("flags, range, search, ascending")
            << ModelSetup([](StatementModel &m) {
                   m.showGoods = m.showSpec = m.simpleMode = true;
                   m.startDate = stmtAt(2026, 3, 1);
                   m.endDate = stmtAt(2026, 3, 31, 23, 59, 59);
                   m.searchText = QStringLiteral("XS");
                   QCoro::waitFor(m.setSortType(1));
                   QCoro::waitFor(m.setSortType(1));
               })
            << "page=1&page_size=20&has_goods=true&has_spec=true&simple_mode=true&start_date=2026-03-01 "
               "00:00:00.000&end_date=2026-03-31 23:59:59.000&tp_id=501&q=XS&asc=total&group_key=none";
        QTest::newRow("grouping sorts by date") << ModelSetup([](StatementModel &m) { QCoro::waitFor(m.setSortType(5)); })
                                                << "page=1&page_size=20&start_date=&end_date=&tp_id=501&desc=date&"
                                                   "group_key=month";
    }
    // The service takes every query; only true flags are sent, all time is two bare dates.
    void queries() {
        QFETCH(ModelSetup, setup);
        QFETCH(QString, query);
        StatementModel model(kTp, QStringLiteral("张三"));
        setup(model);
        QVERIFY(testenv::wait(model.loadList(true)));
        QCOMPARE(sent().size(), 1);
        QCOMPARE(stmtSentQuery(sent().first()), query);
    }

    void sortChoice() {
        StatementModel model(kTp, QString());
        QCOMPARE(model.sortList.size(), 8);
        testenv::wait(model.setSortType(0));
        QVERIFY(model.sortAsc);
        testenv::wait(model.setSortType(0));
        QVERIFY(!model.sortAsc);
        testenv::wait(model.setSortType(7));
        QVERIFY(!model.sortAsc);
        QVERIFY(model.groupMode);
        QCOMPARE(model.sortKey, QStringLiteral("year"));
        QCOMPARE(model.timeScopeStr(), QStringLiteral("全部时间"));
    }

    void groupTitles_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("title");
        QTest::newRow("day") << "day" << "2026-03-05" << "5" << "2026-035日";
        QTest::newRow("week") << "week" << "2026-03-05" << "10" << "2026第10周";
        QTest::newRow("month") << "month" << "2026-03-05" << "3" << "20263月";
        QTest::newRow("quarter") << "quarter" << "2026-03-05" << "1" << "2026第1季";
        QTest::newRow("year") << "year" << "2026-03-05" << "2026" << "2026年";
        QTest::newRow("unparsable date") << "month" << "03/2026x" << "3" << "3月";
        QTest::newRow("empty date") << "week" << "" << "9" << "9周";
        QTest::newRow("plain sort") << "total" << "2026-03-05" << "x" << "";
    }
    void groupTitles() {
        QFETCH(QString, key);
        QFETCH(QString, date);
        QFETCH(QString, group);
        QFETCH(QString, title);
        StatementDetailDataBillList row;
        row.date = date;
        row.groupKey = group;
        QCOMPARE(StatementModel::groupTitle(key, row), title);
    }

    // ---- paging ----
    // Pages by 20 until a short page; afterwards only a refresh asks again. A load while one
    // runs is ignored.
    void pagingAndGuards() {
        seedSales(25);
        StatementModel model(kTp, QString());
        auto first = model.loadList(true);
        QVERIFY(model.loading);
        QVERIFY(!testenv::wait(model.loadList()));
        QVERIFY(testenv::wait(std::move(first)));
        QCOMPARE(model.billRows.size(), 20);
        QVERIFY(!model.noMore);
        QVERIFY(testenv::wait(model.loadList()));
        QCOMPARE(model.billRows.size(), 25);
        QVERIFY(model.noMore);
        QCOMPARE(model.pageNo, 3);
        QVERIFY(!testenv::wait(model.loadList()));
        QCOMPARE(sent().size(), 2);
        // Figures of the last answer: 25 × 40 received, 100 + … + 124 sold.
        QCOMPARE(model.currTotal, 2800.0);
        QCOMPARE(model.currMoney, 1000.0);
        QCOMPARE(model.periodDebt(), 1800.0);
        QCOMPARE(model.writeMoney, 0.0);
        QVERIFY(testenv::wait(model.loadList(true)));
        QCOMPARE(model.billRows.size(), 20);
    }

    // The paged load's rows carry their group titles and the figures are read exactly.
    void groupedLoad() {
        bills() = {standin::statementBill(1, kTp, 1, QStringLiteral("2026-02-10"), 0.1, 0),
                   standin::statementBill(2, kTp, 1, QStringLiteral("2026-03-10"), 0.2, 0, 0, 0.1)};
        StatementModel model(kTp, QString());
        testenv::wait(model.setSortType(5));
        QVERIFY(testenv::wait(model.loadList(true)));
        QCOMPARE(model.billRows.size(), 2);
        QCOMPARE(model.billRows[0].groupKey, QStringLiteral("20263月"));
        QCOMPARE(model.billRows[1].groupKey, QStringLiteral("20262月"));
        QCOMPARE(model.currTotal, 0.30000000000000004); // the service's own sum
        QCOMPARE(model.writeMoney, 0.1);
        QCOMPARE(model.currDebt, 0.2); // 0.3 − 0.1 rounded to the money digits
    }

    // A failed load keeps its message and everything the model had; the next load runs.
    void failureKeepsMessage() {
        StatementModel model(kTp, QString());
        QVERIFY(testenv::wait(model.loadList(true)));
        const auto rows = model.billRows.size();
        const double total = model.currTotal;
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("report/statement/detail");
        f.message = QStringLiteral("对账单查询失败");
        server().addFault(f);
        m_dialogs->toasts.clear();
        m_dialogs->dismissals = 0;
        QVERIFY(!testenv::wait(model.loadList(true, {.containDetail = true})));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("对账单查询失败"));
        QCOMPARE(m_dialogs->dismissals, 0);
        QVERIFY(!model.loading);
        QCOMPARE(model.currTotal, total);
        QCOMPARE(model.billRows.size(), 0); // a refresh empties before it asks
        QVERIFY(testenv::wait(model.loadList(true)));
        QCOMPARE(model.billRows.size(), rows);
        QVERIFY(m_dialogs->dismissals > 0);
    }

    // ---- desktop rows ----
    void desktopGoodsRows_data() {
        QTest::addColumn<bool>("codeFirst");
        QTest::addColumn<bool>("simple");
        QTest::newRow("code first") << true << false;
        QTest::newRow("name first, simple mode") << false << true;
    }
    // Goods lines follow their bill in the configured order; order bills and simple mode give
    // them no debt; exactly 99 lines get the note, 120 none.
    void desktopGoodsRows() {
        QFETCH(bool, codeFirst);
        QFETCH(bool, simple);
        BaseField::codeBeforeName = codeFirst;
        bills() = {standin::statementBill(1, kTp, 1, QStringLiteral("2026-03-03"), 990, 99, 99),
                   standin::statementBill(2, kTp, 3, QStringLiteral("2026-03-02"), 20, 0, 2),
                   standin::statementBill(3, kTp, 1, QStringLiteral("2026-03-01"), 120, 0, 120)};
        StatementModel model(kTp, QString());
        model.showGoods = true;
        model.showSpec = true;
        model.simpleMode = simple;
        const auto rows = testenv::wait(model.loadDesktopList(std::nullopt, std::nullopt, 1, 40, QString()));
        QCOMPARE(rows.size(), 1 + 99 + 1 + 1 + 2 + 1 + 120);
        QCOMPARE(rows[0].id, std::optional<qint64>(1));
        QCOMPARE(rows[0].date, QStringLiteral("2026-03-03"));
        const auto &line = rows[1];
        QVERIFY(!line.id);
        QVERIFY(line.typeId == BillType::Purchase);
        QCOMPARE(line.code, codeFirst ? QStringLiteral("HH1") : QStringLiteral("货品1"));
        QCOMPARE(line.date, codeFirst ? QStringLiteral("货品1") : QStringLiteral("HH1"));
        QCOMPARE(line.accountTime, QStringLiteral("红/L"));
        QCOMPARE(line.finalTotal, 10.0);
        QCOMPARE(line.cashMoney, 1.0);
        QCOMPARE(line.debtMoney, std::optional<double>(simple ? 0.0 : 9.0));
        const auto &note = rows[100];
        QVERIFY(!note.id);
        QCOMPARE(note.date, QStringLiteral("已省略超过100行的数据...."));
        QCOMPARE(rows[101].id, std::optional<qint64>(2));
        QCOMPARE(rows[102].debtMoney, std::optional<double>(0.0)); // order bill
        QCOMPARE(rows[104].id, std::optional<qint64>(3));
        QCOMPARE(rows.last().code, codeFirst ? QStringLiteral("HH120") : QStringLiteral("货品120"));
        // The desktop loader resets the grouping and leaves the paged rows alone.
        QVERIFY(!model.groupMode);
        QCOMPARE(model.billRows.size(), 0);
        const QString query = stmtSentQuery(sent().first());
        QVERIFY(query.startsWith(QStringLiteral("page=1&page_size=40&group_key=none&has_goods=true&has_spec=true")));
        QCOMPARE(query.contains(QStringLiteral("simple_mode=true")), simple);
    }

    void desktopSort() {
        StatementModel model(kTp, QString());
        testenv::wait(model.setSortType(4));
        const auto rows = testenv::wait(model.loadDesktopList(true, QStringLiteral("final_total"), 2, 40, QStringLiteral("XS")));
        QCOMPARE(stmtSentQuery(sent().first()),
                 QStringLiteral("page=2&page_size=40&group_key=none&asc=final_total&start_date=&end_date=&tp_id=501&q=XS"));
        QCOMPARE(model.sortKey, QStringLiteral("final_total"));
        QVERIFY(model.sortAsc);
        QVERIFY(!model.groupMode);
        QVERIFY(rows.isEmpty()); // page 2 of 3 bills
    }

    // ---- spreadsheet ----
    // A group row once per title between blank rows; "核销" only in simple mode; money-bill
    // lines put their amount under the money column.
    void spreadsheetRows() {
        StatementModel model(kTp, QStringLiteral("张三"));
        model.moneyTitle = QStringLiteral("收款");
        model.totalTitle = QStringLiteral("销售");
        model.showGoods = true;
        model.simpleMode = true;
        StatementSnapshot s;
        s.figures.prevDebt = 10;
        s.figures.currTotal = 300;
        s.figures.currMoney = 120.5;
        s.figures.currDebt = 189.5;
        StatementDetailDataBillList a;
        a.id = 1;
        a.typeId = BillType::Purchase;
        a.code = QStringLiteral("XS1");
        a.date = QStringLiteral("2026-03-02");
        a.accountTime = QStringLiteral("2026-03-02 10:30:00");
        a.finalTotal = 200;
        a.cashMoney = 50;
        a.writeMoney = 20;
        a.debtMoney = 130;
        a.groupKey = QStringLiteral("20263月");
        a.sumFinalTotal = 300;
        a.sumCashMoney = 120.5;
        StatementDetailDataBillListDetail l;
        l.code = QStringLiteral("HH1");
        l.name = QStringLiteral("衬衫");
        l.specName = QStringLiteral("红");
        l.unitName = QStringLiteral("件");
        l.qty = 2;
        l.price = 100;
        l.total = 200;
        a.detail = {l};
        StatementDetailDataBillList b = a;
        b.id = 2;
        b.typeId = BillType::Receipt;
        b.code = QStringLiteral("SK1");
        b.date = QStringLiteral("2026-03-09");
        StatementDetailDataBillListDetail m;
        m.code = QStringLiteral("1001");
        m.name = QStringLiteral("现金");
        m.total = 70.5;
        b.detail = {m};
        s.rows = {a, b};
        const auto rows = model._buildRowList(s);
        QCOMPARE(rows.size(), 13);
        QCOMPARE(cellTexts(rows[0]), (QStringList{"张三", "2026-03-02 ~ 2026-03-09 对账单"}));
        QCOMPARE(cellTexts(rows[2]), (QStringList{"上期欠款", "本期 销售", "本期 收款", "本期欠款", "期末欠款"}));
        QCOMPARE(cellTexts(rows[3]), (QStringList{"¥10", "¥300", "¥120.5", "¥179.5", "¥189.5"}));
        QCOMPARE(cellTexts(rows[5]), (QStringList{"日期", "项目", "编号", "下单时间", "数量", "均价", "金额", "收款",
                                                  "核销", "欠款", "摘要", "备注"}));
        QCOMPARE(cellTexts(rows[6]), QStringList{""});
        QCOMPARE(cellTexts(rows[7]), (QStringList{"20263月", "∅", "∅", "∅", "∅", "∅", "300", "120.5", "∅", "179.5"}));
        QCOMPARE(cellTexts(rows[8]), QStringList{""});
        QCOMPARE(rows[9].mid(0, 3), (QVariantList{"2026-03-02", "销售单", "XS1"}));
        QCOMPARE(rows[9][8], QVariant(20.0));
        QCOMPARE(cellTexts(rows[10]), (QStringList{"", "HH1", "衬衫", "红", "2件", "100", "200"}));
        QCOMPARE(rows[11][1], QVariant(QStringLiteral("收款单")));
        QCOMPARE(cellTexts(rows[12]), (QStringList{"", "1001", "现金", "∅", "∅", "∅", "∅", "70.5"}));
        // The model's own range is not touched.
        QVERIFY(!model.startDate && !model.endDate);
    }

    // Without the right nothing is asked; with it the whole statement goes into a list of its
    // own and the model stays as the user set it.
    void exportLeavesModel() {
        seedSales(25);
        StatementModel model(kTp, QStringLiteral("张三"));
        QVERIFY(testenv::wait(model.loadList(true)));
        QString writtenName;
        QList<ExcelModel::Row> written;
        StatementModel::excelWriter = [&](QString name, QList<ExcelModel::Row> rows) -> QCoro::Task<ExcelWriteResult> {
            writtenName = name;
            written = rows;
            co_return ExcelWriteResult::written;
        };
        model.newUuid = [] { return QStringLiteral("U-1"); };
        Firm::data.excelExport = false;
        server().clearRequests();
        QCOMPARE(testenv::wait(model.exportExcel()), std::nullopt);
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("你没有excel导出权限"));
        QCOMPARE(sent().size(), 0);
        Firm::data.excelExport = true;
        QCOMPARE(testenv::wait(model.exportExcel()), std::optional(ExcelWriteResult::written));
        QCOMPARE(sent().size(), 1);
        QVERIFY(stmtSentQuery(sent().first()).startsWith(QStringLiteral("page=1&page_size=9999&")));
        QCOMPARE(writtenName, QStringLiteral("张三 对账单 U-1"));
        QCOMPARE(written.size(), 6 + 25);
        QCOMPARE(written[0][1], QVariant(QStringLiteral("2026-03-01 ~ 2026-03-25 对账单")));
        QCOMPARE(model.defaultPageSize, 20);
        QCOMPARE(model.billRows.size(), 20);
        QCOMPARE(model.pageNo, 2);
        QVERIFY(!model.noMore);
        QVERIFY(!model.startDate && !model.endDate);
        // An empty statement is titled all time.
        bills().clear();
        QVERIFY(testenv::wait(model.exportExcel()));
        QCOMPARE(written[0][1], QVariant(QStringLiteral("全部时间 对账单")));
    }

    void shareTexts() {
        StatementModel model(kTp, QStringLiteral("张三"));
        QVERIFY(model.miniProgramPath().startsWith(QStringLiteral("pages/home/index?firmId=1001&server=")));
        QVERIFY(model.miniProgramPath().endsWith(QStringLiteral("&ownerId=7&statementId=501")));
        QCOMPARE(model.miniProgramTitle(), QStringLiteral("好运商行向你分享对账单"));
        QCOMPARE(model.webMallText(), QStringLiteral("张三\n\n对账单"));
        QVERIFY(model.webMallLink().contains(QStringLiteral("?data=")));
        // Without a chooser nothing is shared; a chooser that picks nothing shares nothing.
        int asked = 0;
        QString askedTitle;
        StatementModel::shareChooser = [&](QString title) -> QCoro::Task<std::optional<StatementModel::ShareWay>> {
            ++asked;
            askedTitle = title;
            co_return std::nullopt;
        };
        testenv::wait(model.shareToMall());
        QCOMPARE(asked, 1);
        QCOMPARE(askedTitle, QStringLiteral("分享对账单"));
        StatementModel::shareChooser = nullptr;
    }
};

QTEST_GUILESS_MAIN(TstStatementModel)

#include "tst_statement_model.moc"

} // namespace tst_statement_model
