// labels: gui integration
// The stock detail form against the stand-in: the divider's limits and the stored width, the
// warehouse picked and dropped, the cost cell's tips, the figures hidden without the cost
// right, the history's opening stock and its bill list.
#include "widget_test_main.h"
#include "cost_adjust_steps.h"
#include "forms/report/stock/stock_query_info_form.h"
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
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QFile>
#include <QLabel>
#include <QtTest>

namespace tst_stock_query_info_form {

using Json = nlohmann::ordered_json;

namespace {
// The records of tests/model/fixtures/stock_detail_info.json under goods ids of their own
// (100 above the fixture's), seeded into the stand-in's stock records.
QList<Json> sqifTestRecords() {
    QFile file(QStringLiteral(TEST_DATA_DIR "/model/fixtures/stock_detail_info.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("stock fixture missing");
    const Json all = Json::parse(file.readAll().toStdString());
    QList<Json> out;
    for (const auto &[key, value] : all.items()) {
        if (!value.is_object())
            continue;
        Json r = value;
        r["goods_id"] = r.value("goods_id", 0) + 100;
        r["id"] = r["goods_id"];
        out.append(r);
    }
    return out;
}

QString labelText(QWidget *root, const QString &name) {
    if (const auto *rich = root->findChild<SuperRichText *>(name))
        return rich->plainText();
    const auto *l = root->findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

QString cellShown(FormGridController *ctrl, int row, const QString &field) {
    const auto rows = ctrl->rows();
    if (row >= int(rows.size()))
        return QStringLiteral("<no row>");
    for (const LatticeColumnPtr &c : ctrl->columns())
        if (c->field == field) {
            LatticeCell *cell = rows[row]->cell(field);
            if (!cell)
                return QStringLiteral("<no cell>");
            return c->formatter ? c->formatter(*cell).toString() : cell->value().toString();
        }
    return QStringLiteral("<no column>");
}

bool columnShown(FormGridController *ctrl, const QString &field) {
    for (const LatticeColumnPtr &c : ctrl->columns())
        if (c->field == field)
            return !c->hide;
    return false;
}
} // namespace

class TstStockQueryInfoForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    void waitLoaded(StockQueryInfoForm &form) {
        QTRY_VERIFY_WITH_TIMEOUT(form.info().goodsId.has_value() && !form.stockController()->isLoading() &&
                                     !form.billController()->isLoading(),
                                 5000);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStockRoutes(server());
        server().store().seed(QStringLiteral("stock_info"), sqifTestRecords());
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
        record.ownerId = 3;
        record.viewCostPrice = true;
        Firm::signIn(record);
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        m_standin->signIn();
        server().clearRequests();
        m_dialogs->tips.clear();
        m_dialogs->toasts.clear();
    }

    // Dragging stops at 200 and at the available width − 200; the width is stored on close
    // and read at the next opening.
    void dividerClampAndStoredWidth() {
        SpUtil::remove(QStringLiteral("stockGridWidth"));
        {
            StockQueryInfoForm form(701, std::nullopt, m_frame->app.get());
            form.resize(1000, 600);
            form.show();
            waitLoaded(form);
            QCOMPARE(form.gridWidth(), 680.0);
            form.dragDivider(-2000);
            QCOMPARE(form.gridWidth(), 200.0);
            form.dragDivider(5000);
            const double available = form.findChild<QWidget *>(QStringLiteral("stockInfoDivider"))->parentWidget()->width();
            QCOMPARE(form.gridWidth(), available - 200);
            form.dragDivider(-(available - 200 - 350));
            QCOMPARE(form.gridWidth(), 350.0);
        }
        QCOMPARE(SpUtil::getDouble(QStringLiteral("stockGridWidth"), 0), 350.0);
        StockQueryInfoForm again(701, std::nullopt, m_frame->app.get());
        QCOMPARE(again.gridWidth(), 350.0);
    }

    // Two warehouses: all of them at first, three SKU rows with colour and size shown; a chip
    // narrows the detail and the history to its warehouse and outlines itself; the same chip
    // (or a tap beside the chips) goes back to all.
    void chipPicksAndDrops() {
        StockQueryInfoForm form(701, std::nullopt, m_frame->app.get());
        form.resize(1200, 700);
        form.show();
        waitLoaded(form);
        QCOMPARE(form.selection().whseId, qint64(0));
        QCOMPARE(form.stockController()->rows().size(), size_t(3));
        QVERIFY(columnShown(form.stockController(), QStringLiteral("color_name")));
        QVERIFY(columnShown(form.stockController(), QStringLiteral("size_name")));
        QVERIFY(!columnShown(form.stockController(), QStringLiteral("sn")));
        QCOMPARE(form.billController()->rows().size(), size_t(3));
        // sum_total / sum_qty = 120 / 12.
        QCOMPARE(form.costPrice(), Decimal(10));
        // Upper 100 and lower 4 against 12 + 2: no excess, no shortage.
        QCOMPARE(labelText(&form, QStringLiteral("stockInfoUpper")), QStringLiteral("库存上限：100"));
        QCOMPARE(labelText(&form, QStringLiteral("stockInfoLower")), QStringLiteral("库存下限：4"));

        testenv::wait(form.tapChip(1));
        waitLoaded(form);
        QCOMPARE(form.selection().whseId, qint64(2));
        QCOMPARE(form.selection().chipIndex, std::optional<int>(1));
        QCOMPARE(form.stockController()->rows().size(), size_t(1));
        QCOMPARE(form.billController()->rows().size(), size_t(1));
        QTRY_VERIFY(form.findChild<QWidget *>(QStringLiteral("stockInfoChip1")) &&
                    form.findChild<QWidget *>(QStringLiteral("stockInfoChip1"))->property("picked").toBool());
        const auto sums = server().requestsTo(QStringLiteral("report/stock/history/sum"));
        QVERIFY(!sums.isEmpty());
        QCOMPARE(sums.last().queryValue(QStringLiteral("whse_id")), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(form.historySums().value("qty", 0.0), 4.0);

        testenv::wait(form.tapChip(1));
        waitLoaded(form);
        QCOMPARE(form.selection().whseId, qint64(0));
        QCOMPARE(form.selection().whseName, QStringLiteral("全部仓库"));
        QCOMPARE(form.stockController()->rows().size(), size_t(3));
        testenv::wait(form.tapChip(0));
        waitLoaded(form);
        testenv::wait(form.tapDistribution());
        waitLoaded(form);
        QVERIFY(!form.selection().chipIndex);
        QCOMPARE(form.selection().whseId, qint64(0));
    }

    // The cost cell: all warehouses → the warehouse tips; a batch goods (its only warehouse
    // taken, no chip outlined) → the batch tips; nothing is posted either way. Other cells
    // do nothing.
    void costCellTips() {
        StockQueryInfoForm all(701, std::nullopt, m_frame->app.get());
        all.show();
        waitLoaded(all);
        const Json row = gridRowMap(*all.stockController()->rows().front());
        testenv::wait(all.openStockCell(row, QStringLiteral("qty")));
        QVERIFY(m_dialogs->tips.isEmpty());
        testenv::wait(all.openStockCell(row, QStringLiteral("price")));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("请先点选库存分布中的一个仓库，再进行成本调整！")});

        StockQueryInfoForm batch(803, std::nullopt, m_frame->app.get());
        batch.show();
        waitLoaded(batch);
        QCOMPARE(batch.selection().whseId, qint64(1));
        QVERIFY(!batch.selection().chipIndex);
        QVERIFY(columnShown(batch.stockController(), QStringLiteral("batch_code")));
        QVERIFY(columnShown(batch.stockController(), QStringLiteral("exp_days")));
        testenv::wait(batch.openStockCell(gridRowMap(*batch.stockController()->rows().front()), QStringLiteral("price")));
        QCOMPARE(m_dialogs->tips.size(), 2);
        QVERIFY(m_dialogs->tips.last().startsWith(QStringLiteral("开启批次或保质期管理的商品不允许强制调整商品成本")));
        QVERIFY(server().requestsTo(QStringLiteral("bill/adjust_cost")).isEmpty());
    }

    // A picked warehouse and the right: the cost flow runs, posts and reloads both grids.
    void costCellAdjusts() {
        StockQueryInfoForm form(701, qint64(1), m_frame->app.get());
        form.show();
        waitLoaded(form);
        QCOMPARE(form.selection().chipIndex, std::optional<int>(0));
        QCOMPARE(form.costPrice(), Decimal(10));
        m_dialogs->inputAnswers = {QStringLiteral("12.5")};
        const int before = int(server().requestsTo(QStringLiteral("report/stock/info")).size());
        testenv::wait(form.openStockCell(gridRowMap(*form.stockController()->rows().front()), QStringLiteral("price")));
        const auto posts = server().requestsTo(QStringLiteral("bill/adjust_cost"));
        QCOMPARE(posts.size(), qsizetype(1));
        const Json body = posts.first().json();
        QCOMPARE(body.value("whse_id", 0), 1);
        QCOMPARE(body.value("color_id", 0), 71);
        QCOMPARE(body.value("cost_price", 0.0), 12.5);
        QVERIFY2(m_dialogs->toasts.contains(QStringLiteral("货品成本调整成功！")), qPrintable(m_dialogs->toasts.join(QLatin1Char('|'))));
        QTRY_VERIFY(int(server().requestsTo(QStringLiteral("report/stock/info")).size()) > before);
    }

    // A second double-click on a price while the first adjustment is still being posted asks
    // nothing and posts nothing.
    void oneAdjustmentAtATime() {
        StockQueryInfoForm form(701, qint64(1), m_frame->app.get());
        form.show();
        waitLoaded(form);
        const Json row = gridRowMap(*form.stockController()->rows().front());
        testenv::secondAdjustWhilePosting(server(), *m_dialogs,
                                          [&form, row] { return form.openStockCell(row, QStringLiteral("price")); });
    }

    // Without the cost right every cost figure is "***": head, chips, the grids' cost cells
    // and their footers; a double-click on a price does nothing.
    void hiddenWithoutCostRight() {
        Firm::data.viewCostPrice = false;
        StockQueryInfoForm form(701, std::nullopt, m_frame->app.get());
        form.show();
        waitLoaded(form);
        QCOMPARE(labelText(&form, QStringLiteral("stockInfoCostPrice")), QStringLiteral("成本均价\n***"));
        QCOMPARE(labelText(&form, QStringLiteral("stockInfoTotal")), QStringLiteral("库存总额\n***"));
        const auto chipTotals = form.findChildren<QLabel *>(QStringLiteral("chipTotal"));
        QCOMPARE(chipTotals.size(), 2);
        for (QLabel *l : chipTotals)
            QCOMPARE(l->text(), QStringLiteral("***"));
        for (const char *key : {"price", "total"})
            QCOMPARE(cellShown(form.stockController(), 0, QString::fromLatin1(key)), QStringLiteral("***"));
        QCOMPARE(cellShown(form.billController(), 0, QStringLiteral("total")), QStringLiteral("***"));
        for (const LatticeColumnPtr &c : form.stockController()->columns())
            if (c->field == QLatin1String("total") || c->field == QLatin1String("price"))
                QVERIFY(c->hideCost && !c->showTotal);
        // The figures that are no cost stay.
        QCOMPARE(cellShown(form.stockController(), 0, QStringLiteral("qty")).toDouble(), 5.0);
        const auto asked = m_dialogs->inputRequests.size();
        testenv::wait(form.openStockCell(gridRowMap(*form.stockController()->rows().front()), QStringLiteral("price")));
        QVERIFY(m_dialogs->tips.isEmpty());
        QCOMPARE(m_dialogs->inputRequests.size(), asked);
    }

    // A warehouse the record lacks: no rows, cost price "org_price", no excess or shortage.
    void unknownWarehouse() {
        StockQueryInfoForm form(701, qint64(9), m_frame->app.get());
        form.show();
        waitLoaded(form);
        QCOMPARE(form.selection().chipIndex, std::optional<int>(-1));
        QVERIFY(form.stockController()->rows().empty());
        QCOMPARE(form.costPrice(), Decimal::fromDouble(9.5));
        QCOMPARE(labelText(&form, QStringLiteral("stockInfoUpper")), QStringLiteral("库存上限：100"));
        const auto history = server().requestsTo(QStringLiteral("report/stock/history"));
        QCOMPARE(history.last().queryValue(QStringLiteral("whse_id")), std::optional<QString>(QStringLiteral("9")));
        testenv::wait(form.tapDistribution());
        waitLoaded(form);
        QCOMPARE(form.selection().whseId, qint64(0));
        QCOMPARE(form.stockController()->rows().size(), size_t(3));
    }

    // Opening stock shows its toast; the bill list holds every history row in order.
    void historyRows() {
        StockQueryInfoForm form(701, std::nullopt, m_frame->app.get());
        form.show();
        waitLoaded(form);
        form.openHistoryRow(Json{{"bill_type_id", 0}, {"bill_id", 0}});
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("期初库存是货品资料创建时生成的，无业务单据可查看"));
        QCOMPARE(form.historyBills(), Json::array({Json{{"id", 9001}, {"typeId", 1}}, Json{{"id", 9002}, {"typeId", 4}}, Json{{"id", 9003}, {"typeId", 7}}}));
    }

    // Destroyed while shown as its own window: the grids go before the sums their footers read.
    void destroyedAsItsOwnWindow() {
        auto *form = new StockQueryInfoForm(701, std::nullopt);
        form->show();
        QApplication::setActiveWindow(form);
        waitLoaded(*form);
        delete form;
        QApplication::processEvents();
    }

    // Five serials give five rows of quantity 1 at the SKU's price, the serial column shown.
    void serialRows() {
        StockQueryInfoForm form(804, std::nullopt, m_frame->app.get());
        form.show();
        waitLoaded(form);
        QCOMPARE(form.stockController()->rows().size(), size_t(5));
        QVERIFY(columnShown(form.stockController(), QStringLiteral("sn")));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(cellShown(form.stockController(), i, QStringLiteral("qty")).toDouble(), 1.0);
    }
};

ERP_WIDGET_TEST_MAIN(TstStockQueryInfoForm)

#include "tst_stock_query_info_form.moc"

} // namespace tst_stock_query_info_form
