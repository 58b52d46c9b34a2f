// Goods catalogue records (goods detail, SKUs, units, prices, classes and attributes, combos):
// defaults of every record, full answers read and written back key for key, and the quirks.
#include "entity/base/attr_entity.h"
#include "entity/base/attr_package_entity.h"
#include "entity/base/attr_type_entity.h"
#include "entity/base/combo_goods_detail_entity.h"
#include "entity/base/goods_attr_entity.h"
#include "entity/base/goods_class_entity.h"
#include "entity/base/goods_combo_entity.h"
#include "entity/base/goods_info_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/goods_list_price_entity.h"
#include "entity/base/goods_price_entity.h"
#include "entity/base/goods_sku_entity.h"
#include "entity/base/goods_sku_image_entity.h"
#include "entity/base/goods_use_unit_entity.h"
#include "entity/base/price_level_entity.h"
#include "entity/base/price_list_entity.h"
#include "entity/base/price_track_entity.h"
#include "entity/base/sku_group_entity.h"
#include "entity/base/sku_info_entity.h"
#include "entity/base/spec_entity.h"
#include "entity/base/std_goods_class_entity.h"
#include "entity/base/unit_entity.h"
#include "json/json_convert_class_collection.h"
#include "log_capture.h"
#include "network/base_entity.h"

#include <QtTest>

namespace tst_goods_catalogue_records {

namespace {
Json j(const char *text) { return parseJson(std::string_view(text)); }

Json fixture() {
    QFile f(QStringLiteral(TEST_DATA_DIR "/entity/fixtures/goods_catalogue_answers.json"));
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    return parseJson(QByteArrayView(f.readAll()));
}

const std::string kReadFailed = "<read failed>";
const std::string kWriteFailed = "<write failed>";

// Read with the record's reader and write back: the dump, or which end failed.
template <class T> std::string roundTrip(const Json &in) {
    const auto r = recordFromJson<T>(in);
    if (!r)
        return kReadFailed;
    const auto out = recordToJson(*r);
    return out ? jsonDump(*out) : kWriteFailed;
}

using RoundTrip = std::string (*)(const Json &);
struct Kind {
    const char *type;
    RoundTrip run;
};
#define KIND(X) Kind{#X, &roundTrip<X>}

const Kind kKinds[] = {
    KIND(GoodsInfoEntity), KIND(GoodsInfoData), KIND(GoodsInfoDataAttr), KIND(GoodsInfoDataAttrAttrList),
    KIND(GoodsInfoDataColor), KIND(GoodsInfoDataSize), KIND(GoodsInfoDataSpec), KIND(GoodsInfoDataPrice),
    KIND(GoodsInfoDataIniStock), KIND(GoodsSkuEntity), KIND(GoodsSkuData), KIND(GoodsSkuDataColor),
    KIND(GoodsSkuDataSize), KIND(GoodsSkuDataSpec), KIND(GoodsSkuDataAttr), KIND(GoodsSkuDataAttrAttrList),
    KIND(SkuInfoEntity), KIND(SkuInfoData), KIND(SkuGroupEntity), KIND(SkuGroupData), KIND(SkuGroupDataSkuList),
    KIND(GoodsSkuImageEntity), KIND(GoodsSkuImageData), KIND(UnitEntity), KIND(UnitData), KIND(UnitDataSpecList),
    KIND(SpecEntity), KIND(SpecData), KIND(GoodsUseUnitEntity), KIND(GoodsUseUnitData), KIND(PriceLevelEntity),
    KIND(PriceLevelData), KIND(PriceTrackEntity), KIND(PriceTrackData), KIND(PriceListEntity), KIND(PriceListData),
    KIND(PriceListDataPrice), KIND(GoodsListPriceEntity), KIND(GoodsListPriceData), KIND(GoodsListPriceDataPriceList),
    KIND(GoodsPriceEntity), KIND(GoodsPriceData), KIND(GoodsClassEntity), KIND(GoodsClassData),
    KIND(StdGoodsClassEntity), KIND(StdGoodsClassData), KIND(AttrTypeEntity), KIND(AttrTypeData), KIND(AttrEntity),
    KIND(AttrData), KIND(AttrPackageEntity), KIND(AttrPackageData), KIND(AttrPackageDataAttrList),
    KIND(GoodsAttrEntity), KIND(GoodsAttrData), KIND(GoodsComboEntity), KIND(GoodsComboData),
    KIND(ComboGoodsDetailEntity), KIND(ComboGoodsDetailData),
};

RoundTrip runnerOf(const QByteArray &type) {
    for (const Kind &k : kKinds)
        if (type == k.type)
            return k.run;
    return nullptr;
}
} // namespace

class TestGoodsCatalogueRecords : public QObject {
    Q_OBJECT
private slots:
    void everyRecordIsRegistered();
    void defaults_data();
    void defaults();
    void fullAnswersRoundTrip_data();
    void fullAnswersRoundTrip();
    void oddValues_data();
    void oddValues();
    void malformedListFailsTheAnswer();
    void goodsDetailAnswer();
    void cartItemsWriteAsSpecifications();
    void skuImageNeverReadsAnImage();
    void unitSurvivesTheGridRow();
    void comboLineReadsAsGoodsRow();
};

void TestGoodsCatalogueRecords::everyRecordIsRegistered() {
    const auto &known = JsonConvertClassCollection::knownTypeNames();
    for (const Kind &k : kKinds) {
        QVERIFY2(jsonConvert().classes()[QString::fromLatin1(k.type)], k.type);
        QVERIFY2(known.contains(QString::fromLatin1(k.type)), k.type);
    }
    QVERIFY(!jsonConvert().classes()[QStringLiteral("GoodsSpec")]);
    QVERIFY(!jsonConvert().classes()[QStringLiteral("GoodsSizeItem")]);
}

// Each record read from the keys it cannot do without (none for most) and written back: every
// other member shows its default. Where such keys exist, an empty object reads but cannot be
// written.
void TestGoodsCatalogueRecords::defaults_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("needed");
    QTest::addColumn<QByteArray>("written");
    auto row = [](const char *type, const char *needed, const char *written) {
        QTest::newRow(type) << QByteArray(type) << QByteArray(needed) << QByteArray(written);
    };
    const char *nullEnvelope = R"({"data":null,"msg":null,"retCode":null})";
    row("GoodsInfoEntity", "{}", nullEnvelope);
    row("GoodsInfoData", R"({"unit_default_spec_id":7,"unit_id":4})",
        R"({"attr":[],"barcode":null,"batch_state":null,"class_id":null,"class_std_id":null,"class_name":null,)"
        R"("class_par_id":null,"class_top_id":null,"code":null,"color":[],"color_count":0,"comment":"",)"
        R"("description":null,"create_time":null,"def_price":null,"exp_days":null,"exp_state":null,"firm_id":null,)"
        R"("id":null,"lower_limit":null,"moq":null,"name":null,"on_shelves":null,"photo":"","photo_list":[],)"
        R"("price":[],"shelves_time":null,"shelves_tp":null,"size":[],"size_count":0,"sn_state":null,"spec":[],)"
        R"("spec_count":1,"spell":null,"status":null,"stock_warn":null,"unit_default_spec_id":7,"unit_id":4,)"
        R"("unit_name":null,"unit_type":0,"upper_limit":null,"warn_days":null,"video":"","video_thumbnail":"",)"
        R"("shelves_tp_names":null,"stock_qty":0.0,"stock_dual_qty":0.0,"stock_order_qty":0.0,"dual_name":"",)"
        R"("type":0,"extra_photo_list":[],"ini_stock":[]})");
    row("GoodsInfoDataAttr", "{}", R"({"attr_list":[],"type_id":null,"type_name":null})");
    row("GoodsInfoDataAttrAttrList", "{}", R"({"id":null,"name":""})");
    row("GoodsInfoDataColor", R"({"id":1})", R"({"id":1,"name":""})");
    row("GoodsInfoDataSize", R"({"id":1})", R"({"id":1,"name":""})");
    row("GoodsInfoDataSpec", R"({"id":1})", R"({"id":1,"name":"","unit_rate":1.0})");
    row("GoodsInfoDataPrice", "{}", R"({"price":0.0,"price_level_id":null,"spec_id":null})");
    row("GoodsInfoDataIniStock", R"({"whse_id":1,"spec_id":2,"color_id":3,"size_id":4})",
        R"({"id":null,"whse_id":1,"goods_id":null,"spec_id":2,"color_id":3,"size_id":4,"qty":0.0})");

    row("GoodsSkuEntity", "{}", nullEnvelope);
    row("GoodsSkuData", "{}", R"({"color":null,"size":null,"spec":null,"attr":null})");
    row("GoodsSkuDataColor", "{}", R"({"id":null,"name":null})");
    row("GoodsSkuDataSize", "{}", R"({"id":null,"name":null})");
    row("GoodsSkuDataSpec", "{}", R"({"id":null,"name":null,"unit_rate":null})");
    row("GoodsSkuDataAttr", "{}", R"({"attr_list":null,"type_id":null,"type_name":null})");
    row("GoodsSkuDataAttrAttrList", "{}", R"({"id":null,"name":null})");
    row("SkuInfoEntity", R"({"data":[],"msg":"","retCode":0})", R"({"data":[],"msg":"","retCode":0})");
    row("SkuInfoData", R"({"firm_id":1,"group_id":2,"id":3,"name":"","sort_id":4})",
        R"({"firm_id":1,"group_id":2,"id":3,"name":"","sort_id":4})");
    row("SkuGroupEntity", "{}", nullEnvelope);
    row("SkuGroupData", "{}", R"({"group_id":null,"group_name":null,"sku_list":[],"sku_str":null})");
    row("SkuGroupDataSkuList", "{}", R"({"id":null,"std_id":null,"name":"","select":false})");
    row("GoodsSkuImageEntity", "{}", nullEnvelope);
    row("GoodsSkuImageData", "{}",
        R"({"color_id":null,"firm_id":null,"goods_id":null,"image":"","size_id":null,"spec_id":null,)"
        R"("spec_name":"","color_name":"","size_name":"","std_color":false,"std_size":false,"img_data":null})");

    row("UnitEntity", "{}", nullEnvelope);
    row("UnitData", R"({"default_spec_id":0,"id":0,"unit_type":0})",
        R"({"default_spec_id":0,"id":0,"name":null,"spec_list":[],"spec_names":null,"sys":null,"unit_type":0,)"
        R"("dual_name":null})");
    row("UnitDataSpecList", R"({"id":0})", R"({"id":0,"name":"","sort_id":null,"unit_rate":1.0,"select":false})");
    row("SpecEntity", R"({"data":[],"msg":"","retCode":0})", R"({"data":[],"msg":"","retCode":0})");
    row("SpecData", R"({"id":0})", R"({"id":0,"name":"","unit_rate":1.0})");
    row("GoodsUseUnitEntity", R"({"data":{"count":0,"names":""},"msg":"","retCode":0})",
        R"({"data":{"count":0,"names":""},"msg":"","retCode":0})");
    row("GoodsUseUnitData", R"({"count":0,"names":""})", R"({"count":0,"names":""})");

    row("PriceLevelEntity", "{}", nullEnvelope);
    row("PriceLevelData", R"({"firm_id":1,"id":2,"name":"n","sys":false,"type":"S"})",
        R"({"firm_id":1,"id":2,"name":"n","sys":false,"type":"S","track":false})");
    row("PriceTrackEntity", "{}", nullEnvelope);
    row("PriceTrackData", "{}", R"({"discount":null,"price":null,"specId":null})");
    row("PriceListEntity", "{}", nullEnvelope);
    row("PriceListData", "{}", R"({"def_price":null,"id":null,"name":null,"price":[]})");
    row("PriceListDataPrice", "{}", R"({"price":null,"price_level_id":null,"spec_id":null})");
    row("GoodsListPriceEntity", R"({"data":[],"msg":"","retCode":0})", R"({"data":[],"msg":"","retCode":0})");
    row("GoodsListPriceData",
        R"({"code":"","def_price":0,"id":1,"name":"","photo":"","price_list":[],"unit_name":"","def_spec_id":2})",
        R"({"code":"","def_price":0.0,"id":1,"name":"","photo":"","price":null,"price_list":[],"unit_name":"",)"
        R"("def_spec_id":2})");
    row("GoodsListPriceDataPriceList", R"({"price":1.5,"level_price":2.5,"spec_id":3,"spec_name":""})",
        R"({"price":1.5,"level_price":2.5,"spec_id":3,"spec_name":""})");
    row("GoodsPriceEntity", "{}", nullEnvelope);
    row("GoodsPriceData", "{}", R"({"id":null,"level_id":null,"price":null,"spec_id":null,"spec_name":null})");

    row("GoodsClassEntity", "{}", nullEnvelope);
    row("GoodsClassData", R"({"id":0})",
        R"({"id":0,"name":"","space":"","expand":false,"isSelected":false,"lastChild":false,)"
        R"("parentLinkLine":false,"par_id":null,"son_count":0,"sort_id":null,"std_id":null})");
    row("StdGoodsClassEntity", "{}", nullEnvelope);
    row("StdGoodsClassData", R"({"has_son":false,"id":1,"par_id":0})",
        R"({"has_son":false,"id":1,"name":"","par_id":0,"expand":false,"select":false,"space":""})");
    row("AttrTypeEntity", "{}", nullEnvelope);
    row("AttrTypeData", "{}",
        R"({"attr_names":null,"class_id":null,"id":null,"name":null,"valid":null,"std_id":null,"multi":false})");
    row("AttrEntity", "{}", nullEnvelope);
    row("AttrData", R"({"id":1})",
        R"({"id":1,"name":null,"sort_id":null,"sys":null,"type_id":null,"std":null,"select":false})");
    row("AttrPackageEntity", "{}", nullEnvelope);
    row("AttrPackageData", "{}", R"({"attr_list":[],"type_id":null,"type_name":null})");
    row("AttrPackageDataAttrList", R"({"id":1})", R"({"id":1,"name":null,"select":false})");
    row("GoodsAttrEntity", "{}", nullEnvelope);
    row("GoodsAttrData", "{}", R"({"attr_id":null,"names":null,"type_id":null,"type_name":null})");

    row("GoodsComboEntity", R"({"data":[],"msg":"","retCode":0})", R"({"data":[],"msg":"","retCode":0})");
    row("GoodsComboData", R"({"create_time":"","id":1})",
        R"({"code":"","comment":"","create_time":"","id":1,"name":"","photo":"","status":0,"combo_names":"",)"
        R"("combo_count":0,"qty":0.0,"input_qty":0.0})");
    row("ComboGoodsDetailEntity", R"({"data":[],"msg":"","retCode":0})", R"({"data":[],"msg":"","retCode":0})");
    row("ComboGoodsDetailData", R"({"id":1})",
        R"({"code":"","color_id":null,"color_name":"","id":1,"name":"","qty":0.0,"size_id":null,"size_name":"",)"
        R"("spec_id":null,"spec_name":"","unit_rate":1.0,"type":0})");
}

void TestGoodsCatalogueRecords::defaults() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, needed);
    QFETCH(QByteArray, written);
    const RoundTrip run = runnerOf(type);
    QVERIFY(run);
    testenv::LogCapture log;
    QCOMPARE(QByteArray::fromStdString(run(parseJson(QByteArrayView(needed)))), written);
    const std::string fromEmpty = run(Json::object());
    if (needed == "{}")
        QCOMPARE(QByteArray::fromStdString(fromEmpty), written);
    else
        QCOMPARE(fromEmpty, kWriteFailed); // reads, but a member the service must send is unset
}

void TestGoodsCatalogueRecords::fullAnswersRoundTrip_data() {
    QTest::addColumn<QByteArray>("type");
    const Json all = fixture();
    QVERIFY(all.is_object());
    for (const auto &[type, answer] : all.items())
        QTest::newRow(type.c_str()) << QByteArray::fromStdString(type);
}

// Every key, in order, with non-default values (reals kept apart from integers).
void TestGoodsCatalogueRecords::fullAnswersRoundTrip() {
    QFETCH(QByteArray, type);
    const Json answer = fixture().at(type.toStdString());
    const RoundTrip run = runnerOf(type);
    QVERIFY(run);
    QCOMPARE(QByteArray::fromStdString(run(answer)), QByteArray::fromStdString(jsonDump(answer)));
}

// One key of a record given an odd value: what that key is written back as.
void TestGoodsCatalogueRecords::oddValues_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");
    auto row = [](const char *name, const char *type, const char *input, const char *key, const char *expected) {
        QTest::newRow(name) << QByteArray(type) << QByteArray(input) << QByteArray(key) << QByteArray(expected);
    };
    const char *goods = "GoodsInfoData";
    row("photo list number as text", goods, R"({"unit_id":1,"unit_default_spec_id":1,"photo_list":["a",12]})",
        "photo_list", R"(["a","12"])");
    row("spec count from map", goods, R"({"unit_id":1,"unit_default_spec_id":1,"spec_count":{"a":1}})", "spec_count", "1");
    row("batch state absent stays null", goods, R"({"unit_id":1,"unit_default_spec_id":1})", "batch_state", "null");
    row("batch state from text", goods, R"({"unit_id":1,"unit_default_spec_id":1,"batch_state":"1"})", "batch_state",
        "true");
    row("stock from text", goods, R"({"unit_id":1,"unit_default_spec_id":1,"stock_qty":"abc"})", "stock_qty", "0.0");
    row("unit id from decimal text", goods, R"({"unit_id":"4.9","unit_default_spec_id":1})", "unit_id", "4");
    row("sku spec rate stays null", "GoodsSkuDataSpec", R"({"unit_rate":"x"})", "unit_rate", "null");
    row("sku list null", "SkuGroupData", R"({"sku_list":null})", "sku_list", "[]");
    row("sku select yes", "SkuGroupDataSkuList", R"({"select":"yes"})", "select", "false");
    row("image name from number", "GoodsSkuImageData", R"({"spec_name":12.0})", "spec_name", R"("12.0")");
    row("unit spec list null", "UnitData", R"({"id":1,"default_spec_id":1,"unit_type":0,"spec_list":null})",
        "spec_list", "[]");
    row("spec rate null", "UnitDataSpecList", R"({"id":1,"unit_rate":null})", "unit_rate", "1.0");
    row("spec rate integer", "SpecData", R"({"id":1,"unit_rate":12})", "unit_rate", "12.0");
    row("track from spec_id", "PriceTrackData", R"({"spec_id":7})", "specId", "null");
    row("price list null", "PriceListData", R"({"price":null})", "price", "[]");
    row("track from 1.0", "PriceLevelData", R"({"firm_id":1,"id":1,"name":"","sys":true,"type":"S","track":1.0})",
        "track", "false");
    row("share price absent", "GoodsListPriceData",
        R"({"code":"","def_price":0,"id":1,"name":"","photo":"","price_list":[],"unit_name":"","def_spec_id":2})",
        "price", "null");
    row("son count null", "GoodsClassData", R"({"id":1,"son_count":null})", "son_count", "0");
    row("par id absent", "GoodsClassData", R"({"id":1})", "par_id", "null");
    row("space of six kept", "GoodsClassData", R"({"id":1,"space":"      ","expand":"true"})", "space",
        R"("      ")");
    row("multi from text", "AttrTypeData", R"({"multi":"TRUE"})", "multi", "false");
    row("attr list null", "AttrPackageData", R"({"attr_list":null})", "attr_list", "[]");
    row("combo status from text", "GoodsComboData", R"({"create_time":"","id":1,"status":"1"})", "status", "1");
    row("combo count null", "GoodsComboData", R"({"create_time":"","id":1,"combo_count":null})", "combo_count", "0");
    row("member rate null", "ComboGoodsDetailData", R"({"id":1,"unit_rate":null})", "unit_rate", "1.0");
    row("member qty from text", "ComboGoodsDetailData", R"({"id":1,"qty":"x"})", "qty", "0.0");
}

void TestGoodsCatalogueRecords::oddValues() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    const RoundTrip run = runnerOf(type);
    QVERIFY(run);
    testenv::LogCapture log;
    const std::string out = run(parseJson(QByteArrayView(input)));
    const Json written = parseJson(std::string_view(out));
    QVERIFY2(written.is_object(), out.c_str());
    QCOMPARE(QByteArray::fromStdString(jsonDump(written.at(key.toStdString()))), expected);
}

void TestGoodsCatalogueRecords::malformedListFailsTheAnswer() {
    testenv::LogCapture log;
    QCOMPARE(roundTrip<GoodsInfoData>(j(R"({"photo_list":["a",null]})")), kReadFailed);
    QCOMPARE(roundTrip<SkuGroupData>(j(R"({"sku_list":[null]})")), kReadFailed);
    QCOMPARE(roundTrip<UnitData>(j(R"({"spec_list":{"id":1}})")), kReadFailed);
    QCOMPARE(roundTrip<AttrPackageData>(j(R"({"attr_list":[1]})")), kReadFailed);
    QCOMPARE(roundTrip<GoodsComboEntity>(j(R"({"data":[{"id":1},"x"]})")), kReadFailed);

    const auto goods = BaseEntity<GoodsInfoEntity>::decode(R"({"retCode":0,"data":[{"photo_list":["a",null]}]})");
    QCOMPARE(goods.code, std::optional<qint64>(-1001));
    QVERIFY(!goods.data);
    // A nested record that is malformed inside keeps its default instead.
    const auto sku = GoodsSkuEntityFromJson(j(R"({"data":{"spec":[null]}})"));
    QVERIFY(sku && !sku->data);
}

void TestGoodsCatalogueRecords::goodsDetailAnswer() {
    const auto missing = BaseEntity<GoodsInfoEntity>::decode(R"({"retCode":0,"msg":"ok"})");
    QVERIFY(missing.data && !missing.data->data);
    const auto none = BaseEntity<GoodsInfoEntity>::decode(R"({"retCode":0,"data":[]})");
    QVERIFY(none.data && none.data->data && none.data->data->isEmpty());

    // An envelope whose members are unset stays unset without "data", unlike the null ones.
    testenv::LogCapture log;
    const auto share = GoodsListPriceEntityFromJson(j(R"({"msg":"","retCode":0})"));
    QVERIFY(share && !share->data);
    QVERIFY(!GoodsListPriceEntityToJson(*share));
    QString error;
    const auto combo = GoodsComboEntityFromJson(j(R"({"msg":"","retCode":0})"));
    QVERIFY(combo && !recordToJson(*combo, &error));
    QVERIFY2(error.contains(QLatin1String("'data'")), qPrintable(error));

    const auto goods = BaseEntity<GoodsInfoEntity>::decode(QByteArray::fromStdString(
        jsonDump(fixture().at("GoodsInfoEntity"))));
    QVERIFY(goods.data && goods.data->data);
    const GoodsInfoData &g = goods.data->data->first();
    QCOMPARE(g.spec.at(1).unitRate, 12.0);
    QCOMPARE(g.attr.first().attrList.at(1).name, QStringLiteral("麻"));
    QCOMPARE(g.iniStock.first().qty, 24.0);
    QCOMPARE(g.batchState, std::optional<bool>(true));
    QCOMPARE(g.shelvesTp, std::optional<QString>(QStringLiteral("1,2")));
}

void TestGoodsCatalogueRecords::cartItemsWriteAsSpecifications() {
    GoodsSpec spec;
    QVERIFY(!spec.id && spec.name.isEmpty() && spec.unitRate == 1.0 && spec.qty == 0.0);
    GoodsSizeItem item;
    QVERIFY(!item.id && item.unitRate == 1.0 && item.qty == 0.0 && item.stockQty == 0.0 && !item.diffQty);
    item.qty.reset();
    QCOMPARE(item.qtyOrZero(), 0.0);

    spec.id = 70;
    spec.name = QStringLiteral("箱");
    spec.unitRate = 12.0;
    spec.qty = 3.0;
    const auto out = SpecDataToJson(spec);
    QVERIFY(out);
    QCOMPARE(jsonDump(*out), std::string(R"({"id":70,"name":"箱","unit_rate":12.0})"));
    testenv::LogCapture log;
    QVERIFY(!SpecDataToJson(item)); // no id yet
}

void TestGoodsCatalogueRecords::skuImageNeverReadsAnImage() {
    testenv::LogCapture log;
    const auto fromMap = GoodsSkuImageDataFromJson(j(R"({"image":"k","img_data":{"source":1,"path":"p"}})"));
    QVERIFY(fromMap && !fromMap->imgData);
    QCOMPARE(fromMap->image, QStringLiteral("k"));
    QVERIFY2(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("ImgData")), qPrintable(log.lines().join('\n')));

    GoodsSkuImageData row;
    row.goodsId = 101;
    ImgData img;
    img.source = ImgSource::bytes;
    img.bytes = QByteArray("\x01\xff", 2);
    img.exName = QStringLiteral("jpg");
    row.imgData = img;
    const auto out = GoodsSkuImageDataToJson(row);
    QVERIFY(out);
    QCOMPARE(jsonDump(out->at("img_data")),
             std::string(R"({"source":3,"path":null,"file_key":"","bytes":[1,255],"ex_name":"jpg","select":false})"));
    QCOMPARE(out->items().begin().key(), std::string("color_id"));
    const auto back = GoodsSkuImageDataFromJson(*out);
    QVERIFY(back && !back->imgData && back->goodsId == std::optional<qint64>(101));
}

void TestGoodsCatalogueRecords::unitSurvivesTheGridRow() {
    const Json unit = fixture().at("UnitEntity").at("data").at(0);
    const auto u = UnitDataFromJson(unit);
    QVERIFY(u);
    const auto again = UnitDataFromJson(*UnitDataToJson(*u));
    QVERIFY(again);
    QCOMPARE(jsonDump(*UnitDataToJson(*again)), jsonDump(unit));
    QCOMPARE(again->specList.at(1).unitRate, 12.0);
    QVERIFY(again->specList.at(0).select);

    // The body of a goods save: the chosen specifications only, in list order.
    Json body = Json::array();
    for (const auto &s : again->specList)
        if (s.select)
            body.push_back(*UnitDataSpecListToJson(s));
    QCOMPARE(jsonDump(body), std::string(R"([{"id":7,"name":"个","sort_id":0,"unit_rate":1.0,"select":true}])"));
}

void TestGoodsCatalogueRecords::comboLineReadsAsGoodsRow() {
    const Json line = fixture().at("ComboGoodsDetailEntity").at("data").at(0);
    const auto member = ComboGoodsDetailDataFromJson(line);
    QVERIFY(member);
    const auto row = GoodsListDataFromJson(*ComboGoodsDetailDataToJson(*member));
    QVERIFY(row);
    QCOMPARE(row->id, std::optional<qint64>(101));
    QCOMPARE(row->name, QStringLiteral("水杯"));
    QCOMPARE(row->code, QStringLiteral("A001"));
    QCOMPARE(row->qty, 2.0);
    QCOMPARE(row->specId, std::optional<qint64>(70));
    QCOMPARE(row->specName, QStringLiteral("箱"));
    QCOMPARE(row->colorName, QStringLiteral("红"));
    QCOMPARE(row->sizeId, std::optional<qint64>(11));
    QCOMPARE(row->unitRate, 12.0);
    QCOMPARE(row->type, qint64(0));
}

QTEST_GUILESS_MAIN(TestGoodsCatalogueRecords)

#include "tst_goods_catalogue_records.moc"

} // namespace tst_goods_catalogue_records
