// Goods list records: defaults, a full answer read and written back key for key, wrong kinds.
#include "entity/base/goods_list_entity.h"
#include "log_capture.h"
#include "network/base_entity.h"

#include <QtTest>

namespace tst_goods_list_entity {

namespace {
Json fixture(const char *name) {
    QFile f(QStringLiteral(TEST_DATA_DIR "/entity/fixtures/%1").arg(QLatin1String(name)));
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    return parseJson(QByteArrayView(f.readAll()));
}
Json j(const char *text) { return parseJson(std::string_view(text)); }
} // namespace

class TestGoodsListEntity : public QObject {
    Q_OBJECT
private slots:
    void emptyObjectGivesDefaults();
    void fullAnswerRoundTrips();
    void wrongKindKeepsDefault_data();
    void wrongKindKeepsDefault();
    void flags_data();
    void flags();
    void missingListsStayNull();
    void malformedPriceFailsTheAnswer();
    void selectorRowCannotBeWrittenAgain();
    void envelopeWithoutData();
};

void TestGoodsListEntity::emptyObjectGivesDefaults() {
    const auto g = GoodsListDataFromJson(Json::object());
    QVERIFY(g);
    QVERIFY(!g->classId && !g->unitName && !g->className && !g->comment && !g->description);
    QCOMPARE(g->code, QString());
    QCOMPARE(g->defPrice, 0.0);
    QVERIFY(!g->id && !g->status && !g->createTime);
    QCOMPARE(g->name, QString());
    QCOMPARE(g->onShelves, false);
    QVERIFY(!g->shelvesTp && !g->shelvesTime && !g->barcode);
    QCOMPARE(g->photo, QString());
    QCOMPARE(g->specCount + g->colorCount + g->sizeCount, qint64(0));
    QVERIFY(!g->stockQty && !g->stockDualQty && !g->stockOrderQty && !g->stockPrice && !g->moq && !g->sortData &&
            !g->sharePrice);
    QVERIFY(!g->batchState && !g->expState && !g->stockWarn);
    QVERIFY(!g->expDays && !g->upperLimit && !g->lowerLimit);
    QCOMPARE(g->unitRate, 1.0);
    QVERIFY(g->specName.isEmpty() && g->colorName.isEmpty() && g->sizeName.isEmpty());
    QVERIFY(!g->specId && !g->colorId && !g->sizeId);
    QCOMPARE(g->type, qint64(0));
    QCOMPARE(g->qty, 0.0);
    QVERIFY(!g->price && !g->attrList && !g->whseList);

    const auto p = GoodsListDataPriceFromJson(Json::object());
    QVERIFY(p && !p->price && p->priceId == 0 && p->priceName.isEmpty());
    const auto a = GoodsListDataAttrListFromJson(Json::object());
    QVERIFY(a && a->id == 0 && a->name.isEmpty() && a->typeId == 0);
    const auto w = GoodsListDataWhseListFromJson(Json::object());
    QVERIFY(w && !w->qty && w->whseId == 0 && w->whseName.isEmpty());

    const auto e = GoodsListEntityFromJson(Json::object());
    QVERIFY(e && e->data.isEmpty() && !e->msg && !e->retCode);
    QCOMPARE(jsonDump(*GoodsListEntityToJson(*e)), std::string(R"({"data":[],"msg":null,"retCode":null})"));
}

void TestGoodsListEntity::fullAnswerRoundTrips() {
    const Json answer = fixture("goods_list_entity.json");
    QVERIFY(answer.is_object());
    const auto e = BaseEntity<GoodsListEntity>::decode(QByteArray::fromStdString(jsonDump(answer)));
    QCOMPARE(e.code, std::optional<qint64>(0));
    QVERIFY(e.data);
    const GoodsListData &g = e.data->data.first();
    QCOMPARE(g.name, QStringLiteral("水杯"));
    QCOMPARE(g.unitRate, 12.0);
    QCOMPARE(g.price->at(1).priceName, QStringLiteral("批发价"));
    QCOMPARE(g.whseList->first().qty, std::optional<double>(4.0));
    const auto written = GoodsListEntityToJson(*e.data);
    QVERIFY(written);
    QCOMPARE(jsonDump(*written), jsonDump(answer)); // every key, in order, 12.0 kept apart from 12
}

void TestGoodsListEntity::wrongKindKeepsDefault_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected"); // the key as written back
    QTest::newRow("real from text") << QByteArray(R"({"def_price":"abc"})") << QByteArray("def_price") << QByteArray("0.0");
    QTest::newRow("rate from map") << QByteArray(R"({"unit_rate":{"a":1}})") << QByteArray("unit_rate") << QByteArray("1.0");
    QTest::newRow("integer from flag") << QByteArray(R"({"spec_count":true})") << QByteArray("spec_count") << QByteArray("0");
    QTest::newRow("null integer from text") << QByteArray(R"({"class_id":"x"})") << QByteArray("class_id") << QByteArray("null");
    QTest::newRow("integer from decimal text") << QByteArray(R"({"type":"2.9"})") << QByteArray("type") << QByteArray("2");
    QTest::newRow("text from number") << QByteArray(R"({"code":12})") << QByteArray("code") << QByteArray("\"12\"");
    QTest::newRow("text from real") << QByteArray(R"({"barcode":12.0})") << QByteArray("barcode") << QByteArray("\"12.0\"");
    QTest::newRow("null real from list") << QByteArray(R"({"stock_qty":[1]})") << QByteArray("stock_qty") << QByteArray("null");
    QTest::newRow("price element keeps its default") << QByteArray(R"({"price":[{"price":"x","price_id":"3"}]})")
                                                     << QByteArray("price") << QByteArray(R"([{"price":null,"price_id":3,"price_name":""}])");
}

void TestGoodsListEntity::wrongKindKeepsDefault() {
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    auto g = GoodsListDataFromJson(parseJson(QByteArrayView(row)));
    QVERIFY(g);
    g->id = 1;
    g->status = 1;
    g->createTime = QString();
    const auto out = GoodsListDataToJson(*g);
    QVERIFY(out);
    QCOMPARE(QByteArray::fromStdString(jsonDump(out->at(key.toStdString()))), expected);
}

void TestGoodsListEntity::flags_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("onShelves");
    for (const char *v : {"true", "1", "\"1\"", "\"true\""})
        QTest::newRow(v) << QByteArray(v) << true;
    for (const char *v : {"false", "0", "\"0\"", "\"2\"", "\"false\"", "\"TRUE\"", "1.0"})
        QTest::newRow(v) << QByteArray(v) << false;
}

void TestGoodsListEntity::flags() {
    QFETCH(QByteArray, value);
    QFETCH(bool, onShelves);
    const auto g = GoodsListDataFromJson(parseJson(QByteArrayView("{\"on_shelves\":" + value + "}")));
    QVERIFY(g);
    QCOMPARE(g->onShelves, onShelves);
}

void TestGoodsListEntity::missingListsStayNull() {
    auto g = GoodsListDataFromJson(j(R"({"id":1,"status":1,"create_time":"t"})"));
    QVERIFY(g);
    const auto out = GoodsListDataToJson(*g);
    QVERIFY(out);
    for (const char *key : {"price", "attr_list", "whse_list"})
        QVERIFY2(out->at(key).is_null(), key);
    QCOMPARE(out->at("unit_rate"), Json(1.0));
    QCOMPARE(jsonDump(out->at("unit_rate")), std::string("1.0"));
    QCOMPARE(out->at("type"), Json(0));
    QCOMPARE(out->size(), std::size_t(44));
}

void TestGoodsListEntity::malformedPriceFailsTheAnswer() {
    testenv::LogCapture log;
    QVERIFY(!GoodsListDataFromJson(j(R"({"price":[null]})")));
    QVERIFY(!GoodsListDataFromJson(j(R"({"attr_list":{"id":1}})")));
    QVERIFY(!GoodsListDataFromJson(j(R"({"whse_list":[1]})")));
    const auto e = BaseEntity<GoodsListEntity>::decode(R"({"retCode":0,"data":[{"id":1},{"price":[null]}]})");
    QCOMPARE(e.code, std::optional<qint64>(-1001));
    QVERIFY(!e.data);
}

void TestGoodsListEntity::selectorRowCannotBeWrittenAgain() {
    const auto g = GoodsListDataFromJson(j(R"({"id":4,"name":"茶","code":"C","status":1})"));
    QVERIFY(g);
    QCOMPARE(g->id, std::optional<qint64>(4));
    QCOMPARE(g->code, QStringLiteral("C"));
    QVERIFY(!g->createTime);
    testenv::LogCapture log;
    QString error;
    QVERIFY(!recordToJson(*g, &error));
    QVERIFY2(error.contains(QLatin1String("'createTime'")), qPrintable(error));
}

void TestGoodsListEntity::envelopeWithoutData() {
    const auto e = GoodsListEntityFromJson(j(R"({"retCode":0,"msg":"ok","data":null})"));
    QVERIFY(e && e->data.isEmpty());
    QCOMPARE(jsonDump(*GoodsListEntityToJson(*e)), std::string(R"({"data":[],"msg":"ok","retCode":0})"));
}

QTEST_GUILESS_MAIN(TestGoodsListEntity)

#include "tst_goods_list_entity.moc"

} // namespace tst_goods_list_entity
