#pragma once
// The pick list of a select cell: the items the form gives for the column, shown under the
// cell (30 px a row, never below the window), the item matching the cell text highlighted.
// A click or Enter chooses; Escape or a click outside closes it.
#include "widgets/grid/lattice_grid/helper/lattice_select_list.h"

#include <QListWidget>
#include <functional>

class LatticeSelectPopup : public QListWidget {
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget *(const QVariantMap &item, bool isCurrent)>;
    LatticeSelectPopup(LatticeSelectListView view, QString filterKey, ItemBuilder builder, QWidget *parent);

    const QList<QVariantMap> &items() const { return m_items; }
    // Shows the list under a cell (window coordinates of the parent's window).
    void showUnder(const QRect &cellInWindow);
    std::function<void(const QVariantMap &)> onChosen;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void choose(int row);
    QList<QVariantMap> m_items;
};
