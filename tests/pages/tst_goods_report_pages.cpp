// labels: gui integration
// The compact goods report pages against the stand-in: one goods' purchase-sale-stock history
// 30 a page with its five signed blocks and the period change.
#include "widget_test_main.h"
#include "forms/form_routes.h"
#include "forms/form_routes_list.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "pages/report/goods/goods_jxc_info_page.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_report_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QtTest>

namespace tst_goods_report_pages {

using Json = nlohmann::ordered_json;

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
};

ERP_WIDGET_TEST_MAIN(TstGoodsReportPages)

#include "tst_goods_report_pages.moc"
} // namespace tst_goods_report_pages
