// labels: gui
// Paged list screens as the user sees them: the first page, the next page at the end of the
// scroll, the loading footer, the empty state, pull down, back to top, rows that are tapped
// and long pressed, and the grouped list with its runs and its row count.
#include "widget_test_main.h"
#include "widgets/state_page/group_list_page_state.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_fixture.h"

#include <QCoroSignal>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>
#include <memory>

namespace tst_list_page_state {

namespace {
class PendingPage : public QObject {
    Q_OBJECT
public:
    std::optional<int> size;
    void answer(std::optional<int> n) {
        size = n;
        Q_EMIT answered();
    }
Q_SIGNALS:
    void answered();
};

// Answers pages from a script of sizes (-1: the page could not be read), or holds them.
struct PageSource {
    QList<int> script;
    QList<int> requested;
    bool hold = false;
    std::vector<std::unique_ptr<PendingPage>> pending;
    int base = 0; // what the rows of a page are made from (a filter)

    QCoro::Task<std::optional<int>> next(int page) {
        requested << page;
        if (hold) {
            pending.push_back(std::make_unique<PendingPage>());
            PendingPage *p = pending.back().get();
            co_await qCoro(p, &PendingPage::answered);
            std::optional<int> n = p->size;
            co_return n;
        }
        const int n = script.isEmpty() ? 0 : script.takeFirst();
        co_return n < 0 ? std::nullopt : std::optional<int>(n);
    }
};

class IntListPage : public ListPageState<int> {
public:
    PageSource source;
    int rebuilds = 0;
    QList<int> pressed;
    QStringList longPressTrace;
    ListRowArea *pressedRow = nullptr;

    QWidget *title() override { return new QLabel(QStringLiteral("库存查询")); }
    QCoro::Task<std::optional<QList<int>>> loadPageData(int p) override {
        const int base = source.base;
        auto task = source.next(p);
        const std::optional<int> n = co_await std::move(task);
        if (!n)
            co_return std::nullopt;
        QList<int> out;
        for (int i = 0; i < *n; ++i)
            out << base + p * 100 + i;
        co_return out;
    }
    QWidget *buildListItem(int, const int &row) override {
        auto *l = new QLabel(QString::number(row));
        l->setFixedHeight(50);
        return l;
    }
    void onBeforeRebuild() override { ++rebuilds; }
    void onPressedItem(const int &row) override { pressed << row; }
    QCoro::Task<void> onLongPressItem(const int &row) override {
        longPressTrace << QStringLiteral("handler %1 rebuilt %2").arg(row).arg(rowWidget(0) != pressedRow);
        co_return;
    }
};

QLabel *rowLabel(ListPageStateBase *page, int i) {
    ListRowArea *r = page->rowWidget(i);
    return r ? qobject_cast<QLabel *>(r->content()) : nullptr;
}

QString footerText(QWidget *footer) {
    auto *f = qobject_cast<ListFooter *>(footer);
    return f ? f->text() : QStringLiteral("<none>");
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    QApplication::sendEvent(w, &e);
}

// Drags the list down by `dy` from a point on its viewport.
void pull(QScrollArea *view, int dy) {
    QWidget *vp = view->viewport();
    const QPoint from(vp->width() / 2, 20);
    QWidget *target = vp->childAt(from) ? vp->childAt(from) : vp;
    const QPoint local = target->mapFrom(vp, from);
    sendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i)
        sendMouse(target, QEvent::MouseMove, local + QPoint(0, dy * i / 8), Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, local + QPoint(0, dy), Qt::NoButton);
}

void scrollToEnd(ListPageStateBase *page) {
    QScrollBar *bar = page->listView()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
}

struct GoodsRow {
    std::optional<qint64> goodsId;
    int n = 0;
};

class BatchList : public GroupListPageState<GoodsRow> {
public:
    QList<QList<GoodsRow>> pages;
    bool hold = false;
    std::unique_ptr<PendingPage> pending;
    QList<int> headers; // first row of each run
    QList<std::pair<int, GroupPosition>> items;

    QWidget *title() override { return new QLabel(QStringLiteral("批次保质期")); }
    QCoro::Task<std::optional<QList<GoodsRow>>> loadPageData(int p) override {
        if (hold) {
            pending = std::make_unique<PendingPage>();
            co_await qCoro(pending.get(), &PendingPage::answered);
        }
        std::optional<QList<GoodsRow>> out;
        if (p - 1 < pages.size())
            out = pages.at(p - 1);
        else
            out = QList<GoodsRow>{};
        co_return out;
    }
    QWidget *buildGroupItem(const GoodsRow &row) override {
        headers << row.n;
        return new QLabel(QStringLiteral("goods %1").arg(row.goodsId.value_or(0)));
    }
    QWidget *buildListItem(const GoodsRow &row, GroupPosition position) override {
        items << std::pair{row.n, position};
        auto *l = new QLabel(QString::number(row.n));
        l->setFixedHeight(40);
        return l;
    }
};

QList<GoodsRow> goods(qint64 id, int from, int count) {
    QList<GoodsRow> out;
    for (int i = 0; i < count; ++i)
        out << GoodsRow{id, from + i};
    return out;
}
} // namespace

class TstListPageState : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> frame;

    template <class P> std::unique_ptr<P> shown(std::unique_ptr<P> page, QSize size = QSize(420, 400)) {
        page->resize(size);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()))
            qWarning("page not exposed");
        QCoreApplication::processEvents();
        return page;
    }

private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() { frame.reset(); }

    void firstPageThenNextPageAtTheEnd() {
        auto p = std::make_unique<IntListPage>();
        p->source.script = {20, 19};
        p = shown(std::move(p));
        QTRY_COMPARE(p->builtRowCount(), 20);
        QCOMPARE(p->source.requested, (QList<int>{1}));
        QCOMPARE(rowLabel(p.get(), 0)->text(), QStringLiteral("100"));
        QCOMPARE(footerText(p->loadingFooter()), QString());
        QVERIFY(!p->emptyWidget());
        scrollToEnd(p.get());
        QTRY_COMPARE(p->builtRowCount(), 39);
        QCOMPARE(p->source.requested, (QList<int>{1, 2}));
        QCOMPARE(rowLabel(p.get(), 20)->text(), QStringLiteral("200"));
        QVERIFY(p->finished);
        // The list has ended: further scrolling asks for nothing.
        p->listView()->verticalScrollBar()->setValue(0);
        scrollToEnd(p.get());
        QCOMPARE(p->source.requested, (QList<int>{1, 2}));
    }

    void loadingFooterWhileAPageIsOnItsWay() {
        auto p = std::make_unique<IntListPage>();
        p->source.hold = true;
        p = shown(std::move(p));
        QTRY_COMPARE(p->source.pending.size(), size_t(1));
        QCOMPARE(footerText(p->loadingFooter()), QStringLiteral("加载中..."));
        QCOMPARE(p->builtRowCount(), 0);
        QVERIFY(!p->emptyWidget()); // nothing before the first page
        p->source.pending[0]->answer(20);
        QTRY_COMPARE(p->builtRowCount(), 20);
        QCOMPARE(footerText(p->loadingFooter()), QString());
    }

    void failedPageKeepsTheRowsAndIsAskedAgain() {
        auto p = std::make_unique<IntListPage>();
        p->source.script = {20, -1, 20};
        p = shown(std::move(p));
        QTRY_COMPARE(p->builtRowCount(), 20);
        scrollToEnd(p.get());
        QTRY_COMPARE(p->source.requested, (QList<int>{1, 2}));
        QCOMPARE(p->builtRowCount(), 20);
        QCOMPARE(p->page, 2);
        QCOMPARE(footerText(p->loadingFooter()), QString()); // the spinner went away
        p->listView()->verticalScrollBar()->setValue(0);
        scrollToEnd(p.get());
        QTRY_COMPARE(p->builtRowCount(), 40);
        QCOMPARE(p->source.requested, (QList<int>{1, 2, 2}));
    }

    void emptyState_data() {
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<bool>("withText");
        QTest::addColumn<QString>("shown"); // the empty text, "" for no empty state
        QTest::newRow("no rows") << 0 << true << QStringLiteral("没有数据");
        QTest::newRow("no rows, no empty text") << 0 << false << QString();
        QTest::newRow("failed first page stays blank") << -1 << true << QString();
    }
    void emptyState() {
        QFETCH(int, firstPage);
        QFETCH(bool, withText);
        QFETCH(QString, shown);
        auto p = std::make_unique<IntListPage>();
        p->source.script = {firstPage};
        if (!withText)
            p->emptyText = nullptr;
        p = this->shown(std::move(p));
        QTRY_VERIFY(!p->loading);
        QCoreApplication::processEvents();
        QCOMPARE(p->builtRowCount(), 0);
        if (shown.isEmpty()) {
            QVERIFY(!p->emptyWidget());
            return;
        }
        QVERIFY(p->emptyWidget());
        QVERIFY(p->emptyWidget()->isVisible());
        auto *text = p->emptyWidget()->findChild<QLabel *>(QStringLiteral("emptyText"));
        QVERIFY(text);
        QCOMPARE(text->text(), shown);
    }

    void pullDownReloadsFromPageOne() {
        auto p = std::make_unique<IntListPage>();
        p->source.script = {20, 20, 5};
        p = shown(std::move(p));
        QTRY_COMPARE(p->builtRowCount(), 20);
        scrollToEnd(p.get());
        QTRY_COMPARE(p->builtRowCount(), 40);
        // A pull from the middle of the list only scrolls.
        p->listView()->verticalScrollBar()->setValue(300);
        pull(p->listView(), 120);
        QCOMPARE(p->source.requested, (QList<int>{1, 2}));
        p->listView()->verticalScrollBar()->setValue(0);
        pull(p->listView(), 30); // too short
        QCOMPARE(p->source.requested, (QList<int>{1, 2}));
        pull(p->listView(), 120);
        QCOMPARE(p->rebuilds, 2); // the start and this pull
        QTRY_COMPARE(p->builtRowCount(), 5);
        QCOMPARE(p->source.requested, (QList<int>{1, 2, 1}));
        QCOMPARE(rowLabel(p.get(), 0)->text(), QStringLiteral("100"));
    }

    // A filter changes while the next page of the old filter is on its way.
    void reloadDuringALoadShowsOnlyTheNewRows() {
        auto p = std::make_unique<IntListPage>();
        p->source.script = {20};
        p = shown(std::move(p));
        QTRY_COMPARE(p->builtRowCount(), 20);
        p->source.hold = true;
        scrollToEnd(p.get());
        QTRY_COMPARE(p->source.pending.size(), size_t(1));
        p->source.base = 5000;
        p->loadListData(true);
        QCOMPARE(p->source.pending.size(), size_t(2));
        p->source.pending[1]->answer(3);
        QTRY_COMPARE(p->builtRowCount(), 3);
        p->source.pending[0]->answer(20); // the late page of the old filter
        QCoreApplication::processEvents();
        QCOMPARE(p->builtRowCount(), 3);
        QCOMPARE(p->rows, (QList<int>{5100, 5101, 5102}));
        QCOMPARE(rowLabel(p.get(), 0)->text(), QStringLiteral("5100"));
        QVERIFY(!p->loading);
        QCOMPARE(footerText(p->loadingFooter()), QString());
    }

    void backToTopAfterEightWindowHeights() {
        auto p = std::make_unique<IntListPage>();
        p->source.script = {20, 20, 20, 20};
        p = shown(std::move(p), QSize(420, 150)); // the window is the page: 8 x 150 = 1200
        QTRY_COMPARE(p->builtRowCount(), 20);
        QScrollBar *bar = p->listView()->verticalScrollBar();
        scrollToEnd(p.get());
        QTRY_COMPARE(p->builtRowCount(), 40);
        QTRY_VERIFY(bar->maximum() > 1300);
        QSignalSpy spy(p.get(), &ListPageStateBase::scrollChanged);
        bar->setValue(1100);
        QVERIFY(!p->showTop());
        bar->setValue(1250);
        QVERIFY(p->showTop());
        bar->setValue(1300);
        QCOMPARE(spy.count(), 1); // only when it changes
        BackTopButton *button = p->backTopButton();
        QVERIFY(button->isVisible());
        QTRY_COMPARE(button->scale(), 1.0);
        bar->setValue(1000);
        QVERIFY(!p->showTop());
        QTRY_VERIFY(!button->isVisible());
        bar->setValue(1250);
        QTRY_COMPARE(button->scale(), 1.0);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(bar->value(), 0);
        QVERIFY(!p->showTop());
    }

    void tapAndLongPress() {
        auto p = std::make_unique<IntListPage>();
        p->source.script = {20};
        p = shown(std::move(p));
        QTRY_COMPARE(p->builtRowCount(), 20);
        ListRowArea *row = p->rowWidget(2);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QCOMPARE(p->pressed, (QList<int>{102}));
        // A long press rebuilds the list before and after its handler.
        p->pressedRow = p->rowWidget(0);
        row = p->rowWidget(3);
        QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
        QTRY_COMPARE(p->longPressTrace.size(), 1);
        QCOMPARE(p->longPressTrace.first(), QStringLiteral("handler 103 rebuilt 1"));
        ListRowArea *after = p->rowWidget(0);
        QVERIFY(after != p->pressedRow);
        QCOMPARE(p->builtRowCount(), 20);
        QCOMPARE(p->pressed, (QList<int>{102})); // the release of a long press is no tap
    }

    // ---- grouped list

    void groupedRunsAndTheRowCount() {
        auto p = std::make_unique<BatchList>();
        // Page 1 ends with goods 2, page 2 brings goods 1 again after it: two runs of goods 1.
        p->pages = {goods(1, 0, 10) + goods(2, 10, 10), goods(2, 20, 1) + goods(1, 21, 4)};
        p = shown(std::move(p));
        QTRY_COMPARE(p->shown(), GroupListPageStateBase::Shown::list);
        QCOMPARE(footerText(p->listFooter()), QStringLiteral("全部共20条数据"));
        QScrollBar *bar = p->groupList()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        p->headers.clear();
        p->items.clear();
        bar->setValue(bar->maximum());
        QTRY_COMPARE(p->rows.size(), 25);
        QVERIFY(p->finished); // 5 rows, fewer than 20
        QCOMPARE(p->headers, (QList<int>{0, 10, 21}));
        QCOMPARE(footerText(p->listFooter()), QStringLiteral("全部共25条数据"));
        const auto positionOf = [&](int n) {
            for (const auto &[row, pos] : std::as_const(p->items))
                if (row == n)
                    return pos;
            return GroupPosition::ALL;
        };
        QCOMPARE(positionOf(0), GroupPosition::TOP);
        QCOMPARE(positionOf(5), GroupPosition::CENTER);
        QCOMPARE(positionOf(20), GroupPosition::BOTTOM); // goods 2 runs across the pages
        QCOMPARE(positionOf(21), GroupPosition::TOP);
        QCOMPARE(positionOf(24), GroupPosition::BOTTOM);
    }

    void groupedFirstPageStates() {
        auto p = std::make_unique<BatchList>();
        p->hold = true;
        p = shown(std::move(p));
        QTRY_VERIFY(p->pending);
        QCOMPARE(p->shown(), GroupListPageStateBase::Shown::loading);
        p->pending->answer(0);
        QTRY_COMPARE(p->shown(), GroupListPageStateBase::Shown::empty);
        auto *text = p->emptyWidget()->findChild<QLabel *>(QStringLiteral("emptyText"));
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->text(), QStringLiteral("没有数据"));
        QVERIFY(p->finished);
    }
};

ERP_WIDGET_TEST_MAIN(TstListPageState)

#include "tst_list_page_state.moc"

} // namespace tst_list_page_state
