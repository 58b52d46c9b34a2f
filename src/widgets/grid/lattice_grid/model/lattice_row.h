#pragma once
// Rows and cells of the grid. A row keeps its cells in a vector indexed by field ordinal;
// the field -> ordinal map (LatticeFieldIndex) is shared by every row of a grid, so a row
// costs one vector and a cell 64 bytes (value, sort value, row link, key).
#include "widgets/grid/lattice_grid/model/lattice_value.h"

#include <QHash>
#include <QStringList>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class LatticeColumn;
class LatticeRow;
using LatticeColumnPtr = std::shared_ptr<LatticeColumn>;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

enum class LatticeRowState { none, added, updated };

// Fields of a grid's rows and their ordinals; ordinal k of every row's cell vector holds the
// cell of field(k). The grid links each field of a column to that column.
class LatticeFieldIndex {
public:
    static std::shared_ptr<LatticeFieldIndex> create() { return std::make_shared<LatticeFieldIndex>(); }
    static std::shared_ptr<LatticeFieldIndex> forFields(const QStringList &fields);

    int size() const { return int(m_fields.size()); }
    // -1 when the field is unknown.
    int ordinal(const QString &field) const { return m_ordinals.value(field, -1); }
    // The ordinal of the field, added at the end when unknown.
    int ensure(const QString &field);
    const QString &field(int ordinal) const { return m_fields[ordinal]; }
    const QStringList &fields() const { return m_fields; }
    LatticeColumn *column(int ordinal) const {
        return ordinal >= 0 && ordinal < int(m_columns.size()) ? m_columns[size_t(ordinal)].get() : nullptr;
    }
    void setColumn(int ordinal, LatticeColumnPtr column);

private:
    QStringList m_fields;
    QHash<QString, int> m_ordinals;
    std::vector<LatticeColumnPtr> m_columns;
};
using LatticeFieldIndexPtr = std::shared_ptr<LatticeFieldIndex>;

// The cached sort value of a cell in 16 bytes: most sort values are the stored value itself
// or a number, so only the rest are kept in a boxed QVariant.
class LatticeSortValue {
public:
    LatticeSortValue() = default;
    LatticeSortValue(const LatticeSortValue &o) { copyFrom(o); }
    LatticeSortValue(LatticeSortValue &&o) noexcept : m_u(o.m_u), m_kind(o.m_kind) { o.m_kind = Unset; }
    LatticeSortValue &operator=(const LatticeSortValue &o) {
        if (this != &o) {
            reset();
            copyFrom(o);
        }
        return *this;
    }
    LatticeSortValue &operator=(LatticeSortValue &&o) noexcept {
        if (this != &o) {
            reset();
            m_u = o.m_u;
            m_kind = o.m_kind;
            o.m_kind = Unset;
        }
        return *this;
    }
    ~LatticeSortValue() { reset(); }

    bool isSet() const { return m_kind != Unset; }
    void reset();
    // Stores the sort value computed for a cell holding `value`.
    void set(const QVariant &sortValue, const QVariant &value);
    QVariant get(const QVariant &value) const;

private:
    enum Kind : quint8 { Unset, None, SameAsValue, Int, Real, Boxed };
    void copyFrom(const LatticeSortValue &o);
    union {
        qint64 i;
        double d;
        QVariant *box;
    } m_u{0};
    Kind m_kind = Unset;
};

class LatticeCell {
public:
    LatticeCell() = default;
    LatticeCell(LatticeCell &&) noexcept = default;
    LatticeCell &operator=(LatticeCell &&) noexcept = default;
    LatticeCell(const LatticeCell &) = delete;
    LatticeCell &operator=(const LatticeCell &) = delete;

    LatticeKey key() const { return m_key; }
    bool isPresent() const { return m_key != 0; }
    const QVariant &value() const { return m_value; }
    // An equal value (numbers by value: 1 equals 1.0) changes nothing; another one is stored
    // and drops the cached sort value.
    void setValue(const QVariant &value);
    // The value this cell sorts by: the column formatter's result when the column has one
    // and the value is not none, else the column kind's compare value; cached until the value
    // changes.
    QVariant valueForSorting() const;
    // The row holding this cell.
    LatticeRow *row() const { return m_row; }
    // Counts every change of any cell's value (set, created, removed): what is computed from
    // values (the totals) is computed again only when it moved.
    static quint64 valueWrites() { return s_valueWrites.load(std::memory_order_relaxed); }
    // The column of this cell's field; null until the row is in a grid (or for a field that
    // no column shows).
    LatticeColumn *column() const;
    int ordinal() const;

private:
    friend class LatticeRow;
    static void noteWrite() { s_valueWrites.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<quint64> s_valueWrites{0};
    QVariant m_value;
    mutable LatticeSortValue m_sort;
    LatticeRow *m_row = nullptr;
    LatticeKey m_key = 0; // 0: no cell in this slot
};

class LatticeRow {
public:
    // A row with its own field index; `index` lets many rows share one (faster to link).
    explicit LatticeRow(LatticeFieldIndexPtr index = {});
    LatticeRow(std::initializer_list<std::pair<QString, QVariant>> cells, LatticeFieldIndexPtr index = {});
    static LatticeRowPtr create(std::initializer_list<std::pair<QString, QVariant>> cells,
                                LatticeFieldIndexPtr index = {}) {
        return std::make_shared<LatticeRow>(cells, std::move(index));
    }
    LatticeRow(const LatticeRow &) = delete;
    LatticeRow &operator=(const LatticeRow &) = delete;

    LatticeKey key() const { return m_key; }
    std::optional<int> sortIdx;
    bool checked = false;
    LatticeRowState state = LatticeRowState::none;

    // The cell of a field, or null.
    LatticeCell *cell(const QString &field);
    const LatticeCell *cell(const QString &field) const;
    QVariant value(const QString &field) const {
        const LatticeCell *c = cell(field);
        return c ? c->value() : QVariant();
    }
    bool hasCell(const QString &field) const { return cell(field) != nullptr; }
    // Sets the cell of a field, creating it (with a new key) when the row has none.
    LatticeCell &setCell(const QString &field, const QVariant &value);
    // Removes the cell of a field; false when there was none.
    bool removeCell(const QString &field);
    // Cells in field order (the order they were added to the grid's fields).
    std::vector<LatticeCell *> cells();
    std::vector<const LatticeCell *> cells() const;
    int cellCount() const;
    // Slot access by ordinal; a slot may hold no cell (isPresent() false).
    int slotCount() const { return int(m_cells.size()); }
    LatticeCell *cellAt(int ordinal) {
        return ordinal >= 0 && ordinal < int(m_cells.size()) && m_cells[size_t(ordinal)].isPresent()
                   ? &m_cells[size_t(ordinal)]
                   : nullptr;
    }
    const LatticeCell *cellAt(int ordinal) const { return const_cast<LatticeRow *>(this)->cellAt(ordinal); }

    const LatticeFieldIndexPtr &fieldIndex() const { return m_index; }
    // Moves the cells to another index's ordinals (adding unknown fields to it).
    void adoptIndex(const LatticeFieldIndexPtr &index);
    // The same with a mapping from this row's ordinals to the new index's, computed once for
    // all rows that share an index (mappingTo).
    void adoptIndex(const LatticeFieldIndexPtr &index, const std::vector<int> &mapping);
    static std::vector<int> mappingTo(const LatticeFieldIndex &from, LatticeFieldIndex &to);

    // Rough bytes held by this row and its cells (for the benchmark).
    size_t memoryUsage() const;

private:
    friend class LatticeCell;
    LatticeCell &slot(int ordinal);
    std::vector<LatticeCell> m_cells;
    LatticeFieldIndexPtr m_index;
    LatticeKey m_key;
};
