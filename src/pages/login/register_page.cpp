#include "pages/login/register_page.h"

#include "nav/form_routes.h"
#include "model/login/login_model.h"
#include "pages/login/page_parts.h"
#include "pages/login/select_trade_page.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/count_down/countdown.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

RegisterPage::RegisterPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RegisterPage"));
    QVBoxLayout *body = LoginPageParts::frame(this, tt(QStringLiteral("注册新商户")));
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("registerCard"));
    card->setAutoFillBackground(true);
    QPalette cp = card->palette();
    cp.setColor(QPalette::Window, WidgetTheme::card());
    card->setPalette(cp);
    auto *cl = new QVBoxLayout(card);
    cl->setContentsMargins(0, 6, 0, 6);

    m_account = new LoginPageParts::SelectingEdit;
    m_account->setObjectName(QStringLiteral("account"));
    m_account->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    QWidget *accountRow = LoginPageParts::fieldRow(
        tt(QStringLiteral("手机号")) + QStringLiteral("/\n") + tt(QStringLiteral("电子邮箱")) + QStringLiteral("："), 80,
        m_account, card);
    m_codeCaption = new QLabel;
    m_codeCaption->setObjectName(QStringLiteral("codeButtonText"));
    m_codeCaption->setAlignment(Qt::AlignCenter);
    m_codeCaption->setContentsMargins(8, 4, 8, 4);
    ExIconButtonParams bp;
    bp.child = m_codeCaption;
    bp.borderRadius = BorderRadius::circular(5);
    bp.skipTraversal = false;
    bp.onPressedTask = [this] { return sendCode(); };
    m_codeButton = new ExIconButton(bp, accountRow);
    m_codeButton->setObjectName(QStringLiteral("codeButton"));
    static_cast<QHBoxLayout *>(accountRow->layout())->addWidget(m_codeButton);
    cl->addWidget(accountRow);

    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("code"));
    m_code->setMaxLength(4);
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    cl->addWidget(LoginPageParts::fieldRow(tt(QStringLiteral("验证码")) + QStringLiteral("："), 80, m_code, card, &m_codeLabel));
    m_password = new LoginPageParts::SelectingEdit;
    m_password->setObjectName(QStringLiteral("password"));
    cl->addWidget(
        LoginPageParts::fieldRow(tt(QStringLiteral("密码")) + QStringLiteral("："), 80, m_password, card, &m_passwordLabel));
    m_repeat = new LoginPageParts::SelectingEdit;
    m_repeat->setObjectName(QStringLiteral("repeat"));
    cl->addWidget(
        LoginPageParts::fieldRow(tt(QStringLiteral("重输密码")) + QStringLiteral("："), 80, m_repeat, card, &m_repeatLabel));
    body->addWidget(card);
    body->addStretch(1);
    m_nextRow = new QHBoxLayout;
    body->addLayout(m_nextRow);
    body->addSpacing(20);

    connect(m_account, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_isTel = LoginModel::matchedTel(t);
        m_isEmail = LoginModel::matchedEmail(t);
        refreshView();
    });
    connect(m_account, &QLineEdit::returnPressed, this, [this] {
        Toast::show(tt(QStringLiteral("请输入正确的手机号或邮箱地址进行注册")));
        m_code->setFocus();
    });
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString &t) { checkCode(t); });
    connect(m_code, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::textChanged, this, [this] { refreshView(); });
    connect(m_password, &QLineEdit::returnPressed, m_repeat, [this] { m_repeat->setFocus(); });
    connect(m_repeat, &QLineEdit::textChanged, this, [this] { refreshView(); });
    connect(m_repeat, &QLineEdit::returnPressed, this, [this] { next(); });
    refreshView();
    QTimer::singleShot(0, this, [this] { m_account->setFocus(Qt::OtherFocusReason); });
}

RegisterPage::~RegisterPage() = default;

QString RegisterPage::codeButtonText() const { return m_codeCaption->text(); }

void RegisterPage::refreshView() {
    const bool waiting = m_codeSent && m_countdown.remaining() > 0;
    m_codeButton->setVisible(m_isTel || m_isEmail);
    m_codeCaption->setText(waiting ? ttArgs(QStringLiteral("等待%s秒"), {QString::number(m_countdown.remaining())})
                                   : tt(QStringLiteral("获验证码")));
    setTextColor(m_codeCaption, waiting ? WidgetTheme::grey() : QColor(Qt::white));
    m_codeButton->setStyleSheet(QString());
    m_codeCaption->setAutoFillBackground(!waiting);
    QPalette bp = m_codeCaption->palette();
    bp.setColor(QPalette::Window, RGB::primary);
    m_codeCaption->setPalette(bp);
    const QColor light = QColor::fromRgba(0xFFBDBDBD);
    setTextColor(m_codeLabel, (waiting || m_codeVerified) ? WidgetTheme::text() : light);
    setTextColor(m_passwordLabel, m_codeVerified ? WidgetTheme::text() : light);
    setTextColor(m_repeatLabel, m_codeVerified ? WidgetTheme::text() : light);
    m_password->setEnabled(m_codeVerified);
    m_repeat->setEnabled(m_codeVerified);
    const QString hint = m_codeVerified ? tt(QStringLiteral("密码须包含字母和数字，至少6个字符")) : QString();
    m_password->setPlaceholderText(hint);
    m_repeat->setPlaceholderText(hint);
    const bool complete = !m_account->text().isEmpty() && !m_password->text().isEmpty() &&
                          !m_repeat->text().isEmpty() && m_codeVerified;
    // The button takes a tap either way; its colour says whether the form is complete.
    if (m_next && m_next->property("complete").toBool() == complete)
        return;
    const bool hadFocus = m_next && m_next->hasFocus();
    if (m_next)
        m_next->deleteLater();
    m_next = LoginPageParts::wideButton(tt(QStringLiteral("下一步")),
                                        complete ? WidgetTheme::primary() : WidgetTheme::theme().disabledColor,
                                        [this] { next(); }, this);
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_next->setProperty("complete", complete);
    m_nextRow->addStretch(1);
    m_nextRow->addWidget(m_next);
    m_nextRow->addStretch(1);
    while (m_nextRow->count() > 3)
        delete m_nextRow->takeAt(0);
    if (hadFocus)
        m_next->setFocus();
}

QCoro::Task<void> RegisterPage::sendCode() {
    const ScreenWork::Ticket self = work().alive();
    const QString account = m_account->text();
    if ((!m_isTel && !m_isEmail) || m_countdown.remaining() > 0)
        co_return;
    const bool isTel = m_isTel;
    const std::optional<SearchCodeData> found = co_await self(LoginModel::searchCode(account));
    if (!found)
        co_return;
    if (found->id) {
        TipsDialogOptions o;
        o.content = ttArgs(QStringLiteral("账号【%s】已经注册！请输入其他账号"), {account});
        showTipsDialog(o);
        co_return;
    }
    const ScreenWork::Answer<bool> answer = co_await self(LoginModel::sendVerifyCode(account, QStringLiteral("register")));
    if (!answer.held())
        co_return;
    const bool sent = answer.answer();
    m_codeSent = m_codeSent || sent;
    if (!sent)
        co_return;
    TipsDialogOptions o;
    o.content = ttArgs(QStringLiteral("已向注册的%s：%s发送了验证码，请输入里面的验证码"),
                       {tt(isTel ? QStringLiteral("手机") : QStringLiteral("邮箱地址")), account});
    showTipsDialog(o);
    m_code->setFocus();
    if (!m_ticker) {
        m_ticker = tickerFactory ? tickerFactory(this) : new TimerTicker(this);
        connect(m_ticker, &CountdownTicker::tick, this, [this] { onTick(); });
    }
    m_countdown.start(CodeCountdown::totalFor(isTel));
    m_ticker->start(std::chrono::seconds(1));
    refreshView();
}

void RegisterPage::onTick() {
    if (!m_countdown.tick() || !m_countdown.running())
        m_ticker->stop();
    refreshView();
}

QCoro::Task<void> RegisterPage::checkCode(QString text) {
    // Each edit makes the check of the code before it stale.
    const ScreenWork::Ticket self = work().latest(slot::code);
    if (text.size() <= 3) {
        if (m_codeVerified) {
            m_codeVerified = false;
            refreshView();
        }
        co_return;
    }
    const auto answer = co_await self(LoginModel::verifySmsCode(m_account->text(), text, QStringLiteral("register")));
    if (!self)
        co_return;
    const std::optional<qint64> result = answer;
    m_codeVerified = result && *result == 0;
    if (result && (*result == -1 || *result == -2)) {
        // Held apart: a temporary made in the awaited call would not outlive the suspension.
        const QString message = *result == -1 ? tt(QStringLiteral("验证码已过期，请重新获取验证码"))
                                              : tt(QStringLiteral("验证码不正确，请核对"));
        if (!(co_await self(showCertainDialog(message))).held())
            co_return;
        m_code->clear();
    }
    refreshView();
}

void RegisterPage::next() {
    if (const auto refusal =
            SignPageChecks::registerNext(m_account->text(), m_codeVerified, m_password->text(), m_repeat->text())) {
        Toast::show(*refusal, 5000, ToastPosition::BottomCenter);
        return;
    }
    Routes::inst().to(new SelectTradePage(m_account->text(), m_password->text()));
}

#include "moc_register_page.cpp"
