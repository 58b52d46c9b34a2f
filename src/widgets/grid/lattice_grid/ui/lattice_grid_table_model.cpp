#include "widgets/grid/lattice_grid/ui/lattice_grid_table_model.h"

#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

namespace {
std::vector<LatticeKey> rowSample(const LatticeGridStateManager &s) {
    const auto &rows = s.refRows();
    const int n = rows.length();
    if (n == 0)
        return {};
    return {rows[0]->key(), rows[n - 1]->key()};
}
} // namespace

LatticeGridTableModel::LatticeGridTableModel(LatticeGridStateManager &stateManager, QObject *parent)
    : QAbstractTableModel(parent), m_state(stateManager) {
    m_rows = m_state.refRows().length();
    m_columns = columnKeys();
    m_rowKeysSample = rowSample(m_state);
    connect(&m_state, &LatticeGridStateManager::changed, this, &LatticeGridTableModel::stateChanged);
    connect(&m_state, &LatticeGridStateManager::resizingChanged, this, &LatticeGridTableModel::stateChanged);
}

std::vector<LatticeKey> LatticeGridTableModel::columnKeys() const {
    std::vector<LatticeKey> keys;
    for (int idx : m_state.columnIndexesByShowFrozen()) {
        if (auto c = m_state.refColumns()[idx])
            keys.push_back(c->key);
    }
    return keys;
}

void LatticeGridTableModel::stateChanged() {
    const int rows = m_state.refRows().length();
    auto columns = columnKeys();
    auto sample = rowSample(m_state);
    if (rows != m_rows || columns != m_columns || sample != m_rowKeysSample) {
        beginResetModel();
        m_rows = rows;
        m_columns = std::move(columns);
        m_rowKeysSample = std::move(sample);
        endResetModel();
        return;
    }
    if (m_rows > 0 && !m_columns.empty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

int LatticeGridTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int LatticeGridTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant LatticeGridTableModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return {};
    const LatticeColumnPtr column = m_state.columnAtDisplayIndex(index.column());
    const LatticeRowPtr row = m_state.getRowByIdx(index.row());
    if (!column || !row)
        return {};
    if (role == Qt::ToolTipRole)
        return column->toolTip.isEmpty() ? QVariant() : QVariant(column->toolTip);
    return column->formattedValueForDisplay(row->cell(column->field));
}

QVariant LatticeGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < m_rows ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= int(m_columns.size()))
        return {};
    const LatticeColumnPtr column = m_state.columnAtDisplayIndex(section);
    return column ? QVariant(column->titleWithGroup()) : QVariant();
}

Qt::ItemFlags LatticeGridTableModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

#include "moc_lattice_grid_table_model.cpp"
