// labels: gui integration
// The shop's pages offscreen against the stand-in: the several-goods picker's rows, ticks and
// footer; the shelves page's batch, count and a refused save; the settings page's rows; the
// dashboard's figures, badges, customer button and the share question.
#include "widget_test_main.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "forms/base/goods/goods_list_form.h"
#include "forms/base/tp/customer_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "model/mall/mall_config_state.h"
#include "network/dio_utils.h"
#include "pages/mall/goods_shelves_page.h"
#include "pages/mall/mall_config_page.h"
#include "pages/mall/mall_desktop_page.h"
#include "pages/mall/mall_license_page.h"
#include "pages/mall/multi_select_goods_page.h"
#include "pages/mall/promote/promote_goods_page.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_mall_routes.h"
#include "standin_query.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/env.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/desk_top_keyboard_press.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/image/load_image.h"
#include "widgets/media/select_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"
#include "widgets/widget_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QtTest>

namespace tst_mall_pages {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
QString mallShownText(QWidget *root, const QString &name) {
    if (const auto *l = root->findChild<QLabel *>(name))
        return l->text();
    if (const auto *e = root->findChild<ExIconButton *>(name))
        return e->params().text.value_or(e->text());
    if (const auto *b = root->findChild<QAbstractButton *>(name))
        return b->text();
    return QStringLiteral("<none>");
}

// Every text a widget shows: labels, button captions and marked texts.
QStringList mallAllTexts(QWidget *root) {
    QStringList out;
    for (const QLabel *l : root->findChildren<QLabel *>())
        if (l->isVisibleTo(root))
            out << l->text();
    for (const ExIconButton *b : root->findChildren<ExIconButton *>())
        if (b->isVisibleTo(root))
            out << b->params().text.value_or(b->text());
    for (const SuperRichText *r : root->findChildren<SuperRichText *>())
        if (r->isVisibleTo(root))
            out << r->plainText();
    return out;
}

bool mallShows(QWidget *root, const QString &text) {
    for (const QString &t : mallAllTexts(root))
        if (t.contains(text))
            return true;
    return false;
}
} // namespace

class TstMallPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const char *name) { return server().store().collection(QString::fromLatin1(name)).rows; }
    void seedGoods(int n) {
        QList<Json> list;
        for (int i = 1; i <= n; ++i)
            list << Json{{"id", i},
                         {"name", QStringLiteral("货%1").arg(i).toStdString()},
                         {"code", QStringLiteral("C%1").arg(i).toStdString()},
                         {"def_price", 2.0},
                         {"stock_qty", 1},
                         {"status", 1},
                         {"on_shelves", false},
                         {"class_id", 7},
                         {"create_time", "2026-02-01 08:00:00"}};
        rows("goods") = list;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        standin::installGoodsListRoutes(server());
        standin::installAdminRoutes(server());
        standin::installStaffRoutes(server());
        standin::installMallRoutes(server());
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.ownerId = 3;
        record.firmName = QStringLiteral("甲商行");
        Firm::signIn(record);
        firmFormat().decimalQty = 2;
        firmFormat().decimalTotal = 2;
        m_standin->signIn();
        seedGoods(3);
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() { m_dialogs.reset(); }

    // The rows load, a tick counts in the footer, a search keeps it; no goods at all: no side bar.
    void pickerRows() {
        MultiSelectGoodsPage page(m_frame->app.get());
        page.resize(420, 800);
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(page.rows.size(), 3, 5000);
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("multiGoodsClassBar")));
        QCOMPARE(page.model()->goodsList.size(), 3);
        page.toggleRow(1);
        QTRY_COMPARE(mallShownText(&page, QStringLiteral("multiGoodsConfirm")), QStringLiteral("选择货品，共1款"));
        const qint64 ticked = *page.rows[1].id;
        page.model()->searchText = QStringLiteral("货3");
        page.reloadList();
        QTRY_COMPARE(page.rows.size(), 1);
        QCOMPARE(page.model()->selectedIds(), QList<qint64>{ticked});
        QCOMPARE(mallShownText(&page, QStringLiteral("multiGoodsConfirm")), QStringLiteral("选择货品，共1款"));

        rows("goods").clear();
        MultiSelectGoodsPage empty(m_frame->app.get());
        empty.show();
        QTRY_VERIFY_WITH_TIMEOUT(!empty.loading && empty.paging().count.has_value(), 5000);
        QVERIFY(!empty.findChild<QWidget *>(QStringLiteral("multiGoodsClassBar")));
        testenv::wait(empty.confirm());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("没有选择货品")));
    }

    // The promotion goods page: its own copy in batch order, 6 and 7 put in front.
    void promoteRows() {
        QList<qint64> opener{3, 1, 2};
        PromoteGoodsPage page(opener, 1, m_frame->app.get());
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(page.rows.size(), 3, 5000);
        QCOMPARE(page.rows[0].id, std::optional<qint64>(3));
        QCOMPARE(mallShownText(&page, QStringLiteral("promoteCount")), QStringLiteral("共 3 款货品"));
        page.removeGoods(1);
        QCOMPARE(page.list().ids, (QList<qint64>{3, 2}));
        QCOMPARE(opener, (QList<qint64>{3, 1, 2}));
        page.appendGoodsList({2, 9});
        QCOMPARE(page.list().ids, (QList<qint64>{2, 9, 3}));
        // Goods 9 is no longer served: counted, not shown.
        QTRY_COMPARE(mallShownText(&page, QStringLiteral("promoteCount")), QStringLiteral("共 3 款货品"));
        QTRY_COMPARE(page.rows.size(), 2);
    }

    // A goods no longer served in the first 20 ids does not end the list: the rest still loads.
    void promotePagesPastMissing() {
        seedGoods(25);
        rows("goods").removeAt(4); // goods 5
        QList<qint64> ids;
        for (qint64 i = 1; i <= 25; ++i)
            ids << i;
        PromoteGoodsPage page(ids, 1, m_frame->app.get());
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(page.rows.size(), 19, 5000);
        QVERIFY(!page.paging().finished);
        page.resize(400, 600);
        QScrollBar *bar = page.listView()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum()); // the user scrolls to the end
        QTRY_COMPARE_WITH_TIMEOUT(page.rows.size(), 24, 5000);
        QCOMPARE(page.rows.last().id, std::optional<qint64>(25));
    }

    // The shelves page: the batch count, a deleted row, and a save answered with 2 keeps the page.
    void shelvesPage() {
        GoodsShelvesPage page({1, 2, 3}, m_frame->app.get());
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(page.rows.size(), 3, 5000);
        QCOMPARE(mallShownText(&page, QStringLiteral("shelvesCount")), QStringLiteral("添加货品 共3款"));
        page.removeGoods(2);
        QTRY_COMPARE(mallShownText(&page, QStringLiteral("shelvesCount")), QStringLiteral("添加货品 共2款"));
        QCOMPARE(page.rows.size(), 2);
        standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("mall/shelves/goods"), 2, QStringLiteral("稍后"));
        m_dialogs->confirmAnswers = {true};
        testenv::wait(page.saveShelvesInfo());
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认当前2款货品上架到商城吗？"));
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("货品上架成功！")));
        QCOMPARE(page.batch().ids, (QList<qint64>{1, 3}));
        QCOMPARE(QString::fromUtf8(server().requestsTo(QStringLiteral("mall/shelves/goods")).last().body),
                 QStringLiteral(R"({"moq":1.0,"tp_list":"","goods_id_list":[1,3]})"));
    }

    // "确认上架" pressed again while the shelving is sent asks and sends no second time.
    void shelvesSecondPress() {
        GoodsShelvesPage page({1, 2}, m_frame->app.get());
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(page.rows.size(), 2, 5000);
        server().addFault(Fault{.kind = Fault::Kind::Stall, .path = QStringLiteral("mall/shelves/goods"), .delayMs = 300});
        auto *confirm = page.findChild<ExIconButton *>(QStringLiteral("shelvesConfirm"));
        QVERIFY(confirm);
        m_dialogs->confirmAnswers = {true, true};
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("mall/shelves/goods")).size(), qsizetype(1));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTest::qWait(500); // a second question or save that must not come: a fixed wait is the check
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("mall/shelves/goods")).size(), qsizetype(1));
    }

    // Back with goods in the batch asks first and closes only on yes; an empty batch closes at once.
    void shelvesLeave() {
        auto *page = new GoodsShelvesPage({1, 2});
        QPointer<DialogRoute> route(DialogRoute::push(page, DialogRouteOptions{}));
        QTRY_COMPARE_WITH_TIMEOUT(page->rows.size(), 2, 5000);
        m_dialogs->confirmAnswers = {false, true};
        QVERIFY(!route->maybePop());
        QTRY_COMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认放弃上架吗?")});
        QVERIFY(route && !route->isClosed());
        route->maybePop(); // closes once the question is answered yes
        QTRY_VERIFY(!route || route->isClosed());
        QCOMPARE(m_dialogs->confirms.size(), 2);

        auto *empty = new GoodsShelvesPage({});
        QPointer<DialogRoute> second(DialogRoute::push(empty, DialogRouteOptions{}));
        QTRY_VERIFY(empty->isVisible());
        QVERIFY(second->maybePop());
        QCOMPARE(m_dialogs->confirms.size(), 2);
    }

    // The empty application shows a sample picture in each of its four slots.
    void licenseSamples() {
        MallLicensePage page(m_frame->app.get());
        page.show();
        for (const char *slot : {"licenseImage", "otherImage", "cardImage1", "cardImage2"}) {
            const auto *w = page.findChild<SelectImage *>(QString::fromLatin1(slot));
            QVERIFY2(w, slot);
            const auto *sample = qobject_cast<const LoadAssetImage *>(w->placeholder());
            QVERIFY2(sample && !sample->pixmap().isNull(), slot);
            QCOMPARE(sample->width(), 100);
        }
        QCOMPARE(qobject_cast<const LoadAssetImage *>(page.findChild<SelectImage *>(QStringLiteral("licenseImage"))->placeholder())->height(), 110);
    }

    // No warehouse configured shows none; visitors needing approval hide the visitor level.
    void settingsRows() {
        rows("mall_config")[0]["new_cust_in"] = 1;
        rows("mall_config")[0]["visitor_price_level"] = 2;
        rows("warehouse") = {Json{{"id", 4}, {"name", "总仓"}, {"status", 1}}};
        PriceLevelData level;
        level.id = 2;
        level.name = QStringLiteral("零售价");
        level.type = QStringLiteral("R");
        Firm::priceLevelList = {level};
        MallConfigPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(page.state()->draft.newCustIn == 1, 5000);
        QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("mallWarehouse")));
        const auto *whse = page.findChild<ClickItem *>(QStringLiteral("mallWarehouse"));
        QVERIFY(whse);
        QCOMPARE(whse->params().value.value_or(QString()), QString());
        QVERIFY(!page.findChild<QWidget *>(QStringLiteral("mallVisitorLevel")));
        QTRY_COMPARE(page.findChild<ClickItem *>(QStringLiteral("mallVisitors"))->params().value.value_or(QString()),
                     QStringLiteral("需审核"));
        QCOMPARE(page.state()->onlinePayText(), QStringLiteral("未开通"));
    }

    // "订单最低消费" is money with the currency sign in bold primary; the warehouse picker marks
    // the search text in its rows.
    void lowTotalAndWarehousePicker() {
        rows("mall_config")[0]["online_bill_low_total"] = 12.5;
        MallConfigPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(page.partsLoaded() && page.findChild<QWidget *>(QStringLiteral("mallLowTotal")), 5000);
        auto *low = page.findChild<QWidget *>(QStringLiteral("mallLowTotal"));
        auto *money = low->findChild<TotalText *>();
        QVERIFY(money);
        QVERIFY(money->currencyLabel());
        QVERIFY2(money->shownText().contains(QStringLiteral("12.5")), qPrintable(money->shownText())); // in the firm's notation
        auto *amount = money->findChild<QLabel *>(QStringLiteral("amount"));
        QVERIFY(amount && amount->font().bold());
        QCOMPARE(amount->palette().color(QPalette::WindowText), WidgetTheme::primary());
        m_dialogs->pickAnswers.clear();
        auto *whse = page.findChild<ClickItem *>(QStringLiteral("mallWarehouse"));
        QVERIFY(whse);
        auto *value = whse->findChild<QWidget *>(QStringLiteral("valueButton"));
        QVERIFY(value);
        QTest::mouseClick(value, Qt::LeftButton);
        QTRY_COMPARE(m_dialogs->picks.size(), 1);
        const RecordPickRequest &asked = m_dialogs->picks.first();
        QCOMPARE(asked.title, QStringLiteral("仓库列表"));
        QVERIFY(asked.rowText);
        const Json row{{"id", 4}, {"code", "C仓1"}, {"name", "总仓"}};
        QCOMPARE(asked.rowText(row, QStringLiteral("仓")), QStringLiteral("C┋仓┋1总┋仓┋"));
        QCOMPARE(asked.rowText(row, QString()), QStringLiteral("C仓1总仓"));
    }

    // A firm whose decimal mark is ",": the minimum order and the uniform freight open in the
    // firm's notation, are read as typed and saved so.
    void settingsCommaAmounts_data() {
        QTest::addColumn<int>("style");
        QTest::newRow("style 3") << 3;
        QTest::newRow("style 4") << 4;
    }
    void settingsCommaAmounts() {
        QFETCH(int, style);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        rows("mall_config")[0]["online_bill_low_total"] = 12.25;
        rows("mall_config")[0]["freight_type"] = 0;
        MallConfigPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(page.partsLoaded() && page.findChild<QWidget *>(QStringLiteral("mallLowTotal")), 5000);
        m_dialogs->inputAnswers = {QStringLiteral("12,5"), QStringLiteral("7,5")};
        testenv::wait(page.state()->askLowTotal());
        QCOMPARE(m_dialogs->inputRequests.value(0).initial, std::optional<QString>(QStringLiteral("12,25")));
        testenv::wait(page.state()->checkUniformFreight(true));
        QCOMPARE(m_dialogs->inputRequests.size(), 2);
        testenv::wait(page.save());
        QTRY_COMPARE(server().requestsTo(QStringLiteral("other/config/mall")).size() > 1, true);
        Json body;
        for (const standin::Request &r : server().requestsTo(QStringLiteral("other/config/mall")))
            if (r.method == QLatin1String("POST"))
                body = Json::parse(r.body.toStdString(), nullptr, false);
        QVERIFY(body.is_object());
        QCOMPARE(body["online_bill_low_total"].get<double>(), 12.5);
        QCOMPARE(body["freight"].get<double>(), 7.5);
        QCOMPARE(body["freight_type"], Json(1));
    }

    // Alt+S while the staff list or the configuration is still on its way posts nothing; after
    // a failed configuration load nothing either, not even the settings of the sign-in.
    void settingsSaveWaitsForLoad_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("stall");
        QTest::newRow("staff late") << "base/owner/user_list" << true;
        QTest::newRow("configuration late") << "other/config/mall" << true;
        QTest::newRow("configuration failed") << "other/config/mall" << false;
    }
    void settingsSaveWaitsForLoad() {
        QFETCH(QString, path);
        QFETCH(bool, stall);
        Fault f;
        f.path = path;
        f.method = QStringLiteral("GET");
        f.kind = stall ? Fault::Kind::Stall : Fault::Kind::NegativeCode;
        f.delayMs = stall ? 300 : 0;
        server().addFault(f);
        MallConfigPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY(!server().requestsTo(path).isEmpty());
        auto *scope = page.findChild<DeskTopKeyboardPress *>();
        QVERIFY(scope);
        QApplication::setActiveWindow(scope->window());
        scope->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : scope, Qt::Key_S, Qt::AltModifier);
        const auto posts = [this] {
            int n = 0;
            for (const standin::Request &r : server().requestsTo(QStringLiteral("other/config/mall")))
                n += r.method == QLatin1String("POST");
            return n;
        };
        if (stall) {
            QTRY_VERIFY_WITH_TIMEOUT(page.partsLoaded(), 5000);
            QCOMPARE(posts(), 0);
            testenv::wait(page.save());
            QTRY_COMPARE(posts(), 1);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!page.failedParts().isEmpty(), 5000);
            testenv::wait(page.save());
            QTest::qWait(50); // what must not come has had its time
            QCOMPARE(posts(), 0);
            QCOMPARE(m_dialogs->tips.value(m_dialogs->tips.size() - 1), QStringLiteral("商城设置未能加载，请重新加载后再保存"));
        }
    }

    // The order-style picker starts on the stored style, and each tab shows its own preview.
    void skuStylePicker() {
        SelectSkuStylePage page(2, m_frame->app.get());
        page.show();
        QCOMPARE(page.tabs()->currentIndex(), 2);
        QCOMPARE(page.tabs()->tabText(2), QStringLiteral("Quenlo码下单"));
        auto *preview = page.findChild<QLabel *>(QStringLiteral("skuStylePreview"));
        QVERIFY(preview);
        QList<QImage> shown;
        for (int i : {2, 0, 1}) {
            page.tabs()->setCurrentIndex(i);
            QVERIFY2(!preview->pixmap().isNull(), qPrintable(page.tabs()->tabText(i)));
            shown << preview->pixmap().toImage();
        }
        QVERIFY(shown[0] != shown[1] && shown[1] != shown[2] && shown[0] != shown[2]);
    }

    // Figures absent read 0 and draw no badge; 1 draws "1"; the second customer button follows
    // "new_cust_in"; an empty shop picture asks before the mini-program share.
    void dashboard() {
        Firm::mallConfig = FirmDataMallConfig{};
        Firm::mallConfig->newCustIn = 1;
        rows("mall_desktop").clear();
        MallDesktopPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("mall/desktop/info")).isEmpty(), 5000);
        QCOMPARE(mallShownText(&page, QStringLiteral("mallSumCount")), QStringLiteral("合计 0 笔"));
        QVERIFY(page.findChildren<QLabel *>(QStringLiteral("mallBadge")).isEmpty());
        QVERIFY(mallShows(&page, QStringLiteral("申请加入")));

        rows("mall_desktop") = {Json{{"sum_count", 5}, {"sum_need_audit", 1}, {"sum_need_pay", 0}, {"visitor_apply", 0}}};
        Firm::mallConfig->newCustIn = 0;
        testenv::wait(page.loadData());
        QCOMPARE(mallShownText(&page, QStringLiteral("mallSumCount")), QStringLiteral("合计 5 笔"));
        const auto badges = page.findChildren<QLabel *>(QStringLiteral("mallBadge"));
        QCOMPARE(badges.size(), 1);
        QCOMPARE(badges[0]->text(), QStringLiteral("1"));
        QVERIFY(mallShows(&page, QStringLiteral("注册")));
        QVERIFY(!mallShows(&page, QStringLiteral("申请加入")));

        // Every picture is drawn from an asset that exists: the order buttons' 28 high over
        // their labels, the share mark beside its text, the orders card's corner at its top right.
        page.resize(420, 900);
        QCoreApplication::processEvents();
        const QStringList pictures = {"home/dsh", "home/dfk", "home/dfh", "home/all_bill", "other/share",
                                      "home/fkgl", "home/xpss", "mall/mall_back2"};
        for (const QString &name : pictures) {
            auto *picture = page.findChild<LoadAssetImage *>(QStringLiteral("mallPicture_") + name);
            QVERIFY2(picture, qPrintable(name));
            QVERIFY2(!picture->pixmap().isNull(), qPrintable(name));
            QVERIFY2(picture->isVisibleTo(&page), qPrintable(name));
        }
        auto *audit = page.findChild<ExIconButton *>(QStringLiteral("mallOrder_需审核"));
        QVERIFY(audit);
        auto *auditPicture = audit->findChild<LoadAssetImage *>();
        QCOMPARE(auditPicture->height(), 28);
        QLabel *auditLabel = nullptr;
        for (QLabel *l : audit->findChildren<QLabel *>())
            if (l->text() == QStringLiteral("需审核"))
                auditLabel = l;
        QVERIFY(auditLabel);
        QVERIFY(auditPicture->mapTo(audit, QPoint(0, auditPicture->height())).y() <= auditLabel->mapTo(audit, QPoint()).y());
        QCOMPARE(page.findChild<LoadAssetImage *>(QStringLiteral("mallPicture_other/share"))->height(), 26);
        auto *orders = page.findChild<QWidget *>(QStringLiteral("mallOrders"));
        auto *corner = page.findChild<LoadAssetImage *>(QStringLiteral("mallPicture_mall/mall_back2"));
        QCOMPARE(corner->width(), 100);
        const QRect cornerInCard(corner->mapTo(orders, QPoint()), corner->size());
        QVERIFY2(cornerInCard.right() >= orders->width() - 30 && cornerInCard.top() <= 30,
                 qPrintable(QStringLiteral("%1,%2 in %3").arg(cornerInCard.x()).arg(cornerInCard.y()).arg(orders->width())));

        m_dialogs->choiceAnswers = {std::nullopt};
        testenv::wait(page.shareMiniProg());
        QCOMPARE(m_dialogs->choices.size(), 1);
        QCOMPARE(m_dialogs->choices[0].content, QStringLiteral("你还没有设置你分享商城展示的店铺图片和店铺名称"));
        QCOMPARE(m_dialogs->choices[0].buttons, (QStringList{QStringLiteral("去设置"), QStringLiteral("直接分享")}));
        QVERIFY(server().requestsTo(QStringLiteral("mina/share/page")).isEmpty());
    }

    // "注册" and "成交" open the customer list and the new goods the shop's goods list: on the
    // desktop each as the tab of its module, in the compact layout pushed on the navigator.
    void dashboardOpensTheLists_data() {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("desktop") << true;
        QTest::newRow("compact") << false;
    }
    void dashboardOpensTheLists() {
        QFETCH(bool, desktop);
        const bool wasDesktop = ENV::isDesktop;
        ENV::isDesktop = desktop;
        FormTabController tabs;
        QStackedWidget nav(m_frame->app.get());
        nav.addWidget(new QWidget);
        if (desktop)
            FormRoutes::installTabController(&tabs);
        else
            Routes::setNavigatorForTests(&nav);
        const auto restore = qScopeGuard([wasDesktop] {
            FormRoutes::installTabController(nullptr);
            Routes::setNavigatorForTests(nullptr);
            ENV::isDesktop = wasDesktop;
            Firm::moduleList.clear();
        });
        const auto shown = [&]() -> QWidget * { return desktop ? tabs.selectedContent() : nav.currentWidget(); };
        Routes::routesList = FormRouteList::pageRoutes();
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(
                0, QStringLiteral("ok"),
                Json::array({Json{{"id", 303}, {"name", "客户"}, {"form_names", "CustomerListForm"}, {"page_names", "CustomerListPage"},
                                  {"arguments", {{"source", 1}, {"deal", true}}}, {"power", true}},
                             Json{{"id", 702}, {"name", "商城货品"}, {"form_names", "GoodsListForm"}, {"formArguments", {{"mall", 1}}},
                                  {"page_names", "MallGoodsListPage"}, {"power", true}}}));
        });
        testenv::wait(Firm::loadModuleList());
        Firm::mallConfig = FirmDataMallConfig{};
        Firm::mallConfig->newCustIn = 0;
        MallDesktopPage page(m_frame->app.get());
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("mall/desktop/info")).isEmpty(), 5000);
        for (const char *name : {"mallSecondCustomers", "mallTrades"}) {
            auto *button = page.findChild<ExIconButton *>(QLatin1String(name));
            QVERIFY2(button, name);
            server().clearRequests();
            QWidget *before = shown();
            button->click();
            QTRY_VERIFY(shown() != before && qobject_cast<CustomerListForm *>(shown()));
            if (desktop)
                QCOMPARE(tabs.tabs().last().text, QStringLiteral("客户"));
            // The list shows the shop's customers, and for "成交" those who traded.
            QTRY_VERIFY(!server().requestsTo(QStringLiteral("base/customer/list")).isEmpty());
            const standin::Request asked = server().requestsTo(QStringLiteral("base/customer/list")).last();
            QCOMPARE(asked.queryValue(QStringLiteral("source")), std::optional<QString>(QStringLiteral("1")));
            QCOMPARE(asked.queryValue(QStringLiteral("deal")),
                     qstrcmp(name, "mallTrades") == 0 ? std::optional<QString>(QStringLiteral("true")) : std::nullopt);
            if (!desktop) {
                Routes::inst().back();
                QTRY_COMPARE(nav.count(), 1);
            }
        }
        if (desktop)
            QCOMPARE(tabs.count(), 1); // the module's tab is replaced, not doubled
        auto *goods = page.findChild<ExIconButton *>(QStringLiteral("mallNewGoods"));
        QVERIFY(goods);
        goods->click();
        QTRY_VERIFY(qobject_cast<GoodsListForm *>(shown()));
        QVERIFY(qobject_cast<GoodsListForm *>(shown())->mallMode());
        if (desktop) {
            QCOMPARE(tabs.tabs().last().text, QStringLiteral("商城货品"));
            QVERIFY(!qobject_cast<PlaceholderForm *>(tabs.selectedContent()));
        } else {
            Routes::inst().back();
            QTRY_COMPARE(nav.count(), 1);
        }
    }
};

ERP_WIDGET_TEST_MAIN(TstMallPages)

#include "tst_mall_pages.moc"

} // namespace tst_mall_pages
