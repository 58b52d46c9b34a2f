#pragma once
// Server calls for the firm's price levels; they keep the session's copy in step.
#include "entity/base/price_level_entity.h"

#include <QCoroTask>
#include <optional>

class PriceLevelModel {
public:
    // GET "base/price/level": the session's list and its default level (the configured
    // "default_price_level_id"; none when no level has it). A failed call leaves both as they
    // were; of two loads, the answer that arrives last sets them.
    static QCoro::Task<void> loadPriceLevel();
    // Asks for the name and the price tracking, then POSTs the level ("S" for a new one): the
    // saved level, appended to the session's list or replacing its entry; none when cancelled
    // or refused (a toast). The level passed in is not changed.
    static QCoro::Task<std::optional<PriceLevelData>> postLevel(std::optional<PriceLevelData> level = std::nullopt);
    // DELETE with "id": true once the service confirmed, and only then gone from the list.
    static QCoro::Task<bool> deleteLevel(qint64 id);
};
