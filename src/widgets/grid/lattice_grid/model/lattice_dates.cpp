#include "widgets/grid/lattice_grid/model/lattice_dates.h"

#include "util/time_utils.h"

namespace LatticeDates {

QString dateFormat() { return TimeUtils::dateFormat(); }
QString timeFormat() { return TimeUtils::timeFormat(); }
QString dateTimeFormat() { return TimeUtils::dateTimeFormat(); }

QDateTime parseDate(const QString &text, const QString &fmt) {
    const QString t = text.trimmed();
    if (auto d = parseIsoDate(t))
        return QDateTime(d->date(), QTime(0, 0));
    if (auto d = ::parseDate(t, fmt))
        return QDateTime(d->date(), QTime(0, 0));
    return {};
}

QDateTime parseDateTime(const QString &text, const QString &fmt) {
    const QString t = text.trimmed();
    if (auto d = parseIsoDate(t))
        return *d;
    if (auto d = ::parseDate(t, fmt))
        return *d;
    return {};
}

QString format(const QDateTime &dt, const QString &fmt) { return dt.isValid() ? formatDate(dt, fmt) : QString(); }

QString normaliseTime(const QString &text, const QString &fmt) { return timeStrToTime(text, fmt); }

} // namespace LatticeDates
