#pragma once
// The shop's category page: the listed categories and the layout.
#include "json/json_envelope.h"

// A listed category, or a link target picked in the category selector.
struct MallSelectionDataL {
    std::optional<qint64> listId;
    std::optional<QString> listName;
    std::optional<qint64> listType;
};
JSON_RECORD_DECL(MallSelectionDataL);

struct MallSelectionData {
    std::optional<QString> createTime;
    std::optional<qint64> firmId;
    QList<MallSelectionDataL> ls;
    std::optional<qint64> style;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(MallSelectionData);

using MallSelectionEntity = JsonEnvelope<MallSelectionData>;
JSON_RECORD_DECL(MallSelectionEntity);
