#pragma once
// The texts and decisions of the goods detail, edit and service pages and of the shop panel,
// as plain functions so they can be checked without a screen.
#include "entity/base/goods_info_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/unit_entity.h"
#include "model/grid_editor_controller.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace GoodsPageRules {

// ---- detail page ----
// Repeated ids removed, the first occurrence kept in its place.
QList<qint64> uniqueIds(const QList<qint64> &ids);
struct GoodsStep {
    std::optional<qint64> goodsId; // the neighbour to show
    QString toast;                 // said when there is none (nothing for an empty list)
};
GoodsStep stepGoods(const QList<qint64> &ids, qint64 current, bool next);

// Width of one price grid cell for `columns` columns (levels + 2) in a body `pageWidth` wide;
// 69 once the cells would be narrower, and the grid then scrolls sideways.
double priceCellWidth(double pageWidth, int columns);
bool priceGridScrolls(double pageWidth, int columns);
// The spec cell: its name, and for a rate other than 1 a line break and "12:1".
QString specCellText(const QString &name, double unitRate);
// A price cell: "" for no entry or 0, "***" for a purchase level the user may not see.
QString priceCellText(const QList<GoodsInfoDataPrice> &prices, std::optional<qint64> specId,
                      std::optional<qint64> levelId, bool purchaseLevel, bool mayViewCost);

// The stock text of the stock card: "30 瓶 = 2箱6瓶", the dual quantity, the order stock.
QString stockText(const GoodsInfoData &record, const QList<nlohmann::ordered_json> &specMapList);

// Lines of the switches card.
QString stateText(int status);
QString stockWarnText(bool stockWarn, std::optional<qint64> upper, std::optional<qint64> lower);
QString onOffText(bool on);
QString expiryText(bool expState, const QString &expDays, const QString &warnDays);

// The customer and movement rows.
QString customerRowText(qint64 count, double qty, double total, const QString &unitName);
QString movementRowText(double purQty, double transQty, double adjQty, const QString &unitName);

// ---- shop panel ----
QString shelfText(bool shelves);
QString moqText(const QString &moq);
QString limitedCustomersText(bool shelves, const QString &names);
// A SKU picture's caption: the spec name, then colour and size names each on their own line.
QString skuCaption(const QString &spec, const QString &color, const QString &size);

// ---- edit pages ----
// The saved row as the opening list needs it: the prices of the default spec only, in the
// order of the price map's entry, the class and unit names.
void completeSavedRow(GoodsListData &row, const GridTable &priceMap, std::optional<qint64> defaultSpecId,
                      const QString &className, const QString &unitName);
// Whether leaving a new goods asks first (something typed into code or name).
bool cancelAsks(bool opensExisting, bool savedOnPage, const QString &code, const QString &name);
// The name field takes two lines when the estimated width passes the width available.
bool nameTakesTwoLines(const QString &name, double width);

} // namespace GoodsPageRules
