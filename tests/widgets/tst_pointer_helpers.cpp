// labels: gui
#include "widget_test_main.h"
#include "widgets/common_widget/desk_top_keyboard_press.h"
#include "widgets/common_widget/mouse_extra_click.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/common_widget/mouse_resize_widget.h"
#include "widgets/common_widget/right_or_long_press_menu.h"
#include "widgets/restart/growing_widget.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QtTest>

namespace tst_pointer_helpers {

namespace {
void drag(QWidget *w, QPoint from, QPoint to) {
    // Screen positions stay where the mouse is, even when the widget moves under it.
    const QPointF globalFrom = w->mapToGlobal(QPointF(from));
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        const QPointF step = QPointF(to - from) * (double(i) / steps);
        const QPointF p = QPointF(from) + step;
        QMouseEvent move(QEvent::MouseMove, p, globalFrom + step, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

// A page that records the keys that reach it.
class Page : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
};

QWidget *tall(Qt::Orientation o) {
    auto *w = new QLabel(QStringLiteral("内容"));
    if (o == Qt::Vertical)
        w->setMinimumSize(100, 5000);
    else
        w->setMinimumSize(5000, 100);
    return w;
}
} // namespace

class TstPointerHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fling_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPointF>("velocity");
        QTest::addColumn<double>("target");
        QTest::addColumn<int>("ms");
        const int v = Qt::Vertical, h = Qt::Horizontal;
        QTest::newRow("down 3000") << v << QPointF(0, 3000) << 500.0 << 600;
        QTest::newRow("up 3000") << v << QPointF(0, -3000) << 3500.0 << 600;
        QTest::newRow("slow") << v << QPointF(0, 400) << 1800.0 << 400;
        QTest::newRow("sideways: nothing") << v << QPointF(500, 400) << -1.0 << -1;
        QTest::newRow("past the start") << v << QPointF(0, 9000) << 0.0 << 600;
        QTest::newRow("past the end") << v << QPointF(0, -90000) << -2.0 << 600;
        QTest::newRow("horizontal view flings sideways") << h << QPointF(3000, 0) << 500.0 << 600;
        QTest::newRow("horizontal view ignores vertical") << h << QPointF(0, 3000) << -1.0 << -1;
    }
    void fling() {
        QFETCH(int, orientation);
        QFETCH(QPointF, velocity);
        QFETCH(double, target);
        QFETCH(int, ms);
        MousePanScrollViewParams p;
        p.direction = Qt::Orientation(orientation);
        MousePanScrollView view(tall(p.direction), p);
        view.resize(300, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.scrollBar()->setValue(2000);
        view.dragEnd(velocity);
        if (ms < 0) {
            QCOMPARE(view.animation()->state(), QAbstractAnimation::Stopped);
            QCOMPARE(view.scrollBar()->value(), 2000);
            return;
        }
        QCOMPARE(view.lastDuration(), ms);
        QCOMPARE(view.lastTarget(), target == -2.0 ? view.scrollBar()->maximum() + 50.0 : target);
        QCOMPARE(view.animation()->easingCurve().type(), QEasingCurve::OutCirc);
    }

    void dragFollowsThePointer_data() {
        QTest::addColumn<int>("orientation");
        QTest::newRow("vertical") << int(Qt::Vertical);
        QTest::newRow("horizontal") << int(Qt::Horizontal);
    }
    void dragFollowsThePointer() {
        QFETCH(int, orientation);
        MousePanScrollViewParams p;
        p.direction = Qt::Orientation(orientation);
        MousePanScrollView view(tall(p.direction), p);
        view.resize(300, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.scrollBar()->setValue(1000);
        QWidget *content = view.scrollArea()->widget();
        const QPoint at = content->mapFrom(&view, QPoint(150, 150));
        const QPoint delta = p.direction == Qt::Vertical ? QPoint(0, -80) : QPoint(-80, 0);
        drag(content, at, at + delta);
        view.animation()->stop();
        QVERIFY2(std::abs(view.scrollBar()->value() - 1080) <= 2 || view.lastTarget() > 1000,
                 qPrintable(QString::number(view.scrollBar()->value())));
    }

    void keysScrollAndGoOn() {
        Page page;
        auto *lay = new QVBoxLayout(&page);
        auto *vertical = new MousePanScrollView(tall(Qt::Vertical));
        MousePanScrollViewParams hp;
        hp.direction = Qt::Horizontal;
        auto *horizontal = new MousePanScrollView(tall(Qt::Horizontal), hp);
        lay->addWidget(vertical);
        lay->addWidget(horizontal);
        page.resize(300, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        vertical->scrollArea()->setFocus();
        QTest::keyClick(vertical->scrollArea(), Qt::Key_PageDown);
        QCOMPARE(vertical->lastTarget(), 500.0);
        QCOMPARE(vertical->lastDuration(), 200);
        QTest::keyClick(vertical->scrollArea(), Qt::Key_Down); // arrows are not among its keys
        QCOMPARE(vertical->lastTarget(), 500.0);
        horizontal->scrollArea()->setFocus();
        QTest::keyClick(horizontal->scrollArea(), Qt::Key_End);
        QCOMPARE(horizontal->lastTarget(), 0.0); // ignored on a horizontal view
        QVERIFY(page.keys.contains(Qt::Key_PageDown));
        QVERIFY(page.keys.contains(Qt::Key_End));
    }

    void doubleAndRightClicks() {
        qint64 now = 1000;
        int doubles = 0, rights = 0;
        auto *cell = new QLabel(QStringLiteral("单元格"));
        MouseExtraClick click(cell, [&](QMouseEvent *) { ++doubles; }, [&](QMouseEvent *) { ++rights; }, QVariant(1),
                              [&] { return now; });
        click.resize(100, 30);
        click.show();
        auto press = [&](qint64 at) {
            now = at;
            QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(5, 5));
        };
        press(2000);
        press(2299);
        QCOMPARE(doubles, 1);
        press(3000);
        press(3300);
        QCOMPARE(doubles, 1);
        press(4000);
        click.setItem(QVariant(2));
        press(4100); // another cell
        QCOMPARE(doubles, 1);
        QTest::mouseClick(cell, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(rights, 1);
    }

    void contextMenus() {
        widgettest::Frame frame;
        int opened = 0;
        auto builder = [](QWidget *, RightOrLongPressMenu::Close close) {
            auto *b = new QPushButton(QStringLiteral("删除"));
            QObject::connect(b, &QPushButton::clicked, b, [close] { close(); });
            return b;
        };
        auto *first = new RightOrLongPressMenu(new QLabel(QStringLiteral("一")), [&] { ++opened; }, builder, frame.app.get());
        auto *second = new RightOrLongPressMenu(new QLabel(QStringLiteral("二")), [&] { ++opened; }, builder, frame.app.get());
        first->setGeometry(10, 10, 100, 30);
        second->setGeometry(10, 100, 100, 30);
        first->show();
        second->show();
        QTest::mouseClick(first->findChild<QLabel *>(), Qt::RightButton);
        QCOMPARE(opened, 1);
        QVERIFY(first->menu() && first->menu()->isVisible());
        // Anchored at the bottom centre of the element.
        const QPoint anchor = first->mapTo(frame.app.get(), QPoint(50, 30));
        QTRY_VERIFY(std::abs(first->menu()->geometry().left() + 6 - anchor.x()) <= 1);
        second->open();
        QVERIFY(!first->menu());
        QCOMPARE(RightOrLongPressMenu::openMenu(), second->menu());
        // A right click beside the menu closes it.
        QTest::mouseClick(second->menu()->parentWidget(), Qt::RightButton, {}, QPoint(600, 600));
        QTRY_VERIFY(!second->menu());
        // An entry closes the menu after its action.
        second->open();
        QTest::mouseClick(second->menu()->findChild<QPushButton *>(), Qt::LeftButton);
        QTRY_VERIFY(!second->menu());
    }

    void resizeGrip() {
        QList<QPointF> deltas;
        MouseResizeWidget grip([&](QPointF d) { deltas << d; }, Qt::Horizontal);
        grip.resize(10, 200);
        grip.show();
        QCOMPARE(grip.width(), 10);
        drag(&grip, QPoint(5, 100), QPoint(45, 100));
        QVERIFY(!deltas.isEmpty());
        double total = 0;
        for (auto d : deltas)
            total += d.x();
        QCOMPARE(total, 40.0);
    }

    void pageKeysComeFirst() {
        QList<int> seen;
        auto *edit = new QLineEdit;
        DeskTopKeyboardPress keys(edit, [&](QWidget *, QKeyEvent *e) {
            seen << e->key();
            return e->key() == Qt::Key_F5 ? KeyEventResult::handled : KeyEventResult::ignored;
        });
        keys.show();
        QVERIFY(QTest::qWaitForWindowExposed(&keys));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QTest::keyClick(edit, Qt::Key_F5);
        QCOMPARE(edit->text(), QStringLiteral("ab")); // passed on after the handler
        QCOMPARE(seen, QList<int>({Qt::Key_A, Qt::Key_B, Qt::Key_F5}));
    }

    void heightReportedOnce() {
        QList<double> heights;
        auto *child = new QWidget;
        child->setFixedHeight(37);
        auto *g = new GrowingWidget(child, [&](double h) { heights << h; });
        g->show();
        QTRY_COMPARE(heights.size(), 1);
        QCOMPARE(heights.first(), 37.0);
        child->setFixedHeight(60);
        QTest::qWait(20); // a report that must not come: a fixed wait is the check
        QCOMPARE(heights.size(), 1);
        delete g;
        // Removed before its first frame ends: never reports.
        auto *gone = new GrowingWidget(new QWidget, [&](double h) { heights << h; });
        gone->show();
        delete gone;
        QTest::qWait(20); // a report from the deleted widget would have come
        QCOMPARE(heights.size(), 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstPointerHelpers)

#include "tst_pointer_helpers.moc"

} // namespace tst_pointer_helpers
