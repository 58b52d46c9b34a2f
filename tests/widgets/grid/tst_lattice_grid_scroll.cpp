// The grid's scrolling pieces without a window: linked scroll groups, the scroll bar's
// geometry, fade and thumb drag, the band layout, and the body scrolling while a column is
// dragged to an edge.
#include "widget_test_main.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_gesture_events.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid_layout_delegate.h"
#include "widgets/grid/lattice_grid/widgets/lattice_grid_scroll_holder.h"
#include "widgets/grid/lattice_grid/widgets/lattice_scrollbar.h"

#include <QtTest>

namespace tst_lattice_grid_scroll {

namespace {
// A vertical scroll report of content `content` in a view of `viewport`, scrolled to `pixels`.
LatticeScrollMetrics metrics(double pixels, double content, double viewport) {
    return {pixels, 0, std::max(0.0, content - viewport), viewport};
}
} // namespace

class TstLatticeGridScroll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- linked groups ----
    void membersMoveTogether() {
        LinkedScrollControllerGroup g;
        auto *body = g.addAndGet();
        auto *left = g.addAndGet();
        auto *right = g.addAndGet();
        body->attach(100, 1000);
        left->attach(100, 1000);
        right->attach(100, 900); // one item fewer
        QSignalSpy offsets(&g, &LinkedScrollControllerGroup::offsetChanged);
        body->setPixels(300);
        QCOMPARE(left->offset(), 300.0);
        QCOMPARE(right->offset(), 300.0);
        QCOMPARE(offsets.count(), 1);
        // A user scroll stops at each member's own end; a jump is taken unchanged.
        left->setPixels(900);
        QCOMPARE(body->offset(), 900.0);
        QCOMPARE(right->offset(), 800.0);
        g.jumpTo(900);
        QCOMPARE(right->offset(), 900.0);
        // Out of range for the driver itself: clamped, and the over-scroll reported.
        QCOMPARE(body->setPixels(2000), 1100.0);
        QCOMPARE(body->offset(), 900.0);
        // Same offset again: the notifier stays quiet.
        const int before = offsets.count();
        g.jumpTo(900);
        QCOMPARE(offsets.count(), before);
        // A view that joins later starts where its peers are.
        auto *later = g.addAndGet();
        QCOMPARE(later->offset(), 900.0);
        later->attach(100, 1000);
        QCOMPARE(g.attached().size(), size_t(4));
        // Removing the first member: the offset is the next attached one's.
        g.remove(body);
        QCOMPARE(g.offset(), left->offset());
    }
    void animationGlidesEveryMember() {
        LinkedScrollControllerGroup g;
        auto *a = g.addAndGet();
        auto *b = g.addAndGet();
        a->attach(100, 500);
        b->attach(100, 300);
        bool done = false;
        g.animateTo(350, 60, LinkedScrollControllerGroup::easeCurve(), [&] { done = true; });
        QVERIFY(a->isScrolling());
        QTRY_VERIFY(done);
        QCOMPARE(a->offset(), 350.0);
        QCOMPARE(b->offset(), 200.0); // with physics: its own end
        // A user scroll ends a running glide.
        g.animateTo(0, 5000);
        a->setPixels(100);
        QVERIFY(!g.isAnimating());
        QCOMPARE(b->offset(), 100.0);
    }

    // ---- scroll bar painter ----
    void thumbGeometry_data() {
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("viewport");
        QTest::addColumn<double>("thumbLength");
        QTest::addColumn<double>("thumbTop");
        // Track = viewport - 6.
        QTest::newRow("top") << 0.0 << 1000.0 << 206.0 << 41.2 << 3.0;
        QTest::newRow("middle") << 397.0 << 1000.0 << 206.0 << 41.2 << 3.0 + 0.5 * 158.8;
        QTest::newRow("end") << 794.0 << 1000.0 << 206.0 << 41.2 << 3.0 + 158.8;
        QTest::newRow("long content: at least 36") << 5000.0 << 100000.0 << 206.0 << 36.0 << 3.0 + 5000.0 / 99794 * 164;
        QTest::newRow("short track: as long as it") << 10.0 << 1000.0 << 30.0 << 24.0 << 3.0;
        // Over-scrolled by a tenth of the view past the top: the lower bound halves.
        QTest::newRow("over-scrolled") << -20.6 << 100000.0 << 206.0 << 18.0 << 3.0;
    }
    void thumbGeometry() {
        QFETCH(double, pixels);
        QFETCH(double, content);
        QFETCH(double, viewport);
        QFETCH(double, thumbLength);
        QFETCH(double, thumbTop);
        LatticeScrollbarPainter p;
        p.opacity = 1;
        p.thickness = 7;
        p.lastMetrics = metrics(pixels, content, viewport);
        p.lastAxisDirection = LatticeAxisDirection::down;
        p.layout(QSizeF(300, viewport));
        QVERIFY(p.thumbRect);
        QVERIFY2(qAbs(p.thumbRect->height() - thumbLength) < 0.01, qPrintable(QString::number(p.thumbRect->height())));
        QVERIFY2(qAbs(p.thumbRect->top() - thumbTop) < 0.01, qPrintable(QString::number(p.thumbRect->top())));
        // Right side, 3 px in from the edge.
        QCOMPARE(p.thumbRect->right(), 300.0 - 3);
        QCOMPARE(p.thumbRect->width(), 7.0);
    }
    void thumbSidesAndGrabbing() {
        LatticeScrollbarPainter p;
        p.opacity = 1;
        p.thickness = 3;
        p.lastMetrics = metrics(0, 1000, 206);
        p.lastAxisDirection = LatticeAxisDirection::down;
        p.layout(QSizeF(300, 206));
        const QRectF thumb = *p.thumbRect;
        QVERIFY(p.hitTestOnlyThumbInteractive(thumb.center(), false));
        // Near a thin thumb: a touch grabs it, a mouse does not.
        const QPointF beside(thumb.left() - 10, thumb.center().y());
        QVERIFY(!p.hitTestOnlyThumbInteractive(beside, false));
        QVERIFY(p.hitTestOnlyThumbInteractive(beside, true));
        // Faded out: nothing to grab.
        p.opacity = 0;
        QVERIFY(!p.hitTestOnlyThumbInteractive(thumb.center(), false));
        QCOMPARE(p.hitTest(thumb.center()), std::optional<bool>(false));
        // Right to left: the vertical thumb is on the left.
        p.opacity = 1;
        p.textDirection = Qt::RightToLeft;
        p.layout(QSizeF(300, 206));
        QCOMPARE(p.thumbRect->left(), 3.0);
        // Horizontal: along the bottom, reversed direction starts at the far end.
        p.textDirection = Qt::LeftToRight;
        p.lastMetrics = metrics(0, 1000, 300);
        p.lastAxisDirection = LatticeAxisDirection::left;
        p.layout(QSizeF(300, 206));
        QCOMPARE(p.thumbRect->bottom(), 206.0 - 3);
        QVERIFY(qAbs(p.thumbRect->right() - (300 - 3)) < 0.01);
        // Content that fits: nothing drawn, nothing grabbed.
        LatticeScrollbarPainter fits;
        fits.opacity = 1;
        fits.lastMetrics = metrics(0, 100, 206);
        fits.lastAxisDirection = LatticeAxisDirection::down;
        fits.layout(QSizeF(300, 206));
        QVERIFY(!fits.thumbRect);
        QVERIFY(!fits.hitTestOnlyThumbInteractive(QPointF(295, 10), true));
    }

    // ---- scroll bar state ----
    void fadesAndDrags() {
        LinkedScrollControllerGroup v, h;
        auto *rows = v.addAndGet();
        auto *cols = h.addAndGet();
        rows->attach(206, 1000);
        cols->attach(300, 300);
        LatticeScrollbar bar(cols, rows, {false, 3, 8, 1.5, 4});
        QCOMPARE(bar.painter().opacity, 0.0);
        bar.handleScrollUpdate(LatticeAxisDirection::down, metrics(0, 1000, 206));
        QTRY_VERIFY(bar.painter().opacity > 0.999);
        bar.handleScrollEnd();
        QVERIFY(bar.fadeOutPending());
        QImage img(300, 206, QImage::Format_ARGB32);
        QPainter painter(&img);
        bar.paint(painter, img.size());
        const QRectF thumb = *bar.painter().thumbRect;
        // A press shorter than 100 ms does nothing.
        QVERIFY(bar.pressEvent(thumb.center()));
        QVERIFY(bar.releaseEvent(thumb.center()));
        QVERIFY(!bar.isHeld());
        QCOMPARE(rows->offset(), 0.0);
        // Held: thicker and rounder; moving by d scrolls by d x range / (track - thumb).
        QVERIFY(bar.pressEvent(thumb.center()));
        QTRY_VERIFY(bar.isHeld());
        QVERIFY(!bar.fadeOutPending());
        QTRY_VERIFY(qAbs(bar.currentThickness() - 8) < 1e-6);
        QVERIFY(qAbs(bar.currentRadius() - 4) < 1e-6);
        const double room = 200 - thumb.height();
        bar.moveEvent(thumb.center() + QPointF(0, 20));
        QVERIFY(qAbs(rows->offset() - 20 * 794 / room) < 0.01);
        bar.releaseEvent(thumb.center() + QPointF(0, 20));
        QVERIFY(bar.fadeOutPending());
        QTRY_VERIFY(qAbs(bar.currentThickness() - 3) < 1e-6);
        // The other axis scrolls: its thumb is painted instead.
        h.applyViewportDimension(300);
        bar.handleScrollUpdate(LatticeAxisDirection::right, metrics(10, 900, 300));
        QCOMPARE(bar.painter().lastAxisDirection, std::optional(LatticeAxisDirection::right));
        // Always shown: no fade-out.
        LatticeScrollbar always(cols, rows, {true, 7, 7, 10, 4});
        QTRY_VERIFY(always.painter().opacity > 0.999); // shown after the first frame by itself
        always.handleScrollEnd();
        QVERIFY(!always.fadeOutPending());
        // Same width held: only the corners change (10 -> 4).
        QVERIFY(qAbs(always.currentThickness() - 7) < 1e-9);
    }

    // ---- band layout ----
    void layout_data() {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<QRectF>("body");
        QTest::addColumn<QRectF>("leftRows");
        QTest::addColumn<QRectF>("rightRows");
        // 800 x 400, titles 30 high.
        QTest::newRow("plain") << false << false << false << 0.0 << 0.0 << QRectF(0, 31, 800, 369) << QRectF() << QRectF();
        QTest::newRow("frozen both sides") << false << false << false << 100.0 << 150.0 << QRectF(100, 31, 549, 369)
                                           << QRectF(0, 31, 100, 369) << QRectF(650, 31, 151, 369);
        QTest::newRow("header and footer") << false << true << true << 0.0 << 0.0 << QRectF(0, 31 + 31 + 1 - 1, 800, 400 - 62 - 31)
                                           << QRectF() << QRectF();
        QTest::newRow("right to left") << true << false << false << 100.0 << 0.0 << QRectF(0, 31, 700, 369)
                                       << QRectF(701, 31, 100, 369) << QRectF();
    }
    void layout() {
        QFETCH(bool, rtl);
        QFETCH(bool, header);
        QFETCH(bool, footer);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(QRectF, body);
        QFETCH(QRectF, leftRows);
        QFETCH(QRectF, rightRows);
        LatticeGridLayoutInput in;
        in.width = 800;
        in.height = 400;
        in.rtl = rtl;
        in.header = header;
        in.footer = footer;
        in.leftFrozen = left > 0;
        in.leftFrozenWidth = left;
        in.rightFrozen = right > 0;
        in.rightFrozenWidth = right;
        const auto r = LatticeGridLayoutDelegate::performLayout(in);
        QCOMPARE(r.bodyRows, body);
        QCOMPARE(r.leftFrozenRows.value_or(QRectF()), leftRows);
        QCOMPARE(r.rightFrozenRows.value_or(QRectF()), rightRows);
        QCOMPARE(r.columnRowDivider.top(), body.top() - 1);
        if (footer) {
            QCOMPARE(r.footer->top(), 400.0 - 31);
            QCOMPARE(r.sumTotalText->width(), 45.0);
        }
    }
    void headerTakesAtMostFortyPercent() {
        LatticeGridLayoutInput in;
        in.width = 500;
        in.height = 100;
        in.header = true;
        in.headerHeight = 80;
        const auto r = LatticeGridLayoutDelegate::performLayout(in);
        QCOMPARE(r.header->height(), 40.0);
        QCOMPARE(r.bodyColumns.top(), 40.0); // the divider lies over the titles' first line
        in.footer = true;
        in.sumLabelWidth = 200;
        QCOMPARE(LatticeGridLayoutDelegate::performLayout(in).sumTotalText->width(), 200.0);
    }

    // ---- a column dragged to an edge ----
    void dragToAnEdgeScrollsTheBody() {
        LatticeGridScrollHolder holder;
        auto *titles = holder.horizontal.addAndGet();
        holder.bodyRowsHorizontal = holder.horizontal.addAndGet();
        holder.bodyRowsVertical = holder.vertical.addAndGet();
        LatticeGridSetup setup;
        for (int i = 0; i < 10; ++i)
            setup.columns.push_back(LatticeColumn::create(QStringLiteral("c%1").arg(i), "C", LatticeColumnType::text(), {.width = 100}));
        setup.scroll = &holder;
        LatticeGridStateManager s(std::move(setup));
        s.setGridGlobalOffsetProvider([] { return std::optional(QPointF(50, 20)); });
        s.setLayout(400, 300);
        titles->attach(400, 1000);
        holder.bodyRowsHorizontal->attach(400, 1000);
        holder.bodyRowsVertical->attach(200, 1000);
        // Within 10 px of the right edge (x 50 + 400 - 10): glides right at 200 px/s.
        s.eventManager().addEvent(std::make_shared<LatticeGridScrollUpdateEvent>(QPointF(445, 100)));
        QVERIFY(holder.isBodyRowsHorizontalScrolling());
        QTRY_VERIFY(holder.horizontalOffset() > 0);
        const double moved = holder.horizontalOffset();
        QVERIFY(moved < 600);
        QCOMPARE(titles->offset(), holder.bodyRowsHorizontal->offset());
        // Back inside: stops where it is.
        QTest::qWait(15); // past the 10 ms throttle
        s.eventManager().addEvent(std::make_shared<LatticeGridScrollUpdateEvent>(QPointF(200, 100)));
        QVERIFY(!holder.isBodyRowsHorizontalScrolling());
        const double stopped = holder.horizontalOffset();
        QTest::qWait(30); // a glide that must not go on
        QCOMPARE(holder.horizontalOffset(), stopped);
        // Left edge zone: 11 px in; without a selecting mode nothing scrolls.
        QVERIFY(s.needMovingScroll(QPointF(60, 100), LatticeMoveDirection::left));
        QVERIFY(!s.needMovingScroll(QPointF(61, 100), LatticeMoveDirection::left));
        s.setSelectingMode(LatticeGridSelectingMode::none);
        QVERIFY(!s.needMovingScroll(QPointF(445, 100), LatticeMoveDirection::right));
    }
};

ERP_WIDGET_TEST_MAIN(TstLatticeGridScroll)

#include "tst_lattice_grid_scroll.moc"

} // namespace tst_lattice_grid_scroll
