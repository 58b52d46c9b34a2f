// labels: integration
// The shop presentation's save against the stand-in and its object store: the POST/PUT
// choice and body, and the picture order (stored first, old deleted after acceptance only).
#include "model/core_wiring.h"
#include "model/mall/mall_shop_info_edit.h"
#include "network/session_hooks.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "standin_object_store.h"
#include "standin_query.h"
#include "test_env.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_mall_shop_info {

using Json = nlohmann::ordered_json;

class TstMallShopInfo : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QTemporaryDir m_dir;
    standin::ObjectStore *m_cos = nullptr;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &shops() { return server().store().collection(QStringLiteral("mall_shop")).rows; }
    int sent(const QString &method, const QString &path) {
        int n = 0;
        for (const standin::Request &r : server().requestsTo(path))
            n += r.method == method;
        return n;
    }
    QString file(const QString &name, const QByteArray &bytes) {
        const QString p = m_dir.filePath(name);
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return p;
    }
    MallShopInfoEdit loaded() {
        MallShopInfoEdit e;
        e.load(MallShopDataFromJson(shops().first()));
        return e;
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
        shops() = {Json{{"address", "一路1号"}, {"firm_id", 1001}, {"logo", "mall/1001/logo.png"}, {"name", "小店"},
                        {"profile", "简介"}, {"shop_image", "mall/1001/old.jpg"}, {"tel", "123"}}};
        m_cos->put(QStringLiteral("mall/1001/old.jpg"), "OLD");
        m_cos->clearFailures();
        server().clearRequests();
    }

    // Without an element the save is a POST with a null "home_id"; with one a PUT with its id.
    // Logo and firm are sent back as loaded; an untouched picture touches no storage.
    void postOrPut() {
        for (const bool withItem : {false, true}) {
            MallShopInfoEdit e = loaded();
            e.record.name = QStringLiteral("新店");
            std::optional<MallHomeData> item;
            if (withItem) {
                item = MallHomeData{};
                item->id = 77;
            }
            QVERIFY(testenv::wait(e.save(item)));
            const QString method = withItem ? QStringLiteral("PUT") : QStringLiteral("POST");
            QCOMPARE(sent(method, QStringLiteral("mall/shop/info")), 1);
            const Json body = server().requestsTo(QStringLiteral("mall/shop/info")).last().json();
            QCOMPARE(body["home_id"], withItem ? Json(77) : Json());
            QCOMPARE(shops().first()["name"], Json("新店"));
            QCOMPARE(shops().first()["logo"], Json("mall/1001/logo.png"));
            QCOMPARE(shops().first()["firm_id"], Json(1001));
            QCOMPARE(shops().first()["shop_image"], Json("mall/1001/old.jpg"));
            QCOMPARE(server().requestsTo(QStringLiteral("other/cos/delete")).size(), qsizetype(0));
            QCOMPARE(server().requestsTo(QStringLiteral("other/cos/sign_list")).size(), qsizetype(0));
            server().clearRequests();
        }
    }

    void pictures_data() {
        QTest::addColumn<QString>("change");  // removed, replaced
        QTest::addColumn<bool>("uploadFails");
        QTest::addColumn<int>("refusal");     // 0 accepted; -1 or 2 refused
        QTest::newRow("removed") << "removed" << false << 0;
        QTest::newRow("replaced") << "replaced" << false << 0;
        QTest::newRow("upload fails") << "replaced" << true << 0;
        QTest::newRow("refused -1") << "replaced" << false << -1;
        QTest::newRow("refused 2") << "replaced" << false << 2;
        QTest::newRow("removed, refused 2") << "removed" << false << 2;
    }
    void pictures() {
        QFETCH(QString, change);
        QFETCH(bool, uploadFails);
        QFETCH(int, refusal);
        MallShopInfoEdit e = loaded();
        if (change == QLatin1String("removed")) {
            e.picture.path = QString();
        } else {
            e.picture.source = ImgSource::file;
            e.picture.path = file(QStringLiteral("new.jpg"), "NEW");
            e.picture.exName = QStringLiteral("jpg");
        }
        if (uploadFails)
            m_cos->failKey(QStringLiteral("mall/1001/"));
        if (refusal != 0)
            standin::scriptAnswer(server(), QStringLiteral("PUT"), QStringLiteral("mall/shop/info"), refusal,
                                  QStringLiteral("不能保存"));
        MallHomeData item;
        item.id = 5;
        const QStringList before = m_cos->objects().keys();
        const bool ok = testenv::wait(e.save(item));
        QTest::qWait(200); // deletions run without waiting
        QCOMPARE(ok, !uploadFails && refusal == 0);
        QCOMPARE(sent(QStringLiteral("PUT"), QStringLiteral("mall/shop/info")), uploadFails ? 0 : 1);
        const QString newKey = server().requestsTo(QStringLiteral("mall/shop/info")).isEmpty()
                                   ? QString()
                                   : QString::fromStdString(
                                         server().requestsTo(QStringLiteral("mall/shop/info")).last().json()["shop_info"]
                                             .value("shop_image", std::string()));
        if (!ok) {
            // The old picture stays, in the store and in the record; a new object does not linger.
            QCOMPARE(m_cos->objects().value(QStringLiteral("mall/1001/old.jpg")), QByteArray("OLD"));
            QCOMPARE(shops().first()["shop_image"], Json("mall/1001/old.jpg"));
            for (const QString &k : m_cos->objects().keys())
                QVERIFY2(before.contains(k), qPrintable(k));
            return;
        }
        QVERIFY(!m_cos->objects().contains(QStringLiteral("mall/1001/old.jpg")));
        if (change == QLatin1String("removed")) {
            QCOMPARE(newKey, QString());
        } else {
            static const QRegularExpression uuidKey(
                QStringLiteral("^mall/1001/[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.jpg$"));
            QVERIFY2(uuidKey.match(newKey).hasMatch(), qPrintable(newKey));
            QCOMPARE(m_cos->objects().value(newKey), QByteArray("NEW"));
        }
        QCOMPARE(shops().first()["shop_image"], Json(newKey.toStdString()));
    }
};

QTEST_GUILESS_MAIN(TstMallShopInfo)

#include "tst_mall_shop_info.moc"

} // namespace tst_mall_shop_info
