// labels: gui integration
// The compact module page views and the statistics page on screen: the tiles each page draws
// whatever the firm's module list holds, and the figures asked for and shown by role.
#include "widget_test_main.h"
#include "model/config/firm.h"
#include "pages/home/home_report_page.h"
#include "pages/home/module_page_views.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/image/load_image.h"
#include "widgets/tovana/module_flow.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace tst_home_module_views {

using Json = nlohmann::ordered_json;
using IdList = QList<qint64>;

namespace {
ModuleData viewModule(qint64 id) {
    ModuleData m;
    m.id = id;
    m.name = QStringLiteral("模块%1").arg(id);
    m.pageNames = QStringLiteral("Page%1").arg(id);
    m.power = true;
    return m;
}

QStringList warnLines(HomeReportPage &page) {
    QStringList lines;
    for (QWidget *card : page.warnCards())
        for (QLabel *l : card->findChildren<QLabel *>(QStringLiteral("warnLine")))
            lines << l->text();
    return lines;
}
} // namespace

class TstHomeModuleViews : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(420, 800));
        ENV::isDesktop = false;
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(m_standin->server());
        QVERIFY(m_standin->server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")));
    }
    void init() {
        Firm::reset();
        Firm::data.firmId = 1001;
        Firm::data.tradeId = 1;
        m_standin->signIn();
        m_standin->server().clearRequests();
    }
    void cleanup() { Toast::dismissAll(); }
    void cleanupTestCase() { Firm::reset(); }

    void pageViewsDrawTheirIds_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<IdList>("ids");
        QTest::newRow("goods") << 0 << IdList{102, 103, 105, 106, 107, 109, 101, 111, 108, 110, 104};
        QTest::newRow("purchase") << 1 << IdList{201, 206, 202, 204, 211, 203, 205, 207, 212, 208, 210};
        QTest::newRow("stock") << 2 << IdList{401, 403, 406, 404, 405, 407, 412, 402, 408, 411, 409, 410, 418};
        QTest::newRow("sale") << 3 << IdList{302, 301, 312, 303, 304, 318, 305, 306, 307, 313, 314, 309, 319, 316, 308, 311, 310};
    }
    // Only two modules are the firm's: the others keep their place as empty tiles of 80.
    void pageViewsDrawTheirIds() {
        QFETCH(int, view);
        QFETCH(IdList, ids);
        Firm::moduleList.insert(ids.first(), viewModule(ids.first()));
        Firm::moduleList.insert(999, viewModule(999));
        std::unique_ptr<ModulePageView> page;
        switch (view) {
        case 0: page = std::make_unique<GoodsPageView>(); break;
        case 1: page = std::make_unique<PurchasePageView>(); break;
        case 2: page = std::make_unique<StockPageView>(); break;
        default: page = std::make_unique<SalePageView>(); break;
        }
        page->resize(420, 900);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QCOMPARE(page->tileIds(), ids);
        auto *known = page->findChild<ModuleIcon *>(QStringLiteral("module%1").arg(ids.first()));
        auto *missing = page->findChild<ModuleIcon *>(QStringLiteral("module%1").arg(ids.last()));
        QVERIFY(known && missing);
        QVERIFY(known->present() && known->button() && known->button()->isVisible());
        QVERIFY(!missing->present() && !missing->button());
        QCOMPARE(missing->height(), 80);
        QVERIFY(missing->width() > 0);
        // The card stands 135 down, over the band.
        QVERIFY(qAbs(page->card()->mapTo(page->widget(), QPoint(0, 0)).y() - 135) <= 2);
        const auto arrows = page->findChildren<moduleflow::FlowArrow *>();
        QVERIFY(arrows.size() >= 2);
        for (auto *a : arrows)
            QVERIFY2(a->hasImage(), qPrintable(a->name()));
    }

    // A non-administrator: no totals are asked for and no amount cards shown; warnings the
    // service leaves out read 0; report rows only for the firm's modules.
    void reportHomeForAStaffMember() {
        Firm::data.admin = false;
        for (qint64 id : {207, 310, 402, 999})
            Firm::moduleList.insert(id, viewModule(id));
        HomeReportPage page;
        QSignalSpy loaded(&page, &HomeReportPage::loaded);
        page.resize(420, 800);
        page.show();
        QVERIFY(loaded.wait(5000));
        QCOMPARE(m_standin->server().requestsTo(QStringLiteral("home/block/desktop_total")).size(), 0);
        QCOMPARE(m_standin->server().requestsTo(QStringLiteral("home/block/desktop_warn")).size(), 1);
        QVERIFY(page.amountCards().isEmpty());
        QCOMPARE(page.warnCards().size(), 3);
        const QString q0 = roundToQty(NumValue(0));
        // The demo answer has no "advent_count".
        QCOMPARE(warnLines(page), (QStringList{QStringLiteral("积压 ") + roundToQty(NumValue(2)) + QStringLiteral("款"),
                                               QStringLiteral("缺货 ") + roundToQty(NumValue(3)) + QStringLiteral("款"),
                                               QStringLiteral("临期 ") + q0 + QStringLiteral("款"),
                                               QStringLiteral("过期 ") + roundToQty(NumValue(4)) + QStringLiteral("款"),
                                               QStringLiteral("2 个客户"), roundToQty(NumValue(5)) + QStringLiteral(" 单")}));
        QCOMPARE(page.moduleIds(), (IdList{207, 310, 402}));
        // A section whose modules are all missing keeps its title and an empty card.
        QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("sectionTitle")).size(), 5);
        QCOMPARE(page.backColor(), QColor::fromRgba(0xFFF4725C));
    }

    void reportHomeForAnAdministrator() {
        Firm::data.admin = true;
        standin::Fault refuse;
        refuse.kind = standin::Fault::Kind::NegativeCode;
        refuse.path = QStringLiteral("home/block/desktop_warn");
        m_standin->server().addFault(refuse);
        ENV::isDarkMode = true;
        HomeReportPage page;
        ENV::isDarkMode = false;
        QSignalSpy loaded(&page, &HomeReportPage::loaded);
        page.resize(420, 800);
        page.show();
        QVERIFY(loaded.wait(5000));
        m_standin->server().clearFaults();
        QCOMPARE(page.backColor(), QColor::fromRgba(0xFF272727));
        const QList<QWidget *> cards = page.amountCards();
        QCOMPARE(cards.size(), 4);
        auto amount = [&cards](int i) { return cards[i]->findChild<TotalText *>(QStringLiteral("amount"))->shownText(); };
        QVERIFY2(amount(0).contains(roundToTotal(NumValue(1234.5))), qPrintable(amount(0)));
        QVERIFY2(amount(3).contains(roundToTotal(NumValue(2345.678))), qPrintable(amount(3)));
        for (QWidget *card : cards + page.warnCards()) {
            auto *picture = card->findChild<LoadAssetImage *>();
            QVERIFY(picture && !picture->pixmap().isNull());
        }
        // The refused warnings read 0 everywhere.
        QVERIFY(warnLines(page).first().endsWith(roundToQty(NumValue(0)) + QStringLiteral("款")));
    }

    // The totals answer late: the warnings show first, loaded() comes once, after both; a page
    // closed while the totals are still out is left alone when they answer.
    void reportHomeLoadedOnceAfterBothFigures() {
        Firm::data.admin = true;
        m_standin->server().addFault(
            {.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("home/block/desktop_total"), .times = 2});
        {
            HomeReportPage page;
            QSignalSpy loaded(&page, &HomeReportPage::loaded);
            page.resize(420, 800);
            page.show();
            QTRY_VERIFY(warnLines(page).first().contains(roundToQty(NumValue(2))));
            QCOMPARE(loaded.size(), 0);
            m_standin->server().releaseStalled();
            QTRY_COMPARE(loaded.size(), 1);
            QVERIFY(page.amountCards().first()->findChild<TotalText *>(QStringLiteral("amount"))->shownText().contains(
                roundToTotal(NumValue(1234.5))));
        }
        {
            auto *page = new HomeReportPage;
            page->show();
            QTRY_COMPARE(m_standin->server().requestsTo(QStringLiteral("home/block/desktop_total")).size(), 2);
            delete page;
        }
        // Answered after the close: nothing left to rebuild (ASan watches).
        m_standin->server().releaseStalled();
        QCoreApplication::processEvents();
        m_standin->server().clearFaults();
    }
};

ERP_WIDGET_TEST_MAIN(TstHomeModuleViews)

#include "tst_home_module_views.moc"

} // namespace tst_home_module_views
