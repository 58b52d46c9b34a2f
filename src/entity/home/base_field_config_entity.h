#pragma once
// One configurable goods field: its fixed key, the firm's title for it, and whether it shows.
#include "json/json_envelope.h"

struct BaseFieldConfigData {
    QString fieldKey;
    QString fieldTitle;
    QString fieldType;
    qint64 firmId = 0;
    qint64 id = 0;
    qint64 state = 1;
};
JSON_RECORD_DECL(BaseFieldConfigData);

using BaseFieldConfigEntity = JsonEnvelopeOf<QList<BaseFieldConfigData>, QString, qint64>;
JSON_RECORD_DECL(BaseFieldConfigEntity);
