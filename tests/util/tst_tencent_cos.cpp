// labels: integration
// Pictures to the object store: the editors' upload planning, the store's per-key
// authorisation, several uploads that must all succeed, and old pictures that are deleted
// only after the new ones are stored and the record is saved.
#include "model/core_wiring.h"
#include "log_capture.h"
#include "network/session_hooks.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "test_env.h"
#include "util/image_utils.h"
#include "util/tencent_cos.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QtTest>

namespace tst_tencent_cos {

using Json = nlohmann::ordered_json;

namespace {
const QRegularExpression kUuidKey(
    QStringLiteral("^goods/1001/[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.jpg$"));

ImgData stored(const QString &key) {
    ImgData d;
    d.source = ImgSource::net;
    d.path = key;
    d.fileKey = key;
    return d;
}

ImgData local(const QString &path, const QString &fileKey = QString()) {
    ImgData d;
    d.source = ImgSource::file;
    d.path = path;
    d.fileKey = fileKey;
    d.exName = QStringLiteral("jpg");
    return d;
}

ImgData removed(const QString &key) {
    ImgData d;
    d.source = ImgSource::net;
    d.fileKey = key;
    return d;
}
} // namespace

class TstTencentCos : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QTemporaryDir m_dir;
    standin::ObjectStore *m_cos = nullptr;

    standin::Server &server() { return m_standin->server(); }
    QString file(const QString &name, const QByteArray &bytes) {
        const QString p = m_dir.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
    int requestsTo(const QString &path) { return int(server().requestsTo(path).size()); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY(server().fixtureErrors().isEmpty());
        m_cos = &standin::objectStore(server());
        m_standin->signIn();
        sessionHooks().firmId = [] { return std::optional<qint64>(1001); };
    }
    void cleanupTestCase() {
        sessionHooks().firmId = [] { return std::optional<qint64>(); };
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        server().clearRequests();
        m_cos->clearFailures();
    }

    void planList() {
        // One stored and removed, one stored and untouched, one new.
        QList<ImgData> pictures{removed(QStringLiteral("goods/1001/old.jpg")), stored(QStringLiteral("goods/1001/keep.jpg")),
                                local(QStringLiteral("/tmp/a.jpg"), QStringLiteral("new-uuid.jpg"))};
        QStringList deleteList;
        UploadMap map;
        const QStringList keys = ImageUtils::getCosListData(deleteList, QStringLiteral("goods"), pictures, map);
        QCOMPARE(deleteList, QStringList{QStringLiteral("goods/1001/old.jpg")});
        QCOMPARE(keys, (QStringList{QStringLiteral("goods/1001/keep.jpg"), QStringLiteral("goods/1001/new-uuid.jpg")}));
        QCOMPARE(map.keys(), QStringList{QStringLiteral("goods/1001/new-uuid.jpg")});
        QCOMPARE(std::get<QString>(map.items().first().second), QStringLiteral("/tmp/a.jpg"));
        // The editor's list is left as it was, so planning again gives the same plan.
        QCOMPARE(pictures.size(), 3);
        QCOMPARE(pictures[2].fileKey, QStringLiteral("new-uuid.jpg"));
        QStringList again;
        UploadMap againMap;
        QCOMPARE(ImageUtils::getCosListData(again, QStringLiteral("goods"), pictures, againMap), keys);
        QCOMPARE(again, deleteList);
        QCOMPARE(againMap.keys(), map.keys());
    }

    void planOne() {
        // Untouched: nothing to delete or store.
        ImgData keep = stored(QStringLiteral("firm/1001/logo.png"));
        QStringList deleteList;
        UploadMap map;
        QCOMPARE(ImageUtils::getCosData(deleteList, keep, QStringLiteral("firm"), map), QStringLiteral("firm/1001/logo.png"));
        QVERIFY(deleteList.isEmpty());
        QVERIFY(map.isEmpty());

        // Replaced by a local file: the old key goes, a new UUID key comes.
        ImgData replaced = local(QStringLiteral("/tmp/b.jpg"), QStringLiteral("goods/1001/old.jpg"));
        const QString newKey = ImageUtils::getCosData(deleteList, replaced, QStringLiteral("goods"), map);
        QCOMPARE(deleteList, QStringList{QStringLiteral("goods/1001/old.jpg")});
        QVERIFY2(kUuidKey.match(newKey).hasMatch(), qPrintable(newKey));
        QCOMPARE(map.keys(), QStringList{newKey});
        QCOMPARE(replaced.fileKey, QStringLiteral("goods/1001/old.jpg")); // a retry deletes it again

        // Removed: deleted and cleared, nothing stored.
        ImgData gone = removed(QStringLiteral("goods/1001/x.jpg"));
        QCOMPARE(ImageUtils::getCosData(deleteList, gone, QStringLiteral("goods"), map), QString());
        QCOMPARE(deleteList.last(), QStringLiteral("goods/1001/x.jpg"));
        QCOMPARE(map.size(), 1);
    }

    void planVideo() {
        VideoData v;
        v.video = QStringLiteral("goods/1001/v.mp4");
        v.videoThumbnail = QStringLiteral("goods/1001/v.png");
        v.path = QStringLiteral("/tmp/clip.MP4");
        v.fileName = QStringLiteral("clip.MP4");
        v.thumbnailPath = QStringLiteral("/tmp/t.png");
        QStringList deleteList;
        UploadMap map;
        const VideoData planned = ImageUtils::getCosVideoData(deleteList, map, v);
        QCOMPARE(deleteList, (QStringList{QStringLiteral("goods/1001/v.mp4"), QStringLiteral("goods/1001/v.png")}));
        QVERIFY(planned.video.endsWith(QLatin1String(".MP4")) && planned.video.startsWith(QLatin1String("goods/1001/")));
        QVERIFY(planned.videoThumbnail.endsWith(QLatin1String(".png")));
        QCOMPARE(map.keys(), (QStringList{planned.video, planned.videoThumbnail}));
        QCOMPARE(v.video, QStringLiteral("goods/1001/v.mp4"));
    }

    void singleUploadCarriesIssuedAuthorization() {
        testenv::LogCapture logs("default");
        const QString key = QStringLiteral("goods/1001/one.jpg");
        QVERIFY(testenv::wait(TencentCos::instance().upload(key, QByteArray("JPEGDATA"))));
        QCOMPARE(m_cos->objects().value(key), QByteArray("JPEGDATA"));
        const auto signs = server().requestsTo(QStringLiteral("other/cos/sign"));
        QCOMPARE(signs.size(), 1);
        QCOMPARE(signs.first().queryValue(QStringLiteral("cos_name")), key);
        QCOMPARE(signs.first().queryValue(QStringLiteral("method")), QStringLiteral("PUT"));
        // The PUT went out without signature parameters, token or content type.
        const auto &put = server().requests().last();
        QCOMPARE(put.method, QStringLiteral("PUT"));
        QVERIFY(put.query.isEmpty());
        QVERIFY(put.header("Content-Type").isEmpty());
        QVERIFY(put.header("Authorization").startsWith("q-sign-algorithm="));
        // The issued value is a secret: never in the log.
        const QByteArray issued = put.header("Authorization");
        for (const QString &line : logs.lines())
            QVERIFY2(!line.contains(QString::fromLatin1(issued.right(20))), qPrintable(line));

        // The store refuses a value issued for another key.
        QNetworkAccessManager nam;
        QNetworkRequest req(QUrl(TencentCos::objectUrl(QStringLiteral("goods/1001/other.jpg"))));
        req.setRawHeader("Authorization", issued);
        QNetworkReply *reply = nam.put(req, QByteArray("x"));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 403);
        delete reply;
        QVERIFY(!m_cos->objects().contains(QStringLiteral("goods/1001/other.jpg")));
    }

    void singleUploadFailures() {
        // No data.
        QVERIFY(!testenv::wait(TencentCos::instance().upload(QStringLiteral("goods/1001/n.jpg"), std::nullopt)));
        QCOMPARE(requestsTo(QStringLiteral("other/cos/sign")), 0);
        // The store fails: false, nothing stored.
        m_cos->failKey(QStringLiteral("goods/1001/bad"));
        QVERIFY(!testenv::wait(TencentCos::instance().upload(QStringLiteral("goods/1001/bad.jpg"), QByteArray("x"))));
        QVERIFY(!m_cos->objects().contains(QStringLiteral("goods/1001/bad.jpg")));
        // No authorisation: false without a PUT.
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("other/cos/sign");
        server().addFault(f);
        const int putsBefore = int(m_cos->puts().size());
        QVERIFY(!testenv::wait(TencentCos::instance().upload(QStringLiteral("goods/1001/s.jpg"), QByteArray("x"))));
        QCOMPARE(int(m_cos->puts().size()), putsBefore);
    }

    void upLoadImageReturnsNoKeyOnFailure() {
        const QString path = file(QStringLiteral("u.jpg"), "PIXELS");
        QStringList deleteAfterSave;
        ImgData d = local(path, QStringLiteral("goods/1001/old.jpg"));
        m_cos->failKey(QStringLiteral("goods/"));
        const auto failed = testenv::wait(ImageUtils::upLoadImage(d, QStringLiteral("goods"), false, &deleteAfterSave));
        QVERIFY(!failed);
        QVERIFY(deleteAfterSave.isEmpty()); // the old picture stays
        QCOMPARE(requestsTo(QStringLiteral("other/cos/delete")), 0);

        m_cos->clearFailures();
        const auto ok = testenv::wait(ImageUtils::upLoadImage(d, QStringLiteral("goods"), false, &deleteAfterSave));
        QVERIFY(ok && kUuidKey.match(*ok).hasMatch());
        QCOMPARE(m_cos->objects().value(*ok), QByteArray("PIXELS"));
        QCOMPARE(deleteAfterSave, QStringList{QStringLiteral("goods/1001/old.jpg")});
        QCOMPARE(requestsTo(QStringLiteral("other/cos/delete")), 0); // the caller deletes after saving

        // A removed picture gives "" and is deleted only by the caller.
        const auto gone = testenv::wait(ImageUtils::upLoadImage(removed(QStringLiteral("goods/1001/r.jpg")),
                                                                QStringLiteral("goods"), true, &deleteAfterSave));
        QCOMPARE(gone, std::optional<QString>(QString()));
        QCOMPARE(deleteAfterSave.last(), QStringLiteral("goods/1001/r.jpg"));
    }

    void uploadListNeedsEverySign() {
        UploadMap map;
        map.insert(QStringLiteral("goods/1001/l1.jpg"), QByteArray("1"));
        map.insert(QStringLiteral("goods/1001/l2.jpg"), QByteArray("2"));
        m_cos->setSignListLimit(1);
        const int putsBefore = int(m_cos->puts().size());
        QVERIFY(!testenv::wait(TencentCos::instance().uploadList(map)));
        QCOMPARE(int(m_cos->puts().size()), putsBefore);
        QVERIFY(!m_cos->objects().contains(QStringLiteral("goods/1001/l1.jpg")));
        const auto signs = server().requestsTo(QStringLiteral("other/cos/sign_list"));
        QCOMPARE(signs.size(), 1);
        QCOMPARE(signs.first().queryValue(QStringLiteral("cos_name_list")),
                 QStringLiteral("goods/1001/l1.jpg,goods/1001/l2.jpg"));
        // An empty map is success without a request.
        server().clearRequests();
        QVERIFY(testenv::wait(TencentCos::instance().uploadList(UploadMap())));
        QCOMPARE(requestsTo(QStringLiteral("other/cos/sign_list")), 0);
    }

    void deleteEmptySendsNothing() {
        QVERIFY(!testenv::wait(TencentCos::instance().deleteKeys({})));
        QCOMPARE(requestsTo(QStringLiteral("other/cos/delete")), 0);
        m_cos->put(QStringLiteral("goods/1001/d.jpg"), "x");
        QVERIFY(testenv::wait(TencentCos::instance().deleteKeys({QStringLiteral("goods/1001/d.jpg")})));
        QVERIFY(!m_cos->objects().contains(QStringLiteral("goods/1001/d.jpg")));
        const Json body = server().requestsTo(QStringLiteral("other/cos/delete")).first().json();
        QCOMPARE(QString::fromStdString(body.dump()), QStringLiteral("{\"cos_name_list\":[\"goods/1001/d.jpg\"]}"));
    }

    void retriedSaveDeletesTheOldPictures() {
        // The first save fails, the editor saves the same pictures again.
        m_cos->put(QStringLiteral("goods/1001/was.jpg"), "OLD");
        const QList<ImgData> pictures{removed(QStringLiteral("goods/1001/was.jpg")),
                                      local(file(QStringLiteral("r.jpg"), "R"), QStringLiteral("r-uuid.jpg"))};
        QStringList saved;
        for (const bool saveSucceeds : {false, true}) {
            QStringList deleteList;
            UploadMap map;
            const QStringList keys = ImageUtils::getCosListData(deleteList, QStringLiteral("goods"), pictures, map);
            auto save = [&, keys]() -> QCoro::Task<bool> {
                if (saveSucceeds)
                    saved = keys;
                co_return saveSucceeds;
            };
            QCOMPARE(testenv::wait(ImageUtils::storeAndSave(deleteList, map, save)), saveSucceeds);
        }
        QCOMPARE(saved, QStringList{QStringLiteral("goods/1001/r-uuid.jpg")});
        QCOMPARE(m_cos->objects().value(saved.first()), QByteArray("R"));
        // The deletion runs without being waited for: it reaches the service a moment later.
        QTRY_VERIFY(!m_cos->objects().contains(QStringLiteral("goods/1001/was.jpg")));
    }

    void storeAndSave_data() {
        QTest::addColumn<bool>("putFails");
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("all stored, saved") << false << false;
        QTest::newRow("one PUT fails") << true << false;
        QTest::newRow("save fails") << false << true;
    }
    void storeAndSave() {
        QFETCH(bool, putFails);
        QFETCH(bool, saveFails);
        m_cos->put(QStringLiteral("goods/1001/old1.jpg"), "OLD");
        QList<ImgData> pictures{removed(QStringLiteral("goods/1001/old1.jpg")),
                                local(file(QStringLiteral("p1.jpg"), "P1"), ImageUtils::newFileName(QStringLiteral("jpg"))),
                                local(file(QStringLiteral("p2.jpg"), "P2"), QStringLiteral("fails.jpg"))};
        QStringList deleteList;
        UploadMap map;
        const QStringList keys = ImageUtils::getCosListData(deleteList, QStringLiteral("goods"), pictures, map);
        if (putFails)
            m_cos->failKey(QStringLiteral("goods/1001/fails"));
        int saves = 0;
        bool deletedBeforeSave = false;
        auto save = [&]() -> QCoro::Task<bool> {
            ++saves;
            deletedBeforeSave = requestsTo(QStringLiteral("other/cos/delete")) > 0;
            co_return !saveFails;
        };
        const bool ok = testenv::wait(ImageUtils::storeAndSave(deleteList, map, save));
        QCOMPARE(ok, !putFails && !saveFails);
        QCOMPARE(saves, putFails ? 0 : 1);
        QVERIFY(!deletedBeforeSave);
        if (ok) {
            // Deletions run without being waited for: they reach the service a moment later.
            QTRY_VERIFY(!m_cos->objects().contains(QStringLiteral("goods/1001/old1.jpg")));
            QCOMPARE(m_cos->objects().value(keys[0]), QByteArray("P1"));
            QCOMPARE(m_cos->objects().value(keys[1]), QByteArray("P2"));
        } else {
            // The old picture is kept and no new object is left behind.
            QCOMPARE(m_cos->objects().value(QStringLiteral("goods/1001/old1.jpg")), QByteArray("OLD"));
            for (const QString &k : keys)
                QVERIFY2(!m_cos->objects().contains(k), qPrintable(k));
        }
    }
};

QTEST_GUILESS_MAIN(TstTencentCos)

#include "tst_tencent_cos.moc"

} // namespace tst_tencent_cos
