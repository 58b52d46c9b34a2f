// labels: gui integration
// The compact customer sale page against the stand-in: history paging by 20 with the
// footer's count, a failure that ends the paging, a period change while a page is on its
// way, the amount order of the goods lines, the sale and return counts, rows that open bills
// only in the compact layout.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/report/cust_total_model.h"
#include "model/config/firm.h"
#include "pages/report/customer/cust_sale_info_page.h"
#include "scripted_dialogs.h"
#include "standin_cust_report_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/tab_bar/scroll_page_bar.h"
#include "widgets/tab_bar/swipe_page_view.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "widgets/widget_fixture.h"

#include <QPointer>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QtTest>

namespace tst_cust_sale_info_page {

using Json = nlohmann::ordered_json;

namespace {
// A sideways drag over a widget in ten steps (positive: the finger moves right).
void custSaleDrag(QWidget *w, double dx) {
    const QPointF local(w->width() / 2.0, std::min(20.0, w->height() / 2.0));
    const QPointF global = w->mapToGlobal(local);
    const auto send = [&](QEvent::Type type, double by, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, local + QPointF(by, 0), global + QPointF(by, 0), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        send(QEvent::MouseMove, dx * i / 10, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, dx, Qt::LeftButton, Qt::NoButton);
}
} // namespace

class TstCustSaleInfoPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }

    // The page of a customer over all time, shown, with its first loads done.
    std::unique_ptr<CustSaleInfoPage> open(qint64 id, std::shared_ptr<CustTotalModel> model = nullptr) {
        if (!model)
            model = std::make_shared<CustTotalModel>();
        auto page = std::make_unique<CustSaleInfoPage>(id, QStringLiteral("138"), QStringLiteral("客户"), QString(), model);
        page->resize(420, 700);
        page->show();
        [&] { QTRY_VERIFY(!page->history().loading && page->history().count.has_value()); }();
        return page;
    }
    QList<standin::Request> historyRequests() { return server().requestsTo(QStringLiteral("report/cust_sale/history")); }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustReportRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        Routes::routesList = FormRouteList::pageRoutes();
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 2;
    }
    void cleanupTestCase() {
        ENV::isDesktop = true;
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        ENV::isDesktop = true;
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        server().clearRequests();
        server().clearFaults();
        standin::setCustReportDelay(server(), QStringLiteral("report/cust_sale/history"), 0);
    }

    // 20 rows, then an empty page ends the list: the footer counts 20.
    void twentyThenEmpty() {
        auto page = open(standin::kCustReportFirstId + 1);
        QCOMPARE(page->history().rows.size(), 20);
        QVERIFY(!page->history().finished);
        QCOMPARE(page->footer()->shown(), ListFooter::Shown::loading);
        testenv::wait(page->loadMore());
        QCOMPARE(historyRequests().last().queryValue(QStringLiteral("page")).value_or(QString()), QStringLiteral("2"));
        QCOMPARE(historyRequests().last().queryValue(QStringLiteral("page_size")).value_or(QString()), QStringLiteral("20"));
        QVERIFY(page->history().finished);
        QCOMPARE(page->history().rows.size(), 20);
        QCOMPARE(page->footer()->text(), QStringLiteral("全部共20条数据"));
        const qsizetype asked = historyRequests().size();
        testenv::wait(page->loadMore());
        QCOMPARE(historyRequests().size(), asked);
    }

    // A next page adds its rows: the rows shown stay the same widgets and each bill shows
    // once; a reload builds them again from page 1.
    void pagingAppendsRows() {
        QList<Json> &bills = server().store().collection(QStringLiteral("cust_report_bill")).rows;
        const QList<Json> kept = bills;
        for (int i = 0; i < 40; ++i)
            bills.append(Json{{"id", 99000 + i}, {"type_id", 4}, {"date", "2026-10-01"},
                              {"tp_id", standin::kCustReportFirstId + 1}, {"tp_name", "客户002"}, {"summary", "饼干"},
                              {"qty", 1.0}, {"dual_qty", 0.1}, {"total", 3.5}, {"profit", 0.7}});
        auto page = open(standin::kCustReportFirstId + 1);
        const auto shownRows = [&page] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page->findChildren<QWidget *>(QStringLiteral("historyRow"));
        };
        QCOMPARE(shownRows().size(), 20);
        // Rows shown one under the other in the order of the history, none hidden, and the list
        // as high as they need (until the scroll area has grown it, the gaps are squeezed).
        const auto laidOutInOrder = [&shownRows] {
            const QList<QWidget *> rows = shownRows();
            const QWidget *list = rows.value(0) ? rows[0]->parentWidget() : nullptr;
            if (!list || list->height() < list->minimumSizeHint().height())
                return false;
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (!rows[i]->isVisible() || (i > 0 && rows[i]->y() < rows[i - 1]->geometry().bottom()))
                    return false;
            return true;
        };
        QTRY_VERIFY(laidOutInOrder());
        QPointer<QWidget> first = shownRows().first();
        QList<QRect> firstPage;
        for (QWidget *row : shownRows())
            firstPage << row->geometry();
        for (int i = 0; i < 5 && !page->history().finished; ++i)
            testenv::wait(page->loadMore());
        QVERIFY(page->history().finished);
        QCOMPARE(shownRows().size(), 60);
        QVERIFY(first);
        QTRY_VERIFY(laidOutInOrder());
        // The pages appended left the rows shown where they were. Only their width may change: the
        // scroll bar comes once the rows are taller than the view, sooner or later as the machine goes.
        for (qsizetype i = 0; i < firstPage.size(); ++i) {
            QCOMPARE(shownRows()[i]->y(), firstPage[i].y());
            QCOMPARE(shownRows()[i]->height(), firstPage[i].height());
        }
        QCOMPARE(page->footer()->text(), QStringLiteral("全部共60条数据"));
        testenv::wait(page->refresh());
        QCOMPARE(shownRows().size(), 20);
        QVERIFY(!first);
        bills = kept;
    }

    // In the stepped mode the body is dragged to the previous period: the selector, the
    // opener's filter and the requests follow; in the all-time mode a drag does nothing.
    void swipesPeriodsInTheSteppedMode() {
        auto model = std::make_shared<CustTotalModel>();
        auto page = open(standin::kCustReportFirstId + 1, model);
        SwipePageView *view = page->pageView();
        QVERIFY(view && !view->swipeEnabled());
        const qsizetype first = historyRequests().size();
        custSaleDrag(view->currentWidget(), 400);
        QTest::qWait(SwipePageView::kSettleMs + 100); // what must not come has had its time
        QCOMPARE(historyRequests().size(), first);
        QCOMPARE(view->currentWidget()->findChild<QScrollArea *>(), page->scrollView());

        page->periodSelector()->chooseKind(QStringLiteral("本月"));
        QTRY_VERIFY(view->swipeEnabled());
        const int index = page->periodSelector()->selectedIndex();
        const TimePeriodList periods = page->periodSelector()->periods();
        QVERIFY(index > 0);
        QTRY_COMPARE(view->currentPage(), index);
        QTRY_VERIFY(!page->history().loading);
        QTest::qWait(100); // past the swipe's settling
        custSaleDrag(view->currentWidget(), 400);
        QTRY_COMPARE(view->position(), double(index - 1));
        QTRY_COMPARE(model->filter->startTime.value_or(QDateTime()), periods[index - 1].start.value_or(QDateTime()));
        QTRY_VERIFY(historyRequests().last().queryValue(QStringLiteral("start_time")).has_value());
        QTRY_VERIFY(!page->history().loading);
        QCOMPARE(page->periodSelector()->pageBar()->offset(), double(index - 1));
        // The body is on the page shown.
        QCOMPARE(view->currentWidget()->findChild<QScrollArea *>(), page->scrollView());
        QVERIFY(page->scrollView()->isVisible());
    }

    void failureEndsPaging() {
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("report/cust_sale/history");
        server().addFault(f);
        auto page = open(standin::kCustReportFirstId + 1);
        QVERIFY(page->history().finished);
        QCOMPARE(page->footer()->text(), QStringLiteral("全部共0条数据"));
        testenv::wait(page->refresh());
        QCOMPARE(page->history().rows.size(), 20);
    }

    // A period change while page 2 is on its way: only the new period's rows show, and the
    // opener's filter carries the new dates.
    void periodChangeDuringAScrollLoad() {
        auto model = std::make_shared<CustTotalModel>();
        auto page = open(standin::kCustReportFirstId + 1, model);
        QCOMPARE(page->history().rows.size(), 20);
        standin::setCustReportDelay(server(), QStringLiteral("report/cust_sale/history"), 300);
        auto more = page->loadMore();
        QTRY_VERIFY(page->history().loading);
        standin::setCustReportDelay(server(), QStringLiteral("report/cust_sale/history"), 0);
        const QDateTime from(QDate(2026, 12, 10), QTime(0, 0)), to(QDate(2026, 12, 15), QTime(23, 59, 59));
        TimePeriodList periods = {TimePeriod{QString(), from, to}};
        testenv::wait(page->changePeriod(periods, 0, TimeScopeType::scope));
        testenv::wait(std::move(more));
        QTest::qWait(400); // a reset of the period that must not come: a fixed wait is the check
        QCOMPARE(model->filter->startTime.value_or(QDateTime()), from);
        QCOMPARE(model->filter->endTime.value_or(QDateTime()), to);
        QVERIFY(!page->history().rows.isEmpty());
        QVERIFY(page->history().rows.size() < 20);
        for (const CustSaleHistoryData &r : page->history().rows)
            QVERIFY2(r.date.value_or(QString()) >= QStringLiteral("2026-12-10"), qPrintable(r.date.value_or(QString())));
        QCOMPARE(page->historyTexts().size(), page->history().rows.size());
        // "全部时间" clears both dates.
        testenv::wait(page->changePeriod({TimePeriod{}}, 0, TimeScopeType::all));
        QVERIFY(!model->filter->startTime && !model->filter->endTime);
        QVERIFY(!historyRequests().last().queryValue(QStringLiteral("start_time")));
    }

    // Sales and returns, the goods lines by amount (ascending first), absolute row figures.
    void summaryAndOrder() {
        auto page = open(standin::kCustReportFirstId);
        QTRY_VERIFY(page->summary().saleCount > 0);
        QCOMPARE(page->countText(), QStringLiteral("销售 2 笔 退 2 单"));
        const QList<CustSaleInfoDataDetail> lines = page->summary().detail.value_or(QList<CustSaleInfoDataDetail>());
        QCOMPARE(lines.size(), 2);
        page->sortByAmount();
        QVERIFY(page->summary().detail->at(0).total <= page->summary().detail->at(1).total);
        page->sortByAmount();
        QVERIFY(page->summary().detail->at(0).total >= page->summary().detail->at(1).total);
        QVERIFY(page->sortAscending());
        for (const QString &t : page->historyTexts())
            QVERIFY2(!t.contains(QLatin1Char('-')), qPrintable(t));
        QCOMPARE(page->figureTexts().size(), 5);

        auto other = open(standin::kCustReportFirstId + 2);
        QTRY_VERIFY(other->summary().saleCount > 0);
        QVERIFY(!other->countText().contains(QStringLiteral("退")));
        // Rows open bills only in the compact layout.
        QVERIFY(other->tapRow(0).isEmpty());
    }

    void rowTapInTheCompactLayout() {
        auto page = open(standin::kCustReportFirstId);
        ENV::isDesktop = false;
        const QList<BillListItem> bills = page->tapRow(1);
        ENV::isDesktop = true;
        QCOMPARE(bills.size(), page->history().rows.size());
        QCOMPARE(bills[1].id.get<qint64>(), page->history().rows[1].id.value_or(0));
    }
};

ERP_WIDGET_TEST_MAIN(TstCustSaleInfoPage)

#include "tst_cust_sale_info_page.moc"

} // namespace tst_cust_sale_info_page
