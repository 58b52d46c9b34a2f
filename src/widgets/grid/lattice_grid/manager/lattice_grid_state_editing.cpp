// The move and write rules of the cell state, select-all, the copy text, the selection
// queries, and writing typed and pasted values.
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

// ---- move rule ----

bool LatticeGridStateManager::isMoveTarget(const LatticeColumn &column, int rowIdx) const {
    if (column.hide || (column.readOnly && !column.keyStop) || column.frozen != LatticeColumnFrozen::none ||
        !column.enableEditingMode)
        return false;
    if (rowIdx < 0 || rowIdx >= m_rows.length())
        return false;
    if (column.keyStop)
        return true;
    const LatticeRow &row = *m_rows[rowIdx];
    const LatticeCell *cell = row.cell(column.field);
    return !(cell && column.isCellReadOnly(&row, cell));
}

// Horizontal moves walk the display order, the order the user sees (with frozen columns
// shown it differs from the column list, and frozen columns are never targets anyway).
std::optional<int> LatticeGridStateManager::moveTargetIndex(int from, int rowIdx, LatticeMoveDirection direction) const {
    const auto order = columnIndexesByShowFrozen();
    const int step = direction == LatticeMoveDirection::left ? -1 : 1;
    for (int d = from + step; d >= 0 && d < int(order.size()); d += step) {
        if (isMoveTarget(*m_columns[order[size_t(d)]], rowIdx))
            return d;
    }
    return std::nullopt;
}

bool LatticeGridStateManager::canMoveCell(const std::optional<LatticeGridCellPosition> &position,
                                          LatticeMoveDirection direction) const {
    if (!position)
        return false;
    switch (direction) {
    case LatticeMoveDirection::up: return position->rowIdx >= 1;
    case LatticeMoveDirection::down: return position->rowIdx < m_rows.length() - 1;
    case LatticeMoveDirection::left:
    case LatticeMoveDirection::right:
        return moveTargetIndex(position->columnIdx.value_or(0), position->rowIdx, direction).has_value();
    }
    return false;
}

// ---- write rule ----

bool LatticeGridStateManager::canChangeCellValue(const LatticeColumn &column, const QVariant &newValue,
                                                 const QVariant &oldValue, const LatticeRow &row) const {
    const LatticeCell *cell = row.cell(column.field);
    if (column.isCellReadOnly(&row, cell))
        return false;
    if (!column.enableEditingMode)
        return false;
    if (m_mode == LatticeGridMode::select || m_mode == LatticeGridMode::selectWithOneTap)
        return false;
    return LatticeValue::text(newValue) != LatticeValue::text(oldValue);
}

QVariant LatticeGridStateManager::filteredCellValue(const LatticeColumn &column, const QVariant &newValue,
                                                    const QVariant &oldValue) const {
    if (column.type->kind() != LatticeColumnKind::time)
        return newValue;
    static const QRegularExpression time(QStringLiteral("^([0-1]?\\d|2[0-3]):[0-5]\\d$"));
    return time.match(LatticeValue::text(newValue)).hasMatch() ? newValue : oldValue;
}

QVariant LatticeGridStateManager::castValueByColumnType(const QVariant &value, const LatticeColumn &column) {
    // Typed text is what the editor's filter kept and reads as a number (changeCellValue keeps
    // other text out); an empty field is 0.
    if (column.type->isInt()) {
        if (LatticeValue::isText(value)) {
            const Decimal d = TypedNumber::parse(value.toString());
            return QVariant(d.isValid() ? qint64(d.rounded(0, Decimal::Rounding::Down).toDouble()) : qint64(0));
        }
        return value;
    }
    if (column.type->isDouble()) {
        if (LatticeValue::isNumber(value))
            return QVariant(value.toDouble());
        if (LatticeValue::isText(value)) {
            const double d = TypedNumber::parseReal(value.toString());
            return QVariant(std::isfinite(d) ? d : 0.0);
        }
        return value;
    }
    return value;
}

namespace {
// Text in a number cell that reads as no number: a lone "-" while a negative is typed, "2.5"
// where "." groups the thousands. Empty text is a 0.
bool unreadableNumber(const LatticeColumn &column, const QVariant &value) {
    if (!column.type->isInt() && !column.type->isDouble())
        return false;
    if (!LatticeValue::isText(value))
        return false;
    const QString text = value.toString();
    return !text.trimmed().isEmpty() && !TypedNumber::parse(text, true).isValid();
}
} // namespace

void LatticeGridStateManager::refuseUnreadableEdit() {
    const LatticeColumnPtr col = currentColumn();
    if (!m_textEditingController || !col || !unreadableNumber(*col, m_textEditingController->text()))
        return;
    m_textEditingController->restoreText();
    Toast::show(tt(QStringLiteral("请输入正确的数值")));
}

bool LatticeGridStateManager::pastedTextFits(const QString &text, const LatticeColumn &column) {
    if (!column.type->isInt() && !column.type->isDouble())
        return true;
    if (text.trimmed().isEmpty())
        return true; // an empty field is 0
    const auto *d = column.type->asDouble();
    const Decimal value = TypedNumber::parse(text, !d || d->negative);
    if (!value.isValid())
        return false;
    // More decimals than the editor takes: refused as the editor would refuse them.
    const int places = d ? d->decimalPoint : 0;
    return value.rounded(places) == value;
}

void LatticeGridStateManager::changeCellValue(LatticeCell *cell, const QVariant &value, std::optional<QPointF> offset) {
    if (!cell || !cell->row() || !cell->column())
        return;
    LatticeRow &row = *cell->row();
    LatticeColumn &column = *cell->column();
    // Until the text reads as a number the cell keeps its value: "-" stands in the editor while
    // a negative is typed, and an edit that ends so is refused (refuseUnreadableEdit).
    if (unreadableNumber(column, value))
        return;
    const QVariant oldValue = cell->value();
    const QVariant newValue = castValueByColumnType(filteredCellValue(column, value, oldValue), column);
    if (canNotChangeCellValue(column, newValue, oldValue, row))
        return;
    row.state = LatticeRowState::updated;
    cell->setValue(newValue);
    if (m_callbacks.onChanged) {
        const int rowIdx = rowIdxByKey(row.key());
        const LatticeRowPtr rowPtr = rowIdx >= 0 ? m_rows[rowIdx] : LatticeRowPtr{};
        m_callbacks.onChanged(LatticeGridOnChangedEvent{columnIndex(column).value_or(-1), &column, rowIdx, rowPtr, newValue,
                                                        oldValue, offset});
    }
}

// ---- paste ----

void LatticeGridStateManager::pasteCellValue(const std::vector<QStringList> &pasted) {
    if (!m_currentCellPosition || pasted.empty())
        return;
    // A spreadsheet ends its text with a line break: the empty line after it is no row.
    std::vector<QStringList> lines = pasted;
    if (lines.size() > 1 && lines.back().size() == 1 && lines.back().front().isEmpty())
        lines.pop_back();
    const int lastColumn = m_columns.length() - 1;
    if (m_selectingMode == LatticeGridSelectingMode::row && !m_selectingRows.empty()) {
        // The selected rows in view order.
        std::vector<int> idxs;
        idxs.reserve(m_selectingRows.size());
        for (const auto &r : m_selectingRows) {
            const int i = rowIdxByKey(r->key());
            if (i >= 0)
                idxs.push_back(i);
        }
        std::sort(idxs.begin(), idxs.end());
        idxs.erase(std::unique(idxs.begin(), idxs.end()), idxs.end());
        pasteCellValueInOrder(lines, idxs, 0, lastColumn);
    } else {
        const LatticeGridCellPosition &cur = *m_currentCellPosition;
        const int curColumn = cur.columnIdx.value_or(0);
        int fromColumn = curColumn, toColumn = curColumn + int(lines.front().size()) - 1;
        int fromRow = cur.rowIdx, toRow = cur.rowIdx + int(lines.size()) - 1;
        if (m_currentSelectingPosition) {
            const LatticeGridCellPosition &sel = *m_currentSelectingPosition;
            fromColumn = std::min(curColumn, sel.columnIdx.value_or(0));
            toColumn = std::max(curColumn, sel.columnIdx.value_or(0));
            fromRow = std::min(cur.rowIdx, sel.rowIdx);
            toRow = std::max(cur.rowIdx, sel.rowIdx);
        }
        std::vector<int> idxs;
        for (int r = fromRow; r <= toRow; ++r)
            idxs.push_back(r);
        pasteCellValueInOrder(lines, idxs, fromColumn, toColumn);
    }
    notifyListeners();
}

void LatticeGridStateManager::pasteCellValueInOrder(const std::vector<QStringList> &lines, const std::vector<int> &rowIdxs,
                                                    int fromColumn, int toColumn) {
    const auto order = columnIndexesByShowFrozen();
    const int fieldCount = int(lines.front().size());
    size_t line = 0;
    for (int rowIdx : rowIdxs) {
        if (rowIdx < 0 || rowIdx >= m_rows.length())
            break;
        if (line >= lines.size())
            line = 0;
        const LatticeRowPtr row = m_rows[rowIdx];
        int field = 0;
        for (int d = std::max(0, fromColumn); d <= toColumn && d < int(order.size()); ++d, ++field) {
            if (field >= fieldCount)
                field = 0;
            LatticeColumn &column = *m_columns[order[size_t(d)]];
            LatticeCell *cell = row->cell(column.field);
            if (!cell)
                continue;
            // A line shorter than the first (the empty last line of a text that ends with a
            // line break) has no field for this cell: it stays as it is.
            const QStringList &fields = lines[line];
            if (field >= int(fields.size()))
                continue;
            // A field that is no number (a header, a note) leaves a number cell as it was.
            if (!pastedTextFits(fields[field], column))
                continue;
            const QVariant oldValue = cell->value();
            const QVariant newValue = castValueByColumnType(filteredCellValue(column, fields[field], oldValue), column);
            if (!canChangeCellValue(column, newValue, oldValue, *row))
                continue;
            row->state = LatticeRowState::updated;
            cell->setValue(newValue);
            if (m_configuration.pasteSubmitsCells) {
                // As if typed and submitted, before the next cell is written.
                if (m_callbacks.onCellSubmitted)
                    m_callbacks.onCellSubmitted(LatticeGridOnCellSubmittedEvent{&column, row, cell, newValue});
            } else if (m_callbacks.onChanged) {
                m_callbacks.onChanged(LatticeGridOnChangedEvent{order[size_t(d)], &column, rowIdx, row, newValue, oldValue,
                                                                std::nullopt});
            }
        }
        ++line;
    }
}

// ---- select all and the copy text ----

void LatticeGridStateManager::setFirstCellAsCurrent() {
    if (LatticeCell *first = firstCell())
        setCurrentCell(first, 0, false);
    setEditing(false, false);
}

void LatticeGridStateManager::setAllCurrentSelecting() {
    if (m_rows.isEmpty() || m_columns.isEmpty())
        return;
    const LatticeGridCellPosition corner{m_columns.length() - 1, m_rows.length() - 1};
    switch (m_selectingMode) {
    case LatticeGridSelectingMode::cell:
    case LatticeGridSelectingMode::horizontal:
        setFirstCellAsCurrent();
        setCurrentSelectingPosition(corner);
        break;
    case LatticeGridSelectingMode::row:
        if (!m_currentCell)
            setFirstCellAsCurrent();
        m_currentSelectingPosition = corner;
        setCurrentSelectingRowsByRange(0, m_rows.length() - 1);
        break;
    case LatticeGridSelectingMode::none: break;
    }
}

// A field of the copy text. A cell without a value copies as empty. A column whose formatter
// masks what the user may not see copies the mask, also in a range copy (which otherwise
// copies the stored values).
QString LatticeGridStateManager::fieldText(const LatticeColumn &column, const LatticeCell *cell,
                                           bool withFormatter) const {
    if (!cell)
        return {};
    if (column.hideCost)
        return QString(LatticeValue::kMask);
    if (column.formatter) {
        const QVariant shown = column.formatter(*cell);
        if (withFormatter || LatticeValue::isMasked(shown))
            return LatticeValue::text(shown);
    }
    return LatticeValue::text(cell->value());
}

QString LatticeGridStateManager::currentSelectingText() const {
    const auto order = columnIndexesByShowFrozen();
    QStringList lines;
    if (m_selectingMode == LatticeGridSelectingMode::row && !m_selectingRows.empty()) {
        for (const auto &row : m_selectingRows) {
            QStringList fields;
            for (int i : order) {
                const LatticeColumn &c = *m_columns[i];
                fields << fieldText(c, row->cell(c.field), true);
            }
            lines << fields.join(u'\t');
        }
        return lines.join(u'\n');
    }
    if (m_currentCellPosition && m_currentSelectingPosition) {
        const auto &a = *m_currentCellPosition;
        const auto &b = *m_currentSelectingPosition;
        const int r0 = std::min(a.rowIdx, b.rowIdx), r1 = std::max(a.rowIdx, b.rowIdx);
        const int c0 = std::min(a.columnIdx.value_or(0), b.columnIdx.value_or(0));
        const int c1 = std::max(a.columnIdx.value_or(0), b.columnIdx.value_or(0));
        for (int r = r0; r <= r1 && r < m_rows.length(); ++r) {
            const LatticeRow &row = *m_rows[r];
            QStringList fields;
            for (int d = c0; d <= c1 && d < int(order.size()); ++d) {
                const LatticeColumn &c = *m_columns[order[size_t(d)]];
                fields << fieldText(c, row.cell(c.field), false);
            }
            lines << fields.join(u'\t');
        }
        return lines.join(u'\n');
    }
    if (m_currentCellPosition && m_currentCell) {
        const LatticeColumnPtr c = currentColumn();
        return c ? fieldText(*c, m_currentCell, true) : LatticeValue::text(m_currentCell->value());
    }
    return {};
}

// ---- selection queries ----

bool LatticeGridStateManager::isSelectedCell(const LatticeColumn &column, int rowIdx) const {
    if (m_selectingMode == LatticeGridSelectingMode::none || !m_currentCellPosition || !m_currentSelectingPosition)
        return false;
    const auto c = columnIndex(column);
    if (!c)
        return false;
    const auto &cur = *m_currentCellPosition;
    const auto &sel = *m_currentSelectingPosition;
    const int curCol = cur.columnIdx.value_or(0), selCol = sel.columnIdx.value_or(0);
    switch (m_selectingMode) {
    case LatticeGridSelectingMode::cell:
        return rowIdx >= std::min(cur.rowIdx, sel.rowIdx) && rowIdx <= std::max(cur.rowIdx, sel.rowIdx) &&
               *c >= std::min(curCol, selCol) && *c <= std::max(curCol, selCol);
    case LatticeGridSelectingMode::horizontal: {
        const int startRow = std::min(cur.rowIdx, sel.rowIdx), endRow = std::max(cur.rowIdx, sel.rowIdx);
        int startCol = std::min(curCol, selCol), endCol = std::max(curCol, selCol);
        if (cur.rowIdx < sel.rowIdx) {
            startCol = curCol;
            endCol = selCol;
        } else if (cur.rowIdx > sel.rowIdx) {
            startCol = selCol;
            endCol = curCol;
        }
        if (startRow == endRow)
            return rowIdx == startRow && *c >= startCol && *c <= endCol;
        if (rowIdx == startRow)
            return *c >= startCol;
        if (rowIdx == endRow)
            return *c <= endCol;
        return rowIdx > startRow && rowIdx < endRow;
    }
    default: return false;
    }
}

bool LatticeGridStateManager::isSelectedRow(LatticeKey key) const {
    return m_selectingMode == LatticeGridSelectingMode::row && m_selectingRowKeys.contains(key);
}

bool LatticeGridStateManager::isSelectingInteraction() const {
    return m_selectingMode != LatticeGridSelectingMode::none && (m_keyPressed.shift || m_keyPressed.ctrl) &&
           m_currentCell != nullptr;
}

void LatticeGridStateManager::toggleSelectingRow(int rowIdx) {
    if (m_selectingMode != LatticeGridSelectingMode::row || rowIdx < 0 || rowIdx >= m_rows.length())
        return;
    const LatticeRowPtr row = m_rows[rowIdx];
    std::vector<LatticeRowPtr> next = m_selectingRows;
    if (m_selectingRowKeys.contains(row->key()))
        std::erase_if(next, [&](const LatticeRowPtr &r) { return r->key() == row->key(); });
    else
        next.push_back(row);
    setSelectingRowsInternal(std::move(next));
    notifyListeners();
}

// ---- pick lists of select columns ----

QCoro::Task<std::optional<LatticeSelectListView>> LatticeGridStateManager::loadSelectList(LatticeCell *cell) {
    if (!cell || !cell->column() || !cell->row() || !m_callbacks.onGetSelectColumnListCallback)
        co_return std::nullopt;
    LatticeColumn *column = cell->column();
    const int rowIdx = rowIdxByKey(cell->row()->key());
    if (rowIdx < 0)
        co_return std::nullopt;
    setCurrentCell(cell, rowIdx);
    const QString text = LatticeValue::text(cell->value());
    const auto *select = column->type->asSelect();
    const QString filterKey = select ? select->filterKey.value_or(QString()) : QString();
    const ScreenWork::Ticket self = work().alive();
    const auto callback = m_callbacks.onGetSelectColumnListCallback;
    const std::optional<QList<QVariantMap>> items = co_await self(callback(column));
    if (!items || m_disposed)
        co_return std::nullopt;
    co_return LatticeSelectList::view(*items, text, filterKey);
}

void LatticeGridStateManager::submitSelectItem(const QVariantMap &item) {
    if (m_callbacks.onCellSubmitted && m_currentCell) {
        const LatticeColumnPtr col = currentColumn();
        m_callbacks.onCellSubmitted(LatticeGridOnCellSubmittedEvent{col.get(), currentRow(), m_currentCell, QVariant(item)});
    }
    setEditing(false);
}
