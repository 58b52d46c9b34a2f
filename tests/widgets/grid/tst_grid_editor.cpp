// labels: gui
// The goods grid on screen: the width rule, the header buttons and their delete marks, the row
// titles with their small grey span, one live editor that keeps the decimals and moves on with
// Enter, its length counted in digits, and only the rows in view drawn.
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/grid_editor_controller.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "widget_test_main.h"
#include "widgets/grid/grid_editor.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_grid_editor {

namespace {
PriceLevelData level(qint64 id, const QString &name, bool sys) {
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = QStringLiteral("S");
    l.sys = sys;
    return l;
}

// A price grid of `levels` columns (plus the fixed one) and `specs` rows.
GridEditorController priceGrid(int levels, int specs) {
    Firm::priceLevelList.clear();
    for (int i = 1; i <= levels; ++i)
        Firm::priceLevelList << level(i, QStringLiteral("价%1").arg(i), i == 1);
    GoodsInfoModel m;
    m.selectUnit.specList.clear();
    for (int i = 1; i <= specs; ++i) {
        UnitDataSpecList s;
        s.id = 100 + i;
        s.name = QStringLiteral("规格%1").arg(i);
        s.unitRate = i == 2 ? 12 : 1;
        s.select = true;
        m.selectUnit.specList << s;
    }
    GridEditorController c;
    c.buildPriceData(m);
    return c;
}

void render(QWidget &w) {
    QImage img(w.size(), QImage::Format_ARGB32);
    w.render(&img);
}
} // namespace

class TstGridEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widthRule_data() {
        QTest::addColumn<int>("levels");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("5 columns in 500") << 4 << 100.0 << false;
        QTest::newRow("7 columns in 500") << 6 << 80.0 << true;
    }
    void widthRule() {
        QFETCH(int, levels);
        QFETCH(double, width);
        QFETCH(bool, scrolls);
        GridEditorController c = priceGrid(levels, 2);
        GridEditor g(&c, GridEditorStyle{});
        g.resize(500, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.viewport()->width(), 500);
        QCOMPARE(g.columnWidth(), width);
        QCOMPARE(g.horizontalScrollBar()->maximum() > 0, scrolls);
        // Scrolling sideways moves the value columns, never the fixed one.
        const QRect before = g.headerRect(2);
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
        QCOMPARE(g.headerRect(0).left(), 0);
        QCOMPARE(g.headerRect(2).left(), before.left() - g.horizontalScrollBar()->value());
    }

    // Mounting normalises the table: every shown row and column has a value, the header row too.
    void mountNormalises() {
        GridEditorController c = priceGrid(2, 2);
        QVERIFY(!c.data.contains(QString()));
        GridEditor g(&c, GridEditorStyle{});
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(c.data.contains(QString()));
        QCOMPARE(c.bodyData().keys(), (QStringList{"101", "102"}));
        QCOMPARE(c.bodyData().find(QStringLiteral("101"))->keys(), (QStringList{"", "1", "2"}));
    }

    void headerButtons() {
        GridEditorController c = priceGrid(3, 1);
        GridEditor g(&c, GridEditorStyle{});
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy titles(&g, &GridEditor::titleTapped);
        QSignalSpy deletes(&g, &GridEditor::deleteColumnTapped);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.headerRect(2).center());
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.first().first().toInt(), 2);
        // Level 2 may go: its mark deletes; level 1 is built in: its corner is only the title.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.deleteMarkRect(2).center());
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().first().toInt(), 2);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.deleteMarkRect(1).center());
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(titles.size(), 2);
    }

    void rowTitles() {
        QCOMPARE(GridEditor::splitTitle(QStringLiteral("箱\n┋12:1┋")), std::make_pair(QStringLiteral("箱"), QStringLiteral("12:1")));
        QCOMPARE(GridEditor::splitTitle(QStringLiteral("个")), std::make_pair(QStringLiteral("个"), QString()));
        GridEditorController c = priceGrid(2, 2);
        GridEditor g(&c, GridEditorStyle{});
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy rows(&g, &GridEditor::rowTapped);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(2, 0).center());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().first().toInt(), 2);
        QVERIFY(!g.cellEditor()->isVisible());
    }

    // One editor: it keeps the grid's decimals, writes the table as it is typed, and Enter moves
    // it to the next cell, then to column 1 of the next row.
    void liveEditor() {
        GridEditorController c = priceGrid(2, 2);
        GridEditor g(&c, GridEditorStyle{.decimals = 2});
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy changed(&g, &GridEditor::cellChanged);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 1).center());
        QLineEdit *e = g.cellEditor();
        QVERIFY(e->isVisible());
        QCOMPARE(e->geometry().topLeft(), g.cellRect(1, 1).adjusted(1, 1, 0, 0).topLeft());
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("12.345"));
        QCOMPARE(e->text(), QStringLiteral("12.34"));
        QCOMPARE(c.value(QStringLiteral("101"), QStringLiteral("1")), 12.34);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(1).toString(), QStringLiteral("101"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(c.editColumn(), 2);
        QCOMPARE(e->geometry().topLeft(), g.cellRect(1, 2).adjusted(1, 1, 0, 0).topLeft());
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(c.editRow(), 2);
        QCOMPARE(c.editColumn(), 1);
        QCOMPARE(g.findChildren<QLineEdit *>().size(), 1);
    }

    // The cell editor's limit of 10 counts the value's digits: a decimal mark never cuts one, and
    // a stored value longer than the limit opens whole and can be edited down.
    void lengthCountsDigits_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("keys"); // "<" is a backspace
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        QTest::newRow("ten digits and the mark") << 0 << 0.0 << "12345678.99" << "12345678.99" << 12345678.99;
        QTest::newRow("an eleventh digit") << 0 << 0.0 << "123456789012" << "1234567890" << 1234567890.0;
        QTest::newRow("stored eleven digits") << 0 << 123456789.99 << "" << "123456789.99" << 123456789.99;
        QTest::newRow("stored eleven, edited down") << 0 << 123456789.99 << "<" << "123456789.9" << 123456789.9;
        QTest::newRow("stored eleven, one more refused") << 0 << 123456789.99 << "<5" << "123456789.9" << 123456789.9;
        QTest::newRow("comma firm") << 3 << 0.0 << "12345678,99" << "12345678,99" << 12345678.99;
    }
    void lengthCountsDigits() {
        QFETCH(int, style);
        QFETCH(double, stored);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(double, value);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        GridEditorController c = priceGrid(1, 1);
        c.setValue(QStringLiteral("101"), QStringLiteral("1"), stored);
        GridEditor g(&c, GridEditorStyle{.decimals = 2});
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 1).center());
        QLineEdit *e = g.cellEditor();
        QVERIFY(e->isVisible());
        if (stored == 0)
            e->selectAll();
        else
            e->end(false);
        for (const QChar ch : keys) {
            if (ch == QLatin1Char('<'))
                QTest::keyClick(e, Qt::Key_Backspace);
            else
                QTest::keyClicks(e, QString(ch));
        }
        QCOMPARE(e->text(), shown);
        QCOMPARE(c.value(QStringLiteral("101"), QStringLiteral("1")), value);
    }

    // A grid built late (its answer came while the user typed above it) paints for the first
    // time: the field being typed in keeps the keyboard, and the keys typed on reach it.
    void lateGridLeavesTheTypedField() {
        QWidget page;
        auto *lay = new QVBoxLayout(&page);
        auto *name = new QLineEdit;
        lay->addWidget(name);
        page.resize(400, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, QStringLiteral("M8 scr"));
        GridEditorController c = priceGrid(2, 2);
        auto *grid = new GridEditor(&c, GridEditorStyle{});
        lay->addWidget(grid);
        grid->show();
        render(*grid);
        QTest::qWait(20); // the grid's first paint is followed by a turn of the loop
        QVERIFY(name->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ew"));
        QCOMPARE(name->text(), QStringLiteral("M8 screw"));
        delete grid;
    }

    // Thousands of rows: a paint draws only those in view.
    void paintsRowsInView() {
        GridEditorController c;
        c.columns = {GridColumn{.cellInset = 10}, GridColumn{.key = QStringLiteral("1")}};
        c.rows = {GridRow{}};
        for (int i = 0; i < 6000; ++i)
            c.rows << GridRow{QStringLiteral("行%1").arg(i), QStringLiteral("%1,0,0").arg(i)};
        GridEditor g(&c, GridEditorStyle{});
        g.resize(400, 450);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        render(g);
        QVERIFY2(g.paintedRows() > 0 && g.paintedRows() <= 11, qPrintable(QString::number(g.paintedRows())));
        g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
        render(g);
        QVERIFY(g.paintedRows() <= 11);
        QCOMPARE(c.data.size(), 6001);
    }
};

ERP_WIDGET_TEST_MAIN(TstGridEditor)

#include "tst_grid_editor.moc"

} // namespace tst_grid_editor
