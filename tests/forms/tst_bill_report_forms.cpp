// labels: gui integration
// The report centre's forms against the stand-in's report lines: the bill totals ask their
// sums before page 1, the order totals after it; a header sort is sent to the service and
// keeps the sums; a user without the cost right sees "***" on screen and in the export and
// no profit sum; a double-click opens the bill list with the row's group; the detail lines
// send their quick filters and open a bill with the bills of the loaded lines.
#include "widget_test_main.h"
#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/bill/jxc_detail_total_form.h"
#include "forms/report/bill/order_total_form.h"
#include "forms/report/bill/overall_total_form.h"
#include "json/json_value.h"
#include "model/print/print_report_table.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "standin_report_routes.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "pages/print/print_report_form.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QScopeGuard>
#include <QtTest>

namespace tst_bill_report_forms {

using Json = nlohmann::ordered_json;

namespace {
const QString kNoCostAccount = QStringLiteral("13800000078");

LatticeColumnPtr brfColumn(FormGridController *c, const QString &field) {
    for (const LatticeColumnPtr &col : c->columns())
        if (col->field == field)
            return col;
    return nullptr;
}
} // namespace

class TstBillReportForms : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    FormTabController m_tabs;

    standin::Server &server() { return m_standin->server(); }

    template <class F> std::unique_ptr<F> shown(std::unique_ptr<F> form, const char *path) {
        form->resize(1200, 600);
        form->show();
        const QString p = QString::fromLatin1(path);
        [&] { QTRY_VERIFY(!server().requestsTo(p).isEmpty() && !server().requestsTo(p + "/sum").isEmpty()); }();
        [&] { QTRY_VERIFY(!form->controller()->isLoading()); }();
        QTest::qWait(50); // the load's follow-ups have run
        return form;
    }
    // Positions of the row request and its sum request among all requests.
    std::pair<qsizetype, qsizetype> order(const QString &path) {
        qsizetype rows = -1, sums = -1;
        const auto all = server().requests();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (rows < 0 && all[i].path.endsWith(path))
                rows = i;
            if (sums < 0 && all[i].path.endsWith(path + "/sum"))
                sums = i;
        }
        return {rows, sums};
    }
    void signIn(bool cost) {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.viewCostPrice = cost;
        Firm::signIn(record);
        m_standin->signIn(cost ? QStringLiteral("13800000001") : kNoCostAccount);
        testenv::wait(Firm::loadModuleList());
        Firm::moduleList.clear();
        ModuleData list;
        list.id = 701;
        list.name = QStringLiteral("单据中心");
        list.formNames = QStringLiteral("BillListForm");
        list.power = true;
        Firm::moduleList.insert(701, list);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installReportRoutes(server());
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
        // The fixture's lines lie in May 2026.
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 5, 20), QTime(10, 0)); };
        signIn(true);
        for (const char *key : {"billTotalGroup_4", "billTotalGroup_3", "billTotalFilter_4", "orderTotalFilter_3"})
            SpUtil::remove(QString::fromLatin1(key));
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        while (m_tabs.count())
            m_tabs.removeAt(0);
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    // The bill totals wait for their sums; the order totals ask them after page 1, grouped by
    // delivery date at the first opening.
    void sumsBeforeOrAfterRows() {
        auto bill = shown(std::make_unique<BillTotalForm>(BillType::Sale), "report/center/bill");
        auto [rows, sums] = order(QStringLiteral("report/center/bill"));
        QVERIFY(sums >= 0 && rows > sums);
        QVERIFY(bill->columnTotal(QStringLiteral("qty")) > 0);
        bill.reset();
        server().clearRequests();
        auto ord = shown(std::make_unique<OrderTotalForm>(BillType::PurchaseOrder), "report/order/total");
        std::tie(rows, sums) = order(QStringLiteral("report/order/total"));
        QVERIFY(rows >= 0 && sums > rows);
        const standin::Request first = server().requestsTo(QStringLiteral("report/order/total")).first();
        QCOMPARE(first.queryValue(QStringLiteral("grp_date")).value_or(QString()), QStringLiteral("true"));
        QVERIFY(ord->groups().isEmpty());
        QVERIFY(!brfColumn(ord->controller(), QStringLiteral("date"))->hide);
    }

    // A stored grouping replaces the delivery-date start of the order totals; ticking the boxes
    // changes what is asked, and the choice is stored on close.
    void orderTotalsFollowTheirGrouping() {
        SpUtil::putString(QStringLiteral("billTotalGroup_3"), QStringLiteral("2"));
        auto ord = shown(std::make_unique<OrderTotalForm>(BillType::PurchaseOrder), "report/order/total");
        const standin::Request first = server().requestsTo(QStringLiteral("report/order/total")).first();
        QCOMPARE(first.queryValue(QStringLiteral("grp_whse")), std::optional<QString>(QStringLiteral("true")));
        QCOMPARE(first.queryValue(QStringLiteral("grp_date")), std::optional<QString>());
        QCOMPARE(ord->groups(), QList<int>{2});
        QVERIFY(ord->switches().whse && !ord->switches().date);
        testenv::wait(ord->setGroups({1}));
        const standin::Request last = server().requestsTo(QStringLiteral("report/order/total")).last();
        QCOMPARE(last.queryValue(QStringLiteral("grp_shop")), std::optional<QString>(QStringLiteral("true")));
        QCOMPARE(last.queryValue(QStringLiteral("grp_whse")), std::optional<QString>());
        QVERIFY(ord->switches().shop && !ord->switches().whse);
        QVERIFY(!brfColumn(ord->controller(), QStringLiteral("shop_name"))->hide);
        ord.reset();
        QCOMPARE(SpUtil::getString(QStringLiteral("billTotalGroup_3")).value_or(QString()), QStringLiteral("1"));
    }

    // A sort by "金额" goes to the service and keeps the sums; the grouping is stored on close
    // and read by the order form of the same type.
    void headerSortKeepsSums() {
        auto form = shown(std::make_unique<BillTotalForm>(BillType::Sale), "report/center/bill");
        const double qty = form->columnTotal(QStringLiteral("qty"));
        const qsizetype sumsBefore = server().requestsTo(QStringLiteral("report/center/bill/sum")).size();
        testenv::wait(form->controller()->buildGridData(true, QStringLiteral("cart_total"), LatticeColumnSort::descending));
        const standin::Request last = server().requestsTo(QStringLiteral("report/center/bill")).last();
        QCOMPARE(last.queryValue(QStringLiteral("desc")).value_or(QString()), QStringLiteral("cart_total"));
        QCOMPARE(server().requestsTo(QStringLiteral("report/center/bill/sum")).size(), sumsBefore);
        QCOMPARE(form->columnTotal(QStringLiteral("qty")), qty);
        testenv::wait(form->setGroups({2, 0}));
        QCOMPARE(server().requestsTo(QStringLiteral("report/center/bill")).last().queryValue(QStringLiteral("grp_whse")),
                 std::optional<QString>(QStringLiteral("true")));
        QVERIFY(!brfColumn(form->controller(), QStringLiteral("whse_name"))->hide);
        form.reset();
        QCOMPARE(SpUtil::getString(QStringLiteral("billTotalGroup_4")).value_or(QString()), QStringLiteral("2,0"));
    }

    // Without the cost right: "***" on screen and in the export, no profit sum.
    void costHiddenWithoutRight() {
        signIn(false);
        auto form = shown(std::make_unique<BillTotalForm>(BillType::Sale), "report/center/bill");
        const LatticeColumnPtr profit = brfColumn(form->controller(), QStringLiteral("profit"));
        QVERIFY(profit && profit->hideCost && !profit->showTotal);
        const auto rows = form->controller()->rows();
        QVERIFY(!rows.empty());
        QCOMPARE(profit->formattedValueForDisplay(rows.front()->cell(QStringLiteral("profit"))), QStringLiteral("***"));
        const QList<ExcelModel::Row> table = form->controller()->dataRows();
        QVERIFY(table.size() > 1);
        bool masked = false;
        for (const ExcelModel::Row &r : table)
            for (const auto &cell : r)
                masked = masked || cell.toString() == QStringLiteral("***");
        QVERIFY(masked);
        // The margin and the profit's share are drawn masked as well, and have no sum.
        for (const char *field : {"profit_rate", "profit_pct"}) {
            const LatticeColumnPtr col = brfColumn(form->controller(), QString::fromLatin1(field));
            QVERIFY2(col && col->hideCost && !col->showTotal, field);
            LatticeRow *row = rows.front().get();
            std::unique_ptr<QWidget> drawn(col->renderer({col.get(), 0, row, row->cell(col->field)}));
            auto *label = qobject_cast<QLabel *>(drawn.get());
            QVERIFY2(label, field);
            QCOMPARE(label->text(), QStringLiteral("***"));
            QCOMPARE(col->formattedValueForDisplay(row->cell(col->field)), QStringLiteral("***"));
        }
        const LatticeColumnPtr saleProfit = brfColumn(
            shown(std::make_unique<OverallTotalForm>(), "report/center/overall")->controller(), QStringLiteral("sale_profit"));
        QVERIFY(saleProfit->hideCost && !saleProfit->showTotal);
    }

    // A double-click on a warehouse group opens the bill list over sales and returns, all
    // states, that warehouse.
    void drillDownOpensBillList() {
        SpUtil::putString(QStringLiteral("billTotalGroup_4"), QStringLiteral("2"));
        auto form = shown(std::make_unique<BillTotalForm>(BillType::Sale), "report/center/bill");
        const auto rows = form->controller()->rows();
        QVERIFY(!rows.empty());
        form->openRow(gridRowMap(*rows.front()), QStringLiteral("qty"));
        QCOMPARE(m_tabs.count(), 1);
        auto *opened = qobject_cast<BillListForm *>(m_tabs.tabs().first().content.data());
        QVERIFY(opened);
        const billcentre::Inputs &in = opened->inputs();
        QCOMPARE(in.typeList, std::optional<QList<qint64>>(QList<qint64>{4, 5}));
        QVERIFY(in.filter);
        QCOMPARE(in.filter->status, 3);
        QVERIFY(in.filter->warehouse);
        QCOMPARE(form->lastDrill()->filter.warehouse->id, jsonInt(gridRowMap(*rows.front()), "whse_id"));
    }

    // Ticking "货品" and "规格" and double-clicking a row opens the bill list of that goods in
    // that specification: its request carries both, and the filter's goods is an object with
    // the row's id and name. With "规格" alone, the specification alone narrows the list.
    void drillDownBySpec_data() {
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<bool>("byGoods");
        QTest::newRow("goods and spec") << QList<int>{5, 6} << true;
        QTest::newRow("spec alone") << QList<int>{6} << false;
    }
    void drillDownBySpec() {
        QFETCH(QList<int>, ticks);
        QFETCH(bool, byGoods);
        QList<Json> &lines = server().store().collection(QStringLiteral("report_bill_lines")).rows;
        const QList<Json> kept = lines;
        for (Json &line : lines)
            if (line.value("goods_id", 0) == 801) {
                line["spec_id"] = 31;
                line["spec_name"] = "红色 L";
            }
        auto form = shown(std::make_unique<BillTotalForm>(BillType::Sale), "report/center/bill");
        auto *boxes = form->findChild<CheckBoxList *>(QStringLiteral("billTotalGroups"));
        QVERIFY(boxes);
        for (int i : ticks) {
            const qsizetype before = server().requestsTo(QStringLiteral("report/center/bill")).size();
            QTest::mouseClick(boxes->boxes().at(i), Qt::LeftButton);
            QTRY_VERIFY(server().requestsTo(QStringLiteral("report/center/bill")).size() > before);
            QTRY_VERIFY(!form->controller()->isLoading());
        }
        QCOMPARE(boxes->selection(), ticks);
        LatticeRowPtr specRow;
        for (const LatticeRowPtr &r : form->controller()->rows())
            if (jsonInt(gridRowMap(*r), "spec_id") == 31)
                specRow = r;
        QVERIFY(specRow);
        server().clearRequests();
        form->openRow(gridRowMap(*specRow), QStringLiteral("qty"));
        QCOMPARE(m_tabs.count(), 1);
        auto *opened = qobject_cast<BillListForm *>(m_tabs.tabs().first().content.data());
        QVERIFY(opened);
        opened->resize(1200, 600);
        opened->show();
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("bill/list")).isEmpty());
        const standin::Request asked = server().requestsTo(QStringLiteral("bill/list")).first();
        QCOMPARE(asked.queryValue(QStringLiteral("spec_id")), std::optional<QString>(QStringLiteral("31")));
        QCOMPARE(asked.queryValue(QStringLiteral("goods_id_list")),
                 byGoods ? std::optional<QString>(QStringLiteral("801")) : std::optional<QString>());
        const Json goods = form->lastDrill()->arguments()["filter"]["goods_list"];
        QCOMPARE(goods.size(), byGoods ? 1u : 0u);
        if (byGoods) {
            QVERIFY(goods[0].is_object());
            QCOMPARE(goods[0]["id"], Json(801));
            QCOMPARE(goods[0]["name"], Json("雪碧"));
        }
        lines = kept;
    }

    // With "单据" ticked a double-click on the third row opens that bill, which steps through
    // the bills of the loaded rows in grid order, each once.
    void billRowStepsThroughLoadedBills() {
        ModuleData sale;
        sale.id = 301;
        sale.name = QStringLiteral("销售单");
        sale.formNames = QStringLiteral("GoodsBillForm");
        sale.formArguments = Json{{"typeId", 4}};
        sale.power = true;
        Firm::moduleList.insert(301, sale);
        SpUtil::putString(QStringLiteral("billTotalGroup_4"), QStringLiteral("8"));
        auto form = shown(std::make_unique<BillTotalForm>(BillType::Sale), "report/center/bill");
        const auto rows = form->controller()->rows();
        QVERIFY(rows.size() > 3);
        QList<qint64> expected;
        for (const LatticeRowPtr &r : rows)
            if (const auto id = jsonInt(gridRowMap(*r), "bill_id"); id && !expected.contains(*id))
                expected << *id;
        const Json third = gridRowMap(*rows[2]);
        form->openRow(third, QStringLiteral("qty"));
        QCOMPARE(m_tabs.count(), 1);
        auto *bill = qobject_cast<GoodsBillForm *>(m_tabs.tabs().last().content.data());
        QVERIFY(bill);
        QCOMPARE(bill->formArgs().billId, jsonInt(third, "bill_id"));
        const Json steps = bill->formArgs().nextBillList.value_or(Json::array());
        QList<qint64> ids;
        for (const Json &b : steps)
            ids << b["id"].get<qint64>();
        QCOMPARE(ids, expected);
    }

    // Money is cut on its exact decimal: a "金额" of 2.675 shows 2.68 in its cell, the sum row
    // and the export; a firm of three amount decimals prints its "合计" row with three, grouped.
    void moneyOnItsDecimalValue() {
        QList<Json> &lines = server().store().collection(QStringLiteral("report_bill_lines")).rows;
        const QList<Json> kept = lines;
        const auto restore = qScopeGuard([&lines, kept] {
            lines = kept;
            firmFormat().decimalTotal = 2;
            firmFormat().zeroPadding = false;
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        for (Json &line : lines)
            line["cart_total"] = 0.0;
        lines[0]["cart_total"] = 2.675;
        firmFormat().zeroPadding = true;
        firmFormat().currencyStyle = 1; // grouped
        Currency::init();
        {
            auto form = shown(std::make_unique<BillTotalForm>(BillType::Sale), "report/center/bill");
            const LatticeColumnPtr amount = brfColumn(form->controller(), QStringLiteral("cart_total"));
            QVERIFY(amount);
            QString cell;
            for (const LatticeRowPtr &r : form->controller()->rows())
                if (r->value(QStringLiteral("cart_total")).toDouble() != 0)
                    cell = amount->formattedValueForDisplay(r->cell(QStringLiteral("cart_total")));
            QCOMPARE(cell, QStringLiteral("2.68"));
            QTRY_COMPARE(amount->total, 2.675);
            QCOMPARE(LatticeSumFooter::textOfTotal(*amount, amount->total), QStringLiteral("2.68"));
            const QList<ExcelModel::Row> table = form->controller()->dataRows();
            const qsizetype at = table.first().indexOf(QVariant(QStringLiteral("金额")));
            QVERIFY(at > 0);
            QCOMPARE(table.last().first().toString(), QStringLiteral("合计"));
            QCOMPARE(table.last().at(at).toDouble(), 2.68);
        }
        lines[0]["cart_total"] = 12345.6;
        firmFormat().decimalTotal = 3;
        auto form = shown(std::make_unique<BillTotalForm>(BillType::Sale), "report/center/bill");
        const LatticeColumnPtr amount = brfColumn(form->controller(), QStringLiteral("cart_total"));
        QTRY_COMPARE(amount->total, 12345.6);
        const PrintTableModel printed = printTableOfGrid(*form->controller(), std::nullopt);
        qsizetype at = -1;
        for (qsizetype i = 0; i < printed.columns.size(); ++i)
            if (printed.columns[i].field == QLatin1String("cart_total"))
                at = i;
        QVERIFY(at >= 0 && printed.hasTotalRow);
        QCOMPARE(printed.rows.last().at(at), QStringLiteral("12,345.600"));
    }

    // The quick filters: another option is sent, the current one sends nothing.
    void detailQuickFilters() {
        auto form = shown(std::make_unique<JxcDetailTotalForm>(), "report/center/detail");
        const standin::Request first = server().requestsTo(QStringLiteral("report/center/detail")).first();
        QVERIFY(!first.queryValue(QStringLiteral("cart_state")) && !first.queryValue(QStringLiteral("goods_type")));
        const qsizetype before = server().requestsTo(QStringLiteral("report/center/detail")).size();
        form->tapCartState(3);
        QTest::qWait(50); // what must not come has had its time
        QCOMPARE(server().requestsTo(QStringLiteral("report/center/detail")).size(), before);
        form->tapCartState(2);
        [&] { QTRY_COMPARE(server().requestsTo(QStringLiteral("report/center/detail")).size(), before + 1); }();
        QCOMPARE(server().requestsTo(QStringLiteral("report/center/detail")).last().queryValue(QStringLiteral("cart_state")),
                 std::optional<QString>(QStringLiteral("2")));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillReportForms)

#include "tst_bill_report_forms.moc"

} // namespace tst_bill_report_forms
