// labels: unit
// The goods type-ahead list of the goods bill without its panel: the order pinned, new, recent
// and server goods come in; paging and its end; one load at a time; the keys at both ends of
// the list; the panel's size; the sort and column choices kept as preferences.
#include "model/bill/bill_model.h"
#include "model/bill/cart_model.h"
#include "model/bill/goods_bill_overlay_model.h"
#include "test_env.h"
#include "util/env.h"
#include "util/sp_util.h"

#include <QCoroTimer>
#include <QtTest>
#include <chrono>

namespace tst_goods_bill_overlay_model {

using Json = nlohmann::ordered_json;

BillGoodsData overlayGoods(qint64 id, const QString &code, const QString &name, const QString &barcode = {})
{
    BillGoodsData g;
    g.id = id;
    g.code = code;
    g.name = name;
    g.barcode = barcode;
    return g;
}

// Goods 1..n coded "A<id>".
QList<BillGoodsData> overlayPage(qint64 first, int n)
{
    QList<BillGoodsData> page;
    for (qint64 id = first; id < first + n; ++id)
        page << overlayGoods(id, QStringLiteral("A%1").arg(id), QStringLiteral("货%1").arg(id));
    return page;
}

QList<qint64> overlayIds(const QList<BillGoodsData> &list)
{
    QList<qint64> ids;
    for (const BillGoodsData &g : list)
        ids << (g.isNewGoods ? -g.autoId * 1000 : g.id.value_or(0));
    return ids;
}

class TstGoodsBillOverlayModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<BM> m_bill;
    // The pages the loader answers, by page number; each answer comes 30 ms late.
    QHash<int, QList<BillGoodsData>> m_pages;
    QList<std::pair<int, QString>> m_asked;
    QList<SelectGoodsQuery> m_queries;
    QList<int> m_sizes;
    int m_closed = 0;
    QList<BillGoodsData> m_loaded;

    std::unique_ptr<GoodsBillOverlayModel> make(QList<BillGoodsData> recent = {}, Json *sort = nullptr,
                                                Json *columns = nullptr)
    {
        GoodsBillOverlayModel::Inputs in;
        in.bill = m_bill.get();
        in.recentGoods = std::move(recent);
        in.sortSetting = sort;
        in.columnSetting = columns;
        in.onClose = [this] { ++m_closed; };
        in.onLoaded = [this](const QList<BillGoodsData> &list) { m_loaded = list; };
        in.loader = [this](int page, int size, SelectGoodsQuery q) -> QCoro::Task<QList<BillGoodsData>> {
            m_asked << std::pair{page, q.q.value_or(QString())};
            m_queries << q;
            m_sizes << size;
            co_await QCoro::sleepFor(std::chrono::milliseconds(30));
            co_return m_pages.value(page);
        };
        return std::make_unique<GoodsBillOverlayModel>(std::move(in));
    }
    void settle(GoodsBillOverlayModel &m) { QVERIFY(QTest::qWaitFor([&] { return !m.loading(); }, 2000)); }

private Q_SLOTS:
    void initTestCase()
    {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        ENV::isDesktop = true; // lines in bill order
    }
    void cleanupTestCase()
    {
        ENV::isDesktop = false;
        m_bill.reset();
        m_prefs.reset();
    }
    void init()
    {
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        m_pages.clear();
        m_asked.clear();
        m_queries.clear();
        m_sizes.clear();
        m_closed = 0;
        m_loaded.clear();
        SpUtil::remove(QStringLiteral("billSelectGoodsSort"));
        SpUtil::remove(QStringLiteral("billSelectGoodsColumn"));
    }

    // After a search: matching pinned goods, then the bill's new goods (the last line first),
    // then the matching recent goods in list order, then the rest in the server's order.
    void mergeOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("order");
        // Pinned 50 "A50" and 60 "B60"; new lines −1 "N1" and −2 "N2" (shown as 1000, 2000);
        // recent 3 and 5; the server lists 1..6 and 60.
        QTest::newRow("empty text: every pin, no recent move")
            << QString() << QList<qint64>{50, 60, 2000, 1000, 1, 2, 3, 4, 5, 6};
        QTest::newRow("text a: pin A50, recent A3 first")
            << QStringLiteral("a") << QList<qint64>{50, 2000, 1000, 3, 1, 2, 4, 5, 6};
        QTest::newRow("barcode of a recent goods")
            << QStringLiteral("69005") << QList<qint64>{2000, 1000, 5, 1, 2, 3, 4, 6};
    }
    void mergeOrder()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, order);
        m_bill->topGoodsList = {overlayGoods(50, QStringLiteral("A50"), QStringLiteral("钉住")),
                                overlayGoods(60, QStringLiteral("B60"), QStringLiteral("顶")) };
        for (const char *code : {"N1", "N2"}) {
            auto *line = new CartGoods(m_bill.get());
            line->code = QString::fromLatin1(code);
            line->name = QStringLiteral("新品");
            line->newGoods = true;
            m_bill->addCartGoods(line);
        }
        // The server's answer, whatever the text.
        QList<BillGoodsData> page = overlayPage(1, 6);
        page << overlayGoods(60, QStringLiteral("B60"), QStringLiteral("顶"));
        m_pages.insert(1, page);
        QList<BillGoodsData> recent{overlayGoods(5, QStringLiteral("X5"), QStringLiteral("货5"), QStringLiteral("69005")),
                                    overlayGoods(3, QStringLiteral("A3"), QStringLiteral("货3")),
                                    overlayGoods(99, QStringLiteral("A99"), QStringLiteral("不在表"))};
        auto m = make(recent);
        QCoro::waitFor(m->search(text));
        QCOMPARE(overlayIds(m->goodsList()), order);
        QCOMPARE(overlayIds(m_loaded), order);
        QCOMPARE(m_sizes, QList<int>{30});
    }

    // A new goods already listed with its code and name is not offered twice.
    void newGoodsNotTwice()
    {
        auto *line = new CartGoods(m_bill.get());
        line->code = QStringLiteral("A2");
        line->name = QStringLiteral("货2");
        line->newGoods = true;
        m_bill->addCartGoods(line);
        m_pages.insert(1, overlayPage(1, 3));
        auto m = make();
        QCoro::waitFor(m->search(QString()));
        QCOMPARE(overlayIds(m->goodsList()), (QList<qint64>{1, 2, 3}));
    }

    // A page counts the pinned goods taken out of it: 30 answered (2 pinned) leaves more to
    // read; fewer than 30 is the end; an empty next page changes nothing.
    void pagingAndEnd()
    {
        m_bill->topGoodsList = {overlayGoods(4, QStringLiteral("A4"), QStringLiteral("货4")),
                                overlayGoods(7, QStringLiteral("A7"), QStringLiteral("货7"))};
        m_pages.insert(1, overlayPage(1, 30));
        auto m = make();
        QCoro::waitFor(m->search(QStringLiteral("A")));
        QCOMPARE(m->goodsList().size(), 30); // 28 of the page, the two pins first
        QCOMPARE(m->goodsList().at(0).id.value_or(0), 4);
        QVERIFY(!m->noMore());
        QCOMPARE(m->page(), 2);

        // Page 2 lists pin 7 again: it is not shown twice.
        QList<BillGoodsData> second = overlayPage(31, 5);
        second << overlayGoods(7, QStringLiteral("A7"), QStringLiteral("货7"));
        m_pages.insert(2, second);
        m->reachedEnd();
        settle(*m);
        QCOMPARE(m->goodsList().size(), 35);
        QVERIFY(m->noMore());
        m->reachedEnd(); // the end: nothing asked
        QCOMPARE(m_asked.size(), 2);

        // An empty next page of a full first page.
        m_bill->topGoodsList.clear();
        m_pages = {{1, overlayPage(1, 30)}};
        QCoro::waitFor(m->search(QStringLiteral("B")));
        m->reachedEnd();
        settle(*m);
        QCOMPARE(m->goodsList().size(), 30);
        QVERIFY(!m->noMore());
        QCOMPARE(m->page(), 2);
    }

    // Texts that come while a page loads are not asked for one by one: the newest is loaded as
    // soon as that load ends, and only its list is shown. The bill type decides the goods type
    // sent, the sort is sent as set.
    void loadsDuringALoadDropped()
    {
        m_pages.insert(1, overlayPage(1, 3));
        Json sort{{"sort_index", 3}, {"sort_asc", true}};
        auto m = make({}, &sort);
        QStringList reported;
        connect(m.get(), &GoodsBillOverlayModel::changed, this, [&] { reported << m->listText(); });
        m->search(QStringLiteral("a"));
        m->search(QStringLiteral("ab"));
        m->search(QStringLiteral("abc"));
        settle(*m);
        // The first text's load, then the newest text's by itself; the first list never shows.
        QCOMPARE(m_asked.size(), 2);
        QCOMPARE(m_asked.first().second, QStringLiteral("a"));
        QCOMPARE(m_asked.last().second, QStringLiteral("abc"));
        QCOMPARE(m->searchText(), QStringLiteral("abc"));
        QCOMPARE(m->listText(), QStringLiteral("abc"));
        QCOMPARE(reported, QStringList{QStringLiteral("abc")});
        QCOMPARE(m_queries.first().sortType.value_or(-1), 3);
        QCOMPARE(m_queries.first().sortAsc.value_or(false), true);
        QVERIFY(!m_queries.first().goodsType);

        m_bill->typeId = BillType::Stocktake;
        QCoro::waitFor(m->loadPage(true));
        QCOMPARE(m_queries.last().goodsType.value_or(-1), 0);
    }

    // Two Enters wait for the page that loads. A list that stays serves them one after the other;
    // a list let go by its form or freed, while the page loads or as it ends, wakes both with
    // "not listed" and loads nothing more. A list let go keeps its own copy of the settings.
    void searchNowWhileTheListGoes_data()
    {
        QTest::addColumn<QString>("end");
        for (const char *end : {"stays", "let go while loading", "let go as the load ends", "freed while loading",
                                "freed as the load ends"})
            QTest::newRow(end) << QString::fromLatin1(end);
    }
    void searchNowWhileTheListGoes()
    {
        QFETCH(QString, end);
        m_pages.insert(1, overlayPage(1, 3));
        auto sort = std::make_unique<Json>(Json{{"sort_index", 2}, {"sort_asc", true}});
        auto columns = std::make_unique<Json>(Json{{"0", false}, {"1", true}, {"2", true}, {"3", true}, {"4", true}});
        auto m = make({}, sort.get(), columns.get());
        m->search(QStringLiteral("a"));
        QVERIFY(m->loading());
        QCoro::Task<bool> first = m->searchNow(QStringLiteral("x"));
        QCoro::Task<bool> second = m->searchNow(QStringLiteral("y"));
        QVERIFY(!first.isReady() && !second.isReady());
        const bool freed = end.startsWith(QLatin1String("freed"));
        const auto finish = [&] {
            if (freed)
                m.reset();
            else
                m->letGo();
        };
        if (end.endsWith(QLatin1String("while loading")))
            finish();
        else if (end.endsWith(QLatin1String("as the load ends")))
            connect(m.get(), &GoodsBillOverlayModel::loadEnded, this, finish, Qt::SingleShotConnection);
        QTRY_VERIFY(first.isReady() && second.isReady());
        const bool stays = end == QLatin1String("stays");
        QCOMPARE(QCoro::waitFor(std::move(first)), stays);
        QCOMPARE(QCoro::waitFor(std::move(second)), stays);
        QList<QString> texts;
        for (const auto &asked : std::as_const(m_asked))
            texts << asked.second;
        if (stays) {
            QCOMPARE(texts, (QList<QString>{QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("y")}));
            QCOMPARE(m->listText(), QStringLiteral("y"));
            return;
        }
        // A waiter asks its page before it ends: none was asked.
        QCOMPARE(texts, QList<QString>{QStringLiteral("a")});
        if (freed)
            return;
        // The form's settings are gone: the list reads and writes its own copy.
        sort.reset();
        columns.reset();
        QCOMPARE(m->sortIndex(), 2);
        QVERIFY(!m->column(0));
        m->toggleColumn(0);
        QVERIFY(m->column(0));
        m->setSortType(1);
        QCOMPARE(m->sortIndex(), 1);
        QCOMPARE(m_asked.size(), 1);
        m->key(GoodsBillOverlayModel::Key::escape);
        QCOMPARE(m_closed, 0);
    }

    // ↓ ↑ and the page keys stop at the ends; Enter hands the highlighted goods over; Esc empties
    // the list and closes.
    void keysAtBothEnds()
    {
        m_pages.insert(1, overlayPage(1, 25));
        auto m = make();
        QCoro::waitFor(m->search(QString()));
        using K = GoodsBillOverlayModel::Key;
        m->key(K::up);
        QCOMPARE(m->selectedIndex(), -1); // ↑ needs a highlighted goods
        m->key(K::down);
        QCOMPARE(m->selectedIndex(), 0);
        m->key(K::up);
        QCOMPARE(m->selectedIndex(), 0);
        m->key(K::pageUp);
        QCOMPARE(m->selectedIndex(), 0);
        m->key(K::pageDown);
        QCOMPARE(m->selectedIndex(), 20);
        m->key(K::pageDown);
        QCOMPARE(m->selectedIndex(), 24);
        m->key(K::down);
        QCOMPARE(m->selectedIndex(), 24);
        m->key(K::pageUp);
        QCOMPARE(m->selectedIndex(), 4);
        m->key(K::pageUp);
        QCOMPARE(m->selectedIndex(), 0);
        m->key(K::escape);
        QCOMPARE(m_closed, 1);
        QVERIFY(m->goodsList().isEmpty());
        QVERIFY(m_loaded.isEmpty());
    }

    void enterPicks()
    {
        m_pages.insert(1, overlayPage(1, 3));
        std::optional<BillGoodsData> picked;
        GoodsBillOverlayModel::Inputs in;
        in.bill = m_bill.get();
        in.onSelect = [&picked](const BillGoodsData &g) { picked = g; };
        in.loader = [this](int page, int, SelectGoodsQuery) -> QCoro::Task<QList<BillGoodsData>> {
            co_return m_pages.value(page);
        };
        GoodsBillOverlayModel m(std::move(in));
        QCoro::waitFor(m.search(QString()));
        m.key(GoodsBillOverlayModel::Key::enter);
        QVERIFY(!picked); // nothing highlighted yet
        m.key(GoodsBillOverlayModel::Key::down);
        m.key(GoodsBillOverlayModel::Key::down);
        m.key(GoodsBillOverlayModel::Key::enter);
        QVERIFY(picked);
        QCOMPARE(picked->id.value_or(0), 2);
    }

    // Scrolling follows ↓ once the highlight nears the bottom of what is visible.
    void downScrollsNearTheBottom()
    {
        m_pages.insert(1, overlayPage(1, 20));
        auto m = make();
        QCoro::waitFor(m->search(QString()));
        m->geometry(QPoint(0, 0), 5 + 30 * 6); // six rows fit
        QCOMPARE(m->visibleRows(), 6);
        m->maxScrollOffset = 30 * 15;
        m->selectFirst();
        for (int i = 0; i < 4; ++i)
            m->key(GoodsBillOverlayModel::Key::down);
        QCOMPARE(m->scrollOffset, 0.0); // index 3 is not past visibleRows − 3
        m->key(GoodsBillOverlayModel::Key::down);
        QCOMPARE(m->selectedIndex(), 5);
        QCOMPARE(m->scrollOffset, 30.0);
    }

    void geometry_data()
    {
        QTest::addColumn<int>("goods");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("rows");
        // Window 800 high, anchor (40, 100): room 695.
        QTest::newRow("empty list collapses") << 0 << false << QRect(40, 100, 700, 0) << 0;
        QTest::newRow("empty list, settings open") << 0 << true << QRect(40, 100, 810, 360) << 0;
        QTest::newRow("three goods and the footer") << 3 << false << QRect(40, 100, 700, 120) << 4;
        QTest::newRow("three goods, settings open") << 3 << true << QRect(40, 100, 810, 360) << 4;
        QTest::newRow("more than the room") << 30 << false << QRect(40, 100, 700, 695) << 23;
    }
    void geometry()
    {
        QFETCH(int, goods);
        QFETCH(bool, settings);
        QFETCH(QRect, rect);
        QFETCH(int, rows);
        m_pages.insert(1, overlayPage(1, goods));
        auto m = make();
        QCoro::waitFor(m->search(QString()));
        if (settings)
            m->toggleSettings();
        QCOMPARE(m->geometry(QPoint(40, 100), 800), rect);
        QCOMPARE(m->visibleRows(), rows);
    }

    // Every occurrence of the text, letter case kept, between two markers.
    void marked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("marked");
        QTest::newRow("twice") << "AB-茶AB" << "AB" << "‡AB‡-茶‡AB‡";
        QTest::newRow("other case untouched") << "ab-AB" << "AB" << "ab-‡AB‡";
        QTest::newRow("no text") << "茶杯" << "" << "茶杯";
        QTest::newRow("not there") << "茶杯" << "X" << "茶杯";
    }
    void marked()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, marked);
        QCOMPARE(GoodsBillOverlayModel::marked(text, search), marked);
    }

    // The same sort again flips its direction, another one starts descending; both restart the
    // list and are kept for the next overlay, as are the column choices.
    void sortAndColumnsStored()
    {
        m_pages.insert(1, overlayPage(1, 2));
        Json sort = GoodsBillOverlayModel::storedSort();
        Json columns = GoodsBillOverlayModel::storedColumns();
        QCOMPARE(sort, (Json{{"sort_index", 0}, {"sort_asc", false}}));
        QVERIFY(bool(columns.value("4", false)));
        auto m = make({}, &sort, &columns);
        QCoro::waitFor(m->search(QString()));
        m->setSortType(3);
        settle(*m);
        QCOMPARE(sort, (Json{{"sort_index", 3}, {"sort_asc", false}}));
        m->setSortType(3);
        settle(*m);
        QCOMPARE(sort["sort_asc"].get<bool>(), true);
        QCOMPARE(m_queries.last().sortAsc.value_or(false), true);
        QCOMPARE(m_queries.last().sortType.value_or(-1), 3);
        m->setSortType(1);
        settle(*m);
        QCOMPARE(sort, (Json{{"sort_index", 1}, {"sort_asc", false}}));
        m->setSortType(1);
        settle(*m);
        m->toggleColumn(2);
        QCOMPARE(m->column(2), false);
        QCOMPARE(GoodsBillOverlayModel::storedSort(), (Json{{"sort_index", 1}, {"sort_asc", true}}));
        QCOMPARE(bool(GoodsBillOverlayModel::storedColumns().value("2", true)), false);
        QCOMPARE(m_asked.size(), 5); // each choice restarted from page 1
    }
};

QTEST_GUILESS_MAIN(TstGoodsBillOverlayModel)
#include "tst_goods_bill_overlay_model.moc"
} // namespace tst_goods_bill_overlay_model
