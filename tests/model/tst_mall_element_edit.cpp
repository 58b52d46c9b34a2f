// labels: integration
// The button and carousel element saves against the stand-in and its object store: the
// limits and link check, the POST/PUT choice and body, new keys stored before the record and
// removed pictures deleted only once the record was accepted with code 0, and the whole
// carousel's delete.
#include "model/core_wiring.h"
#include "model/mall/mall_element_edit.h"
#include "network/session_hooks.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "standin_object_store.h"
#include "standin_query.h"
#include "test_env.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_mall_element_edit {

using Json = nlohmann::ordered_json;

class TstMallElementEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QTemporaryDir m_dir;
    standin::ObjectStore *m_cos = nullptr;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }
    int sent(const QString &method, const QString &path) {
        int n = 0;
        for (const standin::Request &r : server().requestsTo(path))
            n += r.method == method;
        return n;
    }
    ImgData local(const QString &name) {
        const QString p = m_dir.filePath(name);
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write("NEW");
        ImgData d;
        d.source = ImgSource::file;
        d.path = p;
        d.exName = QStringLiteral("png");
        return d;
    }
    MallSwiperEntity storedSwiper() {
        MallSwiperEntity s;
        s.id = 9;
        s.ratio = 0.5;
        s.style = 0;
        for (int i = 0; i < 2; ++i) {
            MallSwiperImageList e;
            e.imageId = 100 + i;
            e.imageUrl = QStringLiteral("mall/1001/old%1.png").arg(i);
            e.linkId = 40 + i;
            e.linkType = 0;
            e.linkName = QStringLiteral("类%1").arg(i);
            s.imageList << e;
        }
        return s;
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
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        rows("mall_swiper") = {Json{{"id", 5}, {"status", 1}, {"swiper", Json::object()}}};
        rows("mall_button") = {Json{{"id", 6}, {"status", 1}, {"button", Json::object()}}};
        m_cos->put(QStringLiteral("mall/1001/old0.png"), "OLD0");
        m_cos->put(QStringLiteral("mall/1001/old1.png"), "OLD1");
        m_cos->clearFailures();
        server().clearRequests();
    }

    void limits_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("swiper");
        QTest::newRow("none") << 0 << "请至少添加一个按钮" << "轮播图为空，不能保存";
        QTest::newRow("one") << 1 << "" << "";
        QTest::newRow("six") << 6 << "" << "";
        QTest::newRow("seven") << 7 << "" << "轮播图图片最多不超过6张";
        QTest::newRow("twenty") << 20 << "" << "轮播图图片最多不超过6张";
        QTest::newRow("twenty-one") << 21 << "按钮太多，无法保存" << "轮播图图片最多不超过6张";
    }
    void limits() {
        QFETCH(int, count);
        QFETCH(QString, button);
        QFETCH(QString, swiper);
        QCOMPARE(MallElementEdit::buttonCountProblem(count), button);
        QCOMPARE(MallElementEdit::swiperCountProblem(count), swiper);
    }

    // The first picture without a target is named by its position from 1; the ratio boxes
    // follow exact values only and a ratio of no box is kept until one is chosen.
    void linksAndRatios() {
        QList<ImgData> images(4);
        images[0].linkId = Json(3);
        images[2].linkId = Json(4);
        QCOMPARE(MallElementEdit::firstWithoutLink(images), std::optional<int>(2));
        images[1].linkId = Json(5);
        images[3].linkId = Json(6);
        QVERIFY(!MallElementEdit::firstWithoutLink(images));
        QCOMPARE(MallElementEdit::ratioIndex(0.33), 0);
        QCOMPARE(MallElementEdit::ratioIndex(0.5), 1);
        QCOMPARE(MallElementEdit::ratioIndex(0.75), 2);
        QCOMPARE(MallElementEdit::ratioIndex(0.6), 3);
        QCOMPARE(MallElementEdit::ratioIndex(1.0), 3);
        QCOMPARE(MallElementEdit::ratioIndex(0.333), 3);
        QCOMPARE(MallElementEdit::ratioOfIndex(0), 0.33);
        QCOMPARE(MallElementEdit::ratioOfIndex(3), 1.0);
    }

    // A new carousel is a POST with id 0 and status 1; a stored one a PUT with its row.
    // Untouched stored pictures keep their keys and touch no storage; the entries carry no
    // "image_id".
    void swiperPostOrPut() {
        MallSwiperEntity record = storedSwiper();
        QList<ImgData> images = MallElementEdit::swiperImages(record);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[1].fileKey, QStringLiteral("mall/1001/old1.png"));
        QCOMPARE(images[1].linkId, std::optional<Json>(Json(41)));
        record.id.reset();
        QVERIFY(testenv::wait(MallElementEdit::saveSwiper(record, images, {}, std::nullopt)));
        QCOMPARE(sent(QStringLiteral("POST"), QStringLiteral("mall/swiper")), 1);
        Json body = server().requestsTo(QStringLiteral("mall/swiper")).last().json();
        QCOMPARE(body["id"], Json(0));
        QCOMPARE(body["status"], Json(1));
        QCOMPARE(body["swiper"]["image_list"][0]["image_url"], Json("mall/1001/old0.png"));
        QVERIFY(!body["swiper"]["image_list"][0].contains("image_id") ||
                body["swiper"]["image_list"][0]["image_id"].is_null());
        QCOMPARE(body["swiper"]["ratio"], Json(0.5));
        QCOMPARE(server().requestsTo(QStringLiteral("other/cos/sign_list")).size(), qsizetype(0));

        MallHomeData home;
        home.id = 5;
        home.status = 0;
        QVERIFY(testenv::wait(MallElementEdit::saveSwiper(record, images, {}, home)));
        QCOMPARE(sent(QStringLiteral("PUT"), QStringLiteral("mall/swiper")), 1);
        body = server().requestsTo(QStringLiteral("mall/swiper")).last().json();
        QCOMPARE(body["id"], Json(5));
        QCOMPARE(body["status"], Json(0));
    }

    void pictures_data() {
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("uploadFails");
        QTest::addColumn<int>("refusal");
        QTest::newRow("carousel accepted") << false << false << 0;
        QTest::newRow("carousel upload fails") << false << true << 0;
        QTest::newRow("carousel refused -1") << false << false << -1;
        QTest::newRow("carousel refused 2") << false << false << 2;
        QTest::newRow("buttons accepted") << true << false << 0;
        QTest::newRow("buttons upload fails") << true << true << 0;
        QTest::newRow("buttons refused 2") << true << false << 2;
    }
    // The first stored picture removed, a local one added: the new object is stored before
    // the record, the removed one deleted only after acceptance; a failed upload sends no
    // record, a refusal removes the new object, and the old pictures stay in both cases.
    void pictures() {
        QFETCH(bool, button);
        QFETCH(bool, uploadFails);
        QFETCH(int, refusal);
        MallSwiperEntity swiper = storedSwiper();
        MallButtonEntity buttons;
        buttons.id = 6;
        for (const MallSwiperImageList &e : swiper.imageList) {
            MallButtonImageList b;
            b.image = *e.imageUrl;
            b.linkId = e.linkId;
            b.linkType = e.linkType;
            buttons.imageList << b;
        }
        QList<ImgData> images = button ? MallElementEdit::buttonImages(buttons) : MallElementEdit::swiperImages(swiper);
        const QStringList deleteList{images.takeFirst().fileKey};
        images << local(QStringLiteral("new.png"));
        images.last().linkId = Json(7);
        const QString path = button ? QStringLiteral("mall/button") : QStringLiteral("mall/swiper");
        if (uploadFails)
            m_cos->failKey(QStringLiteral("mall/1001/"));
        if (refusal != 0)
            standin::scriptAnswer(server(), QStringLiteral("PUT"), path, refusal, QStringLiteral("不能保存"));
        MallHomeData home;
        home.id = button ? 6 : 5;
        const bool ok = button ? testenv::wait(MallElementEdit::saveButton(buttons, images, deleteList, home))
                               : testenv::wait(MallElementEdit::saveSwiper(swiper, images, deleteList, home));
        QTest::qWait(200); // deletions run without waiting
        QCOMPARE(ok, !uploadFails && refusal == 0);
        QCOMPARE(sent(QStringLiteral("PUT"), path), uploadFails ? 0 : 1);
        QString newKey;
        for (const auto &put : m_cos->puts())
            newKey = put.key;
        QVERIFY2(QRegularExpression(QStringLiteral("^mall/1001/[0-9a-f-]{36}\\.png$")).match(newKey).hasMatch(),
                 qPrintable(newKey));
        if (!uploadFails) {
            // The record names the new key, which was stored before the record was sent.
            const Json body = server().requestsTo(path).last().json();
            const Json list = button ? body["button"]["image_list"] : body["swiper"]["image_list"];
            QCOMPARE(list.size(), size_t(2));
            QCOMPARE(list[1][button ? "image" : "image_url"], Json(newKey.toStdString()));
            QCOMPARE(list[1]["link_id"], Json(7));
            if (button)
                QCOMPARE(list[1]["source"], Json(1));
        }
        if (!ok) {
            QCOMPARE(m_cos->objects().value(QStringLiteral("mall/1001/old0.png")), QByteArray("OLD0"));
            QVERIFY(!m_cos->objects().contains(newKey));
            QCOMPARE(images.last().source, ImgSource::file);
            return;
        }
        QVERIFY(!m_cos->objects().contains(QStringLiteral("mall/1001/old0.png")));
        QCOMPARE(m_cos->objects().value(newKey), QByteArray("NEW"));
        QCOMPARE(m_cos->objects().value(QStringLiteral("mall/1001/old1.png")), QByteArray("OLD1"));
        QCOMPARE(images.last().fileKey, newKey);
        QCOMPARE(images.last().source, ImgSource::net);
        QCOMPARE(button ? buttons.imageList.last().image : *swiper.imageList.last().imageUrl, newKey);
    }

    void deleteWhole_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("accepted") << 0;
        QTest::newRow("answered 2") << 2;
    }
    // The stored pictures go only when the delete was accepted with code 0.
    void deleteWhole() {
        QFETCH(int, code);
        if (code != 0)
            standin::scriptAnswer(server(), QStringLiteral("PUT"), QStringLiteral("mall/widget/status"), code,
                                  QStringLiteral("稍后再试"));
        MallHomeData home;
        home.id = 5;
        MallSwiperEntity record = storedSwiper();
        MallSwiperImageList unsaved;
        unsaved.imageUrl = QStringLiteral("mall/1001/never.png");
        record.imageList << unsaved;
        const bool ok = testenv::wait(MallElementEdit::deleteSwiper(record, home));
        QTest::qWait(200); // a request that must not follow: a fixed wait is the check
        QCOMPARE(ok, code == 0);
        const Json body = server().requestsTo(QStringLiteral("mall/widget/status")).last().json();
        QCOMPARE(body, (Json{{"id", 5}, {"status", 2}}));
        QCOMPARE(server().requestsTo(QStringLiteral("other/cos/delete")).size(), qsizetype(code == 0 ? 1 : 0));
        QCOMPARE(m_cos->objects().contains(QStringLiteral("mall/1001/old0.png")), code != 0);
        if (code == 0) {
            const Json del = server().requestsTo(QStringLiteral("other/cos/delete")).last().json();
            QVERIFY(del.dump().find("never.png") == std::string::npos);
        }
    }
};

QTEST_GUILESS_MAIN(TstMallElementEdit)

#include "tst_mall_element_edit.moc"

} // namespace tst_mall_element_edit
