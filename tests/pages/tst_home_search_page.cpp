// labels: gui
// The home search window on screen: the recent lists while the field is empty, the groups of
// an answer with the term marked, and what a tapped result opens on the compact layout.
#include "widget_test_main.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "forms/base/shop/shop_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/home/home_search_model.h"
#include "model/home/help_center_model.h"
#include "pages/home/home_search_page.h"
#include "standin_base_data_routes.h"
#include "standin_fixture.h"
#include "standin_staff_routes.h"
#include "ui/util/toast_widget.h"
#include "util/env.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

namespace tst_home_search_page {

using Json = nlohmann::ordered_json;

namespace {
const Json kAnswer = Json::parse(R"({
  "科目": [ { "id": 8, "code": "1", "name": "内部" } ],
  "机构": [ { "id": 1, "name": "总店" } ],
  "货品": [ { "id": 11, "code": "G001", "name": "衬衫 白衬衫" } ]
})");

QString captionOf(ExIconButton *b) {
    auto *label = b->findChild<QLabel *>();
    return label ? label->text() : QString();
}
} // namespace

class TstHomeSearchPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    QStringList m_asked;

    HomeSearchPage *openPage() {
        auto *page = new HomeSearchPage;
        page->model()->searcher = [this](QString text) -> QCoro::Task<std::optional<Json>> {
            m_asked.append(text);
            co_return kAnswer;
        };
        // The wait after typing ends at once.
        page->model()->debounce()->startTimer = [](int, std::function<void()> fire) { fire(); };
        Routes::inst().to(page);
        if (!QTest::qWaitFor([page] { return Routes::navigator()->currentWidget() == page; }, 10000))
            qWarning("the page did not show");
        return page;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(420, 800));
        ToastWidget::setHost(m_frame->app.get());
        ENV::isDesktop = false;
        Routes::routesList = FormRouteList::pageRoutes();
    }
    void init() { m_asked.clear(); }

    void emptyFieldShowsTheRecentLists() {
        SpUtil::putStringList(QStringLiteral("searchHomeName"), {QStringLiteral("衬衫")});
        SpUtil::putObjectList(QStringLiteral("searchHomeItem"), {Json{{"id", 3}, {"key", "仓库"}, {"name", "总仓"}}});
        HomeSearchPage *page = openPage();
        QCOMPARE(page->recentWordButtons().size(), 1);
        QCOMPARE(page->recentVisitButtons().size(), 1);
        QVERIFY(captionOf(page->recentVisitButtons().first()).contains(QStringLiteral("总仓")));
        QVERIFY(page->resultButtons().isEmpty());

        // A selected word hides the visits and shows its answer, the word marked.
        QTest::mouseClick(page->recentWordButtons().first(), Qt::LeftButton);
        QCOMPARE(m_asked, QStringList{QStringLiteral("衬衫")});
        QVERIFY(page->recentVisitButtons().isEmpty());
        QCOMPARE(page->resultButtons().size(), 3);
        QVERIFY(page->searchField()->text().isEmpty());
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    void typedTermIsMarkedInTheGroups() {
        HomeSearchPage *page = openPage();
        page->searchField()->setText(QStringLiteral("衬"));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(page->recentWordButtons().isEmpty());
        const QList<ExIconButton *> results = page->resultButtons();
        QCOMPARE(results.size(), 3);
        const QString goods = captionOf(results.last());
        QCOMPARE(goods.count(QStringLiteral("#fb7135")), 2);
        QCOMPARE(HomeSearchPage::markedText(QStringLiteral("a<b"), QStringLiteral("<")),
                 QStringLiteral("a<b style=\"color:#fb7135\">&lt;</b>b"));
        // Emptied: the answer goes at once and the recent lists return.
        page->searchField()->clear();
        QVERIFY(page->resultButtons().isEmpty());
        QVERIFY(page->findChild<QLabel *>(QStringLiteral("searchHeading")));
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    void resultsOpenOnTheCompactLayout() {
        // The shop list opened below asks the service for its shops.
        testenv::StandinFixture standin;
        standin::installStaffRoutes(standin.server());
        standin.signIn();
        HomeSearchPage *page = openPage();
        page->searchField()->setText(QStringLiteral("总"));
        QList<ExIconButton *> results = page->resultButtons();
        QCOMPARE(results.first()->property("kind").toString(), QStringLiteral("科目"));
        QTest::mouseClick(results.first(), Qt::LeftButton);
        QTRY_COMPARE(ToastWidget::current() ? ToastWidget::current()->text() : QString(), QStringLiteral("内部科目不能打开"));
        QCOMPARE(SpUtil::getStringList(QStringLiteral("searchHomeName")).first(), QStringLiteral("总"));
        // The page stays under what it opened on the compact layout.
        QTest::mouseClick(page->resultButtons().at(1), Qt::LeftButton);
        QTRY_VERIFY(Routes::navigator()->currentWidget() != page);
        QWidget *top = Routes::navigator()->currentWidget();
        QVERIFY(top);
        // The shops' result opens the shop list itself, not a stand-in.
        QVERIFY(qobject_cast<ShopListForm *>(top));
        QTRY_COMPARE(standin->requestsTo(QStringLiteral("base/shop/list")).size(), 1);
        const QList<Json> visits = SpUtil::getObjectList(QStringLiteral("searchHomeItem")).value_or(QList<Json>());
        QCOMPARE(visits.first().value("key", std::string()), std::string("机构"));
        Routes::inst().back();
        QTRY_COMPARE(Routes::navigator()->currentWidget(), page);
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    void lookUpsOpenTheRecord_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("opened"); // the class now on top; empty: the search page stays
        QTest::addColumn<QString>("toast");
        QTest::newRow("warehouse") << "仓库" << 7 << "base/warehouse/list" << "id=7" << "WarehouseInfoPage" << "";
        QTest::newRow("warehouse gone") << "仓库" << 77 << "base/warehouse/list" << "id=77" << "" << "没有找到";
        QTest::newRow("unit") << "单位规格" << 5 << "base/unit/list" << "id=5" << "UnitInfoPage" << "";
        QTest::newRow("unit gone") << "单位规格" << 55 << "base/unit/list" << "id=55" << "" << "";
        QTest::newRow("attribute type") << "辅助属性" << 3 << "base/attr/type" << "type_id=3" << "AttrInfoPage" << "";
        QTest::newRow("colour group") << "颜色" << 4 << "base/sku/list" << "group_id=4" << "SkuInfoPage" << "";
        QTest::newRow("size group of a colour id") << "尺码" << 4 << "base/sku/list" << "type_id=1" << "" << "";
    }
    // A recent visit looks its record up on the service by id and opens it when found.
    void lookUpsOpenTheRecord() {
        QFETCH(QString, kind);
        QFETCH(int, id);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, opened);
        QFETCH(QString, toast);
        testenv::StandinFixture standin;
        standin::installStaffRoutes(standin.server());
        standin::installBaseDataRoutes(standin.server());
        standin->store().seed(QStringLiteral("unit"), {Json{{"id", 5}, {"name", "箱"}, {"unit_type", 0}, {"spec_list", Json::array()}}});
        standin->store().seed(QStringLiteral("attr_type"), {Json{{"id", 3}, {"name", "材质"}, {"multi", false}}});
        standin->store().seed(QStringLiteral("sku_group"),
                              {Json{{"group_id", 4}, {"group_name", "常用色"}, {"type_id", 2}, {"sku_list", Json::array()}}},
                              QStringLiteral("group_id"));
        standin.signIn();
        ToastWidget::dismissAll();
        SpUtil::putObjectList(QStringLiteral("searchHomeItem"), {Json{{"id", id}, {"key", kind.toStdString()}, {"name", "记录"}}});
        HomeSearchPage *page = openPage();
        QCOMPARE(page->recentVisitButtons().size(), 1);
        QTest::mouseClick(page->recentVisitButtons().first(), Qt::LeftButton);
        QTRY_COMPARE(standin->requestsTo(path).size(), 1);
        const QStringList pair = query.split(QLatin1Char('='));
        QCOMPARE(standin->requestsTo(path).first().queryValue(pair[0]), std::optional<QString>(pair[1]));
        QWidget *top = nullptr;
        if (opened.isEmpty()) {
            // The answer is handled once its toast shows; the page stays.
            QTRY_COMPARE(ToastWidget::current() ? ToastWidget::current()->text() : QString(), toast);
            top = Routes::navigator()->currentWidget();
            QCOMPARE(top, page);
        } else {
            QTRY_VERIFY((top = Routes::navigator()->currentWidget()) && top != page);
            QCOMPARE(QString::fromLatin1(top->metaObject()->className()), opened);
            Routes::inst().back();
            QTest::qWait(20); // the closed screens are deleted before the next test
        }
        QCOMPARE(ToastWidget::current() ? ToastWidget::current()->text() : QString(), toast);
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
};

ERP_WIDGET_TEST_MAIN(TstHomeSearchPage)

#include "tst_home_search_page.moc"

} // namespace tst_home_search_page
