#pragma once
// System messages to the firm.
#include "json/json_envelope.h"

struct MessageData {
    std::optional<QString> caption;
    std::optional<QString> content;
    std::optional<QString> createTime;
    std::optional<qint64> createUserId;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<qint64> infoId;
    std::optional<QString> infoTable;
    std::optional<bool> read;
    std::optional<QString> type;
};
JSON_RECORD_DECL(MessageData);

using MessageEntity = JsonEnvelope<QList<MessageData>>;
JSON_RECORD_DECL(MessageEntity);
