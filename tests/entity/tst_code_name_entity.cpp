// Goods by code and the generic id records.
#include "entity/base/base_list_entity.h"
#include "entity/base/code_name_entity.h"
#include "entity/base/id_entity.h"
#include "entity/base/id_list_entity.h"
#include "log_capture.h"

#include <QtTest>

namespace tst_code_name_entity {

namespace {
Json j(const char *text) { return parseJson(std::string_view(text)); }
} // namespace

class TestCodeNameEntity : public QObject {
    Q_OBJECT
private slots:
    void blankRecord();
    void fullAnswerRoundTrips();
    void missingListsAreEmpty();
    void envelopeWithoutData();
    void idRecords();
};

void TestCodeNameEntity::blankRecord() {
    const CodeNameData blank;
    QCOMPARE(jsonDump(*CodeNameDataToJson(blank)),
             std::string(R"({"code":"","color_list":[],"default_spec_id":null,"default_spec_name":"","dual_name":"",)"
                         R"("id":null,"name":"","size_list":[],"spec_list":[],"stock_list":[],"unit_id":null,)"
                         R"("unit_name":"","unit_type":null})"));
    const auto read = CodeNameDataFromJson(Json::object());
    QVERIFY(read);
    QCOMPARE(jsonDump(*CodeNameDataToJson(*read)), jsonDump(*CodeNameDataToJson(blank)));
}

void TestCodeNameEntity::fullAnswerRoundTrips() {
    QFile f(QStringLiteral(TEST_DATA_DIR "/entity/fixtures/code_name_entity.json"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const Json answer = parseJson(QByteArrayView(f.readAll()));
    const auto e = CodeNameEntityFromJson(answer);
    QVERIFY(e && e->data);
    QCOMPARE(e->data->colorList.size(), 2);
    QCOMPARE(e->data->specList.first().unitRate, std::optional<double>(12.0));
    QCOMPARE(e->data->stockList.first().qty, std::optional<double>(6.0));
    QCOMPARE(jsonDump(*CodeNameEntityToJson(*e)), jsonDump(answer));
}

void TestCodeNameEntity::missingListsAreEmpty() {
    const auto d = CodeNameDataFromJson(j(R"({"name":"x","color_list":null})"));
    QVERIFY(d);
    QVERIFY(d->colorList.isEmpty() && d->sizeList.isEmpty() && d->specList.isEmpty() && d->stockList.isEmpty());
    QVERIFY(!d->id);
    const auto out = *CodeNameDataToJson(*d);
    for (const char *key : {"color_list", "size_list", "spec_list", "stock_list"})
        QCOMPARE(out.at(key), Json::array());
    QVERIFY(out.at("id").is_null());

    // Members without defaults: a colour without "name" cannot be written back.
    testenv::LogCapture log;
    const auto c = CodeNameDataColorListFromJson(j(R"({"id":1})"));
    QVERIFY(c && !c->name);
    QVERIFY(!CodeNameDataColorListToJson(*c));
}

void TestCodeNameEntity::envelopeWithoutData() {
    const auto e = CodeNameEntityFromJson(j(R"({"retCode":0,"msg":""})"));
    QVERIFY(e && !e->data);
    QCOMPARE(jsonDump(*CodeNameEntityToJson(*e)), std::string(R"({"data":null,"msg":"","retCode":0})"));
    testenv::LogCapture log;
    QVERIFY(!CodeNameEntityToJson(CodeNameEntity{})); // "msg" and "retCode" are unset
}

void TestCodeNameEntity::idRecords() {
    testenv::LogCapture log;
    // A bare number where the id object belongs: "data" stays null.
    const auto bare = IdEntityFromJson(j(R"({"data":5,"retCode":0})"));
    QVERIFY(bare && !bare->data);
    const auto id = IdEntityFromJson(j(R"({"data":{"id":"17"},"msg":null,"retCode":0})"));
    QVERIFY(id && id->data);
    QCOMPARE(id->data->id, std::optional<qint64>(17));
    QCOMPARE(jsonDump(*IdEntityToJson(*id)), std::string(R"({"data":{"id":17},"msg":null,"retCode":0})"));

    const auto ids = IdListEntityFromJson(j(R"({"data":[1,2],"retCode":0})"));
    QCOMPARE(jsonDump(*IdListEntityToJson(*ids)), std::string(R"({"data":[1,2],"msg":null,"retCode":0})"));

    const auto pairs = BaseListEntityFromJson(j(R"({"data":[{"id":1,"name":"a"},{}]})"));
    QVERIFY(pairs && pairs->data && pairs->data->size() == 2);
    QCOMPARE(jsonDump(*BaseListEntityToJson(*pairs)),
             std::string(R"({"data":[{"id":1,"name":"a"},{"id":null,"name":null}],"msg":null,"retCode":null})"));
    QVERIFY(!BaseListEntityFromJson(j(R"({"data":[{},null]})")));
}

QTEST_GUILESS_MAIN(TestCodeNameEntity)

#include "tst_code_name_entity.moc"

} // namespace tst_code_name_entity
