// labels: gui integration
// Overdue receivables against the stand-in: the term box of both layouts and what it sends,
// the term column, the sums, the bills tab and its sum over every loaded bill, the bills'
// step-through list and the compact footer.
#include "widget_test_main.h"
#include "pages/bill/page/bill_info_page.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/statement/expire_statement_detail_form.h"
#include "forms/report/statement/expire_statement_list_form.h"
#include "model/config/firm.h"
#include "model/report/statement_list_model.h"
#include "network/dio_utils.h"
#include "pages/report/statement/expire_statement_detail_page.h"
#include "pages/report/statement/expire_statement_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_statement_list_routes.h"
#include "forms/bill/goods_bill_form.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"
#include "widgets/widget_fixture.h"

#include <QScrollBar>
#include <QtTest>

namespace tst_expire_statement_screens {

using Json = nlohmann::ordered_json;

namespace {
LatticeColumnPtr expColumn(FormGridController *c, const QString &field) {
    for (const auto &col : c->columns())
        if (col->field == field)
            return col;
    return nullptr;
}
// What a cell shows: the column's formatter where it has one.
QString expShown(const LatticeRowPtr &row, const LatticeColumnPtr &col) {
    if (const LatticeCell *cell = row->cell(col->field); cell && col->formatter)
        return col->formatter(*cell).toString();
    return row->value(col->field).toString();
}
} // namespace

class TstExpireStatementScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    FormTabController m_tabs;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> asked(const char *path) { return server().requestsTo(QString::fromLatin1(path)); }

    std::unique_ptr<ExpireStatementListForm> shownList() {
        auto form = std::make_unique<ExpireStatementListForm>();
        form->resize(1300, 600);
        form->show();
        [&] {
            QTRY_COMPARE(form->gridController()->rows().size(), size_t(3));
            QTRY_VERIFY(!form->sums().empty());
        }();
        return form;
    }
    StatementExpireData customerOne() {
        StatementExpireData c;
        c.id = 1;
        c.name = QStringLiteral("张三");
        c.debt = 5000;
        c.settleDays = 30;
        return c;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStatementListRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        Routes::routesList = FormRouteList::pageRoutes();
        FormRoutes::installTabController(&m_tabs);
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
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        Firm::moduleList.clear();
        const auto add = [](qint64 id, const char *name, const char *forms, Json args = Json()) {
            ModuleData m;
            m.id = id;
            m.name = QString::fromUtf8(name);
            m.formNames = QString::fromUtf8(forms);
            if (!args.is_null())
                m.formArguments = args;
            m.power = true;
            Firm::moduleList.insert(id, m);
        };
        add(320, "超期应收款", "ExpireStatementListForm,ExpireStatementDetailForm");
        add(301, "销售单", "GoodsBillForm", Json{{"typeId", 4}});
        Firm::billConfigList.clear();
        for (auto [id, name] : {std::pair{4, "销售单"}, {14, "收款单"}}) {
            BillConfigData c;
            c.typeId = BillType{id};
            c.typeName = QString::fromUtf8(name);
            Firm::billConfigList.insert(id, c);
        }
        firmFormat().decimalTotal = 2;
        firmFormat().currency = QStringLiteral("¥");
        SpUtil::remove(ExpireStatementDetailForm::kLayoutKey);
        server().clearRequests();
        m_dialogs->toasts.clear();
        m_dialogs->inputRequests.clear();
        m_dialogs->inputAnswers.clear();
    }
    void cleanup() {
        for (auto *r : DialogRoute::stack())
            r->pop();
        for (qsizetype n = FormRoutes::windows().size(); n > 0; --n)
            FormRoutes::instance().back();
        while (m_tabs.count())
            m_tabs.removeAt(0);
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    // Without a term nothing sends "expire_days" and each customer shows its own; a chosen
    // term goes with the page and the sums and shows on every row; unticking drops it.
    void desktopTerm() {
        auto form = shownList();
        QVERIFY(!form->termBox()->value());
        QCOMPARE(form->termLabel(), QStringLiteral("指定超期结算期限  天"));
        QVERIFY(!asked("report/statement/expire_list").first().queryValue(QStringLiteral("expire_days")));
        QVERIFY(!asked("report/statement/expire_list/sum").first().queryValue(QStringLiteral("expire_days")));
        FormGridController *c = form->gridController();
        const auto settle = expColumn(c, QStringLiteral("settle_days"));
        QCOMPARE(expShown(c->rows()[0], settle), QStringLiteral("30天"));
        QCOMPARE(expShown(c->rows()[1], settle), QString());
        QCOMPARE(expShown(c->rows()[2], settle), QString());

        m_dialogs->inputAnswers = {QStringLiteral("45")};
        testenv::wait(form->setTermTicked(true));
        QCOMPARE(m_dialogs->inputRequests.last().maxLength, 6);
        QCOMPARE(form->term(), std::optional<qint64>(45));
        QVERIFY(form->termBox()->value());
        QCOMPARE(form->termLabel(), QStringLiteral("指定超期结算期限 45 天"));
        QTRY_COMPARE(asked("report/statement/expire_list/sum").size(), 2);
        QCOMPARE(asked("report/statement/expire_list").last().queryValue(QStringLiteral("expire_days")).value_or(QString()),
                 QStringLiteral("45"));
        QCOMPARE(asked("report/statement/expire_list/sum").last().queryValue(QStringLiteral("expire_days")).value_or(QString()),
                 QStringLiteral("45"));
        QTRY_COMPARE(c->rows().size(), size_t(3));
        for (const auto &row : c->rows())
            QCOMPARE(expShown(row, settle), QStringLiteral("45天"));

        // An empty answer leaves the box unticked; so does unticking.
        m_dialogs->inputAnswers = {QString()};
        testenv::wait(form->setTermTicked(true));
        QVERIFY(!form->term());
        QVERIFY(!form->termBox()->value());
        m_dialogs->inputAnswers = {QStringLiteral("abc")};
        testenv::wait(form->setTermTicked(true));
        QCOMPARE(form->term(), std::optional<qint64>(0));
        QTRY_COMPARE(asked("report/statement/expire_list").last().queryValue(QStringLiteral("expire_days")).value_or(QString()),
                     QStringLiteral("0"));
        testenv::wait(form->setTermTicked(false));
        QVERIFY(!form->term());
        QTRY_VERIFY(!asked("report/statement/expire_list").last().queryValue(QStringLiteral("expire_days")));
    }

    // The sum row shows the service's totals; a sort by the debt reloads sorted and keeps them.
    void desktopSums() {
        auto form = shownList();
        QCOMPARE(form->columnTotal(QStringLiteral("bill_count")), 58.0);
        QCOMPARE(form->columnTotal(QStringLiteral("bill_total")), 5880.0);
        QCOMPARE(form->columnTotal(QStringLiteral("bill_cash")), 520.0);
        QCOMPARE(form->columnTotal(QStringLiteral("debt")), 5360.0);
        const qsizetype sums = asked("report/statement/expire_list/sum").size();
        testenv::wait(form->gridController()->buildGridData(true, QStringLiteral("debt"), LatticeColumnSort::descending));
        QTRY_COMPARE(asked("report/statement/expire_list").last().queryValue(QStringLiteral("desc")).value_or(QString()),
                     QStringLiteral("debt"));
        QTest::qWait(50); // what must not come has had its time
        QCOMPARE(asked("report/statement/expire_list/sum").size(), sums);
        QCOMPARE(form->columnTotal(QStringLiteral("debt")), 5360.0);
        testenv::wait(form->search(QStringLiteral("李")));
        QTRY_COMPARE(asked("report/statement/expire_list/sum").last().queryValue(QStringLiteral("q")).value_or(QString()),
                     QStringLiteral("李"));
    }

    // "查看" and a double-click open the customer's overdue bills with its id, name, debt and
    // the term in force; the tab is titled without a blank.
    void opensBills() {
        auto form = shownList();
        m_dialogs->inputAnswers = {QStringLiteral("60")};
        testenv::wait(form->setTermTicked(true));
        QTRY_COMPARE(form->gridController()->rows().size(), size_t(3));
        const Json row = gridRowMap(*form->gridController()->rows()[0]);
        QPointer<ExpireStatementDetailForm> bills = form->openBills(row);
        QVERIFY(bills);
        QCOMPARE(m_tabs.tabs().last().text, QStringLiteral("张三超期明细"));
        QCOMPARE(bills->customer().id, std::optional<qint64>(1));
        QCOMPARE(bills->customer().debt, 5000.0);
        QVERIFY(!bills->customer().settleDays);
        QCOMPARE(bills->term(), std::optional<qint64>(60));
        QVERIFY(bills->headText().contains(roundToCurrency(5000.0)));
    }

    // The bills' sum row adds every loaded bill: after the second page, all 55.
    void billsSumEveryPage() {
        auto form = std::make_unique<ExpireStatementDetailForm>(customerOne(), std::nullopt);
        form->resize(1200, 500);
        form->show();
        FormGridController *c = form->gridController();
        QTRY_COMPARE(c->rows().size(), size_t(50));
        QVERIFY(!asked("report/statement/expire_bill").first().queryValue(QStringLiteral("expire_days")));
        QCOMPARE(c->saveConfigKey(), QStringLiteral("expire_statement_detail_form"));
        LatticeGrid *grid = form->grid()->grid();
        QTRY_COMPARE(grid->sumFooter().total(*expColumn(c, QStringLiteral("bill_total"))), 5000.0);
        testenv::wait(c->buildGridData(false));
        QTRY_COMPARE(c->rows().size(), size_t(55));
        QTRY_COMPARE(grid->sumFooter().total(*expColumn(c, QStringLiteral("bill_total"))), 5500.0);
        // 50 bills received 10 each, the five of every tenth nothing.
        QCOMPARE(grid->sumFooter().total(*expColumn(c, QStringLiteral("bill_cash"))), 500.0);
        QCOMPARE(grid->sumFooter().total(*expColumn(c, QStringLiteral("debt"))), 5000.0);

        // A double-click opens the bill's form with every loaded bill to step through.
        const Json first = gridRowMap(*c->rows()[0]);
        QVERIFY(form->openRow(first));
        QCOMPARE(m_tabs.count(), 1);
        auto *bill = qobject_cast<GoodsBillForm *>(m_tabs.tabs()[0].content.data());
        QVERIFY(bill);
        QCOMPARE(bill->formArgs().billId, std::optional<qint64>(1));
        QCOMPARE(bill->formArgs().nextBillList.value_or(Json()).size(), size_t(55));
        QVERIFY(!form->openRow(Json{{"bill_type_id", 4}}));
    }

    // The compact list: the totals in the footer, the term reloading the list and the totals,
    // and the bills page with its head and its bill pages.
    void compactPages() {
        auto page = std::make_unique<ExpireStatementPage>();
        page->resize(420, 800);
        page->show();
        QTRY_COMPARE(page->rows.size(), 3);
        QTRY_VERIFY(page->footerShown().startsWith(QStringLiteral("共 3 家客户，合计交易 58 单 ")));
        QVERIFY(page->footerShown().endsWith(QStringLiteral("欠款 ") + roundToCurrency(5360.0)));
        QCOMPARE(page->termLabel(), QStringLiteral("超期天数 "));
        m_dialogs->inputAnswers = {QStringLiteral("45")};
        testenv::wait(page->setTermTicked(true));
        QCOMPARE(m_dialogs->inputRequests.last().maxLength, 7);
        QCOMPARE(page->termLabel(), QStringLiteral("超期天数 45"));
        QTRY_COMPARE(asked("report/statement/expire_list/sum").size(), 2);
        QCOMPARE(asked("report/statement/expire_list").last().queryValue(QStringLiteral("expire_days")).value_or(QString()),
                 QStringLiteral("45"));
        QCOMPARE(asked("report/statement/expire_list/sum").last().queryValue(QStringLiteral("expire_days")).value_or(QString()),
                 QStringLiteral("45"));

        QPointer<QWidget> opened = page->openBills(page->rows[0]);
        auto *bills = qobject_cast<ExpireStatementDetailPage *>(opened.data());
        QVERIFY(bills);
        QCOMPARE(bills->term(), std::optional<qint64>(45));
        QCOMPARE(bills->termText(), QStringLiteral("45"));
        QTRY_COMPARE(bills->rows.size(), 30);
        QCOMPARE(asked("report/statement/expire_bill").last().queryValue(QStringLiteral("page_size")).value_or(QString()),
                 QStringLiteral("30"));
        QPointer<QWidget> bill = bills->openBill(bills->rows[4]);
        auto *billPage = qobject_cast<BillInfoPage *>(bill.data());
        QVERIFY(billPage);
        QCOMPARE(billPage->controller()->args().typeId, BillType::Receipt);
        QCOMPARE(billPage->controller()->args().nextBillList.size(), 30);

        // Without a term the head shows the customer's own.
        ExpireStatementDetailPage own(customerOne(), std::nullopt);
        QCOMPARE(own.termText(), QStringLiteral("30"));
    }
};

ERP_WIDGET_TEST_MAIN(TstExpireStatementScreens)

#include "tst_expire_statement_screens.moc"

} // namespace tst_expire_statement_screens
