#include "entity/other/receipt_config_entity.h"

#include "json/json_record.h"

JSON_RECORD(ReceiptConfigEntity,
    F("firm_id", firmId).unset(),
    F("ini_feed_lines", iniFeedLines).unset(),
    F("end_feed_lines", endFeedLines).unset(),
    F("open_till", openTill).unset(),
    F("cut_paper", cutPaper).unset());

Json receiptConfigSaveBody(qint64 iniFeedLines, qint64 endFeedLines, bool openTill, bool cutPaper) {
    Json body = Json::object();
    jsonPut(body, "ini_feed_lines", iniFeedLines);
    jsonPut(body, "end_feed_lines", endFeedLines);
    jsonPut(body, "open_till", openTill);
    jsonPut(body, "cut_paper", cutPaper);
    return body;
}
