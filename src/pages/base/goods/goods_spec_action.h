#pragma once
// The goods editor's way to the unit page: add a unit, or edit the goods's unit, and take the
// unit the page returns.
#include "entity/base/unit_entity.h"
#include "util/pub_enums.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class QWidget;

namespace GoodsSpecAction {
// The route the unit page is registered under, without the table's leading "/".
inline constexpr const char *unitPageRoute = "UnitInfoPage";

// Opens the unit page with {"action": "ADD"|"EDIT", "unit": the unit's map or null}; a list of
// the one unit it returned (its result is the unit's map as JSON text), or an empty list when
// it returned nothing or no unit page is registered.
QCoro::Task<QList<UnitData>> specAction(QWidget *context, std::optional<UnitData> unit, InfoAction action);
} // namespace GoodsSpecAction
