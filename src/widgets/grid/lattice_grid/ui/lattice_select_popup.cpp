#include "widgets/grid/lattice_grid/ui/lattice_select_popup.h"

#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QKeyEvent>
#include <QPointer>

namespace {

QString itemText(const QVariantMap &item, const QString &filterKey) {
    if (!filterKey.isEmpty())
        return item.value(filterKey).toString();
    if (item.contains(QStringLiteral("name")))
        return item.value(QStringLiteral("name")).toString();
    return item.isEmpty() ? QString() : item.first().toString();
}

LatticeGrid *gridOf(QObject *context) {
    for (QObject *o = context; o; o = o->parent()) {
        if (auto *g = qobject_cast<LatticeGrid *>(o))
            return g;
    }
    return nullptr;
}

QCoro::Task<void> runSelectList(QPointer<LatticeGridStateManager> state, LatticeRowPtr row, LatticeColumnPtr column,
                                QPointer<LatticeGrid> grid, double horzPadding) {
    LatticeCell *cell = row->cell(column->field);
    if (!cell)
        co_return;
    std::optional<LatticeSelectListView> view = co_await state->loadSelectList(cell);
    if (!state || !grid || !view || view->items.isEmpty())
        co_return;
    const int rowIdx = state->rowIdxByKey(row->key());
    const auto rect = rowIdx >= 0 ? grid->cellRect(rowIdx, *column) : std::nullopt;
    if (!rect)
        co_return;
    const auto *select = column->type->asSelect();
    auto *popup = new LatticeSelectPopup(std::move(*view), select ? select->filterKey.value_or(QString()) : QString(),
                                         column->selectItemBuilder, grid);
    popup->onChosen = [state](const QVariantMap &item) {
        if (state)
            state->submitSelectItem(item);
    };
    const QRect r = rect->toAlignedRect().adjusted(-int(horzPadding), 0, int(horzPadding), 0);
    popup->showUnder(QRect(grid->mapTo(grid->window(), r.topLeft()), r.size()));
}

} // namespace

LatticeSelectPopup::LatticeSelectPopup(LatticeSelectListView view, QString filterKey, ItemBuilder builder,
                                       QWidget *parent)
    : QListWidget(parent), m_items(std::move(view.items)) {
    setObjectName(QStringLiteral("latticeSelectList"));
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setUniformItemSizes(true);
    for (int i = 0; i < m_items.size(); ++i) {
        auto *it = new QListWidgetItem(builder ? QString() : itemText(m_items[i], filterKey), this);
        it->setSizeHint(QSize(0, int(LatticeSelectList::kRowHeight)));
        if (builder) {
            if (QWidget *w = builder(m_items[i], i == view.highlighted))
                setItemWidget(it, w);
        }
    }
    setCurrentRow(std::max(0, view.highlighted));
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { choose(row(it)); });
}

void LatticeSelectPopup::showUnder(const QRect &cell) {
    QWidget *win = parentWidget() ? parentWidget()->window() : nullptr;
    const double winH = win ? win->height() : 600;
    const int h = std::max(int(LatticeSelectList::kRowHeight),
                           int(LatticeSelectList::height(int(m_items.size()), winH, cell.bottom())) + 2 * frameWidth());
    const QPoint at = win ? win->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)) : cell.bottomLeft();
    setGeometry(at.x(), at.y(), std::max(cell.width(), 120), h);
    show();
    setFocus(Qt::PopupFocusReason);
}

void LatticeSelectPopup::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        choose(currentRow());
        return;
    }
    QListWidget::keyPressEvent(e);
}

void LatticeSelectPopup::choose(int i) {
    if (i < 0 || i >= m_items.size())
        return;
    const QVariantMap item = m_items[i];
    auto chosen = onChosen;
    close();
    if (chosen)
        chosen(item);
}

void LatticeColumnTypeSelect::popSelectList(LatticeCell *cell, const LatticeColumn &column, QObject *context,
                                            LatticeGridStateManager &stateManager, double horzPadding) const {
    if (!cell || !cell->row() || !stateManager.callbacks().onGetSelectColumnListCallback)
        return;
    const LatticeColumnPtr col = originalColumn(stateManager, column);
    const int rowIdx = stateManager.rowIdxByKey(cell->row()->key());
    LatticeGrid *grid = gridOf(context);
    if (!col || rowIdx < 0 || !grid)
        return;
    runSelectList(&stateManager, stateManager.refRows()[rowIdx], col, grid, horzPadding);
}

#include "moc_lattice_select_popup.cpp"
