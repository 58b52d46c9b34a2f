#include "pages/report/customer/cust_sale_info_page.h"
#include "pages/report/report_body_parts.h"
#include "pages/report/report_tap_row.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "pages/bill/page/bill_info_page.h"
#include "model/partner/cust_info_model.h"
#include "model/report/cust_report_rules.h"
#include "model/report/cust_total_model.h"
#include "util/env.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "widgets/image/load_image.h"
#include "widgets/list/group_list_view.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tab_bar/scroll_page_bar.h"
#include "widgets/tab_bar/swipe_page_view.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
SuperRichText *custSaleFigure(const QString &value, const QString &label, QWidget *parent) {
    SuperRichTextParams p;
    p.style = textStyle(12);
    p.style->height = 1.5;
    p.textAlign = Qt::AlignCenter;
    return new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, {}, true))},
                             QStringLiteral("┋") + value + QStringLiteral("┋\n") + label, p, parent);
}

} // namespace

CustSaleInfoPage::CustSaleInfoPage(qint64 tpId, QString tel, QString name, QString img,
                                   std::shared_ptr<CustTotalModel> model, QWidget *parent)
    : QWidget(parent), m_tpId(tpId), m_tel(std::move(tel)), m_name(std::move(name)), m_img(std::move(img)),
      m_model(std::move(model)) {
    setObjectName(QStringLiteral("CustSaleInfoPage"));
    m_periods = TimePeriodList(10);
    m_history.pageSize = custreport::kCompactPageSize;
    m_history.fetch = [this](int page) -> QCoro::Task<std::optional<QList<CustSaleHistoryData>>> {
        const std::shared_ptr<CustTotalModel> model = m_model;
        const qint64 tp = m_tpId;
        // A failure is an empty page: it ends the paging.
        co_return co_await model->getCustSaleHistory(page, custreport::kCompactPageSize, tp);
    };
    // A next page adds its own rows; only a reload builds them all again, and a loading
    // change touches the footer alone (long histories stay smooth to scroll).
    connect(&m_history, &ListPaging::listChanged, this, [this](int from) { showHistoryFrom(from); });
    connect(&m_history, &ListPaging::loadingChanged, this, [this] { rebuildHistoryFooter(); });

    QVBoxLayout *root = reportbody::titledColumn(this, tt(QStringLiteral("客户销售详情")));

    auto *header = new ReportTapRow([this] { tapHeader(); }, this);
    header->setObjectName(QStringLiteral("custSaleHeader"));
    header->setFixedHeight(70);
    auto *headRow = new QHBoxLayout(header);
    if (!m_img.isEmpty()) {
        headRow->addWidget(reportbody::smallPicture(m_img, QStringLiteral("custPicture"), header));
    }
    auto *names = new QVBoxLayout;
    SuperRichText *nameText = reportbody::twoLines(m_name, textStyle(14.2, {}, true), header);
    nameText->setObjectName(QStringLiteral("custName"));
    names->addWidget(nameText);
    names->addWidget(plainLabel(tt(QStringLiteral("电话")) + QStringLiteral("：") + m_tel,
                                textStyle(12, WidgetTheme::grey()), QStringLiteral("custTel")));
    headRow->addLayout(names, 1);
    headRow->addWidget(plainLabel(QStringLiteral("›"), textStyle(18, WidgetTheme::grey())));
    root->addWidget(header);

    auto *periodLine = new QWidget(this);
    periodLine->setFixedHeight(60);
    auto *periodRow = new QHBoxLayout(periodLine);
    periodRow->addWidget(plainLabel(tt(QStringLiteral("销售汇总")), textStyle(13, {}, true)));
    m_pages = new PageController(0, this);
    DateScopePageSelectorParams sp = reportbody::periodParams(
        m_pages, m_model->filter->startTime, m_model->filter->endTime, &m_periods, int(m_periods.size()),
        [this](const TimePeriodList &periods, int index, TimeScopeType type) { changePeriod(periods, index, type); });
    sp.initialType = TimeScopeType::all;
    m_selector = new DateScopePageSelector(sp, periodLine);
    periodRow->addWidget(m_selector, 1);
    root->addWidget(periodLine);

    QVBoxLayout *column = reportbody::scrollColumn(m_scroll, QStringLiteral("custSaleScroll"), this);
    QWidget *content = column->parentWidget();
    // The body grows before its rows are placed: placed first in the old height, every row
    // shown is squeezed and then placed again when the scroll area has grown the body.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    m_figures = new QWidget(content);
    m_figures->setLayout(new QVBoxLayout);
    column->addWidget(m_figures);
    auto *detailHead = new QHBoxLayout;
    detailHead->addWidget(plainLabel(tt(QStringLiteral("销售明细")), textStyle(13, {}, true)));
    detailHead->addStretch(1);
    auto *sort = new QPushButton(tt(QStringLiteral("排序金额")), content);
    sort->setObjectName(QStringLiteral("sortByAmount"));
    sort->setFlat(true);
    connect(sort, &QPushButton::clicked, this, [this] { sortByAmount(); });
    detailHead->addWidget(sort);
    column->addLayout(detailHead);
    m_goods = new QWidget(content);
    m_goodsLines = new QVBoxLayout(m_goods);
    column->addWidget(m_goods);
    m_count = reportbody::countText(QStringLiteral("saleCount"), content);
    reportbody::countHead(column, tt(QStringLiteral("销售历史")), m_count);
    m_rowLines = reportbody::rowsBlock(column, m_rows);
    m_footerSlot = reportbody::closeColumn(m_scroll, column);
    // One page per period on the selector's controller: in the stepped mode the body is dragged
    // to a neighbouring period. The body lives on the page of the period shown; a neighbour
    // shows a picture of it while it is dragged in.
    m_view = new SwipePageView(m_pages, int(m_periods.size()), [this](int page) { return periodPage(page); }, this);
    m_view->setSwipeEnabled(false);
    root->addWidget(m_view, 1);

    reportbody::wirePaging(
        m_scroll, [this] { return m_history.wantsNextPage(); }, [this] { loadMore(); }, [this] { refresh(); });
    rebuildSummary();
    showHistoryFrom(0);
    // The first loads start when the page is first shown.
    reportbody::startOnFirstShow(this, [this] { loadData(); });
}

CustSaleInfoPage::~CustSaleInfoPage() = default;

QCoro::Task<void> CustSaleInfoPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::summary);
    const std::shared_ptr<CustTotalModel> model = m_model;
    auto history = m_history.load(true);
    const auto info = co_await model->getCustSaleInfo(m_tpId);
    if (!self.ownerAlive())
        co_return;
    // A newer period's summary is on its way or here.
    if (self) {
        m_info = info.value_or(CustSaleInfoData());
        rebuildSummary();
    }
    co_await std::move(history);
}

QCoro::Task<void> CustSaleInfoPage::loadMore() { co_await m_history.load(false); }

QWidget *CustSaleInfoPage::periodPage(int page) {
    auto *host = new QWidget;
    auto *lay = new QVBoxLayout(host);
    lay->setContentsMargins(0, 0, 0, 0);
    if (page == m_index) {
        lay->addWidget(m_scroll);
        m_scroll->show();
    } else {
        auto *picture = new QLabel(host);
        picture->setObjectName(QStringLiteral("periodPicture"));
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setPixmap(m_scroll->grab());
        lay->addWidget(picture, 1);
    }
    return host;
}

QCoro::Task<void> CustSaleInfoPage::changePeriod(TimePeriodList periods, int index, TimeScopeType type) {
    m_periods = periods;
    m_index = index;
    m_type = type;
    // The body leaves the old period's page before the pages are built again on the new one.
    m_scroll->hide();
    m_scroll->setParent(this);
    m_view->setCount(int(m_periods.size()));
    m_view->setSwipeEnabled(type == TimeScopeType::section);
    if (type != TimeScopeType::section)
        m_view->showPage(index);
    m_view->rebuildPages();
    const TimePeriod chosen = m_periods.value(index);
    m_model->filter->startTime = chosen.start;
    m_model->filter->endTime = chosen.end;
    co_await loadData();
}

void CustSaleInfoPage::sortByAmount() {
    if (m_info.detail)
        custreport::sortDetailByTotal(*m_info.detail, m_ascending);
    m_ascending = !m_ascending;
    rebuildSummary();
}

QList<BillListItem> CustSaleInfoPage::tapRow(int index) {
    if (ENV::isDesktop || index < 0 || index >= m_history.rows.size())
        return {};
    const CustSaleHistoryData &row = m_history.rows[index];
    const QList<BillListItem> bills = custreport::billListItems(m_history.rows);
    reportbody::openBill(row.typeId.value_or(BillType::Opening), row.id, bills);
    return bills;
}

QCoro::Task<void> CustSaleInfoPage::tapHeader() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<CustomerData> record =
        co_await self(CustInfoModel::loadCustomerInfo(m_tpId));
    if (!record)
        co_return;
    nlohmann::ordered_json args = {{"record", CustomerDataToJson(*record).value_or(nlohmann::ordered_json::object())},
                                   {"flag", true}};
    Routes::inst().to(FormRouteList::buildForm(route::CustomerInfoPage, args));
}

void CustSaleInfoPage::rebuildSummary() {
    reportbody::clearLayout(m_figures->layout());
    m_figureTexts.clear();
    auto *first = new QHBoxLayout;
    first->addWidget(custSaleFigure(roundToQty(m_info.saleQty), tt(QStringLiteral("销售数量")), m_figures));
    first->addWidget(custSaleFigure(roundToPrice(m_info.price), tt(QStringLiteral("销售均价")), m_figures));
    first->addWidget(custSaleFigure(roundToTotal(m_info.saleTotal), tt(QStringLiteral("销售总额")), m_figures));
    auto *second = new QHBoxLayout;
    second->addWidget(custSaleFigure(roundToQty(m_info.backQty), tt(QStringLiteral("退货数量")), m_figures));
    second->addWidget(custSaleFigure(roundToTotal(m_info.backTotal), tt(QStringLiteral("退货金额")), m_figures));
    second->addStretch(1);
    for (QLayout *l : {static_cast<QLayout *>(first), static_cast<QLayout *>(second)})
        for (int i = 0; i < l->count(); ++i)
            if (auto *t = qobject_cast<SuperRichText *>(l->itemAt(i)->widget()))
                m_figureTexts.append(t);
    auto *lay = static_cast<QVBoxLayout *>(m_figures->layout());
    lay->addLayout(first);
    lay->addSpacing(20);
    lay->addLayout(second);

    reportbody::clearLayout(m_goodsLines);
    const QList<CustSaleInfoDataDetail> lines = m_info.detail.value_or(QList<CustSaleInfoDataDetail>());
    m_goods->setVisible(!lines.isEmpty());
    for (const CustSaleInfoDataDetail &l : lines) {
        auto *entry = new QWidget(m_goods);
        entry->setObjectName(QStringLiteral("goodsLine"));
        auto *col = new QVBoxLayout(entry);
        col->setContentsMargins(0, 0, 0, 5);
        col->addWidget(plainLabel(l.goodsName, textStyle(12, {}, true)));
        auto *row = new QHBoxLayout;
        auto *spec = plainLabel(custreport::detailSpecText(l), textStyle(12));
        spec->setAlignment(Qt::AlignCenter);
        row->addWidget(spec, 2);
        row->addWidget(plainLabel(QStringLiteral("x ") + roundToQty(l.qty), textStyle(12, WidgetTheme::grey())), 1);
        auto *amount = plainLabel(roundToCurrency(l.total), textStyle(12));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(amount, 1);
        col->addLayout(row);
        m_goodsLines->addWidget(entry);
    }
    m_count->setMarkedText(custreport::saleCountText(m_info));
}

void CustSaleInfoPage::showHistoryFrom(int from) {
    RowsShownAtOnce shown(m_rows);
    if (from <= 0) {
        reportbody::clearLayout(m_rowLines);
    } else {
        while (m_rowLines->count() > from)
            if (QLayoutItem *it = m_rowLines->takeAt(m_rowLines->count() - 1)) {
                if (QWidget *w = it->widget())
                    w->deleteLater();
                delete it;
            }
    }
    for (qsizetype i = m_rowLines->count(); i < m_history.rows.size(); ++i) {
        const CustSaleHistoryData &r = m_history.rows[i];
        auto *row = new ReportTapRow([this, i] { tapRow(int(i)); }, m_rows);
        row->setObjectName(QStringLiteral("historyRow"));
        row->setFixedHeight(70);
        auto *line = new QHBoxLayout(row);
        auto *left = new QVBoxLayout;
        BillTypeIconParams bp;
        if (r.typeId)
            bp.typeId = *r.typeId;
        bp.showName = true;
        left->addWidget(new BillTypeIcon(bp, row));
        const auto day = TimeUtils::checkToDate(r.date);
        left->addWidget(plainLabel(day ? formatDate(*day, TimeUtils::dateFormat()) : r.date.value_or(QString()),
                                   textStyle(11, WidgetTheme::grey())));
        left->addWidget(plainLabel(r.summary.value_or(QString()), textStyle(11, WidgetTheme::grey())));
        line->addLayout(left, 1);
        auto *right = new QVBoxLayout;
        const QList<MarkerText> marks = {MarkerText(QStringLiteral("┋"), textStyle(12, {}, true))};
        SuperRichTextParams rp;
        rp.style = textStyle(11, WidgetTheme::grey());
        rp.textAlign = Qt::AlignRight;
        right->addWidget(new SuperRichText(marks, custreport::historyQtyText(r), rp, row));
        right->addWidget(new SuperRichText(marks, custreport::historyTotalText(r), rp, row));
        line->addLayout(right);
        m_rowLines->addWidget(row);
        shown.add(row);
    }
    rebuildHistoryFooter();
}

void CustSaleInfoPage::rebuildHistoryFooter() {
    const ListFooterParams fp = reportbody::footerParams(m_history.finished, !m_history.finished, m_history.rows.size());
    if (reportbody::footerShowsOther(m_footer, m_footerShows, fp))
        m_footer = reportbody::putFooter(m_footerSlot, fp, m_rows->parentWidget(), QStringLiteral("historyFooter"));
}

QStringList CustSaleInfoPage::figureTexts() const {
    QStringList out;
    for (SuperRichText *t : m_figureTexts)
        out << t->plainText();
    return out;
}

QStringList CustSaleInfoPage::goodsTexts() const {
    QStringList out;
    for (const CustSaleInfoDataDetail &l : m_info.detail.value_or(QList<CustSaleInfoDataDetail>()))
        out << l.goodsName + QLatin1Char(' ') + custreport::detailSpecText(l) + QLatin1Char(' ') + roundToTotal(l.total);
    return out;
}

QString CustSaleInfoPage::countText() const { return m_count->plainText(); }

QStringList CustSaleInfoPage::historyTexts() const {
    QStringList out;
    for (const CustSaleHistoryData &r : m_history.rows) {
        QString q = custreport::historyQtyText(r), t = custreport::historyTotalText(r);
        out << q.remove(QStringLiteral("┋")) + QLatin1Char(' ') + t.remove(QStringLiteral("┋"));
    }
    return out;
}

#include "moc_cust_sale_info_page.cpp"
