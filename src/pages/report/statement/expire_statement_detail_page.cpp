#include "pages/report/statement/expire_statement_detail_page.h"

#include "entity/bill/bill_type.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "model/report/statement_list_model.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor kExpireBillWarn = QColor::fromRgba(0xFFFB7135);
} // namespace

ExpireStatementDetailPage::ExpireStatementDetailPage(StatementExpireData customer, std::optional<qint64> term,
                                                     QWidget *parent)
    : ListPageState<StatementExpireData>(parent), m_customer(std::move(customer)), m_term(term) {
    setObjectName(QStringLiteral("ExpireStatementDetailPage"));
    pageSize = kPageSize;
}

QWidget *ExpireStatementDetailPage::title() { return plainLabel(tt(QStringLiteral("明细账")), textStyle(16, {}, true)); }

QString ExpireStatementDetailPage::termText() const {
    const std::optional<qint64> days = m_term ? m_term : m_customer.settleDays;
    return days ? QString::number(*days) : QString();
}

QCoro::Task<std::optional<QList<StatementExpireData>>> ExpireStatementDetailPage::loadPageData(int page) {
    const std::optional<qint64> term = m_term;
    const qint64 tpId = m_customer.id.value_or(0);
    const int size = pageSize;
    const QList<StatementExpireData> rows = co_await StatementListModel::loadExpireBill(term, page, size, tpId);
    co_return rows;
}

QWidget *ExpireStatementDetailPage::buildListHead() {
    auto *head = new QWidget;
    auto *row = new QHBoxLayout(head);
    auto *left = new QVBoxLayout;
    left->addWidget(plainLabel(m_customer.name, textStyle(15, {}, true), QStringLiteral("expireCustomer")));
    left->addWidget(plainLabel(tt(QStringLiteral("超期天数")) + QStringLiteral("：") + termText(),
                               textStyle(12, WidgetTheme::grey()), QStringLiteral("expireDays")));
    row->addLayout(left, 1);
    auto *debt = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(15, kExpireBillWarn, true))},
                                   tt(QStringLiteral("超期欠款")) + QStringLiteral(": ┋") +
                                       roundToCurrency(m_customer.debt) + QStringLiteral("┋"),
                                   {.style = textStyle(12)});
    debt->setObjectName(QStringLiteral("expireDebt"));
    row->addWidget(debt);
    return head;
}

QWidget *ExpireStatementDetailPage::buildListItem(int, const StatementExpireData &row) {
    auto *card = new QWidget;
    auto *lay = new QVBoxLayout(card);
    auto *line = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    const QString typeName = row.billTypeId ? Firm::billTypeName(*row.billTypeId) : QString();
    const bool money = row.billTypeId && isMoneyBill(*row.billTypeId);
    auto *type = plainLabel(typeName, textStyle(14, money ? kExpireBillWarn : QColor(), !money),
                            QStringLiteral("expireBillType"));
    left->addWidget(type);
    left->addWidget(plainLabel(row.date, textStyle(11, WidgetTheme::grey()), QStringLiteral("expireBillDate")));
    if (!row.comment.isEmpty())
        left->addWidget(plainLabel(row.comment, textStyle(11, WidgetTheme::grey()), QStringLiteral("expireBillComment")));
    line->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    auto *total = plainLabel(tt(QStringLiteral("金额")) + QStringLiteral("：") + roundToCurrency(row.billTotal),
                             textStyle(13, {}, true), QStringLiteral("expireBillTotal"));
    total->setAlignment(Qt::AlignRight);
    right->addWidget(total);
    auto *debt = plainLabel(tt(QStringLiteral("欠款")) + QStringLiteral("：") + roundToCurrency(row.debt),
                            textStyle(13, kExpireBillWarn, true), QStringLiteral("expireBillDebt"));
    debt->setAlignment(Qt::AlignRight);
    right->addWidget(debt);
    line->addLayout(right);
    lay->addLayout(line);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:#EEEEEE"));
    lay->addWidget(divider);
    return card;
}

nlohmann::ordered_json ExpireStatementDetailPage::loadedBills() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StatementExpireData &r : rows)
        list.push_back({{"id", r.billId ? nlohmann::ordered_json(*r.billId) : nlohmann::ordered_json()},
                        {"typeId", billTypeNumber(r.billTypeId.value_or(BillType::Opening))}});
    return list;
}

QWidget *ExpireStatementDetailPage::openBill(const StatementExpireData &row) {
    // The bill page dismisses the loading notice once the bill is loaded.
    showLoadingBill();
    const qint64 type = billTypeNumber(row.billTypeId.value_or(BillType::Opening));
    nlohmann::ordered_json args{{"typeId", type},
                                {"billId", row.billId ? nlohmann::ordered_json(*row.billId) : nlohmann::ordered_json()},
                                {"nextBillList", loadedBills()}};
    QWidget *page = FormRouteList::buildForm(route::BillInfoPage, args);
    QPointer<QWidget> opened(page);
    ToOptions options;
    options.arguments = nlohmann::ordered_json{{"typeId", type}};
    Routes::inst().to(page, options);
    return opened;
}

#include "moc_expire_statement_detail_page.cpp"
