// labels: integration
// The data reset, backup and restore against the stand-in: the reset switches, the typed
// main account (exact match, nothing sent otherwise), what each request carries, the session
// reloaded only after the service accepted, and failures that leave the session and the
// service's store as they were.
#include "model/common_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "model/login/cancel_register_state.h"
#include "model/config/firm_data_ops.h"
#include "util/sp_util.h"
#include "network/dio_utils.h"
#include "network/http_transport.h"
#include "network/session_hooks.h"
#include "scripted_dialogs.h"
#include "standin_firm_data_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/toast.h"

#include <QTcpSocket>
#include <QtTest>

namespace tst_firm_data_ops {

using Json = nlohmann::ordered_json;
using standin::Fault;
using Outcome = FirmDataOps::Outcome;
using S = AccountInitState;

namespace {
const QString kMain = QStringLiteral("13800000001");

QStringList whseNames() {
    QStringList out;
    for (const WhseData &w : Firm::warehouseList)
        out << w.name;
    return out;
}
} // namespace

class TstFirmDataOps : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    int m_backToLogin = 0;

    standin::Server &server() { return m_standin->server(); }
    testenv::ScriptedDialogs &dialogs() { return *m_dialogs; }

    void signIn(const QString &code = kMain) {
        FirmData record;
        record.firmId = 1001;
        record.code = code;
        Firm::signIn(record);
        m_standin->signIn(code);
    }
    Json sentBody(const QString &path) {
        const auto list = server().requestsTo(path);
        return list.isEmpty() ? Json() : list.last().json();
    }
    // The stand-in's warehouse names.
    // The moment the stand-in took the last backup, in the given form.
    QString backupTime(const QString &format) {
        const auto list = server().requestsTo(QStringLiteral("sys/firm/backup"));
        return list.isEmpty() ? QString() : QDateTime::fromMSecsSinceEpoch(list.last().receivedMs).toString(format);
    }
    QStringList storedWhse() {
        QStringList out;
        for (const Json &r : server().store().collection(QStringLiteral("warehouse")).rows)
            out << QString::fromStdString(r.value("name", std::string()));
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        standin::Config config;
        config.demo = true;
        m_standin = std::make_unique<testenv::StandinFixture>(config);
        standin::installFirmDataRoutes(server());
        const auto empty = [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        };
        for (const char *p : {"sys/module/list", "other/help/list", "base/price/level", "base/attr/type"})
            server().addHandler(QStringLiteral("GET"), QString::fromLatin1(p), empty);
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/login/verify_email"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json{{"valid", true}});
                            });
        standin::Account mail;
        mail.code = QStringLiteral("boss@example.com");
        mail.smsCode = QStringLiteral("4321");
        mail.firm = Json{{"firm_id", 1001}};
        server().accounts().append(mail);
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        sessionHooks().backToLogin = [this] { ++m_backToLogin; };
    }
    void cleanupTestCase() {
        sessionHooks().backToLogin = nullptr;
        DioUtils::outcomeHook = nullptr;
        HttpTransport::setTimeScale(1.0);
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        server().clearFaults();
        server().clearRequests();
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_backToLogin = 0;
        signIn();
    }

    // Each row: switches set in turn (n + 1 turns switch n on, -(n + 1) off), then the eight
    // switches as 0/1 in the table's order.
    void switchInvariants_data() {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QString>("expected");
        const auto on = [](S::Switch s) { return int(s) + 1; };
        const auto off = [](S::Switch s) { return -(int(s) + 1); };
        QTest::newRow("start") << QList<int>{} << "00000000";
        QTest::newRow("units on turns goods on") << QList<int>{on(S::Unit)} << "11000000";
        QTest::newRow("colour/size on") << QList<int>{on(S::Sku)} << "10100000";
        QTest::newRow("classes on") << QList<int>{on(S::GoodsClass)} << "10010000";
        QTest::newRow("goods off takes the three, not the rest")
            << QList<int>{on(S::Unit), on(S::Sku), on(S::GoodsClass), on(S::Attr), on(S::Whse), on(S::Tp),
                          on(S::Subject), off(S::Goods)}
            << "00001111";
        QTest::newRow("units off keeps goods") << QList<int>{on(S::Unit), off(S::Unit)} << "10000000";
        QTest::newRow("the last four alone") << QList<int>{on(S::Attr), on(S::Subject)} << "00001001";
    }
    void switchInvariants() {
        QFETCH(QList<int>, steps);
        QFETCH(QString, expected);
        AccountInitState st;
        for (int step : steps)
            st.set(S::Switch(std::abs(step) - 1), step > 0);
        QString got;
        for (int i = 0; i < S::switchCount; ++i)
            got += st.isOn(S::Switch(i)) ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, expected);
    }

    void labelsNameTheFirmsTypes() {
        FirmDataConfig c;
        c.colorTypeName = QStringLiteral("款式");
        c.sizeTypeName = QStringLiteral("规格");
        Firm::config = c;
        AccountInitState st;
        QCOMPARE(st.label(S::Sku), QStringLiteral("保留 款式规格"));
        st.set(S::Sku, true);
        QCOMPARE(st.label(S::Sku), QStringLiteral("删除 款式规格"));
        QCOMPARE(st.label(S::Goods), QStringLiteral("删除 货品资料"));
        QCOMPARE(st.label(S::Tp), QStringLiteral("保留 客户/供应商"));
    }

    void resetSendsTheDefaultsAndReloads() {
        server().store().create(QStringLiteral("bill_info"), Json{{"bill_no", "XS001"}});
        dialogs().inputAnswers = {kMain};
        QCOMPARE(testenv::wait(FirmDataOps::resetFirm(AccountInitState().options())), Outcome::done);
        const auto sent = server().requestsTo(QStringLiteral("sys/firm/init"));
        QCOMPARE(sent.size(), 1);
        const Json body = sent.first().json();
        QStringList keys;
        for (const auto &[k, v] : body.items()) {
            keys << QString::fromStdString(k);
            if (k != "code")
                QCOMPARE(v, Json(false));
        }
        QCOMPARE(keys, QStringList({"code", "del_goods", "del_unit", "del_class", "del_sku", "del_attr", "del_whse",
                                    "del_tp", "del_subject"}));
        QVERIFY(body["code"].get<std::string>() != kMain.toStdString()); // encrypted; the stand-in decrypted it
        QVERIFY(server().store().collection(QStringLiteral("bill_info")).rows.isEmpty());
        QVERIFY(!storedWhse().isEmpty()); // kept
        QVERIFY(dialogs().inputRequests.first().account); // an account prompt, not a number filter
        QVERIFY(!dialogs().inputRequests.first().numeric);
        // Reloaded after the answer, then the sign-in screen.
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/info")).first().receivedMs >= sent.first().receivedMs);
        QVERIFY(dialogs().toasts.contains(QStringLiteral("帐套初始化成功！")));
        QCOMPARE(m_backToLogin, 1);
        QVERIFY(!FirmDataOps::busy());
    }

    void resetNeedsTheExactAccount_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<bool>("told");
        QTest::newRow("trailing space") << kMain << std::optional<QString>(kMain + QLatin1Char(' ')) << true;
        QTest::newRow("another letter case") << QStringLiteral("boss@example.com")
                                             << std::optional<QString>(QStringLiteral("Boss@example.com")) << true;
        QTest::newRow("empty") << kMain << std::optional<QString>(QString()) << false;
        QTest::newRow("cancelled") << kMain << std::optional<QString>() << false;
    }
    void resetNeedsTheExactAccount() {
        QFETCH(QString, account);
        QFETCH(std::optional<QString>, typed);
        QFETCH(bool, told);
        signIn(account);
        dialogs().inputAnswers = {typed};
        const Outcome out = testenv::wait(FirmDataOps::resetFirm(AccountInitState().options()));
        QCOMPARE(out, told ? Outcome::wrongCode : Outcome::cancelled);
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/init")).isEmpty());
        QCOMPARE(dialogs().toasts.contains(QStringLiteral("账号输入不正确")), told);
        QCOMPARE(server().requestsTo(QStringLiteral("sys/login/main_code")).size(), told ? 1 : 0);
        QCOMPARE(m_backToLogin, 0);
    }

    void resetRefusedChangesNothing() {
        Fault f;
        f.kind = Fault::Kind::NegativeCode;
        f.path = QStringLiteral("sys/firm/init");
        f.message = QStringLiteral("没有权限");
        server().addFault(f);
        dialogs().inputAnswers = {kMain};
        QCOMPARE(testenv::wait(FirmDataOps::resetFirm(AccountInitState().options())), Outcome::refused);
        QCOMPARE(dialogs().currentText(), QStringLiteral("没有权限"));
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/info")).isEmpty());
        QCOMPARE(m_backToLogin, 0);
    }

    void backupSendsTheSuffix_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("last four") << QStringLiteral("13800001234") << QStringLiteral("1234");
        QTest::newRow("shorter account whole") << QStringLiteral("a@b") << QStringLiteral("a@b");
    }
    void backupSendsTheSuffix() {
        QFETCH(QString, account);
        QFETCH(QString, suffix);
        FirmData record = Firm::data;
        record.code = account;
        Firm::data = record;
        dialogs().confirmAnswers = {true};
        QCOMPARE(testenv::wait(FirmDataOps::backup()), Outcome::done);
        QCOMPARE(sentBody(QStringLiteral("sys/firm/backup")), Json({{"suffix", suffix.toStdString()}}));
        QCOMPARE(dialogs().confirmRequests.first().cancel, QStringLiteral("放弃"));
        QVERIFY(dialogs().toasts.contains(QStringLiteral("正在备份数据，请稍后...")));
        QCOMPARE(dialogs().currentText(), QStringLiteral("备份成功！"));
        QCOMPARE(testenv::wait(CommonModel::getBackupList()).value(0), backupTime(QStringLiteral("yyyyMMdd_hhmmss_")) + suffix);
    }

    void backupDeclinedSendsNothing() {
        dialogs().confirmAnswers = {false};
        QCOMPARE(testenv::wait(FirmDataOps::backup()), Outcome::cancelled);
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/backup")).isEmpty());
    }

    void backupNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("moment");
        QTest::newRow("full") << "20240315_093005_1234" << "2024-03-15 09:30:05";
        QTest::newRow("no suffix") << "20240315_093005" << "2024-03-15 09:30:05";
        QTest::newRow("short date") << "2024031_093005_1" << "2024031_093005_1";
        QTest::newRow("short time") << "20240315_0930" << "20240315_0930";
        QTest::newRow("no parts") << "x" << "x";
    }
    void backupNames() {
        QFETCH(QString, name);
        QFETCH(QString, moment);
        QCOMPARE(FirmDataOps::backupMoment(name), moment);
        QVERIFY(FirmDataOps::restoreQuestion(name).contains(QStringLiteral("【") + moment + QStringLiteral("】")));
    }

    void restoreReloadsTheSession() {
        dialogs().confirmAnswers = {true};
        QCOMPARE(testenv::wait(FirmDataOps::backup()), Outcome::done);
        const QString name = testenv::wait(CommonModel::getBackupList()).value(0);
        const QString moment = backupTime(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        server().store().create(QStringLiteral("warehouse"), Json{{"name", "新仓"}, {"status", 1}});
        testenv::wait(Firm::initConfigData());
        QTRY_VERIFY(whseNames().contains(QStringLiteral("新仓")));

        // Slower than the receive time-out, which does not apply.
        HttpTransport::setTimeScale(0.02);
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = QStringLiteral("sys/firm/restore");
        slow.delayMs = 600;
        server().addFault(slow);
        server().clearRequests();
        dialogs().inputAnswers = {kMain};
        QCOMPARE(testenv::wait(FirmDataOps::restore(name)), Outcome::done);
        HttpTransport::setTimeScale(1.0);
        QCOMPARE(sentBody(QStringLiteral("sys/firm/restore")), Json({{"file_name", name.toStdString()}}));
        QVERIFY(dialogs().inputRequests.first().title.contains(QStringLiteral("【") + moment + QStringLiteral("】")));
        QVERIFY(!storedWhse().contains(QStringLiteral("新仓")));
        QTRY_VERIFY(!whseNames().isEmpty() && !whseNames().contains(QStringLiteral("新仓")));
        QVERIFY(dialogs().toasts.contains(QStringLiteral("帐套还原成功！")));
        QCOMPARE(m_backToLogin, 0);
        QVERIFY(Firm::signedIn());
    }

    void restoreFailuresChangeNothing_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("unknown name") << "unknown";
        QTest::newRow("refused") << "refused";
        QTest::newRow("502") << "502";
        QTest::newRow("dropped connection") << "dropped";
        QTest::newRow("late, then refused") << "late";
        QTest::newRow("wrong account") << "account";
    }
    void restoreFailuresChangeNothing() {
        QFETCH(QString, failure);
        dialogs().confirmAnswers = {true};
        QCOMPARE(testenv::wait(FirmDataOps::backup()), Outcome::done);
        QString name = testenv::wait(CommonModel::getBackupList()).value(0);
        server().store().create(QStringLiteral("warehouse"), Json{{"name", "后来的仓"}, {"status", 1}});
        testenv::wait(Firm::initConfigData());
        QTRY_VERIFY(whseNames().contains(QStringLiteral("后来的仓")));
        const QStringList sessionBefore = whseNames();
        const QStringList storeBefore = storedWhse();

        Fault f;
        f.path = QStringLiteral("sys/firm/restore");
        QString typed = kMain;
        // A stalled request runs on the service at once: these name no backup, so the store
        // shows whether anything was replaced.
        if (failure == QLatin1String("unknown") || failure == QLatin1String("late") || failure == QLatin1String("dropped"))
            name += QStringLiteral("x");
        if (failure == QLatin1String("refused")) {
            f.kind = Fault::Kind::NegativeCode;
            server().addFault(f);
        } else if (failure == QLatin1String("502")) {
            f.kind = Fault::Kind::BadGateway;
            server().addFault(f);
        } else if (failure == QLatin1String("late")) {
            f.kind = Fault::Kind::Stall;
            f.delayMs = 300;
            server().addFault(f);
        } else if (failure == QLatin1String("dropped")) {
            f.kind = Fault::Kind::Stall; // never answered: the connection is cut instead
            f.times = -1;
            server().addFault(f);
        } else if (failure == QLatin1String("account")) {
            typed = kMain.left(10);
        }
        server().clearRequests();
        dialogs().inputAnswers = {typed};
        auto running = FirmDataOps::restore(name);
        if (failure == QLatin1String("dropped")) {
            // Cut every connection until the client gives up (it may send once more).
            QTRY_VERIFY(!server().requestsTo(QStringLiteral("sys/firm/restore")).isEmpty());
            for (int i = 0; i < 50 && !running.isReady(); ++i) {
                QTest::qWait(50); // a turn while the request runs
                for (QTcpSocket *s : server().findChildren<QTcpSocket *>())
                    s->abort();
            }
            server().clearFaults();
        }
        const Outcome out = testenv::wait(std::move(running));
        QCOMPARE(out, failure == QLatin1String("account") ? Outcome::wrongCode : Outcome::refused);
        QCOMPARE(server().requestsTo(QStringLiteral("sys/firm/restore")).isEmpty(), failure == QLatin1String("account"));
        QVERIFY(!dialogs().toasts.contains(QStringLiteral("帐套还原成功！")));
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/info")).isEmpty());
        QCOMPARE(whseNames(), sessionBefore);
        QCOMPARE(storedWhse(), storeBefore);
        QVERIFY(!FirmDataOps::busy());
    }

    void oneOperationAtATime() {
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = QStringLiteral("sys/firm/backup");
        slow.delayMs = 300;
        server().addFault(slow);
        dialogs().confirmAnswers = {true, true};
        dialogs().inputAnswers = {kMain};
        auto first = FirmDataOps::backup();
        QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/firm/backup")).size(), 1);
        QVERIFY(FirmDataOps::busy());
        QCOMPARE(testenv::wait(FirmDataOps::backup()), Outcome::busy);
        QCOMPARE(testenv::wait(FirmDataOps::restore(QStringLiteral("20240315_093005_0001"))), Outcome::busy);
        QCOMPARE(testenv::wait(FirmDataOps::resetFirm({})), Outcome::busy);
        QCOMPARE(dialogs().toasts.count(QStringLiteral("正在处理，请稍后...")), 3);
        QCOMPARE(testenv::wait(std::move(first)), Outcome::done);
        QCOMPARE(server().requestsTo(QStringLiteral("sys/firm/backup")).size(), 1);
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/restore")).isEmpty());
        QCOMPARE(dialogs().confirms.size(), 1);
    }

    // ---- cancellation ----

    void countdownByAccountKind_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("total");
        QTest::newRow("mainland mobile") << kMain << 60;
        QTest::newRow("e-mail") << QStringLiteral("boss@example.com") << 120;
    }
    void countdownByAccountKind() {
        QFETCH(QString, account);
        QFETCH(int, total);
        signIn(account);
        CancelRegisterState st;
        int started = 0, stopped = 0;
        st.setTicker({[&started] { ++started; }, [&stopped] { ++stopped; }});
        testenv::wait(st.load());
        QCOMPARE(st.mainCode(), account);
        testenv::wait(st.sendCode());
        QVERIFY(st.codeSent());
        QCOMPARE(started, 1);
        QVERIFY(dialogs().toasts.contains(QStringLiteral("验证码已发送到注册账号")));
        // A second press while counting sends nothing.
        testenv::wait(st.sendCode());
        QList<int> seen;
        for (int i = 0; i < total; ++i) {
            st.tick();
            seen << st.remaining();
        }
        QCOMPARE(seen.first(), total - 1);
        QCOMPARE(seen.at(total - 2), 1);
        QCOMPARE(seen.last(), 0);
        QCOMPARE(stopped, 1);
        const QString path = account.contains(QLatin1Char('@')) ? QStringLiteral("sys/login/email_code")
                                                                 : QStringLiteral("sys/login/sms_code");
        QCOMPARE(server().requestsTo(path).size(), 1);
        QCOMPARE(server().requestsTo(path).first().queryValue(QStringLiteral("type")), std::optional<QString>("restore"));
        // Over: a new code may be asked for.
        testenv::wait(st.sendCode());
        QCOMPARE(server().requestsTo(path).size(), 2);
    }

    void codeVerifiedFromTheFourthCharacter() {
        CancelRegisterState st;
        st.setTicker({[] {}, [] {}});
        testenv::wait(st.load());
        testenv::wait(st.sendCode());
        QSignalSpy cleared(&st, &CancelRegisterState::codeCleared);
        testenv::wait(st.codeChanged(QStringLiteral("123")));
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/verify_sms_code")).isEmpty());
        testenv::wait(st.codeChanged(QStringLiteral("1234")));
        QVERIFY(st.verified());
        // A fifth character is refused before it is sent and takes the page out of verified.
        testenv::wait(st.codeChanged(QStringLiteral("12345")));
        QVERIFY(!st.verified());
        QCOMPARE(server().requestsTo(QStringLiteral("sys/login/verify_sms_code")).size(), 1);
        QCOMPARE(cleared.size(), 0);
        QVERIFY(!testenv::wait(st.cancel(QStringLiteral("不用了"))));
        QVERIFY(server().requestsTo(QStringLiteral("sys/register/cancel_register")).isEmpty());
    }

    void expiredOrWrongCodeClearsTheInput_data() {
        QTest::addColumn<bool>("sendFirst");
        QTest::addColumn<QString>("tips");
        // No code waits for the account before the first row (the last check took it).
        QTest::newRow("expired (-1)") << false << QStringLiteral("验证码已过期，请重新获取验证码");
        QTest::newRow("wrong (-2)") << true << QStringLiteral("验证码不正确，请核对");
    }
    void expiredOrWrongCodeClearsTheInput() {
        QFETCH(bool, sendFirst);
        QFETCH(QString, tips);
        CancelRegisterState st;
        st.setTicker({[] {}, [] {}});
        testenv::wait(st.load());
        if (sendFirst)
            testenv::wait(st.sendCode());
        QSignalSpy cleared(&st, &CancelRegisterState::codeCleared);
        testenv::wait(st.codeChanged(QStringLiteral("9999")));
        QVERIFY(!st.verified());
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(dialogs().tips.value(0), tips);
    }

    void cancellation() {
        CancelRegisterState st;
        st.setTicker({[] {}, [] {}});
        testenv::wait(st.load());
        testenv::wait(st.sendCode());
        testenv::wait(st.codeChanged(QStringLiteral("1234")));
        QVERIFY(st.verified());
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        // A blank reason is refused, a declined question leaves the page verified.
        QVERIFY(!testenv::wait(st.cancel(QStringLiteral("   "))));
        QCOMPARE(dialogs().currentText(), QStringLiteral("请输入注销原因，为我们提供宝贵的意见"));
        dialogs().confirmAnswers = {false};
        QVERIFY(!testenv::wait(st.cancel(QStringLiteral("不再经营"))));
        QVERIFY(st.verified());
        QVERIFY(server().requestsTo(QStringLiteral("sys/register/cancel_register")).isEmpty());
        // A failed request keeps the session and the remembered sign-in.
        Fault f;
        f.kind = Fault::Kind::BadGateway;
        f.path = QStringLiteral("sys/register/cancel_register");
        server().addFault(f);
        dialogs().confirmAnswers = {true, true};
        QVERIFY(!testenv::wait(st.cancel(QStringLiteral("不再经营"))));
        QVERIFY(Firm::signedIn());
        QVERIFY(SpUtil::getBool(QStringLiteral("rememberState")));
        QCOMPARE(m_backToLogin, 0);
        // Accepted: the reason is sent, the user is signed out and the account is gone.
        QVERIFY(testenv::wait(st.cancel(QStringLiteral("不再经营"))));
        QCOMPARE(sentBody(QStringLiteral("sys/register/cancel_register")),
                 Json({{"reason", 0}, {"reason_tips", "不再经营"}}));
        QVERIFY(!SpUtil::getBool(QStringLiteral("rememberState")));
        QVERIFY(!Firm::signedIn());
        QCOMPARE(m_backToLogin, 1);
        QVERIFY(!server().account(kMain));
        standin::Account back;
        back.code = kMain;
        back.password = QStringLiteral("test123");
        back.smsCode = QStringLiteral("1234");
        back.firm = Json{{"firm_id", 1001}};
        server().accounts().append(back);
    }

    void cancellationNeedsAFreshCheckOnTheService() {
        // Without a code check the service refuses, whatever the client believes.
        dialogs().confirmAnswers = {true};
        QVERIFY(!testenv::wait(LoginModel::cancelRegister(QStringLiteral("理由"))));
        QVERIFY(server().account(kMain));
    }
};

QTEST_GUILESS_MAIN(TstFirmDataOps)

#include "tst_firm_data_ops.moc"

} // namespace tst_firm_data_ops
