#pragma once
// The names of the firm's stored data backups. A name starts with the backup's date and time
// ("20240105_093000..."); the whole name is what a restore sends back.
#include "json/json_envelope.h"

#include <QStringList>

using BackupListEntity = JsonEnvelope<QStringList>;
JSON_RECORD_DECL(BackupListEntity);

// The backup's date and time as the restore confirmation shows them ("2024-01-05 09:30:00");
// empty when the name does not start with eight digits, "_" and six digits.
QString backupListDateTimeText(const QString &name);
