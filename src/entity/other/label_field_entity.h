#pragma once
// The label field catalogue: the goods data a label element can show. "title" is read twice: the
// shown title, which the designer translates, and the service's own.
#include "json/json_envelope.h"

struct LabelFieldData {
    std::optional<QString> entity;
    std::optional<QString> exValue;
    std::optional<qint64> firmId;
    QString title;
    std::optional<QString> rawTitle;
};
JSON_RECORD_DECL(LabelFieldData);

using LabelFieldEntity = JsonEnvelope<QList<LabelFieldData>>;
JSON_RECORD_DECL(LabelFieldEntity);
