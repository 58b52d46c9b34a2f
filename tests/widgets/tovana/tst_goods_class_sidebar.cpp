// labels: gui integration
// The compact goods pages' class side bar, against the stand-in's class paths.
#include "widget_test_main.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/tovana/goods_class_sidebar.h"
#include "widgets/widget_fixture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tst_goods_class_sidebar {

namespace {
using standin::Json;
using Entry = GoodsClassSideBar::Entry;

// The shown list as "name[space count, flags]": e = expand, l = lastChild, p = parentLinkLine.
QString shown(GoodsClassSideBar *bar) {
    QStringList out;
    for (const Entry &e : bar->classList()) {
        QString flags;
        if (e->expand)
            flags += QLatin1Char('e');
        if (e->lastChild)
            flags += QLatin1Char('l');
        if (e->parentLinkLine)
            flags += QLatin1Char('p');
        out << QStringLiteral("%1[%2%3]").arg(e->name).arg(e->space.size()).arg(flags);
    }
    return out.join(QLatin1Char(','));
}
Entry byName(GoodsClassSideBar *bar, const QString &name) {
    for (const Entry &e : bar->classList())
        if (e->name == name)
            return e;
    return nullptr;
}
// Taps the row of a name as the user does and waits for the bar to settle.
void tapRow(GoodsClassSideBar *bar, const QString &name) {
    // Sub-classes come from the service: under load they can take longer than a fixed pause.
    QTRY_VERIFY2_WITH_TIMEOUT(byName(bar, name), qPrintable(name), 5000);
    const Entry e = byName(bar, name);
    const auto findRow = [&]() -> QWidget * {
        QWidget *row = nullptr;
        for (QWidget *w : bar->findChildren<QWidget *>(QStringLiteral("classLine")))
            if (!w->isHidden() && w->property("classId").toLongLong() == e->id.value_or(0))
                row = w;
        return row;
    };
    QTRY_VERIFY_WITH_TIMEOUT(findRow(), 5000);
    QWidget *row = findRow();
    QTest::mouseClick(row, Qt::LeftButton);
    QTest::qWait(60); // a tap that changes nothing has had its time; the callers wait for what changes
}
} // namespace

class TstGoodsClassSideBar : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<QWidget> m_host;
    QList<qint64> m_changed;
    standin::Server &server() { return m_standin->server(); }

    GoodsClassSideBar *bar() {
        GoodsClassSideBar::Params p;
        p.onChanged = [this](const GoodsClassData &c) { m_changed.append(c.id.value_or(-1)); };
        auto *b = new GoodsClassSideBar(p, m_host.get());
        b->resize(110, 480);
        b->show();
        [&] { QTRY_VERIFY(!b->classList().isEmpty()); }();
        return b;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        m_standin->signIn();
    }
    void init() {
        m_changed.clear();
        server().store().collection(QStringLiteral("goods_class")).rows.clear();
        server().store().seed(QStringLiteral("goods_class"),
                              {Json{{"id", 1}, {"name", "食品"}, {"par_id", 0}},
                               Json{{"id", 2}, {"name", "饮料"}, {"par_id", 1}},
                               Json{{"id", 3}, {"name", "果汁"}, {"par_id", 2}},
                               Json{{"id", 7}, {"name", "茶饮"}, {"par_id", 2}},
                               Json{{"id", 4}, {"name", "零食"}, {"par_id", 1}},
                               Json{{"id", 5}, {"name", "日用"}, {"par_id", 0}}});
        m_host = std::make_unique<QWidget>();
        m_host->resize(300, 500);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }
    void cleanup() { m_host.reset(); }
    void cleanupTestCase() {
        m_standin.reset();
        m_frame.reset();
    }

    void unfoldAndFold() {
        GoodsClassSideBar *b = bar();
        QCOMPARE(shown(b), QStringLiteral("全部[0],食品[0],日用[0]"));
        QCOMPARE(b->currClass()->id, std::optional<qint64>(0));
        QVERIFY(m_changed.isEmpty());

        tapRow(b, QStringLiteral("全部")); // the current "全部": nothing
        QVERIFY(m_changed.isEmpty());

        tapRow(b, QStringLiteral("食品"));
        QTRY_COMPARE(shown(b), QStringLiteral("全部[0],食品[0e],饮料[3],零食[3l],日用[0]"));
        QTRY_COMPARE(m_changed, QList<qint64>{1});
        // A second-level class that is not the last child: its children carry the line on.
        tapRow(b, QStringLiteral("饮料"));
        QTRY_COMPARE(shown(b), QStringLiteral("全部[0],食品[0e],饮料[3e],果汁[6p],茶饮[6lp],零食[3l],日用[0]"));
        QTRY_COMPARE(m_changed, (QList<qint64>{1, 2}));

        // The current class, unfolded: folds, no call.
        tapRow(b, QStringLiteral("饮料"));
        QTRY_COMPARE(shown(b), QStringLiteral("全部[0],食品[0e],饮料[3],零食[3l],日用[0]"));
        QTRY_COMPARE(m_changed, (QList<qint64>{1, 2}));
        tapRow(b, QStringLiteral("饮料")); // current and folded with children: unfolds again
        QTRY_COMPARE(m_changed, (QList<qint64>{1, 2, 2}));

        // Folding a top class drops the grandchildren as well.
        tapRow(b, QStringLiteral("食品"));
        QTRY_COMPARE(shown(b), QStringLiteral("全部[0],食品[0],日用[0]"));
        QTRY_COMPARE(m_changed, (QList<qint64>{1, 2, 2, 1}));

        // A class without children becomes current after an empty request; again: no call.
        tapRow(b, QStringLiteral("日用"));
        QTRY_COMPARE(m_changed.last(), 5);
        const int calls = int(m_changed.size());
        tapRow(b, QStringLiteral("日用"));
        QTRY_COMPARE(m_changed.size(), calls);
    }

    void allFoldsEverything() {
        GoodsClassSideBar *b = bar();
        tapRow(b, QStringLiteral("食品"));
        tapRow(b, QStringLiteral("全部"));
        QTRY_COMPARE(m_changed, (QList<qint64>{1, 0}));
        QTRY_COMPARE(shown(b), QStringLiteral("全部[0],食品[0],日用[0]"));
        QCOMPARE(b->currClass()->id, std::optional<qint64>(0));
    }

    void backRequest() {
        GoodsClassSideBar *b = bar();
        tapRow(b, QStringLiteral("食品"));
        tapRow(b, QStringLiteral("饮料"));
        b->scrollArea()->verticalScrollBar()->setValue(b->scrollArea()->verticalScrollBar()->maximum());
        QVERIFY(b->backRequest());
        QCOMPARE(m_changed.last(), 0);
        QCOMPARE(b->scrollArea()->verticalScrollBar()->value(), 0);
        QTRY_COMPARE(shown(b), QStringLiteral("全部[0],食品[0],日用[0]"));
        QVERIFY(!b->backRequest()); // now the page may close
    }

    void backRequestOfThePageRoute() {
        // The bar in a page of its own: the first dismissal returns to "全部".
        auto *page = new QWidget;
        page->resize(200, 400);
        GoodsClassSideBar::Params p;
        p.onChanged = [this](const GoodsClassData &c) { m_changed.append(c.id.value_or(-1)); };
        auto *b = new GoodsClassSideBar(p, page);
        DialogRouteOptions o;
        DialogRoute *route = DialogRoute::push(page, o);
        QTRY_VERIFY(b->isVisible() && !b->classList().isEmpty());
        tapRow(b, QStringLiteral("食品"));
        QVERIFY(!route->maybePop());
        QVERIFY(!route->isClosed());
        QTRY_COMPARE(shown(b), QStringLiteral("全部[0],食品[0],日用[0]"));
        QVERIFY(route->maybePop());
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsClassSideBar)

#include "tst_goods_class_sidebar.moc"

} // namespace tst_goods_class_sidebar
