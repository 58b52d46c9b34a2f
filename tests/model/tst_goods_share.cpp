// labels: integration
// The goods share page's work against the stand-in: the price rows by level or by a saved
// share, the save body over every row in order, the links and paths, the row edits, the codes
// (the mini-program code built once, the web shop's QR code read back) and the save that waits
// for its code image.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_share_state.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_object_store.h"
#include "test_env.h"
#include "util/server_area.h"
#include "util/url_encrypt_utils.h"

#include <QtTest>
#include <ZXing/ReadBarcode.h>

namespace tst_goods_share {

using Json = nlohmann::ordered_json;

namespace {
QStringList queryOf(const standin::Request &r) {
    QStringList out;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            out << k + QLatin1Char('=') + v;
    return out;
}

QString decode(const QImage &image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    const ZXing::ByteArray &bytes = r.bytes();
    return r.isValid() ? QString::fromUtf8(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())) : QString();
}

PriceLevelData level(qint64 id, const char *name, const char *type) {
    PriceLevelData l;
    l.id = id;
    l.name = QString::fromUtf8(name);
    l.type = QString::fromLatin1(type);
    return l;
}

QList<qint64> ids(int n) {
    QList<qint64> out;
    for (int i = 1; i <= n; ++i)
        out << i;
    return out;
}
} // namespace

class TstGoodsShare : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> sent(const QString &path) { return server().requestsTo(path); }
    Json lastSave() { return sent("mina/share/save").last().json(); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsListRoutes(server());
        standin::installAdminRoutes(server());
        standin::objectStore(server());
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.ownerId = 3001;
        record.firmName = QStringLiteral("好邻居");
        Firm::signIn(record);
        Firm::priceLevelList = {level(3, "进货价", "P"), level(2, "批发价", "S"), level(1, "零售价", "R")};
        m_standin->signIn();
        QList<Json> goods;
        for (int i = 1; i <= 25; ++i)
            goods << Json{{"id", i}, {"name", QStringLiteral("货%1").arg(i).toStdString()}, {"code", "C"},
                          {"photo", i == 3 ? "goods/1001/p3.jpg" : ""}, {"def_price", 20}, {"unit_name", "个"},
                          {"price", Json::array({{{"price", 10 + i}, {"price_id", 2}}, {{"price", 30 + i}, {"price_id", 1}}})}};
        goods[1]["spec_list"] = Json::array({{{"spec_id", 21}, {"spec_name", "个"}, {"unit_rate", 1}},
                                             {{"spec_id", 22}, {"spec_name", "箱"}, {"unit_rate", 12}}});
        rows("goods") = goods;
        rows("goods_share").clear();
        standin::objectStore(server()).clearFailures();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() { m_dialogs.reset(); }

    void openingAndSaving() {
        GoodsShareState share({ids(25)});
        share.randomScene = [] { return qint64(43210); };
        QCOMPARE(share.levelList.size(), 2); // the purchase level is left out
        testenv::wait(share.loadData());
        QCOMPARE(queryOf(sent("mina/share/price")[0]),
                 (QStringList{"id_list=" + QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                                                        "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25"})
                                               .join(','),
                              "level_id=2"}));
        QCOMPARE(share.rows.size(), 25);
        QCOMPARE(share.posterRows().size(), 20);
        QCOMPARE(share.sceneId, std::optional<qint64>(43210));
        QCOMPARE(sent("mina/share/goods").size(), 0); // the mini-program code is off

        share.moveToTop(4);
        share.moveToEnd(0);
        QVERIFY(testenv::wait(share.saveSharePrice()));
        const Json body = lastSave();
        QCOMPARE(QString::fromStdString(body["share_type"].dump() + body["owner_id"].dump() + body["scene_id"].dump()),
                 QStringLiteral("2300143210"));
        const Json &list = body["goods_list"];
        QCOMPARE(int(list.size()), 26); // every row, the second goods with its two specs
        QCOMPARE(list[0]["goods_id"].get<int>(), 1);
        QCOMPARE(list[1]["goods_id"].get<int>(), 2);
        QCOMPARE(list[2]["spec_id"].get<int>(), 22);
        QCOMPARE(list[2]["level_price"].get<double>(), 12.0 * 12);
        QCOMPARE(list[25]["goods_id"].get<int>(), 5); // moved to the top, then to the end
        QCOMPARE(list[0]["price_level_id"].get<int>(), 2);
        QCOMPARE(QString::fromStdString(body["code_image"].get<std::string>()), QString());
    }

    void reopenedShare() {
        rows("goods_share") = {Json{{"scene_id", 55555}, {"goods_list", Json::array({{{"goods_id", 1}, {"spec_id", 10}, {"price", 9.5}}})}}};
        standin::objectStore(server()).put(QStringLiteral("mall/1001/old.png"), testenv::pngBytes(QImage(4, 4, QImage::Format_RGB32)));
        ServerArea::currArea().scheme = QStringLiteral("http"); // the stand-in's image host speaks plain HTTP
        GoodsShareState share({{1, 2}, 55555, QStringLiteral("mall/1001/old.png"), QStringLiteral("春季上新")});
        share.shareToWechat = true;
        testenv::wait(share.loadData());
        QCOMPARE(queryOf(sent("mina/share/price")[0]), (QStringList{"id_list=1,2", "scene_id=55555"}));
        QCOMPARE(share.rows[0].price, 9.5);
        QVERIFY(share.codeBytes && !share.codeBytes->isEmpty()); // the saved code image, downloaded
        QCOMPARE(sent("mina/share/goods").size(), 0);
        QVERIFY(share.openedFromHistory());
        testenv::wait(share.chooseLevel(1));
        QCOMPARE(queryOf(sent("mina/share/price")[1]), (QStringList{"id_list=1,2", "level_id=1", "scene_id=55555"}));
        QVERIFY(testenv::wait(share.saveSharePrice()));
        QCOMPARE(lastSave()["scene_id"].get<int>(), 55555);
        QCOMPARE(QString::fromStdString(lastSave()["code_image"].get<std::string>()), QStringLiteral("mall/1001/old.png"));
        QCOMPARE(share.miniProgramTitle(), QStringLiteral("春季上新"));
        ServerArea::currArea().scheme = QStringLiteral("https");
    }

    void linksAndRows() {
        GoodsShareState many({{1, 2, 3}});
        many.randomScene = [] { return qint64(12345); };
        testenv::wait(many.loadData());
        const QString region = ServerArea::currArea().key;
        QCOMPARE(many.miniProgramPath(),
                 QStringLiteral("pages/home/index?firmId=1001&server=%1&ownerId=3001&sceneId=12345").arg(region));
        QCOMPARE(many.miniProgramTitle(), QStringLiteral("好邻居向你分享3款货品"));
        QCOMPARE(many.sharePhoto(), std::optional<QString>(QStringLiteral("goods/1001/p3.jpg")));
        QCOMPARE(many.webMallLink(), UrlEncryptUtil::generateShareUrl({.sceneId = 12345}));
        QVERIFY(many.removeRow(0));
        QVERIFY(many.removeRow(0));
        QVERIFY(!many.removeRow(0)); // the last row stays
        QCOMPARE(many.rows.size(), 1);
        // One row left: the web link names it, the mini-program path does not (opened with three).
        QCOMPARE(many.webMallLink(), UrlEncryptUtil::generateShareUrl({.goodsId = 3, .sceneId = 12345}));
        QVERIFY(!many.miniProgramPath().contains(QStringLiteral("goodsId")));
        QCOMPARE(many.webMallTitle(), QStringLiteral("好邻居\n\n货3"));

        GoodsShareState one({{2}});
        testenv::wait(one.loadData());
        QVERIFY(one.sceneId >= 10000 && one.sceneId <= 99999);
        QVERIFY(one.miniProgramPath().endsWith(QStringLiteral("&goodsId=2")));
        one.tipsText.clear();
        QCOMPARE(one.miniProgramTitle(), QStringLiteral("好邻居向你分享1款货品"));
        // A price of several specs: the default spec sets the shown price.
        one.setSpecPrices(0, {7, 80});
        QCOMPARE(one.rows[0].price, 7.0);
        QCOMPARE(one.rows[0].priceList->at(1).price, 80.0);
    }

    void qrCodeReadsBack() {
        GoodsShareState share({{1, 2}});
        testenv::wait(share.loadData());
        QVERIFY(!share.webMallCode.isNull());
        QCOMPARE(share.webMallCode.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(decode(share.webMallCode), share.webMallLink());
    }

    void miniProgramCodeOnce() {
        GoodsShareState share({{1, 2}});
        share.shareToWechat = true;
        testenv::wait(share.loadData());
        testenv::wait(share.buildQrCode()); // a second confirmation of the code choice
        QCOMPARE(sent("mina/share/goods").size(), 1);
        QCOMPARE(queryOf(sent("mina/share/goods")[0]).value(4), QStringLiteral("goods_id_list=1,2"));
        QVERIFY(share.codeBytes && share.codeBytes->startsWith("\x89PNG"));
        QVERIFY(share.pendingCodeId);
        QCOMPARE(share.sceneId, share.pendingCodeId); // the code's id replaces the client's scene id

        // A failed upload of the code image: no share record names a missing image.
        standin::objectStore(server()).failKey(QStringLiteral("mall/"));
        QVERIFY(!testenv::wait(share.saveSharePrice()));
        QCOMPARE(sent("mina/share/save").size(), 0);
        QVERIFY(!m_dialogs->toasts.isEmpty());
        QVERIFY(share.pendingCodeId);

        standin::objectStore(server()).clearFailures();
        QVERIFY(testenv::wait(share.saveSharePrice()));
        const QString key = QString::fromStdString(lastSave()["code_image"].get<std::string>());
        QVERIFY(key.startsWith(QStringLiteral("mall/1001/")) && key.endsWith(QStringLiteral(".png")));
        QVERIFY(standin::objectStore(server()).objects().contains(key));
        QVERIFY(!share.pendingCodeId);
        const int puts = int(standin::objectStore(server()).puts().size());
        QVERIFY(testenv::wait(share.saveSharePrice())); // uploaded once
        QCOMPARE(int(standin::objectStore(server()).puts().size()), puts);
        QCOMPARE(QString::fromStdString(lastSave()["code_image"].get<std::string>()), key);
    }

    void shareNeedsASavedRecord() {
        GoodsShareState share({{1}});
        share.shareToInter = false; // no code was built: no scene id
        testenv::wait(share.loadData());
        testenv::wait(share.shareWebMall());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("分享场景码还未生成或生成失败！暂无法进行分享"));
        QCOMPARE(sent("mina/share/save").size(), 0);

        share.sceneId = 20001;
        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("mina/share/save")});
        testenv::wait(share.shareMiniProgram());
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("分享信息保存失败，将无法分享")});
    }
};

QTEST_GUILESS_MAIN(TstGoodsShare)

#include "tst_goods_share.moc"

} // namespace tst_goods_share
