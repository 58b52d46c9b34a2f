#include "widgets/grid/lattice_grid/model/lattice_row.h"

#include "widgets/grid/lattice_grid/model/lattice_column.h"

// ---- LatticeFieldIndex ----

std::shared_ptr<LatticeFieldIndex> LatticeFieldIndex::forFields(const QStringList &fields) {
    auto index = create();
    for (const QString &f : fields)
        index->ensure(f);
    return index;
}

int LatticeFieldIndex::ensure(const QString &field) {
    auto it = m_ordinals.constFind(field);
    if (it != m_ordinals.constEnd())
        return it.value();
    const int ord = int(m_fields.size());
    m_fields.append(field);
    m_ordinals.insert(field, ord);
    return ord;
}

void LatticeFieldIndex::setColumn(int ordinal, LatticeColumnPtr column) {
    if (ordinal < 0 || ordinal >= size())
        return;
    if (int(m_columns.size()) <= ordinal)
        m_columns.resize(size_t(ordinal) + 1);
    m_columns[size_t(ordinal)] = std::move(column);
}

// ---- LatticeSortValue ----

void LatticeSortValue::reset() {
    if (m_kind == Boxed)
        delete m_u.box;
    m_kind = Unset;
    m_u.i = 0;
}

void LatticeSortValue::copyFrom(const LatticeSortValue &o) {
    m_kind = o.m_kind;
    if (o.m_kind == Boxed)
        m_u.box = new QVariant(*o.m_u.box);
    else
        m_u = o.m_u;
}

void LatticeSortValue::set(const QVariant &sortValue, const QVariant &value) {
    reset();
    if (LatticeValue::isNone(sortValue)) {
        m_kind = None;
    } else if (sortValue.typeId() == value.typeId() && sortValue == value) {
        m_kind = SameAsValue;
    } else if (sortValue.typeId() == QMetaType::LongLong || sortValue.typeId() == QMetaType::Int) {
        m_kind = Int;
        m_u.i = sortValue.toLongLong();
    } else if (sortValue.typeId() == QMetaType::Double) {
        m_kind = Real;
        m_u.d = sortValue.toDouble();
    } else {
        m_kind = Boxed;
        m_u.box = new QVariant(sortValue);
    }
}

QVariant LatticeSortValue::get(const QVariant &value) const {
    switch (m_kind) {
    case SameAsValue: return value;
    case Int: return QVariant(m_u.i);
    case Real: return QVariant(m_u.d);
    case Boxed: return *m_u.box;
    default: return {};
    }
}

// ---- LatticeCell ----

void LatticeCell::setValue(const QVariant &value) {
    if (LatticeValue::equals(m_value, value))
        return;
    noteWrite();
    m_value = value;
    m_sort.reset();
}

QVariant LatticeCell::valueForSorting() const {
    if (m_sort.isSet())
        return m_sort.get(m_value);
    const LatticeColumn *col = column();
    QVariant v;
    if (col && col->hideCost)
        v = QString(LatticeValue::kMask);
    else if (col && col->formatter && !LatticeValue::isNone(m_value))
        v = col->formatter(*this);
    else if (col && col->type)
        v = col->type->makeCompareValue(m_value);
    else
        v = m_value;
    m_sort.set(v, m_value);
    return v;
}

LatticeColumn *LatticeCell::column() const {
    return m_row && m_row->m_index ? m_row->m_index->column(ordinal()) : nullptr;
}

int LatticeCell::ordinal() const { return m_row ? int(this - m_row->m_cells.data()) : -1; }

// ---- LatticeRow ----

LatticeRow::LatticeRow(LatticeFieldIndexPtr index)
    : m_index(index ? std::move(index) : LatticeFieldIndex::create()), m_key(latticeNewKey()) {}

LatticeRow::LatticeRow(std::initializer_list<std::pair<QString, QVariant>> cells, LatticeFieldIndexPtr index)
    : LatticeRow(std::move(index)) {
    for (const auto &[field, value] : cells)
        setCell(field, value);
}

LatticeCell &LatticeRow::slot(int ordinal) {
    if (int(m_cells.size()) <= ordinal) {
        if (m_cells.capacity() <= size_t(ordinal))
            m_cells.reserve(std::max(size_t(ordinal) + 1, size_t(m_index->size())));
        const size_t old = m_cells.size();
        m_cells.resize(size_t(ordinal) + 1);
        for (size_t i = old; i < m_cells.size(); ++i)
            m_cells[i].m_row = this;
    }
    return m_cells[size_t(ordinal)];
}

LatticeCell *LatticeRow::cell(const QString &field) { return cellAt(m_index->ordinal(field)); }

const LatticeCell *LatticeRow::cell(const QString &field) const { return cellAt(m_index->ordinal(field)); }

LatticeCell &LatticeRow::setCell(const QString &field, const QVariant &value) {
    LatticeCell &c = slot(m_index->ensure(field));
    if (!c.isPresent()) {
        LatticeCell::noteWrite();
        c.m_key = latticeNewKey();
        c.m_value = value;
        c.m_sort.reset();
    } else {
        c.setValue(value);
    }
    return c;
}

bool LatticeRow::removeCell(const QString &field) {
    LatticeCell *c = cell(field);
    if (!c)
        return false;
    LatticeCell::noteWrite();
    c->m_key = 0;
    c->m_value = QVariant();
    c->m_sort.reset();
    return true;
}

std::vector<LatticeCell *> LatticeRow::cells() {
    std::vector<LatticeCell *> out;
    out.reserve(m_cells.size());
    for (auto &c : m_cells) {
        if (c.isPresent())
            out.push_back(&c);
    }
    return out;
}

std::vector<const LatticeCell *> LatticeRow::cells() const {
    std::vector<const LatticeCell *> out;
    out.reserve(m_cells.size());
    for (const auto &c : m_cells) {
        if (c.isPresent())
            out.push_back(&c);
    }
    return out;
}

int LatticeRow::cellCount() const {
    int n = 0;
    for (const auto &c : m_cells)
        n += c.isPresent() ? 1 : 0;
    return n;
}

std::vector<int> LatticeRow::mappingTo(const LatticeFieldIndex &from, LatticeFieldIndex &to) {
    std::vector<int> mapping(size_t(from.size()));
    for (int i = 0; i < from.size(); ++i)
        mapping[size_t(i)] = to.ensure(from.field(i));
    return mapping;
}

void LatticeRow::adoptIndex(const LatticeFieldIndexPtr &index) {
    if (!index || index == m_index)
        return;
    adoptIndex(index, mappingTo(*m_index, *index));
}

void LatticeRow::adoptIndex(const LatticeFieldIndexPtr &index, const std::vector<int> &mapping) {
    if (!index || index == m_index)
        return;
    bool identity = true;
    for (size_t i = 0; i < m_cells.size() && identity; ++i)
        identity = i < mapping.size() && mapping[i] == int(i);
    if (!identity) {
        std::vector<LatticeCell> next;
        int maxOrd = -1;
        for (size_t i = 0; i < m_cells.size() && i < mapping.size(); ++i) {
            if (m_cells[i].isPresent())
                maxOrd = std::max(maxOrd, mapping[i]);
        }
        next.resize(size_t(maxOrd + 1));
        for (size_t i = 0; i < m_cells.size() && i < mapping.size(); ++i) {
            if (m_cells[i].isPresent())
                next[size_t(mapping[i])] = std::move(m_cells[i]);
        }
        m_cells.swap(next);
        for (auto &c : m_cells)
            c.m_row = this;
    }
    m_index = index;
}

size_t LatticeRow::memoryUsage() const {
    size_t bytes = sizeof(LatticeRow) + m_cells.capacity() * sizeof(LatticeCell);
    for (const auto &c : m_cells) {
        if (c.m_value.typeId() == QMetaType::QString) {
            const QString s = c.m_value.toString();
            // one block per text: header plus UTF-16 data
            bytes += 16 + size_t(s.capacity() + 1) * 2;
        }
    }
    return bytes;
}
