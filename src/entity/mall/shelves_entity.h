#pragma once
// A shelf of the online shop: its goods are for all customers or only some price levels.
#include "json/json_envelope.h"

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

using ShelvesEntity = JsonEnvelope<QList<ShelvesData>>;
JSON_RECORD_DECL(ShelvesEntity);
