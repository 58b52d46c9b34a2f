#include "pages/login/select_trade_page.h"

#include "nav/form_routes.h"
#include "forms/login/login_form.h"
#include "model/config/firm.h"
#include "pages/home/home_navigator.h"
#include "pages/login/page_parts.h"
#include "util/env.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/language_select.h"
#include "widgets/server_area_select.h"
#include "widgets/widget_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

SelectTradePage::SelectTradePage(QString account, QString password, QWidget *parent)
    : QWidget(parent), m_account(std::move(account)) {
    setObjectName(QStringLiteral("SelectTradePage"));
    m_road = new SelectTradeRoad(this);
    QVBoxLayout *body = LoginPageParts::frame(this, tt(QStringLiteral("行业选择")));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    auto *il = new QVBoxLayout(inner);
    il->setContentsMargins(0, 0, 0, 0);
    const bool registering = !m_account.isEmpty();
    const TextStyle label = textStyle(13.6, {}, true);
    if (registering) {
        auto *firmLabel = new QLabel(tt(QStringLiteral("商户名称")), inner);
        firmLabel->setFont(label.font());
        il->addWidget(firmLabel);
        m_firm = new LoginPageParts::SelectingEdit(inner);
        m_firm->setObjectName(QStringLiteral("firmName"));
        m_firm->setPlaceholderText(tt(QStringLiteral("请输入您的机构名称或企业名称")));
        m_firm->setMinimumHeight(40);
        il->addWidget(m_firm);
        auto *pwLabel = new QLabel(QString(QChar(0x3000)) + tt(QStringLiteral("输入密码")), inner);
        pwLabel->setFont(label.font());
        il->addWidget(pwLabel);
        m_password = new QLineEdit(password, inner);
        m_password->setObjectName(QStringLiteral("password"));
        m_password->setPlaceholderText(tt(QStringLiteral("密码须包含字母和数字，至少6个字符")));
        m_password->setMinimumHeight(40);
        il->addWidget(m_password);
        il->addSpacing(10);
    }
    m_question = new QLabel(ttArgs(QStringLiteral("请选择你 %s 的行业"),
                                   {tt(registering ? QStringLiteral("所属") : QStringLiteral("体验"))}),
                            inner);
    m_question->setObjectName(QStringLiteral("tradeQuestion"));
    m_question->setFont(label.font());
    il->addWidget(m_question);
    m_grid = new QGridLayout;
    m_grid->setSpacing(10);
    il->addLayout(m_grid);
    auto *row = new QHBoxLayout;
    ServerAreaSelectParams ap;
    ap.barrierDismissible = false;
    row->addWidget(new ServerAreaSelect(ap, inner));
    row->addStretch(1);
    LanguageSelectParams lp;
    lp.showText = true;
    lp.style = label;
    row->addWidget(new LanguageSelect(lp, inner));
    il->addLayout(row);
    il->addStretch(1);
    scroll->setWidget(inner);
    body->addWidget(scroll, 1);
    m_enter = LoginPageParts::wideButton(tt(QStringLiteral("进入系统")), WidgetTheme::primary(), [this] { enter(); }, this,
                                         std::nullopt);
    m_enter->setObjectName(QStringLiteral("enterButton"));
    body->addWidget(m_enter);

    buildTrades();
    const ScreenWork::Ticket self = work().alive();
    [](ScreenWork::Ticket alive, SelectTradePage *owner) -> QCoro::Task<void> {
        const bool loaded = co_await alive(Firm::loadTradeList());
        if (loaded)
            owner->buildTrades();
    }(self, this);
    ENV::setStatusBarColor(false);
}

void SelectTradePage::buildTrades() {
    // A tap rebuilds the grid from inside the tapped button's own click: the old buttons go
    // once that click has returned.
    for (ExIconButton *b : std::as_const(m_trades)) {
        m_grid->removeWidget(b);
        b->hide();
        b->deleteLater();
    }
    m_trades.clear();
    for (int i = 0; i < Firm::tradeList.size(); ++i) {
        const bool on = i == m_selected;
        ExIconButtonParams p;
        p.text = Language::trans(Firm::tradeList[i].name);
        p.textStyle = on ? textStyle(13, Qt::white, true) : textStyle(13);
        p.fillColor = on ? WidgetTheme::primary() : WidgetTheme::card();
        p.height = 36;
        p.borderRadius = BorderRadius::circular(5);
        p.skipTraversal = false;
        p.onPressed = [this, i] { select(i); };
        auto *b = new ExIconButton(p, m_question->parentWidget());
        b->setObjectName(QStringLiteral("trade%1").arg(i));
        m_grid->addWidget(b, i / 3, i % 3);
        m_trades << b;
    }
}

void SelectTradePage::select(int index) {
    m_selected = index;
    buildTrades();
}

QCoro::Task<void> SelectTradePage::enter() {
    const ScreenWork::Ticket self = work().alive();
    std::optional<qint64> trade;
    if (m_selected >= 0 && m_selected < Firm::tradeList.size())
        trade = Firm::tradeList[m_selected].id.value_or(0);
    const QString firmName = m_firm ? m_firm->text() : QString();
    const QString password = m_password ? m_password->text() : QString();
    const std::optional<SelectTradeRoad::Outcome> answer = co_await self(m_road->enter(m_account, password, firmName, trade));
    if (!answer)
        co_return;
    const SelectTradeRoad::Outcome outcome = *answer;
    if (outcome == SelectTradeRoad::Outcome::BadPassword && m_password)
        m_password->setFocus(Qt::OtherFocusReason);
    if (outcome != SelectTradeRoad::Outcome::Entered)
        co_return;
    if (ENV::isDesktop)
        Routes::inst().removeUntil(LoginForm::buildMainForm());
    else
        Routes::inst().removeUntil(new HomeNavigator);
}

#include "moc_select_trade_page.cpp"
