#include "pages/login/login_page.h"

#include "nav/form_routes.h"
#include "forms/home/main_form.h"
#include "model/login/login_model.h"
#include "pages/home/home_navigator.h"
#include "pages/login/input_password_page.h"
#include "pages/login/page_parts.h"
#include "pages/login/select_trade_page.h"
#include "pages/login/sms_code_page.h"
#include "pages/web_page.h"
#include "platform/services.h"
#include "util/app_config.h"
#include "util/env.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/language_select.h"
#include "widgets/list/list_sheet.h"
#include "widgets/server_area_select.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Runs diagonally from the primary colour (bottom left) to the deep primary (top right).
class LoginPageBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QLinearGradient g(rect().bottomLeft(), rect().topRight());
        g.setColorAt(0, WidgetTheme::primary());
        g.setColorAt(1, WidgetTheme::deepPrimary());
        p.fillRect(rect(), g);
    }
};

class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
        p.setPen(Qt::NoPen);
        for (int i = 4; i > 0; --i) {
            p.setBrush(QColor(0, 0, 0, 8));
            p.drawRoundedRect(r.adjusted(-i, -i + 2, i, i + 2), 10 + i, 10 + i);
        }
        p.setBrush(WidgetTheme::card());
        p.drawRoundedRect(r, 10, 10);
    }
};

QLabel *image(const QString &asset, int width, QWidget *parent) {
    auto *l = new QLabel(parent);
    const QPixmap pic(QStringLiteral(":/assets/images/") + asset + QStringLiteral(".png"));
    if (!pic.isNull())
        l->setPixmap(pic.scaledToWidth(width, Qt::SmoothTransformation));
    l->setObjectName(asset);
    return l;
}
// A row of the card: the field's icon, then the field, as wide as it gets.
QHBoxLayout *iconFieldRow(QWidget *row, int icon, QLineEdit *field, const QString &name) {
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new ExIcon(icon, WidgetTheme::grey(), 20, row));
    field->setObjectName(name);
    field->setFrame(false);
    field->setMinimumHeight(40);
    l->addWidget(field, 1);
    return l;
}

// A button the keyboard reaches; its press runs only while the page (self) is there.
ExIconButton *loginButton(ExIconButtonParams p, QWidget *parent, const QString &name, ScreenWork::Ticket self,
                         std::function<void()> press) {
    p.skipTraversal = false;
    p.onPressed = [self, press = std::move(press)] {
        if (self)
            press();
    };
    auto *button = new ExIconButton(p, parent);
    button->setObjectName(name);
    return button;
}
} // namespace

LoginPage::LoginPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LoginPage"));
    const ScreenWork::Ticket self = work().alive();
    LoginPageOpener o;
    o.smsCode = [](QString account, QString type, bool isTel) -> QCoro::Task<std::optional<QString>> {
        const QVariant r = co_await Routes::inst().to(new SmsCodePage(account, type, isTel));
        co_return r.typeId() == QMetaType::QString ? std::optional(r.toString()) : std::nullopt;
    };
    o.inputPassword = [](QString account, QString prompt) -> QCoro::Task<std::optional<QString>> {
        const QVariant r = co_await Routes::inst().to(new InputPasswordPage(account, prompt));
        co_return r.typeId() == QMetaType::QString ? std::optional(r.toString()) : std::nullopt;
    };
    o.selectTrade = [](QString account, QString password, QString) {
        Routes::inst().to(new SelectTradePage(account, password));
    };
    o.home = [] { Routes::inst().removeUntil(new HomeNavigator); };
    o.guide = [self, this]() -> QCoro::Task<void> {
        if (self)
            co_await this->_initGuide();
    };
    o.selectServerArea = [self, this]() -> QCoro::Task<void> {
        if (self)
            co_await this->_selectServerArea();
    };
    o.showAccount = [self, this](const QString &code) {
        if (!self || !this->m_account)
            return;
        this->m_account->blockSignals(true);
        this->m_account->setText(code);
        this->m_account->blockSignals(false);
    };
    o.focusPassword = [self, this] {
        if (self && this->m_password && this->isVisible())
            this->m_password->setFocus(Qt::OtherFocusReason);
    };
    o.changed = [self, this] {
        if (self)
            this->refreshView();
    };
    m_road = new LoginPageRoad(std::move(o), this);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    root->addWidget(m_pages);
    auto *starting = new QLabel(tt(QStringLiteral("正在启动系统")) + QStringLiteral("..."), m_pages);
    starting->setObjectName(QStringLiteral("startingText"));
    starting->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(starting);

    auto *back = new LoginPageBackground(m_pages);
    auto *bl = new QVBoxLayout(back);
    bl->setContentsMargins(20, 10, 20, 10);
    // Region and language at the top right.
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    ServerAreaSelectParams ap;
    ap.barrierDismissible = true;
    ap.onChanged = [self, this](const Area &) {
        if (self)
            this->m_road->refreshBtnText(this->m_account->text());
    };
    top->addWidget(new ServerAreaSelect(ap, back));
    auto *divider = new QWidget(back);
    divider->setFixedSize(1, 12);
    divider->setAutoFillBackground(true);
    QPalette dp = divider->palette();
    dp.setColor(QPalette::Window, WidgetTheme::grey());
    divider->setPalette(dp);
    top->addWidget(divider);
    LanguageSelectParams lp;
    lp.showFlag = false;
    lp.reLogin = false;
    auto *flag = new QLabel(Language::currLan().assetFlag.toUpper(), back);
    flag->setObjectName(QStringLiteral("languageFlag"));
    flag->setFont(textStyle(12, WidgetTheme::grey()).font());
    lp.child = flag;
    top->addWidget(new LanguageSelect(lp, back));
    bl->addLayout(top);
    bl->addStretch(1);

    const bool zh = Language::currLan().code.startsWith(QLatin1String("zh"));
    bl->addWidget(zh ? image(QStringLiteral("login/app_title"), 260, back)
                     : image(QStringLiteral("login/app_title_en"), 320, back),
                  0, Qt::AlignHCenter);
    bl->addWidget(image(QStringLiteral("login/logo"), 60, back), 0, Qt::AlignHCenter);
    bl->addSpacing(20);

    auto *card = new Card(back);
    card->setObjectName(QStringLiteral("loginCard"));
    auto *cl = new QVBoxLayout(card);
    cl->setContentsMargins(20, 14, 20, 14);
    auto *accountRow = new QWidget(card);
    m_account = new LoginPageParts::SelectingEdit(accountRow);
    m_account->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    QHBoxLayout *al = iconFieldRow(accountRow, 0xE6E5, m_account, QStringLiteral("account"));
    ExIconButtonParams lb;
    lb.icon = 0xE79A;
    lb.iconColor = WidgetTheme::grey();
    m_listButton = loginButton(lb, accountRow, QStringLiteral("accountListButton"), self, [this] { chooseAccount(); });
    al->addWidget(m_listButton);
    cl->addWidget(accountRow);

    m_passwordRow = new QWidget(card);
    m_password = new QLineEdit(m_passwordRow);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(tt(QStringLiteral("输入密码")));
    QHBoxLayout *pl = iconFieldRow(m_passwordRow, 0xE774, m_password, QStringLiteral("password"));
    ExIconButtonParams fp;
    fp.text = tt(QStringLiteral("忘记密码"));
    fp.textStyle = textStyle(12, RGB::primary);
    m_forgot =
        loginButton(fp, m_passwordRow, QStringLiteral("forgotPassword"), self, [this] { m_road->forgotPassword(); });
    pl->addWidget(m_forgot);
    cl->addWidget(m_passwordRow);
    bl->addWidget(card);
    bl->addSpacing(20);

    m_caption = new QLabel(back);
    m_caption->setObjectName(QStringLiteral("mainButtonText"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFont(textStyle(15, Qt::white, true).font());
    setTextColor(m_caption, Qt::white);
    ExIconButtonParams mp;
    mp.child = m_caption;
    mp.fillColor = WidgetTheme::loginAccent();
    mp.height = 45;
    mp.borderRadius = BorderRadius::circular(5);
    m_mainButton = loginButton(mp, back, QStringLiteral("mainButton"), self, [this] { pressMain(); });
    bl->addWidget(m_mainButton);
    bl->addWidget(image(QStringLiteral("login/network"), 200, back), 0, Qt::AlignHCenter);
    bl->addStretch(2);

    // The operator's registration record and legal notice, when the deployment names them.
    const QString filing = AppConfig::string("filingNumber", QString());
    const QString filingUrl = AppConfig::string("filingUrl", QString());
    if (!filing.isEmpty()) {
        ExIconButtonParams ip;
        ip.text = filing;
        ip.textStyle = textStyle(11, RGB::withOpacity(Qt::white, 0.7));
        ip.onPressed = [filingUrl] {
            if (auto *launcher = platform<UrlLauncherService>(); launcher && !filingUrl.isEmpty())
                launcher->launch(QUrl(filingUrl));
        };
        auto *link = new ExIconButton(ip, back);
        link->setObjectName(QStringLiteral("filingLink"));
        bl->addWidget(link, 0, Qt::AlignHCenter);
    }
    if (const QString notice = AppConfig::string("legalNotice", QString()); !notice.isEmpty()) {
        auto *l = new QLabel(notice, back);
        l->setObjectName(QStringLiteral("legalNotice"));
        l->setFont(textStyle(11).font());
        setTextColor(l, RGB::withOpacity(Qt::white, 0.7));
        bl->addWidget(l, 0, Qt::AlignHCenter);
    }
    m_pages->addWidget(back);

    connect(m_account, &QLineEdit::textChanged, this, [this](const QString &t) { m_road->setAccountText(t); });
    connect(m_account, &QLineEdit::returnPressed, this, [this] {
        if (m_passwordRow->isVisible())
            m_password->setFocus();
        else
            m_enterFor = m_account->text();
    });
    connect(m_password, &QLineEdit::textChanged, this, [this](const QString &t) { m_road->setPasswordText(t); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { pressMain(); });

    m_road->start();
    refreshView();
    QTimer::singleShot(0, this, [this] {
        Language::changeLan();
        m_road->initSplash();
        ENV::setStatusBarColor(true, std::nullopt, true);
    });
}

QString LoginPage::mainButtonText() const { return m_caption ? m_caption->text() : QString(); }

void LoginPage::refreshView() {
    m_pages->setCurrentIndex(m_road->ready() ? 1 : 0);
    const QStringList accounts = m_road->accounts();
    if (!accounts.isEmpty())
        m_account->setPlaceholderText(tt(QStringLiteral("请输入登录账号")));
    else
        m_account->setPlaceholderText(Language::currLan().code == QLatin1String("zh_CN")
                                          ? tt(QStringLiteral("输入手机号或邮箱地址"))
                                          : tt(QStringLiteral("输入邮箱地址")));
    m_listButton->setVisible(accounts.size() >= 2);
    m_passwordRow->setVisible(m_road->showPassword());
    m_caption->setText(Language::trans(m_road->btnText()));
    if (m_enterFor && *m_enterFor != m_account->text())
        m_enterFor.reset();
    if (m_enterFor && m_road->showPassword() && m_account->hasFocus()) {
        m_enterFor.reset();
        m_password->setFocus(Qt::OtherFocusReason);
    }
}

void LoginPage::pressMain() {
    if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
    m_road->pressMain();
}

QCoro::Task<void> LoginPage::_initGuide() {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("guideDialog"));
    box->setMinimumWidth(300);
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(20, 20, 20, 16);
    auto *title = new QLabel(tt(QStringLiteral("温馨提示")), box);
    title->setFont(textStyle(15.6, {}, true).font());
    title->setAlignment(Qt::AlignCenter);
    l->addWidget(title);
    const QString agreement = AppConfig::string("agreementUrl", QString());
    const QString privacy = AppConfig::string("privacyUrl", QString());
    auto *text = new QLabel(box);
    text->setObjectName(QStringLiteral("guideText"));
    text->setWordWrap(true);
    text->setFont(textStyle(13.6).font());
    text->setTextFormat(Qt::RichText);
    const auto esc = [](const QString &s) { return s.toHtmlEscaped(); };
    text->setText(esc(tt(QStringLiteral("尊敬的用户，欢迎您使用Quenlo进销存，我们非常重视您的个人隐私安全。在使用我们服务前，请认真阅读"))) +
                  QStringLiteral("<a href=\"agreement\">") + esc(tt(QStringLiteral("《用户协议》"))) + QStringLiteral("</a>") +
                  esc(tt(QStringLiteral("和"))) + QStringLiteral("<a href=\"privacy\">") +
                  esc(tt(QStringLiteral("《隐私政策》。"))) + QStringLiteral("</a><br>") +
                  esc(tt(QStringLiteral("如您点击[同意]，则代表您已经获得您所属组织的授权且同意接受我们的服务。"))));
    connect(text, &QLabel::linkActivated, text, [agreement, privacy](const QString &which) {
        const bool isAgreement = which == QLatin1String("agreement");
        if ((isAgreement ? agreement : privacy).isEmpty())
            return; // the deployment names no such page
        Routes::inst().to(new WebPage(isAgreement ? agreement : privacy,
                                      tt(isAgreement ? QStringLiteral("用户协议") : QStringLiteral("隐私政策"))));
    });
    l->addWidget(text);
    auto *row = new QHBoxLayout;
    ExIconButtonParams no;
    no.text = tt(QStringLiteral("不同意"));
    no.textStyle = textStyle(14, Qt::white);
    no.fillColor = WidgetTheme::grey();
    no.height = 40;
    no.borderRadius = BorderRadius::circular(5);
    no.skipTraversal = false;
    no.onPressed = []() {
        [](void) -> QCoro::Task<void> {
            if (co_await showConfirmDialog(tt(QStringLiteral("不同意将退出app，确认退出吗？"))) && MainForm::quit)
                MainForm::quit(0);
        }();
    };
    auto *noButton = new ExIconButton(no, box);
    noButton->setObjectName(QStringLiteral("guideRefuse"));
    ExIconButtonParams yes;
    yes.text = tt(QStringLiteral("同意并继续"));
    yes.textStyle = textStyle(14, Qt::white);
    yes.fillColor = WidgetTheme::deepPrimary();
    yes.height = 40;
    yes.borderRadius = BorderRadius::circular(5);
    yes.skipTraversal = false;
    yes.onPressed = [box] {
        SpUtil::putBool(QStringLiteral("keyGuide"), false);
        closeDialog(box, true);
    };
    auto *yesButton = new ExIconButton(yes, box);
    yesButton->setObjectName(QStringLiteral("guideAgree"));
    row->addWidget(noButton, 1);
    row->addSpacing(10);
    row->addWidget(yesButton, 1);
    l->addLayout(row);
    CustomDialogOptions co;
    co.barrierDismissible = false;
    const QVariant result = co_await showCustomDialog(box, co);
    if (result.toBool() != true && MainForm::quit)
        MainForm::quit(0); // no use of the page without consent
}

QCoro::Task<void> LoginPage::_selectServerArea() {
    const ScreenWork::Ticket self = work().alive();
    if (ServerArea::savedKey())
        co_return;
    const std::optional<Area> area = co_await SelectServerAreaWidget::open(false);
    if (!area)
        co_return; // the default region stays; asked again next time
    ServerArea::changeArea(*area);
    if (self)
        refreshView();
}

QCoro::Task<void> LoginPage::chooseAccount() {
    const ScreenWork::Ticket self = work().alive();
    const QStringList codes = m_road->accounts();
    ListSheetOptions o;
    auto *title = new QLabel(tt(QStringLiteral("请选择一个登录账号...")));
    title->setObjectName(QStringLiteral("accountListTitle"));
    title->setContentsMargins(10, 10, 10, 5);
    o.titleWidget = title;
    o.itemCount = int(codes.size());
    if (QWidget *w = window())
        o.maxHeight = w->height() * 2.0 / 3.0;
    o.builder = [codes](QWidget *, int index) -> QWidget * {
        auto *l = new QLabel(codes.value(index));
        l->setFont(textStyle(14, {}, true).font());
        l->setContentsMargins(10, 8, 10, 8);
        l->setMinimumHeight(60);
        return l;
    };
    const std::optional<int> chosen = co_await self(showListSheet(SheetPosition::bottom, o));
    if (!chosen || *chosen < 0 || *chosen >= codes.size())
        co_return;
    m_road->chooseAccount(codes.at(*chosen));
}

#include "moc_login_page.cpp"
