// labels: integration
// The staff performance and price tracking rules: the sort sequence a pick sends, shares and
// sums in exact decimals, the masking of profits without the cost right, the detail page's
// bare date keys and bill texts, only the latest answer kept; the tracked-price rows, the
// Escape and Back orders and the compact page's paging against the stand-in.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/report/performance_rules.h"
#include "model/report/price_track_rules.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "standin_tp_routes.h"
#include "test_env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_staff_price_rules {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
PerformanceData perfRow(qint64 id, double saleTotal, double profit) {
    PerformanceData r;
    r.id = id;
    r.name = QStringLiteral("员工%1").arg(id);
    r.saleTotal = saleTotal;
    r.saleQty = saleTotal / 10;
    r.profit = profit;
    r.saleBillCount = 1;
    return r;
}

PriceTrackDetailData record(int lines) {
    PriceTrackDetailData r;
    r.goodsId = 801;
    r.tpId = 501;
    r.tpName = QStringLiteral("华联超市");
    r.levelId = 2;
    r.levelName = QStringLiteral("批发价");
    for (int i = 0; i < lines; ++i) {
        PriceTrackDetailDataDetail d;
        d.specId = i + 1;
        d.specName = QStringLiteral("S%1").arg(i);
        d.price = 10 + i;
        d.discount = 0.9;
        d.finalPrice = (10 + i) * 0.9;
        r.detail << d;
    }
    return r;
}

std::optional<QString> sent(const standin::Request &r, const char *key) { return r.queryValue(QString::fromLatin1(key)); }
} // namespace

class TstStaffPriceRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> requests(const char *path) { return server().requestsTo(QString::fromLatin1(path)); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installTpRoutes(server());
        // The fixture's rows alone: seeding adds to what the stand-in's own fixtures hold.
        for (const char *store : {"performance", "performance_bill", "performance_top", "price_track", "goods_info", "tp"})
            server().store().collection(QString::fromLatin1(store)).rows.clear();
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/forms/fixtures/staff_price_reports.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().zeroPadding = true; // the digits show
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.viewCostPrice = true;
        Firm::signIn(record);
        m_standin->signIn();
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().zeroPadding = true; // the digits show
        server().clearRequests();
        server().clearFaults();
    }

    // ---- performance ----

    // The first load asks "desc" = "sale_total"; "销售数量" flips to ascending, again back.
    void sortSequence() {
        perfreport::PerformanceListState state;
        QVERIFY(testenv::wait(state.load()));
        state.sort.pick(1);
        QVERIFY(testenv::wait(state.load()));
        state.sort.pick(1);
        QVERIFY(testenv::wait(state.load()));
        const auto r = requests("report/performance/list");
        QCOMPARE(r.size(), 3);
        QCOMPARE(sent(r[0], "desc"), std::optional<QString>(QStringLiteral("sale_total")));
        QVERIFY(!sent(r[0], "start_time") && !sent(r[0], "end_time"));
        QCOMPARE(sent(r[1], "asc"), std::optional<QString>(QStringLiteral("sale_qty")));
        QVERIFY(!sent(r[1], "desc"));
        QCOMPARE(sent(r[2], "desc"), std::optional<QString>(QStringLiteral("sale_qty")));
        // Descending by quantity again: 50 first.
        QCOMPARE(state.rows.first().id, std::optional<qint64>(12));
        QCOMPARE(state.sum, Decimal(80));
    }

    void shares_data() {
        QTest::addColumn<QList<double>>("totals");
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<bool>("equalRing");
        QTest::newRow("300/100/0") << QList<double>{300, 100, 0} << QStringList{"75.00%", "25.00%", "0.00%"}
                                   << "400.00" << false;
        QTest::newRow("thirds") << QList<double>{1, 1, 1} << QStringList{"33.33%", "33.33%", "33.33%"} << "3.00"
                                << false;
        QTest::newRow("all zero") << QList<double>{0, 0} << QStringList{"0%", "0%"} << "0.00" << true;
        QTest::newRow("a loss") << QList<double>{150, -50} << QStringList{"150.00%", "-50.00%"} << "100.00" << false;
    }
    void shares() {
        QFETCH(QList<double>, totals);
        QFETCH(QStringList, shares);
        QFETCH(QString, sum);
        QFETCH(bool, equalRing);
        QList<PerformanceData> rows;
        for (qsizetype i = 0; i < totals.size(); ++i)
            rows << perfRow(i + 1, totals[i], 0);
        const perfreport::Summary s = perfreport::summarize(rows, QStringLiteral("sale_total"), true);
        QCOMPARE(s.count, int(totals.size()));
        QCOMPARE(s.shares, shares);
        QCOMPARE(s.sumText, sum);
        QCOMPARE(s.ring.size(), totals.size());
        if (equalRing)
            for (double v : s.ring)
                QCOMPARE(v, 1.0);
        else
            QCOMPARE(s.ring.first(), totals.first() / s.sum.toDouble());
    }

    // The profit measure without the right shows "***" everywhere and equal sections; other
    // measures and the right show the figures.
    void masking_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("equalRing");
        QTest::newRow("profit, right") << "profit" << true << "60.00" << "133.33%" << "+80.00" << false;
        QTest::newRow("profit, no right") << "profit" << false << "***" << "***" << "***" << true;
        QTest::newRow("amount, no right") << "sale_total" << false << "400.00" << "75.00%" << "300.00" << false;
    }
    void masking() {
        QFETCH(QString, key);
        QFETCH(bool, right);
        QFETCH(QString, sum);
        QFETCH(QString, share);
        QFETCH(QString, card);
        QFETCH(bool, equalRing);
        const QList<PerformanceData> rows = {perfRow(1, 300, 80), perfRow(2, 100, -20)};
        const perfreport::Summary s = perfreport::summarize(rows, key, right);
        QCOMPARE(s.sumText, sum);
        QCOMPARE(s.shares.first(), share);
        QCOMPARE(perfreport::cardValueText(rows.first(), key, right), card);
        QCOMPARE(s.ring.first() == 1.0 && s.ring.last() == 1.0, equalRing);
    }

    void cardProfitSigns() {
        QCOMPARE(perfreport::cardValueText(perfRow(1, 0, 12.5), QStringLiteral("profit"), true), QStringLiteral("+12.50"));
        QCOMPARE(perfreport::cardValueText(perfRow(1, 0, -3), QStringLiteral("profit"), true), QStringLiteral("-3.00"));
        QCOMPARE(perfreport::cardValueText(perfRow(1, 0, 0), QStringLiteral("profit"), true), QStringLiteral("0.00"));
        // A profit the service withheld is masked in the grid row, and a row turns back whole.
        PerformanceData withheld = perfRow(11, 300, 0);
        withheld.profit.reset();
        const Json row = perfreport::gridRow(withheld, true);
        QCOMPARE(row["profit"], Json("***"));
        QCOMPARE(perfreport::rowRecord(row).id, std::optional<qint64>(11));
        QVERIFY(!perfreport::rowRecord(row).profit);
    }

    // Both dates always go: a missing one as the bare key.
    void detailQuery() {
        const Json bare = perfreport::detailQuery(2, std::nullopt, std::nullopt, 11);
        QCOMPARE(QString::fromStdString(bare.dump()),
                 QStringLiteral(R"({"page":2,"page_size":10,"start_time":null,"end_time":null,"owner_id":11})"));
        const Json dated = perfreport::detailQuery(1, QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                                                   QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), 11);
        QCOMPARE(dated["start_time"], Json("2026-12-01 00:00:00.000"));
        QCOMPARE(perfreport::rangeText(std::nullopt, std::nullopt), QStringLiteral(" ~ "));
    }

    void billTexts_data() {
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("profit");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("texts");
        QTest::addColumn<uint>("colour");
        QTest::newRow("sale") << 3.0 << 12.5 << 4.25 << true << "3.00|12.50|+4.25" << uint(perfreport::kProfitGain);
        QTest::newRow("return") << -2.0 << -40.0 << -8.0 << true << "2.00|40.00|-8.00" << uint(perfreport::kProfitLoss);
        QTest::newRow("no profit") << 1.0 << 5.0 << 0.0 << true << "1.00|5.00|0.00" << uint(perfreport::kProfitGain);
        QTest::newRow("no right") << 1.0 << 5.0 << 2.0 << false << "1.00|5.00|***" << uint(perfreport::kProfitGain);
    }
    void billTexts() {
        QFETCH(double, qty);
        QFETCH(double, total);
        QFETCH(double, profit);
        QFETCH(bool, right);
        QFETCH(QString, texts);
        QFETCH(uint, colour);
        PerformanceInfoDataBillList b;
        b.qty = qty;
        b.total = total;
        b.profit = profit;
        QCOMPARE(perfreport::billQtyText(b) + '|' + perfreport::billTotalText(b) + '|' +
                     perfreport::billProfitText(b, right),
                 texts);
        QCOMPARE(uint(perfreport::billProfitColour(b)), colour);
    }

    void topRing() {
        QCOMPARE(perfreport::topRing({150, 90, 60}, 300), (QList<double>{0.5, 0.3, 0.2}));
        QCOMPARE(perfreport::topRing({0, 0}, 0), (QList<double>{1, 1}));
        QCOMPARE(perfreport::topRing({5}, std::nullopt), (QList<double>{1}));
    }

    // A slow first answer that arrives after a fast second one changes nothing.
    void latestAnswerWins() {
        perfreport::PerformanceListState state;
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = QStringLiteral("report/performance/list");
        slow.delayMs = 400;
        server().addFault(slow);
        bool firstKept = true;
        bool firstDone = false;
        [](perfreport::PerformanceListState &s, bool &kept, bool &done) -> QCoro::Task<void> {
            kept = co_await s.load();
            done = true;
        }(state, firstKept, firstDone);
        state.sort.pick(1); // ascending by quantity: 王二 (50) comes last
        QVERIFY(testenv::wait(state.load()));
        const QList<PerformanceData> second = state.rows;
        QCOMPARE(second.last().id, std::optional<qint64>(12));
        QTRY_VERIFY(firstDone);
        QVERIFY(!firstKept);
        QCOMPARE(state.rows.size(), second.size());
        for (qsizetype i = 0; i < second.size(); ++i)
            QCOMPARE(state.rows[i].id, second[i].id);
        QCOMPARE(state.key(), QStringLiteral("sale_qty"));
    }

    // ---- price tracking ----

    void expandRows() {
        const QList<Json> rows = pricetrack::expandRows({record(3), record(0), record(1)});
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[1]["spec_id"], Json(2));
        QCOMPARE(rows[1]["price"], Json(11.0));
        QCOMPARE(rows[1]["tp_name"], Json("华联超市"));
        QCOMPARE(rows[3]["spec_name"], Json("S0"));
        // A row gives back its record with every line, not only its own; the rows do not copy
        // the lines (a row of an unknown record gives its own line).
        QVERIFY(!rows[1].contains("detail"));
        pricetrack::TrackedRecords kept;
        kept.add({record(3), record(0), record(1)});
        const PriceTrackDetailData back = *kept.recordOf(rows[1]);
        QCOMPARE(back.detail.size(), 3);
        QCOMPARE(back.levelId, std::optional<qint64>(2));
        const PriceTrackDetailData own = pricetrack::recordOfRow(rows[1]);
        QCOMPARE(own.detail.size(), 1);
        QCOMPARE(own.detail[0].specId, std::optional<qint64>(2));
        kept.clear();
        QCOMPARE(kept.recordOf(rows[1])->detail.size(), 1);
        // The same row gives the same shared record, so an editor's save is seen by the next.
        QCOMPARE(kept.recordOf(rows[1]), kept.recordOf(rows[1]));
        const auto key = pricetrack::deleteKeyOfRow(rows[2]);
        QVERIFY(key);
        QCOMPARE(key->specId, 3);
        QCOMPARE(key->levelId, 2);
        Json noLevel = rows[0];
        noLevel.erase("level_id");
        QVERIFY(!pricetrack::deleteKeyOfRow(noLevel));
    }

    void goodsFields() {
        QList<BaseFieldConfigData> fields;
        for (auto [key, state] : {std::pair{"品名", 1}, {"条码", 1}, {"主图", 0}, {"货号", 1}}) {
            BaseFieldConfigData f;
            f.fieldKey = QString::fromUtf8(key);
            f.state = state;
            fields << f;
        }
        QCOMPARE(pricetrack::goodsFieldKeys(fields), (QStringList{"品名", "货号"}));
    }

    void escapeOrder() {
        pricetrack::Selection s;
        s.goods = GoodsInfoData();
        s.tp = TpData();
        QVERIFY(pricetrack::dropOnEscape(s));
        QVERIFY(!s.goods && s.tp);
        QVERIFY(pricetrack::dropOnEscape(s));
        QVERIFY(!s.any());
        QVERIFY(!pricetrack::dropOnEscape(s));
    }

    void backSteps_data() {
        QTest::addColumn<bool>("goods");
        QTest::addColumn<bool>("tp");
        QTest::addColumn<bool>("goodsLast");
        QTest::addColumn<int>("step");
        QTest::newRow("both, goods last") << true << true << true << int(pricetrack::BackStep::dropGoods);
        QTest::newRow("both, partner last") << true << true << false << int(pricetrack::BackStep::dropPartner);
        QTest::newRow("goods only") << true << false << true << int(pricetrack::BackStep::dropOnly);
        QTest::newRow("partner only") << false << true << true << int(pricetrack::BackStep::dropOnly);
        QTest::newRow("none") << false << false << false << int(pricetrack::BackStep::close);
    }
    void backSteps() {
        QFETCH(bool, goods);
        QFETCH(bool, tp);
        QFETCH(bool, goodsLast);
        QFETCH(int, step);
        pricetrack::Selection s;
        if (goods)
            s.goods = GoodsInfoData();
        if (tp)
            s.tp = TpData();
        QCOMPARE(int(pricetrack::backStep(s, goodsLast)), step);
    }

    // Opened on goods 801 and partner 501: three Backs drop the goods, then the partner (the
    // goods list shows from page 1), then close.
    void pageBackMachine() {
        pricetrack::PriceTrackPageState page;
        testenv::wait(page.loadInitData(801, 501));
        QCOMPARE(page.view(), pricetrack::PriceTrackPageState::View::editor);
        QCOMPARE(page.records.rows.size(), 6);
        QVERIFY(!testenv::wait(page.back()));
        QCOMPARE(page.view(), pricetrack::PriceTrackPageState::View::records);
        QVERIFY(!page.selection.goods && page.selection.tp);
        QCOMPARE(page.records.rows.size(), 12); // partner 501 over all goods
        QVERIFY(!testenv::wait(page.back()));
        QCOMPARE(page.view(), pricetrack::PriceTrackPageState::View::goodsList);
        QCOMPARE(page.goodsList.rows.size(), 3);
        QCOMPARE(page.rowCount(), 3);
        QVERIFY(page.goodsList.finished);
        QCOMPARE(sent(requests("report/price_track/list").last(), "page"), std::optional<QString>(QStringLiteral("1")));
        // Newest change first.
        QCOMPARE(page.goodsList.rows.first().goodsId, std::optional<qint64>(802));
        QVERIFY(testenv::wait(page.back()));
    }

    // The goods alone: 24 records, 20 on the first page (more to come), 24 after the next.
    void pagePagingAndNarrowing() {
        pricetrack::PriceTrackPageState page;
        testenv::wait(page.loadInitData(801, std::nullopt));
        QCOMPARE(page.rowCount(), 20);
        QVERIFY(!page.shownPaging().finished);
        testenv::wait(page.loadMore());
        QCOMPARE(page.rowCount(), 24);
        QVERIFY(page.shownPaging().finished);
        // A tap on a record narrows to its partner: the editor view on that partner's records.
        const qint64 tp = page.records.rows[7].tpId.value_or(0);
        testenv::wait(page.tapRecord(7));
        QCOMPARE(page.view(), pricetrack::PriceTrackPageState::View::editor);
        QVERIFY(!page.goodsLastChosen);
        for (const PriceTrackDetailData &r : page.records.rows)
            QCOMPARE(r.tpId.value_or(0), tp);
        QCOMPARE(sent(requests("report/price_track/detail").last(), "tp_type"),
                 std::optional<QString>(QString::number(page.selection.tp->type.value_or(-1))));
        // Back now drops the partner, chosen last.
        testenv::wait(page.back());
        QVERIFY(page.selection.goods && !page.selection.tp);
    }

    // A reset asked for while a load runs supersedes it: the rows are those of the new choice.
    void resetSupersedesRunningLoad() {
        pricetrack::PriceTrackPageState page;
        testenv::wait(page.loadInitData(802, std::nullopt));
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = QStringLiteral("report/price_track/detail");
        slow.delayMs = 400;
        server().addFault(slow);
        bool done = false;
        [](pricetrack::PriceTrackPageState &p, bool &done) -> QCoro::Task<void> {
            co_await p.loadDetailData(true);
            done = true;
        }(page, done);
        TpData tp;
        tp.id = 503;
        tp.type = 2;
        tp.name = QStringLiteral("东方批发");
        testenv::wait(page.chooseTp(tp));
        QTRY_VERIFY(done);
        QCOMPARE(page.records.rows.size(), 3);
        for (const PriceTrackDetailData &r : page.records.rows)
            QCOMPARE(r.tpId, std::optional<qint64>(503));
        QVERIFY(!page.records.loading);
    }

    // A long-press deletion asks first, deletes one specification and reloads from page 1.
    void deleteThenReset() {
        pricetrack::PriceTrackPageState page;
        testenv::wait(page.loadInitData(801, std::nullopt));
        m_dialogs->confirmAnswers << false;
        QVERIFY(!testenv::wait(page.deleteLine(0, 1)));
        QCOMPARE(requests("report/price_track/detail").size(), 1);
        m_dialogs->confirmAnswers << true;
        const qsizetype before = requests("report/price_track/detail").size();
        QVERIFY(testenv::wait(page.deleteLine(0, 1)));
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("确认删除当前跟踪价吗?"));
        QCOMPARE(requests("report/price_track/detail").size(), before + 2); // DELETE, then page 1
        QCOMPARE(page.records.rows.first().detail.size(), 2);
        QCOMPARE(page.rowCount(), 20);
        QCOMPARE(sent(requests("report/price_track/detail").last(), "page"), std::optional<QString>(QStringLiteral("1")));
        QVERIFY(testenv::wait(page.deleteLine(0, 5)) == false); // no such line: nothing asked
    }
};

QTEST_GUILESS_MAIN(TstStaffPriceRules)

#include "tst_staff_price_rules.moc"

} // namespace tst_staff_price_rules
