#include "forms/login/register_form.h"

#include "nav/form_routes.h"
#include "forms/login/login_form.h"
#include "forms/login/login_widgets.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "ui/util/theme_provider.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/language_select.h"
#include "widgets/server_area_select.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor kRegisterGrey = QColor::fromRgba(0xFFA6A6A6);

QString label(const char *text) { return tt(QString::fromUtf8(text)) + QStringLiteral("："); }
} // namespace

RegisterForm::RegisterForm(QString account, bool isTel, QWidget *parent)
    : QWidget(parent), m_account(std::move(account)), m_isTel(isTel) {
    setObjectName(QStringLiteral("RegisterForm"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(30, 15, 15, 25);
    lay->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->addWidget(loginui::text(tt(QStringLiteral("商户注册")), 17, true, this), 1);
    ExIconButtonParams cp;
    cp.icon = 0xE6F3;
    cp.skipTraversal = false;
    cp.tooltip = tt(QStringLiteral("关闭"));
    cp.onPressed = [this] { closeDialog(this); };
    auto *close = new ExIconButton(cp, this);
    close->setObjectName(QStringLiteral("closeButton"));
    head->addWidget(close, 0, Qt::AlignTop);
    lay->addLayout(head);

    const QString kind = m_isTel ? tt(QStringLiteral("手机号")) : tt(QStringLiteral("邮箱"));
    SuperRichTextParams rp;
    rp.style = textStyle(14);
    const MarkerText marker(QStringLiteral("┋"), textStyle(14, WidgetTheme::loginAccent(), true));
    auto *sent = new SuperRichText({marker}, ttArgs(QStringLiteral("已向您的%s ┋%s┋ 发送了验证码，收到后请输入里面的4位验证码..."),
                                                   {kind, m_account}),
                                   rp, this);
    sent->setObjectName(QStringLiteral("sentInfo"));
    lay->addWidget(sent);
    auto *check = loginui::text(ttArgs(QStringLiteral("没收到？请核查%s是否正确..."), {kind}), 12, false, this);
    setTextColor(check, WidgetTheme::grey());
    lay->addWidget(check);
    m_smsCtrl = loginui::codeField(100, this);
    auto *codeRow = loginui::row(label("验证码"), 90, m_smsCtrl, this);
    static_cast<QHBoxLayout *>(codeRow->layout())->addStretch(1);
    lay->addWidget(codeRow);
    connect(m_smsCtrl, &QLineEdit::textChanged, this, [this](const QString &t) { onCodeChanged(t); });

    m_details = new QWidget(this);
    auto *dl = new QVBoxLayout(m_details);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(10);
    m_firmControl = loginui::field(QStringLiteral("firmName"), tt(QStringLiteral("请输入您的机构名称或企业名称")), m_details);
    dl->addWidget(loginui::row(label("商户名称"), 90, m_firmControl, m_details));
    m_passCtrl = loginui::passwordField(QStringLiteral("password"), tt(QStringLiteral("密码须包含字母和数字，至少6个字符")),
                                        m_details);
    dl->addWidget(loginui::row(label("登录密码"), 90, m_passCtrl, m_details));
    m_tradeHost = new QWidget(m_details);
    m_tradeHost->setObjectName(QStringLiteral("trades"));
    new WrapLayout(m_tradeHost);
    dl->addWidget(loginui::row(label("行业"), 90, m_tradeHost, m_details));
    ServerAreaSelectParams ap;
    ap.label = QString();
    ap.style = TST::primary();
    ap.barrierDismissible = false;
    auto *area = new ServerAreaSelect(ap, m_details);
    auto *areaRow = loginui::row(label("区域"), 90, area, m_details);
    static_cast<QHBoxLayout *>(areaRow->layout())->addStretch(1);
    dl->addWidget(areaRow);
    LanguageSelectParams lp;
    lp.showText = true;
    lp.label = QString();
    lp.style = TST::primary();
    auto *language = new LanguageSelect(lp, m_details);
    auto *langRow = loginui::row(label("语言"), 90, language, m_details);
    static_cast<QHBoxLayout *>(langRow->layout())->addStretch(1);
    dl->addWidget(langRow);
    lay->addWidget(m_details);
    m_gap = new QWidget(this);
    m_gap->setFixedHeight(30);
    lay->addWidget(m_gap);
    m_enter = loginui::button(QStringLiteral("enterSystem"), tt(QStringLiteral("进入系统")), 200, 40,
                              [this] { enterSystem(); }, this);
    lay->addWidget(m_enter, 0, Qt::AlignHCenter);
    lay->addStretch(1);
    buildTrades();
    refreshView();
    m_smsCtrl->setFocus();
    loadTrades();
}

void RegisterForm::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    // The dialog opens with the typing in the code field (the route focuses its first control
    // when it opens, the close button).
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        QTimer::singleShot(0, m_smsCtrl, [field = m_smsCtrl] { field->setFocus(Qt::OtherFocusReason); });
    }
}

QCoro::Task<void> RegisterForm::loadTrades() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(Firm::loadTradeList()))
        buildTrades();
}

void RegisterForm::buildTrades() {
    qDeleteAll(m_tradeBoxes);
    m_tradeBoxes.clear();
    if (m_trade >= Firm::tradeList.size())
        m_trade = 0;
    for (int i = 0; i < Firm::tradeList.size(); ++i) {
        ExCheckBoxParams p;
        p.text = Language::trans(Firm::tradeList[i].name);
        p.value = i == m_trade;
        p.onChanged = [this, i](bool) { chooseTrade(i); };
        auto *box = new ExCheckBox(p, m_tradeHost);
        box->setObjectName(QStringLiteral("trade_%1").arg(i));
        m_tradeHost->layout()->addWidget(box);
        m_tradeBoxes << box;
    }
}

void RegisterForm::chooseTrade(int index) {
    if (index < 0 || index >= m_tradeBoxes.size())
        return;
    m_trade = index;
    for (int i = 0; i < m_tradeBoxes.size(); ++i)
        m_tradeBoxes[i]->setValue(i == m_trade);
}

void RegisterForm::refreshView() {
    m_details->setVisible(m_verified);
    m_gap->setVisible(!m_verified);
    loginui::setButtonColor(m_enter, m_verified ? WidgetTheme::loginAccent() : kRegisterGrey);
}

QCoro::Task<void> RegisterForm::onCodeChanged(QString text) {
    // Each edit makes the check of the code before it stale: an older answer arriving last
    // is not shown.
    const ScreenWork::Ticket self = work().latest(slot::code);
    if (text.size() != 4)
        co_return;
    const auto answer = co_await self(LoginModel::verifySmsCode(m_account, text, QStringLiteral("register")));
    if (!self)
        co_return;
    const std::optional<qint64> result = answer;
    m_verified = result == 0;
    refreshView();
    if (m_verified)
        m_firmControl->setFocus();
    if (result == -1) {
        if ((co_await self(showCertainDialog(tt(QStringLiteral("验证码已过期，请重新获取验证码"))))).held())
            closeDialog(this);
    } else if (result == -2) {
        const QStringList where{m_isTel ? tt(QStringLiteral("手机短信")) : tt(QStringLiteral("邮箱验证码"))};
        const QString message = ttArgs(QStringLiteral("验证码不正确，请查看%s"), where);
        if ((co_await self(showCertainDialog(message))).held())
            m_smsCtrl->clear();
    }
}

QCoro::Task<void> RegisterForm::enterSystem() {
    if (m_account.isEmpty()) {
        Toast::show(tt(QStringLiteral("账号不能为空")) + QStringLiteral("！"), 4000, ToastPosition::Center);
        co_return;
    }
    if (!m_verified) {
        TipsDialogOptions o;
        o.content = tt(QStringLiteral("请输入正确的验证码"));
        showTipsDialog(o);
        m_smsCtrl->setFocus();
        co_return;
    }
    const QString password = m_passCtrl->text();
    if (password.isEmpty()) {
        Toast::show(tt(QStringLiteral("密码不能为空")) + QStringLiteral("！"), 4000, ToastPosition::Center);
        m_passCtrl->setFocus();
        co_return;
    }
    if (!LoginModel::matchedPassword(password)) {
        Toast::show(tt(QStringLiteral("为了你的数据安全")) + QLatin1Char('\n') + tt(QStringLiteral("密码须包含字母和数字，至少6个字符")),
                    4000, ToastPosition::Center);
        m_passCtrl->setFocus();
        co_return;
    }
    const QString name = m_firmControl->text().trimmed().isEmpty() ? m_account : m_firmControl->text().trimmed();
    // Busy until the sign-in that follows has ended: a second press registers nothing again.
    const ScreenWork::Busy busy = m_work.once(slot::enter);
    if (!busy)
        co_return;
    // A registration needs a trade: the list is asked for again when it could not be loaded.
    if (Firm::tradeList.isEmpty()) {
        if (!co_await busy(Firm::loadTradeList()))
            co_return;
        buildTrades();
        if (Firm::tradeList.isEmpty())
            co_return; // the request frame has shown why
    }
    const qint64 tradeId = Firm::tradeList.value(m_trade).id.value_or(0);
    const QString account = m_account;
    SpUtil::putString(QStringLiteral("serverAreaKey"), ServerArea::currArea().key);
    co_await LoginModel::setAvailableZone(account);
    LoginModel::justRegistered = true;
    LoginAnswer answer = co_await LoginModel::registerApp(account, password, name, tradeId);
    if (co_await LoginModel::LoginProcess(std::move(answer)))
        Routes::inst().removeUntil(LoginForm::buildMainForm());
}

#include "moc_register_form.cpp"
