// labels: integration
// The stand-in's goods paths refuse what the service refuses (the sort key sent twice or not
// at all, stock bounds that are no numbers, prices without "get_price", an incomplete share
// save) and answer the list's switches with the fields they name.
#include "model/core_wiring.h"
#include "network/dio_utils.h"
#include "standin_bill_goods_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "test_env.h"

#include <QtTest>

namespace tst_standin_goods {

using Json = nlohmann::ordered_json;

class TstStandinGoods : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;

    // The answer object, or {"retCode": code, "msg"} of a refusal.
    Json call(Method m, const QString &path, Json query, std::optional<Json> body = std::nullopt) {
        Json out;
        QCoro::waitFor(DioUtils::requestNetwork<Json>(
            m, path, std::move(query), std::move(body), [&out](const Json &d, std::optional<qint64>) { out = d; },
            [&out](std::optional<qint64> c, std::optional<QString> msg, const std::optional<Json> &d) {
                out = d.value_or(Json{{"retCode", c ? Json(*c) : Json()}});
                if (msg)
                    out["msg"] = msg->toStdString();
            }));
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsListRoutes(m_standin->server());
        standin::installBillGoodsRoutes(m_standin->server());
        m_standin->signIn();
        m_standin->server().store().collection("goods").rows = {
            Json{{"id", 1}, {"name", "T恤"}, {"class_id", 3}, {"class_name", "上衣"}, {"stock_qty", 5},
                 {"create_time", "2026-03-01 09:00:00"},
                 {"price", Json::array({{{"price", 30}, {"price_id", 1}}})},
                 {"sku_list", Json::array({{{"color_id", 1}, {"color_name", "红"}}, {{"color_id", 2}, {"color_name", "黑"}}})}}};
    }
    void cleanupTestCase() {
        m_standin.reset();
        m_prefs.reset();
    }

    void listRefusals_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("refused");
        QTest::newRow("one sort key") << "{\"page\":1,\"page_size\":10,\"desc\":\"name\"}" << false;
        QTest::newRow("both sort keys") << "{\"page\":1,\"page_size\":10,\"desc\":\"name\",\"asc\":\"code\"}" << true;
        QTest::newRow("no sort key") << "{\"page\":1,\"page_size\":10}" << true;
        QTest::newRow("no paging") << "{\"desc\":\"name\"}" << true;
        QTest::newRow("stock bound no number") << "{\"page\":1,\"page_size\":10,\"desc\":\"name\",\"min_stock\":\"五\"}" << true;
        QTest::newRow("prices without get_price")
            << "{\"page\":1,\"page_size\":10,\"desc\":\"name\",\"price_list\":\"{\\\"1\\\":{\\\"min\\\":\\\"1\\\",\\\"max\\\":\\\"\\\"}}\"}" << true;
        QTest::newRow("prices with get_price")
            << "{\"page\":1,\"page_size\":10,\"desc\":\"name\",\"get_price\":true,\"price_list\":\"{\\\"1\\\":{\\\"min\\\":\\\"1\\\",\\\"max\\\":\\\"\\\"}}\"}"
            << false;
    }
    void listRefusals() {
        QFETCH(QString, query);
        QFETCH(bool, refused);
        const Json answer = call(Method::GET, QStringLiteral("base/goods/list"), Json::parse(query.toStdString()));
        QCOMPARE(answer.value("retCode", 0) < 0, refused);
    }

    void switchesFillFields() {
        const Json plain = call(Method::GET, QStringLiteral("base/goods/list"), Json{{"page", 1}, {"page_size", 10}, {"desc", "id"}});
        QCOMPARE(int(plain["data"].size()), 1);
        QVERIFY(!plain["data"][0].contains("price"));
        QVERIFY(!plain["data"][0].contains("class_name"));
        const Json full = call(Method::GET, QStringLiteral("base/goods/list"),
                               Json{{"page", 1}, {"page_size", 10}, {"desc", "id"}, {"get_price", true}, {"show_class", true},
                                    {"expand_sku", true}});
        QCOMPARE(int(full["data"].size()), 2); // one row per SKU
        QCOMPARE(full["data"][1]["color_name"].get<std::string>(), std::string("黑"));
        QVERIFY(full["data"][0].contains("price"));
        QVERIFY(full["data"][0].contains("class_name"));
        const Json count = call(Method::GET, QStringLiteral("base/goods/count"), Json{{"q", "T"}});
        QCOMPARE(count["data"]["count"].get<int>(), 1);
    }

    void shareSaveChecksItsKeys() {
        Json body{{"share_type", 2}, {"owner_id", 1}, {"scene_id", 12345}, {"tips", ""}, {"code_image", ""},
                  {"goods_list", Json::array({{{"goods_id", 1}, {"spec_id", 10}, {"price", 1.0}, {"level_price", 1.0},
                                               {"price_level_id", 1}}})}};
        QCOMPARE(call(Method::POST, QStringLiteral("mina/share/save"), Json::object(), body).value("retCode", -1), 0);
        body.erase("tips");
        QVERIFY(call(Method::POST, QStringLiteral("mina/share/save"), Json::object(), body).value("retCode", 0) < 0);
        const Json prices = call(Method::GET, QStringLiteral("mina/share/price"), Json{{"id_list", "1"}});
        QVERIFY(prices.value("retCode", 0) < 0); // neither a level nor a scene
    }

    // The spreadsheet match: each row takes the first goods of its code and name (letter case
    // ignored, an empty one matching by the other alone); a row whose first goods was given
    // already adds none, though a later goods would match it too.
    void excelMatchTakesTheFirstGoods() {
        const auto goods = [](int id, const char *code, const char *name) {
            return Json{{"id", id}, {"code", code}, {"name", name}, {"spec", Json::array({{{"id", id * 10}, {"name", "S"}}})}};
        };
        m_standin->server().store().collection("bill_goods").rows = {
            goods(1, "A1", "Pen"), goods(2, "a1", "Ink"), goods(3, "B2", "pen"), goods(4, "", "Cap"), goods(5, "C3", "Cap")};
        Json rows = Json::array();
        for (const auto &[code, name] : std::vector<std::pair<const char *, const char *>>{
                 {"A1", "INK"}, {"a1", ""}, {"", "PEN"}, {"B2", "Pen"}, {"", "CAP"}, {"C3", "CAP"}, {"X", "PEN"}, {"", ""}, {"A1", "PEN"}})
            rows.push_back(Json{{"code", code}, {"name", name}, {"whse_id", 1}});
        const Json answer =
            call(Method::POST, QStringLiteral("bill/goods/excel_import"), Json::object(), Json{{"import_list", rows}});
        QList<int> ids;
        for (const Json &entry : answer.value("data", Json::array()))
            ids << entry.value("id", 0);
        QCOMPARE(ids, (QList<int>{5, 4, 3, 1, 2})); // the service's own order: the rows' reversed
        QCOMPARE(answer["data"][0]["spec_list"], Json::parse(R"([{"id":50,"name":"S","unit_rate":1.0}])"));
        rows.push_back(Json{{"code", 7}, {"name", "Pen"}, {"whse_id", 1}});
        QVERIFY(call(Method::POST, QStringLiteral("bill/goods/excel_import"), Json::object(), Json{{"import_list", rows}})
                    .value("retCode", 0) < 0);
    }
};

QTEST_GUILESS_MAIN(TstStandinGoods)

#include "tst_standin_goods.moc"

} // namespace tst_standin_goods
