#include "entity/home/backup_list_entity.h"

#include "entity/text_list_field.h"
#include "json/json_record.h"

#include <QRegularExpression>

// Written by hand: the engine's member counter cannot take an optional list of texts.
JSON_READER(BackupListEntity, json) {
    if (!json.is_object())
        throw JsonError(jsonconv::notAMap(json));
    JsonReadScope scope(JsonRecordTraits<BackupListEntity>::typeName);
    BackupListEntity r;
    r.data = textListField(json, "data", scope);
    r.msg = jsonGet<QString>(json, "msg");
    r.retCode = jsonGet<qint64>(json, "retCode");
    return r;
}

JSON_WRITER(BackupListEntity, record) {
    Json out = Json::object();
    jsonPut(out, "data", record.data);
    jsonPut(out, "msg", record.msg);
    jsonPut(out, "retCode", record.retCode);
    return out;
}

[[maybe_unused]] static const bool s_registered = registerHandWrittenRecord<BackupListEntity>();

QString backupListDateTimeText(const QString &name) {
    static const QRegularExpression stamp(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})_(\\d{2})(\\d{2})(\\d{2})"));
    const auto m = stamp.match(name);
    if (!m.hasMatch())
        return {};
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6));
}
