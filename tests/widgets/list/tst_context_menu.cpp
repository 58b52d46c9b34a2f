// labels: gui
#include "widget_test_main.h"
#include "widgets/list/context_menu.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace tst_context_menu {

namespace {
QWidget *fixedEntry(const QString &text, int height) {
    auto *b = new QPushButton(text);
    b->setFixedHeight(height);
    return b;
}

ContextMenuBuilder entries(int count, int height, QStringList *log = nullptr) {
    return [=](QWidget *) {
        QList<QWidget *> list;
        for (int i = 0; i < count; ++i) {
            auto *b = static_cast<QPushButton *>(fixedEntry(QStringLiteral("e%1").arg(i), height));
            QObject::connect(b, &QPushButton::clicked, b, [b, i, log] {
                // Entries close the menu before they act.
                ModalRoute::of(b)->pop(i);
                if (log)
                    log->append(QStringLiteral("e%1").arg(i));
            });
            list.append(b);
        }
        return list;
    };
}

// The shown widget of that class in a route that is not closing.
template <class T> T *findShown(QWidget *window) {
    const auto all = window->findChildren<T *>();
    for (T *w : all)
        if (w->isVisible() && !ModalRoute::of(w)->isPopped())
            return w;
    return nullptr;
}
} // namespace

class TstContextMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;

private Q_SLOTS:
    void init() {
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void placementKeepsTheMenuInsideTheWindow_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("panel");
        QTest::newRow("free") << QPoint(100, 100) << 80 << QRect(100, 100, 160, 80);
        // 50 px from the right edge: shifted 110 px left, right edge on the window's.
        QTest::newRow("right edge") << QPoint(750, 100) << 80 << QRect(640, 100, 160, 80);
        QTest::newRow("bottom edge") << QPoint(100, 550) << 80 << QRect(100, 520, 160, 80);
        QTest::newRow("corner") << QPoint(790, 590) << 80 << QRect(640, 520, 160, 80);
        QTest::newRow("whole height") << QPoint(10, 300) << 600 << QRect(10, 0, 160, 600);
    }
    void placementKeepsTheMenuInsideTheWindow() {
        QFETCH(QPoint, pointer);
        QFETCH(int, height);
        QFETCH(QRect, panel);
        QCOMPARE(ContextMenuWidget::placement(pointer, QSize(800, 600), height), panel);
    }

    void menuIsPlacedForEstimatedHeightsThenForMeasuredOnes() {
        showContextMenu(entries(3, 40), window.get(), QPoint(100, 550));
        auto *menu = findShown<ContextMenuWidget>(window.get());
        QVERIFY(menu);
        // First frame: 8 + 3 x 24.
        QCOMPARE(menu->panelRect(), QRect(100, 520, 160, 80));
        QTRY_VERIFY(menu->measured(menu->entries().last()));
        QCOMPARE(menu->menuHeight(), 8 + 3 * 40);
        QCOMPARE(menu->panelRect(), QRect(100, 600 - 128, 160, 128));
        // The entries are all visible inside the card.
        for (QWidget *e : menu->entries()) {
            const QRect r(e->mapTo(window.get(), QPoint()), e->size());
            QVERIFY2(menu->panelRect().contains(r), qPrintable(QString("%1").arg(e->height())));
        }
    }

    void menuTallerThanTheWindowIsLimitedAndAtTheTop() {
        showContextMenu(entries(30, 40), window.get(), QPoint(300, 400));
        auto *menu = findShown<ContextMenuWidget>(window.get());
        QVERIFY(menu);
        QTRY_VERIFY(menu->measured(menu->entries().last()));
        QCOMPARE(menu->panelRect(), QRect(300, 0, 160, 600));
    }

    void entryResultAndBarrierDismissal() {
        // An entry pops the route with its value.
        QStringList log;
        std::optional<QVariant> result;
        auto run = [&]() -> QCoro::Task<void> {
            result = co_await showModal(window.get(), [&](ModalRoute *route) -> QWidget * {
                return new ContextMenuWidget(QPoint(50, 50), entries(2, 30, &log), route);
            });
        };
        run();
        auto *menu = findShown<ContextMenuWidget>(window.get());
        QVERIFY(menu);
        auto *route = ModalRoute::of(menu);
        QCOMPARE(route->barrierLabel(), QStringLiteral("Dismiss"));
        QTRY_VERIFY(menu->measured(menu->entries().last()));
        QTest::mouseClick(static_cast<QPushButton *>(menu->entries().at(1)), Qt::LeftButton);
        QTRY_VERIFY(result);
        QCOMPARE(result->toInt(), 1);
        QCOMPARE(log, QStringList{"e1"});
        // The route fades out and goes.
        QPointer<ModalRoute> gone(route);
        QTRY_VERIFY(!gone);

        // A press on the barrier closes with no result; one inside the card does not.
        result.reset();
        run();
        menu = findShown<ContextMenuWidget>(window.get());
        QTRY_VERIFY(menu->measured(menu->entries().last()));
        const QPoint inCard = menu->panelRect().topLeft() + QPoint(80, 2);
        QWidget *under = window->childAt(inCard);
        QVERIFY(under && under != menu);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window.get(), inCard));
        QTest::qWait(20); // a pick that must not come has had its time
        QVERIFY(!result);
        QTest::mouseClick(menu, Qt::RightButton, {}, QPoint(600, 500));
        QTRY_VERIFY(result);
        QVERIFY(!result->isValid());
        QVERIFY(log.size() == 1);
        QTRY_VERIFY(window->findChildren<ModalRoute *>().isEmpty());

        // Escape closes it too.
        result.reset();
        run();
        route = ModalRoute::of(findShown<ContextMenuWidget>(window.get()));
        QTest::keyClick(route, Qt::Key_Escape);
        QTRY_VERIFY(result);
        QVERIFY(!result->isValid());
    }

    void fadeCurves() {
        QCOMPARE(FadeScaleTransition::openingOpacity(0), 0.0);
        QCOMPARE(FadeScaleTransition::openingOpacity(0.15), 0.5);
        // Fully visible after 135 of 450 ms.
        QCOMPARE(FadeScaleTransition::openingOpacity(135.0 / 450), 1.0);
        QCOMPARE(FadeScaleTransition::openingOpacity(0.8), 1.0);
        QCOMPARE(FadeScaleTransition::closingOpacity(0.5), 0.5);
        QCOMPARE(FadeScaleTransition::closingOpacity(1), 0.0);
    }

    void rightClickAndLongPressOnTheControlOpenTheMenu() {
        auto *label = new QLabel("goods class");
        auto *wrapped = new ContextMenu(label, entries(3, 30), window.get());
        wrapped->setGeometry(700, 20, 100, 40);
        wrapped->show();
        QTest::mouseClick(label, Qt::RightButton, {}, QPoint(50, 20));
        auto *menu = findShown<ContextMenuWidget>(window.get());
        QVERIFY(menu);
        // At the pointer (750, 40), kept inside the right edge.
        QCOMPARE(menu->panelRect().topLeft(), QPoint(640, 40));
        ModalRoute::of(menu)->pop();
        QTRY_VERIFY(!findShown<ContextMenuWidget>(window.get()));

        // A press held for the long-press time opens it; a short click does not.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::qWait(ContextMenu::kLongPressMs + 100); // past a long press: a menu that must not open has had its time
        QVERIFY(!findShown<ContextMenuWidget>(window.get()));
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(findShown<ContextMenuWidget>(window.get()));
        QCOMPARE(findShown<ContextMenuWidget>(window.get())->panelRect().topLeft(), QPoint(640, 30));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(10, 10));
    }
};

ERP_WIDGET_TEST_MAIN(TstContextMenu)

#include "tst_context_menu.moc"

} // namespace tst_context_menu
