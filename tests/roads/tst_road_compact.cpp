// labels: integration gui
// timeout: 900
// A day in the compact layout, the program started as main starts it with "--compact" against the
// stand-in with the demo firm: the compact sign-in page in a phone-sized window, the sign-in by
// account and password and by a code, the home navigator's bottom tabs, the account switch from
// its drawer.
#include "nav/form_routes.h"
#include "pages/home/home_navigator.h"
#include "pages/bill/page/bill_info_page.h"
#include "model/bill/bill_page_controller.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "pages/home/home_page.h"
#include "pages/login/input_password_page.h"
#include "pages/login/login_page.h"
#include "pages/login/sms_code_page.h"
#include "nav/page_routes.h"
#include "road_bill_support.h"
#include "pages/bill/info/bill_head_widgets.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <QtTest>

namespace tst_road_compact {

using Json = nlohmann::ordered_json;

// The demo account that has no password yet: it signs in by this code.
const QString kCodeAccount = QStringLiteral("13900000002");
const QString kCode = QStringLiteral("2468");
const QString kCustomer = QStringLiteral("李氏批发");
const QString kGoods = QStringLiteral("矿泉水");
constexpr qint64 kGoodsId = 2001;

qint64 cents(double v) { return qRound64(v * 100); }

// Set in the child's environment: the home folder its killed program types its sale in.
constexpr char kChildHome[] = "ERP_ROAD_COMPACT_LOST_BILL_HOME";
constexpr char kChildTyping[] = "ERP_ROAD_COMPACT_LOST_BILL_TYPING";
constexpr int kShortTick = 300;

std::optional<Json> lostRecord() { return SpUtil::getObject(BM::lostCacheKey()); }

class TstRoadCompact : public QObject {
    Q_OBJECT
    std::unique_ptr<roads::App> m_app;

    // A fresh program and stand-in on the compact sign-in page (a first start: consent and region).
    void startFresh() { roads::startCompact(m_app, false); }

    HomeNavigator *home() const { return roads::compactHome(*m_app); }

    // Types text into the focused field as the row says: key by key, or as one burst with its Enter.
    static void typeField(const QString &text, bool asBurst) {
        if (asBurst) {
            roads::burst(text + QLatin1Char('\r'));
            return;
        }
        roads::type(text);
        roads::press(Qt::Key_Return);
    }

    // The home navigator with its five bottom tabs, each tapped shows its page; back on the first.
    void checkHomeTabs() {
        QPointer<HomeNavigator> nav = home();
        QVERIFY(nav);
        QCOMPARE(nav->tabButtons().size(), 5);
        const QStringList titles = {QStringLiteral("首页"), QStringLiteral("单据"), QStringLiteral("商城"),
                                    QStringLiteral("统计"), QStringLiteral("我的")};
        for (int i = 0; i < titles.size(); ++i)
            QVERIFY2(roads::findByText(titles[i], nav->tabButtons()[i]), qPrintable(titles[i]));
        QVERIFY(nav->homePage() && nav->homePage()->isVisible());
        for (int i : {1, 2, 3, 4, 0}) {
            roads::click(nav->tabButtons()[i]);
            QTRY_COMPARE(nav->currentPage()->index(), i);
            QTRY_VERIFY2(nav->page(i)->isVisible(), qPrintable(titles[i]));
        }
        // No page of the compact layout reads "not found" or stands in for a missing one.
        QVERIFY(!roads::findByText(QStringLiteral("模块没有找到或不支持在此处使用"), nav));
    }

    // From the home navigator's drawer, "切换账号" back to the compact sign-in page.
    void switchAccount() {
        QPointer<HomeNavigator> nav = home();
        QVERIFY(nav);
        roads::click(roads::findByName(QStringLiteral("drawerButton"), nav));
        QTRY_VERIFY(nav->drawerOpen());
        QTRY_VERIFY(nav->drawer()->switchButton()->isVisible());
        QTest::qWait(350); // the drawer's slide
        roads::click(nav->drawer()->switchButton());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(m_app->screen()), 10000);
    }

    // From the home navigator's bill tab a new sales bill, its customer typed, three of the goods
    // tapped in the goods selection and counted on the cart sheet; back on the bill page, unsaved.
    void typeSale(bool burst, QPointer<BillInfoPage> *page) {
        QPointer<HomeNavigator> nav = home();
        QVERIFY(nav);
        roads::click(nav->tabButtons()[1]);
        QWidget *list = nav->page(1);
        QTRY_VERIFY(list->isVisible());
        QVERIFY(roads::settle(m_app->server()));
        QPointer<DialogRoute> before = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("billNew"), list));
        // The first new bill asks for its type; the list keeps the one chosen for the next.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<BillInfoPage *>(m_app->screen()) || (roads::topDialog() && roads::topDialog() != before),
                                 10000);
        if (DialogRoute *types = roads::topDialog(); types && types != before)
            roads::clickText(QStringLiteral("销售单"), types);
        QPointer<BillInfoPage> made;
        QTRY_VERIFY_WITH_TIMEOUT((made = qobject_cast<BillInfoPage *>(m_app->screen())) && !made->controller()->bm->id,
                                 15000);
        QCOMPARE(made->controller()->bm->typeId, BillType::Sale);
        QVERIFY(roads::settle(m_app->server()));

        // The customer typed into the head and taken from its list.
        QWidget *customer = roads::findByName(QStringLiteral("BillHeadCustomer"), made);
        QVERIFY(customer);
        QLineEdit *field = customer->findChild<QLineEdit *>();
        QVERIFY(field);
        roads::click(field);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(field));
        if (burst)
            roads::burst(QStringLiteral("李氏"));
        else
            roads::type(QStringLiteral("李氏"));
        QWidget *candidate = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *w : customer->findChildren<QWidget *>(QStringLiteral("candidateName")))
                    if (w->isVisible() && roads::shownText(w).contains(kCustomer))
                        return (candidate = w) != nullptr;
                return false;
            }(),
            15000);
        roads::click(candidate);
        QTRY_COMPARE_WITH_TIMEOUT(made->controller()->bm->tp.name.value_or(QString()), kCustomer, 15000);
        QVERIFY(roads::settle(m_app->server()));

        // The goods selection, the row tapped, three counted on the cart sheet with its "+".
        roads::click(roads::findByName(QStringLiteral("goodsSelect"), made));
        QWidget *select = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((select = m_app->screen()) && select->objectName() == QLatin1String("BillSelectGoodsPage"),
                                 15000);
        QVERIFY(roads::settle(m_app->server()));
        QWidget *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *r : select->findChildren<QWidget *>())
                    if (r->isVisible() && r->objectName().startsWith(QStringLiteral("goodsRow_")) &&
                        roads::shownTexts(r).join(QString()).contains(kGoods))
                        return (row = r) != nullptr;
                return false;
            }(),
            15000);
        QPointer<DialogRoute> none = roads::topDialog();
        roads::click(row);
        DialogRoute *sheetRoute = roads::waitForDialog(10000, none);
        QVERIFY(sheetRoute);
        QWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = sheetRoute->findChild<QWidget *>(QStringLiteral("cartSheetPage"))));
        QVERIFY(roads::settle(m_app->server()));
        QTRY_VERIFY(sheet->findChild<QtyEditor *>(QStringLiteral("qty_0")));
        for (int i = 0; i < 3; ++i) {
            roads::click(sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))->plusButton());
            if (!burst)
                QTRY_COMPARE(sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))->qty(), double(i + 1));
        }
        QTRY_COMPARE(sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))->qty(), 3.0);
        roads::click(roads::findByName(QStringLiteral("sheetClose"), sheet));
        QTRY_VERIFY2(!roads::topDialog(), qPrintable(roads::topDialog() ? roads::shownTexts(roads::topDialog()).join(QLatin1Char('|')) + QLatin1Char(' ') + (roads::topDialog()->content() ? roads::topDialog()->content()->objectName() : QString()) : QString()));
        roads::click(roads::findByName(QStringLiteral("saveButton"), select));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->screen() == made.data(), 15000);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(1));
        QTRY_VERIFY(roads::shownTexts(made).join(QLatin1Char('|')).contains(QStringLiteral("G2001") + kGoods));
        QVERIFY(made->controller()->bm->cartGoodsList.first());
        QVERIFY(made->controller()->bm->cartGoodsList.first()->total > 0);
        *page = made;
    }

    // The bill page saved from its action bar: the stored sale.
    Json saveSale(BillInfoPage *made) {
        Json saved;
        [&] {
            // Saved from the page's action bar; the stored bill is what was tapped.
            const QString type = QStringLiteral("4");
            const qsizetype was = roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).size();
            roads::click(roads::findByName(QStringLiteral("saveFirst"), made));
            for (int i = 0; i < 5 && roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).size() == was; ++i)
                if (roads::waitForDialog(3000))
                    roads::answerDialog(Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(
                roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).size(), was + 1,
                15000);
            saved = roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).last();
        }();
        return saved;
    }

private Q_SLOTS:
    void initTestCase() { startFresh(); }
    void cleanupTestCase() { m_app.reset(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        if (m_app)
            m_app->closeScreens();
    }

    // "--compact": the compact navigator serves the routes, the compact sign-in page is the first
    // screen, in a window of a phone's proportions that can be resized.
    void startsInTheCompactLayout() {
        QVERIFY(!ENV::isDesktop);
        QVERIFY(dynamic_cast<PageRoutes *>(&Routes::inst()));
        LoginPage *page = m_app->compactLoginPage();
        QVERIFY(page);
        QVERIFY(page->isVisible());
        QCOMPARE(m_app->screen(), static_cast<QWidget *>(page));
        QVERIFY(page->mainButton()->isVisible());
        QCOMPARE(page->mainButtonText(), QStringLiteral("注册 / 登录"));
        MainHostWindow *w = m_app->window();
        QCOMPARE(w->size(), QSize(420, 860));
        QVERIFY(w->minimumWidth() <= 420 && w->minimumHeight() <= 860);
        w->resize(480, 800);
        QTRY_COMPARE(w->size(), QSize(480, 800));
        QTRY_COMPARE(page->width(), w->centralWidget()->width());
        w->resize(420, 860);
        QTRY_COMPARE(w->size(), QSize(420, 860));
    }

    // Account and password through the compact door to the home navigator and its tabs; then the
    // drawer's account switch leads back, and the next start signs in no more by itself.
    void signInByPassword_data() { roads::typingWays(); }
    void signInByPassword() {
        QFETCH(bool, burst);
        if (home())
            switchAccount();
        m_app->compactSignIn(roads::kDemoAccount, roads::kDemoPassword, burst);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(home());
        checkHomeTabs();
        if (QTest::currentTestFailed())
            return;
        switchAccount();
        QVERIFY(qobject_cast<LoginPage *>(m_app->screen()));
    }

    // A sale from the home navigator's bill tab: a new sales bill, its customer typed, goods
    // tapped in the goods selection and counted on the cart sheet, saved on the bill page; the
    // stored bill holds what was tapped, its amount to the cent.
    void saleThroughSelectionAndCart_data() { roads::typingWays(); }
    void saleThroughSelectionAndCart() {
        QFETCH(bool, burst);
        if (!home())
            m_app->compactSignIn(roads::kDemoAccount, roads::kDemoPassword);
        QPointer<BillInfoPage> made;
        typeSale(burst, &made);
        QVERIFY(!QTest::currentTestFailed() && made);
        const double lineTotal = made->controller()->bm->cartGoodsList.first()->total;
        const Json saved = saveSale(made);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(saved.value("tp_name", std::string()), kCustomer.toStdString());
        const Json rows = saved.value("rows", Json::array());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].value("goods_id", qint64(0)), kGoodsId);
        QCOMPARE(rows[0].value("qty", 0.0), 3.0);
        // The amount the page showed for the line, to the cent, and three times its price.
        QCOMPARE(cents(rows[0].value("total", 0.0)), cents(lineTotal));
        const Json details = rows[0].value("details", Json::array());
        QVERIFY(!details.empty());
        QCOMPARE(cents(details[0].value("price", 0.0) * 3), cents(lineTotal));
        QTRY_VERIFY_WITH_TIMEOUT(made->controller()->bm->isSaved, 10000);
    }

    // A sale on credit posted on the compact bill page, then viewed from its save result: the
    // posted sale's customer head shows the trade line with "去收款" (no candidate list), which
    // opens a receipt for the customer; the cash typed and the sale ticked, the posted receipt
    // writes the sale off: the service holds it settled (no open amount), and the customer's
    // statement page opened from the receipt's head shows it "已结清".
    void receiptWritesTheSaleOff_data() { roads::typingWays(); }
    void receiptWritesTheSaleOff() {
        QFETCH(bool, burst);
        if (!home())
            m_app->compactSignIn(roads::kDemoAccount, roads::kDemoPassword);
        QPointer<BillInfoPage> made;
        typeSale(burst, &made);
        QVERIFY(!QTest::currentTestFailed() && made);
        const Json sale = saveSale(made);
        QVERIFY(!QTest::currentTestFailed());
        const qint64 saleId = sale.value("id", qint64(0));
        const QString saleCode = QString::fromStdString(sale.value("code", std::string()));
        QVERIFY(saleId > 0);
        QVERIFY(roads::settle(m_app->server()));
        const QList<Json> openBefore =
            roads::storedWhere(m_app->server(), QStringLiteral("tp_acnt_bill"), QStringLiteral("id"), QString::number(saleId));
        QCOMPARE(openBefore.size(), qsizetype(1));
        const double open = openBefore.first().value("final_total", 0.0) - openBefore.first().value("cash_money", 0.0);
        QVERIFY(open > 0);

        // The save result's "查看": the posted sale, its head read-only with the trade line.
        QWidget *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = roads::findByText(QStringLiteral("查看"), made)) && view->isVisible(), 15000);
        roads::click(view);
        QTRY_VERIFY_WITH_TIMEOUT(made->controller()->bm->id == saleId && made->controller()->bm->status == 1, 15000);
        QVERIFY(roads::settle(m_app->server()));
        auto *head = qobject_cast<BillHeadCustomer *>(roads::waitForName(QStringLiteral("BillHeadCustomer"), made));
        QVERIFY(head);
        QWidget *cashButton = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((cashButton = roads::findByText(QStringLiteral("去收款"), head)) && cashButton->isVisible(),
                                  qPrintable(roads::shownTexts(head).join(QLatin1Char('|'))), 15000);
        QVERIFY(!made->controller()->bm->tpExpanded);
        QVERIFY(!head->candidateList());
        QVERIFY(!roads::findByText(QStringLiteral("加载中..."), head));

        // "去收款": a new receipt for the customer on the bill page.
        roads::click(cashButton);
        QPointer<BillInfoPage> receipt;
        QTRY_VERIFY_WITH_TIMEOUT((receipt = qobject_cast<BillInfoPage *>(m_app->screen())) && receipt != made.data(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(receipt->controller()->bm->typeId, BillType::Receipt, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(receipt->controller()->bm->tp.id.value_or(0), sale.value("tp_id", qint64(0)), 15000);
        QVERIFY(roads::settle(m_app->server()));
        QWidget *row = nullptr;
        const auto saleRow = [&] {
            for (QWidget *r : receipt->findChildren<QWidget *>(QStringLiteral("writeOffRow")))
                if (r->isVisible() && roads::shownTexts(r).join(QString()).contains(saleCode))
                    return r;
            return static_cast<QWidget *>(nullptr);
        };
        QTRY_VERIFY2_WITH_TIMEOUT((row = saleRow()), qPrintable(roads::shownTexts(receipt).join(QLatin1Char('|'))), 15000);

        // The cash received, typed into its amount's dialog.
        QWidget *cash = nullptr;
        for (QWidget *line : receipt->findChildren<QWidget *>(QStringLiteral("cashLine")))
            if (line->isVisible() && roads::shownText(line->findChild<QWidget *>(QStringLiteral("cashName"))) == QStringLiteral("现金"))
                cash = line->findChild<QWidget *>(QStringLiteral("cashMoney"));
        QVERIFY2(cash, qPrintable(roads::shownTexts(receipt).join(QLatin1Char('|'))));
        QPointer<DialogRoute> none = roads::topDialog();
        roads::click(cash);
        DialogRoute *ask = roads::waitForDialog(10000, none);
        QVERIFY(ask);
        QLineEdit *input = ask->findChild<QLineEdit *>();
        QVERIFY(input);
        if (!QTest::qWaitFor([input] { return input->hasFocus(); }, 2000))
            roads::click(input);
        QTRY_VERIFY(input->hasFocus());
        roads::press(Qt::Key_A, Qt::ControlModifier);
        const QString amount = roundToTotal(open);
        if (burst)
            roads::burst(amount + QLatin1Char('\r'));
        else {
            roads::type(amount);
            roads::press(Qt::Key_Return);
        }
        QTRY_VERIFY(!roads::topDialog() || roads::topDialog() == none.data());
        QTRY_COMPARE(cents(receipt->controller()->bm->cash.sumMoney), cents(open));

        // The sale ticked (the cash may have been allocated to it already).
        QTRY_VERIFY((row = saleRow()));
        const auto written = [&] {
            for (const TpAcntBillData &b : receipt->controller()->bm->writeOffBills)
                if (b.id.value_or(0) == saleId)
                    return b.writeMoney;
            return 0.0;
        };
        if (written() == 0)
            roads::click(row->findChild<QWidget *>(QStringLiteral("writeOffTick")));
        QTRY_COMPARE(cents(written()), cents(open));
        // The cash was offered to the customer's older open bills first: those ticks taken off.
        for (int guard = 0; guard < 10; ++guard) {
            QString other;
            for (const TpAcntBillData &b : receipt->controller()->bm->writeOffBills)
                if (b.id.value_or(0) != saleId && b.writeMoney != 0)
                    other = b.code.value_or(QString());
            if (other.isEmpty())
                break;
            for (QWidget *r : receipt->findChildren<QWidget *>(QStringLiteral("writeOffRow")))
                if (r->isVisible() && roads::shownTexts(r).join(QString()).contains(other)) {
                    roads::click(r->findChild<QWidget *>(QStringLiteral("writeOffTick")));
                    break;
                }
            (void)QTest::qWaitFor([&] {
                for (const TpAcntBillData &b : receipt->controller()->bm->writeOffBills)
                    if (b.code.value_or(QString()) == other)
                        return b.writeMoney == 0;
                return true;
            }, 5000);
        }
        QTRY_COMPARE(cents(written()), cents(open));

        // Posted from the receipt's action bar: the service holds the write-off, the sale settled.
        const qsizetype was = roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("14")).size();
        roads::click(roads::findByName(QStringLiteral("saveFirst"), receipt));
        for (int i = 0; i < 5 && roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("14")).size() == was; ++i)
            if (roads::waitForDialog(3000))
                roads::answerDialog(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(
            roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("14")).size(), was + 1,
            15000);
        const Json stored = roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("14")).last();
        QCOMPARE(stored.value("status", 0), 1);
        QCOMPARE(stored.value("tp_id", qint64(0)), sale.value("tp_id", qint64(0)));
        QMap<qint64, qint64> writes;
        for (const Json &w : stored.value("write_off_list", Json::array()))
            writes[w.value("id", qint64(0))] = cents(w.value("money", 0.0));
        QCOMPARE(writes, (QMap<qint64, qint64>{{saleId, cents(open)}}));
        QVERIFY(roads::settle(m_app->server()));
        QVERIFY(roads::storedWhere(m_app->server(), QStringLiteral("tp_acnt_bill"), QStringLiteral("id"), QString::number(saleId)).isEmpty());
        const QList<Json> line =
            roads::storedWhere(m_app->server(), QStringLiteral("statement_bills"), QStringLiteral("code"), saleCode);
        QCOMPARE(line.size(), qsizetype(1));
        QCOMPARE(cents(line.first().value("debt_money", 1.0)), qint64(0));

        // Back on the posted sale by the receipt's back arrow: its head's trade line opens the
        // customer's statement.
        QWidget *back = nullptr;
        for (QWidget *b : receipt->findChildren<QWidget *>(QStringLiteral("backButton")))
            if (b->isVisible())
                back = b;
        if (back)
            roads::click(back);
        else
            Routes::inst().back();
        for (int i = 0; i < 3 && m_app->screen() != made.data(); ++i)
            if (roads::waitForDialog(2000))
                roads::answerDialog(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_app->screen() == made.data(), 10000);
        QVERIFY(roads::settle(m_app->server()));
        QWidget *history = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((history = roads::findByName(QStringLiteral("history"), made)) && history->isVisible(), 15000);
        roads::click(history);
        QPointer<QWidget> statement;
        QTRY_VERIFY_WITH_TIMEOUT((statement = m_app->screen()) && statement->objectName() == QLatin1String("StatementDetailPage"),
                                 15000);
        QVERIFY(roads::settle(m_app->server()));
        QWidget *card = nullptr;
        const auto saleCard = [&] {
            for (QWidget *c : statement->findChildren<QWidget *>())
                if (c->objectName().startsWith(QStringLiteral("statementBill")) && c->isVisible() &&
                    roads::shownTexts(c).join(QLatin1Char('|')).contains(saleCode))
                    return c;
            return static_cast<QWidget *>(nullptr);
        };
        QTRY_VERIFY2_WITH_TIMEOUT((card = saleCard()), qPrintable(roads::shownTexts(statement).join(QLatin1Char('|'))), 15000);
        QVERIFY2(roads::shownTexts(card).join(QLatin1Char('|')).contains(QStringLiteral("已结清")),
                 qPrintable(roads::shownTexts(card).join(QLatin1Char('|'))));
    }

    // The program the lost-bill road kills: signed in on the compact sign-in page, a sale typed
    // on the bill page and written by its timer; it says so and waits to be killed.
    void killedCompactProgram() {
        const QString home = qEnvironmentVariable(kChildHome);
        if (home.isEmpty())
            QSKIP("the program that lostBillComesBackOnce starts and kills");
        BillPageController::lostCacheIntervalMs = kShortTick;
        roads::startCompact(m_app, true, home);
        QVERIFY(!QTest::currentTestFailed());
        QPointer<BillInfoPage> made;
        typeSale(qEnvironmentVariable(kChildTyping) == QLatin1String("burst"), &made);
        QVERIFY(!QTest::currentTestFailed() && made);
        QTRY_VERIFY_WITH_TIMEOUT(lostRecord() && (*lostRecord())["goods"].size() == 1, 10000);
        QTest::qWait(3 * kShortTick); // the write to the disk follows the tick
        std::printf("typed %d\n", int(made->controller()->bm->cartGoodsList.size()));
        std::fflush(stdout);
        QTest::qWait(120000); // the parent kills it long before
        QFAIL("not killed");
    }

    // A sale typed on the compact bill page and the program killed: started again on the same
    // preferences, the next new sale offers the lost bill once; taken up it holds the line
    // typed, and saved the service holds one bill of it. The sale after that offers nothing.
    void lostBillComesBackOnce_data() { roads::typingWays(); }
    void lostBillComesBackOnce() {
        QFETCH(bool, burst);
        if (!qEnvironmentVariable(kChildHome).isEmpty())
            QSKIP("the child runs its killed program only");
        QTemporaryDir homeDir;
        QVERIFY(homeDir.isValid());
        const QString tmp = homeDir.filePath(QStringLiteral("tmp"));
        QDir().mkpath(tmp);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildHome), homeDir.path());
        env.insert(QStringLiteral("TMPDIR"), tmp);
        env.insert(QString::fromLatin1(kChildTyping), burst ? QStringLiteral("burst") : QStringLiteral("paced"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("tst_road_compact"), QStringLiteral("killedCompactProgram")});
        QVERIFY(child.waitForStarted(10000));
        const auto killChild = qScopeGuard([&child] {
            if (child.state() != QProcess::NotRunning) {
                ::kill(pid_t(child.processId()), SIGKILL);
                child.waitForFinished(10000);
            }
        });
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("typed 1\n") || child.state() != QProcess::Running,
                                 240000);
        QVERIFY2(out.contains("typed 1\n"), out.constData());
        ::kill(pid_t(child.processId()), SIGKILL);
        {
            const roads::NotTheProgram waiting;
            QVERIFY(child.waitForFinished(30000));
        }
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The program again on the same preferences.
        const int interval = BillPageController::lostCacheIntervalMs;
        BillPageController::lostCacheIntervalMs = kShortTick;
        const auto restore = qScopeGuard([interval] { BillPageController::lostCacheIntervalMs = interval; });
        roads::startCompact(m_app, false, homeDir.path());
        // A start that remembers the sign-in goes home by itself; else the sign-in page asks.
        if (!QTest::qWaitFor([&] { return home() != nullptr; }, 5000))
            m_app->compactSignIn(roads::kDemoAccount, roads::kDemoPassword);
        QTRY_VERIFY_WITH_TIMEOUT(home(), 20000);
        QVERIFY(lostRecord() && (*lostRecord())["goods"].size() == 1);
        const auto newSale = [&]() -> BillInfoPage * {
            QPointer<HomeNavigator> nav = home();
            if (!nav)
                return nullptr;
            roads::click(nav->tabButtons()[1]);
            QWidget *list = nav->page(1);
            if (!QTest::qWaitFor([&] { return list->isVisible(); }, 10000))
                return nullptr;
            roads::settle(m_app->server());
            QPointer<DialogRoute> before = roads::topDialog();
            roads::click(roads::findByName(QStringLiteral("billNew"), list));
            BillInfoPage *made = nullptr;
            (void)QTest::qWaitFor([&] {
                if (DialogRoute *types = roads::topDialog(); types && types != before)
                    roads::clickText(QStringLiteral("销售单"), types);
                return (made = qobject_cast<BillInfoPage *>(m_app->screen())) && made->controller()->loaded();
            }, 15000);
            return made;
        };
        QPointer<BillInfoPage> next = newSale();
        QVERIFY(next);
        QVERIFY(roads::settle(m_app->server()));
        QTRY_VERIFY_WITH_TIMEOUT(next->lostButton()->isVisible(), 10000);
        QPointer<DialogRoute> none = roads::topDialog();
        roads::click(next->lostButton());
        DialogRoute *ask = roads::waitForDialog(10000, none);
        QVERIFY(ask);
        QVERIFY(roads::shownTexts(ask).join(QString()).contains(QStringLiteral("加载此前未保存单据数据")));
        roads::clickText(QStringLiteral("加载"), ask);
        QTRY_COMPARE_WITH_TIMEOUT(next->controller()->bm->cartGoodsList.size(), qsizetype(1), 10000);
        QVERIFY(roads::settle(m_app->server()));
        QCOMPARE(next->controller()->bm->tp.name.value_or(QString()), kCustomer);
        QTRY_VERIFY(!next->lostButton()->isVisible());
        const qsizetype count = roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).size();
        const Json saved = saveSale(next);
        QVERIFY(!QTest::currentTestFailed());
        QTest::qWait(3 * kShortTick); // the cache's ticks: a second bill or a record that must not come
        QCOMPARE(roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).size(), count + 1);
        const Json rows = saved.value("rows", Json::array());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].value("goods_id", qint64(0)), kGoodsId);
        QCOMPARE(rows[0].value("qty", 0.0), 3.0);
        QCOMPARE(lostRecord().value_or(Json::object()), Json::object());

        // Offered once: the next new sale has nothing to take up.
        m_app->closeScreens();
        QPointer<BillInfoPage> third = newSale();
        QVERIFY(third);
        QTest::qWait(3 * kShortTick); // the cache's ticks: an offer that must not come
        QVERIFY(!third->lostButton()->isVisible());
        m_app->closeScreens();
        m_app.reset();
    }

    // An account without a password signs in by the code sent to it: the code page, then the
    // password it sets, then the home navigator. A fresh stand-in each time: afterwards the
    // account has a password.
    void signInByCode_data() { roads::typingWays(); }
    void signInByCode() {
        QFETCH(bool, burst);
        startFresh();
        QPointer<LoginPage> page = m_app->compactLoginPage();
        QVERIFY(page);
        roads::click(page->accountField());
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(page->accountField()));
        roads::press(Qt::Key_A, Qt::ControlModifier);
        if (burst)
            roads::burst(kCodeAccount);
        else
            roads::type(kCodeAccount);
        QTRY_COMPARE_WITH_TIMEOUT(page->mainButtonText(), QStringLiteral("获取验证码登录"), 10000);
        QVERIFY(!page->passwordRow()->isVisible());
        roads::click(page->mainButton());
        SmsCodePage *sms = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sms = qobject_cast<SmsCodePage *>(m_app->screen())), 10000);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(sms->boxes().first()));
        if (burst)
            roads::burst(kCode);
        else
            roads::type(kCode);
        InputPasswordPage *pwd = nullptr;
        const auto boxTexts = [&] {
            QStringList texts;
            if (auto *p = qobject_cast<SmsCodePage *>(m_app->screen()))
                for (QLineEdit *b : p->boxes())
                    texts << b->text();
            return m_app->screen()->objectName() + QLatin1Char(' ') + texts.join(QLatin1Char(',')) + QLatin1Char(' ') +
                   roads::shownToast();
        };
        QTRY_VERIFY2_WITH_TIMEOUT((pwd = qobject_cast<InputPasswordPage *>(m_app->screen())), qPrintable(boxTexts()), 10000);
        roads::click(pwd->passwordField());
        typeField(QStringLiteral("abc123"), burst);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(pwd->repeatField()));
        typeField(QStringLiteral("abc123"), burst);
        QTRY_VERIFY_WITH_TIMEOUT(home() && home()->isVisible(), 20000);
        roads::settle(m_app->server());
        // The password was set on the service and the code sign-in went through with it.
        QVERIFY(!roads::sentBodies(m_app->server(), QStringLiteral("sys/login/reset_password")).isEmpty());
        // The sign-in record still says there is no password (the stand-in's record carries
        // no "set_password"): its question declined.
        if (Firm::data.setPassword != true) {
            DialogRoute *asked = roads::waitForDialog();
            QVERIFY(asked);
            roads::clickText(QStringLiteral("放弃"), asked);
            QTRY_VERIFY(!roads::topDialog());
        }
        checkHomeTabs();
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadCompact)

#include "tst_road_compact.moc"

} // namespace tst_road_compact
