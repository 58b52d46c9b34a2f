#include "util/time_utils.h"

#include "util/firm_format.h"
#include "util/language.h"
#include "util/toast.h"
#include "util/utils.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {
struct TimeFormatState {
    FormatList dateFormats;
    FormatList timeFormats;
    QString monthDayFormat;
    QString dateInputMask;
    QString dateSample;
};

TimeFormatState &timeState() {
    static TimeFormatState s;
    return s;
}

// --- patterns ---------------------------------------------------------------------------

struct Token {
    char16_t letter = 0; // 0: literal
    int count = 0;
    QString literal;
};
using Tokens = QList<Token>;

bool isField(QChar c) {
    switch (c.unicode()) {
    case u'y': case u'M': case u'd': case u'H': case u'h': case u'm': case u's': case u'S': case u'a':
        return true;
    default:
        return false;
    }
}

bool isNumeric(const Token &t) { return t.letter && t.letter != u'a' && !(t.letter == u'M' && t.count >= 3); }

Tokens tokenize(const QString &pattern) {
    Tokens out;
    auto literal = [&](QStringView s) {
        if (!out.isEmpty() && out.last().letter == 0)
            out.last().literal += s;
        else
            out.append({0, 0, s.toString()});
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal(u"'");
                i += 2;
                continue;
            }
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            literal(QStringView(pattern).mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (isField(c)) {
            qsizetype j = i;
            while (j < pattern.size() && pattern[j] == c)
                ++j;
            out.append({c.unicode(), int(j - i), {}});
            i = j;
        } else {
            literal(QStringView(pattern).mid(i, 1));
            ++i;
        }
    }
    return out;
}

const Tokens &tokensOf(const QString &pattern) {
    // Grids write dates per cell: keep the few patterns in use tokenized. Print workers
    // format dates too, so each thread keeps its own.
    thread_local QHash<QString, Tokens> cache;
    auto it = cache.constFind(pattern);
    if (it == cache.constEnd()) {
        if (cache.size() > 64)
            cache.clear();
        it = cache.insert(pattern, tokenize(pattern));
    }
    return it.value();
}

const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

QString padded(qint64 v, int width) { return QString::number(v).rightJustified(width, u'0'); }

// Two-digit years fall within 80 years before and 20 after now.
int widenYear(int yy) {
    const int nowYear = TimeUtils::now().date().year();
    int year = nowYear / 100 * 100 + yy;
    if (year > nowYear + 20)
        year -= 100;
    else if (year <= nowYear - 80)
        year += 100;
    return year;
}
} // namespace

QString formatDate(const QDateTime &date, const QString &pattern) {
    if (!date.isValid())
        return {};
    const QDate d = date.date();
    const QTime t = date.time();
    QString out;
    for (const Token &tok : tokensOf(pattern)) {
        switch (tok.letter) {
        case 0:
            out += tok.literal;
            break;
        case u'y':
            out += tok.count == 2 ? padded(std::abs(d.year()) % 100, 2) : padded(d.year(), tok.count);
            break;
        case u'M':
            if (tok.count >= 4)
                out += QLatin1String(kMonths[d.month() - 1]);
            else if (tok.count == 3)
                out += QLatin1String(kMonths[d.month() - 1]).left(3);
            else
                out += padded(d.month(), tok.count);
            break;
        case u'd':
            out += padded(d.day(), tok.count);
            break;
        case u'H':
            out += padded(t.hour(), tok.count);
            break;
        case u'h':
            out += padded(t.hour() % 12 == 0 ? 12 : t.hour() % 12, tok.count);
            break;
        case u'm':
            out += padded(t.minute(), tok.count);
            break;
        case u's':
            out += padded(t.second(), tok.count);
            break;
        case u'S':
            out += padded(t.msec(), 3).left(tok.count).leftJustified(tok.count, u'0');
            break;
        case u'a':
            out += t.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM");
            break;
        }
    }
    return out;
}

std::optional<QDateTime> parseDate(const QString &text, const QString &pattern) {
    const Tokens &tokens = tokensOf(pattern);
    if (tokens.isEmpty())
        return std::nullopt;
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
    std::optional<bool> pm;
    bool twelveHour = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const Token &tok = tokens[k];
        if (tok.letter == 0) {
            for (const QChar c : tok.literal) {
                if (c.isSpace()) {
                    if (i >= n || !text[i].isSpace())
                        return std::nullopt;
                    while (i < n && text[i].isSpace())
                        ++i;
                } else {
                    if (i >= n || text[i] != c)
                        return std::nullopt;
                    ++i;
                }
            }
            continue;
        }
        if (tok.letter == u'a') {
            const QStringView rest = QStringView(text).mid(i);
            if (rest.startsWith(u"AM", Qt::CaseInsensitive))
                pm = false;
            else if (rest.startsWith(u"PM", Qt::CaseInsensitive))
                pm = true;
            else
                return std::nullopt;
            i += 2;
            continue;
        }
        if (tok.letter == u'M' && tok.count >= 3) {
            const QStringView rest = QStringView(text).mid(i);
            int found = 0;
            for (int m = 0; m < 12 && !found; ++m) {
                const QLatin1String full(kMonths[m]);
                if (rest.startsWith(full, Qt::CaseInsensitive)) {
                    found = m + 1;
                    i += full.size();
                } else if (rest.startsWith(full.left(3), Qt::CaseInsensitive)) {
                    found = m + 1;
                    i += 3;
                }
            }
            if (!found)
                return std::nullopt;
            month = found;
            continue;
        }
        // A field right before another number field has its own width; else it takes the digits.
        const bool adjacent = k + 1 < tokens.size() && isNumeric(tokens[k + 1]);
        const int maxDigits = adjacent ? tok.count : (tok.letter == u'y' ? 6 : tok.letter == u'S' ? 9 : 4);
        qsizetype j = i;
        while (j < n && j - i < maxDigits && text[j] >= u'0' && text[j] <= u'9')
            ++j;
        if (j == i)
            return std::nullopt;
        const QStringView digits = QStringView(text).mid(i, j - i);
        const int v = digits.toInt();
        i = j;
        switch (tok.letter) {
        case u'y':
            year = tok.count == 2 && digits.size() == 2 ? widenYear(v) : v;
            break;
        case u'M':
            month = v;
            break;
        case u'd':
            day = v;
            break;
        case u'H':
            hour = v;
            break;
        case u'h':
            hour = v;
            twelveHour = true;
            break;
        case u'm':
            minute = v;
            break;
        case u's':
            second = v;
            break;
        case u'S':
            msec = QStringView(digits).left(3).toString().leftJustified(3, u'0').toInt();
            break;
        }
    }
    while (i < n && text[i].isSpace())
        ++i;
    if (i != n)
        return std::nullopt;
    if (twelveHour) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        if (pm)
            hour = hour % 12 + (*pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    const QDateTime out(d, QTime(hour, minute, second, msec));
    if (!out.isValid())
        return std::nullopt;
    return out;
}

std::optional<QDateTime> parseIsoDate(const QString &text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)? ?([zZ]|[+-]\d\d(?::?\d\d)?)?)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).toInt(), minute = m.captured(5).toInt(), second = m.captured(6).toInt();
    const int msec = m.captured(7).left(3).leftJustified(3, u'0').toInt();
    if (!d.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QTime t(hour, minute, second, msec);
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        const QDateTime out(d, t);
        if (!out.isValid())
            return std::nullopt;
        return out;
    }
    int offset = 0;
    if (zone != u"z" && zone != u"Z") {
        const QString digits = QString(zone).remove(u':');
        offset = (digits.mid(1, 2).toInt() * 3600 + digits.mid(3, 2).toInt() * 60) * (zone[0] == u'-' ? -1 : 1);
    }
    return QDateTime(d, t, Qt::OffsetFromUTC, offset).toLocalTime();
}

// --- TimeUtils ------------------------------------------------------------------------------

QDateTime TimeUtils::now() { return clock ? clock() : QDateTime::currentDateTime(); }

void TimeUtils::reset() { timeState() = TimeFormatState(); }

const FormatList &TimeUtils::builtInDateFormats() {
    static const FormatList list = {
        {"2024-08-31", "yyyy-MM-dd"},   {"2024/08/31", "yyyy/MM/dd"}, {"2024.08.31", "yyyy.MM.dd"},
        {"08-31-2024", "MM-dd-yyyy"},   {"08/31/2024", "MM/dd/yyyy"}, {"08.31.2024", "MM.dd.yyyy"},
        {"31-08-2024", "dd-MM-yyyy"},   {"31/08/2024", "dd/MM/yyyy"}, {"31.08.2024", "dd.MM.yyyy"},
        {"31/8/2024", "d/M/yyyy"},      {"8/31/2024", "M/d/yyyy"},    {"31/8/24", "d/M/yy"},
        {"8/31/24", "M/d/yy"},          {"24-8-31", "yy-M-d"},        {"24/8/31", "yy/M/d"},
        {"24.8.31", "yy.M.d"},          {"2024年08月31日", "yyyy年MM月dd日"}, {"24年8月31日", "yy年M月d日"},
    };
    return list;
}

const FormatList &TimeUtils::builtInTimeFormats() {
    static const FormatList list = {
        {"23:59", "HH:mm"}, {"23:59:59", "HH:mm:ss"}, {"11:59 PM", "hh:mm a"}, {"11:59:59 PM", "hh:mm:ss a"}};
    return list;
}

namespace {
std::optional<FormatList> readFormats(const QString &path) {
    const auto text = TimeUtils::assetReader ? TimeUtils::assetReader(path) : Utils::loadBundleJsonString(path);
    if (!text)
        return std::nullopt;
    const Json j = Json::parse(text->toStdString(), nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    FormatList out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string())
            return std::nullopt;
        out.append({QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>())});
    }
    return out;
}
} // namespace

QCoro::Task<void> TimeUtils::init() {
    TimeFormatState &s = timeState();
    const auto dates = readFormats(QStringLiteral("assets/json/date_format.json"));
    const auto times = readFormats(QStringLiteral("assets/json/time_format.json"));
    if (dates && times) {
        s.dateFormats = *dates;
        s.timeFormats = *times;
    } else {
        Toast::show(tt(QStringLiteral("日期时间格式文件加载失败，将按照默认格式处理")));
        s.dateFormats = builtInDateFormats();
        s.timeFormats = builtInTimeFormats();
    }

    deriveDateFormats();
    co_return;
}

void TimeUtils::deriveDateFormats() {
    TimeFormatState &s = timeState();
    const QString fmt = dateFormat();
    QString monthDay = fmt;
    if (fmt.endsWith(u'y')) {
        monthDay.remove(u'y');
        monthDay.chop(1);
    } else if (fmt.startsWith(u'y')) {
        monthDay.remove(u'y');
        monthDay.remove(0, 1);
    }
    s.monthDayFormat = monthDay;

    QString mask = fmt;
    mask.replace(QLatin1String("M"), QLatin1String("MM"));
    mask.replace(QLatin1String("MMMM"), QLatin1String("MM"));
    mask.replace(QLatin1String("d"), QLatin1String("dd"));
    mask.replace(QLatin1String("dddd"), QLatin1String("dd"));
    for (const QChar c : {u'y', u'M', u'd'})
        mask.replace(c, u'9');
    s.dateInputMask = mask;

    s.dateSample = formatDate(now(), fmt);
}

QString TimeUtils::dateFormat() {
    const QString &f = firmFormat().dateFormat;
    return f.isEmpty() ? serverDateFormat : f;
}

QString TimeUtils::timeFormat() {
    const QString &f = firmFormat().timeFormat;
    return f.isEmpty() ? QStringLiteral("HH:mm") : f;
}

QString TimeUtils::dateTimeFormat() { return dateFormat() + u' ' + timeFormat(); }

const FormatList &TimeUtils::dateFormatMap() { return timeState().dateFormats; }
const FormatList &TimeUtils::timeFormatMap() { return timeState().timeFormats; }
QString TimeUtils::monthDayFormat() { return timeState().monthDayFormat; }
QString TimeUtils::dateInputMask() { return timeState().dateInputMask; }
QString TimeUtils::dateSample() { return timeState().dateSample; }

namespace {
QDateTime at(const QDate &d, int h, int m, int s) { return QDateTime(d, QTime(h, m, s)); }
QDate dateOf(const std::optional<QDateTime> &date) { return (date ? *date : TimeUtils::now()).date(); }
} // namespace

QDateTime TimeUtils::dayStart(const std::optional<QDateTime> &date) { return at(dateOf(date), 0, 0, 0); }
QDateTime TimeUtils::dayEnd(const std::optional<QDateTime> &date) { return at(dateOf(date), 23, 59, 59); }

QDateTime TimeUtils::monthStart(const std::optional<QDateTime> &date) {
    const QDate d = dateOf(date);
    return at(QDate(d.year(), d.month(), 1), 0, 0, 0);
}

QDateTime TimeUtils::monthEnd(const std::optional<QDateTime> &date) {
    const QDate d = dateOf(date);
    return at(QDate(d.year(), d.month(), monthDays(d.year(), d.month())), 23, 59, 59);
}

int TimeUtils::quarterStartMonth(const QDateTime &date) { return (date.date().month() - 1) / 3 * 3 + 1; }

QDateTime TimeUtils::quarterStart(const std::optional<QDateTime> &date) {
    const QDateTime d = date ? *date : now();
    return at(QDate(d.date().year(), quarterStartMonth(d), 1), 0, 0, 0);
}

QDateTime TimeUtils::quarterEnd(const std::optional<QDateTime> &date) {
    const QDateTime d = date ? *date : now();
    const int year = d.date().year(), month = quarterStartMonth(d) + 2;
    return at(QDate(year, month, monthDays(year, month)), 23, 59, 59);
}

QDateTime TimeUtils::yearStart(const std::optional<QDateTime> &date) { return at(QDate(dateOf(date).year(), 1, 1), 0, 0, 0); }
QDateTime TimeUtils::yearEnd(const std::optional<QDateTime> &date) {
    return at(QDate(dateOf(date).year(), 12, 31), 23, 59, 59);
}

int TimeUtils::monthDays(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

int TimeUtils::monthDiff(const QDateTime &a, const QDateTime &b) {
    if (a > b)
        return -monthDiff(b, a);
    const QDate da = a.date(), db = b.date();
    int months = (db.year() - da.year()) * 12 + (db.month() - da.month());
    if (db.day() < da.day())
        --months;
    return months;
}

QString TimeUtils::pastFormat(const QDateTime &date) {
    const qint64 d = now().toMSecsSinceEpoch() - date.toMSecsSinceEpoch();
    auto count = [](double v) { return QString::number(v <= 0 ? 1 : qint64(std::trunc(v))); };
    if (d < 60000)
        return ttArgs(QStringLiteral("%s秒前"), {count(d / 1000.0)});
    if (d < 3600000)
        return ttArgs(QStringLiteral("%s分钟前"), {count(toMinutes(d))});
    if (d < 86400000)
        return ttArgs(QStringLiteral("%s小时前"), {count(toHours(d))});
    if (d < 172800000)
        return tt(QStringLiteral("昨天"));
    if (d < 2592000000LL)
        return ttArgs(QStringLiteral("%s天前"), {count(toDays(d))});
    if (d < 31536000000LL)
        return ttArgs(QStringLiteral("%s月前"), {count(toMonths(d))});
    return ttArgs(QStringLiteral("%s年前"), {count(toYears(d))});
}

double TimeUtils::toMinutes(qint64 ms) { return ms / 1000.0 / 60.0; }
double TimeUtils::toHours(qint64 ms) { return toMinutes(ms) / 60.0; }
double TimeUtils::toDays(qint64 ms) { return toHours(ms) / 24.0; }
double TimeUtils::toMonths(qint64 ms) { return toDays(ms) / 30.0; }
double TimeUtils::toYears(qint64 ms) { return toDays(ms) / 365.0; }

namespace {
std::optional<QDateTime> billDate(const QStringList &dates, bool latest) {
    if (dates.isEmpty())
        return std::nullopt;
    std::optional<QDateTime> best;
    for (const QString &text : dates) {
        const QDateTime d = strToDate(text).value_or(TimeUtils::now());
        if (!best || (latest ? d > *best : d < *best))
            best = d;
    }
    return best;
}
} // namespace

std::optional<QDateTime> TimeUtils::getBillMaxDate(const QStringList &dates) { return billDate(dates, true); }
std::optional<QDateTime> TimeUtils::getBillMinDate(const QStringList &dates) { return billDate(dates, false); }

std::optional<QDateTime> TimeUtils::checkToDate(const std::optional<QString> &text, const std::optional<QString> &format) {
    if (!text || text->isEmpty())
        return std::nullopt;
    return strToDate(text, format);
}

// --- conversions ----------------------------------------------------------------------------
// A pattern given is used alone: the firm's formats are read only when none is (workers format
// with their own pattern while the window's thread may change the firm's).

QString timeToDate(const std::optional<QDateTime> &date, const std::optional<QString> &forceFmt) {
    return date ? formatDate(*date, forceFmt ? *forceFmt : TimeUtils::dateFormat()) : QString();
}

QString timeToDateTime(const std::optional<QDateTime> &date, const std::optional<QString> &forceFmt) {
    return date ? formatDate(*date, forceFmt ? *forceFmt : TimeUtils::dateTimeFormat()) : QString();
}

QString timeToTime(const QDateTime &date) { return formatDate(date, TimeUtils::timeFormat()); }

QString birthdayToStr(const std::optional<QDateTime> &date) {
    return date ? formatDate(*date, TimeUtils::monthDayFormat()) : QString();
}

std::optional<QDateTime> strToDate(const std::optional<QString> &text, const std::optional<QString> &format) {
    if (!text || text->isEmpty())
        return std::nullopt;
    if (auto iso = parseIsoDate(*text))
        return iso;
    return parseDate(*text, format ? *format : TimeUtils::dateFormat());
}

std::optional<QDateTime> strToTime(const std::optional<QString> &text, const std::optional<QString> &format) {
    if (!text || text->isEmpty())
        return std::nullopt;
    if (auto iso = parseIsoDate(*text))
        return iso;
    return parseDate(*text, format ? *format : TimeUtils::dateTimeFormat());
}

QString timeStrToDate(const std::optional<QString> &text, const std::optional<QString> &forceFmt) {
    if (!text || text->isEmpty())
        return {};
    const auto d = strToDate(text);
    return d ? formatDate(*d, forceFmt ? *forceFmt : TimeUtils::dateFormat()) : QString();
}

QString timeStrToDateTime(const std::optional<QString> &text, const std::optional<QString> &forceFmt) {
    if (!text || text->isEmpty())
        return {};
    const auto d = strToTime(text);
    return d ? formatDate(*d, forceFmt ? *forceFmt : TimeUtils::dateTimeFormat()) : QString();
}

QString timeStrToTime(const std::optional<QString> &text, const std::optional<QString> &forceFmt) {
    if (!text || text->isEmpty())
        return {};
    const QString dateFmt = TimeUtils::dateFormat();
    const QString today = formatDate(TimeUtils::now(), dateFmt);
    const FormatList &formats =
        TimeUtils::timeFormatMap().isEmpty() ? TimeUtils::builtInTimeFormats() : TimeUtils::timeFormatMap();
    for (const auto &[example, pattern] : formats) {
        if (const auto d = strToTime(today + u' ' + *text, dateFmt + u' ' + pattern))
            return formatDate(*d, forceFmt ? *forceFmt : TimeUtils::timeFormat());
    }
    return {};
}
