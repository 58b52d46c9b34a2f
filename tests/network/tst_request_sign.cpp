// The request signature, the JSON writer behind it and the credential encryption, with
// golden values worked out by hand from the protocol (fixed clock, built-in keys).
#include "model/core_wiring.h"
#include "network/dio_utils.h"
#include "network/json_writer.h"
#include "standin_protocol.h"
#include "util/pub_function.h"

#include <QtTest>

namespace tst_request_sign {

using Json = nlohmann::ordered_json;

namespace {
constexpr qint64 kStamp = 1700000000000;
const QByteArray kAesKey = "Hq4Zt9Wm2Rc6Yv1N";
const QByteArray kAesIv = "Lp3Xs8Dj5Fk0Gb7A";
} // namespace

class TstRequestSign : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        wireCore(); HttpTransport::setClock([] { return kStamp; }); }
    void cleanupTestCase() { HttpTransport::setClock(nullptr); }

    void realText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole keeps .0") << 5.0 << "5.0";
        QTest::newRow("fraction") << 2.5 << "2.5";
        QTest::newRow("negative") << -0.125 << "-0.125";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("shortest") << 0.1 << "0.1";
        QTest::newRow("sum 0.1+0.2") << (0.1 + 0.2) << "0.30000000000000004";
        QTest::newRow("1e20 decimal") << 1e20 << "100000000000000000000.0";
        QTest::newRow("1e21 exponent") << 1e21 << "1e+21";
        QTest::newRow("1e-6 decimal") << 1e-6 << "0.000001";
        QTest::newRow("1.5e-7 exponent") << 1.5e-7 << "1.5e-7";
    }
    void realText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(JsonWriter::realText(value)), text);
        // The writer reads back to the same number.
        QCOMPARE(Json::parse(JsonWriter::write(Json(value))).get<double>(), value);
    }

    void writer() {
        const char *text = "{\"b\":1,\"a\":[true,null,5.0,\"x\\\"y\\\\z\\n\\u0001\"],\"名\":\"测试/é\",\"o\":{}}";
        const Json v = Json::parse(text);
        QCOMPARE(QString::fromStdString(JsonWriter::write(v)),
                 QString::fromUtf8(text));
        // Bytes that are not UTF-8 never throw and become U+FFFD.
        QCOMPARE(JsonWriter::write(Json(std::string("a\xff"))), std::string("\"a\xEF\xBF\xBD\""));
    }

    void valueText_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("text unchanged") << R"("a b")" << "a b";
        QTest::newRow("integer") << "20" << "20";
        QTest::newRow("whole real") << "5.0" << "5.0";
        QTest::newRow("bool") << "false" << "false";
        QTest::newRow("null is empty") << "null" << "";
        QTest::newRow("list") << R"([1, "a", 2.0, null])" << "[1, a, 2.0, null]";
        QTest::newRow("map") << R"({"k": 1, "t": "x"})" << "{k: 1, t: x}";
    }
    void valueText() {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QCOMPARE(JsonWriter::valueText(Json::parse(json.toStdString())), text);
    }

    // The signed texts sort by UTF-16 code units, which differs from UTF-8 byte order for
    // characters beyond U+FFFF against U+E000..U+FFFF.
    void utf16Order_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("ascii") << "page1" << "page_size20";
        QTest::newRow("prefix") << "id" << "id5";
        QTest::newRow("CJK") << "q一" << "q服";
        QTest::newRow("emoji before fullwidth") << QString::fromUtf8("a\xF0\x9F\x98\x80") << QString::fromUtf8("a\xEF\xBC\x81");
        QTest::newRow("two emoji") << QString::fromUtf8("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x81");
    }
    void utf16Order() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QVERIFY(a < b);
        QVERIFY(JsonWriter::lessUtf16(a.toStdString(), b.toStdString()));
        QVERIFY(!JsonWriter::lessUtf16(b.toStdString(), a.toStdString()));
        QVERIFY(!JsonWriter::lessUtf16(a.toStdString(), a.toStdString()));
    }

    // Golden signatures: the texts are sorted, joined, followed by the signing key, MD5'd.
    void sign_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body"); // empty: no body
        QTest::addColumn<QString>("sign");
        QTest::newRow("example") << R"({"page":1,"page_size":20})" << R"({"name":"abc","id":5})"
                                 << "E3E1663E54C034CC01245177138A61CB";
        QTest::newRow("nothing: timestamp only") << "{}" << "" << "D4C6DE097E0896E31DA6BB552BED6B0C";
        QTest::newRow("list body adds nothing") << "{}" << "[1,2]" << "D4C6DE097E0896E31DA6BB552BED6B0C";
        QTest::newRow("null body value") << "{}" << R"({"note":null})" << "77BFEAA48073D9D37334AACAE610A698";
        QTest::newRow("list query value") << R"({"id_list":[1,2,3]})" << "" << "6E027280683448C4FC4C5BBE8A7C89C0";
        QTest::newRow("whole real") << "{}" << R"({"qty":5.0,"price":2.5})" << "40B1279AB68989606435EF2CEEC8F542";
        QTest::newRow("non-ASCII and escapes") << R"({"q":"服装"})" << "{\"name\":\"测试\\\"引号\\\"\"}"
                                               << "9368455923334870B089300218F41896";
        QTest::newRow("old timestamp replaced") << R"({"timestamp":"1"})" << "" << "D4C6DE097E0896E31DA6BB552BED6B0C";
    }
    void sign() {
        QFETCH(QString, query);
        QFETCH(QString, body);
        QFETCH(QString, sign);
        Json q = Json::parse(query.toStdString());
        std::optional<Json> b;
        if (!body.isEmpty())
            b = Json::parse(body.toStdString());
        QCOMPARE(DioUtils::getSign(q, b), sign);
        QCOMPARE(QString::fromStdString(q["timestamp"].get<std::string>()), QString::number(kStamp));

        // The stand-in, which reads the query from the address and the body from its bytes,
        // comes to the same signature.
        q["sign"] = sign.toStdString();
        const auto items = standin::decodeQuery(HttpTransport::encodeQuery(q));
        const QByteArray bytes = b ? JsonWriter::bytes(*b) : QByteArray();
        QCOMPARE(standin::expectedSign(items, bytes, QStringLiteral("Qn7sK2pX9vLm4TbR")), sign);
    }

    void queryEncoding() {
        Json q = {{"q", "a+b&c=d e/服"}, {"n", nullptr}};
        const auto items = standin::decodeQuery(HttpTransport::encodeQuery(q));
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].second, QStringLiteral("a+b&c=d e/服"));
        QCOMPARE(items[1].second, QString());
    }

    void md5() { QCOMPARE(generateMd5(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72")); }

    void encrypt_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("cipher");
        QTest::newRow("account") << "13800000001" << "BEV3qXcJHr7pScTw4IYiaA==";
        QTest::newRow("password") << "test123" << "8OuvN2XrfhdATUCgXME93Q==";
        QTest::newRow("non-ASCII") << "密码" << "ylg4zCHBPyqDGwhQqgnwcg==";
    }
    void encrypt() {
        QFETCH(QString, plain);
        QFETCH(QString, cipher);
        QCOMPARE(encryptStr(plain), cipher);
        QCOMPARE(encryptStr(plain), encryptStr(plain));
        QCOMPARE(standin::decryptCredential(cipher, kAesKey, kAesIv), std::optional<QString>(plain));
    }
};

QTEST_GUILESS_MAIN(TstRequestSign)

#include "tst_request_sign.moc"

} // namespace tst_request_sign
