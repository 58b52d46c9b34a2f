#pragma once
// The unit and price section without its screen: the multi-package fill of the price grid, a
// spec's new name and rate, the guard of the add-spec button, and the deletion of a price
// level behind its warning.
#include "json/json_value.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class GoodsInfoModel;
class GridEditorController;
struct PriceLevelData;

namespace SelectUnitRules {
// A price typed in the first spec row of a multi-package unit: every chosen spec's cell in
// that column takes the price × the spec's rate, exact and rounded half away from zero to the
// firm's price decimals. False (nothing filled) for any other unit type or row.
bool fillMultiPackage(const GoodsInfoModel &model, GridEditorController &controller, const QString &columnKey,
                      int row, const QString &text);
// The price × rate as the fill writes it.
double packagePrice(const QString &typed, double rate, int decimals);

// The spec input dialog's answer for the spec of that id: true when the name or rate changed
// (the caller rebuilds and announces the change). A goods already saved sends the new name
// and rate to the service at once, without waiting for it.
bool applySpecAnswer(GoodsInfoModel &model, qint64 specId, const std::optional<Json> &answer);

// The add-spec button: false, after the tips, for a dual unit (no spec can be added).
QCoro::Task<bool> mayAddSpec(qint64 unitType);

// Asks (cancel is the default) and deletes the level: true once the service deleted it.
QCoro::Task<bool> deleteLevel(PriceLevelData level);
QString deleteLevelQuestion(const QString &levelName);
} // namespace SelectUnitRules
