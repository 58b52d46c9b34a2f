// The answer envelope and the client error table.
#include "entity/base/goods_list_entity.h"
#include "network/base_entity.h"
#include "network/error_handle.h"

#include <QtTest>

namespace tst_base_entity {

class TestBaseEntity : public QObject {
    Q_OBJECT
private slots:
    void codeAndMessage_data();
    void codeAndMessage();
    void payloadForms();
    void malformedRowTakesParseErrorRoad();
    void unreadableBodies_data();
    void unreadableBodies();
    void errorTable();
    void networkErrors_data();
    void networkErrors();
    void transportKinds();
};

void TestBaseEntity::codeAndMessage_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QVariant>("code");    // invalid: absent
    QTest::addColumn<QVariant>("message"); // invalid: absent

    const QVariant none;
    QTest::newRow("retCode wins") << QByteArray(R"({"retCode":-3,"code":5})") << QVariant(-3) << none;
    QTest::newRow("code alone") << QByteArray(R"({"code":5})") << QVariant(5) << none;
    QTest::newRow("null retCode wins") << QByteArray(R"({"retCode":null,"code":0})") << none << none;
    QTest::newRow("msg") << QByteArray(R"({"retCode":0,"msg":"ok","message":"x"})") << QVariant(0) << QVariant("ok");
    QTest::newRow("null msg wins") << QByteArray(R"({"msg":null,"message":"x"})") << none << none;
    QTest::newRow("message alone") << QByteArray(R"({"message":"x"})") << none << QVariant("x");
    QTest::newRow("nothing") << QByteArray(R"({})") << none << none;
}

void TestBaseEntity::codeAndMessage() {
    QFETCH(QByteArray, body);
    QFETCH(QVariant, code);
    QFETCH(QVariant, message);
    const auto e = BaseEntity<Json>::decode(body);
    QCOMPARE(e.code.has_value(), code.isValid());
    if (code.isValid())
        QCOMPARE(*e.code, code.toLongLong());
    QCOMPARE(e.message.has_value(), message.isValid());
    if (message.isValid())
        QCOMPARE(*e.message, message.toString());
    QVERIFY(e.rawMap);
    QCOMPARE(jsonDump(*e.rawMap), body.toStdString());
    QCOMPARE(e.isSuccess(), code.isValid() && code.toLongLong() >= 0);
}

void TestBaseEntity::payloadForms() {
    const QByteArray body = R"({"a":1,"b":"x y","retCode":0})";
    QCOMPARE(*BaseEntity<QString>::decode(body).data, QStringLiteral("{a: 1, b: x y, retCode: 0}"));
    QCOMPARE(jsonDump(*BaseEntity<Json>::decode(body).data), body.toStdString());

    // A record reads "data" itself from the whole answer.
    const auto goods = BaseEntity<GoodsListEntity>::decode(
        R"({"retCode":0,"msg":"成功","data":[{"id":9,"name":"茶","status":1,"create_time":"t"}]})");
    QCOMPARE(goods.code, std::optional<qint64>(0));
    QVERIFY(goods.data);
    QCOMPARE(goods.data->msg, std::optional<QString>(QStringLiteral("成功")));
    QCOMPARE(goods.data->data.size(), 1);
    QCOMPARE(goods.data->data.first().name, QStringLiteral("茶"));

    // A wrong kind inside a row is no failure: the member keeps its default.
    const auto lenient = BaseEntity<GoodsListEntity>::decode(R"({"retCode":0,"data":[{"def_price":"abc"}]})");
    QCOMPARE(lenient.code, std::optional<qint64>(0));
    QVERIFY(lenient.data);
    QCOMPARE(lenient.data->data.first().defPrice, 0.0);
}

void TestBaseEntity::malformedRowTakesParseErrorRoad() {
    const auto e = BaseEntity<GoodsListEntity>::decode(R"({"retCode":0,"data":[{"id":1},{"id":2,"price":[null]}]})");
    QCOMPARE(e.code, std::optional<qint64>(ExceptionHandle::parseError));
    QVERIFY(!e.data);
    QVERIFY(e.message);
    QVERIFY2(e.message->contains(QLatin1String("data[1].price[0]")), qPrintable(*e.message));
    QVERIFY(!e.isSuccess());
}

void TestBaseEntity::unreadableBodies_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("contains");
    QTest::newRow("retCode as text") << QByteArray(R"({"retCode":"0"})") << QStringLiteral("'String' is not a subtype of type 'int?'");
    QTest::newRow("retCode as real") << QByteArray(R"({"retCode":0.0})") << QStringLiteral("'double' is not a subtype");
    QTest::newRow("msg as number") << QByteArray(R"({"msg":5})") << QStringLiteral("'int' is not a subtype of type 'String?'");
    QTest::newRow("not json") << QByteArray("<html>502</html>") << QStringLiteral("parse error");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("parse error");
    QTest::newRow("truncated") << QByteArray(R"({"retCode":0,"data":[{"id":)") << QStringLiteral("parse error");
    QTest::newRow("a list") << QByteArray("[1,2]") << QStringLiteral("is not a subtype of type 'Map");
    QTest::newRow("too deep") << QByteArray(100000, '[') << QStringLiteral("nesting deeper");
}

void TestBaseEntity::unreadableBodies() {
    QFETCH(QByteArray, body);
    QFETCH(QString, contains);
    const auto e = BaseEntity<GoodsListEntity>::decode(body);
    QCOMPARE(e.code, std::optional<qint64>(-1001));
    QVERIFY(!e.data && !e.rawMap);
    // The failure's own text, not the table's.
    QVERIFY2(e.message && e.message->contains(contains), qPrintable(e.message.value_or(QString())));
}

void TestBaseEntity::errorTable() {
    const auto &map = ExceptionHandle::errorMap();
    const QList<std::pair<qint64, QString>> expected{
        {-1000, QStringLiteral("网络异常，请检查你的网络！")}, {-1001, QStringLiteral("数据解析错误！")},
        {-1002, QStringLiteral("网络异常或服务器访问失败！")},
        {-1003, QStringLiteral("服务器维护或网络不通，请稍后重试！")},
        {-1004, QStringLiteral("连接超时！请返回重试")}, {-1005, QStringLiteral("请求超时！请返回重试")},
        {-1006, QStringLiteral("响应超时！")}, {-1007, QStringLiteral("取消请求")}, {-9999, QStringLiteral("未知异常")}};
    QCOMPARE(map.size(), expected.size());
    for (const auto &[code, text] : expected) {
        QCOMPARE(map.value(code).code, code);
        QCOMPARE(map.value(code).message, text);
    }
    QCOMPARE(&ExceptionHandle::errorMap(), &map); // built once
}

void TestBaseEntity::networkErrors_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("code");
    using E = QNetworkReply;
    auto row = [](const char *name, E::NetworkError e, qint64 code) { QTest::newRow(name) << int(e) << code; };
    row("refused", E::ConnectionRefusedError, -1003);
    row("closed", E::RemoteHostClosedError, -1003);
    row("host not found", E::HostNotFoundError, -1003);
    row("temporary failure", E::TemporaryNetworkFailureError, -1003);
    row("session failed", E::NetworkSessionFailedError, -1003);
    row("proxy refused", E::ProxyConnectionRefusedError, -1003);
    row("proxy not found", E::ProxyNotFoundError, -1003);
    row("timeout", E::TimeoutError, -1004);
    row("proxy timeout", E::ProxyTimeoutError, -1004);
    row("cancelled", E::OperationCanceledError, -1007);
    row("tls handshake", E::SslHandshakeFailedError, -9999);
    row("redirects", E::TooManyRedirectsError, -1003);
    row("insecure redirect", E::InsecureRedirectError, -1003);
    row("protocol failure", E::ProtocolFailure, -1003);
    row("protocol unknown", E::ProtocolUnknownError, -1003);
    row("unknown network", E::UnknownNetworkError, -1002);
    row("unknown proxy", E::UnknownProxyError, -1002);
    row("background", E::BackgroundRequestNotAllowedError, -9999);
    row("not found status", E::ContentNotFoundError, -9999);
    row("server status", E::InternalServerError, -9999);
}

void TestBaseEntity::networkErrors() {
    QFETCH(int, error);
    QFETCH(qint64, code);
    const NetError e = ExceptionHandle::fromNetworkError(QNetworkReply::NetworkError(error));
    QCOMPARE(e.code, code);
    QCOMPARE(e.message, ExceptionHandle::errorMap().value(code).message);
}

void TestBaseEntity::transportKinds() {
    auto handle = [](std::optional<DioErrorType> type, ErrorCause cause) {
        return ExceptionHandle::handleException(NetFailure{type, cause, {}}).code;
    };
    QCOMPARE(handle(DioErrorType::connectionTimeout, ErrorCause::format), -1004);
    QCOMPARE(handle(DioErrorType::sendTimeout, ErrorCause::none), -1005);
    QCOMPARE(handle(DioErrorType::receiveTimeout, ErrorCause::none), -1006);
    QCOMPARE(handle(DioErrorType::cancel, ErrorCause::socket), -1007);
    QCOMPARE(handle(DioErrorType::connectionError, ErrorCause::none), -1003);
    QCOMPARE(handle(DioErrorType::unknown, ErrorCause::format), -1001);
    QCOMPARE(handle(DioErrorType::unknown, ErrorCause::none), -9999);
    QCOMPARE(handle(DioErrorType::badCertificate, ErrorCause::socket), -1002);
    QCOMPARE(handle(DioErrorType::badResponse, ErrorCause::httpProtocol), -1003);
    QCOMPARE(handle(std::nullopt, ErrorCause::format), -1001);
    QCOMPARE(handle(std::nullopt, ErrorCause::other), -9999);
    QCOMPARE(ExceptionHandle::handleException({}).message, QStringLiteral("未知异常"));
}

QTEST_GUILESS_MAIN(TestBaseEntity)

#include "tst_base_entity.moc"

} // namespace tst_base_entity
