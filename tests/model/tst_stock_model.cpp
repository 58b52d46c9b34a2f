// labels: integration
// The stock model against the stand-in: the query of every read (which keys, in which order,
// with which encodings), what each read gives when the call fails, the cost correction flow
// with a scripted user, and the goods editor's stock guard.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/stock/stock_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_stock_routes.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/toast.h"

#include <QScopeGuard>
#include <QtTest>

namespace tst_stock_model {

using Json = nlohmann::ordered_json;
using standin::Fault;
using testenv::wait;

namespace {
AttrPackageData attrGroup(qint64 type, std::initializer_list<qint64> ids) {
    AttrPackageData g;
    g.typeId = type;
    for (qint64 id : ids) {
        AttrPackageDataAttrList v;
        v.id = id;
        g.attrList.append(v);
    }
    return g;
}

QByteArray dumped(const Json &query) { return QByteArray::fromStdString(query.dump()); }

StockCostTarget costTarget() {
    StockCostTarget t;
    t.goodsId = 701;
    t.goodsName = QStringLiteral("卫衣");
    t.specId = 0;
    t.colorId = 71;
    t.colorName = QStringLiteral("红");
    t.sizeId = 81;
    t.sizeName = QStringLiteral("S");
    t.whseId = 1;
    t.whseName = QStringLiteral("主仓");
    t.costPrice = Decimal::parse(u"9.456");
    return t;
}
} // namespace

class TstStockModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    testenv::ScriptedDialogs &dialogs() { return *m_dialogs; }

    // The answers of one path, each "ok" with retCode 0, or the first refusal.
    QString verdictOf(const char *path) {
        const auto sent = server().requestsTo(QString::fromLatin1(path));
        if (sent.isEmpty())
            return QStringLiteral("none");
        for (const standin::Request &r : sent)
            if (r.verdict != QLatin1String("ok") || !r.answer.contains("\"retCode\":0"))
                return QString::fromUtf8(r.answer);
        return QStringLiteral("ok");
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStockRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        firmFormat() = FirmFormat();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        record.userId = 3001;
        record.ownerId = 3;
        record.viewCostPrice = true;
        Firm::signIn(record);
        firmFormat().decimalPrice = 2;
        firmFormat().decimalQty = 2;
        m_standin->signIn();
        server().clearRequests();
        server().clearFaults();
        Toast::dismissAll();
        dialogs().toasts.clear();
        dialogs().tips.clear();
        dialogs().confirms.clear();
        dialogs().confirmRequests.clear();
        dialogs().confirmAnswers.clear();
        dialogs().inputs.clear();
        dialogs().inputRequests.clear();
        dialogs().inputAnswers.clear();
    }

    // ---- queries ------------------------------------------------------------------------

    // One row per read; each query is also sent, and the stand-in (which checks keys and
    // kinds as the service does) must accept it.
    void queries_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("expected");
        GoodsListDrawerData none;
        StockListArgs plain;
        QTest::newRow("list: no class, warehouse or barcode; switches as 1/0")
            << "report/stock/list" << dumped(StockModel::stockListQuery(plain))
            << "{\"page\":1,\"page_size\":40,\"show_zero\":0,\"show_sku\":0,\"show_whse\":0,\"show_package\":0}";
        StockListArgs full;
        full.classId = 3;
        full.whseId = 2;
        full.barcode = QStringLiteral("69");
        full.showZero = true;
        full.showSku = true;
        full.sortAsc = false;
        full.sortField = QStringLiteral("qty");
        full.filter.status = 0;
        full.filter.minStock = QStringLiteral("1");
        QTest::newRow("list: every key, status 0, descending")
            << "report/stock/list" << dumped(StockModel::stockListQuery(full))
            << "{\"page\":1,\"page_size\":40,\"whse_id\":2,\"class_id\":3,\"barcode\":\"69\",\"show_zero\":1,\"show_sku\":1,\"show_whse\":0,\"show_package\":0,\"desc\":\"qty\",\"min_stock\":\"1\",\"status\":0}";
        StockListArgs halfSort;
        halfSort.sortAsc = true;
        QTest::newRow("list: a direction without a field sends no sort")
            << "report/stock/list" << dumped(StockModel::stockListQuery(halfSort))
            << "{\"page\":1,\"page_size\":40,\"show_zero\":0,\"show_sku\":0,\"show_whse\":0,\"show_package\":0}";
        StockListArgs filtered;
        filtered.sortField = QStringLiteral("qty");
        filtered.filter.begDate = QDateTime(QDate(2024, 3, 5), QTime(15, 20));
        filtered.filter.endDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        filtered.filter.attrList = {attrGroup(4, {41, 42}), attrGroup(5, {51}), attrGroup(4, {43})};
        filtered.filter.priceMap = {{QStringLiteral("1"), {QStringLiteral("2"), QStringLiteral("9")}}};
        QTest::newRow("list: days, attributes (a later type replaces), prices; a field alone no sort")
            << "report/stock/list" << dumped(StockModel::stockListQuery(filtered))
            << "{\"page\":1,\"page_size\":40,\"show_zero\":0,\"show_sku\":0,\"show_whse\":0,\"show_package\":0,\"price_list\":\"{\\\"1\\\":{\\\"min\\\":\\\"2\\\",\\\"max\\\":\\\"9\\\"}}\",\"attr_dict\":\"{\\\"4\\\":[43],\\\"5\\\":[51]}\",\"min_date\":\"2024-03-05 00:00:00\",\"max_date\":\"2024-03-05 23:59:59\"}";
        QTest::newRow("detail: a given 0 is sent")
            << "report/stock/detail" << dumped(StockModel::stockDetailQuery(701, std::nullopt, 0, 71, std::nullopt))
            << "{\"goods_id\":701,\"spec_id\":0,\"color_id\":71}";
        QTest::newRow("history: empty search still sends q")
            << "report/stock/history" << dumped(StockModel::stockHistoryQuery(701, 1, 50, 0, QString()))
            << "{\"page\":1,\"page_size\":50,\"goods_id\":701,\"q\":\"\"}";
        QTest::newRow("history: no search, warehouse 1")
            << "report/stock/history" << dumped(StockModel::stockHistoryQuery(701, 2, 50, 1, std::nullopt))
            << "{\"page\":2,\"page_size\":50,\"goods_id\":701,\"whse_id\":1}";
        QTest::newRow("history sum") << "report/stock/history/sum" << dumped(StockModel::stockHistorySumQuery(701, 0))
                                     << "{\"goods_id\":701}";
        QTest::newRow("class list: class 0 is sent")
            << "report/stock/class" << dumped(StockModel::stockClassListQuery(0, 1, 1000, QString(), false, 0))
            << "{\"page\":1,\"page_size\":1000,\"class_id\":0,\"show_zero\":0}";
        QTest::newRow("class total: show zero by default")
            << "report/stock/class_total" << dumped(StockModel::stockClassTotalQuery(0, none, 2, QString(), true))
            << "{\"whse_id\":2,\"show_zero\":1}";
        QTest::newRow("warn: warehouse 0 left out")
            << "report/stock/warn" << dumped(StockModel::warnListQuery(1, 40, QStringLiteral("upper"), 0))
            << "{\"page\":1,\"page_size\":40,\"warn_type\":\"upper\"}";
        QTest::newRow("batch expiry: no sort key, no sort")
            << "report/stock/batch_exp"
            << dumped(StockModel::batchExpQuery(QStringLiteral("B1"), 2, QString(), 1, 40, std::nullopt, true, std::nullopt))
            << "{\"page\":1,\"page_size\":40,\"exp_state\":2,\"batch_str\":\"B1\"}";
        QTest::newRow("batch expiry: sort key, goods, warehouse")
            << "report/stock/batch_exp"
            << dumped(StockModel::batchExpQuery(QString(), 0, QStringLiteral("衣"), 1, 40, 3, true, QStringLiteral("exp_date")))
            << "{\"page\":1,\"page_size\":40,\"exp_state\":0,\"whse_id\":3,\"goods_str\":\"衣\",\"asc\":\"exp_date\"}";
        QTest::newRow("trend: only goods on order")
            << "report/stock/trend"
            << dumped(StockModel::stockTrendQuery(true, QStringLiteral("avg_sale"), true, 1, 30, QStringLiteral("卫"), 1))
            << "{\"page\":1,\"page_size\":30,\"asc\":\"avg_sale\",\"only_order\":true,\"whse_id\":1,\"q\":\"卫\"}";
        QTest::newRow("trend: only_order never sent as false")
            << "report/stock/trend" << dumped(StockModel::stockTrendQuery(std::nullopt, std::nullopt, false, 1, 30, QString(), 0))
            << "{\"page\":1,\"page_size\":30}";
        QTest::newRow("serial numbers in stock: map 0 spec, 1 size, 2 colour")
            << "report/stock/goods_sn"
            << dumped(StockModel::snStockQuery(701, SkuIdMap{{SkuKey::spec, 61}, {SkuKey::size, 81}, {SkuKey::colour, 71}}, 1))
            << "{\"whse_id\":1,\"goods_id\":701,\"spec_id\":61,\"color_id\":71,\"size_id\":81}";
        QTest::newRow("serial numbers in stock: a missing entry is the bare key")
            << "report/stock/goods_sn" << dumped(StockModel::snStockQuery(701, SkuIdMap{{SkuKey::spec, 61}}, 1))
            << "{\"whse_id\":1,\"goods_id\":701,\"spec_id\":61,\"color_id\":null,\"size_id\":null}";
    }
    void queries() {
        QFETCH(QString, path);
        QFETCH(QByteArray, query);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromUtf8(query), expected);
        wait(DioUtils::requestNetwork<Json>(Method::GET, path, Json::parse(query.toStdString())));
        QCOMPARE(verdictOf(path.toLatin1().constData()), QStringLiteral("ok"));
    }

    // The reads send what the builders build, and the stand-in accepts each.
    void readsSendTheirQueries() {
        GoodsListDrawerData filter;
        filter.status = 1;
        StockListArgs args;
        args.filter = filter;
        QVERIFY(wait(StockModel::loadStockList(args)).isEmpty());
        QVERIFY(wait(StockModel::loadStockClassTotal(1, filter, 0)).has_value());
        wait(StockModel::loadStockClassList(0, 1, 1000, QStringLiteral("衣"), true, 1));
        wait(StockModel::getWarnList(1, 40, QStringLiteral("lower"), std::nullopt));
        wait(StockModel::getBatchExpList(QString(), 1, QString(), 1, 40, 0));
        wait(StockModel::stockTrendList(false, QStringLiteral("avg_sale"), false, 1, 30, QString(), 0));
        wait(StockModel::snTrackList(1, 40, QStringLiteral("SN001")));
        for (const char *path : {"report/stock/list", "report/stock/class_total", "report/stock/class", "report/stock/warn",
                                 "report/stock/batch_exp", "report/stock/trend", "bill/goods/sn_track"})
            QVERIFY2(verdictOf(path) == QLatin1String("ok"), path);
        const auto list = server().requestsTo(QStringLiteral("report/stock/list")).last();
        QCOMPARE(list.queryValue(QStringLiteral("status")), std::optional<QString>(QStringLiteral("1")));
        const auto total = server().requestsTo(QStringLiteral("report/stock/class_total")).last();
        QCOMPARE(total.queryValue(QStringLiteral("show_zero")), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(wait(StockModel::loadSnStock(701, {{SkuKey::spec, 0}}, 1)).size(), 5);
    }

    void emptySerialCodeSendsNothing() {
        QVERIFY(wait(StockModel::snTrackList(1, 40, QString())).isEmpty());
        QCOMPARE(verdictOf("bill/goods/sn_track"), QStringLiteral("none"));
    }

    void stockInfoRecordEmptyOrNone() {
        const auto found = wait(StockModel::loadStockInfo(701));
        QVERIFY(found.has_value());
        QCOMPARE(found->whseList.size(), 2);
        QCOMPARE(found->whseList[0].detail.size(), 2);
        const auto unknown = wait(StockModel::loadStockInfo(999));
        QVERIFY(unknown.has_value()); // an answer without data: an empty record
        QVERIFY(!unknown->goodsId);
        server().addFault({.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("report/stock/info")});
        QVERIFY(!wait(StockModel::loadStockInfo(701)).has_value());
        QCOMPARE(dialogs().currentText(), QStringLiteral("操作失败"));
    }

    void historyPagesAndSums() {
        QCOMPARE(wait(StockModel::loadStockHistory(701, 1, 2, 0)).size(), 2);
        QCOMPARE(wait(StockModel::loadStockHistory(701, 2, 2, 0)).size(), 1);
        QCOMPARE(wait(StockModel::loadStockHistory(701, 1, 2, 0, QStringLiteral("XS"))).size(), 1);
        const Json sums = wait(StockModel::loadStockHistorySum(701, 1));
        QCOMPARE(sums.value("qty", 0.0), 8.0);
        QCOMPARE(sums.value("total", 0.0), 80.0);
    }

    // Each read answers its starting value when the service refuses.
    void failuresGiveStartingValues() {
        server().addFault({.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("*"), .times = -1});
        QVERIFY(wait(StockModel::loadStockList({})).isEmpty());
        QVERIFY(wait(StockModel::getStockDetail(701)).isEmpty());
        QVERIFY(wait(StockModel::loadStockHistory(701, 1, 50, 0)).isEmpty());
        QCOMPARE(wait(StockModel::loadStockHistorySum(701, 0)), Json::object());
        QVERIFY(!wait(StockModel::loadStockClassTotal(0, {}, 0)).has_value());
        QVERIFY(wait(StockModel::loadSnStock(701, {}, 1)).isEmpty());
        QVERIFY(wait(StockModel::getWarnList(1, 40, QStringLiteral("upper"), 1)).isEmpty());
        server().clearFaults();
    }

    // ---- cost correction ------------------------------------------------------------------

    void costFlow_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QStringList>("typed"); // "=" the starting text, "<cancel>" a cancel
        QTest::addColumn<QList<bool>>("answers");                 // to the unchanged-price question
        QTest::addColumn<bool>("serverRefuses");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("cost"); // the cost posted, "" when nothing was sent
        QTest::addColumn<QString>("toast");
        using Typed = QStringList;
        QTest::newRow("no right: toast, no dialog")
            << false << Typed{} << QList<bool>{} << false << false << "" << "没有成本查看权限，无法进行成本调整";
        QTest::newRow("cancelled") << true << Typed{QStringLiteral("<cancel>")} << QList<bool>{} << false << false << "" << "";
        QTest::newRow("empty refused") << true << Typed{QStringLiteral("")} << QList<bool>{} << false << false << "" << "";
        QTest::newRow("text refused") << true << Typed{QStringLiteral("abc")} << QList<bool>{} << false << false << ""
                                      << "";
        QTest::newRow("negative refused") << true << Typed{QStringLiteral("-1")} << QList<bool>{} << false << false << ""
                                          << "";
        QTest::newRow("unchanged, not confirmed") << true << Typed{QStringLiteral("=")} << QList<bool>{false} << false
                                                  << false << "" << "";
        QTest::newRow("unchanged, confirmed: sent with the same cost")
            << true << Typed{QStringLiteral("=")} << QList<bool>{true} << false << true << "9.46" << "货品成本调整成功！";
        QTest::newRow("new cost saved") << true << Typed{QStringLiteral("12.5")} << QList<bool>{} << false << true
                                        << "12.5" << "货品成本调整成功！";
        QTest::newRow("zero is a cost") << true << Typed{QStringLiteral("0")} << QList<bool>{} << false << true << "0.0"
                                        << "货品成本调整成功！";
        QTest::newRow("refused by the service: tips, false, notice closed")
            << true << Typed{QStringLiteral("12.5")} << QList<bool>{} << true << false << "12.5" << "";
    }
    void costFlow() {
        QFETCH(bool, right);
        QFETCH(QStringList, typed);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, serverRefuses);
        QFETCH(bool, result);
        QFETCH(QString, cost);
        QFETCH(QString, toast);
        Firm::data.viewCostPrice = right;
        for (const QString &t : typed)
            dialogs().inputAnswers << (t == QLatin1String("<cancel>") ? std::nullopt
                                       : std::optional<QString>(t == QLatin1String("=") ? QStringLiteral("9.46") : t));
        dialogs().confirmAnswers = answers;
        if (serverRefuses)
            server().addFault({.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("bill/adjust_cost"),
                               .message = QStringLiteral("单据已结账")});
        QCOMPARE(wait(StockModel::forceAdjustCostPrice(costTarget())), result);

        const auto posts = server().requestsTo(QStringLiteral("bill/adjust_cost"));
        QCOMPARE(posts.size(), cost.isEmpty() ? 0 : 1);
        if (!cost.isEmpty()) {
            const Json body = posts.first().json();
            QCOMPARE(QString::fromStdString(body.dump()),
                     QStringLiteral("{\"goods_id\":701,\"whse_id\":1,\"spec_id\":0,\"color_id\":71,\"size_id\":81,\"cost_price\":%1,\"owner_id\":3}")
                         .arg(cost));
            QVERIFY(dialogs().toasts.contains(QStringLiteral("正在调整货品成本，请稍后...")));
            QVERIFY(dialogs().currentText() != QStringLiteral("正在调整货品成本，请稍后..."));
        }
        QCOMPARE(dialogs().currentText(), toast);
        QCOMPARE(dialogs().tips, serverRefuses ? QStringList{QStringLiteral("单据已结账")} : QStringList{});
        QCOMPARE(dialogs().confirms.size(), answers.size());
        if (!answers.isEmpty())
            QCOMPARE(dialogs().confirms.first(), QStringLiteral("价格没有变化，确认继续吗？"));
    }

    void costQuestion() {
        dialogs().inputAnswers = {std::nullopt};
        StockCostTarget t = costTarget();
        t.sizeName.clear();
        wait(StockModel::forceAdjustCostPrice(t));
        QCOMPARE(dialogs().inputRequests.size(), 1);
        const InputRequest &r = dialogs().inputRequests.first();
        QCOMPARE(r.title, QStringLiteral("‡强制调整成本‡\n\n请输入 ┋卫衣--红- 主仓┋ 的成本单价，确认保存后，将更新货品相关所有历史成本，并重算利润等。"
                                         "\n\n警告：请谨慎核对成本后再行调整。"));
        QVERIFY(r.markedTitle);
        QCOMPARE(r.initial, std::optional<QString>(QStringLiteral("9.46")));
        QCOMPARE(r.maxLength, 7);
        QVERIFY(r.numeric);
        QVERIFY(r.autoSelection);
        QVERIFY(!r.enablePaste);
        QVERIFY(r.accept);
        for (const char *bad : {"", " ", "abc", "-1", "+2", "1..2"})
            QVERIFY2(!r.accept(QString::fromUtf8(bad)), bad);
        for (const char *good : {"0", "12.5", ".5"})
            QVERIFY2(r.accept(QString::fromUtf8(good)), good);
    }

    // Under the comma-decimal styles the cost is typed the firm's way, and a cost of 1,000 or
    // more confirmed unchanged is sent as it was (its shown text carried group marks).
    void costInCommaFirm_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("initial");
        QTest::newRow("style 3") << 3 << "1234,5";
        QTest::newRow("style 4") << 4 << "1234,5";
    }
    void costInCommaFirm() {
        QFETCH(int, style);
        QFETCH(QString, initial);
        const int was = firmFormat().currencyStyle;
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([was] {
            firmFormat().currencyStyle = was;
            Currency::init();
        });
        Firm::data.viewCostPrice = true;
        StockCostTarget t = costTarget();
        t.costPrice = Decimal::parse(u"1234.5");
        dialogs().inputAnswers = {std::nullopt};
        wait(StockModel::forceAdjustCostPrice(t));
        const InputRequest r = dialogs().inputRequests.last();
        QCOMPARE(r.initial.value_or(QString()), initial);
        QVERIFY(r.accept(QStringLiteral("12,5")));
        QVERIFY(!r.accept(QStringLiteral("12.5")));
        for (const QString &typed : {initial, QStringLiteral("12,5")}) {
            server().clearRequests();
            dialogs().inputAnswers = {typed};
            dialogs().confirmAnswers = {true}; // the unchanged price's question
            QVERIFY(wait(StockModel::forceAdjustCostPrice(t)));
            const auto posts = server().requestsTo(QStringLiteral("bill/adjust_cost"));
            QCOMPARE(posts.size(), 1);
            QCOMPARE(posts.first().json()["cost_price"].get<double>(), typed == initial ? 1234.5 : 12.5);
        }
    }

    // ---- the goods editor's guard ----------------------------------------------------------

    void guard_data() {
        QTest::addColumn<int>("goodsId"); // 0: a goods not yet saved
        QTest::addColumn<bool>("failRead");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("asked");
        QTest::newRow("-3 in the second row asks; not confirmed stops") << 701 << false << QList<bool>{false} << true << true;
        QTest::newRow("-3 in the second row asks; confirmed goes on") << 701 << false << QList<bool>{true} << false << true;
        QTest::newRow("0 everywhere: no question") << 702 << false << QList<bool>{} << false << false;
        QTest::newRow("a failed read stops") << 701 << true << QList<bool>{} << true << false;
        QTest::newRow("no goods id: nothing read") << 0 << false << QList<bool>{} << false << false;
    }
    void guard() {
        QFETCH(int, goodsId);
        QFETCH(bool, failRead);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, stop);
        QFETCH(bool, asked);
        if (failRead)
            server().addFault({.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("report/stock/detail")});
        dialogs().confirmAnswers = answers;
        StockQuitArgs a;
        if (goodsId)
            a.goodsId = goodsId;
        a.goodsName = QStringLiteral("卫衣");
        a.skuName = QStringLiteral("红");
        a.unitName = QStringLiteral("件");
        a.colorId = 71;
        QCOMPARE(wait(StockModel::checkGoodsSkuStockQuit(a)), stop);
        QCOMPARE(dialogs().confirms.size(), asked ? 1 : 0);
        QCOMPARE(server().requestsTo(QStringLiteral("report/stock/detail")).size(), goodsId ? 1 : 0);
        if (goodsId) {
            const auto sent = server().requestsTo(QStringLiteral("report/stock/detail")).first();
            QCOMPARE(sent.queryValue(QStringLiteral("color_id")), std::optional<QString>(QStringLiteral("71")));
            QVERIFY(!sent.queryValue(QStringLiteral("whse_id")));
        }
        if (failRead)
            QCOMPARE(dialogs().currentText(), QStringLiteral("操作失败"));
        if (asked) {
            const ConfirmRequest &r = dialogs().confirmRequests.first();
            QCOMPARE(r.content, QStringLiteral("【卫衣】存在【红】的库存【-3】件，取消后会导致成为垃圾库存，无法与后续出入库进行匹配，确认要取消吗？"
                                               "\n\n如必须要取消，建议返回去【库存查询】模块核实下【红】涉及库存详情。回溯相关单据或清零后再取消。"));
            QVERIFY(!r.defOk);
            QVERIFY(r.alignStart);
        }
    }
};

QTEST_GUILESS_MAIN(TstStockModel)

#include "tst_stock_model.moc"

} // namespace tst_stock_model
