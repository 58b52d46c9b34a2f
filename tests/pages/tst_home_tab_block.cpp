// labels: gui integration
// The compact home header: the pager follows the tab animation, the first panel's texts and
// taps, and the line painter's span.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "pages/home/block/home_tab_block.h"
#include "pages/home/home_page.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "standin_block_routes.h"
#include "standin_fixture.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QImage>
#include <QtTest>

namespace tst_home_tab_block {

class TstHomeTabBlock : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    standin::Server &server() { return m_standin->server(); }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(420, 800));
        ENV::isDesktop = false;
        wireCore();
        Routes::routesList = FormRouteList::pageRoutes();
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 30)); };
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBlockRoutes(server());
        // The service's token only: without a firm session no module right is asked for.
        firmFormat().decimalTotal = 2;
        m_standin->signIn(QStringLiteral("13800000001"));
    }
    void cleanupTestCase() {
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }

    // Halfway between tab 1 and tab 2 the pager stands halfway between panels 2 and 3.
    void pagerFollowsTheTabAnimation() {
        server().store().collection("block_sale").rows.clear();
        Firm::foreSaleData = BlockSaleData{};
        HomeTabController tabs(6);
        HomeTabBlock block(&tabs);
        block.resize(300, 200);
        block.show();
        QTRY_COMPARE(block.pageWidth(), 300.0);
        QCOMPARE(block.panel(1)->x(), 300);
        QCOMPARE(block.panel(2)->x(), 600);
        tabs.setValue(1.5);
        QCOMPARE(block.offset(), 450.0);
        QCOMPARE(block.panel(1)->mapTo(&block, QPoint(0, 0)).x(), -150);
        tabs.setValue(0);
        QCOMPARE(block.offset(), 0.0);

        // No answer yet and no earlier figures: empty count, "0" quantity and amount.
        auto *sale = block.findChild<SuperRichText *>(QStringLiteral("headerSale"));
        QVERIFY(sale);
        QTest::qWait(100); // figures that must not come without an answer: a fixed wait is the check
        QCOMPARE(sale->plainText(), QStringLiteral("今日销售  笔，数量 0\n金额 0"));
    }

    // Without "back_total" the receipts ledger of today opens with 0.
    void receiptsOpenTheLedger() {
        auto &rows = server().store().collection("block_sale").rows;
        rows.clear();
        rows.append(standin::Json{{"id", 1}, {"count", 4}, {"qty", 7}, {"total", 120.5}, {"back_count", 2}});
        HomeTabController tabs(6);
        HomeTabBlock block(&tabs);
        block.resize(300, 200);
        block.show();
        QVERIFY(QTest::qWaitForWindowExposed(&block));
        QTRY_COMPARE(block.saleData().count.value_or(0), 4);
        auto *sale = block.findChild<SuperRichText *>(QStringLiteral("headerSale"));
        QTRY_VERIFY(sale && sale->plainText().contains(QStringLiteral("4 笔")));
        auto *receipts = block.findChild<SuperRichText *>(QStringLiteral("headerReceipts"));
        QVERIFY(receipts);
        QCOMPARE(receipts->plainText(), QStringLiteral("回款 2 笔，合计 0"));
        QTest::mouseClick(receipts, Qt::LeftButton);
        SaleTrendDetailPage *page = nullptr;
        QTRY_VERIFY(page = qobject_cast<SaleTrendDetailPage *>(Routes::navigator()->currentWidget()));
        QCOMPARE(page->kind(), QStringLiteral("P"));
        QCOMPARE(page->amount(), 0.0);
        QCOMPARE(page->start(), QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
        QCOMPARE(page->end(), QDateTime(QDate(2026, 12, 16), QTime(23, 59, 59)));
        Routes::inst().back();
    }

    // A pager closed while today's sales are coming: the late answer finds no pager to
    // redraw, and the next pager asks again and shows it.
    void answerAfterThePagerWent() {
        auto &rows = server().store().collection("block_sale").rows;
        rows.clear();
        rows.append(standin::Json{{"id", 1}, {"count", 6}, {"qty", 9}, {"total", 80.0}});
        Firm::foreSaleData = BlockSaleData{};
        server().clearRequests();
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("home/block/sale"), .delayMs = 300});
        HomeTabController tabs(6);
        {
            HomeTabBlock block(&tabs);
            block.resize(300, 200);
            block.show();
            QTRY_COMPARE(server().requestsTo(QStringLiteral("home/block/sale")).size(), 1);
        }
        QTRY_COMPARE(server().heldAnswers(), 0);
        QTest::qWait(100); // the answer reaches the client
        HomeTabBlock next(&tabs);
        next.resize(300, 200);
        next.show();
        QTRY_COMPARE(next.saleData().count.value_or(0), 6);
        auto *sale = next.findChild<SuperRichText *>(QStringLiteral("headerSale"));
        QTRY_VERIFY(sale && sale->plainText().contains(QStringLiteral("6 笔")));
        QCOMPARE(server().requestsTo(QStringLiteral("home/block/sale")).size(), 2);
    }

    // Padding 10 on both sides over 300: the line runs from x 10 to x 290 at half the height.
    void lineKeepsItsPadding() {
        HorizontalDrawLine line(Qt::black, 10, 10);
        line.resize(300, 11);
        QImage img(line.size(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        line.render(&img, QPoint(), QRegion(), QWidget::DrawChildren); // the line alone
        QCOMPARE(img.pixelColor(9, 5), QColor(Qt::white));
        QCOMPARE(img.pixelColor(10, 5), QColor(Qt::black));
        QCOMPARE(img.pixelColor(289, 5), QColor(Qt::black));
        QCOMPARE(img.pixelColor(291, 5), QColor(Qt::white));
        QCOMPARE(img.pixelColor(150, 2), QColor(Qt::white));
    }
};

ERP_WIDGET_TEST_MAIN(TstHomeTabBlock)

#include "tst_home_tab_block.moc"

} // namespace tst_home_tab_block
