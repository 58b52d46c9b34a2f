#pragma once
// A list of ids in one field, as the service takes it: "3,5,8".
#include <QList>
#include <QString>
#include <QStringList>

inline QString joinedIds(const QList<qint64> &ids) {
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}
