// labels: integration
// Checking and saving a goods record against the stand-in and its object store: the checks
// and their messages, the body the service gets, pictures stored before and deleted after the
// record, refusals that keep everything, and the quick goods of a scanned barcode.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "standin_object_store.h"
#include "test_env.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_goods_info_save {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
PriceLevelData level(qint64 id, const QString &name, const QString &type) {
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = type;
    return l;
}

UnitDataSpecList spec(qint64 id, const QString &name, bool select) {
    UnitDataSpecList s;
    s.id = id;
    s.name = name;
    s.select = select;
    return s;
}

SkuGroupDataSkuList sku(std::optional<qint64> id, const QString &name, std::optional<qint64> stdId = std::nullopt) {
    return {.id = id, .stdId = stdId, .name = name};
}

// "id:name" entries.
QList<SkuGroupDataSkuList> skus(const QStringList &entries) {
    QList<SkuGroupDataSkuList> out;
    for (const QString &e : entries)
        out << sku(e.section(QLatin1Char(':'), 0, 0).toLongLong(), e.section(QLatin1Char(':'), 1));
    return out;
}

GridTable prices(std::initializer_list<std::tuple<QString, QString, double>> cells) {
    GridTable t;
    for (const auto &[row, column, v] : cells) {
        if (!t.contains(row))
            t.insert(row, GridCells{});
        t.find(row)->insert(column, v);
    }
    return t;
}

QStringList keysOf(const Json &body) {
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}
} // namespace

class TstGoodsInfoSave : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QStringList m_outcomes;
    QTemporaryDir m_tmp;

    standin::Server &server() { return m_standin->server(); }
    standin::ObjectStore &cos() { return standin::objectStore(server()); }
    QList<standin::Request> sent(const QString &path) { return server().requestsTo(path); }
    Json lastBody(const QString &path) { return sent(path).isEmpty() ? Json() : sent(path).last().json(); }
    // Keys of every delete the object store got.
    QStringList deleted() {
        QStringList out;
        for (const standin::Request &r : sent(QStringLiteral("other/cos/delete")))
            for (const Json &k : r.json().value("cos_name_list", Json::array()))
                out << QString::fromStdString(k.is_string() ? k.get<std::string>() : k.dump());
        return out;
    }
    // Position of the first request to a path in the record, -1 when none.
    int positionOf(const QString &path) {
        const QList<standin::Request> &all = server().requests();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].path == path)
                return i;
        return -1;
    }

    QString picture(const QString &name) {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString path = m_tmp.filePath(name);
        img.save(path);
        return path;
    }
    ImgData localPicture(const QString &name) {
        ImgData d;
        d.source = ImgSource::file;
        d.path = picture(name);
        d.exName = QStringLiteral("png");
        d.fileKey = name; // a list picture's own file name until it has a key
        return d;
    }

    // A new goods that passes every check.
    static GoodsInfoModel fresh() {
        GoodsInfoModel m;
        m.nameController = QStringLiteral("  新货品 ");
        m.codeController = QStringLiteral(" N-001 ");
        m.barcodeController = QStringLiteral("690");
        m.selectUnit.id = 3;
        m.selectUnit.defaultSpecId = 103;
        m.selectUnit.unitType = 2;
        m.selectUnit.specList = {spec(103, QStringLiteral("500ml"), true), spec(104, QStringLiteral("1L"), false)};
        m.goodsClass.id = 2;
        m.goodsClass.parId = 1;
        return m;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        DioUtils::outcomeHook = [this](const RequestOutcome &o) { m_outcomes << o.message; };
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::objectStore(server());
        standin::installGoodsRoutes(server());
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
        config.colorTypeName = QStringLiteral("颜色");
        config.sizeTypeName = QStringLiteral("尺码");
        config.defaultPriceLevelId = 1;
        Firm::config = config;
        Firm::priceLevelList = {level(1, QStringLiteral("零售价"), QStringLiteral("R")),
                                level(2, QStringLiteral("批发价"), QStringLiteral("S"))};
        m_standin->signIn();
        // Goods saved by an earlier test would clash with the next one's name.
        server().store().collection(QStringLiteral("goods_info")).rows.removeIf(
            [](const Json &r) { return r.value("id", 0) > 3; });
        server().clearRequests();
        server().clearFaults();
        cos().clearFailures();
        m_outcomes.clear();
    }
    void cleanup() { m_dialogs.reset(); }

    void submitVerify_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("flags"); // sn, batch, exp, warn, dual, packs
        QTest::addColumn<QString>("expDays");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<int>("details");
        QTest::addColumn<QString>("moq");
        QTest::addColumn<QStringList>("colors");
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QStringList>("shown"); // toasts, tips and questions, in order
        const QString ok = QStringLiteral("新货品");
        const QStringList none;
        const QList<bool> no;
        QTest::newRow("name of 200") << QString(200, u'名') << "" << none << "" << "" << "" << 0 << "0" << none << none
                                     << no << true << none;
        QTest::newRow("name of 201") << QString(201, u'名') << "" << none << "" << "" << "" << 0 << "0" << none << none
                                     << no << false << QStringList{"货品名称太长，不能超过200个字符"};
        QTest::newRow("spaces only") << "   " << "" << none << "" << "" << "" << 0 << "0" << none << none << no << false
                                     << QStringList{"货品名称不能为空！"};
        QTest::newRow("marker in the code") << ok << "A┋1" << none << "" << "" << "" << 0 << "0" << none << none << no
                                            << false << QStringList{"货品编号或名称不能包含 | 字符!"};
        QTest::newRow("marker in the name") << "新┋" << "" << none << "" << "" << "" << 0 << "0" << none << none << no
                                            << false << QStringList{"货品编号或名称不能包含 | 字符!"};
        QTest::newRow("serial numbers with batches and a dual unit")
            << ok << "" << QStringList{"sn", "batch", "dual"} << "" << "" << "" << 0 << "0" << none << none << no << false
            << QStringList{"序列号不能和批次保质期同时开启！", "单位规格为主副单位的货品不能开启序列号管理！"};
        QTest::newRow("serial numbers with packings") << ok << "" << QStringList{"sn", "packs"} << "" << "" << "" << 0
                                                      << "0" << none << none << no << false
                                                      << QStringList{"单位规格为多包装的货品不能开启序列号管理！"};
        QTest::newRow("shelf life of 0 days") << ok << "" << QStringList{"exp"} << "0" << "" << "" << 0 << "0" << none
                                              << none << no << false << QStringList{"保质期天数输入不正确"};
        QTest::newRow("limits empty") << ok << "" << QStringList{"warn"} << "" << " " << "" << 0 << "0" << none << none
                                      << no << false << QStringList{"开启了库存预警\n则请输入库存上下限数量"};
        QTest::newRow("limits 0/50: no upper limit") << ok << "" << QStringList{"warn"} << "" << "0" << "50" << 0 << "0"
                                                     << none << none << no << true << none;
        QTest::newRow("limits 10/50") << ok << "" << QStringList{"warn"} << "" << "10" << "50" << 0 << "0" << none << none
                                      << no << false << QStringList{"库存下限不能大于上限"};
        QTest::newRow("upper 99999999") << ok << "" << QStringList{"warn"} << "" << "99999999" << "1" << 0 << "0" << none
                                        << none << no << true << none;
        QTest::newRow("upper 100000000") << ok << "" << QStringList{"warn"} << "" << "100000000" << "1" << 0 << "0"
                                         << none << none << no << false
                                         << QStringList{"库存上限输入过大，可以输入0，就代表不限制"};
        QTest::newRow("10 detail pictures") << ok << "" << none << "" << "" << "" << 10 << "0" << none << none << no
                                            << true << none;
        QTest::newRow("11 detail pictures")
            << ok << "" << none << "" << "" << "" << 11 << "0" << none << none << no << false
            << QStringList{"商城图文详情的图片11张，不能超过10张，可点击不需要的图片后删除，或上传拼接好的图片"};
        QTest::newRow("moq 999999999") << ok << "" << none << "" << "" << "" << 0 << "999999999" << none << none << no
                                       << true << none;
        QTest::newRow("moq 1000000000") << ok << "" << none << "" << "" << "" << 0 << "1000000000" << none << none << no
                                        << false << QStringList{"起订量输入过大，可以输入0，就代表不限制"};
        // A text that is no number is refused, never saved as 0 (nor read past its misplaced marks).
        QTest::newRow("moq no number") << ok << "" << none << "" << "" << "" << 0 << "1e3" << none << none << no
                                       << false << QStringList{"请输入正确的数值"};
        QTest::newRow("upper no number") << ok << "" << QStringList{"warn"} << "" << "1,2,3" << "1" << 0 << "0" << none
                                         << none << no << false << QStringList{"请输入正确的数值"};
        QTest::newRow("name of another goods, declined")
            << " 纯净水" << "" << none << "" << "" << "" << 0 << "0" << none << none << QList<bool>{false} << false
            << QStringList{"当前录入的货品名称与另外一个货品【纯净水】的货品名称重复，确认继续保存吗？"};
        QTest::newRow("barcode of another goods, confirmed")
            << ok << "" << QStringList{"barcode"} << "" << "" << "" << 0 << "0" << none << none << QList<bool>{true}
            << true << QStringList{"当前录入的条码与另外一个货品【纯棉T恤】的条码重复，确认继续保存吗？"};
        QTest::newRow("Red and RED : each asks")
            << ok << "" << none << "" << "" << "" << 0 << "0" << QStringList{"1:Red", "2:RED "} << none
            << QList<bool>{true, true} << true
            << QStringList{"所选【颜色】中存在重复的【Red】，容易对后续使用造成混淆，确认继续保存吗？",
                           "所选【颜色】中存在重复的【RED 】，容易对后续使用造成混淆，确认继续保存吗？"};
        QTest::newRow("colour declined, sizes still asked")
            << ok << "" << none << "" << "" << "" << 0 << "0" << QStringList{"1:Red", "2:red"}
            << QStringList{"4:S", "5: s"} << QList<bool>{false, true, true} << false
            << QStringList{"所选【颜色】中存在重复的【Red】，容易对后续使用造成混淆，确认继续保存吗？",
                           "所选【尺码】中存在重复的【S】，容易对后续使用造成混淆，确认继续保存吗？",
                           "所选【尺码】中存在重复的【 s】，容易对后续使用造成混淆，确认继续保存吗？"};
        QTest::newRow("红 and 紅, a colour and a size of one name")
            << ok << "" << none << "" << "" << "" << 0 << "0" << QStringList{"1:红", "2:紅", "3:XL"}
            << QStringList{"4:XL"} << no << true << none;
    }
    void submitVerify() {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QStringList, flags);
        QFETCH(QString, expDays);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(int, details);
        QFETCH(QString, moq);
        QFETCH(QStringList, colors);
        QFETCH(QStringList, sizes);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, passes);
        QFETCH(QStringList, shown);
        GoodsInfoModel m = fresh();
        m.nameController = name;
        m.codeController = code;
        m.barcodeController = flags.contains("barcode") ? QStringLiteral("6901234567890") : QString();
        m.snState = flags.contains("sn");
        m.batchState = flags.contains("batch");
        m.expState = flags.contains("exp");
        m.stockWarn = flags.contains("warn");
        m.selectUnit.unitType = flags.contains("dual") ? 1 : flags.contains("packs") ? 3 : 2;
        m.expDaysController = expDays;
        m.upperLimitController = upper;
        m.lowerLimitController = lower;
        for (int i = 0; i < details; ++i)
            m.detailImageList << ImgData{};
        m.moqController = moq;
        m.setGoodsSku(2, skus(colors));
        m.setGoodsSku(1, skus(sizes));
        m_dialogs->confirmAnswers = answers;
        QCOMPARE(testenv::wait(m.submitVerify(std::nullopt)), passes);
        QCOMPARE(m_dialogs->toasts + m_dialogs->tips + m_dialogs->confirms, shown);
        // The first four checks stop before the look-up.
        const bool early = name.trimmed().isEmpty() || name.size() > 200 || name.contains(u'┋') || code.contains(u'┋');
        QCOMPARE(sent(QStringLiteral("base/goods/duplicate_check")).size(), early ? 0 : 1);
        QCOMPARE(m.nameController, name); // the input stays
    }

    // A failed look-up stops the save; the client's toast told the user.
    void failedDuplicateLookUp() {
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/goods/duplicate_check"),
                                .message = QStringLiteral("查询失败")});
        GoodsInfoModel m = fresh();
        QVERIFY(!testenv::wait(m.saveGoodsInfo(std::nullopt, {})));
        QCOMPARE(m_outcomes, QStringList{QStringLiteral("查询失败")});
        QVERIFY(sent(QStringLiteral("base/goods/info")).isEmpty());
    }

    // The record's answer comes late: a second save meanwhile sends nothing; a model freed
    // meanwhile is left alone, and the record saved is still given back.
    void saveWhileItRuns_data() {
        QTest::addColumn<bool>("freed");
        QTest::newRow("second save") << false;
        QTest::newRow("model freed") << true;
    }
    void saveWhileItRuns() {
        QFETCH(bool, freed);
        const QString path = QStringLiteral("base/goods/info");
        auto m = std::make_unique<GoodsInfoModel>(fresh());
        server().addFault(Fault{.kind = Fault::Kind::Stall, .path = path, .delayMs = 200});
        QCoro::Task<std::optional<GoodsListData>> first = m->saveGoodsInfo(std::nullopt, prices({{"103", "1", 3.5}}));
        QTRY_COMPARE(sent(path).size(), qsizetype(1));
        if (freed)
            m.reset();
        else
            QVERIFY(!testenv::wait(m->saveGoodsInfo(std::nullopt, prices({{"103", "1", 3.5}}))));
        const std::optional<GoodsListData> saved = testenv::wait(std::move(first));
        QVERIFY(saved);
        QCOMPARE(saved->name, QStringLiteral("新货品"));
        QCOMPARE(sent(path).size(), qsizetype(1));
        if (!freed)
            QCOMPARE(m->price, std::optional<double>(3.5));
    }

    void goldenNewGoods() {
        GoodsInfoModel m = fresh();
        m.setGoodsSku(2, {sku(1, QStringLiteral("红色"), 11), sku(std::nullopt, QStringLiteral("白色"), 13)});
        AttrData spring;
        spring.id = 1;
        spring.name = QStringLiteral("春季");
        spring.typeId = 1;
        m.setGoodsAttr(1, {spring});
        const auto saved = testenv::wait(m.saveGoodsInfo(
            std::nullopt, prices({{"103", "", 0}, {"103", "1", 3.5}, {"103", "2", 3}})));
        QVERIFY(saved);
        QVERIFY(saved->id);
        QCOMPARE(saved->name, QStringLiteral("新货品"));
        QCOMPARE(sent(QStringLiteral("base/goods/info")).last().method, QStringLiteral("POST"));
        QCOMPARE(QString::fromStdString(lastBody(QStringLiteral("base/goods/info")).dump()),
                 QStringLiteral(
                     R"({"id":null,"name":"新货品","code":"N-001","unit_id":3,"class_id":2,"class_par_id":1,"price":3.5,)"
                     R"("barcode":"690","photo":"","comment":"","description":"",)"
                     R"("attr_list":[{"id":1,"name":"春季","sort_id":null,"sys":null,"type_id":1,"std":null,"select":false}],)"
                     R"("photo_list":[],"extra_photo_list":[],"price_list":{"103":{"":0.0,"1":3.5,"2":3.0}},)"
                     R"("spec_data_list":[{"id":103,"name":"500ml","sort_id":null,"unit_rate":1.0,"select":true}],)"
                     R"("color_list":[1],"size_list":[],"std_color_list":[11,13],"std_size_list":[],"status":1,)"
                     R"("batch_state":false,"exp_state":false,"sn_state":false,"exp_days":0,"warn_days":0,)"
                     R"("stock_warn":false,"upper_limit":null,"lower_limit":null,"shelves":false,"moq":0.0,)"
                     R"("video":"","video_thumbnail":"","type":0,"sku_image_list":[],"ini_stock":null})"));
        // The grid's default price became the goods's price; the toasts are gone.
        QCOMPARE(m.price, std::optional<double>(3.5));
        QVERIFY(!m_dialogs->current);
        QCOMPARE(m_dialogs->toasts.first(), QStringLiteral("正在保存货品信息..."));
    }

    // An edit is a PUT with its id; limits are null with the stock warning off, the opening stock
    // null when its grid was not changed, and sent when it was.
    void goldenEdit() {
        GoodsInfoModel m;
        testenv::wait(m.loadGoodsInfo(2));
        testenv::wait(m.loadGoodsOtherInfo());
        m.stockWarn = false;
        m.upperLimitController = QStringLiteral("10");
        m.lowerLimitController = QStringLiteral("5");
        m.batchState = true;
        QVERIFY(testenv::wait(m.saveGoodsInfo(2, prices({{"103", "1", 2}}))));
        const auto put = sent(QStringLiteral("base/goods/info")).last();
        QCOMPARE(put.method, QStringLiteral("PUT"));
        Json body = put.json();
        QCOMPARE(body["id"], Json(2));
        QCOMPARE(body["upper_limit"], Json());
        QCOMPARE(body["lower_limit"], Json());
        QCOMPARE(body["ini_stock"], Json());
        QCOMPARE(keysOf(body).size(), 36);
        QCOMPARE(Firm::config->openBatch, std::optional<bool>(true));
        QVERIFY(!Firm::config->openSn);

        GridTable stock = prices({{"103,0,0", "", 0}, {"103,0,0", "1", 12}});
        QVERIFY(testenv::wait(m.saveGoodsInfo(2, prices({{"103", "1", 2}}), stock)));
        body = lastBody(QStringLiteral("base/goods/info"));
        QCOMPARE(QString::fromStdString(body["ini_stock"].dump()), QStringLiteral(R"({"103,0,0":{"":0.0,"1":12.0}})"));
        m.iniStockList.clear();
        testenv::wait(m.loadGoodsInfo(2));
        QCOMPARE(m.iniStockList.size(), 1);
        QCOMPARE(m.iniStockList[0].qty, 12.0);
    }

    // New objects are stored before the record names them; replaced ones go only after the
    // service accepted it.
    void picturesAroundTheSave() {
        GoodsInfoModel m;
        testenv::wait(m.loadGoodsInfo(1));
        testenv::wait(m.loadGoodsOtherInfo());
        for (const char *k : {"goods/1001/demo-tshirt.jpg", "goods/1001/demo-tshirt-d1.jpg", "goods/1001/demo-tshirt-e1.jpg"})
            cos().put(QString::fromLatin1(k), "old");
        m.mainImage = localPicture(QStringLiteral("main.png"));
        m.mainImage.fileKey = QStringLiteral("goods/1001/demo-tshirt.jpg"); // the picture it replaces
        m.detailImageList << localPicture(QStringLiteral("d2.png"));
        m.removePhoto(m.detailImageList[0]);
        QVERIFY(sent(QStringLiteral("other/cos/delete")).isEmpty()); // not on removal
        m.iniStockList.clear();
        const auto saved = testenv::wait(m.saveGoodsInfo(1, prices({{"105", "1", 59}})));
        QVERIFY(saved);
        const Json body = lastBody(QStringLiteral("base/goods/info"));
        const QString photo = QString::fromStdString(body["photo"].get<std::string>());
        QVERIFY2(photo.startsWith(QLatin1String("goods/1001/")) && photo.endsWith(QLatin1String(".png")), qPrintable(photo));
        QVERIFY(cos().objects().contains(photo));
        QCOMPARE(body["photo_list"].size(), 1u);
        QVERIFY(cos().objects().contains(QString::fromStdString(body["photo_list"][0].get<std::string>())));
        QCOMPARE(body["extra_photo_list"], Json::array({"goods/1001/demo-tshirt-e1.jpg"}));
        QTRY_VERIFY(!cos().objects().contains(QStringLiteral("goods/1001/demo-tshirt.jpg")));
        QTRY_VERIFY(!cos().objects().contains(QStringLiteral("goods/1001/demo-tshirt-d1.jpg")));
        QVERIFY(cos().objects().contains(QStringLiteral("goods/1001/demo-tshirt-e1.jpg")));
        QVERIFY(positionOf(QStringLiteral("other/cos/delete")) > positionOf(QStringLiteral("base/goods/info")));
        // The model now names the stored objects: saving again stores and deletes nothing.
        QCOMPARE(m.mainImage.source, ImgSource::net);
        QCOMPARE(m.mainImage.fileKey, photo);
        QVERIFY(m.removedKeys.isEmpty());
        const int puts = int(cos().puts().size());
        server().clearRequests();
        QVERIFY(testenv::wait(m.saveGoodsInfo(1, prices({{"105", "1", 59}}))));
        QCOMPARE(int(cos().puts().size()), puts);
        QCOMPARE(QString::fromStdString(lastBody(QStringLiteral("base/goods/info"))["photo"].get<std::string>()), photo);
        QCoreApplication::processEvents();
        QVERIFY(sent(QStringLiteral("other/cos/delete")).isEmpty());
    }

    // A picture that cannot be stored saves nothing and keeps the old objects and the input.
    void failedUploadSavesNothing() {
        GoodsInfoModel m;
        testenv::wait(m.loadGoodsInfo(2));
        testenv::wait(m.loadGoodsOtherInfo());
        server().clearRequests();
        cos().put(QStringLiteral("goods/1001/kept.jpg"), "kept");
        m.mainImage = localPicture(QStringLiteral("new.png"));
        m.mainImage.fileKey = QStringLiteral("goods/1001/kept.jpg");
        cos().failKey(QStringLiteral("goods/1001/"));
        QVERIFY(!testenv::wait(m.saveGoodsInfo(2, {})));
        QVERIFY(sent(QStringLiteral("base/goods/info")).isEmpty());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("图片上传失败！")));
        QCoreApplication::processEvents();
        QVERIFY(!deleted().contains(QStringLiteral("goods/1001/kept.jpg")));
        QVERIFY(cos().objects().contains(QStringLiteral("goods/1001/kept.jpg")));
        QCOMPARE(m.mainImage.source, ImgSource::file);
        QCOMPARE(m.mainImage.fileKey, QStringLiteral("goods/1001/kept.jpg"));
    }

    // A refused record removes the objects stored for it, keeps the old ones and shows the message.
    void refusedRecordRemovesNewObjects() {
        GoodsInfoModel m;
        testenv::wait(m.loadGoodsInfo(2));
        testenv::wait(m.loadGoodsOtherInfo());
        server().clearRequests();
        cos().put(QStringLiteral("goods/1001/kept.jpg"), "kept");
        m.mainImage = localPicture(QStringLiteral("new.png"));
        m.mainImage.fileKey = QStringLiteral("goods/1001/kept.jpg");
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/goods/info"),
                                .message = QStringLiteral("货品编号已存在")});
        m.price = 7;
        QVERIFY(!testenv::wait(m.saveGoodsInfo(2, prices({{"103", "1", 2}}))));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("货品编号已存在")});
        QTRY_VERIFY(!deleted().isEmpty());
        QCOMPARE(deleted().size(), 1);
        QVERIFY(deleted().first() != QStringLiteral("goods/1001/kept.jpg"));
        QVERIFY(cos().objects().contains(QStringLiteral("goods/1001/kept.jpg")));
        QCOMPARE(m.price, std::optional<double>(7)); // the model is as it was
        QCOMPARE(m.mainImage.source, ImgSource::file);
    }

    void kindLimits_data() {
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("attrs");
        QTest::addColumn<QString>("toast");
        QTest::newRow("100 colours") << 100 << 0 << 0 << "";
        QTest::newRow("60 own and 41 standard colours") << 60 << 41 << 0 << "货品选择的颜色太多，请减少后保存。";
        QTest::newRow("500 attribute values") << 1 << 0 << 500 << "";
        QTest::newRow("501 attribute values") << 1 << 0 << 501 << "货品选择的辅助属性明细太多，请减少后保存。";
    }
    void kindLimits() {
        QFETCH(int, own);
        QFETCH(int, standard);
        QFETCH(int, attrs);
        QFETCH(QString, toast);
        GoodsInfoModel m = fresh();
        QList<SkuGroupDataSkuList> colors;
        for (int i = 0; i < own; ++i)
            colors << sku(1000 + i, QStringLiteral("c%1").arg(i));
        for (int i = 0; i < standard; ++i)
            colors << sku(std::nullopt, QStringLiteral("s%1").arg(i), 5000 + i);
        m.setGoodsSku(2, colors);
        QList<AttrData> values;
        for (int i = 0; i < attrs; ++i) {
            AttrData a;
            a.id = 100 + i;
            a.name = QStringLiteral("a%1").arg(i);
            a.typeId = 1 + i % 2;
            values << a;
        }
        m.setGoodsAttr(1, values.mid(0, attrs / 2));
        m.setGoodsAttr(2, values.mid(attrs / 2));
        const auto saved = testenv::wait(m.saveGoodsInfo(std::nullopt, {}));
        QCOMPARE(saved.has_value(), toast.isEmpty());
        QCOMPARE(sent(QStringLiteral("base/goods/info")).size(), toast.isEmpty() ? 1 : 0);
        if (!toast.isEmpty())
            QCOMPARE(m_dialogs->toasts.last(), toast);
        else
            QCOMPARE(lastBody(QStringLiteral("base/goods/info"))["attr_list"].size(), size_t(attrs));
    }

    // Opening stock without a purchase price asks once per entry; "返回" ends the save.
    void purchasePriceQuestion_data() {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("saved");
        QTest::newRow("go on twice") << QList<bool>{true, true} << 2 << true;
        QTest::newRow("back at the first") << QList<bool>{false} << 1 << false;
    }
    void purchasePriceQuestion() {
        QFETCH(QList<bool>, answers);
        QFETCH(int, asked);
        QFETCH(bool, saved);
        Firm::priceLevelList << level(3, QStringLiteral("进货价"), QStringLiteral("P"));
        GoodsInfoModel m = fresh();
        m.selectUnit.specList[1].select = true;
        GoodsInfoDataIniStock a, b, c;
        a.specId = 103;
        a.qty = 1;
        b.specId = 104;
        b.qty = 2;
        c.specId = 105; // its purchase price was typed
        c.qty = 3;
        m.iniStockList = {a, b, c};
        m_dialogs->confirmAnswers = answers;
        const auto result = testenv::wait(m.saveGoodsInfo(
            std::nullopt, prices({{"103", "1", 5}, {"103", "3", 0}, {"105", "3", 4}})));
        QCOMPARE(result.has_value(), saved);
        QCOMPARE(m_dialogs->confirms.size(), asked);
        QCOMPARE(m_dialogs->confirms.first(), QStringLiteral("输入了期初库存，但没有输入进货价，建议输入进货价再保存"));
        QCOMPARE(m_dialogs->confirmRequests.first().cancel, QStringLiteral("返回"));
        QCOMPARE(m_dialogs->confirmRequests.first().confirm, QStringLiteral("继续"));
        QVERIFY(!m_dialogs->confirmRequests.first().defOk);
        QVERIFY(m_dialogs->confirmRequests.first().alignStart);
    }

    // A scanned barcode becomes a goods at once; without a unit name the firm's default unit.
    void barcodeGoods_data() {
        QTest::addColumn<QString>("unitName");
        QTest::addColumn<qint64>("unitId");
        QTest::addColumn<int>("specs");
        QTest::newRow("no unit name: the default unit") << "  " << qint64(4) << 3;
        QTest::newRow("a unit of that name") << "瓶" << qint64(-1) << 1;
    }
    void barcodeGoods() {
        QFETCH(QString, unitName);
        QFETCH(qint64, unitId);
        QFETCH(int, specs);
        UnitData unit;
        unit.id = 4;
        unit.name = QStringLiteral("支");
        unit.unitType = 3;
        unit.defaultSpecId = 105;
        unit.specList = {spec(105, QStringLiteral("支"), false), spec(106, QStringLiteral("盒"), false),
                         spec(107, QStringLiteral("箱"), false)};
        unit.specList[1].unitRate = 10;
        Firm::defaultUnit = unit;
        GoodsClassData cls;
        cls.id = 2;
        cls.parId = 1;
        Firm::defaultGoodsClass = cls;
        ImgData none;
        const auto line = testenv::wait(GoodsInfoModel::postBarCodeGoods(
            QStringLiteral("6909"), QStringLiteral("扫码"), QStringLiteral("新饮料"), none, 1, unitName, 4.5));
        QVERIFY(line);
        QVERIFY(line->id);
        QCOMPARE(line->code, QStringLiteral("6909"));
        QCOMPARE(line->barcode, QStringLiteral("6909"));
        QCOMPARE(line->defPrice, 4.5);
        QCOMPARE(line->classId, std::optional<qint64>(2));
        QCOMPARE(line->spec.size(), specs);
        for (const BillGoodsDataSpec &s : line->spec) {
            QCOMPARE(s.price, 4.5);
            QCOMPARE(s.discount, 1.0);
        }
        if (unitId > 0) {
            QCOMPARE(line->unitId, std::optional<qint64>(unitId));
            QCOMPARE(line->defaultSpecName, QStringLiteral("支"));
            QVERIFY(sent(QStringLiteral("base/unit/search_add_unit")).isEmpty());
        } else {
            QCOMPARE(line->unitName, std::optional<QString>(QStringLiteral("瓶")));
            QCOMPARE(sent(QStringLiteral("base/unit/search_add_unit")).size(), 1);
        }
        const Json body = lastBody(QStringLiteral("base/goods/info"));
        QCOMPARE(keysOf(body), (QStringList{"name", "code", "spec_name", "unit_id", "class_id", "class_par_id", "price",
                                            "barcode", "comment", "description", "photo", "price_list"}));
        QCOMPARE(QString::fromStdString(body["price_list"].dump()),
                 QStringLiteral(R"({"%1":{"1":"4.5"}})").arg(line->defaultSpecId.value_or(0)));
        Firm::defaultUnit.reset();
        Firm::defaultGoodsClass.reset();
    }

    void barcodeGoodsRefused() {
        server().addFault(Fault{.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/goods/info"),
                                .message = QStringLiteral("条码已存在")});
        UnitData unit;
        unit.id = 1;
        unit.defaultSpecId = 101;
        Firm::defaultUnit = unit;
        const auto line = testenv::wait(GoodsInfoModel::postBarCodeGoods(QStringLiteral("6909"), QString(),
                                                                          QStringLiteral("x"), ImgData{}, 1, QString(), 1));
        QVERIFY(!line);
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("条码已存在")});
        Firm::defaultUnit.reset();
    }
};

QTEST_GUILESS_MAIN(TstGoodsInfoSave)

#include "tst_goods_info_save.moc"

} // namespace tst_goods_info_save
