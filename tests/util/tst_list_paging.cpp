// Page-by-page loading: when the list ends, what a failed page leaves, and a reload that
// supersedes a page still on its way.
#include "util/state_page/list_paging.h"

#include <QCoroSignal>
#include <QtTest>
#include <memory>

namespace tst_list_paging {

namespace {
// One page request that the test answers when it likes.
class PendingPage : public QObject {
    Q_OBJECT
public:
    explicit PendingPage(int page) : page(page) {}
    int page;
    std::optional<QList<int>> rows;
    void answer(std::optional<QList<int>> r) {
        rows = std::move(r);
        Q_EMIT answered();
    }
Q_SIGNALS:
    void answered();
};

QList<int> pageOf(int page, int n) {
    QList<int> out;
    for (int i = 0; i < n; ++i)
        out << page * 1000 + i;
    return out;
}

QCoro::Task<std::optional<QList<int>>> waitFor(PendingPage *p) {
    co_await qCoro(p, &PendingPage::answered);
    std::optional<QList<int>> rows = p->rows;
    co_return rows;
}

QCoro::Task<std::optional<QList<int>>> answerNow(std::optional<QList<int>> rows) { co_return rows; }

// A paging whose pages are answered from a script (sizes; -1: the page could not be read) or
// left pending for the test.
struct Harness {
    ListPagingOf<int> paging;
    QList<int> requested;
    QList<int> script;
    bool hold = false;
    std::vector<std::unique_ptr<PendingPage>> pending;
    QStringList events;

    explicit Harness(ListPaging::EndRule rule = ListPaging::EndRule::pageSize) : paging(rule) {
        paging.fetch = [this](int page) -> QCoro::Task<std::optional<QList<int>>> {
            requested << page;
            if (hold) {
                pending.push_back(std::make_unique<PendingPage>(page));
                return waitFor(pending.back().get());
            }
            const int n = script.isEmpty() ? 0 : script.takeFirst();
            return answerNow(n < 0 ? std::nullopt : std::optional<QList<int>>(pageOf(page, n)));
        };
        paging.onBeforeRebuild = [this] { events << QStringLiteral("rebuild"); };
        paging.onCompleteLoad = [this] { events << QStringLiteral("complete"); };
        QObject::connect(&paging, &ListPaging::loadingChanged, [this] {
            events << (paging.loading ? QStringLiteral("loading") : QStringLiteral("idle"));
        });
        QObject::connect(&paging, &ListPaging::listChanged,
                         [this](int from) { events << QStringLiteral("list %1").arg(from); });
        QObject::connect(&paging, &ListPaging::exceptChanged, [this] { events << QStringLiteral("except"); });
    }
    void load(bool refresh) {
        auto t = paging.load(refresh);
        QCoreApplication::processEvents();
    }
};
} // namespace

class TstListPaging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row is one load: the first a refresh, the others loads at the end of the scroll.
    void endOfList_data() {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QList<int>>("pages"); // rows each load brings back; -1: unreadable
        QTest::addColumn<QList<int>>("requested");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("nextPage");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("count"); // -1: none yet
        using L = QList<int>;
        QTest::newRow("full page stays open") << false << 20 << 0 << L{20} << L{1} << false << 2 << 20 << 20;
        QTest::newRow("next page at the end") << false << 20 << 0 << L{20, 20} << L{1, 2} << false << 3 << 40 << 40;
        QTest::newRow("short page ends, then nothing is asked")
            << false << 20 << 0 << L{20, 19, 20} << L{1, 2} << true << 3 << 39 << 39;
        QTest::newRow("empty page ends") << false << 20 << 0 << L{0, 20} << L{1} << true << 2 << 0 << 0;
        QTest::newRow("dropped rows count to a full page")
            << false << 30 << 4 << L{26} << L{1} << false << 2 << 26 << 26;
        QTest::newRow("too few even with the dropped rows")
            << false << 30 << 3 << L{26} << L{1} << true << 2 << 26 << 26;
        QTest::newRow("failed page keeps the state and is asked again")
            << false << 20 << 0 << L{20, -1, 20} << L{1, 2, 2} << false << 3 << 40 << 40;
        QTest::newRow("failed first page leaves no count") << false << 20 << 0 << L{-1} << L{1} << false << 1 << 0 << -1;
        QTest::newRow("grouped: 20 of 30 stays open") << true << 30 << 0 << L{20, 25} << L{1, 2} << false << 3 << 45 << 45;
        QTest::newRow("grouped: below 20 ends") << true << 30 << 0 << L{19, 20} << L{1} << true << 2 << 19 << 19;
        QTest::newRow("grouped: a full page of 10 still ends")
            << true << 10 << 0 << L{10} << L{1} << true << 2 << 10 << 10;
        QTest::newRow("grouped: dropped rows do not count")
            << true << 20 << 4 << L{16} << L{1} << true << 2 << 16 << 16;
    }
    void endOfList() {
        QFETCH(bool, grouped);
        QFETCH(int, pageSize);
        QFETCH(int, skipped);
        QFETCH(QList<int>, pages);
        Harness h(grouped ? ListPaging::EndRule::twenty : ListPaging::EndRule::pageSize);
        h.paging.pageSize = pageSize;
        h.paging.skippedCount = skipped;
        h.script = pages;
        for (int i = 0; i < pages.size(); ++i)
            h.load(i == 0);
        QTEST(h.requested, "requested");
        QTEST(h.paging.finished, "finished");
        QTEST(h.paging.page, "nextPage");
        QTEST(int(h.paging.rows.size()), "rows");
        QTEST(h.paging.count.value_or(-1), "count");
        QVERIFY(!h.paging.loading);
    }

    void notificationsOfOnePage_data() {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("list") << false << 20
                              << QStringList{"rebuild", "loading", "complete", "list 0", "except", "idle"};
        QTest::newRow("list, failed page") << false << -1 << QStringList{"rebuild", "loading", "idle"};
        // Grouped lists end the loading state before the rows are looked at.
        QTest::newRow("grouped") << true << 20 << QStringList{"loading", "idle", "list 0"};
        QTest::newRow("grouped, failed page") << true << -1 << QStringList{"loading", "idle"};
    }
    void notificationsOfOnePage() {
        QFETCH(bool, grouped);
        QFETCH(int, rows);
        Harness h(grouped ? ListPaging::EndRule::twenty : ListPaging::EndRule::pageSize);
        if (grouped) // grouped lists have no such steps
            h.paging.onBeforeRebuild = nullptr, h.paging.onCompleteLoad = nullptr;
        h.script = {rows};
        h.load(true);
        QTEST(h.events, "events");
    }

    void nextRowsAreReportedFromWhereTheyStart() {
        Harness h;
        h.script = {20, 5};
        h.load(true);
        h.events.clear();
        h.load(false);
        QVERIFY(h.events.contains(QStringLiteral("list 20")));
        QVERIFY(!h.events.contains(QStringLiteral("rebuild")));
    }

    void loadWhileLoadingIsDropped() {
        Harness h;
        h.hold = true;
        h.load(true);
        QVERIFY(h.paging.loading);
        h.load(false);
        h.load(false);
        QCOMPARE(h.requested, (QList<int>{1}));
        h.pending[0]->answer(pageOf(1, 20));
        QCoreApplication::processEvents();
        QCOMPARE(h.paging.rows.size(), 20);
        QCOMPARE(h.paging.page, 2);
        QVERIFY(!h.paging.loading);
    }

    // A changed filter reloads while the next page of the old filter is still on its way: the
    // late page must not land in the new list.
    void reloadSupersedesThePageOnItsWay_data() {
        QTest::addColumn<bool>("oldFirst"); // the superseded page comes in before the new one
        QTest::newRow("old page comes in first") << true;
        QTest::newRow("old page comes in last") << false;
    }
    void reloadSupersedesThePageOnItsWay() {
        QFETCH(bool, oldFirst);
        Harness h;
        h.script = {20};
        h.load(true);
        h.hold = true;
        h.load(false); // page 2 of the old filter, pending
        QCOMPARE(h.requested, (QList<int>{1, 2}));
        h.events.clear();
        h.load(true); // the new filter
        QCOMPARE(h.requested, (QList<int>{1, 2, 1}));
        QVERIFY(h.paging.rows.isEmpty());
        QCOMPARE(h.events.first(), QStringLiteral("rebuild"));
        QVERIFY(h.paging.loading);
        PendingPage *old = h.pending[0].get();
        PendingPage *now = h.pending[1].get();
        if (oldFirst) {
            old->answer(pageOf(9, 20));
            QCoreApplication::processEvents();
            QVERIFY(h.paging.loading); // still waiting for the new page 1
            QVERIFY(h.paging.rows.isEmpty());
            now->answer(pageOf(1, 7));
        } else {
            now->answer(pageOf(1, 7));
            QCoreApplication::processEvents();
            old->answer(pageOf(9, 20));
        }
        QCoreApplication::processEvents();
        QCOMPARE(h.paging.rows, pageOf(1, 7));
        QCOMPARE(h.paging.page, 2);
        QVERIFY(h.paging.finished);
        QVERIFY(!h.paging.loading);
        QCOMPARE(h.paging.count, std::optional<int>(7));
    }

    // Two quick reloads (a filter changed twice): the first one's page 1 comes in after the
    // second one's and is dropped, and a reload started from a slot of the list's own change
    // keeps the loading state of the newer load.
    void olderReloadAnswersLast() {
        Harness h;
        h.hold = true;
        h.load(true);
        h.load(true);
        QCOMPARE(h.requested, (QList<int>{1, 1}));
        h.pending[1]->answer(pageOf(2, 5));
        QCoreApplication::processEvents();
        QCOMPARE(h.paging.rows, pageOf(2, 5));
        QVERIFY(!h.paging.loading);
        h.pending[0]->answer(pageOf(1, 20));
        QCoreApplication::processEvents();
        QCOMPARE(h.paging.rows, pageOf(2, 5));
        QCOMPARE(h.paging.page, 2);
        QVERIFY(h.paging.finished);
        QCOMPARE(h.paging.count, std::optional<int>(5));

        bool reloaded = false;
        QObject::connect(&h.paging, &ListPaging::listChanged, [&h, &reloaded](int) {
            if (reloaded)
                return;
            reloaded = true;
            h.load(true);
        });
        h.load(true);
        QCOMPARE(h.pending.size(), size_t(3));
        h.pending[2]->answer(pageOf(3, 20)); // its list change reloads
        QCoreApplication::processEvents();
        QCOMPARE(h.requested, (QList<int>{1, 1, 1, 1}));
        QVERIFY(h.paging.loading); // the newer load is still on its way
        h.pending[3]->answer(pageOf(4, 3));
        QCoreApplication::processEvents();
        QCOMPARE(h.paging.rows, pageOf(4, 3));
        QVERIFY(!h.paging.loading);
    }

    void refreshAfterTheEndStartsAgain() {
        Harness h;
        h.script = {5, 20};
        h.load(true);
        QVERIFY(h.paging.finished);
        h.load(true);
        QCOMPARE(h.requested, (QList<int>{1, 1}));
        QVERIFY(!h.paging.finished);
        QCOMPARE(h.paging.rows, pageOf(1, 20));
    }

    void pagingGoneWhileAPageIsOnItsWay() {
        auto h = std::make_unique<Harness>();
        h->hold = true;
        h->load(true);
        auto page = std::move(h->pending[0]);
        h->pending.clear();
        h.reset();
        page->answer(pageOf(1, 20)); // must not touch the paging that is gone
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(TstListPaging)

#include "tst_list_paging.moc"

} // namespace tst_list_paging
