// The service settings: read from service.json (beside the program, the user's own file over
// it, $ERP_CONFIG alone for tests and scripts/run); no value is built in, and what is missing
// or unreadable is one clear message.
#include "standin_server.h"
#include "util/app_config.h"
#include "util/server_area.h"
#include "util/service_config.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_app_config {

using Json = nlohmann::ordered_json;

class TstAppConfig : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QByteArray m_savedEnv;

    QString write(const QString &name, const QByteArray &text) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(text);
        return path;
    }
    static QString userFile() {
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/service.json");
    }
    static QByteArray repoFile() {
        QFile f(QStringLiteral(TEST_DATA_DIR "/../config/service.json"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() { m_savedEnv = qgetenv("ERP_CONFIG"); }
    void cleanup() {
        qputenv("ERP_CONFIG", m_savedEnv);
        QFile::remove(userFile());
        AppConfig::reload();
        ServerArea::reloadSettings();
    }

    // The repository's file carries the stand-in's keys, so the two sign alike.
    void repositoryFileHasTheStandinsKeys() {
        const Json repo = Json::parse(repoFile().toStdString(), nullptr, false);
        QVERIFY(repo.is_object());
        const standin::Config standin;
        QCOMPARE(QString::fromStdString(repo.value("signKey", "")), standin.signKey);
        QCOMPARE(QString::fromStdString(repo.value("aesKey", "")), standin.aesKey);
        QCOMPARE(QString::fromStdString(repo.value("aesIv", "")), standin.aesIv);
        QCOMPARE(QString::fromStdString(repo.value("shareKey", "")), standin.shareKey);
        qputenv("ERP_CONFIG", QFile::encodeName(write(QStringLiteral("repo.json"), repoFile())));
        AppConfig::reload();
        QCOMPARE(ServiceConfig::startupProblem(), QString());
        QCOMPARE(ServiceConfig::signKey(), standin.signKey);
    }

    // Without $ERP_CONFIG: the copy installed beside the program, and the user's file over it.
    void installedFileAndTheUsersOwn() {
        qunsetenv("ERP_CONFIG");
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/service.json")));
        AppConfig::reload();
        QCOMPARE(ServiceConfig::startupProblem(), QString());
        QCOMPARE(ServiceConfig::areaValue(QStringLiteral("china"), "apiUrl"), QStringLiteral("https://cn.api.quenlo.example/"));

        QVERIFY(QDir().mkpath(QFileInfo(userFile()).path()));
        QFile f(userFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"area.china.apiUrl\": \"https://erp.example.org/\"}"); // moc misreads "//" in raw strings
        f.close();
        AppConfig::reload();
        QCOMPARE(ServiceConfig::areaValue(QStringLiteral("china"), "apiUrl"), QStringLiteral("https://erp.example.org/"));
        QCOMPARE(ServiceConfig::areaValue(QStringLiteral("china"), "mallUrl"), QStringLiteral("https://erp.example.org/mall/"));
        QCOMPARE(ServiceConfig::signKey(), standin::Config().signKey); // the rest from the installed file

        // A user's file that cannot be read is not skipped in silence.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{ not json");
        f.close();
        AppConfig::reload();
        QVERIFY(ServiceConfig::startupProblem().contains(QDir::toNativeSeparators(userFile())));
    }

    // What cannot be used is said once, in one text that names the file or the keys; no host
    // or key is made up instead.
    void problemsAreOneClearMessage_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text"); // null: no file at all
        QTest::addColumn<QStringList>("named");
        QTest::newRow("missing file") << "absent.json" << QByteArray() << QStringList{"找不到服务设置文件", "absent.json"};
        QTest::newRow("not JSON") << "bad.json" << QByteArray("signKey=1") << QStringList{"不是有效的 JSON 对象", "bad.json"};
        QTest::newRow("a list") << "list.json" << QByteArray("[1]") << QStringList{"不是有效的 JSON 对象"};
        QTest::newRow("keys missing") << "keys.json" << QByteArray(R"({"signKey": "Qn7sK2pX9vLm4TbR"})")
                                      << QStringList{"aesKey", "aesIv", "shareKey", "area.china.apiUrl", "area.us.storeUrl"};
        QTest::newRow("short AES key") << "short.json" << QByteArray(R"({"aesKey": "abc"})")
                                       << QStringList{"aesKey（应为 16 个字符）"};
    }
    void problemsAreOneClearMessage() {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, named);
        const QString path = text.isNull() ? m_dir.filePath(file) : write(file, text);
        qputenv("ERP_CONFIG", QFile::encodeName(path));
        AppConfig::reload();
        const QString problem = ServiceConfig::startupProblem();
        for (const QString &n : named)
            QVERIFY2(problem.contains(n), qPrintable(problem));
        QVERIFY(!problem.contains(QLatin1Char('\n')));
        // Nothing made up in place of what is missing.
        QCOMPARE(ServiceConfig::areaValue(QStringLiteral("china"), "apiUrl"), QString());
        QCOMPARE(ServiceConfig::aesIv(), QString());
        ServerArea::reloadSettings();
        QCOMPARE(ServerArea::currArea().apiUrl, QString());
    }
};

QTEST_GUILESS_MAIN(TstAppConfig)

#include "tst_app_config.moc"

} // namespace tst_app_config
