// labels: gui
#include "widget_test_main.h"
#include "widgets/tab_bar/scroll_page_bar.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_scroll_page_bar {

namespace {
QList<std::optional<QString>> labels(int n) {
    QList<std::optional<QString>> out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("%1月").arg(i + 1);
    return out;
}
QList<int> indexes(const PageBarPaint &plan) {
    QList<int> out;
    for (const auto &c : plan.cells)
        out << c.index;
    return out;
}
} // namespace

class TstScrollPageBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void window_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("b");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("centre");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("first page") << 10 << 5 << 0.0 << 2.0 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("page 7") << 10 << 5 << 7.0 << 7.0 << QList<int>{5, 6, 7, 8, 9};
        QTest::newRow("scrolling at 4.25") << 10 << 5 << 4.25 << 4.25 << QList<int>{2, 3, 4, 5, 6, 7};
        QTest::newRow("all three") << 3 << 3 << 2.0 << 1.0 << QList<int>{0, 1, 2};
    }
    void window() {
        QFETCH(int, n);
        QFETCH(int, b);
        QFETCH(double, offset);
        QFETCH(double, centre);
        QFETCH(QList<int>, shown);
        const double c = 500.0 / b - 10;
        const PageBarPaint plan = ScrollPageBar::paintPlan(n, b, offset, c, 500, 20, labels(n));
        QCOMPARE(plan.centre, centre);
        QCOMPARE(indexes(plan), shown);
    }

    void currentAndFadingLabels() {
        const double c = 90, p = 100;
        const PageBarPaint first = ScrollPageBar::paintPlan(10, 5, 0, c, 500, 20, labels(10));
        QCOMPARE(first.cells[0].rect.left(), 5.0); // label 0 at the left
        QVERIFY(first.cells[0].bold);
        QCOMPARE(first.cells[0].color, RGB::primary);
        QCOMPARE(first.cells[0].fontSize, 14.2);
        QCOMPARE(first.cells[1].color, QColor::fromRgba(0xFF626262));
        QVERIFY(first.underline);
        const PageBarPaint mid = ScrollPageBar::paintPlan(10, 5, 4.25, c, 500, 20, labels(10));
        QCOMPARE(mid.cells.last().index, 7);
        QCOMPARE(mid.cells.last().color.alpha(), 64);
        // The underline of label 4 reaches half a pitch further right.
        const PageBarCell four = mid.cells[2];
        QCOMPARE(four.index, 4);
        QCOMPARE(mid.underline->x2(), four.rect.right() + 0.5 * p - 10);
        QCOMPARE(mid.underline->y1(), 28.0);
    }

    void pressesJump() {
        PageController controller(7);
        QList<int> reported;
        ScrollPageBar bar(&controller, 10, 5, [&](int pg) { reported << pg; }, labels(10));
        bar.resize(500, 40);
        bar.show();
        QList<int> jumps;
        connect(&controller, &PageController::jumped, this, [&](int pg) { jumps << pg; });
        bar.offset();
        bar.pressAt(10); // the first cell of the window 5..9
        QCOMPARE(jumps, QList<int>({5}));
        QCOMPARE(reported, QList<int>({5}));
        bar.pressAt(250); // the current label (now in the middle of the window 3..7): nothing
        QCOMPARE(jumps.size(), 1);
    }

    void threeOfThreeMiddleJumps() {
        for (int start : {0, 2}) {
            PageController controller(start);
            ScrollPageBar bar(&controller, 3, 3, [](int) {}, labels(3));
            bar.resize(300, 40);
            QList<int> jumps;
            connect(&controller, &PageController::jumped, this, [&](int pg) { jumps << pg; });
            bar.pressAt(150);
            QCOMPARE(jumps, QList<int>({1}));
        }
    }

    void reportsASettledChangeOnce() {
        PageController controller(2);
        QList<int> reported;
        ScrollPageBar bar(&controller, 10, 5, [&](int pg) { reported << pg; }, labels(10));
        bar.offset();
        controller.setPage(2.3);
        controller.setPage(2.5);
        QVERIFY(reported.isEmpty());
        controller.setPage(2.6);
        controller.setPage(2.9);
        controller.setPage(3.0);
        QCOMPARE(reported, QList<int>({3}));
    }

    void paintsTheCurrentLabelInThePrimaryColour() {
        widgettest::Frame frame;
        PageController controller(0);
        auto *bar = new ScrollPageBar(&controller, 10, 5, [](int) {}, labels(10), frame.app.get());
        bar->resize(500, 40);
        bar->show();
        QVERIFY(widgettest::countColor(bar->grab().toImage(), RGB::primary, 30) > 20);
    }
};

ERP_WIDGET_TEST_MAIN(TstScrollPageBar)

#include "tst_scroll_page_bar.moc"

} // namespace tst_scroll_page_bar
