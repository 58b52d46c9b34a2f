// labels: gui integration
// The bill page against the stand-in: an unknown bill closes with its message; stepping
// through the opener's list changes the body with the bill's type; a refused code comes back
// as the old one; leaving asks only when something changed (a dismissed question stays, a
// failed draft save asks again); the unsaved-bill offer keeps the bill when dismissed; the
// account page lists every account of every shop and its confirmed new balance becomes the
// change of the line.
#include "widget_test_main.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "nav/form_routes_list.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/normal_money.h"
#include "pages/print/print_bill_page.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/bill/page/bill_list_page.h"
#include "pages/bill/page/bill_money_bodies.h"
#include "pages/bill/section/expenses_info_page.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_money_routes.h"
#include "standin_query.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/env.h"
#include "widgets/dialog/dialog_route.h"
#include "network/dio_utils.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/widget_fixture.h"
#include "widgets/widget_theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_bill_info_page {

using Json = nlohmann::ordered_json;

namespace {
template <class Page> Page *billPageOpened()
{
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    return nullptr;
}

void billPageCloseAll()
{
    for (int i = 0; i < 6 && !FormRoutes::windows().isEmpty(); ++i) {
        if (auto *page = billPageOpened<BillInfoPage>())
            if (DialogRoute *route = DialogRoute::of(page))
                route->willPop = nullptr;
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

// Clicks the named button of the topmost dialog once it is shown (checking its width when given).
void clickInDialogSoon(const QString &name, int width = 0)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, width] {
        DialogRoute *route = DialogRoute::top();
        QAbstractButton *b = route ? route->findChild<QAbstractButton *>(name) : nullptr;
        if (!b)
            return;
        if (width)
            QCOMPARE(route->contentRect().width(), width);
        timer->deleteLater();
        timer->stop();
        b->click();
    });
    timer->start(10);
}

QPushButton *billPageButton(QWidget *w, const QString &name)
{
    return w ? w->findChild<QPushButton *>(name) : nullptr;
}
} // namespace

class TstBillInfoPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    BillInfoPage *open(const Json &args)
    {
        Routes::inst().to(BillInfoPage::fromRoute(args));
        QTest::qWait(0); // posted events run
        [&] { QTRY_VERIFY(billPageOpened<BillInfoPage>()); }();
        return billPageOpened<BillInfoPage>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        standin::installAdminRoutes(server());
        standin::installBillMoneyRoutes(server());
        standin::installGoodsListRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installStaffRoutes(server());
        standin::installBillListRoutes(server());
        for (const char *file : {"bill_goods.json", "bill_stock_subject.json", "bill_info.json"})
            QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/") + QLatin1String(file)));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        // One cash account in each of the 45 shops, paged as the service pages it.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("base/subject/account"),
                            [](const standin::Request &req, standin::Server &) {
                                const auto p = standin::paging(req);
                                if (!p || req.queryValue(QStringLiteral("par_code")) != QStringLiteral("10"))
                                    return standin::Reply::envelope(1, QStringLiteral("参数错误"), Json());
                                Json rows = Json::array();
                                for (qint64 i = (p->first - 1) * p->second; i < 45 && qint64(rows.size()) < p->second; ++i)
                                    rows.push_back(Json{{"code", "1001"}, {"name", "现金"}, {"sys", true},
                                                        {"total", double((i + 1) * 10)}, {"shop_name", "机构"},
                                                        {"shop_id", i + 1}, {"sort_id", 1}, {"has_his", false}});
                                return standin::Reply::envelope(0, QStringLiteral("ok"), rows);
                            });
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase()
    {
        DioUtils::outcomeHook = nullptr;
        billPageCloseAll();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init()
    {
        FirmData record;
        record.firmId = 1001;
        record.userId = 7;
        record.viewCostPrice = true;
        record.modifyBill = true;
        record.shopId = 1;
        record.shopName = QStringLiteral("总店");
        Firm::signIn(record);
        for (qint64 type : {4, 15, 17}) {
            BillConfigData c;
            c.typeId = BillType{type};
            c.typeName = type == 4 ? QStringLiteral("销售单") : type == 15 ? QStringLiteral("费用单") : QStringLiteral("调账单");
            c.statusName = QStringLiteral("草稿,过账");
            c.rawStatusName = c.statusName;
            Firm::billConfigList.insert(type, c);
        }
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
        ENV::isDesktop = true;
        server().clearRequests();
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanup() { billPageCloseAll(); }

    void unknownBillCloses()
    {
        open(Json{{"typeId", 4}, {"id", 99999}});
        QTRY_VERIFY2(m_dialogs->tips.contains(QStringLiteral("单据不存在或已被删除")),
                     qPrintable(m_dialogs->tips.join('|') + QStringLiteral(" / ") + m_dialogs->toasts.join('|')));
        QTRY_VERIFY(!billPageOpened<BillInfoPage>());
    }

    void stepsThroughTheList()
    {
        const Json list = Json::array({Json{{"id", 7001}, {"typeId", 4}}, Json{{"id", 7002}, {"typeId", 15}}});
        BillInfoPage *page = open(Json{{"typeId", 15}, {"id", 7002}, {"nextBillList", list}});
        QVERIFY(page);
        QTRY_COMPARE(page->codeButton()->text(), QStringLiteral("FY-7002"));
        QVERIFY(qobject_cast<BillExpenseInfo *>(page->body()));
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("费用单"));
        // A posted expense bill: read-only lines, roll back and print, no posting.
        QTRY_COMPARE(page->body()->findChildren<QPushButton *>(QStringLiteral("billMoneyLine")).size(), 2);
        QVERIFY(billPageButton(page->body(), QStringLiteral("rollbackBill")));
        QVERIFY(!billPageButton(page->body(), QStringLiteral("postBill")));
        page->nextButton()->click();
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("已经是列表最后一张单据了")));
        page->previousButton()->click();
        QTRY_COMPARE(page->codeButton()->text(), QStringLiteral("XS-7001"));
        QTRY_VERIFY(qobject_cast<BillNormalInfo *>(page->body()));
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("销售单"));
        QCOMPARE(billPageOpened<BillInfoPage>(), page); // same page, in place
        page->previousButton()->click();
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("已经是列表第一张单据了")));
    }

    // Steps clicked while a bill is still loading: the page ends on the bill of the last
    // click, whatever answers last.
    void lastStepWins()
    {
        const Json list = Json::array({Json{{"id", 7001}, {"typeId", 4}}, Json{{"id", 7003}, {"typeId", 14}},
                                       Json{{"id", 7002}, {"typeId", 15}}});
        BillInfoPage *page = open(Json{{"typeId", 14}, {"id", 7003}, {"nextBillList", list}});
        QVERIFY(page);
        QTRY_COMPARE(page->codeButton()->text(), QStringLiteral("SK-7003"));
        QTRY_VERIFY(page->controller()->loaded());
        server().clearRequests();
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("bill/info"), .times = 1,
                           .delayMs = 500});
        page->nextButton()->click();
        QTRY_COMPARE(server().requestsTo(QStringLiteral("bill/info")).size(), 1);
        page->previousButton()->click();
        QTRY_COMPARE(page->codeButton()->text(), QStringLiteral("XS-7001"));
        // The stalled answer of the first click comes after and changes nothing.
        QTest::qWait(800); // the stalled answer has come
        QCOMPARE(page->codeButton()->text(), QStringLiteral("XS-7001"));
        QCOMPARE(page->controller()->bm->id, qint64(7001));
        QCOMPARE(page->controller()->bm->code, QStringLiteral("XS-7001"));
        QVERIFY(qobject_cast<BillNormalInfo *>(page->body()));
        QTRY_VERIFY(page->controller()->loaded());
        server().clearFaults();
    }

    void refusedCodeComesBack()
    {
        BillInfoPage *page = open(Json{{"typeId", 15}, {"id", 7002}});
        QTRY_COMPARE(page->codeButton()->text(), QStringLiteral("FY-7002"));
        standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("bill/update_code"), -1,
                              QStringLiteral("单据编号已存在"));
        m_dialogs->inputAnswers << QStringLiteral("FY-1");
        page->codeButton()->click();
        QTRY_COMPARE(server().requestsTo(QStringLiteral("bill/update_code")).size(), 1);
        QTRY_COMPARE(page->codeButton()->text(), QStringLiteral("FY-7002"));
        QCOMPARE(page->controller()->bm->code, QStringLiteral("FY-7002"));
        QTRY_VERIFY(m_dialogs->toasts.contains(QStringLiteral("单据编号已存在")));
        m_dialogs->inputAnswers << QStringLiteral("FY-2");
        page->codeButton()->click();
        QTRY_COMPARE(server().requestsTo(QStringLiteral("bill/update_code")).size(), 2);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/update_code")).last().json().value("code", std::string()),
                 std::string("FY-2"));
        QTRY_COMPARE(page->codeButton()->text(), QStringLiteral("FY-2"));
    }

    void leavingAsksOnlyAfterAChange()
    {
        BillInfoPage *page = open(Json{{"typeId", 15}});
        QVERIFY(page);
        BillPageController *ctrl = page->controller();
        QTRY_VERIFY(ctrl->loaded());
        QVERIFY(testenv::wait(ctrl->leave()));
        QVERIFY(m_dialogs->choices.isEmpty());
        ctrl->bm->attachList << ImgData{};
        // Dismissed, then "不退": the page stays.
        m_dialogs->choiceAnswers << std::nullopt << 0;
        QVERIFY(!testenv::wait(ctrl->leave()));
        QVERIFY(!testenv::wait(ctrl->leave()));
        QCOMPARE(m_dialogs->choices.size(), 2);
        QCOMPARE(m_dialogs->choices.last().buttons,
                 (QStringList{QStringLiteral("不退"), QStringLiteral("放弃"), QStringLiteral("存为草稿")}));
        // A failed draft save keeps the question up; "放弃" then leaves.
        standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("bill/info"), -1, QStringLiteral("保存失败"));
        m_dialogs->choiceAnswers << 2 << 1;
        QVERIFY(testenv::wait(ctrl->leave()));
        QCOMPARE(m_dialogs->choices.size(), 4);
        QVERIFY(!ctrl->bm->isSaved);
    }

    void dismissedOfferKeepsTheUnsavedBill()
    {
        BillPageController ctrl(BillPageArgs{BillType::Sale});
        ctrl.bm->typeId = BillType::Sale;
        ctrl.bm->lostCache = Json{{"bill", Json{{"type_id", 4}}}, {"token", "other"}};
        m_dialogs->choiceAnswers << std::nullopt << 1;
        testenv::wait(ctrl.offerLostBill());
        QCOMPARE(m_dialogs->choices.size(), 1);
        QVERIFY(!ctrl.bm->lostCache.empty());
        testenv::wait(ctrl.offerLostBill());
        QVERIFY(ctrl.bm->lostCache.empty());
    }

    void accountPageListsEveryShop()
    {
        BillPageController ctrl(BillPageArgs{BillType::AccountAdjust});
        ctrl.bm->typeId = BillType::AccountAdjust;
        BillAccountInfo body(BillBodyArgs{ctrl.bm, ctrl.head, ctrl.body, ctrl.footer, {}, {}});
        body.resize(480, 700);
        body.show();
        auto *choose = billPageButton(&body, QStringLiteral("chooseAccounts"));
        QVERIFY(choose);
        choose->click();
        AccountInfoPage *accounts = nullptr;
        QTRY_VERIFY((accounts = billPageOpened<AccountInfoPage>()));
        QCOMPARE(accounts->windowTitle(), QStringLiteral("调账处理"));
        QTRY_COMPARE(accounts->findChildren<QLineEdit *>(QStringLiteral("accountInput")).size(), 45);
        QCOMPARE(accounts->accounts().size(), 45);
        // The 41st shop's cash (balance 410) to 800: a change of +390.
        QLineEdit *field = accounts->field(40);
        QVERIFY(field);
        field->setText(QStringLiteral("800"));
        billPageButton(accounts, QStringLiteral("confirmAccounts"))->click();
        QTRY_COMPARE(ctrl.bm->account.itemList.size(), 1);
        QCOMPARE(ctrl.bm->account.itemList[0]->money, 390.0);
        QCOMPARE(ctrl.bm->account.itemList[0]->linkId, std::optional<qint64>(41));
        QTRY_COMPARE(body.findChildren<QPushButton *>(QStringLiteral("billMoneyLine")).size(), 1);
        QCOMPARE(body.findChild<QLabel *>(QStringLiteral("lineAmount"))->text(), QStringLiteral("+390"));
    }
    // An adjusted balance typed under a comma-decimal firm: "." typed by habit is the decimal
    // mark. The field refused the "." and kept the digits after it: 800.5 was taken as 8005.
    void accountTypedInTheFirmsNotation_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("style 3") << 3 << "800.5" << "800,5";
        QTest::newRow("style 4") << 4 << "800.5" << "800,5";
    }
    void accountTypedInTheFirmsNotation()
    {
        QFETCH(int, style);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto plain = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        BillPageController ctrl(BillPageArgs{BillType::AccountAdjust});
        ctrl.bm->typeId = BillType::AccountAdjust;
        BillAccountInfo body(BillBodyArgs{ctrl.bm, ctrl.head, ctrl.body, ctrl.footer, {}, {}});
        body.resize(480, 700);
        body.show();
        billPageButton(&body, QStringLiteral("chooseAccounts"))->click();
        AccountInfoPage *accounts = nullptr;
        QTRY_VERIFY((accounts = billPageOpened<AccountInfoPage>()));
        QTRY_VERIFY(accounts->field(40));
        QLineEdit *field = accounts->field(40); // the 41st shop's cash, balance 410
        QTest::keyClicks(field, keys);
        QCOMPARE(field->text(), shown);
        billPageButton(accounts, QStringLiteral("confirmAccounts"))->click();
        QTRY_COMPARE(ctrl.bm->account.itemList.size(), 1);
        QCOMPARE(ctrl.bm->account.itemList[0]->money, 390.5);
    }
    // 40 more drafts of the firm: the first page of 40 lets the next pull ask for page 2.
    void listPagesAndFilterState()
    {
        auto &bills = server().store().collection(QStringLiteral("bill_info")).rows;
        const qsizetype before = bills.size();
        for (int i = 0; i < 40; ++i)
            bills.append(Json{{"id", 8000 + i}, {"type_id", 4}, {"status", 0}, {"code", "XS-D" + std::to_string(i)},
                              {"date", "2026-05-01"}, {"create_time", "2026-05-01 10:00:00"}, {"qty", 1.0},
                              {"final_total", 10.0}, {"source", 1}, {"settle", 0}});
        const auto restore = qScopeGuard([&bills, before] { bills.resize(before); });
        SpUtil::remove(QStringLiteral("billListFilter"));
        BillListPage page;
        page.resize(480, 500);
        page.show();
        QTRY_COMPARE(page.model()->billList.size(), qsizetype(40));
        QTRY_VERIFY(page.totalsLabel()->text().contains(QStringLiteral("<b>44</b>")));
        QCOMPARE(page.steppingList().size(), 40);
        QVERIFY(!page.model()->noMore);
        testenv::wait(page.loadNextPage());
        QTRY_COMPARE(page.model()->billList.size(), qsizetype(44));
        QVERIFY(page.model()->noMore);
        QCOMPARE(page.steppingList().size(), 40); // the stepping list is that of the last full load
        // A stored filter's own state wins over the page's argument, in the list and the totals.
        BillListDrawerData drafts;
        drafts.status = 0;
        drafts.source = 0;
        SpUtil::putObject(QStringLiteral("billListFilter"), drafts.toJson());
        server().clearRequests();
        BillListPage filtered(BillListPageArgs{std::nullopt, 1, std::nullopt, std::nullopt});
        QTRY_COMPARE(server().requestsTo(QStringLiteral("bill/list/sum")).size(), 1);
        for (const char *path : {"bill/list", "bill/list/sum"}) {
            const auto r = server().requestsTo(QString::fromLatin1(path)).first();
            QCOMPARE(r.queryValue(QStringLiteral("status")), std::optional<QString>(QStringLiteral("0")));
            QCOMPARE(r.queryValue(QStringLiteral("source")), std::optional<QString>(QStringLiteral("1")));
        }
        SpUtil::remove(QStringLiteral("billListFilter"));
    }

    void listBatchNeedsASelection()
    {
        BillListPage page;
        QTRY_VERIFY(!page.model()->billList.isEmpty());
        page.model()->multiSelect = true;
        testenv::wait(page.batchProcess());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("请先勾选单据")));
        QVERIFY(m_dialogs->choices.isEmpty());
    }

    // The fee page of a purchase: our fee of 50 needs 50 paid; a ticked account fills what is
    // open, confirm writes the lines back by code and closes with true; a new blank subject is
    // not created.
    void feePageConfirmsEqualSums()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Purchase;
        auto cash = std::make_shared<SubjectItem>();
        cash->code = QStringLiteral("1001");
        cash->name = QStringLiteral("现金");
        cash->type = 2;
        bill->expCash.itemList = {cash};
        auto *page = new ExpensesInfoPage(bill.get(), true);
        auto task = Routes::inst().to(page);
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(!page->lines().expenses.isEmpty());
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("payerMenu")));
        page->setAmount(0, 0, 50);
        page->select(0, 0);
        page->setPayer(0);
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("payCard")));
        m_dialogs->tips.clear();
        QVERIFY(!testenv::wait(page->confirm()));
        QCOMPARE(m_dialogs->tips.size(), 1);
        QVERIFY(m_dialogs->tips.first().contains(QStringLiteral("合计：50，付款金额合计：0")));
        page->toggleAccount(0);
        QCOMPARE(page->lines().expCash[0]->money, 50.0);
        const QString code = page->lines().expenses[0]->code;
        const int before = int(page->lines().expenses.size());
        m_dialogs->inputAnswers << QStringLiteral("  ");
        testenv::wait(page->addSubject(0));
        QCOMPARE(int(page->lines().expenses.size()), before);
        QVERIFY(testenv::wait(page->confirm()));
        QCOMPARE(testenv::wait(std::move(task)).toBool(), true);
        bool found = false;
        for (const auto &line : std::as_const(bill->expenses.itemList))
            if (line->code == code)
                found = line->money == 50.0 && line->type == 0;
        QVERIFY(found);
        QCOMPARE(bill->expCash.itemList[0]->money, 50.0);
        QVERIFY(bill->expCash.itemList[0]->isSelect);
    }

    // "批量打印" with ticked bills opens the print page over the list's selection.
    void listBatchPrintOpensThePrintPage()
    {
        BillListPage page;
        page.show();
        QTRY_VERIFY(!page.model()->billList.isEmpty());
        page.model()->multiSelect = true;
        page.model()->setSelect();
        auto *print = page.findChild<QPushButton *>(QStringLiteral("batchPrint"));
        QVERIFY(print);
        print->click();
        PrintBillPage *opened = nullptr;
        QTRY_VERIFY((opened = billPageOpened<PrintBillPage>()));
        QVERIFY(opened->model()->batch());
        QVERIFY(!billPageOpened<PlaceholderForm>());
        billPageCloseAll();
    }

    // The fees row of a draft purchase opens the fee page on the bill itself, with the payer kinds.
    void feesRowOpensTheFeePage()
    {
        BillConfigData purchase;
        purchase.typeId = BillType::Purchase;
        purchase.showExpenses = true;
        Firm::billConfigList.insert(1, purchase);
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Purchase;
        bill->status = 0;
        BillBodyProvider body;
        auto *money = new NormalMoney(bill.get(), &body);
        auto shown = Routes::inst().to(money);
        QTRY_VERIFY(money->isVisible());
        QVERIFY(money->expensesRow());
        QTest::mouseClick(money->expensesRow(), Qt::LeftButton);
        ExpensesInfoPage *fees = nullptr;
        QTRY_VERIFY((fees = billPageOpened<ExpensesInfoPage>()));
        QTRY_VERIFY(fees->isLoaded());
        QVERIFY(fees->findChild<QWidget *>(QStringLiteral("payerMenu")));
        QVERIFY(!billPageOpened<PlaceholderForm>());
        billPageCloseAll();
    }

    // The discount and the fees of the money block are written with the money decimals, bold,
    // in the primary colour while the bill is a draft.
    void moneyRowsWriteTheMoneyDecimals()
    {
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.showDiscount = true;
        sale.showExpenses = true;
        Firm::billConfigList.insert(4, sale);
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        bill->discountTotal = -5;
        bill->expenses.sumMoney = 3.5;
        BillBodyProvider body;
        for (qint64 status : {0, 1}) {
            bill->status = status;
            NormalMoney money(bill.get(), &body);
            QVERIFY(money.discountRow() && money.expensesRow());
            auto *discount = money.discountRow()->findChild<QLabel *>(QStringLiteral("amount"));
            auto *fees = money.expensesRow()->findChild<QLabel *>(QStringLiteral("amount"));
            QVERIFY(discount && fees);
            QCOMPARE(discount->text(), QStringLiteral("-5.00"));
            QCOMPARE(fees->text(), QStringLiteral("3.50"));
            for (QLabel *l : {discount, fees}) {
                QVERIFY(l->font().bold());
                QCOMPARE(l->palette().color(QPalette::WindowText) == WidgetTheme::primary(), status == 0);
            }
        }
    }

    // The batch dialog's ship action sends the ticked sales bills with target state 2.
    void listBatchShipsThroughItsDialog()
    {
        BillListPage page;
        QTRY_VERIFY(!page.model()->billList.isEmpty());
        page.model()->setSelect();
        server().clearRequests();
        clickInDialogSoon(QStringLiteral("batchShip"));
        testenv::wait(page.batchProcess());
        const auto sent = server().requestsTo(QStringLiteral("bill/batch_process"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value("dst_status", 0), 2);
    }

    // "合并转换" of one row speaks for that bill only, also right after select-all.
    void singleMergeSendsNoSelectAll()
    {
        BillListPage page;
        QTRY_VERIFY(!page.model()->billList.isEmpty());
        page.model()->setSelect();
        QVERIFY(page.model()->selectAll);
        BillListData row = page.model()->billList.first();
        // The merge dialog (400 wide) confirms its preselected type.
        clickInDialogSoon(QStringLiteral("mergeConfirm"), 400);
        testenv::wait(page.mergeBill(row));
        const auto merges = server().requestsTo(QStringLiteral("bill/batch_merge"));
        QCOMPARE(merges.size(), 1);
        QCOMPARE(merges.first().json().value("select_all", true), false);
        QCOMPARE(merges.first().json()["id_list"], Json::array({*row.id}));
    }
};

ERP_WIDGET_TEST_MAIN(TstBillInfoPage)

#include "tst_bill_info_page.moc"

} // namespace tst_bill_info_page
