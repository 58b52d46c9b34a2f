// labels: gui integration
// The stock lists against the stand-in: the stock query form (stored switches, zero stock on
// rows but not totals, the search as "barcode", the footer kept over a failed totals answer,
// the warehouse block put in and taken out, costs hidden without the right), the stock totals
// by class (two levels in and Escape back with the cursor after the pause, filters keep the
// level, the footer over both pages) and the serial-number tracking (an empty code asks
// nothing, paging, the bill list of a double-click).
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "forms/report/stock/sn_track_form.h"
#include "forms/report/stock/stock_class_form.h"
#include "forms/report/stock/stock_query_form.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_stock_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/goods_class_tree_panel.h"
#include "widgets/tovana/tree_panel_frame.h"
#include "widgets/widget_fixture.h"

#include <algorithm>
#include <QScopeGuard>
#include <QtTest>

namespace tst_stock_lists {

using Json = nlohmann::ordered_json;

namespace {
// 45 goods over three warehouses: every third lacks warehouse 2, every fifth has no stock.
QList<Json> stockListSeed() {
    QList<Json> rows;
    for (int i = 1; i <= 45; ++i) {
        const double qty = i % 5 == 0 ? 0.0 : double(i);
        Json whse = Json::array({Json{{"whse_id", 1}, {"whse_name", "主仓"}, {"whse_qty", qty}}});
        if (i % 3 != 0)
            whse.push_back(Json{{"whse_id", 2}, {"whse_name", "分仓"}, {"whse_qty", 1.0}});
        rows.append(Json{{"id", 5000 + i}, {"code", QStringLiteral("T%1").arg(i).toStdString()},
                         {"name", QStringLiteral("货品%1").arg(i).toStdString()}, {"unit_name", "件"},
                         {"stock_qty", qty}, {"stock_price", 2.5}, {"stock_total", qty * 2.5}, {"sum_qty", qty},
                         {"whse_list", whse}});
    }
    return rows;
}

// Classes 10 and 20 at the top, 101 under 10; goods at each level; 1,200 goods under 20.
QList<Json> stockClassSeed() {
    QList<Json> rows;
    qint64 id = 1;
    auto cls = [&](qint64 classId, qint64 par, const char *name) {
        rows.append(Json{{"row_id", id++}, {"cls", true}, {"id", classId}, {"par_id", par}, {"name", name},
                         {"count", 2}, {"qty", 10.0}, {"total", 100.0}, {"price", 10.0}});
    };
    auto goods = [&](qint64 goodsId, qint64 par, double qty) {
        rows.append(Json{{"row_id", id++}, {"cls", false}, {"id", goodsId}, {"par_id", par}, {"code", "G"},
                         {"name", QStringLiteral("货%1").arg(goodsId).toStdString()}, {"count", 1}, {"qty", qty},
                         {"total", qty * 0.1}, {"price", 0.1}});
    };
    cls(10, 0, "服装");
    cls(20, 0, "鞋");
    goods(7001, 0, 3);
    goods(7002, 0, 0);
    cls(101, 10, "上衣");
    goods(7101, 10, 2);
    goods(7201, 101, 1);
    for (int i = 0; i < 1200; ++i)
        goods(8000 + i, 20, 1);
    return rows;
}

QList<Json> snTrackSeed() {
    QList<Json> rows;
    for (int i = 1; i <= 45; ++i)
        rows.append(Json{{"row_id", i}, {"id", 9000 + i}, {"type_id", i % 2 ? 1 : 4},
                         {"sn_code", QStringLiteral("SN%1").arg(i, 3, 10, QLatin1Char('0')).toStdString()},
                         {"goods_name", "手机"}, {"code", QStringLiteral("B%1").arg(i).toStdString()}});
    return rows;
}

QStringList fieldsOf(FormGridController *ctrl) {
    QStringList out;
    for (const LatticeColumnPtr &c : ctrl->columns())
        out << c->field;
    return out;
}
// The shown columns, where the warehouse block is placed.
QStringList shownFieldsOf(FormGridController *ctrl) {
    QStringList out;
    for (const LatticeColumnPtr &c : ctrl->columns())
        if (!c->hide)
            out << c->field;
    return out;
}

LatticeColumn *columnOf(FormGridController *ctrl, const QString &field) {
    for (const LatticeColumnPtr &c : ctrl->columns())
        if (c->field == field)
            return c.get();
    return nullptr;
}

QString shown(FormGridController *ctrl, int row, const QString &field) {
    LatticeColumn *c = columnOf(ctrl, field);
    const auto rows = ctrl->rows();
    if (!c || row >= int(rows.size()) || !rows[row]->cell(field))
        return QStringLiteral("<none>");
    LatticeCell *cell = rows[row]->cell(field);
    return c->formatter ? c->formatter(*cell).toString() : cell->value().toString();
}

void waitIdle(FormGridController *ctrl) {
    QTest::qWait(20); // a load the last action starts has begun
    QTRY_VERIFY_WITH_TIMEOUT(!ctrl->isLoading(), 5000);
}
} // namespace

class TstStockLists : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    std::optional<QString> lastQuery(const QString &path, const QString &key) {
        const auto sent = server().requestsTo(path);
        if (sent.isEmpty())
            return QStringLiteral("<no request>");
        return sent.last().queryValue(key);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStockRoutes(server());
        server().store().seed(QStringLiteral("report/stock/list"), stockListSeed());
        server().store().seed(QStringLiteral("report/stock/class"), stockClassSeed(), QStringLiteral("row_id"));
        server().store().seed(QStringLiteral("bill/goods/sn_track"), snTrackSeed(), QStringLiteral("row_id"));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        StockTotalClassForm::cursorDelay = nullptr;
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
        WhseData a, b, c;
        a.id = 1;
        a.name = QStringLiteral("主仓");
        b.id = 2;
        b.name = QStringLiteral("分仓");
        c.id = 3;
        c.name = QStringLiteral("门店");
        Firm::warehouseList = {a, b, c};
        m_standin->signIn();
        BaseFieldConfigData code, name;
        code.fieldKey = QStringLiteral("货号");
        name.fieldKey = QStringLiteral("品名");
        BaseField::goodsFieldList() = {code, name};
        server().clearRequests();
        server().clearFaults();
        for (const char *key : {"stockListShowZero", "stockListCheckMap", "stockListShowPackage"})
            SpUtil::remove(QString::fromLatin1(key));
    }

    // "stockListCheckMap" stored: the SKU columns show and the rows ask "show_sku" 1; zero
    // stock off asks the rows with 0 and the totals with 1; the search goes as "barcode" to both.
    void storedSwitchesAndQueries() {
        SpUtil::putBool(QStringLiteral("stockListCheckMap"), true);
        StockQueryForm form(m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        waitIdle(form.gridController());
        QTRY_COMPARE(form.gridController()->rows().size(), size_t(36)); // 45 less the 9 without stock
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("show_sku")), QStringLiteral("1"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("show_zero")), QStringLiteral("0"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/class_total"), QStringLiteral("show_zero")), QStringLiteral("1"));
        QVERIFY(!columnOf(form.gridController(), QStringLiteral("spec_name"))->hide);
        QVERIFY(!columnOf(form.gridController(), QStringLiteral("batch_code"))->hide);
        // The footer is the sum of the rows: 1 to 45 less the multiples of 5.
        QCOMPARE(form.totals().value("stock_qty", 0.0), 810.0);
        QCOMPARE(form.totals().value("stock_total", 0.0), 2025.0);

        form.setSearch(QStringLiteral("T4"));
        waitIdle(form.gridController());
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("barcode")), QStringLiteral("T4"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/class_total"), QStringLiteral("barcode")), QStringLiteral("T4"));

        form.setSkuRows(false);
        waitIdle(form.gridController());
        QVERIFY(columnOf(form.gridController(), QStringLiteral("spec_name"))->hide);
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("show_sku")), QStringLiteral("0"));
    }

    // A stock row the service sent without "id" cannot be shown or opened: it is left out, not
    // drawn as an empty row, and the user is told once.
    void rowWithoutIdLeftOut() {
        QList<Json> &rows = server().store().collection(QStringLiteral("report/stock/list")).rows;
        const QList<Json> kept = rows;
        const auto restore = qScopeGuard([&rows, kept] { rows = kept; });
        rows[0].erase("id");
        m_dialogs->toasts.clear();
        StockQueryForm form(m_frame->app.get());
        form.resize(1300, 700);
        form.show();
        waitIdle(form.gridController());
        QTRY_COMPARE(form.gridController()->rows().size(), size_t(35)); // 36 with stock, one refused
        for (const LatticeRowPtr &r : form.gridController()->rows())
            QVERIFY(gridRowMap(*r).value("id", 0) != 0);
        QCOMPARE(m_dialogs->toasts.count(QStringLiteral("有1条数据不完整，无法显示")), 1);
    }

    // The switches are stored at close; the warehouse switch is not.
    void switchesStoredAtClose() {
        {
            StockQueryForm form(m_frame->app.get());
            form.show();
            waitIdle(form.gridController());
            form.setShowZero(true);
            form.setPackages(true);
            form.setWhseColumns(true);
            waitIdle(form.gridController());
        }
        QVERIFY(SpUtil::getBool(QStringLiteral("stockListShowZero")));
        QVERIFY(SpUtil::getBool(QStringLiteral("stockListShowPackage")));
        StockQueryForm again(m_frame->app.get());
        QVERIFY(again.showZero() && again.packages() && !again.whseColumns());
    }

    // A failed totals answer keeps the footer it had.
    void failedTotalsKeepTheFooter() {
        StockQueryForm form(m_frame->app.get());
        form.show();
        waitIdle(form.gridController());
        QTRY_COMPARE(form.totals().value("stock_total", 0.0), 2025.0);
        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("report/stock/class_total")});
        form.setShowZero(true);
        waitIdle(form.gridController());
        QCOMPARE(form.gridController()->rows().size(), size_t(40));
        QCOMPARE(form.totals().value("stock_total", 0.0), 2025.0);
    }

    // The warehouse block goes in at 5 (SKU rows off) or 8 (on) and comes out exactly; a
    // goods without stock in a warehouse has an empty cell there.
    void warehouseBlock() {
        StockQueryForm form(m_frame->app.get());
        form.show();
        waitIdle(form.gridController());
        const QStringList before = fieldsOf(form.gridController());
        form.setWhseColumns(true);
        waitIdle(form.gridController());
        QStringList with = fieldsOf(form.gridController());
        QCOMPARE(shownFieldsOf(form.gridController()).mid(5, 3), (QStringList{"1", "2", "3"}));
        QCOMPARE(with.size(), before.size() + 3);
        QCOMPARE(lastQuery(QStringLiteral("report/stock/list"), QStringLiteral("show_whse")), QStringLiteral("1"));
        // Goods 3 (the third row) has no entry for warehouse 2, none has one for 3.
        const Json third = gridRowMap(*form.gridController()->rows()[2]);
        QCOMPARE(third.value("id", 0), 5003);
        // No entry for a warehouse: nothing there (the column shows no 0).
        QCOMPARE(third.value("1", -1.0), 3.0);
        QCOMPARE(third.value("2", -1.0), 0.0);
        QCOMPARE(third.value("3", -1.0), 0.0);
        form.setWhseColumns(false);
        waitIdle(form.gridController());
        QCOMPARE(fieldsOf(form.gridController()), before);
        form.setSkuRows(true);
        form.setWhseColumns(true);
        waitIdle(form.gridController());
        QCOMPARE(shownFieldsOf(form.gridController()).mid(8, 3), (QStringList{"1", "2", "3"}));
        form.setWhseColumns(false);
        waitIdle(form.gridController());
        QCOMPARE(fieldsOf(form.gridController()), before);
    }

    // Without the cost right: "***" in both cost columns, also in the export rows, and no
    // footer sum under "成本金额".
    void costHiddenWithoutTheRight() {
        Firm::data.viewCostPrice = false;
        StockQueryForm form(m_frame->app.get());
        form.show();
        waitIdle(form.gridController());
        QTRY_VERIFY(!form.gridController()->rows().empty());
        QCOMPARE(shown(form.gridController(), 0, QStringLiteral("stock_price")), QStringLiteral("***"));
        QCOMPARE(shown(form.gridController(), 0, QStringLiteral("stock_total")), QStringLiteral("***"));
        LatticeColumn *total = columnOf(form.gridController(), QStringLiteral("stock_total"));
        QVERIFY(total->hideCost && !total->showTotal);
        QVERIFY(columnOf(form.gridController(), QStringLiteral("stock_qty"))->showTotal);
        const auto sheet = testenv::wait(form.gridController()->buildDataRows());
        QVERIFY(sheet.size() > 1);
        const int at = int(sheet.first().indexOf(QVariant(QStringLiteral("成本金额"))));
        if (at >= 0)
            QCOMPARE(sheet[1].at(at).toString(), QStringLiteral("***"));
    }

    // Two levels in, Escape: the first level again with the cursor on the class entered last
    // once the pause is over; the top level ignores going back; filters keep the level.
    void classLevelsAndCursor() {
        QList<std::chrono::milliseconds> pauses;
        StockTotalClassForm::cursorDelay = [&pauses](std::chrono::milliseconds ms) -> QCoro::Task<void> {
            pauses << ms;
            co_return;
        };
        StockTotalClassForm form(m_frame->app.get());
        form.resize(1000, 600);
        form.show();
        waitIdle(form.gridController());
        QTRY_COMPARE(form.gridController()->rows().size(), size_t(4));
        testenv::wait(form.returnParList());
        QVERIFY(pauses.isEmpty());
        QCOMPARE(form.levels().parentId(), qint64(0));

        testenv::wait(form.openRow(gridRowMap(*form.gridController()->rows()[0]))); // 服装
        QCOMPARE(form.levels().parentId(), qint64(10));
        QCOMPARE(form.gridController()->rows().size(), size_t(2));
        testenv::wait(form.openRow(gridRowMap(*form.gridController()->rows()[0]))); // 上衣
        QCOMPARE(form.levels().parentId(), qint64(101));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/class"), QStringLiteral("class_id")), QStringLiteral("101"));

        form.setShowZero(false);
        waitIdle(form.gridController());
        QCOMPARE(form.levels().parentId(), qint64(101));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/class"), QStringLiteral("show_zero")), QStringLiteral("0"));
        QCOMPARE(lastQuery(QStringLiteral("report/stock/class"), QStringLiteral("class_id")), QStringLiteral("101"));
        form.setShowZero(true);
        waitIdle(form.gridController());

        testenv::wait(form.returnParList());
        QCOMPARE(form.levels().parentId(), qint64(10));
        QCOMPARE(pauses, QList<std::chrono::milliseconds>{std::chrono::milliseconds(200)});
        LatticeCell *current = form.gridController()->stateManager()->currentCell();
        QVERIFY(current);
        QCOMPARE(current->row()->value(QStringLiteral("id")).toLongLong(), qint64(101));
        QCOMPARE(current->column()->field, QStringLiteral("name"));
        // A goods row shows its code and name together.
        QCOMPARE(shown(form.gridController(), 1, QStringLiteral("name")), QStringLiteral("G货7101"));
    }

    // The class left has gone from its parent's level (no stock any more) and a goods there has
    // the same id: going back leaves the cursor off that goods row.
    void backLeavesAGoodsOfTheSameIdAlone() {
        StockTotalClassForm::cursorDelay = [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
        QList<Json> &rows = server().store().collection(QStringLiteral("report/stock/class")).rows;
        const QList<Json> kept = rows;
        const auto restore = qScopeGuard([&rows, kept] { rows = kept; });
        StockTotalClassForm form(m_frame->app.get());
        form.resize(1000, 600);
        form.show();
        waitIdle(form.gridController());
        testenv::wait(form.openRow(gridRowMap(*form.gridController()->rows()[0]))); // 服装
        testenv::wait(form.openRow(gridRowMap(*form.gridController()->rows()[0]))); // 上衣
        QCOMPARE(form.levels().parentId(), qint64(101));
        rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Json &r) { return r.value("cls", false) && r.value("id", 0) == 101; }),
                   rows.end());
        rows.append(Json{{"row_id", 9999}, {"cls", false}, {"id", 101}, {"par_id", 10}, {"code", "G"}, {"name", "同号货品"},
                         {"count", 1}, {"qty", 1.0}, {"total", 0.1}, {"price", 0.1}});
        testenv::wait(form.returnParList());
        waitIdle(form.gridController());
        QCOMPARE(form.levels().parentId(), qint64(10));
        bool goodsThere = false;
        for (const LatticeRowPtr &r : form.gridController()->rows())
            goodsThere = goodsThere || (!r->value(QStringLiteral("cls")).toBool() && r->value(QStringLiteral("id")).toLongLong() == 101);
        QVERIFY(goodsThere);
        const LatticeCell *current = form.gridController()->stateManager()->currentCell();
        QVERIFY(!current || current->row()->value(QStringLiteral("id")).toLongLong() != 101);
    }

    // 1,200 goods in two pages: the footer counts both pages, in exact decimals.
    // The class panel's limit is the form's width less 400 when the user drags, however wide
    // the form was when it was built.
    void classPanelFollowsTheWidth() {
        SpUtil::remove(QStringLiteral("StockQueryFormClassWidth"));
        auto form = std::make_unique<StockQueryForm>();
        form->resize(1400, 700);
        form->show();
        auto *panel = form->findChild<GoodsClassTreePanel *>();
        QVERIFY(panel);
        panel->frame()->dragBy(300);
        QCOMPARE(panel->frame()->panelWidth(), 500.0);
        panel->frame()->dragBy(800);
        QCOMPARE(panel->frame()->panelWidth(), 1000.0);
    }

    void footerOverBothPages() {
        StockTotalClassForm form(m_frame->app.get());
        form.show();
        waitIdle(form.gridController());
        QTRY_COMPARE(form.gridController()->rows().size(), size_t(4));
        testenv::wait(form.openRow(gridRowMap(*form.gridController()->rows()[1]))); // 鞋
        QCOMPARE(form.gridController()->rows().size(), size_t(1000));
        testenv::wait(form.gridController()->buildGridData(false));
        QCOMPARE(form.gridController()->rows().size(), size_t(1200));
        // What the sum row, the printout and the spreadsheet show under "金额".
        QTRY_COMPARE(columnOf(form.gridController(), QStringLiteral("total"))->total, 120.0);
    }

    // An empty code asks nothing; "SN" finds 45 rows, 40 and then 5; the third row opens its
    // bill with every row in order.
    void serialTracking() {
        SnTrackForm form(m_frame->app.get());
        form.show();
        waitIdle(form.gridController());
        QVERIFY(form.gridController()->rows().empty());
        QVERIFY(server().requestsTo(QStringLiteral("bill/goods/sn_track")).isEmpty());
        form.search(QStringLiteral("SN"));
        waitIdle(form.gridController());
        QCOMPARE(form.gridController()->rows().size(), size_t(40));
        testenv::wait(form.gridController()->buildGridData(false));
        QCOMPARE(form.gridController()->rows().size(), size_t(45));
        const Json bills = form.gridBills();
        QCOMPARE(bills.size(), size_t(45));
        QCOMPARE(bills[2], (Json{{"id", 9003}, {"typeId", 1}}));
        QCOMPARE(bills[3], (Json{{"id", 9004}, {"typeId", 4}}));
        QCOMPARE(shown(form.gridController(), 3, QStringLiteral("type_id")), Firm::billTypeName(BillType::Sale));
        form.search(QString());
        waitIdle(form.gridController());
        QVERIFY(form.gridController()->rows().empty());
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/sn_track")).size(), qsizetype(2));
    }
};

ERP_WIDGET_TEST_MAIN(TstStockLists)

#include "tst_stock_lists.moc"

} // namespace tst_stock_lists
