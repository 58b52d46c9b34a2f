// labels: gui integration
// The coupon and promotion element editors offscreen against the stand-in: a new element's
// grid and the stepper bounds, the save's method and "home_id", the choice from the sheet and
// what it takes, the check before a save, the special sheet after an empty add page, and the
// coupon swatches.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "pages/mall/promote/special_info_page.h"
#include "pages/mall/view/coupon_view_page.h"
#include "pages/mall/view/limit_view_page.h"
#include "pages/mall/view/reach_view_page.h"
#include "pages/mall/view/special_view_page.h"
#include "pages/mall/widgets/goods_column_widget.h"
#include "pages/mall/widgets/mall_promote_widget.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "standin_query.h"
#include "test_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/grid/flex_gird.h"
#include "widgets/list/list_sheet.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QtTest>

namespace tst_mall_promote_view_pages {

using Json = nlohmann::ordered_json;

class TstMallPromoteViewPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    template <class P> P *page() {
        const QList<DialogRoute *> stack = DialogRoute::stack();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (auto *p = (*it)->findChild<P *>())
                return p;
        return nullptr;
    }
    ShowListWidget *sheet() { return page<ShowListWidget>(); }
    int tiles(PromoteViewPage *p) {
        return p->preview() ? int(p->preview()->findChildren<EmptyColumnGoodsWidget *>().size()) : -1;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMallRoutes(server());
        m_standin->signIn();
    }
    void cleanupTestCase() {
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        const auto promotion = [](qint64 id, const char *name, qint64 status) {
            return Json{{"id", id},           {"name", name},         {"begin_date", "2026-03-01"},
                        {"end_date", "2026-03-31"}, {"day_begin_time", "09:00:00"}, {"day_end_time", "21:00:00"},
                        {"status", status}};
        };
        server().store().collection(QStringLiteral("mall_limit")).rows = {promotion(31, "春季折扣", 1),
                                                                          promotion(32, "停用折扣", 0)};
        server().store().collection(QStringLiteral("mall_reach")).rows = {promotion(41, "满百减十", 1)};
        server().store().collection(QStringLiteral("mall_special")).rows = {promotion(51, "周末特价", 1)};
        server().clearRequests();
    }
    void cleanup() {
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
        m_dialogs.reset();
    }

    // A new element starts at 2 × 1 placeholder tiles; the steppers stop at 1..3 and 1..6 and
    // the preview follows them. Saving without a promotion sends nothing.
    void newElementGrid() {
        MallLimitEntity record;
        auto opened = Routes::inst().to(new LimitViewPage(&record, nullptr));
        QTRY_VERIFY(page<LimitViewPage>());
        LimitViewPage *p = page<LimitViewPage>();
        QTRY_COMPARE(tiles(p), 2);
        QCOMPARE(p->workingRow().goodsCols, std::optional<qint64>(2));
        QCOMPARE(p->workingRow().goodsRows, std::optional<qint64>(1));
        auto *cols = p->findChild<ScopeIntEditor *>(QStringLiteral("colsStepper"));
        auto *rows = p->findChild<ScopeIntEditor *>(QStringLiteral("rowsStepper"));
        for (int i = 0; i < 5; ++i) {
            cols->plus();
            rows->plus();
            rows->plus();
        }
        QCOMPARE(cols->value(), 3);
        QCOMPARE(rows->value(), 6);
        QCOMPARE(tiles(p), 18);
        for (int i = 0; i < 8; ++i) {
            cols->minus();
            rows->minus();
        }
        QCOMPARE(cols->value(), 1);
        QCOMPARE(rows->value(), 1);
        QCOMPARE(tiles(p), 1);
        testenv::wait(p->save());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("请先选择促销方案")));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/limit/widget_info")).size(), qsizetype(0));
    }

    // The discount and special-price pages: the tile alone in its card, the steppers below and
    // the preview scrolling in the rest of the page at its width; the spend-threshold page: tile
    // and steppers in one card, the preview under "效果预览" in the page's own scroll.
    void editorLayouts_data() {
        QTest::addColumn<int>("kind"); // 0 discount, 1 spend threshold, 2 special price
        QTest::newRow("limit") << 0;
        QTest::newRow("reach") << 1;
        QTest::newRow("special") << 2;
    }
    void editorLayouts() {
        QFETCH(int, kind);
        MallLimitEntity limit;
        MallReachEntity reach;
        MallSpecialEntity special;
        QWidget *opened = kind == 0   ? static_cast<QWidget *>(new LimitViewPage(&limit, nullptr))
                          : kind == 1 ? static_cast<QWidget *>(new ReachViewPage(&reach, nullptr))
                                      : static_cast<QWidget *>(new SpecialViewPage(&special, nullptr));
        auto shown = Routes::inst().to(opened);
        QTRY_VERIFY(page<PromoteViewPage>());
        PromoteViewPage *p = page<PromoteViewPage>();
        QTRY_VERIFY(p->preview() && p->preview()->isVisible());
        auto *card = p->findChild<QWidget *>(QStringLiteral("promoteCard"));
        QVERIFY(card);
        QVERIFY(card->findChild<QWidget *>(QStringLiteral("promoteTile")));
        const bool steppersInCard = card->findChild<ScopeIntEditor *>(QStringLiteral("colsStepper")) != nullptr;
        auto *scroll = p->findChild<QScrollArea *>(QStringLiteral("previewScroll"));
        if (kind == 1) {
            QVERIFY(steppersInCard);
            QVERIFY(!scroll);
            return;
        }
        QVERIFY(!steppersInCard);
        QVERIFY(scroll && scroll->isAncestorOf(p->preview()));
        QTRY_COMPARE(p->preview()->width(), scroll->viewport()->width());
        QVERIFY(scroll->viewport()->width() != 380);
        // The preview takes the rest of the page: its scroll reaches down to the page's bottom.
        const QWidget *body = scroll->parentWidget();
        QVERIFY(body->height() - (scroll->geometry().bottom() + 1) < 30);
    }

    void saveMethod_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("new element") << false;
        QTest::newRow("stored element") << true;
    }
    // A promotion chosen from the sheet gives the tile its name and the record its fields; a
    // new element is a POST with a null "home_id", a stored one a PUT with its row's id.
    void saveMethod() {
        QFETCH(bool, stored);
        MallLimitEntity record;
        MallHomeData row;
        row.id = 70;
        row.goodsCols = 3;
        row.goodsRows = 2;
        auto opened = Routes::inst().to(new LimitViewPage(&record, stored ? &row : nullptr));
        QTRY_VERIFY(page<LimitViewPage>());
        LimitViewPage *p = page<LimitViewPage>();
        p->choosePromotion();
        QTRY_VERIFY(sheet());
        QTRY_COMPARE(sheet()->entries().size(), qsizetype(2));
        const standin::Request list = server().requestsTo(QStringLiteral("mall/limit/list")).last();
        QCOMPARE(standin::query(list, "page"), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(standin::query(list, "page_size"), std::optional<QString>(QStringLiteral("100")));
        sheet()->close(0);
        QTRY_COMPARE(record.id, std::optional<qint64>(31));
        QCOMPARE(record.dayBeginTime, std::optional<QString>(QStringLiteral("09:00:00")));
        QCOMPARE(record.status, std::optional<qint64>(1));
        QTRY_COMPARE(p->findChild<QLabel *>(QStringLiteral("tileTitle"))->text(), QStringLiteral("春季折扣"));
        QCOMPARE(p->preview()->nameLabel()->text(), QStringLiteral("春季折扣"));
        testenv::wait(p->save());
        QCOMPARE(testenv::wait(std::move(opened)), QVariant(true));
        const standin::Request sent = server().requestsTo(QStringLiteral("mall/limit/widget_info")).last();
        QCOMPARE(sent.method, stored ? QStringLiteral("PUT") : QStringLiteral("POST"));
        const Json body = sent.json();
        QCOMPARE(body["home_id"], stored ? Json(70) : Json());
        QCOMPARE(body["id"], Json(31));
        QCOMPARE(body["goods_cols"], Json(stored ? 3 : 2));
        QCOMPARE(body["goods_rows"], Json(stored ? 2 : 1));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
    }

    // Answered with code 2 the page stays open without a message.
    void refusedStaysOpen() {
        MallReachEntity record;
        record.id = 41;
        auto opened = Routes::inst().to(new ReachViewPage(&record, nullptr));
        QTRY_VERIFY(page<ReachViewPage>());
        standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("mall/reach/widget_info"), 2,
                              QStringLiteral("稍后"));
        testenv::wait(page<ReachViewPage>()->save());
        QTest::qWait(50); // a close that must not come has had its time
        QVERIFY(page<ReachViewPage>());
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
        // A reach row gives no daily times and no status.
        page<ReachViewPage>()->choosePromotion();
        QTRY_VERIFY(sheet());
        QTRY_COMPARE(sheet()->entries().size(), qsizetype(1));
        sheet()->close(0);
        QTRY_COMPARE(record.name, std::optional<QString>(QStringLiteral("满百减十")));
        QVERIFY(!record.status);
    }

    // Back from the special-price add page without a promotion, the sheet stays open.
    void specialSheetStays() {
        MallSpecialEntity record;
        auto opened = Routes::inst().to(new SpecialViewPage(&record, nullptr));
        QTRY_VERIFY(page<SpecialViewPage>());
        page<SpecialViewPage>()->choosePromotion();
        QTRY_VERIFY(sheet());
        QTRY_VERIFY(sheet()->addButton());
        sheet()->addButton()->click();
        QTRY_VERIFY(page<SpecialInfoPage>());
        DialogRoute::top()->pop();
        QTRY_VERIFY(!page<SpecialInfoPage>());
        QTest::qWait(100); // a close that must not come: a fixed wait is the check
        QVERIFY(sheet());
        QVERIFY(!record.id);
    }

    // The swatch follows the colour style; a tap sets the style; the save is a PUT with the row.
    void couponSwatches() {
        MallCouponEntity record;
        record.colorStyle = 3;
        record.showAll = true;
        MallHomeData row;
        row.id = 80;
        auto opened = Routes::inst().to(new CouponViewPage(&record, row));
        QTRY_VERIFY(page<CouponViewPage>());
        CouponViewPage *p = page<CouponViewPage>();
        QCOMPARE(p->swatch(), 2);
        p->chooseSwatch(0);
        QCOMPARE(record.colorStyle, std::optional<qint64>(1));
        testenv::wait(p->save());
        QCOMPARE(testenv::wait(std::move(opened)), QVariant(true));
        const standin::Request sent = server().requestsTo(QStringLiteral("mall/coupon/widget_info")).last();
        QCOMPARE(sent.method, QStringLiteral("PUT"));
        QCOMPARE(sent.json()["home_id"], Json(80));
        QCOMPARE(sent.json()["coupon"]["color_style"], Json(1));
        QCOMPARE(sent.json()["coupon"]["show_all"], Json(true));
        MallCouponEntity plain;
        plain.colorStyle = 7;
        QCOMPARE(CouponViewPage(&plain, std::nullopt).swatch(), 0);
    }
};

ERP_WIDGET_TEST_MAIN(TstMallPromoteViewPages)

#include "tst_mall_promote_view_pages.moc"

} // namespace tst_mall_promote_view_pages
