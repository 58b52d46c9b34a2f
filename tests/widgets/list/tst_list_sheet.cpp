// labels: gui
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/list_sheet.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tst_list_sheet {

namespace {
QWidget *row(int i) {
    auto *l = new QLabel(QStringLiteral("entry %1").arg(i));
    l->setFixedHeight(40);
    l->setObjectName(QStringLiteral("entry%1").arg(i));
    return l;
}

// Runs the sheet; the result lands in `out` once it completes.
struct Run {
    std::shared_ptr<std::optional<std::optional<int>>> out = std::make_shared<std::optional<std::optional<int>>>();
    bool done() const { return out->has_value(); }
    std::optional<int> value() const { return out->value_or(std::nullopt); }
};
Run open(SheetPosition pos, ListSheetOptions o, QWidget *context) {
    Run r;
    auto task = [](auto out, SheetPosition pos, ListSheetOptions o, QWidget *context) -> QCoro::Task<void> {
        auto v = co_await showListSheet(pos, std::move(o), context);
        *out = v;
    };
    task(r.out, pos, std::move(o), context);
    return r;
}

ShowListWidget *shownSheet(QWidget *window) {
    for (auto *s : window->findChildren<ShowListWidget *>())
        if (s->isVisible() && !DialogRoute::of(s)->isClosed())
            return s;
    return nullptr;
}
} // namespace

class TstListSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    ListSheetOptions rows(int count) {
        ListSheetOptions o;
        o.itemCount = count;
        o.builder = [](QWidget *, int i) { return row(i); };
        return o;
    }

private Q_SLOTS:
    void init() {
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        window.reset();
        QCoreApplication::processEvents();
    }

    void tapReturnsTheEntryIndex() {
        Run r = open(SheetPosition::bottom, rows(4), window.get());
        ShowListWidget *sheet = shownSheet(window.get());
        QVERIFY(sheet);
        QCOMPARE(sheet->entries().size(), 4);
        QTest::mouseClick(sheet->entries().at(2), Qt::LeftButton);
        QTRY_VERIFY(r.done());
        QCOMPARE(r.value(), std::optional<int>(2));
    }

    void keyboardPicksAndEscapeCloses() {
        Run r = open(SheetPosition::bottom, rows(3), window.get());
        ShowListWidget *sheet = shownSheet(window.get());
        QTRY_VERIFY(sheet->entries().at(0)->hasFocus());
        QTest::keyClick(sheet->entries().at(0), Qt::Key_Down);
        QVERIFY(sheet->entries().at(1)->hasFocus());
        QTest::keyClick(sheet->entries().at(1), Qt::Key_Return);
        QTRY_VERIFY(r.done());
        QCOMPARE(r.value(), std::optional<int>(1));
        Run esc = open(SheetPosition::bottom, rows(3), window.get());
        sheet = shownSheet(window.get());
        QTRY_VERIFY(sheet->entries().at(0)->hasFocus());
        QTest::keyClick(sheet->entries().at(0), Qt::Key_Escape);
        QTRY_VERIFY(esc.done());
        QCOMPARE(esc.value(), std::nullopt);
    }

    void pressBesideThePanelClosesWithNothing() {
        Run r = open(SheetPosition::bottom, rows(2), window.get());
        ShowListWidget *sheet = shownSheet(window.get());
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(r.done());
        QCOMPARE(r.value(), std::nullopt);
    }

    void withoutClickRetOnlyTheCallersControlsClose() {
        ListSheetOptions o = rows(3);
        o.clickRet = false;
        Run r = open(SheetPosition::bottom, o, window.get());
        ShowListWidget *sheet = shownSheet(window.get());
        QTest::mouseClick(sheet->entries().at(1), Qt::LeftButton);
        QTest::qWait(20); // a close that must not come has had its time
        QVERIFY(!r.done());
        ShowListWidget::of(sheet->entries().at(1))->close(7);
        QTRY_VERIFY(r.done());
        QCOMPARE(r.value(), std::optional<int>(7));
        // Ready children never return an index.
        ListSheetOptions c;
        auto *b = new QPushButton("own");
        c.children = QList<QWidget *>{b, new QLabel("info")};
        Run rc = open(SheetPosition::top, c, window.get());
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::qWait(20); // a close that must not come has had its time
        QVERIFY(!rc.done());
        ShowListWidget::of(b)->close();
        QTRY_VERIFY(rc.done());
        QCOMPARE(rc.value(), std::nullopt);
    }

    void panelHeightIsLimited() {
        QCOMPARE(ShowListWidget::maxPanelHeight(300.0, 600, 200), 280.0);
        QCOMPARE(ShowListWidget::maxPanelHeight(std::nullopt, 600, 0), 480.0);
        QCOMPARE(ShowListWidget::maxPanelHeight(300.0, 600, 0), 300.0);
        ListSheetOptions o = rows(30);
        o.maxHeight = 300;
        o.offsetHeight = 200;
        open(SheetPosition::bottom, o, window.get());
        ShowListWidget *sheet = shownSheet(window.get());
        QCOMPARE(sheet->panel()->height(), 280);
        // At most 400 wide, centred in its window frame (40 % of 800, at least 468).
        QCOMPARE(sheet->width(), 468);
        QCOMPARE(sheet->panel()->width(), 400);
        QCOMPARE(sheet->panel()->x(), 34);
        // A short list is as high as its entries (10 above and below).
        ShowListWidget::of(sheet->panel())->close();
        open(SheetPosition::bottom, rows(2), window.get());
        sheet = shownSheet(window.get());
        QCOMPARE(sheet->panel()->height(), 2 * 40 + 20);
    }

    void scrollToIndexBringsTwoPastIntoView() {
        ListSheetOptions o = rows(30);
        o.maxHeight = 200;
        o.scrollToIndex = 5;
        open(SheetPosition::bottom, o, window.get());
        ShowListWidget *sheet = shownSheet(window.get());
        QWidget *seventh = sheet->entries().at(7);
        QScrollArea *area = sheet->list();
        QTRY_VERIFY(area->verticalScrollBar()->value() > 0);
        const QRect inView(seventh->mapTo(area->viewport(), QPoint()), seventh->size());
        QVERIFY(area->viewport()->rect().contains(inView));
    }

    void titleAndAddButton() {
        int adds = 0;
        ListSheetOptions o = rows(2);
        auto *title = new QLabel("title");
        o.titleWidget = title;
        o.onAdd = [&] { ++adds; };
        open(SheetPosition::bottom, o, window.get());
        ShowListWidget *sheet = shownSheet(window.get());
        // Bottom: the title above the list.
        QVERIFY(title->mapTo(sheet, QPoint()).y() < sheet->entries().first()->mapTo(sheet, QPoint()).y());
        QVERIFY(sheet->addButton());
        QCOMPARE(sheet->addButton()->text(), QStringLiteral("+ 增加"));
        QCOMPARE(sheet->addButton()->height(), ShowListWidget::kAddHeight);
        QCOMPARE(sheet->addButton()->y(), sheet->panel()->geometry().bottom() + 1);
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        QCOMPARE(adds, 1);
        QVERIFY(shownSheet(window.get()) == sheet);
        sheet->close();

        ListSheetOptions t = rows(2);
        auto *below = new QLabel("below");
        t.titleWidget = below;
        open(SheetPosition::top, t, window.get());
        sheet = shownSheet(window.get());
        QVERIFY(below->mapTo(sheet, QPoint()).y() > sheet->entries().last()->mapTo(sheet, QPoint()).y());
        QVERIFY(!sheet->addButton());
    }
};

ERP_WIDGET_TEST_MAIN(TstListSheet)

#include "tst_list_sheet.moc"

} // namespace tst_list_sheet
