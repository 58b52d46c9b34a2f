// labels: integration
// The partner screens' decisions: the batch-edit bodies and their answers, the price level
// delete guard and paging, the approval of a shop visitor, and the checked ids.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/partner/partner_list_rules.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"

#include <QScopeGuard>
#include <QtTest>

namespace tst_partner_list_rules {

using Json = nlohmann::ordered_json;

namespace {
PriceLevelData partnerRulesLevel(qint64 id, const char *name, std::optional<bool> sys) {
    PriceLevelData l;
    l.id = id;
    l.name = QString::fromUtf8(name);
    l.sys = sys;
    l.type = QStringLiteral("S");
    return l;
}
} // namespace

class TstPartnerListRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QStringList m_outcomes;
    standin::Server &server() { return m_standin->server(); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        DioUtils::outcomeHook = [this](const RequestOutcome &o) { m_outcomes << o.message; };
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        FirmData record;
        record.firmId = 1001;
        record.modifyTp = true;
        Firm::signIn(record);
        m_standin->signIn();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        // The old one goes first: going, it puts back the hooks it found.
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        server().clearRequests();
        server().store().collection(QStringLiteral("batch_edit_code")).rows.clear();
        server().store().collection(QStringLiteral("tp")).rows = {
            Json::parse(R"({"id": 11, "name": "张三", "type": 1, "status": 1})"),
            Json::parse(R"({"id": 13, "name": "宏达", "type": 0, "status": 1})")};
        m_outcomes.clear();
    }

    void customerBodies_data() {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("body");
        QTest::newRow("untouched: only the ids") << 0 << R"({"edit_all":false,"id_list":[11,12]})";
        QTest::newRow("enable") << 1 << R"({"edit_all":false,"id_list":[11,12],"status":true})";
        QTest::newRow("disable") << 2 << R"({"edit_all":false,"id_list":[11,12],"status":false})";
        QTest::newRow("everything, in the page's order")
            << 3
            << R"({"edit_all":false,"id_list":[11,12],"discount":"0.85","comment":"月结","birthday":"06-01",)"
               R"("level_id":2,"owner_id":3001,"status":false,"label_list":[4,1],"settle_days":"30"})";
        // Typed under a comma-decimal style, sent in the "." form.
        QTest::newRow("style 3: discount 0,85") << 4 << R"({"edit_all":false,"id_list":[11,12],"discount":"0.85","settle_days":"30"})";
        QTest::newRow("style 4: discount 1,5") << 5 << R"({"edit_all":false,"id_list":[11,12],"discount":"1.5","settle_days":"30"})";
    }
    void customerBodies() {
        QFETCH(int, setup);
        QFETCH(QString, body);
        CustomerBatchValues v;
        if (setup == 1 || setup == 2)
            v.status = setup;
        if (setup == 3) {
            v.discount = QStringLiteral("0.85");
            v.comment = QStringLiteral("月结");
            v.birthday = QStringLiteral("06-01");
            v.level = partnerRulesLevel(2, "批发价", false);
            v.ownerId = 3001;
            v.status = 2;
            v.labels = {CustomerLabelData{4, QStringLiteral("食品")}, CustomerLabelData{1, QStringLiteral("华东")}};
            v.settleDays = QStringLiteral("30");
        }
        const int was = firmFormat().currencyStyle;
        const auto restore = qScopeGuard([was] {
            firmFormat().currencyStyle = was;
            Currency::init();
        });
        if (setup == 4 || setup == 5) {
            firmFormat().currencyStyle = setup == 4 ? 3 : 4;
            Currency::init();
            v.discount = setup == 4 ? QStringLiteral("0,85") : QStringLiteral("1,5");
            v.settleDays = QStringLiteral("30");
        }
        const Json sent = PartnerBatch::customerBody(false, {11, 12}, v);
        QCOMPARE(QString::fromStdString(sent.dump()), body);
    }

    void supplierBody() {
        SupplierBatchValues v;
        QCOMPARE(QString::fromStdString(PartnerBatch::supplierBody(false, {13}, v).dump()),
                 QStringLiteral(R"({"edit_all":false,"id_list":[13]})"));
        v.comment = QStringLiteral("老厂");
        v.status = 1;
        v.labels = {CustomerLabelData{4, QStringLiteral("食品")}};
        QCOMPARE(QString::fromStdString(PartnerBatch::supplierBody(false, {13}, v).dump()),
                 QStringLiteral(R"({"edit_all":false,"id_list":[13],"comment":"老厂","label_list":[4],"status":true})"));
    }

    // Done only on "retCode" 0; a refusal is the client's default toast.
    void batchAnswers_data() {
        QTest::addColumn<int>("retCode");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("0") << 0 << true << QStringList{};
        QTest::newRow("positive: the answer's message") << 3 << false << QStringList{QStringLiteral("未全部修改")};
        QTest::newRow("refused") << -1 << false << QStringList{};
    }
    void batchAnswers() {
        QFETCH(int, retCode);
        QFETCH(bool, done);
        QFETCH(QStringList, toasts);
        server().store().collection(QStringLiteral("batch_edit_code")).rows = {Json{{"id", 1}, {"ret_code", retCode}}};
        for (const QString &path : {QStringLiteral("base/customer/batch_edit"), QStringLiteral("base/supplier/batch_edit")}) {
            m_dialogs->toasts.clear();
            m_outcomes.clear();
            const Json body = path.contains(QLatin1String("customer"))
                                  ? PartnerBatch::customerBody(false, {11}, CustomerBatchValues{})
                                  : PartnerBatch::supplierBody(false, {13}, SupplierBatchValues{});
            QCOMPARE(testenv::wait(PartnerBatch::post(path, body)), done);
            QVERIFY2(retCode < 0 || m_outcomes.isEmpty(), qPrintable(m_outcomes.join('\n')));
            QCOMPARE(m_dialogs->toasts, toasts);
            QCOMPARE(m_outcomes.isEmpty(), retCode >= 0);
            const auto sent = server().requestsTo(path);
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent[0].json(), body);
            server().clearRequests();
        }
    }

    void levelDelete_data() {
        QTest::addColumn<int>("levelId");
        QTest::addColumn<int>("sys"); // -1 absent
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("the default level, not sys")
            << 2 << 0 << int(PriceLevelDeleteDecision::defaultTips)
            << "系统设置模块中，指定了【二批】为默认报价类型，不能删除，你可以先调整系统设置中的默认报价类型，再删除";
        QTest::newRow("an ordinary level") << 5 << 0 << int(PriceLevelDeleteDecision::confirmWarning)
                                           << "请谨慎操作！\n\n删除报价类型后，将删除其他所有商品输入的【二批】，并不可恢复，确认继续吗？";
        QTest::newRow("a system level") << 5 << 1 << int(PriceLevelDeleteDecision::sysTips)
                                        << "【二批】为系统内定报价类型，不能删除，可以修改名称";
        QTest::newRow("sys absent") << 5 << -1 << int(PriceLevelDeleteDecision::sysTips)
                                    << "【二批】为系统内定报价类型，不能删除，可以修改名称";
    }
    void levelDelete() {
        QFETCH(int, levelId);
        QFETCH(int, sys);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const PriceLevelData level =
            partnerRulesLevel(levelId, "二批", sys < 0 ? std::nullopt : std::optional<bool>(sys == 1));
        const auto decision = PriceLevelRules::deleteDecision(level, partnerRulesLevel(2, "批发价", false));
        QCOMPARE(int(decision.kind), kind);
        QCOMPARE(decision.text, text);
        // Without a default level only the kind of level decides.
        if (levelId == 2)
            QCOMPARE(int(PriceLevelRules::deleteDecision(level, std::nullopt).kind), int(PriceLevelDeleteDecision::confirmWarning));
    }

    void levelPages() {
        QList<PriceLevelData> levels;
        for (int i = 1; i <= 60; ++i)
            levels << partnerRulesLevel(i, "价", false);
        QCOMPARE(PriceLevelRules::pageOf(1, levels).size(), 60);
        QVERIFY(PriceLevelRules::pageOf(2, levels).isEmpty());
        QCOMPARE(PriceLevelRules::typeText(QStringLiteral("P")), QStringLiteral("进货价"));
        QCOMPARE(PriceLevelRules::typeText(std::nullopt), QStringLiteral("进货价"));
        QCOMPARE(PriceLevelRules::typeText(QStringLiteral("R")), QStringLiteral("零售价"));
    }

    void approval_data() {
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("match"); // "" none
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("action");
        QTest::addColumn<qint64>("tpId"); // 0 none
        QTest::addColumn<QString>("sentCode"); // "<none>" when not sent
        QTest::addColumn<QString>("question");
        const int bind = ApplyApprovalStep::bind;
        const int reply = ApplyApprovalStep::reply;
        QTest::newRow("phone match: bind") << "135" << "a@b.cn" << R"({"id": 11, "name": "张三"})" << "135" << bind
                                           << qint64(11) << "<none>"
                                           << "系统发现有老客户【张三】与该申请手机号相同，是否绑定为此客户？";
        QTest::newRow("phone, no match: register") << "135" << "" << "" << "135" << reply << qint64(0) << "<none>"
                                                   << "确认允许该客户访问商城，并注册到客户资料中吗？";
        QTest::newRow("a row without id is no match") << "135" << "" << R"({"name": "x"})" << "135" << reply << qint64(0)
                                                      << "<none>" << "确认允许该客户访问商城，并注册到客户资料中吗？";
        QTest::newRow("code match: bind with the code") << "" << "a@b.cn" << R"({"id": 12})" << "a@b.cn" << bind
                                                        << qint64(12) << "a@b.cn"
                                                        << "系统发现有老客户【】与该申请邮箱相同，是否绑定为此客户？";
        QTest::newRow("code, no match: register with the code") << "" << "a@b.cn" << "" << "a@b.cn" << reply << qint64(0)
                                                                << "a@b.cn" << "确认允许该客户访问商城，并注册到客户资料中吗？";
        QTest::newRow("neither") << "" << "" << "" << "" << reply << qint64(0) << ""
                                 << "用户未提交手机号，确认进行注册码？";
    }
    void approval() {
        QFETCH(QString, tel);
        QFETCH(QString, code);
        QFETCH(QString, match);
        QFETCH(QString, search);
        QFETCH(int, action);
        QFETCH(qint64, tpId);
        QFETCH(QString, sentCode);
        QFETCH(QString, question);
        CustomerApplyData apply;
        apply.tel = tel;
        apply.code = code;
        apply.openId = QStringLiteral("oX1");
        QCOMPARE(ApplyApprovalRules::searchText(apply).value_or(QString()), search);
        const auto step = ApplyApprovalRules::decide(
            apply, match.isEmpty() ? std::nullopt : std::optional<Json>(Json::parse(match.toStdString())));
        QCOMPARE(int(step.action), action);
        QCOMPARE(step.tpId.value_or(0), tpId);
        QCOMPARE(step.code.value_or(QStringLiteral("<none>")), sentCode);
        QCOMPARE(step.question, question);
        // Every reply and bind names the visitor.
        QCOMPARE(step.openId, std::optional<QString>(QStringLiteral("oX1")));
    }

    void checkedIdsAndRules() {
        PartnerCheckedIds ids;
        ids.checkRow(11, true);
        ids.checkRow(11, true);
        ids.checkRow(12, true);
        QCOMPARE(ids.ids(), (QList<qint64>{11, 12}));
        ids.pageLoaded(2);
        QCOMPARE(ids.ids().size(), 2);
        ids.pageLoaded(1);
        QVERIFY(ids.ids().isEmpty());
        ids.checkAll(true, {1, 2, 3});
        ids.checkRow(2, false);
        QCOMPARE(ids.ids(), (QList<qint64>{1, 3}));
        ids.checkAll(false, {1, 2, 3});
        QVERIFY(ids.ids().isEmpty());

        using namespace PartnerListRules;
        QCOMPARE(customerSortField(QStringLiteral("level_name")), std::optional<QString>(QStringLiteral("level_id")));
        QCOMPARE(customerSortField(QStringLiteral("owner_name")), std::optional<QString>(QStringLiteral("owner_id")));
        QCOMPARE(customerSortField(QStringLiteral("debt")), std::optional<QString>(QStringLiteral("debt")));
        QVERIFY(!customerSortField(std::nullopt));
        QCOMPARE(labelIdOfNode(QStringLiteral("4"), 0), std::optional<qint64>(4));
        QVERIFY(!labelIdOfNode(QStringLiteral("地区"), 2));
        QVERIFY(!labelIdOfNode(std::nullopt, 0));
    }
};

QTEST_GUILESS_MAIN(TstPartnerListRules)

#include "tst_partner_list_rules.moc"

} // namespace tst_partner_list_rules
