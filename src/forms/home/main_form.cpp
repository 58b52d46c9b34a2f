#include "forms/home/main_form.h"
#include "pages/config/firm_info_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/home/desktop_warn_widget.h"
#include "forms/home/flow_widget.h"
#include "forms/home/help_widget.h"
#include "forms/home/home_tab_view.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/right_block_widget.h"
#include "forms/home/top_total_widget.h"
#include "forms/login/login_form.h"
#include "main/my_app.h"
#include "main/window_geometry.h"
#include "util/startup_hooks.h"
#include "model/print/cloud_print_model.h"
#include "model/config/firm.h"
#include "model/print/mobile_printer.h"
#include "model/home/module_model.h"
#include "model/login/login_model.h"
#include "platform/services.h"
#include "ui/util/icon_provider.h"
#include "ui/util/parts_in_turns.h"
#include "ui/util/service_dialogs.h"
#include "ui/util/tab_order.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "util/state_notify.h"
#include "ui/util/theme_provider.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/dialog/upgrade_util.h"
#include "widgets/language_select.h"
#include "widgets/tovana/logo_button.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *iconButton(int icon, double size, const QString &tip, QWidget *parent) {
    auto *b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(IconProvider::icon(char32_t(icon), WidgetTheme::icon(), size));
    b->setIconSize(QSize(int(size), int(size)));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

} // namespace

MainForm::MainForm(QWidget *parent) : WindowState(parent) {
    setObjectName(QStringLiteral("MainForm"));
    // The tab list starts with the home tab; every later newTab adds to it. Its content is
    // built into it later, in place, so that no built tree moves under a new parent.
    m_home = new QWidget;
    m_home->setObjectName(QStringLiteral("homeTab"));
    m_homeRow = new QHBoxLayout(m_home);
    m_homeRow->setContentsMargins(10, 10, 10, 10);
    m_homeColumn = new QVBoxLayout;
    m_homeRow->addLayout(m_homeColumn, 1);
    m_tabs = new FormTabController(this);
    m_tabs->append(m_home, tt(QStringLiteral("首页")) + QStringLiteral("  "), false);
    FormRoutes::installTabController(m_tabs);
    StateNotify::inst().listen(QStringLiteral("refreshHomePage"), this, [this](const QVariant &) {
        if (!isVisible())
            return;
        fillTitle();
        fillStatus();
    });
    QTimer::singleShot(0, this, [this] { initSystemInfo(); });
    // The sign-in's turn builds the frame, menu and title; the home tab follows. A key
    // pressed while it is coming meets the whole form; with no focus the window itself gets it.
    m_homeParts = new PartsInTurns(this, this, nullptr, work().latest(slot::home),
                                   {[this] { return homePart(0); }, [this] { return homePart(1); }});
    m_homeParts->wholeWindow = true;
    m_homeParts->onDone = [this] {
        // Tab from nowhere starts on the home tab, as it did when the tab was built first.
        QWidget *prev = chainAfter(nullptr, m_home);
        for (QWidget *w : {m_tabView ? static_cast<QWidget *>(m_tabView->closeAllButton()) : nullptr, m_statusBox,
                           m_title, static_cast<QWidget *>(m_menu)})
            if (w)
                prev = chainAfter(prev, w);
    };
}

QCoro::Task<void> MainForm::initSystemInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (Firm::isTestAccount() && !Language::builtInList().isEmpty()) {
        if (!co_await self(Language::changeLan(Language::builtInList().first())))
            co_return;
    }
    // The focus the sign-in left goes; where a key pressed meanwhile put it, it stays.
    if (QWidget *f = QApplication::focusWidget(); f && !isAncestorOf(f))
        f->clearFocus();
    UpgradeUtil::checkAppUpgrade();
    CloudPrintModel::init();
    MobilePrinter::inst().initDevice();
    Toast::dismissAll();
}

MainForm::~MainForm() {
    StateNotify::inst().cancel(QStringLiteral("refreshHomePage"), this);
    if (&FormRoutes::formTabController() == m_tabs)
        FormRoutes::installTabController(nullptr);
}

QList<QWidget *> MainForm::homePart(int part) {
    QList<QWidget *> out;
    if (part == 0) {
        if (Firm::data.admin) {
            m_totals = new TopTotalWidget(m_home);
            m_homeColumn->addWidget(m_totals);
            out << m_totals;
        }
        out << new FlowWidget(m_home);
        m_homeColumn->addWidget(out.last(), 1);
        return out;
    }
    m_homeColumn->addSpacing(10);
    m_help = new HelpWidget(m_home);
    m_homeColumn->addWidget(m_help);
    out << m_help << new RightBlockWidget(m_home);
    m_homeRow->addWidget(out.last());
    return out;
}

QWidget *MainForm::title() {
    m_title = new QWidget;
    m_title->setObjectName(QStringLiteral("mainTitle"));
    m_titleRow = new QHBoxLayout(m_title);
    m_titleRow->setContentsMargins(12, 0, 12, 0);
    m_titleRow->setSpacing(8);
    fillTitle();
    return m_title;
}

void MainForm::fillTitle() {
    if (!m_titleRow)
        return;
    while (QLayoutItem *item = m_titleRow->takeAt(0)) {
        if (QWidget *w = item->widget())
            if (w != m_warn)
                w->deleteLater();
        delete item;
    }
    m_titleRow->addWidget(new LogoButton(18, 18, false, m_title));
    m_firmName = new QToolButton(m_title);
    m_firmName->setObjectName(QStringLiteral("firmName"));
    m_firmName->setAutoRaise(true);
    m_firmName->setText(Firm::data.firmName);
    QFont f = m_firmName->font();
    f.setBold(true);
    m_firmName->setFont(f);
    connect(m_firmName, &QToolButton::clicked, this, [this] { renameFirm(); });
    m_titleRow->addWidget(m_firmName);
    m_titleRow->addStretch(1);
    if (!m_warn)
        m_warn = new DesktopWarnWidget(m_title);
    m_titleRow->addWidget(m_warn);
    LanguageSelectParams lp;
    lp.showFlag = true;
    lp.showText = false;
    lp.reLogin = true;
    auto *lan = new LanguageSelect(lp, m_title);
    lan->setObjectName(QStringLiteral("languageSelect"));
    m_titleRow->addWidget(lan);
    auto *search = iconButton(0xE77C, 24, tt(QStringLiteral("搜索")), m_title);
    search->setObjectName(QStringLiteral("searchButton"));
    connect(search, &QToolButton::clicked, this, [] { FormRoutes::instance().to(FormRouteList::buildForm(route::HomeSearchPage)); });
    m_titleRow->addWidget(search);
    auto *firm = iconButton(0xE7B2, 24, tt(QStringLiteral("我的")), m_title);
    firm->setObjectName(QStringLiteral("firmInfoButton"));
    connect(firm, &QToolButton::clicked, this, [] {
        ToOptions o;
        o.barrierDismissible = true;
        Routes::inst().to(new FirmInfoPage, o);
    });
    m_titleRow->addWidget(firm);
    // A firm served by an agent asks the agent: only others get the customer-service button.
    if (Firm::data.agentId == 0) {
        auto *service = iconButton(0xE7B3, 22, tt(QStringLiteral("客服")), m_title);
        service->setObjectName(QStringLiteral("serviceButton"));
        // The same customer-service dialog as the sign-in form's "在线客服".
        connect(service, &QToolButton::clicked, this, [] { ServiceDialogs::openWechatServiceDialog(); });
        m_titleRow->addWidget(service);
    }
    const bool dark = WidgetTheme::isDark();
    auto *theme = iconButton(0xE7BC, 20, tt(QStringLiteral("切换暗黑模式和白色模式")), m_title);
    theme->setObjectName(QStringLiteral("themeButton"));
    connect(theme, &QToolButton::clicked, this, [dark] {
        if (ThemeProvider *p = ThemeProvider::instance())
            p->setTheme(dark ? ThemeMode::light : ThemeMode::dark);
    });
    m_titleRow->addWidget(theme);
    auto *settings = iconButton(0xE7AD, 20, tt(QStringLiteral("系统设置")), m_title);
    settings->setObjectName(QStringLiteral("settingsButton"));
    connect(settings, &QToolButton::clicked, this, [] { FormRoutes::instance().to(FormRouteList::buildForm(route::SysConfigPage)); });
    m_titleRow->addWidget(settings);
}

QWidget *MainForm::body() {
    // Made in its place: a tree moved under a new parent is styled all over again.
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("mainBody"));
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(6, kTitleHeight, 6, 0);
    row->setSpacing(6);
    m_menu = new LeftMenuWidget(body);
    row->addWidget(m_menu);
    auto *col = new QVBoxLayout;
    col->setSpacing(0);
    m_tabView = new HomeTabView(body);
    col->addWidget(m_tabView, 1);
    m_statusBox = new QWidget(body);
    m_statusBox->setObjectName(QStringLiteral("statusStrip"));
    m_statusRow = new QHBoxLayout(m_statusBox);
    m_statusRow->setContentsMargins(8, 2, 8, 2);
    m_statusRow->setSpacing(16);
    col->addWidget(m_statusBox);
    row->addLayout(col, 1);
    fillStatus();
    // Keys of the work area: F10 to the module menu, Ctrl+Tab and Ctrl+Shift+Tab between the
    // tabs, Ctrl+W closes the shown tab (the home tab stays).
    auto addKey = [this](QKeySequence keys, std::function<void()> run) {
        auto *s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, std::move(run));
    };
    addKey(QKeySequence(Qt::Key_F10), [this] { m_menu->focusMenu(); });
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { stepTab(1); });
    addKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { stepTab(-1); });
    addKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [this] { stepTab(-1); });
    addKey(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { m_tabView->closeTab(m_tabs->selectedIndex()); });
    return body;
}

void MainForm::stepTab(int delta) {
    const int n = m_tabs->count();
    if (n < 2)
        return;
    m_tabs->select(((m_tabs->selectedIndex() + delta) % n + n) % n);
}

void MainForm::fillStatus() {
    if (!m_statusRow)
        return;
    while (QLayoutItem *item = m_statusRow->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_status.clear();
    const QString colon = QStringLiteral("：");
    const QStringList texts = {
        tt(QStringLiteral("区域")) + colon + Language::trans(ServerArea::currArea().name),
        tt(QStringLiteral("机构")) + colon + Firm::data.shopName,
        tt(QStringLiteral("操作员")) + colon + Firm::data.userName,
    };
    for (const QString &t : texts) {
        auto *l = new QLabel(m_statusBox);
        l->setTextFormat(Qt::PlainText); // the shop and operator names are the service's
        l->setText(t);
        l->setObjectName(QStringLiteral("statusText"));
        l->setStyleSheet(QStringLiteral("font-size:12pt;"));
        m_statusRow->addWidget(l);
        m_status << l;
    }
    m_signOut = new QToolButton(m_statusBox);
    m_signOut->setObjectName(QStringLiteral("signOutButton"));
    m_signOut->setAutoRaise(true);
    m_signOut->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_signOut->setIcon(IconProvider::icon(0xE6D6, WidgetTheme::icon(), 16));
    m_signOut->setText(QStringLiteral("  ") + tt(QStringLiteral("退出登录")));
    m_signOut->setToolTip(tt(QStringLiteral("退出当前登录账号，删除记住的密码，重新登录")));
    connect(m_signOut, &QToolButton::clicked, this, [this] { signOut(); });
    m_statusRow->addWidget(m_signOut);
    m_statusRow->addStretch(1);
}

QCoro::Task<void> MainForm::renameFirm() {
    // A second press while the name is asked or sent asks nothing.
    const ScreenWork::Busy busy = work().once(slot::info);
    if (!busy)
        co_return;
    auto *heading = new QLabel(tt(QStringLiteral("请输入您的公司名或机构名")));
    heading->setAlignment(Qt::AlignCenter);
    InputDialogOptions o;
    o.iniValue = Firm::data.firmName;
    o.maxLength = 50;
    const std::optional<QString> text = co_await busy(showInputDialog(heading, o));
    if (!text)
        co_return;
    FirmUpdate u;
    u.name = *text;
    const bool ok = (co_await busy(Firm::updateFirm(u))).yes();
    if (!ok)
        co_return;
    Firm::data.firmName = *text;
    this->fillTitle();
}

void MainForm::signOut() {
    LoginModel::signOut();
    QWidget *nav = Routes::navigator();
    QWidget *login = startupHooks().firstScreen ? startupHooks().firstScreen(nav) : new LoginPlaceholder(nav);
    Routes::inst().removeUntil(login);
}

void MainForm::onWindowClose() { closeWindow(); }

QCoro::Task<void> MainForm::closeWindow() {
    const ScreenWork::Ticket self = work().alive();
    const bool yes = (co_await self(showConfirmDialog(tt(QStringLiteral("确认退出系统吗？"))))).yes();
    if (!yes)
        co_return;
    QWidget *win = nullptr;
    if (auto *wm = platform<WindowManagerService>())
        win = wm->window();
    if (!win)
        win = this->window();
    storeWindowPosition(*win);
    if (quit)
        quit(0);
}

void MainForm::wireModuleServices() {
    ModuleServices::module = [](qint64 id) -> std::optional<ModuleData> {
        if (const ModuleData *m = Firm::moduleList.find(id))
            return *m;
        return std::nullopt;
    };
    ModuleServices::modulePower = [](const QString &page, const Json &args) { return Firm::modulePower(page, args); };
    ModuleServices::hasPage = [](const QString &page) { return Routes::routesList.contains(QLatin1Char('/') + page); };
    ModuleServices::openWindow = [](const QString &page, const Json &args) {
        const RouteBuilder *b = Routes::routesList.find(QLatin1Char('/') + page);
        if (!b)
            return;
        if (QWidget *w = (*b)(Routes::navigator(), args)) {
            ToOptions o;
            o.arguments = args;
            FormRoutes::instance().to(w, o);
        }
    };
    ModuleServices::toNamed = [](const QString &page, const Json &args) { Routes::inst().openNamed(page, args); };
    ModuleServices::moveToOften = [](qint64 id, bool often) { return ModuleModel::moveToOften(id, often); };
    ModuleServices::helpTopic = [](qint64 id, std::optional<qint64> useId) -> std::optional<ModuleHelpTopic> {
        for (const HelpData &g : Firm::helpList)
            for (const HelpDataItems &it : g.items.value_or(QList<HelpDataItems>()))
                if (it.modId == id && (!useId || it.exId == useId) && !it.video.isEmpty() && it.id)
                    return ModuleHelpTopic{*it.id, it.video};
        return std::nullopt;
    };
    ModuleServices::openHttpUrl = [](const QString &path) { ImageUtils::openHttpUrl(path); };
    MainForm::quit = [](int code) { QCoreApplication::exit(code); };
    LoginForm::mainFormBuilder = [] { return new MainForm; };
}

#include "moc_main_form.cpp"
