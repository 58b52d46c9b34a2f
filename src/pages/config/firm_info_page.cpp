#include "pages/config/firm_info_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "network/session_hooks.h"
#include "pages/base/owner/owner_list_page.h"
#include "pages/config/dangerous_pages.h"
#include "pages/config/feed_back_page.h"
#include "pages/config/help_center_page.h"
#include "pages/config/sys_config_page.h"
#include "pages/login/reset_password_page.h"
#include "ui/util/service_dialogs.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "ui/util/theme_provider.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/list/list_sheet.h"
#include "widgets/tovana/logo_button.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The body's background; it scrolls with the body.
class FirmInfoBackdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const QColor page = WidgetTheme::scaffold();
        const QColor back = FirmInfoPage::backColor();
        p.fillRect(rect(), page);
        p.fillRect(QRect(0, 0, width(), FirmInfoPage::bandHeight), back);
        QLinearGradient g(0, FirmInfoPage::bandHeight, 0, FirmInfoPage::bandHeight + FirmInfoPage::gradientHeight);
        g.setColorAt(0, back);
        g.setColorAt(1, page);
        p.fillRect(QRect(0, FirmInfoPage::bandHeight, width(), FirmInfoPage::gradientHeight), g);
    }
};

QWidget *firmInfoCard(QWidget *parent) {
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("firmInfoCard"));
    card->setStyleSheet(QStringLiteral("QFrame#firmInfoCard { background: %1; border-radius: 8px; }")
                            .arg(WidgetTheme::card().name()));
    return card;
}

QLabel *firmInfoHeading(const QString &text, QWidget *parent) {
    auto *l = plainLabel(text, textStyle(14, QColor(Qt::white), true));
    l->setParent(parent);
    l->setContentsMargins(12, 6, 0, 0);
    return l;
}
} // namespace

FirmInfoPage::FirmInfoPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FirmInfoPage"));
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_content = new FirmInfoBackdrop;
    m_content->setObjectName(QStringLiteral("firmInfoBody"));
    // A short body still shows the whole band and gradient.
    m_content->setMinimumHeight(bandHeight + gradientHeight);
    m_body = new QVBoxLayout(m_content);
    m_body->setContentsMargins(10, 0, 10, 0);
    MousePanScrollViewParams sp;
    sp.bouncing = true;
    auto *scroll = new MousePanScrollView(m_content, sp, this);
    // The body fills the view, so the band and the gradient start right under the header.
    scroll->scrollArea()->widget()->layout()->setContentsMargins(0, 0, 0, 0);
    m_outer->addWidget(scroll, 1);
    StateNotify::inst().listen(QStringLiteral("refreshHomePage"), this, [this](const QVariant &) { rebuild(); });
    rebuild();
    ENV::setStatusBarColor(false, backColor());
}

QColor FirmInfoPage::backColor() { return ENV::isDarkMode ? QColor(0xFF272727) : QColor(0xFF2979FF); }

ExIconButton *FirmInfoPage::entry(const QString &name) const {
    for (ExIconButton *b : findChildren<ExIconButton *>(name))
        if (!b->property("firmInfoGone").toBool())
            return b;
    return nullptr;
}

QString FirmInfoPage::captionOf(const QString &name) const {
    ExIconButton *b = entry(name);
    if (!b)
        return QString();
    QStringList lines;
    for (QLabel *l : b->findChildren<QLabel *>())
        if (!l->text().isEmpty())
            lines << l->text();
    return lines.join(QLatin1Char('\n'));
}

QWidget *FirmInfoPage::buildHeader() {
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("firmHeader"));
    header->setFixedHeight(90);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, backColor());
    header->setPalette(pal);
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(8, 4, 8, 4);
    const QColor highlight = WidgetTheme::highlight();

    ExIconButtonParams lead;
    lead.iconSize = 22;
    lead.iconColor = highlight;
    if (ENV::isDesktop) {
        lead.icon = 0xE7BA;
        lead.tooltip = tt(QStringLiteral("关闭"));
        lead.onPressed = [] { Routes::inst().back(); };
    } else {
        lead.icon = 0xE7A1;
        lead.onPressed = [] {
            StateNotify::inst().publish(QStringLiteral("showHomeDrawer"));
            StateNotify::inst().publish(QStringLiteral("refreshHomeDrawer"));
        };
    }
    m_leading = new ExIconButton(lead, header);
    m_leading->setObjectName(ENV::isDesktop ? QStringLiteral("closeButton") : QStringLiteral("menuButton"));
    hl->addWidget(m_leading, 0, Qt::AlignVCenter);
    hl->addStretch(1);

    // The logo inside a ring of the highlight colour.
    auto *ring = new QFrame(header);
    ring->setObjectName(QStringLiteral("logoRing"));
    ring->setFixedSize(76, 76);
    ring->setStyleSheet(QStringLiteral("QFrame#logoRing { border: 3px solid %1; border-radius: 38px; }").arg(highlight.name()));
    auto *rl = new QVBoxLayout(ring);
    rl->setContentsMargins(3, 3, 3, 3);
    rl->addWidget(new LogoButton(70, 70, true, ring));
    hl->addWidget(ring, 0, Qt::AlignCenter);
    hl->addStretch(1);

    ExIconButtonParams theme;
    theme.icon = 0xE7BC;
    theme.iconSize = 22;
    theme.iconColor = highlight;
    theme.tooltip = tt(QStringLiteral("切换暗黑模式和白色模式"));
    theme.onPressed = [this] { switchTheme(); };
    m_theme = new ExIconButton(theme, header);
    m_theme->setObjectName(QStringLiteral("themeButton"));
    hl->addWidget(m_theme, 0, Qt::AlignVCenter);
    return header;
}

void FirmInfoPage::rebuild() {
    ++m_builds;
    if (m_header) {
        m_header->hide();
        m_header->deleteLater();
    }
    m_header = buildHeader();
    m_outer->insertWidget(0, m_header);
    // The old entries go later; entry() skips them meanwhile.
    for (ExIconButton *b : m_content->findChildren<ExIconButton *>())
        b->setProperty("firmInfoGone", true);
    while (QLayoutItem *item = m_body->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const FirmData &d = Firm::data;
    const QColor highlight = WidgetTheme::highlight();

    ExIconButtonParams nameLine;
    nameLine.text = QStringLiteral("  ") + d.firmName;
    nameLine.textStyle = textStyle(15.6, highlight, true);
    nameLine.icon = 0xE641;
    nameLine.iconSize = 16;
    nameLine.iconColor = QColor(255, 255, 255, 97); // 38 % white
    nameLine.style = ButtonInfoStyle::RTI;
    nameLine.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    nameLine.padding = EdgeInsets::symmetric(0, 10);
    nameLine.onPressedTask = [this] { return updateFirmName(); };
    nameLine.skipTraversal = false; // every entry of the page is reached by Tab and opened by Enter
    auto *name = new ExIconButton(nameLine, m_content);
    name->setObjectName(QStringLiteral("firmNameLine"));
    m_body->addWidget(name);

    m_body->addWidget(firmInfoHeading(tt(QStringLiteral("系统功能")), m_content));
    auto *functions = firmInfoCard(m_content);
    auto *fcol = new QVBoxLayout(functions);
    fcol->setContentsMargins(6, 10, 6, 10);
    const auto fnRow = [fcol] {
        auto *row = new QHBoxLayout;
        fcol->addLayout(row);
        return row;
    };
    const auto fn = [functions](QHBoxLayout *row, const char *id, const char *caption, int icon, std::function<void()> action) {
        ExIconButtonParams p;
        p.icon = icon;
        p.iconSize = 26;
        p.iconColor = WidgetTheme::primary();
        p.text = tt(QString::fromUtf8(caption));
        p.textStyle = textStyle(11);
        p.style = ButtonInfoStyle::CIT;
        p.padding = EdgeInsets::all(6);
        p.skipTraversal = false;
        p.onPressed = std::move(action);
        auto *b = new ExIconButton(p, functions);
        b->setObjectName(QString::fromLatin1(id));
        if (auto *l = qobject_cast<QLabel *>(b->caption()))
            l->setAlignment(Qt::AlignCenter);
        row->addWidget(b, 1);
    };
    QHBoxLayout *row1 = fnRow();
    fn(row1, "help", "软件使用视频\n帮助中心", 0xE683, [] { Routes::inst().to(new HelpCenterPage); });
    fn(row1, "feedback", "软件使用\n建议和反馈", 0xE6C5, [] { Routes::inst().to(new FeedBackPage); });
    if (d.agentId == 0)
        fn(row1, "wechat", "在线微信\n客服支持", 0xE7B3, [] { ServiceDialogs::openWechatServiceDialog(); });
    QHBoxLayout *row2 = fnRow();
    fn(row2, "sysConfig", "软件全局\n设置", 0xE7AD, [] { Routes::inst().to(new SysConfigPage); });
    fn(row2, "accountInit", "清空数据\n账套初始化", 0xE7C0, [] { Routes::inst().to(new AccountInitPage); });
    fn(row2, "staff", "邀请更多同事\n来共用", 0xE719, [] {
        if (ENV::isDesktop) {
            Routes::inst().back();
            FormRoutes::toTab(FormRouteList::buildForm(route::OwnerListForm), route::OwnerListPage);
        } else {
            Routes::inst().to(new OwnerListPage);
        }
    });
    m_body->addWidget(functions);

    m_body->addWidget(firmInfoHeading(tt(QStringLiteral("其它")), m_content));
    auto *others = firmInfoCard(m_content);
    auto *ocol = new QVBoxLayout(others);
    ocol->setContentsMargins(4, 4, 4, 4);
    ocol->setSpacing(0);
    const auto item = [others, ocol](const char *id, const QString &caption, const char *hint, int icon,
                                     std::function<void()> action, double iconSize = 20) {
        auto *child = new QWidget;
        auto *cl = new QHBoxLayout(child);
        cl->setContentsMargins(8, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(caption, textStyle(14)));
        texts->addWidget(plainLabel(tt(QString::fromUtf8(hint)), textStyle(11, WidgetTheme::grey())));
        cl->addLayout(texts, 1);
        cl->addWidget(new ExIcon(0xE70C, WidgetTheme::grey(), 18));
        ExIconButtonParams p;
        p.icon = icon;
        p.iconSize = iconSize;
        p.iconColor = WidgetTheme::primary();
        p.child = child;
        p.style = ButtonInfoStyle::RIT;
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.padding = EdgeInsets::symmetric(6, 8);
        p.skipTraversal = false;
        p.onPressed = std::move(action);
        auto *b = new ExIconButton(p, others);
        b->setObjectName(QString::fromLatin1(id));
        // The row's text takes the width, so the arrow stands at the end.
        if (auto *content = b->findChild<QWidget *>(QStringLiteral("buttonContent")))
            content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        child->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        ocol->addWidget(b);
    };
    item("password", tt(QStringLiteral("修改密码")), "修改您的登录密码", 0xE775, [] { Routes::inst().to(new ResetPasswordPage); });
    item("userName", d.userName, "修改您的账号名称", 0xE7B2, [this] { updateUserName(); });
    item("tel", tt(QStringLiteral("联系方式")) + QStringLiteral("：") + d.tel.value_or(QString()),
         "对外联系方式，常用于微信小程序商城", 0xE62B, [this] { updateTel(); });
    item("trade", tt(QStringLiteral("所属行业")) + QStringLiteral("：") + Language::trans(d.tradeName.value_or(QString())),
         "切换属于您的行业和软件特性", 0xE6C6, [this] { switchTrade(); });
    item("about", tt(QStringLiteral("关于我们")), "了解版本更新历史及其它信息", 0xE745,
         [] { Routes::inst().to(FormRouteList::buildForm(route::AboutPage)); });
    item("cancelRegister", tt(QStringLiteral("注销商户")), "注销你的商户。所有账号将再也无法使用", 0xE771,
         [] { Routes::inst().to(new CancelRegisterPage); }, 25);
    item("switchAccount", tt(QStringLiteral("切换账号")), "回到登录界面，重新登录，刷新信息", 0xE614, [this] { switchAccount(); });
    m_body->addWidget(others);
    m_body->addSpacing(80);
    m_body->addStretch(1);
}

void FirmInfoPage::switchTheme() {
    const ThemeMode mode = ENV::isDarkMode ? ThemeMode::light : ThemeMode::dark;
    if (ThemeProvider *p = ThemeProvider::instance()) {
        p->setTheme(mode);
    } else {
        SpUtil::putInt(QStringLiteral("sysThemeMode"), int(mode));
        ENV::resetDarkValue();
    }
    ENV::setStatusBarColor(false, backColor());
    rebuild();
}

namespace {
QCoro::Task<std::optional<QString>> firmInfoAsk(QString title, QString initial, int maxLength = 50) {
    if (!DialogHooks::showInput)
        co_return std::nullopt;
    InputRequest r;
    r.title = std::move(title);
    r.initial = std::move(initial);
    r.maxLength = maxLength;
    r.centredTitle = true;
    co_return co_await DialogHooks::showInput(std::move(r));
}
} // namespace

QCoro::Task<void> FirmInfoPage::updateField(QString title, QString current, bool needed,
                                            std::function<void(FirmUpdate &, const QString &)> put,
                                            std::function<void(const QString &)> keep) {
    // One change at a time: a second press while one is asked or sent asks nothing.
    const ScreenWork::Busy busy = work().once(slot::info);
    if (!busy)
        co_return;
    const auto text = co_await firmInfoAsk(title, current);
    if (!text || (needed && text->isEmpty()))
        co_return;
    FirmUpdate u;
    put(u, *text);
    // read by hand: the firm keeps a change the service took even when the page closed meanwhile.
    if (!co_await Firm::updateFirm(u))
        co_return;
    keep(*text);
    if (busy)
        this->rebuild();
}

QCoro::Task<void> FirmInfoPage::updateFirmName() {
    return updateField(
        tt(QStringLiteral("请输入您的公司名或机构名")), Firm::data.firmName, false,
        [](FirmUpdate &u, const QString &t) { u.name = t; }, [](const QString &t) { Firm::data.firmName = t; });
}

QCoro::Task<void> FirmInfoPage::updateUserName() {
    return updateField(
        tt(QStringLiteral("请输入名称")), Firm::data.userName, true,
        [](FirmUpdate &u, const QString &t) { u.userName = t; }, [](const QString &t) { Firm::data.userName = t; });
}

QCoro::Task<void> FirmInfoPage::updateTel() {
    return updateField(
        tt(QStringLiteral("请输入您商户的联系方式")), Firm::data.tel.value_or(QString()), false,
        [](FirmUpdate &u, const QString &t) { u.tel = t; }, [](const QString &t) { Firm::data.tel = t; });
}

QCoro::Task<void> FirmInfoPage::switchTrade() {
    const ScreenWork::Busy busy = work().once(slot::info);
    if (!busy)
        co_return;
    if (!co_await busy(Firm::loadTradeList()))
        co_return;
    const QList<SysTradeData> trades = Firm::tradeList;
    ListSheetOptions o;
    auto *title = new QLabel(tt(QStringLiteral("切换行业会改变行业特性，请谨慎选择你的行业")));
    title->setAlignment(Qt::AlignCenter);
    o.titleWidget = title;
    o.itemCount = int(trades.size());
    o.builder = [trades](QWidget *context, int i) -> QWidget * {
        auto *l = new QLabel(Language::trans(trades[i].name), context);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    const std::optional<int> picked = co_await busy(showListSheet(SheetPosition::bottom, o, this));
    if (!picked || *picked < 0 || *picked >= trades.size() || !DialogHooks::showConfirm)
        co_return;
    const SysTradeData chosen = trades[*picked];
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("修改后会导致各类特性进行改变，确认修改你商户所属行业从【%s】为【%s】吗？"),
                         {Language::trans(Firm::data.tradeName.value_or(QString())),
                          Language::trans(chosen.name)});
    ask.alignStart = true;
    if (!co_await DialogHooks::showConfirm(std::move(ask)))
        co_return;
    // The session changes only once the service took the new trade.
    if (!co_await Firm::updateFirmTrade(chosen.id.value_or(0)))
        co_return;
    Firm::data.tradeId = chosen.id;
    Firm::data.tradeName = chosen.name;
    if (busy)
        this->rebuild();
}

void FirmInfoPage::switchAccount() {
    LoginModel::switchAccount();
    ENV::showRegisterButton();
    if (sessionHooks().backToLogin)
        sessionHooks().backToLogin();
}

#include "moc_firm_info_page.cpp"
