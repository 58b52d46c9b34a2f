#include "entity/home/backup_list_entity.h"

#include "json/json_record.h"

#include <QRegularExpression>

JSON_ENVELOPE(BackupListEntity);

QString backupListDateTimeText(const QString &name) {
    static const QRegularExpression stamp(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})_(\\d{2})(\\d{2})(\\d{2})"));
    const auto m = stamp.match(name);
    if (!m.hasMatch())
        return {};
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6));
}
