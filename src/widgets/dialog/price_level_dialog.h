#pragma once
// The price level picker of the partner screens: the session's levels offered for customer
// prices (purchase levels left out).
#include "entity/base/price_level_entity.h"

#include <QCoroTask>
#include <QList>
#include <optional>

struct SelectPriceLevelOptions {
    bool multiSelect = true;
    QList<PriceLevelData> selectLevelList;
};

// The levels of Firm::priceLevelList whose type is not "P".
QList<PriceLevelData> customerPriceLevels();

// The chosen levels; empty or none when closed without a choice.
QCoro::Task<std::optional<QList<PriceLevelData>>> selectPriceLevel(SelectPriceLevelOptions options = {});
