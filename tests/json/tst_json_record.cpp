// The field-table engine on small records of its own: every member kind, twin keys, any and
// map members, hand-written quirks, unset members, the failure rules of lists and the table
// check.
#include "entity/home/backup_list_entity.h"
#include "entity/report/stock_goods_sn_entity.h"
#include "json/json_convert_class_collection.h"
#include "json/json_envelope.h"
#include "json/json_record.h"
#include "log_capture.h"

#include <QtTest>

// The probe records stay at global scope: their field tables specialise a global template.
struct ProbeChild {
    qint64 n = 0;
    QList<qint64> ids;
};
JSON_RECORD_DECL(ProbeChild);
JSON_RECORD(ProbeChild,
    F("n", n),
    F("ids", ids));

struct ProbeRecord {
    QString name;                 // shown text
    QString rawName;              // the service's text under the same key
    std::optional<qint64> id;     // unset
    bool flag = true;
    double rate = 1.0;
    std::optional<QDateTime> at;
    Json extra;                   // map
    Json anything;                // any
    std::optional<ProbeChild> child;
    ProbeChild inner;
    QList<QList<qint64>> grid;
    std::optional<QList<Json>> maps;
    QStringList tags;
};
JSON_RECORD_DECL(ProbeRecord);
JSON_RECORD(ProbeRecord,
    F("name", name),
    F("name", rawName),
    F("id", id).unset(),
    F("flag", flag),
    F("rate", rate),
    F("at", at),
    F("extra", extra),
    F("anything", anything).any(),
    F("child", child),
    F("inner", inner),
    F("grid", grid),
    F("maps", maps),
    F("tags", tags));

// A record with a hand-written writer: keys in another order and one computed key.
struct ProbeQuirk {
    qint64 a = 0;
    QString b;
    bool selected = false; // screen state, no key
};
JSON_RECORD_DECL(ProbeQuirk);
JSON_FIELDS(ProbeQuirk,
    F("a", a),
    F("b", b),
    F_NOKEY(selected));
JSON_READER(ProbeQuirk, json) {
    ProbeQuirk r = jsonReadFields<ProbeQuirk>(json);
    r.selected = jsonGet<bool>(json, "is_selected").value_or(false);
    return r;
}
JSON_WRITER(ProbeQuirk, record) {
    Json out = Json::object();
    jsonPut(out, "b", record.b);
    jsonPut(out, "a", record.a);
    jsonPut(out, "sum", qint64(record.a + record.b.size()));
    return out;
}

// A long page of rows.
struct ProbeRow {
    qint64 n = 0;
    double w = 0.0;
    QList<qint64> ids;
};
JSON_RECORD_DECL(ProbeRow);
JSON_RECORD(ProbeRow,
    F("n", n),
    F("w", w),
    F("ids", ids));

struct ProbePage {
    QList<ProbeRow> rows;
    QList<ProbeQuirk> quirks;
};
JSON_RECORD_DECL(ProbePage);
JSON_RECORD(ProbePage,
    F("rows", rows),
    F("quirks", quirks));

// Optional lists of texts, lists with holes and lists of lists of texts.
struct ProbeLists {
    std::optional<QStringList> names;
    QList<std::optional<qint64>> holes;
    std::optional<QList<QStringList>> grid;
    std::optional<QList<std::optional<ProbeChild>>> children;
};
JSON_RECORD_DECL(ProbeLists);
JSON_RECORD(ProbeLists,
    F("names", names),
    F("holes", holes),
    F("grid", grid),
    F("children", children));

// Tables the check must refuse: a member left out (in the middle and at the end), a member on
// two lines, lines out of the members' order, flags on the wrong members.
struct ProbeForgotten {
    qint64 a = 0;
    QString forgotten;
    double c = 0.0;
    std::optional<QString> lastForgotten;
};
JSON_RECORD_DECL(ProbeForgotten);
JSON_RECORD(ProbeForgotten,
    F("a", a),
    F("c", c));

struct ProbeTwice {
    qint64 a = 0;
    qint64 b = 0;
};
JSON_RECORD_DECL(ProbeTwice);
JSON_RECORD(ProbeTwice,
    F("a", a),
    F("b", a));

struct ProbeOrder {
    qint64 a = 0;
    qint64 b = 0;
};
JSON_RECORD_DECL(ProbeOrder);
JSON_RECORD(ProbeOrder,
    F("b", b),
    F("a", a));

struct ProbeFlags {
    qint64 a = 0;
    QString t;
};
JSON_RECORD_DECL(ProbeFlags);
JSON_RECORD(ProbeFlags,
    F("a", a).unset(),
    F("t", t).any());

// Answer envelopes of every set of members without a default, and of both member shapes.
using ProbeEnvelope = JsonEnvelope<ProbeChild>;
JSON_RECORD_DECL(ProbeEnvelope);
JSON_ENVELOPE(ProbeEnvelope);
using ProbeEnvelopeAll = JsonEnvelope<ProbeChild, JsonUnset::All>;
JSON_RECORD_DECL(ProbeEnvelopeAll);
JSON_ENVELOPE(ProbeEnvelopeAll);
using ProbeEnvelopeMsgCode = JsonEnvelope<ProbeChild, JsonUnset::Msg | JsonUnset::RetCode>;
JSON_RECORD_DECL(ProbeEnvelopeMsgCode);
JSON_ENVELOPE(ProbeEnvelopeMsgCode);
using ProbeEnvelopeData = JsonEnvelope<ProbeChild, JsonUnset::Data>;
JSON_RECORD_DECL(ProbeEnvelopeData);
JSON_ENVELOPE(ProbeEnvelopeData);
using ProbeEnvelopeDefaults = JsonEnvelopeOf<QList<ProbeChild>, QString, qint64>;
JSON_RECORD_DECL(ProbeEnvelopeDefaults);
JSON_ENVELOPE(ProbeEnvelopeDefaults);
using ProbeEnvelopeCode = JsonEnvelopeOf<QList<ProbeChild>, QString, std::optional<qint64>, JsonUnset::RetCode>;
JSON_RECORD_DECL(ProbeEnvelopeCode);
JSON_ENVELOPE(ProbeEnvelopeCode);

namespace tst_json_record {

namespace {
Json j(const char *text) { return parseJson(std::string_view(text)); }

// Rows {"n":i,"w":0.5,"ids":[i]}, except where `odd` gives another text for row i.
QByteArray rowList(int count, const QMap<int, QByteArray> &odd = {}) {
    QByteArray out = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += odd.value(i, QByteArray(R"({"n":)") + QByteArray::number(i) + R"(,"w":0.5,"ids":[)" +
                                QByteArray::number(i) + "]}");
    }
    return out + "]";
}

// An envelope read by its type and written back: the writer's text, or its refusal.
template <class T> QString envelopeReadWritten(const Json &in) {
    const auto read = recordFromJson<T>(in);
    if (!read)
        return QStringLiteral("(not read)");
    QString error;
    const auto out = recordToJson(*read, &error);
    return out ? QString::fromStdString(jsonDump(*out)) : error;
}

QString envelopeReadWritten(const QString &type, const Json &in) {
    static const QHash<QString, QString (*)(const Json &)> byName = {
        {QStringLiteral("ProbeEnvelope"), &envelopeReadWritten<ProbeEnvelope>},
        {QStringLiteral("ProbeEnvelopeAll"), &envelopeReadWritten<ProbeEnvelopeAll>},
        {QStringLiteral("ProbeEnvelopeMsgCode"), &envelopeReadWritten<ProbeEnvelopeMsgCode>},
        {QStringLiteral("ProbeEnvelopeData"), &envelopeReadWritten<ProbeEnvelopeData>},
        {QStringLiteral("ProbeEnvelopeDefaults"), &envelopeReadWritten<ProbeEnvelopeDefaults>},
        {QStringLiteral("ProbeEnvelopeCode"), &envelopeReadWritten<ProbeEnvelopeCode>},
        {QStringLiteral("BackupListEntity"), &envelopeReadWritten<BackupListEntity>},
        {QStringLiteral("StockGoodsSnEntity"), &envelopeReadWritten<StockGoodsSnEntity>},
    };
    return byName.value(type)(in);
}
} // namespace

class TestJsonRecord : public QObject {
    Q_OBJECT
private slots:
    void readsEveryKind();
    void writesInTableOrderWithTwinKeyOnce();
    void defaultsAndNulls();
    void wrongKindsKeepDefaults();
    void listFailuresFailTheReader_data();
    void listFailuresFailTheReader();
    void nestedRecordFailureKeepsDefault();
    void unsetMemberStopsTheWriter();
    void handWrittenQuirks();
    void tableChecks();
    void tableCheckFindsFaults_data();
    void tableCheckFindsFaults();
    void optionalListsOfTexts();
    void writtenTextIsItsUtf8_data();
    void writtenTextIsItsUtf8();
    void longLists_data();
    void longLists();
    void longTopLevelList();
    void envelopes_data();
    void envelopes();
    void oneEnvelopeUnderTwoNames();
};

void TestJsonRecord::readsEveryKind() {
    const auto r = ProbeRecordFromJson(j(R"({"tags":["a",2],"grid":[[1,"2"],[]],"maps":[{"k":1}],
        "inner":{"n":"4"},"child":{"n":2,"ids":[7]},"anything":[1,"x"],"extra":{"z":1,"a":2},
        "at":"2024-02-29 23:59:00","rate":"2.5","flag":"0","id":"12","name":"名","unknown":1})"));
    QVERIFY(r);
    QCOMPARE(r->name, QStringLiteral("名"));
    QCOMPARE(r->rawName, QStringLiteral("名"));
    QCOMPARE(r->id, std::optional<qint64>(12));
    QCOMPARE(r->flag, false);
    QCOMPARE(r->rate, 2.5);
    QCOMPARE(r->at->date(), QDate(2024, 2, 29));
    QCOMPARE(jsonDump(r->extra), std::string(R"({"z":1,"a":2})"));
    QCOMPARE(jsonDump(r->anything), std::string(R"([1,"x"])"));
    QCOMPARE(r->child->ids, QList<qint64>{7});
    QCOMPARE(r->inner.n, qint64(4));
    QCOMPARE(r->grid, (QList<QList<qint64>>{{1, 2}, {}}));
    QCOMPARE(r->maps->size(), 1);
    QCOMPARE(r->tags, (QStringList{QStringLiteral("a"), QStringLiteral("2")}));
}

void TestJsonRecord::writesInTableOrderWithTwinKeyOnce() {
    ProbeRecord r;
    r.name = QStringLiteral("Shown");
    r.rawName = QStringLiteral("原文");
    r.id = 5;
    const auto out = ProbeRecordToJson(r);
    QVERIFY(out);
    // "name" once, at its first place, with the later member's value.
    QCOMPARE(jsonDump(*out), std::string(R"({"name":"原文","id":5,"flag":true,"rate":1.0,"at":null,"extra":null,)"
                                         R"("anything":null,"child":null,"inner":{"n":0,"ids":[]},"grid":[],)"
                                         R"("maps":null,"tags":[]})"));
    // Written and read back, the record is the same.
    const auto back = ProbeRecordFromJson(*out);
    QVERIFY(back);
    QCOMPARE(jsonDump(*ProbeRecordToJson(*back)), jsonDump(*out));
}

void TestJsonRecord::defaultsAndNulls() {
    testenv::LogCapture log;
    const auto r = ProbeRecordFromJson(j(R"({"flag":null,"rate":null,"child":null,"extra":null,"anything":null,"id":null})"));
    QVERIFY(r);
    QCOMPARE(r->flag, true);
    QCOMPARE(r->rate, 1.0);
    QVERIFY(!r->child && !r->id);
    QVERIFY(r->extra.is_null() && r->anything.is_null());
    QVERIFY(log.lines().isEmpty());
}

void TestJsonRecord::wrongKindsKeepDefaults() {
    testenv::LogCapture log;
    const auto r = ProbeRecordFromJson(j(R"({"rate":"abc","extra":[1],"child":[1],"inner":3,"id":true,"at":"x"})"));
    QVERIFY(r);
    QCOMPARE(r->rate, 1.0);
    QVERIFY(r->extra.is_null());
    QVERIFY(!r->child);
    QCOMPARE(r->inner.n, qint64(0));
    QVERIFY(!r->id); // "int" gives absent without a line
    QVERIFY(!r->at);
    QCOMPARE(log.lines().size(), 5);
    QVERIFY2(log.lines().first().startsWith(QLatin1String("asT<double> ")), qPrintable(log.lines().first()));
    QVERIFY2(log.lines().first().endsWith(QLatin1String("ProbeRecord.rate")), qPrintable(log.lines().first()));
}

void TestJsonRecord::listFailuresFailTheReader_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("where");
    QTest::newRow("not a list") << QByteArray(R"({"tags":{"a":1}})") << QStringLiteral("ProbeRecord.tags");
    QTest::newRow("number for list") << QByteArray(R"({"grid":3})") << QStringLiteral("ProbeRecord.grid");
    QTest::newRow("null element") << QByteArray(R"({"tags":["a",null]})") << QStringLiteral("ProbeRecord.tags[1]");
    QTest::newRow("inner list element") << QByteArray(R"({"grid":[[1],[2,"x"]]})") << QStringLiteral("grid[1]");
    QTest::newRow("map element not a map") << QByteArray(R"({"maps":[{},2]})") << QStringLiteral("ProbeRecord.maps[1]");
}

void TestJsonRecord::listFailuresFailTheReader() {
    QFETCH(QByteArray, text);
    QFETCH(QString, where);
    testenv::LogCapture log;
    QString error;
    QVERIFY(!recordFromJson<ProbeRecord>(parseJson(QByteArrayView(text)), &error));
    QVERIFY2(error.contains(where), qPrintable(error));
    QVERIFY(!log.lines().isEmpty());
}

void TestJsonRecord::nestedRecordFailureKeepsDefault() {
    // The child's own list is malformed: the child is absent, the parent reads on.
    testenv::LogCapture log;
    const auto r = ProbeRecordFromJson(j(R"({"child":{"n":1,"ids":[null]},"inner":{"ids":"x"},"rate":3})"));
    QVERIFY(r);
    QVERIFY(!r->child);
    QCOMPARE(r->inner.n, qint64(0));
    QCOMPARE(r->rate, 3.0);
    QCOMPARE(log.lines().size(), 2);
    QVERIFY2(log.lines().at(0).contains(QLatin1String("ProbeRecord.child")), qPrintable(log.lines().at(0)));
}

void TestJsonRecord::unsetMemberStopsTheWriter() {
    testenv::LogCapture log;
    QString error;
    QVERIFY(!recordToJson(ProbeRecord{}, &error));
    QCOMPARE(error, QStringLiteral("Field 'id' of ProbeRecord has not been initialized"));
    QCOMPARE(log.lines().size(), 1);
}

void TestJsonRecord::handWrittenQuirks() {
    const auto q = ProbeQuirkFromJson(j(R"({"a":2,"b":"xyz","is_selected":true})"));
    QVERIFY(q);
    QVERIFY(q->selected);
    QCOMPARE(jsonDump(*ProbeQuirkToJson(*q)), std::string(R"({"b":"xyz","a":2,"sum":5})"));
    QVERIFY(jsonConvert().classes().containsKey(QStringLiteral("ProbeQuirk")));
}

void TestJsonRecord::tableChecks() {
    for (const JsonRecordDesc *d : {&JsonRecordTraits<ProbeChild>::desc, &JsonRecordTraits<ProbeRecord>::desc,
                                    &JsonRecordTraits<ProbeQuirk>::desc, &JsonRecordTraits<ProbeRow>::desc,
                                    &JsonRecordTraits<ProbePage>::desc, &JsonRecordTraits<ProbeLists>::desc})
        QVERIFY2(jsonCheckTable(*d).isEmpty(), qPrintable(jsonCheckTable(*d).join('\n')));
    // Every member is on the table, the one without key too.
    QCOMPARE(JsonRecordTraits<ProbeQuirk>::desc.fieldCount, quint32(3));
}

void TestJsonRecord::tableCheckFindsFaults_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("forgotten members") << QStringLiteral("ProbeForgotten")
        << QStringList{QStringLiteral("ProbeForgotten: a member between a and c is not in the table"),
                       QStringLiteral("ProbeForgotten: a member after c is not in the table")};
    QTest::newRow("mapped twice") << QStringLiteral("ProbeTwice")
        << QStringList{QStringLiteral("ProbeTwice: member a is mapped twice (\"a\")"),
                       QStringLiteral("ProbeTwice: a member after a is not in the table")};
    QTest::newRow("out of order") << QStringLiteral("ProbeOrder")
        << QStringList{QStringLiteral("ProbeOrder: member a comes before b in the struct but after it in the table")};
    QTest::newRow("wrong flags") << QStringLiteral("ProbeFlags")
        << QStringList{QStringLiteral("ProbeFlags: member a is .unset() but no std::optional"),
                       QStringLiteral("ProbeFlags: member t is .any() but holds no Json")};
}

void TestJsonRecord::tableCheckFindsFaults() {
    QFETCH(QString, type);
    QFETCH(QStringList, problems);
    const JsonRecordDesc *desc = jsonConvert().classes().desc(type);
    QVERIFY(desc);
    QCOMPARE(jsonCheckTable(*desc), problems);
}

void TestJsonRecord::optionalListsOfTexts() {
    testenv::LogCapture log;
    const auto r = ProbeListsFromJson(j(R"({"names":["a",2,true],"holes":[1,null,"x","4"],"grid":[["a"],[]],)"
                                        R"("children":[{"n":1},null,3]})"));
    QVERIFY(r);
    QCOMPARE(r->names, std::optional<QStringList>(QStringList{QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("true")}));
    QCOMPARE(r->holes, (QList<std::optional<qint64>>{1, std::nullopt, std::nullopt, 4}));
    QCOMPARE(r->grid, std::optional<QList<QStringList>>(QList<QStringList>{{QStringLiteral("a")}, {}}));
    QVERIFY(r->children && r->children->size() == 3 && (*r->children)[0] && !(*r->children)[1] && !(*r->children)[2]);
    QCOMPARE(jsonDump(*ProbeListsToJson(*r)),
             std::string(R"({"names":["a","2","true"],"holes":[1,null,null,4],"grid":[["a"],[]],)"
                         R"("children":[{"n":1,"ids":[]},null,null]})"));
    // Absent and null leave the optional list without a value; an element without a text fails.
    const auto none = ProbeListsFromJson(j(R"({"names":null})"));
    QVERIFY(none && !none->names && none->holes.isEmpty() && !none->grid);
    QString error;
    QVERIFY(!recordFromJson<ProbeLists>(j(R"({"names":["a",null]})"), &error));
    QCOMPARE(error, QStringLiteral("a list element gives no String (null) at ProbeLists.names[1]"));
    QVERIFY(!recordFromJson<ProbeLists>(j(R"({"names":"a"})"), &error));
    QCOMPARE(error, QStringLiteral("type 'String' is not a subtype of type 'List<dynamic>' at ProbeLists.names"));
}

void TestJsonRecord::writtenTextIsItsUtf8_data() {
    QTest::addColumn<QString>("text");
    const auto units = [](std::initializer_list<char16_t> u) { return QString(reinterpret_cast<const QChar *>(u.begin()), qsizetype(u.size())); };
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << QStringLiteral("key_12");
    QTest::newRow("ascii past the short-string buffer") << QStringLiteral("a text of more than fifteen bytes");
    QTest::newRow("two-byte") << QStringLiteral("café ±");
    QTest::newRow("three-byte") << QStringLiteral("一级明细");
    QTest::newRow("three-byte, long") << QStringLiteral("合计数量合计数量合计数量");
    QTest::newRow("unit edges") << units({0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF});
    QTest::newRow("surrogate pair") << units({u'a', 0xD83D, 0xDE00, u'b'});
    QTest::newRow("lone high surrogate") << units({u'a', 0xD83D, u'b'});
    QTest::newRow("lone low surrogate at the end") << units({u'x', 0xDE00});
    QTest::newRow("nul inside") << units({u'a', 0, u'b'});
}

// The writer's bytes of a text are QString::toStdString's, for every kind of unit.
void TestJsonRecord::writtenTextIsItsUtf8() {
    QFETCH(QString, text);
    ProbeRecord r;
    r.rawName = text;
    r.id = 1;
    r.tags = {text, QStringLiteral("x")};
    const auto out = ProbeRecordToJson(r);
    QVERIFY(out);
    QCOMPARE((*out)["name"].get<std::string>(), text.toStdString());
    QCOMPARE((*out)["tags"][0].get<std::string>(), text.toStdString());
    const auto back = ProbeRecordFromJson(*out);
    QVERIFY(back);
    QCOMPARE(back->rawName, QString::fromUtf8(text.toUtf8()));
}

void TestJsonRecord::longLists_data() {
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("error"); // empty: the page reads
    QTest::addColumn<QString>("logEnd"); // the one log line's end, or empty for none
    QTest::newRow("every row in order") << rowList(12000) << QString() << QString();
    QTest::newRow("bad row") << rowList(12000, {{7777, R"({"ids":[null]})"}})
                             << QStringLiteral("at ProbePage.rows[7777].ids[0]") << QString();
    QTest::newRow("first bad row in list order")
        << rowList(12000, {{3000, R"({"ids":"x"})"}, {9000, R"({"ids":[null]})"}})
        << QStringLiteral("at ProbePage.rows[3000].ids") << QString();
    QTest::newRow("bad last row") << rowList(12000, {{11999, R"({"ids":[null]})"}})
                                  << QStringLiteral("at ProbePage.rows[11999].ids[0]") << QString();
    QTest::newRow("row not a map") << rowList(12000, {{8888, "5"}}) << QStringLiteral("ProbePage.rows[8888]") << QString();
    QTest::newRow("wrong kind keeps the default") << rowList(12000, {{6000, R"({"n":6000,"w":"x","ids":[6000]})"}}) << QString()
                                                  << QStringLiteral("ProbePage.rows[6000].w");
}

void TestJsonRecord::longLists() {
    QFETCH(QByteArray, rows);
    QFETCH(QString, error);
    QFETCH(QString, logEnd);
    QByteArray quirks = "[";
    for (int i = 0; i < 5000; ++i)
        quirks += QByteArray(i ? "," : "") + R"({"a":)" + QByteArray::number(i) + R"(,"is_selected":)" +
                  (i % 2 ? "true" : "false") + "}";
    quirks += "]";
    const Json page = parseJson(QByteArrayView(QByteArray(R"({"rows":)") + rows + R"(,"quirks":)" + quirks + "}"));
    QVERIFY(page.is_object());
    testenv::LogCapture log;
    QString failure;
    const auto r = recordFromJson<ProbePage>(page, &failure);
    if (!error.isEmpty()) {
        QVERIFY(!r);
        QVERIFY2(failure.endsWith(error), qPrintable(failure));
        return;
    }
    QVERIFY2(r, qPrintable(failure));
    QCOMPARE(r->rows.size(), 12000);
    for (int i = 0; i < 12000; ++i) {
        QCOMPARE(r->rows[i].n, qint64(i));
        QCOMPARE(r->rows[i].ids, QList<qint64>{i});
        QCOMPARE(r->rows[i].w, i == 6000 && !logEnd.isEmpty() ? 0.0 : 0.5);
    }
    // Hand-written readers in a long list.
    QCOMPARE(r->quirks.size(), 5000);
    for (int i = 0; i < 5000; ++i) {
        QCOMPARE(r->quirks[i].a, qint64(i));
        QCOMPARE(r->quirks[i].selected, i % 2 == 1);
    }
    if (logEnd.isEmpty()) {
        QVERIFY(log.lines().isEmpty());
    } else {
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().endsWith(logEnd), qPrintable(log.lines().first()));
    }
}

void TestJsonRecord::longTopLevelList() {
    QString error;
    const auto rows = JsonConvert::fromJsonAsT<QList<ProbeRow>>(parseJson(QByteArrayView(rowList(9000))), &error);
    QVERIFY2(rows, qPrintable(error));
    QCOMPARE(rows->size(), 9000);
    QCOMPARE(rows->at(8999).ids, QList<qint64>{8999});
    testenv::LogCapture log;
    QVERIFY(!JsonConvert::fromJsonAsT<QList<ProbeRow>>(parseJson(QByteArrayView(rowList(9000, {{4321, R"({"ids":[null]})"}}))),
                                                       &error));
    QVERIFY2(error.endsWith(QLatin1String("[4321].ids[0]")), qPrintable(error));
}

void TestJsonRecord::envelopes_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("written"); // the writer's text, or why it refuses
    const QByteArray present = R"({"retCode":0,"msg":"ok","data":{"n":1,"ids":[2]}})";
    const QByteArray nulls = R"({"data":null,"msg":null,"retCode":null})";
    const QByteArray noData = R"({"msg":"ok","retCode":0})";
    const QByteArray noMsg = R"({"data":{"n":1},"retCode":0})";
    const QByteArray noCode = R"({"data":{"n":1},"msg":"ok"})";
    const QString full = QStringLiteral(R"({"data":{"n":1,"ids":[2]},"msg":"ok","retCode":0})");
    const auto unset = [](const char *member, const char *type) {
        return QStringLiteral("Field '%1' of %2 has not been initialized").arg(QLatin1String(member), QLatin1String(type));
    };
    const auto row = [](const char *type, const char *c, const QByteArray &input, const QString &written) {
        QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(type), QLatin1String(c))))
            << QString::fromLatin1(type) << input << written;
    };
    row("ProbeEnvelope", "present", present, full);
    row("ProbeEnvelope", "null", nulls, QStringLiteral(R"({"data":null,"msg":null,"retCode":null})"));
    row("ProbeEnvelope", "no data", noData, QStringLiteral(R"({"data":null,"msg":"ok","retCode":0})"));
    row("ProbeEnvelope", "no msg", noMsg, QStringLiteral(R"({"data":{"n":1,"ids":[]},"msg":null,"retCode":0})"));
    row("ProbeEnvelope", "no code", noCode, QStringLiteral(R"({"data":{"n":1,"ids":[]},"msg":"ok","retCode":null})"));
    row("ProbeEnvelopeAll", "present", present, full);
    row("ProbeEnvelopeAll", "null", nulls, unset("data", "ProbeEnvelopeAll"));
    row("ProbeEnvelopeAll", "no data", noData, unset("data", "ProbeEnvelopeAll"));
    row("ProbeEnvelopeAll", "no msg", noMsg, unset("msg", "ProbeEnvelopeAll"));
    row("ProbeEnvelopeAll", "no code", noCode, unset("retCode", "ProbeEnvelopeAll"));
    row("ProbeEnvelopeMsgCode", "present", present, full);
    row("ProbeEnvelopeMsgCode", "null", nulls, unset("msg", "ProbeEnvelopeMsgCode"));
    row("ProbeEnvelopeMsgCode", "no data", noData, QStringLiteral(R"({"data":null,"msg":"ok","retCode":0})"));
    row("ProbeEnvelopeMsgCode", "no msg", noMsg, unset("msg", "ProbeEnvelopeMsgCode"));
    row("ProbeEnvelopeMsgCode", "no code", noCode, unset("retCode", "ProbeEnvelopeMsgCode"));
    row("ProbeEnvelopeData", "present", present, full);
    row("ProbeEnvelopeData", "null", nulls, unset("data", "ProbeEnvelopeData"));
    row("ProbeEnvelopeData", "no data", noData, unset("data", "ProbeEnvelopeData"));
    row("ProbeEnvelopeData", "no msg", noMsg, QStringLiteral(R"({"data":{"n":1,"ids":[]},"msg":null,"retCode":0})"));
    row("ProbeEnvelopeData", "no code", noCode, QStringLiteral(R"({"data":{"n":1,"ids":[]},"msg":"ok","retCode":null})"));
    // Members with defaults: an empty list, an empty text and 0 in place of null.
    const QByteArray listed = R"({"retCode":3,"msg":"ok","data":[{"n":1,"ids":[2]}]})";
    row("ProbeEnvelopeDefaults", "present", listed, QStringLiteral(R"({"data":[{"n":1,"ids":[2]}],"msg":"ok","retCode":3})"));
    row("ProbeEnvelopeDefaults", "null", nulls, QStringLiteral(R"({"data":[],"msg":"","retCode":0})"));
    row("ProbeEnvelopeDefaults", "missing", "{}", QStringLiteral(R"({"data":[],"msg":"","retCode":0})"));
    row("ProbeEnvelopeCode", "present", listed, QStringLiteral(R"({"data":[{"n":1,"ids":[2]}],"msg":"ok","retCode":3})"));
    row("ProbeEnvelopeCode", "null", nulls, unset("retCode", "ProbeEnvelopeCode"));
    row("ProbeEnvelopeCode", "no code", R"({"data":[],"msg":"ok"})", unset("retCode", "ProbeEnvelopeCode"));
    row("ProbeEnvelopeCode", "no data, no msg", R"({"retCode":0})", QStringLiteral(R"({"data":[],"msg":"","retCode":0})"));
    // Two names of one envelope.
    const QByteArray names = R"({"data":["a",2],"msg":"ok","retCode":0})";
    row("BackupListEntity", "present", names, QStringLiteral(R"({"data":["a","2"],"msg":"ok","retCode":0})"));
    row("StockGoodsSnEntity", "present", names, QStringLiteral(R"({"data":["a","2"],"msg":"ok","retCode":0})"));
    row("StockGoodsSnEntity", "null", nulls, QStringLiteral(R"({"data":null,"msg":null,"retCode":null})"));
}

void TestJsonRecord::envelopes() {
    QFETCH(QString, type);
    QFETCH(QByteArray, input);
    QFETCH(QString, written);
    testenv::LogCapture log;
    const Json in = parseJson(QByteArrayView(input));
    QCOMPARE(envelopeReadWritten(type, in), written);
    // The registry reads it by its name, with the same table.
    const JsonRecordDesc *desc = jsonConvert().classes().desc(type);
    QVERIFY(desc);
    QCOMPARE(QString::fromLatin1(desc->typeName), type);
    QCOMPARE(desc->fieldCount, quint32(3));
    QVERIFY2(jsonCheckTable(*desc).isEmpty(), qPrintable(jsonCheckTable(*desc).join('\n')));
    QVERIFY(jsonConvert().convert(type, in));
    // A refusal is one log line, a written envelope none.
    QCOMPARE(log.lines().size(), written.startsWith('{') ? 0 : 1);
}

void TestJsonRecord::oneEnvelopeUnderTwoNames() {
    static_assert(std::is_same_v<StockGoodsSnEntity, BackupListEntity>);
    const Json in = j(R"({"data":["SN1","SN2"],"msg":"ok","retCode":0})");
    for (const QString &name : {QStringLiteral("BackupListEntity"), QStringLiteral("StockGoodsSnEntity")}) {
        QVERIFY2(jsonConvert().classes().containsKey(name), qPrintable(name));
        const auto read = jsonConvert().convert(name, in);
        QVERIFY(read);
        const auto *e = std::any_cast<BackupListEntity>(&*read);
        QVERIFY(e);
        QCOMPARE(e->data, std::optional<QStringList>(QStringList{QStringLiteral("SN1"), QStringLiteral("SN2")}));
        QCOMPARE(e->retCode, std::optional<qint64>(0));
        // A failure read by name is logged under the name asked for.
        testenv::LogCapture log;
        QVERIFY(!jsonConvert().convert(name, j(R"({"data":"SN1"})")));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().startsWith(QStringLiteral("asT<%1> ").arg(name)), qPrintable(log.lines().first()));
    }
    // The type's own name is the first one's.
    QCOMPARE(JsonCodec<StockGoodsSnEntity>::typeName(), QStringLiteral("BackupListEntity"));
}

QTEST_GUILESS_MAIN(TestJsonRecord)

#include "tst_json_record.moc"

} // namespace tst_json_record
