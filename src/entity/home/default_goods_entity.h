#pragma once
// The defaults a new goods record starts from: unit with its packings, and goods class.
#include "json/json_envelope.h"

struct DefaultGoodsDataGoodsClass {
    std::optional<qint64> id;     // required
    std::optional<QString> name;  // required
    std::optional<qint64> parId;  // required
    std::optional<qint64> topId;  // required
};
JSON_RECORD_DECL(DefaultGoodsDataGoodsClass);

struct DefaultGoodsDataUnitSpecList {
    std::optional<qint64> firmId;   // required
    std::optional<qint64> id;       // required
    std::optional<QString> name;    // required
    std::optional<qint64> sortId;   // required
    std::optional<qint64> unitId;   // required
    std::optional<double> unitRate; // required
};
JSON_RECORD_DECL(DefaultGoodsDataUnitSpecList);

struct DefaultGoodsDataUnit {
    std::optional<qint64> defaultSpecId; // required
    std::optional<qint64> firmId;        // required
    std::optional<qint64> id;            // required
    std::optional<QString> name;         // required
    std::optional<QList<DefaultGoodsDataUnitSpecList>> specList; // required
    std::optional<QString> specNames;    // required
    std::optional<bool> sys;             // required
    std::optional<qint64> unitType;      // required
};
JSON_RECORD_DECL(DefaultGoodsDataUnit);

struct DefaultGoodsData {
    std::optional<DefaultGoodsDataGoodsClass> goodsClass; // required
    std::optional<DefaultGoodsDataUnit> unit;             // required
};
JSON_RECORD_DECL(DefaultGoodsData);

using DefaultGoodsEntity = JsonEnvelope<DefaultGoodsData, JsonUnset::All>;
JSON_RECORD_DECL(DefaultGoodsEntity);
