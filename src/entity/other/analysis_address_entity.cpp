#include "entity/other/analysis_address_entity.h"

#include "entity/text_list_field.h"
#include "json/json_record.h"

// Written by hand: the engine's member counter cannot take an optional list of texts.
JSON_READER(AnalysisAddressData, json) {
    if (!json.is_object())
        throw JsonError(jsonconv::notAMap(json));
    JsonReadScope scope(JsonRecordTraits<AnalysisAddressData>::typeName);
    AnalysisAddressData r;
    r.address = jsonGet<QString>(json, "address");
    r.names = textListField(json, "names", scope);
    r.tels = textListField(json, "tels", scope);
    return r;
}

JSON_WRITER(AnalysisAddressData, record) {
    Json out = Json::object();
    jsonPut(out, "address", record.address);
    jsonPut(out, "names", record.names);
    jsonPut(out, "tels", record.tels);
    return out;
}

[[maybe_unused]] static const bool s_registered = registerHandWrittenRecord<AnalysisAddressData>();

JSON_RECORD(AnalysisAddressEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));
