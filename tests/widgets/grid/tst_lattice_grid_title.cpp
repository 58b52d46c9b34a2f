// labels: gui
// The column titles on screen: clicking cycles the sort, dragging the end strip resizes
// (never below the minimum width), dragging a title onto another moves the column (within
// the frozen-area rules), the check-all box; the filter row's fields and the filter popup;
// the date cell's calendar button.
#include "widget_test_main.h"
#include "util/firm_format.h"
#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/helper/filter_popup_state.h"
#include "widgets/grid/lattice_grid/ui/lattice_column_filter.h"
#include "widgets/grid/lattice_grid/ui/lattice_date_picker.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid_filter_popup_header.h"
#include "widgets/grid/lattice_grid/ui/lattice_select_popup.h"
#include "widgets/grid/lattice_grid/ui/lattice_text_cell.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_fixture.h"

#include <QCoroTask>
#include <QtTest>

namespace tst_lattice_grid_title {

namespace {

QPoint centre(const QRectF &r) { return r.center().toPoint(); }

void drag(QWidget *w, QPoint from, QPoint to, int steps = 8) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w, from + (to - from) * i / steps);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

QStringList fields(const LatticeGridStateManager &s) {
    QStringList out;
    for (int i = 0; i < s.refColumns().length(); ++i)
        out << s.refColumns()[i]->field;
    return out;
}

QStringList names(const LatticeGridStateManager &s) {
    QStringList out;
    for (int i = 0; i < s.refRows().length(); ++i)
        out << LatticeValue::text(s.refRows()[i]->value("name"));
    return out;
}

} // namespace

class TstLatticeGridTitle : public QObject {
    Q_OBJECT

    std::unique_ptr<widgettest::Frame> m_frame;
    QList<LatticeGridOnSortedEvent> sorted;
    QList<LatticeColumn *> resized;
    QList<std::pair<QString, QString>> moved;
    QList<LatticeGridOnRowCheckedEvent> checked;

    // Columns name, qty, a, b (100 wide each); rows "b", "c", "a" with qty 2, 3, 1.
    std::unique_ptr<LatticeGrid> makeGrid(LatticeGridParams params = {}, int width = 640) {
        sorted.clear();
        resized.clear();
        moved.clear();
        checked.clear();
        auto &setup = params.setup;
        if (setup.columns.empty())
            setup.columns = {LatticeColumn::create("name", "Name", LatticeColumnType::text(), {.width = 100}),
                             LatticeColumn::create("qty", "Qty", LatticeColumnType::intType(), {.width = 100, .minWidth = 60}),
                             LatticeColumn::create("a", "A", LatticeColumnType::text(), {.width = 100}),
                             LatticeColumn::create("b", "B", LatticeColumnType::text(), {.width = 100})};
        if (setup.rows.empty())
            setup.rows = {LatticeRow::create({{"name", "b"}, {"qty", 2}}), LatticeRow::create({{"name", "c"}, {"qty", 3}}),
                          LatticeRow::create({{"name", "a"}, {"qty", 1}})};
        auto &cb = setup.callbacks;
        cb.onSorted = [this](const LatticeGridOnSortedEvent &e) { sorted << e; };
        cb.onColumnResized = [this](LatticeColumn *c) { resized << c; };
        cb.onColumnsMoved = [this](LatticeColumn *c, LatticeColumn *t) { moved << std::pair{c->field, t->field}; };
        cb.onRowChecked = [this](const LatticeGridOnRowCheckedEvent &e) { checked << e; };
        auto grid = std::make_unique<LatticeGrid>(std::move(params), m_frame->app.get());
        grid->setGeometry(20, 20, width, 300);
        grid->show();
        QTest::qWait(0); // one turn of the event loop: the shown grid lays itself out
        return grid;
    }
    LatticeColumn &col(LatticeGrid &g, const QString &field) {
        for (const auto &c : g.stateManager().refColumns().original())
            if (c->field == field)
                return *c;
        qFatal("no column");
    }
    // The middle of a title away from its resize strip.
    QPoint titleBody(LatticeGrid &g, const QString &field) {
        const QRectF r = *g.titleRect(col(g, field));
        return QPoint(int(r.left() + 20), int(r.center().y()));
    }

private Q_SLOTS:
    void initTestCase() { m_frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() { m_frame.reset(); }

    void clickCyclesTheSort() {
        auto grid = makeGrid();
        auto &s = grid->stateManager();
        const QPoint at = titleBody(*grid, "name");
        using S = LatticeColumnSort;
        const QList<std::pair<S, QStringList>> steps = {{S::descending, {"c", "b", "a"}},
                                                        {S::ascending, {"a", "b", "c"}},
                                                        {S::none, {"b", "c", "a"}}};
        S before = S::none;
        for (const auto &[sort, order] : steps) {
            QTest::mouseClick(grid.get(), Qt::LeftButton, {}, at);
            QCOMPARE(col(*grid, "name").sort, sort);
            QCOMPARE(names(s), order);
            QCOMPARE(sorted.last().oldSort, before);
            before = sort;
        }
        QCOMPARE(sorted.size(), 3);

        // A server-sorted column hands the sort to the form: the icon changes, the rows stay.
        QList<std::pair<QString, S>> asked;
        s.setOnColumnSortCallback([&](LatticeColumn *c, S sort) { asked << std::pair{c->field, sort}; });
        col(*grid, "qty").trueSort = true;
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, titleBody(*grid, "qty"));
        QCOMPARE(asked, (QList<std::pair<QString, S>>{{"qty", S::descending}}));
        QCOMPARE(col(*grid, "qty").sort, S::descending);
        QCOMPARE(names(s), (QStringList{"b", "c", "a"}));
        // A click on the resize strip does not sort.
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(*grid->resizeHandleRect(col(*grid, "name"))));
        QCOMPARE(col(*grid, "name").sort, S::none);
    }

    void resizeByDrag_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<double>("width");
        QTest::newRow("wider") << 40 << 140.0;
        QTest::newRow("narrower") << -30 << 70.0;
        QTest::newRow("stops at the minimum") << -80 << 60.0;
    }
    void resizeByDrag() {
        QFETCH(int, dx);
        QFETCH(double, width);
        auto grid = makeGrid();
        LatticeColumn &qty = col(*grid, "qty");
        const QPoint from = centre(*grid->resizeHandleRect(qty));
        drag(grid.get(), from, from + QPoint(dx, 0));
        QCOMPARE(qty.width, width);
        QCOMPARE(resized.size(), 1);
        QCOMPARE(resized.first(), &qty);
        // The columns after it moved with it; the title follows.
        QCOMPARE(col(*grid, "a").startPosition, 100 + width);
        QCOMPARE(grid->titleRect(qty)->width(), width);
        QCOMPARE(sorted.size(), 0);
    }

    void reorderByDrag() {
        auto grid = makeGrid();
        auto &s = grid->stateManager();
        // Name onto B: Name takes B's place.
        drag(grid.get(), titleBody(*grid, "name"), titleBody(*grid, "b"));
        QCOMPARE(fields(s), (QStringList{"qty", "a", "b", "name"}));
        QCOMPARE(moved, (QList<std::pair<QString, QString>>{{"name", "b"}}));
        QCOMPARE(sorted.size(), 0); // a drag is no click
        QCOMPARE(grid->draggedColumn(), nullptr);

        // A left-frozen column dropped on a body column to its right lands after it, unfrozen.
        LatticeGridParams p;
        p.setup.columns = {LatticeColumn::create("name", "Name", LatticeColumnType::text(),
                                                 {.width = 100, .frozen = LatticeColumnFrozen::start}),
                           LatticeColumn::create("qty", "Qty", LatticeColumnType::intType(), {.width = 100}),
                           LatticeColumn::create("a", "A", LatticeColumnType::text(), {.width = 100}),
                           LatticeColumn::create("b", "B", LatticeColumnType::text(), {.width = 100})};
        auto frozen = makeGrid(std::move(p));
        QVERIFY(frozen->stateManager().showFrozenColumn());
        drag(frozen.get(), titleBody(*frozen, "name"), titleBody(*frozen, "a"));
        QCOMPARE(fields(frozen->stateManager()), (QStringList{"qty", "a", "name", "b"}));
        QCOMPARE(col(*frozen, "name").frozen, LatticeColumnFrozen::none);
    }

    void noDropOntoFrozenWhenTheBodyWouldBeTooNarrow() {
        // 400 inside the border, 100 frozen: a 200 wide column would leave 400 - 200 <= 100 + 122.
        LatticeGridParams p;
        p.setup.columns = {LatticeColumn::create("name", "Name", LatticeColumnType::text(),
                                                 {.width = 100, .frozen = LatticeColumnFrozen::start}),
                           LatticeColumn::create("wide", "Wide", LatticeColumnType::text(), {.width = 200}),
                           LatticeColumn::create("a", "A", LatticeColumnType::text(), {.width = 100})};
        auto grid = makeGrid(std::move(p), 402);
        auto &s = grid->stateManager();
        QVERIFY(s.showFrozenColumn());
        drag(grid.get(), titleBody(*grid, "wide"), titleBody(*grid, "name"));
        QCOMPARE(fields(s), (QStringList{"name", "wide", "a"}));
        QVERIFY(moved.isEmpty());
        // A narrow body column fits: 402 - 2 - 100 = 300 > 100 + 122.
        drag(grid.get(), titleBody(*grid, "a"), titleBody(*grid, "name"));
        QCOMPARE(fields(s), (QStringList{"a", "name", "wide"}));
        QCOMPARE(col(*grid, "a").frozen, LatticeColumnFrozen::start);
    }

    void checkAll() {
        LatticeGridParams p;
        p.setup.columns = {LatticeColumn::create("name", "Name", LatticeColumnType::text(), {.width = 120, .enableRowChecked = true})};
        p.setup.rows = {LatticeRow::create({{"name", "a"}}), LatticeRow::create({{"name", "b"}})};
        auto grid = makeGrid(std::move(p));
        auto &s = grid->stateManager();
        LatticeColumn &name = col(*grid, "name");
        QCOMPARE(grid->shownCheckAll(), std::optional<bool>(false));
        s.setRowChecked(s.refRows()[0], true);
        QCOMPARE(grid->shownCheckAll(), std::nullopt); // mixed
        checked.clear();
        // Mixed becomes checked and checks every row; the next click unchecks them all.
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(*grid->checkAllRect(name)));
        QCOMPARE(grid->shownCheckAll(), std::optional<bool>(true));
        QVERIFY(s.refRows()[0]->checked && s.refRows()[1]->checked);
        QCOMPARE(checked.size(), 1);
        QVERIFY(checked.last().isAll);
        QCOMPARE(checked.last().isChecked, std::optional<bool>(true));
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(*grid->checkAllRect(name)));
        QVERIFY(!s.refRows()[0]->checked && !s.refRows()[1]->checked);
        QCOMPARE(name.sort, LatticeColumnSort::none); // the box is no sort click
        // Without rows the box shows unchecked.
        s.clearRows();
        QCOMPARE(grid->shownCheckAll(), std::optional<bool>(false));
    }

    void filterRowAndPopup() {
        auto grid = makeGrid();
        auto &s = grid->stateManager();
        s.setShowColumnFilter(true);
        QTest::qWait(0); // one turn of the event loop: the filter row is laid out
        LatticeColumnFilter *name = grid->columnFilter(col(*grid, "name"));
        QVERIFY(name && name->isVisible());
        QCOMPARE(name->field()->placeholderText(), LatticeGridLocaleText().filterContains);
        // Typing filters once, after the pause; the title then shows its filter icon.
        name->field()->setFocus();
        QTest::keyClicks(name->field(), "B");
        QCOMPARE(s.refRows().length(), 3);
        QTRY_COMPARE(s.refRows().length(), 1);
        QCOMPARE(names(s), QStringList{"b"});
        QVERIFY(grid->filterIconRect(col(*grid, "name")));
        QVERIFY(!grid->filterIconRect(col(*grid, "qty")));

        // The icon opens the popup over the filter rows; the header's buttons edit them.
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(*grid->filterIconRect(col(*grid, "name"))));
        LatticeGridFilterPopup *popup = nullptr;
        QTRY_VERIFY((popup = m_frame->app->findChild<LatticeGridFilterPopup *>()));
        QTRY_VERIFY(popup->header() && popup->state()->popupStateManager());
        QCOMPARE(popup->grid()->stateManager().refRows().length(), 1);
        {
            // The column cell's pick list: all columns first, then the filterable columns.
            const auto items = popup->state()->selectItems("column");
            QCOMPARE(items.size(), 5);
            QCOMPARE(items[0].value("value").toString(), FilterHelper::kAllColumns);
            QCOMPARE(items[1].value("name").toString(), QString("Name"));
            auto &ps = popup->grid()->stateManager();
            ps.setCurrentCell(ps.refRows()[0]->cell("column"), 0);
            ps.setKeepFocus(true);
            ps.setEditing(true);
            QTRY_VERIFY(popup->grid()->editor());
            QTest::keyClick(popup->grid()->editor(), Qt::Key_Down);
            LatticeSelectPopup *list = nullptr;
            QTRY_VERIFY((list = popup->grid()->findChild<LatticeSelectPopup *>()) && list->isVisible());
            list->setCurrentRow(2); // Qty
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(LatticeValue::text(ps.refRows()[0]->value("column")), QString("qty"));
            // The filter now searches qty, where no "B" is.
            QTRY_COMPARE(s.refRows().length(), 0);
        }
        popup->header()->addButton()->click();
        QCOMPARE(popup->grid()->stateManager().refRows().length(), 2);
        // A filter on all columns makes the column's filter composite: the field is disabled.
        auto &ps = popup->grid()->stateManager();
        ps.changeCellValue(ps.refRows()[1]->cell("value"), QStringLiteral("b"));
        QTRY_VERIFY(name->field()->isReadOnly());
        QCOMPARE(name->field()->placeholderText(), QString());
        popup->grid()->stateManager().setCurrentCell(popup->grid()->stateManager().refRows()[1]->cell("value"), 1);
        popup->header()->removeButton()->click();
        QCOMPARE(popup->grid()->stateManager().refRows().length(), 1);
        QTRY_VERIFY(!name->field()->isReadOnly());
        popup->header()->clearButton()->click();
        QTRY_COMPARE(s.refRows().length(), 3);
        QVERIFY(s.filterRows().empty());
        QPointer<LatticeGridFilterPopup> guard = popup;
        popup->header()->clearButton()->click(); // empty: closes
        QTRY_VERIFY(!guard || !guard->isVisible());
    }

    void datePicker() {
        firmFormat().dateFormat = QStringLiteral("dd/MM/yyyy");
        QList<QDate> asked;
        LatticeDatePicker::setPicker([&asked](QWidget *, QDate initial) -> QCoro::Task<QList<QDate>> {
            asked << initial;
            co_return QList<QDate>{QDate(2024, 3, 9)};
        });
        LatticeGridParams p;
        p.setup.columns = {LatticeColumn::create("day", "Day", LatticeColumnType::date(), {.width = 120}),
                           LatticeColumn::create("note", "Note", LatticeColumnType::text(), {.width = 120})};
        p.setup.rows = {LatticeRow::create({{"day", "2024-01-31"}, {"note", "x"}})};
        QList<LatticeGridOnCellSubmittedEvent> submitted;
        int changes = 0;
        p.setup.callbacks.onCellSubmitted = [&](const LatticeGridOnCellSubmittedEvent &e) { submitted << e; };
        p.setup.callbacks.onChanged = [&](const LatticeGridOnChangedEvent &) { ++changes; };
        auto grid = makeGrid(std::move(p));
        auto &s = grid->stateManager();
        const LatticeRowPtr row = s.refRows()[0];
        QCOMPARE(row->value("day").toString(), QString("31/01/2024"));
        // Read-only cells have no button.
        QVERIFY(grid->dateButtonRect(0, col(*grid, "day")));
        QVERIFY(!grid->dateButtonRect(0, col(*grid, "note")));
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(*grid->dateButtonRect(0, col(*grid, "day"))));
        QTRY_COMPARE(submitted.size(), 1);
        QCOMPARE(asked, QList<QDate>{QDate(2024, 1, 31)});
        QCOMPARE(row->value("day").toString(), QString("09/03/2024"));
        QCOMPARE(submitted.first().value.toString(), QString("09/03/2024"));
        QCOMPARE(submitted.first().column->field, QString("day"));
        QCOMPARE(s.currentCell(), row->cell("note"));
        QCOMPARE(changes, 0);
        QTest::qWait(10); // a second submit that must not come: a fixed wait is the check
        QCOMPARE(submitted.size(), 1);

        // A dismissed calendar changes nothing.
        LatticeDatePicker::setPicker([](QWidget *, QDate) -> QCoro::Task<QList<QDate>> { co_return QList<QDate>{}; });
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(*grid->dateButtonRect(0, col(*grid, "day"))));
        QTest::qWait(10); // a change that must not come: a fixed wait is the check
        QCOMPARE(row->value("day").toString(), QString("09/03/2024"));
        QCOMPARE(submitted.size(), 1);
        LatticeDatePicker::setPicker({});
        firmFormat().dateFormat.clear();
    }

    void pickList() {
        LatticeGridParams p;
        p.setup.columns = {LatticeColumn::create("unit", "Unit", LatticeColumnType::select("name"), {.width = 120}),
                           LatticeColumn::create("note", "Note", LatticeColumnType::text(), {.width = 120, .readOnly = true})};
        p.setup.rows = {LatticeRow::create({{"unit", "box"}, {"note", "x"}})};
        QList<LatticeGridOnCellSubmittedEvent> submitted;
        p.setup.callbacks.onCellSubmitted = [&](const LatticeGridOnCellSubmittedEvent &e) { submitted << e; };
        p.setup.callbacks.onGetSelectColumnListCallback = [](LatticeColumn *) -> QCoro::Task<QList<QVariantMap>> {
            co_return QList<QVariantMap>{{{"name", "piece"}}, {{"name", "box"}}, {{"name", "crate"}}};
        };
        auto grid = makeGrid(std::move(p));
        auto &s = grid->stateManager();
        QVERIFY(!grid->selectButtonRect(0, col(*grid, "note")));
        // The button opens the list under the cell with the cell's item highlighted.
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(*grid->selectButtonRect(0, col(*grid, "unit"))));
        LatticeSelectPopup *list = nullptr;
        QTRY_VERIFY((list = grid->findChild<LatticeSelectPopup *>()) && list->isVisible());
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(list->item(2)->text(), QString("crate"));
        QVERIFY(list->geometry().top() >= grid->mapToGlobal(grid->cellRect(0, col(*grid, "unit"))->bottomLeft().toPoint()).y());
        // Choosing submits the item.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(submitted.first().value.toMap().value("name").toString(), QString("crate"));
        QTRY_VERIFY(!grid->findChild<LatticeSelectPopup *>());
        QVERIFY(!s.isEditing());
        // The same, still current, cell opens it again.
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(*grid->selectButtonRect(0, col(*grid, "unit"))));
        QTRY_VERIFY((list = grid->findChild<LatticeSelectPopup *>()) && list->isVisible());
        list->close();
        QTRY_VERIFY(!grid->findChild<LatticeSelectPopup *>());

        // Arrow down in the cell's editor opens it too.
        const QRectF unit = *grid->cellRect(0, col(*grid, "unit"));
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, QPoint(int(unit.left() + 20), int(unit.center().y())));
        QTRY_VERIFY(grid->editor());
        QTest::keyClick(grid->editor(), Qt::Key_Down);
        QTRY_VERIFY((list = grid->findChild<LatticeSelectPopup *>()) && list->isVisible());
        list->close();
    }
};

ERP_WIDGET_TEST_MAIN(TstLatticeGridTitle)

#include "tst_lattice_grid_title.moc"

} // namespace tst_lattice_grid_title
