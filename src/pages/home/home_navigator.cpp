#include "pages/bill/page/bill_list_page.h"
#include "pages/base/record_rows.h"
#include "pages/home/home_navigator.h"
#include "pages/config/firm_info_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "pages/mall/mall_desktop_page.h"
#include "forms/home/main_form.h"
#include "model/print/cloud_print_model.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "model/print/mobile_printer.h"
#include "network/session_hooks.h"
#include "pages/home/home_page.h"
#include "pages/home/home_report_page.h"
#include "pages/login/reset_password_page.h"
#include "ui/util/service_dialogs.h"
#include "util/env.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "util/toast.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/tovana/logo_button.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
struct BottomTab {
    const char *title;
    int icon;
    const char *page; // a page still to come, shown by its name
};
constexpr BottomTab kTabs[5] = {{"首页", 0xE6D9, nullptr},
                                {"单据", 0xE6DA, "BillListPage"},
                                {"商城", 0xE6DE, "MallDesktopPage"},
                                {"统计", 0xE6DB, "HomeReportPage"},
                                {"我的", 0xE7B2, "FirmInfoPage"}};

QColor inversePrimary() {
    const ThemeData &t = WidgetTheme::theme();
    return t.scheme.inversePrimary.isValid() ? t.scheme.inversePrimary : t.scheme.onPrimary;
}
} // namespace

// ---- drawer ----

HomeDrawer::HomeDrawer(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HomeDrawer"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(20, 40, 20, 20);
    l->addWidget(new LogoButton(60, 60, true, this), 0, Qt::AlignLeft);
    l->addSpacing(20);
    m_list = new QVBoxLayout;
    l->addLayout(m_list);
    l->addStretch(1);
    ExIconButtonParams sp;
    sp.icon = 0xE6D6;
    sp.text = tt(QStringLiteral("切换账号"));
    sp.textStyle = textStyle(13.6, WidgetTheme::highlight());
    sp.iconColor = WidgetTheme::highlight();
    sp.style = ButtonInfoStyle::RIT;
    sp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    sp.skipTraversal = false;
    sp.onPressed = [] {
        // The old account's tokens leave before the sign-in page sends anything.
        LoginModel::switchAccount();
        if (sessionHooks().backToLogin)
            sessionHooks().backToLogin();
    };
    m_switch = new ExIconButton(sp, this);
    m_switch->setObjectName(QStringLiteral("switchAccount"));
    l->addWidget(m_switch);
    StateNotify::inst().listen(QStringLiteral("refreshHomeDrawer"), this, [this](const QVariant &) { rebuild(); });
    rebuild();
}

void HomeDrawer::rebuild() {
    for (auto &e : m_entries)
        e.second->deleteLater();
    m_entries.clear();
    for (const DrawerEntry &e : HomeNavigatorModel::drawerEntries(Firm::data)) {
        ExIconButtonParams p;
        p.icon = int(e.icon);
        p.text = e.key == QLatin1String("whatsApp") ? e.title : tt(e.title);
        p.textStyle = textStyle(13.6, WidgetTheme::highlight());
        p.iconColor = WidgetTheme::highlight();
        p.style = ButtonInfoStyle::RIT;
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.height = 44;
        p.skipTraversal = false;
        p.onPressed = [this, e] { open(e); };
        auto *b = new ExIconButton(p, this);
        b->setObjectName(e.key);
        m_list->addWidget(b);
        m_entries.append({e.key, b});
    }
}

QStringList HomeDrawer::entryKeys() const {
    QStringList keys;
    for (const auto &e : m_entries)
        keys << e.first;
    return keys;
}

ExIconButton *HomeDrawer::entry(const QString &key) const {
    for (const auto &e : m_entries)
        if (e.first == key)
            return e.second;
    return nullptr;
}

void HomeDrawer::open(const DrawerEntry &e) {
    if (e.key == QLatin1String("wechatService"))
        ServiceDialogs::openWechatServiceDialog();
    else if (e.key == QLatin1String("whatsApp"))
        Utils::launchWhatsApp();
    else
        Routes::inst().openNamed(e.key);
}

// ---- navigator ----

HomeNavigator::HomeNavigator(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HomeNavigator"));
    setFocusPolicy(Qt::StrongFocus);
    m_tabController = new HomeTabController(6, this);
    m_current = new HomeTabPageProvider(this);
    m_drawer = new HomeDrawer(this);
    m_drawer->setAutoFillBackground(true);
    QPalette dp = m_drawer->palette();
    dp.setColor(QPalette::Window, inversePrimary());
    m_drawer->setPalette(dp);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("navigatorContent"));
    m_content->setAutoFillBackground(true);
    auto *cl = new QVBoxLayout(m_content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    m_pages = new QStackedWidget(m_content);
    cl->addWidget(m_pages, 1);
    auto *bar = new QWidget(m_content);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setFixedHeight(64);
    bar->setAutoFillBackground(true);
    auto *bl = new QHBoxLayout(bar);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    for (int i = 0; i < 5; ++i) {
        auto *box = new QWidget;
        auto *vl = RecordRows::column(box, {0, 4, 0, 4}, 2);
        auto *icon = new ExIcon(kTabs[i].icon, WidgetTheme::grey(), 20, box);
        vl->addWidget(icon, 0, Qt::AlignHCenter);
        auto *title = new QLabel(tt(QString::fromUtf8(kTabs[i].title)), box);
        title->setAlignment(Qt::AlignCenter);
        title->setFont(textStyle(11).font());
        vl->addWidget(title);
        m_tabTitles << title;
        ExIconButtonParams p;
        p.child = box;
        p.skipTraversal = false;
        p.onPressed = [this, i] { jumpToPage(i); };
        auto *b = new ExIconButton(p, bar);
        b->setObjectName(QStringLiteral("bottomTab%1").arg(i));
        bl->addWidget(b, 1);
        m_tabButtons << b;
    }
    cl->addWidget(bar);
    auto *shadow = new QGraphicsDropShadowEffect(m_content);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 60));
    m_content->setGraphicsEffect(shadow);

    initNavigator();
    StateNotify::inst().listen(QStringLiteral("showHomeDrawer"), this, [this](const QVariant &) { openDrawer(); });
    StateNotify::inst().listen(QStringLiteral("refreshHomePage"), this, [this](const QVariant &) {
        _refreshNavBackColor();
        update();
    });
    connect(m_current, &HomeTabPageProvider::changed, this, [this] { refreshBar(); });
    QTimer::singleShot(0, this, [this] { initSystemInfo(); });
}

HomeNavigator::~HomeNavigator() = default;

void HomeNavigator::initNavigator() {
    ENV::setStatusBarColor(true);
    m_pages->addWidget(new HomePage(m_tabController, m_pages));
    for (int i = 1; i < 5; ++i) {
        if (i == 2) {
            m_pages->addWidget(new MallDesktopPage(m_pages));
            continue;
        }
        if (i == 3) {
            m_pages->addWidget(new HomeReportPage(m_pages));
            continue;
        }
        if (i == 4) {
            m_pages->addWidget(new FirmInfoPage(m_pages));
            continue;
        }
        if (i == 1) {
            m_pages->addWidget(new BillListPage(BillListPageArgs{}, m_pages));
            continue;
        }
        m_pages->addWidget(new PlaceholderForm(QString::fromLatin1(kTabs[i].page), RouteArgs(), m_pages));
    }
    _refreshNavBackColor();
    refreshBar();
}

HomePage *HomeNavigator::homePage() const { return qobject_cast<HomePage *>(m_pages->widget(0)); }
QWidget *HomeNavigator::page(int index) const { return m_pages->widget(index); }

void HomeNavigator::refreshBar() {
    for (int i = 0; i < m_tabButtons.size(); ++i) {
        const bool on = i == m_current->index();
        const QColor c = on ? WidgetTheme::primary() : WidgetTheme::grey();
        if (auto *icon = m_tabButtons[i]->findChild<ExIcon *>())
            icon->setColor(c);
        m_tabTitles[i]->setFont(on ? TST::tinyPrimaryBold().font() : textStyle(11).font());
        setTextColor(m_tabTitles[i], c);
    }
}

void HomeNavigator::jumpToPage(int index) {
    m_pages->setCurrentIndex(index);
    _onPageChanged(index);
}

void HomeNavigator::_onPageChanged(int index) {
    m_current->setIndex(index);
    if (index == 0)
        ENV::setStatusBarColor(true, WidgetTheme::deepPrimary());
    _refreshNavBackColor();
}

void HomeNavigator::_refreshNavBackColor() {
    const int i = m_current->index();
    if (i == 0)
        m_backColor = inversePrimary();
    else if (i == 3)
        m_backColor = WidgetTheme::isDark() ? QColor::fromRgba(0xFF272727) : QColor::fromRgba(0xFFF4725C);
    else if (i == 4)
        m_backColor = WidgetTheme::isDark() ? QColor::fromRgba(0xFF272727) : QColor::fromRgba(0xFF2979FF);
    else
        m_backColor = WidgetTheme::scaffold();
    QPalette p = m_content->palette();
    p.setColor(QPalette::Window, m_backColor);
    m_content->setPalette(p);
}

void HomeNavigator::openDrawer() {
    if (m_drawerOpen)
        return;
    m_drawerOpen = true;
    if (!m_slide) {
        m_slide = new QVariantAnimation(this);
        m_slide->setDuration(300);
        m_slide->setEasingCurve(QEasingCurve::InOutCubic);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { placeContent(v.toDouble()); });
    }
    m_slide->stop();
    m_slide->setStartValue(m_openness);
    m_slide->setEndValue(1.0);
    m_slide->start();
}

void HomeNavigator::closeDrawer() {
    if (!m_drawerOpen)
        return;
    m_drawerOpen = false;
    if (m_slide) {
        m_slide->stop();
        m_slide->setStartValue(m_openness);
        m_slide->setEndValue(0.0);
        m_slide->start();
    } else {
        placeContent(0);
    }
}

void HomeNavigator::placeContent(double openness) {
    m_openness = openness;
    // Open: the page at 85 % slid aside to three quarters of the width.
    const double scale = 1.0 - 0.15 * openness;
    const int w = int(width() * scale);
    const int h = int(height() * scale);
    const int x = int(width() * 0.75 * openness);
    const int y = (height() - h) / 2;
    m_content->setGeometry(x, y, w, h);
    m_drawer->setGeometry(0, 0, width(), height());
    // Closed, the page fills the navigator and its shadow falls outside it; left on, every
    // repaint inside the page (a tab's press) drew the whole page again and blurred it.
    if (QGraphicsEffect *shadow = m_content->graphicsEffect())
        shadow->setEnabled(openness > 0);
}

void HomeNavigator::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    placeContent(m_openness);
}

void HomeNavigator::mousePressEvent(QMouseEvent *e) {
    // A tap on the page beside the open drawer closes it.
    if (m_drawerOpen)
        closeDrawer();
    QWidget::mousePressEvent(e);
}

void HomeNavigator::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        if (m_drawerOpen)
            closeDrawer();
        else
            onBackPressed();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void HomeNavigator::onBackPressed() {
    switch (m_back.press(m_current->index(), m_tabController->index())) {
    case BackPressSequence::Action::FirstPage:
        jumpToPage(0);
        break;
    case BackPressSequence::Action::FirstTab:
        m_tabController->animateTo(0);
        break;
    case BackPressSequence::Action::Leave:
        Toast::dismissAll();
        if (MainForm::quit)
            MainForm::quit(0);
        break;
    case BackPressSequence::Action::Warn:
        Toast::show(tt(QStringLiteral("再次点击返回退出APP")));
        break;
    }
}

QCoro::Task<void> HomeNavigator::initSystemInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
    CloudPrintModel::init();
    MobilePrinter::inst().initDevice();
    HomeNavigatorModel::startPush(Firm::data, [](std::chrono::milliseconds delay, std::function<void()> then) {
        if (later)
            later(delay, std::move(then));
        else
            QTimer::singleShot(delay, qApp, std::move(then));
    });
    Toast::dismissAll();
    if (Firm::data.setPassword == true)
        co_return;
    if ((co_await self(showConfirmDialog(QStringLiteral("你还没有设置密码，现在立即设置吗？")))).yes())
        Routes::inst().to(new ResetPasswordPage);
}

#include "moc_home_navigator.cpp"
