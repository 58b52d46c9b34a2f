// labels: gui
// The form grid over its controller: the stored column layout (a round trip, and layouts
// stored for an older column set), row numbers through inserts and deletes, a calculated
// column that follows its operands, paging on scroll, and the spreadsheet export read back.
#include "widget_test_main.h"
#include "road_support.h"
#include "fake_services.h"
#include "model/config/firm.h"
#include "util/dialog_hooks.h"
#include "ui/util/toast_widget.h"
#include "util/sp_util.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/grid_config_dialog.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"
#include "widgets/grid/lattice_grid/widgets/lattice_grid_scroll_holder.h"
#include "widgets/widget_fixture.h"
#include "xlsx_reader.h"

#include <QCoroTimer>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_form_grid {

using Json = nlohmann::ordered_json;

namespace {

std::vector<LatticeColumnPtr> textColumns(const QStringList &fields) {
    std::vector<LatticeColumnPtr> out;
    for (const QString &f : fields)
        out.push_back(LatticeColumn::create(f, f.toUpper(), LatticeColumnType::text(), {.width = 100}));
    return out;
}

QStringList fieldsOf(const std::vector<LatticeColumnPtr> &columns, bool withSys = false) {
    QStringList out;
    for (const auto &c : columns)
        if (withSys || !c->sys)
            out << c->field;
    return out;
}

// Records a0..a<n-1> with the fields of the columns.
QList<Json> records(int from, int n) {
    QList<Json> out;
    for (int i = from; i < from + n; ++i)
        out << Json{{"a", QStringLiteral("a%1").arg(i).toStdString()}, {"b", "b"}, {"id", i}};
    return out;
}

} // namespace

class TstFormGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<widgettest::Frame> m_frame;
    std::shared_ptr<testenv::FakeFileSelector> m_selector = std::make_shared<testenv::FakeFileSelector>();
    QTemporaryDir m_dir;
    int m_calls = 0;
    QList<int> m_pages;

    struct Made {
        std::unique_ptr<FormGrid> grid;
        FormGridController *controller = nullptr;
        LatticeGridStateManager &state() const { return grid->grid()->stateManager(); }
    };

    // A grid placed in the frame, after its first page has been loaded.
    Made make(FormGridParams p) {
        Made m;
        if (!p.controller)
            p.controller = new FormGridController(m_frame->app.get());
        m.controller = p.controller;
        bool loaded = false;
        auto onLoaded = p.onLoaded;
        p.onLoaded = [&loaded, onLoaded](const LatticeGridOnLoadedEvent &e) {
            loaded = true;
            if (onLoaded)
                onLoaded(e);
        };
        if (!p.loadGridData)
            p.loadGridData = [](int page, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
                QList<Json> out = page == 1 ? records(0, 3) : QList<Json>{};
                co_return out;
            };
        m.grid = std::make_unique<FormGrid>(std::move(p), m_frame->app.get());
        m.grid->setGeometry(20, 20, 640, 400);
        m.grid->show();
        [&] { QTRY_VERIFY(loaded); }();
        return m;
    }

    FormGridParams params(const QString &key, const QStringList &fields) {
        FormGridParams p;
        p.saveConfigKey = key;
        p.columns = textColumns(fields);
        p.actionColumns = {ActionColumn::number};
        return p;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        PlatformServices::instance().registerService(m_selector);
        DialogHooks::showTips = [](TipsRequest) -> QCoro::Task<void> { co_return; };
        DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> { co_return true; };
    }
    void cleanupTestCase() { m_frame.reset(); }

    void layoutRoundTrip() {
        QStringList order;
        QList<double> widths;
        QList<bool> hidden;
        {
            auto g = make(params(QStringLiteral("round_trip"), {"a", "b", "c", "d"}));
            auto &s = g.state();
            auto cols = g.controller->columns();
            // "id": the hidden column the grid adds for a record field that has none.
            QCOMPARE(fieldsOf(cols, true), (QStringList{"grid_form_column_row_number", "a", "b", "c", "d", "id"}));
            // Drag d onto a, widen b, hide c in the configuration dialog and save.
            s.moveColumn(*cols[4], *cols[1]);
            g.controller->onColumnsMoved();
            s.resizeColumn(*cols[2], 50);
            g.controller->onColumnResized(*cols[2]);
            FormGridConfigDialog dialog(&s, g.controller->columns(), false, g.controller->saveConfigKey(),
                                        &g.controller->configData());
            dialog.setShown(cols[3], false);
            QSignalSpy done(&dialog, &FormGridConfigDialog::finished);
            dialog.save();
            QCOMPARE(done.value(0).value(0).toInt(), 1);
            for (const auto &c : g.controller->columns()) {
                if (c->field == QStringLiteral("id"))
                    continue; // the hidden data column is not part of the form's layout
                order << c->field;
                widths << c->width;
                hidden << c->hide;
            }
            QCOMPARE(order.mid(0, 5), (QStringList{"grid_form_column_row_number", "d", "a", "b", "c"}));
            QVERIFY(!s.columns().empty());
        }
        // The form opens again with its own column definitions.
        auto g = make(params(QStringLiteral("round_trip"), {"a", "b", "c", "d"}));
        QStringList order2;
        QList<double> widths2;
        QList<bool> hidden2;
        for (const auto &c : g.controller->columns()) {
            if (c->field == QStringLiteral("id"))
                continue;
            order2 << c->field;
            widths2 << c->width;
            hidden2 << c->hide;
        }
        QCOMPARE(order2, order);
        QCOMPARE(widths2, widths);
        QCOMPARE(hidden2, hidden);
        QCOMPARE(widths2[3], 150.0);
        QVERIFY(hidden2[4]);
        // The stored entries: six keys from the resize, nine from the dialog; widths as reals.
        const Json stored = *SpUtil::getObject(QStringLiteral("round_trip"));
        QCOMPARE(stored["b"].size(), size_t(6));
        QCOMPARE(stored["c"].size(), size_t(9));
        QCOMPARE(QString::fromStdString(stored["b"]["width"].dump()), QStringLiteral("150.0"));
        QCOMPARE(*SpUtil::getString(QStringLiteral("round_trip_sort")), QStringLiteral("0,4,1,2,3"));
    }

    // A reload while a filter is on replaces every row, the hidden ones too: clearing the
    // filter afterwards shows each row once.
    void reloadWithAFilterReplacesAllRows() {
        auto g = make(params(QString(), {"a", "b"}));
        auto &s = g.state();
        QCOMPARE(s.refRows().originalLength(), 3);
        s.setFilter([](const LatticeRowPtr &r) { return r->value(QStringLiteral("a")).toString() == QStringLiteral("a1"); });
        QCOMPARE(s.rows().size(), size_t(1));
        g.controller->buildGridData(true);
        QTRY_VERIFY(!g.controller->isLoading());
        s.setFilter(nullptr);
        QCOMPARE(s.rows().size(), size_t(3));
        QCOMPARE(s.refRows().originalLength(), 3);
    }

    // "恢复初始设置" empties the controller's layout as well: a later resize stores only itself.
    void resetLayoutIsNotWrittenBack() {
        const QString key = QStringLiteral("reset_layout");
        auto g = make(params(key, {"a", "b", "c"}));
        auto &s = g.state();
        auto cols = g.controller->columns();
        s.resizeColumn(*cols[1], 40);
        g.controller->onColumnResized(*cols[1]);
        QVERIFY(SpUtil::getObject(key)->contains("a"));
        FormGridConfigDialog dialog(&s, g.controller->columns(), false, key, &g.controller->configData());
        QSignalSpy done(&dialog, &FormGridConfigDialog::finished);
        dialog.reset();
        QTRY_COMPARE(done.size(), 1);
        QVERIFY(!SpUtil::getObject(key));
        s.resizeColumn(*cols[2], 30);
        g.controller->onColumnResized(*cols[2]);
        const Json stored = *SpUtil::getObject(key);
        QVERIFY(!stored.contains("a"));
        QVERIFY(stored.contains("b"));
    }

    // After "恢复初始设置" in the controller's dialog the open grid still shows the old layout;
    // a later move stores no order and a resize stores the form's own column with its new
    // width, so the form opens again in its own layout.
    void resetLayoutStaysResetAfterMovesAndResizes() {
        const QString key = QStringLiteral("reset_stays");
        const auto byField = [](const std::vector<LatticeColumnPtr> &cols, const QString &f) {
            return *std::find_if(cols.begin(), cols.end(), [&f](const auto &c) { return c->field == f; });
        };
        {
            auto g = make(params(key, {"a", "b", "c"}));
            auto &s = g.state();
            auto cols = g.controller->columns();
            s.moveColumn(*byField(cols, "c"), *byField(cols, "a"));
            g.controller->onColumnsMoved();
            byField(cols, "a")->title = QStringLiteral("甲");
            s.resizeColumn(*byField(cols, "a"), 40);
            g.controller->onColumnResized(*byField(cols, "a"));
            QVERIFY(!SpUtil::getStringList(key + QStringLiteral("_sort_fields")).isEmpty());

            QCoro::Task<int> config = g.controller->configGridColumnData();
            QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<FormGridConfigDialog *>());
            DialogRoute::top()->findChild<FormGridConfigDialog *>()->reset();
            QCOMPARE(testenv::wait(std::move(config)), 2);

            cols = g.controller->columns();
            s.moveColumn(*byField(cols, "b"), *byField(cols, "c"));
            g.controller->onColumnsMoved();
            s.resizeColumn(*byField(cols, "a"), 30);
            g.controller->onColumnResized(*byField(cols, "a"));
            QVERIFY(!SpUtil::getString(key + QStringLiteral("_sort")));
            QVERIFY(SpUtil::getStringList(key + QStringLiteral("_sort_fields")).isEmpty());
        }
        auto g = make(params(key, {"a", "b", "c"}));
        const auto cols = g.controller->columns();
        QCOMPARE(fieldsOf(cols), (QStringList{"a", "b", "c"}));
        QCOMPARE(byField(cols, "a")->title, QStringLiteral("A"));
        QCOMPARE(byField(cols, "a")->width, 170.0);
    }

    // The column configuration from the keyboard alone: Tab to a column's check box, Space
    // hides the column, Tab to "保存", Space stores the layout with it hidden.
    void columnConfigFromTheKeyboard() {
        const QString key = QStringLiteral("config_by_keys");
        auto g = make(params(key, {"a", "b", "c"}));
        QCoro::Task<int> config = g.controller->configGridColumnData();
        FormGridConfigDialog *dialog = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (dialog = DialogRoute::top()->findChild<FormGridConfigDialog *>()));
        QLineEdit *titleB = nullptr;
        QTRY_VERIFY((titleB = [dialog]() -> QLineEdit * {
            for (auto *e : dialog->findChildren<QLineEdit *>())
                if (e->isVisible() && e->text() == QStringLiteral("B"))
                    return e;
            return nullptr;
        }()));
        // The first box of that line is the column's "shown" box.
        ExCheckBox *shownB = nullptr;
        const int rowY = titleB->mapTo(dialog, titleB->rect().center()).y();
        for (auto *b : dialog->findChildren<ExCheckBox *>()) {
            const QPoint c = b->mapTo(dialog, b->rect().center());
            if (b->isVisible() && std::abs(c.y() - rowY) < titleB->height() / 2 &&
                (!shownB || c.x() < shownB->mapTo(dialog, shownB->rect().center()).x()))
                shownB = b;
        }
        QVERIFY(shownB && shownB->value());
        const auto tabTo = [dialog](QWidget *target) {
            if (!QApplication::focusWidget())
                QTest::keyClick(dialog, Qt::Key_Tab);
            return roads::pressUntil([target](QWidget *w) { return w == target; });
        };
        QVERIFY(tabTo(shownB));
        QTest::keyClick(shownB, Qt::Key_Space);
        const auto columnB = [&g] {
            for (const auto &c : g.controller->columns())
                if (c->field == QStringLiteral("b"))
                    return c;
            return LatticeColumnPtr();
        };
        QTRY_VERIFY(columnB()->hide);
        ExIconButton *save = nullptr;
        for (auto *b : DialogRoute::top()->findChildren<ExIconButton *>())
            if (b->isVisible() && b->params().text == QStringLiteral("保存"))
                save = b;
        QVERIFY(save);
        QVERIFY(tabTo(save));
        QTest::keyClick(save, Qt::Key_Space);
        QTRY_VERIFY(config.isReady());
        QCOMPARE(testenv::wait(std::move(config)), 1);
        const std::optional<Json> stored = SpUtil::getObject(key);
        QVERIFY(stored && stored->contains("b"));
        QCOMPARE((*stored)["b"].value("hide", false), true);
    }

    // A column's width typed in the configuration dialog: the field takes digits only, and the
    // column follows each readable text. Letters read as 0 and sank the column to its least width.
    void columnWidthTypedAsANumber() {
        auto g = make(params(QStringLiteral("typed_width"), {"a", "b", "c"}));
        auto &s = g.state();
        FormGridConfigDialog dialog(&s, g.controller->columns(), false, g.controller->saveConfigKey(),
                                    &g.controller->configData());
        dialog.show();
        QLineEdit *width = dialog.findChild<QLineEdit *>(QStringLiteral("columnWidth"));
        QVERIFY(width);
        QCOMPARE(width->text(), QStringLiteral("100"));
        const auto widths = [&g] {
            QList<double> out;
            for (const auto &c : g.controller->columns())
                if (c->field == QLatin1String("a") || c->field == QLatin1String("b") || c->field == QLatin1String("c"))
                    out << c->width;
            return out;
        };
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("1x5-0"));
        QCOMPARE(width->text(), QStringLiteral("150"));
        QCOMPARE(widths(), (QList<double>{150, 100, 100}));
    }

    void olderLayout_data() {
        QTest::addColumn<QStringList>("storedFields");
        QTest::addColumn<QString>("storedPositions");
        QTest::addColumn<QStringList>("formColumns");
        QTest::addColumn<QStringList>("shown");
        // Stored for a, b, c, d as d, c, a, b; the form dropped c and gained x after a.
        QTest::newRow("by field: one added, one removed")
            << QStringList{"d", "c", "a", "b"} << QStringLiteral("3,2,0,1") << QStringList{"a", "x", "b", "d"}
            << QStringList{"d", "a", "x", "b"};
        QTest::newRow("new column first") << QStringList{"b", "a"} << QStringLiteral("1,0")
                                          << QStringList{"x", "a", "b"} << QStringList{"x", "b", "a"};
        // Older layouts know positions only: unlisted columns keep their place, bad ones go.
        QTest::newRow("positions: a column gained") << QStringList{} << QStringLiteral("1,0,2")
                                                    << QStringList{"a", "b", "c", "d"} << QStringList{"b", "a", "c", "d"};
        QTest::newRow("positions: out of range") << QStringList{} << QStringLiteral("1,9,-1,x,0")
                                                 << QStringList{"a", "b"} << QStringList{"b", "a"};
    }
    void olderLayout() {
        QFETCH(QStringList, storedFields);
        QFETCH(QString, storedPositions);
        QFETCH(QStringList, formColumns);
        QFETCH(QStringList, shown);
        const QString key = QStringLiteral("older_%1").arg(QTest::currentDataTag());
        if (!storedFields.isEmpty())
            SpUtil::putStringList(key + QStringLiteral("_sort_fields"), storedFields);
        SpUtil::putString(key + QStringLiteral("_sort"), storedPositions);
        FormGridParams p = params(key, formColumns);
        p.actionColumns = {};
        auto g = make(std::move(p));
        QCOMPARE(fieldsOf(g.controller->columns()), shown);
        for (const auto &c : g.controller->columns())
            QVERIFY2(!c->hide || c->sys, qPrintable(c->field));
        // The stored order now names the columns the form has, in the order shown.
        QCOMPARE(SpUtil::getStringList(key + QStringLiteral("_sort_fields")), shown);
        QStringList pos;
        for (const QString &f : shown)
            pos << QString::number(formColumns.indexOf(f));
        QCOMPARE(*SpUtil::getString(key + QStringLiteral("_sort")), pos.join(QLatin1Char(',')));
    }

    void rowNumbersFollowInsertsAndDeletes() {
        auto g = make(params(QStringLiteral("numbers"), {"a", "b"}));
        auto &s = g.state();
        QCOMPARE(s.refRows().length(), 3);
        g.controller->appendEmptyRow(Json{{"a", "new"}});
        QCOMPARE(s.refRows()[3]->value("grid_form_column_row_number").toLongLong(), 4);
        QCOMPARE(s.refRows()[3]->value("a").toString(), QStringLiteral("new"));
        QVERIFY(s.refRows()[3]->value("b").toString().isEmpty());
        g.controller->insertRows(records(10, 2), 1);
        g.controller->deleteRow({s.refRows()[0]});
        QList<qint64> numbers;
        for (const auto &r : s.rows())
            numbers << r->value("grid_form_column_row_number").toLongLong();
        QCOMPARE(numbers, (QList<qint64>{1, 2, 3, 4, 5}));
        // The hidden data columns give the whole record back.
        QCOMPARE(gridRowMap(*s.refRows()[0])["id"].get<int>(), 10);
        // updateRow: a none clears, absent fields stay.
        g.controller->updateRow(Json{{"a", nullptr}}, s.refRows()[0]);
        QVERIFY(s.refRows()[0]->value("a").toString().isEmpty());
        QCOMPARE(s.refRows()[0]->value("b").toString(), QStringLiteral("b"));
        // moveToCell without a current cell: the cell becomes current.
        s.clearCurrentCell();
        g.controller->moveToCell(s.refRows()[2]->cell("b"), 2);
        QCOMPARE(s.currentCell(), s.refRows()[2]->cell("b"));
    }

    void calculatedColumnFollowsItsOperands() {
        // A calculated column the user added earlier: quantity x price.
        Json calc = Json::object();
        calc["align"] = 0;
        calc["width"] = 120.0;
        calc["hide"] = false;
        calc["print"] = true;
        calc["frozen"] = 0;
        calc["title"] = "金额";
        calc["field"] = "lattice_column_field_calc_0";
        calc["decimal_len"] = 2;
        calc["show_total"] = true;
        calc["calc_list"] = Json::array({Json{{"field", "qty"}, {"type", 0}, {"val", "数量"}},
                                         Json{{"field", ""}, {"type", 1}, {"val", "*"}},
                                         Json{{"field", "price"}, {"type", 0}, {"val", "单价"}}});
        Json layout = Json::object();
        layout["calc_grid_append_calc_columns"] = Json::array({calc});
        SpUtil::putObject(QStringLiteral("calc_grid"), layout);

        FormGridParams p;
        p.saveConfigKey = QStringLiteral("calc_grid");
        p.mode = LatticeGridMode::normal;
        p.columns = {LatticeColumn::create("qty", "数量", LatticeColumnType::doubleType({.decimalPoint = 2})),
                     LatticeColumn::create("price", "单价", LatticeColumnType::doubleType({.decimalPoint = 2}))};
        p.loadGridData = [](int page, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
            QList<Json> out;
            if (page == 1)
                out << Json{{"qty", 2}, {"price", 3.5}} << Json{{"qty", 1.5}, {"price", 2}};
            co_return out;
        };
        QList<LatticeGridOnChangedEvent> changes;
        p.onChanged = [&changes](const LatticeGridOnChangedEvent &e) { changes << e; };
        auto g = make(std::move(p));
        auto &s = g.state();
        QCOMPARE(fieldsOf(g.controller->columns()).mid(0, 3),
                 (QStringList{"qty", "price", "lattice_column_field_calc_0"}));
        const QString amount = QStringLiteral("lattice_column_field_calc_0");
        QCOMPARE(s.refRows()[0]->value(amount).toString(), QStringLiteral("7"));
        QCOMPARE(s.refRows()[1]->value(amount).toString(), QStringLiteral("3"));
        // The user types a new quantity: the amount follows at once; the form still hears of it.
        LatticeCell *qty = s.refRows()[0]->cell("qty");
        s.setCurrentCell(qty, 0);
        s.changeCellValue(qty, QStringLiteral("4"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(s.refRows()[0]->value(amount).toString(), QStringLiteral("14"));
        QCOMPARE(s.refRows()[1]->value(amount).toString(), QStringLiteral("3"));
        // updateRow computes it too.
        g.controller->updateRow(Json{{"price", 10}}, s.refRows()[1]);
        QCOMPARE(s.refRows()[1]->value(amount).toString(), QStringLiteral("15"));
    }

    void scrollingToTheEndLoadsTheNextPageOnce() {
        m_calls = 0;
        m_pages.clear();
        FormGridParams p = params(QStringLiteral("paging"), {"a", "b"});
        p.loadGridData = [this](int page, int size, std::optional<QString>,
                                std::optional<bool>) -> QCoro::Task<QList<Json>> {
            ++m_calls;
            m_pages << page;
            co_await QCoro::sleepFor(std::chrono::milliseconds(30));
            QList<Json> out = records((page - 1) * size, page < 3 ? size : 10);
            co_return out;
        };
        auto g = make(std::move(p));
        auto &s = g.state();
        auto &h = g.grid->grid()->scrollHolder();
        QCOMPARE(m_calls, 1);
        QCOMPARE(s.refRows().length(), 50);
        // Half way down nothing more is asked for.
        QTRY_VERIFY(h.maxScrollVertical() > 0);
        h.vertical.jumpTo(h.maxScrollVertical() / 2);
        QTest::qWait(60); // a page that must not be asked for: a fixed wait is the check
        QCOMPARE(m_calls, 1);
        // At the end, and wiggling there while the page loads: page 2 once.
        const double end = h.maxScrollVertical();
        h.vertical.jumpTo(end);
        h.vertical.jumpTo(end - 1);
        h.vertical.jumpTo(end);
        QTRY_COMPARE(s.refRows().length(), 100);
        QTest::qWait(60); // a page that must not be asked for: a fixed wait is the check
        QCOMPARE(m_pages, (QList<int>{1, 2}));
        QCOMPARE(s.refRows()[50]->value("grid_form_column_row_number").toLongLong(), 51);
        QVERIFY(!g.controller->isLastPage());
    }

    // A sum taken in the client adds every loaded row: appended pages and edits after them
    // move the "合计" row and the export's last line. A form's own total is asked as before.
    void pagedTotals_data() {
        QTest::addColumn<bool>("formTotal");
        QTest::newRow("summed in the client") << false;
        QTest::newRow("the form's figure") << true;
    }
    void pagedTotals() {
        QFETCH(bool, formTotal);
        FormGridParams p;
        p.saveConfigKey = QStringLiteral("paged_totals");
        p.showSumFooter = true;
        p.columns = {LatticeColumn::create("name", "名称", LatticeColumnType::text(), {.width = 100}),
                     LatticeColumn::create("amount", "金额", LatticeColumnType::doubleType({.decimalPoint = 2}),
                                           {.width = 100, .showTotal = true})};
        p.loadGridData = [](int page, int size, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
            QList<Json> out;
            if (page == 1)
                for (int i = 0; i < size; ++i)
                    out << Json{{"name", QStringLiteral("r%1").arg(i).toStdString()}, {"amount", 1}};
            else if (page == 2)
                out << Json{{"name", "last"}, {"amount", 10}};
            co_return out;
        };
        if (formTotal)
            p.onColumnTotalCallback = [](const LatticeColumn &) { return 987.65; };
        auto g = make(std::move(p));
        auto &s = g.state();
        const auto amountColumn = [&] {
            for (const auto &c : s.refColumns())
                if (c->field == QStringLiteral("amount"))
                    return c;
            return LatticeColumnPtr();
        };
        const double first = formTotal ? 987.65 : 50.0;
        QTRY_COMPARE(g.grid->grid()->sumFooter().total(*amountColumn()), first);
        auto &h = g.grid->grid()->scrollHolder();
        QTRY_VERIFY(h.maxScrollVertical() > 0);
        h.vertical.jumpTo(h.maxScrollVertical());
        QTRY_COMPARE(s.refRows().length(), 51);
        QTRY_VERIFY(g.controller->isLastPage());
        const double appended = formTotal ? 987.65 : 60.0;
        QTRY_COMPARE(g.grid->grid()->sumFooter().total(*amountColumn()), appended);
        g.controller->updateRow(Json{{"amount", 20}}, s.refRows()[50]);
        const double edited = formTotal ? 987.65 : 70.0;
        QTRY_COMPARE(g.grid->grid()->sumFooter().total(*amountColumn()), edited);
        QCOMPARE(amountColumn()->total, edited);
        m_selector->path = m_dir.filePath(QStringLiteral("paged_totals.xlsx"));
        Firm::data.excelExport = true;
        testenv::wait(g.controller->exportExcel(QStringLiteral("paged")));
        const QJsonArray back = testenv::readXlsx(*m_selector->path);
        QCOMPARE(back.size(), 53);
        QCOMPARE(back.last().toArray(), (QJsonArray{"合计", edited}));
    }

    void noPagingWithPageSizeZero() {
        m_calls = 0;
        FormGridParams p = params(QStringLiteral("no_paging"), {"a"});
        p.pageSize = 0;
        p.loadGridData = [this](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
            ++m_calls;
            QList<Json> out = records(0, 100);
            co_return out;
        };
        auto g = make(std::move(p));
        auto &h = g.grid->grid()->scrollHolder();
        QTRY_VERIFY(h.maxScrollVertical() > 0);
        h.vertical.jumpTo(h.maxScrollVertical());
        QTest::qWait(30); // a page that must not be asked for: a fixed wait is the check
        QCOMPARE(m_calls, 1);
    }

    void exportReadBack() {
        FormGridParams p;
        p.saveConfigKey = QStringLiteral("export_grid");
        p.actionColumns = {ActionColumn::number, ActionColumn::del};
        p.columns = {LatticeColumn::create("name", "名称", LatticeColumnType::text()),
                     LatticeColumn::create("qty", "数量", LatticeColumnType::doubleType({.decimalPoint = 2})),
                     LatticeColumn::create("cost", "成本", LatticeColumnType::doubleType({.decimalPoint = 2}),
                                           {.hideCost = true}),
                     LatticeColumn::create("note", "备注", LatticeColumnType::text(), {.print = false}),
                     LatticeColumn::create("pic", "图片", LatticeColumnType::image())};
        p.loadGridData = [](int page, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
            QList<Json> out;
            if (page == 1)
                out << Json{{"name", "衬衫"}, {"qty", 2}, {"cost", 9}, {"note", "n"}, {"pic", "p.png"}}
                    << Json{{"name", "外套"}, {"qty", 1.5}, {"cost", 20}, {"note", "m"}, {"pic", "q.png"}};
            co_return out;
        };
        auto g = make(std::move(p));
        m_selector->path = m_dir.filePath(QStringLiteral("grid.xlsx"));
        m_selector->proposed.clear();
        Firm::data.excelExport = true;
        testenv::wait(g.controller->exportExcel(QStringLiteral("grid")));
        QCOMPARE(m_selector->proposed.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^grid_[0-9a-f-]{36}\\.xlsx$")).match(m_selector->proposed[0]).hasMatch());
        const QJsonArray back = testenv::readXlsx(*m_selector->path);
        QCOMPARE(back.size(), 3);
        QCOMPARE(back[0].toArray(), (QJsonArray{"名称", "数量", "成本"}));
        QCOMPARE(back[1].toArray(), (QJsonArray{"衬衫", 2, "***"}));
        QCOMPARE(back[2].toArray(), (QJsonArray{"外套", 1.5, "***"}));

        // The file is asked for before the table is built: a cancelled dialog reads no cell
        // and writes nothing.
        // (The grid is hidden meanwhile: painting would read cells too.)
        g.grid->hide();
        const auto cols = g.controller->columns();
        const LatticeColumnPtr name =
            *std::find_if(cols.begin(), cols.end(), [](const auto &c) { return c->field == QStringLiteral("name"); });
        int formatted = 0;
        name->formatter = [&formatted](const LatticeCell &cell) {
            ++formatted;
            return cell.value();
        };
        m_selector->path.reset();
        m_selector->proposed.clear();
        testenv::wait(g.controller->exportExcel(QStringLiteral("cancelled")));
        QCOMPARE(m_selector->proposed.size(), 1);
        QCOMPARE(formatted, 0);
        m_selector->path = m_dir.filePath(QStringLiteral("grid2.xlsx"));
        testenv::wait(g.controller->exportExcel(QStringLiteral("chosen")));
        QVERIFY(formatted > 0);
        QCOMPARE(testenv::readXlsx(*m_selector->path)[1].toArray(), (QJsonArray{"衬衫", 2, "***"}));
        name->formatter = nullptr;
        g.grid->show();

        // Without the export right the button tells so and writes nothing.
        Firm::data.excelExport = false;
        m_selector->proposed.clear();
        std::unique_ptr<ExIconButton> button(
            exportExcelButton({.controller = g.controller, .title = QStringLiteral("grid")}));
        button->setParent(m_frame->app.get());
        button->show();
        QTest::mouseClick(button.get(), Qt::LeftButton);
        QVERIFY(m_selector->proposed.isEmpty());
        QVERIFY(ToastWidget::current());
        QCOMPARE(ToastWidget::current()->text(), QStringLiteral("你没有excel导出权限"));
        QCOMPARE(button->toolTip().isEmpty() ? button->params().tooltip.value_or(QString()) : button->toolTip(),
                 QStringLiteral("导出excel"));
        Firm::data.excelExport = true;
    }

    // A grid of more lines than the writer asks for at once is exported a block at a time:
    // the file holds every line in order with the sums, as the table built whole does, and a
    // screen that goes before the write ends stops it with no file under the user's name.
    void exportInBlocks() {
        const int n = int(2 * ExcelModel::kFeedBlockRows + 7);
        FormGridParams p = params(QStringLiteral("export_blocks"), {"a", "b"});
        p.pageSize = 0;
        p.showSumFooter = true;
        p.columns.push_back(LatticeColumn::create("id", "序号", LatticeColumnType::doubleType({.decimalPoint = 0}),
                                                  {.showTotal = true}));
        p.loadGridData = [n](int page, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
            QList<Json> out = page == 1 ? records(0, n) : QList<Json>{};
            co_return out;
        };
        auto g = make(std::move(p));
        QTRY_COMPARE(int(g.controller->rows().size()), n);
        const QList<ExcelModel::Row> table = g.controller->dataRows();
        QCOMPARE(table.size(), n + 2);
        m_selector->path = m_dir.filePath(QStringLiteral("blocks.xlsx"));
        Firm::data.excelExport = true;
        testenv::wait(g.controller->exportExcel(QStringLiteral("blocks")));
        const QJsonArray back = testenv::readXlsx(*m_selector->path);
        const QString whole = m_dir.filePath(QStringLiteral("blocks_whole.xlsx"));
        {
            QFile f(whole);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ExcelModel::encodeXlsx(table));
        }
        QCOMPARE(back, testenv::readXlsx(whole));
        QCOMPARE(back.size(), n + 2);
        QCOMPARE(back[n].toArray()[0].toString(), QStringLiteral("a%1").arg(n - 1));
        QCOMPARE(back.last().toArray()[0].toString(), QStringLiteral("合计"));

        // The feed outlives its screen: once the screen is gone it gives no more lines.
        ExcelRowFeed feed = g.controller->exportFeed();
        QVERIFY(feed.next);
        QCOMPARE(feed.next(10)->size(), 10);
        g.grid.reset();
        delete g.controller;
        QVERIFY(!feed.next(10));
        const QString gone = m_dir.filePath(QStringLiteral("gone.xlsx"));
        const ExcelWriteOutcome out = testenv::wait(ExcelModel::writeXlsxFile(gone, std::move(feed)));
        QCOMPARE(out.result, ExcelWriteResult::cancelled);
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*gone*")}, QDir::Files | QDir::Hidden), QStringList());
    }
};

ERP_WIDGET_TEST_MAIN(TstFormGrid)

#include "tst_form_grid.moc"

} // namespace tst_form_grid
