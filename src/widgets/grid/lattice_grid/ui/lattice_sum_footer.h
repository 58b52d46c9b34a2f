#pragma once
// The totals row under the grid. Every column marked showTotal shows its total: the exact sum
// of the shown rows (calculated columns rounded once, after adding), or the form's own figure
// through the column-total callback. Amounts the user may not see ("***") and values that are
// no number count 0. Each total is also kept on its column, where print and export read it.
//
// Part of the painted grid: the grid calls updateState() on every change of its state and
// paint() for the footer's band; the row scrolls with the body. The sums are taken again only
// when rows, values or the total columns changed; rows appended after the shown ones (a
// further page) are added to the sums, the others not read again.
#include "util/decimal.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <QHash>
#include <QRectF>
#include <vector>

// Where a column writes its text (start and end read as left and right).
Qt::Alignment latticeAlignment(LatticeColumnTextAlign a);

class LatticeGridStateManager;
class QPainter;

class LatticeSumFooter {
public:
    explicit LatticeSumFooter(LatticeGridStateManager &stateManager);

    // Follows the grid: its columns in display order and the total of each total column.
    void updateState();
    // The footer's columns: every visible column in display order, frozen or not.
    const std::vector<LatticeColumnPtr> &columns() const { return m_columns; }
    // The total a column shows (0 before it was computed).
    double total(const LatticeColumn &column) const { return m_totals.value(column.key, 0.0); }
    // What the total cell of a column shows: the total written the way the column writes its
    // numbers; the firm's amount decimals for kinds that write no numbers.
    QString totalText(const LatticeColumn &column) const;
    // The same text of a given total, for the printed "合计" row.
    static QString textOfTotal(const LatticeColumn &column, double total);
    // The band's height: the title height, and the filter height while the filter row shows.
    double height() const;
    // Paints the row into `rect` (the footer's band) scrolled by `offset`.
    void paint(QPainter &p, const QRectF &rect, double offset) const;

    // The exact sum of a column over the shown rows from `from` on (the formatter's value
    // where it has one).
    static Decimal sumOfRows(const LatticeGridStateManager &stateManager, const LatticeColumn &column, int from = 0);
    // A cell value as an amount: numbers as they are, text in the firm's number format; none,
    // "***" and what does not read as a number are 0.
    static Decimal amountOf(const QVariant &value);
    // Half away from zero at `decimals` digits, on the exact value.
    static Decimal roundDecimal(const Decimal &value, int decimals);

private:
    double computeTotal(const LatticeColumn &column, bool appended);

    LatticeGridStateManager &m_state;
    std::vector<LatticeColumnPtr> m_columns;
    QHash<LatticeKey, double> m_totals;
    // The exact sums of the columns summed over the rows, before rounding, and how many shown
    // rows they cover.
    QHash<LatticeKey, Decimal> m_sums;
    int m_summedRows = 0;
    bool m_computed = false;
    // What the totals were computed from: the rows, the values and the total columns. A state
    // change that moves none of them (a cursor move, a scroll) sums nothing again.
    quint64 m_rowsVersion = 0;
    quint64 m_valueWrites = 0;
    QList<LatticeKey> m_totalColumns;
};
