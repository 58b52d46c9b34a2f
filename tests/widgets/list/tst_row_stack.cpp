// labels: gui
// The hand-placed rows of the selectors: rows stack in order under each other (cells side by
// side in lines), a row drawn again at another height moves the ones under it, a new width
// measures wrapped rows again, and a scroll area sees the whole height.
#include "widget_test_main.h"
#include "widgets/list/row_stack.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tst_row_stack {

namespace {
QWidget *box(int h) {
    auto *w = new QWidget;
    w->setFixedHeight(h);
    return w;
}
} // namespace

class TstRowStack : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsStackAndMove() {
        RowStack stack({.dividers = true});
        stack.resize(300, 10);
        for (int h : {20, 30, 40})
            stack.append(box(h));
        // One pixel of divider under each row.
        QCOMPARE(stack.at(0)->geometry(), QRect(0, 0, 300, 20));
        QCOMPARE(stack.at(1)->geometry(), QRect(0, 21, 300, 30));
        QCOMPARE(stack.at(2)->geometry(), QRect(0, 52, 300, 40));
        QCOMPARE(stack.sizeHint().height(), 93);
        QPointer<QWidget> old = stack.at(1);
        stack.replace(1, box(10));
        QVERIFY(old && old->isHidden()); // deleted later: it may be the tapped one
        QCOMPARE(stack.at(2)->y(), 32);
        QCOMPARE(stack.sizeHint().height(), 73);
        stack.truncate(1);
        QCOMPARE(stack.count(), 1);
        QCOMPARE(stack.sizeHint().height(), 21);
        QTRY_VERIFY(!old);
    }

    void cellsInLines() {
        RowStack stack({.columns = 3, .spacing = 5});
        stack.resize(310, 10);
        for (int h : {40, 50, 40, 40})
            stack.append(box(h));
        QCOMPARE(stack.at(1)->geometry(), QRect(105, 0, 100, 50));
        QCOMPARE(stack.at(2)->geometry(), QRect(210, 0, 100, 40));
        QCOMPARE(stack.at(3)->geometry(), QRect(0, 55, 100, 40)); // under the line's tallest cell
        QCOMPARE(stack.sizeHint().height(), 95);
    }

    void wrappedRowsFollowTheWidth() {
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *stack = new RowStack;
        area.setWidget(stack);
        area.resize(400, 200);
        auto *label = new QLabel(QString(40, QLatin1Char('w')).split(QString()).join(QLatin1Char(' ')));
        label->setWordWrap(true);
        stack->append(label);
        for (int i = 0; i < 30; ++i)
            stack->append(box(20));
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        const int wide = label->height();
        area.resize(120, 200);
        QTRY_VERIFY(label->height() > wide);
        QCOMPARE(stack->at(1)->y(), label->height());
        QTRY_COMPARE(area.verticalScrollBar()->maximum(), stack->sizeHint().height() - area.viewport()->height());
        // Rows far from the view are hidden and show as it comes near them.
        QVERIFY(stack->at(30)->isHidden());
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        QVERIFY(stack->at(30)->isVisible());
        QVERIFY(label->isHidden());
    }
};

ERP_WIDGET_TEST_MAIN(TstRowStack)

#include "tst_row_stack.moc"

} // namespace tst_row_stack
