// Filtering with the contains kind over every kind of column, and the filter popup's state
// (its grid is a grid state of its own), without a window.
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/helper/filter_popup_state.h"
#include "widgets/grid/lattice_grid/helper/lattice_column_filter_state.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_key_manager.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QtTest>

namespace tst_lattice_filter {

namespace {

// name (text), qty (int), price (double, 2), day (date), cost (double, masked), note (text,
// not filterable).
std::unique_ptr<LatticeGridStateManager> makeGrid() {
    auto cost = LatticeColumn::create("cost", "Cost", LatticeColumnType::doubleType({.decimalPoint = 2}));
    cost->formatter = [](const LatticeCell &) { return QVariant("***"); }; // the user may not see costs
    auto note = LatticeColumn::create("note", "Note", LatticeColumnType::text());
    note->enableFilterMenuItem = false;
    LatticeGridSetup setup;
    setup.columns = {LatticeColumn::create("name", "Name", LatticeColumnType::text()),
                     LatticeColumn::create("qty", "Qty", LatticeColumnType::intType()),
                     LatticeColumn::create("price", "Price", LatticeColumnType::doubleType({.decimalPoint = 2})),
                     LatticeColumn::create("day", "Day", LatticeColumnType::date()), cost, note};
    const auto row = [](QString name, QVariant qty, QVariant price, QVariant day, QVariant cost, QVariant note) {
        return LatticeRow::create({{"name", name}, {"qty", qty}, {"price", price}, {"day", day}, {"cost", cost}, {"note", note}});
    };
    setup.rows = {row("Red shirt", 12, 9.5, "2024-03-01", 4.25, "gift"),
                  row("Blue hat", 3, 120.0, "2024-12-24", 77.0, "sale"),
                  row("Socks", QVariant(), 0.0, QVariant(), QVariant(), QVariant())};
    return std::make_unique<LatticeGridStateManager>(std::move(setup));
}

QString names(const LatticeGridStateManager &m) {
    QStringList s;
    for (const auto &r : m.rows())
        s << r->value("name").toString();
    return s.join(",");
}

} // namespace

class TstLatticeFilter : public QObject {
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

    // Filter rows "column=text" joined by ";" (column "*" is all columns).
    void contains_data() {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text, any case") << "name=SHIRT" << "Red shirt";
        QTest::newRow("text, literal dot") << "name=d." << "";
        QTest::newRow("int") << "qty=12" << "Red shirt";
        QTest::newRow("double stored text") << "price=120.0" << "Blue hat";
        QTest::newRow("date") << "day=12-24" << "Blue hat";
        QTest::newRow("empty cell never matches null") << "qty=null" << "";
        QTest::newRow("two columns, both") << "name=e;qty=3" << "Blue hat";
        QTest::newRow("all columns") << "*=12-24" << "Blue hat";
        QTest::newRow("all columns skip a column that does not filter") << "*=gift" << "";
        QTest::newRow("a column that does not filter is ignored") << "note=gift" << "";
        QTest::newRow("masked cost cannot be found by its amount") << "cost=4.25" << "";
        QTest::newRow("masked cost shows as its mask") << "cost=***" << "Red shirt,Blue hat,Socks";
        QTest::newRow("all columns never see a masked amount") << "*=77" << "";
    }
    void contains() {
        QFETCH(QString, filters);
        QFETCH(QString, shown);
        auto m = makeGrid();
        std::vector<LatticeRowPtr> rows;
        for (const QString &f : filters.split(';')) {
            const QString column = f.section('=', 0, 0);
            rows.push_back(FilterHelper::createFilterRow(column == "*" ? FilterHelper::kAllColumns : column, {},
                                                         f.section('=', 1)));
        }
        m->setFilterWithFilterRows(rows);
        QCOMPARE(names(*m), shown);
    }

    void popupStartsWithOneRowForTheColumn() {
        auto m = makeGrid();
        LatticeGridConfiguration cfg = m->configuration();
        cfg.localeText.filterAllColumns = "全部列";
        m->setConfiguration(cfg);
        m->showFilterPopup(nullptr, m->columns()[0]);
        const auto popup = m->filterPopup();
        QVERIFY(popup);
        QVERIFY(popup->focusFirstValue());
        QCOMPARE(popup->configuration().style.gridBorderRadius, 0.0);
        LatticeGridStateManager grid(popup->gridSetup());
        popup->onLoaded(grid);
        QCOMPARE(grid.selectingMode(), LatticeGridSelectingMode::row);
        QVERIFY(grid.isEditing());
        QCOMPARE(grid.currentColumn()->field, QString("value"));
        // What the column and type cells show.
        const auto &row = grid.refRows()[0];
        QCOMPARE(grid.columns()[0]->formattedValueForDisplay(row->cell("column")), QString("Name"));
        QCOMPARE(grid.columns()[1]->formattedValueForDisplay(row->cell("type")), LatticeFilterTypeNames::contains);
        // Typing the value filters the calling grid at once.
        grid.changeCellValue(grid.currentCell(), "hat");
        QCOMPARE(names(*m), QString("Blue hat"));
        // A new row (all columns, empty) changes nothing until it gets a value.
        popup->addFilter();
        QCOMPARE(grid.refRows().length(), 2);
        QCOMPARE(grid.refRows()[1]->value("column"), QVariant(FilterHelper::kAllColumns));
        QCOMPARE(grid.columns()[0]->formattedValueForDisplay(grid.refRows()[1]->cell("column")), QString("全部列"));
        QCOMPARE(names(*m), QString("Blue hat"));
        grid.changeCellValue(grid.refRows()[1]->cell("value"), "sale"); // "note" does not filter
        QCOMPARE(names(*m), QString(""));
        // Removing the current row drops its filter; clearing all shows every row.
        grid.setCurrentCell(grid.refRows()[1]->cell("value"), 1);
        popup->removeSelected();
        QCOMPARE(names(*m), QString("Blue hat"));
        popup->clear();
        QCOMPARE(names(*m), QString("Red shirt,Blue hat,Socks"));
        bool closed = false;
        popup->close = [&] { closed = true; };
        popup->clear(); // nothing left: the popup closes
        QVERIFY(closed);
    }

    void popupEditsTheGridsOwnFilterRows() {
        auto m = makeGrid();
        m->setFilterWithFilterRows({FilterHelper::createFilterRow("name", {}, "s")});
        QCOMPARE(names(*m), QString("Red shirt,Socks"));
        m->showFilterPopup(nullptr, {});
        const auto popup = m->filterPopup();
        QVERIFY(!popup->focusFirstValue());
        QVERIFY(popup->filterRows().front() == m->filterRows().front()); // the same row object
        LatticeGridStateManager grid(popup->gridSetup());
        popup->onLoaded(grid);
        QVERIFY(!grid.isEditing());
        grid.changeCellValue(grid.refRows()[0]->cell("value"), "socks");
        QCOMPARE(names(*m), QString("Socks"));
        popup->onSelected(); // closed: no longer applies
        popup->addFilter();
        QCOMPARE(m->filterRows().size(), size_t(1));
    }

    void columnFilterField() {
        auto m = makeGrid();
        LatticeGridKeyManager keys(*m);
        keys.setClock([t = 0.0]() mutable { return t += 5; });
        keys.init();
        m->setKeyManager(&keys);
        QList<QObject *> focused;
        m->setFocusRequester([&](QObject *node) {
            focused << node;
            return true;
        });
        QObject nameField, qtyField;
        LatticeColumnFilterState name(*m, m->columns()[0], &nameField);
        LatticeColumnFilterState qty(*m, m->columns()[1], &qtyField);
        QVERIFY(name.enabled());
        QCOMPARE(name.hintText(), LatticeFilterTypeNames::contains);
        // Typing filters after the pause; the field then shows its filter row's text.
        LatticeGridConfiguration cfg = m->configuration();
        cfg.columnFilter.debounceMilliseconds = 20;
        m->setConfiguration(cfg);
        name.onChanged("h");
        name.onChanged("hat");
        QTRY_COMPARE(names(*m), QString("Blue hat"));
        name.updateState(false);
        QCOMPARE(name.text(), QString("hat"));
        name.onChanged(""); // the clear button
        QTRY_COMPARE(names(*m), QString("Red shirt,Blue hat,Socks"));
        // An all-columns filter is edited in the popup only.
        m->setFilterWithFilterRows({FilterHelper::createFilterRow(FilterHelper::kAllColumns, {}, "s")});
        name.updateState(false);
        QVERIFY(!name.enabled());
        QVERIFY(name.hintText().isEmpty());
        m->setFilterWithFilterRows({});
        name.updateState(false);
        QVERIFY(name.enabled());
        // Keys: Tab to the next field, Left/Right only while empty, Down into the rows.
        using R = LatticeColumnFilterState::KeyResult;
        QCOMPARE(name.handleKey(LatticeKeyManagerEvent::press(Qt::Key_Tab), ""), R::handled);
        QCOMPARE(focused.last(), &qtyField);
        QCOMPARE(qty.handleKey(LatticeKeyManagerEvent::press(Qt::Key_Left), "x"), R::ignored);
        QVERIFY(keys.eventResult().isSkipping());
        keys.eventResult().consume();
        QCOMPARE(qty.handleKey(LatticeKeyManagerEvent::press(Qt::Key_Left), ""), R::handled);
        QCOMPARE(focused.last(), &nameField);
        QCOMPARE(name.handleKey(LatticeKeyManagerEvent::press(Qt::Key_Down), ""), R::handled);
        QCOMPARE(m->currentColumn()->field, QString("name"));
        QCOMPARE(m->currentCellPosition()->rowIdx, 0);
        QVERIFY(m->keepFocus());
        // Up in the first row goes back into this column's field.
        focused.clear();
        keys.addEvent(LatticeKeyManagerEvent::press(Qt::Key_Up));
        QVERIFY(!m->currentCell());
        QCOMPARE(focused, QList<QObject *>{&nameField});
        QVERIFY(!m->keepFocus());
        // F3 opens the popup for this column.
        QCOMPARE(name.handleKey(LatticeKeyManagerEvent::press(Qt::Key_F3), ""), R::handled);
        QVERIFY(m->filterPopup());
    }
};

QTEST_GUILESS_MAIN(TstLatticeFilter)

#include "tst_lattice_filter.moc"

} // namespace tst_lattice_filter
