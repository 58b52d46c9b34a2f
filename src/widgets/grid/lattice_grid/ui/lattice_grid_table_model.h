#pragma once
// The grid's shown rows and visible columns (display order) as a read-only table, for
// assistive technology and views that want an item model. Follows the state: a change of the
// row or column set resets it, any other change reports its data changed.
#include <QAbstractTableModel>
#include <vector>

#include "widgets/grid/lattice_grid/model/lattice_value.h"

class LatticeGridStateManager;

class LatticeGridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LatticeGridTableModel(LatticeGridStateManager &stateManager, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void stateChanged();
    std::vector<LatticeKey> columnKeys() const;

    LatticeGridStateManager &m_state;
    int m_rows = 0;
    std::vector<LatticeKey> m_columns;
    std::vector<LatticeKey> m_rowKeysSample; // first and last row keys, to notice a new row set
};
