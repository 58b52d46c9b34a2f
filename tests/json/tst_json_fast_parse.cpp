// The quick reader builds the very tree nlohmann's parser builds, and hands anything doubtful
// back to it, so parseJson's answers and messages stay nlohmann's.
#include "json/json_fast_parse.h"
#include "json/json_value.h"

#include <QtTest>
#include <cstring>

namespace {

// Equal down to the kind of number: 1, 1u and 1.0 are three different trees here.
bool sameTree(const Json &a, const Json &b) {
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !sameTree(*i, *j))
                return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (!sameTree(a[k], b[k]))
                return false;
        return true;
    }
    if (a.is_number_float())
        return std::memcmp(&a.get_ref<const double &>(), &b.get_ref<const double &>(), sizeof(double)) == 0;
    return a == b;
}

QByteArray nested(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

} // namespace

class TestJsonFastParse : public QObject {
    Q_OBJECT
private slots:
    void sameAsNlohmann_data();
    void sameAsNlohmann();
    void doubtfulGoesBack_data();
    void doubtfulGoesBack();
    void releaseEmptiesTrees();
};

void TestJsonFastParse::sameAsNlohmann_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("answer") << QByteArray(R"({"retCode":0,"msg":"成功","data":[{"id":7,"price":"10.0","qty":-2.5}]})");
    QTest::newRow("number kinds") << QByteArray("[0,-0,12,12.0,-7,1e2,1E-2,-1.5e+3,0.1,9223372036854775807,"
                                                "18446744073709551615,-9223372036854775808]");
    QTest::newRow("repeated key keeps first place, last value")
        << QByteArray(R"({"a":1,"b":2,"a":{"x":[1]},"c":3,"a":"last"})");
    QTest::newRow("escapes") << QByteArray("[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u00e9\\u4e2d\\ud83d\\ude00\", \"\\u0000\"]");
    QTest::newRow("utf-8 edges") << QByteArray("[\"\xc2\x80\", \"\xe0\xa0\x80\", \"\xed\x9f\xbf\", \"\xef\xbf\xbf\", "
                                               "\"\xf0\x90\x80\x80\", \"\xf4\x8f\xbf\xbf\"]");
    QTest::newRow("space everywhere") << QByteArray(" \r\n\t{ \"a\" : [ 1 , { } , [ ] , \"\" ] , \"b\" : null } \n");
    QTest::newRow("literals") << QByteArray("[true,false,null]");
    QTest::newRow("bare scalar") << QByteArray("\"text\"");
    QTest::newRow("deepest allowed") << nested(kJsonMaxDepth);
}

void TestJsonFastParse::sameAsNlohmann() {
    QFETCH(QByteArray, text);
    const std::string_view view(text.constData(), std::size_t(text.size()));
    Json fast;
    QVERIFY(jsonFastParse(view, fast));
    const Json reference = Json::parse(view, nullptr, false);
    QVERIFY(!reference.is_discarded());
    QVERIFY2(sameTree(fast, reference), jsonDump(fast).c_str());
    QVERIFY(sameTree(parseJson(QByteArrayView(text)), reference));
}

void TestJsonFastParse::doubtfulGoesBack_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid"); // what nlohmann decides
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("trailing comma") << QByteArray("[1,]") << false;
    QTest::newRow("missing colon") << QByteArray(R"({"a" 1})") << false;
    QTest::newRow("text after value") << QByteArray("{} x") << false;
    QTest::newRow("leading zero") << QByteArray("[01]") << false;
    QTest::newRow("bare minus") << QByteArray("[-]") << false;
    QTest::newRow("dot without digits") << QByteArray("[1.]") << false;
    QTest::newRow("control char in string") << QByteArray("[\"a\tb\"]") << false;
    QTest::newRow("bad escape") << QByteArray(R"(["\x"])") << false;
    QTest::newRow("lone low surrogate") << QByteArray(R"(["\udc00"])") << false;
    QTest::newRow("high surrogate alone") << QByteArray(R"(["\ud800x"])") << false;
    QTest::newRow("overlong utf-8") << QByteArray("[\"\xc0\xaf\"]") << false;
    QTest::newRow("utf-8 surrogate") << QByteArray("[\"\xed\xa0\x80\"]") << false;
    QTest::newRow("cut utf-8") << QByteArray("[\"\xe4\xb8\"]") << false;
    QTest::newRow("unclosed") << QByteArray(R"({"a":[1,2)") << false;
    QTest::newRow("too deep") << nested(kJsonMaxDepth + 1) << true;
    QTest::newRow("integer past 64 bits") << QByteArray("[18446744073709551616,-9223372036854775809]") << true;
    QTest::newRow("double overflow") << QByteArray("[1e400]") << false;
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf{}") << true;
}

void TestJsonFastParse::doubtfulGoesBack() {
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    const std::string_view view(text.constData(), std::size_t(text.size()));
    Json fast;
    QVERIFY(!jsonFastParse(view, fast));
    QCOMPARE(!Json::parse(view, nullptr, false).is_discarded(), valid);

    // parseJson answers as nlohmann does: its tree, or a discarded value with its message.
    QString error;
    const Json parsed = parseJson(QByteArrayView(text), &error);
    if (QByteArray(QTest::currentDataTag()) == "too deep") {
        QVERIFY(parsed.is_discarded());
        QVERIFY(error.contains(QString::number(kJsonMaxDepth)));
    } else if (valid) {
        QVERIFY(sameTree(parsed, Json::parse(view, nullptr, false)));
        QVERIFY(error.isEmpty());
    } else {
        QVERIFY(parsed.is_discarded());
        QVERIFY(error.startsWith(QLatin1String("[json.exception.")));
    }
}

void TestJsonFastParse::releaseEmptiesTrees() {
    Json page = parseJson(std::string_view(R"({"retCode":0,"data":[{"id":1,"price":[{"p":"1"}],"m":{}},[],[[1]],"x"]})"));
    QVERIFY(page.is_object());
    Json copy = page;
    jsonRelease(page);
    QVERIFY(page.is_null());
    QCOMPARE(copy["data"][0]["price"][0]["p"], Json("1")); // a copy is its own tree
    // Built in code, deeper than any parsed text: the destructor takes what the release leaves.
    Json deep = Json::array();
    Json *at = &deep;
    for (int i = 0; i < 20000; ++i) {
        at->push_back(Json::array());
        at = &at->back();
    }
    jsonRelease(deep);
    QVERIFY(deep.is_null());
}

QTEST_GUILESS_MAIN(TestJsonFastParse)
#include "tst_json_fast_parse.moc"
