#pragma once
// The price level picker: the session's levels without the purchase levels ("P"), one or
// several chosen, with levels added or renamed on the spot (they go into the session).
#include "entity/base/price_level_entity.h"

#include <QCoroTask>
#include <QList>

struct SelectPriceLevelOptions {
    bool multiSelect = true;
    QList<PriceLevelData> selectLevelList;
};

// The levels of Firm::priceLevelList whose type is not "P".
QList<PriceLevelData> customerPriceLevels();

// The chosen levels; an empty list when closed without a choice (never none).
QCoro::Task<QList<PriceLevelData>> selectPriceLevel(SelectPriceLevelOptions options = {});
