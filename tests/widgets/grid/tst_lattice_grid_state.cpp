// The grid state without a window: rows, columns, sorting, frozen columns, pagination,
// filtering, events and the notify-once rule.
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QtTest>

namespace tst_lattice_grid_state {

namespace {

// Records what the state asks of the screen's scroll views.
class FakeScroll : public LatticeGridScrollController {
public:
    double vertical = 0, horizontal = 0, maxHorizontal = 0, maxVertical = 0;
    std::optional<double> viewport = 400;
    QList<double> animatedTo;
    double verticalOffset() const override { return vertical; }
    double horizontalOffset() const override { return horizontal; }
    double maxScrollHorizontal() const override { return maxHorizontal; }
    double maxScrollVertical() const override { return maxVertical; }
    std::optional<double> bodyRowsHorizontalViewport() const override { return viewport; }
    void jumpVertical(double o) override { vertical = o; }
    void jumpHorizontal(double o) override { horizontal = o; }
    void animateHorizontal(double o) override { animatedTo << o; }
    void applyHorizontalViewportDimension(double w) override { viewport = w; }
    void notifyHorizontal() override {}
};

std::vector<LatticeColumnPtr> goodsColumns() {
    return {LatticeColumn::create("name", "名称", LatticeColumnType::text(), {.width = 100}),
            LatticeColumn::create("qty", "数量", LatticeColumnType::intType(), {.width = 80}),
            LatticeColumn::create("price", "单价", LatticeColumnType::doubleType({.decimalPoint = 2}), {.width = 80}),
            LatticeColumn::create("day", "日期", LatticeColumnType::date(), {.width = 120})};
}

LatticeRowPtr goods(const QString &name, QVariant qty = 0, QVariant price = 0.0, QVariant day = QString()) {
    return LatticeRow::create({{"name", name}, {"qty", qty}, {"price", price}, {"day", day}});
}

std::vector<LatticeRowPtr> namedRows(const QStringList &names) {
    std::vector<LatticeRowPtr> rows;
    for (const auto &n : names)
        rows.push_back(goods(n));
    return rows;
}

QString names(const LatticeGridStateManager &m) {
    QStringList s;
    for (const auto &r : m.rows())
        s << r->value("name").toString();
    return s.join(",");
}

QString sortIdxs(const LatticeGridStateManager &m) {
    QStringList s;
    for (const auto &r : m.refRows().original())
        s << (r->sortIdx ? QString::number(*r->sortIdx) : QStringLiteral("-"));
    return s.join(",");
}

// Visible columns in display order: field, "<" frozen at the start, ">" at the end, "@"
// and the start position.
QString layout(const LatticeGridStateManager &m) {
    QStringList s;
    for (int i : m.columnIndexesByShowFrozen()) {
        const auto &c = m.refColumns()[i];
        const QString mark = c->frozen == LatticeColumnFrozen::start ? "<" : c->frozen == LatticeColumnFrozen::end ? ">" : "";
        s << c->field + mark + "@" + QString::number(c->startPosition);
    }
    return s.join(" ");
}

LatticeColumnPtr col(const LatticeGridStateManager &m, const QString &field) {
    for (const auto &c : m.refColumns().original()) {
        if (c->field == field)
            return c;
    }
    return {};
}

std::unique_ptr<LatticeGridStateManager> makeGrid(std::vector<LatticeRowPtr> rows,
                                                  std::vector<LatticeColumnPtr> columns = goodsColumns(),
                                                  LatticeGridCallbacks callbacks = {}) {
    LatticeGridSetup setup;
    setup.columns = std::move(columns);
    setup.rows = std::move(rows);
    setup.callbacks = std::move(callbacks);
    return std::make_unique<LatticeGridStateManager>(std::move(setup));
}

} // namespace

class TstLatticeGridState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        Currency::init();
    }
    void cleanup() {
        firmFormat() = FirmFormat{};
        Currency::reset();
    }

    void constructionNumbersAndFormats() {
        auto m = makeGrid({goods("a", "3", "1234.567", "2024-01-31"), goods("b")});
        QCOMPARE(sortIdxs(*m), QString("0,1"));
        const auto &r = m->refRows()[0];
        QCOMPARE(r->value("qty"), QVariant(qint64(3)));       // int column holds an integer
        QCOMPARE(r->value("price"), QVariant(1234.57));        // rounded to what it displays
        QCOMPARE(r->value("day"), QVariant("2024-01-31"));
        QCOMPARE(r->cell("price")->column(), col(*m, "price").get());
        // Masked amounts stay masked when loading.
        auto masked = makeGrid({goods("m", "***", "***")});
        QCOMPARE(masked->refRows()[0]->value("price"), QVariant("***"));
        QCOMPARE(masked->refRows()[0]->value("qty"), QVariant("***"));
        QCOMPARE(col(*masked, "price")->formattedValueForDisplay(masked->refRows()[0]->cell("price")), QString("***"));

        // Rows that already carry numbers keep them; a missing cell gets the kind's default.
        auto kept = LatticeRow::create({{"name", "k"}});
        kept->sortIdx = 7;
        auto m2 = makeGrid({kept});
        QCOMPARE(*kept->sortIdx, 7);
        QCOMPARE(kept->value("price"), QVariant(0.0));

        std::vector<LatticeRowPtr> loose{goods("x")};
        m->initializeRows({}, loose);
        QVERIFY(!loose[0]->cell("name")->column());
        QVERIFY(!loose[0]->sortIdx);
    }

    void appendPrependNumbering() {
        auto m = makeGrid(namedRows({"a", "b"}));
        m->refRows()[1]->sortIdx = 9;
        m->appendRows(namedRows({"c", "d"}));
        QCOMPARE(sortIdxs(*m), QString("0,9,10,11"));
        QCOMPARE(m->refRows()[2]->state, LatticeRowState::added);

        auto p = makeGrid(namedRows({"a", "b"}));
        p->prependRows(namedRows({"y", "z"}));
        QCOMPARE(names(*p), QString("y,z,a,b"));
        QCOMPARE(sortIdxs(*p), QString("-2,-1,0,1"));
    }

    void prependMovesCurrentCellAndScrolls() {
        FakeScroll scroll;
        auto m = makeGrid(namedRows({"a", "b"}));
        m->setScroll(&scroll);
        m->setCurrentCell(m->refRows()[1]->cell("qty"), 1);
        m->prependRows(namedRows({"y", "z"}));
        QCOMPARE(m->currentCellPosition()->rowIdx, 3);
        QCOMPARE(scroll.vertical, 2 * m->rowTotalHeight());
    }

    void insertRows() {
        auto m = makeGrid(namedRows({"a", "b", "c"}));
        QSignalSpy spy(m.get(), &LatticeGridStateManager::changed);
        m->insertRows(4, namedRows({"x"}));
        m->insertRows(-1, namedRows({"x"}));
        m->insertRows(1, {});
        QCOMPARE(spy.count(), 0);
        QCOMPARE(names(*m), QString("a,b,c"));

        m->insertRows(1, namedRows({"x", "y"}));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(names(*m), QString("a,x,y,b,c"));
        QCOMPARE(sortIdxs(*m), QString("0,1,2,3,4")); // natural order: numbered again
        m->insertRows(5, namedRows({"end"}));
        QCOMPARE(names(*m), QString("a,x,y,b,c,end"));

        // While sorted, new rows take the number of the row they go before.
        auto s = makeGrid(namedRows({"b", "a", "c"}));
        s->sortAscending(*col(*s, "name")); // a(1) b(0) c(2)
        s->insertRows(1, namedRows({"n"}));
        QCOMPARE(names(*s), QString("a,n,b,c"));
        QCOMPARE(sortIdxs(*s), QString("2,0,1,3"));
        s->sortBySortIdx(*col(*s, "name"));
        QCOMPARE(names(*s), QString("n,b,a,c"));
    }

    void removeAndClearWithFilter() {
        auto m = makeGrid(namedRows({"a1", "b1", "a2", "b2"}));
        m->setFilter([](const LatticeRowPtr &r) { return r->value("name").toString().startsWith('a'); });
        QCOMPARE(names(*m), QString("a1,a2"));
        const auto hidden = m->refRows().original()[1];
        m->removeRows({hidden, m->refRows()[0]});
        QCOMPARE(m->refRows().originalLength(), 2); // the hidden one went too
        m->clearRows();
        QCOMPARE(m->refRows().originalLength(), 1); // only the shown rows
        QCOMPARE(m->refRows().original()[0]->value("name"), QVariant("b2"));
    }

    void checkedRows() {
        QList<bool> reported;
        LatticeGridCallbacks cb;
        cb.onRowChecked = [&](const LatticeGridOnRowCheckedEvent &e) { reported << *e.isChecked; };
        auto m = makeGrid(namedRows({"a", "b", "c"}), goodsColumns(), cb);
        QCOMPARE(m->tristateCheckedRow(), std::optional<bool>(false));
        m->setRowChecked(m->refRows()[1], true);
        QCOMPARE(reported, QList<bool>{true});
        QCOMPARE(m->checkedRows().size(), size_t(1));
        QCOMPARE(m->tristateCheckedRow(), std::nullopt);
        m->setFilter([](const LatticeRowPtr &r) { return r->value("name") != QVariant("c"); });
        const auto hidden = m->refRows().original()[2];
        m->setRowChecked(hidden, true);
        QVERIFY(!hidden->checked);
        m->toggleAllRowChecked(true);
        QCOMPARE(m->tristateCheckedRow(), std::optional<bool>(true));
        QVERIFY(!hidden->checked);
        QCOMPARE(reported.size(), 1);
    }

    // Rows arrive as a..f; each case sorts by one column.
    void sorting_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("ascending");
        QTest::addColumn<QString>("descending");
        QTest::newRow("text") << "name" << "a,b,c,d,e,f" << "f,e,d,c,b,a";
        // equal quantities keep their arrival order (stable)
        QTest::newRow("int") << "qty" << "f,d,b,a,e,c" << "a,e,c,d,b,f";
        QTest::newRow("double") << "price" << "e,c,a,d,b,f" << "f,b,d,a,c,e";
        // a row without a date comes first
        QTest::newRow("date") << "day" << "f,d,b,e,a,c" << "c,a,e,b,d,f";
    }
    void sorting() {
        QFETCH(QString, field);
        QFETCH(QString, ascending);
        QFETCH(QString, descending);
        // arrival order: d, b, a, e, c, f
        auto m = makeGrid({goods("d", 2, 1.5, "2024-01-02"), goods("b", 2, 10.0, "2024-01-03"),
                           goods("a", 3, 1.25, "2024-03-01"), goods("e", 3, -1.0, "2024-02-10"),
                           goods("c", 3, 0.5, "2024-12-01"), goods("f", 1, 20.0, "")});
        auto c = col(*m, field);
        m->sortAscending(*c);
        QCOMPARE(c->sort, LatticeColumnSort::ascending);
        QCOMPARE(names(*m), ascending);
        m->sortDescending(*c);
        QCOMPARE(names(*m), descending);
        m->sortBySortIdx(*c);
        QCOMPARE(c->sort, LatticeColumnSort::none);
        QCOMPARE(names(*m), QString("d,b,a,e,c,f"));
    }

    // Reals of both signs and far apart; zero and minus zero are equal and keep their order.
    void sortingSignedReals() {
        auto m = makeGrid({goods("a", 1, 0.0, ""), goods("b", 1, -0.0, ""), goods("c", 1, -2.5, ""),
                           goods("d", 1, 1e300, ""), goods("e", 1, -1e300, ""), goods("f", 1, 0.0, "")});
        auto c = col(*m, "price");
        m->sortAscending(*c);
        QCOMPARE(names(*m), QString("e,c,a,b,f,d"));
        m->sortDescending(*c);
        QCOMPARE(names(*m), QString("d,a,b,f,c,e"));
    }

    void toggleSortColumn() {
        QList<LatticeColumnSort> old;
        LatticeGridCallbacks cb;
        cb.onSorted = [&](const LatticeGridOnSortedEvent &e) { old << e.oldSort; };
        auto m = makeGrid(namedRows({"b", "c", "a"}), goodsColumns(), cb);
        QSignalSpy spy(m.get(), &LatticeGridStateManager::changed);
        auto name = col(*m, "name");
        m->setCurrentCell(m->refRows()[0]->cell("name"), 0); // on "b"
        spy.clear();
        m->toggleSortColumn(*name);
        QCOMPARE(names(*m), QString("c,b,a"));
        QCOMPARE(m->currentCellPosition()->rowIdx, 1); // the current cell moved with its row
        m->toggleSortColumn(*name);
        QCOMPARE(names(*m), QString("a,b,c"));
        m->toggleSortColumn(*name);
        QCOMPARE(names(*m), QString("b,c,a"));
        QCOMPARE(old, (QList<LatticeColumnSort>{LatticeColumnSort::none, LatticeColumnSort::descending,
                                                 LatticeColumnSort::ascending}));
        QCOMPARE(spy.count(), 3);

        // Built-in columns never sort; a trueSort column hands the sort to the form.
        auto rowNo = LatticeColumn::create("grid_form_column_row_number", "#", LatticeColumnType::intType());
        m->insertColumns(0, {rowNo});
        m->toggleSortColumn(*rowNo);
        QCOMPARE(rowNo->sort, LatticeColumnSort::none);
        QList<LatticeColumnSort> asked;
        m->setOnColumnSortCallback([&](LatticeColumn *, LatticeColumnSort s) { asked << s; });
        name->trueSort = true;
        m->toggleSortColumn(*name);
        QCOMPARE(asked, QList<LatticeColumnSort>{LatticeColumnSort::descending});
        QCOMPARE(name->sort, LatticeColumnSort::descending);
        QCOMPARE(names(*m), QString("b,c,a"));
    }

    // Column operations in a grid 500 px wide; columns a (100), b (80), c (80), d (120).
    void columnState_data() {
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QString>("expected");
        QTest::newRow("initial") << QStringList{} << "a@0 b@100 c@180 d@260";
        QTest::newRow("hide b") << QStringList{"hide b"} << "a@0 c@100 d@180";
        QTest::newRow("hide and show b") << QStringList{"hide b", "show b"} << "a@0 b@100 c@180 d@260";
        QTest::newRow("freeze c start") << QStringList{"freeze c start"} << "c<@0 a@0 b@100 d@180";
        QTest::newRow("freeze b end") << QStringList{"freeze b end"} << "a@0 c@100 d@180 b>@0";
        QTest::newRow("unfreeze whatever side") << QStringList{"freeze c start", "freeze c end"} << "a@0 b@100 c@180 d@260";
        // 300 px frozen: d (120) needs 500 - 120 = 380 > 422: refused
        QTest::newRow("freeze refused") << QStringList{"width a 220", "freeze a start", "freeze b end", "freeze d start"}
                                        << "a<@0 c@0 d@80 b>@0";
        // the same with a 60 px column: 440 > 422 accepted
        QTest::newRow("freeze accepted") << QStringList{"width a 220", "freeze a start", "freeze b end", "width c 60", "freeze c start"}
                                         << "a<@0 c<@220 d@0 b>@0";
        // a hidden frozen column with no room is shown unfrozen
        QTest::newRow("show frozen without room") << QStringList{"freeze d end", "hide d", "width a 300", "freeze a start", "show d"}
                                                  << "a<@0 b@0 c@80 d@160";
        QTest::newRow("move a onto c") << QStringList{"move a c"} << "b@0 c@80 a@160 d@260";
        QTest::newRow("move d onto a") << QStringList{"move d a"} << "d@0 a@120 b@220 c@300";
        // a left-frozen column dropped on a body column to its right goes after it, unfrozen
        QTest::newRow("move frozen onto body") << QStringList{"freeze a start", "move a b"} << "b@0 a@80 c@180 d@260";
        QTest::newRow("move body onto frozen") << QStringList{"freeze a start", "move c a"} << "c<@0 a<@80 b@0 d@80";
        QTest::newRow("move refused beside frozen") << QStringList{"width a 300", "freeze a start", "move d a"}
                                                    << "a<@0 b@0 c@80 d@160";
        QTest::newRow("resize") << QStringList{"resize a -30"} << "a@0 b@70 c@150 d@230";
        QTest::newRow("resize to minimum relays out") << QStringList{"resize a -1000"} << "a@0 b@40 c@120 d@200";
        QTest::newRow("narrow grid unfreezes") << QStringList{"freeze a start", "layout 200", "layout 800"}
                                               << "a@0 b@100 c@180 d@260";
    }
    void columnState() {
        QFETCH(QStringList, ops);
        QFETCH(QString, expected);
        auto m = makeGrid(namedRows({"r"}), {LatticeColumn::create("a", "A", LatticeColumnType::text(), {.width = 100}),
                                             LatticeColumn::create("b", "B", LatticeColumnType::text(), {.width = 80}),
                                             LatticeColumn::create("c", "C", LatticeColumnType::text(), {.width = 80}),
                                             LatticeColumn::create("d", "D", LatticeColumnType::text(), {.width = 120})});
        m->setLayout(500, 400);
        for (const QString &op : ops) {
            const QStringList p = op.split(' ');
            if (p[0] == "hide" || p[0] == "show")
                m->hideColumn(*col(*m, p[1]), p[0] == "hide");
            else if (p[0] == "freeze")
                m->toggleFrozenColumn(*col(*m, p[1]), p[2] == "start" ? LatticeColumnFrozen::start : LatticeColumnFrozen::end);
            else if (p[0] == "width")
                col(*m, p[1])->width = p[2].toDouble();
            else if (p[0] == "move")
                m->moveColumn(*col(*m, p[1]), *col(*m, p[2]));
            else if (p[0] == "resize")
                m->resizeColumn(*col(*m, p[1]), p[2].toDouble());
            else if (p[0] == "layout")
                m->setLayout(p[1].toDouble(), 400);
            else
                QFAIL(qPrintable("unknown op " + op));
        }
        m->updateVisibilityLayout();
        QCOMPARE(layout(*m), expected);
    }

    void resizeRules() {
        FakeScroll scroll;
        auto m = makeGrid(namedRows({"r"}));
        m->setScroll(&scroll);
        m->setLayout(500, 400);
        QSignalSpy resized(m.get(), &LatticeGridStateManager::resizingChanged);
        auto name = col(*m, "name");
        m->resizeColumn(*name, -1000);
        QCOMPARE(name->width, name->minWidth);
        QCOMPARE(col(*m, "qty")->startPosition, name->minWidth);
        QCOMPARE(resized.count(), 1);
        m->resizeColumn(*name, -10); // already at its minimum: nothing changes
        QCOMPARE(resized.count(), 1);
        name->enableDropToResize = false;
        m->resizeColumn(*name, 50);
        QCOMPARE(name->width, name->minWidth);
        // A frozen column grows only while the body keeps its room.
        auto day = col(*m, "day");
        m->toggleFrozenColumn(*day, LatticeColumnFrozen::end); // 120 frozen
        m->resizeColumn(*day, 300);                             // 500 - 300 = 200 is not above 242
        QCOMPARE(day->width, 120.0);
        m->resizeColumn(*day, 100);
        QCOMPARE(day->width, 220.0);
        // The horizontal offset is pulled back into range.
        scroll.horizontal = 50;
        scroll.maxHorizontal = 20;
        m->resizeColumn(*col(*m, "qty"), 5);
        QCOMPARE(scroll.horizontal, 20.0);
    }

    void frozenWidthRule_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("shown");
        QTest::newRow("exactly frozen + 122") << 100.0 + 120 + 122 << false;
        QTest::newRow("one pixel wider") << 100.0 + 120 + 123 << true;
    }
    void frozenWidthRule() {
        QFETCH(double, width);
        QFETCH(bool, shown);
        auto m = makeGrid(namedRows({"r"}));
        m->toggleFrozenColumn(*col(*m, "name"), LatticeColumnFrozen::start); // 100
        m->toggleFrozenColumn(*col(*m, "day"), LatticeColumnFrozen::end);    // 120
        m->setLayout(width, 300);
        QCOMPARE(m->showFrozenColumn(), shown);
        QCOMPARE(m->bodyLeftOffset(), shown ? 101.0 : 0.0);
        QCOMPARE(m->bodyRightOffset(), shown ? 121.0 : 0.0);
        QCOMPARE(m->scrollOffsetByFrozenColumn(), shown ? 2.0 : 0.0);
        // Too narrow: the columns were unfrozen and stay so.
        QCOMPARE(m->hasLeftFrozenColumns(), shown);
        m->setLayout(1000, 300);
        QCOMPARE(m->showFrozenColumn(), shown);
    }

    void insertAndRemoveColumns() {
        auto m = makeGrid(namedRows({"a", "b"}));
        m->setRefColumnGroups({LatticeColumnGroup::create("金额", {"price", "total"})});
        QCOMPARE(col(*m, "price")->group->title, QString("金额"));
        auto total = LatticeColumn::create("total", "金额", LatticeColumnType::doubleType({.decimalPoint = 2}));
        auto note = LatticeColumn::create("note", "备注", LatticeColumnType::text());
        m->insertColumns(1, {total, note});
        QCOMPARE(m->columns()[1]->field, QString("total"));
        QCOMPARE(m->columns()[2]->field, QString("note"));
        const auto &row = m->refRows()[0];
        QCOMPARE(row->value("total"), QVariant(0.0));
        QCOMPARE(row->cell("total")->column(), total.get());
        m->insertColumns(9, {LatticeColumn::create("x", "X", LatticeColumnType::text())}); // beyond: nothing
        QVERIFY(!col(*m, "x"));

        m->removeColumns({col(*m, "price"), total});
        QVERIFY(!row->cell("price"));
        QVERIFY(!col(*m, "price"));
        QCOMPARE(m->refColumnGroups().length(), 0); // its last column went: the group too
        QCOMPARE(row->value("name"), QVariant("a"));
        // A column added again gets fresh cells.
        m->insertColumns(0, {LatticeColumn::create("price", "单价", LatticeColumnType::intType())});
        QCOMPARE(row->value("price"), QVariant(qint64(0)));
    }

    void pagination() {
        QStringList n;
        for (int i = 0; i < 95; ++i)
            n << QString::number(i);
        auto m = makeGrid(namedRows(n));
        QVERIFY(!m->isPaginated());
        QCOMPARE(m->totalPage(), 3);
        m->setPage(3);
        QVERIFY(m->isPaginated());
        QCOMPARE(m->refRows().length(), 15);
        QCOMPARE(m->refRows()[0]->value("name"), QVariant("80"));
        QCOMPARE(m->refRows().last()->value("name"), QVariant("94"));
        m->setPage(5);
        QCOMPARE(m->refRows().length(), 0);
        m->resetPage();
        QCOMPARE(m->page(), 3);
        QCOMPARE(m->refRows().length(), 15);
        // Changing a shown row on page 3 changes that row, not the 3rd of all rows.
        m->removeRows({m->refRows()[1]});
        QCOMPARE(m->refRows()[1]->value("name"), QVariant("82"));
    }

    void currentCellAndSelection() {
        auto m = makeGrid(namedRows({"a", "b", "c", "d"}));
        QList<QString> submitted;
        m->callbacks().onCellSubmitted = [&](const LatticeGridOnCellSubmittedEvent &e) {
            submitted << e.row->value("name").toString();
        };
        m->setCurrentCell(m->refRows()[1]->cell("qty"), 1);
        QCOMPARE(m->currentCellPosition(), (std::optional<LatticeGridCellPosition>{{1, 1}}));
        m->setEditing(true);
        QVERIFY(m->isEditing());
        m->setCurrentCell(m->refRows()[2]->cell("qty"), 2);
        QCOMPARE(submitted, QList<QString>{"b"});
        QVERIFY(!m->isEditing());

        m->setSelectingMode(LatticeGridSelectingMode::row);
        m->setCurrentSelectingPosition(LatticeGridCellPosition{1, 3});
        QCOMPARE(m->currentSelectingRows().size(), size_t(2));
        QVERIFY(m->isSelectedRowKey(m->refRows()[3]->key()));
        // Removing a selected row drops it from the selection; the current cell follows its row.
        m->removeRows({m->refRows()[0], m->refRows()[3]});
        QCOMPARE(m->currentSelectingRows().size(), size_t(1));
        QCOMPARE(m->currentCellPosition()->rowIdx, 1);
        // Removing the current row clears the current cell.
        m->removeRows({m->currentRow()});
        QVERIFY(!m->currentCell());
        // Hiding the current cell's column clears it as well.
        m->setCurrentCell(m->refRows()[0]->cell("qty"), 0);
        m->hideColumn(*col(*m, "name"), true);
        QVERIFY(!m->currentCell());
    }

    void filterRows() {
        auto m = makeGrid({goods("Red shirt", 1, 10.0), goods("blue hat", 2, 12.5), goods("Green", 12, 3.0)});
        auto price = col(*m, "price");
        price->formatter = [](const LatticeCell &) { return QVariant("***"); }; // a cost the user may not see
        m->setFilterWithFilterRows({FilterHelper::createFilterRow(FilterHelper::kAllColumns, {}, "12")});
        QCOMPARE(names(*m), QString("Green")); // 12.5 is hidden behind "***"
        QVERIFY(m->isFilteredColumn(*price));
        m->setFilterWithFilterRows({FilterHelper::createFilterRow("name", {}, "RED")});
        QCOMPARE(names(*m), QString("Red shirt"));
        QVERIFY(!m->isFilteredColumn(*price));
        // Two filter rows must both match.
        m->setFilterWithFilterRows({FilterHelper::createFilterRow("name", {}, "e"), FilterHelper::createFilterRow("qty", {}, "1")});
        QCOMPARE(names(*m), QString("Red shirt,Green"));
        // A row added while filtered stays shown until the filter is set again.
        m->appendRows({goods("other")});
        QCOMPARE(names(*m), QString("Red shirt,Green,other"));
        // Removing a filtered column drops its filter rows.
        m->removeColumns({col(*m, "qty")});
        QCOMPARE(m->filterRows().size(), size_t(1));
        QCOMPARE(names(*m), QString("Red shirt,blue hat,Green,other"));
        // Letter case is ignored beyond ASCII too; every character is taken literally.
        auto u = makeGrid({goods("ÄPFEL grün"), goods("红色 T恤"), goods("a.b"), goods("axb")});
        u->setFilterWithFilterRows({FilterHelper::createFilterRow("name", {}, "äpfel GRÜN")});
        QCOMPARE(names(*u), QString("ÄPFEL grün"));
        u->setFilterWithFilterRows({FilterHelper::createFilterRow("name", {}, "红色")});
        QCOMPARE(names(*u), QString("红色 T恤"));
        u->setFilterWithFilterRows({FilterHelper::createFilterRow("name", {}, "a.b")});
        QCOMPARE(names(*u), QString("a.b"));
        // Empty filter texts are dropped; no filter rows left: no filter.
        m->setFilterWithFilterRows({FilterHelper::createFilterRow("name", {}, "")});
        QVERIFY(!m->hasFilter());
    }

    void columnFilterEventDebounced() {
        auto m = makeGrid({goods("apple"), goods("pear"), goods("plum")});
        auto name = col(*m, "name");
        QSignalSpy spy(m.get(), &LatticeGridStateManager::changed);
        for (const char *text : {"p", "pl", "plu", "pe", "pea"})
            m->eventManager().addEvent(std::make_shared<LatticeGridChangeColumnFilterEvent>(name, nullptr, text, 50));
        QCOMPARE(spy.count(), 0);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(names(*m), QString("pear"));
        QCOMPARE(m->filterRows().size(), size_t(1));
        // Typing again changes the same filter row.
        m->eventManager().addEvent(std::make_shared<LatticeGridChangeColumnFilterEvent>(name, nullptr, "pl", 10));
        QTRY_COMPARE(names(*m), QString("apple,plum"));
        QCOMPARE(m->filterRowsByField("name").size(), size_t(1));
    }

    void cannotMoveDownScrollsToEnd() {
        FakeScroll scroll;
        scroll.maxVertical = 480;
        auto m = makeGrid(namedRows({"a"}));
        m->setScroll(&scroll);
        m->eventManager().addEvent(std::make_shared<LatticeGridCannotMoveCurrentCellEvent>(LatticeGridCellPosition{0, 0},
                                                                                          LatticeMoveDirection::up));
        QCOMPARE(scroll.vertical, 0.0);
        m->eventManager().addEvent(std::make_shared<LatticeGridCannotMoveCurrentCellEvent>(LatticeGridCellPosition{0, 0},
                                                                                          LatticeMoveDirection::down));
        QCOMPARE(scroll.vertical, 480.0);
    }

    void notifyOnceAndDispose() {
        auto m = makeGrid(namedRows({"a", "b"}));
        QSignalSpy spy(m.get(), &LatticeGridStateManager::changed);
        m->appendRows(namedRows({"c"}));
        m->hideColumn(*col(*m, "qty"), true);
        m->toggleFrozenColumn(*col(*m, "name"), LatticeColumnFrozen::start);
        m->setShowLoading(true);
        m->setShowLoading(true); // same value: no notification
        QCOMPARE(spy.count(), 4);
        m->dispose();
        m->notifyListeners();
        m->appendRows(namedRows({"d"}));
        QCOMPARE(spy.count(), 4);
    }

    void bandHeights() {
        LatticeGridSetup setup;
        setup.columns = goodsColumns();
        setup.columnGroups = {LatticeColumnGroup::create("G", {"qty"})};
        setup.configuration.showSumFooter = true;
        LatticeGridStateManager m(std::move(setup));
        m.setLayout(800, 600);
        QCOMPARE(m.columnGroupHeight(), 30.0);
        QCOMPARE(m.footerHeight(), 31.0);
        QCOMPARE(m.rowsTopOffset(), 60.0);
        m.setShowColumnFilter(true);
        QCOMPARE(m.rowsTopOffset(), 90.0);
        QCOMPARE(m.rowContainerHeight(), 600.0 - 90 - 31);
        QCOMPARE(col(m, "qty")->defaultFilter, LatticeFilterTypeContains::instance());
    }
};

QTEST_GUILESS_MAIN(TstLatticeGridState)

#include "tst_lattice_grid_state.moc"

} // namespace tst_lattice_grid_state
