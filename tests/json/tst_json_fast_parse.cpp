// The quick reader builds the very tree nlohmann's parser builds, and hands anything doubtful
// back to it, so parseJson's answers and messages stay nlohmann's.
#include "json/json_fast_parse.h"
#include "json/json_value.h"

#include <QtTest>
#include <cstring>
#include <functional>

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

// A list of `count` rows, long enough to be read in parts; row(i) gives each row's text.
QByteArray rowList(int count, const std::function<QByteArray(int)> &row) {
    QByteArray out = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += row(i);
    }
    return out + "]";
}

QByteArray plainRow(int i) {
    return R"({"id":)" + QByteArray::number(i) + R"(,"name":"矿泉水)" + QByteArray::number(i) +
           R"(","qty":)" + QByteArray::number(i % 50) + R"(.5,"tags":[{"id":1,"n":"a"}]})";
}

} // namespace

class TestJsonFastParse : public QObject {
    Q_OBJECT
private slots:
    void sameAsNlohmann_data();
    void sameAsNlohmann();
    void doubtfulGoesBack_data();
    void doubtfulGoesBack();
    void releaseEmptiesTrees();
    void longListsInParts_data();
    void longListsInParts();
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

void TestJsonFastParse::longListsInParts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("quick"); // the quick reader takes it (else it hands it back)
    QTest::newRow("rows") << rowList(30000, plainRow) << true;
    QTest::newRow("answer around the rows, same first key in a later list")
        << QByteArray(R"({"retCode":0,"data":)") + rowList(30000, plainRow) +
               R"(,"msg":"成功","more":[{"id":1},{"id":2},{"id":3}]})"
        << true;
    // A text cannot hold a seam's bare quote: what looks like one there is escaped.
    QTest::newRow("seam-like texts") << rowList(20000, [](int i) {
        return R"({"id":)" + QByteArray::number(i) + R"(,"note":"a},{\"id\":1} and },{\"id\":2"})";
    }) << true;
    QTest::newRow("seams inside the rows' own lists") << rowList(12000, [](int i) {
        return R"({"id":)" + QByteArray::number(i) + R"(,"sub":[{"id":1},{"id":2},{"id":3},{"id":4}]})";
    }) << true;
    QTest::newRow("one long text row")
        << QByteArray(R"([{"id":0,"t":")") + QByteArray(300000, 'x') + QByteArray(R"(},{\"id\":1,)") +
               QByteArray(400000, 'y') + R"("},{"id":2}])"
        << true;
    QTest::newRow("repeated key in every row") << rowList(30000, [](int i) {
        return R"({"id":)" + QByteArray::number(i) + R"(,"n":1,"id":"last"})";
    }) << true;
    QTest::newRow("spaced rows") << rowList(30000, [](int i) { return " " + plainRow(i) + " "; }) << true;
    QTest::newRow("bad middle row") << rowList(30000, [](int i) {
        return i == 15000 ? QByteArray(R"({"id":1,,})") : plainRow(i);
    }) << false;
    QTest::newRow("bad last row") << rowList(30000, [](int i) {
        return i == 29999 ? QByteArray(R"({"id":01})") : plainRow(i);
    }) << false;
    QByteArray unclosed = rowList(30000, plainRow);
    unclosed.chop(1);
    QTest::newRow("unclosed") << unclosed << false;
}

void TestJsonFastParse::longListsInParts() {
    QFETCH(QByteArray, text);
    QFETCH(bool, quick);
    const std::string_view view(text.constData(), std::size_t(text.size()));
    Json fast;
    QCOMPARE(jsonFastParse(view, fast), quick);
    const Json reference = Json::parse(view, nullptr, false);
    QCOMPARE(!reference.is_discarded(), quick);
    if (quick)
        QVERIFY(sameTree(fast, reference));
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
