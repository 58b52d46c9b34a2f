// labels: gui integration
// The income statement and balance view against the stand-in: the first request, the grids
// with their sub-subjects indented once, the headline with and without the cost right, the
// printout, what a row opens and a failure's message that stays.
#include "widget_test_main.h"
#include "forms/report/finance/account_balance_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/finance/finance_form.h"
#include "util/time_utils.h"
#include "model/report/finance_model.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "util/toast.h"
#include "scripted_dialogs.h"
#include "standin_finance_routes.h"
#include "standin_fixture.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QScopeGuard>
#include <QtTest>

namespace tst_finance_form {

using Json = nlohmann::ordered_json;

namespace {
QStringList shownNames(FormGridController *ctrl) {
    QStringList out;
    for (const auto &row : ctrl->rows())
        out << row->value(QStringLiteral("subject_name")).toString();
    return out;
}
QString financeQueryOf(const standin::Request &r) {
    QStringList parts;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            parts << k + QLatin1Char('=') + v;
    return parts.join(QLatin1Char('&'));
}
} // namespace

class TstFinanceForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    void waitLoaded(FinanceForm &form) {
        QTRY_VERIFY_WITH_TIMEOUT(!form.leftController()->rows().empty() && !form.rightController()->isLoading() &&
                                     !form.leftController()->isLoading(),
                                 5000);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStaffRoutes(server());
        standin::installFinanceRoutes(server());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.viewCostPrice = true;
        Firm::signIn(record);
        firmFormat().decimalTotal = 2;
        m_standin->signIn();
        server().clearRequests();
        server().clearFaults();
        m_dialogs->toasts.clear();
    }

    // Opened on all time and all shops: no dates, no shop; sub-subjects shown with six blanks
    // once, also after the grids reload; the headline is the profit.
    void opensOnAllTime() {
        FinanceForm form(QStringLiteral("利润表"), m_frame->app.get());
        form.resize(1100, 600);
        form.show();
        waitLoaded(form);
        const auto sent = server().requestsTo(QStringLiteral("report/finance/total"));
        QVERIFY(sent.size() >= 2);
        QCOMPARE(financeQueryOf(sent[0]), QStringLiteral("type=profit&page=1&page_size=40"));
        QCOMPARE(form.moduleId(), 508);
        QStringList names = shownNames(form.leftController());
        QCOMPARE(names.mid(0, 3), (QStringList{"主营业务收入", "其他业务收入", "      收入明细1"}));
        testenv::wait(form.setPeriod(std::nullopt, std::nullopt));
        waitLoaded(form);
        QCOMPARE(shownNames(form.leftController()), names);
        // The first 40 shops follow "全部机构".
        QTRY_COMPARE(form.shopNames().size(), 1 + qMin(40, int(server().store().collection("shop").rows.size())));
        QCOMPARE(form.shopNames().first(), QStringLiteral("全部机构"));

        // The printout: sections, rows, sums and the profit, in the Part's order.
        const QList<Json> rows = form.printRows();
        QCOMPARE(rows.size(), qsizetype(form.leftController()->rows().size() + form.rightController()->rows().size() + 7));
        QCOMPARE(rows.first().value("subject_name", std::string()), std::string("收入"));
        QCOMPARE(rows.last().value("subject_name", std::string()), std::string("利润"));
        QCOMPARE(rows.last().value("total", -1.0), form.financeModel()->profit);
        QVERIFY(rows.first().contains("xq"));

        // A row of total 0 opens nothing; another asks the ledger of its trimmed subject.
        QVERIFY(!form.openLedger(Json{{"subject_code", "      600101"}, {"subject_name", "      收入明细1"}, {"total", 0}}));
        const auto ledger = form.openLedger(Json{{"subject_code", "      600101"}, {"subject_name", "      收入明细1"}, {"total", 1.01}});
        QVERIFY(ledger);
        QCOMPARE(ledger->title, QStringLiteral("收入明细1明细账"));
        QCOMPARE(ledger->shopId, std::optional<qint64>(0));
    }

    // The headline is money as the firm writes it: cut half away from zero on the decimal value,
    // the firm's zero padding and grouping, the symbol where the firm puts it; masked without
    // the cost right.
    void headlineMoney_data() {
        QTest::addColumn<double>("income");
        QTest::addColumn<bool>("padding");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tie up") << 1.005 << true << 0 << true << QStringLiteral("利润：¥1.01");
        QTest::newRow("symbol behind") << 1.005 << true << 1 << true << QStringLiteral("利润：1.01¥");
        QTest::newRow("grouped") << 12345.6 << true << 0 << true << QStringLiteral("利润：¥12,345.60");
        QTest::newRow("no padding") << 1.005 << false << 0 << true << QStringLiteral("利润：¥1.01");
        QTest::newRow("no padding, whole") << 2.0 << false << 0 << true << QStringLiteral("利润：¥2");
        QTest::newRow("negative tie") << -2.675 << true << 0 << true << QStringLiteral("利润：¥-2.68");
        QTest::newRow("no right") << 1.005 << true << 0 << false << QStringLiteral("利润：***");
    }
    void headlineMoney() {
        QFETCH(double, income);
        QFETCH(bool, padding);
        QFETCH(int, position);
        QFETCH(bool, right);
        QFETCH(QString, expected);
        QList<Json> &store = server().store().collection(QStringLiteral("finance_total")).rows;
        const QList<Json> kept = store;
        const auto restore = qScopeGuard([&store, kept] {
            store = kept;
            firmFormat().currency.clear();
            firmFormat().currencyPosition = 0;
            firmFormat().currencyStyle = 0;
            firmFormat().zeroPadding = false;
            Currency::init();
        });
        store = {Json{{"shop_id", 0}, {"subject_code", "6001"}, {"subject_name", "主营业务收入"}, {"total", income}}};
        firmFormat().currency = QStringLiteral("¥");
        firmFormat().currencyPosition = position;
        firmFormat().currencyStyle = 1; // grouped
        firmFormat().zeroPadding = padding;
        Currency::init();
        Firm::data.viewCostPrice = right;
        FinanceForm form(QStringLiteral("利润表"), m_frame->app.get());
        form.show();
        waitLoaded(form);
        auto *headline = form.findChild<QLabel *>(QStringLiteral("headline"));
        QVERIFY(headline);
        QTRY_COMPARE(headline->text(), expected);
    }

    // The ledger's "金额" cells: signed, cut on the decimal value (2.675 is 2.68 either way).
    void ledgerAmounts() {
        QList<Json> &store = server().store().collection(QStringLiteral("finance_detail")).rows;
        const QList<Json> kept = store;
        const auto restore = qScopeGuard([&store, kept] { store = kept; });
        QList<Json> rows = {kept.first(), kept.first()};
        rows[0]["total"] = 2.675;
        rows[1]["id"] = 2;
        rows[1]["total"] = -2.675;
        store = rows;
        financerules::LedgerRequest request;
        request.subject.subjectCode = QString::fromStdString(kept.first()["subject_code"].get<std::string>());
        request.subject.subjectName = QStringLiteral("银行存款");
        request.title = QStringLiteral("银行存款明细账");
        FinanceDetailForm form(request, m_frame->app.get());
        form.resize(1000, 500);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(form.gridController()->rows().size(), size_t(2), 5000);
        LatticeColumnPtr amount;
        for (const LatticeColumnPtr &c : form.gridController()->columns())
            if (c->field == QLatin1String("total"))
                amount = c;
        QVERIFY(amount && amount->renderer);
        QStringList shown;
        for (const LatticeRowPtr &row : form.gridController()->rows()) {
            std::unique_ptr<QWidget> drawn(amount->renderer({amount.get(), 0, row.get(), row->cell(amount->field)}));
            auto *label = qobject_cast<QLabel *>(drawn.get());
            QVERIFY(label);
            shown << label->text();
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("+2.68"), QStringLiteral("-2.68")}));
    }

    // Any other title is the balance view; without the cost right the headline is masked.
    void balanceViewMasked() {
        Firm::data.viewCostPrice = false;
        FinanceForm form(QStringLiteral("资产负债表"), m_frame->app.get());
        form.show();
        waitLoaded(form);
        QCOMPARE(form.moduleId(), 509);
        QCOMPARE(form.headlineText(), QStringLiteral("所有者权益：***"));
        QVERIFY(shownNames(form.leftController()).contains(QStringLiteral("银行存款")));
        QCOMPARE(form.printRows().first().value("subject_name", std::string()), std::string("资产"));
    }

    // A failed load keeps the figures of the last success and its message stays: only the
    // loading notice closes.
    void failureKeepsItsToast() {
        FinanceForm form(QStringLiteral("利润表"), m_frame->app.get());
        form.show();
        waitLoaded(form);
        const double profit = form.financeModel()->profit;
        const int dismissed = m_dialogs->dismissals;
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("report/finance/total");
        f.message = QStringLiteral("汇总失败");
        server().addFault(f);
        testenv::wait(form.setPeriod(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59))));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("汇总失败")));
        QCOMPARE(m_dialogs->dismissals, dismissed);
        QCOMPARE(form.financeModel()->profit, profit);
        QVERIFY(!form.leftController()->rows().empty());
    }

    // Opened on 15 March: the month, all shops as "shop_id" 0, the "10" line first; a group
    // line opens nothing and an amount opens the ledger for the form's shop.
    void balancesOfTheMonth() {
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 3, 15), QTime(14, 20)); };
        AccountBalanceForm form(m_frame->app.get());
        form.resize(1000, 500);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!form.gridController()->rows().empty() && !form.gridController()->isLoading(), 5000);
        const auto sent = server().requestsTo(QStringLiteral("report/finance/account"));
        QVERIFY(!sent.isEmpty());
        QCOMPARE(financeQueryOf(sent[0]),
                 QStringLiteral("start_time=2026-03-01 00:00:00.000&end_time=2026-03-31 23:59:59.000&shop_id=0"));
        QStringList codes;
        for (const auto &row : form.gridController()->rows())
            codes << row->value(QStringLiteral("subject_code")).toString();
        QCOMPARE(codes, (QStringList{"10", "1001", "1002", "100201", "1122", "6002", "6001"}));
        testenv::wait(form.setSearch(QStringLiteral("icbc")));
        QTRY_COMPARE(form.gridController()->rows().size(), size_t(2));
        QTRY_COMPARE(form.shopNames().size(), 1 + qMin(40, int(server().store().collection("shop").rows.size())));
        testenv::wait(form.setShopIndex(1));
        const auto line = gridRowMap(*form.gridController()->rows().back());
        const auto ledger = form.openLedger(line, QStringLiteral("init_total"));
        QVERIFY(ledger);
        QCOMPARE(ledger->end, std::optional<QDateTime>(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59))));
        QVERIFY(ledger->shopId && *ledger->shopId != 0);
        QCOMPARE(ledger->subject.subjectName, QStringLiteral("      ICBC 基本户（期初余额）"));
        QVERIFY(!form.openLedger(Json{{"subject_code", "6002"}, {"curr_total", 1}}, QStringLiteral("curr_total")));
        TimeUtils::clock = nullptr;
    }
};

ERP_WIDGET_TEST_MAIN(TstFinanceForm)

#include "tst_finance_form.moc"

} // namespace tst_finance_form
