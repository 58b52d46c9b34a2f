#pragma once
// The date services the date kinds of the grid use: the firm's formats, reading a value as a
// date (ISO first, then the column's format) and writing one.
#include <QDateTime>
#include <QString>

namespace LatticeDates {

QString dateFormat();
QString timeFormat();
QString dateTimeFormat();
// Invalid when the text is no date.
QDateTime parseDate(const QString &text, const QString &format);
QDateTime parseDateTime(const QString &text, const QString &format);
QString format(const QDateTime &dt, const QString &format);
// A time text in the given format, the empty text when it is no time.
QString normaliseTime(const QString &text, const QString &format);

} // namespace LatticeDates
