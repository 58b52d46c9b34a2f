// labels: gui
// The cost rule of the report grids: without the right a cost column shows, exports and sums
// as "***" and is not offered in the column configuration; with it nothing changes.
#include "widget_test_main.h"
#include "model/config/firm.h"
#include "util/dialog_hooks.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/grid_config_dialog.h"
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"
#include "test_env.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_report_cost_rule {

using Json = nlohmann::ordered_json;

class TstReportCostRule : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> { co_return true; };
    }
    void cleanupTestCase() {
        Firm::reset();
        m_frame.reset();
    }

    void costColumn_data() {
        QTest::addColumn<bool>("viewCost");
        QTest::newRow("without the right") << false;
        QTest::newRow("with the right") << true;
    }
    void costColumn() {
        QFETCH(bool, viewCost);
        Firm::data.viewCostPrice = viewCost;
        auto qty = LatticeColumn::create(QStringLiteral("qty"), QStringLiteral("数量"),
                                         LatticeColumnType::doubleType({.decimalPoint = 2}), {.width = 90, .showTotal = true});
        auto cost = LatticeColumn::create(QStringLiteral("cost_total"), QStringLiteral("成本金额"),
                                          LatticeColumnType::doubleType({.decimalPoint = 2}), {.width = 90, .showTotal = true});
        ReportCostRule::apply(*cost);
        auto *controller = new FormGridController(m_frame->app.get());
        FormGridParams p;
        p.controller = controller;
        p.columns = {qty, cost};
        p.showSumFooter = true;
        p.pageSize = 0;
        p.loadGridData = [](int page, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
            QList<Json> out;
            if (page == 1)
                out = {Json{{"qty", 2}, {"cost_total", 10.5}}, Json{{"qty", 3}, {"cost_total", 4.25}}};
            co_return out;
        };
        FormGrid grid(std::move(p), m_frame->app.get());
        grid.setGeometry(20, 20, 640, 400);
        grid.show();
        QTRY_COMPARE(int(controller->rows().size()), 2);
        const LatticeCell *cell = controller->rows().front()->cell(QStringLiteral("cost_total"));
        QCOMPARE(cost->formattedValueForDisplay(cell), viewCost ? QStringLiteral("10.5") : QStringLiteral("***"));
        QCOMPARE(grid.grid()->sumFooter().totalText(*cost), viewCost ? QStringLiteral("14.75") : QStringLiteral("***"));
        QCOMPARE(cost->showTotal, viewCost);

        const QList<ExcelModel::Row> rows = testenv::wait(controller->buildDataRows());
        QCOMPARE(rows.size(), 4); // the header, two rows and the sums
        const qsizetype at = rows[0].indexOf(QVariant(QStringLiteral("成本金额")));
        QVERIFY(at >= 0);
        if (viewCost)
            QCOMPARE(rows[1][at].toDouble(), 10.5);
        else
            QCOMPARE(rows[1][at].toString(), QStringLiteral("***"));

        FormGridConfigDialog dialog(&grid.grid()->stateManager(), controller->columns(), false, QString(),
                                    &controller->configData());
        QStringList offered;
        for (const auto &c : dialog.showColumns())
            offered << c->field;
        QCOMPARE(offered.contains(QStringLiteral("cost_total")), viewCost);
        QVERIFY(offered.contains(QStringLiteral("qty")));
    }
};

ERP_WIDGET_TEST_MAIN(TstReportCostRule)

#include "tst_report_cost_rule.moc"

} // namespace tst_report_cost_rule
