#include "entity/home/receipt_config_entity.h"

#include "json/json_record.h"

JSON_RECORD(ReceiptConfigEntity,
    F("firm_id", firmId).unset(),
    F("ini_feed_lines", iniFeedLines).unset(),
    F("end_feed_lines", endFeedLines).unset(),
    F("open_till", openTill).unset(),
    F("cut_paper", cutPaper).unset());
