// The device facts the sign-in sends: one device id kept in the preferences across runs, a new
// one for a new installation, and the system's release from the device information service,
// asked once per run.
#include "platform/platform_services.h"
#include "platform/services.h"
#include "test_env.h"
#include "util/device_utils.h"

#include <QUuid>
#include <QtTest>

namespace tst_device_utils {

namespace {
class DeviceUtilsInfo : public DeviceInfoService {
public:
    QCoro::Task<QVariantMap> deviceInfo() override {
        ++asked;
        co_return answer;
    }
    QVariantMap answer;
    int asked = 0;
};

QString deviceId() { return DeviceUtils::deviceMap().value(QStringLiteral("deviceId")).toString(); }
} // namespace

class TstDeviceUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        DeviceUtils::resetForTests();
        PlatformServices::instance().clear();
    }
    void cleanup() {
        DeviceUtils::resetForTests();
        PlatformServices::instance().clear();
    }

    void idKeptAcrossRuns() {
        for (int run = 0; run < 3; ++run)
            QTest::ignoreMessage(QtWarningMsg, "device: no device information service");
        QString first;
        {
            testenv::PrefsFixture prefs;
            testenv::wait(DeviceUtils::init());
            first = deviceId();
            QVERIFY(!QUuid::fromString(first).isNull());
            // The next run reads the preferences file again and sends the same id.
            prefs.reopen();
            DeviceUtils::resetForTests();
            testenv::wait(DeviceUtils::init());
            QCOMPARE(deviceId(), first);
            QVERIFY(prefs.fileText().contains(first.toUtf8()));
        }
        DeviceUtils::resetForTests();
        testenv::PrefsFixture fresh; // another installation
        testenv::wait(DeviceUtils::init());
        QVERIFY(!QUuid::fromString(deviceId()).isNull());
        QVERIFY(deviceId() != first);
    }

    void systemReleaseAskedOncePerRun() {
        testenv::PrefsFixture prefs;
        auto info = std::make_shared<DeviceUtilsInfo>();
        info->answer = {{QStringLiteral("osRelease"), QStringLiteral("6.1.0")}};
        PlatformServices::instance().registerService(info);
        testenv::wait(DeviceUtils::init());
        testenv::wait(DeviceUtils::init());
        QCOMPARE(info->asked, 1);
        QCOMPARE(DeviceUtils::deviceMap().value(QStringLiteral("osVer")).toString(), QStringLiteral("6.1.0"));
        QVERIFY(!DeviceUtils::isPad());
        // An answer without the release keeps the id and adds nothing more.
        DeviceUtils::resetForTests();
        info->answer.clear();
        QTest::ignoreMessage(QtWarningMsg, "device: device information failed");
        testenv::wait(DeviceUtils::init());
        QVERIFY(!deviceId().isEmpty());
        QVERIFY(!DeviceUtils::deviceMap().contains(QStringLiteral("osVer")));
    }
};

QTEST_GUILESS_MAIN(TstDeviceUtils)

#include "tst_device_utils.moc"

} // namespace tst_device_utils
