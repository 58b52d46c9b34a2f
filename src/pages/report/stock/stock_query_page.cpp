#include "pages/report/stock/stock_query_page.h"

#include "nav/app_route_observer.h"
#include "nav/form_routes.h"
#include "model/base_field.h"
#include "model/report/report_figures.h"
#include "model/stock/stock_model.h"
#include "pages/base/goods/goods_list_filter.h"
#include "pages/report/report_body_parts.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "ui/util/icon_provider.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "util/utils.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/barcode_listener.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/goods_class_sidebar.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using SqpJson = nlohmann::ordered_json;
constexpr int kSqpSearchIcon = 0xE77C;
constexpr int kSqpScanIcon = 0xE645;
constexpr int kSqpFilterIcon = 0xE61F;
constexpr int kSqpAscIcon = 0xE7F1;
constexpr int kSqpDescIcon = 0xE7F2;
constexpr int kSqpPickerPageSize = 30;
constexpr qint64 kSqpModuleId = 402; // its help video
const QColor kSqpMark = QColor::fromRgba(0xFFFB7135);

QString sqpHidden() { return QString::fromLatin1(ReportFigures::kHiddenCost); }
QString sqpGoodsTitle(const QString &code, const QString &name) {
    return BaseField::codeBeforeName ? code + name : name + code;
}
QString sqpJsonText(const SqpJson &row, const char *key) {
    const auto it = row.find(key);
    if (it == row.end())
        return QString();
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number())
        return QString::fromStdString(it->dump());
    return QString();
}
} // namespace

StockQueryPage::StockQueryPage(QWidget *parent) : ListPageState<StockListData>(parent) {
    setObjectName(QStringLiteral("StockQueryPage"));
    m_sort = StockListRows::storedSort();
    m_class.id = 0;
    m_class.name = tt(QStringLiteral("全部货品分类"));
    m_showClass = SpUtil::getBool(QStringLiteral("showSideClass"), true);
    m_filter = std::make_shared<GoodsListDrawerData>();
    titleCentered = false;
    // The scanner listens only while nothing lies over the list.
    AppRouteObserver::instance().subscribe(this, {[this] { didPushNext(); }, [this] { didPopNext(); }});
}

QWidget *StockQueryPage::title() {
    return reportbody::moduleTitle(plainLabel(tt(QStringLiteral("库存查询")), textStyle(16, {}, true)), kSqpModuleId);
}

QCoro::Task<void> StockQueryPage::initialData() {
    if (SpUtil::getObject(QString::fromLatin1(GoodsListDrawerData::kStockListKey)))
        *m_filter = GoodsListDrawerData::load(QString::fromLatin1(GoodsListDrawerData::kStockListKey));
    emptyText = [] { return plainLabel(tt(QStringLiteral("没有库存数据，请先进货入库")), textStyle(13, WidgetTheme::grey())); };
    // The totals arrive beside the first page.
    loadStockClassTotal();
    co_return;
}

QCoro::Task<void> StockQueryPage::loadStockClassTotal() {
    // Quick picks put several requests in flight: only the answer to the latest one counts.
    const ScreenWork::Ticket self = work().latest(slot::classTotal);
    // The code filter never narrows the totals.
    auto totals = co_await self(
        StockModel::loadStockClassTotal(m_class.id.value_or(0), *m_filter, m_whseId, QString(), m_showZero));
    if (!totals)
        co_return;
    m_totals = *totals;
    Q_EMIT paging().exceptChanged();
}

QCoro::Task<std::optional<QList<StockListData>>> StockQueryPage::loadPageData(int page) {
    StockListArgs args;
    args.classId = m_class.id.value_or(0);
    args.filter = *m_filter;
    args.page = page;
    args.pageSize = pageSize;
    args.barcode = m_code;
    args.showPackage = true;
    args.showZero = m_showZero;
    args.sortAsc = m_sort.asc;
    args.sortField = m_sort.field();
    args.whseId = m_whseId;
    const QList<StockListData> rows = co_await StockModel::loadStockList(args);
    co_return rows;
}

void StockQueryPage::redraw() {
    Q_EMIT paging().listChanged(0);
    Q_EMIT paging().exceptChanged();
}

// ---- title, head, side, banner ----

QList<QWidget *> StockQueryPage::buildHeaderActions() {
    return reportbody::iconButtons({
        {kSqpSearchIcon, [this] { openSearch(); }},
        {kSqpScanIcon, [this] { scan(); }},
        {kSqpFilterIcon, [this] { openFilter(); }},
    });
}

QWidget *StockQueryPage::buildListHead() {
    auto *head = new QWidget();
    head->setObjectName(QStringLiteral("stockQueryHead"));
    auto *row = new QHBoxLayout(head);
    ExCheckBoxParams zero;
    zero.text = tt(QStringLiteral("零库存"));
    zero.value = m_showZero;
    zero.onChanged = [this](bool on) { setShowZero(on); };
    row->addWidget(new ExCheckBox(zero, head));
    ExIconButtonParams sort;
    sort.text = tt(QString::fromUtf8(StockListRows::sortChoices().at(m_sort.index).title));
    sort.icon = m_sort.asc ? kSqpAscIcon : kSqpDescIcon;
    sort.onPressedTask = [this] { return openSortSheet(); };
    auto *sortButton = new ExIconButton(sort, head);
    sortButton->setObjectName(QStringLiteral("stockQuerySort"));
    sortButton->setProperty("sortAsc", m_sort.asc);
    row->addWidget(sortButton);
    row->addStretch();
    row->addWidget(new SelectStockMenu([this](qint64 id) { setWarehouse(id); }, 100, Qt::AlignRight | Qt::AlignVCenter, head));
    return head;
}

QWidget *StockQueryPage::buildListSideWidget() {
    if (!m_showClass) {
        auto *gap = new QWidget();
        gap->setFixedWidth(10);
        return gap;
    }
    GoodsClassSideBar::Params p;
    p.onChanged = [this](const GoodsClassData &c) { setClass(c); };
    return new GoodsClassSideBar(p);
}

QWidget *StockQueryPage::buildListFirstWidget() {
    auto *box = new QWidget();
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    if (!m_code.isEmpty()) {
        QString text = tt(QStringLiteral("筛选")) + QStringLiteral("：") + m_code;
        if (rows.isEmpty() && !loading)
            text += QStringLiteral("，") + tt(QStringLiteral("没有找到"));
        auto *banner = new QPushButton(IconProvider::icon(0xE6F3, WidgetTheme::grey(), 14), text, box);
        banner->setObjectName(QStringLiteral("stockQueryBanner"));
        banner->setFlat(true);
        banner->setLayoutDirection(Qt::RightToLeft);
        connect(banner, &QPushButton::clicked, this, [this] { clearCode(); });
        col->addWidget(banner);
    }
    // The keyboard-wedge scanner types into a hidden field of this strip.
    auto *strip = new QWidget();
    strip->setFixedHeight(1);
    auto *listener = new BarcodeKeyboardListener(strip, [this](const QString &code) { onBarCodeScanned(code); }, nullptr, box);
    listener->setObjectName(QStringLiteral("stockQueryListener"));
    m_listener = listener;
    if (!AppRouteObserver::isUppermost(this))
        listener->stopListen();
    col->addWidget(listener);
    return box;
}

QWidget *StockQueryPage::buildListItem(int, const StockListData &row) {
    auto *item = new QWidget();
    item->setObjectName(QStringLiteral("stockQueryEntry"));
    auto *col = new QVBoxLayout(item);
    QLabel *title = plainLabel(sqpGoodsTitle(row.code, row.name), textStyle(14, {}, true), QStringLiteral("entryTitle"));
    title->setWordWrap(true);
    title->setMaximumHeight(2 * title->fontMetrics().lineSpacing()); // at most two lines
    col->addWidget(title);
    auto *line = new QHBoxLayout();
    if (!row.photo.isEmpty()) {
        GoodsImageParams img;
        img.photo = row.photo;
        img.size = 60;
        img.styleSuffix = QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
        img.name = row.code + row.name;
        line->addWidget(new GoodsImageWidget(img, item));
    }
    auto *figures = new QVBoxLayout();
    const bool cost = ReportFigures::canViewCost();
    const auto avg = StockListRows::averagePrice(row.stockTotal, row.stockQty);
    const QString avgText = !cost ? sqpHidden() : avg ? roundToPrice(avg->toDouble()) : QString();
    figures->addWidget(plainLabel(tt(QStringLiteral("均价")) + QStringLiteral("：") + avgText, textStyle(12), QStringLiteral("entryAverage")));
    figures->addWidget(plainLabel(tt(QStringLiteral("金额")) + QStringLiteral("：") +
                                      (cost ? roundToTotal(row.stockTotal, {.def = QStringLiteral("0")}) : sqpHidden()),
                                  textStyle(12), QStringLiteral("entryAmount")));
    const auto updated = strToDate(row.updateTime);
    if (updated)
        figures->addWidget(plainLabel(TimeUtils::pastFormat(*updated) + QLatin1Char(' ') + tt(QStringLiteral("更新")),
                                      textStyle(11, WidgetTheme::grey())));
    line->addLayout(figures, 1);
    auto *right = new QVBoxLayout();
    right->addWidget(plainLabel(roundToQty(row.stockQty) + row.unitName, textStyle(15, kSqpMark, true), QStringLiteral("entryQty")));
    if (row.unitType == 3) {
        QList<SqpJson> units;
        for (const StockListDataSpecList &s : row.specList)
            units.append(SqpJson{{"id", s.id.value_or(0)}, {"name", s.name.toStdString()}, {"unit_rate", s.unitRate}});
        right->addWidget(plainLabel(getMultiRateStr(units, row.stockQty), textStyle(11, WidgetTheme::grey())));
    }
    line->addLayout(right);
    col->addLayout(line);
    return item;
}

QWidget *StockQueryPage::buildListFooter() {
    const qint64 count = m_totals ? m_totals->stockCount.value_or(0) : 0;
    const double qty = m_totals ? m_totals->stockQty.value_or(0) : 0;
    const double total = m_totals ? m_totals->stockTotal.value_or(0) : 0;
    const QString text = tt(QStringLiteral("分类款数")) + QStringLiteral("：┋") + QString::number(count) + QStringLiteral("┋  ") +
                         tt(QStringLiteral("数量")) + QStringLiteral("：┋") + roundToQty(qty, {.def = QStringLiteral("0")}) +
                         QStringLiteral("┋  ") + tt(QStringLiteral("金额")) + QStringLiteral("：┋") +
                         (ReportFigures::canViewCost() ? roundToTotal(total, {.def = QStringLiteral("0")}) : sqpHidden()) +
                         QStringLiteral("┋");
    auto *footer = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, kSqpMark, true))}, text,
                                     {.textAlign = Qt::AlignRight});
    footer->setObjectName(QStringLiteral("stockQueryTotals"));
    return footer;
}

// ---- actions ----

void StockQueryPage::setShowZero(bool on) {
    m_showZero = on;
    loadListData(true);
    loadStockClassTotal();
}

void StockQueryPage::pickSort(int choice) {
    m_sort.pick(choice);
    StockListRows::storeSort(m_sort);
    Q_EMIT paging().exceptChanged();
    loadListData(true);
}

QCoro::Task<void> StockQueryPage::openSortSheet() {
    const ScreenWork::Ticket self = work().alive();
    ListSheetOptions o;
    o.itemCount = int(StockListRows::sortChoices().size());
    const StockListRows::StockListSort current = m_sort;
    o.builder = [current](QWidget *, int i) -> QWidget * {
        auto *row = new QWidget();
        auto *l = new QHBoxLayout(row);
        const bool on = i == current.index;
        l->addWidget(plainLabel(tt(QString::fromUtf8(StockListRows::sortChoices().at(i).title)),
                                on ? textStyle(14, kSqpMark, true) : textStyle(14)));
        l->addStretch();
        l->addWidget(plainLabel(tt(QStringLiteral("点击反序")), textStyle(11, WidgetTheme::grey())));
        auto *icon = new QLabel(row);
        icon->setPixmap(IconProvider::pixmap(on && current.asc ? kSqpAscIcon : kSqpDescIcon, 16,
                                             on ? kSqpMark : WidgetTheme::grey()));
        l->addWidget(icon);
        return row;
    };
    if (QWidget *h = findChild<QWidget *>(QStringLiteral("stockQueryHead")))
        o.offsetHeight = h->mapTo(window(), QPoint(0, h->height())).y() - 4;
    const std::optional<int> picked =
        co_await self(showListSheet(SheetPosition::top, o, this));
    if (picked)
        pickSort(*picked);
}

void StockQueryPage::setWarehouse(qint64 whseId) {
    m_whseId = whseId;
    loadStockClassTotal();
    loadListData(true);
}

void StockQueryPage::setClass(const GoodsClassData &goodsClass) {
    m_class = goodsClass;
    loadStockClassTotal();
    loadListData(true);
}

QCoro::Task<void> StockQueryPage::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    // A side drawer, as the other report filters.
    const ScreenWork::Answer<QVariant> answer = co_await self(
        showDrawerDialog(new GoodsListFilter(m_filter, QString::fromLatin1(GoodsListDrawerData::kStockListKey))));
    if (!answer.held())
        co_return;
    const bool applied = answer.answer().toBool();
    if (QWidget *f = focusWidget())
        f->clearFocus();
    if (!applied)
        co_return;
    loadListData(true);
    loadStockClassTotal();
}

QCoro::Task<void> StockQueryPage::scan() {
    const ScreenWork::Ticket self = work().alive();
    if (const std::optional<QString> code = co_await self(Utils::scan()))
        co_await onBarCodeScanned(*code);
}

QCoro::Task<void> StockQueryPage::onBarCodeScanned(QString code) {
    if (code.isEmpty())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    m_code = code;
    if (!co_await self(loadListData(true)))
        co_return;
    redraw();
    if (rows.size() == 1 && rows.first().id)
        co_await openDetail(*rows.first().id);
}

void StockQueryPage::clearCode() {
    m_code.clear();
    loadListData(true);
    redraw();
}

void StockQueryPage::goBack() {
    if (!m_code.isEmpty()) {
        clearCode();
        return;
    }
    Routes::inst().back();
}

QCoro::Task<void> StockQueryPage::openSearch() {
    const ScreenWork::Ticket self = work().alive();
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("report/stock/list");
    p.pageSize = kSqpPickerPageSize;
    p.recentKey = QStringLiteral("searchStockGoods");
    // The search lists stock under the page's own warehouse and switches (the service asks them).
    StockListArgs args;
    args.showPackage = true;
    args.showZero = m_showZero;
    args.whseId = m_whseId;
    StockModel::Json query = StockModel::stockListQuery(args);
    query.erase("page");
    query.erase("page_size");
    p.params = std::move(query);
    p.recentCount = 9;
    p.title = plainLabel(tt(QStringLiteral("库存商品")), textStyle(16, {}, true));
    p.subKey = QStringLiteral("code");
    p.itemBuilder = [](QWidget *, const SqpJson &row, const QString &search) -> QWidget * {
        auto *box = new QWidget();
        auto *l = new QVBoxLayout(box);
        QString title = sqpGoodsTitle(sqpJsonText(row, "code"), sqpJsonText(row, "name"));
        if (!search.isEmpty())
            title.replace(search, QStringLiteral("┋") + search + QStringLiteral("┋"));
        l->addWidget(new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14, kSqpMark, true))}, title,
                                       {.maxLines = 2}, box));
        l->addWidget(plainLabel(tt(QStringLiteral("库存")) + QStringLiteral("：") + sqpJsonText(row, "stock_qty"),
                                textStyle(11, WidgetTheme::grey())));
        return box;
    };
    const ScreenWork::Answer<QVariant> v = co_await self(Routes::inst().to(new SuperSelector(std::move(p))));
    if (!v.held())
        co_return;
    const std::optional<SqpJson> picked = SuperSelector::resultOf(v.answer());
    if (!picked || !picked->is_object())
        co_return;
    const auto id = picked->find("id");
    if (id != picked->end() && id->is_number_integer())
        co_await openDetail(id->get<qint64>());
}

void StockQueryPage::didPushNext() {
    if (m_listener)
        m_listener->stopListen();
}

void StockQueryPage::didPopNext() {
    if (m_listener)
        m_listener->openListen();
}

QCoro::Task<void> StockQueryPage::openDetail(qint64 goodsId) {
    const ScreenWork::Ticket self = work().alive();
    Q_EMIT detailOpened(goodsId);
    co_await self(Routes::inst().to(new StockQueryInfoPage(goodsId, m_whseId)));
}

void StockQueryPage::onPressedItem(const StockListData &row) {
    if (row.id)
        openDetail(*row.id);
}

void StockQueryPage::onShow() {
    if (appBar() && appBar()->backButton())
        appBar()->backButton()->installEventFilter(this);
}

bool StockQueryPage::eventFilter(QObject *o, QEvent *e) {
    // The back button clears a code filter before it closes the page.
    if (appBar() && o == appBar()->backButton() && e->type() == QEvent::MouseButtonRelease && !m_code.isEmpty()) {
        clearCode();
        return true;
    }
    return ListPageState<StockListData>::eventFilter(o, e);
}

void StockQueryPage::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        goBack();
        return;
    }
    ListPageState<StockListData>::keyPressEvent(e);
}

#include "moc_stock_query_page.cpp"
