#include "widgets/grid/lattice_grid/ui/lattice_date_picker.h"

#include "util/time_utils.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QCalendarWidget>
#include <QCoroSignal>
#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

namespace {

LatticeDatePicker::Picker &picker() {
    static LatticeDatePicker::Picker p;
    return p;
}

QCoro::Task<QList<QDate>> calendarDialog(QWidget *parent, QDate initial) {
    auto *dialog = new QDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("latticeDatePicker"));
    dialog->setFixedSize(LatticeDatePicker::kWidth, LatticeDatePicker::kHeight);
    dialog->setStyleSheet(QStringLiteral("#latticeDatePicker { border-radius: 15px; }"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setSelectionMode(QCalendarWidget::SingleSelection);
    calendar->setSelectedDate(initial);
    layout->addWidget(calendar);
    auto picked = std::make_shared<QDate>();
    QObject::connect(calendar, &QCalendarWidget::clicked, dialog, [dialog, picked](QDate d) {
        *picked = d;
        dialog->accept();
    });
    // Enter on the calendar picks the selected day.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, [dialog, picked](QDate d) {
        *picked = d;
        dialog->accept();
    });
    dialog->open();
    calendar->setFocus();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    QList<QDate> out;
    if (result == QDialog::Accepted && picked->isValid())
        out.push_back(*picked);
    co_return out;
}

QCoro::Task<void> runDateDialog(QPointer<LatticeGridStateManager> state, LatticeRowPtr row, LatticeColumnPtr column,
                                QPointer<QObject> context) {
    const auto *type = column->type->asDate();
    const int rowIdx = state->rowIdxByKey(row->key());
    LatticeCell *cell = row->cell(column->field);
    if (!type || rowIdx < 0 || !cell)
        co_return;
    state->setCurrentCell(cell, rowIdx);
    state->setEditing(true);
    const QString format = type->format().value_or(QString());
    const QVariant value = cell->value();
    std::optional<QDateTime> start;
    if (LatticeValue::isText(value))
        start = strToDate(value.toString(), format);
    const QDate initial = start && start->isValid() ? start->date() : TimeUtils::now().date();

    QList<QDate> picked = co_await LatticeDatePicker::pick(qobject_cast<QWidget *>(context.data()), initial);
    if (!state || state->isDisposed() || picked.isEmpty() || !picked.first().isValid())
        co_return;
    // The rows may have changed while the dialog was open: find the cell again.
    cell = row->cell(column->field);
    if (!cell || state->rowIdxByKey(row->key()) < 0)
        co_return;
    cell->setValue(timeToDate(QDateTime(picked.first(), QTime(0, 0)), format));
    LatticeCell *current = state->currentCell();
    if (current && state->callbacks().onCellSubmitted) {
        const LatticeColumnPtr col = state->currentColumn();
        state->callbacks().onCellSubmitted(
            LatticeGridOnCellSubmittedEvent{col.get(), state->currentRow(), current, current->value()});
    }
    // Reported once: moving on must not submit the cell a second time.
    state->setEditing(false, false);
    state->setCurrentCellByDirection(LatticeMoveDirection::right);
    state->notifyListeners();
}

} // namespace

QCoro::Task<QList<QDate>> LatticeDatePicker::pick(QWidget *parent, QDate initial) {
    if (picker())
        return picker()(parent, initial);
    return calendarDialog(parent, initial);
}

void LatticeDatePicker::setPicker(Picker p) { picker() = std::move(p); }

void LatticeColumnTypeDate::popDateDialog(LatticeCell *cell, const LatticeColumn &column, QObject *context,
                                          LatticeGridStateManager &stateManager) const {
    if (!cell || !cell->row() || kind() != LatticeColumnKind::date)
        return;
    const LatticeColumnPtr col = originalColumn(stateManager, column);
    const int rowIdx = stateManager.rowIdxByKey(cell->row()->key());
    if (!col || rowIdx < 0)
        return;
    // Fire and forget: the task holds what it needs and checks the grid after the dialog.
    runDateDialog(&stateManager, stateManager.refRows()[rowIdx], col, context);
}
