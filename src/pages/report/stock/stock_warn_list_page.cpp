#include "pages/report/stock/stock_warn_list_page.h"

#include "nav/form_routes.h"
#include "model/stock/stock_model.h"
#include "model/stock/stock_warn_rules.h"
#include "pages/report/report_body_parts.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "util/language.h"
#include "widgets/button/menu_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kStockWarnPageModule = 408;
} // namespace

StockWarnListPage::StockWarnListPage(std::optional<QString> warnType, QWidget *parent)
    : ListPageState<StockWarnListData>(parent), m_warnType(warnType.value_or(QStringLiteral("upper"))) {
    setObjectName(QStringLiteral("StockWarnListPage"));
}

QWidget *StockWarnListPage::title() {
    return reportbody::moduleTitle(plainLabel(tt(QStringLiteral("库存预警查询")), textStyle(16, {}, true)),
                                   kStockWarnPageModule);
}

QCoro::Task<void> StockWarnListPage::initialData() {
    emptyText = [] { return plainLabel(tt(QStringLiteral("没有库存预警数据")), textStyle(13, WidgetTheme::grey())); };
    co_return;
}

QCoro::Task<std::optional<QList<StockWarnListData>>> StockWarnListPage::loadPageData(int page) {
    const QList<StockWarnListData> rows = co_await StockModel::getWarnList(page, pageSize, m_warnType, m_whseId);
    co_return rows;
}

QWidget *StockWarnListPage::buildListHead() {
    auto *head = new QWidget();
    head->setObjectName(QStringLiteral("stockWarnHead"));
    auto *row = new QHBoxLayout(head);
    TextTabBarParams tp;
    tp.tabs = {tt(QStringLiteral("积压")), tt(QStringLiteral("缺货"))};
    tp.initialIndex = m_warnType == QLatin1String("upper") ? 0 : 1;
    tp.onChanged = [this](int i) { selectTab(i); };
    m_tabs = new TextTabBar(tp, head);
    row->addWidget(m_tabs, 1);
    row->addWidget(new SelectStockMenu([this](qint64 id) { setWarehouse(id); }, 140, Qt::AlignRight | Qt::AlignVCenter, head));
    return head;
}

void StockWarnListPage::selectTab(int index) {
    // The bar reports its own change back here.
    if (m_tabs && m_tabs->selectedIndex() != index) {
        m_tabs->select(index);
        return;
    }
    m_warnType = index == 0 ? QStringLiteral("upper") : QStringLiteral("lower");
    loadListData(true);
}

void StockWarnListPage::setWarehouse(qint64 whseId) {
    m_whseId = whseId;
    loadListData(true);
}

QWidget *StockWarnListPage::buildListItem(int, const StockWarnListData &row) {
    auto *item = new QWidget();
    item->setObjectName(QStringLiteral("stockWarnEntry"));
    auto *line = new QHBoxLayout(item);
    const QString photo = row.photo.value_or(QString());
    if (!photo.isEmpty()) {
        line->addWidget(reportbody::goodsPhoto(photo, 45, item, false));
    } else {
        line->addSpacing(10);
    }
    auto *names = new QVBoxLayout();
    QLabel *title = plainLabel(row.code.value_or(QString()) + row.name.value_or(QString()), textStyle(14),
                               QStringLiteral("entryTitle"));
    title->setWordWrap(true);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    names->addWidget(title);
    auto *stock = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, {}, true))},
                                    row.whseName.value_or(QString()) + QStringLiteral("：┋") +
                                        StockWarnRules::compactQtyText(row.qty) + QStringLiteral("┋"),
                                    {}, item);
    stock->setObjectName(QStringLiteral("entryStock"));
    names->addWidget(stock);
    line->addLayout(names, 1);
    const StockWarnRules::CompactWarning w = StockWarnRules::compactWarning(row, m_warnType);
    SuperRichTextParams fp;
    fp.textAlign = Qt::AlignRight;
    auto *figure = new SuperRichText(
        {MarkerText(QStringLiteral("‡"), textStyle(13, QColor::fromRgba(StockWarnRules::kFigureColour), true))},
        w.limitLine + QLatin1Char('\n') + w.figureLine, fp, item);
    figure->setObjectName(QStringLiteral("entryWarn"));
    line->addWidget(figure);
    return item;
}

void StockWarnListPage::onPressedItem(const StockWarnListData &row) {
    if (!row.id)
        return;
    Q_EMIT detailOpened(*row.id, row.whseId);
    Routes::inst().to(new StockQueryInfoPage(*row.id, row.whseId));
}

#include "moc_stock_warn_list_page.cpp"
