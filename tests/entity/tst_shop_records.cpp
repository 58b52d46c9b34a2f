// Online shop records (home page elements and their data, dashboard, shop profile, shelves, page
// settings) and promotion records (coupons, limited-time discounts, spend-threshold offers,
// special prices): defaults, full answers read and written back key for key, and the quirks.
#include "entity/mall/coupon_list_entity.h"
#include "entity/mall/limit_info_entity.h"
#include "entity/mall/limit_list_entity.h"
#include "entity/mall/mall_album_entity.h"
#include "entity/mall/mall_button_entity.h"
#include "entity/mall/mall_category_entity.h"
#include "entity/mall/mall_coupon_entity.h"
#include "entity/mall/mall_desktop_entity.h"
#include "entity/mall/mall_goods_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_limit_entity.h"
#include "entity/mall/mall_reach_entity.h"
#include "entity/mall/mall_selection_entity.h"
#include "entity/mall/mall_shop_entity.h"
#include "entity/mall/mall_special_entity.h"
#include "entity/mall/mall_swiper_entity.h"
#include "entity/mall/raw_goods_entity.h"
#include "entity/mall/reach_info_entity.h"
#include "entity/mall/reach_list_entity.h"
#include "entity/mall/shelves_entity.h"
#include "entity/mall/shelves_goods_entity.h"
#include "entity/mall/special_goods_entity.h"
#include "entity/mall/special_info_entity.h"
#include "entity/mall/special_list_entity.h"
#include "json/json_convert_class_collection.h"
#include "log_capture.h"
#include "network/base_entity.h"

#include <QtTest>

namespace tst_shop_records {

namespace {
Json j(const char *text) { return parseJson(std::string_view(text)); }

Json fixture() {
    QFile f(QStringLiteral(TEST_DATA_DIR "/entity/fixtures/shop_records.json"));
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
    KIND(MallHomeData), KIND(MallHomeEntity), KIND(MallSwiperImageList), KIND(MallSwiperEntity),
    KIND(MallAlbumGoodsList), KIND(MallAlbumEntity), KIND(MallCategoryGoodsList), KIND(MallCategoryEntity),
    KIND(MallButtonImageList), KIND(MallButtonEntity), KIND(MallSpecialGoodsList), KIND(MallSpecialEntity),
    KIND(MallLimitGoodsList), KIND(MallLimitEntity), KIND(MallReachGoodsList), KIND(MallReachReach),
    KIND(MallReachEntity), KIND(MallCouponData), KIND(MallCouponEntity), KIND(MallDesktopData),
    KIND(MallDesktopEntity), KIND(MallShopData), KIND(MallShopEntity), KIND(ShelvesDataTpList), KIND(ShelvesData),
    KIND(ShelvesEntity), KIND(ShelvesGoodsData), KIND(ShelvesGoodsEntity), KIND(MallGoodsData),
    KIND(MallGoodsEntity), KIND(MallSelectionDataL), KIND(MallSelectionData), KIND(MallSelectionEntity),
    KIND(CouponListData), KIND(CouponListEntity), KIND(LimitInfoDataDiscount), KIND(LimitInfoData),
    KIND(LimitInfoEntity), KIND(LimitListData), KIND(LimitListEntity), KIND(ReachInfoDataReach),
    KIND(ReachInfoData), KIND(ReachInfoEntity), KIND(ReachListData), KIND(ReachListEntity), KIND(SpecialInfoData),
    KIND(SpecialInfoEntity), KIND(SpecialListData), KIND(SpecialListEntity), KIND(SpecialGoodsDataPriceList),
    KIND(SpecialGoodsData), KIND(SpecialGoodsEntity), KIND(RawGoodsData), KIND(RawGoodsEntity),
};

RoundTrip runnerOf(const QByteArray &type) {
    for (const Kind &k : kKinds)
        if (type == k.type)
            return k.run;
    return nullptr;
}

// The record the designer builds from an element's "widget", by "type_id".
const char *widgetRecordOf(qint64 typeId) {
    switch (MallHomeType(typeId)) {
    case MallHomeType::Swiper: return "MallSwiperEntity";
    case MallHomeType::Album: return "MallAlbumEntity";
    case MallHomeType::Category: return "MallCategoryEntity";
    case MallHomeType::Shop: return "MallShopData";
    case MallHomeType::Button: return "MallButtonEntity";
    case MallHomeType::Special: return "MallSpecialEntity";
    case MallHomeType::Limit: return "MallLimitEntity";
    case MallHomeType::Reach: return "MallReachEntity";
    case MallHomeType::Coupon: return "MallCouponEntity";
    default: return nullptr;
    }
}
} // namespace

class TestShopRecords : public QObject {
    Q_OBJECT
private slots:
    void everyRecordIsRegistered();
    void defaults_data();
    void defaults();
    void fullAnswersRoundTrip_data();
    void fullAnswersRoundTrip();
    void homePageElementsReadByType();
    void typeNameIsReadTwiceAndWrittenOnce();
    void oddValues_data();
    void oddValues();
    void listsWithHoles_data();
    void listsWithHoles();
    void malformedListFailsTheRecord_data();
    void malformedListFailsTheRecord();
    void homePageAnswerWithNullElement();
    void couponBlockNeedsShowAll();
    void envelopeDataOfWrongKind();
};

void TestShopRecords::everyRecordIsRegistered() {
    const auto &known = JsonConvertClassCollection::knownTypeNames();
    for (const Kind &k : kKinds) {
        QVERIFY2(jsonConvert().classes()[QString::fromLatin1(k.type)], k.type);
        QVERIFY2(known.contains(QString::fromLatin1(k.type)), k.type);
    }
}

// Each record read from the keys it cannot do without (none but one) and written back: every
// other member shows its default.
void TestShopRecords::defaults_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("needed");
    QTest::addColumn<QByteArray>("written");
    auto row = [](const char *type, const char *needed, const char *written) {
        QTest::newRow(type) << QByteArray(type) << QByteArray(needed) << QByteArray(written);
    };
    const char *nullEnvelope = R"({"data":null,"msg":null,"retCode":null})";
    row("MallHomeData", "{}",
        R"({"id":null,"widget_id":null,"type_id":null,"status":null,"type_name":"","goods_cols":null,"goods_rows":null,"widget":null})");
    row("MallHomeEntity", "{}", nullEnvelope);
    row("MallSwiperImageList", "{}",
        R"({"image_id":null,"image_url":null,"link_id":null,"link_type":null,"link_name":""})");
    row("MallSwiperEntity", "{}",
        R"({"auto_play":null,"id":null,"image_list":[],"ratio":null,"style":null})");
    row("MallAlbumGoodsList", "{}",
        R"({"code":null,"id":null,"name":null,"photo":null,"defPrice":null})");
    row("MallAlbumEntity", "{}",
        R"({"caption":null,"goods_list":[],"id":null,"goods_cols":null,"goods_rows":null,"image":"","name":"","style":null})");
    row("MallCategoryGoodsList", "{}",
        R"({"code":null,"color_count":null,"def_price":null,"id":null,"name":null,"photo":null,"size_count":null,"spec_count":null})");
    row("MallCategoryEntity", "{}",
        R"({"category_id":null,"category_type":0,"goods_list":[],"id":null,"name":""})");
    row("MallButtonImageList", "{}",
        R"({"image":"","link_type":null,"link_id":null,"source":1,"link_name":""})");
    row("MallButtonEntity", "{}",
        R"({"id":null,"style":0,"ratio":1.0,"column_count":1,"corner":0,"gap":10,"image_list":[]})");
    row("MallSpecialGoodsList", "{}",
        R"({"code":null,"color_count":null,"def_price":null,"id":null,"name":null,"photo":null,"size_count":null,"spec_count":null})");
    row("MallSpecialEntity", "{}",
        R"({"begin_date":null,"create_time":null,"day_begin_time":null,"day_end_time":null,"end_date":null,"firm_id":null,"id":null,"name":null,"repeat_days":null,"repeat_type":null,"goods_list":[],"status":null,"tp_list":null,"user_id":null})");
    row("MallLimitGoodsList", "{}",
        R"({"code":null,"def_price":null,"default_spec_id":null,"id":null,"name":null,"cart_price":null,"photo":null,"stock_qty":null})");
    row("MallLimitEntity", "{}",
        R"({"begin_date":null,"create_time":null,"day_begin_time":null,"day_end_time":null,"end_date":null,"firm_id":null,"id":null,"name":null,"repeat_days":null,"repeat_type":null,"goods_list":[],"select_goods_type":null,"status":null,"user_id":null})");
    row("MallReachGoodsList", "{}",
        R"({"code":null,"color_count":null,"def_price":null,"id":null,"name":null,"photo":null,"size_count":null,"spec_count":null})");
    row("MallReachReach", "{}",
        R"({"reach":null,"reach_type":null,"reduce":null,"reduce_type":null})");
    row("MallReachEntity", "{}",
        R"({"begin_date":null,"create_time":null,"end_date":null,"firm_id":null,"goods_list":null,"id":null,"name":null,"reach":null,"repeat_other_promote":null,"select_goods_type":null,"status":null,"tp_list":null,"user_id":null})");
    row("MallCouponData", "{}",
        R"({"begin_date":null,"end_date":null,"firm_id":null,"id":null,"name":null,"reach":null,"reduce":null,"stock":null,"tp_limit":null})");
    row("MallCouponEntity", R"({"show_all":true})", R"({"color_style":null,"data":null,"show_all":true})");
    row("MallDesktopData", "{}",
        R"({"register_count":null,"sum_count":null,"sum_need_audit":null,"sum_need_pay":null,"sum_need_send":null,"sum_pay":null,"sum_total":null,"trade_count":null,"visitor_apply":null,"visitor_count":null,"goods_count":null,"goods_total":null,"goods_trade_count":null})");
    row("MallDesktopEntity", "{}", nullEnvelope);
    row("MallShopData", "{}",
        R"({"address":null,"firm_id":null,"logo":null,"name":null,"profile":null,"shop_image":null,"tel":null})");
    row("MallShopEntity", "{}", nullEnvelope);
    row("ShelvesDataTpList", "{}",
        R"({"level_id":null,"level_name":null})");
    row("ShelvesData", "{}",
        R"({"all_tp":null,"comment":null,"create_time":null,"id":null,"moq":null,"sale_limit":null,"status":null,"total_goods":null,"tp_list":null,"user_id":null})");
    row("ShelvesEntity", "{}", nullEnvelope);
    row("ShelvesGoodsData", "{}",
        R"({"code":null,"id":null,"name":null,"photo":null})");
    row("ShelvesGoodsEntity", "{}", nullEnvelope);
    row("MallGoodsData", "{}",
        R"({"firm_id":null,"show_attr":null,"show_comment":null,"show_code":null,"show_name":null,"show_photos":null,"show_price":null,"show_promote":null,"show_stock":null,"show_swiper":null,"show_description":null})");
    row("MallGoodsEntity", "{}", nullEnvelope);
    row("MallSelectionDataL", "{}",
        R"({"list_id":null,"list_name":null,"list_type":null})");
    row("MallSelectionData", "{}",
        R"({"create_time":null,"firm_id":null,"ls":[],"style":null,"user_id":null})");
    row("MallSelectionEntity", "{}", nullEnvelope);
    row("CouponListData", "{}",
        R"({"begin_date":null,"comment":null,"create_time":null,"end_date":null,"firm_id":null,"id":null,"name":null,"reach":null,"reduce":null,"expire":null,"select_goods_type":null,"stock":0,"tp_count":0,"tp_limit":null,"tp_list":null,"user_id":null})");
    row("CouponListEntity", "{}", nullEnvelope);
    row("LimitInfoDataDiscount", "{}",
        R"({"discount":null,"level_id":null,"level_name":null})");
    row("LimitInfoData", "{}",
        R"({"begin_date":null,"create_time":null,"day_begin_time":null,"day_end_time":null,"discount":null,"end_date":null,"firm_id":null,"id":null,"name":null,"repeat_days":null,"repeat_type":null,"select_goods_type":null,"status":null,"tp_list":"","user_id":null})");
    row("LimitInfoEntity", "{}", nullEnvelope);
    row("LimitListData", "{}",
        R"({"begin_date":null,"create_time":null,"day_begin_time":null,"day_end_time":null,"end_date":null,"firm_id":null,"id":null,"name":null,"repeat_days":null,"repeat_type":null,"select_goods_type":null,"status":null,"user_id":null})");
    row("LimitListEntity", "{}", nullEnvelope);
    row("ReachInfoDataReach", "{}",
        R"({"reach":null,"reach_type":null,"reduce":null,"reduce_type":null})");
    row("ReachInfoData", "{}",
        R"({"begin_date":null,"create_time":null,"end_date":null,"firm_id":null,"id":null,"name":null,"reach":[],"repeat_other_promote":null,"select_goods_type":null,"status":null,"tp_list":null,"user_id":null})");
    row("ReachInfoEntity", "{}", nullEnvelope);
    row("ReachListData", "{}",
        R"({"begin_date":null,"create_time":null,"end_date":null,"firm_id":null,"id":null,"name":null,"select_goods_type":null,"status":null,"tp_list":null,"user_id":null,"repeat_other_promote":null})");
    row("ReachListEntity", "{}", nullEnvelope);
    row("SpecialInfoData", "{}",
        R"({"begin_date":null,"create_time":null,"day_begin_time":null,"day_end_time":null,"end_date":null,"firm_id":null,"goods_id_list":null,"id":null,"name":null,"repeat_days":null,"repeat_type":null,"status":null,"tp_list":null,"user_id":null})");
    row("SpecialInfoEntity", "{}", nullEnvelope);
    row("SpecialListData", "{}",
        R"({"begin_date":null,"create_time":null,"day_begin_time":null,"day_end_time":null,"end_date":null,"firm_id":null,"id":null,"name":null,"repeat_days":null,"repeat_type":null,"status":null,"tp_list":null,"user_id":null})");
    row("SpecialListEntity", "{}", nullEnvelope);
    row("SpecialGoodsDataPriceList", "{}",
        R"({"price":null,"spec_id":null,"spec_name":null,"special_price":null})");
    row("SpecialGoodsData", "{}",
        R"({"code":null,"def_price":null,"default_spec_id":null,"id":null,"name":null,"photo":null,"price_list":[]})");
    row("SpecialGoodsEntity", "{}", nullEnvelope);
    row("RawGoodsData", "{}",
        R"({"code":null,"id":null,"name":null,"photo":null,"price":null})");
    row("RawGoodsEntity", "{}", nullEnvelope);
}

void TestShopRecords::defaults() {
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

void TestShopRecords::fullAnswersRoundTrip_data() {
    QTest::addColumn<QByteArray>("type");
    const Json all = fixture();
    QVERIFY(all.is_object());
    for (const auto &[type, answer] : all.items())
        QTest::newRow(type.c_str()) << QByteArray::fromStdString(type);
}

// Every key, in order, with non-default values (reals kept apart from integers, holes kept).
void TestShopRecords::fullAnswersRoundTrip() {
    QFETCH(QByteArray, type);
    const Json answer = fixture().at(type.toStdString());
    const RoundTrip run = runnerOf(type);
    QVERIFY(run);
    QCOMPARE(QByteArray::fromStdString(run(answer)), QByteArray::fromStdString(jsonDump(answer)));
}

// A promotion element writes what it shares with a promotion row first, then its goods.
static Json writtenOrder(const char *record, const Json &widget) {
    if (qstrcmp(record, "MallSpecialEntity") != 0 && qstrcmp(record, "MallLimitEntity") != 0)
        return widget;
    Json out = Json::object();
    for (const auto &[key, value] : widget.items()) {
        if (key == "goods_list")
            continue;
        out[key] = value;
        if (key == "repeat_type" && widget.contains("goods_list"))
            out["goods_list"] = widget.at("goods_list");
    }
    return out;
}

// The home page holds one element of every type; each "widget" reads as its type's record and
// writes back key for key. Search bars and codes 7 and 8 carry nothing that is read.
void TestShopRecords::homePageElementsReadByType() {
    const Json answer = fixture().at("MallHomeEntity");
    const auto home = BaseEntity<MallHomeEntity>::decode(QByteArray::fromStdString(jsonDump(answer)));
    QVERIFY(home.isSuccess() && home.data && home.data->data);
    const QList<MallHomeData> &elements = *home.data->data;
    QCOMPARE(elements.size(), 11);
    QSet<QByteArray> seen;
    for (const MallHomeData &e : elements) {
        QVERIFY(e.typeId);
        const char *record = widgetRecordOf(*e.typeId);
        if (!record) {
            QVERIFY(*e.typeId == 1 || *e.typeId == 7);
            continue;
        }
        QVERIFY2(e.widget, record);
        seen.insert(record);
        const RoundTrip run = runnerOf(record);
        QVERIFY2(run, record);
        QCOMPARE(QByteArray::fromStdString(run(*e.widget)), QByteArray::fromStdString(jsonDump(writtenOrder(record, *e.widget))));
    }
    QCOMPARE(seen.size(), 9);

    const auto button = MallButtonEntityFromJson(*elements.at(5).widget);
    QVERIFY(button);
    QCOMPARE(button->columnCount, qint64(3));
    QCOMPARE(button->imageList.at(1).source, qint64(2));
    QVERIFY(!button->imageList.at(1).linkId);
    const auto reach = MallReachEntityFromJson(*elements.at(9).widget);
    QVERIFY(reach && reach->reach && reach->goodsList);
    QCOMPARE(reach->reach->size(), 3);
    QVERIFY(!reach->reach->at(0));
    QCOMPARE(reach->reach->at(2)->reduceType, std::optional<QString>(QStringLiteral("d")));
    QVERIFY(reach->goodsList->at(0) && !reach->goodsList->at(1));
    QCOMPARE(elements.at(2).status, std::optional<qint64>(qint64(MallHomeStatus::Hidden)));
}

void TestShopRecords::typeNameIsReadTwiceAndWrittenOnce() {
    auto e = MallHomeDataFromJson(j(R"({"type_name":"轮播图","type_id":"9","widget":[1,2]})"));
    QVERIFY(e);
    QCOMPARE(e->typeLabel, QStringLiteral("轮播图"));
    QCOMPARE(e->typeName, QStringLiteral("轮播图"));
    QCOMPARE(e->typeId, std::optional<qint64>(9));
    e->typeLabel = QStringLiteral("Carousel");
    const auto out = MallHomeDataToJson(*e);
    QVERIFY(out);
    QCOMPARE(out->size(), std::size_t(8));
    auto it = out->items().begin();
    std::advance(it, 4);
    QCOMPARE(it.key(), std::string("type_name"));
    QCOMPARE(jsonDump(it.value()), std::string(R"("轮播图")"));
    QCOMPARE(jsonDump(out->at("widget")), std::string("[1,2]"));

    const auto text = MallHomeDataFromJson(j(R"({"widget":"x","type_id":7})"));
    QVERIFY(text && text->widget && text->typeId == std::optional<qint64>(7));
    QCOMPARE(jsonDump(*text->widget), std::string(R"("x")"));
    const auto none = MallHomeDataFromJson(j(R"({"widget":null})"));
    QVERIFY(none && !none->widget);
}

// One key of a record given an odd value: what that key is written back as.
void TestShopRecords::oddValues_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");
    auto row = [](const char *name, const char *type, const char *input, const char *key, const char *expected) {
        QTest::newRow(name) << QByteArray(type) << QByteArray(input) << QByteArray(key) << QByteArray(expected);
    };
    row("button source from text", "MallButtonImageList", R"({"source":"2"})", "source", "2");
    row("button source null", "MallButtonImageList", R"({"source":null})", "source", "1");
    row("button gap from text", "MallButtonEntity", R"({"gap":"abc"})", "gap", "10");
    row("brochure price from snake key", "MallAlbumGoodsList", R"({"def_price":9.5})", "defPrice", "null");
    row("brochure price from text", "MallAlbumGoodsList", R"({"defPrice":"9.5"})", "defPrice", "9.5");
    row("category type null", "MallCategoryEntity", R"({"category_type":null})", "category_type", "0");
    row("category type from text", "MallCategoryEntity", R"({"category_type":"2"})", "category_type", "2");
    row("carousel ratio from text", "MallSwiperEntity", R"({"ratio":"0.33"})", "ratio", "0.33");
    row("dashboard total from text", "MallDesktopData", R"({"sum_total":"12.5"})", "sum_total", "12.5");
    row("dashboard count from decimal", "MallDesktopData", R"({"sum_count":"3.9"})", "sum_count", "3");
    row("dashboard goods count integer", "MallDesktopData", R"({"goods_count":4})", "goods_count", "4.0");
    row("shelf for all from text", "ShelvesData", R"({"all_tp":"1"})", "all_tp", "true");
    row("shelf for all from 0", "ShelvesData", R"({"all_tp":0})", "all_tp", "false");
    row("shelf for all absent", "ShelvesData", "{}", "all_tp", "null");
    row("shelf moq from text", "ShelvesData", R"({"moq":"2"})", "moq", "2.0");
    row("shelf goods from decimal", "ShelvesData", R"({"total_goods":"7.6"})", "total_goods", "7");
    row("goods page switch from text", "MallGoodsData", R"({"show_code":"1"})", "show_code", "true");
    row("goods page switch yes", "MallGoodsData", R"({"show_code":"yes"})", "show_code", "false");
    row("category id from text", "MallSelectionDataL", R"({"list_id":"12"})", "list_id", "12");
    row("category kind from real", "MallSelectionDataL", R"({"list_type":2.0})", "list_type", "2");
    row("category page without ls", "MallSelectionData", R"({"style":1})", "ls", "[]");
    row("coupon stock from text", "CouponListData", R"({"stock":"5"})", "stock", "5");
    row("coupon stock null", "CouponListData", R"({"stock":null})", "stock", "0");
    row("coupon expired from 1", "CouponListData", R"({"expire":1})", "expire", "true");
    row("coupon expired from text 0", "CouponListData", R"({"expire":"0"})", "expire", "false");
    row("discount customers null", "LimitInfoData", R"({"tp_list":null})", "tp_list", R"("")");
    row("discount customers from number", "LimitInfoData", R"({"tp_list":12})", "tp_list", R"("12")");
    row("offer step from texts", "ReachInfoData",
        R"({"reach":[{"reach":"100","reach_type":"y","reduce":10,"reduce_type":"y"}]})", "reach",
        R"([{"reach":100.0,"reach_type":"y","reduce":10.0,"reduce_type":"y"}])");
    row("offer steps null", "ReachInfoData", R"({"reach":null})", "reach", "[]");
    row("special goods ids from text", "SpecialInfoData", R"({"goods_id_list":["3",4]})", "goods_id_list", "[3,4]");
    row("special price from text", "SpecialGoodsData", R"({"price_list":[{"spec_id":9,"special_price":"12.5"}]})",
        "price_list", R"([{"price":null,"spec_id":9,"spec_name":null,"special_price":12.5}])");
    row("special prices null", "SpecialGoodsData", R"({"price_list":null})", "price_list", "[]");
}

void TestShopRecords::oddValues() {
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

// Lists the service sends with holes: a null element, or one that is no record, stays as an
// empty entry and is written back as JSON null; the rest of the record still reads.
void TestShopRecords::listsWithHoles_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");
    auto row = [](const char *name, const char *type, const char *input, const char *key, const char *expected) {
        QTest::newRow(name) << QByteArray(type) << QByteArray(input) << QByteArray(key) << QByteArray(expected);
    };
    row("offer steps", "MallReachEntity", R"({"reach":[null,{"reach":100}],"name":"n"})", "reach",
        R"([null,{"reach":100.0,"reach_type":null,"reduce":null,"reduce_type":null}])");
    row("offer goods", "MallReachEntity", R"({"goods_list":[{"id":"4"},7]})", "goods_list",
        R"([{"code":null,"color_count":null,"def_price":null,"id":4,"name":null,"photo":null,"size_count":null,)"
        R"("spec_count":null},null])");
    row("offer lists absent", "MallReachEntity", "{}", "goods_list", "null");
    row("coupons", "MallCouponEntity", R"({"show_all":true,"data":[null,{"id":11}]})", "data",
        R"([null,{"begin_date":null,"end_date":null,"firm_id":null,"id":11,"name":null,"reach":null,"reduce":null,)"
        R"("stock":null,"tp_limit":null}])");
    row("shelf levels", "ShelvesData", R"({"tp_list":[null,{"level_id":3,"level_name":"批发价"}]})", "tp_list",
        R"([null,{"level_id":3,"level_name":"批发价"}])");
    row("rates", "LimitInfoData", R"({"discount":[{"discount":0.9,"level_id":3,"level_name":"批发价"},null]})",
        "discount", R"([{"discount":0.9,"level_id":3,"level_name":"批发价"},null])");
    row("rate that is no record", "LimitInfoData", R"({"discount":[5],"name":"n"})", "discount", "[null]");
    row("rates empty", "LimitInfoData", R"({"discount":[]})", "discount", "[]");
    row("rates null", "LimitInfoData", R"({"discount":null})", "discount", "null");
}

void TestShopRecords::listsWithHoles() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    const RoundTrip run = runnerOf(type);
    QVERIFY(run);
    testenv::LogCapture log;
    const Json in = parseJson(QByteArrayView(input));
    const std::string out = run(in);
    const Json written = parseJson(std::string_view(out));
    QVERIFY2(written.is_object(), out.c_str());
    QCOMPARE(QByteArray::fromStdString(jsonDump(written.at(key.toStdString()))), expected);
    if (in.contains("name"))
        QCOMPARE(jsonDump(written.at("name")), std::string(R"("n")"));
}

// Every other list is all or nothing, and so is a list with holes that is no list at all.
void TestShopRecords::malformedListFailsTheRecord_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("input");
    auto row = [](const char *name, const char *type, const char *input) {
        QTest::newRow(name) << QByteArray(type) << QByteArray(input);
    };
    row("carousel image null", "MallSwiperEntity", R"({"image_list":[null]})");
    row("button image no record", "MallButtonEntity", R"({"image_list":[1]})");
    row("brochure goods null", "MallAlbumEntity", R"({"goods_list":[{"id":1},null]})");
    row("category goods null", "MallCategoryEntity", R"({"goods_list":[null]})");
    row("special block goods null", "MallSpecialEntity", R"({"goods_list":[null]})");
    row("discount block goods null", "MallLimitEntity", R"({"goods_list":[null]})");
    row("category page entry null", "MallSelectionData", R"({"ls":[null]})");
    row("offer step null", "ReachInfoData", R"({"reach":[null]})");
    row("special goods id null", "SpecialInfoData", R"({"goods_id_list":[3,null]})");
    row("special goods id letters", "SpecialInfoData", R"({"goods_id_list":["abc"]})");
    row("special price null", "SpecialGoodsData", R"({"price_list":[null]})");
    row("rates no list", "LimitInfoData", R"({"discount":{"discount":0.9}})");
    row("offer steps no list", "MallReachEntity", R"({"reach":"x"})");
    row("coupons no list", "MallCouponEntity", R"({"show_all":true,"data":5})");
    row("shelf levels no list", "ShelvesData", R"({"tp_list":"3"})");
}

void TestShopRecords::malformedListFailsTheRecord() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, input);
    const RoundTrip run = runnerOf(type);
    QVERIFY(run);
    testenv::LogCapture log;
    QCOMPARE(run(parseJson(QByteArrayView(input))), kReadFailed);
    QVERIFY(!log.lines().isEmpty());
}

void TestShopRecords::homePageAnswerWithNullElement() {
    testenv::LogCapture log;
    const auto failed = BaseEntity<MallHomeEntity>::decode(R"({"retCode":0,"data":[{"id":1},null]})");
    QCOMPARE(failed.code, std::optional<qint64>(-1001));
    QVERIFY(!failed.data);
    const auto missing = BaseEntity<MallHomeEntity>::decode(R"({"retCode":0,"msg":"ok"})");
    QVERIFY(missing.isSuccess() && missing.data && !missing.data->data);
    // A hole deep inside a list with holes is no failure of the page.
    const auto deep = BaseEntity<LimitInfoEntity>::decode(R"({"retCode":0,"data":{"discount":[null]}})");
    QVERIFY(deep.isSuccess() && deep.data && deep.data->data && deep.data->data->discount);
    QCOMPARE(deep.data->data->discount->size(), 1);
}

// "show_all" has no default: a block read without it cannot be written until it is set.
void TestShopRecords::couponBlockNeedsShowAll() {
    testenv::LogCapture log;
    auto block = MallCouponEntityFromJson(j(R"({"color_style":1,"show_all":null})"));
    QVERIFY(block && !block->showAll);
    QString error;
    QVERIFY(!recordToJson(*block, &error));
    QVERIFY2(error.contains(QLatin1String("showAll")), qPrintable(error));
    block->showAll = true;
    const auto out = MallCouponEntityToJson(*block);
    QVERIFY(out);
    QCOMPARE(jsonDump(*out), std::string(R"({"color_style":1,"data":null,"show_all":true})"));
}

void TestShopRecords::envelopeDataOfWrongKind() {
    testenv::LogCapture log;
    const auto shop = MallShopEntityFromJson(j(R"({"data":"x","msg":"ok","retCode":0})"));
    QVERIFY(shop && !shop->data);
    QCOMPARE(shop->retCode, std::optional<qint64>(0));
    const auto goods = MallGoodsEntityFromJson(j(R"({"data":[1],"retCode":0})"));
    QVERIFY(goods && !goods->data);
}

QTEST_GUILESS_MAIN(TestShopRecords)

#include "tst_shop_records.moc"

} // namespace tst_shop_records
