// labels: gui
// timeout: 600
// The main form after a sign-in against the stand-in: the module menu's groups and rights,
// module tabs and the fixed home tab, sign-out, closing the window, the warning counters and
// the title strip in both themes.
#include "widget_test_main.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "fake_services.h"
#include "forms/bill/bill_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/home/desktop_warn_widget.h"
#include "forms/home/help_widget.h"
#include "forms/home/home_tab_view.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/main_form.h"
#include "forms/report/price/price_track_form.h"
#include "widgets/button/ex_button.h"
#include "forms/report/statement/statement_detail_form.h"
#include "forms/home/top_total_widget.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "util/url_encrypt_utils.h"
#include "model/login/login_model.h"
#include "network/dio_utils.h"
#include "network/http_transport.h"
#include "platform/platform_services.h"
#include "standin_admin_routes.h"
#include "standin_all_routes.h"
#include "standin_block_routes.h"
#include "standin_fixture.h"
#include "util/dialog_hooks.h"
#include "ui/util/icon_provider.h"
#include "util/firm_format.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "util/state_notify.h"
#include "ui/util/theme_provider.h"
#include "ui/util/toast_widget.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"
#include "widgets/widget_theme.h"

#include <QEnterEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>
#include "forms/report/bill/bill_total_form.h"
#include "forms/base/sku/sku_list_form.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/list/context_menu.h"
#include "pages/home/about_page.h"
#include <QtTest>
#include "forms/home/flow_widget.h"
#include "pages/home/home_select_module_page.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/tovana/module_flow.h"
#include "forms/home/right_block_widget.h"
#include "pages/config/firm_info_page.h"
#include "pages/base/goods/goods_edit_page.h"
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVariantAnimation>
#include "util/time_utils.h"
#include "widgets/button/ex_check_box.h"
#include "forms/report/finance/finance_cash_form.h"
#include "forms/report/statement/expire_statement_detail_form.h"
#include "pages/base/goods/goods_info_page.h"
#include "standin_store.h"

namespace tst_main_form {

using Json = nlohmann::ordered_json;

namespace {
const QString kCode = QStringLiteral("13800000001");
const QString kPassword = QStringLiteral("test123");

class Wm : public testenv::FakeWindowManager {
public:
    void setPreventClose(bool) override {}
};

using Launcher = testenv::FakeUrlLauncher;

QStringList cardTexts(TopTotalWidget *t, int card) {
    QStringList out;
    const auto lines = t->lines().value(card);
    for (const auto &line : lines)
        out << line.first->plainText() + QLatin1Char('|') + line.second->shownText();
    return out;
}

// The figure of each line of a card as shown, in cents.
QList<qint64> cardCents(TopTotalWidget *t, int card) {
    QList<qint64> out;
    for (const QString &line : cardTexts(t, card)) {
        QString digits = line.section(QLatin1Char('|'), 1);
        digits.remove(QRegularExpression(QStringLiteral("[^0-9.\\-]")));
        out << qRound64(digits.toDouble() * 100);
    }
    return out;
}

QList<qint64> entryIds(const QList<MenuEntry *> &entries) {
    QList<qint64> out;
    for (MenuEntry *e : entries)
        out << e->moduleId;
    return out;
}

// The menu's panel is on screen at its full size: its grow-in has ended.
bool panelGrown(const LeftMenuWidget *menu) {
    const QWidget *panel = menu->panel();
    if (!panel || !panel->isVisible() || !panel->parentWidget())
        return false;
    for (const QVariantAnimation *a : panel->parentWidget()->findChildren<QVariantAnimation *>())
        if (a->state() == QAbstractAnimation::Running)
            return false;
    return true;
}

// The context menu has faded in: its route no longer fades.
bool fadedIn(const QWidget *menu) {
    const ModalRoute *route = ModalRoute::of(menu);
    return route && !route->opacityEffect();
}

MenuEntry *entryOf(LeftMenuWidget *menu, const QString &text) {
    for (MenuEntry *e : menu->panelEntries())
        if (e->text() == text)
            return e;
    return nullptr;
}

// Clicks an entry once its panel has grown in.
void click(LeftMenuWidget *menu, const QString &text) {
    MenuEntry *e = entryOf(menu, text);
    QVERIFY(e);
    QTRY_VERIFY_WITH_TIMEOUT(panelGrown(menu), 10000);
    QVERIFY(e->isVisible() && e->width() > 0);
    QTest::mouseClick(e, Qt::LeftButton);
}

void answer(bool confirm) {
    QTRY_VERIFY(DialogRoute::top());
    auto *b = DialogRoute::top()->findChild<ExIconButton *>(confirm ? QStringLiteral("confirmButton")
                                                                     : QStringLiteral("cancelButton"));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}
} // namespace

class TstMainForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::shared_ptr<Wm> m_wm;
    QPointer<MainForm> m_form;
    QList<int> m_quits;

    standin::Server &server() { return m_standin->server(); }

    // The list of a menu entry opened as the second tab, once its grid shows rows; none when it
    // does not come.
    LatticeGrid *openListFromMenu(int group, const QString &entry) {
        LeftMenuWidget *menu = m_form->menu();
        menu->showGroup(group);
        click(menu, entry);
        FormTabController *tabs = m_form->tabController();
        LatticeGrid *grid = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            QWidget *content = tabs->count() == 2 ? tabs->tabs()[1].content.data() : nullptr;
            grid = content ? content->findChild<LatticeGrid *>() : nullptr;
            return grid && grid->isVisible() && grid->stateManager().refRows().length() > 0;
        }, 10000);
        return shown ? grid : nullptr;
    }
    // The first shown data column of the first row (of that field when one is given).
    static const LatticeColumn *firstShownColumn(LatticeGrid *grid, const QString &field = QString()) {
        for (const LatticeColumnPtr &c : grid->stateManager().refColumns())
            if ((field.isEmpty() ? c->field != FormGridFields::rowNumber && !c->sys : c->field == field) &&
                grid->cellRect(0, *c))
                return c.get();
        return nullptr;
    }

    // Signs in (the demonstration firm, or the fixtures' account) and opens the main form.
    void signInAndOpen(bool demoFirm = false) {
        LoginAnswer a;
        if (demoFirm) {
            a = testenv::wait(LoginModel::loginDemo(1));
        } else {
            testenv::wait(LoginModel::setAvailableZone(kCode));
            a = testenv::wait(LoginModel::loginApp(kCode, kPassword));
        }
        QVERIFY(testenv::wait(LoginModel::LoginProcess(a)));
        m_form = new MainForm;
        Routes::inst().removeUntil(m_form);
        QTRY_VERIFY(m_form->isVisible());
        QTRY_VERIFY(m_form->warnWidget() && m_form->warnWidget()->data());
        // The home tab comes after the frame: its help row is its last part.
        QTRY_VERIFY(m_form->help() && m_form->help()->isVisible());
        // Its blocks ask the service only then: their answers (and any refusal toast) come first.
        QTRY_COMPARE(HttpTransport::inFlight(), 0);
    }

    // The demo firm over every route the stand-in program serves, as scripts/run starts it.
    void signInToTheWholeDemo() {
        delete m_form;
        Firm::reset();
        m_standin.reset();
        standin::Config demo;
        demo.demo = true;
        m_standin = std::make_unique<testenv::StandinFixture>(demo);
        standin::installAllRoutes(server());
        ServerArea::init();
        DioUtils::reset();
        signInAndOpen(true);
    }

private Q_SLOTS:
    void initTestCase() {
        ENV::isDesktop = true;
        MainForm::quit = [this](int code) { m_quits << code; };
    }
    void init() {
        m_frame = std::make_unique<widgettest::Frame>();
        ToastWidget::setHost(m_frame->app.get());
        PlatformServices::instance().clear();
        m_wm = std::make_shared<Wm>();
        m_wm->w = m_frame->app.get();
        PlatformServices::instance().registerService(m_wm);
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        ServerArea::init();
        DioUtils::reset();
        Firm::reset();
        Routes::routesList = FormRouteList::pageRoutes();
        m_quits.clear();
        signInAndOpen();
    }
    void cleanup() {
        // processEvents() alone runs no deferred delete: send those too, or this never ends.
        while (DialogRoute::top()) {
            DialogRoute::top()->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        delete m_form;
        Firm::reset();
        m_standin.reset();
        PlatformServices::instance().clear();
        m_frame.reset();
        // Routes that ended with the frame complete on the next turn of the event loop.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    void menuFollowsItsTableAndTheFirmsList_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QStringList>("texts");
        // 货品: 108 is not listed; 111 is the cost adjustment's module.
        QTest::newRow("goods") << 0 << QList<qint64>{101, 109, 110, 102, 103, 105, 106, 107, 111}
                               << QStringList{"货品资料", "组合商品", "服务商品", "货品分类", "计量单位", "颜色", "尺码", "属性", "成本调价单"};
        QTest::newRow("stats") << 5 << QList<qint64>{205, 207, 208, 306, 307, 313, 308, 309, 310, 311, 314, 402, 408, 409, 410, 420, 421, 513, 508, 512, 422, 411}
                               << QStringList{"供应商对账", "进货货品统计", "进货统计", "客户对账", "销售货品统计", "客户销售统计", "价格跟踪",
                                              "业绩统计", "销售趋势", "客户趋势", "销售统计", "库存查询", "库存预警", "批次保质期", "序列号跟踪", "库存趋势", "库存分析", "资金明细统计",
                                              "超期应收", "账户余额", "进销存明细", "进销存统计"};
        // 商城: the listed shop modules and the sharing entry, as module 701 is listed.
        QTest::newRow("shop") << 6 << QList<qint64>{702, 705, 707, 708, 709, 706, 0, 710, 711, 712, 713, 714, 715, 716}
                              << QStringList{"商城货品", "商城设置", "首页设计", "分类页设计", "商品页设计", "网店展示信息", "分享商城",
                                             "优惠券", "限时折扣", "满额促销", "特价促销", "积分设置", "商城推广码", "分享历史"};
        QTest::newRow("system") << 8 << QList<qint64>{601, 602, 603, 609, 610, 606, 0, 0}
                                << QStringList{"系统设置", "员工管理", "单据配置", "模块名称", "数据备份", "账套初始化", "意见反馈", "关于我们"};
    }
    void menuFollowsItsTableAndTheFirmsList() {
        QFETCH(int, group);
        QFETCH(QList<qint64>, ids);
        QFETCH(QStringList, texts);
        LeftMenuWidget *menu = m_form->menu();
        QCOMPARE(menu->groupButtons().size(), 9);
        menu->showGroup(group);
        QVERIFY(menu->panel());
        const QList<MenuEntry *> entries = menu->panelEntries();
        QCOMPARE(entryIds(entries), ids);
        QStringList shown;
        for (MenuEntry *e : entries)
            shown << e->text();
        QCOMPARE(shown, texts);
    }

    void entryWithoutRightIsGreyAndInert() {
        // The demo's owner has every right: two modules without it here.
        Firm::moduleList.find(107)->power = false;
        Firm::moduleList.find(602)->power = false;
        LeftMenuWidget *menu = m_form->menu();
        menu->showGroup(0);
        MenuEntry *attr = entryOf(menu, QStringLiteral("属性"));
        QVERIFY(attr);
        QCOMPARE(attr->textColor().rgba(), 0xFFA5A5A5u);
        QVERIFY(entryOf(menu, QStringLiteral("货品资料"))->textColor().rgba() != 0xFFA5A5A5u);
        // The entry says why, on its tooltip and as a toast when pressed; it opens nothing.
        QCOMPARE(attr->toolTip(), QStringLiteral("你没有权限进入此模块！"));
        click(menu, QStringLiteral("属性"));
        QTRY_VERIFY(ToastWidget::current() && ToastWidget::current()->text() == QStringLiteral("你没有权限进入此模块！"));
        QCOMPARE(m_form->tabController()->count(), 1);
        QVERIFY(menu->panel()); // the panel stays
        menu->showGroup(8);
        MenuEntry *staff = entryOf(menu, QStringLiteral("员工管理"));
        QVERIFY(staff && !staff->active());
        QCOMPARE(staff->toolTip(), QStringLiteral("你没有权限进入此模块！"));
        menu->showGroup(6);
        MenuEntry *share = entryOf(menu, QStringLiteral("分享商城"));
        QVERIFY(share && !share->active());
        QCOMPARE(share->textColor().rgba(), 0xFFA5A5A5u);
        QCOMPARE(share->toolTip(), QStringLiteral("你没有权限进入此模块！"));
        click(menu, QStringLiteral("分享商城"));
        QTRY_VERIFY(ToastWidget::current() && ToastWidget::current()->text() == QStringLiteral("你没有权限进入此模块！"));
        QVERIFY(!DialogRoute::top());
    }

    // Module 701 usable: "分享商城" opens the share chooser; its web choice shares the shop's
    // link under the firm's name. Without module 701 the entry is not there.
    void shareMallOpensTheChooser() {
        ModuleData *shop = Firm::moduleList.find(701);
        QVERIFY(shop);
        const ModuleData kept = *shop;
        shop->power = true;
        const QString firm = Firm::data.firmName;
        QString sharedLink, sharedTitle;
        const auto keptHook = CommonModel::shareHooks.webMall;
        CommonModel::shareHooks.webMall = [&](QString link, QString title) -> QCoro::Task<void> {
            sharedLink = link;
            sharedTitle = title;
            co_return;
        };
        LeftMenuWidget *menu = m_form->menu();
        menu->showGroup(6);
        MenuEntry *share = entryOf(menu, QStringLiteral("分享商城"));
        QVERIFY(share && share->active());
        QVERIFY(share->textColor().rgba() != 0xFFA5A5A5u);
        click(menu, QStringLiteral("分享商城"));
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("shareChooser")));
        const QList<QLabel *> texts = DialogRoute::top()->findChildren<QLabel *>();
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const QLabel *l) { return l->text() == QStringLiteral("分享商城"); }));
        auto *web = DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("webShare"));
        QVERIFY(web);
        QTest::mouseClick(web, Qt::LeftButton);
        QTRY_COMPARE(sharedLink, UrlEncryptUtil::generateShareUrl());
        QCOMPARE(sharedTitle, firm + QLatin1Char('\n') + QStringLiteral("网页商城"));
        CommonModel::shareHooks.webMall = keptHook;
        // The mini-program choice shares the shop's home page of this firm in this region.
        QString miniTitle, miniPath;
        const auto keptMini = CommonModel::shareHooks.wechatMall;
        CommonModel::shareHooks.wechatMall = [&](QString title, QString path, std::optional<QString>) -> QCoro::Task<void> {
            miniTitle = title;
            miniPath = path;
            co_return;
        };
        QTRY_VERIFY(!DialogRoute::top());
        menu->showGroup(6);
        click(menu, QStringLiteral("分享商城"));
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("miniShare")));
        QTest::mouseClick(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("miniShare")), Qt::LeftButton);
        QTRY_COMPARE(miniTitle, firm + QStringLiteral("在线商城"));
        QCOMPARE(miniPath, QStringLiteral("pages/home/index?firmId=%1&server=%2")
                               .arg(Firm::data.firmId.value_or(0))
                               .arg(ServerArea::currArea().key));
        QVERIFY(!ServerArea::currArea().key.isEmpty());
        CommonModel::shareHooks.wechatMall = keptMini;
        *shop = kept;

        const auto all = Firm::moduleList;
        Firm::moduleList.clear();
        for (const auto &[id, m] : all)
            if (id != 701)
                Firm::moduleList.insert(id, m);
        menu->showGroup(0);
        menu->showGroup(6);
        QVERIFY(!entryOf(menu, QStringLiteral("分享商城")));
        Firm::moduleList = all;
    }

    // With the demo data, as scripts/run starts the stand-in, every request the client sends
    // from the sign-in until the main form has settled is answered: a new user meets no 404.
    void demoDataAnswersEverythingAfterSignIn_data() {
        QTest::addColumn<bool>("demoFirm");
        QTest::newRow("demo firm") << true;
        QTest::newRow("own account") << false;
    }
    void demoDataAnswersEverythingAfterSignIn() {
        QFETCH(bool, demoFirm);
        delete m_form;
        Firm::reset();
        m_standin.reset(); // before the next one, which points the client at itself
        standin::Config demo;
        demo.demo = true;
        m_standin = std::make_unique<testenv::StandinFixture>(demo);
        // The dashboard column's routes, as the stand-in program installs them.
        standin::installAdminRoutes(server());
        standin::installBlockRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        ServerArea::init();
        DioUtils::reset();
        signInAndOpen(demoFirm);
        QCOMPARE(Firm::isTestAccount(), demoFirm);
        QTest::qWait(300); // a window for what starts late: each of those is checked below
        QStringList unanswered;
        for (const standin::Request &r : server().requests())
            if (r.status == 404 || r.verdict != QLatin1String("ok"))
                unanswered << r.method + QLatin1Char(' ') + r.path + QLatin1Char(' ') + r.verdict;
        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(QStringLiteral(", "))));
        QVERIFY(server().requestsTo(QStringLiteral("sys/firm/info")).size() == 1);
        QVERIFY(!Firm::billConfigList.isEmpty());
    }

    // With the demo data as scripts/run serves it, an entry opens what its text says: the
    // colour entry lists colours and the size entry sizes, each list and report is titled by
    // its own name (not by a bill's), and the bill totals read the type's name in full.
    void entriesOpenWhatTheySay_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("skuType");
        QTest::newRow("colours") << 0 << "颜色" << "颜色" << qint64(2);
        QTest::newRow("sizes") << 0 << "尺码" << "尺码" << qint64(1);
        QTest::newRow("suppliers") << 1 << "供应商" << "供应商" << qint64(0);
        QTest::newRow("customers") << 2 << "客户" << "客户" << qint64(0);
    }
    void entriesOpenWhatTheySay() {
        QFETCH(int, group);
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(qint64, skuType);
        signInToTheWholeDemo();
        LeftMenuWidget *menu = m_form->menu();
        menu->showGroup(group);
        click(menu, entry);
        FormTabController *tabs = m_form->tabController();
        QTRY_COMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabs()[1].text, entry);
        QWidget *content = tabs->tabs()[1].content.data();
        QVERIFY(content);
        QTRY_VERIFY(content->isVisible());
        QStringList labels;
        for (QLabel *l : content->findChildren<QLabel *>())
            if (l->isVisibleTo(content))
                labels << l->text();
        QVERIFY2(labels.contains(title), qPrintable(labels.join(QLatin1Char('|'))));
        for (const char *bill : {"进货单", "销售单"})
            QVERIFY2(!labels.contains(QString::fromUtf8(bill)), qPrintable(labels.join(QLatin1Char('|'))));
        if (skuType) {
            auto *sku = qobject_cast<SkuListForm *>(content);
            QVERIFY(sku);
            QCOMPARE(sku->typeId(), skuType);
            // The demo firm's first group of the type: colours, or clothing sizes.
            QTRY_VERIFY(!sku->controller()->rows().empty());
            QCOMPARE(sku->controller()->rows().front()->value(QStringLiteral("group_name")).toString(),
                     QString::fromUtf8(skuType == 2 ? "常用颜色" : "服装尺码"));
        }
    }

    // Every list form of the demo firm's menu: a right click on its first row opens the row
    // menu with its entries drawn where they are (their text's ink inside each entry, seen
    // in the window as the user sees it), not an empty box.
    void rowMenusShowTheirItems_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("entry");
        QTest::newRow("货品资料") << 0 << "货品资料";
        QTest::newRow("货品分类") << 0 << "货品分类";
        QTest::newRow("计量单位") << 0 << "计量单位";
        QTest::newRow("颜色") << 0 << "颜色";
        QTest::newRow("供应商") << 1 << "供应商";
        QTest::newRow("客户") << 2 << "客户";
        QTest::newRow("库存查询") << 5 << "库存查询";
        QTest::newRow("仓库") << 3 << "仓库";
        QTest::newRow("超期应收") << 5 << "超期应收";
        QTest::newRow("销售统计") << 5 << "销售统计";
        QTest::newRow("资金流水") << 4 << "资金流水";
    }
    void rowMenusShowTheirItems() {
        QFETCH(int, group);
        QFETCH(QString, entry);
        signInToTheWholeDemo();
        LeftMenuWidget *menu = m_form->menu();
        menu->showGroup(group);
        click(menu, entry);
        FormTabController *tabs = m_form->tabController();
        QTRY_COMPARE(tabs->count(), 2);
        QWidget *content = tabs->tabs()[1].content.data();
        QVERIFY(content);
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = content->findChild<LatticeGrid *>()) && grid->isVisible() &&
                                     grid->stateManager().refRows().length() > 0,
                                 10000);
        const LatticeColumn *column = nullptr;
        for (const LatticeColumnPtr &c : grid->stateManager().refColumns())
            if (!column && c->field != FormGridFields::rowNumber && !c->sys && grid->cellRect(0, *c))
                column = c.get();
        QVERIFY(column);
        QTest::qWait(300); // past a double click: a new press
        QTest::mouseClick(grid, Qt::RightButton, {}, grid->cellRect(0, *column)->center().toPoint());
        ContextMenuWidget *shown = nullptr;
        QTRY_VERIFY((shown = m_frame->app->findChild<ContextMenuWidget *>()) && shown->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(fadedIn(shown), 10000);
        QVERIFY(shown->entries().size() >= 4);
        const QImage window = m_frame->app->grab().toImage();
        int withText = 0;
        QStringList blank;
        for (QWidget *e : shown->entries()) {
            auto *label = qobject_cast<QLabel *>(e);
            if (!label)
                continue; // the divider
            QVERIFY2(label->isVisible() && label->height() > 0, qPrintable(label->text()));
            const QRect r(label->mapTo(m_frame->app.get(), QPoint(0, 0)), label->size());
            QVERIFY2(shown->panelRect().translated(shown->mapTo(m_frame->app.get(), QPoint())).contains(r.center()),
                     qPrintable(label->text()));
            int ink = 0;
            const QImage part = window.copy(r);
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x)
                    if (QColor(part.pixel(x, y)).lightness() < 140)
                        ++ink;
            if (ink > 10)
                ++withText;
            else
                blank << label->text();
        }
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QLatin1Char(','))));
        QVERIFY(withText >= 4);
        if (auto *route = ModalRoute::of(shown))
            route->pop();
    }

    // The reports that drill down: a double click on a row of the demo firm's stock query,
    // overdue receivables, sales totals or cash journal opens the row's detail in a tab of its own.
    void rowDoubleClickDrillsDown_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("entry");
        QTest::newRow("库存查询") << 5 << "库存查询";
        QTest::newRow("超期应收") << 5 << "超期应收";
        QTest::newRow("销售统计") << 5 << "销售统计";
        QTest::newRow("资金流水") << 4 << "资金流水";
    }
    void rowDoubleClickDrillsDown() {
        QFETCH(int, group);
        QFETCH(QString, entry);
        signInToTheWholeDemo();
        LatticeGrid *grid = openListFromMenu(group, entry);
        QVERIFY(grid);
        FormTabController *tabs = m_form->tabController();
        const LatticeColumn *column = firstShownColumn(grid);
        QVERIFY(column);
        QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // apart from any tap before: time itself must pass
        const QPoint at = grid->cellRect(0, *column)->center().toPoint();
        QTest::mouseClick(grid, Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
        QTRY_COMPARE(tabs->count(), 3);
        QCOMPARE(tabs->selectedIndex(), 2);
    }

    // "去对账" and "价格跟踪" in a partner row's menu open that partner's statement and price
    // tracking in a tab of their own.
    void partnerRowMenuOpensItsForms_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("command");
        QTest::newRow("客户 去对账") << 2 << "客户" << "去对账";
        QTest::newRow("供应商 去对账") << 1 << "供应商" << "去对账";
        QTest::newRow("客户 价格跟踪") << 2 << "客户" << "价格跟踪";
    }
    void partnerRowMenuOpensItsForms() {
        QFETCH(int, group);
        QFETCH(QString, entry);
        QFETCH(QString, command);
        signInToTheWholeDemo();
        LatticeGrid *grid = openListFromMenu(group, entry);
        QVERIFY(grid);
        FormTabController *tabs = m_form->tabController();
        const LatticeColumn *column = firstShownColumn(grid, QStringLiteral("name"));
        QVERIFY(column);
        const QString partner = grid->stateManager().refRows()[0]->value(QStringLiteral("name")).toString();
        QTest::qWait(300); // past a double click: a new press
        QTest::mouseClick(grid, Qt::RightButton, {}, grid->cellRect(0, *column)->center().toPoint());
        ContextMenuWidget *shown = nullptr;
        QTRY_VERIFY((shown = m_frame->app->findChild<ContextMenuWidget *>()) && shown->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(fadedIn(shown), 10000);
        ExButton *pressed = nullptr;
        QStringList texts;
        for (ExButton *b : shown->findChildren<ExButton *>(QStringLiteral("tpMenuEntry"))) {
            texts << b->params().text;
            if (b->params().text == command)
                pressed = b;
        }
        QVERIFY2(pressed, qPrintable(texts.join(QLatin1Char('|'))));
        QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
        QTRY_COMPARE(tabs->count(), 3);
        QCOMPARE(tabs->selectedIndex(), 2);
        QWidget *opened = tabs->tabs()[2].content.data();
        if (command == QStringLiteral("去对账")) {
            QVERIFY(qobject_cast<StatementDetailForm *>(opened));
            QCOMPARE(tabs->tabs()[2].text, partner + QStringLiteral("对账明细"));
        } else {
            QVERIFY(qobject_cast<PriceTrackForm *>(opened));
        }
    }

    // The top bar's headset opens the customer-service dialog, as the sign-in form's does.
    void headsetOpensTheServiceDialog() {
        auto *service = m_form->findChild<QToolButton *>(QStringLiteral("serviceButton"));
        QVERIFY(service && service->isEnabled());
        QTest::mouseClick(service, Qt::LeftButton);
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("serviceContact")));
        DialogRoute::top()->pop();
        QTRY_VERIFY(!DialogRoute::top());
    }

    // A firm with an agent has no customer-service button: the items before it close up to the
    // theme button, as far apart as the others.
    void serviceButtonOnlyWithoutAnAgent() {
        const auto shown = [this](const char *name) {
            for (auto *b : m_form->findChildren<QToolButton *>(QString::fromLatin1(name)))
                if (b->isVisible())
                    return b;
            return static_cast<QToolButton *>(nullptr);
        };
        QCOMPARE(Firm::data.agentId, qint64(0));
        QTRY_VERIFY(shown("serviceButton") && shown("themeButton"));
        const int gap = shown("firmInfoButton")->geometry().left() - shown("searchButton")->geometry().right();
        QCOMPARE(shown("serviceButton")->geometry().left() - shown("firmInfoButton")->geometry().right(), gap);
        Firm::data.agentId = 8;
        StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
        QTRY_VERIFY(!shown("serviceButton") && shown("themeButton"));
        QTRY_COMPARE(shown("themeButton")->geometry().left() - shown("firmInfoButton")->geometry().right(), gap);
        Firm::data.agentId = 0;
        StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
        QTRY_VERIFY(shown("serviceButton"));
    }

    // Held on an entry of a usable module that is not yet a frequent one: asked with its name,
    // on yes the service adds it and "refreshOftenModule" goes out; the panel stays. A frequent
    // module or one without the right asks nothing, and a short click still opens.
    void longPressAddsAFrequentModule() {
        standin::installAdminRoutes(server());
        int events = 0;
        QObject owner;
        StateNotify::inst().listen(QStringLiteral("refreshOftenModule"), &owner, [&events](const QVariant &) { ++events; });
        Firm::moduleList.find(102)->sortId = 3; // 货品分类 is one already
        Firm::moduleList.find(101)->sortId.reset(); // 货品资料 is not (the demo has it)
        Firm::moduleList.find(107)->power = false;  // the demo's owner has every right
        LeftMenuWidget *menu = m_form->menu();
        menu->showGroup(0);
        QTRY_VERIFY_WITH_TIMEOUT(panelGrown(menu), 10000);
        const auto hold = [menu](const QString &text) {
            MenuEntry *e = entryOf(menu, text);
            QVERIFY2(e, qPrintable(text));
            QTest::mousePress(e, Qt::LeftButton);
            QTest::qWait(ExIconButton::kLongPressMs + 100); // held past a long press on purpose
            QTest::mouseRelease(e, Qt::LeftButton);
        };
        hold(QStringLiteral("货品分类"));
        hold(QStringLiteral("属性"));
        QTest::qWait(50); // a dialog or a request that must not come: a fixed wait is the check
        QVERIFY(!DialogRoute::top());
        QVERIFY(server().requestsTo(QStringLiteral("sys/module/to_often")).isEmpty());

        hold(QStringLiteral("货品资料"));
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<ConfirmDialog *>());
        auto *question = DialogRoute::top()->findChild<SuperRichText *>(QStringLiteral("question"));
        QVERIFY(question);
        QCOMPARE(question->plainText(), QStringLiteral("确认将货品资料添加到首页常用模块？"));
        QCOMPARE(m_form->tabController()->count(), 1); // the release opened nothing
        QVERIFY(menu->panel());
        QTest::mouseClick(DialogRoute::top()->findChild<ConfirmDialog *>()->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(events, 1);
        const auto posts = server().requestsTo(QStringLiteral("sys/module/to_often"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json().dump(), std::string(R"({"module_id":101,"often":true})"));
        QTRY_VERIFY(!DialogRoute::top());
        // A short click still opens the module.
        menu->showGroup(0);
        click(menu, QStringLiteral("货品资料"));
        QTRY_COMPARE(m_form->tabController()->count(), 2);
    }

    // A click places the group's panel 5 px right of its button, pointing at it 2 px.
    void groupPanelBesideItsButton() {
        LeftMenuWidget *menu = m_form->menu();
        ExIconButton *btn = menu->groupButtons().at(2);
        QWidget *win = btn->window();
        const int right = btn->mapTo(win, QPoint(btn->width(), 0)).x();
        const int top = btn->mapTo(win, QPoint(0, 0)).y();
        QTest::mouseClick(btn, Qt::LeftButton);
        QTRY_VERIFY(menu->panel());
        QTRY_COMPARE(menu->panel()->mapTo(win, QPoint(0, 0)), QPoint(right + 5, top));
        menu->closePanel();
        const QPointF inside(btn->width() / 2.0, btn->height() / 2.0);
        QEnterEvent enter(inside, btn->mapTo(win, inside), btn->mapToGlobal(inside));
        QApplication::sendEvent(btn, &enter);
        QTRY_VERIFY(menu->panel());
        QTRY_COMPARE(menu->panel()->mapTo(win, QPoint(0, 0)), QPoint(right + 2, top));
    }

    // A tab opened or closed keeps the heads of the others; a kept head's × closes its own
    // tab after tabs before it went.
    void tabsKeepTheirHeadsAndCloseTheirOwnTab() {
        LeftMenuWidget *menu = m_form->menu();
        FormTabController *tabs = m_form->tabController();
        HomeTabView *view = m_form->tabView();
        menu->showGroup(0);
        click(menu, QStringLiteral("货品资料"));
        QTRY_VERIFY(view->tabHead(1));
        const QPointer<QWidget> home = view->tabHead(0);
        const QPointer<QWidget> goods = view->tabHead(1);
        menu->showGroup(0);
        click(menu, QStringLiteral("计量单位"));
        QCOMPARE(tabs->count(), 3);
        QTRY_VERIFY(view->tabHead(2));
        QCOMPARE(view->tabHead(0), home.data());
        QCOMPARE(view->tabHead(1), goods.data());
        const QPointer<QWidget> units = view->tabHead(2);
        auto *closeGoods = goods->findChild<QToolButton *>(QStringLiteral("tabClose"));
        QVERIFY(closeGoods);
        QTest::mouseClick(closeGoods, Qt::LeftButton);
        QTRY_COMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabs()[1].text, QStringLiteral("计量单位"));
        QTRY_VERIFY(!goods);
        QCOMPARE(view->tabHead(1), units.data());
        QCOMPARE(view->tabHead(0), home.data());
        // Selected: the tab before the closed one, drawn so.
        QCOMPARE(tabs->selectedIndex(), 0);
        QVERIFY(home->styleSheet().contains(WidgetTheme::card().name()));
        QVERIFY(!units->styleSheet().contains(WidgetTheme::card().name()));
        auto *closeUnits = units->findChild<QToolButton *>(QStringLiteral("tabClose"));
        QVERIFY(closeUnits);
        QTest::mouseClick(closeUnits, Qt::LeftButton);
        QTRY_COMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabs()[0].text, QStringLiteral("首页  "));
        QTRY_VERIFY(!units);
        QCOMPARE(view->tabHead(0), home.data());
        QVERIFY(!view->closeAllButton()->isVisibleTo(view));
    }

    void modulesOpenAsTabsAndTheHomeTabStays() {
        LeftMenuWidget *menu = m_form->menu();
        FormTabController *tabs = m_form->tabController();
        QCOMPARE(&FormRoutes::formTabController(), tabs);
        QCOMPARE(tabs->tabs().first().text, QStringLiteral("首页  "));
        QVERIFY(!m_form->tabView()->closeAllButton()->isVisibleTo(m_form->tabView()));
        menu->showGroup(0);
        click(menu, QStringLiteral("货品资料"));
        QVERIFY(!menu->panel()); // an opened module closes the panel
        menu->showGroup(0);
        click(menu, QStringLiteral("计量单位"));
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabs()[1].text, QStringLiteral("货品资料"));
        QCOMPARE(tabs->tabs()[2].text, QStringLiteral("计量单位"));
        QCOMPARE(tabs->selectedIndex(), 2);
        HomeTabView *view = m_form->tabView();
        QTRY_COMPARE(view->pages()->currentWidget(), tabs->selectedContent());
        QTRY_VERIFY(view->tabHead(0) && view->tabHead(2));
        QVERIFY(!view->tabHead(0)->findChild<QToolButton *>(QStringLiteral("tabClose")));
        QVERIFY(view->tabHead(2)->findChild<QToolButton *>(QStringLiteral("tabClose")));
        QVERIFY(view->closeAllButton()->isVisibleTo(view));
        // A right click on the home tab does nothing; on a module tab it closes it.
        QTest::mouseClick(view->tabHead(0), Qt::RightButton);
        QCOMPARE(tabs->count(), 3);
        QTest::mouseClick(view->tabHead(2), Qt::RightButton);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->selectedIndex(), 1);
        // A window entry without a form name says so and keeps the panel.
        ModuleData blank = *Firm::moduleList.find(610);
        blank.formNames.clear();
        Firm::moduleList.insert(610, blank);
        menu->showGroup(8);
        click(menu, QStringLiteral("数据备份"));
        QVERIFY(ToastWidget::current() && ToastWidget::current()->text() == QStringLiteral("功能暂未开放"));
        QVERIFY(menu->panel());
        // Close-all keeps only the home tab, selected.
        auto task = view->closeAll();
        answer(true);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->selectedIndex(), 0);
    }

    // The keyboard reaches the work area: F10 goes to the module menu, Enter opens a group and
    // goes into it, Enter on an entry opens it, Ctrl+Tab moves between tabs and Ctrl+W closes
    // the shown one (never the home tab); from a focused grid Ctrl+Tab first leaves the grid.
    void keyboardReachesTheMenuAndTheTabs() {
        LeftMenuWidget *menu = m_form->menu();
        FormTabController *tabs = m_form->tabController();
        QWindow *win = m_frame->app->windowHandle();
        m_frame->app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->app.get()));
        QTest::keyClick(win, Qt::Key_F10);
        QTRY_VERIFY(menu->isAncestorOf(QApplication::focusWidget()));
        QWidget *first = QApplication::focusWidget();
        QTest::keyClick(win, Qt::Key_Tab); // Tab moves on from there
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget() != first);
        QTest::keyClick(win, Qt::Key_F10);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(win, Qt::Key_Return);
        QTRY_VERIFY(menu->panel() && menu->panel()->isAncestorOf(QApplication::focusWidget()));
        QTRY_VERIFY_WITH_TIMEOUT(panelGrown(menu), 10000);
        // The entry the keyboard is on is framed in the primary colour; the others are not.
        auto *focused = qobject_cast<MenuEntry *>(QApplication::focusWidget());
        QVERIFY(focused);
        QVERIFY(widgettest::countColor(focused->grab().toImage(), WidgetTheme::primary(), 24) > 0);
        for (MenuEntry *e : menu->panelEntries())
            if (e != focused && e->active())
                QCOMPARE(widgettest::countColor(e->grab().toImage(), WidgetTheme::primary(), 24), 0);
        // Escape closes the panel and the keyboard is back on the group's button.
        QWidget *groupButton = first;
        QTest::keyClick(win, Qt::Key_Escape);
        QTRY_VERIFY(!menu->panel());
        QCOMPARE(QApplication::focusWidget(), groupButton);
        QTest::keyClick(win, Qt::Key_Return);
        QTRY_VERIFY(menu->panel() && menu->panel()->isAncestorOf(QApplication::focusWidget()));
        QTRY_VERIFY_WITH_TIMEOUT(panelGrown(menu), 10000);
        QTest::keyClick(win, Qt::Key_Return);
        QTRY_COMPARE(tabs->count(), 2);
        menu->showGroup(0);
        click(menu, QStringLiteral("计量单位"));
        QTRY_COMPARE(tabs->count(), 3);
        QCOMPARE(tabs->selectedIndex(), 2);
        // Ctrl+Tab from a focused grid first leaves the grid; from outside one it steps the tabs.
        const auto nextTab = [win, tabs] {
            const int before = tabs->selectedIndex();
            QTest::keyClick(win, Qt::Key_Tab, Qt::ControlModifier);
            if (tabs->selectedIndex() != before)
                return;
            for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
                QVERIFY(!qobject_cast<LatticeGrid *>(w));
            QTest::keyClick(win, Qt::Key_Tab, Qt::ControlModifier);
        };
        nextTab();
        QCOMPARE(tabs->selectedIndex(), 0);
        QTest::keyClick(win, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(tabs->count(), 3); // the home tab stays
        nextTab();
        QCOMPARE(tabs->selectedIndex(), 1);
        QTest::keyClick(win, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(tabs->count(), 2);
    }

    // Parts of the home tab that are not built yet hold their place empty: no label on the
    // form reads like a class name ("FlowWidget").
    void homeTabShowsNoClassName() {
        const QRegularExpression className(QStringLiteral("^[A-Z][a-z]+(?:[A-Z][a-z]+)+$"));
        QTest::qWait(50); // a label that must not show: a fixed wait is the check
        for (QLabel *l : m_form->findChildren<QLabel *>())
            if (l->isVisible())
                QVERIFY2(!className.match(l->text().trimmed()).hasMatch(), qPrintable(l->text()));
    }

    // A click on the rail's logo opens the about window and Escape closes it again.
    void logoOpensTheAboutWindow() {
        QWidget *logo = m_form->menu()->findChild<QWidget *>(QStringLiteral("menuLogo"));
        QVERIFY(logo);
        QTest::mouseClick(logo, Qt::LeftButton);
        QTRY_COMPARE(FormRoutes::windows().size(), 1);
        WindowFrame *frame = FormRoutes::windows().first();
        QVERIFY(qobject_cast<AboutPage *>(frame->page()));
        QTest::keyClick(frame->route(), Qt::Key_Escape);
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
    }

    // "单据→全部" opens the bill centre of every type as a tab.
    void allBillsOpensTheBillCentre() {
        LeftMenuWidget *menu = m_form->menu();
        FormTabController *tabs = m_form->tabController();
        const int before = tabs->count();
        Toast::dismissAll();
        menu->showGroup(7);
        click(menu, QStringLiteral("全部"));
        QTRY_COMPARE(tabs->count(), before + 1);
        auto *list = qobject_cast<BillListForm *>(tabs->selectedContent());
        QVERIFY(list);
        QVERIFY(!list->inputs().typeList);
    }

    // On the demo firm as scripts/run serves it, every entry of every group that the signed-in
    // administrator may open opens a real screen by its menu text, as a tab or a window: no
    // placeholder, no "not open" toast.
    void everyMenuEntryOpensARealScreen() {
        signInToTheWholeDemo();
        LeftMenuWidget *menu = m_form->menu();
        FormTabController *tabs = m_form->tabController();
        HomeTabView *view = m_form->tabView();
        const QStringList refusals = {QStringLiteral("功能暂未开放"), QStringLiteral("模块没有找到或不支持在此处使用")};
        int opened = 0;
        for (int g = 0; g < LeftMenuWidget::groups().size(); ++g) {
            menu->showGroup(g);
            QStringList texts;
            for (MenuEntry *e : menu->panelEntries())
                if (e->active() && e->text() != QStringLiteral("分享商城"))
                    texts << e->text();
            menu->closePanel();
            for (const QString &text : texts) {
                const QString where = LeftMenuWidget::groups()[g].label + QStringLiteral(" → ") + text;
                Toast::dismissAll();
                const int tabsBefore = tabs->count();
                menu->showGroup(g);
                click(menu, text);
                QTRY_VERIFY2(tabs->count() > tabsBefore || !FormRoutes::windows().isEmpty() || ToastWidget::current(),
                             qPrintable(where));
                if (ToastWidget::current())
                    QVERIFY2(!refusals.contains(ToastWidget::current()->text()),
                             qPrintable(where + QStringLiteral(": ") + ToastWidget::current()->text()));
                if (tabs->count() > tabsBefore) {
                    QWidget *content = tabs->selectedContent();
                    QVERIFY2(content && !qobject_cast<PlaceholderForm *>(content), qPrintable(where));
                    ++opened;
                }
                while (!FormRoutes::windows().isEmpty()) {
                    WindowFrame *frame = FormRoutes::windows().last();
                    QVERIFY2(frame->page() && !qobject_cast<PlaceholderForm *>(frame->page()), qPrintable(where));
                    ++opened;
                    delete frame->route();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    QCoreApplication::processEvents();
                }
            }
            if (tabs->count() > 1) {
                auto task = view->closeAll();
                answer(true);
                QTRY_VERIFY(task.isReady());
            }
        }
        QVERIFY(opened > 40);
    }

    void signOutForgetsTheSessionAndShowsTheSignInForm() {
        LoginModel::setRememberedPassword(kCode, kPassword);
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        QVERIFY(m_frame->prefs.secrets->read(QStringLiteral("accessToken")));
        QTest::mouseClick(m_form->signOutButton(), Qt::LeftButton);
        QVERIFY(!m_frame->prefs.secrets->read(QStringLiteral("accessToken")));
        QVERIFY(!m_frame->prefs.secrets->read(QStringLiteral("refreshToken")));
        QVERIFY(!LoginModel::rememberedPassword(kCode));
        QVERIFY(!SpUtil::getBool(QStringLiteral("rememberState")));
        QCOMPARE(LoginModel::accountCodes(), QStringList{kCode});
        QTRY_VERIFY(Routes::navigator()->currentWidget() &&
                    Routes::navigator()->currentWidget()->objectName() == QStringLiteral("LoginForm"));
        QTRY_VERIFY(!m_form);
        server().clearRequests();
        testenv::wait(LoginModel::searchCode(kCode));
        const auto sent = server().requestsTo(QStringLiteral("sys/login/search_code"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().header("Authorization").isEmpty());
    }

    void closeAsksAndStoresTheWindowPosition() {
        m_frame->app->setGeometry(40, 50, 1100, 760);
        m_wm->closeRequested();
        answer(false);
        QTest::qWait(50); // a quit that must not come: a fixed wait is the check
        QVERIFY(m_quits.isEmpty());
        QVERIFY(!SpUtil::getObject(QStringLiteral("windowPosition")));
        QVERIFY(m_form);
        m_wm->closeRequested();
        answer(true);
        QTRY_COMPARE(m_quits, QList<int>{0});
        const auto pos = SpUtil::getObject(QStringLiteral("windowPosition"));
        QVERIFY(pos);
        // The frame's corner and the client size: what moving and resizing set again.
        QCOMPARE((*pos)["width"].get<int>(), m_frame->app->width());
        QCOMPARE((*pos)["height"].get<int>(), m_frame->app->height());
        QCOMPARE((*pos)["x"].get<int>(), m_frame->app->pos().x());
        QCOMPARE((*pos)["y"].get<int>(), m_frame->app->pos().y());
    }

    void warningsShowTheServiceFigures() {
        DesktopWarnWidget *warn = m_form->warnWidget();
        QCOMPARE(warn->texts(), (QStringList{QStringLiteral("库存 缺货 3 款积压 2 款"), QStringLiteral("保质期  过期 4 款"),
                                             QStringLiteral("超期未收款 2 客户 5 单")}));
        // Twice on the stock warning: one tab, selected again.
        QTest::mouseClick(warn->buttons().first(), Qt::LeftButton);
        QTest::mouseClick(warn->buttons().first(), Qt::LeftButton);
        QCOMPARE(m_form->tabController()->count(), 2);
        QCOMPARE(m_form->tabController()->tabs()[1].text, QStringLiteral("库存预警"));
    }

    void warningTexts_data() {
        QTest::addColumn<QList<int>>("counts"); // lower, upper, advent, expire, arrears customers, arrears bills
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("none") << QList<int>{0, 0, 0, 0, 0, 0} << QStringList{"", "", ""};
        QTest::newRow("only expired") << QList<int>{0, 0, 0, 2, 0, 0} << QStringList{"", "保质期  过期 2 款", ""};
        QTest::newRow("bills without customers") << QList<int>{0, 0, 0, 0, 0, 4} << QStringList{"", "", ""};
        QTest::newRow("all") << QList<int>{1, 2, 3, 4, 5, 6}
                             << QStringList{"库存 缺货 1 款积压 2 款", "保质期 临期 3 款 过期 4 款", "超期未收款 5 客户 6 单"};
    }
    void warningTexts() {
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, texts);
        DesktopWarnData d;
        d.lowerCount = counts[0], d.upperCount = counts[1], d.adventCount = counts[2], d.expireCount = counts[3];
        d.arrearsTpCount = counts[4], d.arrearsCount = counts[5];
        QCOMPARE((QStringList{DesktopWarnWidget::stockText(d), DesktopWarnWidget::expiryText(d),
                              DesktopWarnWidget::arrearsText(d)}),
                 texts);
    }

    void totalsShowTheServiceFiguresAndOpenReports() {
        TopTotalWidget *totals = m_form->totals();
        QVERIFY(totals); // the signed-in user is an administrator
        QTRY_VERIFY(totals->data());
        QCOMPARE(totals->cards().size(), 4);
        firmFormat().currency = QStringLiteral("¥");
        firmFormat().currencyPosition = 0;
        firmFormat().decimalTotal = 2;
        StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
        const QString sign = QStringLiteral("¥");
        QCOMPARE(cardTexts(totals, 0), (QStringList{"今日进货|" + sign + "1234.5", "昨日进货|800", "七日进货|5600.25"}));
        QCOMPARE(cardTexts(totals, 1).last(), QStringLiteral("库存预警|7"));
        // Twice on purchases: two bill-total tabs, each under the module's name.
        QTest::mouseClick(totals->cards()[0], Qt::LeftButton);
        QTest::mouseClick(totals->cards()[0], Qt::LeftButton);
        FormTabController *tabs = m_form->tabController();
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabs()[2].text, QStringLiteral("进货统计"));
        auto *form = qobject_cast<BillTotalForm *>(tabs->tabs()[2].content.data());
        QVERIFY(form);
        QCOMPARE(form->typeId(), BillType::Purchase);
        // The sign after the amount; the figures are kept through the rebuild.
        firmFormat().currencyPosition = 1;
        StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
        QTRY_COMPARE(cardTexts(totals, 2).value(0), "今日销售|2345.68" + sign);
    }

    // At the smallest window and a wide one every totals label shows whole or ends with an
    // ellipsis, every figure shows whole inside its card, and the help items show their text.
    void totalsAndHelpTextsAreNeverCut_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest window") << QSize(680, 480);
        QTest::newRow("wide window") << QSize(1260, 720);
    }
    void totalsAndHelpTextsAreNeverCut() {
        QFETCH(QSize, size);
        m_frame->app->resize(size);
        TopTotalWidget *totals = m_form->totals();
        QTRY_VERIFY(totals->data());
        const auto shownOf = [](const QLabel *l) {
            QTextDocument d;
            d.setDefaultFont(l->font());
            d.setDocumentMargin(0);
            d.setHtml(l->text());
            return std::make_pair(d.toPlainText(), d.idealWidth());
        };
        // The rail going compact lays the home tab out again, and the labels elide again, over a
        // few turns: wait for the layout to come to rest at this size, not for a fixed time.
        HelpWidget *help = m_form->help();
        const auto settled = [&] {
            const auto lines = totals->lines();
            for (int c = 0; c < totals->cards().size(); ++c) {
                if (totals->cards()[c]->geometry().right() > totals->width())
                    return false;
                for (const auto &line : lines.value(c))
                    if (shownOf(line.first).second > line.first->width() + 1 ||
                        line.second->width() < line.second->sizeHint().width())
                        return false;
            }
            for (ExIconButton *item : help->itemButtons()) {
                auto *text = item->findChild<SuperRichText *>(QStringLiteral("helpText"));
                if (!text || text->width() <= 20)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(settled());
        const auto lines = totals->lines();
        for (int c = 0; c < totals->cards().size(); ++c) {
            ExIconButton *card = totals->cards()[c];
            QVERIFY(card->geometry().right() <= totals->width());
            for (const auto &line : lines[c]) {
                const auto [text, width] = shownOf(line.first);
                const QString full = line.first->plainText();
                QVERIFY2(text == full || (text.endsWith(QStringLiteral("…")) && full.startsWith(text.chopped(1))),
                         qPrintable(text));
                QVERIFY2(width <= line.first->width() + 1, qPrintable(text));
                TotalText *value = line.second;
                QVERIFY2(value->width() >= value->sizeHint().width(), qPrintable(value->shownText()));
                QVERIFY(card->rect().contains(QRect(value->mapTo(card, QPoint(0, 0)), value->size())));
            }
        }
        for (ExIconButton *item : help->itemButtons()) {
            auto *text = item->findChild<SuperRichText *>(QStringLiteral("helpText"));
            QVERIFY(text->width() > 20);
            QVERIFY(!shownOf(text).first.isEmpty());
        }
    }

    // At the smallest window every group button of the rail shows its whole icon.
    void railGroupsFitTheSmallestWindow() {
        m_frame->app->resize(680, 480);
        LeftMenuWidget *menu = m_form->menu();
        const auto fits = [menu] {
            const QList<ExIconButton *> groups = menu->groupButtons();
            if (groups.size() != 9)
                return false;
            for (ExIconButton *b : groups) {
                ExIcon *icon = b->iconWidget();
                if (!b->isVisible() || !icon || !icon->isVisible() || icon->height() < 20
                    || !b->rect().contains(QRect(icon->mapTo(b, QPoint(0, 0)), icon->size()))
                    || !menu->rect().contains(QRect(b->mapTo(menu, QPoint(0, 0)), b->size())))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(fits());
        // Back at a roomy window the logo shows again.
        m_frame->app->resize(1260, 900);
        QTRY_VERIFY(fits() && menu->findChild<QWidget *>(QStringLiteral("menuLogo"))->isVisible());
    }

    // At the smallest window, with the warnings shown and eight tabs open, every warning and
    // every tab caption shows whole or ends with an ellipsis, inside the window.
    void titleAndTabTextsAreWholeOrElided() {
        m_frame->app->resize(680, 480);
        FormTabController *tabs = m_form->tabController();
        for (int i = 0; i < 7; ++i) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("page%1").arg(i));
            tabs->append(page, QStringLiteral("货品资料很长的名字%1").arg(i));
        }
        QTest::qWait(50); // the tab bar is laid out
        const auto shownOf = [](const QLabel *l) {
            if (l->textFormat() == Qt::PlainText)
                return std::make_pair(l->text(), qreal(l->fontMetrics().horizontalAdvance(l->text())));
            QTextDocument d;
            d.setDefaultFont(l->font());
            d.setDocumentMargin(0);
            d.setHtml(l->text());
            return std::make_pair(d.toPlainText(), d.idealWidth());
        };
        const auto check = [&shownOf](const QLabel *l, const QString &full) {
            const auto [text, width] = shownOf(l);
            QVERIFY2(text == full || (text.endsWith(QStringLiteral("…")) && full.startsWith(text.chopped(1))),
                     qPrintable(text));
            QVERIFY2(width <= l->width() + 1, qPrintable(text));
        };
        DesktopWarnWidget *warn = m_form->warnWidget();
        QCOMPARE(warn->buttons().size(), 3);
        for (int i = 0; i < warn->buttons().size(); ++i) {
            ExIconButton *b = warn->buttons()[i];
            auto *label = qobject_cast<QLabel *>(b->caption());
            QVERIFY(label);
            check(label, warn->texts()[i]);
            QVERIFY(QRect(QPoint(0, 0), m_form->size()).contains(QRect(b->mapTo(m_form, QPoint(0, 0)), b->size())));
        }
        HomeTabView *view = m_form->tabView();
        QTRY_VERIFY(view->tabHead(tabs->count() - 1));
        for (int i = 0; i < tabs->count(); ++i) {
            auto *label = view->tabHead(i)->findChild<QLabel *>(QStringLiteral("tabTitle"));
            QVERIFY(label);
            check(label, tabs->tabs()[i].text);
            QWidget *head = view->tabHead(i);
            QVERIFY2(head->mapTo(view, QPoint(head->width(), 0)).x() <= view->width(), qPrintable(tabs->tabs()[i].text));
        }
    }

    // The settings window closes by Escape typed where the focus is, as every in-app window.
    void escapeClosesTheSettingsWindow() {
        m_frame->app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->app.get()));
        auto *settings = m_form->findChild<QToolButton *>(QStringLiteral("settingsButton"));
        QVERIFY(settings);
        settings->click();
        QTRY_COMPARE(FormRoutes::windows().size(), 1);
        QTest::qWait(100); // the window is shown and takes keys
        QTest::keyClick(m_frame->app->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
    }

    // A reload that fails, or whose answer reads to nothing usable (a list for the record),
    // is told once and leaves the figures on screen as they were.
    void failedTotalsKeepTheFigures_data() {
        QTest::addColumn<QByteArray>("body"); // empty: a negative code
        QTest::newRow("negative code") << QByteArray();
        QTest::newRow("a list for the record") << QByteArray(R"({"retCode":0,"msg":"ok","data":[{"balance_total":5}]})");
        QTest::newRow("all null") << QByteArray(R"({"retCode":null,"msg":null,"data":null})");
    }
    void failedTotalsKeepTheFigures() {
        QFETCH(QByteArray, body);
        TopTotalWidget *totals = m_form->totals();
        QTRY_VERIFY(totals->data());
        const QStringList before = cardTexts(totals, 3);
        QVERIFY(before.first().endsWith(QStringLiteral("1111.1")));
        if (body.isEmpty())
            server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("home/block/desktop_total")});
        else
            server().addFault({.kind = standin::Fault::Kind::Status, .path = QStringLiteral("home/block/desktop_total"),
                               .status = 200, .body = body});
        ToastWidget::dismissAll();
        testenv::wait(totals->load());
        QVERIFY(totals->data());
        QCOMPARE(cardTexts(totals, 3), before);
        QVERIFY(ToastWidget::current() && !ToastWidget::current()->text().isEmpty());
    }

    void helpShowsTheDesktopItemsOfTheFirstGroup() {
        auto launcher = std::make_shared<Launcher>();
        PlatformServices::instance().registerService(launcher);
        HelpWidget *help = m_form->help();
        QVERIFY(help);
        QList<qint64> ids;
        for (const HelpDataItems &it : help->items())
            ids << it.id.value_or(0);
        QCOMPARE(ids, (QList<qint64>{11, 13})); // not the phone item, not the second group
        QCOMPARE(help->itemButtons().size(), 2);
        // No translation of the description key: the key itself.
        auto *text = help->itemButtons()[0]->findChild<SuperRichText *>(QStringLiteral("helpText"));
        QVERIFY(text);
        QCOMPARE(text->plainText(), QStringLiteral("电脑端开单\nhelp-11"));
        QTest::mouseClick(help->itemButtons()[1], Qt::LeftButton);
        QTRY_COMPARE(launcher->launched.size(), 1);
        // The scheme and host the configuration gives (the stand-in: plain http on its port).
        QCOMPARE(launcher->launched[0].scheme(), QStringLiteral("http"));
        QCOMPARE(launcher->launched[0].host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(launcher->launched[0].port(), int(server().port()));
        QVERIFY(launcher->launched[0].path().endsWith(QStringLiteral("/sys/help/desk_stock.mp4")));
    }

    void helpItemsOfAHelpList_data() {
        QTest::addColumn<QList<QStringList>>("groups"); // titles per group
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no group") << QList<QStringList>{} << QStringList{};
        QTest::newRow("none for the desktop") << QList<QStringList>{{"手机端"}, {"电脑端"}} << QStringList{};
        QTest::newRow("many") << QList<QStringList>{{"电脑端a", "b", "电脑端c", "x电脑端"}} << QStringList{"电脑端a", "电脑端c", "x电脑端"};
    }
    void helpItemsOfAHelpList() {
        QFETCH(QList<QStringList>, groups);
        QFETCH(QStringList, shown);
        QList<HelpData> list;
        for (const QStringList &g : groups) {
            HelpData d;
            QList<HelpDataItems> items;
            for (const QString &t : g) {
                HelpDataItems it;
                it.rawTitle = t;
                items << it;
            }
            d.items = items;
            list << d;
        }
        QStringList got;
        for (const HelpDataItems &it : HelpWidget::desktopItems(list))
            got << it.rawTitle;
        QCOMPARE(got, shown);
    }

    // Switching the theme repaints the tab strip at once, not at the next opened tab.
    void themeSwitchRepaintsTheTabStrip() {
        QWidget *strip = m_form->tabView()->findChild<QWidget *>(QStringLiteral("tabStrip"));
        QVERIFY(strip);
        const QColor before = widgettest::pixel(strip, QPoint(strip->width() / 2, 2));
        ThemeProvider *p = ThemeProvider::instance();
        QVERIFY(p);
        p->setTheme(WidgetTheme::isDark() ? ThemeMode::light : ThemeMode::dark);
        QTRY_VERIFY(widgettest::pixel(strip, QPoint(strip->width() / 2, 2)) != before);
        p->setTheme(WidgetTheme::isDark() ? ThemeMode::light : ThemeMode::dark);
        QTRY_COMPARE(widgettest::pixel(strip, QPoint(strip->width() / 2, 2)), before);
    }

    // The rename prompt shows over the main form, which stays to be seen (dimmed) around it.
    void renamePromptShowsOverTheForm() {
        LeftMenuWidget *menu = m_form->menu();
        const QPoint at = menu->mapTo(m_frame->app.get(), QPoint(menu->width() / 2, menu->height() / 2));
        const QColor before = m_frame->app->grab().toImage().pixelColor(at * m_frame->app->devicePixelRatioF());
        QTest::mouseClick(m_form->firmNameButton(), Qt::LeftButton);
        QTRY_VERIFY(DialogRoute::top());
        const auto shownUnder = [&] { return m_frame->app->grab().toImage().pixelColor(at * m_frame->app->devicePixelRatioF()); };
        // Dimmed by the half-black barrier once it is painted: darker than before, not another colour.
        QTRY_VERIFY_WITH_TIMEOUT(shownUnder() != before, 10000);
        const QColor under = shownUnder();
        QVERIFY2(qAbs(under.red() - before.red() / 2) <= 12 && qAbs(under.blue() - before.blue() / 2) <= 12,
                 qPrintable(before.name() + QStringLiteral(" -> ") + under.name()));
        DialogRoute::top()->pop();
    }

    // Every icon of the main form and its menu panels has a glyph of the icon font; the rail's
    // toggle has its own glyph in both states; the logo's word fits its circle.
    void iconsHaveGlyphsAndTheLogoFits() {
        LeftMenuWidget *menu = m_form->menu();
        QList<ExIcon *> icons = m_form->findChildren<ExIcon *>();
        for (int g = 0; g < LeftMenuWidget::groups().size(); ++g) {
            menu->showGroup(g);
            if (menu->panel())
                icons += menu->panel()->findChildren<ExIcon *>();
        }
        menu->closePanel();
        QVERIFY(!icons.isEmpty());
        for (ExIcon *i : std::as_const(icons))
            QVERIFY2(IconProvider::lookup(char32_t(i->icon())), qPrintable(QString::number(i->icon(), 16)));
        for (int state = 0; state < 2; ++state) {
            auto *toggle = menu->findChild<ExIconButton *>(QStringLiteral("menuToggle"));
            QVERIFY(toggle && toggle->iconWidget());
            QVERIFY(IconProvider::lookup(char32_t(toggle->iconWidget()->icon())));
            QVERIFY(toggle->iconWidget()->icon() != 0xE7C0); // the close-all-tabs icon
            menu->toggle();
            QTest::qWait(10); // the menu's change is drawn
        }
        for (QLabel *l : m_form->findChild<QWidget *>(QStringLiteral("logoButton"))->findChildren<QLabel *>())
            if (!l->text().isEmpty())
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
    }

    void titleShowsFirmAndMenuItsModules_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void titleShowsFirmAndMenuItsModules() {
        QFETCH(bool, dark);
        widgettest::setDark(dark);
        if (ThemeProvider *p = ThemeProvider::instance())
            p->notify();
        StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
        QTRY_VERIFY(m_form->firmNameButton());
        const QImage shot = m_form->grab().toImage();
        QVERIFY(!shot.isNull());
        QToolButton *name = m_form->firmNameButton();
        QCOMPARE(name->text(), Firm::data.firmName);
        QVERIFY(!name->text().isEmpty());
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= name->width());
        LeftMenuWidget *menu = m_form->menu();
        menu->showGroup(0);
        MenuEntry *first = menu->panelEntries().value(0);
        QVERIFY(first);
        QCOMPARE(first->text(), QStringLiteral("货品资料"));
        QTRY_VERIFY(first->width() > 0);
        QVERIFY(first->fontMetrics().horizontalAdvance(first->text()) <= first->contentsRect().width());
        for (QLabel *l : m_form->statusLabels())
            QVERIFY(l->fontMetrics().horizontalAdvance(l->text()) <= l->width());
    }

    // The dashboard column of the demo firm: "刷新数据" reloads the firm's blocks (no refusal
    // of the list request), and the chooser lists every block with its title; its check saves
    // the choice and the column reloads.
    void blockColumnRefreshesAndChooses() {
        signInToTheWholeDemo();
        auto *column = m_form->findChild<RightBlockWidget *>();
        QVERIFY(column);
        QTRY_VERIFY_WITH_TIMEOUT(!column->items().isEmpty(), 10000);
        // The block list's requests of one method so far.
        const auto calls = [this](const char *method) {
            int n = 0;
            for (const standin::Request &r : server().requestsTo(QStringLiteral("home/block/list")))
                if (r.method == QLatin1String(method))
                    ++n;
            return n;
        };
        const auto listLoads = [&calls] { return calls("GET"); };
        const int before = listLoads();
        Toast::dismissAll();
        auto *refresh = m_form->findChild<QPushButton *>(QStringLiteral("refreshBlocks"));
        QVERIFY(refresh && refresh->isVisible());
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_COMPARE(listLoads(), before + 1);
        QTRY_VERIFY(!column->items().isEmpty());
        const QString told = ToastWidget::current() ? ToastWidget::current()->text() : QString();
        QVERIFY2(told.isEmpty(), qPrintable(told)); // the list request is not refused
        QVERIFY(!Firm::blockList.isEmpty());

        auto *choose = m_form->findChild<QPushButton *>(QStringLiteral("chooseBlocks"));
        QVERIFY(choose);
        QTest::mouseClick(choose, Qt::LeftButton);
        QTRY_VERIFY(DialogRoute::top() && !DialogRoute::top()->findChildren<QWidget *>(QStringLiteral("blockRow")).isEmpty());
        QStringList titles;
        for (QLabel *l : DialogRoute::top()->findChildren<QLabel *>(QStringLiteral("blockTitle")))
            titles << l->text();
        QCOMPARE(titles.size(), Firm::blockList.size());
        QVERIFY2(titles.contains(QStringLiteral("今日销售")), qPrintable(titles.join(QLatin1Char('|'))));
        auto *confirm = DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("confirmBlocks"));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(calls("POST"), 1);
        QTRY_COMPARE(listLoads(), before + 2);
    }

    // "定制" on the demo firm offers the firm's modules by their types; a module tapped and
    // saved goes to the service and stands on the often-used page.
    void customizeOffersTheFirmsModules() {
        signInToTheWholeDemo();
        auto *flow = m_form->findChild<FlowWidget *>();
        QVERIFY(flow && flow->customButton()->isVisible());
        QTest::mouseClick(flow->customButton(), Qt::LeftButton);
        HomeSelectModulePage *page = nullptr;
        QTRY_VERIFY((page = m_frame->app->findChild<HomeSelectModulePage *>()) && page->isVisible());
        QStringList headings;
        for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("groupHeading")))
            headings << l->text();
        QVERIFY2(headings.contains(QStringLiteral("销售管理")) && headings.contains(QStringLiteral("网店商城")),
                 qPrintable(headings.join(QLatin1Char('|'))));
        // The demo's often-used modules are chosen already; 价格跟踪 is added after them.
        const QList<qint64> often{303, 202, 505, 402, 101, 301, 314, 607};
        QCOMPARE(page->chooser().chosenIds(), often);
        ExModuleButton *track = nullptr;
        for (ExModuleButton *t : page->groupTiles())
            if (t->module().id.value_or(0) == 308)
                track = t;
        QVERIFY(page->groupTiles().size() > 20);
        QVERIFY(track && track->isActive());
        QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(track->width() / 2, track->height() / 2));
        QTRY_COMPARE(page->chooser().chosenIds(), often + QList<qint64>{308});
        QTest::mouseClick(page->findChild<ExIconButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
        QTRY_VERIFY(!m_frame->app->findChild<HomeSelectModulePage *>());
        QCOMPARE(server().requestsTo(QStringLiteral("sys/module/often")).last().json().dump(),
                 std::string(R"({"module_id_list":[303,202,505,402,101,301,314,607,308]})"));
        QTRY_COMPARE(moduleflow::tileIds(flow->pageWidget(0)), often + QList<qint64>{308});
    }

    // The "商城" page of the home flow shows the shop modules the demo firm lists, each as a
    // tile that opens its module; ids the firm does not list keep an empty place.
    void mallPageShowsTheShopModules() {
        signInToTheWholeDemo();
        auto *flow = m_form->findChild<FlowWidget *>();
        QVERIFY(flow);
        QLabel *tab = flow->tabs().value(6);
        QVERIFY(tab && tab->text() == QStringLiteral("商城"));
        QTest::mouseClick(tab, Qt::LeftButton);
        QTRY_COMPARE(flow->currentPage(), 6);
        QWidget *page = flow->pageWidget(6);
        QTRY_VERIFY(page->isVisible());
        QList<qint64> shown, empty;
        ModuleIcon *coupons = nullptr;
        for (ModuleIcon *icon : page->findChildren<ModuleIcon *>()) {
            const qint64 id = icon->parentWidget()->property("flowModuleId").toLongLong();
            (icon->present() ? shown : empty) << id;
            if (id == 710)
                coupons = icon;
        }
        std::sort(shown.begin(), shown.end());
        std::sort(empty.begin(), empty.end());
        QCOMPARE(shown, (QList<qint64>{702, 705, 706, 707, 708, 709, 710, 711, 712, 713, 714, 715, 716}));
        QCOMPARE(empty, (QList<qint64>{703, 704, 717}));
        QVERIFY(coupons && coupons->isVisible());
        QCOMPARE(coupons->shownName(), QStringLiteral("优惠券"));
        FormTabController *tabs = m_form->tabController();
        QTest::mouseClick(coupons->button(), Qt::LeftButton);
        QTRY_COMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabs()[1].text, QStringLiteral("优惠券"));
    }

    // "邀请更多同事来共用" in the user panel closes the panel and opens the staff list as a tab;
    // without the staff right it says so and opens nothing.
    void inviteColleaguesOpensTheStaffList_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("with the staff right") << true;
        QTest::newRow("without it") << false;
    }
    void inviteColleaguesOpensTheStaffList() {
        QFETCH(bool, right);
        ModuleData *staff = Firm::moduleList.find(602);
        QVERIFY(staff);
        staff->power = right;
        auto *mine = m_form->findChild<QToolButton *>(QStringLiteral("firmInfoButton"));
        QVERIFY(mine);
        QTest::mouseClick(mine, Qt::LeftButton);
        FirmInfoPage *panel = nullptr;
        QTRY_VERIFY((panel = m_frame->app->findChild<FirmInfoPage *>()) && panel->isVisible());
        auto *invite = panel->findChild<ExIconButton *>(QStringLiteral("staff"));
        QVERIFY(invite);
        QTRY_VERIFY(invite->isVisible());
        Toast::dismissAll();
        QTest::mouseClick(invite, Qt::LeftButton);
        QTRY_VERIFY(!m_frame->app->findChild<FirmInfoPage *>());
        FormTabController *tabs = m_form->tabController();
        if (right) {
            QTRY_COMPARE(tabs->count(), 2);
            QCOMPARE(tabs->selectedIndex(), 1);
            QCOMPARE(tabs->tabs()[1].text, QStringLiteral("员工管理"));
            QVERIFY(tabs->tabs()[1].content->objectName().contains(QStringLiteral("Owner")));
        } else {
            QTRY_VERIFY(ToastWidget::current() && ToastWidget::current()->text() == QStringLiteral("你没有权限进入此模块！"));
            QCOMPARE(tabs->count(), 1);
        }
    }

    // On the home tab Tab reaches the four total cards and the flow's page tabs; the tab the
    // keyboard is on is drawn marked, Enter on it opens its page and Enter on a card its report.
    void tabReachesTheHomeCardsAndPageTabs() {
        auto *flow = m_form->findChild<FlowWidget *>();
        QVERIFY(flow);
        QTRY_COMPARE(m_form->totals()->findChildren<ExIconButton *>(QStringLiteral("totalCard")).size(), 4);
        QWindow *win = m_frame->app->windowHandle();
        m_frame->app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->app.get()));
        QTest::keyClick(win, Qt::Key_F10);
        QTRY_VERIFY(m_form->menu()->isAncestorOf(QApplication::focusWidget()));
        const QList<QLabel *> pageTabs = flow->tabs();
        QSet<QWidget *> wanted(pageTabs.begin(), pageTabs.end());
        for (ExIconButton *card : m_form->totals()->findChildren<ExIconButton *>(QStringLiteral("totalCard")))
            wanted.insert(card);
        QCOMPARE(wanted.size(), 12);
        QLabel *stock = pageTabs.value(3);
        const QImage unfocusedStock = stock->grab().toImage();
        bool stockOpened = false;
        for (int i = 0; i < 200 && !wanted.isEmpty(); ++i) {
            QTest::keyClick(win, Qt::Key_Tab);
            QWidget *at = QApplication::focusWidget();
            wanted.remove(at);
            if (at == stock && !stockOpened) {
                // Underlined in the primary colour, unlike a tab the keyboard is not on.
                // Drawn otherwise than while the keyboard is elsewhere.
                const QImage focused = stock->grab().toImage();
                QVERIFY(focused != unfocusedStock);
                QTest::keyClick(win, Qt::Key_Return);
                QCOMPARE(flow->currentPage(), 3);
                QCOMPARE(QApplication::focusWidget(), stock);
                stockOpened = true;
            }
        }
        QVERIFY2(wanted.isEmpty(), qPrintable(QString::number(wanted.size())));
        QVERIFY(stockOpened);
        // Back to the sales card by Shift+Tab; Enter opens the sales totals.
        ExIconButton *sales = m_form->totals()->findChildren<ExIconButton *>(QStringLiteral("totalCard")).value(2);
        for (int i = 0; i < 200 && QApplication::focusWidget() != sales; ++i)
            QTest::keyClick(win, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), sales);
        FormTabController *tabs = m_form->tabController();
        QTest::keyClick(win, Qt::Key_Return);
        QTRY_COMPARE(tabs->count(), 2);
        QVERIFY(qobject_cast<BillTotalForm *>(tabs->selectedContent()));
    }

    // The pencil ("改") of a row of the demo firm's goods list opens the goods editor on that
    // goods at the first press, while the grid has no current cell yet.
    // The menu group that holds an entry, shown; -1 when none does.
    int showGroupOf(const QString &entry) {
        LeftMenuWidget *menu = m_form->menu();
        for (int g = 0; g < LeftMenuWidget::groups().size(); ++g) {
            menu->showGroup(g);
            if (entryOf(menu, entry))
                return g;
        }
        return -1;
    }

    // "超期应收": a click on a row's "查看" opens that customer's overdue bills in a tab.
    void overdueViewOpensTheCustomersBills() {
        signInToTheWholeDemo();
        const int group = showGroupOf(QStringLiteral("超期应收"));
        QVERIFY(group >= 0);
        LatticeGrid *grid = openListFromMenu(group, QStringLiteral("超期应收"));
        QVERIFY(grid);
        const LatticeColumn *view = firstShownColumn(grid, QStringLiteral("xq"));
        QVERIFY(view);
        const QString name = grid->stateManager().refRows()[0]->value(QStringLiteral("name")).toString();
        QVERIFY(!name.isEmpty());
        QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // apart from any tap before: time itself must pass
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(0, *view)->center().toPoint());
        FormTabController *tabs = m_form->tabController();
        QTRY_COMPARE(tabs->count(), 3);
        QCOMPARE(tabs->selectedIndex(), 2);
        QCOMPARE(tabs->tabs()[2].text, name + QStringLiteral("超期明细"));
        QVERIFY(qobject_cast<ExpireStatementDetailForm *>(tabs->tabs()[2].content.data()));
    }

    // "货品资料": a double click on a goods opens "货品详情" with the goods' stored unit, class,
    // colours and sizes.
    void goodsDetailShowsTheStoredValues() {
        signInToTheWholeDemo();
        LatticeGrid *grid = openListFromMenu(0, QStringLiteral("货品资料"));
        QVERIFY(grid);
        const LatticeColumn *column = firstShownColumn(grid);
        QVERIFY(column);
        const qint64 id = grid->stateManager().refRows()[0]->value(QStringLiteral("id")).toLongLong();
        const std::optional<Json> stored = server().store().find(QStringLiteral("goods_info"), QString::number(id));
        QVERIFY2(stored, "the listed goods has no record");
        QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // apart from any tap before: time itself must pass
        const QPoint at = grid->cellRect(0, *column)->center().toPoint();
        QTest::mouseClick(grid, Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
        GoodsInfoPage *page = nullptr;
        QTRY_VERIFY((page = m_frame->app->findChild<GoodsInfoPage *>()) && page->isVisible());
        QCOMPARE(page->goodsId(), id);
        const auto line = [page](const QString &label) {
            const auto *l = page->findChild<QLabel *>(QStringLiteral("line_") + label);
            return l ? l->text() : QStringLiteral("<none>");
        };
        const auto text = [&stored](const char *key) { return QString::fromStdString(stored->value(key, std::string())); };
        QTRY_VERIFY2(line(QStringLiteral("单位")).startsWith(text("unit_name")) && !text("unit_name").isEmpty(),
                     qPrintable(line(QStringLiteral("单位"))));
        QCOMPARE(line(QStringLiteral("分类")), text("class_name"));
        QCOMPARE(line(QStringLiteral("品名")), text("name"));
        QCOMPARE(line(QStringLiteral("货号")), text("code"));
        QStringList shown;
        for (const QLabel *l : page->findChildren<QLabel *>())
            if (l->objectName().startsWith(QStringLiteral("line_")))
                shown << l->text();
        for (const char *kind : {"color", "size"})
            for (const Json &v : stored->value(kind, Json::array())) {
                const QString want = QString::fromStdString(v.value("name", std::string()));
                bool found = false;
                for (const QString &t : std::as_const(shown))
                    found = found || t.contains(want);
                QVERIFY2(found, qPrintable(want + QStringLiteral(" not in ") + shown.join(QLatin1Char('|'))));
            }
    }

    // The home page's purchase and sales cards on the demo firm: today's, yesterday's and the
    // last seven days' figures are those of the report the card opens, grouped by day.
    void totalCardsAgreeWithTheirReports_data() {
        QTest::addColumn<int>("card");
        QTest::addColumn<qint64>("typeId");
        QTest::newRow("purchases") << 0 << qint64(1);
        QTest::newRow("sales") << 2 << qint64(4);
    }
    void totalCardsAgreeWithTheirReports() {
        QFETCH(int, card);
        QFETCH(qint64, typeId);
        signInToTheWholeDemo();
        TopTotalWidget *totals = m_form->totals();
        QVERIFY(totals);
        QTRY_VERIFY(totals->data());
        const QList<qint64> shown = cardCents(totals, card);
        QCOMPARE(shown.size(), 3);
        QTest::mouseClick(totals->cards()[card], Qt::LeftButton);
        FormTabController *tabs = m_form->tabController();
        QTRY_COMPARE(tabs->count(), 2);
        auto *form = qobject_cast<BillTotalForm *>(tabs->tabs()[1].content.data());
        QVERIFY(form);
        QCOMPARE(form->typeId(), BillType{typeId});
        QTRY_VERIFY_WITH_TIMEOUT(!form->controller()->rows().empty(), 10000);
        QVERIFY(form->groups().isEmpty());
        server().clearRequests();
        ExCheckBox *byDay = form->groupBoxes()->boxes().value(0);
        QVERIFY(byDay);
        QTest::mouseClick(byDay, Qt::LeftButton);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/center/bill")).isEmpty());
        QCOMPARE(server().requestsTo(QStringLiteral("report/center/bill")).last().queryValue(QStringLiteral("grp_date")),
                 std::optional<QString>(QStringLiteral("true")));
        QTRY_VERIFY_WITH_TIMEOUT(!form->controller()->rows().empty() && !form->controller()->isLoading(), 10000);
        const QDate today = TimeUtils::now().date();
        qint64 day0 = 0, day1 = 0, seven = 0;
        for (const auto &row : form->controller()->rows()) {
            const QDate day = QDate::fromString(row->value(QStringLiteral("date")).toString().left(10), QStringLiteral("yyyy-MM-dd"));
            const qint64 cents = qRound64(row->value(QStringLiteral("cart_total")).toDouble() * 100);
            const qint64 ago = day.daysTo(today);
            day0 += ago == 0 ? cents : 0;
            day1 += ago == 1 ? cents : 0;
            seven += ago >= 0 && ago < 7 ? cents : 0;
        }
        QVERIFY(seven > 0);
        QCOMPARE(shown, (QList<qint64>{day0, day1, seven}));
    }

    // The money card on the demo firm: today's balance, receipts and payments are the sums of
    // the cash journal it opens (today, every shop and account).
    void moneyCardAgreesWithTheCashJournal() {
        signInToTheWholeDemo();
        TopTotalWidget *totals = m_form->totals();
        QVERIFY(totals);
        QTRY_VERIFY(totals->data());
        const QList<qint64> shown = cardCents(totals, 3);
        QTest::mouseClick(totals->cards()[3], Qt::LeftButton);
        FormTabController *tabs = m_form->tabController();
        QTRY_COMPARE(tabs->count(), 2);
        auto *form = qobject_cast<FinanceCashForm *>(tabs->tabs()[1].content.data());
        QVERIFY(form);
        QTRY_VERIFY_WITH_TIMEOUT(!form->sums().empty() && !form->gridController()->isLoading(), 10000);
        const auto total = [form](const char *field) {
            for (const LatticeColumnPtr &c : form->gridController()->columns())
                if (c->field == QLatin1String(field))
                    return qRound64(c->total * 100);
            return qint64(-1);
        };
        QTRY_COMPARE((QList<qint64>{total("balance"), total("receipt_total"), total("pay_total")}), shown);
        QVERIFY(shown[1] > 0 || shown[2] > 0);
    }

    void goodsRowPencilOpensTheEditor() {
        signInToTheWholeDemo();
        LatticeGrid *grid = openListFromMenu(0, QStringLiteral("货品资料"));
        QVERIFY(grid);
        const LatticeColumn *pencil = firstShownColumn(grid, FormGridFields::modify);
        QVERIFY(pencil);
        const qint64 id = grid->stateManager().refRows()[0]->value(QStringLiteral("id")).toLongLong();
        QVERIFY(id > 0);
        QVERIFY(!grid->stateManager().currentCell());
        QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // apart from any tap before: time itself must pass
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(0, *pencil)->center().toPoint());
        GoodsEditPage *page = nullptr;
        QTRY_VERIFY((page = m_frame->app->findChild<GoodsEditPage *>()) && page->isVisible());
        QCOMPARE(page->goodsId(), std::optional<qint64>(id));
    }

    // A key pressed on the new form while its home tab is still coming is not lost: the form is
    // built whole first, so Tab from nowhere lands on the home tab's first card and Shift+Tab on
    // the menu's last group, as on the finished form (not on the menu's first button or the
    // title strip's last). On a card the keyboard stays once the start-up and the figures came.
    void keyWhileTheHomeTabComes_data() {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Tab") << int(Qt::NoModifier);
        QTest::newRow("Shift+Tab") << int(Qt::ShiftModifier);
    }
    void keyWhileTheHomeTabComes() {
        QFETCH(int, modifiers);
        m_frame->app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->app.get()));
        auto *form = new MainForm;
        Routes::inst().removeUntil(form);
        m_form = form;
        QVERIFY(form->isVisible());
        QVERIFY(form->homeBuilding());
        // As after a sign-in: nothing has the keyboard, and the key goes to the window.
        if (QWidget *f = QApplication::focusWidget())
            f->clearFocus();
        QTest::keyClick(m_frame->app.get(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
        QVERIFY(!form->homeBuilding());
        const auto expected = [&]() -> QWidget * {
            if (modifiers == Qt::NoModifier)
                return form->totals()->cards().value(0);
            return form->menu()->groupButtons().last();
        };
        QWidget *first = expected();
        QVERIFY(first);
        QCOMPARE(QApplication::focusWidget(), first);
        QTRY_VERIFY(form->totals()->data());
        QTRY_VERIFY(form->help()->isVisible());
        if (modifiers == Qt::NoModifier)
            QCOMPARE(QApplication::focusWidget(), expected());
    }
};

ERP_WIDGET_TEST_MAIN(TstMainForm)

#include "tst_main_form.moc"

} // namespace tst_main_form
