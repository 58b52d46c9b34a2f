#pragma once
// Today's sales and receipts of money on sales.
#include "json/json_record_traits.h"

struct BlockSaleData {
    std::optional<qint64> backCount;
    std::optional<double> backTotal;
    std::optional<qint64> count;
    std::optional<double> qty;
    std::optional<double> total;
};
JSON_RECORD_DECL(BlockSaleData);

struct BlockSaleEntity {
    std::optional<BlockSaleData> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(BlockSaleEntity);
