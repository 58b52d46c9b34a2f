#pragma once
// The history of shared shop links; the share history grid builds its rows from the writer.
#include "json/json_envelope.h"

struct ShareListData {
    std::optional<qint64> count; // required
    std::optional<QString> createTime; // required
    std::optional<qint64> id; // required
    std::optional<QString> ids; // required
    std::optional<QString> names; // required
    std::optional<qint64> ownerId; // required
    std::optional<QString> ownerName; // required
    std::optional<qint64> shareType; // required; see shareTypeText
    QString codeImage;
    QString tips;
};
JSON_RECORD_DECL(ShareListData);

using ShareListEntity = JsonEnvelope<QList<ShareListData>, JsonUnset::All>;
JSON_RECORD_DECL(ShareListEntity);

// What a share's "share_type" is shown as (untranslated); "其他" for unknown values.
QString shareTypeText(qint64 shareType);
