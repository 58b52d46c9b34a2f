#include "widgets/grid/lattice_grid/model/lattice_row.h"

#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <cstdlib>
#include <cstring>
#include <new>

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

void LatticeSortValue::set(const QVariant &sortValue) {
    reset();
    if (sortValue.typeId() == QMetaType::LongLong || sortValue.typeId() == QMetaType::Int) {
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

QVariant LatticeSortValue::get() const {
    switch (m_kind) {
    case Int: return QVariant(m_u.i);
    case Real: return QVariant(m_u.d);
    case Boxed: return *m_u.box;
    default: return {};
    }
}

// ---- LatticeCell ----

LatticeCell::LatticeCell(LatticeCell &&o) noexcept
    : m_u(o.m_u), m_serial(o.m_serial), m_ordinal(o.m_ordinal), m_kind(o.m_kind), m_flags(o.m_flags) {
    o.m_kind = Absent; // a box now belongs to this one
}

LatticeCell &LatticeCell::operator=(LatticeCell &&o) noexcept {
    if (this != &o) {
        if (m_kind == Boxed)
            delete m_u.box;
        m_u = o.m_u;
        m_serial = o.m_serial;
        m_ordinal = o.m_ordinal;
        m_kind = o.m_kind;
        m_flags = o.m_flags;
        o.m_kind = Absent;
    }
    return *this;
}

LatticeCell::~LatticeCell() {
    if (m_kind == Boxed)
        delete m_u.box;
}

LatticeKey LatticeCell::key() const {
    // Keys of cells have the top bit set, so they never meet the keys of rows and columns.
    return isPresent() ? (LatticeKey(1) << 63) | (row()->m_key << 24) | m_serial : 0;
}

QStringView LatticeCell::textView() const {
    if (m_kind != Text || m_u.text.length == 0)
        return {};
    return QStringView(row()->m_text + m_u.text.offset, qsizetype(m_u.text.length));
}

QVariant LatticeCell::value() const {
    switch (m_kind) {
    case Bool: return QVariant(m_u.i != 0);
    case Int: return QVariant(int(m_u.i));
    case UInt: return QVariant(uint(m_u.u));
    case LongLong: return QVariant(qlonglong(m_u.i));
    case ULongLong: return QVariant(qulonglong(m_u.u));
    case Double: return QVariant(m_u.d);
    case Float: return QVariant(float(m_u.d));
    case Text:
        if (m_flags & NullText)
            return QVariant(QString());
        if (m_u.text.length == 0)
            return QVariant(QStringLiteral(""));
        return QVariant(textView().toString());
    case Boxed: return *m_u.box;
    default: return {};
    }
}

bool LatticeCell::sameAs(const QVariant &value) const {
    if (m_kind == Text && value.typeId() == QMetaType::QString && !value.isNull() && !(m_flags & NullText)) {
        const QString &s = *static_cast<const QString *>(value.constData());
        if (!s.isNull())
            return textView() == QStringView(s);
    }
    return LatticeValue::equals(this->value(), value);
}

void LatticeCell::dropValue() {
    const Kind was = m_kind;
    m_kind = Absent;
    if (was == Boxed)
        delete m_u.box;
    else if (was == Text && m_u.text.length)
        row()->dropText(m_u.text.length);
    if (m_flags & SortAside)
        row()->dropSortEntry(m_ordinal);
    m_flags = 0;
    m_u.i = 0;
}

void LatticeCell::store(const QVariant &v) {
    m_flags = 0;
    m_u.i = 0;
    // A typed null keeps its exact form in a box.
    if (v.isValid() && v.isNull()) {
        m_u.box = new QVariant(v);
        m_kind = Boxed;
        return;
    }
    switch (v.typeId()) {
    case QMetaType::UnknownType: m_kind = Invalid; return;
    case QMetaType::Bool: m_u.i = v.toBool() ? 1 : 0; m_kind = Bool; return;
    case QMetaType::Int: m_u.i = v.toInt(); m_kind = Int; return;
    case QMetaType::UInt: m_u.u = v.toUInt(); m_kind = UInt; return;
    case QMetaType::LongLong: m_u.i = v.toLongLong(); m_kind = LongLong; return;
    case QMetaType::ULongLong: m_u.u = v.toULongLong(); m_kind = ULongLong; return;
    case QMetaType::Double: m_u.d = v.toDouble(); m_kind = Double; return;
    case QMetaType::Float: m_u.d = double(v.toFloat()); m_kind = Float; return;
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(v.constData());
        if (s.isNull())
            m_flags = NullText;
        else if (!s.isEmpty())
            m_u.text = {row()->addText(s), quint32(s.size())};
        m_kind = Text;
        return;
    }
    default:
        m_u.box = new QVariant(v);
        m_kind = Boxed;
        return;
    }
}

void LatticeCell::setValue(const QVariant &value) {
    if (sameAs(value))
        return;
    row()->m_index->noteWrite();
    dropValue();
    store(value);
}

QVariant LatticeCell::valueForSorting() const {
    if (m_flags & SortSame)
        return value();
    if (m_flags & SortNone)
        return {};
    if (m_flags & SortAside) {
        if (const LatticeSortValue *e = row()->sortEntry(m_ordinal))
            return e->get();
    }
    const QVariant stored = value();
    const LatticeColumn *col = column();
    QVariant v;
    if (col && col->hideCost)
        v = QString(LatticeValue::kMask);
    else if (col && col->formatter && !LatticeValue::isNone(stored))
        v = col->formatter(*this);
    else if (col && col->type)
        v = col->type->makeCompareValue(stored);
    else
        v = stored;
    // Most sort values are the value itself or none: a flag says so; the rest lie aside.
    m_flags &= quint8(~kSortFlags);
    if (LatticeValue::isNone(v)) {
        m_flags |= SortNone;
    } else if (v.typeId() == stored.typeId() && v == stored) {
        m_flags |= SortSame;
    } else {
        LatticeRow *r = row();
        if (!r->m_sortAside)
            r->m_sortAside = std::make_unique<std::vector<LatticeRow::SortEntry>>();
        LatticeRow::SortEntry e{m_ordinal, {}};
        e.value.set(v);
        r->m_sortAside->push_back(std::move(e));
        m_flags |= SortAside;
    }
    return v;
}

LatticeColumn *LatticeCell::column() const {
    const LatticeRow *r = row();
    return r->m_index ? r->m_index->column(m_ordinal) : nullptr;
}

// ---- LatticeRow ----

LatticeRow::LatticeRow(LatticeFieldIndexPtr index)
    : m_index(index ? std::move(index) : LatticeFieldIndex::create()), m_key(latticeNewKey()) {
    m_cells.reserve(size_t(m_index->size()) + 1);
    m_cells.resize(1);
    m_cells[0].m_u.owner = this;
}

LatticeRow::LatticeRow(std::initializer_list<std::pair<QString, QVariant>> cells, LatticeFieldIndexPtr index)
    : LatticeRow(std::move(index)) {
    for (const auto &[field, value] : cells)
        setCell(field, value);
}

LatticeRow::~LatticeRow() { std::free(m_text); }

LatticeCell &LatticeRow::slot(int ordinal) {
    const size_t at = size_t(ordinal) + 1;
    if (m_cells.size() <= at) {
        if (m_cells.capacity() <= at)
            m_cells.reserve(std::max(at + 1, size_t(m_index->size()) + 1));
        const size_t old = m_cells.size();
        m_cells.resize(at + 1);
        for (size_t i = old; i < m_cells.size(); ++i)
            m_cells[i].m_ordinal = quint16(i - 1);
    }
    return m_cells[at];
}

quint32 LatticeRow::addText(QStringView text) {
    const quint32 len = quint32(text.size());
    if (m_textSize + len > m_textCap) {
        const quint32 cap = std::max(m_textSize + len, std::max<quint32>(64, m_textCap * 2));
        auto *grown = static_cast<char16_t *>(std::realloc(m_text, size_t(cap) * sizeof(char16_t)));
        if (!grown)
            throw std::bad_alloc();
        m_text = grown;
        m_textCap = cap;
    }
    std::memcpy(m_text + m_textSize, text.utf16(), size_t(len) * sizeof(char16_t));
    const quint32 at = m_textSize;
    m_textSize += len;
    return at;
}

void LatticeRow::dropText(quint32 length) {
    m_textDropped += length;
    if (m_textDropped > 256 && m_textDropped * 2 > m_textSize)
        compactText();
}

void LatticeRow::compactText() {
    const quint32 live = m_textSize - m_textDropped;
    char16_t *next = live ? static_cast<char16_t *>(std::malloc(size_t(live) * sizeof(char16_t))) : nullptr;
    if (live && !next)
        throw std::bad_alloc();
    quint32 at = 0;
    for (size_t i = 1; i < m_cells.size(); ++i) {
        LatticeCell &c = m_cells[i];
        if (c.m_kind != LatticeCell::Text || c.m_u.text.length == 0)
            continue;
        std::memcpy(next + at, m_text + c.m_u.text.offset, size_t(c.m_u.text.length) * sizeof(char16_t));
        c.m_u.text.offset = at;
        at += c.m_u.text.length;
    }
    std::free(m_text);
    m_text = next;
    m_textSize = m_textCap = at;
    m_textDropped = 0;
}

void LatticeRow::squeeze() {
    if (m_textDropped)
        compactText();
    if (m_textCap == m_textSize)
        return;
    if (m_textSize == 0) {
        std::free(m_text);
        m_text = nullptr;
        m_textCap = 0;
        return;
    }
    // Shrinking in place: the allocator splits the block, nothing is copied.
    if (auto *fit = static_cast<char16_t *>(std::realloc(m_text, size_t(m_textSize) * sizeof(char16_t)))) {
        m_text = fit;
        m_textCap = m_textSize;
    }
}

LatticeSortValue *LatticeRow::sortEntry(int ordinal) {
    if (!m_sortAside)
        return nullptr;
    for (SortEntry &e : *m_sortAside)
        if (e.ordinal == ordinal)
            return &e.value;
    return nullptr;
}

void LatticeRow::dropSortEntry(int ordinal) {
    if (!m_sortAside)
        return;
    auto &v = *m_sortAside;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].ordinal == ordinal) {
            v.erase(v.begin() + qsizetype(i));
            break;
        }
    }
    if (v.empty())
        m_sortAside.reset();
}

LatticeCell *LatticeRow::cell(const QString &field) { return cellAt(m_index->ordinal(field)); }

const LatticeCell *LatticeRow::cell(const QString &field) const { return cellAt(m_index->ordinal(field)); }

LatticeCell &LatticeRow::setCell(const QString &field, const QVariant &value) {
    LatticeCell &c = slot(m_index->ensure(field));
    if (!c.isPresent()) {
        m_index->noteWrite();
        quint32 serial = ++m_nextSerial & 0xFFFFFFu;
        if (serial == 0)
            serial = ++m_nextSerial & 0xFFFFFFu;
        c.m_serial = serial;
        c.store(value);
    } else {
        c.setValue(value);
    }
    return c;
}

bool LatticeRow::removeCell(const QString &field) {
    LatticeCell *c = cell(field);
    if (!c)
        return false;
    m_index->noteWrite();
    c->dropValue();
    c->m_serial = 0;
    return true;
}

std::vector<LatticeCell *> LatticeRow::cells() {
    std::vector<LatticeCell *> out;
    out.reserve(m_cells.size());
    for (size_t i = 1; i < m_cells.size(); ++i) {
        if (m_cells[i].isPresent())
            out.push_back(&m_cells[i]);
    }
    return out;
}

std::vector<const LatticeCell *> LatticeRow::cells() const {
    std::vector<const LatticeCell *> out;
    out.reserve(m_cells.size());
    for (size_t i = 1; i < m_cells.size(); ++i) {
        if (m_cells[i].isPresent())
            out.push_back(&m_cells[i]);
    }
    return out;
}

int LatticeRow::cellCount() const {
    int n = 0;
    for (size_t i = 1; i < m_cells.size(); ++i)
        n += m_cells[i].isPresent() ? 1 : 0;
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
    // Sort values may come from the other index's columns: they are taken again.
    m_sortAside.reset();
    for (size_t i = 1; i < m_cells.size(); ++i)
        m_cells[i].m_flags &= quint8(~LatticeCell::kSortFlags);
    const size_t slotTotal = m_cells.size() - 1;
    bool identity = true;
    for (size_t i = 0; i < slotTotal && identity; ++i)
        identity = i < mapping.size() && mapping[i] == int(i);
    if (!identity) {
        int maxOrd = -1;
        for (size_t i = 0; i < slotTotal && i < mapping.size(); ++i) {
            if (m_cells[i + 1].isPresent())
                maxOrd = std::max(maxOrd, mapping[i]);
        }
        std::vector<LatticeCell> next;
        next.reserve(std::max(size_t(maxOrd + 2), size_t(index->size()) + 1));
        next.resize(size_t(maxOrd + 2));
        next[0].m_u.owner = this;
        for (size_t i = 0; i < slotTotal && i < mapping.size(); ++i) {
            if (m_cells[i + 1].isPresent())
                next[size_t(mapping[i]) + 1] = std::move(m_cells[i + 1]);
        }
        for (size_t i = 1; i < next.size(); ++i)
            next[i].m_ordinal = quint16(i - 1);
        m_cells.swap(next);
    }
    m_index = index;
}

size_t LatticeRow::memoryUsage() const {
    size_t bytes = sizeof(LatticeRow) + m_cells.capacity() * sizeof(LatticeCell) + size_t(m_textCap) * sizeof(char16_t);
    for (size_t i = 1; i < m_cells.size(); ++i) {
        if (m_cells[i].m_kind == LatticeCell::Boxed)
            bytes += sizeof(QVariant) + 16;
    }
    if (m_sortAside)
        bytes += sizeof(*m_sortAside) + m_sortAside->capacity() * sizeof(SortEntry);
    return bytes;
}
