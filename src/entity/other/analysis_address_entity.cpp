#include "entity/other/analysis_address_entity.h"

#include "json/json_record.h"

JSON_RECORD(AnalysisAddressData,
    F("address", address),
    F("names", names),
    F("tels", tels));

JSON_ENVELOPE(AnalysisAddressEntity);
