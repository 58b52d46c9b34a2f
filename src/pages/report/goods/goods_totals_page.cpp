#include "pages/report/goods/goods_totals_page.h"
#include "pages/report/report_body_parts.h"
#include "pages/report/report_tap_row.h"

#include "nav/form_routes.h"
#include "forms/report/bill/report_filter.h"
#include "model/sheet/excel_model.h"
#include "model/config/firm.h"
#include "model/report/goods_report_rules.h"
#include "model/report/goods_total_columns.h"
#include "model/report/goods_total_model.h"
#include "model/report/report_figures.h"
#include "pages/report/goods/goods_detail_page.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "widgets/image/load_image.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tab_bar/scroll_page_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace goodstotalspage {
using Json = nlohmann::ordered_json;
const QColor kOrange(0xFF, 0x8C, 0x00);
constexpr int kSearchIcon = 0xE77C;
constexpr int kFilterIcon = 58911;

// The round export button: a press and release in place exports, a drag moves it.
class FloatButton : public QWidget {
public:
    FloatButton(std::function<void()> onTap, std::function<void(QPoint)> onDrop, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap)), m_onDrop(std::move(onDrop)) {
        setObjectName(QStringLiteral("exportButton"));
        setFixedSize(goodscompact::kFloatButtonSize, goodscompact::kFloatButtonSize);
        setCursor(Qt::PointingHandCursor);
        setToolTip(tt(QStringLiteral("导出")));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(WidgetTheme::primary());
        p.drawEllipse(rect().adjusted(4, 4, -4, -4));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Excel"));
    }
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton)
            return;
        m_press = e->globalPosition().toPoint();
        m_start = pos();
        m_moved = false;
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        const QPoint d = e->globalPosition().toPoint() - m_press;
        if (d.manhattanLength() > 4)
            m_moved = true;
        if (m_moved)
            move(m_start + d);
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton)
            return;
        if (m_moved) {
            if (m_onDrop)
                m_onDrop(mapTo(window(), QPoint(0, 0)));
        } else if (rect().contains(e->position().toPoint()) && m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
    std::function<void(QPoint)> m_onDrop;
    QPoint m_press;
    QPoint m_start;
    bool m_moved = false;
};

SuperRichText *marked(const QString &text, double size, QWidget *parent, Qt::Alignment align = Qt::AlignLeft,
                      QColor color = QColor()) {
    SuperRichTextParams p;
    p.style = textStyle(size, color);
    p.textAlign = align;
    return new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(size, {}, true))}, text, p, parent);
}


QString text(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
} // namespace goodstotalspage

GoodsTotalsPage::GoodsTotalsPage(bool sale, QWidget *parent)
    : QWidget(parent), m_sale(sale), m_model(std::make_shared<GoodsTotalModel>()) {
    using namespace goodstotalspage;
    if (const auto stored = SpUtil::getObject(filterKey()))
        if (auto filter = ReportDrawerData::fromJson(*stored))
            m_model->filter = std::make_shared<ReportDrawerData>(std::move(*filter));
    // Whatever was stored, the page opens on today.
    const QDate today = TimeUtils::now().date();
    m_model->filter->startTime = QDateTime(today, QTime(0, 0, 0));
    m_model->filter->endTime = QDateTime(today, QTime(23, 59, 59));
    for (const goodscompact::DayEntry &d : goodscompact::sevenDays(today))
        m_days.append(TimePeriod{d.title, d.start, d.end});
    m_index = int(m_days.size()) - 1;
    if (const auto stored = SpUtil::getObject(QString::fromLatin1(goodscompact::kFloatPositionKey))) {
        const auto num = [&](const char *key) {
            const auto it = stored->find(key);
            return it != stored->end() && it->is_number() ? int(it->get<double>()) : 10;
        };
        m_floatPos = QPoint(num("x"), num("y"));
    }

    m_list.pageSize = goodscompact::kListPageSize;
    m_list.fetch = [this](int page) -> QCoro::Task<std::optional<QList<goodscompact::GoodsRow>>> {
        // A reload supersedes the page still on its way, as the paging does.
        const ScreenWork::Ticket self = work().latest(slot::list);
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        const bool sale = m_sale;
        if (page == 1)
            m_loadedPeriod = std::make_pair(model->filter->startTime, model->filter->endTime);
        GoodsListQueryArgs args;
        if (page == 1 && m_sortPicked) {
            args.sortIndex = m_pickIndex;
            args.sortPicked = true;
        } else if (!sorts().value(model->sortIndex).key.isEmpty()) {
            // The chosen order goes on as it is: no pick, no flip.
            args.sortIndex = model->sortIndex;
        }
        m_sortPicked = false;
        std::optional<QList<goodscompact::GoodsRow>> out;
        if (sale) {
            const auto held = co_await self(model->getGoodsSaleList(page, goodscompact::kListPageSize, args));
            if (!self)
                co_return out;
            if (const std::optional<GoodsSaleListData> &got = held) {
                out.emplace();
                for (const GoodsSaleListDataL &r : got->ls)
                    out->append(goodscompact::rowOf(r));
                if (page == 1)
                    m_firstSale = got;
            }
        } else {
            const auto held = co_await self(model->getGoodsPurchaseList(page, goodscompact::kListPageSize, args));
            if (!self)
                co_return out;
            if (const std::optional<GoodsPurListData> &got = held) {
                out.emplace();
                for (const GoodsPurListDataLs &r : got->ls)
                    out->append(goodscompact::rowOf(r));
                m_latestPur = got;
                if (page == 1) {
                    m_cardQty = got->qty.value_or(0);
                    m_cardTotal = got->total.value_or(0);
                }
            }
        }
        co_return out;
    };
    connect(&m_list, &ListPaging::listChanged, this, [this](int from) {
        rebuildCards(from);
        rebuildTotals();
    });
    connect(&m_list, &ListPaging::loadingChanged, this, [this] { rebuildCards(int(m_list.rows.size())); });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    PageAppBarParams ap;
    ap.title = reportbody::moduleTitle(plainLabel(titleText(), textStyle(16, {}, true)), goodstotal::listModuleId(!m_sale));
    const ScreenWork::Ticket self = work().alive();
    ap.actions << reportbody::iconButtons({{kSearchIcon,
                                            [self, this] {
                                                if (self)
                                                    this->openSearch();
                                            },
                                            QStringLiteral("searchButton")},
                                           {kFilterIcon,
                                            [self, this] {
                                                if (self)
                                                    this->openFilter();
                                            },
                                            QStringLiteral("filterButton")}});
    root->addWidget(new PageAppBar(ap, this));

    m_head = new QWidget(this);
    m_head->setObjectName(QStringLiteral("totalsHead"));
    m_head->setFixedHeight(50);
    auto *headRow = new QHBoxLayout(m_head);
    m_sortButton = new QPushButton(m_head);
    m_sortButton->setObjectName(QStringLiteral("sortButton"));
    m_sortButton->setFlat(true);
    connect(m_sortButton, &QPushButton::clicked, this, [self, this] {
        if (self)
            this->openSortSheet();
    });
    headRow->addWidget(m_sortButton);
    m_pages = new PageController(m_index, this);
    DateScopePageSelectorParams sp = reportbody::periodParams(
        m_pages, m_model->filter->startTime, m_model->filter->endTime, &m_days, m_sale ? 12 : 20,
        [this](const TimePeriodList &periods, int index, TimeScopeType type) { changePeriod(periods, index, type); });
    sp.initialType = TimeScopeType::section;
    sp.visibleCount = m_sale && ENV::isDesktop ? 5 : 3;
    m_selector = new DateScopePageSelector(sp, m_head);
    headRow->addWidget(m_selector, 1);
    root->addWidget(m_head);

    m_totals = new QWidget(this);
    m_totals->setObjectName(QStringLiteral("totalsCard"));
    m_totals->setLayout(new QHBoxLayout);
    root->addWidget(m_totals);

    QVBoxLayout *column = reportbody::scrollColumn(m_scroll, QStringLiteral("goodsCards"), this);
    m_cardLines = reportbody::rowsBlock(column, m_cards);
    m_footerSlot = reportbody::closeColumn(m_scroll, column);
    root->addWidget(m_scroll, 1);
    reportbody::wirePaging(
        m_scroll, [this] { return m_list.wantsNextPage(); },
        [self, this] {
            if (self)
                this->load(false);
        },
        [self, this] {
            if (self)
                this->load(true);
        });

    m_float = new FloatButton(
        [self, this] {
            if (self)
                this->exportList();
        },
        [self, this](QPoint p) {
            if (self)
                this->dropFloat(p);
        },
        this);
    rebuildTotals();
    rebuildCards(0);
}

GoodsTotalsPage::~GoodsTotalsPage() {
    SpUtil::putObject(QString::fromLatin1(goodscompact::kFloatPositionKey),
                      nlohmann::ordered_json{{"x", m_floatPos.x()}, {"y", m_floatPos.y()}});
}

QString GoodsTotalsPage::titleText() const {
    return tt(m_sale ? QStringLiteral("货品销售统计") : QStringLiteral("货品进货统计"));
}

QString GoodsTotalsPage::filterKey() const { return goodstotal::filterKey(!m_sale); }

const QList<GoodsSortOption> &GoodsTotalsPage::sorts() const { return m_sale ? m_model->saleSortList : m_model->purSortList; }

void GoodsTotalsPage::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    placeFloat();
    if (m_started) {
        reloadForSharedPeriod();
        return;
    }
    m_started = true;
    load(true);
}

QCoro::Task<void> GoodsTotalsPage::reloadForSharedPeriod() {
    const auto shared = std::make_pair(m_model->filter->startTime, m_model->filter->endTime);
    if (!m_loadedPeriod || *m_loadedPeriod == shared)
        co_return;
    m_selector->showRange(shared.first, shared.second);
    m_days = m_selector->periods();
    m_index = 0;
    m_type = m_selector->timeType();
    co_await load(true);
}

void GoodsTotalsPage::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    placeFloat();
}

void GoodsTotalsPage::placeFloat() {
    if (!m_float)
        return;
    const int size = goodscompact::kFloatButtonSize;
    m_float->move(width() - m_floatPos.x() - size, height() - m_floatPos.y() - size);
    m_float->raise();
}

void GoodsTotalsPage::dropFloat(const QPoint &topLeft) {
    const QRect page(mapTo(window(), QPoint(0, 0)), size());
    m_floatPos = goodscompact::floatDrop(topLeft, page);
    placeFloat();
}

QCoro::Task<void> GoodsTotalsPage::load(bool reset) {
    co_await m_list.load(reset);
}

QCoro::Task<void> GoodsTotalsPage::pickSort(int index) {
    m_sortPicked = true;
    m_pickIndex = index;
    m_scroll->verticalScrollBar()->setValue(0);
    co_await load(true);
}

QCoro::Task<void> GoodsTotalsPage::openSortSheet() {
    const ScreenWork::Ticket self = work().alive();
    const QList<GoodsSortOption> options = sorts();
    const int current = m_model->sortIndex;
    const bool asc = m_model->sortAsc;
    ListSheetOptions o;
    o.itemCount = int(options.size());
    o.builder = [options, current, asc](QWidget *, int i) -> QWidget * {
        auto *entry = new QWidget;
        auto *l = new QHBoxLayout(entry);
        auto *texts = new QVBoxLayout;
        const bool chosen = i == current;
        texts->addWidget(plainLabel(options[i].title, textStyle(14, chosen ? goodstotalspage::kOrange : QColor(), true)));
        texts->addWidget(plainLabel(options[i].tips, textStyle(11, WidgetTheme::grey())));
        l->addLayout(texts, 1);
        if (!options[i].key.isEmpty())
            l->addWidget(plainLabel(chosen && asc ? QStringLiteral("↑") : QStringLiteral("↓"),
                                    textStyle(14, chosen ? goodstotalspage::kOrange : WidgetTheme::grey())));
        return entry;
    };
    o.scrollToIndex = current;
    o.offsetHeight = m_head->mapTo(window(), QPoint(0, m_head->height())).y();
    const std::optional<int> picked =
        co_await self(showListSheet(SheetPosition::top, o, this));
    if (picked)
        co_await this->pickSort(*picked);
}

QCoro::Task<void> GoodsTotalsPage::changePeriod(TimePeriodList periods, int index, TimeScopeType type) {
    m_days = periods;
    m_index = index;
    m_type = type;
    const TimePeriod chosen = m_days.value(index);
    m_model->filter->startTime = chosen.start;
    m_model->filter->endTime = chosen.end;
    co_await load(true);
}

QCoro::Task<void> GoodsTotalsPage::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    const bool ok = (co_await self(ReportFilter::openDrawer(m_model->filter, filterKey()))).yes();
    if (ok)
        co_await this->load(true);
}

QCoro::Task<void> GoodsTotalsPage::openSearch() {
    using goodstotalspage::Json;
    const ScreenWork::Ticket self = work().alive();
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/goods/list");
    if (Firm::config && Firm::config->defaultPriceLevelId)
        p.params = Json{{"default_lvl_id", *Firm::config->defaultPriceLevelId}};
    p.pageSize = 30;
    p.recentKey = QStringLiteral("SearchGoods");
    p.nameKey = QStringLiteral("name");
    p.subKey = QStringLiteral("code");
    p.idKey = QStringLiteral("id");
    p.statusKey = QStringLiteral("status");
    p.title = plainLabel(tt(QStringLiteral("货品列表")), textStyle(16, {}, true));
    p.itemBuilder = [](QWidget *, const Json &row, const QString &search) -> QWidget * {
        return reportbody::searchMarked(goodstotalspage::text(row, "code") + goodstotalspage::text(row, "name"), search,
                                        goodstotalspage::kOrange);
    };
    const auto rowOfRecord = [](const Json &r) {
        goodscompact::GoodsRow g;
        const auto it = r.find("id");
        g.id = it != r.end() && it->is_number_integer() ? it->get<qint64>() : 0;
        g.code = goodstotalspage::text(r, "code");
        g.name = goodstotalspage::text(r, "name");
        g.photo = goodstotalspage::text(r, "photo");
        return g;
    };
    if (m_sale) {
        // The picker stays open; each goods opens over it on its own filter.
        p.onSelected = [self, this, rowOfRecord](const Json &record, const QList<Json> &) {
            if (self)
                this->openGoods(rowOfRecord(record), false);
        };
        co_await Routes::inst().to(new SuperSelector(std::move(p)));
        co_return;
    }
    const ScreenWork::Answer<QVariant> v = co_await self(Routes::inst().to(new SuperSelector(std::move(p))));
    if (!v.held())
        co_return;
    std::optional<Json> picked = SuperSelector::resultOf(v.answer());
    if (picked && picked->is_array())
        picked = picked->empty() ? std::nullopt : std::optional<Json>(picked->front());
    if (picked && picked->is_object())
        this->openGoods(rowOfRecord(*picked));
}

QWidget *GoodsTotalsPage::openGoods(const goodscompact::GoodsRow &row, bool withModel) {
    QWidget *page = nullptr;
    if (m_sale)
        page = new GoodsSaleInfoPage(row.id, row.code, row.name, row.photo, withModel ? m_model : nullptr);
    else
        page = new GoodsPurInfoPage(row.id, row.code, row.name, row.photo, m_model);
    QPointer<QWidget> opened(page);
    // The detail shares this page's filter: a period chosen there is this page's once it goes.
    connect(page, &QObject::destroyed, this, [this] { reloadForSharedPeriod(); });
    Routes::inst().to(page);
    return opened;
}

QString GoodsTotalsPage::periodText() const {
    return goodscompact::periodText(m_model->filter->startTime, m_model->filter->endTime);
}

QList<QVariantList> GoodsTotalsPage::purchaseRows() const {
    return goodscompact::purchaseSheet(m_list.rows, m_latestPur, periodText(), ReportFigures::canViewCost());
}

goodscompact::SaleExport GoodsTotalsPage::saleExportArgs() const {
    return goodscompact::saleExport(m_list.rows, periodText(), m_list.finished, ReportFigures::canViewCost());
}

QCoro::Task<void> GoodsTotalsPage::exportList() {
    if (m_sale) {
        goodscompact::SaleExport e = saleExportArgs();
        co_await ExcelModel::exportReportExcel(std::move(e.records), std::move(e.period), std::move(e.fields),
                                               std::move(e.columns), e.loadedAll, std::move(e.title));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    if (!m_list.finished) {
        ConfirmRequest ask;
        ask.content =
            tt(QStringLiteral("数据没有加载完全，可向下滑动全部数据后再试。\n\n确认将列表数据转为excel文件进行分享吗?"));
        const bool ok = (co_await self(DialogHooks::showConfirm(ask))).yes();
        if (!ok)
            co_return;
    }
    const QList<QVariantList> rows = purchaseRows();
    co_await ExcelModel::exportExcelFile(titleText() + periodText(), rows);
}

void GoodsTotalsPage::rebuildTotals() {
    using namespace goodstotalspage;
    const double qty = m_sale ? (m_firstSale ? m_firstSale->qty.value_or(0) : 0) : m_cardQty;
    const double total = m_sale ? (m_firstSale ? m_firstSale->total.value_or(0) : 0) : m_cardTotal;
    const double profit = m_sale && m_firstSale ? m_firstSale->profit.value_or(0) : 0;
    reportbody::clearLayout(m_totals->layout());
    for (const goodscompact::Figure &f : goodscompact::totalsCard(m_sale, qty, total, profit, ReportFigures::canViewCost())) {
        SuperRichTextParams p;
        p.style = textStyle(12, WidgetTheme::grey());
        p.textAlign = Qt::AlignCenter;
        auto *t = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(15, {}, true))},
                                    f.label + QStringLiteral("\n┋") + f.value + QStringLiteral("┋"), p, m_totals);
        t->setObjectName(QStringLiteral("totalFigure"));
        m_totals->layout()->addWidget(t);
    }
    // The sort button follows the model's entry and direction.
    const GoodsSortOption option = sorts().value(m_model->sortIndex);
    m_sortButton->setText(option.title + QLatin1Char(' ') +
                          (option.key.isEmpty() ? QString() : m_model->sortAsc ? QStringLiteral("↑") : QStringLiteral("↓")));
}

void GoodsTotalsPage::rebuildCards(int from) {
    using namespace goodstotalspage;
    // After a reload (also one that failed) the old cards go.
    if (from <= 0 || m_cardLines->count() > m_list.rows.size())
        reportbody::clearLayout(m_cardLines);
    const bool canView = ReportFigures::canViewCost();
    const QList<GoodsSortOption> options = sorts();
    const int current = m_model->sortIndex;
    const QString key = options.value(current).key;
    for (int i = int(m_cardLines->count()); i < m_list.rows.size(); ++i) {
        const goodscompact::GoodsRow row = m_list.rows[i];
        auto *card = new ReportTapRow([this, row] { openGoods(row); }, m_cards);
        card->setObjectName(QStringLiteral("goodsCard"));
        auto *line = new QHBoxLayout(card);
        if (!row.photo.isEmpty()) {
            line->addWidget(reportbody::goodsPhoto(row.photo, 45, card));
        } else {
            line->addSpacing(4);
        }
        auto *left = new QVBoxLayout;
        left->addWidget(new CodeNameWidget(row.code, row.name, row.unitName, card));
        if (m_sale)
            left->addWidget(plainLabel(tt(QStringLiteral("笔数")) + QStringLiteral("：") + numToStr(double(row.count)),
                                       textStyle(12, WidgetTheme::grey())));
        line->addLayout(left, 1);
        auto *right = new QVBoxLayout;
        if (!key.isEmpty()) {
            auto *value = marked(QStringLiteral("┋") + sortValue(i) + QStringLiteral("┋"), 15, card, Qt::AlignRight);
            value->setObjectName(QStringLiteral("sortValue"));
            right->addWidget(value);
            right->addWidget(marked(options.value(current).title, 11, card, Qt::AlignRight, WidgetTheme::grey()));
        }
        for (const goodscompact::Figure &f : goodscompact::cardFigures(m_sale, options, current, row, canView))
            right->addWidget(marked(f.label + QStringLiteral("：┋") + f.value + QStringLiteral("┋"), 12, card,
                                    Qt::AlignRight));
        line->addLayout(right);
        m_cardLines->addWidget(card);
    }
    m_footer = reportbody::putFooter(m_footerSlot,
                                     reportbody::footerParams(m_list.finished, m_list.loading, m_list.rows.size()),
                                     m_cards->parentWidget(), QStringLiteral("goodsFooter"));
}

QStringList GoodsTotalsPage::totalsTexts() const {
    const double qty = m_sale ? (m_firstSale ? m_firstSale->qty.value_or(0) : 0) : m_cardQty;
    const double total = m_sale ? (m_firstSale ? m_firstSale->total.value_or(0) : 0) : m_cardTotal;
    const double profit = m_sale && m_firstSale ? m_firstSale->profit.value_or(0) : 0;
    QStringList out;
    for (const goodscompact::Figure &f : goodscompact::totalsCard(m_sale, qty, total, profit, ReportFigures::canViewCost()))
        out << f.label + QLatin1Char(' ') + f.value;
    return out;
}

QString GoodsTotalsPage::sortValue(int row) const {
    if (row < 0 || row >= m_list.rows.size())
        return QString();
    return goodscompact::sortValueText(m_sale, sorts().value(m_model->sortIndex).key, m_list.rows[row],
                                       ReportFigures::canViewCost());
}

QStringList GoodsTotalsPage::cardTexts(int row) const {
    QStringList out;
    if (row < 0 || row >= m_list.rows.size())
        return out;
    for (const goodscompact::Figure &f :
         goodscompact::cardFigures(m_sale, sorts(), m_model->sortIndex, m_list.rows[row], ReportFigures::canViewCost()))
        out << f.label + QStringLiteral("：") + f.value;
    return out;
}

GoodsPurListPage::GoodsPurListPage(QWidget *parent) : GoodsTotalsPage(false, parent) {
    setObjectName(QStringLiteral("GoodsPurListPage"));
}

GoodsSaleListPage::GoodsSaleListPage(QWidget *parent) : GoodsTotalsPage(true, parent) {
    setObjectName(QStringLiteral("GoodsSaleListPage"));
}

#include "moc_goods_totals_page.cpp"
