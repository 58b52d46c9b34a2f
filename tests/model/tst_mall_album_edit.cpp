// labels: integration
// The brochure element against the stand-in: the 999 limit, goods picked again moving to the
// front, "置顶" with goods that no longer exist, pages in id order that skip missing goods but
// keep them, the new element's body, the un-shelved question and the background picture's
// order (stored before the record, the old one deleted only after acceptance).
#include "model/core_wiring.h"
#include "model/mall/mall_album_edit.h"
#include "network/session_hooks.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "standin_object_store.h"
#include "standin_query.h"
#include "test_env.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_mall_album_edit {

using Json = nlohmann::ordered_json;

QList<qint64> idRange(qint64 from, qint64 count) {
    QList<qint64> out;
    for (qint64 i = 0; i < count; ++i)
        out << from + i;
    return out;
}

QList<qint64> idsOf(const QList<RawGoodsData> &rows) {
    QList<qint64> out;
    for (const RawGoodsData &r : rows)
        out << r.id.value_or(0);
    return out;
}

class TstMallAlbumEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QTemporaryDir m_dir;
    standin::ObjectStore *m_cos = nullptr;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &albums() { return server().store().collection(QStringLiteral("mall_album")).rows; }
    MallAlbumEntity stored() { return MallAlbumEntityFromJson(albums().first()).value_or(MallAlbumEntity{}); }
    std::optional<MallHomeData> homeRow() {
        MallHomeData home;
        home.id = 610;
        home.goodsCols = 3;
        home.goodsRows = 6;
        return home;
    }
    int positionOf(const QString &path) const {
        const QList<standin::Request> all = m_standin->server().requests();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].path == path)
                return i;
        return -1;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMallRoutes(server());
        m_cos = &standin::objectStore(server());
        m_standin->signIn();
        sessionHooks().firmId = [] { return std::optional<qint64>(1001); };
    }
    void cleanupTestCase() {
        sessionHooks().firmId = [] { return std::optional<qint64>(); };
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        for (const char *store : {"goods", "mall_album", "mall_home"})
            server().store().collection(QString::fromLatin1(store)).rows.clear();
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/mall/album_45.json")));
        m_cos->put(QStringLiteral("mall/1001/album_bg.jpg"), "OLD");
        m_cos->clearFailures();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        server().clearRequests();
    }
    void cleanup() { m_dialogs.reset(); }

    void limit_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("999") << 999 << true;
        QTest::newRow("1000") << 1000 << false;
    }
    // Up to 999 goods are saved whole; 1000 are refused before anything is sent.
    void limit() {
        QFETCH(int, count);
        QFETCH(bool, allowed);
        const QList<qint64> ids = idRange(1, count);
        const auto problem = MallAlbumEdit::saveProblem(ids);
        QCOMPARE(problem.has_value(), !allowed);
        if (!allowed) {
            QCOMPARE(*problem, QStringLiteral("每个宣传册商品不能超过999个"));
            return;
        }
        const auto key = testenv::wait(MallAlbumEdit::save(stored(), homeRow(), MallAlbumEdit::storedImage(stored()), ids));
        QCOMPARE(key, std::optional<QString>(QStringLiteral("mall/1001/album_bg.jpg")));
        QCOMPARE(albums().first()["goods_id_list"].size(), size_t(count));
    }

    // Picked goods go in front in their order; one already there moves up without a repeat.
    void appendMovesToFront() {
        QCOMPARE(MallAlbumEdit::appendGoods({1, 2, 3, 4}, {3, 9, 1}), (QList<qint64>{3, 9, 1, 2, 4}));
        QCOMPARE(MallAlbumEdit::appendGoods({}, {5, 5, 6}), (QList<qint64>{5, 6}));
    }

    // "置顶" moves the goods itself: a missing goods before it (no row) is neither lost nor
    // taken for it, and the shown rows move alike.
    void topWithMissingGoods() {
        QList<qint64> ids{501, 507, 502, 503};
        MallAlbumEdit::moveIdToTop(ids, 503);
        QCOMPARE(ids, (QList<qint64>{503, 501, 507, 502}));
        MallAlbumEdit::moveIdToTop(ids, 503);
        QCOMPARE(ids, (QList<qint64>{503, 501, 507, 502}));
        QList<int> rows{1, 2, 3};
        MallAlbumEdit::moveToTop(rows, 2);
        QCOMPARE(rows, (QList<int>{3, 1, 2}));
    }

    // The 45 ids in three slices: rows in id order although the service answers in its own,
    // the two missing goods skipped but still in the list.
    void pagesInIdOrder() {
        const QList<qint64> ids = testenv::wait(MallAlbumEdit::loadIdList(61));
        QCOMPARE(ids, idRange(501, 45));
        QList<qint64> shown;
        int from = 0, skipped = 0;
        for (int page = 0; page < 3; ++page) {
            const MallAlbumEdit::GoodsPage got = testenv::wait(MallAlbumEdit::loadGoodsPage(ids, from, 20));
            QCOMPARE(got.taken, page < 2 ? 20 : 5);
            shown << idsOf(got.rows);
            skipped += got.skipped;
            from += got.taken;
        }
        QCOMPARE(skipped, 2);
        QList<qint64> expected = ids;
        expected.removeOne(507);
        expected.removeOne(530);
        QCOMPARE(shown, expected);
        QVERIFY(testenv::wait(MallAlbumEdit::loadGoodsPage(ids, 45, 20)).rows.isEmpty());
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods/raw_goods_list")).size(), qsizetype(3));
        QVERIFY(testenv::wait(MallAlbumEdit::loadIdList(99)).isEmpty()); // refused: empty
    }

    // A new element: POST with the ten keys in order, null ids, 2 columns and 1 row.
    void newElementBody() {
        MallAlbumEntity record;
        record.name = QStringLiteral("新册");
        const auto key = testenv::wait(MallAlbumEdit::save(record, std::nullopt, ImgData{}, {503, 501}));
        QCOMPARE(key, std::optional<QString>(QString()));
        const QList<standin::Request> sent = server().requestsTo(QStringLiteral("mall/album/info"));
        QCOMPARE(sent.size(), qsizetype(1));
        QCOMPARE(sent.first().method, QStringLiteral("POST"));
        const Json body = sent.first().json();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys.join(u','),
                 QStringLiteral("home_id,id,name,caption,image,style,goods_cols,goods_rows,goods_id_list,force_shelves"));
        QVERIFY(body["home_id"].is_null() && body["id"].is_null());
        QCOMPARE(body["goods_cols"], Json(2));
        QCOMPARE(body["goods_rows"], Json(1));
        QCOMPARE(body["style"], Json(0));
        QCOMPARE(body["goods_id_list"], (Json{503, 501}));
        QCOMPARE(body["force_shelves"], Json(false));
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(albums().size(), 2);
    }

    // Goods off the shelves ask first; a yes forces the shelving. The stored element is PUT
    // with its row's id and counts.
    void unShelvedQuestion_data() {
        QTest::addColumn<bool>("withUnShelved");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("force");
        QTest::newRow("yes") << true << true << true;
        QTest::newRow("no") << true << false << false;
        QTest::newRow("all shelved") << false << true << false;
    }
    void unShelvedQuestion() {
        QFETCH(bool, withUnShelved);
        QFETCH(bool, answer);
        QFETCH(bool, force);
        m_dialogs->confirmAnswers << answer;
        const QList<qint64> ids = withUnShelved ? QList<qint64>{501, 512} : QList<qint64>{501, 502};
        QVERIFY(testenv::wait(MallAlbumEdit::save(stored(), homeRow(), MallAlbumEdit::storedImage(stored()), ids)));
        QCOMPARE(m_dialogs->confirms.size(), withUnShelved ? 1 : 0);
        if (withUnShelved)
            QCOMPARE(m_dialogs->confirms.first(),
                     QStringLiteral("所选货品存在未上架商品，不上架将无法显示在商城，是否立即上架相关货品？"));
        const standin::Request put = server().requestsTo(QStringLiteral("mall/album/info")).last();
        QCOMPARE(put.method, QStringLiteral("PUT"));
        const Json body = put.json();
        QCOMPARE(body["force_shelves"], Json(force));
        QCOMPARE(body["home_id"], Json(610));
        QCOMPARE(body["id"], Json(61));
        QCOMPARE(body["goods_cols"], Json(3));
        QCOMPARE(body["goods_rows"], Json(6));
    }

    // A failed check counts as all shelved: no question, and the save goes on.
    void unShelvedCheckFails() {
        standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("mall/album/un_shelves_goods"), -1,
                              QStringLiteral("稍后再试"));
        QVERIFY(testenv::wait(MallAlbumEdit::save(stored(), homeRow(), MallAlbumEdit::storedImage(stored()), {512})));
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(server().requestsTo(QStringLiteral("mall/album/info")).last().json()["force_shelves"], Json(false));
    }

    void background_data() {
        QTest::addColumn<QString>("change"); // removed, replaced
        QTest::addColumn<bool>("uploadFails");
        QTest::addColumn<int>("refusal");    // 0 accepted
        QTest::newRow("removed") << "removed" << false << 0;
        QTest::newRow("replaced") << "replaced" << false << 0;
        QTest::newRow("upload fails") << "replaced" << true << 0;
        QTest::newRow("refused 2") << "replaced" << false << 2;
        QTest::newRow("removed, refused -1") << "removed" << false << -1;
    }
    // The new picture is stored before the element names it (the service refuses a picture it
    // does not hold); the old one goes only after the element was accepted with code 0.
    void background() {
        QFETCH(QString, change);
        QFETCH(bool, uploadFails);
        QFETCH(int, refusal);
        ImgData image = MallAlbumEdit::storedImage(stored());
        if (change == QLatin1String("removed")) {
            image.path = QString();
        } else {
            const QString path = m_dir.filePath(QStringLiteral("bg.jpg"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("NEW");
            f.close();
            image.source = ImgSource::file;
            image.path = path;
            image.exName = QStringLiteral("jpg");
        }
        if (uploadFails)
            m_cos->failKey(QStringLiteral("mall/1001/"));
        if (refusal != 0)
            standin::scriptAnswer(server(), QStringLiteral("PUT"), QStringLiteral("mall/album/info"), refusal,
                                  QStringLiteral("不能保存"));
        QStringList before = m_cos->objects().keys();
        const auto key = testenv::wait(MallAlbumEdit::save(stored(), homeRow(), image, {501}));
        QTest::qWait(200); // deletions run without waiting
        const bool accepted = !uploadFails && refusal == 0;
        QCOMPARE(key.has_value(), accepted);
        QCOMPARE(server().requestsTo(QStringLiteral("mall/album/info")).size(), qsizetype(uploadFails ? 0 : 1));
        QCOMPARE(m_cos->objects().contains(QStringLiteral("mall/1001/album_bg.jpg")), !accepted);
        if (uploadFails)
            QVERIFY(m_dialogs->toasts.contains(QStringLiteral("图片上传失败！")));
        if (!accepted) {
            QCOMPARE(albums().first()["image"], Json("mall/1001/album_bg.jpg"));
            // A new object of a refused save is removed again.
            QStringList after = m_cos->objects().keys();
            before.sort();
            after.sort();
            QCOMPARE(after, before);
            return;
        }
        QVERIFY(positionOf(QStringLiteral("other/cos/delete")) > positionOf(QStringLiteral("mall/album/info")));
        if (change == QLatin1String("removed")) {
            QCOMPARE(*key, QString());
            QCOMPARE(albums().first()["image"], Json(""));
        } else {
            QVERIFY2(key->startsWith(QStringLiteral("mall/1001/")) && key->endsWith(QStringLiteral(".jpg")), qPrintable(*key));
            QCOMPARE(albums().first()["image"], Json(key->toStdString()));
            QCOMPARE(m_cos->objects().value(*key), QByteArray("NEW"));
        }
    }
};

QTEST_GUILESS_MAIN(TstMallAlbumEdit)

#include "tst_mall_album_edit.moc"

} // namespace tst_mall_album_edit
