// labels: gui integration
// The paged search selector against the stand-in's partner list: type-ahead that never mixes
// an older answer in, paging to the end, the empty result, the recent lists and multiple choice.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "standin_fixture.h"
#include "network/http_transport.h"
#include "util/sp_util.h"
#include "ui/util/toast_widget.h"
#include "../widget_fixture.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/super_selector.h"
#include "widgets/tovana/list_footer.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tst_super_selector {

namespace {

struct Opened {
    QVariant result;
    bool done = false;
};

std::shared_ptr<Opened> open(SuperSelectorParams p) {
    auto o = std::make_shared<Opened>();
    [](std::shared_ptr<Opened> o, SuperSelectorParams p) -> QCoro::Task<void> {
        ToOptions options;
        QVariant v = co_await Routes::inst().to(new SuperSelector(std::move(p)), options);
        o->result = v;
        o->done = true;
    }(o, std::move(p));
    return o;
}

SuperSelector *shown() {
    for (auto *s : DialogRoute::defaultHost()->findChildren<SuperSelector *>())
        if (DialogRoute::of(s) && !DialogRoute::of(s)->isClosed())
            return s;
    return nullptr;
}

SuperSelectorParams partners(int pageSize = 20) {
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/tp/list");
    p.pageSize = pageSize;
    p.recentKey = QStringLiteral("SearchCustomer");
    return p;
}

QStringList rowNames(const SuperSelector *s) {
    QStringList out;
    for (const Json &r : s->rows())
        out << QString::fromStdString(r.value("name", std::string()));
    return out;
}

QString toastText() { return ToastWidget::current() ? ToastWidget::current()->text() : QString(); }

} // namespace

class TstSuperSelector : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;

    void seed(const QList<Json> &rows) {
        auto &c = m_standin->server().store().collection(QStringLiteral("tp"));
        c.rows.clear();
        m_standin->server().store().seed(QStringLiteral("tp"), rows);
    }
    void seedNumbered(int n, const QString &prefix = QStringLiteral("c")) {
        QList<Json> rows;
        for (int i = 1; i <= n; ++i)
            rows << Json{{"id", i}, {"name", (prefix + QString::number(i)).toStdString()}, {"type", 1}, {"status", 1}};
        seed(rows);
    }
    int requests() { return int(m_standin->server().requestsTo(QStringLiteral("base/tp/list")).size()); }
    std::optional<QString> lastQuery(const QString &key) {
        const auto reqs = m_standin->server().requestsTo(QStringLiteral("base/tp/list"));
        return reqs.isEmpty() ? std::nullopt : reqs.last().queryValue(key);
    }
    SuperSelector *openAndLoad(SuperSelectorParams p, std::shared_ptr<Opened> *out = nullptr) {
        const int before = requests();
        auto o = open(std::move(p));
        if (out)
            *out = o;
        SuperSelector *s = shown();
        if (!s)
            return nullptr;
        if (s->params().autoLoad) {
            if (!QTest::qWaitFor([&] { return requests() > before && !s->loading(); }))
                return nullptr;
        }
        return s;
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
        SpUtil::remove(QStringLiteral("SearchCustomer_searchStr"));
        m_standin->server().clearFaults();
        m_standin->server().clearRequests();
    }
    void cleanup() {
        m_standin->server().releaseStalled();
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed routes are deleted before the next test
    }

    // An answer for an older search text that arrives after the current one is dropped.
    void lateAnswerOfAnOlderTextIsDropped() {
        seed({Json{{"id", 1}, {"name", "a1"}, {"type", 1}}, Json{{"id", 2}, {"name", "ab1"}, {"type", 1}},
              Json{{"id", 3}, {"name", "ab2"}, {"type", 1}}, Json{{"id", 4}, {"name", "ac"}, {"type", 1}}});
        SuperSelector *s = openAndLoad(partners());
        QVERIFY(s);
        QCOMPARE(s->rows().size(), 4);

        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.path = QStringLiteral("base/tp/list");
        m_standin->server().addFault(stall);
        QTest::keyClicks(s->searchEditor()->lineEdit(), QStringLiteral("a"));
        QTRY_COMPARE(lastQuery(QStringLiteral("q")), std::optional<QString>(QStringLiteral("a")));
        QVERIFY(s->loading());
        QTest::keyClicks(s->searchEditor()->lineEdit(), QStringLiteral("b"));
        QTRY_COMPARE(lastQuery(QStringLiteral("q")), std::optional<QString>(QStringLiteral("ab")));
        QTRY_VERIFY(!s->loading());
        QCOMPARE(rowNames(s), (QStringList{QStringLiteral("ab1"), QStringLiteral("ab2")}));

        m_standin->server().releaseStalled();
        QTRY_VERIFY_WITH_TIMEOUT(m_standin->server().heldAnswers() == 0 && HttpTransport::inFlight() == 0, 10000); // the late answer is in
        QCOMPARE(rowNames(s), (QStringList{QStringLiteral("ab1"), QStringLiteral("ab2")}));
        QCOMPARE(s->rowWidgets().size(), 2);
        QCOMPARE(s->searchText(), QStringLiteral("ab"));
    }

    // Quick typing sends one search with the latest text; emptying reloads at once without "q".
    void typingIsDebounced() {
        seedNumbered(3);
        SuperSelector *s = openAndLoad(partners());
        QVERIFY(s);
        const int before = requests();
        QTest::keyClicks(s->searchEditor()->lineEdit(), QStringLiteral("c2"));
        QTRY_COMPARE(requests(), before + 1);
        QTest::qWait(SuperSelector::kDebounceMs + 50); // past the delay: a second search that must not go has had its time
        QCOMPARE(requests(), before + 1);
        QCOMPARE(lastQuery(QStringLiteral("q")), std::optional<QString>(QStringLiteral("c2")));
        QTRY_COMPARE(rowNames(s), QStringList{QStringLiteral("c2")});

        s->searchEditor()->lineEdit()->selectAll();
        QTest::keyClick(s->searchEditor()->lineEdit(), Qt::Key_Backspace);
        QVERIFY(s->loading()); // sent at once, no pause
        QTRY_COMPARE(requests(), before + 2);
        QCOMPARE(lastQuery(QStringLiteral("q")), std::nullopt);
        QTRY_COMPARE(s->rows().size(), 3);
    }

    void pagingToTheEnd_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("short last page") << 45 << 3;
        QTest::newRow("full last page, then an empty one") << 40 << 3;
    }
    void pagingToTheEnd() {
        QFETCH(int, count);
        QFETCH(int, pages);
        seedNumbered(count);
        SuperSelector *s = openAndLoad(partners(20));
        QVERIFY(s);
        QCOMPARE(s->rows().size(), 20);
        QVERIFY(!s->finished());
        // More is to come: no total yet.
        QCOMPARE(s->footer()->text(), QStringLiteral("加载中..."));
        QScrollBar *bar = s->listView()->verticalScrollBar();
        while (!s->finished()) {
            QTRY_VERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
            QTRY_VERIFY(!s->loading());
        }
        QCOMPARE(requests(), pages);
        QCOMPARE(s->rows().size(), count);
        QCOMPARE(lastQuery(QStringLiteral("page")), std::optional<QString>(QString::number(pages)));
        QCOMPARE(lastQuery(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("20")));
        QCOMPARE(s->footer()->text(), QStringLiteral("全部共%1条数据").arg(count));
        // At the end, scrolling asks for nothing more.
        bar->setValue(0);
        bar->setValue(bar->maximum());
        QTest::qWait(50); // a page that must not load has had its time
        QCOMPARE(requests(), pages);
    }

    // A page that fits the view gives no scroll to its end: pages load on until the list ends,
    // the total is said only then, and the rows built stay through later pages and toggles.
    void pagesThatFitLoadOnAndRowsStay() {
        seedNumbered(12);
        SuperSelectorParams p = partners(5);
        p.multiSelect = true;
        SuperSelector *s = openAndLoad(p);
        QVERIFY(s);
        QPointer<QWidget> first = s->rowWidgets().value(0);
        QVERIFY(first);
        QTRY_VERIFY(s->finished() && !s->loading());
        QCOMPARE(s->rows().size(), 12);
        QCOMPARE(requests(), 3);
        QCOMPARE(s->footer()->text(), QStringLiteral("全部共12条数据"));
        QTest::mouseClick(s->rowWidgets().at(7), Qt::LeftButton);
        QTest::qWait(10); // rows that must not be built again: a fixed wait is the check
        QCOMPARE(s->rowWidgets().value(0), first.data());
        QCOMPARE(s->rowWidgets().at(7)->property("selected").toBool(), true);
        QCOMPARE(s->rowWidgets().size(), 12);
    }

    // A view that grows after its first page filled it (a larger window) loads on until it is
    // filled again or the list ends.
    void growingViewLoadsOn() {
        seedNumbered(60);
        const QSize before = m_frame->app->size();
        m_frame->app->resize(800, 400);
        [](SuperSelectorParams p) -> QCoro::Task<void> {
            ToOptions options;
            options.maxWindow = true;
            co_await Routes::inst().to(new SuperSelector(std::move(p)), options);
        }(partners(20));
        SuperSelector *s = nullptr;
        QTRY_VERIFY((s = shown()) != nullptr);
        QTRY_VERIFY(!s->rows().isEmpty() && !s->loading());
        QTest::qWait(50); // a page that must not load by itself has had its time
        QCOMPARE(s->rows().size(), 20);
        QVERIFY(s->listView()->verticalScrollBar()->maximum() > 0);
        m_frame->app->resize(1200, 2400);
        QTRY_VERIFY(s->rows().size() > 20 && !s->loading());
        QTRY_VERIFY(s->finished() || s->listView()->verticalScrollBar()->maximum() > 0);
        m_frame->app->resize(before);
    }

    void emptyResult_data() {
        QTest::addColumn<bool>("withAdd");
        QTest::newRow("with add") << true;
        QTest::newRow("without add") << false;
    }
    void emptyResult() {
        QFETCH(bool, withAdd);
        seedNumbered(2);
        SuperSelectorParams p = partners();
        QString added;
        if (withAdd)
            p.onAdd = [&added](const QString &text) { added = text; };
        SuperSelector *s = openAndLoad(p);
        QVERIFY(s);
        QTest::keyClicks(s->searchEditor()->lineEdit(), QStringLiteral("zz"));
        QTRY_VERIFY(s->searchText() == QStringLiteral("zz") && !s->loading());
        QVERIFY(s->rows().isEmpty());
        if (withAdd) {
            QVERIFY(s->notFoundPanel()->isVisible());
            QVERIFY(!s->listView()->isVisible());
            QVERIFY(s->addButton());
            QCOMPARE(s->addButton()->findChild<QLabel *>()->text(), QStringLiteral("新增：zz"));
            QTest::mouseClick(s->addButton(), Qt::LeftButton);
            QCOMPARE(added, QStringLiteral("zz"));
        } else {
            QVERIFY(!s->notFoundPanel()->isVisible());
            QCOMPARE(s->footer()->text(), QStringLiteral("全部共0条数据"));
        }
    }

    // Words and records most recent first, no duplicates, at most recentCount; a word with ","
    // comes back as two words.
    void recentListsOrderAndLimit() {
        seedNumbered(5);
        m_standin->server().store().update(QStringLiteral("tp"), Json{{"id", 5}, {"name", "c5,x"}});
        auto pick = [this](const QString &word, int id) {
            SuperSelectorParams p = partners();
            p.recentCount = 3;
            std::shared_ptr<Opened> o;
            SuperSelector *s = openAndLoad(p, &o);
            QVERIFY(s);
            if (!word.isEmpty()) {
                s->getList(true, word);
                QTRY_VERIFY(!s->loading());
            }
            int index = -1;
            for (int i = 0; i < s->rows().size(); ++i)
                if (s->rows().at(i).value("id", 0) == id)
                    index = i;
            QVERIFY(index >= 0);
            QTest::mouseClick(s->rowWidgets().at(index), Qt::LeftButton);
            QTRY_VERIFY(o->done);
            QCOMPARE(SuperSelector::resultOf(o->result)->value("id", 0), id);
        };
        pick(QStringLiteral("c1"), 1);
        pick(QString(), 2);
        pick(QStringLiteral("c3"), 3);
        pick(QStringLiteral("c4"), 4);
        pick(QStringLiteral("c1"), 1);
        pick(QStringLiteral("5,x"), 5);
        const auto stored = SpUtil::getObjectList(QStringLiteral("SearchCustomer"));
        QVERIFY(stored);
        QList<qint64> ids;
        for (const Json &o : *stored)
            ids << o.value("id", qint64(0));
        QCOMPARE(ids, (QList<qint64>{5, 1, 4}));
        QCOMPARE(stored->first().value("name", std::string()), std::string("c5,x")); // the whole record
        QCOMPARE(SpUtil::getString(QStringLiteral("SearchCustomer_searchStr")),
                 std::optional<QString>(QStringLiteral("5,x,c1,c4")));

        SuperSelectorParams p = partners();
        p.recentCount = 3;
        SuperSelector *s = openAndLoad(p);
        QVERIFY(s);
        QCOMPARE(s->recentWords(), (QStringList{QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("c1"),
                                               QStringLiteral("c4")}));
        QCOMPARE(s->recentWordChips().size(), 4);
        QCOMPARE(s->recentRecordChips().size(), 3);
        // The word in force toggles: a second tap reloads without a search; the field stays empty.
        s->tapRecentWord(2);
        QTRY_VERIFY(s->searchText() == QStringLiteral("c1") && !s->loading());
        QCOMPARE(lastQuery(QStringLiteral("q")), std::optional<QString>(QStringLiteral("c1")));
        s->tapRecentWord(2);
        QTRY_VERIFY(s->searchText().isEmpty() && !s->loading());
        QCOMPARE(lastQuery(QStringLiteral("q")), std::nullopt);
        QVERIFY(s->searchEditor()->text().isEmpty());
    }

    // A recent record is fetched again before use: gone and disabled ones are refused.
    void recentRecordIsFetchedAgain() {
        seedNumbered(3);
        SpUtil::putObjectList(QStringLiteral("SearchCustomer"),
                              {Json{{"id", 9}, {"name", "已删除"}}, Json{{"id", 2}, {"name", "旧名"}},
                               Json{{"id", 3}, {"name", "客户3"}}});
        m_standin->server().store().update(QStringLiteral("tp"), Json{{"id", 3}, {"status", 0}});
        std::shared_ptr<Opened> o;
        SuperSelector *s = openAndLoad(partners(), &o);
        QVERIFY(s);
        QCOMPARE(s->recentRecordChips().size(), 3);

        s->tapRecentRecord(0);
        QTRY_COMPARE(toastText(), QStringLiteral("所选项已删除或权限限制"));
        QCOMPARE(lastQuery(QStringLiteral("id")), std::optional<QString>(QStringLiteral("9")));
        QCOMPARE(lastQuery(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("1")));
        s->tapRecentRecord(2);
        QTRY_COMPARE(toastText(), QStringLiteral("所选项已停用"));
        QVERIFY(!o->done);

        s->tapRecentRecord(1);
        QTRY_VERIFY(o->done);
        QCOMPARE(SuperSelector::resultOf(o->result)->value("name", std::string()), std::string("c2"));
    }

    void multipleChoice() {
        seedNumbered(4);
        QList<Json> selected{Json{{"id", 3}, {"name", "客户3"}}};
        SuperSelectorParams p = partners();
        p.multiSelect = true;
        p.selectedList = &selected;
        std::shared_ptr<Opened> o;
        SuperSelector *s = openAndLoad(p, &o);
        QVERIFY(s);
        QCOMPARE(s->rowWidgets().at(2)->property("selected").toBool(), true);
        QTest::mouseClick(s->rowWidgets().at(0), Qt::LeftButton);
        QTest::mouseClick(s->rowWidgets().at(1), Qt::LeftButton);
        QTest::mouseClick(s->rowWidgets().at(0), Qt::LeftButton); // deselects
        QCOMPARE(s->confirmButton()->findChild<QLabel *>()->text(), QStringLiteral("已选2个"));
        QVERIFY(!o->done);
        QTest::mouseClick(s->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(o->done);
        const auto result = SuperSelector::resultOf(o->result);
        QVERIFY(result && result->is_array());
        QCOMPARE(result->size(), size_t(2));
        QCOMPARE((*result)[0].value("id", 0), 3);
        QCOMPARE((*result)[1].value("id", 0), 2);
        QCOMPARE(selected.size(), 2); // the caller's list, changed in place
        QCOMPARE(selected.at(1).value("id", 0), 2);
    }

    // With onSelected the page stays open and hands over the record and all rows.
    void onSelectedKeepsThePageOpen() {
        seedNumbered(3);
        SuperSelectorParams p = partners();
        Json chosen;
        int rowCount = 0;
        p.onSelected = [&](const Json &record, const QList<Json> &rows) {
            chosen = record;
            rowCount = int(rows.size());
        };
        std::shared_ptr<Opened> o;
        SuperSelector *s = openAndLoad(p, &o);
        QVERIFY(s);
        QTest::mouseClick(s->rowWidgets().at(1), Qt::LeftButton);
        QCOMPARE(chosen.value("id", 0), 2);
        QCOMPARE(rowCount, 3);
        QTest::qWait(20); // a close that must not come has had its time
        QVERIFY(!o->done);
        QVERIFY(shown());
    }
};

ERP_WIDGET_TEST_MAIN(TstSuperSelector)

#include "tst_super_selector.moc"

} // namespace tst_super_selector
