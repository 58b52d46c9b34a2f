#pragma once
// The help catalogue: groups of topics and instruction videos. Group names and topic titles are
// each read twice: the shown text, which the help centre translates, and the service's own.
#include "json/json_record_traits.h"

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

struct HelpEntity {
    std::optional<QList<HelpData>> data; // required
    std::optional<QString> msg; // required
    std::optional<qint64> retCode; // required
};
JSON_RECORD_DECL(HelpEntity);
