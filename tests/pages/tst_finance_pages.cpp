// labels: gui integration
// The compact finance pages against the stand-in: the ledger page (its query, "入账", the
// amount colours, a press on a bill, a subject without a code), the trend detail (its query,
// the amount of its kind, a press on the desktop), the trend page (running sums over pages, a
// tab change during a load, the labels) and the money account page (day pages, totals
// without a shop, a card without movement, an older period's late answer).
#include "widget_test_main.h"
#include "pages/bill/page/bill_info_page.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "pages/report/finance/finance_cash_page.h"
#include "pages/report/finance/finance_detail_page.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "pages/report/sale_trend/sale_trend_page.h"
#include "scripted_dialogs.h"
#include "standin_block_routes.h"
#include "standin_finance_routes.h"
#include "standin_fixture.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "ui/util/icon_provider.h"
#include "widgets/widget_theme.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/widget_fixture.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include "widgets/state_page/bill_form_state.h"
#include <QtTest>

namespace tst_finance_pages {

using Json = nlohmann::ordered_json;

namespace {
template <class Page> Page *openedFinancePage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    return nullptr;
}
void closeFinanceWindows() {
    for (int i = 0; i < 8 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}
QString financePageQuery(const standin::Request &r, const char *key) {
    return r.queryValue(QString::fromLatin1(key)).value_or(QStringLiteral("<none>"));
}
financerules::LedgerRequest cashLedger(std::optional<qint64> shop) {
    financerules::LedgerRequest r;
    r.subject.subjectCode = QStringLiteral("1001");
    r.subject.subjectName = QStringLiteral("  库存现金 ");
    r.subject.total = 12.5;
    r.end = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    r.shopId = shop;
    return r;
}
} // namespace

class TstFinancePages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &store(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }
    void seedTrend(int days) {
        store("sale_trend").clear();
        QDate d(2026, 12, 16);
        for (int i = 0; i < days; ++i, d = d.addDays(-1))
            store("sale_trend") << Json{{"date_type", "day"}, {"date", d.toString(Qt::ISODate).toStdString()},
                                        {"sale_total", 0.1}, {"cash_money", 0.2}, {"id", i}};
        for (int m = 12; m >= 1; --m)
            store("sale_trend") << Json{{"date_type", "month"},
                                        {"date", QStringLiteral("2026-%1").arg(m, 2, 10, QLatin1Char('0')).toStdString()},
                                        {"sale_total", 100.0}, {"cash_money", 50.0}, {"id", 100 + m}};
    }
    template <class Page> Page *show(Page *page) {
        Routes::inst().to(page);
        Page *shown = nullptr;
        [&] { QTRY_VERIFY((shown = openedFinancePage<Page>())); }();
        return shown;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStaffRoutes(server());
        standin::installBlockRoutes(server());
        standin::installFinanceRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        Routes::routesList = FormRouteList::pageRoutes();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); };
    }
    void cleanupTestCase() {
        closeFinanceWindows();
        while (FormRoutes::formTabController().count())
            FormRoutes::formTabController().removeAt(0);
        TimeUtils::clock = nullptr;
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        ENV::isDesktop = true;
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        Firm::signIn(record);
        firmFormat().decimalTotal = 2;
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        server().clearRequests();
        m_dialogs->toasts.clear();
    }
    void cleanup() { closeFinanceWindows(); }

    // Shop 0 is sent, no shop sends none; only an end sends only "end_time"; 30 a page.
    void ledgerPageQuery_data() {
        QTest::addColumn<std::optional<qint64>>("shop");
        QTest::addColumn<QString>("sent");
        QTest::newRow("shop 0") << std::optional<qint64>(0) << QStringLiteral("0");
        QTest::newRow("no shop") << std::optional<qint64>() << QStringLiteral("<none>");
    }
    void ledgerPageQuery() {
        QFETCH(std::optional<qint64>, shop);
        QFETCH(QString, sent);
        auto *page = show(new FinanceDetailPage(cashLedger(shop)));
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/finance/detail")).isEmpty());
        const auto r = server().requestsTo(QStringLiteral("report/finance/detail")).first();
        QCOMPARE(financePageQuery(r, "shop_id"), sent);
        QCOMPARE(financePageQuery(r, "page_size"), QStringLiteral("30"));
        QCOMPARE(financePageQuery(r, "start_time"), QStringLiteral("<none>"));
        QVERIFY(financePageQuery(r, "end_time").startsWith(QStringLiteral("2026-12-31 23:59:59")));
        QTRY_VERIFY(!page->rows.isEmpty());
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("ledgerName"))->text(), QStringLiteral("库存现金"));
    }

    // "入账" for a line without a type; "+" before positive amounts, green below 0; a press on
    // a line with a bill opens the bill page with every line that has both ids.
    void ledgerPageCards() {
        FinanceDetailData plain;
        plain.total = -3.5;
        QCOMPARE(FinanceDetailPage::typeText(plain), QStringLiteral("入账"));
        store("finance_detail").prepend(Json{{"id", 99}, {"bill_code", ""}, {"bill_date", "2026-12-01"},
                                             {"subject_code", "1001"}, {"shop_id", 1}, {"total", -3.5}});
        auto *page = show(new FinanceDetailPage(cashLedger(std::nullopt)));
        QTRY_VERIFY(page->rows.size() >= 2);
        QTRY_VERIFY(page->rowWidget(0));
        const auto amounts = page->rowsBox()->findChildren<QLabel *>(QStringLiteral("lineAmount"));
        QVERIFY(amounts.size() >= 2);
        QCOMPARE(amounts[0]->text(), roundToTotal(-3.5));
        QCOMPARE(amounts[0]->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF59B21E));
        QVERIFY(amounts[1]->text().startsWith(QLatin1Char('+')));
        QCOMPARE(page->findChildren<QLabel *>(QStringLiteral("lineType")).first()->text(), QStringLiteral("入账"));
        QVERIFY(!page->pressLine(page->rows.first()));
        const qsizetype withBills = std::count_if(page->rows.begin(), page->rows.end(), [](const FinanceDetailData &l) {
            return l.billTypeId && l.billId;
        });
        QCOMPARE(qsizetype(page->loadedBills().size()), withBills);
        // The bill's load stalls, so the bill page stays open while it is looked at.
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall;
        stall.path = QStringLiteral("base/subject/list");
        stall.times = -1;
        server().addFault(stall);
        QVERIFY(page->pressLine(page->rows.at(1)));
        BillInfoPage *bill = nullptr;
        QTRY_VERIFY((bill = openedFinancePage<BillInfoPage>()));
        QCOMPARE(bill->controller()->args().nextBillList.size(), withBills);
        server().clearFaults();
        store("finance_detail").removeFirst();
    }

    // A subject without a code: the page closes before it asks anything.
    void ledgerPageWithoutCodeCloses() {
        financerules::LedgerRequest r = cashLedger(0);
        r.subject.subjectCode = QString();
        Routes::inst().to(new FinanceDetailPage(r));
        QTRY_VERIFY(!openedFinancePage<FinanceDetailPage>());
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(server().requestsTo(QStringLiteral("report/finance/detail")).isEmpty());
    }

    // The receipts of a day: its query, the amount of its kind; on the desktop a press closes
    // the window and opens the bill's form with every loaded bill.
    void trendDetailPage() {
        const QDateTime start(QDate(2026, 12, 16), QTime(0, 0)), end(QDate(2026, 12, 16), QTime(23, 59, 59));
        auto *page = show(new SaleTrendDetailPage(start, end, QStringLiteral("P"), 50));
        QTRY_VERIFY(!page->rows.isEmpty());
        const auto r = server().requestsTo(QStringLiteral("report/sale_trend/detail")).first();
        QCOMPARE(financePageQuery(r, "type"), QStringLiteral("P"));
        QCOMPARE(financePageQuery(r, "page_size"), QStringLiteral("30"));
        QVERIFY(financePageQuery(r, "start_time").startsWith(QStringLiteral("2026-12-16 00:00:00")));
        for (const SaleTrendDetailData &l : page->rows)
            QVERIFY(page->amountText(l).startsWith(QStringLiteral("回款：")));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("detailAmount"))->text(), roundToCurrency(50));
        ModuleData bills;
        bills.id = 901;
        bills.formNames = QStringLiteral("GoodsBillForm,MoneyBillForm");
        bills.power = true;
        bills.formArguments = Json{{"typeId", billTypeNumber(page->rows.first().typeId.value_or(BillType::Opening))}};
        Firm::moduleList.insert(901, bills);
        auto &tabs = FormRoutes::formTabController();
        const int before = tabs.count();
        const qsizetype loaded = page->rows.size();
        page->pressLine(page->rows.first());
        QTRY_VERIFY(!openedFinancePage<SaleTrendDetailPage>());
        QCOMPARE(tabs.count(), before + 1);
        auto *bill = qobject_cast<BillFormState *>(tabs.tabs().last().content.data());
        QVERIFY(bill);
        QCOMPARE(bill->formArgs().nextBillList->size(), size_t(loaded));
    }

    // Sums of the loaded rows grow page by page (in exact decimals); a tab change during a
    // load replaces it; months are labelled with a two-digit year.
    void trendPagePagingAndTabs() {
        seedTrend(45);
        auto *page = show(new SaleTrendPage());
        QTRY_VERIFY(!page->pager().loading && page->pager().list.size() == 30);
        QCOMPARE(page->salesText(), QStringLiteral("累计销售\n") + roundToTotal(3.0));
        QCOMPARE(page->receiptsText(), QStringLiteral("累计回款\n") + roundToTotal(6.0));
        QVERIFY(page->chartView()->isVisible());
        testenv::wait(page->loadSaleData(QStringLiteral("day"), false));
        QCOMPARE(page->pager().list.size(), qsizetype(45));
        QVERIFY(page->pager().finished);
        QCOMPARE(page->salesText(), QStringLiteral("累计销售\n") + roundToTotal(4.5));
        QVERIFY(!page->detailRequest(SaleTrendData{0, QStringLiteral("bad"), 0, 1}, QStringLiteral("S")));
        const auto day = page->detailRequest(page->pager().list.first(), QStringLiteral("P"));
        QVERIFY(day);
        QCOMPARE(day->start, QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
        QCOMPARE(day->amount, 0.2);

        auto first = page->loadSaleData(QStringLiteral("day"));
        testenv::wait(page->loadSaleData(QStringLiteral("month")));
        testenv::wait(std::move(first));
        QCOMPARE(page->pager().dateType, QStringLiteral("month"));
        QCOMPARE(page->pager().list.size(), qsizetype(12));
        auto *x = qobject_cast<QCategoryAxis *>(page->chartView()->chart()->axes(Qt::Horizontal).first());
        QVERIFY(x);
        QCOMPARE(x->categoriesLabels().first(), QStringLiteral("26-01"));
        QCOMPARE(x->categoriesLabels().last(), QStringLiteral("26-12"));
        QTRY_VERIFY(page->footer());
    }

    // Seven day pages ending on "今日"; totals without a shop send no "shop_id", the accounts a
    // bare one; a card without movement says so, another opens its ledger.
    void cashPage() {
        store("cash_total") = {Json{{"receipt_total", 90.5}, {"pay_total", 15.25}, {"total", 75.25}}};
        auto *page = show(new FinanceCashPage());
        QCOMPARE(page->periods().size(), qsizetype(7));
        QCOMPARE(page->periods().first().title, QStringLiteral("10号"));
        QCOMPARE(page->periods().last().title, QStringLiteral("今日"));
        QTRY_VERIFY(!page->accounts().isEmpty());
        const auto total = server().requestsTo(QStringLiteral("report/cash/total")).first();
        QCOMPARE(financePageQuery(total, "shop_id"), QStringLiteral("<none>"));
        QVERIFY(financePageQuery(total, "start_time").startsWith(QStringLiteral("2026-12-16 00:00:00")));
        QCOMPARE(financePageQuery(server().requestsTo(QStringLiteral("report/cash/account")).first(), "shop_id"),
                 QString());
        QTRY_COMPARE(page->findChild<QLabel *>(QStringLiteral("tile_结余"))->text(), QStringLiteral("结余\n") + roundToCurrency(75.25));
        // Each account's arrow is a glyph of the icon font, not the missing-icon box.
        QTest::ignoreMessage(QtWarningMsg, "icons: no glyph for iconfont code point 0xE001");
        const QImage missing = IconProvider::pixmap(0xE001, 16, WidgetTheme::grey(), page->devicePixelRatioF()).toImage();
        const QList<QLabel *> arrows = page->findChildren<QLabel *>(QStringLiteral("accountChevron"));
        QVERIFY(!arrows.isEmpty());
        for (QLabel *arrow : arrows)
            QVERIFY(arrow->pixmap().toImage() != missing);
        CashAccountData still;
        still.subjectCode = QStringLiteral("1002");
        QVERIFY(!page->tapAccount(still));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("无明细单据")));
        QVERIFY(page->tapAccount(page->accounts().first()));
        FinanceDetailPage *ledger = nullptr;
        QTRY_VERIFY((ledger = openedFinancePage<FinanceDetailPage>()));
        QCOMPARE(ledger->request().start, page->start());
        QCOMPARE(ledger->request().shopId, std::optional<qint64>());
    }
    // A period whose totals answer late loses to the period chosen after it: its figures are
    // not shown and its accounts are not asked for.
    void cashPageLateOlderPeriodLoses() {
        const auto total = [this](double t) { store("cash_total") = {Json{{"receipt_total", t}, {"pay_total", 0.0}, {"total", t}}}; };
        const auto shownBalance = [](FinanceCashPage *p) {
            auto *tile = p->findChild<QLabel *>(QStringLiteral("tile_结余"));
            return tile ? tile->text() : QString();
        };
        const auto totalAsks = [this] { return server().requestsTo(QStringLiteral("report/cash/total")); };
        const auto accountAsks = [this] { return server().requestsTo(QStringLiteral("report/cash/account")); };
        total(1);
        auto *page = show(new FinanceCashPage());
        QTRY_COMPARE(shownBalance(page), QStringLiteral("结余\n") + roundToCurrency(1));
        QTRY_VERIFY(!page->accounts().isEmpty());
        auto *selector = page->findChild<DateScopePageSelector *>();
        QVERIFY(selector);

        standin::Fault stall;
        stall.path = QStringLiteral("report/cash/total");
        stall.kind = standin::Fault::Kind::Stall; // until released
        server().addFault(stall);
        const qsizetype stalled = totalAsks().size();
        total(10);
        selector->chooseKind(QStringLiteral("上月"));
        QTRY_VERIFY(totalAsks().size() > stalled);
        const QString lateStart = financePageQuery(totalAsks().at(stalled), "start_time");
        total(20);
        selector->chooseKind(QStringLiteral("本月"));
        QTRY_COMPARE(shownBalance(page), QStringLiteral("结余\n") + roundToCurrency(20));

        // The late answer comes; the next period's answer is shown after it was read.
        const qsizetype released = accountAsks().size();
        server().releaseStalled();
        total(30);
        selector->chooseKind(QStringLiteral("今年"));
        QTRY_COMPARE(shownBalance(page), QStringLiteral("结余\n") + roundToCurrency(30));
        QCOMPARE(page->totals()->total, std::optional<double>(30));
        const QList<standin::Request> accounts = accountAsks();
        QVERIFY(accounts.size() > released);
        for (qsizetype i = released; i < accounts.size(); ++i)
            QVERIFY(financePageQuery(accounts[i], "start_time") != lateStart);
    }
};

ERP_WIDGET_TEST_MAIN(TstFinancePages)

#include "tst_finance_pages.moc"

} // namespace tst_finance_pages
