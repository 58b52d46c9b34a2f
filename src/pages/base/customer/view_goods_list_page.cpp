#include "pages/base/customer/view_goods_list_page.h"
#include "pages/base/record_rows.h"

#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/image/load_image.h"
#include "widgets/list/list_sheet.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

ViewGoodsListPage::ViewGoodsListPage(qint64 customerId, QWidget *parent)
    : ListPageState<TpViewListData>(parent), m_customerId(customerId) {
    setObjectName(QStringLiteral("ViewGoodsListPage"));
    pageSize = MallModel::viewPageSize;
}

QWidget *ViewGoodsListPage::title() { return plainLabel(tt(QStringLiteral("最近浏览")), textStyle(16, {}, true)); }

QList<QWidget *> ViewGoodsListPage::buildHeaderActions() {
    m_sortBox = new QWidget;
    auto *line = new QHBoxLayout(m_sortBox);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(3);
    m_sortTitle = plainLabel(QString(), textStyle(13, WidgetTheme::primary()), QStringLiteral("sortTitle"));
    line->addWidget(m_sortTitle);
    showSortChoice();
    ExIconButtonParams p;
    p.child = m_sortBox;
    const ScreenWork::Ticket self = work().alive();
    ExIconButton *b = RecordRows::pressButton(p, QStringLiteral("sortButton"), self, [this] { openSortSheet(); });
    return {b};
}

void ViewGoodsListPage::showSortChoice() {
    if (!m_sortBox || !m_sortTitle)
        return;
    m_sortTitle->setText(ViewGoodsSort::options().value(m_sort.index).title);
    delete m_sortIcon;
    auto *icon = new ExIcon(m_sort.asc ? kSortAscIcon : kSortDescIcon, WidgetTheme::primary(), 16);
    icon->setObjectName(QStringLiteral("sortIcon"));
    m_sortIcon = icon;
    m_sortBox->layout()->addWidget(icon);
}

QCoro::Task<void> ViewGoodsListPage::openSortSheet() {
    const QList<ViewGoodsSort::Option> options = ViewGoodsSort::options();
    ListSheetOptions o;
    o.itemCount = int(options.size());
    o.offsetHeight = 60;
    const ViewGoodsSort now = m_sort;
    o.builder = [options, now](QWidget *, int i) -> QWidget * {
        const bool chosen = i == now.index;
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(15, 8, 15, 8);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(options[i].title, textStyle(14, chosen ? WidgetTheme::primary() : QColor(), chosen)));
        texts->addWidget(plainLabel(options[i].tip, textStyle(11, WidgetTheme::grey())));
        line->addLayout(texts, 1);
        if (!options[i].field.isEmpty())
            line->addWidget(new ExIcon(chosen && now.asc ? kSortDescIcon : kSortAscIcon,
                                       chosen ? WidgetTheme::primary() : WidgetTheme::grey(), 18));
        return row;
    };
    const ScreenWork::Ticket self = work().alive();
    const std::optional<int> chosen = co_await self(showListSheet(SheetPosition::top, o, this));
    if (chosen && *chosen >= 0 && *chosen < options.size())
        chooseSort(*chosen);
}

void ViewGoodsListPage::chooseSort(int option) {
    m_sort.choose(option);
    showSortChoice();
    if (listView())
        listView()->verticalScrollBar()->setValue(0);
    loadListData(true);
}

QCoro::Task<std::optional<QList<TpViewListData>>> ViewGoodsListPage::loadPageData(int p) {
    QList<TpViewListData> list = co_await MallModel::loadTpViewedList(p, m_sort.asc, m_sort.field(), m_customerId);
    co_return list;
}

QWidget *ViewGoodsListPage::buildListItem(int, const TpViewListData &row) {
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("viewedRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(8);
    if (!row.photo.isEmpty()) {
        LoadImageParams ip;
        ip.path = row.photo;
        ip.width = 45;
        ip.height = 45;
        ip.radius = 5;
        line->addWidget(new LoadImage(ip));
    } else {
        line->addSpacing(5);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(row.goodsCode, textStyle(12, WidgetTheme::grey())));
    texts->addWidget(plainLabel(row.goodsName, textStyle(13, {}, true), QStringLiteral("viewedName")));
    texts->addWidget(plainLabel(tt(QStringLiteral("浏览次数")) + QStringLiteral(": ") + QString::number(row.viewCount),
                                textStyle(12, WidgetTheme::grey()), QStringLiteral("viewedCount")));
    line->addLayout(texts, 1);
    auto *right = new QVBoxLayout;
    auto *caption = plainLabel(tt(QStringLiteral("最近浏览")), textStyle(12, WidgetTheme::grey()));
    caption->setAlignment(Qt::AlignRight);
    right->addWidget(caption);
    auto *time = plainLabel(timeStrToDateTime(row.viewTime), textStyle(12, WidgetTheme::grey()), QStringLiteral("viewedTime"));
    time->setAlignment(Qt::AlignRight);
    right->addWidget(time);
    line->addLayout(right);
    return item;
}

#include "moc_view_goods_list_page.cpp"
