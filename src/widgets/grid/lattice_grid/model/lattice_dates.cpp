#include "widgets/grid/lattice_grid/model/lattice_dates.h"

#include "util/firm_format.h"

namespace LatticeDates {

QString dateFormat() {
    const QString f = firmFormat().dateFormat;
    return f.isEmpty() ? QStringLiteral("yyyy-MM-dd") : f;
}

QString timeFormat() {
    const QString f = firmFormat().timeFormat;
    return f.isEmpty() ? QStringLiteral("HH:mm") : f;
}

QString dateTimeFormat() { return dateFormat() + u' ' + timeFormat(); }

QDateTime parseDate(const QString &text, const QString &fmt) {
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t, fmt);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QDateTime parseDateTime(const QString &text, const QString &fmt) {
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(QString(t).replace(u' ', u'T'), Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, fmt);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt.isValid() ? dt.toLocalTime() : QDateTime();
}

QString format(const QDateTime &dt, const QString &fmt) { return dt.isValid() ? dt.toString(fmt) : QString(); }

QString normaliseTime(const QString &text, const QString &fmt) {
    const QString t = text.trimmed();
    for (const QString &f : {fmt, QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(t, f);
        if (time.isValid())
            return time.toString(fmt);
    }
    return {};
}

} // namespace LatticeDates
