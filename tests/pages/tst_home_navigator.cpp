// labels: gui integration
// The compact home navigator and home page on screen, against the stand-in: the start-up
// after a sign-in (password question, push alias), the drawer by agent, switching account,
// the back presses, the block choice sheet and the tab strip's highlight.
#include "widget_test_main.h"
#include "ui/util/toast_widget.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/home/main_form.h"
#include "model/config/firm.h"
#include "model/home/home_block_sheet.h"
#include "model/login/login_model.h"
#include "network/dio_utils.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_page.h"
#include "pages/home/home_search_page.h"
#include "standin_block_routes.h"
#include "standin_fixture.h"
#include "util/env.h"
#include "util/jpush_utils.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "util/state_notify.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>
#include <algorithm>

namespace tst_home_navigator {

using Json = nlohmann::ordered_json;

namespace {
const QString kCode = QStringLiteral("13800000001");

void closeDialogs() {
    QList<QPointer<DialogRoute>> closing;
    for (DialogRoute *r : DialogRoute::stack()) {
        closing.append(r);
        r->pop();
    }
    if (!QTest::qWaitFor([&] { return std::all_of(closing.cbegin(), closing.cend(), [](const auto &r) { return !r; }); },
                    10000))
        qWarning("a dialog stayed open");
}
template <class T> T *dialogContent() {
    DialogRoute *top = DialogRoute::top();
    return top && !top->isClosed() ? top->findChild<T *>() : nullptr;
}
QString toastText() { return ToastWidget::current() ? ToastWidget::current()->text() : QString(); }
BlockData block(qint64 id, std::optional<qint64> sortId, qint64 index) {
    BlockData b;
    b.id = id;
    b.sortId = sortId;
    b.index = index;
    b.title = QStringLiteral("块%1").arg(id);
    return b;
}
// The built blocks; an empty element (a block this layout does not show) has no key.
int liveBlocks(HomePage *home) {
    int n = 0;
    for (const BlockItem &i : home->blockItems())
        n += i.blockKey ? 1 : 0;
    return n;
}
} // namespace

class TstHomeNavigator : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QList<int> m_quits;
    QStringList m_push;
    QList<std::pair<qint64, std::function<void()>>> m_timers;
    QList<BlockData> m_blocks;
    int m_posts = 0;

    standin::Server &server() { return m_standin->server(); }
    QString current() const {
        QWidget *w = Routes::navigator()->currentWidget();
        return w ? w->objectName() : QString();
    }
    QString currentClass() const {
        QWidget *w = Routes::navigator()->currentWidget();
        return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
    }
    void signIn(const Json &firmExtra = Json::object()) {
        for (auto &a : server().accounts())
            if (a.code == kCode)
                for (auto it = firmExtra.begin(); it != firmExtra.end(); ++it)
                    a.firm[it.key()] = it.value();
        testenv::wait(LoginModel::setAvailableZone(kCode));
        QVERIFY(testenv::wait(LoginModel::LoginProcess(testenv::wait(LoginModel::loginApp(kCode, QStringLiteral("test123"))))));
        // The firm information loaded after the sign-in replaces the record: the flags again.
        const FirmData read = FirmDataFromJson(firmExtra).value_or(FirmData{});
        Firm::data.setPassword = firmExtra.contains("set_password") ? read.setPassword : std::nullopt;
        Firm::data.pushMsg = read.pushMsg;
        Firm::data.agentId = read.agentId;
        if (read.userId)
            Firm::data.userId = read.userId;
    }
    HomeNavigator *openNavigator() {
        auto *nav = new HomeNavigator;
        Routes::inst().removeUntil(nav);
        // Shown, and its start-up has run: the push service is registered first.
        if (!QTest::qWaitFor([this, nav] { return Routes::navigator()->currentWidget() == nav && !m_push.isEmpty(); },
                             10000))
            qWarning("the navigator did not start");
        return nav;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(420, 800));
        ToastWidget::setHost(m_frame->app.get());
        ENV::isDesktop = false;
        Routes::routesList = FormRouteList::pageRoutes(); // the drawer opens named routes
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/firm_session.json")));
        standin::installBlockRoutes(server()); // the head's sales figures
        server().addHandler(QStringLiteral("POST"), QStringLiteral("home/block/list"),
                            [this](const standin::Request &, standin::Server &) {
                                ++m_posts;
                                return standin::Reply::envelope(0, QStringLiteral("ok"));
                            });
        MainForm::quit = [this](int code) { m_quits << code; };
        JPushUtils::client = PushClient{[this] { m_push << "register"; }, [this] { m_push << "listen"; },
                                        [this](const QString &a) { m_push << "alias:" + a; }, [this] { m_push << "stop"; }};
        HomeNavigator::later = [this](std::chrono::milliseconds d, std::function<void()> f) { m_timers.append({d.count(), f}); };
        HomeBlockSheet::loadBlockList = [this]() -> QCoro::Task<QList<BlockData>> {
            QList<BlockData> answer = m_blocks; // a returned lvalue is moved from
            co_return answer;
        };
    }
    void init() {
        SpUtil::putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
        ServerArea::init();
        DioUtils::reset();
        Firm::reset();
        m_quits.clear();
        m_push.clear();
        m_timers.clear();
        m_posts = 0;
        m_blocks = {block(101, 0, 0), block(102, 1, 1), block(104, 2, 2), block(103, std::nullopt, 3)};
        server().clearRequests();
    }
    void cleanup() {
        closeDialogs();
        QPointer<QWidget> blank = new QWidget;
        Routes::inst().removeUntil(blank);
        QTRY_VERIFY(blank && Routes::navigator()->currentWidget() == blank);
    }
    void cleanupTestCase() {
        JPushUtils::client.reset();
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }

    void startUpAsksForAPasswordAndSetsTheAlias() {
        signIn(Json{{"set_password", false}, {"push_msg", true}, {"user_id", 2001}});
        HomeNavigator *nav = openNavigator();
        QTRY_VERIFY(dialogContent<ConfirmDialog>());
        QCOMPARE(m_push, (QStringList{"register", "listen"}));
        QCOMPARE(m_timers.size(), 1);
        QCOMPARE(m_timers.first().first, 3000);
        m_timers.first().second();
        QCOMPARE(m_push.last(), QStringLiteral("alias:firm1001user2001"));
        QTest::mouseClick(dialogContent<ConfirmDialog>()->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(current(), QStringLiteral("ResetPasswordPage"));
        QCOMPARE(DialogRoute::stack().size(), 0); // asked once
        Q_UNUSED(nav);
    }

    void withPasswordAndNoPushNothingIsAsked() {
        signIn(Json{{"set_password", true}, {"push_msg", false}});
        Toast::show(QStringLiteral("正在进入系统...")); // the sign-in's toast goes with the start-up
        openNavigator();
        QTRY_VERIFY(toastText() != QStringLiteral("正在进入系统..."));
        QTRY_COMPARE(m_push, (QStringList{"register", "stop"}));
        QVERIFY(!dialogContent<ConfirmDialog>());
        QVERIFY(m_timers.isEmpty());
    }

    void drawerFollowsTheAgentAndSwitchesAccount() {
        signIn(Json{{"set_password", true}, {"agent_id", 9}});
        HomeNavigator *nav = openNavigator();
        QVERIFY(!nav->drawer()->entryKeys().contains(QStringLiteral("wechatService")));
        QVERIFY(!nav->drawer()->entryKeys().contains(QStringLiteral("whatsApp")));
        Firm::data.agentId = 0;
        StateNotify::inst().publish(QStringLiteral("refreshHomeDrawer"));
        QVERIFY(nav->drawer()->entryKeys().contains(QStringLiteral("whatsApp")));
        // The drawer button opens the drawer.
        QTest::mouseClick(nav->homePage()->findChild<ExIconButton *>(QStringLiteral("drawerButton")), Qt::LeftButton);
        QVERIFY(nav->drawerOpen());
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        LoginModel::setRememberedPassword(kCode, QStringLiteral("test123"));
        QTest::mouseClick(nav->drawer()->switchButton(), Qt::LeftButton);
        QTRY_COMPARE(current(), QStringLiteral("LoginPage"));
        QVERIFY(!SpUtil::getBool(QStringLiteral("rememberState"), true));
        QCOMPARE(LoginModel::rememberedPassword(kCode), std::optional<QString>(QStringLiteral("test123")));
        QVERIFY(!SpUtil::getString(QStringLiteral("accessToken")));
        // The next request carries no token of the old account.
        server().clearRequests();
        testenv::wait(LoginModel::searchCode(kCode));
        QVERIFY(!server().requests().isEmpty());
        QVERIFY(server().requests().last().header("Authorization").isEmpty());
    }

    void backPressSequence() {
        signIn(Json{{"set_password", true}});
        HomeNavigator *nav = openNavigator();
        qint64 now = 10000;
        nav->backPress().clock = [&now] { return now; };
        nav->jumpToPage(3);
        nav->tabController()->animateTo(2, 0);
        QCOMPARE(nav->currentPage()->index(), 3);
        nav->onBackPressed();
        QCOMPARE(nav->currentPage()->index(), 0);
        QCOMPARE(nav->page(0)->isVisible(), true);
        nav->onBackPressed();
        QTRY_COMPARE(nav->tabController()->index(), 0);
        nav->onBackPressed();
        QCOMPARE(toastText(), QStringLiteral("再次点击返回退出APP"));
        now += 2500;
        nav->onBackPressed(); // too late: the toast again
        QVERIFY(m_quits.isEmpty());
        now += 1000;
        QTest::keyClick(nav, Qt::Key_Escape);
        QCOMPARE(m_quits, QList<int>{0});
    }

    void blockSheet() {
        signIn(Json{{"set_password", true}});
        HomeNavigator *nav = openNavigator();
        HomePage *home = nav->homePage();
        QTRY_COMPARE(liveBlocks(home), 2); // 101 is an empty element here
        QCOMPARE(Firm::blockList.size(), 4);

        // Switch and move, then close without the check: nothing changes, also on reopening.
        auto rowsTitles = [] {
            QStringList out;
            if (DialogRoute *top = DialogRoute::top())
                for (int i = 0; i < 10; ++i)
                    if (auto *row = top->findChild<QWidget *>(QStringLiteral("item%1").arg(i)))
                        if (auto *t = row->findChild<QLabel *>(QStringLiteral("blockTitle")))
                            out << t->text();
            return out;
        };
        auto open = [home] { home->adjustBlocks(); };
        open();
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("item0")));
        QCOMPARE(rowsTitles(), (QStringList{"块101", "块102", "块104", "块103"}));
        QTest::mouseClick(DialogRoute::top()->findChild<QWidget *>(QStringLiteral("item0")), Qt::LeftButton);
        QTRY_COMPARE(toastText(), QStringLiteral("此组件不能取消"));
        QTest::mouseClick(DialogRoute::top()->findChild<QWidget *>(QStringLiteral("item3")), Qt::LeftButton);
        QTest::qWait(20); // a tap, not a double tap
        // The working copy has 103 on before the sheet is closed without the check.
        QTRY_VERIFY([] {
            auto *r = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("item3"));
            return r && r->isVisible() && r->findChild<ExIcon *>() && r->findChild<ExIcon *>()->icon() == 0xE61A;
        }());
        closeDialogs();
        QCOMPARE(m_posts, 0);
        open();
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("item3")));
        auto *row3 = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("item3"));
        QVERIFY(!row3->findChild<ExIcon *>() || row3->findChild<ExIcon *>()->icon() != 0xE61A);
        // Switch 103 on and confirm: saved, reloaded from the service's answer.
        QTest::mouseClick(row3, Qt::LeftButton);
        QTest::qWait(20); // a tap, not a double tap
        m_blocks[3].sortId = 3;
        QTest::mouseClick(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("blockSheetConfirm")), Qt::LeftButton);
        QTRY_COMPARE(m_posts, 1);
        const Json body = server().requestsTo(QStringLiteral("home/block/list")).last().json();
        QCOMPARE(body["id_list"].dump(), std::string("[101,102,104,103]"));
        QTRY_COMPARE(liveBlocks(home), 3);

        // Eleven chosen: the toast, nothing sent.
        m_blocks.clear();
        for (int i = 0; i < 11; ++i)
            m_blocks << block(200 + i, i, i);
        testenv::wait(home->_loadHomeBlock());
        open();
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("blockSheetConfirm")));
        QTest::mouseClick(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("blockSheetConfirm")), Qt::LeftButton);
        QTRY_COMPARE(toastText(), QStringLiteral("首页最多设置10个栏目"));
        QTest::qWait(50); // a save that must not be sent: a fixed wait is the check
        QCOMPARE(m_posts, 1);
    }

    void dragByTheHandleMovesARow() {
        signIn(Json{{"set_password", true}});
        HomeNavigator *nav = openNavigator();
        HomePage *home = nav->homePage();
        QTRY_COMPARE(liveBlocks(home), 2);
        home->adjustBlocks();
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("item3")));
        auto row = [](int i) { return DialogRoute::top()->findChild<QWidget *>(QStringLiteral("item%1").arg(i)); };
        auto titles = [&row] {
            QStringList out;
            for (int i = 0; i < 4; ++i)
                out << row(i)->findChild<QLabel *>(QStringLiteral("blockTitle"))->text();
            return out;
        };
        QCOMPARE(titles(), (QStringList{"块101", "块102", "块104", "块103"}));
        // Pressed beside the handle and let go a row lower: neither a drag nor a tap.
        QWidget *moved = row(2);
        const int h = moved->height();
        QTest::mousePress(moved, Qt::LeftButton, {}, QPoint(30, h / 2));
        QTest::mouseRelease(moved, Qt::LeftButton, {}, QPoint(30, h + h / 2));
        QTest::qWait(20); // an order that must not change: a fixed wait is the check
        QCOMPARE(titles(), (QStringList{"块101", "块102", "块104", "块103"}));
        // 104 by its handle one row down: the list reports 4, the row lands on 3.
        moved = row(2);
        const QPoint grip = moved->findChild<QWidget *>(QStringLiteral("dragHandle"))->geometry().center();
        QTest::mousePress(moved, Qt::LeftButton, {}, grip);
        QTest::mouseRelease(moved, Qt::LeftButton, {}, QPoint(grip.x(), h + h / 2));
        QTRY_COMPARE(titles(), (QStringList{"块101", "块102", "块103", "块104"}));
        // 103 switched on and confirmed: saved in the new order.
        QTRY_VERIFY(row(2)->isVisible()); // the rebuilt rows show on the next round of events
        QTest::mouseClick(row(2), Qt::LeftButton);
        QTest::qWait(20); // a tap, not a double tap

        QTest::mouseClick(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("blockSheetConfirm")), Qt::LeftButton);
        QTRY_COMPARE(m_posts, 1);
        const Json body = server().requestsTo(QStringLiteral("home/block/list")).last().json();
        QCOMPARE(QString::fromStdString(body["id_list"].dump()), QStringLiteral("[101,102,103,104]"));
    }

    void noBlockShowsTheLoadingDots() {
        m_blocks = {block(103, std::nullopt, 0)};
        signIn(Json{{"set_password", true}});
        HomeNavigator *nav = openNavigator();
        QTRY_VERIFY(nav->homePage()->loadingDots());
        QVERIFY(nav->homePage()->blockItems().isEmpty());
        QVERIFY(nav->homePage()->adjustBox());
    }

    void tabHighlightPassesHalfWay() {
        signIn(Json{{"set_password", true}});
        HomeNavigator *nav = openNavigator();
        HomePage *home = nav->homePage();
        nav->tabController()->setValue(0.49);
        QCOMPARE(home->tabIndex(), 0);
        QCOMPARE(home->tabButtons()[0]->property("current").toBool(), true);
        nav->tabController()->setValue(0.51);
        QCOMPARE(home->tabIndex(), 1);
        QCOMPARE(home->tabButtons()[1]->property("current").toBool(), true);
        QCOMPARE(home->tabButtons()[0]->property("current").toBool(), false);
        // A tap on a strip button switches the inner page.
        QTest::mouseClick(home->tabButtons()[4], Qt::LeftButton);
        QCOMPARE(home->innerPages()->currentIndex(), 4);
        QTRY_COMPARE(home->tabIndex(), 4);
    }

    void backdropFoldsAbove95() {
        signIn(Json{{"set_password", true}});
        HomeNavigator *nav = openNavigator();
        AnimateCardBackColor *band = nav->homePage()->backdrop();
        band->onScrolled(96);
        QVERIFY(!band->bandVisible());
        QTRY_COMPARE_WITH_TIMEOUT(band->height(), 0, 2000);
        band->onScrolled(95);
        QVERIFY(band->bandVisible());
        QCOMPARE(band->height(), AnimateCardBackColor::bandHeight); // back at once
    }

    void drawerEntriesOpenTheirPages_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("settings") << "SysConfigPage";
        QTest::newRow("staff") << "OwnerListPage";
        QTest::newRow("help") << "HelpCenterPage";
        QTest::newRow("feedback") << "FeedBackPage";
        QTest::newRow("about") << "AboutPage";
    }
    void drawerEntriesOpenTheirPages() {
        QFETCH(QString, key);
        signIn(Json{{"set_password", true}});
        HomeNavigator *nav = openNavigator();
        ExIconButton *entry = nav->drawer()->entry(key);
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        QTRY_COMPARE(currentClass(), key);
        Routes::inst().back();
        QTRY_COMPARE(current(), QStringLiteral("HomeNavigator"));

        // A module the user may not enter stays closed, with the refusal.
        ModuleData refused;
        refused.id = 990;
        refused.pageNames = key;
        refused.power = false;
        Firm::moduleList.insert(990, refused);
        QTest::mouseClick(entry, Qt::LeftButton);
        QTRY_COMPARE(toastText(), QStringLiteral("你没有权限进入此模块！"));
        QCOMPARE(current(), QStringLiteral("HomeNavigator"));
    }

    void scanWithoutCameraOpensAnEmptySearch() {
        signIn(Json{{"set_password", true}});
        HomeNavigator *nav = openNavigator();
        QTest::mouseClick(nav->homePage()->findChild<ExIconButton *>(QStringLiteral("scanButton")), Qt::LeftButton);
        QTRY_COMPARE(currentClass(), QStringLiteral("HomeSearchPage"));
        auto *search = qobject_cast<HomeSearchPage *>(Routes::navigator()->currentWidget());
        QVERIFY(search->searchField()->text().isEmpty());
    }
};

ERP_WIDGET_TEST_MAIN(TstHomeNavigator)

#include "tst_home_navigator.moc"

} // namespace tst_home_navigator
