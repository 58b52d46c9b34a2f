// labels: gui integration
// The bottom sheets: the data sheet over a fixed list and over the stand-in's partner list
// (paging, default entry, single and multiple choice, clear, close, add, search), the ready
// single choice and the scrollable sheet.
#include "widget_test_main.h"
#include "entity/base/customer_entity.h"
#include "network/dio_utils.h"
#include "standin_fixture.h"
#include "../widget_fixture.h"
#include "network/http_transport.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/tovana/list_footer.h"

#include <QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tst_bottom_data_sheet {

namespace {

using Result = std::optional<QList<Json>>;
struct Run {
    Result result;
    bool done = false;
};

int byId(const QList<Json> &list, const Json &r) {
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).value("id", Json()) == r.value("id", Json()))
            return i;
    return -1;
}

QWidget *nameCell(const Json &r, int, bool, std::function<void()>) {
    return new QLabel(QString::fromStdString(r.value("name", std::string())));
}

// A model's paged loader: the stand-in's partner list with "page", "page_size" and "q".
struct PartnerLoader {
    std::shared_ptr<QList<QString>> searches = std::make_shared<QList<QString>>();
    std::function<QCoro::Task<QList<Json>>(int, int, QString)> fn() {
        auto searches = this->searches;
        return [searches](int page, int size, QString q) -> QCoro::Task<QList<Json>> {
            searches->append(q);
            return load(page, size, q);
        };
    }
    static QCoro::Task<QList<Json>> load(int page, int size, QString q) {
        Json query{{"page", page}, {"page_size", size}};
        if (!q.isEmpty())
            query["q"] = q.toStdString();
        auto rows = std::make_shared<QList<Json>>();
        SuccessCallback<Json> ok = [rows](const Json &answer, std::optional<qint64>) {
            if (answer.contains("data") && answer["data"].is_array())
                for (const Json &r : answer["data"])
                    rows->append(r);
        };
        co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("base/tp/list"), query, std::nullopt, ok);
        QList<Json> out = *rows;
        co_return out;
    }
};

std::shared_ptr<Run> open(SheetStyle style, DataListSheetOptions<Json> o, std::optional<QList<Json>> selected = {}) {
    auto run = std::make_shared<Run>();
    [](std::shared_ptr<Run> run, SheetStyle style, DataListSheetOptions<Json> o,
       std::optional<QList<Json>> selected) -> QCoro::Task<void> {
        Result r = co_await showDataListSheet<Json>(byId, selected, nameCell, style, o);
        run->result = r;
        run->done = true;
    }(run, style, std::move(o), std::move(selected));
    return run;
}

BottomDataSheet *shown() {
    for (auto *s : DialogRoute::defaultHost()->findChildren<BottomDataSheet *>())
        if (DialogRoute::of(s) && !DialogRoute::of(s)->isClosed())
            return s;
    return nullptr;
}

QList<Json> records(int n) {
    QList<Json> out;
    for (int i = 1; i <= n; ++i)
        out << Json{{"id", i}, {"name", QStringLiteral("r%1").arg(i).toStdString()}};
    return out;
}

QList<qint64> ids(const QList<Json> &list) {
    QList<qint64> out;
    for (const Json &r : list)
        out << r.value("id", qint64(0));
    return out;
}

void scrollToEnd(BottomDataSheet *s) {
    QScrollBar *bar = s->gridView()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QTRY_VERIFY(!s->loading());
}

} // namespace

class TstBottomDataSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;

    void seed(int n) {
        auto &c = m_standin->server().store().collection(QStringLiteral("tp"));
        c.rows.clear();
        QList<Json> rows;
        for (int i = 1; i <= n; ++i)
            rows << Json{{"id", i}, {"name", QStringLiteral("p%1").arg(i).toStdString()}, {"type", 1}};
        m_standin->server().store().seed(QStringLiteral("tp"), rows);
    }
    int requests() { return int(m_standin->server().requestsTo(QStringLiteral("base/tp/list")).size()); }
    // The sheet over the stand-in's partners through the loader, as shown.
    BottomDataSheet *openOverPartners(PartnerLoader &loader, SheetStyle st = {}) {
        DataListSheetOptions<Json> o;
        o.dataListBuilder = loader.fn();
        open(st, o);
        return shown();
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
    void init() { m_standin->server().clearRequests(); }
    void cleanup() {
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed routes are deleted before the next test
    }

    // 65 fixed records come 30, 30 and 5 as the grid is scrolled; no search, no count line.
    void fixedListPages() {
        SheetStyle st;
        st.columns = 2;
        DataListSheetOptions<Json> o;
        o.dataList = records(65);
        open(st, o);
        BottomDataSheet *s = shown();
        QVERIFY(s);
        QCOMPARE(s->entries().size(), 30);
        QVERIFY(!s->searchButton());
        scrollToEnd(s);
        QCOMPARE(s->entries().size(), 60);
        scrollToEnd(s);
        QCOMPARE(s->entries().size(), 65);
        QVERIFY(s->finished());
        QCOMPARE(s->footer()->shown(), ListFooter::Shown::nothing);
    }

    // A loader whose last page is full: one more request returns nothing and paging stops.
    void loaderPagesToTheEnd() {
        seed(60);
        PartnerLoader loader;
        BottomDataSheet *s = openOverPartners(loader);
        QVERIFY(s);
        QTRY_COMPARE(s->entries().size(), 30);
        QVERIFY(s->searchButton());
        scrollToEnd(s);
        QCOMPARE(s->entries().size(), 60);
        QVERIFY(!s->finished());
        scrollToEnd(s);
        QVERIFY(s->finished());
        QCOMPARE(s->entries().size(), 60);
        QCOMPARE(requests(), 3);
        QCOMPARE(m_standin->server().requestsTo(QStringLiteral("base/tp/list")).last().queryValue(QStringLiteral("page_size")),
                 std::optional<QString>(QStringLiteral("30")));
        QCOMPARE(s->footer()->text(), QStringLiteral("全部共60条数据"));
    }

    // The search asks for a text, reloads from page 1 with it; nothing found shows the empty widget.
    void searchResetsAndShowsEmpty() {
        seed(40);
        SheetStyle st;
        PartnerLoader loader;
        DataListSheetOptions<Json> o;
        o.dataListBuilder = loader.fn();
        o.emptyWidget = [] {
            auto *w = new QLabel(QStringLiteral("nothing"));
            return w;
        };
        open(st, o);
        BottomDataSheet *s = shown();
        QVERIFY(s);
        QTRY_COMPARE(s->entries().size(), 30);
        scrollToEnd(s);
        QCOMPARE(s->page(), 3);

        auto searchWith = [&](const QString &text) {
            QTest::mouseClick(s->searchButton(), Qt::LeftButton);
            QLineEdit *edit = nullptr;
            QTRY_VERIFY((edit = DialogRoute::top()->content()->findChild<QLineEdit *>()) != nullptr);
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
            QTRY_VERIFY(s->searchText() == text && !s->loading());
        };
        searchWith(QStringLiteral("p1"));
        QCOMPARE(loader.searches->last(), QStringLiteral("p1"));
        QCOMPARE(s->entries().size(), 11); // p1, p10..p19
        QCOMPARE(s->page(), 2);
        QVERIFY(!s->emptyView()->isVisible());

        searchWith(QStringLiteral("zzz"));
        QVERIFY(s->entries().isEmpty());
        QVERIFY(s->emptyView()->isVisible());
        QCOMPARE(qobject_cast<QLabel *>(s->emptyView())->text(), QStringLiteral("nothing"));
    }

    // A search asked for while the first page is still out supersedes it: the old page never
    // joins the rows of the search.
    void searchSupersedesALoadInFlight() {
        seed(40);
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.path = QStringLiteral("base/tp/list");
        m_standin->server().addFault(stall);
        PartnerLoader loader;
        BottomDataSheet *s = openOverPartners(loader);
        QVERIFY(s);
        QTRY_COMPARE(requests(), 1);
        QVERIFY(s->loading());
        m_standin->server().clearFaults();
        QTest::mouseClick(s->searchButton(), Qt::LeftButton);
        QLineEdit *edit = nullptr;
        QTRY_VERIFY((edit = DialogRoute::top()->content()->findChild<QLineEdit *>()) != nullptr);
        QTest::keyClicks(edit, QStringLiteral("p3"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(s->searchText() == QStringLiteral("p3") && requests() == 2 && !s->loading());
        m_standin->server().releaseStalled();
        QTRY_VERIFY_WITH_TIMEOUT(m_standin->server().heldAnswers() == 0 && HttpTransport::inFlight() == 0, 10000); // the late answer is in
        // p3, p30..p39 and nothing of the first page.
        QList<qint64> shownIds;
        for (const auto &e : s->entries())
            shownIds << std::any_cast<Json>(e.data).value("id", qint64(0));
        QCOMPARE(shownIds, (QList<qint64>{3, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
        QCOMPARE(s->cells().size(), s->entries().size());
    }

    // Pages of few short rows fit the sheet: further pages load without a scroll until the list
    // ends, and the total is said only then. Cells already built stay through later pages and
    // taps.
    void pagesThatFitLoadOn() {
        SheetStyle st;
        st.columns = 3;
        st.itemHeight = 10;
        st.multiSelect = true;
        // Page 1 comes at once, page 2 once the test lets it.
        auto gate = std::make_shared<bool>(false);
        DataListSheetOptions<Json> o;
        o.dataListBuilder = [gate](int page, int, QString) -> QCoro::Task<QList<Json>> {
            while (page > 1 && !*gate)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            QList<Json> out;
            const int n = page == 1 ? 30 : page == 2 ? 10 : 0;
            for (int i = 1; i <= n; ++i)
                out << Json{{"id", (page - 1) * 30 + i}, {"name", "p"}};
            co_return out;
        };
        open(st, o);
        BottomDataSheet *s = shown();
        QVERIFY(s);
        QTRY_COMPARE(s->entries().size(), 30);
        // The next page is asked for without a scroll; no total while more is to come.
        QTRY_VERIFY(s->loading());
        QVERIFY(s->footer()->text() != QStringLiteral("全部共30条数据"));
        QPointer<QWidget> first = s->cells().value(0);
        *gate = true;
        QTRY_VERIFY(s->finished() && !s->loading());
        QCOMPARE(s->entries().size(), 40);
        QCOMPARE(s->footer()->text(), QStringLiteral("全部共40条数据"));
        // Cells already built stay through the next page and a tap.
        QTest::qWait(10); // cells that must not be built again: a fixed wait is the check
        QCOMPARE(s->cells().value(0), first.data());
        QWidget *fifth = s->cells().at(5);
        s->tapEntry(5);
        QTest::qWait(10); // a rebuild that must not come has had its time
        QCOMPARE(s->cells().value(0), first.data());
        QVERIFY(s->entries().at(5).checked);
        QVERIFY(s->cells().at(5) != fifth); // the tapped one is drawn again, checked
    }

    void defaultEntryFirstAndChecked() {
        SheetStyle st;
        st.multiSelect = true;
        DataListSheetOptions<Json> o;
        o.dataList = records(3);
        o.defaultData = Json{{"id", 0}, {"name", "默认"}};
        open(st, o, QList<Json>{Json{{"id", 0}}, Json{{"id", 2}}});
        BottomDataSheet *s = shown();
        QVERIFY(s);
        QCOMPARE(s->entries().size(), 4);
        QCOMPARE(std::any_cast<Json>(s->entries().first().data).value("name", std::string()), std::string("默认"));
        QList<bool> checked;
        for (const auto &e : s->entries())
            checked << e.checked;
        QCOMPARE(checked, (QList<bool>{true, false, true, false}));
        QVERIFY(s->selectAll()); // an initial selection starts "全选/全清" at true
    }

    void singleTapClosesWithOneRecord() {
        SheetStyle st;
        DataListSheetOptions<Json> o;
        o.dataList = records(3);
        auto run = open(st, o);
        BottomDataSheet *s = shown();
        QVERIFY(s);
        QTest::mouseClick(s->cells().at(1), Qt::LeftButton);
        QTRY_VERIFY(run->done);
        QVERIFY(run->result);
        QCOMPARE(ids(*run->result), QList<qint64>{2});
    }

    void multipleChoiceTogglesAndConfirms_data() {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("nothing checked: empty, not null") << QList<int>{} << QList<qint64>{};
        QTest::newRow("toggles") << QList<int>{2, 0, 2, 1} << QList<qint64>{1, 2};
    }
    void multipleChoiceTogglesAndConfirms() {
        QFETCH(QList<int>, taps);
        QFETCH(QList<qint64>, expected);
        SheetStyle st;
        st.multiSelect = true;
        DataListSheetOptions<Json> o;
        o.dataList = records(4);
        auto run = open(st, o);
        BottomDataSheet *s = shown();
        QVERIFY(s);
        QVERIFY(s->selectAllButton());
        QVERIFY(s->confirmButton());
        for (int i : taps)
            QTest::mouseClick(s->cells().at(i), Qt::LeftButton);
        QTest::qWait(10); // a close that must not come has had its time
        QVERIFY(!run->done);
        QTest::mouseClick(s->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(run->done);
        QVERIFY(run->result);
        QCOMPARE(ids(*run->result), expected);
    }

    // Confirm returns the working selection: records chosen before the sheet opened stay even
    // when their page was never loaded, and an untick takes a record out.
    void chosenBeforeOpeningStay_data() {
        QTest::addColumn<int>("tap");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("another checked") << 1 << QList<qint64>{5, 100, 2};
        QTest::newRow("one unchecked") << 4 << QList<qint64>{100};
    }
    void chosenBeforeOpeningStay() {
        QFETCH(int, tap);
        QFETCH(QList<qint64>, expected);
        SheetStyle st;
        st.multiSelect = true;
        DataListSheetOptions<Json> o;
        o.dataList = records(120);
        const QList<Json> all = records(120);
        auto run = open(st, o, QList<Json>{all.at(4), all.at(99)});
        BottomDataSheet *s = shown();
        QVERIFY(s);
        QCOMPARE(s->entries().size(), 30);
        QVERIFY(s->entries().at(4).checked);
        QTest::mouseClick(s->cells().at(tap), Qt::LeftButton);
        QTest::mouseClick(s->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(run->done);
        QVERIFY(run->result);
        QCOMPARE(ids(*run->result), expected);
    }

    // Checks made before a search stay after it, and the search's rows show what is chosen.
    void checksSurviveASearch() {
        seed(40);
        SheetStyle st;
        st.multiSelect = true;
        PartnerLoader loader;
        DataListSheetOptions<Json> o;
        o.dataListBuilder = loader.fn();
        const QList<Json> chosen{Json{{"id", 1}, {"name", "p1"}}, Json{{"id", 2}, {"name", "p2"}}};
        auto run = open(st, o, chosen);
        BottomDataSheet *s = shown();
        QVERIFY(s);
        QTRY_COMPARE(s->entries().size(), 30);
        QTest::mouseClick(s->cells().at(2), Qt::LeftButton); // p3
        QTest::mouseClick(s->searchButton(), Qt::LeftButton);
        QLineEdit *edit = nullptr;
        QTRY_VERIFY((edit = DialogRoute::top()->content()->findChild<QLineEdit *>()) != nullptr);
        QTest::keyClicks(edit, QStringLiteral("p40"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(s->searchText() == QStringLiteral("p40") && !s->loading());
        QCOMPARE(s->entries().size(), 1);
        QVERIFY(!s->entries().first().checked);
        QTest::mouseClick(s->cells().at(0), Qt::LeftButton);
        QTest::mouseClick(s->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(run->done);
        QVERIFY(run->result);
        QCOMPARE(ids(*run->result), (QList<qint64>{1, 2, 3, 40}));
    }

    void selectAllThenConfirm() {
        SheetStyle st;
        st.multiSelect = true;
        DataListSheetOptions<Json> o;
        o.dataList = records(3);
        auto run = open(st, o);
        BottomDataSheet *s = shown();
        QVERIFY(s);
        s->toggleSelectAll();
        s->confirm();
        QTRY_VERIFY(run->done);
        QCOMPARE(ids(*run->result), (QList<qint64>{1, 2, 3}));
    }

    // "清除" gives an empty list, the close button none; selectBottomList calls back in neither
    // case, and with the record tapped.
    void clearCloseAndTheReadyChoice() {
        SheetStyle st;
        st.showClear = true;
        DataListSheetOptions<Json> o;
        o.dataList = records(2);
        auto run = open(st, o, QList<Json>{Json{{"id", 1}}});
        BottomDataSheet *s = shown();
        QVERIFY(s && s->clearButton());
        QTest::mouseClick(s->clearButton(), Qt::LeftButton);
        QTRY_VERIFY(run->done);
        QVERIFY(run->result && run->result->isEmpty());

        run = open(st, o);
        s = shown();
        QTest::mouseClick(s->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(run->done);
        QVERIFY(!run->result);

        seed(5);
        std::optional<TpData> chosen;
        int calls = 0;
        std::function<QCoro::Task<QList<TpData>>(int, int, QString)> loader = [](int p, int size, QString q) {
            return [](int p, int size, QString q) -> QCoro::Task<QList<TpData>> {
                QList<Json> rows = co_await PartnerLoader::load(p, size, q);
                QList<TpData> out;
                for (const Json &r : rows)
                    if (auto tp = TpDataFromJson(r))
                        out << *tp;
                co_return out;
            }(p, size, q);
        };
        TpData current;
        current.id = 3;
        SelectBottomListOptions flags;
        flags.isAdd = false;
        flags.isEdit = false;
        selectBottomList<TpData>(loader, [&](const TpData &tp) { chosen = tp, ++calls; }, current,
                                 QStringLiteral("请选择客户"), flags);
        s = shown();
        QVERIFY(s);
        QTRY_COMPARE(s->entries().size(), 5);
        QCOMPARE(s->entries().at(2).checked, true); // the current record
        QVERIFY(!s->clearButton() && !s->selectAllButton() && !s->addCell());
        QTest::mouseClick(s->closeButton(), Qt::LeftButton);
        QTest::qWait(50); // a call that must not come has had its time
        QCOMPARE(calls, 0);

        selectBottomList<TpData>(loader, [&](const TpData &tp) { chosen = tp, ++calls; }, current,
                                 QStringLiteral("请选择客户"), flags);
        s = shown();
        QTRY_COMPARE(s->entries().size(), 5);
        QTest::mouseClick(s->cells().at(4), Qt::LeftButton);
        QTRY_COMPARE(calls, 1);
        QCOMPARE(chosen->name, std::optional<QString>(QStringLiteral("p5")));
    }

    // The header's add button only past 10 entries; the add cell whenever adding is on. An
    // add in single choice closes with the new record; in multiple choice it is checked.
    void addButtonsAndAdding_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("multi");
        QTest::newRow("few, single") << 4 << false;
        QTest::newRow("many, multiple") << 12 << true;
    }
    void addButtonsAndAdding() {
        QFETCH(int, count);
        QFETCH(bool, multi);
        SheetStyle st;
        st.isAdd = true;
        st.multiSelect = multi;
        DataListSheetOptions<Json> o;
        o.dataList = records(count);
        o.onAddPressed = []() -> QCoro::Task<QList<Json>> { co_return QList<Json>{Json{{"id", 99}, {"name", "new"}}}; };
        auto run = open(st, o);
        BottomDataSheet *s = shown();
        QVERIFY(s);
        QVERIFY(s->addCell());
        QCOMPARE(bool(s->headerAddButton()), count > 10);
        QCOMPARE(s->cellCount(), count + 1);
        QTest::mouseClick(s->addCell(), Qt::LeftButton);
        if (!multi) {
            QTRY_VERIFY(run->done);
            QCOMPARE(ids(*run->result), QList<qint64>{99});
            return;
        }
        QTRY_COMPARE(s->entries().size(), count + 1);
        QVERIFY(s->entries().last().checked);
        s->confirm();
        QTRY_VERIFY(run->done);
        QCOMPARE(ids(*run->result), QList<qint64>{99});
    }

    void editReplacesTheRecord() {
        SheetStyle st;
        st.isEdit = true;
        DataListSheetOptions<Json> o;
        o.dataList = records(2);
        o.onEditPressed = [](const Json &r) -> QCoro::Task<Json> {
            Json e = r;
            e["name"] = "edited";
            co_return e;
        };
        open(st, o);
        BottomDataSheet *s = shown();
        QVERIFY(s);
        QCOMPARE(s->editButtons().size(), 2);
        QTest::mouseClick(s->editButtons().at(1), Qt::LeftButton);
        QTRY_COMPARE(std::any_cast<Json>(s->entries().at(1).data).value("name", std::string()), std::string("edited"));
        QVERIFY(!DialogRoute::of(s)->isClosed());
    }

    void scrollSheetReturnsWhatItsContentCloses() {
        auto *content = new QWidget;
        auto *pick = new QPushButton(QStringLiteral("region"), content);
        QObject::connect(pick, &QPushButton::clicked, content, [content] { closeDialog(content, 2); });
        BottomScrollSheetOptions o;
        o.title = QStringLiteral("选择服务器");
        auto run = std::make_shared<std::pair<QVariant, bool>>();
        [](auto run, QWidget *content, BottomScrollSheetOptions o) -> QCoro::Task<void> {
            run->first = co_await showBottomScrollSheet(content, o);
            run->second = true;
        }(run, content, o);
        QTRY_VERIFY(pick->isVisible());
        QVERIFY(DialogRoute::top()->content()->findChild<QLabel *>());
        QTest::mouseClick(pick, Qt::LeftButton);
        QTRY_VERIFY(run->second);
        QCOMPARE(run->first.toInt(), 2);
    }
};

ERP_WIDGET_TEST_MAIN(TstBottomDataSheet)

#include "tst_bottom_data_sheet.moc"

} // namespace tst_bottom_data_sheet
