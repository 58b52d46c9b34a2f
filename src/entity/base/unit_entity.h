#pragma once
// The firm's units of measure with their specifications ("base/unit/list",
// "base/unit/search_add_unit"); the unit grid and the unit picker round-trip these maps.
#include "json/json_envelope.h"

struct UnitDataSpecList {
    std::optional<qint64> id; // unset
    QString name;
    std::optional<qint64> sortId;
    double unitRate = 1.0; // base units in one unit of the specification
    bool select = false;
};
JSON_RECORD_DECL(UnitDataSpecList);

struct UnitData {
    std::optional<qint64> defaultSpecId; // unset
    std::optional<qint64> id;            // unset
    std::optional<QString> name;
    QList<UnitDataSpecList> specList;
    std::optional<QString> specNames;
    std::optional<bool> sys;
    std::optional<qint64> unitType; // unset; 0 plain, 1 with a secondary unit, 2 specifications, 3 packings
    std::optional<QString> dualName;
};
JSON_RECORD_DECL(UnitData);

using UnitEntity = JsonEnvelope<QList<UnitData>>;
JSON_RECORD_DECL(UnitEntity);
