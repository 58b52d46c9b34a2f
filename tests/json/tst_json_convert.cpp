// Scalar coercions, typed list conversion and the record registry.
#include "entity/base/goods_list_entity.h"
#include "entity/base/id_list_entity.h"
#include "json/json_convert.h"
#include "json/json_convert_class_collection.h"
#include "json/json_field_table.h"
#include "log_capture.h"
#include "network/base_entity.h"

#include <QtTest>

#include <charconv>
#include <cstring>

namespace tst_json_convert {

namespace {

Json parse(const QByteArray &text) { return text == "absent" ? Json() : parseJson(QByteArrayView(text)); }

// A converted value in JSON form, so that 12 and 12.0 stay apart when compared.
QByteArray shown(const std::optional<std::any> &v) {
    if (!v)
        return "absent";
    const std::any &a = *v;
    Json j;
    if (auto p = std::any_cast<qint64>(&a))
        j = *p;
    else if (auto p = std::any_cast<double>(&a))
        j = *p;
    else if (auto p = std::any_cast<bool>(&a))
        j = *p;
    else if (auto p = std::any_cast<QString>(&a))
        j = p->toStdString();
    else if (auto p = std::any_cast<QDateTime>(&a))
        j = jsonconv::fromDateTime(*p);
    else if (auto p = std::any_cast<Json>(&a))
        j = *p;
    else if (auto p = std::any_cast<GoodsListDataPrice>(&a))
        j = *GoodsListDataPriceToJson(*p);
    else
        return "?";
    return QByteArray::fromStdString(jsonDump(j));
}

} // namespace

class TestJsonConvert : public QObject {
    Q_OBJECT
private slots:
    void convert_data();
    void convert();
    void convertReturnsValueOfTargetTypeUnchanged();
    void typedAndNamedConversionAgree();
    void listConversion();
    void decimalTextReadsAsFromChars_data();
    void decimalTextReadsAsFromChars();
    void textIsDecodedAsFromUtf8_data();
    void textIsDecodedAsFromUtf8();
    void everyShortByteSequenceDecodesAsFromUtf8();
    void registryLookups_data();
    void registryLookups();
    void registryEntriesAreKnownAndSound();
};

void TestJsonConvert::convert_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("logs");

    auto row = [](const char *name, const char *type, const char *in, const char *out, bool logs) {
        QTest::newRow(name) << QString::fromLatin1(type) << QByteArray(in) << QByteArray(out) << logs;
    };
    row("int/int", "int", "12", "12", false);
    row("int/text", "int", "\"12\"", "12", false);
    row("int/text decimal", "int", "\"12.5\"", "12", false);
    row("int/text negative decimal", "int", "\"-7.9\"", "-7", false);
    row("int/text -3.7", "int", "\"-3.7\"", "-3", false);
    row("int/real whole", "int", "3.0", "3", false);
    row("int/real", "int", "12.9", "12", false);
    row("int/text blank padded", "int", "\" 42 \"", "42", false);
    row("int/text abc", "int", "\"abc\"", "absent", false);
    row("int/empty text", "int", "\"\"", "absent", false);
    row("int/true", "int", "true", "absent", false);
    row("int/beyond 64 bit", "int", "\"99999999999999999999\"", "absent", false);
    row("int/huge real", "int", "1e300", "absent", false);
    row("int/text nan", "int", "\"nan\"", "absent", false);
    row("int/hex text", "int", "\"0x10\"", "absent", false);
    row("double/int", "double", "12", "12.0", false);
    row("double/text", "double", "\"12.5\"", "12.5", false);
    row("double/text whole", "double", "\"12\"", "12.0", false);
    row("double/text exponent", "double", "\"1e3\"", "1000.0", false);
    row("double/text abc", "double", "\"abc\"", "absent", true);
    row("double/text inf", "double", "\"Infinity\"", "absent", true);
    row("double/true", "double", "true", "absent", true);
    row("String/int", "String", "12", "\"12\"", false);
    row("String/real", "String", "12.0", "\"12.0\"", false);
    row("String/true", "String", "true", "\"true\"", false);
    row("String/text", "String", "\"水杯\"", "\"水杯\"", false);
    row("String/map", "String", "{\"a\":1,\"b\":\"x\"}", "\"{a: 1, b: x}\"", false);
    row("String/list", "String", "[1,\"b\"]", "\"[1, b]\"", false);
    row("bool/text 1", "bool", "\"1\"", "true", false);
    row("bool/text true", "bool", "\"true\"", "true", false);
    row("bool/int 1", "bool", "1", "true", false);
    row("bool/true", "bool", "true", "true", false);
    row("bool/false", "bool", "false", "false", false);
    row("bool/text 0", "bool", "\"0\"", "false", false);
    row("bool/int 0", "bool", "0", "false", false);
    row("bool/text false", "bool", "\"false\"", "false", false);
    row("bool/text TRUE", "bool", "\"TRUE\"", "false", false);
    row("bool/text yes", "bool", "\"yes\"", "false", false);
    row("bool/text 2", "bool", "\"2\"", "false", false);
    row("bool/real 1.0", "bool", "1.0", "false", false);
    row("DateTime/date", "DateTime", "\"2024-05-01\"", "\"2024-05-01T00:00:00.000\"", false);
    row("DateTime/date time", "DateTime", "\"2024-05-01 08:30:15\"", "\"2024-05-01T08:30:15.000\"", false);
    row("DateTime/utc", "DateTime", "\"2024-05-01T08:30:00.5Z\"", "\"2024-05-01T08:30:00.500Z\"", false);
    row("DateTime/offset", "DateTime", "\"2024-05-01T08:30:00+08:00\"", "\"2024-05-01T00:30:00.000Z\"", false);
    row("DateTime/bad month", "DateTime", "\"2024-13-01\"", "absent", true);
    row("DateTime/abc", "DateTime", "\"abc\"", "absent", true);
    row("Map/object", "Map", "{\"b\":1,\"a\":2}", "{\"b\":1,\"a\":2}", false);
    row("Map<String, dynamic>/object", "Map<String, dynamic>", "{\"a\":2}", "{\"a\":2}", false);
    row("Map/list", "Map", "[1]", "absent", true);
    row("Map/text", "Map", "\"x\"", "absent", true);
    row("record/object", "GoodsListDataPrice", "{\"price\":\"2.5\",\"x\":1}",
        "{\"price\":2.5,\"price_id\":0,\"price_name\":\"\"}", false);
    row("record/text", "GoodsListDataPrice", "\"x\"", "absent", true);
    row("record/number", "GoodsListDataPrice", "3", "absent", true);
    row("record/reader fails", "GoodsListData", "{\"price\":[null]}", "absent", true);
    row("unknown/num", "num", "1", "absent", true);
    row("unknown/list type", "List<GoodsListData>", "[]", "absent", true);
    for (const char *type : {"String", "int", "double", "DateTime", "bool", "Map", "GoodsListData", "num"})
        row(qPrintable(QStringLiteral("%1/absent").arg(QLatin1String(type))), type, "absent", "absent", false);
    for (const char *type : {"String", "int", "bool", "GoodsListData"})
        row(qPrintable(QStringLiteral("%1/null").arg(QLatin1String(type))), type, "null", "absent", false);
}

void TestJsonConvert::convert() {
    QFETCH(QString, type);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(bool, logs);

    testenv::LogCapture log;
    QCOMPARE(shown(jsonConvert().convert(type, parse(input))), expected);
    if (!logs) {
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
    } else {
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().startsWith(QStringLiteral("asT<%1> ").arg(type)), qPrintable(log.lines().first()));
        if (type == QLatin1String("num") || type.startsWith(QLatin1String("List<")))
            QVERIFY(log.lines().first().contains(type + QStringLiteral(" unimplemented,you can try running the app again")));
    }
}

void TestJsonConvert::convertReturnsValueOfTargetTypeUnchanged() {
    const Json object = parseJson(std::string_view(R"({"z":1,"a":{"k":[1,2.0]}})"));
    QCOMPARE(jsonDump(*jsonConvert().convert<Json>(object)), jsonDump(object));
    QCOMPARE(*jsonConvert().convert<qint64>(Json(-5)), qint64(-5));
    QCOMPARE(*JsonConvert::fromJsonAsT<Json>(object), object);
}

void TestJsonConvert::typedAndNamedConversionAgree() {
    // The field readers use the typed path; it must give what the named table gives.
    for (const char *text : {"\"12.5\"", "\"abc\"", "3.0", "true", "\"1\"", "{\"a\":1}", "-4"}) {
        const Json v = parseJson(std::string_view(text));
        testenv::LogCapture log;
        QCOMPARE(shown(jsonConvert().convert<qint64>(v) ? std::optional<std::any>(*jsonConvert().convert<qint64>(v))
                                                         : std::nullopt),
                 shown(jsonConvert().convert(QStringLiteral("int"), v)));
        QCOMPARE(jsonConvert().convert<bool>(v), std::any_cast<bool>(*jsonConvert().convert(QStringLiteral("bool"), v)));
        QCOMPARE(jsonConvert().convert<QString>(v),
                 std::any_cast<QString>(*jsonConvert().convert(QStringLiteral("String"), v)));
    }
}

void TestJsonConvert::decimalTextReadsAsFromChars_data() {
    QTest::addColumn<QByteArray>("text");
    // Plain decimals, read without from_chars, and the forms next to them that it still reads.
    for (const char *t : {"10.0", "-3.75", "0.1", "0.3", "-0", "-0.0", "007.50", "12", "9007199254740992",
                          "9007199254740993", "900719925474099.3", "0.30000000000000004", "1234567890123456789",
                          "12345678901234567890", "0.0000000000000000001", "5.", ".5", "-.5", "1.2.3", "1-2",
                          "1e5", "--1", "-", " 2.5 ", "+2.5"})
        QTest::newRow(t) << QByteArray(t);
}

void TestJsonConvert::decimalTextReadsAsFromChars() {
    // The value must be from_chars's to the last bit, for the listed texts and for a sweep of
    // prices with up to 17 digits.
    auto expected = [](std::string_view s) -> std::optional<double> {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        if (!s.empty() && s.front() == '+')
            s.remove_prefix(1);
        double v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || s.front() == '+' || ec != std::errc() || end != s.data() + s.size())
            return std::nullopt;
        return v;
    };
    auto same = [](std::optional<double> a, std::optional<double> b) {
        return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0);
    };
    QFETCH(QByteArray, text);
    const std::string t = text.toStdString();
    QVERIFY2(same(jsonconv::toDouble(Json(t), nullptr), expected(t)), text.constData());
    if (QByteArrayView(QTest::currentDataTag()) != "10.0")
        return;
    quint64 seed = 88172645463325252ull;
    for (int i = 0; i < 200000; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        const quint64 digits = seed % 100000000000000000ull >> (seed % 40);
        std::string s = std::to_string(digits);
        const std::size_t point = std::size_t(seed >> 59) % (s.size() + 1);
        if (point < s.size())
            s.insert(s.size() - point, ".");
        else
            s.insert(0, "0.");
        if (seed & 1)
            s.insert(0, "-");
        QVERIFY2(same(jsonconv::toDouble(Json(s), nullptr), expected(s)), s.c_str());
    }
}

void TestJsonConvert::textIsDecodedAsFromUtf8_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("units"); // UTF-16 units of the text, -1: replaced where malformed
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("ascii short") << QByteArray("G100000") << 7;
    QTest::newRow("ascii long") << QByteArray("goods/12345/photo-of-the-front.png") << 34;
    QTest::newRow("two-byte") << QByteArray("caf\xC3\xA9") << 4;
    QTest::newRow("three-byte") << QByteArray("\xE7\x9F\xBF\xE6\xB3\x89\xE6\xB0\xB4" "12") << 5;
    QTest::newRow("four-byte") << QByteArray("a\xF0\x9F\x8D\x8E") << 3;
    QTest::newRow("largest code point") << QByteArray("\xF4\x8F\xBF\xBD") << 2;
    QTest::newRow("byte-order mark first") << QByteArray("\xEF\xBB\xBFx") << -1;
    QTest::newRow("byte-order mark inside") << QByteArray("x\xEF\xBB\xBF") << 2;
    QTest::newRow("noncharacter") << QByteArray("\xEF\xBF\xBE") << -1;
    QTest::newRow("plane noncharacter") << QByteArray("\xF0\x9F\xBF\xBF") << -1;
    QTest::newRow("surrogate encoded") << QByteArray("\xED\xA0\x80") << -1;
    QTest::newRow("overlong two-byte") << QByteArray("\xC0\xAF") << -1;
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\xAF") << -1;
    QTest::newRow("overlong four-byte") << QByteArray("\xF0\x80\x80\xAF") << -1;
    QTest::newRow("past the last code point") << QByteArray("\xF4\x90\x80\x80") << -1;
    QTest::newRow("lone continuation") << QByteArray("ab\x80") << -1;
    QTest::newRow("cut sequence") << QByteArray("\xE7\x9F") << -1;
    QTest::newRow("cut before ascii") << QByteArray("\xE7\x9F" "abcdefgh") << -1;
    QTest::newRow("not utf-8 at all") << QByteArray("\xFF\xFE") << -1;
}

void TestJsonConvert::textIsDecodedAsFromUtf8() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, units);
    const QString expected = QString::fromUtf8(bytes);
    const QString text = jsonconv::toText(Json(bytes.toStdString()));
    QCOMPARE(text, expected);
    QCOMPARE(text.isNull(), expected.isNull());
    if (units >= 0)
        QCOMPARE(text.size(), qsizetype(units));
    // The same text as a record's member, read from an answer where the parser takes it.
    if (units >= 0) {
        const QByteArray body = QByteArray::fromStdString(jsonDump(Json::object({{"msg", bytes.toStdString()}})));
        const auto e = BaseEntity<GoodsListEntity>::decode(QByteArrayView(body));
        QVERIFY(e.data && e.data->msg);
        QCOMPARE(*e.data->msg, expected);
    }
}

void TestJsonConvert::everyShortByteSequenceDecodesAsFromUtf8() {
    // Every sequence of one and two bytes, and three and four with their later bytes at the
    // edges of the continuation range and just past them.
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    int checked = 0;
    const auto check = [&checked](std::initializer_list<int> values) {
        QByteArray bytes;
        for (const int v : values)
            bytes.append(char(v));
        ++checked;
        const QString text = jsonconv::toText(Json(bytes.toStdString()));
        if (text != QString::fromUtf8(bytes))
            QFAIL(qPrintable(QStringLiteral("differs from fromUtf8: %1").arg(QString::fromLatin1(bytes.toHex(' ')))));
    };
    for (int a = 0; a < 256; ++a) {
        check({a});
        for (int b = 0; b < 256; ++b)
            check({a, b});
    }
    for (int a = 0xC0; a < 256; ++a)
        for (const unsigned char b : edges)
            for (const unsigned char c : edges) {
                check({a, b, c});
                for (const unsigned char d : edges)
                    check({a, b, c, d});
            }
    QVERIFY(checked > 65000);
}

void TestJsonConvert::listConversion() {
    testenv::LogCapture log;
    QString error;

    const Json rows = parseJson(std::string_view(R"([{"id":3,"name":"a"},{"id":1},{"name":"c","status":"2"}])"));
    auto list = JsonConvert::fromJsonAsT<QList<GoodsListData>>(rows, &error);
    QVERIFY(list);
    QCOMPARE(list->size(), 3);
    QCOMPARE(list->at(0).id, std::optional<qint64>(3));
    QCOMPARE(list->at(1).name, QString());
    QCOMPARE(list->at(2).status, std::optional<qint64>(2));
    QVERIFY(error.isEmpty());

    auto empty = JsonConvert::fromJsonAsT<QList<GoodsListData>>(Json::array());
    QVERIFY(empty && empty->isEmpty());

    // Every element must be an object; that failure goes to the caller.
    QVERIFY(!JsonConvert::fromJsonAsT<QList<GoodsListData>>(parseJson(std::string_view("[{},1]")), &error));
    QVERIFY2(error.contains(QLatin1String("'int' is not a subtype")), qPrintable(error));

    // A reader that fails on one element fails the whole list.
    error.clear();
    QVERIFY(!JsonConvert::fromJsonAsT<QList<GoodsListData>>(parseJson(std::string_view(R"([{},{"price":[null]}])")), &error));
    QVERIFY2(error.contains(QLatin1String("[1].price[0]")), qPrintable(error));

    // No row serves a single record or a list of scalars.
    log.clear();
    QVERIFY(!JsonConvert::fromJsonAsT<GoodsListEntity>(Json::array()));
    QCOMPARE(log.lines(), QStringList{QStringLiteral("GoodsListEntity not found")});
    log.clear();
    QVERIFY(!JsonConvert::fromJsonAsT<QList<qint64>>(Json::array()));
    QCOMPARE(log.lines(), QStringList{QStringLiteral("List<int> not found")});

    QVERIFY(!JsonConvert::fromJsonAsT<GoodsListEntity>(Json()));
    QVERIFY(!JsonConvert::fromJsonAsT<QList<GoodsListData>>(Json()));

    // A list member: an element that converts to absent fails the list, and so the reader.
    auto ids = IdListEntityFromJson(parseJson(std::string_view(R"({"data":["3",4.0,5]})")));
    QVERIFY(ids && ids->data);
    QCOMPARE(*ids->data, (QList<qint64>{3, 4, 5}));
    QVERIFY(!IdListEntityFromJson(parseJson(std::string_view(R"({"data":[3,null]})"))));
    QVERIFY(!IdListEntityFromJson(parseJson(std::string_view(R"({"data":[3,"x"]})"))));
    QVERIFY(!IdListEntityFromJson(parseJson(std::string_view(R"({"data":{"a":1}})"))));
    auto none = IdListEntityFromJson(parseJson(std::string_view(R"({"data":[]})")));
    QVERIFY(none && none->data && none->data->isEmpty());
}

void TestJsonConvert::registryLookups_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("record") << QStringLiteral("GoodsListData") << true;
    QTest::newRow("envelope") << QStringLiteral("GoodsListEntity") << true;
    QTest::newRow("lower case") << QStringLiteral("goodslistdata") << false;
    QTest::newRow("optional mark") << QStringLiteral("GoodsListData?") << false;
    QTest::newRow("list type") << QStringLiteral("List<GoodsListData>") << false;
    QTest::newRow("leading blank") << QStringLiteral(" GoodsListData") << false;
    QTest::newRow("trailing blank") << QStringLiteral("GoodsListData ") << false;
    QTest::newRow("empty") << QString() << false;
    for (const char *scalar : {"String", "int", "double", "DateTime", "bool", "Map"})
        QTest::newRow(scalar) << QString::fromLatin1(scalar) << false;
}

void TestJsonConvert::registryLookups() {
    QFETCH(QString, name);
    QFETCH(bool, found);
    const auto &classes = jsonConvert().classes();
    const auto before = classes.size();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(classes.containsKey(name), found);
        QCOMPARE(classes[name] != nullptr, found);
    }
    QCOMPARE(classes.size(), before);
    if (found && name == QLatin1String("GoodsListData")) {
        const std::any record = classes[name](parseJson(std::string_view(R"({"id":7,"name":"杯"})")));
        const auto *goods = std::any_cast<GoodsListData>(&record);
        QVERIFY(goods);
        QCOMPARE(goods->id, std::optional<qint64>(7));
        QCOMPARE(goods->name, QStringLiteral("杯"));
    }
}

void TestJsonConvert::registryEntriesAreKnownAndSound() {
    // The list is made from the entity headers: each name once, each one a record that its
    // .cpp registers (a header line without its registration shows here), and every registered
    // record listed (below).
    const QStringList &known = JsonConvertClassCollection::knownTypeNames();
    QCOMPARE(QSet<QString>(known.begin(), known.end()).size(), known.size());
    QCOMPARE(known.first(), QStringLiteral("AttrData")); // the first line of base/attr_entity.h

    const auto &classes = jsonConvert().classes();
    for (const QString &name : known)
        QVERIFY2(classes.containsKey(name), qPrintable(name + QStringLiteral(" is declared but not registered")));
    for (const QString &name : classes.names()) {
        // The record engine's own test records register too: its test shares this program.
        if (name.startsWith(QLatin1String("Probe")))
            continue;
        QVERIFY2(known.contains(name), qPrintable(name + QStringLiteral(" is no record type of the service")));
        // Every member of the record is mapped exactly once, in the struct's order (see
        // jsonCheckTable and docs/records.md).
        const QStringList problems = jsonCheckTable(*classes.desc(name));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
    for (const char *name : {"IdEntity", "IdData", "IdListEntity", "BaseListEntity", "BaseListData", "GoodsListEntity",
                             "GoodsListData", "GoodsListDataPrice", "GoodsListDataAttrList", "GoodsListDataWhseList",
                             "CodeNameEntity", "CodeNameData", "CodeNameDataColorList", "CodeNameDataSizeList",
                             "CodeNameDataSpecList", "CodeNameDataStockList"})
        QVERIFY2(classes.containsKey(QString::fromLatin1(name)), name);
    qInfo("%lld of %lld record types registered", qlonglong(classes.size()), qlonglong(known.size()));
}

QTEST_GUILESS_MAIN(TestJsonConvert)

#include "tst_json_convert.moc"

} // namespace tst_json_convert
