#include "widgets/grid/lattice_grid/helper/filter_helper.h"

#include "widgets/grid/lattice_grid/model/lattice_column.h"

QString LatticeFilterTypeNames::contains = QStringLiteral("Contains");
QString LatticeFilterTypeNames::equals = QStringLiteral("Equals");
QString LatticeFilterTypeNames::startsWith = QStringLiteral("Starts with");
QString LatticeFilterTypeNames::endsWith = QStringLiteral("Ends with");
QString LatticeFilterTypeNames::greaterThan = QStringLiteral("Greater than");
QString LatticeFilterTypeNames::greaterThanOrEqualTo = QStringLiteral("Greater than or equal to");
QString LatticeFilterTypeNames::lessThan = QStringLiteral("Less than");
QString LatticeFilterTypeNames::lessThanOrEqualTo = QStringLiteral("Less than or equal to");

LatticeFilterTypePtr LatticeFilterTypeContains::instance() {
    static const LatticeFilterTypePtr contains = std::make_shared<LatticeFilterTypeContains>();
    return contains;
}

bool LatticeFilterTypeContains::compare(const QString &base, const QString &search, const LatticeColumn *column) const {
    return FilterHelper::compareContains(base, search, column);
}

namespace {
std::function<void(const std::shared_ptr<FilterPopupState> &)> &popupOpener() {
    static std::function<void(const std::shared_ptr<FilterPopupState> &)> opener;
    return opener;
}
} // namespace

void FilterHelper::filterPopup(const std::shared_ptr<FilterPopupState> &state) {
    if (state && popupOpener())
        popupOpener()(state);
}

void FilterHelper::setPopupOpener(std::function<void(const std::shared_ptr<FilterPopupState> &)> opener) {
    popupOpener() = std::move(opener);
}

const QString FilterHelper::kAllColumns = QStringLiteral("latticeFilterAllColumns");

LatticeRowPtr FilterHelper::createFilterRow(const QString &columnField, LatticeFilterTypePtr filterType,
                                            const QString &filterValue) {
    auto row = std::make_shared<LatticeRow>();
    row->setCell(QStringLiteral("column"), columnField);
    row->setCell(QStringLiteral("type"),
                 QVariant::fromValue(filterType ? filterType : LatticeFilterTypeContains::instance()));
    row->setCell(QStringLiteral("value"), filterValue);
    return row;
}

LatticeFilterTypePtr FilterHelper::filterTypeOf(const LatticeRow &filterRow) {
    const QVariant t = filterRow.value(QStringLiteral("type"));
    if (t.canConvert<LatticeFilterTypePtr>()) {
        if (auto p = t.value<LatticeFilterTypePtr>())
            return p;
    }
    return LatticeFilterTypeContains::instance();
}

bool FilterHelper::compareByFilterType(const LatticeFilterType &type, const QString &base, const QString &search,
                                       const LatticeColumn *column) {
    return type.compare(base, search, column);
}

bool FilterHelper::compareContains(const QString &base, const QString &search, const LatticeColumn *) {
    return base.contains(search, Qt::CaseInsensitive);
}

QString FilterHelper::cellText(const LatticeColumn &column, const LatticeCell *cell) {
    if (!cell)
        return {};
    if (column.hideCost || (column.formatter && LatticeValue::isMasked(column.formatter(*cell))))
        return QString(LatticeValue::kMask);
    return LatticeValue::text(cell->value());
}

namespace {

struct Condition {
    bool allColumns = false;
    std::vector<LatticeColumnPtr> columns; // one column, or every enabled column
    LatticeFilterTypePtr type;
    QString search;
    bool contains = false; // the contains kind: matched by containsFolded below
    QString folded;        // the search text case-folded
    bool simple = false;   // no surrogate pairs in the search text
};

bool hasSurrogates(QStringView s) {
    for (QChar c : s) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

inline char16_t fold(char16_t c) {
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return QChar(c).toCaseFolded().unicode();
}

// Whether the folded needle occurs in the base, each character compared case-folded (as Qt's
// case-insensitive search does for texts without surrogate pairs).
bool containsFolded(QStringView base, QStringView needle) {
    const qsizetype m = needle.size(), n = base.size();
    if (m == 0)
        return true;
    const char16_t first = needle[0].unicode();
    for (qsizetype i = 0; i + m <= n; ++i) {
        if (fold(base[i].unicode()) != first)
            continue;
        qsizetype j = 1;
        while (j < m && fold(base[i + j].unicode()) == needle[j].unicode())
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

// The text a filter searches, without copying a stored text.
bool matches(const Condition &c, const LatticeColumn &column, const LatticeCell *cell) {
    if (cell && !column.formatter && cell->isText()) {
        const QStringView text = cell->textView();
        if (c.contains && c.simple && !hasSurrogates(text))
            return containsFolded(text, c.folded);
        return c.type->compare(text.toString(), c.search, &column);
    }
    const QString text = FilterHelper::cellText(column, cell);
    if (c.contains && c.simple && !hasSurrogates(text))
        return containsFolded(text, c.folded);
    return c.type->compare(text, c.search, &column);
}

} // namespace

std::function<bool(const LatticeRowPtr &)> FilterHelper::convertRowsToFilter(
    const std::vector<LatticeRowPtr> &filterRows, const std::vector<LatticeColumnPtr> &enabledColumns) {
    if (filterRows.empty())
        return {};
    auto conditions = std::make_shared<std::vector<Condition>>();
    for (const auto &f : filterRows) {
        Condition c;
        const QString field = LatticeValue::text(f->value(QStringLiteral("column")));
        c.type = filterTypeOf(*f);
        c.search = LatticeValue::text(f->value(QStringLiteral("value")));
        c.contains = dynamic_cast<const LatticeFilterTypeContains *>(c.type.get()) != nullptr;
        c.folded = c.search.toCaseFolded();
        c.simple = !hasSurrogates(c.search);
        if (field == kAllColumns) {
            c.allColumns = true;
            c.columns = enabledColumns;
        } else {
            for (const auto &col : enabledColumns) {
                if (col->field == field) {
                    c.columns.push_back(col);
                    break;
                }
            }
            if (c.columns.empty())
                continue; // a filter row about a column that takes no part is ignored
        }
        conditions->push_back(std::move(c));
    }
    // Ordinals of the columns in the last field index seen: rows of a grid share one.
    struct Cache {
        const LatticeFieldIndex *index = nullptr;
        std::vector<std::vector<int>> ordinals;
    };
    auto cache = std::make_shared<Cache>();
    return [conditions, cache](const LatticeRowPtr &row) {
        const LatticeFieldIndex *index = row->fieldIndex().get();
        if (cache->index != index) {
            cache->index = index;
            cache->ordinals.clear();
            for (const auto &c : *conditions) {
                std::vector<int> ords;
                for (const auto &col : c.columns)
                    ords.push_back(index->ordinal(col->field));
                cache->ordinals.push_back(std::move(ords));
            }
        }
        std::optional<bool> result;
        for (size_t k = 0; k < conditions->size(); ++k) {
            const Condition &c = (*conditions)[k];
            const auto &ords = cache->ordinals[k];
            std::optional<bool> m;
            for (size_t j = 0; j < c.columns.size(); ++j) {
                const LatticeCell *cell = row->cellAt(ords[j]);
                if (c.allColumns && !cell)
                    continue; // the row has no cell of this column
                const bool hit = matches(c, *c.columns[j], cell);
                m = hit;
                if (hit)
                    break;
            }
            if (result != false)
                result = m;
        }
        return result == true;
    };
}
