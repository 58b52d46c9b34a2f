#include "pages/report/goods/goods_tp_total_page.h"

#include "nav/form_routes.h"
#include "model/report/cust_total_model.h"
#include "model/report/goods_report_rules.h"
#include "model/report/goods_total_model.h"
#include "model/report/report_figures.h"
#include "pages/report/customer/cust_sale_info_page.h"
#include "pages/report/report_body_parts.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/image/load_image.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace goodstppage {
const QColor kOrange(0xFF, 0x8C, 0x00);

QString bold(const QString &text) { return QStringLiteral("┋") + text + QStringLiteral("┋"); }

SuperRichText *markedText(const QString &text, Qt::Alignment align, QWidget *parent) {
    SuperRichTextParams p;
    p.style = textStyle(12);
    p.textAlign = align;
    return new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(12, {}, true))}, text, p, parent);
}
} // namespace goodstppage

GoodsTpTotalPage::GoodsTpTotalPage(std::shared_ptr<GoodsTotalModel> model, QString kind, QString goodsName,
                                   qint64 goodsId, int tpCount, QWidget *parent)
    : ListPageState<GoodsTpTotalData>(parent), m_model(std::move(model)), m_kind(std::move(kind)),
      m_goodsName(std::move(goodsName)), m_goodsId(goodsId), m_tpCount(tpCount) {
    setObjectName(QStringLiteral("GoodsTpTotalPage"));
    // A short page ends the list, so partners past the first page are loaded too.
    pageSize = GoodsTotalModel::kTpPageSize;
    emptyText = [] { return plainLabel(tt(QStringLiteral("没有数据")), textStyle(13, WidgetTheme::grey())); };
}

QString GoodsTpTotalPage::titleText() const {
    return tt(isSale() ? QStringLiteral("销售客户列表") : QStringLiteral("进货供应商列表"));
}

QString GoodsTpTotalPage::headText() const {
    return ttArgs(QStringLiteral("共 %s 家 %s"),
                  {QString::number(m_tpCount), tt(isSale() ? QStringLiteral("客户") : QStringLiteral("供应商"))});
}

QWidget *GoodsTpTotalPage::title() { return plainLabel(titleText(), textStyle(16, {}, true)); }

QCoro::Task<void> GoodsTpTotalPage::initialData() {
    listMargin = EdgeInsets::symmetric(10, 0);
    co_return;
}

QCoro::Task<std::optional<QList<GoodsTpTotalData>>> GoodsTpTotalPage::loadPageData(int page) {
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    const bool picked = page == 1 && m_sortPicked;
    m_sortPicked = false;
    const QList<GoodsTpTotalData> got =
        co_await model->GoodsTpTotalList(m_goodsId, m_sortIndex, m_kind, page, picked, &m_sort);
    co_return got;
}

QWidget *GoodsTpTotalPage::buildListHead() {
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("tpHead"));
    auto *row = new QHBoxLayout(head);
    auto *left = new QVBoxLayout;
    left->addWidget(plainLabel(m_goodsName, textStyle(15, {}, true), QStringLiteral("tpGoodsName")));
    left->addWidget(plainLabel(headText(), textStyle(12, WidgetTheme::grey()), QStringLiteral("tpCount")));
    row->addLayout(left, 1);
    const QString sortTitle = m_model->tpSortList.value(m_sortIndex).title;
    m_sortButton = new QPushButton(QString(QChar(0x21C5)) + QLatin1Char(' ') + sortTitle, head);
    m_sortButton->setObjectName(QStringLiteral("tpSortButton"));
    m_sortButton->setFlat(true);
    const ScreenWork::Ticket self = work().alive();
    connect(m_sortButton, &QPushButton::clicked, this, [self, this] {
        if (self)
            this->openSortSheet();
    });
    row->addWidget(m_sortButton);
    return head;
}

QCoro::Task<void> GoodsTpTotalPage::openSortSheet() {
    const ScreenWork::Ticket self = work().alive();
    const QList<GoodsSortOption> options = m_model->tpSortList;
    ListSheetOptions o;
    o.itemCount = int(options.size());
    o.builder = [this, options](QWidget *, int i) -> QWidget * {
        auto *entry = new QWidget;
        auto *l = new QHBoxLayout(entry);
        const bool chosen = i == m_sortIndex;
        const bool current = i == m_sort.index;
        l->addWidget(plainLabel(options[i].title, textStyle(14, chosen ? goodstppage::kOrange : QColor())));
        l->addStretch(1);
        l->addWidget(plainLabel(tt(QStringLiteral("点击反序")), textStyle(12, WidgetTheme::grey())));
        const bool up = current && m_sort.asc;
        l->addWidget(plainLabel(up ? QStringLiteral("↑") : QStringLiteral("↓"),
                                textStyle(14, current ? goodstppage::kOrange : QColor(0xCC, 0xCC, 0xCC))));
        return entry;
    };
    if (m_sortButton)
        o.offsetHeight = m_sortButton->mapTo(window(), QPoint(0, m_sortButton->height())).y();
    const std::optional<int> picked =
        co_await self(showListSheet(SheetPosition::top, o, this));
    if (picked)
        co_await this->pickSort(*picked);
}

QCoro::Task<void> GoodsTpTotalPage::pickSort(int index) {
    m_sortIndex = index;
    m_sortPicked = true;
    if (m_sortButton)
        m_sortButton->setText(QString(QChar(0x21C5)) + QLatin1Char(' ') + m_model->tpSortList.value(index).title);
    co_await loadListData(true);
}

QStringList GoodsTpTotalPage::cardLines(const GoodsTpTotalData &row) const {
    using goodstppage::bold;
    const bool canView = ReportFigures::canViewCost();
    NumToStrOptions supplierMask;
    supplierMask.mask = !isSale() && !canView;
    NumToStrOptions profitMask;
    profitMask.mask = !canView;
    const double backQty = row.backQty.value_or(0);
    QStringList lines;
    lines << row.name.value_or(QString());
    lines << tt(QStringLiteral("报价类型")) + QStringLiteral("：") + row.levelName.value_or(QString());
    lines << Language::trans(m_kind) + QLatin1Char(' ') + tt(QStringLiteral("数量")) + QStringLiteral("：") +
                 bold(roundToQty(row.saleQty.value_or(0)));
    lines << tt(QStringLiteral("均价")) + QStringLiteral("：") + bold(roundToCurrency(row.price.value_or(0), supplierMask));
    if (backQty != 0) {
        lines << tt(QStringLiteral("退货数量")) + QStringLiteral("：") + roundToQty(backQty);
        lines << tt(QStringLiteral("金额")) + QStringLiteral("：") + roundToCurrency(row.backTotal.value_or(0), supplierMask);
    }
    lines << tt(QStringLiteral("金额")) + QStringLiteral("：") + bold(roundToCurrency(row.saleTotal.value_or(0), supplierMask));
    if (isSale())
        lines << tt(QStringLiteral("利润")) + QStringLiteral("：") + bold(roundToCurrency(row.profit.value_or(0), profitMask));
    return lines;
}

QStringList GoodsTpTotalPage::cardTexts(const GoodsTpTotalData &row) const {
    QStringList out = cardLines(row);
    for (QString &s : out)
        s.remove(QStringLiteral("┋"));
    return out;
}

QWidget *GoodsTpTotalPage::buildListItem(int, const GoodsTpTotalData &row) {
    const QStringList lines = cardLines(row);
    const bool hasBack = row.backQty.value_or(0) != 0;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("tpCard"));
    auto *col = new QVBoxLayout(card);
    auto *top = new QHBoxLayout;
    const QString img = row.img.value_or(QString());
    if (!img.isEmpty()) {
        top->addWidget(reportbody::smallPicture(img + QString::fromLatin1(goodsreport::kImageSuffix),
                                                QStringLiteral("tpPicture"), card));
    }
    auto *names = new QVBoxLayout;
    names->addWidget(reportbody::twoLines(lines[0], textStyle(14, {}, true), card));
    names->addWidget(plainLabel(lines[1], textStyle(12, WidgetTheme::grey())));
    top->addLayout(names, 1);
    col->addLayout(top);
    const auto pair = [&](const QString &left, const QString &right) {
        auto *r = new QHBoxLayout;
        r->addWidget(goodstppage::markedText(left, Qt::AlignLeft, card), 1);
        r->addWidget(goodstppage::markedText(right, Qt::AlignRight, card), 1);
        col->addLayout(r);
    };
    pair(lines[2], lines[3]);
    int next = 4;
    if (hasBack) {
        pair(lines[4], lines[5]);
        next = 6;
    }
    pair(lines[next], isSale() ? lines[next + 1] : QString());
    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
    col->addWidget(divider);
    return card;
}

bool GoodsTpTotalPage::openPartner(const GoodsTpTotalData &row) {
    if (!isSale())
        return false;
    auto custModel = std::make_shared<CustTotalModel>();
    // The customer page shows this page's period and conditions: the filter is shared.
    custModel->filter = m_model->filter;
    auto *page = new CustSaleInfoPage(row.tpId.value_or(0), row.tel.value_or(QString()), row.name.value_or(QString()),
                                      row.img.value_or(QString()), std::move(custModel));
    Routes::inst().to(page);
    return true;
}

#include "moc_goods_tp_total_page.cpp"
