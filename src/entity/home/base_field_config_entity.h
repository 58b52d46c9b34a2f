#pragma once
// One configurable goods field: its fixed key, the firm's title for it, and whether it shows.
#include "json/json_record_traits.h"

struct BaseFieldConfigData {
    QString fieldKey;
    QString fieldTitle;
    QString fieldType;
    qint64 firmId = 0;
    qint64 id = 0;
    qint64 state = 1;
};
JSON_RECORD_DECL(BaseFieldConfigData);

struct BaseFieldConfigEntity {
    QList<BaseFieldConfigData> data;
    QString msg;
    qint64 retCode = 0;
};
JSON_RECORD_DECL(BaseFieldConfigEntity);
