#include "widgets/list/bottom_data_sheet.h"

#include "nav/form_routes.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/dashed_container/dashed_container.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/list/row_stack.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/text/wrap_label.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

double hostHeight() {
    QWidget *host = DialogRoute::defaultHost();
    return host ? host->height() : 800;
}

// The sheet's box: the scaffold colour with the style's corners.
class SheetBox : public QWidget {
public:
    SheetBox(BorderRadius radius, QColor color) : m_radius(radius), m_color(color) {}

protected:
    void paintEvent(QPaintEvent *) override {
        paintBox(this, QRectF(rect()), {.color = m_color, .borderRadius = m_radius});
    }

private:
    BorderRadius m_radius;
    QColor m_color;
};

ExIconButton *headerButton(std::optional<int> icon, std::optional<QString> text, std::function<void()> onPressed,
                           const QString &name) {
    ExIconButtonParams p;
    p.icon = icon;
    p.text = text;
    p.textStyle = textStyle(14.2);
    p.style = ButtonInfoStyle::RIT;
    p.padding = EdgeInsets::symmetric(8, 3);
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(name);
    return b;
}

// The add cell: a plus in a dashed box; `button` is the plus.
DashedContainer *dashedAdd(std::function<QCoro::Task<void>()> onAdd, ExIconButton *&button) {
    ExIconButtonParams ap;
    ap.icon = BottomDataSheet::kPlusIcon;
    ap.color = WidgetTheme::primary();
    ap.onPressedTask = std::move(onAdd);
    button = new ExIconButton(ap);
    button->setObjectName(QStringLiteral("sheetAdd"));
    DashedContainerParams dp;
    dp.dashColor = WidgetTheme::primary();
    return new DashedContainer(button, dp);
}
} // namespace

QCoro::Task<QVariant> showBottomWidget(QWidget *child) {
    auto *box = new SheetBox(BorderRadius::circular(10), WidgetTheme::card());
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
    box->setMaximumHeight(int(0.85 * hostHeight()));
    DialogRouteOptions ro;
    ro.barrierColor = QColor::fromRgba(0xAA000000);
    DialogRoute *route = DialogRoute::push(box, ro);
    QVariant v = co_await route->result();
    co_return v;
}

QCoro::Task<QVariant> showBottomScrollSheet(QWidget *child, BottomScrollSheetOptions options) {
    MousePanScrollViewParams sp;
    sp.padding = options.padding;
    auto *view = new MousePanScrollView(child, sp);
    view->setObjectName(QStringLiteral("bottomScrollSheet"));
    view->setMaximumHeight(int(0.8 * hostHeight()));
    ScaffoldDialogOptions so;
    so.title = options.title;
    so.actions = options.actions;
    so.width = 400;
    so.height = options.height;
    so.barrierDismissible = options.barrierDismissible.value_or(true);
    QVariant v = co_await showScaffoldDialog(view, so);
    co_return v;
}

QWidget *bottomListNameCell(const QString &name) {
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(textStyle(14.2).font());
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, 400));
    label->setToolTip(plainToolTip(name));
    return label;
}

// ---- the data sheet ----

BottomDataSheet::BottomDataSheet(DataSheetArgs args, QWidget *parent) : QWidget(parent), m_a(std::move(args)) {
    setObjectName(QStringLiteral("bottomDataSheet"));
    m_selected = m_a.selected;
    m_dataList = m_a.dataList.value_or(QList<std::any>());
    m_selectAll = !m_selected.isEmpty();

    const SheetStyle &st = m_a.style;
    auto *box = new SheetBox(st.borderRadius.value_or(BorderRadius::circular(10)), WidgetTheme::scaffold());
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_header = new QWidget;
    m_header->setFixedHeight(50);
    new QHBoxLayout(m_header);
    col->addWidget(m_header);

    m_gridBox = new QWidget;
    m_grid = new RowStack({.columns = std::max(1, st.columns), .spacing = 5});
    m_gridColumn = new QVBoxLayout(m_gridBox);
    m_gridColumn->setContentsMargins(st.padding.margins());
    m_gridColumn->setSpacing(0);
    m_gridColumn->addWidget(m_grid);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("sheetGrid"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_gridBox);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (selector::atEnd(m_scroll) && !m_loading && !m_finished)
            buildSheetList(false);
    });
    selector::refillWhenGrown(m_scroll, [this] {
        if (!m_entries.isEmpty())
            fillView();
    });
    auto *pan = new MousePanScroll(m_scroll, {KeyType::Arrow, KeyType::Page, KeyType::Home});
    col->addWidget(pan, 1);

    m_empty = m_a.emptyWidget ? m_a.emptyWidget() : new QWidget;
    m_empty->setObjectName(QStringLiteral("sheetEmpty"));
    col->addWidget(m_empty, 1);

    if (st.isAdd && st.addAtBottom) {
        ExIconButton *inner = nullptr;
        auto *dashed = dashedAdd([this] { return add(); }, inner);
        m_bottomBar = new QWidget;
        m_bottomBar->setObjectName(QStringLiteral("sheetAddBar"));
        m_bottomBar->setFixedHeight(60);
        auto *bl = new QVBoxLayout(m_bottomBar);
        bl->setContentsMargins(10, 8, 10, 8);
        bl->addWidget(dashed);
        col->addWidget(m_bottomBar);
        m_addCell = inner;
    }

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(box);
    rebuild();
    buildSheetList(true);
}

BottomDataSheet::~BottomDataSheet() = default;

QCoro::Task<void> BottomDataSheet::buildSheetList(bool refresh) {
    // A refresh (a search, a reload) supersedes a load in flight, whose page is then dropped.
    if (!refresh && (m_loading || m_finished))
        co_return;
    if (refresh) {
        m_page = 1;
        m_entries.clear();
        m_finished = false;
    }
    m_loading = true;
    rebuild();
    const int page = m_page;
    // Each load makes the one before it stale (a search started meanwhile).
    m_listTicket = m_work.latest(slot::list);
    const auto ticket = m_listTicket;
    QList<std::any> fetched;
    if (m_a.dataList) {
        fetched = m_dataList.mid(qsizetype(page - 1) * kPageSize, kPageSize);
    } else if (m_a.dataListBuilder) {
        auto builder = m_a.dataListBuilder;
        const QString q = m_search;
        std::optional<QList<std::any>> got = co_await ticket(builder(page, kPageSize, q));
        if (!got)
            co_return;
        fetched = std::move(*got);
    }
    m_page = page + 1;
    m_finished = fetched.size() < kPageSize;
    if (m_entries.isEmpty() && m_a.defaultData) {
        SheetData<std::any> d{*m_a.defaultData, m_a.indexOf && m_a.indexOf(m_selected, *m_a.defaultData) >= 0};
        m_entries.append(d);
    }
    for (const std::any &r : fetched) {
        const bool checked = m_a.indexOf && m_a.indexOf(m_selected, r) >= 0;
        m_entries.append(SheetData<std::any>{r, checked});
    }
    m_cellCount = int(m_entries.size()) + (m_a.style.isAdd && !m_a.style.addAtBottom ? 1 : 0);
    m_loading = false;
    rebuild();
    fillView();
}

void BottomDataSheet::fillView() {
    const auto ticket = m_listTicket;
    selector::loadWhileNotFilled(
        this, m_scroll, [this, ticket] { return ticket && !m_finished && !m_loading; },
        [this] { buildSheetList(false); });
}

void BottomDataSheet::rebuildHeader() {
    QLayout *row = m_header->layout();
    selector::clearLayout(row);
    m_searchBtn = m_headerAddBtn = m_selectAllBtn = m_clearBtn = m_confirmBtn = nullptr;
    auto *h = static_cast<QHBoxLayout *>(row);
    h->setContentsMargins(4, 0, 4, 0);
    m_closeBtn = headerButton(kCloseIcon, std::nullopt, [this] { closeSheet(); }, QStringLiteral("sheetClose"));
    h->addWidget(m_closeBtn);
    if (!m_a.style.title.isEmpty()) {
        auto *title = new QLabel(m_a.style.title);
        title->setFont(textStyle(14.2).font());
        h->addWidget(title);
    }
    h->addStretch();
    if (m_a.dataListBuilder) {
        m_searchBtn = headerButton(kSearchIcon, std::nullopt, [this] { search(); }, QStringLiteral("sheetSearch"));
        h->addWidget(m_searchBtn);
    }
    if (m_a.style.isAdd && m_entries.size() > 10) {
        m_headerAddBtn = headerButton(kAddIcon, std::nullopt, [this] { add(); }, QStringLiteral("sheetHeaderAdd"));
        h->addWidget(m_headerAddBtn);
    }
    if (m_a.style.multiSelect) {
        m_selectAllBtn = headerButton(std::nullopt, tt(QStringLiteral("全选/全清")), [this] { toggleSelectAll(); },
                                      QStringLiteral("sheetSelectAll"));
        h->addWidget(m_selectAllBtn);
    } else if (m_a.style.showClear) {
        m_clearBtn = headerButton(kClearIcon, tt(QStringLiteral("清除")), [this] { clear(); }, QStringLiteral("sheetClear"));
        h->addWidget(m_clearBtn);
    }
    if (m_a.style.multiSelect) {
        m_confirmBtn = headerButton(kConfirmIcon, std::nullopt, [this] { confirm(); }, QStringLiteral("sheetConfirm"));
        h->addWidget(m_confirmBtn);
    }
}

QWidget *BottomDataSheet::buildCell(int i) {
    const SheetStyle &st = m_a.style;
    const SheetData<std::any> &e = m_entries.at(i);
    QWidget *content = m_a.itemBuilder ? m_a.itemBuilder(e.data, i, e.checked, [this] { refreshList(); }) : nullptr;
    QList<QWidget *> parts;
    if (st.isEdit) {
        ExIconButtonParams ep;
        ep.icon = kEditIcon;
        ep.onPressed = [this, i] { editEntry(i); };
        auto *edit = new ExIconButton(ep);
        edit->setObjectName(QStringLiteral("sheetEdit"));
        parts << edit;
    }
    if (content)
        parts << content;
    FlexParams fp;
    fp.flexList = st.isEdit ? QList<int>{0, 1} : QList<int>{1};
    auto *flex = new FlexList(parts, fp);
    ExIconButton *tile = selectIconButton(flex, e.checked, [this, i] { tapEntry(i); }, st.itemHeight);
    if (content)
        setTextColor(content, e.checked ? QColor(Qt::white) : WidgetTheme::text());
    // The edit button is a button of its own inside the tile.
    for (ExIconButton *b : flex->findChildren<ExIconButton *>())
        b->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    tile->setObjectName(QStringLiteral("sheetCell"));
    tile->setProperty("checked", e.checked);
    tile->setFixedHeight(int(st.itemHeight));
    return tile;
}

void BottomDataSheet::refreshCell(int i) {
    if (i < 0 || i >= m_cells.size() || i >= m_entries.size())
        return;
    QWidget *tile = buildCell(i);
    m_grid->replace(i, tile);
    m_cells[i] = tile;
    editButtonsChanged();
}

void BottomDataSheet::editButtonsChanged() {
    m_editBtns.clear();
    for (QWidget *cell : m_cells)
        if (auto *b = cell->findChild<ExIconButton *>(QStringLiteral("sheetEdit")))
            m_editBtns.append(b);
}

void BottomDataSheet::rebuild() {
    rebuildHeader();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int keep = bar->value();
    const QSignalBlocker block(bar);
    // Cells already built stay; fewer entries (a reload) start the grid afresh.
    if (m_cells.size() > m_entries.size())
        m_cells.clear();
    // The add tile follows the cells; it is made again after them.
    m_grid->truncate(int(m_cells.size()));
    m_addTile = nullptr;
    // Everything under the grid goes; the grid layout itself stays first.
    while (m_gridColumn->count() > 1) {
        QLayoutItem *item = m_gridColumn->takeAt(1);
        if (QWidget *w = item->widget())
            w->hide(), w->deleteLater();
        delete item;
    }
    if (!m_bottomBar)
        m_addCell = nullptr;
    m_footer = nullptr;

    const SheetStyle &st = m_a.style;
    for (int i = int(m_cells.size()); i < m_entries.size(); ++i) {
        QWidget *tile = buildCell(i);
        m_cells.append(tile);
        m_grid->append(tile);
    }
    editButtonsChanged();
    if (st.isAdd && !st.addAtBottom) {
        ExIconButton *inner = nullptr;
        auto *dashed = dashedAdd([this] { return add(); }, inner);
        dashed->setFixedHeight(int(st.itemHeight));
        m_grid->append(dashed);
        m_addCell = inner;
        m_addTile = dashed;
    }

    const bool any = !m_entries.isEmpty();
    if (any) {
        ListFooterParams fp;
        // A paged list says its total only once it has ended.
        fp.loading = m_a.dataListBuilder ? !m_finished : m_loading;
        fp.finished = m_a.dataListBuilder ? m_finished : !m_loading;
        fp.showTotal = bool(m_a.dataListBuilder);
        fp.total = m_entries.size();
        fp.height = 40;
        m_footer = new ListFooter(fp);
        m_gridColumn->addWidget(m_footer);
    }
    const double gap = st.addAtBottom ? 40 : (st.flushBottom ? 0 : 10);
    m_gridColumn->addSpacing(int(gap));
    m_gridColumn->addStretch();
    m_scroll->parentWidget()->setVisible(any || m_loading);
    m_empty->setVisible(!any && !m_loading);
    m_gridBox->adjustSize();
    bar->setValue(keep);
    fitWindow();
}

void BottomDataSheet::fitWindow() {
    WindowProvider *provider = WindowProvider::of(this);
    if (!provider)
        return;
    const SheetStyle &st = m_a.style;
    const int columns = std::max(1, st.columns);
    const int rows = (m_cellCount + columns - 1) / columns;
    double h = 50 + st.padding.vertical() + rows * (st.itemHeight + 5) + 40;
    h += st.addAtBottom ? 40 : (st.flushBottom ? 0 : 10);
    if (m_bottomBar)
        h += 60;
    h = std::clamp(h, 200.0, 0.8 * provider->maxHeight);
    if (qAbs(h - provider->windHeight) < 1)
        return;
    provider->height = h;
    provider->windHeight = h;
    provider->reSetWindowPosition();
    provider->notify();
}

void BottomDataSheet::tapEntry(int index) {
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries[index].checked = !m_entries[index].checked;
    if (m_a.style.multiSelect) {
        keepChosen(m_entries[index]);
        refreshCell(index);
        return;
    }
    for (auto &e : m_entries)
        e.checked = false;
    m_entries[index].checked = true;
    m_selected = {m_entries[index].data};
    finish(m_selected);
}

QCoro::Task<void> BottomDataSheet::editEntry(int index) {
    if (index < 0 || index >= m_entries.size() || !m_a.onEditPressed)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    auto edit = m_a.onEditPressed;
    const std::any record = m_entries.at(index).data;
    std::optional<std::any> edited = co_await self(edit(record));
    if (!edited || index >= m_entries.size())
        co_return;
    m_entries[index].data = *edited;
    refreshCell(index);
}

QCoro::Task<void> BottomDataSheet::add() {
    if (!m_a.onAddPressed)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    auto addFn = m_a.onAddPressed;
    std::optional<QList<std::any>> created = co_await self(addFn());
    if (!created || created->isEmpty())
        co_return;
    if (m_a.style.multiSelect) {
        m_selected.append(created->first());
        // A fixed list keeps what it had and gains the new record.
        m_dataList.append(*created);
        co_await buildSheetList(true);
    } else {
        m_selected = {created->first()};
        finish(m_selected);
    }
}

QCoro::Task<void> BottomDataSheet::search() {
    const ScreenWork::Ticket self = work().alive();
    auto *heading = new QLabel(tt(QStringLiteral("请输入查询内容")));
    heading->setFont(textStyle(14.2).font());
    heading->setAlignment(Qt::AlignCenter);
    InputDialogOptions o;
    o.iniValue = m_search;
    const std::optional<QString> text = co_await self(showInputDialog(heading, o));
    if (!text)
        co_return;
    m_search = *text;
    co_await buildSheetList(true);
}

void BottomDataSheet::toggleSelectAll() {
    m_selectAll = !m_selectAll;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].checked == m_selectAll)
            continue;
        m_entries[i].checked = m_selectAll;
        keepChosen(m_entries[i]);
        refreshCell(i);
    }
}

void BottomDataSheet::keepChosen(const SheetData<std::any> &entry) {
    if (!entry.data.has_value())
        return;
    const auto at = [&] { return m_a.indexOf ? m_a.indexOf(m_selected, entry.data) : -1; };
    if (entry.checked) {
        if (at() < 0)
            m_selected.append(entry.data);
        return;
    }
    for (int i = at(); i >= 0; i = at())
        m_selected.removeAt(i);
}

// The working selection: records chosen before the sheet opened stay even when never loaded.
void BottomDataSheet::confirm() { finish(m_selected); }

void BottomDataSheet::clear() {
    for (auto &e : m_entries)
        e.checked = false;
    m_selected.clear();
    finish(m_selected);
}

void BottomDataSheet::closeSheet() { finish(std::nullopt); }

void BottomDataSheet::finish(std::optional<QList<std::any>> result) {
    setProperty("sheetResult", result ? QVariant::fromValue(*result) : QVariant());
    closeDialog(this, result ? QVariant::fromValue(*result) : QVariant());
}

QCoro::Task<std::optional<QList<std::any>>> showDataSheet(DataSheetArgs args) {
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
    ToOptions o;
    o.width = args.width.value_or(500);
    o.height = 0.8 * hostHeight();
    o.barrierDismissible = true;
    auto *sheet = new BottomDataSheet(std::move(args));
    QVariant v = co_await Routes::inst().to(sheet, o);
    std::optional<QList<std::any>> out;
    if (v.isValid() && v.metaType() == QMetaType::fromType<QList<std::any>>())
        out = v.value<QList<std::any>>();
    co_return out;
}

#include "moc_bottom_data_sheet.cpp"
