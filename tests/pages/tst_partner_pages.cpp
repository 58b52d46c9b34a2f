// labels: gui integration
// The partner pages over the stand-in: a batch edit that the service answers with a positive
// code, and the cards of the shop visitors' applications (avatar, telephone button).
#include "widget_test_main.h"
#include "fake_services.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "pages/base/customer/batch_edit_customer_page.h"
#include "pages/base/customer/wx_customer_apply_page.h"
#include "platform/platform_services.h"
#include "scripted_dialogs.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_partner_pages {

using Json = nlohmann::ordered_json;

namespace {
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
} // namespace

class TstPartnerPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeUrlLauncher> m_launcher;

    standin::Server &server() { return m_standin->server(); }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        m_launcher = std::make_shared<testenv::FakeUrlLauncher>();
        PlatformServices::instance().registerService(m_launcher);
        FirmData record;
        record.firmId = 1001;
        record.modifyTp = true;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
    }
    void cleanupTestCase() {
        closeWindows();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_launcher->launched.clear();
        server().store().collection(QStringLiteral("batch_edit_code")).rows.clear();
        server().store().collection(QStringLiteral("tp")).rows = {
            Json::parse(R"({"id": 11, "name": "张三", "type": 1, "status": 1})"),
            Json::parse(R"({"id": 12, "name": "李四", "type": 1, "status": 1})")};
        server().clearRequests();
    }
    void cleanup() {
        server().clearFaults();
        server().releaseStalled();
        closeWindows();
        m_dialogs.reset();
    }

    // Only "retCode" 0 closes the page with true; another success code keeps it open with the
    // service's message.
    void batchEditAnswers_data() {
        QTest::addColumn<int>("retCode");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("0") << 0 << true << QStringLiteral("客户资料批量修改成功！");
        QTest::newRow("positive") << 3 << false << QStringLiteral("未全部修改");
    }
    void batchEditAnswers() {
        QFETCH(int, retCode);
        QFETCH(bool, closed);
        QFETCH(QString, toast);
        server().store().collection(QStringLiteral("batch_edit_code")).rows = {Json{{"id", 1}, {"ret_code", retCode}}};
        auto result = std::make_shared<std::optional<QVariant>>();
        auto run = [](QWidget *page, std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to(page);
        };
        auto task = run(new BatchEditCustomerPage({11, 12}, false), result);
        BatchEditCustomerPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<BatchEditCustomerPage>()));
        testenv::wait(page->formSubmitted());
        QCOMPARE(server().requestsTo(QStringLiteral("base/customer/batch_edit")).size(), 1);
        QTRY_VERIFY(m_dialogs->toasts.contains(toast));
        if (closed) {
            QTRY_VERIFY(result->has_value());
            QCOMPARE(result->value().toBool(), true);
        } else {
            QTest::qWait(50); // what must not come has had its time
            QCOMPARE(openedPage<BatchEditCustomerPage>(), page);
            QVERIFY(!result->has_value());
        }
    }

    // A card shows the visitor's avatar from the image host (the plain picture without one), and
    // a telephone button only for a visitor who gave a number; it dials that number.
    void applicationCards() {
        server().store().collection(QStringLiteral("mina_apply")).rows = {
            Json::parse(R"({"open_id": "o-1", "nick_name": "小王", "tel": "13500000001", "avatar_url": "mina/avatar/1.png",
                            "reply": 1, "tp_id": 0, "create_time": "2024-03-15 09:30:05"})"),
            Json::parse(R"({"open_id": "o-2", "nick_name": "", "tel": "", "code": "v@example.com",
                            "reply": 1, "tp_id": 0, "create_time": "2024-03-16 10:00:00"})")};
        Routes::inst().to(new WxCustomerApplyPage);
        WxCustomerApplyPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<WxCustomerApplyPage>()));
        QTRY_COMPARE(page->findChildren<QWidget *>(QStringLiteral("applyCard")).size(), 2);
        const QList<QWidget *> cards = page->findChildren<QWidget *>(QStringLiteral("applyCard"));
        QWidget *first = nullptr, *second = nullptr;
        for (QWidget *c : cards)
            (c->findChild<ExIconButton *>(QStringLiteral("applyPhone")) ? first : second) = c;
        QVERIFY(first && second);
        auto *avatar = qobject_cast<LoadImage *>(first->findChild<QWidget *>(QStringLiteral("applyAvatar")));
        QVERIFY(avatar);
        QCOMPARE(avatar->params().path, std::optional<QString>(QStringLiteral("mina/avatar/1.png")));
        QCOMPARE(avatar->params().cosStyle, QStringLiteral("?imageMogr2/crop/200x200/gravity/center"));
        auto *plain = qobject_cast<LoadAssetImage *>(second->findChild<QWidget *>(QStringLiteral("applyAvatar")));
        QVERIFY(plain);
        QVERIFY(!plain->pixmap().isNull());
        QVERIFY(!second->findChild<ExIconButton *>(QStringLiteral("applyPhone")));
        first->findChild<ExIconButton *>(QStringLiteral("applyPhone"))->click();
        QCOMPARE(m_launcher->launched, QList<QUrl>{QUrl(QStringLiteral("tel:13500000001"))});
    }

    // A second press on a card while its reply or bind is on its way neither asks nor sends.
    void applicationAnswersOnce_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tel");  // the visitor's; "135" matches 张三
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("confirms");
        QTest::newRow("允许") << "applyAllow" << "13900000009" << "mina/apply/reply" << 1;
        QTest::newRow("拒绝") << "applyReject" << "13900000009" << "mina/apply/reply" << 0;
        QTest::newRow("bind") << "applyAllow" << "135" << "mina/apply/bind" << 1;
    }
    void applicationAnswersOnce() {
        QFETCH(QString, button);
        QFETCH(QString, tel);
        QFETCH(QString, path);
        QFETCH(int, confirms);
        server().store().collection(QStringLiteral("tp")).rows.first()["tel"] = "135";
        server().store().collection(QStringLiteral("mina_apply")).rows = {
            Json{{"open_id", "o-9"}, {"nick_name", "小赵"}, {"tel", tel.toStdString()}, {"code", ""}, {"reply", 1}, {"tp_id", 0},
                 {"create_time", "2024-03-15 09:30:05"}}};
        Routes::inst().to(new WxCustomerApplyPage);
        WxCustomerApplyPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<WxCustomerApplyPage>()));
        QTRY_COMPARE(page->findChildren<QWidget *>(QStringLiteral("applyCard")).size(), 1);
        QWidget *card = page->findChild<QWidget *>(QStringLiteral("applyCard"));
        auto *pressed = card->findChild<ExButton *>(button);
        QVERIFY(pressed && pressed->isEnabled());
        standin::Fault f;
        f.path = path;
        f.kind = standin::Fault::Kind::Stall;
        f.delayMs = 300;
        server().addFault(f);
        m_dialogs->confirmAnswers = {true, true};
        QTest::mouseClick(pressed, Qt::LeftButton);
        QTRY_COMPARE(server().requestsTo(path).size(), qsizetype(1));
        QVERIFY(!pressed->isEnabled());
        QTest::mouseClick(pressed, Qt::LeftButton);
        QTest::qWait(450); // what must not come has had its time
        QCOMPARE(server().requestsTo(path).size(), qsizetype(1));
        QCOMPARE(m_dialogs->confirms.size(), confirms);
        if (button == QLatin1String("applyReject"))
            QCOMPARE(server().requestsTo(path).first().json()["reply"], Json(3));
        server().clearFaults();
    }
};

ERP_WIDGET_TEST_MAIN(TstPartnerPages)

#include "tst_partner_pages.moc"

} // namespace tst_partner_pages
