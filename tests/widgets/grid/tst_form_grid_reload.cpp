// labels: gui
// One load at a time in a report grid: a reload asked for while the sums or a page load
// shows the latest filter's rows once, and sums of an older reload never replace newer ones.
#include "widget_test_main.h"
#include "util/dialog_hooks.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/widget_fixture.h"

#include <QCoroTimer>
#include <QtTest>

#include <stdexcept>

namespace tst_form_grid_reload {

using Json = nlohmann::ordered_json;

class TstFormGridReload : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;

    // What the loaders read, as a report model reads its filter at each call.
    QString m_filter = QStringLiteral("old");
    QList<int> m_sumDelays;   // delay of each sum call, in order (then 0)
    QStringList m_sumsShown;  // sums applied to the footer
    QStringList m_rowCalls;   // "filter:page" of each row call
    int m_sumCalls = 0;
    int m_failPage = 0; // the page whose row call fails (0: none)

    std::unique_ptr<FormGrid> make(FormGridController *controller) {
        FormGridParams p;
        p.controller = controller;
        p.columns = {LatticeColumn::create(QStringLiteral("a"), QStringLiteral("A"), LatticeColumnType::text(), {.width = 100})};
        p.beforeReload = [this, controller]() -> QCoro::Task<void> {
            const int delay = m_sumDelays.value(m_sumCalls++, 0);
            const QString filter = m_filter;
            co_await controller->loadSums(
                [delay, filter]() -> QCoro::Task<Json> {
                    co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
                    co_return Json{{"sum", filter.toStdString()}};
                },
                [this](const Json &sums) { m_sumsShown << QString::fromStdString(sums["sum"].get<std::string>()); });
        };
        p.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
            const QString filter = m_filter;
            m_rowCalls << filter + QLatin1Char(':') + QString::number(page);
            co_await QCoro::sleepFor(std::chrono::milliseconds(page == 2 ? 80 : 10));
            if (page == m_failPage)
                throw std::runtime_error("rows refused");
            QList<Json> out;
            for (int i = 0; i < (page == 1 ? size : 3); ++i)
                out << Json{{"a", filter.toStdString() + std::to_string(i)}};
            co_return out;
        };
        auto grid = std::make_unique<FormGrid>(std::move(p), m_frame->app.get());
        grid->setGeometry(20, 20, 640, 400);
        grid->show();
        return grid;
    }
    QStringList shownFilters(FormGrid &grid) const {
        QStringList out;
        for (const auto &row : grid.grid()->stateManager().refRows().original())
            out << row->value(QStringLiteral("a")).toString().left(3);
        out.removeDuplicates();
        return out;
    }

private Q_SLOTS:
    void initTestCase() { m_frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() { m_frame.reset(); }
    void init() {
        m_filter = QStringLiteral("old");
        m_sumDelays.clear();
        m_sumsShown.clear();
        m_rowCalls.clear();
        m_sumCalls = 0;
        m_failPage = 0;
    }

    // The date changes while the first reload awaits its sums: the old filter's rows never show.
    void changeDuringTheAwaitedSum() {
        m_sumDelays = {120};
        auto *controller = new FormGridController(m_frame->app.get());
        auto grid = make(controller);
        QTRY_VERIFY(m_sumCalls == 1);
        m_filter = QStringLiteral("new");
        controller->buildGridData(true);
        controller->buildGridData(true); // asked twice: runs once
        QTRY_VERIFY(!controller->isLoading() && m_rowCalls.size() >= 1 && m_sumCalls == 2);
        QTRY_COMPARE(grid->grid()->stateManager().refRows().originalLength(), 50);
        QTest::qWait(50); // a second load that must not start: a fixed wait is the check
        QCOMPARE(m_rowCalls, QStringList{QStringLiteral("new:1")});
        QCOMPARE(shownFilters(*grid), QStringList{QStringLiteral("new")});
        QCOMPARE(m_sumsShown, QStringList{QStringLiteral("new")}); // the first reload's sums are dropped
    }

    // A filter change and then a header sort while the first sums are on their way: one reload
    // follows, sorted by that field, with the new filter's sums.
    void sortAfterAChangeDuringTheAwaitedSum() {
        m_sumDelays = {120};
        auto *controller = new FormGridController(m_frame->app.get());
        auto grid = make(controller);
        QTRY_VERIFY(m_sumCalls == 1);
        m_filter = QStringLiteral("new");
        controller->buildGridData(true);
        controller->buildGridData(true, QStringLiteral("a"), LatticeColumnSort::ascending);
        QTRY_VERIFY(!controller->isLoading() && m_sumCalls == 2 && m_rowCalls.size() == 1);
        QTest::qWait(50); // a second row request that must not come
        QCOMPARE(m_rowCalls, QStringList{QStringLiteral("new:1")});
        QCOMPARE(m_sumsShown, QStringList{QStringLiteral("new")});
        QCOMPARE(controller->sortField(), std::optional<QString>(QStringLiteral("a")));
        QCOMPARE(controller->sortIndex(), std::optional<int>(int(LatticeColumnSort::ascending)));
    }

    // Sums loaded apart from the page load: a late answer of the first reload is dropped.
    void lateSumOfAnOlderReload() {
        m_sumDelays = {0};
        auto *controller = new FormGridController(m_frame->app.get());
        auto grid = make(controller);
        QTRY_VERIFY(!controller->isLoading() && m_rowCalls.size() == 1);
        m_sumsShown.clear();
        const auto late = [](const QString &value, int delay) {
            return [value, delay]() -> QCoro::Task<Json> {
                co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
                co_return Json{{"sum", value.toStdString()}};
            };
        };
        const auto apply = [this](const Json &sums) { m_sumsShown << QString::fromStdString(sums["sum"].get<std::string>()); };
        controller->loadSums(late(QStringLiteral("first"), 150), apply);
        m_filter = QStringLiteral("new");
        controller->buildGridData(true);
        controller->loadSums(late(QStringLiteral("second"), 10), apply);
        QTest::qWait(250); // past the first's late answer (150 ms), which must not show
        QVERIFY(!m_sumsShown.contains(QStringLiteral("first")));
        QVERIFY(m_sumsShown.contains(QStringLiteral("second")));
    }

    // A search typed while page 2 loads: the reload follows, and only its rows remain.
    void searchDuringTheNextPage() {
        auto *controller = new FormGridController(m_frame->app.get());
        auto grid = make(controller);
        QTRY_VERIFY(!controller->isLoading() && m_rowCalls.size() == 1);
        controller->buildGridData(false);
        QTRY_VERIFY(controller->isLoading());
        m_filter = QStringLiteral("new");
        controller->buildGridData(true);
        QTRY_COMPARE(m_rowCalls.size(), 3);
        QTRY_VERIFY(!controller->isLoading());
        QTest::qWait(30); // a load that must not start: a fixed wait is the check
        QCOMPARE(m_rowCalls, (QStringList{QStringLiteral("old:1"), QStringLiteral("old:2"), QStringLiteral("new:1")}));
        QCOMPARE(shownFilters(*grid), QStringList{QStringLiteral("new")});
        QCOMPARE(grid->grid()->stateManager().refRows().originalLength(), 50);
    }

    // A row call that fails ends paging like an empty page: the rows already shown stay and
    // no further page is asked for.
    void failedPageEndsPaging_data() {
        QTest::addColumn<int>("failPage");
        QTest::addColumn<int>("rowsShown");
        QTest::newRow("first page") << 1 << 0;
        QTest::newRow("next page") << 2 << 50;
    }
    void failedPageEndsPaging() {
        QFETCH(int, failPage);
        QFETCH(int, rowsShown);
        m_failPage = failPage;
        auto *controller = new FormGridController(m_frame->app.get());
        auto grid = make(controller);
        QTRY_VERIFY(!controller->isLoading() && m_rowCalls.size() == 1);
        if (failPage == 2) {
            controller->buildGridData(false);
            QTRY_VERIFY(m_rowCalls.size() == 2 && !controller->isLoading());
        }
        QVERIFY(controller->isLastPage());
        QCOMPARE(grid->grid()->stateManager().refRows().originalLength(), rowsShown);
        controller->buildGridData(false);
        QTest::qWait(30); // a page that must not be asked for: a fixed wait is the check
        QCOMPARE(m_rowCalls.size(), failPage);
    }

    // The grid closed while a page loads, its answer a failure or rows: nothing is touched.
    void closedDuringThePage_data() {
        QTest::addColumn<int>("failPage");
        QTest::newRow("rows") << 0;
        QTest::newRow("failure") << 2;
    }
    void closedDuringThePage() {
        QFETCH(int, failPage);
        m_failPage = failPage;
        auto *controller = new FormGridController(m_frame->app.get());
        auto grid = make(controller);
        QTRY_VERIFY(!controller->isLoading() && m_rowCalls.size() == 1);
        controller->buildGridData(false);
        QTRY_VERIFY(controller->isLoading());
        grid.reset();
        delete controller;
        QTest::qWait(150); // a page that must not be asked for: a fixed wait is the check
        QCOMPARE(m_rowCalls.size(), 2);
    }
};

ERP_WIDGET_TEST_MAIN(TstFormGridReload)

#include "tst_form_grid_reload.moc"

} // namespace tst_form_grid_reload
