// labels: gui
// The totals row: exact sums of the shown rows (1,000 × 0.1 is 100), amounts the user may not
// see and values that are no number count 0, calculated columns rounded once, the form's own
// totals, totals kept while further pages are appended, the total kept on the column, and the
// row on screen.
#include "widget_test_main.h"
#include "util/firm_format.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_lattice_sum_footer {

namespace {

std::unique_ptr<LatticeGridStateManager> makeState(LatticeColumnPtr column, const QVariantList &values) {
    LatticeGridSetup setup;
    setup.configuration.showSumFooter = true;
    setup.columns = {LatticeColumn::create("name", "Name", LatticeColumnType::text()), std::move(column)};
    const QString field = setup.columns[1]->field;
    for (const QVariant &v : values) {
        auto row = LatticeRow::create({{"name", "x"}});
        if (v.isValid())
            row->setCell(field, v);
        setup.rows.push_back(row);
    }
    return std::make_unique<LatticeGridStateManager>(std::move(setup));
}

const QString kMask = QStringLiteral("***");

} // namespace

class TstLatticeSumFooter : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;

private Q_SLOTS:
    void initTestCase() { m_frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() { m_frame.reset(); }

    void thousandTenthsAreExactlyAHundred() {
        auto column = LatticeColumn::create("amount", "Amount", LatticeColumnType::doubleType({.decimalPoint = 2}),
                                            {.showTotal = true});
        const QVariantList values(1000, QVariant(0.1));
        auto s = makeState(column, values);
        QCOMPARE(LatticeSumFooter::sumOfRows(*s, *column).toString(), QString("100"));
        LatticeSumFooter footer(*s);
        footer.updateState();
        QCOMPARE(footer.total(*column), 100.0); // exactly, not 99.9999999999986
        QCOMPARE(column->total, 100.0);
        QCOMPARE(footer.totalText(*column), QString("100"));
        // Rounding works on the exact value: 1.005 is a tie, which a real would lose.
        QCOMPARE(LatticeSumFooter::roundDecimal(Decimal::parse(u"1.005"), 2).toString(), QString("1.01"));
        QCOMPARE(LatticeSumFooter::roundDecimal(Decimal::parse(u"-2.675"), 2).toString(), QString("-2.68"));
        QCOMPARE(LatticeSumFooter::roundDecimal(Decimal::parse(u"0.4"), 0).toString(), QString("0"));
    }

    // A cost column the user may not see never shows its figures, even when its formatter
    // hands the value through: cell text, copy, filter text, sort order and total are masked.
    void hiddenCostIsMaskedEverywhere() {
        auto column = LatticeColumn::create("cost", "Cost", LatticeColumnType::doubleType({.decimalPoint = 2}),
                                            {.showTotal = true, .hideCost = true});
        column->formatter = [](const LatticeCell &c) { return c.value(); };
        auto s = makeState(column, {30.5, 10.25, 20.0});
        const auto rows = s->rows();
        const LatticeCell *cell = rows[0]->cell("cost");
        QCOMPARE(column->formattedValueForDisplay(cell), kMask);
        QCOMPARE(column->formattedValueForDisplayInEditing(cell), kMask);
        QCOMPARE(FilterHelper::cellText(*column, cell), kMask);
        s->setSelectingMode(LatticeGridSelectingMode::row, false);
        s->setCurrentSelectingRowsByRange(0, 2, false);
        QVERIFY2(!s->currentSelectingText().contains(QStringLiteral("30")), qPrintable(s->currentSelectingText()));
        // Sorting by it keeps the order the rows came in.
        s->sortAscending(*column);
        QCOMPARE(s->rows(), rows);
        LatticeSumFooter footer(*s);
        footer.updateState();
        QCOMPARE(footer.totalText(*column), kMask);
        QCOMPARE(column->total, 0.0);
    }

    // The totals follow rows and values, and only them: a state change that moves neither
    // (a cursor move) reads no cell again.
    void totalsRecomputeOnlyWhenRowsOrValuesChange() {
        auto column = LatticeColumn::create("amount", "Amount", LatticeColumnType::doubleType({.decimalPoint = 2}),
                                            {.showTotal = true});
        int reads = 0;
        column->formatter = [&reads](const LatticeCell &c) {
            ++reads;
            return c.value();
        };
        auto s = makeState(column, {1.5, 2.5, 3.0});
        LatticeSumFooter footer(*s);
        footer.updateState();
        QCOMPARE(footer.total(*column), 7.0);
        const int before = reads;
        s->setCurrentCell(s->refRows()[1]->cell("amount"), 1);
        footer.updateState();
        footer.updateState();
        QCOMPARE(reads, before);
        s->refRows()[1]->setCell("amount", 4.5);
        footer.updateState();
        QCOMPARE(footer.total(*column), 9.0);
        s->removeRows({s->refRows()[0]});
        footer.updateState();
        QCOMPARE(footer.total(*column), 7.5);
    }

    void totals_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<double>("total");
        QTest::newRow("masked, absent and text") << "double" << QVariantList{1.5, kMask, QVariant(), "12"} << 13.5;
        QTest::newRow("unreadable text is 0") << "double" << QVariantList{2.25, "abc", ""} << 2.25;
        QTest::newRow("whole numbers") << "int" << QVariantList{3, 4, kMask} << 7.0;
        QTest::newRow("calculated: rounded once") << "calc" << QVariantList{0.1, 0.2} << 0.3;
        QTest::newRow("negative amounts") << "double" << QVariantList{-0.1, -0.2, 0.3} << 0.0;
    }
    void totals() {
        QFETCH(QString, kind);
        QFETCH(QVariantList, values);
        QFETCH(double, total);
        LatticeColumnTypePtr type = kind == "int"    ? LatticeColumnType::intType()
                                    : kind == "calc" ? LatticeColumnType::calc(2)
                                                     : LatticeColumnType::doubleType({.decimalPoint = 2});
        LatticeColumnOptions o;
        o.showTotal = true;
        if (kind == "calc")
            o.calcList = {CalcListItem{}};
        auto column = LatticeColumn::create("v", "V", type, o);
        auto s = makeState(column, values);
        LatticeSumFooter footer(*s);
        footer.updateState();
        QCOMPARE(footer.total(*column), total);
    }

    void maskedByTheFormatter() {
        // Amounts the user may not see: the cells show "***", the total counts them 0.
        auto column = LatticeColumn::create("cost", "Cost", LatticeColumnType::doubleType({.decimalPoint = 2}),
                                            {.formatter = [](const LatticeCell &c) -> QVariant {
                                                 return c.row()->value("name") == "hidden" ? QVariant(kMask) : c.value();
                                             },
                                             .showTotal = true});
        auto s = makeState(column, {5.5, 4.5, 2.0});
        s->refRows()[1]->setCell("name", "hidden");
        LatticeSumFooter footer(*s);
        footer.updateState();
        QCOMPARE(footer.total(*column), 7.5);
        QCOMPARE(column->formattedValueForDisplay(s->refRows()[1]->cell("cost")), kMask);
    }

    void formTotalsAndAppendedPages() {
        auto column = LatticeColumn::create("amount", "Amount", LatticeColumnType::doubleType({.decimalPoint = 2}),
                                            {.showTotal = true});
        auto s = makeState(column, {1.0, 2.0});
        LatticeSumFooter footer(*s);
        footer.updateState();
        QCOMPARE(footer.total(*column), 3.0);
        // A further page adds its rows, and an edit after it moves the sum.
        s->appendRows({LatticeRow::create({{"amount", 10.0}})});
        footer.updateState();
        QCOMPARE(footer.total(*column), 13.0);
        QCOMPARE(column->total, 13.0);
        s->refRows()[2]->cell("amount")->setValue(20.0);
        footer.updateState();
        QCOMPARE(footer.total(*column), 23.0);
        // The form answers with the server's figure, whatever rows are loaded.
        s->setOnColumnTotalCallback([](const LatticeColumn &) { return 987.65; });
        footer.updateState();
        QCOMPARE(footer.total(*column), 987.65);
        QCOMPARE(column->total, 987.65);
    }

    // A long scroll: each further page adds its own rows to the sums and reads no row summed
    // before; an edit of an earlier row, a filter or a removal in between are still summed
    // right, and a calculated column is rounded on the whole exact sum.
    void pagesAppendedOneByOne() {
        int reads = 0;
        auto amount = LatticeColumn::create("amount", "Amount", LatticeColumnType::doubleType({.decimalPoint = 2}),
                                            {.formatter =
                                                 [&reads](const LatticeCell &c) {
                                                     ++reads;
                                                     return c.value();
                                                 },
                                             .showTotal = true});
        // A calculated figure finer than the column shows (its cells are rounded on load).
        LatticeColumnOptions o;
        o.showTotal = true;
        o.calcList = {CalcListItem{}};
        o.formatter = [](const LatticeCell &c) { return c.row()->value("raw"); };
        auto share = LatticeColumn::create("share", "Share", LatticeColumnType::calc(2), o);
        LatticeGridSetup setup;
        setup.configuration.showSumFooter = true;
        setup.columns = {LatticeColumn::create("name", "Name", LatticeColumnType::text()), amount, share};
        setup.rows = {LatticeRow::create({{"name", "a"}, {"amount", 1.0}, {"share", 0.0}, {"raw", 0.004}}),
                      LatticeRow::create({{"name", "b"}, {"amount", 2.0}, {"share", 0.0}})};
        LatticeGridStateManager s(std::move(setup));
        LatticeSumFooter footer(s);
        footer.updateState();
        QCOMPARE(footer.total(*amount), 3.0);
        QCOMPARE(footer.total(*share), 0.0);
        const auto page = [](int n, double value) {
            std::vector<LatticeRowPtr> rows;
            for (int i = 0; i < n; ++i)
                rows.push_back(LatticeRow::create({{"name", "p"}, {"amount", value}, {"share", 0.0}, {"raw", 0.004}}));
            return rows;
        };
        for (int p = 1; p <= 3; ++p) {
            const int before = reads;
            s.appendRows(page(2, 10.0));
            footer.updateState();
            QCOMPARE(reads - before, 2);
            QCOMPARE(footer.total(*amount), 3.0 + 20.0 * p);
            QCOMPARE(amount->total, 3.0 + 20.0 * p);
        }
        // 0.004 × 7 = 0.028: rounded once, not page by page (0.00 + 0.004 + ... stays 0.00).
        QCOMPARE(footer.total(*share), 0.03);
        // Two pages between two paints also add up.
        s.appendRows(page(1, 100.0), false);
        s.appendRows(page(1, 1000.0));
        footer.updateState();
        QCOMPARE(footer.total(*amount), 1163.0);
        // A first-page row edited, then a page: the edit counts.
        s.refRows()[0]->cell("amount")->setValue(5.0);
        s.appendRows(page(1, 0.5));
        footer.updateState();
        QCOMPARE(footer.total(*amount), 1167.5);
        // A filter hides the row of 2; the page after it adds to the shown rows only.
        s.setFilter([](const LatticeRowPtr &r) { return r->value("name") != QLatin1String("b"); });
        s.appendRows(page(1, 0.25));
        footer.updateState();
        QCOMPARE(footer.total(*amount), 1165.75);
        // A row taken away, then a page.
        s.removeRows({s.refRows()[0]});
        s.appendRows(page(1, 0.25));
        footer.updateState();
        QCOMPARE(footer.total(*amount), 1161.0);
        QCOMPARE(footer.total(*share), 0.04); // eleven rows of 0.004 shown
    }

    void rowOnScreen() {
        firmFormat().decimalTotal = 2;
        LatticeGridParams p;
        p.setup.configuration.showSumFooter = true;
        p.setup.columns = {LatticeColumn::create("name", "Name", LatticeColumnType::text(), {.width = 100}),
                           LatticeColumn::create("qty", "Qty", LatticeColumnType::intType(), {.width = 100, .showTotal = true}),
                           LatticeColumn::create("note", "Note", LatticeColumnType::text(), {.width = 100, .showTotal = true})};
        p.setup.rows = {LatticeRow::create({{"name", "a"}, {"qty", 2}, {"note", "1.25"}}),
                        LatticeRow::create({{"name", "b"}, {"qty", 5}, {"note", "0.5"}})};
        auto grid = std::make_unique<LatticeGrid>(std::move(p), m_frame->app.get());
        grid->setGeometry(20, 20, 500, 300);
        grid->show();
        QTest::qWait(0); // one turn of the event loop: the shown grid lays itself out
        auto &s = grid->stateManager();
        const LatticeColumnPtr qty = s.refColumns()[1], note = s.refColumns()[2];
        QCOMPARE(grid->sumFooter().totalText(*qty), QString("7"));
        // A text column writes its total with the firm's amount decimals.
        QCOMPARE(grid->sumFooter().totalText(*note), QString("1.75"));
        // An edit is totalled at once.
        s.refRows()[0]->cell("qty")->setValue(10);
        s.notifyListeners();
        QCOMPARE(grid->sumFooter().total(*qty), 15.0);
        // The row sits at the bottom; with the filter row it is taller by the filter height.
        const double h = grid->layoutResult().footer->height();
        QCOMPARE(h, s.columnHeight() + 1);
        s.setShowColumnFilter(true);
        QCOMPARE(grid->layoutResult().footer->height(), h + s.configuration().style.columnFilterHeight);
        firmFormat().decimalTotal.reset();
    }
};

ERP_WIDGET_TEST_MAIN(TstLatticeSumFooter)

#include "tst_lattice_sum_footer.moc"

} // namespace tst_lattice_sum_footer
