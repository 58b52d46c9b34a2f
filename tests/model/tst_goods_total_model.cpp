// labels: integration
// The goods report model against the stand-in: the query of every operation (keys, order,
// the sort rule over picks and later loads, the attribute groups, the dates of the
// indicators, the "q" rules), and what each gives when the call fails.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/report/goods_total_model.h"
#include "network/dio_utils.h"
#include "standin_fixture.h"
#include "standin_goods_report_routes.h"
#include "test_env.h"
#include "util/firm_format.h"

#include <QCoroTask>
#include <QtTest>

namespace tst_goods_total_model {

using Json = nlohmann::ordered_json;
using testenv::wait;

namespace {
struct Sent {
    QString path;
    QString query;
};

// The query as sent, without the request layer's own keys: "k=v&k=v".
QString renderQuery(const standin::Request &r) {
    QStringList parts;
    for (const auto &[k, v] : r.query)
        if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
            parts << k + QLatin1Char('=') + v;
    return parts.join(QLatin1Char('&'));
}

std::shared_ptr<ReportDrawerData> decemberFilter() {
    auto f = std::make_shared<ReportDrawerData>();
    f->startTime = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    f->endTime = QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59));
    return f;
}

AttrTypeData attrType(qint64 id, const char *name) {
    AttrTypeData t;
    t.id = id;
    t.name = QString::fromUtf8(name);
    return t;
}

const char *const kRange = "start_time=2026-12-01 00:00:00.000&end_time=2026-12-15 23:59:59.000";
} // namespace

class TstGoodsTotalModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;

    standin::Server &server() { return m_standin->server(); }

    QList<Sent> sentSince(int from) {
        QList<Sent> out;
        const auto all = server().requests();
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].path.startsWith(QLatin1String("report/")))
                out.append({all[i].path, renderQuery(all[i])});
        return out;
    }
    QString lastQuery(const QString &path) {
        const auto sent = server().requestsTo(path);
        return sent.isEmpty() ? QStringLiteral("<none>") : renderQuery(sent.last());
    }
    // Every request answered with retCode 0.
    bool allAccepted() {
        for (const standin::Request &r : server().requests())
            if (r.path.startsWith(QLatin1String("report/")) && !r.answer.contains("\"retCode\":0"))
                return false;
        return true;
    }

    // Runs the operation of the row on a model with the December filter.
    void runOperation(GoodsTotalModel &m, const QString &op) {
        if (op == QLatin1String("purList"))
            wait(m.getGoodsPurchaseList(1, 20, {.q = QStringLiteral("G00"), .sortIndex = 1}));
        else if (op == QLatin1String("saleListGrid"))
            wait(m.getGoodsSaleList(2, 50, {.gridSortKey = QStringLiteral("qty"), .gridSortAsc = true, .expandSku = true}));
        else if (op == QLatin1String("saleListPlain"))
            wait(m.getGoodsSaleList(1, 50, {.gridSortKey = QStringLiteral("qty")}));
        else if (op == QLatin1String("purInfo"))
            wait(m.getGoodsPurchaseInfo(8001));
        else if (op == QLatin1String("saleInfo"))
            wait(m.getGoodsSaleInfo(8001));
        else if (op == QLatin1String("purHistory"))
            wait(m.getGoodsPurchaseHistory(8001, 2, 50));
        else if (op == QLatin1String("saleHistory"))
            wait(m.getGoodsSaleHistory(8001, 1, 20));
        else if (op == QLatin1String("class"))
            wait(m.getGoodsPurClassList(0, 1, 1000, QStringLiteral("水"), QStringLiteral("销售")));
        else if (op == QLatin1String("tpSale"))
            wait(m.GoodsTpTotalList(8001, 0, QStringLiteral("销售")));
        else if (op == QLatin1String("tpPur"))
            wait(m.GoodsTpTotalList(8001, 2, QStringLiteral("其它")));
        else if (op == QLatin1String("tpCount"))
            wait(m.getGoodsTpCount(8001));
        else if (op == QLatin1String("jxcList"))
            wait(m.getGoodsJxcList(std::nullopt, 1, 50, QString()));
        else if (op == QLatin1String("jxcListGoods"))
            wait(m.getGoodsJxcList(8001, 1, 1, std::nullopt, QStringLiteral("sale_qty"), false));
        else if (op == QLatin1String("jxcSum"))
            wait(m.getGoodsJxcListSum(std::nullopt, QStringLiteral("G")));
        else if (op == QLatin1String("jxcSumGoods"))
            wait(m.getGoodsJxcListSum(8001));
        else if (op == QLatin1String("jxcHistory"))
            wait(m.getGoodsJxcHistory(8001, 1, 30));
        else if (op == QLatin1String("analysis"))
            wait(m.goodsJxcAnalysis(true, QStringLiteral("sale_qty"), {1, 4}, 1, 50));
        else if (op == QLatin1String("analysisSum"))
            wait(m.goodsJxcAnalysisSum());
        else
            QFAIL("unknown operation");
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsReportRoutes(server());
    }
    void cleanupTestCase() {
        Firm::reset();
        firmFormat() = FirmFormat();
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
        Firm::attrTypeList = {attrType(31, "颜色"), attrType(32, "尺码")};
        m_standin->signIn();
        server().clearRequests();
        server().clearFaults();
    }

    void sortLists() {
        GoodsTotalModel m;
        QCOMPARE(m.sortIndex, 0);
        QCOMPARE(m.sortAsc, false);
        QCOMPARE(m.purSortList.size(), 4);
        QCOMPARE(m.saleSortList.size(), 5);
        QCOMPARE(m.saleSortList[4].title, QStringLiteral("毛利"));
        QCOMPARE(m.saleSortList[4].key, QStringLiteral("profit"));
        QCOMPARE(m.purSortList[2].tips, QStringLiteral("按照货品共进货了多少单进行排序"));
        QCOMPARE(m.purSortList[0].key, QString());
        QStringList tp;
        for (const GoodsSortOption &o : m.tpSortList)
            tp << o.title + QLatin1Char(':') + o.key;
        QCOMPARE(tp, QStringList({"排序-金额:total", "排序-数量:qty", "排序-利润:profit", "排序-均价:price"}));
    }

    // Each operation once on a fresh model: path and query in order; the stand-in, which
    // checks keys as the service does, accepts each.
    void queries_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        const QString r = QString::fromLatin1(kRange);
        QTest::newRow("purchase list, a new sort starts descending")
            << "purList" << "report/goods_pur/list"
            << "page=1&page_size=20&q=G00&" + r + "&desc=qty&expand_sku=false";
        QTest::newRow("sale list, grid sort") << "saleListGrid" << "report/goods_sale/list"
                                              << "page=2&page_size=50&" + r + "&asc=qty&expand_sku=true";
        QTest::newRow("sale list, grid sort without direction sends none")
            << "saleListPlain" << "report/goods_sale/list" << "page=1&page_size=50&" + r + "&expand_sku=false";
        QTest::newRow("purchase info") << "purInfo" << "report/goods_pur/info" << "goods_id=8001&" + r;
        QTest::newRow("sale info") << "saleInfo" << "report/goods_sale/info" << "goods_id=8001&" + r;
        QTest::newRow("purchase history") << "purHistory" << "report/goods_pur/history"
                                          << "page=2&page_size=50&goods_id=8001&" + r;
        QTest::newRow("sale history") << "saleHistory" << "report/goods_sale/history"
                                      << "page=1&page_size=20&goods_id=8001&" + r;
        QTest::newRow("class totals, the purchase path for sales too")
            << "class" << "report/goods_pur/class"
            << "page=1&page_size=1000&class_id=0&total_type=销售&q=水&" + r;
        QTest::newRow("partners on the first load keep the stored entry's direction")
            << "tpSale" << "report/goods_sale/tp"
            << "page=1&page_size=30&goods_id=8001&tp_type=销售&" + r + "&desc=total";
        QTest::newRow("partners of another kind read the purchase path")
            << "tpPur" << "report/goods_pur/tp" << "page=1&page_size=30&goods_id=8001&tp_type=其它&" + r + "&desc=profit";
        QTest::newRow("partner count sends the goods id only") << "tpCount" << "report/goods_sale/tp_count" << "id=8001";
        QTest::newRow("jxc list: empty search still sends q")
            << "jxcList" << "report/goods_jxc/list" << "grp_type=0&page=1&page_size=50&" + r + "&q=";
        QTest::newRow("jxc list of one goods, sorted, no search")
            << "jxcListGoods" << "report/goods_jxc/list"
            << "grp_type=0&page=1&page_size=1&" + r + "&desc=sale_qty&goods_id=8001";
        QTest::newRow("jxc sums with search") << "jxcSum" << "report/goods_jxc/list/sum" << "grp_type=0&" + r + "&q=G";
        QTest::newRow("jxc sums of one goods") << "jxcSumGoods" << "report/goods_jxc/list/sum"
                                               << "grp_type=0&" + r + "&goods_id=8001";
        QTest::newRow("jxc history") << "jxcHistory" << "report/goods_jxc/history"
                                     << "page=1&page_size=30&id=8001&grp_index=0&" + r;
        QTest::newRow("analysis: groups, sort, dates only")
            << "analysis" << "report/goods_jxc/analysis"
            << "page=1&page_size=50&grp_month=true&grp_goods=true&asc=sale_qty&start_time=2026-12-01&end_time=2026-12-15";
        QTest::newRow("analysis sums: no groups, no sort, dates only")
            << "analysisSum" << "report/goods_jxc/analysis/sum"
            << "page=1&page_size=50&start_time=2026-12-01&end_time=2026-12-15";
    }
    void queries() {
        QFETCH(QString, op);
        QFETCH(QString, path);
        QFETCH(QString, query);
        GoodsTotalModel m;
        m.filter = decemberFilter();
        runOperation(m, op);
        QCOMPARE(lastQuery(path), query);
        QVERIFY2(allAccepted(), qPrintable(QString::fromUtf8(server().requests().last().answer)));
    }

    // Picks flip; every other load keeps the order the list shows, so page 2, a refresh and
    // two overlapping loads all come in the picked order.
    void sortPicksAndLaterLoads() {
        GoodsTotalModel m;
        const auto sale = [&m](int page, int index, bool picked) {
            return m.getGoodsSaleList(page, 20, {.sortIndex = index, .sortPicked = picked});
        };
        const auto sortOf = [this] {
            const QString q = lastQuery(QStringLiteral("report/goods_sale/list"));
            for (const QString &part : q.split(QLatin1Char('&')))
                if (part.startsWith(QLatin1String("asc=")) || part.startsWith(QLatin1String("desc=")))
                    return part;
            return QStringLiteral("<none>");
        };
        wait(sale(1, 0, true));
        QCOMPARE(sortOf(), QStringLiteral("asc="));
        wait(sale(1, 3, true));
        QCOMPARE(sortOf(), QStringLiteral("desc=total"));
        wait(sale(1, 3, true));
        QCOMPARE(sortOf(), QStringLiteral("asc=total"));
        wait(sale(2, 3, false)); // next page
        QCOMPARE(sortOf(), QStringLiteral("asc=total"));
        wait(sale(1, 3, false)); // refresh
        QCOMPARE(sortOf(), QStringLiteral("asc=total"));
        const int before = int(server().requests().size());
        auto a = sale(1, 3, false);
        auto b = sale(2, 3, false);
        wait(std::move(a));
        wait(std::move(b));
        const QList<Sent> both = sentSince(before);
        QCOMPARE(both.size(), 2);
        for (const Sent &s : both)
            QVERIFY2(s.query.contains(QLatin1String("&asc=total&")), qPrintable(s.query));
        QCOMPARE(m.sortIndex, 3);
        QCOMPARE(m.sortAsc, true);
        // A load naming another entry stores it, descending.
        wait(sale(1, 1, false));
        QCOMPARE(sortOf(), QStringLiteral("desc=qty"));
        // The partner list shares the pair: a pick of the stored entry flips it.
        wait(m.GoodsTpTotalList(8001, 1, QStringLiteral("销售"), 1, true));
        QVERIFY(lastQuery(QStringLiteral("report/goods_sale/tp")).endsWith(QLatin1String("asc=qty")));
        wait(m.GoodsTpTotalList(8001, 1, QStringLiteral("销售"), 2));
        QVERIFY(lastQuery(QStringLiteral("report/goods_sale/tp")).startsWith(QLatin1String("page=2&")));
        QVERIFY(lastQuery(QStringLiteral("report/goods_sale/tp")).endsWith(QLatin1String("asc=qty")));
    }

    void analysisGroups_data() {
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<QString>("keys");
        QTest::newRow("none") << QList<int>() << "page=1&page_size=50";
        QTest::newRow("day, shop, warehouse, class")
            << QList<int>{0, 2, 3, 5} << "page=1&page_size=50&grp_day=true&grp_shop=true&grp_whse=true&grp_class=true";
        QTest::newRow("the second attribute type only") << QList<int>{7} << "page=1&page_size=50&grp_attr_types=32";
        QTest::newRow("both types, in the firm's order") << QList<int>{7, 6} << "page=1&page_size=50&grp_attr_types=31,32";
        QTest::newRow("a code past the types is ignored") << QList<int>{9} << "page=1&page_size=50";
    }
    void analysisGroups() {
        QFETCH(QList<int>, groups);
        QFETCH(QString, keys);
        GoodsTotalModel m; // no range: no dates are sent
        const QList<Json> rows = wait(m.goodsJxcAnalysis(std::nullopt, QStringLiteral("qty"), groups, 1, 50));
        QCOMPARE(lastQuery(QStringLiteral("report/goods_jxc/analysis")), keys);
        QCOMPARE(rows.size(), 3);
        if (groups.contains(7))
            QVERIFY(rows[0].contains("attr_type_32"));
    }

    // A failure gives none, [] or {} (the request layer has its toast).
    void failures_data() {
        QTest::addColumn<bool>("negative");
        QTest::newRow("HTTP 500") << false;
        QTest::newRow("retCode -1") << true;
    }
    void failures() {
        QFETCH(bool, negative);
        standin::Fault f;
        f.kind = negative ? standin::Fault::Kind::NegativeCode : standin::Fault::Kind::Status;
        f.status = 500;
        f.path = QStringLiteral("report/*");
        f.times = -1;
        server().addFault(f);
        GoodsTotalModel m;
        QVERIFY(!wait(m.getGoodsPurchaseList(1, 20)));
        QVERIFY(!wait(m.getGoodsSaleList(1, 20)));
        QVERIFY(!wait(m.getGoodsPurchaseInfo(8001)));
        QVERIFY(!wait(m.getGoodsSaleInfo(8001)));
        QVERIFY(!wait(m.getGoodsTpCount(8001)));
        QVERIFY(wait(m.getGoodsPurchaseHistory(8001, 1, 20)).isEmpty());
        QVERIFY(wait(m.getGoodsSaleHistory(8001, 1, 20)).isEmpty());
        QVERIFY(wait(m.getGoodsPurClassList(0, 1, 1000, QString(), QStringLiteral("进货"))).isEmpty());
        QVERIFY(wait(m.GoodsTpTotalList(8001, 0, QStringLiteral("销售"))).isEmpty());
        QVERIFY(wait(m.getGoodsJxcList(std::nullopt, 1, 50)).isEmpty());
        QVERIFY(wait(m.getGoodsJxcHistory(8001, 1, 50)).isEmpty());
        QVERIFY(wait(m.goodsJxcAnalysis(std::nullopt, std::nullopt, {}, 1, 50)).isEmpty());
        QCOMPARE(wait(m.getGoodsJxcListSum(std::nullopt)), Json::object());
        QCOMPARE(wait(m.goodsJxcAnalysisSum()), Json::object());
        server().clearFaults();
        // And the answers when the service replies.
        QCOMPARE(wait(m.getGoodsJxcList(std::nullopt, 2, 50)).size(), 10);
        QCOMPARE(wait(m.getGoodsTpCount(8001))->count, 3);
        QCOMPARE(wait(m.getGoodsJxcListSum(8001)).value("unit_name", ""), "件");
    }

    // The partner count is the same whatever the period.
    void tpCountIgnoresFilter() {
        GoodsTotalModel m;
        m.filter = decemberFilter();
        wait(m.getGoodsTpCount(8001));
        m.filter->startTime.reset();
        wait(m.getGoodsTpCount(8001));
        const auto sent = server().requestsTo(QStringLiteral("report/goods_sale/tp_count"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(renderQuery(sent[0]), QStringLiteral("id=8001"));
        QCOMPARE(renderQuery(sent[1]), QStringLiteral("id=8001"));
    }
};

QTEST_GUILESS_MAIN(TstGoodsTotalModel)

#include "tst_goods_total_model.moc"
} // namespace tst_goods_total_model
