// The grid's current cell, selection, editing, copy and paste, without a window.
#include "scripted_dialogs.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/grid/lattice_grid/helper/lattice_cell_input.h"
#include "widgets/grid/lattice_grid/helper/lattice_clipboard_transformation.h"
#include "widgets/grid/lattice_grid/helper/lattice_select_list.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QScopeGuard>
#include <QtTest>

namespace tst_lattice_grid_editing {

namespace {

using Lines = std::vector<QStringList>;

// Columns a, b, c (text), n (int), t (time); rows r0..r3 with values "<col><row>".
std::unique_ptr<LatticeGridStateManager> makeGrid(LatticeGridCallbacks callbacks = {}, int rows = 4) {
    std::vector<LatticeColumnPtr> columns{LatticeColumn::create("a", "A", LatticeColumnType::text()),
                                          LatticeColumn::create("b", "B", LatticeColumnType::text()),
                                          LatticeColumn::create("c", "C", LatticeColumnType::text()),
                                          LatticeColumn::create("n", "N", LatticeColumnType::intType()),
                                          LatticeColumn::create("t", "T", LatticeColumnType::time())};
    std::vector<LatticeRowPtr> list;
    for (int r = 0; r < rows; ++r)
        list.push_back(LatticeRow::create({{"a", QString("a%1").arg(r)},
                                           {"b", QString("b%1").arg(r)},
                                           {"c", QString("c%1").arg(r)},
                                           {"n", r},
                                           {"t", "09:00"}}));
    LatticeGridSetup setup;
    setup.columns = std::move(columns);
    setup.rows = std::move(list);
    setup.callbacks = std::move(callbacks);
    return std::make_unique<LatticeGridStateManager>(std::move(setup));
}

LatticeColumnPtr col(const LatticeGridStateManager &m, const QString &field) {
    for (const auto &c : m.refColumns().original()) {
        if (c->field == field)
            return c;
    }
    return {};
}

void setCurrent(LatticeGridStateManager &m, const QString &field, int row) {
    m.setCurrentCell(m.refRows()[row]->cell(field), row);
}

// An open cell editor as the grid sees it: its text goes into the cell as it is typed, and it
// puts back what it opened with.
class Editor : public LatticeTextEditingController {
public:
    Editor(LatticeGridStateManager &m) : m_state(m), m_opened(m.currentCell()->value()), m_value(LatticeValue::text(m_opened)) {
        m.setTextEditingController(this);
    }
    ~Editor() override { m_state.setTextEditingController(nullptr); }
    QString text() const override { return m_value; }
    void setText(const QString &t) override {
        m_value = t;
        m_state.changeCellValue(m_state.currentCell(), t);
    }
    void restoreText() override {
        m_value = LatticeValue::text(m_opened);
        m_state.changeCellValue(m_state.currentCell(), m_opened);
    }

private:
    LatticeGridStateManager &m_state;
    QVariant m_opened;
    QString m_value;
};

// The values of the rows, "|" between rows.
QString grid(const LatticeGridStateManager &m, const QStringList &fields = {"a", "b", "c", "n"}) {
    QStringList rows;
    for (const auto &r : m.rows()) {
        QStringList v;
        for (const auto &f : fields)
            v << LatticeValue::text(r->value(f));
        rows << v.join(",");
    }
    return rows.join("|");
}

} // namespace

class TstLatticeGridEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Currency::init(); }
    void cleanup() {
        firmFormat() = FirmFormat{};
        Currency::reset();
    }

    void stringToList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lines"); // lines by "|", fields by ","
        QTest::newRow("tab and crlf") << "a\tb\r\nc" << "a,b|c";
        QTest::newRow("trailing line feed") << "a\n" << "a|";
        QTest::newRow("lone carriage return") << "a\rb" << "a\rb";
        QTest::newRow("empty fields") << "\t\n\t" << ",|,";
    }
    void stringToList() {
        QFETCH(QString, text);
        QFETCH(QString, lines);
        QStringList got;
        for (const auto &l : LatticeClipboardTransformation::stringToList(text))
            got << l.join(",");
        QCOMPARE(got.join("|"), lines);
    }

    // What the integer and decimal editors let through.
    void inputFilters_data() {
        QTest::addColumn<QString>("editor"); // int, or double:<decimals>:<negative>:<separator>
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("int digit") << "int" << "5" << "5";
        QTest::newRow("int negative") << "int" << "-5" << "-5";
        QTest::newRow("int stops at a letter") << "int" << "12a3" << "12";
        QTest::newRow("int minus while typing") << "int" << "-" << "-";
        QTest::newRow("int letters") << "int" << "abc" << "";
        QTest::newRow("double cuts decimals") << "double:2:0:." << "12.345" << "12.34";
        QTest::newRow("double letter first") << "double:2:0:." << "a12" << "";
        QTest::newRow("double no negatives") << "double:2:0:." << "-3" << "";
        QTest::newRow("double separator may end") << "double:2:0:." << "7." << "7.";
        QTest::newRow("double negative") << "double:2:1:." << "-3.25" << "-3.25";
        QTest::newRow("double negative cuts decimals") << "double:2:1:." << "-12.345" << "-12.34";
        QTest::newRow("double signed column, positive") << "double:2:1:." << "12.345" << "12.34";
        QTest::newRow("double minus only in front") << "double:2:1:." << "1-2" << "1";
        QTest::newRow("double minus while typing") << "double:2:1:." << "-" << "-";
        QTest::newRow("double no second minus") << "double:2:1:." << "--3" << "-";
        QTest::newRow("double comma firm") << "double:2:0:," << "4.5" << "4";
        QTest::newRow("double comma kept") << "double:2:0:," << "4,5" << "4,5";
    }
    void inputFilters() {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const QStringList p = editor.split(':');
        const QRegularExpression pattern = p[0] == "int" ? LatticeCellInput::intPattern()
                                                         : LatticeCellInput::doublePattern(p[1].toInt(), p[2] == "1", p[3]);
        QCOMPARE(LatticeCellInput::allow(typed, pattern), kept);
    }

    void selectList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("highlighted");
        QTest::newRow("empty text: all") << "" << "Red,Dark red,Blue" << -1;
        QTest::newRow("exact: all, highlighted") << "Blue" << "Red,Dark red,Blue" << 2;
        QTest::newRow("contained, any case") << "RED" << "Red,Dark red" << -1;
        QTest::newRow("in none: all") << "green" << "Red,Dark red,Blue" << -1;
    }
    void selectList() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, highlighted);
        const QList<QVariantMap> items{{{"name", "Red"}}, {{"name", "Dark red"}}, {{"name", "Blue"}}};
        const auto v = LatticeSelectList::view(items, text, "name");
        QStringList names;
        for (const auto &i : v.items)
            names << i.value("name").toString();
        QCOMPARE(names.join(","), shown);
        QCOMPARE(v.highlighted, highlighted);
        QCOMPARE(LatticeSelectList::height(20, 700, 500), 195.0);
        QCOMPARE(LatticeSelectList::height(3, 700, 500), 90.0);
    }

    void selectListChoiceIsSubmitted() {
        QVariant submitted;
        LatticeGridCallbacks cb;
        cb.onCellSubmitted = [&](const LatticeGridOnCellSubmittedEvent &e) { submitted = e.value; };
        cb.onGetSelectColumnListCallback = [](LatticeColumn *) -> QCoro::Task<QList<QVariantMap>> {
            co_return QList<QVariantMap>{{{"name", "b1"}}, {{"name", "x"}}};
        };
        auto m = makeGrid(cb);
        col(*m, "b")->type = LatticeColumnType::select(QStringLiteral("name"));
        std::optional<LatticeSelectListView> view;
        [&]() -> QCoro::Task<> { view = co_await m->loadSelectList(m->refRows()[1]->cell("b")); }();
        QTRY_VERIFY(view.has_value());
        QCOMPARE(view->highlighted, 0); // the cell holds "b1"
        QCOMPARE(m->currentCellPosition()->rowIdx, 1);
        m->setEditing(true);
        m->submitSelectItem(view->items[1]);
        QCOMPARE(submitted.toMap().value("name"), QVariant("x")); // the item, not its text
        QCOMPARE(m->refRows()[1]->value("b"), QVariant("b1")); // the form writes it, not the grid
        QVERIFY(!m->isEditing());
    }

    // Horizontal moves land only on editable, unfrozen columns.
    void moveRule() {
        auto m = makeGrid();
        col(*m, "b")->readOnly = true;
        col(*m, "c")->frozen = LatticeColumnFrozen::start; // not shown as frozen: stays in place
        col(*m, "n")->checkReadOnly = [](const LatticeRow &r, const LatticeCell &) { return r.value("a") == "a1"; };
        const auto at = [](int c, int r) { return std::optional<LatticeGridCellPosition>(LatticeGridCellPosition{c, r}); };
        using D = LatticeMoveDirection;
        QCOMPARE(m->cellPositionToMove(*at(0, 0), D::right), at(3, 0)); // a -> n
        QCOMPARE(m->cellPositionToMove(*at(0, 1), D::right), at(4, 1)); // n read-only in row 1 -> t
        QVERIFY(!m->canMoveCell(at(4, 0), D::right));
        QVERIFY(!m->canMoveCell(at(0, 0), D::left));
        QVERIFY(m->canMoveCell(at(0, 0), D::down));
        QVERIFY(!m->canMoveCell(at(0, 3), D::down));
        QVERIFY(!m->canMoveCell(at(0, 0), D::up));
        QVERIFY(!m->canNotMoveCell(std::nullopt, D::up));
    }

    void currentCellAndSubmit() {
        QStringList log;
        LatticeGridCallbacks cb;
        cb.onCellSubmitted = [&](const LatticeGridOnCellSubmittedEvent &e) {
            log << "submit " + e.column->field + "=" + LatticeValue::text(e.value);
        };
        cb.onSelectedCell = [&](const LatticeGridOnSelectedCellEvent &e) { log << "select " + e.row->value("a").toString(); };
        auto m = makeGrid(cb);
        QSignalSpy changed(m.get(), &LatticeGridStateManager::changed);
        setCurrent(*m, "a", 0);
        setCurrent(*m, "a", 0); // again: nothing
        QCOMPARE(log, QStringList{"select a0"});
        m->setEditing(true);
        m->changeCellValue(m->currentCell(), "typed");
        setCurrent(*m, "a", 1);
        QCOMPARE(log, (QStringList{"select a0", "submit a=typed", "select a1"}));
        QVERIFY(!m->isEditing());
        // Leaving a read-only cell while editing reports nothing.
        col(*m, "b")->readOnly = true;
        setCurrent(*m, "b", 1);
        m->setEditing(true);
        QVERIFY(m->isEditing()); // the flag is on; the read-only cell shows no editor
        log.clear();
        setCurrent(*m, "a", 2);
        QCOMPARE(log, QStringList{"select a2"});
        // A column without editing mode never edits; a picker grid changes nothing at all.
        col(*m, "c")->enableEditingMode = false;
        setCurrent(*m, "c", 2);
        m->setEditing(true);
        QVERIFY(!m->isEditing());
        QCOMPARE(changed.count(), 7);
    }

    void changeCellValue_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("reported");
        QTest::newRow("text") << "a" << QVariant("new") << QVariant("new") << true;
        QTest::newRow("same text") << "a" << QVariant("a0") << QVariant("a0") << false;
        QTest::newRow("int parses") << "n" << QVariant("12") << QVariant(qint64(12)) << true;
        QTest::newRow("int letters keep the value") << "n" << QVariant("x") << QVariant(0) << false;
        QTest::newRow("time ok") << "t" << QVariant("9:30") << QVariant("9:30") << true;
        QTest::newRow("time bad keeps") << "t" << QVariant("12:75") << QVariant("09:00") << false;
    }
    void changeCellValue() {
        QFETCH(QString, field);
        QFETCH(QVariant, typed);
        QFETCH(QVariant, stored);
        QFETCH(bool, reported);
        QList<LatticeGridOnChangedEvent> events;
        LatticeGridCallbacks cb;
        cb.onChanged = [&](const LatticeGridOnChangedEvent &e) { events << e; };
        auto m = makeGrid(cb);
        auto row = m->refRows()[0];
        m->changeCellValue(row->cell(field), typed, QPointF(10, 40));
        QCOMPARE(row->value(field), stored);
        QCOMPARE(events.size(), reported ? 1 : 0);
        QCOMPARE(row->state, reported ? LatticeRowState::updated : LatticeRowState::none);
        if (reported) {
            QCOMPARE(events[0].rowIdx, 0);
            QCOMPARE(events[0].column->field, field);
            QCOMPARE(events[0].offset, std::optional<QPointF>(QPointF(10, 40)));
        }
    }

    // A number cell edited key by key: "-" may stand while a negative is typed, and text that
    // still reads as no number when the edit ends is refused: the cell keeps the value it had,
    // the form is handed that value and the refusal is shown.
    void unreadableEditIsRefused_data() {
        QTest::addColumn<QString>("column"); // int, or double (two decimals, signed)
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("keys"); // the editor's text after each key
        QTest::addColumn<double>("whileTyped"); // the cell before the edit ends
        QTest::addColumn<double>("submitted");
        QTest::addColumn<QString>("toast");
        const QString refused = QStringLiteral("请输入正确的数值");
        QTest::newRow("int lone minus") << "int" << 0 << QStringList{"-"} << 7.0 << 7.0 << refused;
        QTest::newRow("int minus after a figure") << "int" << 0 << QStringList{"", "-"} << 0.0 << 7.0 << refused;
        QTest::newRow("int negative") << "int" << 0 << QStringList{"-", "-3"} << -3.0 << -3.0 << "";
        QTest::newRow("double lone minus") << "double" << 0 << QStringList{"-"} << 7.0 << 7.0 << refused;
        QTest::newRow("double minus over a typed figure") << "double" << 0 << QStringList{"-", "-2", "-"} << -2.0 << 7.0
                                                          << refused;
        QTest::newRow("double emptied is 0") << "double" << 0 << QStringList{""} << 0.0 << 0.0 << "";
        QTest::newRow("style 3 grouped") << "double" << 3 << QStringList{"1", "1.", "1.2", "1.234", "1.234,", "1.234,5"}
                                         << 1234.5 << 1234.5 << "";
        QTest::newRow("style 3 bad grouping") << "double" << 3 << QStringList{"2", "2.", "2.5"} << 2.0 << 7.0 << refused;
    }
    void unreadableEditIsRefused() {
        QFETCH(QString, column);
        QFETCH(int, style);
        QFETCH(QStringList, keys);
        QFETCH(double, whileTyped);
        QFETCH(double, submitted);
        QFETCH(QString, toast);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        testenv::ScriptedDialogs dialogs;
        QList<QVariant> handed;
        LatticeGridCallbacks cb;
        cb.onCellSubmitted = [&](const LatticeGridOnCellSubmittedEvent &e) { handed << e.value; };
        auto m = makeGrid(cb);
        if (column == QLatin1String("double"))
            col(*m, "n")->type = LatticeColumnType::doubleType({.decimalPoint = 2, .negative = true});
        const LatticeRowPtr row = m->refRows()[1];
        row->setCell(QStringLiteral("n"), 7);
        setCurrent(*m, "n", 1);
        m->setEditing(true);
        {
            Editor editor(*m);
            for (const QString &k : std::as_const(keys))
                editor.setText(k);
            QCOMPARE(row->value("n").toDouble(), whileTyped);
            setCurrent(*m, "a", 1); // Enter, Tab or a click ends the edit
        }
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first().toDouble(), submitted);
        QCOMPARE(row->value("n").toDouble(), submitted);
        QCOMPARE(dialogs.toasts.join('|'), toast);
    }

    // Paste at the current cell `cur` ("field,row"), over a selection up to `sel` when given;
    // `want` shows rows 1 and 2 of the columns `fields`.
    void paste_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cur");
        QTest::addColumn<QString>("sel");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("want");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("one cell") << "x" << "a,1" << "" << abc << "x,b1,c1|a2,b2,c2";
        QTest::newRow("block") << "x\ty\nz\tw" << "a,1" << "" << abc << "x,y,c1|z,w,c2";
        // A one-line text of two fields over a selection three columns wide repeats sideways.
        QTest::newRow("repeat sideways and down") << "1\t2" << "a,1" << "2,2" << abc << "1,2,1|1,2,1";
        QTest::newRow("last row takes the first line") << "x\ny" << "a,3" << "" << abc << "a1,b1,c1|a2,b2,c2";
        // The empty last line of a text that ends with a line break leaves its cells alone.
        QTest::newRow("trailing newline, several columns") << "x\ty\n" << "a,1" << "" << abc << "x,y,c1|a2,b2,c2";
        QTest::newRow("more fields than columns") << "1\t2\t3\t4" << "c,1" << "" << QStringList{"c", "n", "t"}
                                                  << "1,2,09:00|c2,2,09:00";
        // A field that is no number leaves the number cell as it was; an empty one is 0.
        QTest::newRow("letters into int, bad time") << "z\t12:75" << "n,1" << "" << QStringList{"n", "t"} << "1,09:00|2,09:00";
        QTest::newRow("header line over int") << "N\n7" << "n,1" << "" << QStringList{"n"} << "1|7";
        QTest::newRow("empty into int") << "\n5" << "n,1" << "" << QStringList{"n"} << "0|5";
        // More decimals than the editor takes leave the cell as it was.
        QTest::newRow("decimals into int") << "1.5" << "n,1" << "" << QStringList{"n"} << "1|2";
    }
    void paste() {
        QFETCH(QString, text);
        QFETCH(QString, cur);
        QFETCH(QString, sel);
        QFETCH(QStringList, fields);
        QFETCH(QString, want);
        auto m = makeGrid();
        setCurrent(*m, cur.section(',', 0, 0), cur.section(',', 1).toInt());
        if (!sel.isEmpty())
            m->setCurrentSelectingPosition(LatticeGridCellPosition{sel.section(',', 0, 0).toInt(), sel.section(',', 1).toInt()});
        QSignalSpy changed(m.get(), &LatticeGridStateManager::changed);
        m->pasteCellValue(LatticeClipboardTransformation::stringToList(text));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(grid(*m, fields).section('|', 1, 2), want);
        if (cur == "a,3")
            QCOMPARE(m->refRows()[3]->value("a"), QVariant("x"));
    }

    // With pasted cells reported as submitted: a 2×2 block gives one submission per cell in
    // reading order, each with the value written, after its own cell was written and before
    // the next one is; nothing is reported as changed. A read-only cell and a grid in select
    // mode report nothing.
    void pasteReportsEachCell_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("want");
        QTest::newRow("all four") << "plain"
                                  << QStringList{"a0=p [p,b0,a1,b1]", "b0=q [p,q,a1,b1]", "a1=r [p,q,r,b1]",
                                                 "b1=s [p,q,r,s]"};
        QTest::newRow("one read-only") << "readOnly"
                                       << QStringList{"a0=p [p,b0,a1,b1]", "b0=q [p,q,a1,b1]", "a1=r [p,q,r,b1]"};
        QTest::newRow("select mode") << "select" << QStringList{};
    }
    void pasteReportsEachCell() {
        QFETCH(QString, kind);
        QFETCH(QStringList, want);
        std::vector<LatticeColumnPtr> columns{LatticeColumn::create("a", "A", LatticeColumnType::text()),
                                              LatticeColumn::create("b", "B", LatticeColumnType::text())};
        if (kind == QLatin1String("readOnly"))
            columns[1]->checkReadOnly = [](const LatticeRow &r, const LatticeCell &) { return r.value("b") == "b1"; };
        std::vector<LatticeRowPtr> list;
        for (int r = 0; r < 2; ++r)
            list.push_back(LatticeRow::create({{"a", QString("a%1").arg(r)}, {"b", QString("b%1").arg(r)}}));
        const std::vector<LatticeRowPtr> rows = list;
        QStringList seen;
        int changes = 0;
        LatticeGridSetup setup;
        setup.columns = std::move(columns);
        setup.rows = std::move(list);
        setup.configuration.pasteSubmitsCells = true;
        if (kind == QLatin1String("select"))
            setup.mode = LatticeGridMode::select;
        setup.callbacks.onChanged = [&](const LatticeGridOnChangedEvent &) { ++changes; };
        setup.callbacks.onCellSubmitted = [&](const LatticeGridOnCellSubmittedEvent &e) {
            const int idx = e.row == rows[0] ? 0 : 1;
            QStringList now;
            for (const auto &r : rows)
                now << r->value("a").toString() << r->value("b").toString();
            seen << QStringLiteral("%1%2=%3 [%4]").arg(e.column->field).arg(idx).arg(e.value.toString(), now.join(','));
        };
        LatticeGridStateManager m(std::move(setup));
        setCurrent(m, "a", 0);
        m.pasteCellValue(LatticeClipboardTransformation::stringToList(QStringLiteral("p\tq\nr\ts")));
        QCOMPARE(seen, want);
        QCOMPARE(changes, 0);
    }

    void pasteIntoSelectedRowsSkipsReadOnly() {
        auto m = makeGrid();
        m->setSelectingMode(LatticeGridSelectingMode::row);
        col(*m, "b")->checkReadOnly = [](const LatticeRow &r, const LatticeCell &) { return r.value("c") == "c2"; };
        setCurrent(*m, "a", 0);
        m->setCurrentSelectingRows({m->refRows()[2], m->refRows()[0]});
        m->pasteCellValue({{"p", "q", "r"}});
        QCOMPARE(grid(*m), QString("p,q,r,0|a1,b1,c1,1|p,b2,r,2|a3,b3,c3,3"));
    }

    // A block copied with its header line over the price column of a comma-decimal firm: the
    // header and a signed figure change nothing (no onChanged, the row not marked); "0,8" is 0.8.
    void pasteNumbersByTheFirmStyle() {
        firmFormat().currencyStyle = 3;
        Currency::init();
        LatticeColumnType::DoubleOptions money;
        money.decimalPoint = 2;
        std::vector<LatticeColumnPtr> columns{LatticeColumn::create("p", "P", LatticeColumnType::doubleType(money))};
        std::vector<LatticeRowPtr> list;
        for (int r = 0; r < 4; ++r)
            list.push_back(LatticeRow::create({{"p", 5.0}}));
        QList<LatticeGridOnChangedEvent> events;
        LatticeGridSetup setup;
        setup.columns = std::move(columns);
        setup.rows = std::move(list);
        setup.callbacks.onChanged = [&](const LatticeGridOnChangedEvent &e) { events << e; };
        LatticeGridStateManager m(std::move(setup));
        setCurrent(m, "p", 0);
        m.pasteCellValue(LatticeClipboardTransformation::stringToList(QString::fromUtf8("单价\n0,8\n-1\n1.234,5")));
        QCOMPARE(m.refRows()[0]->value("p"), QVariant(5.0));
        QVERIFY(m.refRows()[0]->state == LatticeRowState::none);
        QCOMPARE(m.refRows()[1]->value("p"), QVariant(0.8));
        QCOMPARE(m.refRows()[2]->value("p"), QVariant(5.0)); // the column takes no sign
        QVERIFY(m.refRows()[2]->state == LatticeRowState::none);
        QCOMPARE(m.refRows()[3]->value("p"), QVariant(1234.5));
        QCOMPARE(events.size(), 2);
        // The editor opens with the value as it is edited: no group marks, the firm's mark.
        QCOMPARE(col(m, "p")->formattedValueForDisplayInEditing(m.refRows()[3]->cell("p")), QStringLiteral("1234,5"));
        QCOMPARE(col(m, "p")->formattedValueForDisplay(m.refRows()[3]->cell("p")), QStringLiteral("1.234,5"));
    }

    void copyText() {
        auto m = makeGrid(); // a, b, c, n, t
        auto b = col(*m, "b");
        b->formatter = [](const LatticeCell &c) { return QVariant("<" + c.value().toString() + ">"); };
        auto n = col(*m, "n");
        n->formatter = [](const LatticeCell &) { return QVariant("***"); }; // a cost the user may not see
        m->refRows()[1]->cell("c")->setValue(QVariant()); // an empty cell
        QCOMPARE(m->currentSelectingText(), QString());
        setCurrent(*m, "b", 0);
        QCOMPARE(m->currentSelectingText(), QString("<b0>"));
        // A range copies stored values, but never what a mask hides; empty cells copy empty.
        m->setCurrentSelectingPosition(LatticeGridCellPosition{3, 1});
        QCOMPARE(m->currentSelectingText(), QString("b0\tc0\t***\nb1\t\t***"));
        // Selected rows use the formatters, in selection order.
        m->setSelectingMode(LatticeGridSelectingMode::row);
        m->setCurrentSelectingRows({m->refRows()[1], m->refRows()[0]});
        QCOMPARE(m->currentSelectingText(), QString("a1\t<b1>\t\t***\t09:00\na0\t<b0>\tc0\t***\t09:00"));
    }

    void selectAll() {
        auto m = makeGrid();
        m->setAllCurrentSelecting(); // cell mode: from the first cell to the last
        QCOMPARE(m->currentCellPosition(), std::optional<LatticeGridCellPosition>(LatticeGridCellPosition{0, 0}));
        QCOMPARE(m->currentSelectingPosition(), std::optional<LatticeGridCellPosition>(LatticeGridCellPosition{4, 3}));
        QVERIFY(m->isSelectedCell(*col(*m, "t"), 3));
        // Row mode keeps the current cell and selects every row.
        m->setSelectingMode(LatticeGridSelectingMode::row);
        setCurrent(*m, "c", 2);
        m->setAllCurrentSelecting();
        QCOMPARE(m->currentCellPosition()->rowIdx, 2);
        QCOMPARE(m->currentSelectingRows().size(), size_t(4));
        QVERIFY(m->isSelectedRow(m->refRows()[3]->key()));
        QVERIFY(!m->isSelectedCell(*col(*m, "c"), 2)); // rows paint their own selection
    }

    // Current cell at (2, 5), corner at (6, 3); nine columns, seven rows.
    void selectedCells_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("want"); // per row 3..5: the selected columns
        QTest::newRow("cell") << int(LatticeGridSelectingMode::cell) << QStringList{"23456", "23456", "23456"};
        QTest::newRow("horizontal") << int(LatticeGridSelectingMode::horizontal) << QStringList{"678", "012345678", "012"};
        QTest::newRow("none") << int(LatticeGridSelectingMode::none) << QStringList{"", "", ""};
    }
    void selectedCells() {
        QFETCH(int, mode);
        QFETCH(QStringList, want);
        std::vector<LatticeColumnPtr> cols;
        for (int i = 0; i < 9; ++i)
            cols.push_back(LatticeColumn::create(QString::number(i), "", LatticeColumnType::text()));
        std::vector<LatticeRowPtr> rows;
        for (int r = 0; r < 7; ++r)
            rows.push_back(std::make_shared<LatticeRow>());
        LatticeGridSetup setup;
        setup.columns = cols;
        setup.rows = rows;
        LatticeGridStateManager m(std::move(setup));
        m.setCurrentCell(m.refRows()[5]->cell("2"), 5);
        m.setSelectingMode(LatticeGridSelectingMode(mode));
        m.setCurrentSelectingPosition(LatticeGridCellPosition{6, 3});
        for (int r = 3; r <= 5; ++r) {
            QString got;
            for (const auto &c : cols)
                got += m.isSelectedCell(*c, r) ? c->field : QString();
            QCOMPARE(got, want[r - 3]);
        }
        QVERIFY(!m.isSelectedCell(*cols[4], 2));
    }

    void toggleSelectingRow() {
        auto m = makeGrid();
        QSignalSpy changed(m.get(), &LatticeGridStateManager::changed);
        m->toggleSelectingRow(1); // cell mode: nothing
        QCOMPARE(changed.count(), 0);
        m->setSelectingMode(LatticeGridSelectingMode::row, false);
        m->toggleSelectingRow(1);
        m->toggleSelectingRow(3);
        QCOMPARE(m->currentSelectingRows().size(), size_t(2));
        m->toggleSelectingRow(1);
        QCOMPARE(m->currentSelectingRows().size(), size_t(1));
        QCOMPARE(m->currentSelectingRows()[0]->value("a"), QVariant("a3"));
        m->toggleSelectingRow(9); // outside the view
        QCOMPARE(changed.count(), 3);
        // A selecting click needs Shift or Ctrl and a current cell.
        QVERIFY(!m->isSelectingInteraction());
        setCurrent(*m, "a", 0);
        m->keyPressed().ctrl = true;
        QVERIFY(m->isSelectingInteraction());
    }
};

QTEST_GUILESS_MAIN(TstLatticeGridEditing)

#include "tst_lattice_grid_editing.moc"

} // namespace tst_lattice_grid_editing
