// labels: gui integration
// The stock warning lists, the batch expiry screens and the stock trend form against the
// stand-in: the boxes alone decide the kind once touched and none asks nothing; the page's
// tab and kind; batch days left, costs hidden without the right in the form and the page,
// one group head per run of a goods, the page's query without warehouse or sort, the scan;
// the trend's day limits, a change of N over two pages without duplicates or a request, the
// minus after a column move, the orders of day 0 and the average edit.
#include "widget_test_main.h"
#include "forms/bill/bill_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/stock/batch_exp_query_form.h"
#include "forms/report/stock/stock_trend_chart.h"
#include "forms/report/stock/stock_trend_form.h"
#include "forms/report/stock/stock_warn_list_form.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "pages/report/stock/batch_exp_query_page.h"
#include "pages/report/stock/stock_warn_list_page.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_stock_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/widget_fixture.h"

#include <QCategoryAxis>
#include <QChart>
#include <QSet>
#include <QScopeGuard>
#include <QtTest>

namespace tst_stock_warn_trend {

using Json = nlohmann::ordered_json;

namespace {
class WarnTrendAudio : public AudioPlayerService {
public:
    QStringList played;
    QCoro::Task<bool> playAsset(const QString &path) override {
        played << path.section(QLatin1Char('/'), -1);
        co_return true;
    }
};

// Upper only and above it; lower only and below it; equal to the upper; both limits and
// below; none outside; one in warehouse 2.
QList<Json> warnSeed() {
    return {Json{{"row_id", 1}, {"id", 101}, {"code", "A1"}, {"name", "上限货"}, {"whse_id", 1}, {"whse_name", "主仓"},
                 {"qty", 18.0}, {"order_qty", 2}, {"upper_limit", 15}, {"unit_name", "件"}},
            Json{{"row_id", 2}, {"id", 102}, {"code", "A2"}, {"name", "下限货"}, {"whse_id", 1}, {"whse_name", "主仓"},
                 {"qty", 5.0}, {"order_qty", 3}, {"lower_limit", 10}, {"unit_name", "件"}},
            Json{{"row_id", 3}, {"id", 103}, {"code", "A3"}, {"name", "持平货"}, {"whse_id", 1}, {"whse_name", "主仓"},
                 {"qty", 12.0}, {"order_qty", 3}, {"upper_limit", 15}, {"lower_limit", 1}, {"unit_name", "件"}},
            Json{{"row_id", 4}, {"id", 104}, {"code", "A4"}, {"name", "分仓货"}, {"whse_id", 2}, {"whse_name", "分仓"},
                 {"qty", 1.0}, {"order_qty", 0}, {"upper_limit", 50}, {"lower_limit", 4}, {"unit_name", "箱"}}};
}

// Goods 7, 8, 7 again (not adjacent) and 9 without a production date.
QList<Json> batchSeed(const QDate &today) {
    const auto day = [&today](int offset) { return today.addDays(offset).toString(Qt::ISODate).toStdString(); };
    const auto row = [](int rowId, int goods, const char *code, std::string prod, int expDays, int warn) {
        Json r{{"row_id", rowId},      {"goods_id", goods},   {"goods_code", code}, {"goods_name", "奶粉"},
               {"whse_id", 1},         {"whse_name", "主仓"}, {"batch_code", "B" + std::to_string(rowId)},
               {"exp_days", expDays},  {"exp_date", "2099-01-01"}, {"warn_days", warn},
               {"valid_days", 42},     {"qty", 2.0},          {"price", 3.5},
               {"total", 7.0},         {"sum_qty", 4.0},      {"sum_total", 14.0}};
        if (!prod.empty())
            r["prod_date"] = prod;
        return r;
    };
    return {row(1, 7, "G7", day(-10), 10, 0), row(2, 8, "G8", day(-10), 15, 3), row(3, 7, "G7", day(-20), 10, 0),
            row(4, 9, "G9", std::string(), 30, 0)};
}

// 45 goods; each has 4 due tomorrow (firm format) and 9 the day after in another format.
QList<Json> trendSeed(const QDate &today) {
    QList<Json> rows;
    for (int i = 1; i <= 45; ++i)
        rows.append(Json{{"id", i},
                         {"code", QStringLiteral("T%1").arg(i).toStdString()},
                         {"name", QStringLiteral("趋势%1").arg(i).toStdString()},
                         {"unit_name", "件"},
                         {"stock_qty", 100.0},
                         {"avg_sale", 12.5},
                         {"upper_limit", 300.0},
                         {"lower_limit", 20.0},
                         {"order_list", Json::array({Json{{"date", today.addDays(1).toString(Qt::ISODate).toStdString()},
                                                          {"qty", 4.0}},
                                                     Json{{"date", today.addDays(2).toString(QStringLiteral("yyyy/MM/dd")).toStdString()},
                                                          {"qty", 9.0}}})}});
    return rows;
}

LatticeColumn *columnOf(FormGridController *ctrl, const QString &field) {
    for (const LatticeColumnPtr &c : ctrl->columns())
        if (c->field == field)
            return c.get();
    return nullptr;
}

Json rowAt(FormGridController *ctrl, int i) {
    const auto rows = ctrl->rows();
    return i < int(rows.size()) ? gridRowMap(*rows[size_t(i)]) : Json::object();
}

QString shown(FormGridController *ctrl, int row, const QString &field) {
    LatticeColumn *c = columnOf(ctrl, field);
    const auto rows = ctrl->rows();
    if (!c || row >= int(rows.size()) || !rows[size_t(row)]->cell(field))
        return QStringLiteral("<none>");
    LatticeCell *cell = rows[size_t(row)]->cell(field);
    return c->formatter ? c->formatter(*cell).toString() : cell->value().toString();
}

void waitIdle(FormGridController *ctrl) {
    QTest::qWait(20); // a load the last action starts has begun
    QTRY_VERIFY_WITH_TIMEOUT(!ctrl->isLoading(), 5000);
}
} // namespace

class TstStockWarnTrend : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<WarnTrendAudio> m_audio = std::make_shared<WarnTrendAudio>();

    standin::Server &server() { return m_standin->server(); }
    std::optional<QString> lastQuery(const QString &path, const QString &key) {
        const auto sent = server().requestsTo(path);
        if (sent.isEmpty())
            return QStringLiteral("<no request>");
        return sent.last().queryValue(key);
    }
    qsizetype sentTo(const char *path) { return server().requestsTo(QString::fromLatin1(path)).size(); }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStockRoutes(server());
        const QDate today = TimeUtils::now().date();
        server().store().seed(QStringLiteral("report/stock/warn"), warnSeed(), QStringLiteral("row_id"));
        server().store().seed(QStringLiteral("report/stock/batch_exp"), batchSeed(today), QStringLiteral("row_id"));
        server().store().seed(QStringLiteral("report/stock/trend"), trendSeed(today));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        PlatformServices::instance().registerService(m_audio);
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
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        WhseData a, b;
        a.id = 1;
        a.name = QStringLiteral("主仓");
        b.id = 2;
        b.name = QStringLiteral("分仓");
        Firm::warehouseList = {a, b};
        Firm::defaultWarehouse = a;
        m_standin->signIn();
        BaseFieldConfigData photo, code, name;
        photo.fieldKey = QStringLiteral("主图");
        photo.state = 0;
        code.fieldKey = QStringLiteral("货号");
        name.fieldKey = QStringLiteral("品名");
        BaseField::goodsFieldList() = {photo, code, name};
        server().clearRequests();
        server().clearFaults();
        m_dialogs->inputAnswers.clear();
        m_audio->played.clear();
        SpUtil::remove(QStringLiteral("futureDays"));
    }

    // Opened with "lower": short rows though no box is checked; then the boxes alone decide;
    // both send ""; none empties the grid without a request; "全部仓库" sends no "whse_id".
    void warnFormKinds() {
        StockWarnListForm form(QStringLiteral("lower"), m_frame->app.get());
        form.resize(1200, 600);
        form.show();
        waitIdle(form.gridController());
        QTRY_COMPARE(form.gridController()->rows().size(), size_t(2));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/warn"), QStringLiteral("warn_type")), QStringLiteral("lower"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/warn"), QStringLiteral("page_size")), QStringLiteral("40"));
        QVERIFY(!lastQuery(QStringLiteral("report/stock/warn"), QStringLiteral("whse_id")));
        // "主图" is off: the photo is only a hidden data column.
        QVERIFY(!columnOf(form.gridController(), QStringLiteral("photo")) ||
                columnOf(form.gridController(), QStringLiteral("photo"))->hide);
        QCOMPARE(rowAt(form.gridController(), 0).value("warn_info", std::string()), std::string("缺货：2件"));
        QCOMPARE(rowAt(form.gridController(), 0).value("diff_qty", 0.0), 2.0);

        form.setChecked({1});
        waitIdle(form.gridController());
        QCOMPARE(lastQuery(QStringLiteral("report/stock/warn"), QStringLiteral("warn_type")), QStringLiteral("upper"));
        QCOMPARE(form.gridController()->rows().size(), size_t(1));
        QCOMPARE(rowAt(form.gridController(), 0).value("warn_info", std::string()), std::string("积压：5件"));

        form.setChecked({0, 1});
        waitIdle(form.gridController());
        QCOMPARE(lastQuery(QStringLiteral("report/stock/warn"), QStringLiteral("warn_type")), QStringLiteral(""));
        QCOMPARE(form.gridController()->rows().size(), size_t(3));
        form.setWarehouse(2);
        waitIdle(form.gridController());
        QCOMPARE(lastQuery(QStringLiteral("report/stock/warn"), QStringLiteral("whse_id")), QStringLiteral("2"));
        QCOMPARE(rowAt(form.gridController(), 0).value("id", 0), 104);
        form.setWarehouse(0);
        waitIdle(form.gridController());
        QVERIFY(!lastQuery(QStringLiteral("report/stock/warn"), QStringLiteral("whse_id")));

        const qsizetype asked = sentTo("report/stock/warn");
        form.setChecked({});
        waitIdle(form.gridController());
        QVERIFY(form.gridController()->rows().empty());
        QCOMPARE(sentTo("report/stock/warn"), asked);
        QCOMPARE(form.warnType(), QStringLiteral("none"));
    }

    // Without a kind the page starts on "积压" and asks "upper" by 20; "缺货" asks "lower".
    void warnPageTabs() {
        StockWarnListPage page;
        page.resize(400, 700);
        page.show();
        QTRY_COMPARE(page.rows.size(), qsizetype(1));
        QVERIFY(page.tabBar());
        QCOMPARE(page.tabBar()->selectedIndex(), 0);
        QCOMPARE(lastQuery(QStringLiteral("report/stock/warn"), QStringLiteral("warn_type")), QStringLiteral("upper"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/warn"), QStringLiteral("page_size")), QStringLiteral("20"));
        page.selectTab(1);
        QTRY_COMPARE(page.rows.size(), qsizetype(2));
        QCOMPARE(page.warnType(), QStringLiteral("lower"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/warn"), QStringLiteral("warn_type")), QStringLiteral("lower"));
    }

    // Days left from the production date replace the server's; a batch without one keeps it.
    // Without the cost right the batch price and amount are "***".
    void batchFormDaysAndCosts() {
        Firm::data.viewCostPrice = false;
        BatchExpQueryForm form(0, m_frame->app.get());
        form.resize(1300, 600);
        form.show();
        waitIdle(form.gridController());
        QTRY_COMPARE(form.gridController()->rows().size(), size_t(4));
        QCOMPARE(rowAt(form.gridController(), 0).value("valid_days", -1), 0);  // −10 + 10
        QCOMPARE(rowAt(form.gridController(), 1).value("valid_days", -1), 5);  // −10 + 15
        QCOMPARE(rowAt(form.gridController(), 2).value("valid_days", -1), -10);
        QCOMPARE(rowAt(form.gridController(), 3).value("valid_days", -1), 42); // the server's
        QCOMPARE(shown(form.gridController(), 0, QStringLiteral("price")), QStringLiteral("***"));
        QCOMPARE(shown(form.gridController(), 0, QStringLiteral("total")), QStringLiteral("***"));
        QVERIFY(columnOf(form.gridController(), QStringLiteral("total"))->hideCost);
        QCOMPARE(lastQuery(QStringLiteral("report/stock/batch_exp"), QStringLiteral("exp_state")), QStringLiteral("0"));
        QVERIFY(!lastQuery(QStringLiteral("report/stock/batch_exp"), QStringLiteral("batch_str")));

        form.setExpState(2);
        form.setSearch(QStringLiteral("G8"));
        waitIdle(form.gridController());
        QCOMPARE(lastQuery(QStringLiteral("report/stock/batch_exp"), QStringLiteral("exp_state")), QStringLiteral("2"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/batch_exp"), QStringLiteral("goods_str")), QStringLiteral("G8"));
        QCOMPARE(form.gridController()->rows().size(), size_t(1));
        testenv::wait(form.gridController()->buildGridData(true, QStringLiteral("exp_date"), LatticeColumnSort::descending));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/batch_exp"), QStringLiteral("desc")), QStringLiteral("exp_date"));
    }

    // One head per run of a goods (7, 8, 7, 9: four); no "whse_id", no sort; the goods total
    // hidden without the right; the search clears or asks; the scan clears it and plays "ok.wav".
    void batchPageGroupsAndScan() {
        Firm::data.viewCostPrice = false;
        BatchExpQueryPage page;
        page.resize(420, 800);
        page.show();
        QTRY_COMPARE(page.rows.size(), qsizetype(4));
        QCOMPARE(page.expState(), 1);
        QCOMPARE(lastQuery(QStringLiteral("report/stock/batch_exp"), QStringLiteral("exp_state")), QStringLiteral("1"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/batch_exp"), QStringLiteral("page_size")), QStringLiteral("20"));
        for (const char *key : {"whse_id", "asc", "desc", "batch_str", "goods_str"})
            QVERIFY2(!lastQuery(QStringLiteral("report/stock/batch_exp"), QString::fromLatin1(key)), key);
        QTRY_COMPARE(page.findChildren<QWidget *>(QStringLiteral("batchExpGroup")).size(), qsizetype(4));
        const auto totals = page.findChildren<TotalText *>(QStringLiteral("groupTotal"));
        QVERIFY(!totals.isEmpty());
        QVERIFY(totals.first()->shownText().contains(QStringLiteral("***")));
        // The batch without a production date shows no expiry line.
        QCOMPARE(page.findChildren<QWidget *>(QStringLiteral("rowExpiry")).size(), qsizetype(3));

        m_dialogs->inputAnswers << QStringLiteral("G7");
        testenv::wait(page.search());
        QCOMPARE(page.goodsSearch(), QStringLiteral("G7"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/batch_exp"), QStringLiteral("goods_str")), QStringLiteral("G7"));
        QTRY_COMPARE(page.rows.size(), qsizetype(2));
        testenv::wait(page.scan());
        QVERIFY(page.goodsSearch().isEmpty());
        QTRY_COMPARE(m_audio->played, QStringList{QStringLiteral("ok.wav")});
        QVERIFY(!lastQuery(QStringLiteral("report/stock/batch_exp"), QStringLiteral("goods_str")));
        testenv::wait(page.search()); // cancelled: nothing changes
        QVERIFY(page.goodsSearch().isEmpty());
    }

    // 40 stored: plus does nothing; 10: minus does nothing; the first load's query.
    void trendDayLimits() {
        SpUtil::putInt(QStringLiteral("futureDays"), 40);
        {
            StockTrendForm form(m_frame->app.get());
            form.show();
            waitIdle(form.gridController());
            QCOMPARE(form.futureDays(), 40);
            form.plusDay();
            QCOMPARE(form.futureDays(), 40);
            QVERIFY(!columnOf(form.gridController(), QStringLiteral("date_40")));
            QCOMPARE(lastQuery(QStringLiteral("report/stock/trend"), QStringLiteral("only_order")), QStringLiteral("true"));
            QCOMPARE(lastQuery(QStringLiteral("report/stock/trend"), QStringLiteral("page_size")), QStringLiteral("30"));
            QVERIFY(!lastQuery(QStringLiteral("report/stock/trend"), QStringLiteral("whse_id")));
            QVERIFY(!lastQuery(QStringLiteral("report/stock/trend"), QStringLiteral("q")));
            form.setOnlyOrder(false);
            waitIdle(form.gridController());
            QVERIFY(!lastQuery(QStringLiteral("report/stock/trend"), QStringLiteral("only_order")));
            testenv::wait(form.gridController()->buildGridData(true, QStringLiteral("date_3"), LatticeColumnSort::descending));
            QCOMPARE(lastQuery(QStringLiteral("report/stock/trend"), QStringLiteral("desc")), QStringLiteral("date_3"));
        }
        SpUtil::putInt(QStringLiteral("futureDays"), 10);
        StockTrendForm form(m_frame->app.get());
        form.show();
        waitIdle(form.gridController());
        form.minusDay();
        QCOMPARE(form.futureDays(), 10);
        QVERIFY(columnOf(form.gridController(), QStringLiteral("date_9")));
    }

    // A stored day count within 1..100 is used as it is; beyond it, or not a number, the
    // form builds the default 20 day columns.
    void storedDayCount_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("columns");
        QTest::newRow("damaged") << "100000" << 20;
        QTest::newRow("above the range") << "45" << 45;
        QTest::newRow("below the range") << "8" << 8;
        QTest::newRow("zero") << "0" << 20;
        QTest::newRow("negative") << "-3" << 20;
        QTest::newRow("text") << "viel" << 20;
    }
    void storedDayCount() {
        QFETCH(QString, stored);
        QFETCH(int, columns);
        bool number = false;
        const qint64 n = stored.toLongLong(&number);
        if (number)
            SpUtil::putInt(QStringLiteral("futureDays"), n);
        else
            SpUtil::putString(QStringLiteral("futureDays"), stored);
        StockTrendForm form(m_frame->app.get());
        form.show();
        waitIdle(form.gridController());
        int days = 0;
        for (const LatticeColumnPtr &c : form.gridController()->columns())
            days += c->field.startsWith(QLatin1String("date_")) ? 1 : 0;
        QCOMPARE(days, columns);
        QCOMPARE(form.futureDays(), columns);
    }

    // Two pages loaded, then plus: the rows come again from the kept records, page by page,
    // none twice and none lost, with no request; the projection counts the firm-format order.
    void trendChangeOfDaysOverTwoPages() {
        StockTrendForm form(m_frame->app.get());
        form.resize(1400, 800);
        form.show();
        waitIdle(form.gridController());
        QCOMPARE(form.gridController()->rows().size(), size_t(30));
        testenv::wait(form.gridController()->buildGridData(false));
        QCOMPARE(form.gridController()->rows().size(), size_t(45));
        QCOMPARE(form.keptRecords().size(), qsizetype(45));
        const qsizetype asked = sentTo("report/stock/trend");
        // The first row is current and drawn: the value labels keep their 60 of room.
        QCOMPARE(form.chartData().points.size(), 20);
        QVERIFY(form.chart()->line());
        QTRY_COMPARE(form.chart()->chart()->plotArea().left(),
                     qreal(form.chart()->chart()->margins().left() + StockTrendChart::kLeftAxisWidth));
        const QList<QAbstractAxis *> left = form.chart()->chart()->axes(Qt::Vertical);
        QVERIFY(!left.isEmpty() && qobject_cast<QCategoryAxis *>(left.first()));

        form.plusDay();
        waitIdle(form.gridController());
        QCOMPARE(form.futureDays(), 21);
        QVERIFY(!form.reloadFlag());
        testenv::wait(form.gridController()->buildGridData(false));
        QCOMPARE(form.gridController()->rows().size(), size_t(45));
        QSet<qint64> ids;
        for (const LatticeRowPtr &r : form.gridController()->rows())
            ids.insert(r->value(QStringLiteral("id")).toLongLong());
        QCOMPARE(ids.size(), qsizetype(45));
        QCOMPARE(sentTo("report/stock/trend"), asked);
        const Json first = rowAt(form.gridController(), 0);
        QCOMPARE(first.value("date_0", 0.0), 100.0);
        QCOMPARE(first.value("date_1", 0.0), 91.5);  // − 12.5 + 4
        QCOMPARE(first.value("date_2", 0.0), 79.0);  // the other format counts nowhere
        QVERIFY(first.contains("date_20"));
        form.setSearch(QStringLiteral("T4"));
        waitIdle(form.gridController());
        QVERIFY(form.reloadFlag());
        QCOMPARE(sentTo("report/stock/trend"), asked + 1);
    }

    // With "品名" moved to the end, minus still removes the last day column.
    void trendMinusAfterColumnMove() {
        StockTrendForm form(m_frame->app.get());
        form.resize(1400, 800);
        form.show();
        waitIdle(form.gridController());
        LatticeGridStateManager *state = form.gridController()->stateManager();
        LatticeColumn *name = columnOf(form.gridController(), QStringLiteral("name"));
        LatticeColumn *last = columnOf(form.gridController(), QStringLiteral("date_19"));
        QVERIFY(name && last);
        name->frozen = LatticeColumnFrozen::none;
        state->moveColumn(*name, *last);
        QString lastShown;
        for (const LatticeColumnPtr &c : form.gridController()->columns())
            if (!c->hide)
                lastShown = c->field;
        QCOMPARE(lastShown, QStringLiteral("name"));
        form.minusDay();
        waitIdle(form.gridController());
        QCOMPARE(form.futureDays(), 19);
        QVERIFY(columnOf(form.gridController(), QStringLiteral("name")));
        QVERIFY(!columnOf(form.gridController(), QStringLiteral("date_19")));
        QVERIFY(columnOf(form.gridController(), QStringLiteral("date_18")));
    }

    // "相关订单" only in a day column; on day 0 it asks today's orders only, placed purchase
    // and sales orders of that goods. The average edit recomputes with the orders.
    void trendOrdersAndAverage() {
        StockTrendForm form(m_frame->app.get());
        form.resize(1400, 800);
        form.show();
        waitIdle(form.gridController());
        const LatticeRowPtr row = form.gridController()->rows().front();
        form.gridController()->setFocusCell(QStringLiteral("code"), row);
        QVERIFY(!form.rowMenuTitles().contains(QStringLiteral("相关订单")));
        form.gridController()->setFocusCell(QStringLiteral("date_0"), row);
        QCOMPARE(form.rowMenuTitles(), (QStringList{"库存详情", "相关订单", "货品详情"}));
        form.goOrderBill(QStringLiteral("date_0"), 1);
        QVERIFY(form.lastOrderRequest());
        const auto &req = *form.lastOrderRequest();
        const QDate today = TimeUtils::now().date();
        QCOMPARE(req.filter.startTime, std::optional<QDateTime>(QDateTime(today, QTime(0, 0))));
        QCOMPARE(req.filter.endTime, std::optional<QDateTime>(QDateTime(today, QTime(23, 59, 59))));
        QCOMPARE(req.typeList, (QList<qint64>{3, 6}));
        QCOMPARE(req.billStatus, 1);
        QCOMPARE(req.filter.goodsList.size(), qsizetype(1));
        QCOMPARE(req.filter.goodsList.first().id, std::optional<qint64>(1));
        // The goods as the filter stores it: an object of what it holds, its id among them.
        const Json goods = req.arguments()["filter"]["goods_list"];
        QCOMPARE(goods.size(), size_t(1));
        QVERIFY(goods[0].is_object());
        QCOMPARE(goods[0]["id"], Json(1));
        // The bill centre opens as a tab wherever the firm has the bill-centre module.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"),
                                            Json::array({Json{{"id", 607}, {"name", "单据中心"},
                                                              {"form_names", "BillListForm"}, {"power", true}}}));
        });
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        const RouteTable before = Routes::routesList;
        Routes::routesList = FormRouteList::pageRoutes();
        const auto restore = qScopeGuard([&before] { Routes::routesList = before; });
        const int tabs = FormRoutes::formTabController().count();
        form.goOrderBill(QStringLiteral("date_0"), 1);
        QCOMPARE(FormRoutes::formTabController().count(), tabs + 1);
        auto *orders = qobject_cast<BillListForm *>(FormRoutes::formTabController().selectedContent());
        QVERIFY(orders);
        QCOMPARE(orders->inputs().typeList, std::optional<QList<qint64>>(QList<qint64>{3, 6}));
        FormRoutes::formTabController().removeAt(FormRoutes::formTabController().count() - 1);

        m_dialogs->inputAnswers << QStringLiteral("20");
        testenv::wait(form.editAvgSale(row));
        const Json edited = gridRowMap(*row);
        QCOMPARE(edited.value("avg_sale", 0.0), 20.0);
        QCOMPARE(edited.value("date_1", 0.0), 84.0); // 100 − 20 + 4
        testenv::wait(form.editAvgSale(row));        // cancelled
        QCOMPARE(gridRowMap(*row).value("avg_sale", 0.0), 20.0);
        form.openStockInfo(Json{{"id", 5}, {"stock_qty", 0}});
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("当前货品在默认仓库没有库存")));
    }
};

ERP_WIDGET_TEST_MAIN(TstStockWarnTrend)

#include "tst_stock_warn_trend.moc"

} // namespace tst_stock_warn_trend
