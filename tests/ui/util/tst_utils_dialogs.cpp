// labels: gui integration
#include "widget_test_main.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "test_env.h"
#include "util/server_area.h"
#include "ui/util/service_dialogs.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"

#include <QImage>
#include <QLabel>
#include <QtTest>

namespace tst_utils_dialogs {

namespace {
class FakePermissions : public PermissionService {
public:
    PermissionState answer = PermissionState::PermanentlyDenied;
    int settingsOpened = 0;
    QCoro::Task<PermissionState> status(const QString &) override { co_return PermissionState::Denied; }
    QCoro::Task<PermissionState> request(const QString &) override { co_return answer; }
    void openAppSettings() override { ++settingsOpened; }
};

QString captionOf(ExIconButton *b) { return qobject_cast<QLabel *>(b->caption())->text(); }
} // namespace

class TstUtilsDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> frame;

private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<widgettest::Frame>(); }

    void permissionExplanationAndRefusal() {
        auto fake = std::make_shared<FakePermissions>();
        PlatformServices::instance().registerService(fake);
        auto task = Utils::requestPermission(PermissionType::camera, QStringLiteral("为了扫描商品条码"));
        QTRY_VERIFY(DialogRoute::top());
        DialogRoute *tips = DialogRoute::top();
        QCOMPARE(tips->findChild<QLabel *>(QStringLiteral("content"))->text(),
                 QStringLiteral("软件需要开启拍照权限，为了扫描商品条码，确认继续吗"));
        auto *go = tips->findChild<ExIconButton *>(QStringLiteral("button"));
        QCOMPARE(captionOf(go), QStringLiteral("继续"));
        QTest::mouseClick(tips, Qt::LeftButton, {}, QPoint(5, 5)); // not dismissible
        QTest::qWait(20); // a close that must not come: a fixed wait is the check
        QCOMPARE(DialogRoute::top(), tips);
        QTest::mouseClick(go, Qt::LeftButton);
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top() != tips);
        DialogRoute *refusal = DialogRoute::top();
        auto *confirm = refusal->findChild<ExIconButton *>(QStringLiteral("confirmButton"));
        QCOMPARE(captionOf(confirm), QStringLiteral("去设置中心"));
        auto *question = refusal->findChild<QLabel *>(QStringLiteral("question"));
        QVERIFY(question->alignment() & Qt::AlignLeft);
        QTest::mouseClick(refusal, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(20); // a close that must not come has had its time
        QCOMPARE(DialogRoute::top(), refusal);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(testenv::wait(std::move(task)), false);
        QCOMPARE(fake->settingsOpened, 1);
        PlatformServices::instance().registerService(std::make_shared<UnavailableService>(fake->key()));
    }

    void serviceContactDialog() {
        // The code picture comes from the current region's image host.
        testenv::StandinFixture standin;
        ServerArea::currArea().scheme = QStringLiteral("http"); // the stand-in speaks plain HTTP
        QImage code(240, 240, QImage::Format_RGB32);
        code.fill(Qt::black);
        standin::objectStore(standin.server()).put(QStringLiteral("sys/other/cust_service1.png"), testenv::pngBytes(code));
        QCOMPARE(ServiceDialogs::serviceQrUrl(), ServerArea::currArea().cosUrl() +
                                                     QStringLiteral("/sys/other/cust_service1.png?imageMogr2/crop/200x200/gravity/center"));
        auto task = ServiceDialogs::openWechatServiceDialog();
        DialogRoute *route = DialogRoute::top();
        QVERIFY(route);
        QCOMPARE(route->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("联系客服"));
        QStringList texts;
        for (auto *l : route->findChildren<QLabel *>(QStringLiteral("contactText")))
            texts << l->text();
        QCOMPARE(texts, QStringList({QStringLiteral("请打开手机微信扫码与客服沟通"), QStringLiteral("请用WhatsApp扫码与客服沟通")}));
        QVERIFY(!route->findChild<QLabel *>(QStringLiteral("whatsAppQr"))->pixmap().isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!route->findChild<QLabel *>(QStringLiteral("wechatQr"))->pixmap().isNull(), 5000);
        for (auto *l : route->findChildren<QLabel *>(QStringLiteral("contactText")))
            QVERIFY(l->width() >= l->sizeHint().width() || l->height() >= l->heightForWidth(l->width()));
        QVERIFY(!task.isReady());
        QTest::mouseClick(route->findChild<ExIconButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        ServerArea::currArea().scheme = QStringLiteral("https");
    }
};

ERP_WIDGET_TEST_MAIN(TstUtilsDialogs)

#include "tst_utils_dialogs.moc"

} // namespace tst_utils_dialogs
