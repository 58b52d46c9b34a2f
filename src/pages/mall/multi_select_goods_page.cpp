#include "pages/mall/multi_select_goods_page.h"

#include "nav/form_routes.h"
#include "model/goods/goods_list_drawer_data.h"
#include "model/goods/goods_list_model.h"
#include "model/mall/mall_goods_pick.h"
#include "pages/base/goods/goods_list_filter.h"
#include "ui/util/widget_position.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "pages/mall/mall_icon_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/tovana/goods_class_sidebar.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kMsgAscIcon = 0xE7F1;
constexpr int kMsgDescIcon = 0xE7F2;
constexpr int kMsgFilterIcon = 0xE61F;
} // namespace

MultiSelectGoodsPage::MultiSelectGoodsPage(QWidget *parent)
    : ListPageState<GoodsListData>(parent), m_model(new GoodsListModel(this)), m_state(new MultiGoodsPickState(m_model, this)) {
    setObjectName(QStringLiteral("MultiSelectGoodsPage"));
    m_state->reload = [this] { reloadList(); };
    // The model's rows are the page's rows, so an index names the same goods in both.
    connect(&paging(), &ListPaging::listChanged, this, [this](int) { m_model->goodsList = rows; });
    connect(m_model, &GoodsListModel::changed, this, [this] { Q_EMIT paging().exceptChanged(); });
}

void MultiSelectGoodsPage::reloadList() { loadListData(true); }

void MultiSelectGoodsPage::redraw() {
    Q_EMIT paging().listChanged(0);
    Q_EMIT paging().exceptChanged();
}

QCoro::Task<std::optional<QList<qint64>>> MultiSelectGoodsPage::pickIds() {
    const QVariant picked = co_await Routes::inst().to(new MultiSelectGoodsPage());
    if (!picked.isValid())
        co_return std::nullopt;
    QList<qint64> ids;
    for (const QVariant &v : picked.toList())
        ids << v.toLongLong();
    co_return ids;
}

QCoro::Task<void> MultiSelectGoodsPage::pickInto(ScreenWork &work, std::function<void(const QList<qint64> &)> append) {
    const ScreenWork::Ticket self = work.alive();
    const auto ids = co_await self(pickIds());
    if (ids)
        append(*ids);
}

QCoro::Task<void> MultiSelectGoodsPage::confirmClear(ScreenWork &work, std::function<void()> clear) {
    const ScreenWork::Ticket self = work.alive();
    ConfirmRequest ask;
    ask.content = tt("确认清空当前所有货品吗?");
    if (DialogHooks::showConfirm && (co_await self(DialogHooks::showConfirm(std::move(ask)))).yes())
        clear();
}

QCoro::Task<void> MultiSelectGoodsPage::initialData() {
    showBackTop = false;
    m_showClass = SpUtil::getBool(QStringLiteral("showSideClass"), true);
    *m_model->drawerData = GoodsListDrawerData::load(QString::fromLatin1(kFilterKey));
    const ScreenWork::Ticket self = work().alive();
    if (const std::optional<qint64> total = co_await self(m_model->getGoodsCount()))
        m_total = *total;
}

QCoro::Task<std::optional<QList<GoodsListData>>> MultiSelectGoodsPage::loadPageData(int page) {
    QList<GoodsListData> got = co_await m_model->loadPageData(page, pageSize);
    co_return got;
}

QWidget *MultiSelectGoodsPage::title() {
    TextEditorParams p;
    p.hintText = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))});
    p.textAlign = Qt::AlignCenter;
    p.showClear = true;
    p.textInputAction = TextInputAction::done;
    p.iniValue = m_model->searchText;
    p.onChanged = [this](const QString &text) { m_state->searchChanged(text); };
    p.onClear = [this] {
        m_model->searchText.clear();
        if (m_search)
            m_search->clearFocus();
        reloadList();
    };
    auto *field = new TextEditor(p);
    field->setObjectName(QStringLiteral("multiGoodsSearch"));
    m_search = field;
    return field;
}

void MultiSelectGoodsPage::placeSortButton() {
    if (!m_sortHolder)
        return;
    delete m_sortButton.data();
    ExIconButtonParams sort;
    sort.icon = m_model->sortAsc ? kMsgAscIcon : kMsgDescIcon;
    sort.onPressedTask = [this] { return openSort(); };
    auto *sortButton = new ExIconButton(sort, m_sortHolder);
    sortButton->setObjectName(QStringLiteral("multiGoodsSort"));
    sortButton->setProperty("sortAsc", m_model->sortAsc);
    m_sortHolder->layout()->addWidget(sortButton);
    m_sortButton = sortButton;
}

QList<QWidget *> MultiSelectGoodsPage::buildHeaderActions() {
    auto *holder = new QWidget();
    auto *holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_sortHolder = holder;
    placeSortButton();
    return {holder, mallTaskButton(kMsgFilterIcon, std::nullopt, [this] { return openFilter(); },
                                   QStringLiteral("multiGoodsFilter"))};
}

QCoro::Task<void> MultiSelectGoodsPage::openSort() {
    const ScreenWork::Ticket self = work().alive();
    if (focusWidget())
        focusWidget()->clearFocus();
    ListSheetOptions o;
    o.backColor = WidgetTheme::scaffold();
    o.itemCount = int(m_model->sortNames.size());
    o.offsetHeight = m_sortButton ? getOffsetHeight(m_sortButton, 4) : 0;
    o.builder = [this](QWidget *, int index) -> QWidget * {
        auto *line = new QWidget();
        line->setFixedHeight(50);
        auto *row = new QHBoxLayout(line);
        const bool current = index == m_model->sortIndex;
        row->addWidget(plainLabel(m_model->sortNames.value(index),
                                  textStyle(14, current ? WidgetTheme::primary() : QColor(), current)));
        if (current) {
            row->addWidget(plainLabel(tt(QStringLiteral("点击反序")), textStyle(12, WidgetTheme::grey())));
            ExIconButtonParams arrow;
            arrow.icon = m_model->sortAsc ? kMsgAscIcon : kMsgDescIcon;
            arrow.iconColor = WidgetTheme::primary();
            row->addWidget(new ExIconButton(arrow));
        }
        row->addStretch();
        return line;
    };
    const std::optional<int> chosen = co_await self(showListSheet(SheetPosition::top, o, this));
    if (!chosen)
        co_return;
    m_model->setSortType(*chosen);
    placeSortButton();
    reloadList();
}

QCoro::Task<void> MultiSelectGoodsPage::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(showGoodsListFilter(m_model->drawerData, QString::fromLatin1(kFilterKey)))).yes())
        reloadList();
}

QWidget *MultiSelectGoodsPage::buildListSideWidget() {
    if (m_total == 0 || !m_showClass) {
        auto *gap = new QWidget();
        gap->setFixedWidth(10);
        return gap;
    }
    GoodsClassSideBar::Params p;
    p.onChanged = [this](const GoodsClassData &c) {
        m_model->classId = c.id.value_or(0);
        reloadList();
    };
    auto *bar = new GoodsClassSideBar(p);
    bar->setFixedWidth(90);
    bar->setObjectName(QStringLiteral("multiGoodsClassBar"));
    return bar;
}

void MultiSelectGoodsPage::toggleRow(int index) {
    m_model->selectSingleGoods(index);
    if (focusWidget())
        focusWidget()->clearFocus();
    redraw();
}

QWidget *MultiSelectGoodsPage::buildListItem(int index, const GoodsListData &row) {
    ExCheckBoxParams box;
    box.value = m_model->isSelected(row);
    if (row.onShelves) {
        box.borderColor = WidgetTheme::highlight();
        box.checkColor = WidgetTheme::highlight();
    }
    box.onChanged = [this, index](bool) { toggleRow(index); };
    auto *check = new ExCheckBox(box);
    check->setObjectName(QStringLiteral("multiGoodsTick"));
    auto *item = new QWidget();
    auto *col = new QVBoxLayout(item);
    col->setContentsMargins(0, 0, 0, 0);
    auto *caption = new GoodsCaptionWidget(row, check);
    col->addWidget(caption);
    auto *line = new QFrame();
    line->setFrameShape(QFrame::HLine);
    col->addWidget(line);
    item->setProperty("ticked", box.value);
    return item;
}

void MultiSelectGoodsPage::onPressedItem(const GoodsListData &row) {
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].id == row.id) {
            toggleRow(i);
            return;
        }
}

QWidget *MultiSelectGoodsPage::buildListFooter() {
    auto *bar = new QWidget();
    bar->setFixedHeight(60);
    auto *row = new QHBoxLayout(bar);
    SelectAllParams all;
    all.value = m_model->editAll;
    all.count = int(m_model->selectCount);
    all.onTap = [this] { toggleAll(); };
    auto *selectAll = new SelectAllWidget(all);
    selectAll->setObjectName(QStringLiteral("multiGoodsSelectAll"));
    row->addWidget(selectAll);
    row->addStretch();
    ExIconButtonParams ok;
    ok.text = ttArgs(QStringLiteral("选择货品，共%s款"), {QString::number(m_model->selectCount)});
    ok.color = m_model->selectCount >= 1 ? WidgetTheme::deepPrimary() : WidgetTheme::canvas();
    ok.textStyle = textStyle(14, m_model->selectCount >= 1 ? QColor(Qt::white) : QColor());
    ok.padding = EdgeInsets::symmetric(8, 20);
    ok.onPressedTask = [this] { return confirm(); };
    auto *button = new ExIconButton(ok);
    button->setObjectName(QStringLiteral("multiGoodsConfirm"));
    m_confirm = button;
    row->addWidget(button);
    return bar;
}

QCoro::Task<void> MultiSelectGoodsPage::toggleAll() {
    const ScreenWork::Ticket self = work().alive();
    if (focusWidget())
        focusWidget()->clearFocus();
    if (co_await self(m_model->selectAllGoods(!m_model->editAll)))
        redraw();
}

QCoro::Task<void> MultiSelectGoodsPage::confirm() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<MultiGoodsPickState::Confirm> picked = co_await self(m_state->confirm());
    if (!picked)
        co_return;
    const MultiGoodsPickState::Confirm &answer = *picked;
    if (const auto *text = std::get_if<QString>(&answer)) {
        if (!text->isEmpty())
            Toast::show(*text);
        redraw();
        co_return;
    }
    QVariantList ids;
    for (qint64 id : std::get<QList<qint64>>(answer))
        ids << id;
    Routes::inst().back(ids);
}

#include "moc_multi_select_goods_page.cpp"
