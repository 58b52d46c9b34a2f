// labels: gui integration
// The compact goods report pages against the stand-in: one goods' purchase-sale-stock history
// 30 a page with its five signed blocks and the period change; the purchase and sale totals
// pages (day entries, sort picks, sheets, the export button) and one goods' detail pages
// (partners, counts, paging, detail order, a period change during a load); the partners.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "model/report/goods_compact_report.h"
#include "model/report/goods_total_model.h"
#include "pages/report/goods/goods_detail_page.h"
#include "pages/report/goods/goods_jxc_info_page.h"
#include "pages/report/goods/goods_totals_page.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_report_routes.h"
#include "standin_report_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/list/super_selector.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

namespace tst_goods_report_pages {

using Json = nlohmann::ordered_json;

template <class W> W *shownScreen() {
    for (auto *w : DialogRoute::defaultHost()->findChildren<W *>())
        if (DialogRoute::of(w) && !DialogRoute::of(w)->isClosed())
            return w;
    return nullptr;
}

class TstGoodsReportPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> sent(const char *path) { return server().requestsTo(QString::fromLatin1(path)); }

    void signIn(bool cost) {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.viewCostPrice = cost;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
    }

    static GoodsJxcListData goods(qint64 id) {
        GoodsJxcListData d;
        d.goodsId = id;
        d.goodsName = QStringLiteral("货品%1").arg(id - standin::kGoodsReportFirstId + 1, 3, 10, QLatin1Char('0'));
        d.unitName = QStringLiteral("件");
        d.photo = QStringLiteral("goods/%1.png").arg(id);
        return d;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installGoodsReportRoutes(server());
        standin::installReportRoutes(server());
        // No module is listed: every page opens.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        Routes::routesList = FormRouteList::pageRoutes();
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
    }
    void cleanupTestCase() {
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
        signIn(true);
        server().clearRequests();
        server().clearFaults();
    }

    // 60 movements: 30, 30, then an empty page ends the list and nothing more is asked.
    void jxcHistoryPaging() {
        GoodsJxcInfoPage page(goods(standin::kGoodsReportFirstId + 1), std::make_shared<GoodsTotalModel>());
        page.resize(420, 800);
        page.show();
        QTRY_COMPARE(page.rows.size(), 30);
        QCOMPARE(sent("report/goods_jxc/history").first().queryValue(QStringLiteral("page_size")),
                 std::optional<QString>(QStringLiteral("30")));
        testenv::wait(page.loadListData(false));
        QCOMPARE(page.rows.size(), 60);
        QVERIFY(!page.finished);
        testenv::wait(page.loadListData(false));
        QCOMPARE(page.rows.size(), 60);
        QVERIFY(page.finished);
        const int asked = int(sent("report/goods_jxc/history").size());
        QCOMPARE(asked, 3);
        testenv::wait(page.loadListData(false));
        QCOMPARE(int(sent("report/goods_jxc/history").size()), asked);
        // A tap opens the bill with every loaded movement.
        QCOMPARE(page.loadedBills().size(), 60);
        QCOMPARE(page.loadedBills().value(2).id, Json(page.rows[2].id.value_or(0)));
    }

    // Signed period blocks with the unit after the quantity; the closing block adds all five
    // parts; a period change replaces the blocks from the sums and is the opener's period.
    void jxcBlocksAndPeriod() {
        GoodsJxcListData d = goods(standin::kGoodsReportFirstId);
        d.upQty = 10;
        d.upTotal = 100;
        d.purQty = 5;
        d.purTotal = 50;
        d.saleQty = -3;
        d.saleTotal = -30;
        d.transQty = 0;
        d.adjQty = 1;
        d.adjTotal = 10;
        auto model = std::make_shared<GoodsTotalModel>();
        GoodsJxcInfoPage page(d, model);
        page.show();
        QTRY_COMPARE(page.rows.size(), 3);
        const auto qty = [](double v, bool sign) {
            NumToStrOptions o;
            o.sign = sign;
            return roundToQty(v, o) + QStringLiteral("件 ");
        };
        const QStringList blocks = page.blockTexts();
        QCOMPARE(blocks.size(), 5);
        QVERIFY2(blocks[0].startsWith(QStringLiteral("上期库存 ") + qty(10, false)), qPrintable(blocks[0]));
        QVERIFY2(blocks[1].startsWith(QStringLiteral("本期进货 ") + qty(5, true)), qPrintable(blocks[1]));
        QVERIFY2(blocks[2].startsWith(QStringLiteral("本期销售 ") + qty(-3, true)), qPrintable(blocks[2]));
        QVERIFY2(blocks[3].startsWith(QStringLiteral("库存调整 ") + qty(1, true)), qPrintable(blocks[3]));
        QVERIFY2(blocks[4].startsWith(QStringLiteral("期末库存 ") + qty(13, false)), qPrintable(blocks[4]));
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("goodsPhoto")));
        testenv::wait(page.setRange(std::nullopt, std::nullopt));
        QCOMPARE(model->filter->startTime, std::optional<QDateTime>(QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
        QCOMPARE(sent("report/goods_jxc/history").last().queryValue(QStringLiteral("start_time")),
                 std::optional<QString>(QStringLiteral("1900-01-01 00:00:00.000")));
        QCOMPARE(sent("report/goods_jxc/list/sum").last().queryValue(QStringLiteral("goods_id")),
                 std::optional<QString>(QStringLiteral("8001")));
        QCOMPARE(page.rows.size(), 3);
        // The fixture's first goods: 10 + 5 − 3 + 0 + 1.
        QVERIFY2(page.blockTexts()[4].startsWith(QStringLiteral("期末库存 ") + qty(13, false)), qPrintable(page.blockTexts()[4]));
        // A failed sum leaves every figure 0 and no unit.
        standin::Fault f;
        f.kind = standin::Fault::Kind::Status;
        f.status = 500;
        f.path = QStringLiteral("report/goods_jxc/list/sum");
        server().addFault(f);
        testenv::wait(page.setRange(std::nullopt, std::nullopt));
        QVERIFY2(page.blockTexts()[1].startsWith(QStringLiteral("本期进货 ") + roundToQty(0.0) + QLatin1Char(' ')), qPrintable(page.blockTexts()[1]));
        m_dialogs->toasts.clear();
    }

    // 45 partners come as 30 + 15: every one gets a card and the short page ends the list.
    void tpAllPages() {
        auto model = std::make_shared<GoodsTotalModel>();
        GoodsTpTotalPage page(model, QStringLiteral("销售"), QStringLiteral("货品001"), standin::kGoodsReportFirstId, 45);
        page.resize(420, 800);
        page.show();
        QTRY_VERIFY(page.rows.size() == GoodsTotalModel::kTpPageSize && !page.loading);
        QVERIFY(!page.finished);
        testenv::wait(page.loadListData(false));
        QVERIFY(page.rows.size() == standin::kGoodsReportPartners && page.finished);
        QTRY_COMPARE(page.builtRowCount(), standin::kGoodsReportPartners);
        const auto asked = sent("report/goods_sale/tp");
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].queryValue(QStringLiteral("page")), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(asked[1].queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("30")));
        testenv::wait(page.loadListData(false));
        QCOMPARE(sent("report/goods_sale/tp").size(), 2);
        QCOMPARE(page.rows.last().name, std::optional<QString>(QStringLiteral("客户45")));
    }

    // A pick of the chosen option reverses it; the next page keeps the order of the pick.
    void tpSortPicks() {
        auto model = std::make_shared<GoodsTotalModel>();
        GoodsTpTotalPage page(model, QStringLiteral("进货"), QStringLiteral("货品001"), standin::kGoodsReportFirstId, 45);
        page.show();
        QTRY_VERIFY(!page.rows.isEmpty() && !page.loading);
        QCOMPARE(sent("report/goods_pur/tp").first().queryValue(QStringLiteral("desc")),
                 std::optional<QString>(QStringLiteral("total")));
        server().clearRequests();
        testenv::wait(page.pickSort(1));
        testenv::wait(page.loadListData(false));
        testenv::wait(page.pickSort(1));
        testenv::wait(page.loadListData(false));
        const auto asked = sent("report/goods_pur/tp");
        QCOMPARE(asked.size(), 4);
        QCOMPARE(asked[0].queryValue(QStringLiteral("desc")), std::optional<QString>(QStringLiteral("qty")));
        QCOMPARE(asked[1].queryValue(QStringLiteral("desc")), std::optional<QString>(QStringLiteral("qty")));
        QCOMPARE(asked[2].queryValue(QStringLiteral("asc")), std::optional<QString>(QStringLiteral("qty")));
        QCOMPARE(asked[3].queryValue(QStringLiteral("asc")), std::optional<QString>(QStringLiteral("qty")));
        QCOMPARE(asked[3].queryValue(QStringLiteral("page")), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(page.rows.first().saleQty, std::optional<double>(5.0));
        QVERIFY(page.sortButton()->text().endsWith(QStringLiteral("排序-数量")));
    }

    void tpTexts_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("cost");
        QTest::newRow("sale") << QStringLiteral("销售") << true;
        QTest::newRow("sale no cost right") << QStringLiteral("销售") << false;
        QTest::newRow("purchase") << QStringLiteral("进货") << true;
        QTest::newRow("purchase no cost right") << QStringLiteral("进货") << false;
    }
    // Title and head by kind, the return line only with returns, profits for customers, the
    // masks for suppliers and profits; a customer opens their sales on this filter.
    void tpTexts() {
        QFETCH(QString, kind);
        QFETCH(bool, cost);
        signIn(cost);
        const bool sale = kind == QStringLiteral("销售");
        auto model = std::make_shared<GoodsTotalModel>();
        GoodsTpTotalPage page(model, kind, QStringLiteral("货品001"), standin::kGoodsReportFirstId, 3);
        QCOMPARE(page.titleText(), sale ? QStringLiteral("销售客户列表") : QStringLiteral("进货供应商列表"));
        QCOMPARE(page.headText(), sale ? QStringLiteral("共 3 家 客户") : QStringLiteral("共 3 家 供应商"));
        GoodsTpTotalData plain;
        plain.name = QStringLiteral("甲");
        plain.levelName = QStringLiteral("零售");
        plain.saleQty = 4;
        plain.price = 12.5;
        plain.saleTotal = 50;
        plain.profit = 8;
        plain.backQty = 0;
        plain.tpId = 7009;
        GoodsTpTotalData back = plain;
        back.backQty = -1;
        back.backTotal = -12.5;
        NumToStrOptions mask;
        mask.mask = true;
        const bool hideSupplier = !sale && !cost;
        const auto money = [&](double v, bool hidden) { return hidden ? roundToCurrency(v, mask) : roundToCurrency(v); };
        QStringList want = {QStringLiteral("甲"), QStringLiteral("报价类型：零售"),
                            kind + QStringLiteral(" 数量：") + roundToQty(4.0),
                            QStringLiteral("均价：") + money(12.5, hideSupplier),
                            QStringLiteral("金额：") + money(50, hideSupplier)};
        if (sale)
            want << QStringLiteral("利润：") + money(8, !cost);
        QCOMPARE(page.cardTexts(plain), want);
        want.insert(4, QStringLiteral("退货数量：") + roundToQty(-1.0));
        want.insert(5, QStringLiteral("金额：") + money(-12.5, hideSupplier));
        QCOMPARE(page.cardTexts(back), want);
        if (!cost)
            QVERIFY(want.last().contains(QStringLiteral("***")));
        QCOMPARE(page.openPartner(plain), sale);
        if (sale)
            Routes::inst().back();
    }

    // ---- totals pages ----

    // On 3 March the six days before are counted by calendar date across February's end; the
    // page opens on today whatever period the stored filter held.
    void totalsDayEntries() {
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 3, 3), QTime(9, 30)); };
        ReportDrawerData stored;
        stored.startTime = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        stored.endTime = QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59));
        SpUtil::putObject(QStringLiteral("goodsPurListFilter"), stored.toJson());
        GoodsPurListPage page;
        page.resize(420, 800);
        page.show();
        QTRY_VERIFY(!page.list().rows.isEmpty() && !page.list().loading);
        QStringList titles;
        for (const TimePeriod &d : page.days())
            titles << d.title;
        QCOMPARE(titles, (QStringList{QStringLiteral("25号"), QStringLiteral("26号"), QStringLiteral("27号"),
                                      QStringLiteral("28号"), QStringLiteral("1号"), QStringLiteral("2号"),
                                      QStringLiteral("今日")}));
        QCOMPARE(page.days().first().start, std::optional<QDateTime>(QDateTime(QDate(2026, 2, 25), QTime(0, 0))));
        QCOMPARE(page.dayIndex(), 6);
        const standin::Request first = sent("report/goods_pur/list").first();
        QCOMPARE(first.queryValue(QStringLiteral("start_time")), std::optional<QString>(QStringLiteral("2026-03-03 00:00:00.000")));
        QCOMPARE(first.queryValue(QStringLiteral("end_time")), std::optional<QString>(QStringLiteral("2026-03-03 23:59:59.000")));
        QCOMPARE(first.queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("20")));
        // All time sends no dates; the list starts again from page 1.
        testenv::wait(page.changePeriod(TimePeriodList{TimePeriod{}}, 0, TimeScopeType::all));
        const standin::Request all = sent("report/goods_pur/list").last();
        QVERIFY(!all.queryValue(QStringLiteral("start_time")) && !all.queryValue(QStringLiteral("end_time")));
        QCOMPARE(all.queryValue(QStringLiteral("page")), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(page.list().rows.size(), 20);
        SpUtil::remove(QStringLiteral("goodsPurListFilter"));
    }

    // "数量" picked twice: "desc" then "asc", and the next page keeps the order of the pick.
    void totalsSortPicks() {
        GoodsSaleListPage page;
        page.show();
        QTRY_VERIFY(!page.list().rows.isEmpty() && !page.list().loading);
        QVERIFY(!sent("report/goods_sale/list").first().queryValue(QStringLiteral("desc")));
        server().clearRequests();
        testenv::wait(page.pickSort(1));
        testenv::wait(page.load(false));
        testenv::wait(page.pickSort(1));
        testenv::wait(page.load(false));
        const auto asked = sent("report/goods_sale/list");
        QCOMPARE(asked.size(), 4);
        const auto key = [&](int i, const char *dir) { return asked[i].queryValue(QString::fromLatin1(dir)); };
        const std::optional<QString> qty(QStringLiteral("qty"));
        QCOMPARE(key(0, "desc"), qty);
        QCOMPARE(key(1, "desc"), qty);
        QCOMPARE(key(1, "page"), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(key(2, "asc"), qty);
        QCOMPARE(key(3, "asc"), qty);
        QCOMPARE(key(3, "page"), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(page.list().rows.size(), 40);
        QVERIFY(page.list().rows[0].qty <= page.list().rows[39].qty);
        QVERIFY(page.sortButton()->text().startsWith(QStringLiteral("数量")));
        QVERIFY(page.sortButton()->text().endsWith(QStringLiteral("↑")));
    }

    // The partners page shares the totals page's model but not its order: sorted by "金额"
    // descending, the totals go on in that order after the partners were opened and sorted,
    // and the partners start with their own "排序-金额", descending.
    void sortKeptPerScreen() {
        GoodsSaleListPage page;
        page.show();
        QTRY_VERIFY(!page.list().rows.isEmpty() && !page.list().loading);
        testenv::wait(page.pickSort(3)); // another entry: descending
        QTRY_VERIFY(!page.list().loading);
        server().clearRequests();
        {
            GoodsTpTotalPage partners(page.model(), QStringLiteral("销售"), QStringLiteral("货品001"),
                                      standin::kGoodsReportFirstId, 45);
            partners.show();
            QTRY_VERIFY(!partners.rows.isEmpty() && !partners.loading);
            QCOMPARE(sent("report/goods_sale/tp").first().queryValue(QStringLiteral("desc")),
                     std::optional<QString>(QStringLiteral("total")));
            testenv::wait(partners.pickSort(0)); // 排序-金额 again: ascending, on this page only
            QCOMPARE(sent("report/goods_sale/tp").last().queryValue(QStringLiteral("asc")),
                     std::optional<QString>(QStringLiteral("total")));
        }
        server().clearRequests();
        testenv::wait(page.load(false));
        const auto asked = sent("report/goods_sale/list");
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.last().queryValue(QStringLiteral("desc")), std::optional<QString>(QStringLiteral("total")));
        QVERIFY(page.sortButton()->text().startsWith(QStringLiteral("金额")));
    }

    // "本月" chosen on a goods' detail is the totals page's period once the detail goes: page 1
    // of this month again with its card, and the date bar shows the month; no page 2 of it
    // below rows of the old period.
    void totalsReloadForTheDetailsPeriod() {
        GoodsSaleListPage page;
        page.resize(420, 800);
        page.show();
        QTRY_VERIFY(!page.list().rows.isEmpty() && !page.list().loading);
        QPointer<QWidget> opened = page.openGoods(page.list().rows.first());
        auto *detail = qobject_cast<GoodsDetailPage *>(opened.data());
        QVERIFY(detail);
        QTRY_VERIFY(!detail->history().loading);
        server().clearRequests();
        detail->periodSelector()->chooseKind(QStringLiteral("本月"));
        const std::optional<QDateTime> monthStart(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        QTRY_COMPARE(page.model()->filter->startTime, monthStart);
        QVERIFY(sent("report/goods_sale/list").isEmpty()); // covered: nothing yet
        Routes::inst().back();
        QTRY_VERIFY(!opened);
        QTRY_VERIFY(!sent("report/goods_sale/list").isEmpty() && !page.list().loading);
        const standin::Request first = sent("report/goods_sale/list").first();
        QCOMPARE(first.queryValue(QStringLiteral("page")), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(first.queryValue(QStringLiteral("start_time")), std::optional<QString>(QStringLiteral("2026-12-01 00:00:00.000")));
        QCOMPARE(first.queryValue(QStringLiteral("end_time")), std::optional<QString>(QStringLiteral("2026-12-31 23:59:59.000")));
        QCOMPARE(page.dateBar()->start(), monthStart);
        QCOMPARE(page.days().value(page.dayIndex()).start, monthStart);
        QCOMPARE(page.list().rows.size(), 20);
        // Shown again with nothing changed: no reload.
        server().clearRequests();
        page.hide();
        page.show();
        QTest::qWait(50); // what must not come has had its time
        QVERIFY(sent("report/goods_sale/list").isEmpty());
    }

    void totalsCards_data() {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<bool>("cost");
        QTest::newRow("purchase") << false << true;
        QTest::newRow("purchase no cost right") << false << false;
        QTest::newRow("sale") << true << true;
        QTest::newRow("sale no cost right") << true << false;
    }
    // The totals card, the right value and the figures under it, with the masks by page.
    void totalsCards() {
        QFETCH(bool, sale);
        QFETCH(bool, cost);
        signIn(cost);
        GoodsTotalModel model;
        const QList<GoodsSortOption> &sorts = sale ? model.saleSortList : model.purSortList;
        goodscompact::GoodsRow row;
        row.count = 3;
        row.qty = 4;
        row.total = 50;
        row.profit = 6.5;
        NumToStrOptions mask;
        mask.mask = true;
        const QString hidden = QStringLiteral("***");
        // "时间": nothing on the right, every other entry underneath.
        QCOMPARE(goodscompact::sortValueText(sale, QString(), row, cost), QString());
        QStringList under;
        for (const goodscompact::Figure &f : goodscompact::cardFigures(sale, sorts, 0, row, cost))
            under << f.label + QLatin1Char('=') + f.value;
        QStringList want;
        if (sale)
            want = {QStringLiteral("数量=") + roundToTotal(4.0), QStringLiteral("金额=") + roundToTotal(50.0),
                    QStringLiteral("毛利=") + (cost ? roundToTotal(6.5) : hidden)};
        else
            want = {QStringLiteral("数量=") + roundToQty(4.0), QStringLiteral("笔数=3"),
                    QStringLiteral("金额=") + (cost ? roundToTotal(50.0) : hidden)};
        QCOMPARE(under, want);
        // The masked key on the right.
        QCOMPARE(goodscompact::sortValueText(sale, QStringLiteral("total"), row, cost),
                 !sale && !cost ? hidden : QStringLiteral("50"));
        if (sale) {
            NumToStrOptions plus;
            plus.sign = true;
            QCOMPARE(goodscompact::sortValueText(true, QStringLiteral("profit"), row, cost),
                     cost ? roundToTotal(6.5, plus) : hidden);
        }
        QCOMPARE(goodscompact::sortValueText(sale, QStringLiteral("count"), row, cost), QStringLiteral("3"));
        QStringList card;
        for (const goodscompact::Figure &f : goodscompact::totalsCard(sale, 4, 50, 6.5, cost))
            card << f.value;
        if (sale)
            QCOMPARE(card, (QStringList{roundToQty(4.0), roundToCurrency(50.0), cost ? roundToCurrency(6.5) : roundToCurrency(6.5, mask)}));
        else
            QCOMPARE(card, (QStringList{roundToQty(4.0), cost ? roundToCurrency(50.0) : roundToCurrency(50.0, mask)}));
    }

    void purchaseSheet_data() {
        QTest::addColumn<bool>("cost");
        QTest::newRow("cost right") << true;
        QTest::newRow("no cost right") << false;
    }
    // Header, one row per loaded goods and the total row from the latest answer: the average is
    // the amount over the quantity, 0 for a quantity of 0; masked prices and amounts.
    void purchaseSheet() {
        QFETCH(bool, cost);
        signIn(cost);
        GoodsPurListPage page;
        page.show();
        QTRY_VERIFY(page.list().rows.size() == 20 && !page.list().loading);
        const QList<QVariantList> rows = page.purchaseRows();
        QCOMPARE(rows.size(), 3 + 20 + 2);
        QCOMPARE(rows[0].value(0).toString(), QStringLiteral("货品进货统计"));
        QVERIFY(rows[0].value(1).toString().startsWith(QStringLiteral("(")));
        QCOMPARE(rows[2], (QVariantList{QStringLiteral("编号"), QStringLiteral("品名"), QStringLiteral("笔数"),
                                        QStringLiteral("数量"), QStringLiteral("均价"), QStringLiteral("金额")}));
        QCOMPARE(rows[3].value(0).toString(), QStringLiteral("G001"));
        // The card shows the first page's answer; a card opens the detail on this model.
        QCOMPARE(page.totalsTexts().first(), QStringLiteral("进货数量 ") + roundToQty(rows.last().value(3).toDouble()));
        auto *detail = qobject_cast<GoodsPurInfoPage *>(page.openGoods(page.list().rows.first()));
        QVERIFY(detail);
        QCOMPARE(detail->model(), page.model());
        Routes::inst().back();
        QCOMPARE(rows[3].value(3).toDouble(), 80.0);
        const QVariantList total = rows.last();
        QCOMPARE(total.value(0).toString(), QStringLiteral("合计"));
        // The stand-in's answer: 40 lines of the first goods + 1 to 3 of each other.
        const double qty = total.value(3).toDouble();
        QVERIFY(qty > 80);
        if (cost) {
            QCOMPARE(rows[3].value(4).toDouble(), 10.0);
            QCOMPARE(total.value(4).toDouble(), 10.0);
            QCOMPARE(total.value(5).toDouble(), qty * 10);
        } else {
            for (const QVariant &v : {rows[3].value(4), rows[3].value(5), total.value(4), total.value(5)})
                QCOMPARE(v.toString(), QStringLiteral("***"));
        }
        // An incomplete list asks first; refused, nothing is written.
        m_dialogs->confirms.clear();
        m_dialogs->confirmAnswers.clear();
        testenv::wait(page.exportList());
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(m_dialogs->confirms.first().startsWith(QStringLiteral("数据没有加载完全")));
        GoodsPurListData none;
        none.qty = 0;
        none.total = 0;
        none.count = 0;
        const QList<QVariantList> empty = goodscompact::purchaseSheet({}, none, QStringLiteral("(x)"), true);
        QCOMPARE(empty.size(), 5);
        QCOMPARE(empty.last().value(4).toDouble(), 0.0);
        GoodsPurListData exact;
        exact.qty = 3;
        exact.total = 10;
        firmFormat().decimalPrice = 4;
        QCOMPARE(goodscompact::purchaseSheet({}, exact, QString(), true).last().value(4).toDouble(), 3.3333);
        firmFormat().decimalPrice = 2;
    }

    // The sale export: the loaded records (profit and costs 0 without the right), the period,
    // the fields and typed titles, whether all pages are here and the title.
    void saleExportArgs() {
        signIn(false);
        GoodsSaleListPage page;
        page.show();
        QTRY_VERIFY(page.list().rows.size() == 20 && !page.list().loading);
        // A goods of the picker opens on a filter of its own, a card on this page's.
        auto *own = qobject_cast<GoodsSaleInfoPage *>(page.openGoods(page.list().rows.first(), false));
        QVERIFY(own && own->model() != page.model() && !own->model()->filter->startTime);
        Routes::inst().back();
        const goodscompact::SaleExport e = page.saleExportArgs();
        QCOMPARE(e.records.size(), 20);
        for (const char *key : {"profit", "cost_price", "cost_total"})
            QCOMPARE(e.records[0].value(key, Json()), Json(0));
        QCOMPARE(e.records[0].value("code", Json()), Json("G001"));
        QCOMPARE(e.fields, (QStringList{"code", "name", "unit_name", "count", "qty", "price", "total", "profit"}));
        QCOMPARE(e.columns, (QStringList{QStringLiteral("货号"), QStringLiteral("品名"), QStringLiteral("单位"),
                                         QStringLiteral("笔数,q"), QStringLiteral("数量,q"), QStringLiteral("均价,p"),
                                         QStringLiteral("金额,t"), QStringLiteral("毛利,t")}));
        QVERIFY(!e.loadedAll);
        QCOMPARE(e.title, QStringLiteral("货品销售统计"));
        const QString day = formatDate(TimeUtils::now(), TimeUtils::dateFormat());
        QCOMPARE(e.period, QStringLiteral("(") + day + QStringLiteral(" 至 ") + day + QStringLiteral(")"));
        signIn(true);
        // The first goods: 40 lines of 20, a tenth of it profit.
        QCOMPARE(page.saleExportArgs().records[0].value("profit", Json()), Json(80.0));
        QCOMPARE(goodscompact::periodText(std::nullopt, std::nullopt), QStringLiteral("(全部时间)"));
    }

    void floatDrop_data() {
        QTest::addColumn<QPoint>("drop");
        QTest::addColumn<QPoint>("want");
        // A page of 400 × 800 at (0, 50) in its window.
        QTest::newRow("inside") << QPoint(300, 700) << QPoint(40, 90);
        QTest::newRow("past the right and bottom") << QPoint(420, 900) << QPoint(-30, -30);
        QTest::newRow("past the left and top") << QPoint(-100, -100) << QPoint(370, 770);
    }
    // The drop point gives the distances from the right and bottom, kept 30 inside each edge.
    void floatDrop() {
        QFETCH(QPoint, drop);
        QFETCH(QPoint, want);
        QCOMPARE(goodscompact::floatDrop(drop, QRect(0, 50, 400, 800)), want);
    }

    // A drop is where the button shows the next time either page opens.
    void floatRemembered() {
        SpUtil::remove(QStringLiteral("floatButtonPosition"));
        {
            GoodsSaleListPage page;
            page.resize(400, 800);
            page.show();
            QCOMPARE(page.floatPosition(), QPoint(10, 10));
            page.dropFloat(page.mapTo(page.window(), QPoint(1000, 1000)));
            QCOMPARE(page.floatPosition(), QPoint(-30, -30));
        }
        {
            GoodsPurListPage next;
            next.resize(400, 800);
            next.show();
            QCOMPARE(next.floatPosition(), QPoint(-30, -30));
            QCOMPARE(next.floatButton()->geometry().topLeft(), QPoint(400 + 30 - 60, 800 + 30 - 60));
        }
        SpUtil::remove(QStringLiteral("floatButtonPosition"));
    }

    void totalsSearch_data() {
        QTest::addColumn<bool>("sale");
        QTest::newRow("purchase") << false;
        QTest::newRow("sale") << true;
    }
    // The goods picker: purchase closes it and opens the detail on the page's model; sale opens
    // the detail over the picker, which stays, on a filter of its own.
    void totalsSearch() {
        QFETCH(bool, sale);
        FirmDataConfig config;
        config.defaultPriceLevelId = 5;
        Firm::config = config;
        std::unique_ptr<GoodsTotalsPage> page;
        if (sale)
            page = std::make_unique<GoodsSaleListPage>();
        else
            page = std::make_unique<GoodsPurListPage>();
        page->show();
        QTRY_VERIFY(!page->list().rows.isEmpty() && !page->list().loading);
        page->openSearch();
        SuperSelector *picker = nullptr;
        QTRY_VERIFY((picker = shownScreen<SuperSelector>()));
        QTRY_COMPARE(picker->rows().size(), 3);
        const standin::Request asked = sent("base/goods/list").last();
        QCOMPARE(asked.queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("30")));
        QCOMPARE(asked.queryValue(QStringLiteral("default_lvl_id")), std::optional<QString>(QStringLiteral("5")));
        picker->tapRow(1);
        GoodsDetailPage *detail = nullptr;
        QTRY_VERIFY((detail = shownScreen<GoodsDetailPage>()));
        QCOMPARE(detail->isSale(), sale);
        QCOMPARE(detail->model() == page->model(), !sale);
        QCOMPARE(shownScreen<SuperSelector>() != nullptr, sale);
        QTRY_VERIFY(!sent(sale ? "report/goods_sale/info" : "report/goods_pur/info").isEmpty());
        QCOMPARE(sent(sale ? "report/goods_sale/info" : "report/goods_pur/info").last().queryValue(QStringLiteral("goods_id")),
                 std::optional<QString>(QStringLiteral("802")));
        Routes::inst().back();
        if (sale) {
            QTRY_VERIFY(!shownScreen<GoodsDetailPage>());
            Routes::inst().back();
        }
        QTRY_VERIFY(!shownScreen<SuperSelector>());
        Firm::config.reset();
    }

    // ---- detail pages ----

    void detailTexts_data() {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<qint64>("goodsId");
        QTest::addColumn<bool>("cost");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("count");
        const qint64 first = standin::kGoodsReportFirstId;
        QTest::newRow("purchase, 3 partners, 2 returns") << false << first << true
                                                         << QStringLiteral("从【客户1】等 3 家供应商进货")
                                                         << QStringLiteral("进货 40 笔退 2 单");
        QTest::newRow("purchase, 1 partner, no cost right") << false << first + 1 << false
                                                            << QStringLiteral("从【客户1】 1 家供应商进货")
                                                            << QStringLiteral("进货 40 笔");
        QTest::newRow("purchase, no partner") << false << first + 2 << true << QString() << QStringLiteral("进货 40 笔");
        QTest::newRow("sale, 3 partners, 2 returns") << true << first << false
                                                     << QStringLiteral("销售给了【客户1】等 3 家客户")
                                                     << QStringLiteral("销售 40 笔 退 2 单");
        QTest::newRow("sale, 1 partner") << true << first + 1 << true << QStringLiteral("销售给了【客户1】 1 家客户")
                                         << QStringLiteral("销售 40 笔 ");
    }
    // The partner card by count, the bill counts with and without returns, and the masks: on
    // the purchase page prices and amounts, on the sale page the profit only.
    void detailTexts() {
        QFETCH(bool, sale);
        QFETCH(qint64, goodsId);
        QFETCH(bool, cost);
        QFETCH(QString, partner);
        QFETCH(QString, count);
        signIn(cost);
        auto model = std::make_shared<GoodsTotalModel>();
        std::unique_ptr<GoodsDetailPage> page;
        if (sale)
            page = std::make_unique<GoodsSaleInfoPage>(goodsId, QStringLiteral("G"), QStringLiteral("货品"), QString(), model);
        else
            page = std::make_unique<GoodsPurInfoPage>(goodsId, QStringLiteral("G"), QStringLiteral("货品"), QString(), model);
        page->show();
        QTRY_VERIFY(!page->history().rows.isEmpty() && !page->history().loading);
        QTRY_COMPARE(page->countText(), count);
        QCOMPARE(page->partnerText().value_or(QString()), partner);
        QCOMPARE(page->findChild<QWidget *>(QStringLiteral("partnerCard"))->isVisible(), !partner.isEmpty());
        // The partner card opens the partners of the goods on this model.
        auto *partners = qobject_cast<GoodsTpTotalPage *>(page->openPartners());
        QCOMPARE(partners != nullptr, !partner.isEmpty());
        if (partners) {
            QCOMPARE(partners->model(), model);
            QCOMPARE(partners->isSale(), sale);
            QCOMPARE(partners->headText(), ttArgs(QStringLiteral("共 %s 家 %s"),
                                                  {QString::number(page->summary().tpCount),
                                                   sale ? QStringLiteral("客户") : QStringLiteral("供应商")}));
            Routes::inst().back();
        }
        NumToStrOptions mask;
        mask.mask = true;
        const auto money = [&](double v, bool hidden) { return hidden ? roundToCurrency(v, mask) : roundToCurrency(v); };
        const QStringList figures = page->figureTexts();
        QCOMPARE(figures.size(), 6);
        QVERIFY2(figures[1].startsWith(money(10, !sale && !cost)), qPrintable(figures[1]));
        QVERIFY2(figures[4].startsWith(money(100, !sale && !cost)), qPrintable(figures[4]));
        if (sale)
            QVERIFY2(figures[5].startsWith(money(200, !cost)), qPrintable(figures[5]));
        else
            QCOMPARE(figures[5], QString());
        QString history = QStringLiteral("数量：") + roundToQty(2.0) + QStringLiteral(" 金额：") + money(20, !sale && !cost);
        if (sale) {
            NumToStrOptions plus = mask;
            plus.mask = !cost;
            plus.sign = true;
            history += QStringLiteral(" 利润：") + roundToCurrency(2.0, plus);
        }
        QCOMPARE(page->historyTexts().first(), history);
        QCOMPARE(page->detailTexts().first(), QStringLiteral("/红/S0 ") + roundToQty(10.0) + QStringLiteral(" x ") +
                                                  (!sale && !cost ? QStringLiteral("***") : roundToPrice(10.0)) +
                                                  QLatin1Char(' ') + money(300, !sale && !cost));
        // A return line shows its size; a sale's loss keeps its minus.
        goodscompact::HistoryLine back;
        back.qty = -5;
        back.total = -50;
        back.profit = -3;
        QCOMPARE(goodscompact::historyQty(back), QStringLiteral("数量：┋") + roundToQty(5.0) + QStringLiteral("┋"));
        QCOMPARE(goodscompact::historyTotal(true, back, true), QStringLiteral("金额：┋") + roundToCurrency(50.0) + QStringLiteral("┋"));
        QVERIFY(goodscompact::historyProfit(back, true).contains(roundToCurrency(-3.0)));
    }

    // 40 lines: 20, 20, then an empty page ends the list with the end text counting 40; the
    // first "排序" orders the detail ascending by quantity, the next descending.
    void detailHistoryAndSort() {
        auto model = std::make_shared<GoodsTotalModel>();
        GoodsPurInfoPage page(standin::kGoodsReportFirstId, QStringLiteral("G001"), QStringLiteral("货品001"),
                              QStringLiteral("goods/8001.png"), model);
        page.resize(420, 800);
        page.show();
        QTRY_VERIFY(page.history().rows.size() == 20 && !page.history().loading);
        QVERIFY(!page.history().finished);
        QCOMPARE(sent("report/goods_pur/history").first().queryValue(QStringLiteral("page_size")),
                 std::optional<QString>(QStringLiteral("20")));
        testenv::wait(page.loadMore());
        QCOMPARE(page.history().rows.size(), 40);
        QVERIFY(!page.history().finished);
        testenv::wait(page.loadMore());
        QVERIFY(page.history().finished);
        QCOMPARE(int(sent("report/goods_pur/history").size()), 3);
        QVERIFY(page.footer()->findChild<QLabel *>());
        bool counted = false;
        for (QLabel *l : page.footer()->findChildren<QLabel *>())
            counted = counted || l->text().contains(QStringLiteral("40"));
        QVERIFY(counted);
        const auto quantities = [&] {
            QList<double> out;
            for (const goodscompact::DetailLine &l : page.summary().detail)
                out << l.qty;
            return out;
        };
        // The stand-in sends 10, 20, 30 with the amounts falling.
        QCOMPARE(quantities(), (QList<double>{10, 20, 30}));
        page.sortDetail();
        QCOMPARE(quantities(), (QList<double>{10, 20, 30}));
        page.sortDetail();
        QCOMPARE(quantities(), (QList<double>{30, 20, 10}));
        page.sortDetail();
        QCOMPARE(quantities(), (QList<double>{10, 20, 30}));
        // The bill of a row steps through every loaded line.
        QCOMPARE(page.openBill(3).size(), 40);
        Routes::inst().back();
    }

    // A second history page adds its 20 rows below the first 20, which stay the widgets they were.
    void detailHistoryAppends() {
        GoodsPurInfoPage page(standin::kGoodsReportFirstId, QStringLiteral("G001"), QStringLiteral("货品001"),
                              QString(), std::make_shared<GoodsTotalModel>());
        page.resize(420, 800);
        page.show();
        QTRY_VERIFY(page.history().rows.size() == 20 && !page.history().loading);
        const QList<QWidget *> first = page.findChildren<QWidget *>(QStringLiteral("historyRow"));
        QCOMPARE(first.size(), 20);
        QPointer<QWidget> top(first.first());
        testenv::wait(page.loadMore());
        QCOMPARE(page.history().rows.size(), 40);
        QTest::qWait(20); // widgets given up go at the next turn of the loop
        QVERIFY(top);
        const QList<QWidget *> both = page.findChildren<QWidget *>(QStringLiteral("historyRow"));
        QCOMPARE(both.size(), 40);
        for (QWidget *w : first)
            QVERIFY(both.contains(w));
    }

    // Without a model the sale page has no period and says "全部时间"; all time sends no dates.
    void detailWithoutModel() {
        GoodsSaleInfoPage page(standin::kGoodsReportFirstId, QStringLiteral("G001"), QStringLiteral("货品001"), QString());
        page.show();
        QTRY_VERIFY(!page.history().rows.isEmpty() && !page.history().loading);
        QCOMPARE(page.scopeType(), TimeScopeType::all);
        const standin::Request info = sent("report/goods_sale/info").first();
        QVERIFY(!info.queryValue(QStringLiteral("start_time")) && !info.queryValue(QStringLiteral("end_time")));
    }

    // A period chosen while page 1 of the old period is on its way: the old rows are dropped,
    // only the new period's lines show and the period is the opener's too.
    void detailPeriodSupersedes() {
        standin::setGoodsReportHistoryByDate(server(), true);
        standin::setGoodsReportDelay(server(), QStringLiteral("report/goods_sale/history"), 300);
        auto model = std::make_shared<GoodsTotalModel>();
        GoodsSaleInfoPage page(standin::kGoodsReportFirstId, QStringLiteral("G001"), QStringLiteral("货品001"), QString(),
                               model);
        page.show();
        QTRY_VERIFY(page.history().loading);
        const QDate today(2026, 12, 15);
        TimePeriodList chosen{TimePeriod{QString(), QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59))}};
        testenv::wait(page.changePeriod(chosen, 0, TimeScopeType::scope));
        QTest::qWait(400); // the delayed answer arrives
        standin::setGoodsReportDelay(server(), QStringLiteral("report/goods_sale/history"), 0);
        standin::setGoodsReportHistoryByDate(server(), false);
        QCOMPARE(int(sent("report/goods_sale/history").size()), 2);
        QCOMPARE(page.history().rows.size(), 1);
        QVERIFY(page.history().finished && !page.history().loading);
        QCOMPARE(page.history().rows.first().date, std::optional<QString>(QStringLiteral("2026-12-15")));
        QCOMPARE(model->filter->startTime, std::optional<QDateTime>(QDateTime(today, QTime(0, 0))));
    }

    // The routes of the pages the home screens and blocks open by name.
    void pageRoutes() {
        const auto opened = [](const RouteName &name, const Json &args) {
            std::unique_ptr<QWidget> w(FormRouteList::buildForm(name, args));
            return w ? w->objectName() : QString();
        };
        QCOMPARE(opened(route::GoodsPurListPage, Json::object()), QStringLiteral("GoodsPurListPage"));
        QCOMPARE(opened(route::GoodsSaleListPage, Json::object()), QStringLiteral("GoodsSaleListPage"));
        QCOMPARE(opened(route::GoodsSaleInfoPage, Json{{"id", 8001}, {"code", "G001"}, {"name", "货品001"}, {"photo", nullptr}}),
                 QStringLiteral("GoodsSaleInfoPage"));
        std::unique_ptr<QWidget> tp(FormRouteList::buildForm(route::GoodsTpTotalPage, Json{{"goodsId", 8001}, {"kind", "销售"}, {"goodsName", "货品001"}, {"tpCount", 3}}));
        auto *partners = qobject_cast<GoodsTpTotalPage *>(tp.get());
        QVERIFY(partners);
        QVERIFY(partners->isSale());
        QCOMPARE(partners->headText(), QStringLiteral("共 3 家 客户"));
        QVERIFY(partners->model()->filter->startTime.has_value());
        // Without a goods the route opens nothing of its own.
        std::unique_ptr<QWidget> none(FormRouteList::buildForm(route::GoodsTpTotalPage, Json{{"kind", "销售"}}));
        QVERIFY(!qobject_cast<GoodsTpTotalPage *>(none.get()));
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsReportPages)

#include "tst_goods_report_pages.moc"
} // namespace tst_goods_report_pages
