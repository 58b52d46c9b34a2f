#pragma once
// A pasted free text split by the service into an address, person names and telephone numbers,
// for the customer address editor.
#include "json/json_envelope.h"

#include <QStringList>

struct AnalysisAddressData {
    std::optional<QString> address;
    std::optional<QStringList> names; // joined with "," into the contact field
    std::optional<QStringList> tels;  // joined with "," into the telephone field
};
JSON_RECORD_DECL(AnalysisAddressData);

using AnalysisAddressEntity = JsonEnvelope<AnalysisAddressData>;
JSON_RECORD_DECL(AnalysisAddressEntity);
