// labels: gui integration
// The staff performance form, page and detail page and the price tracking form and page
// against the stand-in (staff with sale totals 300/100/0, 13 bills of one staff member, 45
// tracked records over 3 goods and 4 partners): what each asks for, what the user sees with
// and without the cost right, paging and its retry, deletion, Escape and Back.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/owner/performance_form.h"
#include "forms/report/price/price_track_form.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "pages/report/owner/performance_info_page.h"
#include "pages/report/owner/performance_page.h"
#include "pages/report/price/price_track_edit_page.h"
#include "pages/report/price/price_track_page.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "standin_tp_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "widgets/chart/ring_chart.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/tab_bar/scroll_page_bar.h"
#include "widgets/tab_bar/swipe_page_view.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/editor/text_editor.h"
#include "widgets/button/ex_icon_button.h"
#include "util/pub_function.h"
#include "json/json_value.h"
#include "network/dio_utils.h"
#include "util/toast.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace tst_staff_price_screens {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
const QString kNoCostAccount = QStringLiteral("13900000089");

std::optional<QString> sent(const standin::Request &r, const char *key) { return r.queryValue(QString::fromLatin1(key)); }

QString cellText(FormGridController *c, int row, const QString &field) {
    const auto rows = c->rows();
    for (const LatticeColumnPtr &col : c->columns())
        if (col->field == field && row < int(rows.size()))
            return col->formattedValueForDisplay(rows[row]->cell(field));
    return QStringLiteral("<none>");
}

// A sideways drag over a widget in ten steps (positive: the finger moves right).
void dragAcross(QWidget *w, double dx) {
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

QString sentTime(const std::optional<QDateTime> &t) { return t ? t->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QString(); }

bool hasColumn(FormGridController *c, const QString &field) {
    for (const LatticeColumnPtr &col : c->columns())
        if (col->field == field && !col->hide)
            return true;
    return false;
}
} // namespace

class TstStaffPriceScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    FormTabController m_tabs;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> requests(const char *path) { return server().requestsTo(QString::fromLatin1(path)); }

    void signIn(bool cost) {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.viewCostPrice = cost;
        Firm::signIn(record);
        m_standin->signIn(cost ? QStringLiteral("13800000001") : kNoCostAccount);
        // Pages open only once the sign-in's module rights are known.
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        // The session resets the firm's formats.
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().zeroPadding = true; // the digits show
    }
    template <class W> std::unique_ptr<W> shown(std::unique_ptr<W> w) {
        w->resize(1100, 700);
        w->show();
        return w;
    }


    // ---- tracked price editor opened from the form ----

    // The row of the partner's tracked price at the level and specification.
    static int trackedRow(PriceTrackForm &form, qint64 level, const QString &spec) {
        const auto rows = form.detailController()->rows();
        for (int i = 0; i < int(rows.size()); ++i) {
            const Json map = gridRowMap(*rows[i]);
            if (jsonInt(map, "level_id") == level && map.value("spec_name", std::string()) == spec.toStdString())
                return i;
        }
        return -1;
    }
    // The editor of a row, opened as its "修改跟踪价" cell opens it.
    static PriceTrackEditPage *openEditor(PriceTrackForm &form, int row) {
        if (row < 0)
            return nullptr;
        const Json map = gridRowMap(*form.detailController()->rows()[row]);
        form.editTrackPrice(jsonInt(map, "goods_id"), jsonInt(map, "tp_id"), map);
        const auto shown = [] { return DialogRoute::top() ? DialogRoute::top()->findChild<PriceTrackEditPage *>() : nullptr; };
        return QTest::qWaitFor([&] { return shown() != nullptr; }, 10000) ? shown() : nullptr;
    }
    // The price dialog of the editor's first price button.
    static PriceTrackPriceDialog *openPrices(PriceTrackEditPage &page) {
        if (page.priceButtons().isEmpty())
            return nullptr;
        page.priceButtons().first()->click();
        const auto shown = [] { return DialogRoute::top() ? DialogRoute::top()->findChild<PriceTrackPriceDialog *>() : nullptr; };
        return QTest::qWaitFor([&] { return shown() != nullptr; }, 10000) ? shown() : nullptr;
    }
    static void typePrice(TextEditor *editor, const QString &text) {
        editor->lineEdit()->setFocus();
        editor->lineEdit()->selectAll();
        QTest::keyClick(editor->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(editor->lineEdit(), text);
    }
    // The "track_data" of the last price save.
    Json lastTrackData() {
        const QList<standin::Request> all = requests("report/price_track/detail");
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all[i].method == QLatin1String("POST"))
                return all[i].json()["track_data"];
        return Json();
    }
    void closeEditor() {
        for (int i = 0; i < 5 && DialogRoute::top(); ++i) {
            DialogRoute::top()->pop();
            QTest::qWait(20); // the closed screens are deleted before the next test
        }
        QTRY_VERIFY(!DialogRoute::top());
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installTpRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        // The fixture's rows alone: seeding adds to what the stand-in's own fixtures hold.
        for (const char *store : {"performance", "performance_bill", "performance_top", "price_track", "goods_info", "tp"})
            server().store().collection(QString::fromLatin1(store)).rows.clear();
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/forms/fixtures/staff_price_reports.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        Routes::routesList = FormRouteList::pageRoutes();
        FormRoutes::installTabController(&m_tabs);
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().zeroPadding = true; // the digits show
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
        signIn(true);
        Firm::billConfigList.clear();
        for (auto [id, name] : {std::pair{4, "销售单"}, {5, "销售退货单"}}) {
            BillConfigData c;
            c.typeId = BillType{id};
            c.typeName = QString::fromUtf8(name);
            Firm::billConfigList.insert(id, c);
        }
        BaseField::goodsFieldList() = BaseField::defaultFieldList();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        for (auto *r : DialogRoute::stack())
            r->pop();
        for (qsizetype n = FormRoutes::windows().size(); n > 0; --n)
            FormRoutes::instance().back();
        while (m_tabs.count())
            m_tabs.removeAt(0);
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    // ---- performance form ----

    // All time, "desc" = "sale_total"; the summary, the ring and the legend of 300/100/0.
    void formFirstLoad() {
        auto form = shown(std::make_unique<PerformanceForm>());
        QTRY_COMPARE(form->controller()->rows().size(), size_t(3));
        const auto r = requests("report/performance/list");
        QCOMPARE(r.size(), 1);
        QVERIFY(!sent(r[0], "start_time") && !sent(r[0], "end_time"));
        QCOMPARE(sent(r[0], "desc"), std::optional<QString>(QStringLiteral("sale_total")));
        QCOMPARE(form->dateCombo()->timeType(), TimeScopeType::all);
        QVERIFY(form->dateCombo()->allLabel());
        QCOMPARE(form->dateCombo()->allLabel()->text().trimmed(), QStringLiteral("全部时间"));
        QCOMPARE(form->countText(), QStringLiteral("统计人数 \n3"));
        QCOMPARE(form->sumText(), QStringLiteral("销售金额\n400.00"));
        QCOMPARE(form->legendTexts(), (QStringList{"王一 75.00%", "王二 25.00%", "王三 0.00%"}));
        QCOMPARE(form->ring()->params().values, (QList<double>{0.75, 0.25, 0}));
        QVERIFY(cellText(form->controller(), 1, QStringLiteral("profit")).startsWith(QStringLiteral("-15")));
        // The hidden keys stay in the rows.
        QCOMPARE(form->controller()->rows()[0]->value(QStringLiteral("id")).toLongLong(), 11);
        // A pick of "销售数量" sends ascending, another pick descending.
        testenv::wait(form->pickSort(1));
        testenv::wait(form->pickSort(1));
        const auto after = requests("report/performance/list");
        QCOMPARE(sent(after[1], "asc"), std::optional<QString>(QStringLiteral("sale_qty")));
        QCOMPARE(sent(after[2], "desc"), std::optional<QString>(QStringLiteral("sale_qty")));
        QCOMPARE(form->sumText(), QStringLiteral("销售数量\n80.00"));
    }

    // Without the cost right, with "销售毛利" chosen: "***" in the cells, the sum and the
    // legend, and equal ring sections.
    void formMasksProfit() {
        signIn(false);
        auto form = shown(std::make_unique<PerformanceForm>());
        QTRY_COMPARE(form->controller()->rows().size(), size_t(3));
        testenv::wait(form->pickSort(2));
        QTRY_COMPARE(form->controller()->rows().size(), size_t(3));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cellText(form->controller(), i, QStringLiteral("profit")), QStringLiteral("***"));
        QCOMPARE(form->sumText(), QStringLiteral("销售毛利\n***"));
        QCOMPARE(form->legendTexts(), (QStringList{"王二 ***", "王三 ***", "王一 ***"})); // ascending by profit
        QCOMPARE(form->ring()->params().values, (QList<double>{1, 1, 1}));
    }

    // A double-click opens the detail with the row's hidden id and the form's dates.
    void formOpensDetail() {
        auto form = shown(std::make_unique<PerformanceForm>());
        QTRY_COMPARE(form->controller()->rows().size(), size_t(3));
        const QDateTime start(QDate(2026, 12, 1), QTime(0, 0)), end(QDate(2026, 12, 15), QTime(23, 59, 59));
        testenv::wait(form->setRange(start, end));
        QCOMPARE(sent(requests("report/performance/list").last(), "start_time"),
                 std::optional<QString>(QStringLiteral("2026-12-01 00:00:00.000")));
        auto *page = qobject_cast<PerformanceInfoPage *>(form->openDetail(gridRowMap(*form->controller()->rows()[0])));
        QVERIFY(page);
        QCOMPARE(page->data().id, std::optional<qint64>(11));
        QCOMPARE(page->startTime(), std::optional<QDateTime>(start));
        testenv::wait(form->setRange(std::nullopt, std::nullopt));
        QVERIFY(!sent(requests("report/performance/list").last(), "start_time"));
    }

    // ---- performance page ----

    // The last 30 days are asked while the selector shows all time; masked card values.
    void pageFirstLoadAndMasking() {
        signIn(false);
        auto page = shown(std::make_unique<PerformancePage>());
        QTRY_COMPARE(page->state()->rows.size(), 3);
        const auto r = requests("report/performance/list");
        QCOMPARE(sent(r[0], "start_time"), std::optional<QString>(QStringLiteral("2026-11-15 10:00:00.000")));
        QCOMPARE(sent(r[0], "end_time"), std::optional<QString>(QStringLiteral("2026-12-15 10:00:00.000")));
        QCOMPARE(page->periodSelector()->timeType(), TimeScopeType::all);
        QCOMPARE(page->cardTexts().size(), 3);
        QVERIFY(page->cardTexts()[0].startsWith(QStringLiteral("王一|销售金额：300.00|")));
        QVERIFY(page->cardTexts()[0].endsWith(QStringLiteral("销售利润：***")));
        testenv::wait(page->pickSort(2));
        QCOMPARE(sent(requests("report/performance/list").last(), "asc"), std::optional<QString>(QStringLiteral("profit")));
        QCOMPARE(page->sumText(), QStringLiteral("销售毛利\n***"));
        QVERIFY(page->cardTexts()[0].contains(QStringLiteral("销售毛利：***")));
        QCOMPARE(page->ring()->params().values, (QList<double>{1, 1, 1}));
        // "全部时间" drops the dates.
        testenv::wait(page->changePeriod(TimePeriodList(12), 0, TimeScopeType::all));
        QVERIFY(!sent(requests("report/performance/list").last(), "start_time"));
    }

    // Overlapping loads: the slow older answer arriving last changes nothing.
    void pageLatestAnswerWins() {
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = QStringLiteral("report/performance/list");
        slow.delayMs = 400;
        server().addFault(slow);
        auto page = shown(std::make_unique<PerformancePage>());
        QTRY_COMPARE(requests("report/performance/list").size(), 1);
        testenv::wait(page->pickSort(1)); // ascending by quantity
        QCOMPARE(page->state()->rows.last().id, std::optional<qint64>(12));
        QTest::qWait(600); // an order that must not change: a fixed wait is the check
        QCOMPARE(page->state()->rows.last().id, std::optional<qint64>(12));
        QVERIFY(page->sumText().startsWith(QStringLiteral("销售数量")));
    }

    // The period pages swipe only in a stepped scope; a swipe loads the period it settles on,
    // a short one springs back, and neither is a tap on the card under it.
    void pageSwipesPeriods() {
        auto page = shown(std::make_unique<PerformancePage>());
        QTRY_COMPARE(page->state()->rows.size(), 3);
        SwipePageView *view = page->pageView();
        const qsizetype first = requests("report/performance/list").size();
        dragAcross(view->currentWidget(), 400);
        QTRY_COMPARE_WITH_TIMEOUT(view->position(), 0.0, 10000);
        QCOMPARE(requests("report/performance/list").size(), first);

        page->periodSelector()->chooseKind(QStringLiteral("本月"));
        QTRY_VERIFY(view->swipeEnabled());
        const int index = page->periodSelector()->selectedIndex();
        const TimePeriodList periods = page->periodSelector()->periods();
        QVERIFY(index > 0);
        QTRY_COMPARE(sent(requests("report/performance/list").last(), "start_time"),
                     std::optional<QString>(sentTime(periods[index].start)));
        QCOMPARE(view->currentPage(), index);
        QTest::qWait(100); // the selector's reports of the new scope have all arrived
        const qsizetype chosen = requests("report/performance/list").size();
        QTRY_COMPARE(page->cardTexts().size(), 3);

        dragAcross(view->currentWidget()->findChild<QWidget *>(QStringLiteral("perfCard")), 400);
        QTRY_COMPARE(sent(requests("report/performance/list").last(), "start_time"),
                     std::optional<QString>(sentTime(periods[index - 1].start)));
        QTRY_COMPARE(view->position(), double(index - 1));
        QCOMPARE(page->periodSelector()->pageBar()->offset(), double(index - 1));
        QVERIFY(DialogRoute::stack().isEmpty()); // no detail page opened
        QTest::qWait(SwipePageView::kSettleMs); // a load that must not start: a fixed wait is the check
        QCOMPARE(requests("report/performance/list").size(), chosen + 1);

        QTRY_COMPARE(page->cardTexts().size(), 3);
        dragAcross(view->currentWidget()->findChild<QWidget *>(QStringLiteral("perfCard")), -60);
        // A short drag springs back to the page it started on.
        QTRY_COMPARE(view->position(), double(index - 1));
        QTest::qWait(SwipePageView::kSettleMs + 100); // a load that must not start: a fixed wait is the check
        QCOMPARE(requests("report/performance/list").size(), chosen + 1);

        // The arrow keys turn the pages as well.
        QTest::keyClick(view, Qt::Key_Right);
        QTRY_COMPARE(view->position(), double(index));
        QTRY_COMPARE(sent(requests("report/performance/list").last(), "start_time"),
                     std::optional<QString>(sentTime(periods[index].start)));

        page->periodSelector()->chooseAll();
        QVERIFY(!view->swipeEnabled());
        QCOMPARE(view->currentPage(), 0);
    }

    // ---- performance detail ----

    // Bare date keys, pages of 10 then 3, a failed page asked again, the bills as shown.
    void detailPagingAndBills() {
        PerformanceData row;
        row.id = 11;
        row.name = QStringLiteral("王一");
        row.saleTotal = 300;
        row.profit = 80;
        row.saleBillCount = 13;
        auto page = shown(std::make_unique<PerformanceInfoPage>(row, std::nullopt, std::nullopt));
        QTRY_COMPARE(page->bills().rows.size(), 10);
        const standin::Request first = requests("report/performance/info").first();
        QCOMPARE(sent(first, "start_time"), std::optional<QString>(QString()));
        QCOMPARE(sent(first, "end_time"), std::optional<QString>(QString()));
        QCOMPARE(sent(first, "owner_id"), std::optional<QString>(QStringLiteral("11")));
        QCOMPARE(page->rangeLine(), QStringLiteral(" ~ "));
        QVERIFY(!page->bills().finished);
        QVERIFY(page->footer()->text().startsWith(QStringLiteral("加载中")));
        QCOMPARE(page->goodsRing()->params().values, (QList<double>{0.5, 0.3, 0.2}));
        // The return: quantity and amount without sign, the loss green.
        QString ret;
        for (const QString &t : page->billTexts())
            if (t.contains(QStringLiteral("销售退货单")))
                ret = t;
        QVERIFY2(ret.contains(QStringLiteral("销售退货单")) && ret.contains(QStringLiteral("数量：2.00")) &&
                     ret.contains(QStringLiteral("金额：40.00")) && ret.contains(QStringLiteral("利润：-8.00")),
                 qPrintable(ret));
        QVERIFY(page->billTexts()[0].contains(QStringLiteral("利润：+11.00"))); // the newest bill first
        // Page 2 fails once: nothing changes, the next scroll asks for it again.
        Fault refused;
        refused.kind = Fault::Kind::NegativeCode;
        refused.path = QStringLiteral("report/performance/info");
        server().addFault(refused);
        testenv::wait(page->loadData(false));
        QCOMPARE(page->bills().rows.size(), 10);
        QVERIFY(!page->bills().finished && !page->bills().loading);
        const auto shownCards = [&page] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page->findChildren<QWidget *>(QStringLiteral("perfBillCard"));
        };
        QList<QPointer<QWidget>> firstPage;
        for (QWidget *card : shownCards())
            firstPage << card;
        QCOMPARE(firstPage.size(), 10);
        testenv::wait(page->loadData(false));
        QCOMPARE(page->bills().rows.size(), 13);
        QVERIFY(page->bills().finished);
        // Page 2 added its three cards below the ten shown, which stay the same widgets, shown
        // one under the other.
        QCOMPARE(shownCards().size(), 13);
        for (const QPointer<QWidget> &card : std::as_const(firstPage))
            QVERIFY(card);
        const auto cardsInOrder = [&shownCards, &page] {
            const QList<QWidget *> cards = shownCards();
            QWidget *body = page->scrollView()->widget();
            const auto top = [body](QWidget *w) { return w->mapTo(body, QPoint(0, 0)).y(); };
            for (qsizetype i = 0; i < cards.size(); ++i)
                if (!cards[i]->isVisible() || (i > 0 && top(cards[i]) < top(cards[i - 1]) + cards[i - 1]->height()))
                    return false;
            return true;
        };
        QTRY_VERIFY(cardsInOrder());
        QVERIFY(page->billTexts()[0].contains(QStringLiteral("利润：+11.00")));
        const auto r = requests("report/performance/info");
        QCOMPARE(sent(r[1], "page"), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(sent(r[2], "page"), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(page->footer()->text(), QStringLiteral("全部共13条数据"));
        testenv::wait(page->loadData(false));
        QCOMPARE(requests("report/performance/info").size(), 3);
    }

    // A staff member without sales: equal top sections; without the right "***" profits.
    void detailZeroTotalAndMasking() {
        signIn(false);
        PerformanceData row;
        row.id = 13;
        row.name = QStringLiteral("王三");
        row.saleTotal = 0;
        auto page = shown(std::make_unique<PerformanceInfoPage>(row, QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                                                                 QDateTime(QDate(2026, 12, 15), QTime(0, 0))));
        QTRY_VERIFY(page->bills().finished);
        QCOMPARE(page->goodsRing()->params().values, (QList<double>{1, 1}));
        QCOMPARE(page->tpRing()->params().values, (QList<double>{1}));
        QVERIFY(page->figureTexts().last().endsWith(QStringLiteral("销售利润：***")));
    }

    // ---- price tracking form ----

    // From the module menu: the goods grid, newest change first; the hidden tracked grid has
    // loaded every record's lines.
    void priceFormFromMenu() {
        auto form = shown(std::make_unique<PriceTrackForm>());
        QVERIFY(form->showsGoodsGrid());
        QTRY_COMPARE(form->goodsController()->rows().size(), size_t(3));
        QCOMPARE(sent(requests("report/price_track/list").first(), "desc"),
                 std::optional<QString>(QStringLiteral("update_time")));
        QCOMPARE(cellText(form->goodsController(), 0, QStringLiteral("goods_name")), QStringLiteral("衬衫"));
        QVERIFY(hasColumn(form->goodsController(), QStringLiteral("goods_photo")));
        // Opening a goods narrows the tracked grid and shows it; Escape brings the goods back.
        testenv::wait(form->openGoods(801));
        QVERIFY(!form->showsGoodsGrid());
        QTRY_COMPARE(form->detailController()->rows().size(), size_t(24 * 3));
        QCOMPARE(sent(requests("report/price_track/detail").last(), "goods_id"), std::optional<QString>(QStringLiteral("801")));
        QVERIFY(testenv::wait(form->escape()));
        QVERIFY(form->showsGoodsGrid());
        QVERIFY(!sent(requests("report/price_track/detail").last(), "goods_id"));
    }

    // From a partner row: the partner comes back whenever it is cleared; 3 lines give 3 rows,
    // a record without lines none; a deletion removes one row only.
    void priceFormFromPartner() {
        auto form = shown(std::make_unique<PriceTrackForm>(std::nullopt, 501));
        QVERIFY(!form->showsGoodsGrid());
        QTRY_COMPARE(form->detailController()->rows().size(), size_t(6 * 3 + 3 + 2));
        QTRY_VERIFY(form->selection().tp);
        QCOMPARE(form->selection().tp->name, std::optional<QString>(QStringLiteral("华联超市")));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cellText(form->detailController(), i, QStringLiteral("tp_name")), QStringLiteral("华联超市"));
        QCOMPARE(cellText(form->detailController(), 2, QStringLiteral("spec_name")), QStringLiteral("L"));
        QCOMPARE(cellText(form->detailController(), 0, QStringLiteral("edit_track_price")), QStringLiteral("修改跟踪价"));
        testenv::wait(form->clearTp());
        QTRY_VERIFY(form->selection().tp);
        QCOMPARE(sent(requests("report/price_track/detail").last(), "tp_id"), std::optional<QString>(QStringLiteral("501")));
        QTRY_COMPARE(form->detailController()->rows().size(), size_t(23));
        m_dialogs->confirmAnswers << true;
        QVERIFY(testenv::wait(form->deleteRow(1)));
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("确认删除当前跟踪价吗?"));
        QCOMPARE(form->detailController()->rows().size(), size_t(22));
        QCOMPARE(cellText(form->detailController(), 0, QStringLiteral("spec_name")), QStringLiteral("S"));
        QCOMPARE(cellText(form->detailController(), 1, QStringLiteral("spec_name")), QStringLiteral("L"));
        const Json body = Json::parse(requests("report/price_track/detail").last().body.toStdString());
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"goods_id":801,"tp_id":501,"level_id":1,"spec_id":2})"));
    }

    // With the picture field off neither grid has a picture column.
    void priceFormWithoutPicture() {
        for (BaseFieldConfigData &f : BaseField::goodsFieldList())
            if (f.fieldKey == QStringLiteral("主图"))
                f.state = 0;
        auto form = shown(std::make_unique<PriceTrackForm>());
        QTRY_COMPARE(form->goodsController()->rows().size(), size_t(3));
        QVERIFY(!hasColumn(form->goodsController(), QStringLiteral("goods_photo")));
        QVERIFY(!hasColumn(form->detailController(), QStringLiteral("goods_photo")));
        QVERIFY(hasColumn(form->detailController(), QStringLiteral("goods_name")));
    }


    // A save shows in the rows; the next edit of a sibling specification starts from it and
    // keeps it; a deleted line is never listed or sent again.
    void priceFormEditorKeepsCorrections() {
        auto form = shown(std::make_unique<PriceTrackForm>(std::nullopt, 501));
        QTRY_VERIFY(trackedRow(*form, 2, QStringLiteral("M")) >= 0);
        const int s = trackedRow(*form, 2, QStringLiteral("S"));
        PriceTrackEditPage *editor = openEditor(*form, s);
        QVERIFY(editor);
        PriceTrackPriceDialog *prices = openPrices(*editor);
        QVERIFY(prices);
        typePrice(prices->editors()[0], QStringLiteral("12"));
        prices->saveButton()->click();
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("修改成功！")));
        QCOMPARE(cellText(form->detailController(), s, QStringLiteral("price")), QStringLiteral("12.00"));
        QCOMPARE(cellText(form->detailController(), s, QStringLiteral("final_price")), QStringLiteral("10.80"));
        closeEditor();

        m_dialogs->toasts.clear();
        editor = openEditor(*form, trackedRow(*form, 2, QStringLiteral("M")));
        QVERIFY(editor);
        prices = openPrices(*editor);
        QVERIFY(prices);
        QCOMPARE(prices->editors()[0]->lineEdit()->text(), roundToPrice(12.0));
        typePrice(prices->editors()[1], QStringLiteral("11"));
        prices->saveButton()->click();
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("修改成功！")));
        Json track = lastTrackData();
        QCOMPARE(track.size(), size_t(3));
        QCOMPARE(track[0]["price"].get<double>(), 12.0);
        QCOMPARE(track[1]["price"].get<double>(), 11.0);
        QCOMPARE(cellText(form->detailController(), s, QStringLiteral("price")), QStringLiteral("12.00"));
        closeEditor();

        m_dialogs->confirmAnswers << true;
        QVERIFY(testenv::wait(form->deleteRow(trackedRow(*form, 2, QStringLiteral("L")))));
        m_dialogs->toasts.clear();
        editor = openEditor(*form, trackedRow(*form, 2, QStringLiteral("S")));
        QVERIFY(editor);
        QCOMPARE(editor->priceButtons().size(), 2);
        prices = openPrices(*editor);
        QVERIFY(prices);
        QCOMPARE(prices->editors().size(), 2);
        prices->saveButton()->click();
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("修改成功！")));
        track = lastTrackData();
        QCOMPARE(track.size(), size_t(2));
        for (const Json &line : track)
            QVERIFY(line["spec_id"].get<qint64>() != 3);
        closeEditor();
    }

    // A refused save changes neither the rows nor the kept record: the next editor shows the
    // stored prices.
    void priceFormEditorRefusedSave() {
        m_dialogs->toasts.clear();
        auto form = shown(std::make_unique<PriceTrackForm>(std::nullopt, 501));
        QTRY_VERIFY(trackedRow(*form, 3, QStringLiteral("S")) >= 0);
        const int s = trackedRow(*form, 3, QStringLiteral("S"));
        const QString before = cellText(form->detailController(), s, QStringLiteral("price"));
        PriceTrackEditPage *editor = openEditor(*form, s);
        QVERIFY(editor);
        PriceTrackPriceDialog *prices = openPrices(*editor);
        QVERIFY(prices);
        typePrice(prices->editors()[0], QStringLiteral("99"));
        server().addFault({.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("report/price_track/detail"),
                           .code = -1, .message = QStringLiteral("没有修改权限")});
        prices->saveButton()->click();
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("没有修改权限")));
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("修改成功！")));
        QCOMPARE(cellText(form->detailController(), s, QStringLiteral("price")), before);
        closeEditor();
        editor = openEditor(*form, s);
        QVERIFY(editor);
        prices = openPrices(*editor);
        QVERIFY(prices);
        QCOMPARE(prices->editors()[0]->lineEdit()->text(), roundToPrice(12.5));
        closeEditor();
    }

    // ---- price tracking page ----

    // A goods alone: the footer counts its records; Back shows the goods list at once.
    void pricePageFooterAndBack() {
        auto page = shown(std::make_unique<PriceTrackPage>(802, std::nullopt, true));
        QTRY_COMPARE(page->state()->rowCount(), 12);
        QCOMPARE(page->goodsButtonText(), QStringLiteral("A002\n衬衫"));
        QCOMPARE(page->tpButtonText(), QStringLiteral("按往来单位搜索价格"));
        QCOMPARE(page->footer()->text(), QStringLiteral("全部共12条数据"));
        testenv::wait(page->back());
        QTRY_COMPARE(page->listTexts().size(), 3); // the rows show once their queued shows ran
        QVERIFY(!page->listTexts().contains(QStringLiteral("没有价格跟踪数据...")));
        QVERIFY(page->listTexts()[0].startsWith(QStringLiteral("A002\n衬衫|")));
        // A tap on a goods of the list shows its records.
        testenv::wait(page->state()->tapGoods(2));
        QCOMPARE(page->state()->selection.goods->id, std::optional<qint64>(803));
        QTRY_COMPARE(page->listTexts().size(), 9);
    }

    // A goods and a partner: the editor on the first record; none gives "没有交易记录".
    void pricePageEditor() {
        auto page = shown(std::make_unique<PriceTrackPage>(801, 502, false));
        QTRY_VERIFY(page->editor());
        QTRY_COMPARE(page->listTexts(), QStringList{QStringLiteral("<editor>")});
        QVERIFY(!page->footer());
        QVERIFY(!page->editor()->allowOpenBill());
        auto empty = shown(std::make_unique<PriceTrackPage>(803, 505, false));
        QTRY_COMPARE(empty->listTexts(), QStringList{QStringLiteral("没有交易记录")});
        QVERIFY(!empty->editor());
        QVERIFY(!empty->footer());
    }
};

ERP_WIDGET_TEST_MAIN(TstStaffPriceScreens)

#include "tst_staff_price_screens.moc"

} // namespace tst_staff_price_screens
