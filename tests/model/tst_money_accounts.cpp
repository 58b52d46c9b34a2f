// labels: integration
// Money accounts and subjects against the stand-in: what a family's parent code decides, the
// shapes of the list, balance, delete and save requests, and the exact money helpers.
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/config/subject_model.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_money_routes.h"
#include "test_env.h"
#include "util/env.h"
#include "util/language.h"

#include <QtTest>

namespace tst_money_accounts {

using Json = nlohmann::ordered_json;

class TstMoneyAccounts : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    standin::Request last(const QString &path) { return server().requestsTo(path).value(0); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = true;
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        testenv::wait(Language::init());
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMoneyRoutes(server());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        FirmDataConfig c;
        c.decimalTotal = 2;
        Firm::config = c;
        m_standin->signIn();
        server().clearRequests();
        m_dialogs->tips.clear();
        m_dialogs->toasts.clear();
    }

    void familyByParentCode_data() {
        QTest::addColumn<QString>("parCode");
        QTest::addColumn<qint64>("module");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amountTitle");
        QTest::addColumn<QString>("amountLabel");
        QTest::addColumn<bool>("balances");
        QTest::newRow("accounts") << "10" << qint64(504) << "结算账户" << "账户余额" << "余额" << true;
        QTest::newRow("income") << "6003" << qint64(503) << "收入" << "收入总额" << "总额" << false;
        QTest::newRow("expenses") << "6403" << qint64(502) << "费用" << "费用总额" << "总额" << false;
        // An unknown code is shown as expenses but stays under the accounts' module.
        QTest::newRow("unknown") << "5101" << qint64(504) << "费用" << "费用总额" << "总额" << false;
    }
    void familyByParentCode() {
        QFETCH(QString, parCode);
        const SubjectFamily f = SubjectFamily::of(parCode);
        QTEST(f.module, "module");
        QTEST(f.kindName, "kind");
        QTEST(f.amountTitle, "amountTitle");
        QTEST(f.amountLabel, "amountLabel");
        QTEST(f.openingBalances, "balances");
    }

    void accountListQuery_data() {
        QTest::addColumn<qint64>("shopId");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("rows");
        const QStringList base{"par_code", "page", "page_size"};
        QTest::newRow("all shops, no search") << qint64(0) << "" << base << 3;
        QTest::newRow("one shop") << qint64(2) << "" << (base + QStringList{"shop_id"}) << 3;
        QTest::newRow("search") << qint64(0) << "银行" << (base + QStringList{"q"}) << 1;
    }
    void accountListQuery() {
        QFETCH(qint64, shopId);
        QFETCH(QString, search);
        AccountListQuery q;
        q.pageSize = 1000;
        q.shopId = shopId;
        q.searchStr = search;
        const QList<SubjectAccountData> rows = testenv::wait(SubjectModel::loadAccountList(QStringLiteral("10"), q));
        QTEST(int(rows.size()), "rows");
        QStringList keys;
        for (const auto &[k, v] : last(QStringLiteral("base/subject/account")).query)
            if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
                keys << k;
        QTEST(keys, "keys");
        if (shopId)
            QCOMPARE(last(QStringLiteral("base/subject/account")).queryValue(QStringLiteral("shop_id")), QString("2"));
    }

    void openingBalancesPerShop() {
        bool ok = false;
        QList<ShopInitAcntData> rows = testenv::wait(SubjectModel::loadShopInitAccountList(QStringLiteral("1001"), &ok));
        QVERIFY(ok);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].total, 100.5);
        QCOMPARE(rows[1].name, QStringLiteral("分店"));
        // A new account asks with a bare "code".
        rows = testenv::wait(SubjectModel::loadShopInitAccountList(std::nullopt, &ok));
        QVERIFY(ok);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].total, 0.0);
        const auto sent = server().requestsTo(QStringLiteral("base/subject/shop_init_acnt")).last();
        QCOMPARE(sent.queryValue(QStringLiteral("code")), QString(""));
        // A failed load is told apart from an empty one.
        standin::Fault f;
        f.kind = standin::Fault::Kind::BadGateway;
        f.path = QStringLiteral("base/subject/shop_init_acnt");
        server().addFault(f);
        rows = testenv::wait(SubjectModel::loadShopInitAccountList(QStringLiteral("1001"), &ok));
        QVERIFY(!ok);
        QVERIFY(rows.isEmpty());
    }

    void createThenUpdate() {
        QList<ShopInitAcntData> init = testenv::wait(SubjectModel::loadShopInitAccountList(std::nullopt));
        init[0].total = SubjectModel::openingBalance(QStringLiteral("12.345"));
        init[1].total = SubjectModel::openingBalance(QString());
        const auto made = testenv::wait(SubjectModel::postSubject(QStringLiteral("支付宝"), QStringLiteral("10"), init,
                                                                 qint64(4)));
        QVERIFY(made);
        QCOMPARE(made->name, QStringLiteral("支付宝"));
        QCOMPARE(made->code, QStringLiteral("1004"));
        const Json post = last(QStringLiteral("base/subject/list")).json();
        QCOMPARE(last(QStringLiteral("base/subject/list")).method, QStringLiteral("POST"));
        QCOMPARE(post.dump(), Json::parse(R"({"par_code":"10","name":"支付宝","sort_id":4,"init_totals":[
            {"id":1,"total":12.35,"name":"总店"},{"id":2,"total":0.0,"name":"分店"}]})").dump());

        server().clearRequests();
        init[0].total = 7.0;
        const auto saved = testenv::wait(SubjectModel::putSubject(QStringLiteral("支付宝2"), made->code, init, 5));
        QVERIFY(saved);
        QCOMPARE(saved->code, made->code);
        const standin::Request put = last(QStringLiteral("base/subject/list"));
        QCOMPARE(put.method, QStringLiteral("PUT"));
        QCOMPARE(put.json()["init_totals"][0]["total"].get<double>(), 7.0);
        QCOMPARE(testenv::wait(SubjectModel::loadShopInitAccountList(made->code)).value(0).total, 7.0);

        // An income subject is updated with an empty list, and is still sent.
        server().clearRequests();
        QVERIFY(testenv::wait(SubjectModel::putSubject(QStringLiteral("运费收入"), QStringLiteral("600302"), {}, 2)));
        const Json body = last(QStringLiteral("base/subject/list")).json();
        QVERIFY(body.contains("init_totals"));
        QVERIFY(body["init_totals"].is_array() && body["init_totals"].empty());
        // Income subjects take the next two digits under their parent.
        const auto income = testenv::wait(SubjectModel::postSubject(QStringLiteral("利息"), QStringLiteral("6003")));
        QVERIFY(income);
        QCOMPARE(income->code, QStringLiteral("600303"));
        QVERIFY(!server().requestsTo(QStringLiteral("base/subject/list")).last().json().contains("init_totals"));
    }

    void refusedSaveGivesNothing() {
        const auto none = testenv::wait(SubjectModel::putSubject(QStringLiteral("x"), QStringLiteral("999999"), {}, 0));
        QVERIFY(!none);
    }

    void deleteByQuery() {
        QVERIFY(testenv::wait(SubjectModel::deleteSubject(QStringLiteral("640302"))));
        const standin::Request del = last(QStringLiteral("base/subject/list"));
        QCOMPARE(del.method, QStringLiteral("DELETE"));
        QCOMPARE(del.queryValue(QStringLiteral("code")), QString("640302"));
        QVERIFY(del.body.isEmpty());
        QVERIFY(m_dialogs->tips.isEmpty());
        // The service refuses a system subject; its message reaches the user as tips.
        QVERIFY(!testenv::wait(SubjectModel::deleteSubject(QStringLiteral("640301"))));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("系统科目不能删除")});
        const auto left = testenv::wait(SubjectModel::getSubjectList(QStringLiteral("6403")));
        QCOMPARE(left.size(), 1);
    }

    void exactMoney_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("unreadable") << "12元" << 0.0;
        QTest::newRow("half away up") << "1.005" << 1.01;
        QTest::newRow("half away down") << "-1.005" << -1.01;
        QTest::newRow("blanks") << " 3.1 " << 3.1;
    }
    void exactMoney() {
        QFETCH(QString, typed);
        QTEST(SubjectModel::openingBalance(typed), "value");
    }
    void sumIsExact() {
        QCOMPARE(SubjectModel::sumTotals({0.1, 0.2}), 0.3);
        QCOMPARE(SubjectModel::sumTotals({1.005, 0.0}), 1.01);
        QCOMPARE(SubjectModel::balanceText(20.25), QStringLiteral("20.25"));
        QCOMPARE(SubjectModel::balanceText(3), QStringLiteral("3.00"));
    }
};

QTEST_GUILESS_MAIN(TstMoneyAccounts)

#include "tst_money_accounts.moc"

} // namespace tst_money_accounts
