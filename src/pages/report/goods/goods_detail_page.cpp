#include "pages/report/goods/goods_detail_page.h"
#include "pages/report/report_body_parts.h"
#include "pages/report/report_tap_row.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "pages/bill/page/bill_info_page.h"
#include "model/base_field.h"
#include "model/report/cust_report_rules.h"
#include "model/config/firm.h"
#include "model/report/goods_report_rules.h"
#include "model/report/goods_total_model.h"
#include "model/report/report_figures.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tab_bar/scroll_page_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace goodsdetailpage {
SuperRichText *figure(const goodscompact::Figure &f, QWidget *parent) {
    SuperRichTextParams p;
    p.style = textStyle(12);
    p.style->height = 1.5;
    p.textAlign = Qt::AlignCenter;
    const QString text = f.label.isEmpty() ? QString() : QStringLiteral("┋") + f.value + QStringLiteral("┋\n") + f.label;
    return new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, {}, true))}, text, p, parent);
}

SuperRichText *marked(const QString &text, Qt::Alignment align, const TextStyle &style, QWidget *parent) {
    SuperRichTextParams p;
    p.style = style;
    p.textAlign = align;
    return new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(12, style.color, true))}, text, p, parent);
}


QString unmarked(QString s) {
    s.remove(QStringLiteral("┋"));
    s.remove(QStringLiteral("‡"));
    return s;
}
} // namespace goodsdetailpage

GoodsDetailPage::GoodsDetailPage(bool sale, qint64 goodsId, QString code, QString name, QString photo,
                                 std::shared_ptr<GoodsTotalModel> model, QWidget *parent)
    : QWidget(parent), m_sale(sale), m_goodsId(goodsId), m_code(std::move(code)), m_name(std::move(name)),
      m_photo(std::move(photo)), m_model(model ? std::move(model) : std::make_shared<GoodsTotalModel>()) {
    using namespace goodsdetailpage;
    m_periods = TimePeriodList(goodscompact::kPeriodSlots);
    m_history.pageSize = goodscompact::kHistoryPageSize;
    m_history.finished = true;
    m_history.fetch = [this](int page) -> QCoro::Task<std::optional<QList<goodscompact::HistoryLine>>> {
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        const qint64 id = m_goodsId;
        const bool sale = m_sale;
        QList<goodscompact::HistoryLine> out;
        // A failure is an empty page: it ends the paging.
        if (sale) {
            const QList<GoodsSaleHistoryData> got =
                co_await model->getGoodsSaleHistory(id, page, goodscompact::kHistoryPageSize);
            for (const GoodsSaleHistoryData &r : got)
                out.append(goodscompact::lineOf(r));
        } else {
            const QList<GoodsPurHistoryData> got =
                co_await model->getGoodsPurchaseHistory(id, page, goodscompact::kHistoryPageSize);
            for (const GoodsPurHistoryData &r : got)
                out.append(goodscompact::lineOf(r));
        }
        co_return out;
    };
    // A page adds its own rows; a change of the loading state only redraws the footer (and
    // drops the rows a refresh has cleared).
    connect(&m_history, &ListPaging::listChanged, this, [this](int from) { rebuildHistory(from); });
    connect(&m_history, &ListPaging::loadingChanged, this, [this] { rebuildHistory(int(m_history.rows.size())); });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    PageAppBarParams ap;
    ap.title = plainLabel(titleText(), textStyle(16, {}, true));
    ap.centerTitle = true;
    root->addWidget(new PageAppBar(ap, this));

    auto *top = new QWidget(this);
    top->setFixedHeight(70);
    auto *topRow = new QHBoxLayout(top);
    auto *header = new ReportTapRow([this] { openGoods(); }, top);
    header->setObjectName(QStringLiteral("goodsHeader"));
    auto *headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(0, 0, 0, 0);
    if (!m_photo.isEmpty()) {
        GoodsImageWidget *image = reportbody::goodsPhoto(m_photo, 45, header);
        image->setObjectName(QStringLiteral("goodsPhoto"));
        headRow->addWidget(image);
    }
    const QString names = BaseField::codeBeforeName ? m_code + QLatin1Char('\n') + m_name : m_name + QLatin1Char('\n') + m_code;
    SuperRichText *nameText = reportbody::twoLines(names, textStyle(14, {}, true), header);
    nameText->setObjectName(QStringLiteral("goodsNames"));
    headRow->addWidget(nameText, 1);
    topRow->addWidget(header, 1);
    m_pages = new PageController(0, this);
    DateScopePageSelectorParams sp = reportbody::periodParams(
        m_pages, m_model->filter->startTime, m_model->filter->endTime, &m_periods, goodscompact::kPeriodSlots,
        [this](const TimePeriodList &periods, int index, TimeScopeType type) { changePeriod(periods, index, type); });
    // Without a period the requests carry none: the selector says so.
    m_type = sp.start || sp.end ? TimeScopeType::scope : TimeScopeType::all;
    sp.initialType = m_type;
    m_selector = new DateScopePageSelector(sp, top);
    m_selector->setFixedWidth(200);
    topRow->addWidget(m_selector);
    root->addWidget(top);

    QVBoxLayout *column = reportbody::scrollColumn(m_scroll, QStringLiteral("goodsDetailScroll"), this);
    QWidget *content = column->parentWidget();
    m_figures = new QWidget(content);
    m_figures->setObjectName(QStringLiteral("summaryCard"));
    m_figures->setLayout(new QVBoxLayout);
    column->addWidget(m_figures);
    column->addWidget(plainLabel(tt(m_sale ? QStringLiteral("客户") : QStringLiteral("供应商")), textStyle(13, {}, true)));
    m_partner = new ReportTapRow([this] { openPartners(); }, content);
    m_partner->setObjectName(QStringLiteral("partnerCard"));
    auto *partnerRow = new QHBoxLayout(m_partner);
    m_partnerText = marked(QString(), Qt::AlignLeft, textStyle(13), m_partner);
    partnerRow->addWidget(m_partnerText, 1);
    partnerRow->addWidget(plainLabel(QStringLiteral("›"), textStyle(18, WidgetTheme::grey())));
    column->addWidget(m_partner);
    m_detailHead = new QWidget(content);
    auto *detailHead = new QHBoxLayout(m_detailHead);
    detailHead->setContentsMargins(0, 0, 0, 0);
    detailHead->addWidget(plainLabel(tt(QStringLiteral("明细")), textStyle(13, {}, true)));
    detailHead->addStretch(1);
    auto *sort = new QPushButton(tt(QStringLiteral("排序")), m_detailHead);
    sort->setObjectName(QStringLiteral("detailSort"));
    sort->setFlat(true);
    connect(sort, &QPushButton::clicked, this, [this] { sortDetail(); });
    detailHead->addWidget(sort);
    column->addWidget(m_detailHead);
    m_detail = new QWidget(content);
    m_detail->setObjectName(QStringLiteral("detailCard"));
    m_detailLines = new QVBoxLayout(m_detail);
    column->addWidget(m_detail);
    m_count = reportbody::countText(QStringLiteral("billCount"), content);
    reportbody::countHead(column, tt(QStringLiteral("历史")), m_count);
    m_rowLines = reportbody::rowsBlock(column, m_rows);
    m_footerSlot = reportbody::closeColumn(m_scroll, column);
    root->addWidget(m_scroll, 1);

    reportbody::wirePaging(
        m_scroll, [this] { return m_history.wantsNextPage(); }, [this] { loadMore(); }, [this] { refresh(); });
    rebuildSummary();
    rebuildHistory(0);
    // The first loads start when the page is first shown.
    reportbody::startOnFirstShow(this, [this] { loadData(); });
}

GoodsDetailPage::~GoodsDetailPage() = default;

QString GoodsDetailPage::titleText() const {
    return tt(m_sale ? QStringLiteral("货品销售详情") : QStringLiteral("货品进货详情"));
}

QCoro::Task<void> GoodsDetailPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::summary);
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    const qint64 id = m_goodsId;
    const bool sale = m_sale;
    // Page 1 starts with the summary: a history page of an older period is dropped.
    auto history = m_history.load(true);
    std::optional<goodscompact::Summary> got;
    if (sale) {
        if (const auto info = co_await model->getGoodsSaleInfo(id))
            got = goodscompact::summaryOf(*info);
    } else {
        if (const auto info = co_await model->getGoodsPurchaseInfo(id))
            got = goodscompact::summaryOf(*info);
    }
    if (!self.ownerAlive())
        co_return;
    if (self) {
        m_summary = got.value_or(goodscompact::Summary());
        rebuildSummary();
    }
    co_await std::move(history);
}

QCoro::Task<void> GoodsDetailPage::loadMore() { co_await m_history.load(false); }

QCoro::Task<void> GoodsDetailPage::changePeriod(TimePeriodList periods, int index, TimeScopeType type) {
    m_periods = periods;
    m_index = index;
    m_type = type;
    const TimePeriod chosen = m_periods.value(index);
    m_model->filter->startTime = chosen.start;
    m_model->filter->endTime = chosen.end;
    co_await loadData();
}

void GoodsDetailPage::sortDetail() {
    goodscompact::sortDetail(m_summary.detail, m_ascending);
    m_ascending = !m_ascending;
    rebuildSummary();
}

QWidget *GoodsDetailPage::openPartners() {
    if (m_summary.tpCount < 1)
        return nullptr;
    auto *page = new GoodsTpTotalPage(m_model, m_sale ? QStringLiteral("销售") : QStringLiteral("进货"), m_name, m_goodsId,
                                      int(m_summary.tpCount));
    QPointer<QWidget> opened(page);
    Routes::inst().to(page);
    return opened;
}

QWidget *GoodsDetailPage::openGoods() {
    QWidget *page = FormRouteList::buildForm(route::GoodsInfoPage, nlohmann::ordered_json{{"id", m_goodsId}});
    QPointer<QWidget> opened(page);
    Routes::inst().to(page);
    return opened;
}

QList<BillListItem> GoodsDetailPage::openBill(int index) {
    if (index < 0 || index >= m_history.rows.size())
        return {};
    const goodscompact::HistoryLine row = m_history.rows[index];
    QList<nlohmann::ordered_json> list;
    for (const goodscompact::HistoryLine &r : m_history.rows)
        list.append(nlohmann::ordered_json{{"id", r.id ? nlohmann::ordered_json(*r.id) : nlohmann::ordered_json()},
                                           {"type_id", billTypeNumber(r.typeId)}});
    const QList<BillListItem> bills = custreport::billListItems(list);
    reportbody::openBill(row.typeId, row.id, bills);
    return bills;
}

void GoodsDetailPage::rebuildSummary() {
    using namespace goodsdetailpage;
    const bool canView = ReportFigures::canViewCost();
    reportbody::clearLayout(m_figures->layout());
    m_figureTexts.clear();
    const QList<goodscompact::Figure> figures = goodscompact::summaryFigures(m_sale, m_summary, canView);
    auto *lay = static_cast<QVBoxLayout *>(m_figures->layout());
    for (int r = 0; r < 2; ++r) {
        auto *row = new QHBoxLayout;
        for (int c = 0; c < 3; ++c) {
            SuperRichText *t = figure(figures.value(r * 3 + c), m_figures);
            row->addWidget(t, 1);
            m_figureTexts.append(t);
        }
        lay->addLayout(row);
        if (r == 0)
            lay->addSpacing(20);
    }
    const std::optional<QString> partner = goodscompact::partnerText(m_sale, m_summary);
    m_partner->setVisible(partner.has_value());
    m_partnerText->setMarkedText(partner.value_or(QString()));

    m_detailHead->setVisible(!m_sale || !m_summary.detail.isEmpty());
    reportbody::clearLayout(m_detailLines);
    m_detail->setVisible(!m_summary.detail.isEmpty());
    for (const goodscompact::DetailLine &l : m_summary.detail) {
        auto *entry = new QWidget(m_detail);
        entry->setObjectName(QStringLiteral("detailLine"));
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 5);
        row->addWidget(reportbody::twoLines(goodscompact::specText(l), textStyle(12), entry), 2);
        row->addWidget(plainLabel(goodscompact::detailQtyPrice(m_sale, l, canView), textStyle(12, WidgetTheme::grey())), 1);
        auto *amount = plainLabel(goodscompact::detailTotal(m_sale, l, canView), textStyle(12));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(amount, 1);
        m_detailLines->addWidget(entry);
    }
    m_count->setMarkedText(goodscompact::countText(m_sale, m_summary));
}

void GoodsDetailPage::rebuildHistory(int from) {
    using namespace goodsdetailpage;
    const bool canView = ReportFigures::canViewCost();
    // The rows before `from` are drawn as they stand; those from it on are new or gone.
    from = std::clamp(from, 0, int(m_history.rows.size()));
    while (m_rowLines->count() > from) {
        QLayoutItem *it = m_rowLines->takeAt(m_rowLines->count() - 1);
        if (QWidget *w = it->widget())
            w->deleteLater();
        delete it;
    }
    for (qsizetype i = m_rowLines->count(); i < m_history.rows.size(); ++i) {
        const goodscompact::HistoryLine &r = m_history.rows[i];
        auto *row = new ReportTapRow([this, i] { openBill(int(i)); }, m_rows);
        row->setObjectName(QStringLiteral("historyRow"));
        row->setFixedHeight(75);
        auto *line = new QHBoxLayout(row);
        auto *left = new QVBoxLayout;
        const TextStyle grey = textStyle(11, WidgetTheme::grey());
        left->addWidget(plainLabel(Firm::billTypeName(r.typeId), textStyle(13, {}, true)));
        left->addWidget(plainLabel(r.tpName, grey));
        left->addWidget(plainLabel(timeStrToDate(r.date), grey));
        if (m_sale)
            left->addWidget(plainLabel(r.summary, grey));
        line->addLayout(left, 1);
        auto *right = new QVBoxLayout;
        right->addWidget(marked(goodscompact::historyQty(r), Qt::AlignRight, grey, row));
        right->addWidget(marked(goodscompact::historyTotal(m_sale, r, canView), Qt::AlignRight, grey, row));
        if (m_sale)
            right->addWidget(marked(goodscompact::historyProfit(r, canView), Qt::AlignRight,
                                    textStyle(11, QColor(0x3B, 0xD2, 0x6B)), row));
        line->addLayout(right);
        m_rowLines->addWidget(row);
    }
    m_footer = reportbody::putFooter(
        m_footerSlot, reportbody::footerParams(m_history.finished, !m_history.finished, m_history.rows.size()),
        m_rows->parentWidget(), QStringLiteral("historyFooter"));
}

QStringList GoodsDetailPage::figureTexts() const {
    QStringList out;
    for (SuperRichText *t : m_figureTexts)
        out << t->plainText();
    return out;
}

std::optional<QString> GoodsDetailPage::partnerText() const {
    const auto t = goodscompact::partnerText(m_sale, m_summary);
    return t ? std::optional<QString>(goodsdetailpage::unmarked(*t)) : std::nullopt;
}

QString GoodsDetailPage::countText() const { return m_count->plainText(); }

QStringList GoodsDetailPage::detailTexts() const {
    const bool canView = ReportFigures::canViewCost();
    QStringList out;
    for (const goodscompact::DetailLine &l : m_summary.detail)
        out << goodscompact::specText(l) + QLatin1Char(' ') + goodscompact::detailQtyPrice(m_sale, l, canView) +
                   QLatin1Char(' ') + goodscompact::detailTotal(m_sale, l, canView);
    return out;
}

QStringList GoodsDetailPage::historyTexts() const {
    const bool canView = ReportFigures::canViewCost();
    QStringList out;
    for (const goodscompact::HistoryLine &r : m_history.rows) {
        QString s = goodscompact::historyQty(r) + QLatin1Char(' ') + goodscompact::historyTotal(m_sale, r, canView);
        if (m_sale)
            s += QLatin1Char(' ') + goodscompact::historyProfit(r, canView);
        out << goodsdetailpage::unmarked(s);
    }
    return out;
}

GoodsPurInfoPage::GoodsPurInfoPage(qint64 goodsId, QString code, QString name, QString photo,
                                   std::shared_ptr<GoodsTotalModel> model, QWidget *parent)
    : GoodsDetailPage(false, goodsId, std::move(code), std::move(name), std::move(photo), std::move(model), parent) {
    setObjectName(QStringLiteral("GoodsPurInfoPage"));
}

GoodsSaleInfoPage::GoodsSaleInfoPage(qint64 goodsId, QString code, QString name, QString photo,
                                     std::shared_ptr<GoodsTotalModel> model, QWidget *parent)
    : GoodsDetailPage(true, goodsId, std::move(code), std::move(name), std::move(photo), std::move(model), parent) {
    setObjectName(QStringLiteral("GoodsSaleInfoPage"));
}

#include "moc_goods_detail_page.cpp"
