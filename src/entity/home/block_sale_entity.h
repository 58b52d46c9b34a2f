#pragma once
// Today's sales and receipts of money on sales.
#include "json/json_envelope.h"

struct BlockSaleData {
    std::optional<qint64> backCount;
    std::optional<double> backTotal;
    std::optional<qint64> count;
    std::optional<double> qty;
    std::optional<double> total;
};
JSON_RECORD_DECL(BlockSaleData);

using BlockSaleEntity = JsonEnvelope<BlockSaleData>;
JSON_RECORD_DECL(BlockSaleEntity);
