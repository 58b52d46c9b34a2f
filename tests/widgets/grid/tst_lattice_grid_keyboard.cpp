// The grid's keyboard as value events: each key in each state gives the current cell, the
// editing flag and what was reported. No window.
#include "util/currency.h"
#include "widgets/grid/lattice_grid/helper/filter_popup_state.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_key_manager.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QtTest>

namespace tst_lattice_grid_keyboard {

namespace {

class FakeEditor : public LatticeTextEditingController {
public:
    QString value;
    QString text() const override { return value; }
    void setText(const QString &t) override { value = t; }
};

// Columns: a (text), b (read-only), c (editing mode off), d (int), e (select, the last);
// three rows.
struct Fixture {
    std::unique_ptr<LatticeGridStateManager> m;
    std::unique_ptr<LatticeGridKeyManager> keys;
    QStringList cannotMove; // "direction@col,row"
    QStringList submitted;
    double now = 0;
    QString clipboard;

    explicit Fixture(LatticeGridEnterKeyAction enter = LatticeGridEnterKeyAction::editingAndMoveRight,
                     LatticeGridCallbacks cb = {}) {
        auto b = LatticeColumn::create("b", "B", LatticeColumnType::text());
        b->readOnly = true;
        auto c = LatticeColumn::create("c", "C", LatticeColumnType::text());
        c->enableEditingMode = false;
        auto e = LatticeColumn::create("e", "E", LatticeColumnType::select());
        LatticeGridSetup setup;
        setup.columns = {LatticeColumn::create("a", "A", LatticeColumnType::text()), b, c,
                         LatticeColumn::create("d", "D", LatticeColumnType::intType()), e};
        for (int r = 0; r < 3; ++r)
            setup.rows.push_back(LatticeRow::create({{"a", QString("a%1").arg(r)}, {"b", "b"}, {"c", "c"}, {"d", r}, {"e", "e"}}));
        setup.configuration.enterKeyAction = enter;
        if (!cb.onCellSubmitted)
            cb.onCellSubmitted = [this](const LatticeGridOnCellSubmittedEvent &ev) { submitted << ev.column->field; };
        setup.callbacks = std::move(cb);
        m = std::make_unique<LatticeGridStateManager>(std::move(setup));
        m->setLayout(800, 400);
        keys = std::make_unique<LatticeGridKeyManager>(*m);
        keys->setClock([this] { return now += 5; }); // keys 5 ms apart
        keys->setClipboard({[this](const QString &t) { clipboard = t; }, [this]() -> std::optional<QString> {
                                if (clipboard.isNull())
                                    return std::nullopt;
                                return clipboard;
                            }});
        keys->init();
        m->setKeyManager(keys.get());
        m->eventManager().listener([this](const LatticeGridEventPtr &ev) {
            if (auto *c = dynamic_cast<LatticeGridCannotMoveCurrentCellEvent *>(ev.get())) {
                static const char *names[] = {"left", "right", "up", "down"};
                cannotMove << QString("%1@%2,%3").arg(names[int(c->direction)]).arg(c->cellPosition.columnIdx.value_or(-1)).arg(c->cellPosition.rowIdx);
            }
        });
    }
    void at(const QString &field, int row) { m->setCurrentCell(m->refRows()[row]->cell(field), row); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {}) {
        keys->addEvent(LatticeKeyManagerEvent::press(k, mods, text));
    }
    // "field row" of the current cell, "+" while editing.
    QString state() const {
        const auto col = m->currentColumn();
        if (!col)
            return "none";
        return QString("%1%2%3").arg(col->field).arg(m->currentCellPosition()->rowIdx).arg(m->isEditing() ? "+" : "");
    }
};

} // namespace

class TstLatticeGridKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Currency::init(); }
    void cleanup() { Currency::reset(); }

    void keyTable_data() {
        QTest::addColumn<QString>("start"); // "a0", "+" for editing
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("want");
        QTest::addColumn<QString>("refused"); // the cannot-move event, if any
        const int N = Qt::NoModifier, S = Qt::ShiftModifier, C = Qt::ControlModifier;
        QTest::newRow("right skips read-only and non-editable") << "a0" << int(Qt::Key_Right) << N << "d0" << "";
        QTest::newRow("left back") << "d0" << int(Qt::Key_Left) << N << "a0" << "";
        QTest::newRow("right at the last column") << "e0" << int(Qt::Key_Right) << N << "e0" << "right@4,0";
        QTest::newRow("right editing text stays") << "a0+" << int(Qt::Key_Right) << N << "a0+" << "";
        QTest::newRow("left editing select moves") << "e0+" << int(Qt::Key_Left) << N << "d0" << "";
        QTest::newRow("down") << "a0" << int(Qt::Key_Down) << N << "a1" << "";
        QTest::newRow("down editing ends editing") << "a0+" << int(Qt::Key_Down) << N << "a1" << "";
        QTest::newRow("down at the last row") << "a2" << int(Qt::Key_Down) << N << "a2" << "down@0,2";
        QTest::newRow("up at the first row") << "d0" << int(Qt::Key_Up) << N << "d0" << "up@3,0";
        QTest::newRow("tab") << "a0" << int(Qt::Key_Tab) << N << "d0" << "";
        QTest::newRow("tab keeps editing") << "a0+" << int(Qt::Key_Tab) << N << "d0+" << "";
        QTest::newRow("shift tab") << "d1" << int(Qt::Key_Backtab) << S << "a1" << "";
        QTest::newRow("tab at the last column, no wrap") << "e1" << int(Qt::Key_Tab) << N << "e1" << "right@4,1";
        QTest::newRow("enter starts editing") << "a0" << int(Qt::Key_Return) << N << "a0+" << "";
        QTest::newRow("keypad enter") << "d0" << int(Qt::Key_Enter) << N << "d0+" << "";
        QTest::newRow("enter editing moves right") << "a0+" << int(Qt::Key_Return) << N << "d0+" << "";
        QTest::newRow("enter at the row end goes to the next row") << "e0+" << int(Qt::Key_Return) << N << "a1+" << "";
        QTest::newRow("enter at the last cell") << "e2+" << int(Qt::Key_Return) << N << "e2+" << "right@4,2";
        QTest::newRow("enter on a non-editable column moves") << "c0" << int(Qt::Key_Return) << N << "d0" << "";
        QTest::newRow("escape ends editing") << "a0+" << int(Qt::Key_Escape) << N << "a0" << "";
        QTest::newRow("f2 starts editing") << "a1" << int(Qt::Key_F2) << N << "a1+" << "";
        QTest::newRow("f2 without editing mode") << "c1" << int(Qt::Key_F2) << N << "c1" << "";
        QTest::newRow("home to the first column") << "d1" << int(Qt::Key_Home) << N << "a1" << "";
        QTest::newRow("end to the last column") << "a1" << int(Qt::Key_End) << N << "e1" << "";
        QTest::newRow("home while editing") << "d1+" << int(Qt::Key_Home) << N << "d1+" << "";
        QTest::newRow("ctrl end to the last row") << "d0" << int(Qt::Key_End) << C << "d2" << "";
        QTest::newRow("ctrl home to the first row") << "d2" << int(Qt::Key_Home) << C << "d0" << "";
        QTest::newRow("page down clamps") << "a0" << int(Qt::Key_PageDown) << N << "a2" << "";
        QTest::newRow("page up editing ends") << "a2+" << int(Qt::Key_PageUp) << N << "a0" << "";
        QTest::newRow("character starts editing") << "a1" << int(Qt::Key_X) << N << "a1+" << "";
        QTest::newRow("character on a non-editable column") << "c1" << int(Qt::Key_X) << N << "c1" << "";
        QTest::newRow("character while editing") << "a1+" << int(Qt::Key_X) << N << "a1+" << "";
    }
    void keyTable() {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, want);
        QFETCH(QString, refused);
        Fixture f;
        f.at(start.left(1), start.mid(1, 1).toInt());
        if (start.endsWith('+'))
            f.m->setEditing(true);
        f.key(key, Qt::KeyboardModifiers(mods));
        QCOMPARE(f.state(), want);
        QCOMPARE(f.cannotMove.join(" "), refused);
    }

    void enterMovesDownWithThatAction() {
        Fixture f(LatticeGridEnterKeyAction::editingAndMoveDown);
        f.at("a", 0);
        f.m->setEditing(true);
        f.key(Qt::Key_Return);
        QCOMPARE(f.state(), QString("a1+"));
        f.key(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(f.state(), QString("a0+"));
        QCOMPARE(f.submitted, (QStringList{"a", "a"})); // each left cell was reported
        Fixture t(LatticeGridEnterKeyAction::toggleEditing);
        t.at("c", 0);
        t.key(Qt::Key_Return);
        QCOMPARE(t.state(), QString("c0")); // no editing mode: the toggle stays off
        t.at("a", 0);
        t.key(Qt::Key_Return);
        t.key(Qt::Key_Return);
        QCOMPARE(t.state(), QString("a0"));
    }

    void typedCharacterBecomesEditorText() {
        Fixture f;
        FakeEditor editor;
        editor.value = "old";
        f.m->setTextEditingController(&editor);
        f.at("a", 0);
        f.key(Qt::Key_Q, Qt::NoModifier, "q");
        QCOMPARE(f.state(), QString("a0+"));
        QTRY_COMPARE(editor.value, QString("q"));
        // Ctrl+X counts as a character: editing starts, the control character is not typed.
        f.m->setEditing(false);
        f.key(Qt::Key_X, Qt::ControlModifier, QString(QChar(0x18)));
        QVERIFY(f.m->isEditing());
        QCoreApplication::processEvents();
        QCOMPARE(editor.value, QString("q"));
    }

    void noCurrentCellAndKeyCallback() {
        int asked = 0;
        bool answer = false;
        LatticeGridCallbacks cb;
        cb.onKeyPressed = [&](const LatticeKeyManagerEvent &) -> QCoro::Task<bool> {
            ++asked;
            co_return answer;
        };
        Fixture f(LatticeGridEnterKeyAction::editingAndMoveRight, cb);
        f.key(Qt::Key_Down); // no current cell: ignored before the form is asked
        QCOMPARE(asked, 0);
        f.at("a", 0);
        f.key(Qt::Key_Down);
        QCOMPARE(asked, 1);
        QCOMPARE(f.state(), QString("a0")); // the form kept the key
        answer = true;
        f.key(Qt::Key_Down);
        QCOMPARE(f.state(), QString("a1"));
    }

    // A held key's repeats are thinned to one per 1 ms; presses, however close (keys queued
    // while the window was busy come together), all count.
    void throttleDropsRepeatsWithin1ms() {
        Fixture f;
        f.keys->setClock([&] { return f.now; });
        f.at("a", 0);
        const auto repeat = [&f](int k) {
            LatticeKeyManagerEvent e = LatticeKeyManagerEvent::press(k);
            e.kind = LatticeKeyManagerEvent::Kind::repeat;
            f.keys->addEvent(e);
        };
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Down);
        QCOMPARE(f.state(), QString("a2"));
        repeat(Qt::Key_Up);
        f.now += 0.5;
        repeat(Qt::Key_Up); // dropped
        QCOMPARE(f.state(), QString("a1"));
        f.now += 1.0;
        repeat(Qt::Key_Up);
        QCOMPARE(f.state(), QString("a0"));
        f.now += 0.1;
        f.key(Qt::Key_Down); // a press inside the window counts
        QCOMPARE(f.state(), QString("a1"));
        f.key(Qt::Key_F2); // not throttled
        QVERIFY(f.m->isEditing());
    }

    void selectionKeys() {
        Fixture f;
        f.at("a", 0);
        f.key(Qt::Key_Down, Qt::ShiftModifier);
        f.key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(f.m->currentSelectingPosition(), std::optional<LatticeGridCellPosition>(LatticeGridCellPosition{1, 1}));
        QVERIFY(f.m->keyPressed().shift);
        f.key(Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(f.m->currentSelectingPosition()->columnIdx, 4);
        f.key(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(f.m->currentSelectingPosition()->rowIdx, 2);
        // Copy the selection, paste it one row down.
        f.key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(f.clipboard.section('\n', 0, 0), QString("a0\tb\tc\t0\te"));
        f.clipboard = "z";
        f.at("a", 1);
        f.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.m->refRows()[1]->value("a"), QVariant("z"));
        f.key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.m->currentSelectingPosition(), std::optional<LatticeGridCellPosition>(LatticeGridCellPosition{4, 2}));
        // While editing, neither selection keys nor copy do anything.
        f.at("a", 0);
        f.m->setEditing(true);
        f.clipboard.clear();
        f.key(Qt::Key_Down, Qt::ShiftModifier);
        f.key(Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!f.m->currentSelectingPosition());
        QVERIFY(f.clipboard.isEmpty());
    }

    void spaceTogglesCheckMarks() {
        Fixture f;
        f.at("a", 1);
        f.key(Qt::Key_Space); // no check-box column: nothing
        QVERIFY(!f.m->refRows()[1]->checked);
        f.m->refColumns()[0]->enableRowChecked = true;
        f.key(Qt::Key_Space);
        QVERIFY(f.m->refRows()[1]->checked);
        f.m->setSelectingMode(LatticeGridSelectingMode::row);
        f.at("a", 0);
        f.m->setCurrentSelectingRows({f.m->refRows()[0], f.m->refRows()[2]});
        int changes = 0;
        QObject::connect(f.m.get(), &LatticeGridStateManager::changed, f.m.get(), [&] { ++changes; });
        f.key(Qt::Key_Space);
        QVERIFY(f.m->refRows()[0]->checked);
        QVERIFY(f.m->refRows()[1]->checked); // not selected: left alone
        QVERIFY(f.m->refRows()[2]->checked);
        QCOMPARE(changes, 1); // the selected rows checked in one change
    }

    void altPageChangesPage() {
        Fixture f;
        std::vector<LatticeRowPtr> more;
        for (int i = 0; i < 90; ++i)
            more.push_back(LatticeRow::create({{"a", "x"}, {"b", "b"}, {"c", "c"}, {"d", i}, {"e", "e"}}));
        f.m->appendRows(more); // 93 rows: 3 pages
        f.m->setPage(1);
        f.at("a", 0);
        f.key(Qt::Key_PageDown, Qt::AltModifier);
        QCOMPARE(f.m->page(), 2);
        f.at("a", 0);
        f.key(Qt::Key_PageDown, Qt::AltModifier);
        f.at("a", 0);
        f.key(Qt::Key_PageDown, Qt::AltModifier);
        QCOMPARE(f.m->page(), 3); // the last page stays
        f.at("a", 0);
        f.key(Qt::Key_PageUp, Qt::AltModifier);
        QCOMPARE(f.m->page(), 2);
    }

    void f3FocusesFilterFieldElsePopup() {
        Fixture f;
        QObject field;
        QList<QObject *> focused;
        f.m->setFocusRequester([&](QObject *node) {
            focused << node;
            return true;
        });
        f.at("a", 0);
        f.key(Qt::Key_F3); // no filter row shown: nothing
        QVERIFY(focused.isEmpty());
        QVERIFY(!f.m->filterPopup());
        f.m->setShowColumnFilter(true);
        f.m->refColumns()[0]->filterFocusNode = &field;
        f.m->setKeepFocus(true);
        f.key(Qt::Key_F3);
        QCOMPARE(focused.last(), &field);
        QVERIFY(!f.m->keepFocus());
        // A column without a filter field opens the popup with one new filter row for it.
        f.at("d", 0);
        f.key(Qt::Key_F3);
        QVERIFY(f.m->filterPopup());
        QCOMPARE(f.m->filterPopup()->filterRows().size(), size_t(1));
        QCOMPARE(f.m->filterPopup()->filterRows()[0]->value("column"), QVariant("d"));
        QVERIFY(f.m->filterPopup()->focusFirstValue());
    }

    void cannotMoveDownScrollsAndSetCurrentCellByDirection() {
        Fixture f;
        f.at("a", 0);
        f.m->setCurrentCellByDirection(LatticeMoveDirection::right);
        QCOMPARE(f.state(), QString("d0"));
        f.m->setCurrentCellByDirection(LatticeMoveDirection::up);
        QCOMPARE(f.cannotMove, QStringList{"up@3,0"});
    }
};

QTEST_GUILESS_MAIN(TstLatticeGridKeyboard)

#include "tst_lattice_grid_keyboard.moc"

} // namespace tst_lattice_grid_keyboard
