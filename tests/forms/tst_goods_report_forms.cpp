// labels: gui integration
// The goods report forms against the stand-in's 60 goods: the totals form's sum row with the
// closing sums made of the five parts, the unlimited range, the history tab's head replaced
// after a period change and its sum row over every loaded row, the indicators' groups and
// rates, and one goods' detail with the net sums from the summary and the cost masking.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/goods/goods_jxc_info_form.h"
#include "forms/report/goods/goods_jxc_list_form.h"
#include "forms/report/goods/goods_total_class_form.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "forms/report/goods/goods_total_list_form.h"
#include "forms/report/goods/stock_analysis_form.h"
#include "model/config/firm.h"
#include "model/report/goods_total_model.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_report_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_goods_report_forms {

using Json = nlohmann::ordered_json;

namespace {
std::optional<QString> sentKey(const standin::Request &r, const char *key) {
    return r.queryValue(QString::fromLatin1(key));
}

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

class TstGoodsReportForms : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    FormTabController m_tabs;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> sent(const char *path) { return server().requestsTo(QString::fromLatin1(path)); }

    void signIn(bool cost) {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.viewCostPrice = cost;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        Firm::moduleList.clear();
        const auto module = [](qint64 id, const char *forms, Json args = Json()) {
            ModuleData m;
            if (!args.is_null())
                m.formArguments = args;
            m.id = id;
            m.name = QStringLiteral("报表");
            m.formNames = QString::fromLatin1(forms);
            m.power = true;
            Firm::moduleList.insert(id, m);
        };
        module(411, "GoodsJxcListForm,GoodsJxcInfoForm");
        module(421, "StockAnalysisForm");
        module(307, "GoodsTotalListForm,GoodsTotalInfoForm", Json{{"totalType", "销售"}});
        module(301, "GoodsBillForm");
        module(207, "GoodsTotalListForm,GoodsTotalInfoForm", Json{{"totalType", "进货"}});
        module(316, "GoodsTotalClassForm");
        AttrTypeData a, b;
        a.id = 31;
        a.name = QStringLiteral("颜色");
        b.id = 32;
        b.name = QStringLiteral("尺码");
        Firm::attrTypeList = {a, b};
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsReportRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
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
        signIn(true);
        SpUtil::remove(QStringLiteral("goodJxcListFilter"));
        SpUtil::remove(QStringLiteral("StockAnalysis"));
        SpUtil::remove(QStringLiteral("goodsTotalCheckMap"));
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        while (m_tabs.count())
            m_tabs.removeAt(0);
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    // The sum row takes the service's sums; the closing sums add all five parts.
    void totalsSumRowAndRange() {
        GoodsJxcListForm form;
        form.resize(1200, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(50));
        QTRY_VERIFY(!form.sums().empty());
        QCOMPARE(sentKey(sent("report/goods_jxc/list").first(), "q"), std::optional<QString>(QString()));
        QCOMPARE(sentKey(sent("report/goods_jxc/list").first(), "start_time").value_or(QString()),
                 QStringLiteral("2026-11-15 00:00:00.000"));
        testenv::wait(form.search(QStringLiteral("G001")));
        QTRY_COMPARE(form.controller()->rows().size(), size_t(1));
        QTRY_COMPARE(form.sums().value("up_qty", 0.0), 10.0);
        // 10 + 5 - 3 + 0 + 1: the fixture's first goods.
        QCOMPARE(form.columnTotal(QStringLiteral("final_qty")), 13.0);
        QCOMPARE(form.columnTotal(QStringLiteral("final_total")), 130.0);
        QCOMPARE(form.columnTotal(QStringLiteral("trans_qty")), 0.0);
        // The unlimited range is 1 January 1900 to now.
        testenv::wait(form.setRange(std::nullopt, std::nullopt));
        const standin::Request last = sent("report/goods_jxc/list").last();
        QCOMPARE(sentKey(last, "start_time").value_or(QString()), QStringLiteral("1900-01-01 00:00:00.000"));
        QCOMPARE(sentKey(last, "end_time").value_or(QString()), QStringLiteral("2026-12-15 10:00:00.000"));
        QCOMPARE(sentKey(last, "q"), std::optional<QString>(QStringLiteral("G001")));
    }

    // "全部时间" chosen in a goods' history while the totals are covered: shown again, the totals
    // load page 1 and their sums for that period and show it in their selector; no further
    // page of the old period follows.
    void sharedPeriodReloadsTheTotals() {
        GoodsJxcListForm form;
        form.resize(1200, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(50));
        QTRY_VERIFY(!form.controller()->isLoading());
        GoodsJxcInfoForm *history = form.openHistory(gridRowMap(*form.controller()->rows()[1]));
        QVERIFY(history);
        form.hide();
        history->resize(1200, 600);
        history->show();
        QTRY_VERIFY(!history->controller()->isLoading());
        testenv::wait(history->setRange(std::nullopt, std::nullopt));
        history->hide();
        server().clearRequests();
        form.show();
        QTRY_VERIFY(!sent("report/goods_jxc/list").isEmpty() && !sent("report/goods_jxc/list/sum").isEmpty());
        QTRY_VERIFY(!form.controller()->isLoading());
        const standin::Request first = sent("report/goods_jxc/list").first();
        QCOMPARE(sentKey(first, "page"), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(sentKey(first, "start_time").value_or(QString()), QStringLiteral("1900-01-01 00:00:00.000"));
        QCOMPARE(sentKey(sent("report/goods_jxc/list/sum").first(), "start_time").value_or(QString()),
                 QStringLiteral("1900-01-01 00:00:00.000"));
        QVERIFY(!form.dateCombo()->start() || form.dateCombo()->start()->date() == QDate(1900, 1, 1));
        // Shown once more with the period unchanged: nothing is asked again.
        server().clearRequests();
        form.hide();
        form.show();
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(sent("report/goods_jxc/list").isEmpty());
    }

    // Two quick period changes in a goods' history, the first sums answering late: the head
    // shows the figures of the latest period.
    void historyHeaderOfTheLatestPeriod() {
        GoodsJxcListForm form;
        form.resize(1200, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(50));
        GoodsJxcInfoForm *history = form.openHistory(gridRowMap(*form.controller()->rows()[1]));
        QVERIFY(history);
        history->resize(1200, 600);
        history->show();
        QTRY_VERIFY(!history->controller()->isLoading());
        const QDate today = TimeUtils::now().date();
        const QDateTime monthStart(QDate(today.year(), today.month(), 1), QTime(0, 0));
        // Last month's figures as a settled change shows them.
        testenv::wait(history->setRange(monthStart.addMonths(-1), monthStart.addSecs(-1)));
        const QStringList lastMonth = history->figureTexts();
        testenv::wait(history->setRange(std::nullopt, std::nullopt));
        standin::Fault slow;
        slow.kind = standin::Fault::Kind::Stall;
        slow.path = QStringLiteral("report/goods_jxc/list/sum");
        slow.delayMs = 300;
        slow.times = 1;
        server().addFault(slow);
        auto first = history->setRange(std::nullopt, std::nullopt);
        auto second = history->setRange(monthStart.addMonths(-1), monthStart.addSecs(-1));
        testenv::wait(std::move(second));
        testenv::wait(std::move(first));
        QCOMPARE(history->figureTexts(), lastMonth);
    }

    // The closing sum from a sum map of three parts only.
    void closingSumOfPartialSums() {
        GoodsJxcListForm form;
        form.resize(1200, 600);
        form.show();
        QTRY_VERIFY(!form.sums().empty());
        standin::Fault f;
        f.kind = standin::Fault::Kind::Status;
        f.status = 500;
        f.path = QStringLiteral("report/goods_jxc/list/sum");
        server().addFault(f);
        testenv::wait(form.search(QStringLiteral("G002")));
        QTRY_COMPARE(form.controller()->rows().size(), size_t(1));
        QTRY_VERIFY(form.sums().empty());
        QCOMPARE(form.columnTotal(QStringLiteral("final_qty")), 0.0);
    }

    // The history opens in a tab on the same model; a period change replaces the head from
    // the sums of that period and is the list's period too.
    void historyTab() {
        GoodsJxcListForm form;
        form.resize(1200, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(50));
        GoodsJxcInfoForm *history = form.openHistory(gridRowMap(*form.controller()->rows()[1]));
        QVERIFY(history);
        QCOMPARE(m_tabs.count(), 1);
        QCOMPARE(m_tabs.tabs().first().text, QStringLiteral("货品002进销存详情"));
        QCOMPARE(history->model(), form.model());
        history->resize(1200, 600);
        history->show();
        // 60 movements: 50, then 10 on scrolling; the sum row adds all of them.
        QTRY_COMPARE(history->controller()->rows().size(), size_t(50));
        testenv::wait(history->controller()->buildGridData(false));
        QTRY_COMPARE(history->controller()->rows().size(), size_t(60));
        LatticeGridStateManager *state = history->controller()->stateManager();
        state->notifyListeners();
        QCOMPARE(columnOf(history->controller(), QStringLiteral("qty"))->total, 30.0); // 30 × 2 − 30 × 1
        QCOMPARE(history->header().goodsName, std::optional<QString>(QStringLiteral("货品002")));
        testenv::wait(history->setRange(std::nullopt, std::nullopt));
        // The head is now the sum answer of the new period (which names no goods).
        QVERIFY(!history->header().goodsName);
        QCOMPARE(history->header().unitName, std::optional<QString>(QStringLiteral("件")));
        QCOMPARE(history->figureTexts().size(), 12);
        const standin::Request sum = sent("report/goods_jxc/list/sum").last();
        QCOMPARE(sentKey(sum, "goods_id"), std::optional<QString>(QStringLiteral("8002")));
        QVERIFY(!sentKey(sum, "q"));
        QCOMPARE(sentKey(sum, "start_time").value_or(QString()), QStringLiteral("1900-01-01 00:00:00.000"));
        QCOMPARE(form.model()->filter->startTime->date(), QDate(1900, 1, 1));
        // A bill opens with every loaded row.
        const Json third = gridRowMap(*history->controller()->rows()[2]);
        QCOMPARE(history->openBill(third).size(), int(history->controller()->rows().size()));
    }

    void historyEndFigure() {
        GoodsJxcListData d;
        d.goodsId = 8001;
        d.goodsName = QStringLiteral("货品001");
        d.upQty = 10;
        d.purQty = 5;
        d.saleQty = -3;
        d.adjQty = 1;
        GoodsJxcInfoForm form(d, std::make_shared<GoodsTotalModel>());
        QCOMPARE(form.figureTexts().value(10), roundToQty(13.0) + QStringLiteral("\n期末数量"));
    }

    // Groups choose the columns and keys; the ticks are remembered; rates are percents.
    void analysisGroupsAndRates() {
        {
            StockAnalysisForm form;
            form.resize(1400, 600);
            form.show();
            QTRY_COMPARE(form.controller()->rows().size(), size_t(3));
            QVERIFY(columnOf(form.controller(), QStringLiteral("month"))->hide);
            const standin::Request first = sent("report/goods_jxc/analysis").first();
            QCOMPARE(sentKey(first, "start_time").value_or(QString()), QStringLiteral("2026-11-15"));
            QVERIFY(!sentKey(first, "grp_month"));
            testenv::wait(form.setGroups({1, 7}));
            QTRY_COMPARE(form.controller()->rows().size(), size_t(3));
            QVERIFY(!columnOf(form.controller(), QStringLiteral("month"))->hide);
            QVERIFY(!columnOf(form.controller(), QStringLiteral("attr_type_32"))->hide);
            QVERIFY(columnOf(form.controller(), QStringLiteral("attr_type_31"))->hide);
            QCOMPARE(sentKey(sent("report/goods_jxc/analysis").last(), "grp_attr_types"),
                     std::optional<QString>(QStringLiteral("32")));
            QCOMPARE(cellText(form.controller(), 0, QStringLiteral("sale_rate")), QStringLiteral("26%"));
            QCOMPARE(cellText(form.controller(), 1, QStringLiteral("sale_rate")), QStringLiteral("13%"));
            QCOMPARE(cellText(form.controller(), 2, QStringLiteral("sale_rate")), QStringLiteral("0%"));
            QCOMPARE(cellText(form.controller(), 0, QStringLiteral("turn_rate")), QStringLiteral("29%"));
            QTRY_VERIFY(!form.sums().empty());
            QCOMPARE(form.columnTotal(QStringLiteral("up_qty")), 33.0);
            // The sums never carry the grouping.
            QVERIFY(!sentKey(sent("report/goods_jxc/analysis/sum").last(), "grp_month"));
            QCOMPARE(columnOf(form.controller(), QStringLiteral("avg_sale"))->toolTip,
                     QStringLiteral("日均销售 = 时段销售量 / 时段天数"));
        }
        QCOMPARE(SpUtil::getString(QStringLiteral("StockAnalysis")), std::optional<QString>(QStringLiteral("1,7")));
        StockAnalysisForm again;
        QCOMPARE(again.groups(), QList<int>({1, 7}));
        QCOMPARE(again.groupBoxes()->selection(), QList<int>({1, 7}));
    }

    // The sum row shows the last answer's totals, not the loaded rows; "明细" splits the
    // goods, shows the SKU columns and hides the cost ones; a double-click opens the detail
    // on the same model.
    void saleTotalsFooterAndDetail() {
        GoodsTotalListForm form(QStringLiteral("销售"));
        form.resize(1400, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(50));
        QCOMPARE(sentKey(sent("report/goods_sale/list").first(), "expand_sku"), std::optional<QString>(QStringLiteral("false")));
        QVERIFY(sent("report/goods_pur/list").isEmpty());
        double loaded = 0;
        for (const LatticeRowPtr &r : form.controller()->rows())
            loaded += r->value(QStringLiteral("qty")).toDouble();
        const double answered = form.lastAnswer().value("qty", 0.0);
        QVERIFY(answered > loaded);
        QCOMPARE(form.columnTotal(QStringLiteral("qty")), answered);
        QCOMPARE(form.columnTotal(QStringLiteral("profit")), form.lastAnswer().value("profit", 0.0));
        QCOMPARE(form.columnTotal(QStringLiteral("cost_total")), 0.0);
        QVERIFY(columnOf(form.controller(), QStringLiteral("color_name"))->hide);
        QVERIFY(!columnOf(form.controller(), QStringLiteral("profit"))->hide);
        testenv::wait(form.setDetail(true));
        QTRY_COMPARE(form.controller()->rows().size(), size_t(50));
        QCOMPARE(sentKey(sent("report/goods_sale/list").last(), "expand_sku"), std::optional<QString>(QStringLiteral("true")));
        QVERIFY(!columnOf(form.controller(), QStringLiteral("color_name"))->hide);
        QVERIFY(columnOf(form.controller(), QStringLiteral("profit"))->hide);
        QVERIFY(columnOf(form.controller(), QStringLiteral("custom1"))->hide); // the switch leaves them
        testenv::wait(form.search(QStringLiteral("G001")));
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        const standin::Request last = sent("report/goods_sale/list").last();
        QCOMPARE(sentKey(last, "q"), std::optional<QString>(QStringLiteral("G001")));
        QVERIFY(sentKey(last, "start_time"));
        const Json first = gridRowMap(*form.controller()->rows()[0]);
        GoodsTotalInfoForm *detail = form.openDetail(first);
        QVERIFY2(detail, first.dump().c_str());
        QCOMPARE(detail->model(), form.model());
        QVERIFY(!detail->isPurchase());
        QCOMPARE(m_tabs.tabs().last().text, QStringLiteral("货品001销售 详情"));
        form.close();
    }

    // The switch is remembered when the form closes and opens the SKU and custom columns.
    void detailSwitchRemembered() {
        {
            GoodsTotalListForm form(QStringLiteral("进货"));
            testenv::wait(form.setDetail(true));
        }
        QVERIFY(SpUtil::getBool(QStringLiteral("goodsTotalCheckMap")));
        GoodsTotalListForm again(QStringLiteral("进货"));
        again.resize(1400, 600);
        again.show();
        QTRY_COMPARE(again.controller()->rows().size(), size_t(50));
        QCOMPARE(sentKey(sent("report/goods_pur/list").last(), "expand_sku"), std::optional<QString>(QStringLiteral("true")));
        QVERIFY(again.detail());
        QVERIFY(!columnOf(again.controller(), QStringLiteral("custom1"))->hide);
        QVERIFY(!columnOf(again.controller(), QStringLiteral("spec_name"))->hide);
        QVERIFY(columnOf(again.controller(), QStringLiteral("profit"))->hide);
    }

    // Without the cost right the purchase price and amount are "***", unsummed and exported so.
    void purchaseTotalsMasking() {
        signIn(false);
        GoodsTotalListForm form(QStringLiteral("进货"));
        form.resize(1400, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(50));
        QVERIFY(!sent("report/goods_pur/list").isEmpty());
        QCOMPARE(cellText(form.controller(), 0, QStringLiteral("price")), QStringLiteral("***"));
        QCOMPARE(cellText(form.controller(), 0, QStringLiteral("total")), QStringLiteral("***"));
        QVERIFY(!columnOf(form.controller(), QStringLiteral("total"))->showTotal);
        QVERIFY(columnOf(form.controller(), QStringLiteral("qty"))->showTotal);
        const QList<ExcelModel::Row> table = form.controller()->dataRows();
        QVERIFY(table.size() > 2);
        const QStringList header = [&] {
            QStringList h;
            for (const QVariant &v : table[0])
                h << v.toString();
            return h;
        }();
        const int price = int(header.indexOf(QStringLiteral("单价")));
        QVERIFY(price >= 0);
        QCOMPARE(table[1][price].toString(), QStringLiteral("***"));
    }

    // Without the cost right a seller still reads the sale amounts, unsummed; the export
    // writes "***" for them and for the cost columns.
    void saleTotalsAmountExportOnlyMask() {
        signIn(false);
        GoodsTotalListForm form(QStringLiteral("销售"));
        form.resize(1400, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(50));
        const LatticeRowPtr first = form.controller()->rows()[0];
        const double amount = first->value(QStringLiteral("total")).toDouble();
        QVERIFY(amount != 0);
        const LatticeColumnPtr total = columnOf(form.controller(), QStringLiteral("total"));
        QCOMPARE(cellText(form.controller(), 0, QStringLiteral("total")), total->formattedValueForType(amount));
        QCOMPARE(cellText(form.controller(), 0, QStringLiteral("profit")), QStringLiteral("***"));
        QVERIFY(!total->showTotal);
        const QList<ExcelModel::Row> table = form.controller()->dataRows();
        QVERIFY(table.size() > 2);
        QStringList header;
        for (const QVariant &v : table[0])
            header << v.toString();
        const int amountAt = int(header.indexOf(QStringLiteral("金额")));
        const int qtyAt = int(header.indexOf(QStringLiteral("数量")));
        QVERIFY(amountAt >= 0 && qtyAt >= 0);
        for (qsizetype i = 1; i + 1 < table.size(); ++i)
            QCOMPARE(table[i][amountAt].toString(), QStringLiteral("***"));
        QCOMPARE(table[1][qtyAt].toDouble(), first->value(QStringLiteral("qty")).toDouble());
        QCOMPARE(table.last()[amountAt].toString(), QString()); // no sum in the total row
    }

    // Two levels: a class opens 1,500 goods over two pages of 1,000, summed over every loaded
    // row; Escape goes back with the cursor on the class, and does nothing at the top.
    void classLevels() {
        GoodsTotalClassForm::cursorDelay = [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
        GoodsTotalClassForm form(QStringLiteral("销售"));
        form.resize(1200, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        QCOMPARE(sentKey(sent("report/goods_pur/class").first(), "page_size"), std::optional<QString>(QStringLiteral("1000")));
        testenv::wait(form.returnParList());
        QCOMPARE(int(sent("report/goods_pur/class").size()), 1);
        const Json second = gridRowMap(*form.controller()->rows()[1]);
        testenv::wait(form.openRow(second));
        QVERIFY2(form.levels().parentId() == 902, second.dump().c_str());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(1000));
        QCOMPARE(form.levels().parentId(), 902);
        testenv::wait(form.controller()->buildGridData(false));
        QTRY_COMPARE(form.controller()->rows().size(), size_t(1500));
        // What the sum row, the printout and the spreadsheet show.
        QTRY_COMPARE(columnOf(form.controller(), QStringLiteral("qty"))->total, 1500.0);
        QTRY_COMPARE(columnOf(form.controller(), QStringLiteral("profit"))->total, 750.0);
        QCOMPARE(cellText(form.controller(), 0, QStringLiteral("name")), QStringLiteral("G货品1"));
        testenv::wait(form.returnParList());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        QVERIFY(form.levels().stack().isEmpty());
        GoodsTotalClassForm::cursorDelay = nullptr;
    }

    // Net sums from the summary, 0 before it, and the sum row refreshed when it lands after
    // the rows.
    void detailNetSums() {
        setGoodsReportDelay(server(), QStringLiteral("report/goods_pur/info"), 400);
        auto model = std::make_shared<GoodsTotalModel>();
        GoodsTotalInfoForm form(QStringLiteral("进货"), 8001, QStringLiteral("货品001"), QString(), QString(), model);
        form.resize(1000, 500);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(40));
        QVERIFY(!form.hasSummary());
        form.controller()->stateManager()->notifyListeners();
        QCOMPARE(columnOf(form.controller(), QStringLiteral("qty"))->total, 0.0);
        QTRY_VERIFY(form.hasSummary());
        // The sum row shows it without any further action of the grid.
        QTRY_COMPARE(columnOf(form.controller(), QStringLiteral("qty"))->total, 90.0);
        QCOMPARE(form.columnTotal(QStringLiteral("total")), 900.0);
        QVERIFY(!columnOf(form.controller(), QStringLiteral("profit")));
        setGoodsReportDelay(server(), QStringLiteral("report/goods_pur/info"), 0);
        // No model given: a new one without a range.
        GoodsTotalInfoForm fresh(QStringLiteral("销售"), 8001, QStringLiteral("货品001"), QString(), QString());
        fresh.show();
        QTRY_VERIFY(fresh.hasSummary());
        QVERIFY(!sentKey(sent("report/goods_sale/info").last(), "start_time"));
        QCOMPARE(fresh.columnTotal(QStringLiteral("profit")), 200.0);
    }

    // Without the cost right: "***" in the masked figures and columns, no sum, "***" exported.
    void detailMasking() {
        signIn(false);
        GoodsTotalInfoForm form(QStringLiteral("进货"), 8001, QStringLiteral("货品001"), QStringLiteral("G001"),
                                QString(), std::make_shared<GoodsTotalModel>());
        form.resize(1000, 500);
        form.show();
        QTRY_VERIFY(form.hasSummary());
        QTRY_COMPARE(form.controller()->rows().size(), size_t(40));
        const QStringList figures = form.figureTexts();
        QCOMPARE(figures.value(0), roundToQty(100.0) + QStringLiteral("\n进货数量"));
        QCOMPARE(figures.value(1), QStringLiteral("***\n进货均价"));
        QCOMPARE(figures.value(2), QStringLiteral("***\n进货总额"));
        QCOMPARE(figures.value(4), QStringLiteral("***\n退货金额"));
        QVERIFY(columnOf(form.controller(), QStringLiteral("total"))->hideCost);
        QCOMPARE(cellText(form.controller(), 0, QStringLiteral("total")), QStringLiteral("***"));
        QVERIFY(cellText(form.controller(), 0, QStringLiteral("qty")).startsWith(QLatin1Char('2')));
        const QList<ExcelModel::Row> table = form.controller()->dataRows();
        QVERIFY(table.size() > 2);
        QStringList cells;
        for (const QVariant &v : table[1])
            cells << v.toString();
        const QString exported = cells.join(QLatin1Char('|'));
        QVERIFY2(exported.contains(QStringLiteral("***")), qPrintable(exported));
        // A sale detail masks only the profit.
        GoodsTotalInfoForm sale(QStringLiteral("销售"), 8001, QStringLiteral("货品001"), QString(), QString(),
                                std::make_shared<GoodsTotalModel>());
        sale.show();
        QTRY_VERIFY(sale.hasSummary());
        QCOMPARE(sale.figureTexts().last(), QStringLiteral("***\n销售利润"));
        QCOMPARE(sale.figureTexts().value(2), roundToTotal(1000.0) + QStringLiteral("\n销售总额"));
        QVERIFY(columnOf(sale.controller(), QStringLiteral("profit"))->hideCost);
        QVERIFY(!columnOf(sale.controller(), QStringLiteral("total"))->hideCost);
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsReportForms)

#include "tst_goods_report_forms.moc"
} // namespace tst_goods_report_forms
