// labels: integration
// The batch edits of the goods list's selection against the stand-in: the save protocol shared
// by the six pages (confirmation, query, body, outcomes) and what each page's builders send.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_batch_edit.h"
#include "model/goods/goods_list_model.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "test_env.h"

#include <QtTest>

namespace tst_goods_batch_edit {

using Json = nlohmann::ordered_json;
using GoodsBatchEdit::SaveOutcome;

namespace {
Json goodsRow(qint64 id, const QString &name, double price) {
    Json g = Json::object();
    g["id"] = id;
    g["name"] = name.toStdString();
    g["code"] = QStringLiteral("C%1").arg(id).toStdString();
    g["class_id"] = 7;
    g["def_price"] = price;
    g["stock_qty"] = 1;
    g["status"] = 1;
    g["on_shelves"] = false;
    // Later goods are newer, so the list (newest first) shows 3, 2, 1.
    g["create_time"] = QDateTime(QDate(2026, 2, 1), QTime(8, 0)).addSecs(id * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    g["price"] = Json::array({{{"price", price * 2}, {"price_id", 2}, {"price_name", "批发价"}}});
    return g;
}
SkuGroupDataSkuList sku(std::optional<qint64> id, std::optional<qint64> stdId, const QString &name) {
    SkuGroupDataSkuList s;
    s.id = id;
    s.stdId = stdId;
    s.name = name;
    return s;
}
AttrData attr(qint64 id, qint64 type, const QString &name) {
    AttrData a;
    a.id = id;
    a.typeId = type;
    a.name = name;
    return a;
}
GoodsBatchEdit::PriceLevelEdit level(qint64 id, int type, const QString &text) {
    GoodsBatchEdit::PriceLevelEdit l;
    l.levelId = id;
    l.levelName = QStringLiteral("价%1").arg(id);
    l.calcType = type;
    l.value = GoodsBatchEdit::priceValue(text);
    return l;
}
} // namespace

class TstGoodsBatchEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }

    void seed(int n) {
        QList<Json> list;
        for (int i = 1; i <= n; ++i)
            list << goodsRow(i, QStringLiteral("货%1").arg(i), i);
        rows("goods") = list;
    }
    // A model with the first page loaded and the first `chosen` rows chosen.
    std::unique_ptr<GoodsListModel> listWith(int chosen, const QString &search = {}) {
        auto model = std::make_unique<GoodsListModel>();
        model->searchText = search;
        model->goodsList = testenv::wait(model->loadPageData(1, 100));
        for (int i = 0; i < chosen; ++i)
            model->selectSingleGoods(i);
        return model;
    }
    Json lastBody() { return rows("goods_batch_edit").isEmpty() ? Json() : rows("goods_batch_edit").last()["body"]; }
    QString lastBodyText() { return QString::fromStdString(lastBody().dump()); }
    SaveOutcome saveWith(const GoodsListModel &model, const QString &path, const Json &body, bool tips = false) {
        return testenv::wait(GoodsBatchEdit::save(model, path, body, QStringLiteral("成功了"), tips));
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsListRoutes(server());
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        m_standin->signIn();
        seed(3);
        rows("goods_batch_edit").clear();
        rows("goods_batch_switch").clear();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() { m_dialogs.reset(); }

    void confirmation_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("question");
        QTest::newRow("100") << 100 << QStringLiteral("你选择了100个货品, 确认进行批量修改吗？");
        QTest::newRow("101") << 101 << QStringLiteral("你选择了101个货品, 可能比较慢, 确认进行批量修改吗？");
    }
    void confirmation() {
        QFETCH(int, count);
        QFETCH(QString, question);
        seed(count);
        const auto model = listWith(0);
        testenv::wait(model->selectAllGoods(true));
        QCOMPARE(model->selectCount, count);
        // Declined: nothing goes out.
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_status", GoodsBatchEdit::statusBody(*model, 1)),
                 SaveOutcome::declined);
        QCOMPARE(m_dialogs->confirms, QStringList{question});
        QVERIFY(rows("goods_batch_edit").isEmpty());
    }

    // Select-all over a query of 350 with 100 loaded: counts are the query's, the ids the loaded ones.
    void selectAllSendsTheQuery() {
        seed(350);
        rows("goods")[0]["name"] = "另一个"; // outside the search
        const auto model = listWith(0, QStringLiteral("货"));
        testenv::wait(model->selectAllGoods(true));
        QCOMPARE(model->selectCount, 349);
        QCOMPARE(GoodsBatchEdit::previewRows(*model).size(), 20);
        QCOMPARE(GoodsBatchEdit::previewRows(*model)[0].id, model->selectedList()[0].id);
        m_dialogs->confirmAnswers = {true};
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_status", GoodsBatchEdit::statusBody(*model, 0)),
                 SaveOutcome::saved);
        QVERIFY(m_dialogs->confirms[0].startsWith(QStringLiteral("你选择了349个货品, 可能比较慢")));
        const Json sent = rows("goods_batch_edit").last();
        QCOMPARE(sent["query"].value("q", std::string()), std::string("货"));
        QCOMPARE(sent["body"]["edit_all"], Json(true));
        QCOMPARE(sent["body"]["id_list"].size(), 100u);
        QCOMPARE(sent["body"]["dst_status"], Json(0));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("成功了"));
        QCOMPARE(m_dialogs->progressShown, 1);
        QCOMPARE(m_dialogs->progressHidden, 1);
    }

    void previewIsCappedBySelection() {
        const auto model = listWith(3);
        QCOMPARE(GoodsBatchEdit::previewRows(*model).size(), 3);
        QCOMPARE(GoodsBatchEdit::previewRows(*listWith(0)).size(), 0);
    }

    void outcomes() {
        const auto model = listWith(2);
        const Json body = GoodsBatchEdit::classBody(*model, 9);
        // A positive code is a final answer: its message is shown, the page closes.
        rows("goods_batch_switch") = {Json{{"ret_code", 3}}};
        m_dialogs->confirmAnswers = {true};
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_class", body), SaveOutcome::answered);
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("部分货品未修改"));
        QCOMPARE(m_dialogs->progressHidden, 1);
        // A refusal: the service's message; a second save asks again.
        rows("goods_batch_switch") = {Json{{"refuse", "分类不存在"}}};
        m_dialogs->confirmAnswers = {true, true};
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_class", body), SaveOutcome::notDone);
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("成功了")));
        QCOMPARE(m_dialogs->progressHidden, 2);
        rows("goods_batch_switch").clear();
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_class", body), SaveOutcome::saved);
        QCOMPARE(m_dialogs->confirms.size(), 3);
        QCOMPARE(lastBodyText(), QStringLiteral(R"({"edit_all":false,"id_list":[3,2],"dst_class_id":9})"));
    }

    // The client's time-outs are off: an answer later than them still completes.
    void slowAnswerCompletes() {
        const auto model = listWith(1);
        rows("goods_batch_switch") = {Json{{"delay_ms", 16500}}};
        m_dialogs->confirmAnswers = {true};
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_status", GoodsBatchEdit::statusBody(*model, 1)),
                 SaveOutcome::saved);
    }

    void namePreview_data() {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("shown");
        QTest::newRow("replace") << "" << "" << "热销" << "处理" << "┋┋2020┋处理┋款┋┋";
        QTest::newRow("empty replacement") << "" << "" << "热销" << "" << "┋┋2020热销款┋┋";
        QTest::newRow("head and tail") << "新" << " 特价" << "" << "" << "┋新┋2020热销款┋ 特价┋";
        QTest::newRow("every occurrence") << "" << "" << "0" << "O" << "┋┋2┋O┋2┋O┋热销款┋┋";
    }
    void namePreview() {
        QFETCH(QString, head);
        QFETCH(QString, tail);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, shown);
        GoodsBatchEdit::NameEdit edit{1, head, tail, find, replace};
        QCOMPARE(GoodsBatchEdit::namePreview(QStringLiteral("2020热销款"), edit), shown);
        edit.target = 0; // the code is chosen: the preview still shows the name
        QCOMPARE(GoodsBatchEdit::namePreview(QStringLiteral("2020热销款"), edit), shown);
    }

    void nameAndStatusBodies() {
        const auto model = listWith(1);
        m_dialogs->confirmAnswers = {true, true};
        const GoodsBatchEdit::NameEdit edit{0, QStringLiteral(" A"), QStringLiteral("B "), QStringLiteral("x"), QString()};
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_name", GoodsBatchEdit::nameBody(*model, edit)),
                 SaveOutcome::saved);
        QCOMPARE(lastBodyText(), QStringLiteral(R"({"edit_type":"code","id_list":[3],"edit_all":false,)"
                                                R"("head_str":" A","tail_str":"B ","replace_src":"x","replace_dst":""})"));
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_status", GoodsBatchEdit::statusBody(*model, 1)),
                 SaveOutcome::saved);
        QCOMPARE(lastBodyText(), QStringLiteral(R"({"edit_all":false,"id_list":[3],"dst_status":1})"));
    }

    void pricePreview_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("multiply") << "12.5" << 2 << "0.8" << "10";
        QTest::newRow("divide by 0") << "12.5" << 3 << "0" << "0";
        QTest::newRow("below 0") << "15" << 1 << "20" << "0";
        QTest::newRow("set") << "15" << 4 << "9.9" << "9.9";
        QTest::newRow("exact sum") << "0.1" << 0 << "0.2" << "0.3";
        QTest::newRow("half away from zero") << "1" << 3 << "8" << "0.13";
        QTest::newRow("untouched adds 0") << "7.25" << 0 << "" << "7.25";
    }
    void pricePreview() {
        QFETCH(QString, current);
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        const auto edit = level(2, type, value);
        QCOMPARE(GoodsBatchEdit::newPrice(Decimal::parse(current), edit, 2).toString(), shown);
    }

    void priceRowsAndCurrentPrice() {
        const auto rowsLoaded = testenv::wait(GoodsBatchEdit::loadPriceRows({2, 1}));
        QCOMPARE(rowsLoaded.size(), 2);
        QCOMPARE(rowsLoaded[0].id, 2);
        QCOMPARE(GoodsBatchEdit::currentPrice(rowsLoaded[0], 2).toString(), QStringLiteral("4"));
        // No entry for the level: the default price.
        QCOMPARE(GoodsBatchEdit::currentPrice(rowsLoaded[0], 5).toString(), QStringLiteral("2"));
    }

    void priceBody() {
        const auto model = listWith(2);
        // Nothing typed, or typed and emptied again: no change, no confirmation.
        QList<GoodsBatchEdit::PriceLevelEdit> levels = {level(1, 4, ""), level(2, 0, "")};
        QCOMPARE(GoodsBatchEdit::priceRefusal(levels), tt(QStringLiteral("没有对价格做任何修改!")));
        levels[1].value = GoodsBatchEdit::priceValue(QStringLiteral("5"));
        levels[1].value = GoodsBatchEdit::priceValue(QString());
        QVERIFY(GoodsBatchEdit::priceRefusal(levels).has_value());
        // Division by 0 is refused before any question.
        levels[1] = level(2, 3, "0");
        QVERIFY(GoodsBatchEdit::priceRefusal(levels)->contains(QStringLiteral("价2")));
        levels[1] = level(2, 0, "10");
        levels << level(3, 2, "");
        QVERIFY(!GoodsBatchEdit::priceRefusal(levels));
        m_dialogs->confirmAnswers = {true};
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_price", GoodsBatchEdit::priceBody(*model, levels, 7)),
                 SaveOutcome::saved);
        QCOMPARE(lastBodyText(), QStringLiteral(R"({"id_list":[3,2],"edit_all":false,"default_price_level":7,)"
                                                R"("price_data":[{"level_id":2,"calc_type":0,"calc_value":10.0}]})"));
    }

    void attrBody() {
        const auto model = listWith(1);
        GoodsBatchEdit::AttrChoice choice;
        QCOMPARE(QString::fromStdString(GoodsBatchEdit::attrBody(*model, choice).dump()),
                 QStringLiteral(R"({"id_list":[3],"edit_all":false})"));
        choice.colors = {sku(11, std::nullopt, "红"), sku(12, std::nullopt, "蓝"), sku(std::nullopt, 901, "黑")};
        choice.setAttr(6, {attr(61, 6, "棉")});
        choice.setAttr(5, {attr(51, 5, "大"), attr(52, 5, "小")});
        choice.setAttr(6, {attr(62, 6, "麻")}); // a new choice of a type keeps its place
        const Json body = GoodsBatchEdit::attrBody(*model, choice);
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, (QStringList{"id_list", "edit_all", "goods_attr", "color_list", "std_color_list"}));
        QCOMPARE(body["color_list"], Json::array({11, 12}));
        QCOMPARE(body["std_color_list"], Json::array({901}));
        QCOMPARE(body["goods_attr"].size(), 3u);
        QCOMPARE(body["goods_attr"][0]["id"], Json(62));
        QCOMPARE(body["goods_attr"][2]["id"], Json(52));
        // A refusal through the page's own error path: tips with the service's word.
        rows("goods_batch_switch") = {Json{{"refuse", "属性不存在"}}};
        m_dialogs->confirmAnswers = {true};
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_attr", body, true), SaveOutcome::notDone);
        QCOMPARE(m_dialogs->tips.last(), tt(QStringLiteral("批量修改失败！")) + QStringLiteral("\n属性不存在"));
        rows("goods_batch_switch").clear();
        m_dialogs->confirmAnswers = {true};
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_attr", body, true), SaveOutcome::saved);
    }

    void tradeBody_data() {
        QTest::addColumn<bool>("warn");
        QTest::addColumn<bool>("expiry");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("expDays");
        QTest::addColumn<QString>("tail");
        QTest::newRow("untouched") << false << false << "" << "" << ""
                                   << R"("exp_days":0,"warn_days":0,"stock_warn":false,"upper_limit":null,"lower_limit":null})";
        QTest::newRow("upper only") << true << false << "100" << "" << ""
                                    << R"("exp_days":0,"warn_days":0,"stock_warn":true,"upper_limit":100,"lower_limit":0})";
        QTest::newRow("whole numbers") << true << false << "10.5" << "2" << ""
                                       << R"("exp_days":0,"warn_days":0,"stock_warn":true,"upper_limit":10,"lower_limit":2})";
        QTest::newRow("days with expiry off") << false << false << "" << "" << "30"
                                              << R"("exp_days":30,"warn_days":0,"stock_warn":false,"upper_limit":null,"lower_limit":null})";
        QTest::newRow("warning off drops limits") << false << true << "100" << "5" << "30"
                                                  << R"("exp_days":30,"warn_days":0,"stock_warn":false,"upper_limit":null,"lower_limit":null})";
    }
    void tradeBody() {
        QFETCH(bool, warn);
        QFETCH(bool, expiry);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(QString, expDays);
        QFETCH(QString, tail);
        const auto model = listWith(1);
        GoodsBatchEdit::TradeState state;
        state.stockWarn = warn;
        state.expiry = expiry;
        state.upper = upper;
        state.lower = lower;
        state.expDays = expDays;
        m_dialogs->confirmAnswers = {true};
        QCOMPARE(saveWith(*model, "base/goods/batch_edit_trade_state", GoodsBatchEdit::tradeBody(*model, state)),
                 SaveOutcome::saved);
        const QString head = QStringLiteral(R"({"edit_all":false,"id_list":[3],"batch_state":false,"exp_state":%1,"sn_state":false,)")
                                 .arg(expiry ? QStringLiteral("true") : QStringLiteral("false"));
        QCOMPARE(lastBodyText(), head + tail);
    }
};

QTEST_GUILESS_MAIN(TstGoodsBatchEdit)

#include "tst_goods_batch_edit.moc"

} // namespace tst_goods_batch_edit
