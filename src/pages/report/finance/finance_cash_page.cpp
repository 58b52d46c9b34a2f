#include "pages/report/finance/finance_cash_page.h"

#include "nav/form_routes.h"
#include "model/report/finance_model.h"
#include "model/report/finance_report_rules.h"
#include "model/config/shop_model.h"
#include "pages/report/finance/finance_detail_page.h"
#include "pages/report/report_body_parts.h"
#include "pages/report/report_tap_row.h"
#include "ui/util/icon_provider.h"
#include "util/decimal.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/menu_button.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tab_bar/scroll_page_bar.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr qint64 kCashPageModule = 507;

Decimal cashPageNet(const CashAccountData &a) {
    return Decimal::fromDouble(a.receiptTotal.value_or(0)) - Decimal::fromDouble(a.payTotal.value_or(0));
}

// One account's card: a press opens its ledger.
class CashAccountButton : public ReportTapRow {
public:
    CashAccountButton(const CashAccountData &account, std::function<void()> onTap) : ReportTapRow(std::move(onTap)) {
        setObjectName(QStringLiteral("accountCard_") + account.subjectCode.value_or(QString()));
        const financerules::AccountLook look = financerules::cashAccountLook(account.subjectCode.value_or(QString()));
        const QColor colour = look.colour ? QColor::fromRgba(*look.colour) : WidgetTheme::text();
        auto *col = new QVBoxLayout(this);
        auto *top = new QHBoxLayout();
        auto *icon = new QLabel;
        icon->setPixmap(IconProvider::pixmap(char32_t(look.codePoint), look.size, colour, devicePixelRatioF()));
        top->addWidget(icon);
        top->addWidget(plainLabel(account.subjectName.value_or(QString()), textStyle(15, colour, true),
                                  QStringLiteral("accountName")));
        top->addStretch();
        auto *chevron = new QLabel;
        chevron->setObjectName(QStringLiteral("accountChevron"));
        chevron->setPixmap(IconProvider::pixmap(0xE70C, 16, WidgetTheme::grey(), devicePixelRatioF()));
        top->addWidget(chevron);
        col->addLayout(top);
        auto *figures = new QHBoxLayout();
        figures->addWidget(plainLabel(tt(QStringLiteral("收入")) + QStringLiteral("：") +
                                          roundToTotal(account.receiptTotal.value_or(0)) + QLatin1Char('\n') +
                                          tt(QStringLiteral("支出")) + QStringLiteral("：") +
                                          roundToTotal(account.payTotal.value_or(0)),
                                      textStyle(13, WidgetTheme::grey())));
        figures->addStretch();
        TotalTextParams net;
        net.label = tt(QStringLiteral("结余")) + QStringLiteral("：");
        net.amount = cashPageNet(account).toDouble();
        auto *balance = new TotalText(net);
        balance->setObjectName(QStringLiteral("accountBalance"));
        figures->addWidget(balance);
        col->addLayout(figures);
    }
};
} // namespace

FinanceCashPage::FinanceCashPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FinanceCashPage"));
    for (const financerules::DayEntry &d : financerules::cashDayEntries(TimeUtils::now()))
        m_periods.append(TimePeriod{d.title, d.start, d.end});
    m_start = m_periods.last().start;
    m_end = m_periods.last().end;
    m_shops = {{tt(QStringLiteral("全部机构")), std::nullopt}};
    m_pageCtrl = new PageController(int(m_periods.size()) - 1, this);
    m_pageCtrl->attach(true);
    m_pageCtrl->setPage(double(m_periods.size() - 1));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    PageAppBarParams bar;
    bar.title = reportbody::moduleTitle(plainLabel(tt(QStringLiteral("账户收支表")), textStyle(16, {}, true)), kCashPageModule);
    MenuButtonParams shops;
    shops.texts = shopNames();
    shops.selectedIndex = 0;
    shops.loader = [this]() -> QCoro::Task<QStringList> { co_return shopNames(); };
    shops.onSelected = [this](int i) { setShopIndex(i); };
    auto *shopMenu = new MenuButton(shops);
    shopMenu->setObjectName(QStringLiteral("shopMenu"));
    bar.actions = {shopMenu};
    root->addWidget(new PageAppBar(bar, this));

    DateScopePageSelectorParams sp;
    sp.pageController = m_pageCtrl;
    sp.start = m_start;
    sp.end = m_end;
    sp.periods = &m_periods;
    sp.initialType = TimeScopeType::section;
    sp.count = int(m_periods.size());
    sp.visibleCount = 5;
    sp.onChanged = [this](const TimePeriodList &l, int i, TimeScopeType t) { setPeriods(l, i, t); };
    auto *selector = new DateScopePageSelector(sp, this);
    selector->setObjectName(QStringLiteral("periodSelector"));
    root->addWidget(selector);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    scroll->setWidget(m_body);
    root->addWidget(scroll, 1);
    redraw();

    const ScreenWork::Ticket self = work().alive();
    QTimer::singleShot(0, this, [self, this] {
        if (!self)
            return;
        this->loadData();
        [](ScreenWork::Ticket alive, FinanceCashPage *page) -> QCoro::Task<void> {
            const std::optional<QList<ShopListData>> list = co_await alive(ShopModel::loadList());
            if (!list)
                co_return;
            for (const ShopListData &s : *list)
                page->m_shops.append({s.name, s.id});
        }(self, this);
    });
}

QStringList FinanceCashPage::shopNames() const {
    QStringList out;
    for (const auto &s : m_shops)
        out << s.first;
    return out;
}

QCoro::Task<void> FinanceCashPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::cash);
    const auto start = m_start, end = m_end;
    const auto shop = m_shopId;
    const auto totals = co_await self(FinanceModel::getCashTotal(start, end, shop));
    // A newer period or shop has reloaded since: its figures stand.
    if (!self)
        co_return;
    m_totals = totals;
    std::optional<QList<CashAccountData>> accounts = co_await self(FinanceModel::getCashAccount(start, end, shop));
    if (!accounts)
        co_return;
    m_accounts = std::move(*accounts);
    redraw();
}

QCoro::Task<void> FinanceCashPage::setShopIndex(int index) {
    m_shopId = index >= 0 && index < m_shops.size() ? m_shops[index].second : std::nullopt;
    co_await loadData();
}

QCoro::Task<void> FinanceCashPage::setPeriods(const TimePeriodList &periods, int index, TimeScopeType type) {
    if (&periods != &m_periods)
        m_periods = periods;
    m_type = type;
    if (index >= 0 && index < m_periods.size()) {
        m_start = m_periods[index].start;
        m_end = m_periods[index].end;
    } else {
        m_start = std::nullopt;
        m_end = std::nullopt;
    }
    co_await loadData();
}

bool FinanceCashPage::tapAccount(const CashAccountData &account) {
    if (account.receiptTotal.value_or(0) == 0 && account.payTotal.value_or(0) == 0) {
        Toast::show(tt(QStringLiteral("无明细单据")));
        return false;
    }
    financerules::LedgerRequest r;
    r.subject.subjectName = account.subjectName;
    r.subject.subjectCode = account.subjectCode;
    r.subject.total = cashPageNet(account).toDouble();
    r.subject.shopId = account.shopId;
    r.start = m_start;
    r.end = m_end;
    r.shopId = m_shopId;
    r.title = account.subjectName.value_or(QString()) + tt(QStringLiteral("明细账"));
    Routes::inst().to(new FinanceDetailPage(r));
    return true;
}

void FinanceCashPage::redraw() {
    while (QLayoutItem *it = m_bodyLayout->takeAt(0)) {
        if (it->widget())
            it->widget()->deleteLater();
        delete it;
    }
    auto *tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("cashTiles"));
    auto *tileRow = new QHBoxLayout(tiles);
    const std::pair<const char *, std::optional<double>> figures[] = {
        {"合计收入", m_totals ? m_totals->receiptTotal : std::nullopt},
        {"合计支出", m_totals ? m_totals->payTotal : std::nullopt},
        {"结余", m_totals ? m_totals->total : std::nullopt}};
    for (const auto &[label, amount] : figures) {
        auto *tile = plainLabel(tt(QString::fromUtf8(label)) + QLatin1Char('\n') + roundToCurrency(amount.value_or(0)),
                                textStyle(14), QStringLiteral("tile_") + QString::fromUtf8(label));
        tile->setAlignment(Qt::AlignCenter);
        tileRow->addWidget(tile, 1);
    }
    m_bodyLayout->addWidget(tiles);
    if (m_accounts.isEmpty()) {
        m_bodyLayout->addWidget(new EmptyListWidget());
    } else {
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("accountsCard"));
        auto *col = new QVBoxLayout(card);
        for (const CashAccountData &a : m_accounts)
            col->addWidget(new CashAccountButton(a, [this, a] { tapAccount(a); }));
        m_bodyLayout->addWidget(card);
    }
    m_bodyLayout->addStretch();
}

#include "moc_finance_cash_page.cpp"
