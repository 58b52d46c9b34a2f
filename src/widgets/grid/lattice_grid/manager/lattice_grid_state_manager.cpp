#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include "util/pub_function.h"
#include "widgets/grid/lattice_grid/helper/filter_helper.h"

#include <QHash>
#include <QLoggingCategory>
#include <QTimer>
#include <charconv>
#include <cmath>

Q_LOGGING_CATEGORY(lcGrid, "erp.grid")

const QStringList LatticeGridStateManager::kUnsortableFields{
    QStringLiteral("grid_form_column_top"),    QStringLiteral("grid_form_column_row_number"),
    QStringLiteral("grid_form_column_del"),    QStringLiteral("grid_form_column_modify"),
    QStringLiteral("grid_form_column_check"), QStringLiteral("photo")};

void LatticeGridConfiguration::applyColumnFilter(const FilteredList<LatticeColumnPtr> &columns) const {
    for (int i = 0, n = columns.length(); i < n; ++i)
        columns[i]->defaultFilter = LatticeFilterTypeContains::instance();
}

LatticeGridStateManager::LatticeGridStateManager(LatticeGridSetup setup, QObject *parent) : QObject(parent) {
    initStateManager(setup);
}

LatticeGridStateManager::~LatticeGridStateManager() = default;

void LatticeGridStateManager::initStateManager(LatticeGridSetup &setup) {
    m_fieldIndex = LatticeFieldIndex::create();
    m_range = std::make_shared<FilteredListRange>();
    m_range->setRange(0, kPageSize);
    m_columns.setOriginal(std::move(setup.columns));
    m_columns.setFilter([](const LatticeColumnPtr &c) { return !c->hide; });
    linkColumnsToIndex();
    setRefColumnGroups(std::move(setup.columnGroups));
    setRefRows(std::move(setup.rows));
    m_gridFocusNode = setup.gridFocusNode;
    m_scroll = setup.scroll;
    m_mode = setup.mode;
    m_callbacks = std::move(setup.callbacks);
    m_createHeader = std::move(setup.createHeader);
    setConfiguration(setup.configuration);
    m_eventManager = new LatticeGridEventManager(*this, this);
}

// ---- change notifier ----

void LatticeGridStateManager::notifyListeners() {
    if (!m_disposed)
        Q_EMIT changed();
}

void LatticeGridStateManager::notifyListenersOnPostFrame() {
    QTimer::singleShot(0, this, [this] { notifyListeners(); });
}

void LatticeGridStateManager::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_eventManager)
        m_eventManager->dispose();
    disconnect(this, &LatticeGridStateManager::changed, nullptr, nullptr);
    disconnect(this, &LatticeGridStateManager::resizingChanged, nullptr, nullptr);
}

// ---- GridState ----

void LatticeGridStateManager::setConfiguration(const LatticeGridConfiguration &configuration) {
    m_configuration = configuration;
    const auto &t = configuration.localeText;
    LatticeFilterTypeNames::contains = t.filterContains;
    LatticeFilterTypeNames::equals = t.filterEquals;
    LatticeFilterTypeNames::startsWith = t.filterStartsWith;
    LatticeFilterTypeNames::endsWith = t.filterEndsWith;
    LatticeFilterTypeNames::greaterThan = t.filterGreaterThan;
    LatticeFilterTypeNames::greaterThanOrEqualTo = t.filterGreaterThanOrEqualTo;
    LatticeFilterTypeNames::lessThan = t.filterLessThan;
    LatticeFilterTypeNames::lessThanOrEqualTo = t.filterLessThanOrEqualTo;
    m_configuration.applyColumnFilter(m_columns);
}

void LatticeGridStateManager::resetCurrentState(bool notify) {
    clearCurrentCell(false);
    clearCurrentSelecting(false);
    if (notify)
        notifyListeners();
}

// ---- row initialisation ----

void LatticeGridStateManager::linkColumnsToIndex() {
    for (const auto &c : m_columns.original())
        m_fieldIndex->setColumn(m_fieldIndex->ensure(c->field), c);
}

std::vector<LatticeRowPtr> &LatticeGridStateManager::initializeRows(const std::vector<LatticeColumnPtr> &columns,
                                                                    std::vector<LatticeRowPtr> &rows,
                                                                    bool forceApplySortIdx, int start) {
    if (columns.empty() || rows.empty())
        return rows;
    const bool number = forceApplySortIdx || !rows.front()->sortIdx.has_value();
    prepareRows(columns, rows, number ? std::optional<int>(start) : std::nullopt);
    return rows;
}

namespace {

// Whether a real already has at most `len` decimals in its shortest text: rounding it to `len`
// decimals and reading the text back gives the same real.
bool hasAtMostDecimals(double v, int len) {
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        return false;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    if (r.ec != std::errc())
        return false;
    const std::string_view s(buf, size_t(r.ptr - buf));
    if (s.find_first_of("eE") != std::string_view::npos)
        return false;
    const size_t point = s.find('.');
    return point == std::string_view::npos || int(s.size() - point - 1) <= len;
}

// The kind's applyFormat, then integers and reals read back as numbers. A masked amount
// stays masked: reading "***" back as a number would show a plain 0.
QVariant formattedOnLoad(const LatticeColumnType &type, const QVariant &value) {
    if (LatticeValue::isMasked(value))
        return value;
    if (type.isInt() && LatticeValue::isInteger(value))
        return value; // formatting a whole number and reading it back gives the number itself
    if (const auto *d = type.asDouble()) {
        // Already as precise as the column shows: formatting and reading back changes nothing.
        if (LatticeValue::isReal(value) && hasAtMostDecimals(value.toDouble(), d->decimalPoint))
            return QVariant(value.toDouble() == 0 ? 0.0 : value.toDouble());
        if (LatticeValue::isInteger(value) && std::llabs(value.toLongLong()) < (1LL << 50))
            return QVariant(double(value.toLongLong()));
    }
    const QString text = type.applyFormat(value);
    if (type.isInt())
        return QVariant(strToInt(text));
    if (type.isDouble())
        return QVariant(strToDouble(NumValue(text)));
    return text;
}

} // namespace

void LatticeGridStateManager::prepareRows(const std::vector<LatticeColumnPtr> &columns,
                                          std::vector<LatticeRowPtr> &rows, std::optional<int> numberFrom) {
    struct Col {
        LatticeColumn *column;
        int ordinal;
        bool format;
    };
    std::vector<Col> cols;
    cols.reserve(columns.size());
    for (const auto &c : columns) {
        const int ord = m_fieldIndex->ensure(c->field);
        m_fieldIndex->setColumn(ord, c);
        cols.push_back({c.get(), ord, c->type->applyFormatOnInit()});
    }
    // Rows built with another field index get this grid's ordinals; one mapping per index.
    QHash<const LatticeFieldIndex *, std::vector<int>> mappings;
    std::vector<LatticeFieldIndexPtr> keepAlive;
    int missing = 0;
    int n = numberFrom.value_or(0);
    for (const auto &row : rows) {
        if (row->fieldIndex() != m_fieldIndex) {
            const LatticeFieldIndex *from = row->fieldIndex().get();
            auto it = mappings.find(from);
            if (it == mappings.end()) {
                keepAlive.push_back(row->fieldIndex()); // its address must stay unique meanwhile
                it = mappings.insert(from, LatticeRow::mappingTo(*from, *m_fieldIndex));
            }
            row->adoptIndex(m_fieldIndex, it.value());
        }
        for (const Col &c : cols) {
            LatticeCell *cell = row->cellAt(c.ordinal);
            if (!cell) {
                // Every row needs a cell per column; a missing one gets the kind's default.
                ++missing;
                cell = &row->setCell(c.column->field, c.column->type->defaultValue());
            }
            if (!c.format)
                continue;
            cell->setValue(formattedOnLoad(*c.column->type, cell->value()));
        }
        if (numberFrom)
            row->sortIdx = n++;
        row->squeeze(); // filled: its text store's spare room goes back
    }
    if (missing)
        qCWarning(lcGrid) << "rows lacked" << missing << "cells of their columns; filled with default values";
}

void LatticeGridStateManager::setRefRows(std::vector<LatticeRowPtr> rows) {
    initializeRows(m_columns.original(), rows);
    m_rows.setOriginal(std::move(rows));
    rowsChanged();
}

#include "moc_lattice_grid_state_manager.cpp"
