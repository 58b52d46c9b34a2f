// labels: integration
// Deleting goods: the right, the busy notice, the service's refusals that name a bill (with
// the two dialogs answered by a script), forcing past drafts, disabling instead, and every
// other failure told to the user.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "test_env.h"

#include <QtTest>

namespace tst_goods_delete {

using Json = nlohmann::ordered_json;

} // namespace tst_goods_delete
Q_DECLARE_METATYPE(GoodsRefusalChoice)
Q_DECLARE_METATYPE(GoodsWarningChoice)
namespace tst_goods_delete {

class TstGoodsDelete : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QList<GoodsRefusalChoice> m_refusalAnswers;
    QList<GoodsWarningChoice> m_warningAnswers;
    QList<GoodsDeleteRefusal> m_refusals;
    QList<GoodsDeleteRefusal> m_warnings;
    QList<QPair<qint64, qint64>> m_opened;
    QStringList m_outcomes;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        DioUtils::outcomeHook = [this](const RequestOutcome &o) { m_outcomes << o.message; };
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsListRoutes(server());
        GoodsListModel::deleteDialogs.refusal = [this](GoodsDeleteRefusal r) -> QCoro::Task<GoodsRefusalChoice> {
            m_refusals << r;
            co_return m_refusalAnswers.isEmpty() ? GoodsRefusalChoice::close : m_refusalAnswers.takeFirst();
        };
        GoodsListModel::deleteDialogs.warning = [this](GoodsDeleteRefusal r) -> QCoro::Task<GoodsWarningChoice> {
            m_warnings << r;
            co_return m_warningAnswers.isEmpty() ? GoodsWarningChoice::close : m_warningAnswers.takeFirst();
        };
        GoodsListModel::deleteDialogs.openBill = [this](qint64 bill, BillType type) { m_opened << qMakePair(bill, billTypeNumber(type)); };
    }
    void cleanupTestCase() {
        GoodsListModel::deleteDialogs = {};
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.modifyGoods = true;
        Firm::signIn(record);
        m_standin->signIn();
        rows("goods") = {Json{{"id", 1}, {"name", "可乐"}, {"status", 1}}, Json{{"id", 2}, {"name", "雪碧"}, {"status", 1}}};
        rows("goods_bill").clear();
        m_refusalAnswers.clear();
        m_warningAnswers.clear();
        m_refusals.clear();
        m_warnings.clear();
        m_opened.clear();
        m_outcomes.clear();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() { m_dialogs.reset(); }

    void loop_data() {
        QTest::addColumn<QString>("bill");     // "posted", "draft" or "" (none)
        QTest::addColumn<QList<int>>("answers"); // the dialog answers, in order
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("bodies"); // the DELETE bodies sent
        QTest::addColumn<int>("statusRequests");
        QTest::addColumn<int>("left"); // goods left in the store
        const QString once = R"({"id_list":[1,2],"force_delete":false})";
        const QString forced = R"({"id_list":[1,2],"force_delete":true})";
        QTest::newRow("no bill: deleted") << "" << QList<int>{} << 1 << QStringList{once} << 0 << 0;
        QTest::newRow("posted bill, 停用商品: disabled")
            << "posted" << QList<int>{int(GoodsRefusalChoice::stopGoods)} << 2 << QStringList{once} << 1 << 2;
        QTest::newRow("posted bill, closed") << "posted" << QList<int>{int(GoodsRefusalChoice::close)} << 0 << QStringList{once}
                                             << 0 << 2;
        QTest::newRow("posted bill, 查看单据 opens it")
            << "posted" << QList<int>{int(GoodsRefusalChoice::openBill)} << 0 << QStringList{once} << 0 << 2;
        QTest::newRow("drafts, 强制删除商品: sent again, deleted")
            << "draft" << QList<int>{int(GoodsWarningChoice::forceDelete)} << 1 << QStringList{once, forced} << 0 << 0;
        QTest::newRow("drafts, 放弃删除商品") << "draft" << QList<int>{int(GoodsWarningChoice::giveUp)} << 0
                                              << QStringList{once} << 0 << 2;
        QTest::newRow("drafts, closed") << "draft" << QList<int>{int(GoodsWarningChoice::close)} << 0 << QStringList{once} << 0
                                        << 2;
    }
    void loop() {
        QFETCH(QString, bill);
        QFETCH(QList<int>, answers);
        QFETCH(int, result);
        QFETCH(QStringList, bodies);
        QFETCH(int, statusRequests);
        QFETCH(int, left);
        if (!bill.isEmpty())
            rows("goods_bill") = {Json{{"goods_id", 2}, {"bill_id", 880}, {"type_id", 4}, {"code", "XS-0001"},
                                       {"draft", bill == QLatin1String("draft")}}};
        for (int a : answers) {
            if (bill == QLatin1String("posted"))
                m_refusalAnswers << GoodsRefusalChoice(a);
            else
                m_warningAnswers << GoodsWarningChoice(a);
        }
        QCOMPARE(testenv::wait(GoodsListModel::deleteGoods({1, 2})), result);
        QStringList sent;
        for (const auto &r : server().requestsTo("base/goods/list"))
            sent << QString::fromUtf8(r.body);
        QCOMPARE(sent, bodies);
        QCOMPARE(server().requestsTo("base/goods/status").size(), statusRequests);
        QCOMPARE(rows("goods").size(), left);
        if (statusRequests)
            QCOMPARE(server().store().find("goods", "2")->value("status", 1), 0);
        const auto &asked = bill == QLatin1String("posted") ? m_refusals : m_warnings;
        QCOMPARE(asked.size(), bill.isEmpty() ? 0 : 1);
        if (!bill.isEmpty()) {
            QCOMPARE(asked[0].billId, 880);
            QCOMPARE(asked[0].typeId, BillType::Sale);
            QCOMPARE(asked[0].billCode, QStringLiteral("XS-0001"));
            QVERIFY(asked[0].message.contains(QStringLiteral("┋XS-0001┋")));
        }
        QCOMPARE(m_opened.size(), answers.value(0) == int(GoodsRefusalChoice::openBill) && bill == "posted" ? 1 : 0);
        // The notice never outlives the loop.
        QVERIFY(m_dialogs->progressShown >= 1);
        QVERIFY(m_dialogs->progressHidden >= m_dialogs->progressShown);
        QCOMPARE(m_dialogs->toasts.contains(QStringLiteral("商品删除成功")), result == 1);
        QVERIFY(m_outcomes.isEmpty());
    }

    // Any other failure: nothing deleted, the service's or the transport's message shown,
    // and the notice gone.
    void otherFailure_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("refusal without a bill")
            << int(standin::Fault::Kind::NegativeCode) << QStringLiteral("货品正在盘点，不能删除");
        QTest::newRow("service unavailable") << int(standin::Fault::Kind::Malformed) << QString();
    }
    void otherFailure() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        standin::Fault fault;
        fault.kind = standin::Fault::Kind(kind);
        fault.path = QStringLiteral("base/goods/list");
        fault.code = -7;
        if (!message.isEmpty())
            fault.message = message;
        server().addFault(fault);
        QCOMPARE(testenv::wait(GoodsListModel::deleteGoods({1})), 0);
        QCOMPARE(m_refusals.size() + m_warnings.size(), 0);
        QCOMPARE(m_dialogs->toasts.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(m_dialogs->toasts.first(), message);
        QVERIFY(!m_dialogs->toasts.first().isEmpty());
        QVERIFY(m_dialogs->progressHidden >= m_dialogs->progressShown);
        QCOMPARE(rows("goods").size(), 2);
    }

    void withoutTheRight() {
        Firm::data.modifyGoods = false;
        QCOMPARE(testenv::wait(GoodsListModel::deleteGoods({1})), 0);
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("你没有权限删除商品")});
        QCOMPARE(server().requests().size(), 0);
        QCOMPARE(m_dialogs->progressShown, 0);
    }
};

QTEST_GUILESS_MAIN(TstGoodsDelete)

#include "tst_goods_delete.moc"

} // namespace tst_goods_delete
