#include "pages/config/firm_info_page.h"

#include "forms/form_routes.h"
#include "forms/form_routes_list.h"
#include "model/firm.h"
#include "model/login_model.h"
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
#include "widgets/list/list_sheet.h"
#include "widgets/tovana/logo_button.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QPushButton *firmInfoButton(const QString &name, const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFlat(true);
    return b;
}
} // namespace

FirmInfoPage::FirmInfoPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FirmInfoPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_body = new QVBoxLayout(m_content);
    scroll->setWidget(m_content);
    outer->addWidget(scroll);
    StateNotify::inst().listen(QStringLiteral("refreshHomePage"), this, [this](const QVariant &) { rebuild(); });
    rebuild();
}

QColor FirmInfoPage::backColor() { return ENV::isDarkMode ? QColor(0xFF272727) : QColor(0xFF2979FF); }

void FirmInfoPage::rebuild() {
    ++m_builds;
    while (QLayoutItem *item = m_body->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const FirmData &d = Firm::data;
    auto *header = new QWidget(m_content);
    header->setObjectName(QStringLiteral("firmHeader"));
    header->setFixedHeight(90);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, backColor());
    header->setPalette(pal);
    auto *hl = new QHBoxLayout(header);
    auto *close = firmInfoButton(QStringLiteral("closeButton"), tt(QStringLiteral("关闭")), header);
    connect(close, &QPushButton::clicked, this, [] { Routes::inst().back(); });
    hl->addWidget(close);
    hl->addStretch(1);
    hl->addWidget(new LogoButton(70, 70, true, header));
    hl->addStretch(1);
    m_body->addWidget(header);

    auto *name = firmInfoButton(QStringLiteral("firmNameLine"), QStringLiteral("  ") + d.firmName, m_content);
    connect(name, &QPushButton::clicked, this, [this] { updateFirmName(); });
    m_body->addWidget(name);

    m_body->addWidget(new QLabel(tt(QStringLiteral("系统功能")), m_content));
    const auto fn = [this](const char *id, const char *caption, std::function<void()> action) {
        auto *b = firmInfoButton(QString::fromLatin1(id), tt(QString::fromUtf8(caption)), m_content);
        connect(b, &QPushButton::clicked, this, std::move(action));
        m_body->addWidget(b);
    };
    fn("help", "软件使用视频\n帮助中心", [] { Routes::inst().to(new HelpCenterPage); });
    fn("feedback", "软件使用\n建议和反馈", [] { Routes::inst().to(new FeedBackPage); });
    if (d.agentId == 0)
        fn("wechat", "在线微信\n客服支持", [] { ServiceDialogs::openWechatServiceDialog(); });
    fn("sysConfig", "软件全局\n设置", [] { Routes::inst().to(new SysConfigPage); });
    fn("accountInit", "清空数据\n账套初始化", [] { Routes::inst().to(new AccountInitPage); });
    fn("staff", "邀请更多同事\n来共用", [] {
        if (ENV::isDesktop) {
            Routes::inst().back();
            FormRoutes::toTab(FormRouteList::buildForm(QStringLiteral("OwnerListForm")), QStringLiteral("OwnerListPage"));
        } else {
            Routes::inst().to(new OwnerListPage);
        }
    });

    m_body->addWidget(new QLabel(tt(QStringLiteral("其它")), m_content));
    const auto item = [this](const char *id, const QString &caption, const char *hint, std::function<void()> action) {
        auto *b = firmInfoButton(QString::fromLatin1(id), caption + QLatin1Char('\n') + tt(QString::fromUtf8(hint)), m_content);
        connect(b, &QPushButton::clicked, this, std::move(action));
        m_body->addWidget(b);
    };
    item("password", tt(QStringLiteral("修改密码")), "修改您的登录密码", [] { Routes::inst().to(new ResetPasswordPage); });
    item("userName", d.userName, "修改您的账号名称", [this] { updateUserName(); });
    item("tel", tt(QStringLiteral("联系方式")) + QStringLiteral("：") + d.tel.value_or(QString()),
         "对外联系方式，常用于微信小程序商城", [this] { updateTel(); });
    item("trade", tt(QStringLiteral("所属行业")) + QStringLiteral("：") + Language::trans(d.tradeName.value_or(QString())),
         "切换属于您的行业和软件特性", [this] { switchTrade(); });
    item("about", tt(QStringLiteral("关于我们")), "了解版本更新历史及其它信息",
         [] { Routes::inst().to(FormRouteList::buildForm(QStringLiteral("AboutPage"))); });
    item("cancelRegister", tt(QStringLiteral("注销商户")), "注销你的商户。所有账号将再也无法使用",
         [] { Routes::inst().to(new CancelRegisterPage); });
    item("switchAccount", tt(QStringLiteral("切换账号")), "回到登录界面，重新登录，刷新信息", [this] { switchAccount(); });
    m_body->addSpacing(80);
    m_body->addStretch(1);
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

QCoro::Task<void> FirmInfoPage::updateFirmName() {
    QPointer<FirmInfoPage> self(this);
    const auto text = co_await firmInfoAsk(tt(QStringLiteral("请输入您的公司名或机构名")), Firm::data.firmName);
    if (!text)
        co_return;
    FirmUpdate u;
    u.name = *text;
    if (!co_await Firm::updateFirm(u))
        co_return;
    Firm::data.firmName = *text;
    if (self)
        self->rebuild();
}

QCoro::Task<void> FirmInfoPage::updateUserName() {
    QPointer<FirmInfoPage> self(this);
    const auto text = co_await firmInfoAsk(tt(QStringLiteral("请输入名称")), Firm::data.userName);
    if (!text || text->isEmpty())
        co_return;
    FirmUpdate u;
    u.userName = *text;
    if (!co_await Firm::updateFirm(u))
        co_return;
    Firm::data.userName = *text;
    if (self)
        self->rebuild();
}

QCoro::Task<void> FirmInfoPage::updateTel() {
    QPointer<FirmInfoPage> self(this);
    const auto text = co_await firmInfoAsk(tt(QStringLiteral("请输入您商户的联系方式")), Firm::data.tel.value_or(QString()));
    if (!text)
        co_return;
    FirmUpdate u;
    u.tel = *text;
    if (!co_await Firm::updateFirm(u))
        co_return;
    Firm::data.tel = *text;
    if (self)
        self->rebuild();
}

QCoro::Task<void> FirmInfoPage::switchTrade() {
    QPointer<FirmInfoPage> self(this);
    co_await Firm::loadTradeList();
    if (!self)
        co_return;
    const QList<SysTradeData> trades = Firm::tradeList;
    ListSheetOptions o;
    auto *title = new QLabel(tt(QStringLiteral("切换行业会改变行业特性，请谨慎选择你的行业")));
    title->setAlignment(Qt::AlignCenter);
    o.titleWidget = title;
    o.itemCount = int(trades.size());
    o.builder = [trades](QWidget *context, int i) -> QWidget * {
        auto *l = new QLabel(Language::trans(trades[i].name), context);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    const std::optional<int> picked = co_await showListSheet(SheetPosition::bottom, o, this);
    if (!picked || *picked < 0 || *picked >= trades.size() || !self || !DialogHooks::showConfirm)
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
    if (self)
        self->rebuild();
}

void FirmInfoPage::switchAccount() {
    LoginModel::switchAccount();
    ENV::showRegisterButton();
    if (sessionHooks().backToLogin)
        sessionHooks().backToLogin();
}
