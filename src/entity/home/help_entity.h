#pragma once
// The help catalogue ("other/help/list"): groups of help topics and instruction videos.
#include "json/json_record_traits.h"

struct HelpDataItems {
    QString title; // shown title
    QString content;
    QString url;
    QString video;
    QString videoThumbnail;
    std::optional<qint64> modId;
    std::optional<qint64> exId;
    QString rawTitle;         // as sent
    std::optional<qint64> id; // unset
};
JSON_RECORD_DECL(HelpDataItems);

struct HelpData {
    std::optional<QList<HelpDataItems>> items; // unset
    std::optional<QString> typeName;           // shown name, unset
    QString rawTypeName;                       // as sent
};
JSON_RECORD_DECL(HelpData);

struct HelpEntity {
    std::optional<QList<HelpData>> data; // unset
    std::optional<QString> msg;          // unset
    std::optional<qint64> retCode;       // unset
};
JSON_RECORD_DECL(HelpEntity);
