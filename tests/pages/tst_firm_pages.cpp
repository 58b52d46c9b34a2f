// labels: gui integration
// The company page and the pages of the dangerous operations against the stand-in, driven
// through their own buttons: what each shows, what it sends, and that a page closed while its
// operation waits still has the session reloaded.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "network/session_hooks.h"
#include "pages/config/dangerous_pages.h"
#include "pages/config/firm_info_page.h"
#include "scripted_dialogs.h"
#include "standin_config_routes.h"
#include "standin_firm_data_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/sp_util.h"
#include "util/state_notify.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/editor/text_editor.h"
#include "util/dialog_hooks.h"
#include "widgets/list/list_sheet.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_fixture.h"
#include "widgets/widget_theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_firm_pages {

using Json = nlohmann::ordered_json;
using standin::Fault;
using S = AccountInitState;

namespace {
const QString kMain = QStringLiteral("13800000001");
const QString kMailMain = QStringLiteral("boss@example.com");

template <class Page> Page *openedPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    return nullptr;
}

void closeWindows() {
    for (int i = 0; i < 5 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

QRgb pixelAt(QWidget *w, int x, int y) { return w->grab().toImage().pixel(x, y); }
} // namespace

class TstFirmPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::function<void()> m_savedBackToLogin;
    decltype(ModuleServices::helpTopic) m_savedHelpTopic;
    decltype(DioUtils::outcomeHook) m_savedOutcomeHook;
    int m_backToLogin = 0;

    standin::Server &server() { return m_standin->server(); }
    testenv::ScriptedDialogs &dialogs() { return *m_dialogs; }
    Json sentBody(const QString &path) {
        const auto list = server().requestsTo(path);
        return list.isEmpty() ? Json() : list.last().json();
    }


    // The account prompts go through the real input dialog (the others stay scripted): the
    // text typed or pasted into its field is what is compared.
    void useRealInputDialog() {
        m_dialogs.reset();
        installDialogHooks();
        const auto real = DialogHooks::showInput;
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DialogHooks::showInput = real;
    }
    // Types (or pastes) the account into the prompt and presses Enter; the field's text.
    QString answerAccount(const QString &account, bool paste) {
        TextEditor *editor = nullptr;
        if (!QTest::qWaitFor([&] { // the prompt comes after a request
            editor = DialogRoute::top() ? DialogRoute::top()->findChild<TextEditor *>() : nullptr;
            return editor != nullptr;
        }, 10000))
            qWarning("the prompt did not open");
        if (!editor)
            return QStringLiteral("<no prompt>");
        QLineEdit *line = editor->lineEdit();
        line->setFocus();
        if (paste) {
            QGuiApplication::clipboard()->setText(account);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(line, account);
        }
        const QString shown = line->text();
        QTest::keyClick(line, Qt::Key_Return);
        return shown;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1200, 900));
        standin::Config config;
        config.demo = true;
        m_standin = std::make_unique<testenv::StandinFixture>(config);
        standin::installFirmDataRoutes(server());
        standin::installConfigRoutes(server());
        const auto empty = [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        };
        for (const char *p : {"sys/module/list", "other/help/list", "base/price/level", "base/attr/type"})
            server().addHandler(QStringLiteral("GET"), QString::fromLatin1(p), empty);
        standin::Account mail;
        mail.code = kMailMain;
        mail.firm = Json{{"firm_id", 1001}};
        server().accounts().append(mail);
        m_savedBackToLogin = sessionHooks().backToLogin;
        sessionHooks().backToLogin = [this] { ++m_backToLogin; };
        m_savedHelpTopic = ModuleServices::helpTopic;
        m_savedOutcomeHook = DioUtils::outcomeHook;
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        closeWindows();
        ModuleServices::helpTopic = m_savedHelpTopic;
        DioUtils::outcomeHook = m_savedOutcomeHook;
        sessionHooks().backToLogin = m_savedBackToLogin;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        server().clearFaults();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_backToLogin = 0;
        ENV::isDesktop = true;
        widgettest::setDark(false);
        FirmData record;
        record.firmId = 1001;
        record.code = kMain;
        record.firmName = QStringLiteral("老店");
        record.userName = QStringLiteral("老板");
        record.tel = QStringLiteral("021-1234");
        record.tradeId = 1;
        record.tradeName = QStringLiteral("服装鞋帽");
        Firm::signIn(record);
        m_standin->signIn(kMain);
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        server().clearRequests();
    }
    void cleanup() {
        closeWindows();
        m_dialogs.reset();
    }

    // ---- backup and restore (first: the service holds no backup yet) ----

    void backupListedAndRestoredFromItsRow() {
        Routes::inst().to(new SysBackupPage);
        SysBackupPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<SysBackupPage>()));
        QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/firm/get_backup")).size(), 1);
        QCOMPARE(page->heading()->text(), QStringLiteral("已备份账套列表（空）"));
        QVERIFY(page->restoreButtons().isEmpty());
        // "放弃" sends nothing.
        dialogs().confirmAnswers = {false};
        QTest::mouseClick(page->backupButton(), Qt::LeftButton);
        QTRY_COMPARE(dialogs().confirms.size(), 1);
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/backup")).isEmpty());
        // A backup is listed without reopening the page.
        dialogs().confirmAnswers = {true};
        QTest::mouseClick(page->backupButton(), Qt::LeftButton);
        QTRY_COMPARE(page->restoreButtons().size(), 1);
        QCOMPARE(sentBody(QStringLiteral("sys/firm/backup")), Json({{"suffix", "0001"}}));
        QCOMPARE(page->heading()->text(), QStringLiteral("已备份账套列表"));
        const QString name = page->names().value(0);
        QVERIFY(name.endsWith(QStringLiteral("_0001")));

        // While the restore waits, neither button sends anything more.
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = QStringLiteral("sys/firm/restore");
        slow.delayMs = 400;
        server().addFault(slow);
        dialogs().inputAnswers = {kMain, kMain};
        dialogs().confirmAnswers = {true};
        QTest::mouseClick(page->restoreButtons().first(), Qt::LeftButton);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/firm/restore")).size(), 1);
        QTest::mouseClick(page->restoreButtons().first(), Qt::LeftButton);
        QTest::mouseClick(page->backupButton(), Qt::LeftButton);
        // Each refused press is told why nothing happens.
        QTRY_COMPARE(dialogs().toasts.count(QStringLiteral("正在处理，请稍后...")), 2);
        QCOMPARE(dialogs().inputs.size(), 1);
        QCOMPARE(dialogs().confirms.size(), 2);
        QTRY_VERIFY(dialogs().toasts.contains(QStringLiteral("帐套还原成功！")));
        QCOMPARE(server().requestsTo(QStringLiteral("sys/firm/restore")).size(), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("sys/firm/backup")).size(), 1);
        QCOMPARE(sentBody(QStringLiteral("sys/firm/restore")), Json({{"file_name", name.toStdString()}}));
        // The session was reloaded; the user stays signed in on the page.
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("sys/firm/info")).isEmpty());
        QVERIFY(Firm::signedIn());
        QCOMPARE(m_backToLogin, 0);
        QCOMPARE(openedPage<SysBackupPage>(), page);
    }

    // After a restore the session reloads under a modal spinner: a click meanwhile lands on the
    // spinner's barrier, not on the page below, and the spinner goes when the reload ends.
    void sessionReloadTakesEveryClick() {
        m_dialogs.reset();
        installDialogHooks();
        const auto show = DialogHooks::showBlockingProgress;
        const auto hide = DialogHooks::hideBlockingProgress;
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DialogHooks::showBlockingProgress = show;
        DialogHooks::hideBlockingProgress = hide;
        Routes::inst().to(new SysBackupPage);
        SysBackupPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<SysBackupPage>()));
        QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/firm/get_backup")).size(), 1);
        if (page->restoreButtons().isEmpty()) {
            dialogs().confirmAnswers = {true};
            QTest::mouseClick(page->backupButton(), Qt::LeftButton);
            QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/firm/get_backup")).size(), 2);
            QTRY_VERIFY(!page->restoreButtons().isEmpty());
        }
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = QStringLiteral("sys/firm/info");
        slow.delayMs = 1500;
        server().addFault(slow);
        const int confirmsBefore = int(dialogs().confirms.size());
        dialogs().inputAnswers = {kMain, kMain};
        dialogs().confirmAnswers = {true, true};
        QTest::mouseClick(page->restoreButtons().first(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(SimpleProgressDialog::shown(), 15000);
        QWidget *button = page->backupButton();
        QWidget *top = button->window();
        const QPoint at = button->mapTo(top, button->rect().center());
        QWidget *hit = top->childAt(at);
        QVERIFY(hit);
        QVERIFY(hit != button && !button->isAncestorOf(hit));
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, at));
        QTRY_VERIFY_WITH_TIMEOUT(!SimpleProgressDialog::shown(), 15000);
        QVERIFY(!server().requestsTo(QStringLiteral("sys/firm/info")).isEmpty());
        QTest::qWait(50); // what must not come has had its time
        QCOMPARE(int(dialogs().confirms.size()), confirmsBefore); // the backup below never asked
        QVERIFY(dialogs().toasts.contains(QStringLiteral("帐套还原成功！")));
    }

    // A firm whose main account is an e-mail address types it into the reset and restore
    // prompts, and both run; another letter case is refused.
    void emailMainAccount_data() {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("runs");
        QTest::newRow("reset, typed") << false << kMailMain << false << true;
        QTest::newRow("reset, pasted") << false << kMailMain << true << true;
        QTest::newRow("restore, typed") << true << kMailMain << false << true;
        QTest::newRow("reset, another letter case") << false << QStringLiteral("Boss@example.com") << false << false;
    }
    void emailMainAccount() {
        QFETCH(bool, restore);
        QFETCH(QString, typed);
        QFETCH(bool, paste);
        QFETCH(bool, runs);
        Firm::data.code = kMailMain;
        m_standin->signIn(kMailMain);
        useRealInputDialog();
        const QString path = restore ? QStringLiteral("sys/firm/restore") : QStringLiteral("sys/firm/init");
        if (restore) {
            Routes::inst().to(new SysBackupPage);
            SysBackupPage *page = nullptr;
            QTRY_VERIFY((page = openedPage<SysBackupPage>()));
            // A restore pressed while the backup runs is refused: wait until the backup has
            // listed its file.
            if (page->restoreButtons().isEmpty()) {
                const qsizetype lists = server().requestsTo(QStringLiteral("sys/firm/get_backup")).size();
                dialogs().confirmAnswers = {true};
                QTest::mouseClick(page->backupButton(), Qt::LeftButton);
                QTRY_VERIFY(server().requestsTo(QStringLiteral("sys/firm/get_backup")).size() > lists);
            }
            QTRY_VERIFY(!page->restoreButtons().isEmpty());
            QTRY_VERIFY(!FirmDataOps::busy());
            dialogs().confirmAnswers = {true};
            server().clearRequests();
            const QString name = page->names().value(0);
            QTest::mouseClick(page->restoreButtons().first(), Qt::LeftButton);
            QCOMPARE(answerAccount(typed, paste), typed);
            QTRY_COMPARE(server().requestsTo(path).size(), 1);
            QCOMPARE(sentBody(path)["file_name"], Json(name.toStdString()));
            return;
        }
        Routes::inst().to(new AccountInitPage);
        AccountInitPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<AccountInitPage>()));
        QTest::mouseClick(page->initButton(), Qt::LeftButton);
        QCOMPARE(answerAccount(typed, paste), typed);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/login/main_code")).size(), 1);
        if (runs) {
            QTRY_COMPARE(server().requestsTo(path).size(), 1);
            QTRY_COMPARE(m_backToLogin, 1);
        } else {
            QTRY_VERIFY(dialogs().toasts.contains(QStringLiteral("账号输入不正确")));
            QVERIFY(server().requestsTo(path).isEmpty());
        }
    }

    // ---- data reset ----

    void resetSwitchesOnThePage() {
        FirmDataConfig c;
        c.colorTypeName = QStringLiteral("款式");
        c.sizeTypeName = QStringLiteral("规格");
        Firm::config = c;
        ModuleServices::helpTopic = [](qint64 id, std::optional<qint64>) -> std::optional<ModuleHelpTopic> {
            if (id == 606)
                return ModuleHelpTopic{66, QStringLiteral("init.mp4")};
            return std::nullopt;
        };
        Routes::inst().to(new AccountInitPage);
        AccountInitPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<AccountInitPage>()));
        ModuleServices::helpTopic = m_savedHelpTopic;
        QVERIFY(page->videoIcon()->button());
        QCOMPARE(page->labelOf(S::Sku), QStringLiteral("保留 款式规格"));
        // The bills switch cannot be turned off.
        auto *bills = page->findChild<ItemSwitch *>(QStringLiteral("billSwitch"));
        bills->fswitch()->tap();
        QTRY_VERIFY(bills->fswitch()->value());
        // Units on takes goods with them; the labels follow.
        page->switchOf(S::Unit)->fswitch()->tap();
        QTRY_VERIFY(page->switchOf(S::Goods)->fswitch()->value());
        QCOMPARE(page->labelOf(S::Goods), QStringLiteral("删除 货品资料"));
        QCOMPARE(page->labelOf(S::Unit), QStringLiteral("删除 单位规格"));
        page->switchOf(S::Attr)->fswitch()->tap();
        QTRY_VERIFY(page->state().isOn(S::Attr));
        // A wrong account sends nothing and the switches stay.
        dialogs().inputAnswers = {QStringLiteral("13800000002")};
        QTest::mouseClick(page->initButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogs().toasts.contains(QStringLiteral("账号输入不正确")));
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/init")).isEmpty());
        QVERIFY(page->state().isOn(S::Unit));
        QCOMPARE(openedPage<AccountInitPage>(), page);
    }

    // Closed while the stalled reset waits: the session is still reloaded and the sign-in
    // screen shown.
    // Both dangerous pages have a way out besides Escape: their close button.
    void dangerousPagesHaveAClose_data() {
        QTest::addColumn<bool>("reset");
        QTest::newRow("账套初始化") << true;
        QTest::newRow("注销商户") << false;
    }
    void dangerousPagesHaveAClose() {
        QFETCH(bool, reset);
        QWidget *page = nullptr;
        if (reset) {
            Routes::inst().to(new AccountInitPage);
            QTRY_VERIFY((page = openedPage<AccountInitPage>()));
        } else {
            Routes::inst().to(new CancelRegisterPage);
            QTRY_VERIFY((page = openedPage<CancelRegisterPage>()));
        }
        auto *close = page->findChild<ExIconButton *>(QStringLiteral("closeButton"));
        QVERIFY(close);
        QTRY_VERIFY(close->isVisible());
        QCOMPARE(close->toolTip(), QStringLiteral("关闭"));
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!openedPage<AccountInitPage>() && !openedPage<CancelRegisterPage>());
    }

    void resetFromAClosedPage() {
        Routes::inst().to(new AccountInitPage);
        AccountInitPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<AccountInitPage>()));
        page->switchOf(S::Tp)->fswitch()->tap();
        QTRY_VERIFY(page->state().isOn(S::Tp));
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = QStringLiteral("sys/firm/init");
        slow.delayMs = 300;
        server().addFault(slow);
        dialogs().inputAnswers = {kMain};
        QTest::mouseClick(page->initButton(), Qt::LeftButton);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/firm/init")).size(), 1);
        closeWindows();
        QVERIFY(!openedPage<AccountInitPage>());
        QTRY_COMPARE(m_backToLogin, 1);
        const Json body = sentBody(QStringLiteral("sys/firm/init"));
        QCOMPARE(body["del_tp"], Json(true));
        QCOMPARE(body["del_goods"], Json(false));
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/info")).first().receivedMs >=
                server().requestsTo(QStringLiteral("sys/firm/init")).first().receivedMs);
        QVERIFY(dialogs().toasts.contains(QStringLiteral("帐套初始化成功！")));
    }

    // ---- company page ----

    void functionButtonsByAgent_data() {
        QTest::addColumn<qint64>("agent");
        QTest::addColumn<bool>("support");
        QTest::newRow("own firm") << qint64(0) << true;
        QTest::newRow("agent's firm") << qint64(1) << false;
    }
    void functionButtonsByAgent() {
        QFETCH(qint64, agent);
        QFETCH(bool, support);
        Firm::data.agentId = agent;
        FirmInfoPage page;
        QCOMPARE(page.entry(QStringLiteral("wechat")) != nullptr, support);
        QCOMPARE(page.captionOf(QStringLiteral("help")), QStringLiteral("软件使用视频\n帮助中心"));
        QCOMPARE(page.entry(QStringLiteral("help"))->iconWidget()->icon(), 0xE683);
        QCOMPARE(page.captionOf(QStringLiteral("tel")), QStringLiteral("联系方式：021-1234\n对外联系方式，常用于微信小程序商城"));
        QCOMPARE(page.captionOf(QStringLiteral("trade")), QStringLiteral("所属行业：服装鞋帽\n切换属于您的行业和软件特性"));
    }

    // The header and the band under it take the header colour, the gradient ends in the page
    // colour; the theme button switches both.
    void headerColoursFollowTheTheme() {
        FirmInfoPage page;
        page.resize(420, 1100);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.leadingButton()->objectName(), QStringLiteral("closeButton"));
        QCOMPARE(page.leadingButton()->iconWidget()->icon(), 0xE7BA);
        QWidget *body = page.findChild<QWidget *>(QStringLiteral("firmInfoBody"));
        QVERIFY(body->height() > FirmInfoPage::bandHeight + FirmInfoPage::gradientHeight + 20);
        const auto check = [&](QColor header) {
            QCOMPARE(page.header()->palette().color(QPalette::Window), header);
            QCOMPARE(QColor(pixelAt(body, 2, 60)), header);
            QCOMPARE(QColor(pixelAt(body, 2, FirmInfoPage::bandHeight + FirmInfoPage::gradientHeight + 10)),
                     WidgetTheme::scaffold());
        };
        check(QColor(0xFF2979FF));
        int refreshes = 0;
        QObject guard;
        StateNotify::inst().listen(QStringLiteral("refreshHomePage"), &guard, [&refreshes](const QVariant &) { ++refreshes; });
        QTest::mouseClick(page.themeButton(), Qt::LeftButton);
        QTRY_VERIFY(ENV::isDarkMode);
        QTRY_COMPARE(page.header()->palette().color(QPalette::Window), QColor(0xFF272727));
        check(QColor(0xFF272727));
        QTest::mouseClick(page.themeButton(), Qt::LeftButton);
        QTRY_VERIFY(!ENV::isDarkMode);
        check(QColor(0xFF2979FF));
        // Each switch also has every screen rebuilt a moment later; none is left for the next test.
        QTRY_COMPARE(refreshes, 2);
    }

    void compactMenuOpensTheDrawer() {
        ENV::isDesktop = false;
        FirmInfoPage page;
        ENV::isDesktop = true;
        QCOMPARE(page.leadingButton()->objectName(), QStringLiteral("menuButton"));
        QCOMPARE(page.leadingButton()->iconWidget()->icon(), 0xE7A1);
        QStringList events;
        QObject guard;
        for (const QString &e : {QStringLiteral("showHomeDrawer"), QStringLiteral("refreshHomeDrawer")})
            StateNotify::inst().listen(e, &guard, [&events, e](const QVariant &) { events << e; });
        page.leadingButton()->click();
        QCOMPARE(events, (QStringList{QStringLiteral("showHomeDrawer"), QStringLiteral("refreshHomeDrawer")}));
    }

    // Firm name and contact send an empty entry; an empty user name sends nothing.
    void emptyEntries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("sent");
        QTest::newRow("firm name") << "firmNameLine" << "name" << true;
        QTest::newRow("contact") << "tel" << "tel" << true;
        QTest::newRow("user name") << "userName" << "user_name" << false;
    }
    void emptyEntries() {
        QFETCH(QString, entry);
        QFETCH(QString, key);
        QFETCH(bool, sent);
        FirmInfoPage page;
        const int builds = page.builds();
        dialogs().inputAnswers = {QString()};
        page.entry(entry)->click();
        QTRY_COMPARE(dialogs().inputs.size(), 1);
        if (sent) {
            QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/firm/update")).size(), 1);
            QCOMPARE(sentBody(QStringLiteral("sys/firm/update")), Json({{key.toStdString(), ""}}));
            QTRY_VERIFY(page.builds() > builds);
        } else {
            QTest::qWait(50); // what must not come has had its time
            QVERIFY(server().requestsTo(QStringLiteral("sys/firm/update")).isEmpty());
            QCOMPARE(page.builds(), builds);
        }
        if (entry == QLatin1String("firmNameLine"))
            QCOMPARE(Firm::data.firmName, QString());
        if (entry == QLatin1String("tel"))
            QCOMPARE(page.captionOf(QStringLiteral("tel")).section(QLatin1Char('\n'), 0, 0), QStringLiteral("联系方式："));
        if (entry == QLatin1String("userName"))
            QCOMPARE(Firm::data.userName, QStringLiteral("老板"));
    }

    void tradeSwitch_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void tradeSwitch() {
        QFETCH(bool, refused);
        if (refused) {
            Fault f;
            f.kind = Fault::Kind::NegativeCode;
            f.path = QStringLiteral("sys/firm/trade");
            f.message = QStringLiteral("不能修改行业");
            server().addFault(f);
        }
        FirmInfoPage page(m_frame->app.get());
        page.setGeometry(0, 0, 420, 800);
        page.show();
        dialogs().confirmAnswers = {true};
        auto run = page.switchTrade();
        ShowListWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = m_frame->app->findChild<ShowListWidget *>()));
        QTRY_COMPARE(sheet->entries().size(), 3);
        sheet->close(QVariant(1));
        testenv::wait(std::move(run));
        QCOMPARE(dialogs().confirms.value(0),
                 QStringLiteral("修改后会导致各类特性进行改变，确认修改你商户所属行业从【服装鞋帽】为【食品饮料】吗？"));
        QCOMPARE(sentBody(QStringLiteral("sys/firm/trade")), Json({{"trade_id", 2}}));
        QCOMPARE(Firm::data.tradeId, std::optional<qint64>(refused ? 1 : 2));
        QCOMPARE(page.captionOf(QStringLiteral("trade")).section(QLatin1Char('\n'), 0, 0),
                 refused ? QStringLiteral("所属行业：服装鞋帽") : QStringLiteral("所属行业：食品饮料"));
        if (refused)
            QVERIFY(dialogs().toasts.contains(QStringLiteral("不能修改行业")));
    }

    // Reached from the keyboard like every entry.
    void switchAccountForgetsTheSignIn() {
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        FirmInfoPage page;
        page.resize(420, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        ExIconButton *entry = page.entry(QStringLiteral("switchAccount"));
        entry->setFocus();
        QCOMPARE(entry->focusPolicy(), Qt::TabFocus);
        QTest::keyClick(entry, Qt::Key_Return);
        QVERIFY(!SpUtil::getBool(QStringLiteral("rememberState")));
        QCOMPARE(m_backToLogin, 1);
        QVERIFY(server().requests().isEmpty());
    }

    // ---- cancellation (last: an accepted one removes the account) ----

    void cancellationOnThePage() {
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        Routes::inst().to(new CancelRegisterPage);
        CancelRegisterPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<CancelRegisterPage>()));
        int ticks = 0;
        page->state().setTicker({[&ticks] { ++ticks; }, [] {}});
        QTRY_COMPARE(page->accountLine()->text(), QStringLiteral("注册账号：") + kMain);
        QCOMPARE(page->codeButton()->text(), QStringLiteral("获验证码"));
        QVERIFY(!page->codeInput()->isEnabled());
        QVERIFY(!page->cancelButton()->isEnabled());
        QTest::mouseClick(page->codeButton(), Qt::LeftButton);
        QTRY_VERIFY(page->codeInput()->isEnabled());
        QCOMPARE(ticks, 1);
        page->state().tick();
        QCOMPARE(page->codeButton()->text(), QStringLiteral("等待59秒"));
        // Verified at the fourth character.
        QTest::keyClicks(page->codeInput(), QStringLiteral("123"));
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(!page->cancelButton()->isEnabled());
        QTest::keyClicks(page->codeInput(), QStringLiteral("4"));
        QTRY_VERIFY(page->cancelButton()->isEnabled());
        page->reasonInput()->setPlainText(QStringLiteral("不再经营"));
        // A failed request keeps the page, the session and the remembered sign-in.
        Fault f;
        f.kind = Fault::Kind::BadGateway;
        f.path = QStringLiteral("sys/register/cancel_register");
        server().addFault(f);
        dialogs().confirmAnswers = {true, true};
        QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/register/cancel_register")).size(), 1);
        QTest::qWait(50); // a close that must not come has had its time
        QCOMPARE(openedPage<CancelRegisterPage>(), page);
        QVERIFY(Firm::signedIn());
        QVERIFY(SpUtil::getBool(QStringLiteral("rememberState")));
        QCOMPARE(m_backToLogin, 0);
        // Accepted: signed out to the sign-in screen.
        QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(m_backToLogin, 1);
        QCOMPARE(sentBody(QStringLiteral("sys/register/cancel_register")), Json({{"reason", 0}, {"reason_tips", "不再经营"}}));
        QVERIFY(!SpUtil::getBool(QStringLiteral("rememberState")));
        QVERIFY(!Firm::signedIn());
    }
};

ERP_WIDGET_TEST_MAIN(TstFirmPages)

#include "tst_firm_pages.moc"

} // namespace tst_firm_pages
