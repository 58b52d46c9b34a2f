#include "platform/json_file_preferences.h"
#include "test_env.h"
#include "util/secret_store.h"
#include "util/sp_util.h"

#include <QCoroTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QtTest>
#include <sys/stat.h>

namespace tst_sp_util {

using Json = SpUtil::Json;

namespace {
QList<Json> entries(int n, int firstId = 1) {
    QList<Json> out;
    for (int i = 0; i < n; ++i)
        out.append(Json{{"id", firstId + i}, {"name", "n" + std::to_string(firstId + i)}});
    return out;
}

// A keychain that takes its time to answer.
QCoro::Task<std::shared_ptr<SecretStore>> slowKeychain(std::shared_ptr<MemorySecretStore> secrets,
                                                       std::shared_ptr<bool> opened) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));
    co_await secrets->write(QStringLiteral("accessToken"), QStringLiteral("\"tok-slow\""));
    *opened = true;
    co_return secrets;
}

// The JSON text of a stored text value, and of a stored list of texts.
QString text(const char *t) { return QString::fromStdString(Json(t).dump()); }
QString texts(std::initializer_list<const char *> ts) {
    Json arr = Json::array();
    for (const char *t : ts)
        arr.push_back(t);
    return QString::fromStdString(arr.dump());
}

// The preferences file, counting its writes.
class CountedFile : public JsonFilePreferencesService {
public:
    using JsonFilePreferencesService::JsonFilePreferencesService;
    bool save(const QByteArray &image) override {
        ++writes;
        return JsonFilePreferencesService::save(image);
    }
    int writes = 0;
};

void writeFile(const QString &path, const QByteArray &text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
} // namespace

class TstSpUtil : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { SpUtil::reset(); }

    void closedStoreAnswersDefaults() {
        SpUtil::reset();
        QVERIFY(!SpUtil::putString(QStringLiteral("a"), QStringLiteral("b")).has_value());
        QVERIFY(!SpUtil::getString(QStringLiteral("a")));
        QCOMPARE(SpUtil::getDouble(QStringLiteral("a"), 2.5), 2.5);
        QCOMPARE(SpUtil::getBool(QStringLiteral("a"), true), true);
        QVERIFY(SpUtil::getStringList(QStringLiteral("a")).isEmpty());
        QVERIFY(!SpUtil::haveKey(QStringLiteral("a")).has_value());
        QVERIFY(!SpUtil::remove(QStringLiteral("a")).has_value());
    }

    void typedReads_data() {
        QTest::addColumn<QString>("stored"); // JSON value as the file holds it; empty: absent
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("expected");
        QTest::newRow("string") << R"("abc")" << "string" << "abc";
        QTest::newRow("string of int") << "5" << "string" << "null";
        QTest::newRow("int") << "42" << "int" << "42";
        QTest::newRow("int of real") << "4.5" << "int" << "null";
        QTest::newRow("double") << "1.25" << "double" << "1.25";
        QTest::newRow("double of int") << "3" << "double" << "0";
        QTest::newRow("double absent") << "" << "double" << "9.5";
        QTest::newRow("bool of int, def true") << "1" << "booltrue" << "false";
        QTest::newRow("bool absent, def true") << "" << "booltrue" << "true";
        QTest::newRow("bool") << "true" << "bool" << "true";
        QTest::newRow("list absent") << "" << "list" << "";
        QTest::newRow("list") << R"(["a","b"])" << "list" << "a|b";
        QTest::newRow("list of mixed") << R"(["a",1])" << "list" << "";
        QTest::newRow("object") << text(R"({"k":1})") << "object" << R"({"k":1})";
        QTest::newRow("object of list text") << text("[1,2]") << "object" << "null";
        QTest::newRow("object of empty text") << text("") << "object" << "null";
        QTest::newRow("object of bad json") << text("{bad") << "object" << "null";
        QTest::newRow("object list") << texts({R"({"id":1})", R"({"id":2})"}) << "objlist" << R"([{"id":1},{"id":2}])";
        QTest::newRow("object list with a non-object") << texts({R"({"id":1})", "3"}) << "objlist" << "null";
    }
    void typedReads() {
        QFETCH(QString, stored);
        QFETCH(QString, op);
        QFETCH(QString, expected);
        testenv::PrefsFixture prefs;
        SpUtil::reset();
        writeFile(prefs.filePath(), stored.isEmpty() ? QByteArray("{}") : ("{\"k\":" + stored + "}").toUtf8());
        prefs.reopen();
        const QString k = QStringLiteral("k");
        QString got;
        if (op == "string")
            got = SpUtil::getString(k).value_or(QStringLiteral("null"));
        else if (op == "int")
            got = SpUtil::getInt(k) ? QString::number(*SpUtil::getInt(k)) : QStringLiteral("null");
        else if (op == "double")
            got = QString::number(SpUtil::getDouble(k, 9.5));
        else if (op == "booltrue")
            got = SpUtil::getBool(k, true) ? "true" : "false";
        else if (op == "bool")
            got = SpUtil::getBool(k) ? "true" : "false";
        else if (op == "list")
            got = SpUtil::getStringList(k).join('|');
        else if (op == "object")
            got = SpUtil::getObject(k) ? QString::fromStdString(SpUtil::getObject(k)->dump()) : "null";
        else if (op == "objlist") {
            auto l = SpUtil::getObjectList(k);
            if (!l) {
                got = "null";
            } else {
                Json arr = Json::array();
                for (auto &o : *l)
                    arr.push_back(o);
                got = QString::fromStdString(arr.dump());
            }
        }
        QCOMPARE(got, expected);
    }

    void valuesSurviveARestart() {
        testenv::PrefsFixture prefs;
        SpUtil::putString(QStringLiteral("s"), QStringLiteral("中文"));
        SpUtil::putInt(QStringLiteral("i"), 7);
        SpUtil::putDouble(QStringLiteral("d"), 1.0);
        SpUtil::putBool(QStringLiteral("b"), true);
        SpUtil::putObject(QStringLiteral("o"), Json{{"z", 1}, {"a", 2}});
        prefs.reopen();
        QCOMPARE(SpUtil::getString(QStringLiteral("s")).value(), QStringLiteral("中文"));
        QCOMPARE(SpUtil::getInt(QStringLiteral("i")).value(), 7);
        QCOMPARE(SpUtil::getDouble(QStringLiteral("d"), 0), 1.0); // stays a real, not an integer
        QVERIFY(SpUtil::getBool(QStringLiteral("b")));
        QCOMPARE(SpUtil::getObject(QStringLiteral("o"))->dump(), std::string(R"({"z":1,"a":2})"));
        QCOMPARE(SpUtil::haveKey(QStringLiteral("s")).value(), true);
        SpUtil::remove(QStringLiteral("s"));
        QCOMPARE(SpUtil::haveKey(QStringLiteral("s")).value(), false);
    }

    void recentLists_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("newId");
        QTest::addColumn<bool>("home");
        QTest::addColumn<int>("expectedSize");
        QTest::addColumn<int>("expectedLastId");
        QTest::newRow("full home list, new id: oldest gone") << 20 << 100 << true << 20 << 19;
        QTest::newRow("home list, id at 5 moves to front") << 20 << 6 << true << 20 << 20;
        QTest::newRow("object list keeps 9") << 9 << 100 << false << 9 << 8;
        QTest::newRow("short list grows") << 3 << 100 << false << 4 << 3;
        QTest::newRow("over-long list loses one only") << 12 << 100 << false << 12 << 11;
    }
    void recentLists() {
        QFETCH(int, size);
        QFETCH(int, newId);
        QFETCH(bool, home);
        QFETCH(int, expectedSize);
        QFETCH(int, expectedLastId);
        testenv::PrefsFixture prefs;
        QList<Json> list = entries(size);
        const Json entry{{"id", newId}, {"name", "new"}};
        if (home)
            SpUtil::saveRecentMap(entry, list);
        else
            SpUtil::saveRecentObject(entry, list, QStringLiteral("SearchCustomer"));
        QCOMPARE(list.size(), expectedSize);
        QCOMPARE(list.first()["name"].get<std::string>(), std::string("new"));
        QCOMPARE(list.last()["id"].get<int>(), expectedLastId);
        int seen = 0;
        for (const auto &e : list)
            seen += e["id"].get<int>() == newId;
        QCOMPARE(seen, 1);
        const auto stored =
            SpUtil::getObjectList(home ? QStringLiteral("searchHomeItem") : QStringLiteral("SearchCustomer"));
        QVERIFY(stored);
        QCOMPARE(stored->size(), list.size());
        QCOMPARE(stored->first().dump(), list.first().dump());
    }

    void entryWithoutIdReplacesFirstWithoutId() {
        testenv::PrefsFixture prefs;
        QList<Json> list{Json{{"id", 1}}, Json{{"name", "a"}}, Json{{"name", "b"}}};
        SpUtil::saveRecentObject(Json{{"name", "c"}}, list, QStringLiteral("k"));
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0]["name"].get<std::string>(), std::string("c"));
        QCOMPARE(list[1]["id"].get<int>(), 1);
        QCOMPARE(list[2]["name"].get<std::string>(), std::string("b"));
        SpUtil::clearRecentObject(QStringLiteral("k"));
        QCOMPARE(SpUtil::getObjectList(QStringLiteral("k"))->size(), 0);
    }

    void secretsNeverReachThePreferencesFile() {
        testenv::PrefsFixture prefs;
        const QString token = QStringLiteral("tok-3f9a1c");
        SpUtil::putString(QStringLiteral("accessToken"), token);
        SpUtil::putString(QStringLiteral("password"), QStringLiteral("pw-secret-77"));
        SpUtil::putString(QStringLiteral("plain"), QStringLiteral("visible"));
        QVERIFY(SpUtil::flush());
        const QByteArray file = prefs.fileText();
        QVERIFY(file.contains("visible"));
        QVERIFY(!file.contains("tok-3f9a1c"));
        QVERIFY(!file.contains("pw-secret-77"));
        QVERIFY(!file.contains("accessToken"));
        QCOMPARE(SpUtil::getString(QStringLiteral("accessToken")).value(), token);
        QVERIFY(prefs.secrets->read(QStringLiteral("accessToken")).has_value());
        prefs.reopen(); // a new run reads it back from the secret store
        QCOMPARE(SpUtil::getString(QStringLiteral("accessToken")).value(), token);
        SpUtil::remove(QStringLiteral("accessToken"));
        QVERIFY(!prefs.secrets->read(QStringLiteral("accessToken")).has_value());
    }

    void accountListIsAPreference() {
        testenv::PrefsFixture prefs;
        // An earlier version kept the list, with a password, in the secret store.
        const SpUtil::Json entry = {{"code", "13800000001"}, {"password", "pw-legacy-1"}};
        testenv::wait(prefs.secrets->write(QStringLiteral("accountList"),
                                           QString::fromStdString(SpUtil::Json::array({entry.dump()}).dump())));
        prefs.reopen();
        const auto list = SpUtil::getObjectList(QStringLiteral("accountList"));
        QVERIFY(list && list->size() == 1);
        QCOMPARE((*list)[0], (SpUtil::Json{{"code", "13800000001"}})); // the code only
        QCOMPARE(SpUtil::getString(QStringLiteral("password/13800000001")), std::optional<QString>(QStringLiteral("pw-legacy-1")));
        QVERIFY(!prefs.secrets->read(QStringLiteral("accountList"))); // moved once
        QVERIFY(SpUtil::flush());
        QVERIFY(prefs.fileText().contains("13800000001"));
        QVERIFY(!prefs.fileText().contains("pw-legacy-1"));
        // Without a keychain the secrets last one run; the accounts stay.
        prefs.secrets = std::make_shared<MemorySecretStore>();
        prefs.reopen();
        QCOMPARE(SpUtil::getObjectList(QStringLiteral("accountList"))->size(), 1);
        QVERIFY(!SpUtil::getString(QStringLiteral("password/13800000001")));
    }

    void slowSecretStoreDoesNotHoldTheStart() {
        QTemporaryDir dir;
        SpUtil::reset();
        SpUtil::setBackend(std::make_shared<JsonFilePreferencesService>(dir.filePath(QStringLiteral("p.json"))));
        auto secrets = std::make_shared<MemorySecretStore>();
        auto opened = std::make_shared<bool>(false);
        SpUtil::setSecretStoreOpener([secrets, opened](QStringList) { return slowKeychain(secrets, opened); });
        testenv::wait(SpUtil::getInstance());
        QVERIFY(SpUtil::isOpen());
        QVERIFY(!*opened); // the preferences answer before the secret store
        SpUtil::putString(QStringLiteral("plain"), QStringLiteral("v"));
        SpUtil::putString(QStringLiteral("refreshToken"), QStringLiteral("written-early"));
        QCOMPARE(SpUtil::getString(QStringLiteral("plain")), std::optional<QString>(QStringLiteral("v")));
        testenv::wait(SpUtil::secretsLoaded());
        QVERIFY(*opened);
        QCOMPARE(SpUtil::getString(QStringLiteral("accessToken")), std::optional<QString>(QStringLiteral("tok-slow")));
        QCOMPARE(SpUtil::getString(QStringLiteral("refreshToken")), std::optional<QString>(QStringLiteral("written-early")));
        QVERIFY(secrets->read(QStringLiteral("refreshToken")).has_value()); // stored once the store came
        SpUtil::setSecretStoreOpener({});
        SpUtil::reset();
    }

    void secretLeftInAnOldFileMovesToTheSecretStore() {
        testenv::PrefsFixture prefs;
        SpUtil::reset();
        writeFile(prefs.filePath(), R"({"refreshToken":"old-refresh","x":1})");
        prefs.reopen();
        QCOMPARE(SpUtil::getString(QStringLiteral("refreshToken")), std::optional<QString>(QStringLiteral("old-refresh")));
        QVERIFY(prefs.secrets->read(QStringLiteral("refreshToken")).has_value());
        QVERIFY(SpUtil::flush());
        QVERIFY(!prefs.fileText().contains("old-refresh"));
        QCOMPARE(SpUtil::getInt(QStringLiteral("x")).value(), 1);
    }

    void corruptFileIsKeptAsideAndDefaultsUsed() {
        testenv::PrefsFixture prefs;
        SpUtil::reset();
        writeFile(prefs.filePath(), "{\"windowPosition\": truncat");
        prefs.reopen();
        QVERIFY(SpUtil::isOpen());
        QVERIFY(!SpUtil::getObject(QStringLiteral("windowPosition")));
        const QDir dir = QFileInfo(prefs.filePath()).dir();
        const QStringList backups = dir.entryList({QStringLiteral("preferences.json.bad-*")});
        QCOMPARE(backups.size(), 1);
        QFile b(dir.filePath(backups.first()));
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), QByteArray("{\"windowPosition\": truncat"));
        SpUtil::putInt(QStringLiteral("after"), 3);
        prefs.reopen();
        QCOMPARE(SpUtil::getInt(QStringLiteral("after")).value(), 3);
    }

    // Damaged files set aside in the same second (a crash at start-up, started again) are all
    // kept: the second never fails to move and then has the store written over it.
    void damagedFilesOfOneSecondAreAllKept() {
        testenv::PrefsFixture prefs;
        const QDir dir = QFileInfo(prefs.filePath()).dir();
        const QDateTime now = QDateTime::currentDateTime();
        QStringList taken;
        for (const QDateTime &when : {now, now.addSecs(1)}) {
            const QString name = QStringLiteral("preferences.json.bad-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
            writeFile(dir.filePath(name), "{first");
            taken << name;
        }
        SpUtil::reset();
        writeFile(prefs.filePath(), "{\"billLostCache/1/2\": \"{\\\"bill\\\"");
        prefs.reopen();
        SpUtil::putInt(QStringLiteral("after"), 1);
        QVERIFY(SpUtil::flush());
        const QStringList backups = dir.entryList({QStringLiteral("preferences.json.bad-*")});
        QCOMPARE(backups.size(), 3);
        QStringList read;
        for (const QString &name : backups) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            read << QString::fromUtf8(f.readAll());
        }
        read.sort();
        QCOMPARE(read, (QStringList{QStringLiteral("{\"billLostCache/1/2\": \"{\\\"bill\\\""), QStringLiteral("{first"),
                                    QStringLiteral("{first")}));
    }

    // A damaged file that cannot be moved aside stays as it is: the run keeps its changes in
    // memory rather than write the store over what the file still holds.
    void damagedFileThatStaysIsNotWrittenOver() {
        struct Unmovable : JsonFilePreferencesService {
            using JsonFilePreferencesService::JsonFilePreferencesService;
            bool keepAside() override { return false; }
        };
        testenv::PrefsFixture prefs;
        SpUtil::reset();
        const QByteArray damaged = "{\"billLostCache/1/2\": \"{\\\"goods\\\": [1";
        writeFile(prefs.filePath(), damaged);
        SpUtil::setBackend(std::make_shared<Unmovable>(prefs.filePath()));
        SpUtil::setSecretStore(prefs.secrets);
        testenv::wait(SpUtil::getInstance());
        QVERIFY(SpUtil::isOpen());
        SpUtil::putInt(QStringLiteral("after"), 2);
        QCOMPARE(SpUtil::getInt(QStringLiteral("after")), std::optional<qint64>(2));
        QVERIFY(!SpUtil::flush());
        QTest::qWait(20); // a write that was scheduled has had its turn
        QCOMPARE(prefs.fileText(), damaged);
        SpUtil::reset();
    }

    // Values nest a few levels; a file or a stored text nested far deeper is damaged: the file
    // is set aside and the text reads as absent, rather than overflow the stack at the next
    // write or copy of the value.
    void deeplyNestedValuesAreRefused() {
        testenv::PrefsFixture prefs;
        const int deep = 200000;
        SpUtil::reset();
        writeFile(prefs.filePath(), "{\"a\":" + QByteArray(deep, '[') + QByteArray(deep, ']') + "}");
        prefs.reopen();
        QVERIFY(SpUtil::isOpen());
        QVERIFY(!SpUtil::haveKey(QStringLiteral("a")).value());
        const QDir dir = QFileInfo(prefs.filePath()).dir();
        QCOMPARE(dir.entryList({QStringLiteral("preferences.json.bad-*")}).size(), 1);
        QVERIFY(SpUtil::flush());

        const std::string nested = "{\"x\":" + std::string(deep, '[') + std::string(deep, ']') + "}";
        SpUtil::reset();
        writeFile(prefs.filePath(), QByteArray::fromStdString(Json{{"deep", nested}, {"fine", "{\"a\":[[{\"b\":[1]}]]}"}}.dump()));
        prefs.reopen();
        QVERIFY(!SpUtil::getObject(QStringLiteral("deep")));
        QCOMPARE(SpUtil::getObject(QStringLiteral("fine")), std::optional<Json>(Json::parse(R"({"a":[[{"b":[1]}]]})")));
        // Brackets inside texts are not nesting.
        const std::string brackets(1000, '[');
        SpUtil::putObject(QStringLiteral("texts"), Json{{"t", brackets}});
        QCOMPARE(SpUtil::getObject(QStringLiteral("texts")), std::optional<Json>(Json{{"t", brackets}}));
    }

    // A change reaches the file without a flush; a flush while that write is under way is
    // what stays, and no part file is left beside it.
    void changesReachTheFileAndTheNewestStays() {
        testenv::PrefsFixture prefs;
        SpUtil::putString(QStringLiteral("k"), QStringLiteral("first"));
        QTRY_VERIFY(prefs.fileText().contains("first"));
        for (int round = 0; round < 20; ++round) {
            const QString older = QStringLiteral("older-%1").arg(round);
            const QString newer = QStringLiteral("newer-%1").arg(round);
            SpUtil::putString(QStringLiteral("k"), older);
            QTest::qWait(round % 3); // the write of older under way, or not yet begun
            SpUtil::putString(QStringLiteral("k"), newer);
            QVERIFY(SpUtil::flush());
            QVERIFY(prefs.fileText().contains(newer.toUtf8()));
            QTest::qWait(20); // a late write of the older value would have come
            QVERIFY2(prefs.fileText().contains(newer.toUtf8()), prefs.fileText().constData());
        }
        const QDir dir = QFileInfo(prefs.filePath()).dir();
        QTRY_COMPARE(dir.entryList(QDir::Files), QStringList{QStringLiteral("preferences.json")});
        prefs.reopen();
        QCOMPARE(SpUtil::getString(QStringLiteral("k")), std::optional<QString>(QStringLiteral("newer-19")));
        // A write the program's end cut short leaves its part file: the next start removes it,
        // and keeps a bad file set aside.
        writeFile(prefs.filePath() + QStringLiteral(".Ab3xY9"), "{\"k\": \"cut\"}");
        writeFile(prefs.filePath() + QStringLiteral(".bad-20260101-000000"), "{bad");
        prefs.reopen();
        QCOMPARE(dir.entryList(QDir::Files),
                 (QStringList{QStringLiteral("preferences.json"), QStringLiteral("preferences.json.bad-20260101-000000")}));
        QCOMPARE(SpUtil::getString(QStringLiteral("k")), std::optional<QString>(QStringLiteral("newer-19")));
    }

    // A change written at once (a saved bill's record cleared) is not written again a turn later:
    // each write of the file waits for the disk.
    void flushedChangeIsWrittenOnce() {
        testenv::PrefsFixture prefs;
        auto file = std::make_shared<CountedFile>(prefs.filePath());
        SpUtil::setBackend(file);
        // Every write puts a new file in place: its inode tells a write from none.
        const auto fileId = [&prefs] {
            struct stat st {};
            return ::stat(QFile::encodeName(prefs.filePath()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        SpUtil::putObject(QStringLiteral("lost"), Json{{"goods", Json::array({1, 2})}});
        QVERIFY(SpUtil::flush());
        const ino_t flushed = fileId();
        QTest::qWait(20); // a second write that must not come has had its time
        QCOMPARE(file->writes, 1);
        QCOMPARE(fileId(), flushed);
        // Unflushed, a change is still written once, a turn later (off the window's thread).
        SpUtil::putInt(QStringLiteral("n"), 1);
        SpUtil::putInt(QStringLiteral("n"), 2);
        QTRY_VERIFY(fileId() != flushed);
        const ino_t written = fileId();
        QTest::qWait(20); // a write that must not come has had its time
        QCOMPARE(fileId(), written);
        prefs.reopen();
        QCOMPARE(SpUtil::getInt(QStringLiteral("n")).value(), 2);
        QCOMPARE(SpUtil::getObject(QStringLiteral("lost"))->dump(), std::string(R"({"goods":[1,2]})"));
    }

    // The exit flushes several times (the window's record, the end of the loop, the end of the
    // run): an image the file already holds is not written again, a changed one or a file gone
    // meanwhile is.
    void flushOfTheImageOnDiskWritesNothing() {
        testenv::PrefsFixture prefs;
        auto file = std::make_shared<CountedFile>(prefs.filePath());
        SpUtil::setBackend(file);
        const Json where{{"x", 2.0}, {"y", 2.0}};
        SpUtil::putObject(QStringLiteral("windowPosition"), where);
        QVERIFY(SpUtil::flush());
        QVERIFY(SpUtil::flush());
        SpUtil::putObject(QStringLiteral("windowPosition"), where); // the same record again
        QVERIFY(SpUtil::flush());
        QCOMPARE(file->writes, 1);
        QFile::remove(prefs.filePath());
        QVERIFY(SpUtil::flush());
        QCOMPARE(file->writes, 2);
        QVERIFY(prefs.fileText().contains("windowPosition"));
        SpUtil::putInt(QStringLiteral("n"), 7);
        QVERIFY(SpUtil::flush());
        QCOMPARE(file->writes, 3);
        prefs.reopen();
        QCOMPARE(SpUtil::getInt(QStringLiteral("n")).value(), 7);
        // A file as the last run left it: the exit of a run that changed nothing writes nothing.
        auto again = std::make_shared<CountedFile>(prefs.filePath());
        SpUtil::setBackend(again);
        SpUtil::putObject(QStringLiteral("windowPosition"), where);
        QVERIFY(SpUtil::flush());
        QCOMPARE(again->writes, 0);
    }

    // Changes a turn apart, faster than the disk takes them (a scanner's burst of goods, each
    // kept in the recent searches): one write at a time, each with the image of its start, and
    // the last holds the newest change, with no part file left.
    void burstOfChangesEndsWithTheNewest() {
        testenv::PrefsFixture prefs;
        for (int i = 0; i < 60; ++i) {
            SpUtil::putInt(QStringLiteral("n"), i);
            QCoreApplication::processEvents();
            if (i % 20 == 0)
                QTest::qWait(1); // a turn for the writer now and then
        }
        QTRY_VERIFY(prefs.fileText().contains("\"n\": 59"));
        const QDir dir = QFileInfo(prefs.filePath()).dir();
        QTRY_COMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("preferences.json")});
        prefs.reopen();
        QCOMPARE(SpUtil::getInt(QStringLiteral("n")).value(), 59);
    }

    void failedWriteIsReported() {
        testenv::PrefsFixture prefs;
        QFile::remove(prefs.filePath());
        QDir().mkpath(prefs.filePath()); // a folder where the file should be: the write fails
        SpUtil::putInt(QStringLiteral("x"), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("preferences: write of .* failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
        QVERIFY(!SpUtil::flush());
        QCOMPARE(SpUtil::getInt(QStringLiteral("x")).value(), 1); // still there for this run
        QDir().rmdir(prefs.filePath());
    }
};

QTEST_GUILESS_MAIN(TstSpUtil)

#include "tst_sp_util.moc"

} // namespace tst_sp_util
