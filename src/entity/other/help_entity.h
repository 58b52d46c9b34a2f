#pragma once
// The help catalogue: groups of topics and instruction videos. Group names and topic titles are
// each read twice: the shown text, which the help centre translates, and the service's own.
#include "json/json_envelope.h"

struct HelpDataItems {
    QString title;
    QString content;
    QString url;
    QString video;
    QString videoThumbnail;
    std::optional<qint64> modId;
    std::optional<qint64> exId;
    QString rawTitle;
    std::optional<qint64> id; // required
};
JSON_RECORD_DECL(HelpDataItems);

struct HelpData {
    std::optional<QList<HelpDataItems>> items; // required
    std::optional<QString> typeName; // required
    QString rawTypeName;
};
JSON_RECORD_DECL(HelpData);

using HelpEntity = JsonEnvelope<QList<HelpData>, JsonUnset::All>;
JSON_RECORD_DECL(HelpEntity);
