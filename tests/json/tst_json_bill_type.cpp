// A bill type member read from the service's number and written back as that number: by the
// record reader (tree) and by the answer reader (simdjson); a number this client does not know
// goes back as it came, never as -1.
#include "entity/bill/bill_type.h"
#include "entity/report/finance_detail_entity.h"
#include "json/json_envelope.h"
#include "json/json_field_table.h"
#include "json/json_record.h"
#include "network/base_entity.h"

#include <QtTest>

struct ProbeBillTyped {
    BillType typeId = BillType::Opening;
    std::optional<BillType> billTypeId;
    QList<BillType> types;
};
JSON_RECORD_DECL(ProbeBillTyped);
JSON_RECORD(ProbeBillTyped,
    F("type_id", typeId),
    F("bill_type_id", billTypeId),
    F("types", types));

using ProbeBillTypedEntity = JsonEnvelope<QList<ProbeBillTyped>>;
JSON_RECORD_DECL(ProbeBillTypedEntity);
JSON_ENVELOPE(ProbeBillTypedEntity);

namespace tst_json_bill_type {

namespace {
qint64 number(BillType t) { return billTypeNumber(t); }
} // namespace

class TestJsonBillType : public QObject {
    Q_OBJECT
private slots:
    void readAndWrittenBack_data();
    void readAndWrittenBack();
    void unknownTypeSurvives_data();
    void unknownTypeSurvives();
    void presentWriter();
    void ledgerLineKeepsItsType_data();
    void ledgerLineKeepsItsType();
    void tableIsSound();
};

void TestJsonBillType::readAndWrittenBack_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("typeId");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("known") << QByteArray(R"({"type_id":4,"bill_type_id":14,"types":[1,19]})") << qint64(4)
                           << QByteArray(R"({"type_id":4,"bill_type_id":14,"types":[1,19]})");
    QTest::newRow("first and last") << QByteArray(R"({"type_id":0,"bill_type_id":19,"types":[]})") << qint64(0)
                                    << QByteArray(R"({"type_id":0,"bill_type_id":19,"types":[]})");
    // The integer rules: a number as a text, a real cut toward zero.
    QTest::newRow("text and real") << QByteArray(R"({"type_id":"5","bill_type_id":13.0,"types":["7"]})") << qint64(5)
                                   << QByteArray(R"({"type_id":5,"bill_type_id":13,"types":[7]})");
    // Nothing sent: the default and null.
    QTest::newRow("absent") << QByteArray(R"({"bill_type_id":null})") << qint64(0)
                            << QByteArray(R"({"type_id":0,"bill_type_id":null,"types":[]})");
    // A value that is no number keeps the default.
    QTest::newRow("no number") << QByteArray(R"({"type_id":"abc","bill_type_id":true})") << qint64(0)
                               << QByteArray(R"({"type_id":0,"bill_type_id":null,"types":[]})");
}

void TestJsonBillType::readAndWrittenBack() {
    QFETCH(QByteArray, input);
    QFETCH(qint64, typeId);
    QFETCH(QByteArray, written);
    const auto read = recordFromJson<ProbeBillTyped>(parseJson(QByteArrayView(input)));
    QVERIFY(read);
    QCOMPARE(number(read->typeId), typeId);
    const auto out = recordToJson(*read);
    QVERIFY(out);
    QCOMPARE(QByteArray::fromStdString(jsonDump(*out)), written);

    // The answer reader gives the same record.
    const auto answer = BaseEntity<ProbeBillTypedEntity>::decode(QByteArray("{\"data\":[") + input + "]}");
    QVERIFY(answer.data && answer.data->data);
    QCOMPARE(answer.data->data->size(), 1);
    const ProbeBillTyped &row = answer.data->data->first();
    QCOMPARE(number(row.typeId), typeId);
    QCOMPARE(row.billTypeId.has_value(), read->billTypeId.has_value());
    if (row.billTypeId)
        QCOMPARE(number(*row.billTypeId), number(*read->billTypeId));
    QVERIFY(row.types == read->types);
}

void TestJsonBillType::unknownTypeSurvives_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("typeId");
    QTest::newRow("beyond the last") << QByteArray(R"({"type_id":20,"bill_type_id":null,"types":[]})") << qint64(20);
    QTest::newRow("far beyond") << QByteArray(R"({"type_id":99,"bill_type_id":4,"types":[]})") << qint64(99);
    QTest::newRow("minus one") << QByteArray(R"({"type_id":-1,"bill_type_id":null,"types":[]})") << qint64(-1);
    QTest::newRow("negative") << QByteArray(R"({"type_id":-7,"bill_type_id":1000,"types":[4,25]})") << qint64(-7);
}

void TestJsonBillType::unknownTypeSurvives() {
    QFETCH(QByteArray, input);
    QFETCH(qint64, typeId);
    const auto read = recordFromJson<ProbeBillTyped>(parseJson(QByteArrayView(input)));
    QVERIFY(read);
    // Read, it is no type this client knows: no group takes it and no named type equals it.
    const BillType t = read->typeId;
    QVERIFY(!isGoodsBill(t) && !isMoneyBill(t) && !isSalesSide(t) && !isPurchaseSide(t) && !isOrderBill(t));
    for (qint64 n = 0; n <= 19; ++n)
        QVERIFY(t != billTypeOf(n));
    // Written back, the service gets its own number again, never -1 in its place.
    const auto out = recordToJson(*read);
    QVERIFY(out);
    QCOMPARE(QByteArray::fromStdString(jsonDump(*out)), input);
    QCOMPARE(number(t), typeId);

    // The answer reader reads it the same way.
    const auto answer = BaseEntity<ProbeBillTypedEntity>::decode(QByteArray("{\"data\":[") + input + "]}");
    QVERIFY(answer.data && answer.data->data);
    QCOMPARE(number(answer.data->data->first().typeId), typeId);
    QVERIFY(answer.data->data->first().types == read->types);
    const auto again = recordToJson(answer.data->data->first());
    QVERIFY(again);
    QCOMPARE(QByteArray::fromStdString(jsonDump(*again)), input);
}

void TestJsonBillType::presentWriter() {
    // A record built from the few fields the client knows.
    ProbeBillTyped known{BillType::Sale, BillType::Receipt, {}};
    QCOMPARE(QByteArray::fromStdString(jsonDump(recordPresentToJson(known))),
             QByteArray(R"({"type_id":4,"bill_type_id":14,"types":[]})"));
    ProbeBillTyped none{BillType::Opening, std::nullopt, {BillType::OtherStockIn}};
    QCOMPARE(QByteArray::fromStdString(jsonDump(recordPresentToJson(none))), QByteArray(R"({"type_id":0,"types":[19]})"));
}

void TestJsonBillType::ledgerLineKeepsItsType_data() {
    QTest::addColumn<qint64>("typeId");
    QTest::addColumn<bool>("money");
    QTest::newRow("sale") << qint64(4) << false;
    QTest::newRow("receipt") << qint64(14) << true;
    QTest::newRow("not known here") << qint64(25) << false;
}

void TestJsonBillType::ledgerLineKeepsItsType() {
    // A ledger line becomes a grid row through its writer: a type this client does not know
    // must neither drop the row nor show it under another number.
    QFETCH(qint64, typeId);
    QFETCH(bool, money);
    const QByteArray in = R"({"bill_id":7,"bill_type_id":)" + QByteArray::number(typeId) + R"(,"total":12.5})";
    const auto line = FinanceDetailDataFromJson(parseJson(QByteArrayView(in)));
    QVERIFY(line && line->billTypeId);
    QCOMPARE(isMoneyBill(*line->billTypeId), money);
    const auto row = FinanceDetailDataToJson(*line);
    QVERIFY(row);
    QCOMPARE(row->at("bill_type_id"), Json(typeId));
}

void TestJsonBillType::tableIsSound() {
    QVERIFY(jsonCheckTable(JsonRecordTraits<ProbeBillTyped>::desc).isEmpty());
    QVERIFY(jsonCheckTable(JsonRecordTraits<ProbeBillTypedEntity>::desc).isEmpty());
}

QTEST_GUILESS_MAIN(TestJsonBillType)

#include "tst_json_bill_type.moc"
} // namespace tst_json_bill_type
