#pragma once
// The table a report grid prints: its printable columns, the header texts (a column group's
// title joined to the column's), the cell texts of every row, the on-screen widths and the
// alignments, and the total row when the grid shows its sum footer. Headless: the screen side
// hands in its columns and the values its cells show.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

enum class PrintTableTextAlign { start, left, center, right, end };
enum class PrintTableCellAlign { left, center, right };

struct PrintTableColumn {
    QString field;
    QString title;
    bool hide = false;
    bool print = true;
    bool image = false;
    bool masked = false;  // the user may not see its values (nor their sum)
    bool showTotal = false;
    double width = 0;     // on screen, logical pixels
    PrintTableTextAlign textAlign = PrintTableTextAlign::start;
    double total = 0;     // the last sum of the grid's footer
    // The column type's text of a value (numbers and dates in their format); unset: plain text.
    std::function<QString(const QVariant &)> formatValue;
    // The text of the column's total as the grid's sum row writes it; unset: two decimals.
    std::function<QString(double)> formatTotal;
};

struct PrintTableGroup {
    QString title;
    QStringList fields;
};

// What one row's cells show, by field (the column's formatter applied); a field that is
// missing has no cell.
using PrintTableSourceRow = QHash<QString, QVariant>;

struct PrintTableModel {
    QList<PrintTableColumn> columns; // the printed ones, in order
    QStringList headers;
    QList<QStringList> rows;         // the total row last, when there is one
    QList<double> widths;            // on-screen widths of the printed columns
    // By printed column; taken from the rows, so a table without rows has none.
    QHash<int, PrintTableCellAlign> aligns;
    bool hasTotalRow = false;
};

PrintTableModel buildPrintTable(const QList<PrintTableColumn> &columns, const QList<PrintTableGroup> &groups,
                                const QList<PrintTableSourceRow> &rows, bool sumFooter);
