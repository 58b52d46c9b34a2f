// labels: integration
// The cloud printing client against the stand-in cloud service: the bound box, the printer
// list, print jobs and every way a call can end.
#include "entity/other/remembered_printer.h"
#include "model/print/cloud_print_model.h"
#include "model/print/print_job_lines.h"
#include "network/http_transport.h"
#include "scripted_dialogs.h"
#include "standin_cloud_print_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/sp_util.h"

#include <QImage>
#include <QRegularExpression>
#include <QtTest>

namespace tst_cloud_print_model {

using standin::CloudPrintStandin;

class TstCloudPrintModel : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    CloudPrintStandin *m_cloud = nullptr;

    QList<standin::Request> cloudRequests() const {
        QList<standin::Request> out;
        for (const auto &r : (*m_standin)->requests())
            if (r.path.startsWith(QLatin1String("/api/")))
                out << r;
        return out;
    }

    CloudDeviceDataRow firstPrinter() {
        CloudPrintModel::bindBox(QStringLiteral("CB-1001:box-key-1001"));
        const auto list = testenv::wait(CloudPrintModel::printerList());
        return list.rows.value(0);
    }

    QByteArray png() {
        QImage image(576, 1000, QImage::Format_RGB32);
        image.fill(Qt::white);
        return testenv::pngBytes(image);
    }

private Q_SLOTS:
    void init() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        m_cloud = &standin::cloudPrint(m_standin->server());
        CloudPrintModel::connectTimeoutMs = 30000;
        CloudPrintModel::receiveTimeoutMs = 30000;
        CloudPrintModel::init();
    }
    void cleanup() {
        (*m_standin)->releaseStalled();
        m_standin.reset();
        m_prefs.reset();
    }

    void boundBox_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        QTest::newRow("none") << QString() << QString() << QString();
        QTest::newRow("id:key") << QStringLiteral("CB-1:k1") << QStringLiteral("CB-1") << QStringLiteral("k1");
        QTest::newRow("a:b:c") << QStringLiteral("a:b:c") << QStringLiteral("a") << QStringLiteral("c");
        QTest::newRow("no colon") << QStringLiteral("solo") << QStringLiteral("solo") << QStringLiteral("solo");
    }
    void boundBox() {
        QFETCH(QString, stored);
        QFETCH(QString, id);
        QFETCH(QString, key);
        if (!stored.isEmpty())
            SpUtil::putString(RememberedPrinter::boxSecretKey, stored);
        CloudPrintModel::init();
        QCOMPARE(CloudPrintModel::boxId, id);
        QCOMPARE(CloudPrintModel::boxKey, key);
    }

    void noBoxSendsNothing() {
        QVERIFY(CloudPrintModel::boxId.isEmpty());
        const auto list = testenv::wait(CloudPrintModel::printerList());
        QVERIFY(list.rows.isEmpty());
        QVERIFY(cloudRequests().isEmpty());
    }

    void listCarriesTheBox() {
        CloudPrintModel::bindBox(QStringLiteral("CB-1001:box-key-1001"));
        QCOMPARE(SpUtil::getString(RememberedPrinter::boxSecretKey), std::optional<QString>(QStringLiteral("CB-1001:box-key-1001")));
        const auto list = testenv::wait(CloudPrintModel::printerList());
        QVERIFY(list.ok);
        QCOMPARE(list.rows.size(), 2);
        QCOMPARE(list.rows[0].printerName, QStringLiteral("前台小票机"));
        QCOMPARE(list.rows[0].deviceId, QStringLiteral("CB-1001"));
        QCOMPARE(list.rows[1].deviceKey, QStringLiteral("box-key-1001"));
        QCOMPARE(CloudPrintModel::getSpecs(list.rows[1].species), QStringLiteral("标签"));
        QCOMPARE(CloudPrintModel::getSpecs(8), QString());
        QCOMPARE(CloudPrintModel::getStateStr(QStringLiteral("offline")), QStringLiteral("未知"));
        QCOMPARE(CloudPrintModel::getDriverType(1), QStringLiteral("已适配"));
        const auto sent = cloudRequests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].header("ApiKey"), QByteArray("cp-standin-4Rk8Wq"));
        QVERIFY(sent[0].header("Authorization").isEmpty());
    }

    // A box id from a scanned code is data: "&" and "=" in it stay inside its own parameter.
    void idWithAmpersandStaysOneParameter() {
        CloudPrintStandin::Box box;
        box.id = QStringLiteral("CB&deviceKey=x");
        box.key = QStringLiteral("k=1&a");
        box.printers = Json::array({{{"MDL", "M"}, {"printer_name", "P"}}});
        m_cloud->boxes << box;
        CloudPrintModel::bindBox(box.id + u':' + box.key);
        QCOMPARE(CloudPrintModel::boxId, box.id);
        const auto list = testenv::wait(CloudPrintModel::printerList());
        QCOMPARE(list.rows.size(), 1);
        const auto sent = cloudRequests();
        QCOMPARE(sent[0].query.size(), 2);
        QCOMPARE(sent[0].queryValue(QStringLiteral("deviceId")), std::optional<QString>(box.id));
        QCOMPARE(sent[0].queryValue(QStringLiteral("deviceKey")), std::optional<QString>(box.key));
    }

    void jobFieldsInOrder() {
        testenv::ScriptedDialogs dialogs;
        const CloudDeviceDataRow printer = firstPrinter();
        const QByteArray image = png();
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
        const auto answer = testenv::wait(CloudPrintModel::printJob(image, name, printjob::cloudJobFields(printer, 576, 1000)));
        QVERIFY(answer.ok);
        QCOMPARE(m_cloud->jobs.size(), 1);
        const auto &job = m_cloud->jobs.first();
        QStringList keys;
        for (const auto &[k, v] : job.fields)
            keys << k + u'=' + v;
        QCOMPARE(keys.join(u'&'), QStringLiteral("deviceId=CB-1001&deviceKey=box-key-1001&devicePort=1&printerModel=XP-58&"
                                                 "dmPaperSize=0&jpAutoScale=4&jpScale=fit&jpAutoAlign=z1&"
                                                 "dmPaperLength=1251&dmPaperWidth=720"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.png$"))
                    .match(job.fileName).hasMatch());
        QCOMPARE(job.png, image);
        QVERIFY(dialogs.tips.isEmpty());
        QVERIFY(dialogs.toasts.isEmpty());
    }

    void jobOutcomes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("tips");
        QTest::addColumn<bool>("error");
        QTest::newRow("201") << int(CloudPrintStandin::Mode::Accepted) << QStringLiteral("云打印服务器连接失败，请稍后重试！")
                             << QString() << false;
        QTest::newRow("refused") << int(CloudPrintStandin::Mode::Refuse) << QString() << QStringLiteral("打印机离线，code：500")
                                 << false;
        QTest::newRow("500") << int(CloudPrintStandin::Mode::ServerError) << QString() << QString() << true;
        QTest::newRow("time-out") << int(CloudPrintStandin::Mode::Stall) << QString() << QString() << true;
    }
    void jobOutcomes() {
        QFETCH(int, mode);
        QFETCH(QString, toast);
        QFETCH(QString, tips);
        QFETCH(bool, error);
        testenv::ScriptedDialogs dialogs;
        const CloudDeviceDataRow printer = firstPrinter();
        m_cloud->mode = CloudPrintStandin::Mode(mode);
        CloudPrintModel::connectTimeoutMs = 400;
        CloudPrintModel::receiveTimeoutMs = 400;
        const auto answer = testenv::wait(CloudPrintModel::printJob(png(), QStringLiteral("a.png"), printjob::cloudJobFields(printer, 576, 1000)));
        QVERIFY(!answer.ok);
        QVERIFY(answer.rows.isEmpty());
        QCOMPARE(dialogs.toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(dialogs.tips, tips.isEmpty() ? QStringList() : QStringList{tips});
        QCOMPARE(!answer.error.isEmpty(), error);
        QVERIFY(m_cloud->jobs.isEmpty());
    }

    void listRefusedIsEmpty() {
        testenv::ScriptedDialogs dialogs;
        CloudPrintModel::bindBox(QStringLiteral("CB-1001:wrong"));
        const auto list = testenv::wait(CloudPrintModel::printerList());
        QVERIFY(!list.ok);
        QVERIFY(list.rows.isEmpty());
        QVERIFY(dialogs.tips.isEmpty());
    }

    // The box code: a web address whose "token" is the Base64 of "<id>:<key>".
    void boxCodeTokens_data() {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QString>("want"); // empty: no box
        const QString b64 = QString::fromLatin1(QByteArray("CB-7:k3y").toBase64());
        QTest::newRow("token") << QStringLiteral("https://box.example/bind?token=") + b64 << QStringLiteral("CB-7:k3y");
        QTest::newRow("two colons") << QStringLiteral("https://box.example/b?x=1&token=") + QString::fromLatin1(QByteArray("a:b:c").toBase64())
                                    << QStringLiteral("a:b:c");
        QTest::newRow("no token") << QStringLiteral("https://box.example/bind?id=1") << QString();
        QTest::newRow("empty token") << QStringLiteral("https://box.example/bind?token=") << QString();
        QTest::newRow("not an address") << QStringLiteral("CB-7:k3y") << QString();
        QTest::newRow("not base64") << QStringLiteral("https://box.example/bind?token=@@@@") << QString();
        QTest::newRow("nothing scanned") << QString() << QString();
    }
    void boxCodeTokens() {
        QFETCH(QString, scanned);
        QFETCH(QString, want);
        QCOMPARE(CloudPrintModel::boxTextOfCode(scanned).value_or(QString()), want);
    }
};

QTEST_GUILESS_MAIN(TstCloudPrintModel)

#include "tst_cloud_print_model.moc"

} // namespace tst_cloud_print_model
