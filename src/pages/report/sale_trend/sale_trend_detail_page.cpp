#include "pages/report/sale_trend/sale_trend_detail_page.h"

#include "pages/report/finance/finance_cells.h"
#include "model/report/finance_model.h"
#include "model/config/firm.h"
#include "pages/report/finance/finance_page_bills.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SaleTrendDetailPage::SaleTrendDetailPage(QDateTime start, QDateTime end, QString kind, double amount, QWidget *parent)
    : ListPageState<SaleTrendDetailData>(parent), m_start(std::move(start)), m_end(std::move(end)),
      m_kind(std::move(kind)), m_amount(amount) {
    setObjectName(QStringLiteral("SaleTrendDetailPage"));
    pageSize = kPageSize;
}

QWidget *SaleTrendDetailPage::title() { return plainLabel(tt(QStringLiteral("销售回款明细账")), textStyle(16, {}, true)); }

QCoro::Task<std::optional<QList<SaleTrendDetailData>>> SaleTrendDetailPage::loadPageData(int page) {
    const QDateTime start = m_start, end = m_end;
    const QString kind = m_kind;
    const int size = pageSize;
    const QList<SaleTrendDetailData> lines = co_await FinanceModel::getSaleTrendDetail(page, size, start, end, kind);
    co_return lines;
}

QWidget *SaleTrendDetailPage::buildListHead() {
    auto *head = new QWidget;
    auto *row = new QHBoxLayout(head);
    row->addWidget(plainLabel(timeToDate(m_start) + QStringLiteral("  ~  ") + timeToDate(m_end), textStyle(13),
                              QStringLiteral("detailPeriod")));
    row->addStretch();
    row->addWidget(plainLabel(roundToCurrency(m_amount), textStyle(15, financecells::positiveAmount(), true),
                              QStringLiteral("detailAmount")));
    return head;
}

QString SaleTrendDetailPage::amountText(const SaleTrendDetailData &line) const {
    if (m_kind == QLatin1String("S"))
        return tt(QStringLiteral("销售")) + QStringLiteral("：") + roundToCurrency(line.cartTotal.value_or(0));
    return tt(QStringLiteral("回款")) + QStringLiteral("：") + roundToCurrency(line.cashMoney.value_or(0));
}

QWidget *SaleTrendDetailPage::buildListItem(int, const SaleTrendDetailData &line) {
    auto *card = new QWidget;
    auto *row = new QHBoxLayout(card);
    auto *left = new QVBoxLayout();
    const bool money = line.typeId && isMoneyBill(*line.typeId);
    const QString name = line.typeId ? Firm::billTypeName(*line.typeId) : QString();
    left->addWidget(plainLabel(name, textStyle(14, money ? financecells::positiveAmount() : QColor(), !money),
                               QStringLiteral("lineType")));
    left->addWidget(plainLabel(timeStrToDate(line.date), textStyle(12, WidgetTheme::grey())));
    left->addWidget(plainLabel(line.summary.value_or(QString()), textStyle(12, WidgetTheme::grey())));
    row->addLayout(left, 1);
    row->addWidget(plainLabel(amountText(line), textStyle(14, financecells::positiveAmount(), true),
                              QStringLiteral("lineAmount")));
    return card;
}

nlohmann::ordered_json SaleTrendDetailPage::loadedBills() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SaleTrendDetailData &l : rows)
        list.push_back({{"id", l.id.value_or(0)}, {"typeId", billTypeNumber(l.typeId.value_or(BillType::Opening))}});
    return list;
}

void SaleTrendDetailPage::pressLine(const SaleTrendDetailData &line) {
    financepages::openBill(this, line.typeId.value_or(BillType::Opening), line.id.value_or(0), loadedBills(), true);
}

#include "moc_sale_trend_detail_page.cpp"
