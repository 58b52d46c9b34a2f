#pragma once
// Rows and cells of the grid. A row keeps its cells in a vector indexed by field ordinal;
// the field -> ordinal map (LatticeFieldIndex) is shared by every row of a grid, and so are
// the columns (their kinds), so a row costs one vector of 16-byte cells and one block of
// UTF-16 for all its texts.
#include "widgets/grid/lattice_grid/model/lattice_value.h"

#include <QHash>
#include <QStringList>
#include <QStringView>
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
    // Counts every change of a value (set, created, removed) in the rows that carry this
    // index: what is computed from a grid's values (its totals) is computed again only when
    // it moved. Every row of a grid carries the grid's index.
    quint64 valueWrites() const { return m_writes.load(std::memory_order_relaxed); }
    void noteWrite() { m_writes.fetch_add(1, std::memory_order_relaxed); }

private:
    std::atomic<quint64> m_writes{0};
    QStringList m_fields;
    QHash<QString, int> m_ordinals;
    std::vector<LatticeColumnPtr> m_columns;
};
using LatticeFieldIndexPtr = std::shared_ptr<LatticeFieldIndex>;

// A cached sort value that is neither the stored value itself nor none (a number or
// something boxed); kept beside the row, not in its cell.
class LatticeSortValue {
public:
    LatticeSortValue() = default;
    LatticeSortValue(const LatticeSortValue &) = delete;
    LatticeSortValue &operator=(const LatticeSortValue &) = delete;
    LatticeSortValue(LatticeSortValue &&o) noexcept : m_u(o.m_u), m_kind(o.m_kind) { o.m_kind = Unset; }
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

    void reset();
    void set(const QVariant &sortValue);
    QVariant get() const;

private:
    enum Kind : quint8 { Unset, Int, Real, Boxed };
    union {
        qint64 i;
        double d;
        QVariant *box;
    } m_u{0};
    Kind m_kind = Unset;
};

// A cell in 16 bytes: the value itself when it is a flag or a number, a place in its row's
// text store when it is a text, a boxed QVariant for anything else. The row and the column
// are found from the slot (the row's slot 0 holds the row), the key from the row's key and a
// serial number of the cell within its row.
class LatticeCell {
public:
    LatticeCell() = default;
    LatticeCell(LatticeCell &&o) noexcept;
    LatticeCell &operator=(LatticeCell &&o) noexcept;
    LatticeCell(const LatticeCell &) = delete;
    LatticeCell &operator=(const LatticeCell &) = delete;
    ~LatticeCell();

    LatticeKey key() const;
    bool isPresent() const { return m_kind != Absent; }
    QVariant value() const;
    // Whether the value is a text, and that text without a copy (valid until the row changes).
    bool isText() const { return m_kind == Text; }
    QStringView textView() const;
    // An equal value (numbers by value: 1 equals 1.0) changes nothing; another one is stored
    // and drops the cached sort value.
    void setValue(const QVariant &value);
    // The value this cell sorts by: the column formatter's result when the column has one
    // and the value is not none, else the column kind's compare value; cached until the value
    // changes.
    QVariant valueForSorting() const;
    // The row holding this cell.
    LatticeRow *row() const { return (this - m_ordinal - 1)->m_u.owner; }
    // The column of this cell's field; null until the row is in a grid (or for a field that
    // no column shows).
    LatticeColumn *column() const;
    int ordinal() const { return m_ordinal; }

private:
    friend class LatticeRow;
    enum Kind : quint8 { Absent, Invalid, Bool, Int, UInt, LongLong, ULongLong, Double, Float, Text, Boxed };
    enum Flag : quint8 { NullText = 1, SortSame = 2, SortNone = 4, SortAside = 8 };
    static constexpr quint8 kSortFlags = SortSame | SortNone | SortAside;
    bool sameAs(const QVariant &value) const;
    // Drops the value (a boxed one is freed, a text left to the row's store) and the sort cache.
    void dropValue();
    void store(const QVariant &value);
    union {
        qint64 i;
        quint64 u;
        double d;
        QVariant *box;
        LatticeRow *owner; // slot 0 of a row
        struct {
            quint32 offset;
            quint32 length;
        } text;
    } m_u{0};
    quint32 m_serial = 0;
    quint16 m_ordinal = 0;
    Kind m_kind = Absent;
    mutable quint8 m_flags = 0;
};
static_assert(sizeof(LatticeCell) == 16);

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
    ~LatticeRow();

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
    int slotCount() const { return int(m_cells.size()) - 1; }
    LatticeCell *cellAt(int ordinal) {
        return ordinal >= 0 && ordinal + 1 < int(m_cells.size()) && m_cells[size_t(ordinal) + 1].isPresent()
                   ? &m_cells[size_t(ordinal) + 1]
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

    // Gives back the text store's spare room (once a row is filled).
    void squeeze();
    // Rough bytes held by this row and its cells (for the benchmark).
    size_t memoryUsage() const;

private:
    friend class LatticeCell;
    struct SortEntry {
        int ordinal;
        LatticeSortValue value;
    };
    LatticeCell &slot(int ordinal);
    quint32 addText(QStringView text);
    void dropText(quint32 length);
    void compactText();
    LatticeSortValue *sortEntry(int ordinal);
    void dropSortEntry(int ordinal);
    // Slot 0 holds this row (for LatticeCell::row); the cell of ordinal k is in slot k + 1.
    std::vector<LatticeCell> m_cells;
    LatticeFieldIndexPtr m_index;
    LatticeKey m_key;
    // Every text of the row, one after the other; dropped texts stay until they are half.
    char16_t *m_text = nullptr;
    quint32 m_textSize = 0, m_textCap = 0, m_textDropped = 0;
    quint32 m_nextSerial = 0;
    std::unique_ptr<std::vector<SortEntry>> m_sortAside;
};
