// labels: gui integration
// The customer sales totals and their detail tab against the stand-in's 120 customers: the
// remembered filter with the last 30 days, dates, search and the filter panel, the sum row
// from the service's totals, the profit masking with and without the right, sales minus
// returns and the bills a bill form steps through.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/bill/report_filter.h"
#include "forms/report/customer/cust_total_info_form.h"
#include "forms/report/customer/cust_total_list_form.h"
#include "model/report/cust_total_model.h"
#include "model/config/firm.h"
#include "model/report/report_model.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_catalogue_routes.h"
#include "standin_cust_report_routes.h"
#include "standin_fixture.h"
#include "standin_report_routes.h"
#include "standin_tp_routes.h"
#include "forms/bill/goods_bill_form.h"
#include "test_env.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_cust_total_forms {

using Json = nlohmann::ordered_json;

namespace {
const QString kNoCostAccount = QStringLiteral("13800000077");

std::optional<QString> sent(const standin::Request &r, const char *key) { return r.queryValue(QString::fromLatin1(key)); }

LatticeColumnPtr columnOf(FormGridController *c, const QString &field) {
    for (const LatticeColumnPtr &col : c->columns())
        if (col->field == field)
            return col;
    return nullptr;
}

QString cellText(FormGridController *c, int row, const QString &field) {
    const auto rows = c->rows();
    const LatticeColumnPtr col = columnOf(c, field);
    if (row >= int(rows.size()) || !col)
        return QStringLiteral("<none>");
    return col->formattedValueForDisplay(rows[row]->cell(field));
}
} // namespace

class TstCustTotalForms : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    FormTabController m_tabs;

    standin::Server &server() { return m_standin->server(); }

    std::unique_ptr<CustTotalListForm> shownForm() {
        auto form = std::make_unique<CustTotalListForm>();
        form->resize(1100, 600);
        form->show();
        [&] { QTRY_VERIFY(form->lastAnswer().has_value()); }();
        return form;
    }
    QList<standin::Request> listRequests() { return server().requestsTo(QStringLiteral("report/cust_sale/list")); }
    // The service's answer to the last list request.
    Json lastListAnswer() { return Json::parse(listRequests().last().answer.toStdString(), nullptr, false); }

    void signIn(bool cost, bool serviceCost) {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.viewCostPrice = cost;
        Firm::signIn(record);
        m_standin->signIn(serviceCost ? QStringLiteral("13800000001") : kNoCostAccount);
        testenv::wait(Firm::loadModuleList());
        installModules();
    }
    void installModules() {
        Firm::moduleList.clear();
        ModuleData report;
        report.id = 313;
        report.name = QStringLiteral("客户销售统计");
        report.formNames = QStringLiteral("CustTotalListForm,CustTotalInfoForm");
        report.power = true;
        Firm::moduleList.insert(313, report);
        ModuleData sale;
        sale.id = 301;
        sale.name = QStringLiteral("销售单");
        sale.formNames = QStringLiteral("GoodsBillForm");
        sale.formArguments = Json{{"typeId", 4}};
        sale.power = true;
        Firm::moduleList.insert(301, sale);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        standin::installTpRoutes(server());
        standin::installAdminRoutes(server());
        standin::installReportRoutes(server());
        standin::installCustReportRoutes(server());
        standin::Account plain = server().accounts().first();
        plain.code = kNoCostAccount;
        plain.firm = Json{{"firm_id", 1001}, {"owner_id", 2002}, {"admin", false}, {"view_cost_price", false}};
        server().accounts().append(plain);
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        Routes::routesList = FormRouteList::pageRoutes();
        FormRoutes::installTabController(&m_tabs);
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
    }
    void cleanupTestCase() {
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
        signIn(true, true);
        Firm::billConfigList.clear();
        for (auto [id, name] : {std::pair{4, "销售单"}, {5, "销售退货单"}}) {
            BillConfigData c;
            c.typeId = BillType{id};
            c.typeName = QString::fromUtf8(name);
            Firm::billConfigList.insert(id, c);
        }
        SpUtil::remove(QStringLiteral("custTotalFilter"));
        server().clearRequests();
        server().clearFaults();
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

    // The remembered filter comes back with its values, but always the last 30 days.
    void storedFilterGetsTheLast30Days() {
        ReportDrawerData stored;
        stored.status = 1;
        stored.startTime = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
        stored.endTime = QDateTime(QDate(2025, 1, 31), QTime(23, 59, 59));
        SpUtil::putObject(QStringLiteral("custTotalFilter"), stored.toJson());
        auto form = shownForm();
        QCOMPARE(form->model()->filter->status, 1);
        const standin::Request r = listRequests().first();
        QCOMPARE(sent(r, "start_time").value_or(QString()), QStringLiteral("2026-11-15 00:00:00.000"));
        QCOMPARE(sent(r, "end_time").value_or(QString()), QStringLiteral("2026-12-15 23:59:59.000"));
        QCOMPARE(sent(r, "status").value_or(QString()), QStringLiteral("1"));
        QCOMPARE(sent(r, "desc").value_or(QStringLiteral("<none>")), QString());
    }

    // "全部时间" sends no dates; a search is sent with the filter and clearing it drops "q".
    void datesAndSearch() {
        auto form = shownForm();
        testenv::wait(form->setRange(std::nullopt, std::nullopt));
        QVERIFY(!sent(listRequests().last(), "start_time"));
        QVERIFY(!sent(listRequests().last(), "end_time"));
        testenv::wait(form->search(QStringLiteral("13800000012")));
        QCOMPARE(sent(listRequests().last(), "q").value_or(QString()), QStringLiteral("13800000012"));
        QCOMPARE(form->controller()->rows().size(), size_t(1));
        testenv::wait(form->search(QString()));
        QVERIFY(!sent(listRequests().last(), "q"));
        QCOMPARE(form->controller()->rows().size(), size_t(50));
    }

    // Closing the panel without applying leaves the grid as it is.
    void filterClosedWithoutApplying() {
        auto form = shownForm();
        const qsizetype before = listRequests().size();
        bool done = false;
        [](CustTotalListForm *f, bool &done) -> QCoro::Task<void> {
            co_await f->openFilter();
            done = true;
        }(form.get(), done);
        QTRY_VERIFY(!FormRoutes::windows().isEmpty());
        FormRoutes::instance().back();
        QTRY_VERIFY(done);
        QTest::qWait(50); // what must not come has had its time
        QCOMPARE(listRequests().size(), before);
    }

    // Two pages loaded: the sum row holds the service's totals over all 120 customers.
    void sumRowIsTheServicesTotals() {
        auto form = shownForm();
        testenv::wait(form->setRange(std::nullopt, std::nullopt));
        testenv::wait(form->controller()->buildGridData(false));
        QCOMPARE(form->controller()->rows().size(), size_t(100));
        const Json data = lastListAnswer()["data"];
        QCOMPARE(listRequests().last().queryValue(QStringLiteral("page")).value_or(QString()), QStringLiteral("2"));
        QCOMPARE(form->columnTotal(QStringLiteral("count")), data["count"].get<double>());
        QCOMPARE(form->columnTotal(QStringLiteral("total")), data["total"].get<double>());
        QCOMPARE(form->columnTotal(QStringLiteral("profit")), data["profit"].get<double>());
        double loaded = 0;
        for (const LatticeRowPtr &r : form->controller()->rows())
            loaded += r->value(QStringLiteral("count")).toDouble();
        QVERIFY(loaded < data["count"].get<double>());
        QCOMPARE(form->columnTotal(QStringLiteral("dual_qty")), 0.0);
        QCOMPARE(columnOf(form->controller(), QStringLiteral("dual_qty"))->type->applyFormat(0.0), QString());
    }

    void failureGivesZero() {
        auto form = shownForm();
        QVERIFY(form->columnTotal(QStringLiteral("total")) != 0);
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("report/cust_sale/list");
        server().addFault(f);
        testenv::wait(form->search(QStringLiteral("客户")));
        QVERIFY(!form->lastAnswer());
        QCOMPARE(form->controller()->rows().size(), size_t(0));
        QCOMPARE(form->columnTotal(QStringLiteral("total")), 0.0);
        QCOMPARE(form->columnTotal(QStringLiteral("count")), 0.0);
    }

    // What each user sees of profits: the service may send them to a user whose own right
    // says no (still masked everywhere), or withhold them (then "***" in cells, 0 in sums).
    void masking_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("serviceSends");
        QTest::addColumn<bool>("cellsMasked");
        QTest::addColumn<bool>("sumShown");
        QTest::newRow("with the right") << true << true << false << true;
        QTest::newRow("no right, the service sends profits") << false << true << true << false;
        QTest::newRow("no right") << false << false << true << false;
        QTest::newRow("right, the service withholds") << true << false << true << true;
    }
    void masking() {
        QFETCH(bool, right);
        QFETCH(bool, serviceSends);
        QFETCH(bool, cellsMasked);
        QFETCH(bool, sumShown);
        signIn(right, serviceSends);
        auto form = shownForm();
        const QString cell = cellText(form->controller(), 0, QStringLiteral("profit"));
        QCOMPARE(cell == QLatin1String("***"), cellsMasked);
        const LatticeColumnPtr profit = columnOf(form->controller(), QStringLiteral("profit"));
        QCOMPARE(profit->showTotal, right);
        QCOMPARE(profit->hideCost, !right);
        const Json data = lastListAnswer()["data"];
        QCOMPARE(form->columnTotal(QStringLiteral("profit")), serviceSends && right ? data["profit"].get<double>() : 0.0);

        // The first customer has returns and profits.
        Json row = Json{{"id", standin::kCustReportFirstId}, {"name", "客户001"}, {"tel", "13800000001"}, {"img", ""}};
        CustTotalInfoForm *detail = form->openDetail(row);
        QVERIFY(detail);
        detail->resize(1000, 500);
        detail->show();
        QTRY_VERIFY(detail->summary().has_value());
        const QString header = detail->figureTexts().last();
        const QString shown = right ? roundToTotal(detail->summary()->profit) : QStringLiteral("***");
        QCOMPARE(header, shown + QStringLiteral("\n销售利润"));
        QCOMPARE(detail->summary()->profit != 0, serviceSends);
        const double profitSum = detail->columnTotal(QStringLiteral("profit"));
        QCOMPARE(profitSum, right ? detail->summary()->profit : 0.0);
        QCOMPARE(columnOf(detail->controller(), QStringLiteral("profit"))->showTotal, right && sumShown);
        if (!right) // never the summary's figure beside the masked cells
            QVERIFY(columnOf(detail->controller(), QStringLiteral("profit"))->hideCost);
        QTRY_VERIFY(!detail->controller()->rows().empty());
        QCOMPARE(cellText(detail->controller(), 0, QStringLiteral("profit")) == QLatin1String("***"), cellsMasked);
    }

    // Sales minus returns exactly; a bill opens with exactly the loaded bills in grid order.
    void detailSumAndBills() {
        auto form = shownForm();
        testenv::wait(form->setRange(std::nullopt, std::nullopt));
        Json row = Json{{"id", standin::kCustReportFirstId}, {"name", "客户001"}, {"tel", ""}, {"img", ""}};
        CustTotalInfoForm *detail = form->openDetail(row);
        QVERIFY(detail);
        QCOMPARE(m_tabs.count(), 1);
        QCOMPARE(m_tabs.tabs().first().text, QStringLiteral("客户001销售详情"));
        detail->resize(1000, 500);
        detail->show();
        QTRY_VERIFY(detail->summary().has_value());
        QTRY_COMPARE(detail->controller()->rows().size(), size_t(4));
        // The stand-in's bills of this customer, summed apart from the client.
        double sales = 0, backs = 0;
        for (const Json &b : server().store().collection(QStringLiteral("cust_report_bill")).rows)
            if (b["tp_id"] == standin::kCustReportFirstId)
                (b["type_id"] == 5 ? backs : sales) += std::fabs(b["total"].get<double>());
        QVERIFY(backs > 0);
        QCOMPARE(Decimal::fromDouble(detail->columnTotal(QStringLiteral("total"))),
                 (Decimal::fromDouble(sales) - Decimal::fromDouble(backs)).rounded(6));
        QCOMPARE(detail->columnTotal(QStringLiteral("tp_name")), 0.0);

        const QList<BillListItem> loaded = detail->loadedBills();
        QCOMPARE(loaded.size(), 4);
        const Json second = gridRowMap(*detail->controller()->rows()[1]);
        const QList<BillListItem> handed = detail->openBill(second);
        QCOMPARE(handed.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(handed[i].id.dump(), gridRowMap(*detail->controller()->rows()[i])["id"].dump());
        QCOMPARE(m_tabs.count(), 2);
        auto *bill = qobject_cast<GoodsBillForm *>(m_tabs.tabs().last().content.data());
        QVERIFY(bill);
        QCOMPARE(bill->formArgs().nextBillList.value_or(Json()).size(), size_t(4));
        QCOMPARE((*bill->formArgs().nextBillList)[1]["id"].dump(), second["id"].dump());
        QCOMPARE(m_tabs.tabs().last().text, Firm::billTypeName(second["type_id"].get<qint64>()));
    }
};

ERP_WIDGET_TEST_MAIN(TstCustTotalForms)

#include "tst_cust_total_forms.moc"

} // namespace tst_cust_total_forms
