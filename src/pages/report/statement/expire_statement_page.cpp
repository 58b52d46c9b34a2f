#include "pages/report/statement/expire_statement_page.h"

#include "nav/form_routes.h"
#include "model/report/statement_list_model.h"
#include "pages/report/report_body_parts.h"
#include "pages/report/statement/expire_statement_detail_page.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kExpirePageWarn = QColor::fromRgba(0xFFFB7135);
} // namespace

ExpireStatementPage::ExpireStatementPage(QWidget *parent) : ListPageState<StatementExpireData>(parent) {
    setObjectName(QStringLiteral("ExpireStatementPage"));
}

QWidget *ExpireStatementPage::title() { return plainLabel(tt(QStringLiteral("超期应收款")), textStyle(16, {}, true)); }

QList<QWidget *> ExpireStatementPage::buildHeaderActions() {
    auto *caption = new QWidget;
    auto *lay = new QVBoxLayout(caption);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_termText = plainLabel(QString(), textStyle(12), QStringLiteral("expireTermLabel"));
    lay->addWidget(m_termText.data());
    lay->addWidget(plainLabel(tt(QStringLiteral("未勾选则按客户设置")), textStyle(10, WidgetTheme::grey())));
    ExCheckBoxParams cp;
    cp.child = caption;
    cp.onChanged = [this](bool ticked) { setTermTicked(ticked); };
    m_termBox = new ExCheckBox(cp);
    m_termBox->setObjectName(QStringLiteral("expireTermBox"));
    redrawTerm();
    return {m_termBox.data()};
}

ExCheckBox *ExpireStatementPage::termBox() const { return m_termBox.data(); }

QString ExpireStatementPage::termLabel() const { return m_termText ? m_termText->text() : QString(); }

void ExpireStatementPage::redrawTerm() {
    if (m_termText)
        m_termText->setText(tt(QStringLiteral("超期天数")) + QLatin1Char(' ') +
                            (m_term ? QString::number(*m_term) : QString()));
    if (m_termBox)
        m_termBox->setValue(m_term.has_value());
}

QCoro::Task<void> ExpireStatementPage::initialData() { co_await loadSums(); }

QCoro::Task<void> ExpireStatementPage::loadSums() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> term = m_term;
    std::optional<nlohmann::ordered_json> sums = co_await self(StatementListModel::loadExpireSum(term));
    // An answer for a term the user has left is dropped.
    if (!sums || term != m_term)
        co_return;
    m_sums = std::move(*sums);
    if (m_footer)
        m_footer->setMarkedText(expireterm::footerText(m_sums));
}

QCoro::Task<std::optional<QList<StatementExpireData>>> ExpireStatementPage::loadPageData(int page) {
    const std::optional<qint64> term = m_term;
    const int size = pageSize;
    const QList<StatementExpireData> rows = co_await StatementListModel::loadExpireList(term, page, size);
    co_return rows;
}

QWidget *ExpireStatementPage::buildListItem(int, const StatementExpireData &row) {
    reportbody::PartnerCard c;
    c.name = row.name;
    c.trade = QString::number(row.billCount) + QStringLiteral(" ") + tt(QStringLiteral("单")) + QStringLiteral(" ") +
              roundToCurrency(row.billTotal);
    c.accountTime = row.accountTime;
    c.debt = row.debt;
    c.debtCurrency = false;
    c.debtColor = kExpirePageWarn;
    return reportbody::partnerCard(c, QStringLiteral("expire"));
}

QWidget *ExpireStatementPage::buildListFooter() {
    m_footer = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, kExpirePageWarn, true))},
                                 expireterm::footerText(m_sums), {.style = textStyle(12)});
    m_footer->setObjectName(QStringLiteral("expireFooter"));
    return m_footer.data();
}

QString ExpireStatementPage::footerShown() const { return m_footer ? m_footer->plainText() : QString(); }

QCoro::Task<void> ExpireStatementPage::setTermTicked(bool ticked) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> term = co_await self(expireterm::choose(ticked, m_term, kTermLength));
    if (!self)
        co_return;
    m_term = term;
    redrawTerm();
    if (co_await self(loadListData(true)))
        co_await loadSums();
}

QWidget *ExpireStatementPage::openBills(const StatementExpireData &row) {
    auto *page = new ExpireStatementDetailPage(row, m_term);
    QPointer<QWidget> opened(page);
    Routes::inst().to(page);
    return opened;
}

#include "moc_expire_statement_page.cpp"
