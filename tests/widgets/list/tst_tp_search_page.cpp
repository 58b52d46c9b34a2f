// labels: gui integration
// The partner search page against the stand-in: a tab change or search while a page is loading
// shows the kind and text in force, paging, rows without a phone, and recent partners that hand
// back the whole partner, also when the paged search selector stored them.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "standin_fixture.h"
#include "network/http_transport.h"
#include "util/sp_util.h"
#include "../widget_fixture.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/tovana/tp_search_page.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tst_tp_search_page {

namespace {

struct Opened {
    QVariant result;
    bool done = false;
};

std::shared_ptr<Opened> open() {
    auto o = std::make_shared<Opened>();
    [](std::shared_ptr<Opened> o) -> QCoro::Task<void> {
        ToOptions options;
        QVariant v = co_await Routes::inst().to(new TpSearchPage(QStringLiteral("输入名称，编号，电话等查找")), options);
        o->result = v;
        o->done = true;
    }(o);
    return o;
}

TpSearchPage *shown() {
    for (auto *s : DialogRoute::defaultHost()->findChildren<TpSearchPage *>())
        if (DialogRoute::of(s) && !DialogRoute::of(s)->isClosed())
            return s;
    return nullptr;
}

QSet<qint64> typesOf(const TpSearchPage *p) {
    QSet<qint64> out;
    for (const auto &r : p->rows())
        out << r.data->value("type", qint64(-1));
    return out;
}

} // namespace

class TstTpSearchPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> requests() { return server().requestsTo(QStringLiteral("base/tp/list")); }
    void seed(int customers, int suppliers) {
        auto &c = server().store().collection(QStringLiteral("tp"));
        c.rows.clear();
        QList<Json> rows;
        int id = 1;
        for (int i = 1; i <= customers; ++i, ++id)
            rows << Json{{"id", id}, {"name", QStringLiteral("cust%1").arg(i).toStdString()}, {"type", 1},
                         {"tel", QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0')).toStdString()}};
        for (int i = 1; i <= suppliers; ++i, ++id)
            rows << Json{{"id", id}, {"name", QStringLiteral("supp%1").arg(i).toStdString()}, {"type", 0}};
        server().store().seed(QStringLiteral("tp"), rows);
    }
    void stallNext() {
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.path = QStringLiteral("base/tp/list");
        server().addFault(stall);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        m_standin->signIn();
    }
    void cleanupTestCase() {
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        SpUtil::remove(QStringLiteral("SearchCustomer"));
        SpUtil::remove(QStringLiteral("SearchSupplier"));
        server().clearFaults();
        server().clearRequests();
    }
    void cleanup() {
        server().releaseStalled();
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed routes are deleted before the next test
    }

    // In a tall window the first page fits: the next loads without a scroll, and the total is
    // said once the list has ended.
    void pagesThatFitLoadOn() {
        seed(30, 0);
        const QSize before = m_frame->app->size();
        m_frame->app->resize(1200, 2400);
        auto o = [] {
            auto o = std::make_shared<Opened>();
            [](std::shared_ptr<Opened> o) -> QCoro::Task<void> {
                ToOptions options;
                options.maxWindow = true;
                QVariant v = co_await Routes::inst().to(new TpSearchPage(QString()), options);
                o->done = true;
            }(o);
            return o;
        }();
        TpSearchPage *p = nullptr;
        QTRY_VERIFY((p = shown()) != nullptr);
        QTRY_VERIFY(p->finished() && !p->loading());
        QCOMPARE(p->rows().size(), 30);
        QCOMPARE(requests().size(), 2);
        QCOMPARE(p->footer()->text(), QStringLiteral("全部共30条数据"));
        m_frame->app->resize(before);
    }

    // A view that grows after its first page filled it (a larger window) loads on until it is
    // filled again or the list ends.
    void growingViewLoadsOn() {
        seed(60, 0);
        const QSize before = m_frame->app->size();
        m_frame->app->resize(800, 400);
        []() -> QCoro::Task<void> {
            ToOptions options;
            options.maxWindow = true;
            co_await Routes::inst().to(new TpSearchPage(QString()), options);
        }();
        TpSearchPage *p = nullptr;
        QTRY_VERIFY((p = shown()) != nullptr);
        QTRY_VERIFY(!p->rows().isEmpty() && !p->loading());
        QTest::qWait(50); // a page that must not load by itself has had its time
        QCOMPARE(p->rows().size(), 20);
        QVERIFY(p->listView()->verticalScrollBar()->maximum() > 0);
        m_frame->app->resize(1200, 2400);
        QTRY_VERIFY(p->rows().size() > 20 && !p->loading());
        QTRY_VERIFY(p->finished() || p->listView()->verticalScrollBar()->maximum() > 0);
        m_frame->app->resize(before);
    }

    // The customers' first page is still out when the user switches to suppliers: suppliers are
    // asked for at once, and the late customers' answer is dropped.
    void tabChangeMidLoadShowsTheRightKind() {
        seed(3, 2);
        stallNext();
        auto o = open();
        TpSearchPage *p = shown();
        QVERIFY(p);
        QTRY_COMPARE(requests().size(), 1);
        QCOMPARE(requests().last().queryValue(QStringLiteral("type")), std::optional<QString>(QStringLiteral("1")));
        QVERIFY(p->loading());

        p->selectTab(1);
        QCOMPARE(p->type(), 0);
        QCOMPARE(p->recentKey(), QStringLiteral("SearchSupplier"));
        QTRY_COMPARE(requests().size(), 2);
        QCOMPARE(requests().last().queryValue(QStringLiteral("type")), std::optional<QString>(QStringLiteral("0")));
        QCOMPARE(requests().last().queryValue(QStringLiteral("page")), std::optional<QString>(QStringLiteral("1")));
        QTRY_VERIFY(!p->loading());
        server().releaseStalled();
        QTRY_VERIFY_WITH_TIMEOUT(server().heldAnswers() == 0 && HttpTransport::inFlight() == 0, 10000); // the late answer is in
        QCOMPARE(p->rows().size(), 2);
        QCOMPARE(typesOf(p), QSet<qint64>{0});

        QTest::mouseClick(p->rowWidgets().at(0), Qt::LeftButton);
        QTRY_VERIFY(o->done);
        const auto r = TpSearchPage::resultOf(o->result);
        QVERIFY(r);
        QCOMPARE(r->type, 0);
        QCOMPARE(r->item.name, std::optional<QString>(QStringLiteral("supp1")));
        QCOMPARE(r->item.data->value("type", qint64(-1)), 0);
        // Stored with the suppliers, not the customers.
        QCOMPARE(SpUtil::getObjectList(QStringLiteral("SearchSupplier"))->size(), 1);
        QVERIFY(!SpUtil::getObjectList(QStringLiteral("SearchCustomer")));
    }

    // A search typed while the first page is loading is sent, and only its rows are shown.
    void searchMidLoadIsNotDropped() {
        seed(12, 0);
        stallNext();
        open();
        TpSearchPage *p = shown();
        QVERIFY(p);
        QTRY_COMPARE(requests().size(), 1);
        QTest::keyClicks(p->searchEditor()->lineEdit(), QStringLiteral("cust1"));
        QTRY_COMPARE(requests().size(), 2);
        QCOMPARE(requests().last().queryValue(QStringLiteral("q")), std::optional<QString>(QStringLiteral("cust1")));
        QTRY_VERIFY(!p->loading());
        server().releaseStalled();
        QTRY_VERIFY_WITH_TIMEOUT(server().heldAnswers() == 0 && HttpTransport::inFlight() == 0, 10000); // the late answer is in
        QCOMPARE(p->rows().size(), 4); // cust1, cust10, cust11, cust12
        for (const auto &r : p->rows())
            QVERIFY(r.name->startsWith(QStringLiteral("cust1")));
        QVERIFY(!p->recentPanel()->isVisible() || p->recent().isEmpty());
    }

    // Exactly 20 partners leave the list open; the next, empty, page finishes it.
    void pagingAndRows() {
        seed(20, 0);
        server().store().update(QStringLiteral("tp"), Json{{"id", 2}, {"tel", nullptr}});
        open();
        TpSearchPage *p = shown();
        QVERIFY(p);
        QTRY_COMPARE(p->rows().size(), 20);
        QVERIFY(!p->finished());
        QCOMPARE(p->footer()->text(), QStringLiteral("加载中..."));
        QScrollBar *bar = p->listView()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(p->finished());
        QCOMPARE(requests().size(), 2);
        QCOMPARE(requests().last().queryValue(QStringLiteral("page")), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(requests().last().queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("20")));
        QCOMPARE(p->rows().size(), 20);
        QCOMPARE(p->footer()->text(), QStringLiteral("全部共20条数据"));

        auto textOf = [p](int i) { return p->rowWidgets().at(i)->findChild<SuperRichText *>()->plainText(); };
        QCOMPARE(textOf(0), QStringLiteral("13800000001\ncust1"));
        QCOMPARE(textOf(1), QStringLiteral("cust2")); // no phone: the name alone
    }

    // Recent entries hand back the whole partner: entries of this page and the plain partner
    // records the paged search selector stores under the same key.
    void recentPartnerReturnsTheWholePartner() {
        seed(3, 0);
        PubItem<Json> own;
        own.id = 2;
        own.name = QStringLiteral("cust2");
        own.code = QStringLiteral("13800000002");
        own.photo = QString();
        own.data = Json{{"id", 2}, {"name", "cust2"}, {"tel", "13800000002"}, {"type", 1}};
        const Json plain{{"id", 3}, {"name", "cust3"}, {"tel", "13800000003"}, {"type", 1}, {"debt", 12.5}};
        SpUtil::putObjectList(QStringLiteral("SearchCustomer"), {own.toJson(), plain});
        SpUtil::putObjectList(QStringLiteral("SearchSupplier"), {Json{{"id", 7}, {"name", "supp7"}, {"type", 0}}});

        auto o = open();
        TpSearchPage *p = shown();
        QVERIFY(p);
        QCOMPARE(p->recentChips().size(), 2);
        p->selectTab(1);
        QCOMPARE(p->recentChips().size(), 1);
        p->selectTab(0);
        QCOMPARE(p->recentChips().size(), 2);

        p->tapRecent(1);
        QTRY_VERIFY(o->done);
        const auto r = TpSearchPage::resultOf(o->result);
        QVERIFY(r);
        QCOMPARE(r->type, 1);
        QCOMPARE(r->item.id, 3);
        QCOMPARE(r->item.name, std::optional<QString>(QStringLiteral("cust3")));
        QVERIFY(r->item.data);
        QCOMPARE(r->item.data->value("id", 0), 3);
        QCOMPARE(r->item.data->value("name", std::string()), std::string("cust3"));
        QCOMPARE(r->item.data->value("debt", 0.0), 12.5);
        // Moved to the front, now in this page's entry format.
        const auto stored = SpUtil::getObjectList(QStringLiteral("SearchCustomer"));
        QCOMPARE(stored->size(), 2);
        QCOMPARE(stored->first().value("id", 0), 3);
        QVERIFY(stored->first()["data"].is_object());
        QCOMPARE(stored->first().value("code", std::string()), std::string("13800000003"));
    }

    void unreadableRecentListCountsAsEmpty() {
        SpUtil::putObjectList(QStringLiteral("SearchCustomer"),
                              {Json{{"id", 1}, {"name", "ok"}}, Json{{"id", "x"}, {"name", "bad"}}});
        QVERIFY(TpSearchPage::readRecent(QStringLiteral("SearchCustomer")).isEmpty());
    }
};

ERP_WIDGET_TEST_MAIN(TstTpSearchPage)

#include "tst_tp_search_page.moc"

} // namespace tst_tp_search_page
