#pragma once
// The opening-stock section without its screen: which of its two forms it takes, the total it
// shows, and how a typed quantity reaches both the stock grid's table and the record's list of
// opening-stock entries (the grid is rebuilt from that list whenever the unit, its specs, the
// colours or the sizes change, so the two must agree).
#include "util/decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

class GoodsInfoModel;
class GridEditorController;

namespace InitGoodsStock {
// The event the unit and SKU sections publish after every change of the unit, its specs,
// colours or sizes.
inline constexpr const char *updateEvent = "updateInitStockWidget";
// The event for one goods record: the opening-stock section of another goods window, open at
// the same time, is not concerned.
void publishUpdate(const GoodsInfoModel &model);
bool concerns(const QVariant &value, const GoodsInfoModel &model);

// One field when there is one warehouse, at most one chosen spec, colour and size.
bool singleMode(const GoodsInfoModel &model);
// The stock grid's quantities in the unit's base quantity (each row × its spec's rate).
double total(const GoodsInfoModel &model, const GridEditorController &controller);

// That total kept between keystrokes: counted whole when the grid is built, then again for
// the rows whose cells changed only, so a keystroke costs its row, not the grid. It is the
// figure total() gives as long as every changed row is told.
class StockTotal {
public:
    void recount(const GoodsInfoModel &model, const GridEditorController &controller);
    void rowChanged(const GridEditorController &controller, const QString &rowKey);
    double value() const;

private:
    using Cell = std::pair<double, double>; // the row's spec rate and a quantity other than 0
    void add(const Cell &cell, int times);

    QHash<qint64, double> m_rates;
    QHash<QString, QList<Cell>> m_rows; // as last counted
    Decimal m_sum;
    qsizetype m_unreadable = 0; // cells that are no number: the total is 0 while any is there
};
// What the single field shows when the section is put on screen.
QString singleText(const GoodsInfoModel &model);
// The single field's text changed. Nothing is recorded when there is no warehouse or spec to
// record it against.
void singleChanged(GoodsInfoModel &model, GridEditorController &controller, const QString &text);
// A grid cell changed (the table already holds it): the entry of that warehouse and SKU takes
// the quantity; a 0 removes an entry that was there. False when the keys name no warehouse
// and SKU, and nothing else changed.
bool gridChanged(GoodsInfoModel &model, GridEditorController &controller, const QString &columnKey,
                 const QString &rowKey, const QString &text);
// The unit, specs, colours or sizes changed: the grid from the entries, and the table is sent.
void skuChanged(const GoodsInfoModel &model, GridEditorController &controller);
} // namespace InitGoodsStock
