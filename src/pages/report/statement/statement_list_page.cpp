#include "pages/report/statement/statement_list_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/report/report_figures.h"
#include "model/report/statement_list_model.h"
#include "pages/report/report_body_parts.h"
#include "pages/report/statement/statement_detail_page.h"
#include "pages/report/statement/statement_filter.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/list/swipe_action_row.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using StmtPageJson = nlohmann::ordered_json;
const QColor kStmtListRed = QColor::fromRgba(0xFFF44336);
const QColor kStmtListGreen = QColor::fromRgba(0xFF59B21E);
const QColor kStmtListOrange = QColor::fromRgba(0xFFFB7135);
const QColor kStmtListTertiary = QColor::fromRgba(0xFF26A69A);

QString stmtListMoney(const Decimal &value) { return roundToCurrency(value.toDouble()); }
} // namespace

StatementListPage::StatementListPage(int, QWidget *parent)
    : ListPageState<StatementListData>(parent), m_model(std::make_shared<StatementListModel>()) {
    setObjectName(QStringLiteral("StatementListPage"));
}

QWidget *StatementListPage::title() {
    auto *text = plainLabel(tt(QStringLiteral("客户对账")), textStyle(16, {}, true), QStringLiteral("statementListTitle"));
    text->setWordWrap(true);
    return reportbody::moduleTitle(text, kModuleId);
}

QCoro::Task<void> StatementListPage::initialData() {
    const ScreenWork::Ticket self = work().alive();
    if (const auto stored = SpUtil::getObject(StatementListModel::filterKey(std::nullopt)))
        if (auto filter = TpDrawerData::fromJson(*stored))
            m_model->filter = std::make_shared<TpDrawerData>(std::move(*filter));
    if (co_await self(loadSums()))
        redrawHead();
}

QCoro::Task<void> StatementListPage::loadSums() {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<StatementListModel> model = m_model;
    if (std::optional<StmtPageJson> sums = co_await self(model->loadListSum(1)))
        m_sums = std::move(*sums);
}

QCoro::Task<std::optional<QList<StatementListData>>> StatementListPage::loadPageData(int page) {
    const std::shared_ptr<StatementListModel> model = m_model;
    const int size = pageSize;
    const QList<StatementListData> rows = co_await model->loadList(page, size, 1);
    co_return rows;
}

QList<QWidget *> StatementListPage::buildHeaderActions() {
    return reportbody::iconButtons({{kSearchIcon, [this] { openPicker(); }}, {kFilterIcon, [this] { openFilter(); }}});
}

QString StatementListPage::sumsText(const StmtPageJson &sums) {
    using ReportFigures::sumValue;
    const QString blank(QLatin1Char(' '));
    const QString comma = QStringLiteral("，");
    const Decimal trade = sumValue(sums, "bill_total") + sumValue(sums, "bill_expense");
    return tt(QStringLiteral("共")) + blank + toIntStr(sumValue(sums, "tp_count").toDouble()) + blank +
           tt(QStringLiteral("家")) + blank + tt(QStringLiteral("客户")) + comma + tt(QStringLiteral("期初欠款")) + blank +
           stmtListMoney(sumValue(sums, "ini_debt")) + comma + tt(QStringLiteral("交易")) + blank + stmtListMoney(trade) +
           comma + tt(QStringLiteral("收款")) + blank + stmtListMoney(sumValue(sums, "bill_cash")) + comma +
           QStringLiteral("┋") + tt(QStringLiteral("欠款")) + blank + stmtListMoney(StatementListModel::sumDebt(sums)) +
           QStringLiteral("┋");
}

QPushButton *StatementListPage::sortButton() const { return m_sortButton.data(); }

QString StatementListPage::sumsShown() const {
    auto *rich = qobject_cast<SuperRichText *>(m_sumsLabel.data());
    return rich ? rich->plainText() : QString();
}

QWidget *StatementListPage::buildListHead() {
    m_head = new QWidget;
    m_head->setObjectName(QStringLiteral("statementListHead"));
    auto *lay = new QHBoxLayout(m_head.data());
    m_sumsLabel = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(12, kStmtListRed, true))},
                                    sumsText(m_sums), {.style = textStyle(12)});
    m_sumsLabel->setObjectName(QStringLiteral("statementSums"));
    lay->addWidget(m_sumsLabel.data(), 1);
    m_sortButton = new QPushButton;
    m_sortButton->setObjectName(QStringLiteral("statementSort"));
    m_sortButton->setFlat(true);
    connect(m_sortButton.data(), &QPushButton::clicked, this, &StatementListPage::openSortSheet);
    lay->addWidget(m_sortButton.data());
    redrawHead();
    return m_head.data();
}

void StatementListPage::redrawHead() {
    if (auto *rich = qobject_cast<SuperRichText *>(m_sumsLabel.data()))
        rich->setMarkedText(sumsText(m_sums));
    if (m_sortButton) {
        const int icon = m_model->sortAsc ? kAscIcon : kDescIcon;
        m_sortButton->setText(QString::fromStdString(m_model->currentSort()["title"].get<std::string>()));
        m_sortButton->setIcon(IconProvider::icon(char32_t(icon), WidgetTheme::primary(), 16));
        m_sortButton->setLayoutDirection(Qt::RightToLeft); // the icon after the title
        m_sortButton->setProperty("sortIcon", icon);
    }
}

QWidget *StatementListPage::buildListItem(int, const StatementListData &row) {
    reportbody::PartnerCard c;
    c.name = row.name.value_or(QString());
    const Decimal trade = Decimal::fromDouble(row.billTotal) + Decimal::fromDouble(row.billExpense);
    c.trade = QString::number(row.billCount) + tt(QStringLiteral("单")) + QLatin1Char(' ') + stmtListMoney(trade);
    c.accountTime = row.accountTime.value_or(QString());
    c.debt = StatementListModel::rowDebt(row).toDouble();
    // The colour follows what the service says is owed.
    c.debtColor = row.debt > 0 ? kStmtListRed : kStmtListGreen;
    QWidget *card = reportbody::partnerCard(c, QStringLiteral("statement"));
    card->findChild<QWidget *>(QStringLiteral("statementDebt"))->setProperty("debtColor", c.debtColor);
    const StatementListData copy = row;
    const ScreenWork::Ticket self = work().alive();
    SwipeAction receipt{kReceiptIcon, tt(QStringLiteral("去收款")), kStmtListTertiary, [self, this, copy] {
                            if (self)
                                this->startReceipt(copy);
                        }};
    return new SwipeActionRow(card, {receipt}, [self, this, copy] {
        if (self)
            this->openStatement(copy);
    });
}

QWidget *StatementListPage::openStatement(const StatementListData &row) {
    auto *page = new StatementDetailPage(row);
    QPointer<QWidget> opened(page);
    Routes::inst().to(page);
    return opened;
}

QWidget *StatementListPage::startReceipt(const StatementListData &row) {
    if (!row.id)
        return nullptr;
    StmtPageJson args{{"typeId", kReceiptType}, {"billId", nullptr}, {"tpId", *row.id}, {"nextBillList", StmtPageJson::array()}};
    QWidget *page = FormRouteList::buildForm(route::BillInfoPage, args);
    QPointer<QWidget> opened(page);
    ToOptions options;
    options.arguments = StmtPageJson{{"typeId", kReceiptType}};
    Routes::inst().to(page, options);
    return opened;
}

QCoro::Task<void> StatementListPage::openPicker() {
    const ScreenWork::Ticket self = work().alive();
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/customer/list");
    p.pageSize = 20;
    p.autoLoad = true;
    p.idKey = QStringLiteral("id");
    p.nameKey = QStringLiteral("name");
    p.subKey = QStringLiteral("tel");
    p.statusKey = QStringLiteral("status");
    p.recentKey = QStringLiteral("SearchCustomer");
    p.recentCount = 9;
    p.title = plainLabel(tt(QStringLiteral("客户列表")), textStyle(16, {}, true));
    p.itemBuilder = [](QWidget *, const StmtPageJson &record, const QString &search) -> QWidget * {
        const auto text = [&record](const char *key) {
            const auto it = record.find(key);
            return it != record.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
        };
        QString shown = text("tel") + text("name");
        if (!search.isEmpty())
            shown.replace(search, QStringLiteral("┋") + search + QStringLiteral("┋"));
        return new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14, kStmtListOrange, true))}, shown,
                                 {.maxLines = 2});
    };
    const ScreenWork::Answer<QVariant> v = co_await self(Routes::inst().to(new SuperSelector(std::move(p))));
    if (!v.held())
        co_return;
    const std::optional<StmtPageJson> picked = SuperSelector::resultOf(v.answer());
    if (!picked || !picked->is_object())
        co_return;
    const auto id = picked->find("id");
    if (id == picked->end() || !id->is_number_integer())
        co_return;
    StatementListData partner;
    partner.id = id->get<qint64>();
    const auto name = picked->find("name");
    partner.name = name != picked->end() && name->is_string() ? QString::fromStdString(name->get<std::string>()) : QString();
    partner.type = 1;
    openStatement(partner);
}

QCoro::Task<void> StatementListPage::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    const bool applied =
        (co_await self(StatementFilter::openDrawer(m_model, StatementListModel::filterKey(std::nullopt))))
            .yes();
    if (applied)
        co_await reloadAll();
}

QCoro::Task<void> StatementListPage::reloadAll() {
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(loadListData(true)))
        co_return;
    if (co_await self(loadSums()))
        redrawHead();
}

void StatementListPage::openSortSheet() {
    ListSheetOptions o;
    o.itemCount = int(m_model->sortList.size());
    o.backColor = QColor::fromRgba(0xFFF5F5F5);
    if (m_head)
        o.offsetHeight = m_head->mapTo(window(), QPoint(0, m_head->height())).y();
    // The sheet lies over the page, which keeps the model while it is open.
    const StatementListModel *model = m_model.get();
    o.builder = [model](QWidget *, int i) -> QWidget * {
        auto *w = new QWidget;
        auto *lay = new QHBoxLayout(w);
        const StmtPageJson &e = model->sortList[i];
        const bool chosen = i == model->sortTypeIndex();
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(QString::fromStdString(e.value("title", std::string())),
                                    textStyle(14, chosen ? kStmtListOrange : QColor())));
        texts->addWidget(plainLabel(QString::fromStdString(e.value("tips", std::string())),
                                    textStyle(11, WidgetTheme::grey())));
        lay->addLayout(texts, 1);
        lay->addWidget(plainLabel(tt(QStringLiteral("点击反序")), textStyle(11, WidgetTheme::grey())));
        lay->addWidget(new ExIcon(chosen && model->sortAsc ? kAscIcon : kDescIcon,
                                  chosen ? kStmtListOrange : QColor(0xCC, 0xCC, 0xCC), 18));
        return w;
    };
    reportbody::sortFromSheet(this, work().alive(), o, [this](int index) { return chooseSort(index); });
}

QCoro::Task<void> StatementListPage::chooseSort(int index) {
    m_model->setSortTypeIndex(index);
    redrawHead();
    co_await reloadAll();
}

#include "moc_statement_list_page.cpp"
