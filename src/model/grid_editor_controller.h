#pragma once
// The goods editor's small number grid without its screen: the price grid (spec × price level)
// and the opening-stock grid (spec, colour and size × warehouse), their table of values, and
// the editing rules the grid widget follows (edited cell, commit on tap, Enter to the next
// cell, the decimals limit, masked cells).
#include "util/ordered_map.h"

#include <QList>
#include <QString>
#include <QtCore/qnamespace.h>

class GoodsInfoModel;
struct GoodsInfoDataPrice;

// Row key → (column key → value), both in insertion order.
using GridCells = OrderedMap<QString, double>;
using GridTable = OrderedMap<QString, GridCells>;

struct GridRow {
    QString title; // a span between two "┋" is drawn smaller and grey
    QString key;
};

struct GridColumn {
    QString title;
    Qt::Alignment alignment = Qt::AlignVCenter | Qt::AlignLeft;
    Qt::Alignment textAlign = Qt::AlignLeft;
    double width = 80;
    bool editable = true;
    QString key;
    double cellInset = 5; // left inset: 10 for the fixed column
    QString maskText;     // shown instead of every value; such cells never edit
    bool canDelete = false;
};

class GridEditorController {
public:
    static constexpr double minColumnWidth = 80;
    static constexpr int maxEditLength = 10;

    // Set by the opening-stock section when a quantity was typed or the unit, its specs,
    // colours or sizes changed; the stock table is saved only then. Nothing here resets it.
    bool changed = false;
    GridTable data;
    QList<GridColumn> columns; // the fixed column first
    QList<GridRow> rows;       // the header row first
    QList<GoodsInfoDataPrice> priceList;

    GridEditorController();
    ~GridEditorController();
    GridEditorController(const GridEditorController &);
    GridEditorController &operator=(const GridEditorController &);

    // Prices by spec and price level. A cell whose row and column are still there keeps its
    // value (typed prices survive a new level or a renamed spec); new cells come from the
    // stored prices.
    void buildPriceData(const GoodsInfoModel &model);
    // Opening stock by spec, colour and size, and warehouse ("spec,colour,size" row keys).
    void buildStockData(const GoodsInfoModel &model);
    void clear();
    // Every row but the header row.
    GridTable bodyData() const;
    void setGoodsDefaultPrice(qint64 specId, double price);
    // When a grid is put on screen: one value per shown row and column, 0 where none.
    void normalize();

    double value(const QString &rowKey, const QString &columnKey) const;
    void setValue(const QString &rowKey, const QString &columnKey, double value);

    // ---- editing (one grid on screen) ----
    QString editColumnKey;
    QString editRowKey;
    QString editText;
    int decimals = 2;

    // The edited cell, -1 when none.
    int editRow() const;
    int editColumn() const;
    bool isEditing(int row, int column) const;
    // A body cell outside the fixed column was pressed: the edited cell takes its text, the
    // pressed cell becomes the edited one (a masked cell too, without an editor).
    void tapCell(int row, int column);
    // The editor's text changed; false when the text is refused (too long, not a number, too
    // many decimals) and the editor keeps its previous text.
    bool editTextChanged(const QString &text);
    // Enter: store the text, then the next column of the row, else column 1 of the next row,
    // else the same cell.
    void completeEdit();
    // The text a cell shows: the mask, else the value with the grid's decimals.
    QString cellText(int row, int column) const;
    // A text the editor may hold: at most 10 characters, digits with at most `decimals`
    // decimals after the separator.
    bool acceptsText(const QString &text) const;
    void resetEditing();

    // Every column W / N wide when 80 × N is less than W, else 80.
    static double columnWidth(double available, int columnCount);

private:
    QString valueText(double v) const;
    QString startText(double v) const;
};
