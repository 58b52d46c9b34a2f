// labels: integration
// Actions on saved bills and partner changes against the stand-in, with scripted dialogs:
// rollback (right, write-off question, screen, refusal, success), the small requests, forced
// completion, changing the partner (question, re-pricing, addresses, staff, account) and the
// partner step of a new bill.
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"

#include <QScopeGuard>
#include <QtTest>

namespace tst_bill_actions {

class TstBillActions : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    int count(const QString &path) { return int(server().requestsTo(path).size()); }
    Json lastBody(const QString &path) {
        const auto requests = server().requestsTo(path);
        return requests.isEmpty() ? Json() : requests.last().json();
    }
    void setAccountRights(bool admin, bool modifyBill) {
        for (standin::Account &a : server().accounts()) {
            a.firm["admin"] = admin;
            a.firm["modify_bill"] = modifyBill;
        }
    }
    static TpData partner(qint64 id, std::optional<qint64> level = std::nullopt, std::optional<qint64> owner = std::nullopt) {
        TpData tp;
        tp.id = id;
        tp.name = QStringLiteral("伙伴%1").arg(id);
        tp.levelId = level;
        tp.ownerId = owner;
        return tp;
    }
    void addLine() {
        WhseData w;
        w.id = 1;
        m_bill->warehouse = w;
        CartGoods *g = QCoro::waitFor(m_bill->findAddGoods(false, 0, 601)).line;
        QVERIFY(g);
        g->addSku({{SkuKey::spec, 61}, {SkuKey::size, 81}, {SkuKey::colour, 71}}, {})->setQty(1);
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        standin::installAdminRoutes(server());
        standin::installBillMoneyRoutes(server());
        standin::installBillGoodsRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_goods.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        server().store().seed(QStringLiteral("write_off_code"), {Json{{"id", 1}, {"bill_id", 500}, {"code", "SK-9"}}});
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        ENV::isDesktop = false;
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.viewCostPrice = true;
        record.modifyBill = true;
        record.userName = QStringLiteral("管理员");
        Firm::signIn(record);
        m_standin->signIn();
        setAccountRights(true, true);
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
        firmFormat().decimalPrice = 2;
        ENV::isDesktop = true;
        server().clearRequests();
        server().clearFaults();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
    }

    // --- rollback ---
    void rollback_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("billId");
        QTest::addColumn<QString>("setting"); // "no right", "no screen", "decline", "service refuses", ""
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("sent");
        QTest::newRow("purchase: no write-off question") << qint64(1) << qint64(501) << "" << true << 1;
        QTest::newRow("sales without a writer asks nothing") << qint64(4) << qint64(501) << "" << true << 1;
        QTest::newRow("no right: nothing sent") << qint64(1) << qint64(501) << "no right" << false << 0;
        QTest::newRow("no screen: nothing sent") << qint64(1) << qint64(501) << "no screen" << false << 0;
        QTest::newRow("write-off question declined") << qint64(4) << qint64(500) << "decline" << false << 0;
        QTest::newRow("write-off question confirmed") << qint64(4) << qint64(500) << "" << true << 1;
        QTest::newRow("the service checks the right itself") << qint64(1) << qint64(501) << "service refuses"
                                                             << false << 1;
    }
    void rollback() {
        QFETCH(qint64, type);
        QFETCH(qint64, billId);
        QFETCH(QString, setting);
        QFETCH(bool, result);
        m_bill->typeId = BillType{type};
        m_bill->id = billId;
        m_bill->code = QStringLiteral("XS-1");
        m_bill->status = 1;
        m_bill->settle = 1;
        m_bill->finalTotal = 80;
        m_bill->headJson["status"] = 1;
        if (setting == QLatin1String("no right"))
            Firm::data.modifyBill = false;
        if (setting == QLatin1String("no screen"))
            m_dialogs->screenShown = false;
        if (setting == QLatin1String("service refuses"))
            setAccountRights(false, false);
        m_dialogs->confirmAnswers << (setting != QLatin1String("decline"));

        QCOMPARE(QCoro::waitFor(m_bill->rollbackBill(billId)), result);
        QTEST(count(QStringLiteral("bill/rollback")), "sent");
        QCOMPARE(count(QStringLiteral("bill/search_write_off")), type == 4 ? 1 : 0);
        QCOMPARE(m_dialogs->confirms.size(), billId == 500 ? 1 : 0);
        if (billId == 500)
            QVERIFY(m_dialogs->confirms.first().contains(QStringLiteral("【SK-9】")));
        if (setting == QLatin1String("no right"))
            QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("你没有权限回溯单据")});
        if (setting == QLatin1String("service refuses"))
            QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("单据回溯失败！\n你没有权限回溯单据")});
        if (result) {
            QCOMPARE(m_bill->status, 0);
            QCOMPARE(m_bill->settle, 0);
            QCOMPARE(m_bill->effectBill.id, billId);
            QCOMPARE(m_bill->effectBill.status, 0);
            QCOMPARE(m_bill->headJson["status"].get<int>(), 0);
            QCOMPARE(m_bill->finalTotal, 0.0); // recomputed: the bill has no lines
            QVERIFY(m_dialogs->toasts.contains(QStringLiteral("单据改为草稿成功")));
            QCOMPARE(m_dialogs->progressShown, m_dialogs->progressHidden);
        } else {
            QCOMPARE(m_bill->status, 1);
        }
    }

    // The rollback's request answers late: a second call meanwhile sends nothing; a bill closed
    // or freed meanwhile is rolled back on the service and left as it is here.
    void rollbackWhileItRuns_data() {
        QTest::addColumn<QString>("meanwhile");
        for (const char *meanwhile : {"second call", "closed", "freed"})
            QTest::newRow(meanwhile) << QString::fromLatin1(meanwhile);
    }
    void rollbackWhileItRuns() {
        QFETCH(QString, meanwhile);
        const QString path = QStringLiteral("bill/rollback");
        m_bill->typeId = BillType::Purchase;
        m_bill->id = 501;
        m_bill->status = 1;
        m_bill->settle = 1;
        m_bill->headJson["status"] = 1;
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = path;
        late.delayMs = 200;
        server().addFault(late);
        QCoro::Task<bool> first = m_bill->rollbackBill(501);
        QTRY_COMPARE(count(path), 1);
        if (meanwhile == QLatin1String("second call"))
            QVERIFY(!QCoro::waitFor(m_bill->rollbackBill(501)));
        else if (meanwhile == QLatin1String("closed"))
            m_bill->work().end();
        else
            m_bill.reset();
        QVERIFY(QCoro::waitFor(std::move(first)));
        QCOMPARE(count(path), 1);
        QCOMPARE(m_dialogs->progressShown, m_dialogs->progressHidden);
        if (meanwhile == QLatin1String("freed"))
            return;
        const bool written = meanwhile == QLatin1String("second call");
        QCOMPARE(m_bill->status, written ? 0 : 1);
        QCOMPARE(m_bill->headJson["status"].get<int>(), written ? 0 : 1);
    }

    // --- the small requests ---
    void smallRequests() {
        QVERIFY(QCoro::waitFor(BM::forceEnd({900, 901})));
        QCOMPARE(lastBody(QStringLiteral("bill/force_end")), (Json{{"bill_id_list", {900, 901}}}));
        QVERIFY(QCoro::waitFor(BM::restoreEnd(900)));
        QVERIFY(QCoro::waitFor(BM::updateBillCode(900, QStringLiteral("XS-900"))));
        QVERIFY(!QCoro::waitFor(BM::updateBillCode(900, QString()))); // refused
        QVERIFY(!QCoro::waitFor(BM::postBillActionLog(QStringLiteral("打印"), 0)));
        QCOMPARE(count(QStringLiteral("bill/action/log")), 0);
        QVERIFY(QCoro::waitFor(BM::postBillActionLog(QStringLiteral("打印"), 900)));
        QCOMPARE(lastBody(QStringLiteral("bill/action/log")),
                 (Json{{"bill_id", 900}, {"action_type", "print"}, {"action_name", "打印"}}));
        QCOMPARE(QCoro::waitFor(BM::getBillOrder(900, 601)), std::optional<qint64>(880));
        QCOMPARE(QCoro::waitFor(BM::getBillOrder(900, 602)), std::optional<qint64>());
        QVERIFY(QCoro::waitFor(BM::modifyTpAddress(900, 42)));
        QVERIFY(QCoro::waitFor(BM::updateInvoice(900, 1)));
        QCOMPARE(lastBody(QStringLiteral("bill/update_invoice")), (Json{{"bill_id", 900}, {"invoice", 1}}));
    }

    void hasForceEnd_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("line");
        QTest::addColumn<double>("endQty");
        QTest::addColumn<bool>("result");
        QTest::newRow("empty order") << qint64(6) << false << 0.0 << true;
        QTest::newRow("purchase with lines") << qint64(1) << true << 2.0 << false;
        QTest::newRow("order with an end quantity") << qint64(3) << true << 2.0 << true;
        QTest::newRow("order without") << qint64(3) << true << 0.0 << false;
    }
    void hasForceEnd() {
        QFETCH(qint64, type);
        QFETCH(bool, line);
        QFETCH(double, endQty);
        m_bill->typeId = BillType{type};
        m_bill->tp = partner(8);
        if (line) {
            addLine();
            m_bill->cartGoodsList.first()->itemList.first()->endQty = endQty;
        }
        QTEST(m_bill->hasForceEnd(), "result");
    }

    // --- partner changes ---
    void changePartner_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<qint64>("newTp");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<bool>("repriced");
        QTest::addColumn<bool>("customerSide"); // addresses and staff
        QTest::addColumn<bool>("account");
        const QString cust =
            QStringLiteral("重选了客户，单据所有货品单价和金额会根据客户报价类型及历史跟踪价更新，确认全部更新吗？");
        const QString spl = QStringLiteral("重选了供应商，单据所有货品单价会根据历史跟踪价更新，确认更新吗？");
        QTest::newRow("same partner: nothing") << qint64(4) << true << qint64(9) << true << QString() << false << false
                                               << false;
        QTest::newRow("sales with lines, confirmed") << qint64(4) << true << qint64(7) << true << cust << true << true
                                                     << true;
        QTest::newRow("sales without lines") << qint64(4) << false << qint64(7) << true << QString() << false << true
                                             << true;
        QTest::newRow("purchase with lines, declined") << qint64(1) << true << qint64(8) << false << spl << false
                                                       << false << true;
    }
    void changePartner() {
        QFETCH(qint64, type);
        QFETCH(bool, lines);
        QFETCH(qint64, newTp);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(bool, repriced);
        QFETCH(bool, customerSide);
        QFETCH(bool, account);
        m_bill->typeId = BillType{type};
        m_bill->tp = partner(9);
        if (lines)
            addLine();
        server().clearRequests();
        m_dialogs->confirmAnswers << answer;
        QCoro::waitFor(m_bill->changeTp(newTp == 7 ? partner(7, 2, 31) : partner(newTp, 3)));
        QCOMPARE(m_dialogs->confirms, question.isEmpty() ? QStringList{} : QStringList{question});
        QCOMPARE(count(QStringLiteral("base/price/track")) > 0, repriced);
        QCOMPARE(count(QStringLiteral("base/customer/address")) > 0, customerSide);
        QCOMPARE(count(QStringLiteral("report/account/total")) > 0, account);
        QCOMPARE(m_bill->tp.id.value_or(0), newTp);
        if (customerSide) {
            QCOMPARE(m_bill->custAddressList.size(), 2);
            QCOMPARE(m_bill->custAddress.id.value_or(0), 42); // the default address
            QCOMPARE(m_bill->owner.name.value_or(QString()), QStringLiteral("张三"));
        }
        if (account && newTp == 7) {
            QVERIFY(m_bill->tpAccount);
            QCOMPARE(m_bill->foreDebt, 120.0);
            QCOMPARE(m_bill->headJson["fore_debt"].get<double>(), 120.0);
        }
    }

    // Partner A, then B picked at once; A's address answer comes last: the bill keeps B's
    // address, account and staff.
    void lateAnswersOfAnEarlierPartner() {
        m_bill->typeId = BillType::Sale;
        m_bill->tp = partner(9);
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = QStringLiteral("base/customer/address");
        late.delayMs = 400;
        server().addFault(late);
        auto first = m_bill->changeTp(partner(7, 2, 31));
        QCoro::waitFor(m_bill->changeTp(partner(8, 3)));
        const std::optional<qint64> address = m_bill->custAddress.id;
        const double debt = m_bill->foreDebt;
        QCoro::waitFor(std::move(first));
        QCOMPARE(count(QStringLiteral("base/customer/address")), 2);
        QCOMPARE(m_bill->tp.id.value_or(0), qint64(8));
        QCOMPARE(m_bill->custAddress.id, address);
        QVERIFY(m_bill->custAddress.id.value_or(0) != 42);
        QCOMPARE(m_bill->foreDebt, debt);
        QVERIFY(m_bill->foreDebt != 120.0);
        QVERIFY(m_bill->owner.name.value_or(QString()) != QStringLiteral("张三"));
    }

    // Partner A picked (re-price confirmed) and B picked while A's price answer is still on its
    // way: the line ends at B's level, also when A's answer comes last.
    void repriceOfAnEarlierPartner() {
        m_bill->typeId = BillType::Sale;
        m_bill->tp = partner(9);
        addLine();
        auto &track = server().store().collection(QStringLiteral("price_track")).rows;
        track = {Json{{"goods_id", 601}, {"tp_level_id", 2}, {"specId", 61}, {"price", 20.0}, {"discount", 1.0}},
                 Json{{"goods_id", 601}, {"tp_level_id", 3}, {"specId", 61}, {"price", 30.0}, {"discount", 1.0}}};
        const auto untrack = qScopeGuard([&track] { track.clear(); });
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = QStringLiteral("base/price/track");
        late.delayMs = 400;
        server().addFault(late);
        m_dialogs->confirmAnswers = {true, true};
        auto first = m_bill->changeTp(partner(7, 2, 31));
        QTRY_COMPARE(count(QStringLiteral("base/price/track")), 1); // A's level asked, not answered
        QCoro::waitFor(m_bill->changeTp(partner(8, 3)));
        GoodsSku *sku = m_bill->cartGoodsList.first()->itemList.first().get();
        QCOMPARE(sku->cartPrice, 30.0);
        QCoro::waitFor(std::move(first)); // A's answer has come
        QCOMPARE(m_dialogs->confirms.size(), 2);
        QCOMPARE(sku->price, 30.0);
        QCOMPARE(sku->cartPrice, 30.0);
    }

    void clearPartner() {
        m_bill->tp = partner(7);
        m_bill->tpAccount = AcntTotalData{};
        m_bill->clearTp();
        QVERIFY(!m_bill->tp.id);
        QVERIFY(!m_bill->tpAccount);
    }

    void postedBillKeepsItsDebt() {
        m_bill->typeId = BillType::Sale;
        m_bill->status = 1;
        m_bill->tp = partner(7);
        m_bill->foreDebt = 5;
        QCoro::waitFor(m_bill->refreshTpAccount());
        QVERIFY(m_bill->tpAccount);
        QCOMPARE(m_bill->tpAccount->debt, 120.0);
        QCOMPARE(m_bill->foreDebt, 5.0);
        QVERIFY(!m_bill->headJson.contains("fore_debt"));
        // Types without an account are not asked.
        m_bill->typeId = BillType::Transfer;
        server().clearRequests();
        QCoro::waitFor(m_bill->refreshTpAccount());
        QCOMPARE(count(QStringLiteral("report/account/total")), 0);
    }

    void addressChoice_data() {
        QTest::addColumn<std::optional<qint64>>("asked");
        QTest::addColumn<qint64>("chosen");
        QTest::newRow("by id") << std::optional<qint64>(41) << qint64(41);
        QTest::newRow("the default") << std::optional<qint64>() << qint64(42);
        QTest::newRow("an unknown id: the first") << std::optional<qint64>(99) << qint64(41);
    }
    void addressChoice() {
        QFETCH(std::optional<qint64>, asked);
        m_bill->tp = partner(7);
        QCoro::waitFor(m_bill->refreshCustAddress(asked));
        QTEST(m_bill->custAddress.id.value_or(0), "chosen");
        m_bill->tp = TpData{}; // no partner: no request, an empty address
        server().clearRequests();
        QCoro::waitFor(m_bill->refreshCustAddress());
        QCOMPARE(count(QStringLiteral("base/customer/address")), 0);
        QVERIFY(!m_bill->custAddress.id);
    }

    // --- the partner of a new bill ---
    void newBillPartner_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<std::optional<qint64>>("tpId");
        QTest::addColumn<std::optional<qint64>>("addrId");
        QTest::addColumn<qint64>("partner");
        QTest::addColumn<int>("partnerRequests");
        QTest::newRow("purchase: the default supplier") << qint64(1) << true << std::optional<qint64>()
                                                        << std::optional<qint64>() << qint64(8) << 1;
        QTest::newRow("sales, admin: the firm's default customer")
            << qint64(4) << true << std::optional<qint64>() << std::optional<qint64>() << qint64(9) << 0;
        QTest::newRow("sales, not admin: loaded") << qint64(4) << false << std::optional<qint64>()
                                                  << std::optional<qint64>() << qint64(9) << 1;
        QTest::newRow("sales order with a partner and an address") << qint64(6) << true << std::optional<qint64>(7)
                                                                   << std::optional<qint64>(41) << qint64(7) << 1;
    }
    void newBillPartner() {
        QFETCH(qint64, type);
        QFETCH(bool, admin);
        QFETCH(std::optional<qint64>, tpId);
        QFETCH(std::optional<qint64>, addrId);
        Firm::data.admin = admin;
        Firm::config = FirmDataConfig{};
        Firm::config->defaultSplId = 8;
        Firm::config->defaultCustId = 9;
        Firm::defaultCustomer = partner(9);
        NewBillOptions options;
        options.tpAddrId = addrId;
        QCoro::waitFor(m_bill->newBillData(BillType{type}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, tpId, options));
        QTEST(m_bill->tp.id.value_or(0), "partner");
        QTEST(count(QStringLiteral("base/tp/list")), "partnerRequests");
        if (type == 1)
            QCOMPARE(m_bill->foreDebt, 80.0);
        if (addrId)
            QCOMPARE(m_bill->custAddress.id, addrId);
    }

    void defaultSupplierFailingKeepsThePartner() {
        Firm::config = FirmDataConfig{};
        Firm::config->defaultSplId = 99; // no such supplier
        m_bill->tp = partner(8);
        QCoro::waitFor(m_bill->newBillData(BillType::PurchaseReturn));
        QCOMPARE(m_bill->tp.id.value_or(0), 8);
        // Types without a partner of their own get an empty one.
        QCoro::waitFor(m_bill->newBillData(BillType::Transfer));
        QVERIFY(!m_bill->tp.id);
    }
};

QTEST_GUILESS_MAIN(TstBillActions)

#include "tst_bill_actions.moc"

} // namespace tst_bill_actions
