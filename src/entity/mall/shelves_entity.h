#pragma once
// A shelf of the online shop: its goods are for all customers or only some price levels.
#include "json/json_record_traits.h"

struct ShelvesDataTpList {
    std::optional<qint64> levelId;
    std::optional<QString> levelName;
};
JSON_RECORD_DECL(ShelvesDataTpList);

struct ShelvesData {
    std::optional<bool> allTp;
    std::optional<QString> comment;
    std::optional<QString> createTime;
    std::optional<qint64> id;
    std::optional<double> moq;
    std::optional<double> saleLimit;
    std::optional<qint64> status;
    std::optional<qint64> totalGoods;
    std::optional<QList<std::optional<ShelvesDataTpList>>> tpList; // may hold holes
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(ShelvesData);

struct ShelvesEntity {
    std::optional<QList<ShelvesData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(ShelvesEntity);
