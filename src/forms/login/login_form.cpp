#include "forms/login/login_form.h"
#include "ui/util/screen_work_ui.h"
#include "ui/util/service_dialogs.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/login/login_sms_form.h"
#include "forms/login/register_form.h"
#include "forms/login/reset_pass_form.h"
#include "entity/home/search_code_entity.h"
#include "model/common_model.h"
#include "model/login/login_model.h"
#include "util/app_config.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/count_down/countdown.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/language_select.h"
#include "widgets/list/list_sheet.h"
#include "widgets/server_area_select.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kRemember = QStringLiteral("rememberState");

// The window's background: the sign-in picture over a diagonal gradient.
class LoginBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QLinearGradient g(rect().topRight(), rect().bottomLeft());
        g.setColorAt(0, QColor::fromRgba(0xFF736FBC));
        g.setColorAt(1, QColor::fromRgba(0xFFB0B6ED));
        p.fillRect(rect(), g);
        static const QPixmap back(QStringLiteral(":/assets/images/login/pc_log_back.webp"));
        if (!back.isNull()) {
            const QPixmap scaled = back.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
        }
    }
};

// The sign-in card: card colour, corners of 10, a soft shadow.
class LoginCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(6, 6, -6, -6);
        for (int i = 6; i > 0; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 6));
            p.drawRoundedRect(r.adjusted(-i, -i + 2, i, i + 2), 10 + i, 10 + i);
        }
        p.setBrush(WidgetTheme::card());
        p.drawRoundedRect(r, 10, 10);
    }
};

QLineEdit *lineEdit(const QString &name, const QString &hint, QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText(hint);
    e->setFrame(false);
    e->setMinimumHeight(36);
    e->setFont(textStyle(14).font());
    return e;
}

QWidget *underlined(QWidget *content, QWidget *parent) {
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(content);
    auto *line = new QWidget(w);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, WidgetTheme::outline());
    line->setPalette(pal);
    l->addWidget(line);
    return w;
}

} // namespace

QWidget *LoginForm::buildMainForm() {
    if (mainFormBuilder)
        return mainFormBuilder();
    return new PlaceholderForm(QStringLiteral("MainForm"), RouteArgs());
}

LoginForm::LoginForm(QWidget *parent) : WindowState(parent) { setObjectName(QStringLiteral("LoginForm")); }

LoginForm::~LoginForm() = default;

QWidget *LoginForm::title() {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("loginTitleRow"));
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const QString version = ENV::packageInfo && !ENV::packageInfo->version.isEmpty() ? ENV::packageInfo->version
                                                                                     : QString::fromLatin1(ENV::desktopVersion);
    auto *ver = new QLabel(QStringLiteral(" ") + tt(QStringLiteral("当前版本")) + QStringLiteral("（v ") + version +
                               QStringLiteral("）"),
                           row);
    ver->setObjectName(QStringLiteral("versionText"));
    ver->setFont(textStyle(13).font());
    setTextColor(ver, Qt::white);
    l->addWidget(ver);
    // The firm record has no agent before the first sign-in of the run.
    ExIconButtonParams sp;
    sp.icon = 0xE7B3;
    sp.iconColor = Qt::white;
    sp.iconSize = 16;
    sp.text = tt(QStringLiteral("在线客服")) + QStringLiteral("  ");
    sp.textStyle = textStyle(13, Qt::white);
    sp.style = ButtonInfoStyle::RIT;
    sp.skipTraversal = false;
    sp.onPressed = [] { ServiceDialogs::openWechatServiceDialog(); };
    auto *service = new ExIconButton(sp, row);
    service->setObjectName(QStringLiteral("serviceButton"));
    l->addWidget(service);
    l->addStretch(1);
    ServerAreaSelectParams ap;
    ap.barrierDismissible = true;
    const ScreenWork::Ticket self = work().alive();
    ap.onChanged = [self, this](const Area &) {
        if (self)
            this->refreshBtnText(this->m_account->text());
    };
    l->addWidget(new ServerAreaSelect(ap, row));
    l->addSpacing(20);
    LanguageSelectParams lp;
    lp.showText = true;
    l->addWidget(new LanguageSelect(lp, row));
    return row;
}

QWidget *LoginForm::body() {
    m_pages = new QStackedWidget;
    auto *starting = new QLabel(tt(QStringLiteral("正在启动系统")) + QStringLiteral("..."), m_pages);
    starting->setObjectName(QStringLiteral("startingText"));
    starting->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(starting);

    auto *back = new LoginBackground(m_pages);
    auto *bl = new QVBoxLayout(back);
    bl->setContentsMargins(0, 50, 10, 5);
    m_cardRow = new QWidget(back);
    auto *rl = new QHBoxLayout(m_cardRow);
    rl->addStretch(1);
    auto *web = new QLabel(m_cardRow);
    const QPixmap webPic(QStringLiteral(":/assets/images/login/login_web.webp"));
    if (!webPic.isNull()) {
        web->setPixmap(webPic.scaledToWidth(400, Qt::SmoothTransformation));
        auto *fade = new QGraphicsOpacityEffect(web);
        fade->setOpacity(0.7);
        web->setGraphicsEffect(fade);
        rl->addWidget(web);
        rl->addSpacing(100);
    } else {
        delete web;
    }

    m_card = new LoginCard(m_cardRow);
    m_card->setObjectName(QStringLiteral("loginCard"));
    m_card->setFixedSize(320, 420);
    auto *cl = new QVBoxLayout(m_card);
    cl->setContentsMargins(36, 40, 36, 40);
    cl->setSpacing(10);
    auto *welcome = new QLabel(tt(QStringLiteral("欢迎使用")), m_card);
    welcome->setObjectName(QStringLiteral("welcomeText"));
    welcome->setFont(textStyle(12).font());
    setTextColor(welcome, WidgetTheme::grey());
    auto *product = new QLabel(tFix(QStringLiteral("Quenlo进销存")), m_card);
    product->setObjectName(QStringLiteral("productText"));
    product->setFont(textStyle(22, {}, true).font());
    cl->addWidget(welcome);
    cl->addWidget(product);
    cl->addSpacing(20);

    // Account row.
    auto *accountRow = new QWidget(m_card);
    auto *al = new QHBoxLayout(accountRow);
    al->setContentsMargins(0, 0, 0, 0);
    auto *person = new ExIcon(0xE6E5, WidgetTheme::grey(), 20, accountRow);
    al->addWidget(person);
    const QString hint = Language::currLan().code == QLatin1String("zh_CN") ? tt(QStringLiteral("输入手机号或邮箱地址"))
                                                                            : tt(QStringLiteral("输入邮箱地址"));
    m_account = lineEdit(QStringLiteral("account"), hint, accountRow);
    al->addWidget(m_account, 1);
    ExIconButtonParams lp;
    lp.icon = 0xE79A;
    lp.iconColor = WidgetTheme::grey();
    lp.skipTraversal = false;
    lp.onPressedTask = [this] { return chooseAccount(); };
    m_listButton = new ExIconButton(lp, accountRow);
    m_listButton->setObjectName(QStringLiteral("accountListButton"));
    al->addWidget(m_listButton);
    cl->addWidget(underlined(accountRow, m_card));
    connect(m_account, &QLineEdit::textChanged, this, &LoginForm::onAccountChanged);
    // Enter moves on to the password; pressed before the service has told whether the account
    // has one, it moves there once the password row shows.
    connect(m_account, &QLineEdit::returnPressed, this, [this] {
        m_enterForPassword = !m_passwordRow->isVisible();
        if (!m_enterForPassword)
            m_password->setFocus(Qt::TabFocusReason);
    });

    // Password row (mode 3), else a band of the same height.
    m_passwordRow = new QWidget(m_card);
    m_passwordRow->setFixedHeight(50);
    auto *pl = new QHBoxLayout(m_passwordRow);
    pl->setContentsMargins(0, 0, 0, 0);
    m_rememberButton = nullptr;
    m_password = lineEdit(QStringLiteral("password"), tt(QStringLiteral("输入密码")), m_passwordRow);
    m_password->setEchoMode(QLineEdit::Password);
    pl->addWidget(m_password, 1);
    ExIconButtonParams fp;
    fp.text = tt(QStringLiteral("忘记密码"));
    fp.textStyle = textStyle(12, RGB::primary);
    fp.skipTraversal = false;
    fp.onPressedTask = [this] { return forgotPassword(); };
    auto *forgot = new ExIconButton(fp, m_passwordRow);
    forgot->setObjectName(QStringLiteral("forgotPassword"));
    pl->addWidget(forgot);
    cl->addWidget(underlined(m_passwordRow, m_card));
    m_passwordGap = new QWidget(m_card);
    m_passwordGap->setFixedHeight(50);
    cl->addWidget(m_passwordGap);
    // A sign-in already under way refuses this one (see _loginSystem).
    connect(m_password, &QLineEdit::returnPressed, this, [this] { _loginSystem(); });
    buildRememberToggle();

    cl->addSpacing(10);
    auto *caption = new QLabel(m_card);
    caption->setObjectName(QStringLiteral("mainButtonText"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(textStyle(15).font());
    setTextColor(caption, Qt::white);
    ExIconButtonParams mp;
    mp.child = caption;
    mp.fillColor = WidgetTheme::loginAccent();
    mp.height = 40;
    mp.borderRadius = BorderRadius::circular(5);
    mp.skipTraversal = false;
    mp.onPressedTask = [this] { return pressMainButton(); };
    m_mainButton = new ExIconButton(mp, m_card);
    m_mainButton->setObjectName(QStringLiteral("mainButton"));
    bindBusy(work(), slot::login, m_mainButton);
    cl->addWidget(m_mainButton);
    cl->addStretch(1);

    rl->addWidget(m_card);
    rl->addStretch(1);
    bl->addStretch(1);
    bl->addWidget(m_cardRow);
    bl->addStretch(1);

    // The operator's public filing number, when the deployment names one.
    const QString filing = AppConfig::string("filingNumber", QString());
    const QString filingUrl = AppConfig::string("filingUrl", QString());
    if (!filing.isEmpty()) {
        ExIconButtonParams ip;
        ip.text = filing;
        ip.textStyle = textStyle(12, Qt::white);
        ip.onPressed = [filingUrl] {
            if (auto *launcher = platform<UrlLauncherService>(); launcher && !filingUrl.isEmpty())
                launcher->launch(QUrl(filingUrl));
        };
        auto *link = new ExIconButton(ip, back);
        link->setObjectName(QStringLiteral("filingLink"));
        link->setFocusPolicy(Qt::NoFocus);
        bl->addWidget(link, 0, Qt::AlignRight);
    }
    m_pages->addWidget(back);
    refreshView();
    // A language chosen here shows at once on the card, also when it is the one before.
    connect(Language::notifier(), &LanguageNotifier::changed, this, [this] { retranslate(); });
    QTimer::singleShot(0, this, [this] { _initLogin(); });
    return m_pages;
}

void LoginForm::retranslate() {
    if (!m_card)
        return;
    if (auto *l = m_card->findChild<QLabel *>(QStringLiteral("welcomeText")))
        l->setText(tt(QStringLiteral("欢迎使用")));
    if (auto *l = m_card->findChild<QLabel *>(QStringLiteral("productText")))
        l->setText(tFix(QStringLiteral("Quenlo进销存")));
    m_account->setPlaceholderText(Language::currLan().code == QLatin1String("zh_CN") ? tt(QStringLiteral("输入手机号或邮箱地址"))
                                                                                   : tt(QStringLiteral("输入邮箱地址")));
    m_password->setPlaceholderText(tt(QStringLiteral("输入密码")));
    if (auto *b = m_card->findChild<ExIconButton *>(QStringLiteral("forgotPassword")))
        if (auto *l = qobject_cast<QLabel *>(b->caption()))
            l->setText(tt(QStringLiteral("忘记密码")));
    refreshView();
}

QString LoginForm::mainButtonText() const {
    auto *caption = m_mainButton ? m_mainButton->findChild<QLabel *>(QStringLiteral("mainButtonText")) : nullptr;
    return caption ? caption->text() : QString();
}

void LoginForm::refreshView() {
    if (!m_pages)
        return;
    m_pages->setCurrentIndex(m_ready ? 1 : 0);
    m_cardRow->setVisible(ServerArea::savedKey().has_value());
    m_listButton->setVisible(m_accounts.size() >= 2);
    const bool withPassword = m_mode == 3;
    if (m_passwordRow->parentWidget())
        m_passwordRow->parentWidget()->setVisible(withPassword);
    m_passwordGap->setVisible(!withPassword);
    if (withPassword && m_ready && m_password->isVisible() && (!m_account->hasFocus() || m_enterForPassword))
        m_password->setFocus(Qt::TabFocusReason);
    if (m_password->isVisible())
        m_enterForPassword = false;
    QString text = Language::trans(m_btnText);
    if (m_codeSent && m_countdown > 0)
        text = tt(QStringLiteral("等待")) + QString::number(m_countdown) + tt(QStringLiteral("秒后再试"));
    if (auto *caption = m_mainButton->findChild<QLabel *>(QStringLiteral("mainButtonText")))
        caption->setText(text);
}

void LoginForm::toggleRemember() {
    m_remember = !m_remember;
    SpUtil::putBool(kRemember, m_remember);
    buildRememberToggle();
}

void LoginForm::buildRememberToggle() {
    if (m_rememberButton) {
        m_rememberButton->hide();
        m_rememberButton->deleteLater();
    }
    ExIconButtonParams rp;
    rp.icon = m_remember ? 0xE729 : 0xE775;
    rp.iconColor = m_remember ? RGB::primary : WidgetTheme::grey();
    rp.tooltip = m_remember ? tt(QStringLiteral("点击取消记住密码")) : tt(QStringLiteral("点击记住密码"));
    // Without a keychain the secrets live for this run only: the user is told where he looks.
    if (SpUtil::secretStoreKind() == QLatin1String("memory"))
        rp.tooltip = *rp.tooltip + QLatin1Char('\n') + tt(QStringLiteral("本机没有可用的密码保管服务，记住的密码只在本次运行中有效"));
    rp.skipTraversal = false;
    rp.onPressed = [this] { toggleRemember(); };
    const bool hadFocus = m_rememberButton && m_rememberButton->hasFocus();
    m_rememberButton = new ExIconButton(rp, m_passwordRow);
    m_rememberButton->setObjectName(QStringLiteral("rememberToggle"));
    static_cast<QHBoxLayout *>(m_passwordRow->layout())->insertWidget(0, m_rememberButton);
    // In the Tab order between the password and "忘记密码", where it stands; a toggle by the
    // keyboard keeps the focus on it.
    QWidget::setTabOrder(m_password, m_rememberButton);
    if (hadFocus)
        m_rememberButton->setFocus(Qt::TabFocusReason);
}

QCoro::Task<void> LoginForm::_initLogin() {
    const ScreenWork::Ticket self = work().alive();
    // The review flag decides the modes on offer: asked at once, beside the secrets, and
    // awaited before the first mode is chosen (a failed request leaves it as it was).
    auto control = CommonModel::setMacosControl();
    // The form is already on screen; the remembered sign-in needs the secrets.
    if (!co_await self(SpUtil::secretsLoaded()))
        co_return;
    if (!co_await self(std::move(control)))
        co_return;
    LoginModel::moveLegacySecrets();
    m_remember = SpUtil::getBool(kRemember);
    buildRememberToggle();
    m_accounts = LoginModel::accountCodes();
    if (!m_accounts.isEmpty()) {
        const QString first = m_accounts.first();
        m_account->blockSignals(true);
        m_account->setText(first);
        m_account->blockSignals(false);
        if (!co_await self(refreshBtnText(first)))
            co_return;
        if (m_remember) {
            m_filledPassword = LoginModel::rememberedPassword(first).value_or(QString());
            m_filledFor = first;
            m_password->setText(m_filledPassword);
        }
    }
    m_ready = true;
    refreshView();
    if (QWidget *f = QApplication::focusWidget(); !f || !isAncestorOf(f))
        focusFirstField();
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
}

QCoro::Task<void> LoginForm::afterFirstFrame() {
    const ScreenWork::Ticket self = work().alive();
    if (!ServerArea::savedKey()) {
        const std::optional<Area> area = co_await SelectServerAreaWidget::open(false);
        if (area)
            ServerArea::changeArea(*area);
        if (!self)
            co_return;
        refreshView();
        // The card shows only now: the typing goes into its field, not the title row's buttons.
        if (m_account->isVisible())
            focusFirstField();
    }
    if (!co_await self(DeviceUtils::init()))
        co_return;
    if (m_account->text().isEmpty() || m_password->text().isEmpty() || !m_remember)
        co_return;
    // The automatic sign-in holds the form busy like a press: a press meanwhile starts none.
    co_await _loginSystem();
}

void LoginForm::focusFirstField() {
    // The password when an account is filled in, else the account.
    if (m_passwordRow->isVisibleTo(this) && !m_account->text().isEmpty())
        m_password->setFocus(Qt::OtherFocusReason);
    else
        m_account->setFocus(Qt::OtherFocusReason);
}

void LoginForm::onAccountChanged(const QString &text) {
    if (text == QLatin1String(" "))
        return;
    m_enterForPassword = false;
    // A remembered password belongs to its own account only.
    if (!m_filledFor.isEmpty() && text != m_filledFor && m_password->text() == m_filledPassword) {
        m_password->clear();
        m_filledFor.clear();
        m_filledPassword.clear();
    }
    // Only the newest text is looked up, after a pause in typing.
    const ScreenWork::Ticket self = work().latest(slot::typed);
    QTimer::singleShot(300, this, [self, this, text] {
        if (self && !text.isEmpty())
            this->refreshBtnText(text);
    });
    if (text.isEmpty())
        refreshBtnText(text);
}

void LoginForm::setMode(int mode, const QString &text) {
    m_mode = mode;
    m_btnText = text;
}

QCoro::Task<void> LoginForm::refreshBtnText(QString text) {
    const ScreenWork::Ticket self = work().alive();
    const QString now = m_account->text();
    m_isTel = LoginModel::matchedTel(now);
    m_isEmail = LoginModel::matchedEmail(now);
    if (ENV::isPublishing) {
        // Password sign-in only, whatever the account: no registration, no code.
        const SignInMode mode = signInModeFor(std::nullopt, true);
        setMode(int(mode.mode), mode.buttonText);
    } else if (m_isTel || m_isEmail) {
        const auto found = co_await self(LoginModel::searchCode(text));
        if (!self)
            co_return;
        // An answer for a text that is no longer in the field changes nothing.
        if (m_account->text() != text)
            co_return;
        const SignInMode mode = signInModeFor(found, ENV::isPublishing);
        setMode(int(mode.mode), mode.buttonText);
    } else {
        m_btnText = QStringLiteral("注册 / 登录");
    }
    refreshView();
}

QCoro::Task<void> LoginForm::pressMainButton() {
    if (m_countdown > 0)
        co_return;
    co_await _loginSystem();
}

void LoginForm::openMainForm() { Routes::inst().removeUntil(buildMainForm()); }

QCoro::Task<void> LoginForm::_loginSystem() {
    // One sign-in at a time, whichever way it was started (button, Enter, the automatic one).
    auto self = work().once(slot::login);
    if (!self)
        co_return;
    // Whether the user could see the password field when pressing (it appears with the
    // account's lookup, maybe after the press).
    const bool passwordSeen = m_password->isVisible();
    const QString account = m_account->text().trimmed();
    if (account.isEmpty()) {
        Toast::show(m_accounts.isEmpty() ? tt(QStringLiteral("输入手机号或邮箱地址")) : tt(QStringLiteral("请输入登录账号")));
        co_return;
    }
    m_isTel = LoginModel::matchedTel(account);
    m_isEmail = LoginModel::matchedEmail(account);
    if (!m_isTel && !m_isEmail && !ENV::isPublishing) {
        TipsDialogOptions o;
        o.content = tt(QStringLiteral("输入手机号或邮箱地址"));
        showTipsDialog(o);
        co_return;
    }
    switch (m_mode) {
    case 3: {
        const QString password = m_password->text();
        if (password.isEmpty() && !passwordSeen) {
            // Nothing could be typed yet: the field is asked for, not refused.
            m_password->setFocus();
            co_return;
        }
        if (password.isEmpty()) {
            TipsDialogOptions o;
            o.content = tt(QStringLiteral("密码不能为空！"));
            showTipsDialog(o);
            co_return;
        }
        co_await LoginModel::setAvailableZone(account);
        LoginAnswer answer = co_await LoginModel::loginApp(account, password);
        if ((co_await self(LoginModel::LoginProcess(std::move(answer)))).yes())
            openMainForm();
        co_return;
    }
    case 2: {
        if (!LoginModel::codeLocked) {
            const auto sent = co_await self(LoginModel::sendVerifyCode(account, QStringLiteral("login")));
            if (!sent.held())
                co_return;
            m_codeSent = sent.answer();
        }
        if (!m_codeSent)
            co_return;
        co_await showScaffoldDialog(new LoginSmsForm(account));
        co_return;
    }
    case 1: {
        if (!LoginModel::codeLocked) {
            const auto sent = co_await self(LoginModel::sendVerifyCode(account, QStringLiteral("register")));
            if (!sent.held())
                co_return;
            m_codeSent = sent.answer();
            refreshView();
        }
        if (!m_codeSent)
            co_return;
        if (m_countdown == 0)
            startCountdown(m_isTel ? 60 : 120);
        ScaffoldDialogOptions o;
        o.width = 900;
        o.barrierDismissible = false;
        co_await showScaffoldDialog(new RegisterForm(account, m_isTel), o);
        co_return;
    }
    default:
        co_await refreshBtnText(account);
    }
}

void LoginForm::startCountdown(int total) {
    if (!m_ticker) {
        m_ticker = tickerFactory ? tickerFactory(this) : new TimerTicker(this);
        connect(m_ticker, &CountdownTicker::tick, this, [this] {
            m_countdown = m_total - m_tick - 1;
            ++m_tick;
            if (m_tick >= m_total)
                m_ticker->stop();
            refreshView();
        });
    }
    m_total = total;
    m_tick = 0;
    m_ticker->start(std::chrono::seconds(1));
}

QCoro::Task<void> LoginForm::forgotPassword() {
    const ScreenWork::Ticket self = work().alive();
    const QString account = m_account->text().trimmed();
    if (!co_await LoginModel::sendVerifyCode(account, QStringLiteral("reset_password")))
        co_return;
    ScaffoldDialogOptions o;
    o.width = 600;
    const auto result = co_await self(showScaffoldDialog(new ResetPassForm(account), o));
    if (result.held() && result.answer().typeId() == QMetaType::QString) {
        m_password->setText(result.answer().toString());
        m_filledFor.clear(); // typed for this account by the user
        m_filledPassword.clear();
    }
}

QCoro::Task<void> LoginForm::chooseAccount() {
    const ScreenWork::Ticket self = work().alive();
    const QStringList codes = m_accounts;
    ListSheetOptions o;
    auto *title = new QLabel(tt(QStringLiteral("请选择一个登录账号...")));
    title->setObjectName(QStringLiteral("accountListTitle"));
    title->setContentsMargins(10, 10, 10, 5);
    o.titleWidget = title;
    o.itemCount = int(codes.size());
    o.builder = [codes](QWidget *, int index) -> QWidget * {
        auto *l = new QLabel(codes.value(index));
        l->setFont(textStyle(14, {}, true).font());
        l->setContentsMargins(10, 8, 10, 8);
        return l;
    };
    const std::optional<int> chosen = co_await self(showListSheet(SheetPosition::bottom, o));
    if (!chosen || *chosen < 0 || *chosen >= codes.size())
        co_return;
    const QString code = codes.at(*chosen);
    m_account->setText(code);
    // That account's own remembered password, never another's.
    m_filledPassword = m_remember ? LoginModel::rememberedPassword(code).value_or(QString()) : QString();
    m_filledFor = code;
    m_password->setText(m_filledPassword);
    co_await refreshBtnText(code);
}

void LoginForm::onWindowClose() {
    if (exitProcess)
        exitProcess();
    else
        QCoreApplication::exit(0);
}

#include "moc_login_form.cpp"
