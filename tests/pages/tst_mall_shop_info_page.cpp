// labels: gui integration
// The shop presentation page offscreen against the stand-in: it loads the record into its
// fields, asks before saving, saves what was typed and closes with true.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "pages/mall/mall_shop_info_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "test_env.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_fixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace tst_mall_shop_info_page {

using Json = nlohmann::ordered_json;

class TstMallShopInfoPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &shops() { return server().store().collection(QStringLiteral("mall_shop")).rows; }
    MallShopInfoPage *page() {
        for (DialogRoute *r : DialogRoute::stack())
            if (auto *p = r->findChild<MallShopInfoPage *>())
                return p;
        return nullptr;
    }
    QLineEdit *line(const QString &name) {
        auto *row = page() ? page()->findChild<ItemEditor *>(name) : nullptr;
        return row ? row->editor()->lineEdit() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMallRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        shops() = {Json{{"address", "一路1号"}, {"firm_id", 1001}, {"logo", "mall/1001/logo.png"}, {"name", "小店"},
                        {"profile", "简介"}, {"shop_image", ""}, {"tel", "123"}}};
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
        m_dialogs.reset();
    }

    // A declined question sends nothing; a confirmed one saves the typed name (POST without
    // an element) and closes with true.
    void loadEditSave() {
        auto opened = Routes::inst().to(new MallShopInfoPage());
        QTRY_VERIFY_WITH_TIMEOUT(page(), 3000);
        QTRY_VERIFY2(line(QStringLiteral("shopName")), qPrintable(m_dialogs->toasts.join(QLatin1Char('|'))));
        QTRY_COMPARE(line(QStringLiteral("shopName"))->text(), QStringLiteral("小店"));
        QCOMPARE(line(QStringLiteral("shopTel"))->text(), QStringLiteral("123"));
        QLineEdit *name = line(QStringLiteral("shopName"));
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Shop A"));
        m_dialogs->confirmAnswers << false;
        testenv::wait(page()->save());
        QVERIFY(server().requestsTo(QStringLiteral("mall/shop/info")).size() == 1); // the load only
        QVERIFY(page());
        m_dialogs->confirmAnswers << true;
        testenv::wait(page()->save());
        const QVariant result = testenv::wait(std::move(opened));
        QCOMPARE(result, QVariant(true));
        const auto reqs = server().requestsTo(QStringLiteral("mall/shop/info"));
        QCOMPARE(reqs.last().method, QStringLiteral("POST"));
        QCOMPARE(shops().first()["name"], Json("Shop A"));
        QCOMPARE(shops().first()["logo"], Json("mall/1001/logo.png"));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("店铺信息保存成功!")));
    }
    // The stored information did not load: after "确认保存吗？" nothing is sent, and the tips
    // names what is missing.
    void failedLoadSendsNothing() {
        server().addFault(standin::Fault{.kind = standin::Fault::Kind::NegativeCode,
                                         .path = QStringLiteral("mall/shop/info"), .method = QStringLiteral("GET")});
        auto opened = Routes::inst().to(new MallShopInfoPage());
        QTRY_VERIFY_WITH_TIMEOUT(page(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->failedParts().isEmpty(), 5000);
        m_dialogs->confirmAnswers = {true};
        testenv::wait(page()->save());
        QTest::qWait(50); // a write that must not come has had its time
        for (const standin::Request &r : server().requestsTo(QStringLiteral("mall/shop/info")))
            QCOMPARE(r.method, QStringLiteral("GET"));
        QCOMPARE(m_dialogs->tips.value(0), QStringLiteral("网店信息未能加载，请重新加载后再保存"));
        QCOMPARE(shops().first()["logo"], Json("mall/1001/logo.png"));
        page()->cancel();
        testenv::wait(std::move(opened));
    }

    // The window closed while the record is being saved: the save ends without touching the
    // freed page (ASan watches).
    void closedDuringSave() {
        auto opened = Routes::inst().to(new MallShopInfoPage());
        QTRY_VERIFY_WITH_TIMEOUT(page(), 3000);
        QTRY_VERIFY(page()->partsLoaded());
        QTRY_VERIFY(line(QStringLiteral("shopName")));
        server().addFault(standin::Fault{.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("mall/shop/info"),
                                         .delayMs = 300, .method = QStringLiteral("write")});
        QPointer<MallShopInfoPage> alive(page());
        m_dialogs->confirmAnswers = {true};
        auto saving = page()->save();
        QTRY_VERIFY(server().requestsTo(QStringLiteral("mall/shop/info")).size() > 1);
        DialogRoute::top()->pop();
        QTRY_VERIFY(!alive);
        testenv::wait(std::move(saving));
        QTest::qWait(400); // the stalled answer arrives after the close
        testenv::wait(std::move(opened));
    }
};

ERP_WIDGET_TEST_MAIN(TstMallShopInfoPage)

#include "tst_mall_shop_info_page.moc"

} // namespace tst_mall_shop_info_page
