#pragma once
// A class of the trade standard library, as a tree node.
#include "json/json_envelope.h"

struct StdGoodsClassData {
    std::optional<bool> hasSon;  // unset
    std::optional<qint64> id;    // unset
    QString name;
    std::optional<qint64> parId; // unset
    bool expand = false;
    bool select = false;
    QString space;
};
JSON_RECORD_DECL(StdGoodsClassData);

using StdGoodsClassEntity = JsonEnvelope<QList<StdGoodsClassData>>;
JSON_RECORD_DECL(StdGoodsClassEntity);
