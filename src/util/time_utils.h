#pragma once
// Dates and times in the firm's own formats, report periods, relative-time texts and the
// earliest and latest of a list of bill dates. All dates are local times.
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// An example text (how 31 August 2024 or 23:59 looks) and its pattern, in the order shown.
using FormatList = QList<QPair<QString, QString>>;

class TimeUtils {
public:
    // Reads the format lists from the assets (the built-in lists, after one notice, when they
    // cannot be read) and derives the month-day pattern, the input mask and the sample from
    // the firm's date format. Run after every load of the firm configuration.
    static QCoro::Task<void> init();
    // Only the patterns derived from the firm's date format; the session runs it whenever
    // that format changes (a sign-in starts from the default one).
    static void deriveDateFormats();

    // The firm's patterns ("yyyy-MM-dd" and "HH:mm" while the firm has none).
    static QString dateFormat();
    static QString timeFormat();
    static QString dateTimeFormat(); // date, one blank, time
    static inline const QString serverDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");
    static inline const QString serverDateFormat = QStringLiteral("yyyy-MM-dd");

    static const FormatList &dateFormatMap();
    static const FormatList &timeFormatMap();
    static const FormatList &builtInDateFormats();
    static const FormatList &builtInTimeFormats();
    // The date pattern without its year ("MM-dd"), the hand-typing mask ("9999-99-99") and
    // today in the firm's format at the time of init.
    static QString monthDayFormat();
    static QString dateInputMask();
    static QString dateSample();

    // Periods; without a date, now. Ends are at 23:59:59 with no milliseconds.
    static QDateTime dayStart(const std::optional<QDateTime> &date = std::nullopt);
    static QDateTime dayEnd(const std::optional<QDateTime> &date = std::nullopt);
    static QDateTime monthStart(const std::optional<QDateTime> &date = std::nullopt);
    static QDateTime monthEnd(const std::optional<QDateTime> &date = std::nullopt);
    static QDateTime quarterStart(const std::optional<QDateTime> &date = std::nullopt);
    static QDateTime quarterEnd(const std::optional<QDateTime> &date = std::nullopt);
    static QDateTime yearStart(const std::optional<QDateTime> &date = std::nullopt);
    static QDateTime yearEnd(const std::optional<QDateTime> &date = std::nullopt);
    static int quarterStartMonth(const QDateTime &date);
    static int monthDays(int year, int month);
    static int monthDiff(const QDateTime &a, const QDateTime &b);

    // "%s秒前" … "%s年前" (translated) for how long ago the date was.
    static QString pastFormat(const QDateTime &date);
    static double toMinutes(qint64 ms);
    static double toHours(qint64 ms);
    static double toDays(qint64 ms);
    static double toMonths(qint64 ms);
    static double toYears(qint64 ms);

    // The latest / earliest of date texts (ISO first, then the firm's date format; an empty
    // or unreadable text counts as now; of equal dates the first is kept); none for [].
    static std::optional<QDateTime> getBillMaxDate(const QStringList &dates);
    static std::optional<QDateTime> getBillMinDate(const QStringList &dates);

    // strToDate that gives none for any failure.
    static std::optional<QDateTime> checkToDate(const std::optional<QString> &text,
                                                const std::optional<QString> &format = std::nullopt);

    // Seams: the current time and how assets are read.
    static inline std::function<QDateTime()> clock;
    static inline std::function<std::optional<QString>(const QString &path)> assetReader;
    static QDateTime now();
    // Back to the state before init (tests).
    static void reset();
};

// Writes a date with a pattern of y M d H h m s S a and literal text ('quoted' or plain).
QString formatDate(const QDateTime &date, const QString &pattern);
// Reads a text written with the pattern; leading zeros may be missing, the whole text must
// match and every field must be in range. None otherwise.
std::optional<QDateTime> parseDate(const QString &text, const QString &pattern);
// ISO 8601 date or date-time ("2024-08-31", "2024-08-31 13:45", "20240831T134500Z"); a time
// with a zone is turned into local time.
std::optional<QDateTime> parseIsoDate(const QString &text);

QString timeToDate(const std::optional<QDateTime> &date, const std::optional<QString> &forceFmt = std::nullopt);
QString timeToDateTime(const std::optional<QDateTime> &date, const std::optional<QString> &forceFmt = std::nullopt);
QString timeToTime(const QDateTime &date);
QString birthdayToStr(const std::optional<QDateTime> &date);
std::optional<QDateTime> strToDate(const std::optional<QString> &text, const std::optional<QString> &format = std::nullopt);
std::optional<QDateTime> strToTime(const std::optional<QString> &text, const std::optional<QString> &format = std::nullopt);
QString timeStrToDate(const std::optional<QString> &text, const std::optional<QString> &forceFmt = std::nullopt);
QString timeStrToDateTime(const std::optional<QString> &text, const std::optional<QString> &forceFmt = std::nullopt);
// A time of day typed in any known time format, written in forceFmt or the firm's format.
QString timeStrToTime(const std::optional<QString> &text, const std::optional<QString> &forceFmt = std::nullopt);
