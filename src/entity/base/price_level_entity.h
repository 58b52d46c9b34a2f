#pragma once
// The firm's price levels ("base/price/level"); the price level grid round-trips these maps.
#include "json/json_envelope.h"

struct PriceLevelData {
    std::optional<qint64> firmId;  // unset
    std::optional<qint64> id;      // unset
    std::optional<QString> name;   // unset
    std::optional<bool> sys;       // unset; built in: cannot be deleted
    std::optional<QString> type;   // unset; "S" wholesale, "R" retail, else purchase
    bool track = false;            // the partner's last price at this level is remembered
};
JSON_RECORD_DECL(PriceLevelData);

using PriceLevelEntity = JsonEnvelope<QList<PriceLevelData>>;
JSON_RECORD_DECL(PriceLevelEntity);
