#pragma once
// A class of the trade standard library, as a tree node.
#include "json/json_record_traits.h"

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

struct StdGoodsClassEntity {
    std::optional<QList<StdGoodsClassData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(StdGoodsClassEntity);
