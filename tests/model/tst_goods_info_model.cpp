// labels: integration
// The goods record while a page holds it: what a loaded record fills in, the unit with the
// goods's own specs, a new and the next record, and the small service calls of other screens.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "test_env.h"

#include <QFile>
#include <QtTest>

namespace tst_goods_info_model {

using Json = nlohmann::ordered_json;

namespace {
Json recordJson() {
    QFile f(QStringLiteral(TEST_DATA_DIR "/model/fixtures/goods_info_record.json"));
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    return Json::parse(f.readAll().toStdString(), nullptr, false);
}

UnitDataSpecList spec(qint64 id, const QString &name, double rate) {
    UnitDataSpecList s;
    s.id = id;
    s.name = name;
    s.unitRate = rate;
    return s;
}
} // namespace

class TstGoodsInfoModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QStringList m_outcomes;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> sent(const QString &path) { return server().requestsTo(path); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        DioUtils::outcomeHook = [this](const RequestOutcome &o) { m_outcomes << o.message; };
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsRoutes(server());
        // The demo goods, units and colours.
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_catalogue.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_goods_info.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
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
        Firm::signIn(record);
        FirmDataConfig config;
        config.decimalQty = 2;
        config.colorTypeName = QStringLiteral("颜色");
        config.sizeTypeName = QStringLiteral("尺码");
        Firm::config = config;
        AttrTypeData season, material;
        season.id = 1;
        material.id = 7;
        Firm::attrTypeList = {season, material};
        m_standin->signIn();
        server().clearRequests();
        server().clearFaults();
        m_outcomes.clear();
    }

    // One record fills the model; what it lacks has the start values.
    void loader_data() {
        QTest::addColumn<QStringList>("drop");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expDays");
        QTest::addColumn<bool>("batch");
        QTest::newRow("as stored") << QStringList{} << 1 << "" << true;
        QTest::newRow("no status, no batch flag") << QStringList{"status", "batch_state"} << 1 << "" << false;
        QTest::newRow("status 0, shelf life 30") << QStringList{} << 0 << "30" << true;
    }
    void loader() {
        QFETCH(QStringList, drop);
        QFETCH(int, status);
        QFETCH(QString, expDays);
        QFETCH(bool, batch);
        Json j = recordJson();
        QVERIFY(j.is_object());
        for (const QString &k : drop)
            j.erase(k.toStdString());
        if (status == 0)
            j["status"] = 0;
        if (!expDays.isEmpty())
            j["exp_days"] = expDays.toInt();
        const auto record = GoodsInfoDataFromJson(j);
        QVERIFY(record);
        GoodsInfoModel m;
        m.fillFrom(*record);
        QCOMPARE(m.status, status);
        QCOMPARE(m.batchState, batch);
        QCOMPARE(m.expDaysController, expDays);
        QCOMPARE(m.warnDaysController, QStringLiteral("0"));
        QCOMPARE(m.nameController, QStringLiteral("羊毛衫"));
        QCOMPARE(m.commentController, QStringLiteral("备注"));
        QCOMPARE(m.price, std::optional<double>(120));
        QCOMPARE(m.upperLimitController, QStringLiteral("300"));
        QCOMPARE(m.moqController, QStringLiteral("2.5"));
        QCOMPARE(m.shelves, true);
        QCOMPARE(m.goodsClass.id, std::optional<qint64>(2));
        QCOMPARE(m.goodsClass.parId, std::optional<qint64>(1));
        QCOMPARE(m.mainImage.source, ImgSource::net);
        QCOMPARE(m.mainImage.fileKey, QStringLiteral("goods/1001/main.jpg"));
        QCOMPARE(m.detailImageList.size(), 2);
        QCOMPARE(m.extraImageList.first().path, std::optional<QString>(QStringLiteral("goods/1001/e1.jpg")));
        QCOMPARE(m.videoData.video, QStringLiteral("goods/1001/v.mp4"));
        QCOMPARE(m.videoData.thumbnailPath, std::optional<QString>(QStringLiteral("goods/1001/v.png")));
        QCOMPARE(m.skuNames.value(2), QStringLiteral("红色,黑色"));
        QCOMPARE(m.skuNames.value(1), QStringLiteral("S"));
        QVERIFY(!m.emptyColor() && !m.emptySize());
        QCOMPARE(m.attrNames.keys(), (QList<qint64>{1, 7}));
        QCOMPARE(*m.attrNames.find(1), QStringLiteral("春季,夏季"));
        QCOMPARE(*m.attrNames.find(7), QString());
        QCOMPARE(m.attrMap.find(1)->size(), 2);
        // The opening stock is the model's own copy.
        QCOMPARE(m.iniStockList.size(), 1);
        m.iniStockList[0].qty = 99;
        QCOMPARE(m.goodsInfo.iniStock[0].qty, 6.0);
        QCOMPARE(m.specMapList().size(), 2);
    }

    void specNames_data() {
        QTest::addColumn<QString>("dual");
        QTest::addColumn<QString>("text");
        QTest::newRow("packings") << "" << "个,箱(12个),半(0.5个)";
        QTest::newRow("dual name") << "千克" << "个,箱(12个),半(0.5个),千克";
    }
    void specNames() {
        QFETCH(QString, dual);
        QFETCH(QString, text);
        UnitData u;
        u.name = QStringLiteral("个");
        u.dualName = dual;
        u.specList = {spec(1, QStringLiteral("个"), 1), spec(2, QStringLiteral("箱"), 12), spec(3, QStringLiteral("半"), 0.5)};
        QCOMPARE(GoodsInfoModel::specNamesText(u), text);
    }

    void nextCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("next");
        QTest::newRow("A009") << "A009" << "A010";
        QTest::newRow("A99") << "A99" << "A100";
        QTest::newRow("A") << "A" << "A1";
        QTest::newRow("SP-0099") << "SP-0099" << "SP-0100";
        QTest::newRow("2024") << "2024" << "2025";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("longer than any integer") << "X99999999999999999999" << "X100000000000000000000";
    }
    void nextCode() {
        QFETCH(QString, code);
        QFETCH(QString, next);
        QCOMPARE(GoodsInfoModel::nextCode(code), next);
    }

    // The next record keeps unit, class, attributes, colours and switches; it drops the rest.
    void nextRecord() {
        GoodsInfoModel m;
        m.fillFrom(*GoodsInfoDataFromJson(recordJson()));
        m.goodsInfo.type = 1;
        m.clearNewGoodsInfo();
        QCOMPARE(m.codeController, QStringLiteral("YM-0100"));
        QVERIFY(m.nameController.isEmpty() && m.barcodeController.isEmpty());
        QVERIFY(m.detailImageList.isEmpty());
        QCOMPARE(m.mainImage.source, ImgSource::file);
        QVERIFY(m.mainImage.fileKey.isEmpty() && m.mainImage.isEmpty());
        QCOMPARE(m.goodsInfo.type, 0);
        QCOMPARE(m.extraImageList.size(), 1);
        QCOMPARE(m.skuNames.value(2), QStringLiteral("红色,黑色"));
        QCOMPARE(m.batchState, true);
        QCOMPARE(m.videoData.video, QStringLiteral("goods/1001/v.mp4"));
    }

    // The unit comes from the service with the goods's own names and rates of its specs.
    void loadFromService() {
        GoodsInfoModel m;
        testenv::wait(m.loadGoodsInfo(1));
        QCOMPARE(m.nameController, QStringLiteral("纯棉T恤"));
        testenv::wait(m.loadGoodsOtherInfo());
        QCOMPARE(m.selectUnit.id, std::optional<qint64>(4));
        QCOMPARE(m.selectUnit.specList.size(), 3);
        QCOMPARE(m.selectUnit.specList[0].name, QStringLiteral("件")); // the goods's name for spec 105
        QVERIFY(m.selectUnit.specList[0].select && m.selectUnit.specList[1].select);
        QVERIFY(!m.selectUnit.specList[2].select);
        QCOMPARE(m.selectUnit.specNames, std::optional<QString>(QStringLiteral("件,盒(10支),箱(200支)")));
        QCOMPARE(m.skuImageList.size(), 1);
        QCOMPARE(m.skuImageList[0].image, QStringLiteral("goods/1001/demo-tshirt-red.jpg"));
        // An empty answer leaves the model as it was.
        testenv::wait(m.loadGoodsInfo(999));
        QCOMPARE(m.nameController, QStringLiteral("纯棉T恤"));
        QCOMPARE(m.goodsInfo.id, std::optional<qint64>(1));
    }

    void newRecord() {
        UnitData unit;
        unit.id = 4;
        unit.defaultSpecId = 106;
        unit.specList = {spec(105, QStringLiteral("支"), 1), spec(106, QStringLiteral("盒"), 10)};
        Firm::defaultUnit = unit;
        Firm::data.attrIdList = {2, 1};
        Firm::config->colorTypeOpen = true;
        Firm::config->sizeTypeOpen = true;
        GoodsInfoModel m;
        QVERIFY(m.emptyColor());
        testenv::wait(m.initGoodsInfo(1));
        QCOMPARE(m.goodsInfo.type, 1);
        QVERIFY(!m.selectUnit.specList[0].select);
        QVERIFY(m.selectUnit.specList[1].select);
        QCOMPARE(m.skuTypeList.size(), 2);
        QCOMPARE(m.skuTypeList[0].kind, 2);
        QCOMPARE(m.skuTypeList[0].name, QStringLiteral("颜色"));
        QCOMPARE(m.skuTypeList[1].kind, 1);
        // The first attribute that came back is the one chosen value of its type.
        QCOMPARE(m.attrMap.size(), 1);
        const QList<AttrData> *chosen = m.attrMap.begin()->second.isEmpty() ? nullptr : &m.attrMap.begin()->second;
        QVERIFY(chosen && chosen->size() == 1);
        QCOMPARE(m.attrMap.begin()->first, chosen->first().typeId.value_or(-1));
        Firm::data.attrIdList.clear();
        Firm::defaultUnit.reset();
    }

    // A removed detail picture leaves the list at once; its object stays until a save.
    void removePhotoKeepsTheObject() {
        GoodsInfoModel m;
        m.fillFrom(*GoodsInfoDataFromJson(recordJson()));
        m.removePhoto(m.detailImageList[0]);
        QCOMPARE(m.detailImageList.size(), 1);
        QCOMPARE(m.detailImageList[0].fileKey, QStringLiteral("goods/1001/d2.jpg"));
        QCOMPARE(m.removedKeys, QStringList{QStringLiteral("goods/1001/d1.jpg")});
        QCoreApplication::processEvents();
        QVERIFY(sent(QStringLiteral("other/cos/delete")).isEmpty());
    }

    void serviceCalls() {
        QVERIFY(testenv::wait(GoodsInfoModel::updateGoodsSpec(1, 106, QStringLiteral("打"), 12)));
        QCOMPARE(sent(QStringLiteral("base/goods/spec")).last().json().dump(),
                 R"({"goods_id":1,"spec_id":106,"spec_name":"打","unit_rate":12.0})");
        QVERIFY(testenv::wait(GoodsInfoModel::appendSku(1, 107, QStringLiteral("箱"), 200)));
        QCOMPARE(sent(QStringLiteral("base/goods/append_sku")).last().json()["type_id"], 0);
        QVERIFY(testenv::wait(GoodsInfoModel::postGoodsPrice(1, 2, 106)));
        QCOMPARE(sent(QStringLiteral("base/goods/level/price")).last().json().dump(),
                 R"({"goods_id":1,"spec_id":106,"level_id":2,"price":0})");
        GoodsInfoModel m;
        testenv::wait(m.loadGoodsInfo(1));
        QCOMPARE(m.goodsInfo.spec.size(), 3);
        QCOMPARE(m.goodsInfo.spec[1].name, QStringLiteral("打"));
        const auto combo = testenv::wait(GoodsInfoModel::loadComboDetail(3));
        QCOMPARE(combo.size(), 2);
        QCOMPARE(combo[1].qty, 2.0);
        // A refusal is false (or an empty list) with the service's message.
        QVERIFY(!testenv::wait(GoodsInfoModel::updateGoodsSpec(999, 1, QStringLiteral("x"), 1)));
        QCOMPARE(m_outcomes.last(), QStringLiteral("货品不存在"));
        server().addFault(standin::Fault{.kind = standin::Fault::Kind::NegativeCode,
                                         .path = QStringLiteral("base/goods/sku/image")});
        QVERIFY(testenv::wait(GoodsInfoModel::loadGoodsSkuImage(1)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstGoodsInfoModel)

#include "tst_goods_info_model.moc"

} // namespace tst_goods_info_model
