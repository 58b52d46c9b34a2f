// labels: gui integration
// The grid on screen: clicks, double and right clicks on cells, the editor over the current
// cell and keys through it, the wheel, dragging the body, the last of 100,000 rows painted in
// place with the frozen columns standing still, the item model, and picture cells loading
// from the stand-in's image host.
#include "widget_test_main.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "util/server_area.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_key_manager.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid_table_model.h"
#include "widgets/grid/lattice_grid/ui/lattice_text_cell.h"
#include "widgets/grid/lattice_grid/widgets/lattice_grid_scroll_holder.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_fixture.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QLineEdit>
#include <QtTest>

namespace tst_lattice_grid {

namespace {

QByteArray png(QColor c, QSize size = QSize(60, 40)) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

QPoint centre(const QRectF &r) { return r.center().toPoint(); }

// The colour a grid shows at a point.
QColor shown(LatticeGrid &grid, QPointF at) {
    const QImage img = grid.grab().toImage();
    return img.pixelColor((at * grid.devicePixelRatioF()).toPoint());
}

} // namespace

class TstLatticeGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<widgettest::Frame> m_frame;
    QList<LatticeGridOnCellTapEvent> taps;
    QList<LatticeGridOnRowDoubleTapEvent> doubleTaps;
    QList<LatticeGridOnRowSecondaryTapEvent> rightClicks;

    // Columns name, qty (int), note (read-only) and c3..c<n>, text, 100 wide; rows "r<i>".
    std::unique_ptr<LatticeGrid> makeGrid(int rows, LatticeGridParams params = {}, int extraColumns = 3) {
        taps.clear();
        doubleTaps.clear();
        rightClicks.clear();
        auto &setup = params.setup;
        if (setup.columns.empty()) {
            setup.columns = {LatticeColumn::create("name", "Name", LatticeColumnType::text(), {.width = 100}),
                             LatticeColumn::create("qty", "Qty", LatticeColumnType::intType(), {.width = 100}),
                             LatticeColumn::create("note", "Note", LatticeColumnType::text(), {.width = 100, .readOnly = true})};
            for (int i = 3; i < 3 + extraColumns; ++i)
                setup.columns.push_back(LatticeColumn::create(QStringLiteral("c%1").arg(i), QStringLiteral("C%1").arg(i),
                                                              LatticeColumnType::text(), {.width = 100}));
        }
        if (setup.rows.empty()) {
            auto index = LatticeFieldIndex::create();
            setup.rows.reserve(size_t(rows));
            for (int i = 0; i < rows; ++i) {
                auto row = std::make_shared<LatticeRow>(index);
                for (const auto &c : setup.columns)
                    row->setCell(c->field, c->field == "qty" ? QVariant(i) : QVariant(QStringLiteral("r%1").arg(i)));
                setup.rows.push_back(row);
            }
        }
        auto &cb = setup.callbacks;
        if (!cb.onCellTap)
            cb.onCellTap = [this](const LatticeGridOnCellTapEvent &e) { taps << e; };
        if (!cb.onRowDoubleTap)
            cb.onRowDoubleTap = [this](const LatticeGridOnRowDoubleTapEvent &e) { doubleTaps << e; };
        if (!cb.onRowSecondaryTap)
            cb.onRowSecondaryTap = [this](const LatticeGridOnRowSecondaryTapEvent &e) { rightClicks << e; };
        auto grid = std::make_unique<LatticeGrid>(std::move(params), m_frame->app.get());
        grid->setGeometry(20, 20, 640, 400);
        grid->show();
        QTest::qWait(0); // the first frame: loaded, first layout
        return grid;
    }

private Q_SLOTS:
    void initTestCase() { m_frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() { m_frame.reset(); }

    // Reached by Tab with no current cell, the grid still shows that the keyboard is in it:
    // its border turns to the active colour and back when the focus leaves.
    void focusShowsOnTheBorder() {
        auto other = std::make_unique<QLineEdit>(m_frame->app.get());
        other->setGeometry(20, 430, 100, 24);
        other->show();
        auto grid = makeGrid(5);
        const QColor active = grid->stateManager().configuration().style.activatedBorderColor;
        const auto borderPixels = [&] {
            const QImage img = grid->grab().toImage();
            return widgettest::countColor(img.copy(0, img.height() / 4, 3, img.height() / 2), active, 6);
        };
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(borderPixels(), 0);
        grid->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QTRY_VERIFY(borderPixels() > 0);
        other->setFocus();
        QTRY_COMPARE(borderPixels(), 0);
    }

    // The grid keeps Tab for its cells; Ctrl+Tab and Ctrl+Shift+Tab leave it, also from the editor.
    void ctrlTabLeavesTheGrid() {
        auto before = std::make_unique<QLineEdit>(m_frame->app.get());
        before->setGeometry(20, 430, 100, 24);
        before->show();
        auto grid = makeGrid(5);
        auto after = std::make_unique<QLineEdit>(m_frame->app.get());
        after->setGeometry(140, 430, 100, 24);
        after->show();
        auto &s = grid->stateManager();
        s.setCurrentCell(s.refRows()[1]->cell("name"), 1);
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus() || (grid->editor() && grid->editor()->hasFocus()));
        QWidget *inside = QApplication::focusWidget();
        QTest::keyClick(inside, Qt::Key_Tab);
        QTRY_COMPARE(s.currentColumn()->field, QStringLiteral("qty"));
        QVERIFY(grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == grid.get());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(after->hasFocus());
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus() || (grid->editor() && grid->editor()->hasFocus()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(before->hasFocus());
        // From the cell editor while editing.
        const QRectF name = *grid->cellRect(2, *s.refColumns()[0]);
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(name));
        QTRY_VERIFY(grid->editor() && grid->editor()->hasFocus());
        QTest::keyClick(grid->editor(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(after->hasFocus());
    }

    void clickMakesTheCellCurrentAndEditsIt() {
        auto grid = makeGrid(20);
        auto &s = grid->stateManager();
        LatticeRowPtr row2 = s.refRows()[2];
        const QRectF qty = *grid->cellRect(2, *s.refColumns()[1]);
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(qty));
        QCOMPARE(s.currentCell(), row2->cell("qty"));
        QCOMPARE(s.currentCellPosition()->rowIdx, 2);
        QCOMPARE(taps.size(), 1);
        QVERIFY(s.isEditing());
        // One editor, over the cell, holding its value and the focus.
        QTRY_VERIFY(grid->editor());
        QCOMPARE(grid->editor()->text(), QString("2"));
        QVERIFY(qty.contains(QRectF(grid->editor()->mapTo(grid.get(), QPoint(0, 0)), grid->editor()->size())));
        QTRY_VERIFY(grid->editor()->hasFocus());
        QCOMPARE(grid->findChildren<LatticeTextCell *>().size(), 1);
        // Typing goes to the cell; Enter (which the editor leaves to the grid) moves down.
        grid->editor()->selectAll();
        QTest::keyClicks(grid->editor(), "57");
        QCOMPARE(row2->value("qty").toInt(), 57);
        QTest::keyClick(grid->editor(), Qt::Key_Return);
        QTRY_COMPARE(s.currentCellPosition()->rowIdx, 3);
        QTRY_VERIFY(grid->editor() && grid->editor()->text() == "3");

        // A read-only cell becomes current with editing on, but shows no editor.
        const QRectF note = *grid->cellRect(5, *s.refColumns()[2]);
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(note));
        QCOMPARE(s.currentCell(), s.refRows()[5]->cell("note"));
        QVERIFY(s.isEditing());
        QTRY_VERIFY(!grid->editor());
        // Shown as the current cell: its border in the active border colour.
        QCOMPARE(shown(*grid, note.topLeft() + QPointF(10, 0)), s.configuration().style.activatedBorderColor);
    }

    // Two keys typed at scanner speed onto a cell that is not editing are both kept.
    void fastKeysOntoACellAreBothKept() {
        auto grid = makeGrid(5);
        auto &s = grid->stateManager();
        LatticeRowPtr row2 = s.refRows()[2];
        const QRectF qty = *grid->cellRect(2, *s.refColumns()[1]);
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(qty));
        QTRY_VERIFY(grid->editor());
        s.setEditing(false);
        grid->setFocus();
        QTRY_VERIFY(!grid->editor() && grid->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), '1');
        QTest::keyClick(QApplication::focusWidget(), '2');
        QTRY_VERIFY(grid->editor());
        QTRY_COMPARE(grid->editor()->text(), QStringLiteral("12"));
        QCOMPARE(row2->value("qty").toInt(), 12);
    }

    void doubleAndRightClicks() {
        auto grid = makeGrid(20);
        auto &s = grid->stateManager();
        const QRectF name = *grid->cellRect(4, *s.refColumns()[0]);
        // What a mouse sends: press, release, the second press as a double click, release.
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(name));
        QTest::mouseDClick(grid.get(), Qt::LeftButton, {}, centre(name));
        QTest::mouseRelease(grid.get(), Qt::LeftButton, {}, centre(name));
        QCOMPARE(doubleTaps.size(), 1);
        QCOMPARE(doubleTaps[0].row, s.refRows()[4]);
        QCOMPARE(doubleTaps[0].cell, s.refRows()[4]->cell("name"));
        // Two clicks far apart are two single clicks.
        doubleTaps.clear();
        QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // apart from the earlier press
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(name));
        QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // apart from the earlier press
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, centre(name));
        QCOMPARE(doubleTaps.size(), 0);

        // Right click on a cell: its row, its cell, the pointer's screen position.
        const QRectF c3 = *grid->cellRect(6, *s.refColumns()[3]);
        QTest::mouseClick(grid.get(), Qt::RightButton, {}, centre(c3));
        QCOMPARE(rightClicks.size(), 1);
        QCOMPARE(rightClicks[0].row, s.refRows()[6]);
        QCOMPARE(rightClicks[0].cell, s.refRows()[6]->cell("c3"));
        QCOMPARE(rightClicks[0].offset.toPoint(), grid->mapToGlobal(centre(c3)));
        // Below the last row: the grid's menu with the current row.
        auto few = makeGrid(3);
        const QRectF body = *few->blockRowsRect(LatticeGrid::Block::body);
        QTest::mouseClick(few.get(), Qt::LeftButton, {}, centre(*few->cellRect(1, *few->stateManager().refColumns()[0])));
        QTest::mouseClick(few.get(), Qt::RightButton, {}, QPoint(100, int(body.bottom()) - 20));
        QCOMPARE(rightClicks.size(), 1);
        QCOMPARE(rightClicks[0].row, few->stateManager().refRows()[1]);
    }

    void wheelAndDrag() {
        auto grid = makeGrid(200);
        auto &s = grid->stateManager();
        // No current cell: the first cell becomes current, then the wheel moves it down.
        const QPointF at = grid->cellRect(1, *s.refColumns()[0])->center();
        QWheelEvent wheel(at, grid->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid.get(), &wheel);
        QCOMPARE(s.currentCellPosition()->rowIdx, 1);
        QCOMPARE(s.currentCell(), s.refRows()[1]->cell("name"));
        QVERIFY(grid->scrollHolder().verticalOffset() > 0);
        // Dragging the body: the rows follow the pointer; no cell is clicked.
        grid->scrollHolder().vertical.jumpTo(0);
        taps.clear();
        const QPoint from = centre(*grid->cellRect(8, *s.refColumns()[3]));
        QTest::mousePress(grid.get(), Qt::LeftButton, {}, from);
        for (int dy = 10; dy <= 120; dy += 10)
            QTest::mouseMove(grid.get(), from - QPoint(0, dy));
        QTest::mouseRelease(grid.get(), Qt::LeftButton, {}, from - QPoint(0, 120));
        QVERIFY2(grid->scrollHolder().verticalOffset() >= 110, qPrintable(QString::number(grid->scrollHolder().verticalOffset())));
        QCOMPARE(taps.size(), 0);
    }

    void lastOfManyRowsPaintedInPlace() {
        LatticeGridParams p;
        auto &cols = p.setup.columns;
        cols.push_back(LatticeColumn::create("f0", "F0", LatticeColumnType::text(), {.width = 80, .frozen = LatticeColumnFrozen::start}));
        for (int i = 1; i <= 8; ++i)
            cols.push_back(LatticeColumn::create(QStringLiteral("c%1").arg(i), "C", LatticeColumnType::text(), {.width = 120}));
        cols.push_back(LatticeColumn::create("f9", "F9", LatticeColumnType::text(), {.width = 80, .frozen = LatticeColumnFrozen::end}));
        const int n = 100000;
        const QColor last(0xE0, 0x30, 0x30), before(0x30, 0x60, 0xE0);
        p.setup.callbacks.rowColorCallback = [&](const LatticeRowColorContext &c) {
            return c.rowIdx == n - 1 ? last : c.rowIdx == n - 2 ? before : QColor(Qt::white);
        };
        auto grid = makeGrid(n, std::move(p));
        auto &s = grid->stateManager();
        QVERIFY(s.showFrozenColumn());
        QCOMPARE(grid->blockColumns(LatticeGrid::Block::leftFrozen).size(), size_t(1));
        const QRectF body = *grid->blockRowsRect(LatticeGrid::Block::body);
        const double rt = s.rowTotalHeight();
        // The whole list: rows and the one item after them.
        QCOMPARE(grid->scrollHolder().maxScrollVertical(), (n + 1) * rt - body.height());

        grid->scrollHolder().vertical.jumpTo(grid->scrollHolder().maxScrollVertical());
        const auto [from, to] = grid->visibleRows();
        QCOMPARE(to, n);
        QVERIFY(to - from < 20); // only the rows in view
        const LatticeColumn &c2 = *s.refColumns()[2];
        const QRectF cell = *grid->cellRect(n - 1, c2);
        QVERIFY(body.contains(cell));
        QCOMPARE(cell.top(), body.bottom() - rt - rt); // the item after it ends the view
        QCOMPARE(grid->cellAt(cell.center())->rowIdx, n - 1);
        QCOMPARE(grid->cellAt(cell.center())->column.get(), &c2);
        QImage img = grid->grab().toImage();
        auto at = [&](QPointF pt) { return img.pixelColor((pt * grid->devicePixelRatioF()).toPoint()); };
        // Its row colour at its place, the row before it above, its text inside.
        QCOMPARE(at(cell.topRight() + QPointF(-8, 8)), last);
        QCOMPARE(at(cell.topRight() + QPointF(-8, -8)), before);
        QVERIFY(widgettest::countColor(img.copy((cell.toRect()).adjusted(0, 0, 0, 0)), s.configuration().style.cellTextStyle.color, 40) > 5);
        // The frozen columns' rows are there too, at the grid's edges.
        const QRectF f0 = *grid->cellRect(n - 1, *s.refColumns()[0]);
        const QRectF f9 = *grid->cellRect(n - 1, *s.refColumns()[9]);
        QCOMPARE(f0.left(), 1.0);
        QCOMPARE(at(f0.topRight() + QPointF(-8, 8)), last);
        QCOMPARE(at(f9.topRight() + QPointF(-8, 8)), last);

        // Scrolling the body sideways moves the body cells and the titles, not the frozen ones.
        const QRectF c1Before = *grid->cellRect(n - 1, *s.refColumns()[1]);
        grid->scrollHolder().jumpHorizontal(grid->scrollHolder().maxScrollHorizontal());
        QVERIFY(grid->scrollHolder().horizontalOffset() > 0);
        QCOMPARE(grid->cellRect(n - 1, *s.refColumns()[0])->left(), f0.left());
        QCOMPARE(grid->cellRect(n - 1, *s.refColumns()[9])->left(), f9.left());
        QCOMPARE(grid->cellRect(n - 1, *s.refColumns()[1])->left(), c1Before.left() - grid->scrollHolder().horizontalOffset());
        img = grid->grab().toImage();
        QCOMPARE(at(f0.topRight() + QPointF(-8, 8)), last);
        const QRectF c8 = *grid->cellRect(n - 1, *s.refColumns()[8]);
        QVERIFY(body.contains(c8.center()));
        QCOMPARE(at(c8.topRight() + QPointF(-8, 8)), last);
        // The vertical members of the three blocks moved as one.
        for (auto *m : grid->scrollHolder().vertical.attached())
            QCOMPARE(m->offset(), grid->scrollHolder().verticalOffset());
    }

    void modelFollowsTheGrid() {
        auto grid = makeGrid(30);
        auto &s = grid->stateManager();
        LatticeGridTableModel *model = grid->model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 30);
        QCOMPARE(model->columnCount(), 6);
        QCOMPARE(model->data(model->index(4, 0)).toString(), QString("r4"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Qty"));
        // Row and column changes reach the model.
        auto extra = LatticeRow::create({{"name", "added"}, {"qty", 99}});
        s.appendRows({extra});
        QCOMPARE(model->rowCount(), 31);
        QCOMPARE(model->data(model->index(30, 1)).toString(), QString("99"));
        s.toggleSortColumn(*s.refColumns()[1]); // descending by qty
        QCOMPARE(model->data(model->index(0, 0)).toString(), QString("added"));
        s.hideColumn(*s.refColumns()[0], true);
        QCOMPARE(model->columnCount(), 5);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Qty"));
        s.setFilter([](const LatticeRowPtr &r) { return r->value("qty").toInt() % 2 == 0; });
        QCOMPARE(model->rowCount(), 15);
        s.removeRows({s.refRows()[0]});
        QCOMPARE(model->rowCount(), 14);
        s.clearRows();
        QCOMPARE(model->rowCount(), 0);
    }

    void pictureCellsLoadFromTheImageHost() {
        testenv::StandinFixture standin;
        standin::objectStore(standin.server()).put(QStringLiteral("goods/7/p.png"), png(QColor(0x20, 0xC0, 0x40)));
        ServerArea::currArea().scheme = QStringLiteral("http");
        LatticeGridParams p;
        p.setup.columns = {LatticeColumn::create("code", "Code", LatticeColumnType::text(), {.width = 100}),
                           LatticeColumn::create("pic", "Picture", LatticeColumnType::image(), {.width = 60})};
        p.setup.rows = {LatticeRow::create({{"code", "A1"}, {"pic", "goods/7/p.png"}}),
                        LatticeRow::create({{"code", "A2"}, {"pic", ""}}),
                        LatticeRow::create({{"code", "A3"}, {"pic", QVariant()}})};
        auto grid = makeGrid(0, std::move(p));
        auto &s = grid->stateManager();
        const auto cellOf = [&](int r) { return s.refRows()[r]->cell("pic"); };
        auto *picture = qobject_cast<LoadImage *>(grid->cellWidget(cellOf(0)->key()));
        QVERIFY(picture);
        // While it loads: the placeholder box; then the picture, in the cell.
        QCOMPARE(picture->shown(), LoadImage::Shown::netPending);
        QCOMPARE(picture->params().cosStyle, CosStyle::crop50);
        QCOMPARE(picture->params().saveName, std::optional<QString>("A1"));
        QSignalSpy loaded(picture, &LoadImage::loaded);
        QVERIFY(loaded.wait());
        QCOMPARE(picture->shown(), LoadImage::Shown::net);
        const QRectF r = *grid->cellRect(0, *s.refColumns()[1]);
        QCOMPARE(shown(*grid, r.center()), QColor(0x20, 0xC0, 0x40));
        // An empty text shows nothing; an absent value the loader's placeholder.
        QVERIFY(!grid->cellWidget(cellOf(1)->key()));
        auto *absent = qobject_cast<LoadImage *>(grid->cellWidget(cellOf(2)->key()));
        QVERIFY(absent);
        QCOMPARE(absent->shown(), LoadImage::Shown::asset);
        ServerArea::currArea().scheme = QStringLiteral("https");
    }
};

ERP_WIDGET_TEST_MAIN(TstLatticeGrid)

#include "tst_lattice_grid.moc"

} // namespace tst_lattice_grid
