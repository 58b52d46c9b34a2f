#pragma once
// Server calls for the firm's price levels; they keep the session's copy in step. Saving and
// deleting come with the price level form.
#include <QCoroTask>

class PriceLevelModel {
public:
    // GET "base/price/level": the session's list and its default level (the configured
    // "default_price_level_id"). A failed call leaves both as they were.
    static QCoro::Task<void> loadPriceLevel();
};
