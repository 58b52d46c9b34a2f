// labels: gui integration
// The upgrade notice and its decision table, the region chooser with its speed test and the
// region button, the language selector.
#include "widget_test_main.h"
#include "model/login/login_model.h"
#include "network/dio_utils.h"
#include "standin_fixture.h"
#include "util/language.h"
#include "util/server_area.h"
#include "widgets/widget_fixture.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/number_progress.h"
#include "widgets/dialog/update_dialog.h"
#include "widgets/dialog/upgrade_util.h"
#include "util/state_notify.h"
#include "widgets/language_select.h"
#include "widgets/server_area_select.h"

#include <QLabel>
#include <QtTest>

namespace tst_login_widgets {

using Json = nlohmann::ordered_json;

namespace {
void closeDialogs() {
    for (DialogRoute *r : DialogRoute::stack())
        r->pop();
    QTest::qWait(20); // the closed routes are deleted before the next test
}
} // namespace

class TstLoginWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    Json m_version;

    standin::Server &server() { return m_standin->server(); }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        testenv::wait(Language::init());
        m_standin = std::make_unique<testenv::StandinFixture>();
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/login/version"),
                            [this](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), m_version);
                            },
                            false);
        ServerArea::init();
    }
    void cleanup() { closeDialogs(); }
    void cleanupTestCase() {
        m_standin.reset();
        m_frame.reset();
    }

    void upgradeDecision_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("seen");
        QTest::addColumn<bool>("offered");
        QTest::newRow("0 with address") << 0 << "https://x.example/d" << false << false;
        QTest::newRow("1 first time") << 1 << "https://x.example/d" << false << true;
        QTest::newRow("1 seen") << 1 << "https://x.example/d" << true << false;
        QTest::newRow("2 seen") << 2 << "https://x.example/d" << true << true;
        QTest::newRow("3 seen") << 3 << "https://x.example/d" << true << true;
        QTest::newRow("3 no address") << 3 << "" << false << false;
    }
    void upgradeDecision() {
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(bool, seen);
        QFETCH(bool, offered);
        VersionData v;
        v.upgradeType = type;
        v.downloadUrl = url;
        QCOMPARE(UpgradeUtil::shouldOffer(v, seen), offered);
    }

    void optionalNoticeOnceForcedAlways() {
        SpUtil::remove(QStringLiteral("upgradeTips"));
        m_version = {{"download_url", "https://x.example/d"}, {"upgrade_type", 1}, {"ver", "5.6.0"}};
        testenv::wait(UpgradeUtil::checkAppUpgrade());
        QVERIFY(UpdateDialog::current() && UpdateDialog::current()->isShowing());
        UpdateWidget *w = UpdateDialog::current()->widget();
        QCOMPARE(w->titleText(), QStringLiteral("发现新版本5.6.0，是否立即升级？"));
        QVERIFY(w->contentText().isEmpty());
        QVERIFY(w->closeControl());
        QVERIFY(!UpdateDialog::current()->show()); // not twice
        QTest::mouseClick(w->findChild<ExIconButton *>(QStringLiteral("update_ic_close")), Qt::LeftButton);
        QTRY_VERIFY(!UpdateDialog::current()->isShowing());
        QVERIFY(SpUtil::getBool(QStringLiteral("upgradeTips")));
        testenv::wait(UpgradeUtil::checkAppUpgrade()); // seen: not again
        QVERIFY(!UpdateDialog::current()->isShowing());

        m_version = {{"download_url", "https://x.example/d"}, {"upgrade_type", 3}, {"ver", "6.0"}, {"upgrade_tips", "修复"}};
        testenv::wait(UpgradeUtil::checkAppUpgrade());
        QVERIFY(UpdateDialog::current()->isShowing());
        w = UpdateDialog::current()->widget();
        QCOMPARE(w->titleText(), QStringLiteral("请升级到新版本6.0"));
        QCOMPARE(w->contentText(), QStringLiteral("修复"));
        QVERIFY(!w->closeControl());
        DialogRoute *route = DialogRoute::top();
        QTest::keyClick(route, Qt::Key_Escape);
        QVERIFY(!route->maybePop());
        QVERIFY(UpdateDialog::current()->isShowing());
        QVERIFY(UpdateDialog::current()->dismiss());
    }

    // A published download progress replaces the button by the percentage bar in the notice's
    // colour, its figure written over it.
    void downloadProgressIsNumbered() {
        m_version = {{"download_url", "https://x.example/d"}, {"upgrade_type", 2}, {"ver", "5.7.0"}};
        testenv::wait(UpgradeUtil::checkAppUpgrade());
        QVERIFY(UpdateDialog::current() && UpdateDialog::current()->isShowing());
        UpdateWidget *w = UpdateDialog::current()->widget();
        auto *bar = w->findChild<NumberProgress *>();
        QVERIFY(bar);
        QVERIFY(!bar->isVisible());
        QVERIFY(w->updateButton()->isVisible());
        StateNotify::inst().publish(QStringLiteral("refreshAppUpgradeDownload"), 0.426);
        QVERIFY(bar->isVisible());
        QVERIFY(!w->updateButton()->isVisible());
        QCOMPARE(bar->text(), QStringLiteral("42%"));
        StateNotify::inst().publish(QStringLiteral("refreshAppUpgradeDownload"), 1.2);
        QCOMPARE(bar->text(), QStringLiteral("100%"));
        QVERIFY(UpdateDialog::current()->dismiss());
    }

    void versionFailureShowsNothing() {
        server().addFault({.kind = standin::Fault::Kind::BadGateway, .path = QStringLiteral("sys/login/version")});
        const bool before = UpdateDialog::current() && UpdateDialog::current()->isShowing();
        testenv::wait(UpgradeUtil::checkAppUpgrade());
        QVERIFY(!UpgradeUtil::lastVersion);
        QCOMPARE(UpdateDialog::current() && UpdateDialog::current()->isShowing(), before);
    }

    void latencyColours_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("-1") << -1 << "测试中..." << QColor::fromRgba(0xFFA5A5A5);
        QTest::newRow("0") << 0 << "未知..." << QColor::fromRgba(0xFFA5A5A5);
        QTest::newRow("700") << 700 << "较快(700毫秒)" << QColor::fromRgba(0xFF3BD26B);
        QTest::newRow("701") << 701 << "较慢(701毫秒)" << QColor::fromRgba(0xFFEEA300);
        QTest::newRow("3001") << 3001 << "较慢(3001毫秒)" << QColor::fromRgba(0xFFE03E4E);
        QTest::newRow("5001") << 5001 << "超时(5001毫秒)" << QColor::fromRgba(0xFFE03E4E);
    }
    void latencyColours() {
        QFETCH(int, ms);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        Area a;
        a.responseTime = ms;
        QCOMPARE(a.responseStr(), text);
        QCOMPARE(areaResponseColor(ms), colour);
    }

    void chooserTestsOnceInTenSecondsAndKeepsTheBaseUrl() {
        for (Area &a : ServerArea::list())
            a.responseTime = 0;
        const QString base = DioUtils::baseUrl();
        server().clearRequests();
        auto *chooser = new SelectServerAreaWidget;
        chooser->show(); // first region never measured: a test starts at once
        QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/login/trade")).size(), 3);
        QCOMPARE(DioUtils::baseUrl(), base);
        QTest::mouseClick(chooser->testButton(), Qt::LeftButton); // within 10 s: nothing
        QTest::qWait(100); // a test that must not start: a fixed wait is the check
        QCOMPARE(server().requestsTo(QStringLiteral("sys/login/trade")).size(), 3);
        QTRY_VERIFY(chooser->responseLabel(0)->text().contains(QStringLiteral("较快")));
        delete chooser;
    }

    void regionButtonSwitchesTheRegion() {
        Area seen;
        ServerAreaSelectParams p;
        p.onChanged = [&seen](const Area &a) { seen = a; };
        ServerAreaSelect button(p);
        button.show();
        QCOMPARE(button.shownText(), QStringLiteral("区域： ") + ServerArea::currArea().name);
        button.choose();
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<SelectServerAreaWidget *>());
        auto *chooser = DialogRoute::top()->findChild<SelectServerAreaWidget *>();
        QTest::mouseClick(chooser->areaButton(2), Qt::LeftButton);
        QTRY_COMPARE(seen.key, QStringLiteral("us"));
        QCOMPARE(ServerArea::currArea().key, QStringLiteral("us"));
        QCOMPARE(DioUtils::baseUrl(), ServerArea::currArea().apiUrl + QStringLiteral("globle_zone/v1/"));
        QCOMPARE(SpUtil::getString(QStringLiteral("serverAreaKey")), std::optional<QString>(QStringLiteral("us")));
        QTRY_COMPARE(button.shownText(), QStringLiteral("区域： ") + ServerArea::currArea().name);
    }

    void sameLanguageChangesNothing() {
        LanguageSelectParams p;
        p.showText = true;
        p.reLogin = true;
        LanguageSelect select(p);
        select.show();
        const QString before = Language::currLan().code;
        select.choose();
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("languageList")));
        auto *row = DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("language_") + before);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        QTest::qWait(50); // a question that must not come has had its time
        QVERIFY(DialogRoute::stack().isEmpty()); // no question
        QCOMPARE(Language::currLan().code, before);
    }
};

ERP_WIDGET_TEST_MAIN(TstLoginWidgets)

#include "tst_login_widgets.moc"

} // namespace tst_login_widgets
