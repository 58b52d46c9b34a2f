#pragma once
// The receipt printer settings of the firm ("other/config/receipt", the answer's "data").
// Not an envelope despite its name; no setting has a default.
#include "json/json_record_traits.h"

struct ReceiptConfigEntity {
    std::optional<qint64> firmId;       // unset
    std::optional<qint64> iniFeedLines; // unset
    std::optional<qint64> endFeedLines; // unset
    std::optional<bool> openTill;       // unset
    std::optional<bool> cutPaper;       // unset
};
JSON_RECORD_DECL(ReceiptConfigEntity);
