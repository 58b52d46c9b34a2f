#pragma once
// The opening-stock section without its screen: which of its two forms it takes, the total it
// shows, and how a typed quantity reaches both the stock grid's table and the record's list of
// opening-stock entries (the grid is rebuilt from that list whenever the unit, its specs, the
// colours or the sizes change, so the two must agree).
#include <QString>
#include <QVariant>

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
