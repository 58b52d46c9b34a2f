// labels: gui
// The cell editor on screen: typing writes the cell at once, Escape restores, the keys that
// move between cells reach the grid, the others stay with the text.
#include "scripted_dialogs.h"
#include "widget_test_main.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_key_manager.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/ui/lattice_text_cell.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

namespace tst_lattice_text_cell {

class TstLatticeTextCell : public QObject {
    Q_OBJECT
    std::unique_ptr<LatticeGridStateManager> m;
    std::unique_ptr<LatticeGridKeyManager> keys;
    QList<LatticeGridOnChangedEvent> changes;

    void makeGrid() {
        changes.clear();
        LatticeGridSetup setup;
        setup.columns = {LatticeColumn::create("name", "Name", LatticeColumnType::text()),
                         LatticeColumn::create("qty", "Qty", LatticeColumnType::intType()),
                         LatticeColumn::create("price", "Price", LatticeColumnType::doubleType({.decimalPoint = 2})),
                         LatticeColumn::create("cost", "Cost", LatticeColumnType::doubleType({.decimalPoint = 2}),
                                               {.hideCost = true})};
        setup.rows = {LatticeRow::create({{"name", "shirt"}, {"qty", 3}, {"price", 9.5}, {"cost", 30.25}}),
                      LatticeRow::create({{"name", "hat"}, {"qty", 1}, {"price", 2.0}, {"cost", 4.5}})};
        setup.callbacks.onChanged = [this](const LatticeGridOnChangedEvent &e) { changes << e; };
        m = std::make_unique<LatticeGridStateManager>(std::move(setup));
        keys = std::make_unique<LatticeGridKeyManager>(*m);
        keys->setClock([t = 0.0]() mutable { return t += 5; }); // keys 5 ms apart
        keys->init();
        m->setKeyManager(keys.get());
    }
    // An editor over the current cell of that field in row 0, editing on.
    std::unique_ptr<LatticeTextCell> open(const QString &field) {
        m->setCurrentCell(m->refRows()[0]->cell(field), 0);
        m->setEditing(true);
        auto col = m->currentColumn();
        auto editor = std::make_unique<LatticeTextCell>(*m, m->currentCell(), col.get(), m->refRows()[0]);
        editor->show();
        editor->setFocus();
        return editor;
    }

private Q_SLOTS:
    void init() {
        Currency::init();
        makeGrid();
    }
    void cleanup() {
        keys.reset();
        m.reset();
        firmFormat() = FirmFormat{};
        Currency::reset();
    }

    // A grouped figure opens without its group marks, so Backspace takes a digit and the cell
    // keeps the rest; in a comma-decimal firm too.
    void backspaceOverAGroupedFigure_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("left");
        QTest::newRow("thousands") << 1 << "12345.67" << "12345.6";
        QTest::newRow("comma decimal") << 3 << "12345,67" << "12345,6";
    }
    void backspaceOverAGroupedFigure() {
        QFETCH(int, style);
        QFETCH(QString, opened);
        QFETCH(QString, left);
        firmFormat().currencyStyle = style;
        Currency::init();
        m->refRows()[0]->cell("price")->setValue(12345.67);
        auto e = open("price");
        QCOMPARE(e->text(), opened);
        e->deselect();
        e->end(false);
        QTest::keyClick(e.get(), Qt::Key_Backspace);
        QCOMPARE(e->text(), left);
        QCOMPARE(m->refRows()[0]->value("price"), QVariant(12345.6));
    }

    // A "." typed by habit in a comma-decimal firm is the decimal mark: it was dropped and the
    // digits after it kept, so 2.5 was written as 25. The editor reads keys as the plain number
    // fields do.
    void pointTypedByHabit_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        // Where "." groups the thousands a "." is the decimal mark until it proves to be a group
        // mark: the firm's "1.234,5", or a group the two places cannot hold.
        QTest::newRow("style 3, grouped as the firm writes") << 3 << "1.234,5" << "1.234,5" << 1234.5;
        QTest::newRow("style 3, millions") << 3 << "1.234.567,5" << "1.234.567,5" << 1234567.5;
        QTest::newRow("style 3, a thousand") << 3 << "1.234" << "1.234" << 1234.0;
        QTest::newRow("style 3, point by habit") << 3 << "12.5" << "12,5" << 12.5;
        QTest::newRow("style 3, below one") << 3 << "0.8" << "0,8" << 0.8;
        // A key past what the cell holds is refused with the rest of its keys: the cell keeps its 9,5.
        QTest::newRow("style 3, comma and a third place") << 3 << "12,345" << "9,5" << 9.5;
        QTest::newRow("style 3, no group after a lone 0") << 3 << "0.123" << "9,5" << 9.5;
        QTest::newRow("style 4, grouped by habit") << 4 << "1.234,5" << "1234,5" << 1234.5;
        QTest::newRow("style 4") << 4 << "12.75" << "12,75" << 12.75;
        QTest::newRow("style 4, a second mark") << 4 << "1,2.5" << "9,5" << 9.5;
        QTest::newRow("style 0") << 0 << "2.5" << "2.5" << 2.5;
    }
    void pointTypedByHabit() {
        QFETCH(int, style);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(double, value);
        firmFormat().currencyStyle = style;
        Currency::init();
        auto e = open("price");
        e->selectAll();
        QTest::keyClicks(e.get(), keys);
        QCOMPARE(e->text(), shown);
        QCOMPARE(m->refRows()[0]->value("price"), QVariant(value));
    }

    // Ctrl+V in the editor takes a figure whole as the firm's notation reads it, or leaves the
    // editor as it was: never the part before the first mark it does not keep.
    void pasteIsTakenWhole_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        QTest::newRow("style 4, spaced") << 4 << "1 234,5" << "1234,5" << 1234.5;
        QTest::newRow("style 3, grouped") << 3 << " 1.234,56 " << "1234,56" << 1234.56;
        QTest::newRow("style 1, grouped") << 1 << "1,234.5" << "1234.5" << 1234.5;
        QTest::newRow("style 3, too many places") << 3 << "1.234,567" << "9,5" << 9.5;
        QTest::newRow("style 0, letters") << 0 << "12a" << "9.5" << 9.5;
    }
    void pasteIsTakenWhole() {
        QFETCH(int, style);
        QFETCH(QString, clipboard);
        QFETCH(QString, shown);
        QFETCH(double, value);
        firmFormat().currencyStyle = style;
        Currency::init();
        auto e = open("price");
        e->selectAll();
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClick(e.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), shown);
        QCOMPARE(m->refRows()[0]->value("price").toDouble(), value);
    }

    // A lone "-" stands in the editor while a negative is typed and leaves the cell as it was;
    // leaving the cell on it is refused: the editor shows the figure again and the refusal is shown.
    void loneMinusIsRefused() {
        testenv::ScriptedDialogs dialogs;
        auto e = open("qty");
        e->selectAll();
        QTest::keyClicks(e.get(), "-");
        QCOMPARE(e->text(), QString("-"));
        QCOMPARE(m->refRows()[0]->value("qty").toInt(), 3);
        QTest::keyClick(e.get(), Qt::Key_Down);
        QCOMPARE(m->currentCellPosition()->rowIdx, 1); // the edit ended
        QCOMPARE(e->text(), QString("3"));
        QCOMPARE(m->refRows()[0]->value("qty").toInt(), 3);
        QCOMPARE(dialogs.toasts, QStringList{QStringLiteral("请输入正确的数值")});
    }

    void typingWritesTheCell() {
        auto e = open("qty");
        QCOMPARE(e->text(), QString("3"));
        QCOMPARE(m->textEditingController(), e.get());
        e->selectAll();
        QTest::keyClicks(e.get(), "12");
        QCOMPARE(e->text(), QString("12"));
        QCOMPARE(m->refRows()[0]->value("qty"), QVariant(qint64(12)));
        QCOMPARE(changes.size(), 2); // "1", then "12"
        QVERIFY(changes.last().offset.has_value());
        QCOMPARE(m->refRows()[0]->state, LatticeRowState::updated);
        // Escape puts the first value back and ends editing.
        QTest::keyClick(e.get(), Qt::Key_Escape);
        QCOMPARE(e->text(), QString("3"));
        QCOMPARE(m->refRows()[0]->value("qty"), QVariant(qint64(3)));
        QVERIFY(!m->isEditing());
        e.reset();
        QVERIFY(!m->textEditingController());
    }

    // A key a number cell cannot take (a letter, a decimal past its places, a minus it does not
    // hold) is refused with a word, and so is the rest of its burst: the text before the burst
    // comes back and its Enter goes nowhere. After a pause the cell takes keys again.
    void refusedKeyTakesNothingOfItsBurst_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("letter after digits") << "qty" << "12a5" << "3" << QVariant(qint64(3));
        QTest::newRow("code into a quantity") << "qty" << "G2004" << "3" << QVariant(qint64(3));
        QTest::newRow("decimal past the places") << "price" << "7.125" << "9.5" << QVariant(9.5);
        QTest::newRow("minus not held") << "price" << "-3" << "9.5" << QVariant(9.5);
        QTest::newRow("a figure it holds") << "price" << "7.12" << "7.12" << QVariant(7.12);
    }
    void refusedKeyTakesNothingOfItsBurst() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QVariant, value);
        testenv::ScriptedDialogs dialogs;
        auto e = open(field);
        e->selectAll();
        QTest::keyClicks(e.get(), typed);
        QTest::keyClick(e.get(), Qt::Key_Return);
        QCOMPARE(e->text(), shown);
        QCOMPARE(m->refRows()[0]->value(field), value);
        const bool refused = shown != typed;
        QCOMPARE(dialogs.toasts.value(0), refused ? QStringLiteral("请输入正确的数值") : QString());
        if (!refused)
            return;
        QVERIFY(m->isEditing()); // the burst's Enter went with it
        QTest::qWait(400); // a pause, so the figure is no part of the burst
        e->selectAll();
        QTest::keyClicks(e.get(), "4");
        QCOMPARE(e->text(), QString("4"));
        QCOMPARE(m->refRows()[0]->value(field).toDouble(), 4.0);
    }

    // The key that starts editing on a number cell is refused the same way.
    void firstKeyOfAnEditIsRefused() {
        testenv::ScriptedDialogs dialogs;
        auto e = open("qty");
        e->setText(QStringLiteral("G"));
        QTest::keyClicks(e.get(), "2004");
        QCOMPARE(e->text(), QString("3"));
        QCOMPARE(m->refRows()[0]->value("qty"), QVariant(qint64(3)));
        QCOMPARE(dialogs.toasts, QStringList{QStringLiteral("请输入正确的数值")});
    }

    // Escape in the editor of a cost the user may not see puts the mask back, not the figure.
    void escapeOnAMaskedCostShowsNoFigure() {
        auto e = open("cost");
        QCOMPARE(e->text(), QString("***"));
        QStringList shown;
        connect(e.get(), &QLineEdit::textChanged, this, [&shown](const QString &t) { shown << t; });
        e->selectAll();
        QTest::keyClicks(e.get(), "5");
        QTest::keyClick(e.get(), Qt::Key_Escape);
        QCOMPARE(e->text(), QString("***"));
        QVERIFY2(!shown.join(u'|').contains(QStringLiteral("30")), qPrintable(shown.join(u'|')));
        QCOMPARE(m->refRows()[0]->value("cost"), QVariant(30.25));
    }

    void arrowsAtTheEdgesReachTheGrid() {
        auto e = open("name");
        e->setCursorPosition(2);
        QTest::keyClick(e.get(), Qt::Key_Left);
        QCOMPARE(e->cursorPosition(), 1); // inside the text: the caret moves
        e->setCursorPosition(0);
        QTest::keyClick(e.get(), Qt::Key_Left); // reaches the grid, which keeps text columns
        QCOMPARE(m->currentColumn()->field, QString("name"));
        QTest::keyClick(e.get(), Qt::Key_Down); // moves on: editing ends
        QCOMPARE(m->currentCellPosition()->rowIdx, 1);
        QVERIFY(!m->isEditing());
    }
};

ERP_WIDGET_TEST_MAIN(TstLatticeTextCell)

#include "tst_lattice_text_cell.moc"

} // namespace tst_lattice_text_cell
