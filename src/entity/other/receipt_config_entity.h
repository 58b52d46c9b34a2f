#pragma once
// The firm's receipt printer settings: paper fed before and after, cash drawer and cutter. Read
// from the "data" of "other/config/receipt"; not an answer envelope despite its name. Every key
// is required: the service always sends all five.
#include "json/json_record_traits.h"

struct ReceiptConfigEntity {
    std::optional<qint64> firmId; // required
    std::optional<qint64> iniFeedLines; // required
    std::optional<qint64> endFeedLines; // required
    std::optional<bool> openTill; // required
    std::optional<bool> cutPaper; // required
};
JSON_RECORD_DECL(ReceiptConfigEntity);

// The body of the settings' save (POST "other/config/receipt"), in the service's order;
// "firm_id" is not sent.
Json receiptConfigSaveBody(qint64 iniFeedLines, qint64 endFeedLines, bool openTill, bool cutPaper);
