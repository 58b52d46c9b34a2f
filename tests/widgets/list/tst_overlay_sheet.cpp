// labels: gui
#include "widget_test_main.h"
#include "widgets/list/overlay_sheet.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace tst_overlay_sheet {

namespace {
QWidget *box(int w, int h, const QString &name = QString()) {
    auto *l = new QLabel(name);
    l->setFixedSize(w, h);
    l->setObjectName(name);
    return l;
}
using P = OverlayPlacement;
} // namespace
} // namespace tst_overlay_sheet
Q_DECLARE_METATYPE(OverlayShowOptions)
Q_DECLARE_METATYPE(OverlayPlacement)
namespace tst_overlay_sheet {

class TstOverlaySheet : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    OverlayShowOptions instant() {
        OverlayShowOptions o;
        o.duration = 0;
        return o;
    }

private Q_SLOTS:
    void init() {
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void placementFlipsToStayInside_data() {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<OverlayShowOptions>("options");
        QTest::addColumn<OverlayPlacement>("expected");
        OverlayShowOptions none, tall, wide, both, br, bl;
        tall.height = 240;
        wide.width = 200;
        both.height = 240;
        both.width = 200;
        br.alignment = Qt::AlignBottom | Qt::AlignRight;
        bl.alignment = Qt::AlignBottom | Qt::AlignLeft;
        QTest::newRow("plain") << QPointF(100, 500) << none << P{100, 500, {}, {}, Qt::TopLeftCorner};
        // 100 px above the bottom edge with a height of 240: opens upward.
        QTest::newRow("upward") << QPointF(100, 500) << tall << P{100, {}, {}, 100, Qt::BottomLeftCorner};
        QTest::newRow("fits down") << QPointF(100, 300) << tall << P{100, 300, {}, {}, Qt::TopLeftCorner};
        QTest::newRow("leftward") << QPointF(650, 10) << wide << P{{}, 10, 150, {}, Qt::TopRightCorner};
        QTest::newRow("fits right") << QPointF(600, 10) << wide << P{600, 10, {}, {}, Qt::TopLeftCorner};
        QTest::newRow("both") << QPointF(700, 550) << both << P{{}, {}, 100, 50, Qt::BottomRightCorner};
        QTest::newRow("bottom-right") << QPointF(300, 200) << br << P{{}, {}, 500, 400, Qt::BottomRightCorner};
        // Other alignments keep the top-left placement and grow from their corner.
        QTest::newRow("bottom-left") << QPointF(300, 200) << bl << P{300, 200, {}, {}, Qt::BottomLeftCorner};
    }
    void placementFlipsToStayInside() {
        QFETCH(QPointF, offset);
        QFETCH(OverlayShowOptions, options);
        QFETCH(OverlayPlacement, expected);
        QCOMPARE(OverlayEntrySheet::placement(offset, QSizeF(800, 600), options), expected);
    }

    void popupIsShownWhereThePlacementSays() {
        OverlayEntrySheet sheet;
        OverlayShowOptions o = instant();
        o.height = 240;
        sheet.show(box(120, 240), window.get(), QPointF(100, 500), o);
        QVERIFY(sheet.entry() && sheet.entry()->isVisible());
        QCOMPARE(sheet.popupRect(), QRect(100, 260, 120, 240));
        QCOMPARE(sheet.popup()->geometry(), sheet.popupRect());
        // Without a height it opens downward and is cut by the window.
        o.height.reset();
        sheet.show(box(120, 240), window.get(), QPointF(100, 500), o);
        QCOMPARE(sheet.popupRect(), QRect(100, 500, 120, 240));
    }

    void popupGrowsFromItsAnchoredCorner() {
        OverlayEntrySheet sheet;
        OverlayShowOptions o;
        o.width = 200;
        o.duration = 150;
        sheet.show(box(200, 100, "grow"), window.get(), QPointF(700, 50), o);
        const QRect target(500, 50, 200, 100);
        QCOMPARE(sheet.popupRect(), target);
        // It starts as a point at its top-right corner and ends at full size.
        QVERIFY(sheet.popup()->width() < 200);
        QVERIFY(sheet.popup()->geometry().right() == target.right() || sheet.popup()->width() == 0);
        QTRY_COMPARE(sheet.popup()->geometry(), target);
        QCOMPARE(sheet.popup()->findChild<QLabel *>("grow")->geometry(), QRect(0, 0, 200, 100));
    }

    void secondShowReplacesTheFirst() {
        OverlayEntrySheet sheet;
        sheet.show(box(50, 50, "first"), window.get(), QPointF(10, 10), instant());
        QPointer<QWidget> first = sheet.entry();
        sheet.tag = QStringLiteral("http://img/1.png");
        sheet.show(box(50, 50, "second"), window.get(), QPointF(20, 20), instant());
        QVERIFY(sheet.tag.isEmpty());
        QVERIFY(!first || !first->isVisible());
        QTRY_VERIFY(!first);
        QCOMPARE(window->findChildren<QLabel *>("first").size(), 0);
        QCOMPARE(window->findChildren<QLabel *>("second").size(), 1);
    }

    void outsidePressClosesInsidePressDoesNot_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("primary") << Qt::LeftButton;
        QTest::newRow("secondary") << Qt::RightButton;
    }
    void outsidePressClosesInsidePressDoesNot() {
        QFETCH(Qt::MouseButton, button);
        OverlayEntrySheet sheet;
        auto *inside = new QPushButton("in");
        inside->setFixedSize(100, 40);
        int clicks = 0;
        connect(inside, &QPushButton::clicked, [&] { ++clicks; });
        sheet.show(inside, window.get(), QPointF(100, 100), instant());
        sheet.tag = QStringLiteral("t");
        QTest::mouseClick(inside, Qt::LeftButton);
        QTest::mouseClick(sheet.popup(), button, {}, QPoint(5, 5));
        QCOMPARE(clicks, 1);
        QVERIFY(sheet.entry());
        QTest::mouseClick(sheet.entry(), button, {}, QPoint(500, 500));
        QVERIFY(!sheet.entry());
        QVERIFY(sheet.tag.isEmpty());
        // Closing a closed sheet does nothing.
        sheet.close();
        QVERIFY(!sheet.entry());
        QVERIFY(sheet.tag.isEmpty());
    }

    void closingFromThePopupsOwnActionIsSafe() {
        OverlayEntrySheet sheet;
        auto *entry = new QPushButton("pick");
        connect(entry, &QPushButton::clicked, [&] { sheet.close(); });
        sheet.show(entry, window.get(), QPointF(10, 10), instant());
        QPointer<QPushButton> alive(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        QVERIFY(!sheet.entry());
        QTRY_VERIFY(!alive);
    }

    void windowGoingAwayEndsThePopup() {
        OverlayEntrySheet &shared = SysOverlay::overlay();
        QCOMPARE(&shared, &SysOverlay::overlay());
        shared.show(box(10, 10), window.get(), QPointF(1, 1), instant());
        shared.tag = QStringLiteral("preview");
        shared.stamp = 42;
        window.reset();
        QVERIFY(!shared.entry());
        QVERIFY(shared.tag.isEmpty());
        QCOMPARE(shared.stamp, 42);
        shared.stamp = 0;
    }
};

ERP_WIDGET_TEST_MAIN(TstOverlaySheet)

#include "tst_overlay_sheet.moc"

} // namespace tst_overlay_sheet
