#include "pages/report/finance/finance_detail_page.h"

#include "pages/report/finance/finance_cells.h"
#include "model/report/finance_model.h"
#include "model/config/firm.h"
#include "pages/report/finance/finance_page_bills.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

FinanceDetailPage::FinanceDetailPage(financerules::LedgerRequest request, QWidget *parent)
    : ListPageState<FinanceDetailData>(parent), m_request(std::move(request)) {
    setObjectName(QStringLiteral("FinanceDetailPage"));
    pageSize = kPageSize;
}

QWidget *FinanceDetailPage::title() { return plainLabel(tt(QStringLiteral("明细账")), textStyle(16, {}, true)); }

QCoro::Task<void> FinanceDetailPage::initialData() {
    // A subject without a code has no ledger: the page goes away before it asks anything.
    if (m_request.subject.subjectCode.value_or(QString()).isEmpty()) {
        m_closed = true;
        const ScreenWork::Ticket self = work().alive();
        QTimer::singleShot(0, [self, this] {
            if (self)
                financepages::closePage(this);
        });
    }
    co_return;
}

QCoro::Task<std::optional<QList<FinanceDetailData>>> FinanceDetailPage::loadPageData(int page) {
    if (m_closed)
        co_return QList<FinanceDetailData>();
    const QString code = m_request.subject.subjectCode.value_or(QString());
    const financerules::Time start = m_request.start, end = m_request.end;
    const std::optional<qint64> shop = m_request.shopId;
    const int size = pageSize;
    const QList<FinanceDetailData> lines = co_await FinanceModel::getFinanceDetail(page, size, code, start, end, shop);
    co_return lines;
}

QWidget *FinanceDetailPage::buildListHead() {
    auto *head = new QWidget;
    auto *row = new QHBoxLayout(head);
    row->addWidget(plainLabel(m_request.subject.subjectName.value_or(QString()).trimmed(), textStyle(15, {}, true),
                              QStringLiteral("ledgerName")));
    row->addStretch();
    TotalTextParams total;
    total.amount = m_request.subject.total.value_or(0);
    total.smallCurrency = true;
    auto *figure = new TotalText(total);
    figure->setObjectName(QStringLiteral("ledgerTotal"));
    row->addWidget(figure);
    return head;
}

QString FinanceDetailPage::typeText(const FinanceDetailData &line) {
    if (!line.billTypeId)
        return tt(QStringLiteral("入账"));
    return Firm::billTypeName(*line.billTypeId);
}

QWidget *FinanceDetailPage::buildListItem(int, const FinanceDetailData &line) {
    auto *card = new QWidget;
    auto *row = new QHBoxLayout(card);
    auto *left = new QVBoxLayout();
    auto *first = new QHBoxLayout();
    if (line.billTypeId) {
        BillTypeIconParams ip;
        ip.typeId = *line.billTypeId;
        ip.iconWidth = 16;
        first->addWidget(new BillTypeIcon(ip));
    }
    const bool money = line.billTypeId && isMoneyBill(*line.billTypeId);
    first->addWidget(plainLabel(typeText(line), textStyle(14, money ? financecells::negativeAmount() : QColor(), !money),
                                QStringLiteral("lineType")));
    first->addStretch();
    left->addLayout(first);
    const TextStyle small = textStyle(12, WidgetTheme::grey());
    left->addWidget(plainLabel(tt(QStringLiteral("机构")) + QStringLiteral("：") + line.shopName.value_or(QString()), small));
    left->addWidget(plainLabel(tt(QStringLiteral("业务日期")) + QStringLiteral("：") + timeStrToDate(line.billDate), small));
    left->addWidget(
        plainLabel(tt(QStringLiteral("制单时间")) + QStringLiteral("：") + timeStrToDateTime(line.createTime), small));
    if (line.comment && !line.comment->isEmpty())
        left->addWidget(plainLabel(*line.comment, small));
    row->addLayout(left, 1);
    const double amount = line.total.value_or(0);
    NumToStrOptions o;
    o.sign = true;
    auto *value = plainLabel(roundToTotal(amount, o),
                             textStyle(15, amount >= 0 ? financecells::pageAmount() : financecells::negativeAmount(), true),
                             QStringLiteral("lineAmount"));
    row->addWidget(value);
    return card;
}

nlohmann::ordered_json FinanceDetailPage::loadedBills() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const FinanceDetailData &l : rows)
        if (l.billTypeId && l.billId)
            list.push_back({{"id", *l.billId}, {"typeId", billTypeNumber(*l.billTypeId)}});
    return list;
}

bool FinanceDetailPage::pressLine(const FinanceDetailData &line) {
    if (!line.billTypeId || !line.billId)
        return false;
    financepages::openBill(this, *line.billTypeId, *line.billId, loadedBills(), false);
    return true;
}

#include "moc_finance_detail_page.cpp"
