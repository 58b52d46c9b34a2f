// Answers read with simdjson straight into records: the same trees, records, log lines and
// failure places as nlohmann's parse of the same text read by the same record reader.
#include "entity/base/goods_list_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/mall/limit_info_entity.h"
#include "entity/report/stock_list_entity.h"
#include "json/json_answer.h"
#include "json/json_field_table.h"
#include "log_capture.h"
#include "network/base_entity.h"

#include <QtTest>
#include <cstring>
#include <thread>
#include <vector>

namespace tst_json_answer {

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

// The bytes as the transport hands them: zeroed room after them, so they are parsed in place.
QByteArray roomy(const QByteArray &body) {
    QByteArray out(body.size() + kJsonAnswerRoom, '\0');
    std::memcpy(out.data(), body.constData(), std::size_t(body.size()));
    out.resize(body.size());
    return out;
}

// The same body read twice: from a bare view (the parser copies it first) and in place.
template <class T> std::pair<BaseEntity<T>, BaseEntity<T>> bothWays(const QByteArray &body, bool keepRawMap = false) {
    const QByteArray inPlace = roomy(body);
    if (inPlace.capacity() - inPlace.size() < kJsonAnswerRoom)
        qFatal("no room after the bytes");
    return {BaseEntity<T>::decode(QByteArrayView(body), keepRawMap), BaseEntity<T>::decode(inPlace, keepRawMap)};
}

QByteArray nested(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

// The same answer read the other way: nlohmann's tree, then the same record reader on it.
template <class T> std::optional<BaseEntity<T>> viaTree(const QByteArray &body, QString *error) {
    const Json tree = parseJson(QByteArrayView(body), error);
    if (tree.is_discarded())
        return std::nullopt;
    return BaseEntity<T>::fromJson(tree, error);
}

std::string written(const std::optional<GoodsListEntity> &e) {
    if (!e)
        return "<none>";
    const auto out = GoodsListEntityToJson(*e);
    return out ? jsonDump(*out) : "<write failed>";
}

QByteArray goodsRows(int count, const QByteArray &odd = {}, int oddAt = -1) {
    QByteArray out = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        if (i == oddAt) {
            out += odd;
            continue;
        }
        out += R"({"id":)" + QByteArray::number(i) + R"(,"name":"矿泉水)" + QByteArray::number(i) +
               R"(","status":1,"create_time":"t","def_price":")" + QByteArray::number(i % 7) +
               R"(.5","price":[{"price":"10.0","price_id":2,"price_name":"批发价"}],"whse_list":[{"qty":)" +
               QByteArray::number(i % 50) + R"(,"whse_id":1,"whse_name":"总仓"}]})";
    }
    return out + "]";
}

} // namespace

} // namespace tst_json_answer

// (src/json's own: from which size an answer is read in pieces, and a piece's bytes.)
void jsonSetAnswerPieces(qsizetype from, qsizetype batchBytes);

namespace tst_json_answer {

class TestJsonAnswer : public QObject {
    Q_OBJECT
private slots:
    void treesAsNlohmann_data();
    void treesAsNlohmann();
    void refusedAsNlohmann_data();
    void refusedAsNlohmann();
    void recordsAsFromTree_data();
    void recordsAsFromTree();
    void rowsInShiftingKeyOrders();
    void dataFirstOrLast();
    void rawMapOnlyWhenAsked();
    void longAnswer();
    void answersOnSeveralThreads();
    void budgetStopsTheRead_data();
    void budgetStopsTheRead();
    void piecesAsWhole_data();
    void piecesAsWhole();
    void repeatedTextsShared();
    void cleanupTestCase() { jsonSetAnswerPieces(1024 * 1024, 128 * 1024); }
};

void TestJsonAnswer::treesAsNlohmann_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("answer") << QByteArray(R"({"retCode":0,"msg":"成功","data":[{"id":7,"price":"10.0","qty":-2.5}]})");
    QTest::newRow("number kinds") << QByteArray("[0,12,12.0,-7,1e2,1E-2,-1.5e+3,0.1,-0.0,9223372036854775807,"
                                                "9223372036854775808,18446744073709551615,-9223372036854775808,1e-400]");
    QTest::newRow("repeated key keeps first place, last value")
        << QByteArray(R"({"a":1,"b":2,"a":{"x":[1]},"c":3,"a":"last"})");
    QTest::newRow("repeated key in a long object")
        << QByteArray(R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,)"
                      R"("k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k17":17,"k3":"again","k18":18,"k17":"too"})");
    QTest::newRow("escapes") << QByteArray("[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u00e9\\u4e2d\\ud83d\\ude00\", \"\\u0000\"]");
    QTest::newRow("utf-8 edges") << QByteArray("[\"\xc2\x80\", \"\xe0\xa0\x80\", \"\xed\x9f\xbf\", \"\xef\xbf\xbf\", "
                                               "\"\xf0\x90\x80\x80\", \"\xf4\x8f\xbf\xbf\"]");
    QTest::newRow("space everywhere") << QByteArray(" \r\n\t{ \"a\" : [ 1 , { } , [ ] , \"\" ] , \"b\" : null } \n");
    QTest::newRow("literals") << QByteArray("[true,false,null]");
    QTest::newRow("deepest allowed") << nested(kJsonMaxDepth - 1); // one level is the answer's own
    QTest::newRow("integer past 64 bits") << QByteArray("[18446744073709551616,-9223372036854775809]");
}

void TestJsonAnswer::treesAsNlohmann() {
    QFETCH(QByteArray, value);
    const QByteArray body = R"({"v":)" + value + "}";
    const Json reference = Json::parse(body.toStdString(), nullptr, false);
    QVERIFY(!reference.is_discarded());
    const auto [copied, inPlace] = bothWays<Json>(body);
    for (const auto *e : {&copied, &inPlace}) {
        QVERIFY2(!e->unreadable, qPrintable(e->message.value_or(QString())));
        QVERIFY2(sameTree(*e->rawMap, reference), jsonDump(*e->rawMap).c_str());
        QVERIFY(sameTree(*e->data, reference));
    }
}

void TestJsonAnswer::refusedAsNlohmann_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("valid"); // what nlohmann decides
    QTest::addColumn<QString>("message"); // a part of the message when refused
    const QString parse = QStringLiteral("parse error");
    QTest::newRow("empty") << QByteArray("") << false << parse;
    QTest::newRow("trailing comma") << QByteArray(R"({"a":[1,]})") << false << parse;
    QTest::newRow("missing colon") << QByteArray(R"({"a" 1})") << false << parse;
    QTest::newRow("text after value") << QByteArray("{} x") << false << parse;
    QTest::newRow("leading zero") << QByteArray(R"({"a":01})") << false << parse;
    QTest::newRow("bare minus") << QByteArray(R"({"a":-})") << false << parse;
    QTest::newRow("dot without digits") << QByteArray(R"({"a":1.})") << false << parse;
    QTest::newRow("control char in string") << QByteArray("{\"a\":\"a\tb\"}") << false << parse;
    QTest::newRow("bad escape") << QByteArray(R"({"a":"\x"})") << false << parse;
    QTest::newRow("lone low surrogate") << QByteArray(R"({"a":"\udc00"})") << false << parse;
    QTest::newRow("high surrogate alone") << QByteArray(R"({"a":"\ud800x"})") << false << parse;
    QTest::newRow("overlong utf-8") << QByteArray("{\"a\":\"\xc0\xaf\"}") << false << parse;
    QTest::newRow("utf-8 surrogate") << QByteArray("{\"a\":\"\xed\xa0\x80\"}") << false << parse;
    QTest::newRow("cut utf-8") << QByteArray("{\"a\":\"\xe4\xb8\"}") << false << QStringLiteral("ill-formed UTF-8");
    QTest::newRow("latin-1 text") << QByteArray("{\"msg\":\"caf\xe9\"}") << false << QStringLiteral("UTF-8");
    QTest::newRow("unclosed") << QByteArray(R"({"a":[1,2)") << false << parse;
    QTest::newRow("truncated") << QByteArray(R"({"retCode":0,"data":[{"id":)") << false << parse;
    QTest::newRow("cut in a number") << QByteArray(R"({"retCode":0,"data":[{"id":12)") << false << parse;
    QTest::newRow("cut in a text") << QByteArray(R"({"retCode":0,"msg":"成)") << false << parse;
    QTest::newRow("too deep") << (QByteArray(R"({"a":)") + nested(kJsonMaxDepth) + "}") << false
                              << QStringLiteral("nesting deeper than 512");
    QTest::newRow("far too deep") << QByteArray(100000, '[') << false << QStringLiteral("nesting deeper than 512");
    QTest::newRow("double overflow") << QByteArray(R"({"a":1e400})") << false << QStringLiteral("number overflow");
    QTest::newRow("integer past 64 bits") << QByteArray(R"({"retCode":0,"a":18446744073709551616})") << true << QString();
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf{\"retCode\":0}") << true << QString();
    // nlohmann's reader ends the text at a NUL byte; simdjson refuses it, nlohmann decides.
    QTest::newRow("nul after the answer") << QByteArray("{\"retCode\":0}\0x", 15) << true << QString();
}

void TestJsonAnswer::refusedAsNlohmann() {
    QFETCH(QByteArray, body);
    QFETCH(bool, valid);
    QFETCH(QString, message);
    testenv::LogCapture log;
    const Json reference = parseJson(QByteArrayView(body)); // nlohmann, with the depth limit
    QCOMPARE(!reference.is_discarded(), valid);
    const auto [copied, inPlace] = bothWays<GoodsListEntity>(body, true);
    QCOMPARE(inPlace.message, copied.message);
    // Handed over: what simdjson refuses is still there for nlohmann to decide.
    const auto handed = BaseEntity<GoodsListEntity>::decode(QByteArray(body), true);
    QCOMPARE(handed.message, copied.message);
    for (const auto *e : {&copied, &inPlace, &handed}) {
        QCOMPARE(e->unreadable, !valid);
        if (valid) {
            QVERIFY(e->isSuccess() && e->data && e->rawMap);
            QVERIFY(sameTree(*e->rawMap, reference));
        } else {
            QCOMPARE(e->code, std::optional<qint64>(-1001));
            QVERIFY(!e->data && !e->rawMap);
            QVERIFY2(e->message && e->message->contains(message), qPrintable(e->message.value_or(QString())));
        }
    }
}

void TestJsonAnswer::recordsAsFromTree_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("rows") << (R"({"retCode":0,"msg":"成功","data":)" + goodsRows(3) + "}");
    QTest::newRow("wrong kinds keep defaults, with their log lines")
        << QByteArray(R"({"retCode":0,"data":[{"id":"x","def_price":"abc","price":[{"price":"y"}],"on_shelves":"1",)"
                      R"("unit_rate":true,"name":12.0,"code":{"a":[1,"b"]},"status":2.9,"create_time":5}]})");
    // Every number, flag and text member from every kind of value, optional and plain alike:
    // those of the member's own kind are written in place, the others go by the rules.
    QTest::newRow("scalars from each kind of value")
        << QByteArray(R"({"retCode":0,"data":[)"
                      R"({"class_id":7,"unit_name":"个","code":"G1","def_price":2.5,"id":-3,"name":"水","on_shelves":true,)"
                      R"("status":0,"stock_qty":-4,"unit_rate":3,"type":-9223372036854775808,"batch_state":1,)"
                      R"("exp_state":false,"stock_warn":2,"qty":1.0e2,"spec_count":9223372036854775807,"create_time":"t"},)"
                      R"({"class_id":18446744073709551615,"unit_name":5,"code":2.0,"def_price":"1.25","id":4.9,)"
                      R"("name":[1],"on_shelves":"1","status":"12","stock_qty":"x","unit_rate":true,"type":"-2.5",)"
                      R"("batch_state":1.0,"exp_state":"true","stock_warn":-1,"qty":18446744073709551615,)"
                      R"("spec_count":false,"upper_limit":{"a":1},"moq":[],"sort_data":false,"create_time":"t"},)"
                      R"({"class_id":null,"unit_name":null,"code":null,"def_price":null,"id":0,"name":"","on_shelves":0,)"
                      R"("status":1,"create_time":"t","stock_qty":0,"unit_rate":-0.0,"type":0,"stock_warn":"1","qty":-0,)"
                      R"("stock_price":" 1.5","share_price":"+2","moq":"1e2","stock_dual_qty":"-0","stock_order_qty":"3."})"
                      R"(]})");
    QTest::newRow("repeated keys count with their last value")
        << QByteArray(R"({"retCode":0,"data":[{"id":1,"name":"a","id":"2","price":3,"price":[]}],"data":[{"id":3}]})");
    QTest::newRow("malformed row") << (R"({"retCode":0,"data":)" + goodsRows(5, R"({"id":3,"price":[null]})", 3) + "}");
    QTest::newRow("row that is no map") << (R"({"retCode":0,"data":)" + goodsRows(5, "7", 2) + "}");
    QTest::newRow("data no list") << QByteArray(R"({"retCode":0,"data":{"id":1}})");
    QTest::newRow("code of the wrong kind") << QByteArray(R"({"retCode":"0","data":[]})");
    QTest::newRow("message of the wrong kind") << QByteArray(R"({"msg":[],"data":[]})");
    QTest::newRow("null code, other keys") << QByteArray(R"({"retCode":null,"code":5,"message":"m","data":null})");
}

void TestJsonAnswer::recordsAsFromTree() {
    QFETCH(QByteArray, body);
    testenv::LogCapture log;
    const auto direct = BaseEntity<GoodsListEntity>::decode(QByteArrayView(body));
    const QStringList directLog = log.lines();
    log.clear();
    // Read in place (room after the bytes): the same records, message and log lines.
    const auto inPlace = BaseEntity<GoodsListEntity>::decode(roomy(body));
    QCOMPARE(log.lines(), directLog);
    QCOMPARE(inPlace.unreadable, direct.unreadable);
    QCOMPARE(inPlace.code, direct.code);
    QCOMPARE(inPlace.message, direct.message);
    QCOMPARE(written(inPlace.data), written(direct.data));
    log.clear();
    // Handed over (its bytes let go once parsed), with room and without: the same again.
    for (QByteArray bytes : {roomy(body), QByteArray(body.constData(), body.size())}) {
        const auto handed = BaseEntity<GoodsListEntity>::decode(std::move(bytes));
        QCOMPARE(log.lines(), directLog);
        QCOMPARE(handed.unreadable, direct.unreadable);
        QCOMPARE(handed.code, direct.code);
        QCOMPARE(handed.message, direct.message);
        QCOMPARE(written(handed.data), written(direct.data));
        log.clear();
    }
    QString error;
    const auto tree = viaTree<GoodsListEntity>(body, &error);
    QCOMPARE(directLog, log.lines());
    QCOMPARE(direct.unreadable, !tree.has_value());
    if (!tree) {
        QCOMPARE(direct.message, std::optional<QString>(error));
        return;
    }
    QCOMPARE(direct.code, tree->code);
    QCOMPARE(direct.message, tree->message);
    QCOMPARE(written(direct.data), written(tree->data));

    // A hand-written reader (modules), holes (rates) and twin keys (roles) read alike too.
    const QByteArray modules = R"({"retCode":0,"data":[{"id":1,"name":"开单","arguments":{"a":1},"power":1,)"
                               R"("named_routes":"x","formArguments":null}]})";
    const auto m = BaseEntity<ModuleEntity>::decode(modules);
    const auto mTree = viaTree<ModuleEntity>(modules, &error);
    QVERIFY(m.data && mTree && mTree->data);
    QCOMPARE(jsonDump(*ModuleEntityToJson(*m.data)), jsonDump(*ModuleEntityToJson(*mTree->data)));
    QVERIFY(BaseEntity<ModuleEntity>::decode(R"({"data":[{"arguments":3}]})").unreadable);
    const QByteArray rates = R"({"retCode":0,"data":{"discount":[null,{"discount":0.9},5],"name":"n"}})";
    const auto r = BaseEntity<LimitInfoEntity>::decode(rates);
    const auto rTree = viaTree<LimitInfoEntity>(rates, &error);
    QVERIFY(r.data && rTree && rTree->data);
    QCOMPARE(jsonDump(*LimitInfoEntityToJson(*r.data)), jsonDump(*LimitInfoEntityToJson(*rTree->data)));
    const QByteArray roles = R"({"retCode":0,"data":[{"id":1,"name":"店长","module_list":[1,"2"]}]})";
    const auto ro = BaseEntity<RoleEntity>::decode(roles);
    QVERIFY(ro.data && ro.data->data && ro.data->data->first().rawName == QStringLiteral("店长"));
}

// Rows of one answer usually share their key order, which the reader learns from row to row; a
// row whose keys come otherwise (shuffled, with keys the table has not, a key twice, keys
// missing) still gives each member its own value, in the answer and in a tree alike.
void TestJsonAnswer::rowsInShiftingKeyOrders() {
    const QByteArray inOrder = R"({"class_id":7,"unit_name":"个","code":"G1","def_price":2.5,"id":1,"name":"水",)"
                               R"("status":1,"create_time":"t","price":[{"price":"3","price_id":2,"price_name":"批发价"}]})";
    const QList<QByteArray> rows = {
        inOrder,
        R"({"price":[{"price_name":"批发价","price":"3","price_id":2}],"create_time":"t","status":1,"name":"水",)"
        R"("id":1,"def_price":2.5,"code":"G1","unit_name":"个","class_id":7})",
        R"({"zz":1,"id":1,"class_id":7,"other":"x","unit_name":"个","status":1,"code":"G1","name":"水","def_price":2.5,)"
        R"("create_time":"t","price":[{"price":"3","price_id":2,"price_name":"批发价"}]})",
        R"({"class_id":7,"unit_name":"个","code":"G0","def_price":2.5,"id":1,"code":"G1","name":"水","status":1,)"
        R"("create_time":"t","price":[{"price":"3","price_id":2,"price_name":"批发价"}]})",
        inOrder,
    };
    QByteArray body = R"({"retCode":0,"data":[)" + rows.join(',') + R"(,{"id":9,"status":1,"create_time":"t"}]})";
    const auto read = BaseEntity<GoodsListEntity>::decode(roomy(body));
    QVERIFY(read.data);
    const QList<GoodsListData> &got = read.data->data;
    QCOMPARE(got.size(), rows.size() + 1);
    const std::string first = jsonDump(*GoodsListDataToJson(got.first()));
    for (qsizetype i = 1; i < rows.size(); ++i)
        QCOMPARE(jsonDump(*GoodsListDataToJson(got[i])), first);
    QCOMPARE(got.first().classId, std::optional<qint64>(7));
    QCOMPARE(got.first().code, QStringLiteral("G1"));
    QVERIFY(got.first().price && got.first().price->first().priceName == QStringLiteral("批发价"));
    QCOMPARE(got.last().id, std::optional<qint64>(9));
    QVERIFY(got.last().code.isEmpty() && !got.last().classId && !got.last().price);
    QString error;
    const auto tree = viaTree<GoodsListEntity>(body, &error);
    QVERIFY(tree && tree->data);
    QCOMPARE(written(tree->data), written(read.data));
}

void TestJsonAnswer::dataFirstOrLast() {
    const QByteArray rows = goodsRows(200);
    const auto first = BaseEntity<GoodsListEntity>::decode(R"({"data":)" + rows + R"(,"msg":"成功","retCode":0})");
    const auto last = BaseEntity<GoodsListEntity>::decode(R"({"retCode":0,"msg":"成功","data":)" + rows + "}");
    QVERIFY(first.isSuccess() && last.isSuccess());
    QCOMPARE(first.data->data.size(), 200);
    QCOMPARE(written(first.data), written(last.data));
}

void TestJsonAnswer::rawMapOnlyWhenAsked() {
    const QByteArray body = R"({"retCode":0,"msg":"ok","data":[{"id":1,"name":"a","x":[1,2.0,"3"]}],"extra":{"k":-1}})";
    const auto plain = BaseEntity<GoodsListEntity>::decode(body);
    QVERIFY(plain.isSuccess() && plain.data && !plain.rawMap);
    const auto kept = BaseEntity<GoodsListEntity>::decode(body, true);
    QVERIFY(kept.rawMap);
    QCOMPARE(jsonDump(*kept.rawMap), body.toStdString());
    QVERIFY(sameTree(*kept.rawMap, Json::parse(body.toStdString())));
}

void TestJsonAnswer::longAnswer() {
    // A long answer (the kept parser's buffers grow for it), a failure in one, then a short
    // answer (they are given back): the same records as ever.
    testenv::LogCapture log;
    const QByteArray body = R"({"retCode":0,"data":)" + goodsRows(12000) + "}";
    QVERIFY(body.size() > 2 * 1024 * 1024);
    const auto e = BaseEntity<GoodsListEntity>::decode(body);
    QVERIFY(e.isSuccess() && e.data);
    QCOMPARE(e.data->data.size(), 12000);
    QCOMPARE(e.data->data.at(11999).whseList->first().qty, std::optional<double>(11999 % 50));
    QCOMPARE(e.data->data.at(5).defPrice, 5.5);
    // Its rows fill a list made in two steps (past kLargeListBytes): the same rows as a short
    // list's, and no room beyond them.
    QVERIFY(std::size_t(e.data->data.size()) * sizeof(GoodsListData) >= jsonrec::kLargeListBytes);
    QCOMPARE(e.data->data.capacity(), e.data->data.size());
    const auto head = BaseEntity<GoodsListEntity>::decode(R"({"retCode":0,"data":)" + goodsRows(1000) + "}");
    QVERIFY(std::size_t(head.data->data.size()) * sizeof(GoodsListData) < jsonrec::kLargeListBytes);
    GoodsListEntity firstRows = *head.data;
    firstRows.data = e.data->data.first(1000);
    QCOMPARE(written(firstRows), written(head.data));
    const auto bad = BaseEntity<GoodsListEntity>::decode(R"({"retCode":0,"data":)" +
                                                         goodsRows(12000, R"({"whse_list":[{}, 1]})", 9876) + "}");
    QVERIFY(bad.unreadable);
    QVERIFY2(bad.message->endsWith(QLatin1String("at GoodsListEntity.data[9876].whse_list[1]")), qPrintable(*bad.message));
    // A short answer after a long one reads as before.
    QVERIFY(BaseEntity<GoodsListEntity>::decode(R"({"retCode":0,"data":[]})").isSuccess());

    // Past 16 MiB the parser's index is given back before the records are read from the tree:
    // read both ways, twice (the index grows again), the rows are whole.
    const QByteArray longest = R"({"retCode":0,"msg":"成功","data":)" + goodsRows(100000) + "}";
    QVERIFY(longest.size() > 16 * 1024 * 1024);
    for (int round = 0; round < 2; ++round) {
        const auto [copied, inPlace] = bothWays<GoodsListEntity>(longest);
        for (const auto *l : {&copied, &inPlace}) {
            QVERIFY(l->isSuccess() && l->data);
            QCOMPARE(l->message, std::optional<QString>(QStringLiteral("成功")));
            QCOMPARE(l->data->data.size(), 100000);
            QCOMPARE(l->data->data.at(99999).whseList->first().whseName, QStringLiteral("总仓"));
            QCOMPARE(l->data->data.at(99999).name, QStringLiteral("矿泉水99999"));
        }
    }
    QVERIFY(BaseEntity<GoodsListEntity>::decode(body).isSuccess());
}

void TestJsonAnswer::answersOnSeveralThreads() {
    // Answers are read on worker threads too: one at a time uses the kept parser, the others
    // a parser of their own; each reads its own records.
    std::vector<QByteArray> bodies;
    for (int t = 0; t < 6; ++t)
        bodies.push_back(R"({"retCode":)" + QByteArray::number(t) + R"(,"data":)" + goodsRows(3000 + 500 * t) + "}");
    std::vector<qsizetype> rows(bodies.size(), -1);
    std::vector<qint64> codes(bodies.size(), -1);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < bodies.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                const auto e = BaseEntity<GoodsListEntity>::decode(bodies[t]);
                rows[t] = e.data ? e.data->data.size() : -1;
                codes[t] = e.code.value_or(-1);
            }
        });
    for (auto &thread : threads)
        thread.join();
    for (std::size_t t = 0; t < bodies.size(); ++t) {
        QCOMPARE(rows[t], qsizetype(3000 + 500 * t));
        QCOMPARE(codes[t], qint64(t));
    }
}

void TestJsonAnswer::budgetStopsTheRead_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("overBudget");
    QTest::addColumn<int>("rows");
    const auto list = [](int n, const QByteArray &element, const QByteArray &tail = {}) {
        QByteArray out = "{\"retCode\":0,\"data\":[";
        for (int i = 0; i < n; ++i) {
            if (i)
                out += ',';
            out += element;
        }
        return out + "]" + tail + "}";
    };
    QTest::newRow("empty records") << list(200000, "{}") << true << 0;
    QTest::newRow("zeros") << list(500000, "0") << true << 0;
    // An integer past 64 bits sends the text down nlohmann's road: its tree is charged too.
    QTest::newRow("empty records, other road") << list(200000, "{}", ",\"x\":18446744073709551616") << true << 0;
    QTest::newRow("tree, other road") << list(600000, "[]", ",\"x\":18446744073709551616") << true << 0;
    QTest::newRow("a few empty records") << list(20000, "{}") << false << 20000;
}

void TestJsonAnswer::budgetStopsTheRead() {
    QFETCH(QByteArray, body);
    QFETCH(bool, overBudget);
    QFETCH(int, rows);
    testenv::LogCapture log;
    GoodsListEntity record;
    JsonAnswerHead head;
    QString error;
    const bool read = jsonReadAnswer(body, head, &JsonRecordTraits<GoodsListEntity>::desc, &record, nullptr, &error);
    QCOMPARE(read, !overBudget);
    QCOMPARE(head.overBudget, overBudget);
    QCOMPARE(record.data.size(), qsizetype(rows));
    if (overBudget) {
        // Refused before the list was made, and said so in the log, with the path when a list
        // is refused.
        QCOMPARE(record.data.capacity(), qsizetype(0));
        QVERIFY2(error.contains(QLatin1String("budget")), qPrintable(error));
        const QString line = log.lines().join(QLatin1Char('\n'));
        QVERIFY2(line.contains(QLatin1String("budget of")), qPrintable(line));
        const auto e = BaseEntity<GoodsListEntity>::decode(body);
        QVERIFY(e.unreadable && e.overBudget);
    }
}

void TestJsonAnswer::piecesAsWhole_data() {
    QTest::addColumn<QByteArray>("body");
    const QByteArray ok = R"({"retCode":0,"msg":"成功","data":)";
    QTest::newRow("rows, data last") << (ok + goodsRows(40) + "}");
    QTest::newRow("rows, data first, spaces") << (" {\n \"data\" : " + goodsRows(40) + R"( , "msg":"成功" ,"retCode":0 } )");
    QTest::newRow("wrong kinds keep defaults, with their log lines")
        << (R"({"retCode":0,"data":[{"id":"x","def_price":"abc","price":[{"price":"y"}],"on_shelves":"1",)"
            R"("unit_rate":true,"name":12.0,"code":{"a":[1,"b"]},"status":2.9,"create_time":5},)" +
            goodsRows(30).mid(1) + "}");
    {
        // Quotes, backslashes, brackets and commas inside texts, at every place of a 16-byte block.
        QByteArray rows = "[";
        for (int i = 0; i < 40; ++i)
            rows += (i ? "," : "") + (R"({"id":)" + QByteArray::number(i) + R"(,"name":")" + QByteArray(i % 17, 'x') +
                                      R"(\"],{\\\\","code":"[\\\"","price":[{"price":"1,]"}]})");
        QTest::newRow("texts with quotes, brackets and backslashes") << (ok + rows + "]}");
        // Runs of backslashes of every length before a quote, across the ends of 64-byte blocks.
        QByteArray runs = "[";
        for (int i = 0; i < 150; ++i)
            runs += (i ? "," : "") + (R"({"id":)" + QByteArray::number(i) + R"(,"name":")" + QByteArray(i % 67, 'y') +
                                      QByteArray(2 * (i % 5), '\\') + R"(\"}{[","code":"\\"})");
        QTest::newRow("backslash runs across blocks") << (ok + runs + "]}");
        // Lists in rows of every depth from 1 to 70, so whole blocks lie inside a row and its end
        // falls at every place of a block, alone or after a run of closing brackets.
        QByteArray deep = "[";
        for (int i = 0; i < 150; ++i)
            deep += (i ? "," : "") + (R"({"id":)" + QByteArray::number(i) + R"(,"name":")" + QByteArray(i % 61, 'z') +
                                      R"(","code":)" + nested(1 + i % 70) + R"(,"price":[{"price":"1"}]})");
        QTest::newRow("deep lists in rows across blocks") << (ok + deep + "]}");
        QTest::newRow("scalars in the list") << (ok + QByteArray("[1, \"a,]\" ,{}]}"));
        QTest::newRow("a list in the list") << (ok + QByteArray("[{\"id\":1},[{\"id\":2}],{\"id\":3}]}"));
        QTest::newRow("a text between rows") << (ok + QByteArray("[{\"id\":1},\"{\",{\"id\":3}]}"));
    }
    QTest::newRow("twin data keys") << (R"({"retCode":0,"data":)" + goodsRows(20) + R"(,"data":[{"id":3}]})");
    QTest::newRow("data spelt with escapes") << (R"({"retCode":0,"data":)" + goodsRows(20) + R"(,"d\u0061ta":[{"id":3}]})");
    QTest::newRow("malformed row late") << (ok + goodsRows(40, R"({"id":3,"price":[null]})", 33) + "}");
    QTest::newRow("row that is no map") << (ok + goodsRows(40, "7", 21) + "}");
    QTest::newRow("code of the wrong kind") << (R"({"retCode":"0","data":)" + goodsRows(20) + "}");
    QTest::newRow("message of the wrong kind, data first") << (R"({"data":)" + goodsRows(20) + R"(,"msg":[]})");
    QTest::newRow("integer past 64 bits in a late row")
        << (ok + goodsRows(40, R"({"id":3,"stock_qty":18446744073709551616})", 35) + "}");
    QTest::newRow("integer past 64 bits after the data") << (R"({"data":)" + goodsRows(20) + R"(,"x":18446744073709551616})");
    QTest::newRow("logged row, then no JSON")
        << (ok + goodsRows(40, R"({"id":3,"def_price":"abc"})", 2).replace("\"id\":38,", "\"id\":38,,") + "}");
    QTest::newRow("malformed row, then no JSON")
        << (ok + goodsRows(40, R"({"id":3,"price":[null]})", 2).replace("\"id\":38,", "\"id\":38 1,") + "}");
    QTest::newRow("bad UTF-8 in a row") << (ok + goodsRows(40, "{\"name\":\"\xC3\x28\"}", 30) + "}");
    QTest::newRow("truncated") << (ok + goodsRows(40)).chopped(7);
    QTest::newRow("trailing comma") << (ok + goodsRows(40).chopped(1) + ",]}");
    QTest::newRow("elements without a comma") << (ok + goodsRows(40).replace("},{\"id\":9,", "} {\"id\":9,") + "}");
    QTest::newRow("no object after all") << (ok + goodsRows(40) + "}]");
    QTest::newRow("too deep in a row") << (ok + goodsRows(20, R"({"code":)" + nested(600) + "}", 12) + "}");
}

// Long answers are read in pieces of their "data" list: set low here, every answer is, in
// pieces of a few rows. The same records, messages and log lines as the whole answer's read.
void TestJsonAnswer::piecesAsWhole() {
    QFETCH(QByteArray, body);
    testenv::LogCapture log;
    jsonSetAnswerPieces(std::numeric_limits<qsizetype>::max(), 128 * 1024);
    const auto whole = BaseEntity<GoodsListEntity>::decode(roomy(body));
    const QStringList wholeLog = log.lines();
    for (const qsizetype batch : {1, 700, 100000}) {
        log.clear();
        jsonSetAnswerPieces(0, batch);
        const auto pieces = BaseEntity<GoodsListEntity>::decode(roomy(body));
        QCOMPARE(log.lines(), wholeLog);
        QCOMPARE(pieces.unreadable, whole.unreadable);
        QCOMPARE(pieces.code, whole.code);
        QCOMPARE(pieces.message, whole.message);
        QCOMPARE(QByteArray(pieces.dataKind), QByteArray(whole.dataKind));
        QCOMPARE(pieces.dataEmpty, whole.dataEmpty);
        QCOMPARE(written(pieces.data), written(whole.data));
    }
    jsonSetAnswerPieces(1024 * 1024, 128 * 1024);
}

// Rows repeat a column's text (a unit, a warehouse): a text equal to the column's last one is
// shared with it, and any text that differs, however little, is its own, read whole and in
// pieces, from the DOM and from a tree alike.
void TestJsonAnswer::repeatedTextsShared() {
    struct Row {
        QByteArray unit;     // as written in the answer
        QString unitRead;    // as the record must hold it
        QByteArray whse;
        QString whseRead;
    };
    const QString long24 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX");
    const QList<Row> rows = {
        {"个", QStringLiteral("个"), "总仓", QStringLiteral("总仓")},
        {"个", QStringLiteral("个"), "总仓", QStringLiteral("总仓")},
        {"\\u4e2a", QStringLiteral("个"), "总\\u4ed3", QStringLiteral("总仓")}, // escaped, the same text
        {"盒", QStringLiteral("盒"), "总库", QStringLiteral("总库")},          // same length, last bytes differ
        {"个", QStringLiteral("个"), "总仓A", QStringLiteral("总仓A")},
        {"个", QStringLiteral("个"), "总仓B", QStringLiteral("总仓B")},        // differs in its last byte only
        {"G1", QStringLiteral("G1"), long24.toUtf8(), long24},
        {"G2", QStringLiteral("G2"), long24.toUtf8(), long24},
        {"G2", QStringLiteral("G2"), long24.toUtf8() + "Y", long24 + QLatin1Char('Y')}, // past the shared length
        {"G2", QStringLiteral("G2"), long24.toUtf8() + "Y", long24 + QLatin1Char('Y')},
        {"\\u00e9", QStringLiteral("é"), "\xF0\x9F\x98\x80", QStringLiteral("\U0001F600")},
        {"\xC3\xA9", QStringLiteral("é"), "\xF0\x9F\x98\x80", QStringLiteral("\U0001F600")},
        {"\xC3\xA9\xC3\xA9", QStringLiteral("éé"), "x", QStringLiteral("x")},
        {"", QString(), "x", QStringLiteral("x")},
    };
    QByteArray body = R"({"retCode":0,"msg":"成功","data":[)";
    for (qsizetype i = 0; i < rows.size(); ++i)
        body += (i ? "," : "") + (R"({"id":)" + QByteArray::number(i) + R"(,"status":1,"create_time":"t","unit_name":")" + rows[i].unit +
                                  R"(","name":")" + rows[i].unit + R"(","whse_list":[{"whse_id":1,"whse_name":")" +
                                  rows[i].whse + R"("}]})");
    body += "]}";
    QString error;
    const auto tree = viaTree<GoodsListEntity>(body, &error);
    QVERIFY(tree && tree->data);
    for (const qsizetype batch : {qsizetype(0), qsizetype(1), qsizetype(300)}) {
        if (batch)
            jsonSetAnswerPieces(0, batch);
        const auto read = BaseEntity<GoodsListEntity>::decode(roomy(body));
        jsonSetAnswerPieces(1024 * 1024, 128 * 1024);
        QVERIFY(read.data);
        const QList<GoodsListData> &got = read.data->data;
        QCOMPARE(got.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(got[i].unitName, std::optional<QString>(rows[i].unitRead));
            QCOMPARE(got[i].name, rows[i].unitRead);
            QVERIFY(got[i].whseList && got[i].whseList->size() == 1);
            QCOMPARE(got[i].whseList->first().whseName, rows[i].whseRead);
        }
        QVERIFY(written(read.data).front() == '{');
        QCOMPARE(written(read.data), written(tree->data));
        // Equal texts of a column share their storage; a shared one changed in one record is
        // that record's alone.
        QCOMPARE(got[1].unitName->constData(), got[0].unitName->constData());
        QCOMPARE(got[2].whseList->first().whseName.constData(), got[1].whseList->first().whseName.constData());
        QCOMPARE(got[7].whseList->first().whseName.constData(), got[6].whseList->first().whseName.constData());
        GoodsListData changed = got[1];
        changed.unitName->append(QLatin1Char('!'));
        QCOMPARE(*got[0].unitName, QStringLiteral("个"));
        QCOMPARE(*got[1].unitName, QStringLiteral("个"));
        QCOMPARE(*changed.unitName, QStringLiteral("个!"));
    }
    // Texts that differ row by row, then two that take turns: each row its own value, and the
    // two shared once the column has seen them again.
    QByteArray turns = R"({"retCode":0,"data":[)";
    auto unitOf = [](int i) { return i < 40 ? "U" + QByteArray::number(i) : QByteArray(i % 2 ? "甲" : "乙"); };
    for (int i = 0; i < 80; ++i)
        turns += (i ? "," : "") + (R"({"id":)" + QByteArray::number(i) + R"(,"unit_name":")" + unitOf(i) +
                                   R"(","whse_list":[{"whse_name":"总仓"},{"whse_name":"门店"}]})");
    turns += "]}";
    const auto turned = BaseEntity<GoodsListEntity>::decode(roomy(turns));
    QVERIFY(turned.data && turned.data->data.size() == 80);
    const QList<GoodsListData> &t = turned.data->data;
    for (int i = 0; i < 80; ++i) {
        QCOMPARE(t[i].unitName, std::optional<QString>(QString::fromUtf8(unitOf(i))));
        QVERIFY(t[i].whseList && t[i].whseList->size() == 2);
        QCOMPARE(t[i].whseList->at(0).whseName, QStringLiteral("总仓"));
        QCOMPARE(t[i].whseList->at(1).whseName, QStringLiteral("门店"));
    }
    QCOMPARE(t[79].unitName->constData(), t[77].unitName->constData());
    QCOMPARE(t[78].unitName->constData(), t[76].unitName->constData());
    QCOMPARE(t[9].whseList->at(1).whseName.constData(), t[8].whseList->at(1).whseName.constData());

    // The next answer's first row after a text the column had in the last answer.
    const auto again = BaseEntity<GoodsListEntity>::decode(
        QByteArray(R"({"retCode":0,"data":[{"unit_name":"\u00e9\u00e9"},{"unit_name":"éè"}]})"));
    QVERIFY(again.data && again.data->data.size() == 2);
    QCOMPARE(again.data->data[0].unitName, std::optional<QString>(QStringLiteral("éé")));
    QCOMPARE(again.data->data[1].unitName, std::optional<QString>(QStringLiteral("éè")));
}

QTEST_GUILESS_MAIN(TestJsonAnswer)

#include "tst_json_answer.moc"

} // namespace tst_json_answer
