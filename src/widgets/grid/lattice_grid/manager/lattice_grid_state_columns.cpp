// ColumnState, ColumnGroupState and sorting of the grid state.
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QSet>
#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

// ---- reading ----

std::vector<int> LatticeGridStateManager::columnIndexes() const {
    std::vector<int> out(size_t(m_columns.length()));
    std::iota(out.begin(), out.end(), 0);
    return out;
}

std::vector<int> LatticeGridStateManager::columnIndexesForShowFrozen() const {
    std::vector<int> left, body, right;
    for (int i = 0, n = m_columns.length(); i < n; ++i) {
        switch (m_columns[i]->frozen) {
        case LatticeColumnFrozen::start: left.push_back(i); break;
        case LatticeColumnFrozen::end: right.push_back(i); break;
        default: body.push_back(i); break;
        }
    }
    left.insert(left.end(), body.begin(), body.end());
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

std::vector<int> LatticeGridStateManager::columnIndexesByShowFrozen() const {
    return m_showFrozenColumn ? columnIndexesForShowFrozen() : columnIndexes();
}

LatticeColumnPtr LatticeGridStateManager::columnAtDisplayIndex(int displayIdx) const {
    const auto order = columnIndexesByShowFrozen();
    if (displayIdx < 0 || displayIdx >= int(order.size()))
        return {};
    return m_columns[order[size_t(displayIdx)]];
}

std::optional<int> LatticeGridStateManager::columnIndex(const LatticeColumn &column) const {
    const auto order = columnIndexesByShowFrozen();
    for (int d = 0; d < int(order.size()); ++d) {
        if (m_columns[order[size_t(d)]]->field == column.field)
            return d;
    }
    return std::nullopt;
}

LatticeColumnPtr LatticeGridStateManager::currentColumn() const {
    if (!m_currentCell || !m_currentCellPosition || !m_currentCellPosition->columnIdx)
        return {};
    return columnAtDisplayIndex(*m_currentCellPosition->columnIdx);
}

std::optional<QString> LatticeGridStateManager::currentColumnField() const {
    const auto c = currentColumn();
    return c ? std::optional<QString>(c->field) : std::nullopt;
}

std::vector<LatticeColumnPtr> LatticeGridStateManager::leftFrozenColumns() const {
    return m_columns.where([](const LatticeColumnPtr &c) { return c->frozen == LatticeColumnFrozen::start; });
}

std::vector<LatticeColumnPtr> LatticeGridStateManager::rightFrozenColumns() const {
    return m_columns.where([](const LatticeColumnPtr &c) { return c->frozen == LatticeColumnFrozen::end; });
}

std::vector<LatticeColumnPtr> LatticeGridStateManager::bodyColumns() const {
    return m_columns.where([](const LatticeColumnPtr &c) { return c->frozen == LatticeColumnFrozen::none; });
}

namespace {
double widthOf(const FilteredList<LatticeColumnPtr> &cols, LatticeColumnFrozen side) {
    double w = 0;
    for (int i = 0, n = cols.length(); i < n; ++i) {
        if (cols[i]->frozen == side)
            w += cols[i]->width;
    }
    return w;
}
} // namespace

double LatticeGridStateManager::leftFrozenColumnsWidth() const { return widthOf(m_columns, LatticeColumnFrozen::start); }
double LatticeGridStateManager::rightFrozenColumnsWidth() const { return widthOf(m_columns, LatticeColumnFrozen::end); }

bool LatticeGridStateManager::hasSortedColumn() const {
    return m_columns.indexWhere([](const LatticeColumnPtr &c) { return c->sort != LatticeColumnSort::none; }) >= 0;
}

// ---- sorting ----

namespace {

// A sort value reduced to what the kind compares: class (none, masked, number, text) and the
// number or text. Ordering these keys equals the kind's compare on the values.
struct SortKey {
    quint8 cls = 0; // 0 none, 1 masked, 2 number, 3 text
    qint64 i = 0;
    double d = 0;
    QString s;
};

enum class KeyMode { integer, real, mixed, date, text, generic };

KeyMode keyModeOf(LatticeColumnKind kind) {
    switch (kind) {
    case LatticeColumnKind::integer: return KeyMode::integer;
    case LatticeColumnKind::real: return KeyMode::real;
    case LatticeColumnKind::calc:
    case LatticeColumnKind::custom: return KeyMode::mixed;
    case LatticeColumnKind::date:
    case LatticeColumnKind::dateTime: return KeyMode::date;
    case LatticeColumnKind::text:
    case LatticeColumnKind::select:
    case LatticeColumnKind::time:
    case LatticeColumnKind::image: return KeyMode::text;
    default: return KeyMode::generic;
    }
}

// False when the value does not fit the mode (then the kind's compare is used).
bool makeKey(KeyMode mode, const QVariant &v, SortKey &k) {
    using namespace LatticeValue;
    if (isNone(v)) {
        k.cls = 0;
        return true;
    }
    if (mode != KeyMode::text && mode != KeyMode::date && isMasked(v)) {
        k.cls = 1;
        return true;
    }
    switch (mode) {
    case KeyMode::integer:
        k.cls = 2;
        k.i = isInteger(v) ? v.toLongLong() : text(v).trimmed().toLongLong();
        return true;
    case KeyMode::real: {
        double d = 0;
        if (isNumber(v)) {
            d = v.toDouble();
        } else {
            bool ok = false;
            d = text(v).trimmed().toDouble(&ok);
            if (!ok)
                d = 0;
        }
        if (std::isnan(d))
            return false;
        k.cls = 2;
        k.d = d;
        return true;
    }
    case KeyMode::mixed:
        if (isNumber(v)) {
            if (std::isnan(v.toDouble()))
                return false;
            k.cls = 2;
            k.d = v.toDouble();
        } else {
            k.cls = 3;
            k.s = text(v);
        }
        return true;
    case KeyMode::date:
        if (v.typeId() != QMetaType::QDateTime)
            return false;
        k.cls = 2;
        k.i = v.toDateTime().toMSecsSinceEpoch();
        return true;
    case KeyMode::text:
        k.cls = 3;
        k.s = text(v);
        return true;
    default:
        return false;
    }
}

bool keyLess(const SortKey &a, const SortKey &b) {
    if (a.cls != b.cls)
        return a.cls < b.cls;
    switch (a.cls) {
    case 2: return a.i != b.i ? a.i < b.i : a.d < b.d;
    case 3: return QString::compare(a.s, b.s) < 0;
    default: return false;
    }
}

// Only the column keeps a sort mark. A column the service sorts is sorted by the grid's owner,
// told here: true then, and the rows stay as they are.
bool ownerSorts(const std::vector<LatticeColumnPtr> &columns, LatticeColumn &column, LatticeColumnSort sort,
                const std::function<void(LatticeColumn *, LatticeColumnSort)> &onSort) {
    for (const auto &c : columns)
        c->sort = LatticeColumnSort::none;
    if (sort != LatticeColumnSort::none)
        column.sort = sort;
    if (!column.trueSort || !onSort)
        return false;
    onSort(&column, sort);
    return true;
}

} // namespace

void LatticeGridStateManager::sortRowsBy(LatticeColumn &column, bool descending) {
    const int n = m_rows.originalLength();
    const auto &base = m_rows.original();
    const LatticeColumnType &type = *column.type;
    if (type.kind() == LatticeColumnKind::dynamic)
        return; // every pair compares equal: the order stays
    const int ord = m_fieldIndex->ordinal(column.field);
    // Sort values are taken once per row (each cell caches its own), then compared.
    auto valueAt = [&](int i) {
        const LatticeCell *cell = base[size_t(i)]->cellAt(ord);
        return cell ? cell->valueForSorting() : QVariant();
    };
    std::vector<int> order(static_cast<size_t>(n));
    const KeyMode mode = keyModeOf(type.kind());
    if (mode == KeyMode::integer || mode == KeyMode::real || mode == KeyMode::date) {
        // Numbers sort as one order-keeping 64-bit word beside their class and row: a small
        // array sorted in place, the row number breaking ties so equal keys keep their order.
        struct NumberKey {
            quint64 word;
            int index;
            quint8 cls;
        };
        std::vector<NumberKey> keys(static_cast<size_t>(n));
        bool typed = true;
        for (int i = 0; i < n && typed; ++i) {
            SortKey k;
            typed = makeKey(mode, valueAt(i), k);
            quint64 word = 0;
            if (k.cls == 2 && mode == KeyMode::real) {
                const double d = k.d == 0 ? 0.0 : k.d; // -0 equals 0
                const quint64 bits = std::bit_cast<quint64>(d);
                word = (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
            } else if (k.cls == 2) {
                word = quint64(k.i) ^ (quint64(1) << 63);
            }
            keys[size_t(i)] = {word, i, k.cls};
        }
        if (typed) {
            const auto less = [](const NumberKey &a, const NumberKey &b) {
                if (a.cls != b.cls)
                    return a.cls < b.cls;
                return a.word != b.word ? a.word < b.word : a.index < b.index;
            };
            if (descending)
                std::sort(keys.begin(), keys.end(), [&](const NumberKey &a, const NumberKey &b) {
                    // Descending by key; equal keys still keep their order.
                    if (a.cls != b.cls || a.word != b.word)
                        return less(b, a);
                    return a.index < b.index;
                });
            else
                std::sort(keys.begin(), keys.end(), less);
            for (int k = 0; k < n; ++k)
                order[size_t(k)] = keys[size_t(k)].index;
            m_rows.applyPermutation(order);
            rowsChanged();
            return;
        }
    }
    std::vector<QVariant> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = valueAt(i);
    std::iota(order.begin(), order.end(), 0);
    // Typed keys make the comparisons cheap; values that do not fit use the kind's compare.
    std::vector<SortKey> keys(static_cast<size_t>(n));
    bool typed = mode != KeyMode::generic;
    for (int i = 0; i < n && typed; ++i)
        typed = makeKey(mode, values[size_t(i)], keys[size_t(i)]);
    if (typed) {
        values.clear();
        // Keys sorted beside their row numbers: the sort then streams through one array
        // instead of looking keys up at random, which grew with the rows past the caches.
        struct RankedKey {
            SortKey key;
            int index;
        };
        std::vector<RankedKey> ranked;
        ranked.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            ranked.push_back({std::move(keys[size_t(i)]), i});
        keys.clear();
        if (descending)
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const RankedKey &a, const RankedKey &b) { return keyLess(b.key, a.key); });
        else
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const RankedKey &a, const RankedKey &b) { return keyLess(a.key, b.key); });
        for (int k = 0; k < n; ++k)
            order[size_t(k)] = ranked[size_t(k)].index;
    } else if (descending) {
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return type.compare(values[size_t(b)], values[size_t(a)]) < 0; });
    } else {
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return type.compare(values[size_t(a)], values[size_t(b)]) < 0; });
    }
    m_rows.applyPermutation(order);
    rowsChanged();
}

void LatticeGridStateManager::sortAscending(LatticeColumn &column) {
    if (!ownerSorts(m_columns.original(), column, LatticeColumnSort::ascending, m_callbacks.onColumnSortCallback))
        sortRowsBy(column, false);
}

void LatticeGridStateManager::sortDescending(LatticeColumn &column) {
    if (!ownerSorts(m_columns.original(), column, LatticeColumnSort::descending, m_callbacks.onColumnSortCallback))
        sortRowsBy(column, true);
}

void LatticeGridStateManager::sortBySortIdx(LatticeColumn &column) {
    // Back to the order the rows were numbered in.
    if (ownerSorts(m_columns.original(), column, LatticeColumnSort::none, m_callbacks.onColumnSortCallback))
        return;
    m_rows.sort([](const LatticeRowPtr &a, const LatticeRowPtr &b) {
        if (!a->sortIdx || !b->sortIdx)
            return !a->sortIdx && b->sortIdx.has_value(); // rows without a number first
        return *a->sortIdx < *b->sortIdx;
    });
    rowsChanged();
}

void LatticeGridStateManager::toggleSortColumn(LatticeColumn &column) {
    if (kUnsortableFields.contains(column.field))
        return;
    const LatticeColumnSort old = column.sort;
    switch (old) {
    case LatticeColumnSort::none: sortDescending(column); break;
    case LatticeColumnSort::descending: sortAscending(column); break;
    case LatticeColumnSort::ascending: sortBySortIdx(column); break;
    }
    updateCurrentCellPosition(false);
    if (m_callbacks.onSorted)
        m_callbacks.onSorted(LatticeGridOnSortedEvent{&column, old});
    notifyListeners();
}

// ---- frozen limit, hide, freeze, resize ----

bool LatticeGridStateManager::limitFrozenColumn(LatticeColumnFrozen side, double width) const {
    if (side == LatticeColumnFrozen::none)
        return false;
    // Before the first layout the width is unknown: nothing to measure against yet.
    if (!m_maxWidth)
        return false;
    return !enoughFrozenColumnsWidth(*m_maxWidth - width);
}

bool LatticeGridStateManager::limitHideColumn(const LatticeColumn &column, bool hide, double extraWidth) const {
    if (hide)
        return false;
    return limitFrozenColumn(column.frozen, column.width + extraWidth);
}

void LatticeGridStateManager::hideColumn(LatticeColumn &column, bool hide, bool notify) {
    if (column.hide == hide)
        return;
    if (!hide && column.frozen != LatticeColumnFrozen::none && limitHideColumn(column, hide))
        column.frozen = LatticeColumnFrozen::none; // no room beside the frozen ones: shown unfrozen
    column.hide = hide;
    updateAfterHideColumn(notify);
}

void LatticeGridStateManager::updateAfterHideColumn(bool notify) {
    m_columns.updateFilteredList();
    resetCurrentState(false);
    resetShowFrozenColumn();
    updateVisibilityLayout();
    if (notify)
        notifyListeners();
}

bool LatticeGridStateManager::limitToggleFrozenColumn(const LatticeColumn &column, LatticeColumnFrozen side) const {
    if (column.frozen != LatticeColumnFrozen::none)
        return false;
    return limitFrozenColumn(side, column.width);
}

void LatticeGridStateManager::toggleFrozenColumn(LatticeColumn &column, LatticeColumnFrozen side, bool notify) {
    if (limitToggleFrozenColumn(column, side))
        return;
    column.frozen = column.frozen != LatticeColumnFrozen::none ? LatticeColumnFrozen::none : side;
    resetCurrentState(false);
    resetShowFrozenColumn();
    updateVisibilityLayout();
    if (notify)
        notifyListeners();
}

bool LatticeGridStateManager::limitResizeColumn(const LatticeColumn &column, double offset) const {
    return offset > 0 && limitFrozenColumn(column.frozen, offset);
}

void LatticeGridStateManager::resizeColumn(LatticeColumn &column, double offset) {
    if (!column.enableDropToResize || limitResizeColumn(column, offset))
        return;
    const double width = std::max(column.minWidth, column.width + offset);
    if (width == column.width)
        return;
    column.width = width;
    // Also when it stopped at its minimum: the columns after it move with it.
    deactivateColumnsAutoSize();
    notifyResizingListeners();
    scrollByDirection(LatticeMoveDirection::right, correctHorizontalOffset());
}

// ---- insert, remove, move ----

void LatticeGridStateManager::fillCellsInRows(const std::vector<LatticeColumnPtr> &columns) {
    std::vector<std::pair<LatticeColumn *, int>> cols;
    for (const auto &c : columns) {
        const int ord = m_fieldIndex->ensure(c->field);
        m_fieldIndex->setColumn(ord, c);
        cols.push_back({c.get(), ord});
    }
    for (const auto &row : m_rows.original()) {
        if (row->fieldIndex() != m_fieldIndex)
            row->adoptIndex(m_fieldIndex);
        for (const auto &[col, ord] : cols) {
            row->removeCell(col->field); // a cell already there is replaced by a new one
            row->setCell(col->field, col->type->defaultValue());
        }
    }
}

void LatticeGridStateManager::insertColumns(int columnIdx, std::vector<LatticeColumnPtr> columns, bool notify) {
    if (columns.empty() || columnIdx < 0 || columnIdx > m_columns.length())
        return;
    double sum = 0;
    for (const auto &c : columns) {
        if (c->frozen != LatticeColumnFrozen::none && m_maxWidth &&
            !enoughFrozenColumnsWidth(*m_maxWidth - (c->width + sum)))
            c->frozen = LatticeColumnFrozen::none;
        if (c->frozen != LatticeColumnFrozen::none)
            sum += c->width;
    }
    if (columnIdx < m_columns.originalLength())
        m_columns.insertAll(columnIdx, columns);
    else
        m_columns.addAll(columns);
    fillCellsInRows(columns);
    resetCurrentState(false);
    resetShowFrozenColumn();
    updateVisibilityLayout();
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::removeColumns(const std::vector<LatticeColumnPtr> &columns, bool notify) {
    if (columns.empty())
        return;
    QSet<LatticeKey> keys;
    for (const auto &c : columns)
        keys.insert(c->key);
    std::vector<LatticeColumnPtr> removed;
    m_columns.removeWhereFromOriginal([&](const LatticeColumnPtr &c) {
        if (!keys.contains(c->key))
            return false;
        removed.push_back(c);
        return true;
    });
    // Their cells leave every row; the ordinals stay (rows held elsewhere keep their layout).
    for (const auto &c : removed) {
        const int ord = m_fieldIndex->ordinal(c->field);
        if (ord < 0)
            continue;
        for (const auto &row : m_rows.original())
            row->removeCell(c->field);
        m_fieldIndex->setColumn(ord, nullptr);
    }
    removeColumnsInColumnGroup(columns, false);
    removeColumnsInFilterRows(columns, false);
    resetShowFrozenColumn();
    updateVisibilityLayout();
    resetCurrentState(false);
    if (notify)
        notifyListeners();
}

bool LatticeGridStateManager::limitMoveColumn(const LatticeColumn &column, const LatticeColumn &target) const {
    if (column.frozen != LatticeColumnFrozen::none)
        return false;
    if (target.frozen == LatticeColumnFrozen::none || !m_maxWidth)
        return false;
    return !(*m_maxWidth - column.width > leftFrozenColumnsWidth() + rightFrozenColumnsWidth() + 122);
}

void LatticeGridStateManager::moveColumn(LatticeColumn &column, LatticeColumn &target, bool notify) {
    if (limitMoveColumn(column, target))
        return;
    const int i = m_columns.indexWhere([&](const LatticeColumnPtr &c) { return c->key == column.key; });
    const int t = m_columns.indexWhere([&](const LatticeColumnPtr &c) { return c->key == target.key; });
    if (i < 0 || t < 0)
        return;
    int to = t;
    if (column.frozen != target.frozen) {
        if (target.frozen == LatticeColumnFrozen::end && i > t)
            to = t + 1;
        else if (target.frozen == LatticeColumnFrozen::start && i < t)
            to = t - 1;
        else if (column.frozen == LatticeColumnFrozen::start && i > t)
            to = t + 1;
        else if (column.frozen == LatticeColumnFrozen::end && i < t)
            to = t - 1;
    }
    column.frozen = target.frozen;
    LatticeColumnPtr moved = m_columns.removeAt(i);
    m_columns.insert(std::clamp(to, 0, m_columns.length()), moved);
    updateCurrentCellPosition(false);
    resetShowFrozenColumn();
    updateVisibilityLayout();
    if (notify)
        notifyListeners();
}

// ---- ColumnGroupState ----

void LatticeGridStateManager::setRefColumnGroups(std::vector<LatticeColumnGroupPtr> groups) {
    m_showColumnGroups = !groups.empty();
    m_columnGroups.setOriginal(std::move(groups));
    setGroupToColumn();
}

void LatticeGridStateManager::setGroupToColumn() {
    if (!hasColumnGroups())
        return;
    for (int i = 0, n = m_columns.length(); i < n; ++i) {
        const auto &col = m_columns[i];
        col->group.reset();
        for (int g = 0, gn = m_columnGroups.length(); g < gn; ++g) {
            if (m_columnGroups[g]->fields.contains(col->field)) {
                col->group = m_columnGroups[g];
                break;
            }
        }
    }
}

void LatticeGridStateManager::removeColumnsInColumnGroup(const std::vector<LatticeColumnPtr> &columns, bool notify) {
    if (m_columnGroups.originalLength() == 0)
        return;
    QSet<QString> fields;
    for (const auto &c : columns)
        fields.insert(c->field);
    for (const auto &g : m_columnGroups.original())
        g->fields.removeIf([&](const QString &f) { return fields.contains(f); });
    m_columnGroups.removeWhereFromOriginal([](const LatticeColumnGroupPtr &g) { return g->fields.isEmpty(); });
    if (notify)
        notifyListeners();
}
