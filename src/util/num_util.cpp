#include "util/num_util.h"

#include "util/firm_format.h"
#include "util/pub_function.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <utility>

double NumUtil::add(double a, double b) { return addDec(a, b).toDouble(); }

Decimal NumUtil::addDec(double a, double b) { return Decimal::fromDouble(a) + Decimal::fromDouble(b); }

Decimal NumUtil::addDecStr(QStringView a, QStringView b) { return Decimal::parse(a) + Decimal::parse(b); }

double NumUtil::subtract(double a, double b) { return subtractDec(a, b).toDouble(); }

Decimal NumUtil::subtractDec(double a, double b) { return Decimal::fromDouble(a) - Decimal::fromDouble(b); }

Decimal NumUtil::subtractDecStr(QStringView a, QStringView b) { return Decimal::parse(a) - Decimal::parse(b); }

double NumUtil::plainReal(QStringView text) { return Decimal::parse(text).toDouble(); }

// ---- typed numbers ----

namespace {
int numUtilFirmStyle() { return firmFormat().currencyStyle; }

bool numUtilIsMinus(QChar c) { return c == u'-' || c == QChar(0x2212); }

bool numUtilIsBlank(QChar c) { return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F); }

// Digits of the last group and of the groups before it; 0 when the style does not group.
std::pair<int, int> numUtilGroups(int style) {
    switch (style) {
    case 1:
    case 3:
    case 4:
    case 5:
        return {3, 3};
    case 2:
        return {4, 4};
    case 6:
        return {3, 2};
    default:
        return {0, 0};
    }
}

bool numUtilIsGroupMark(QChar c, int style) {
    switch (style) {
    case 1:
    case 2:
    case 6:
        return c == u',';
    case 3:
        return c == u'.';
    case 4: // no-break space; plain and narrow spaces are what people type for it
        return c == QChar(0x00A0) || c == QChar(0x202F) || c == u' ';
    case 5:
        return c == QChar(0x2019) || c == u'\'';
    default:
        return false;
    }
}

// The whole part's groups as typed, first to last, each the right size for the style.
bool numUtilGroupsFit(const QList<qsizetype> &sizes, int style) {
    const auto [last, before] = numUtilGroups(style);
    if (sizes.size() < 2)
        return true;
    if (last == 0 || sizes.back() != last)
        return false;
    if (sizes.front() < 1 || sizes.front() > before)
        return false;
    for (qsizetype i = 1; i + 1 < sizes.size(); ++i)
        if (sizes[i] != before)
            return false;
    return true;
}
bool numUtilIsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool numUtilAllDigits(QStringView s) { return std::all_of(s.begin(), s.end(), numUtilIsDigit); }

// The whole part before a decimal mark that may have been a group mark: a sign, a first group
// (not a lone "0"), and where the field keeps group marks whole groups after it. A field that
// drops group marks may already have dropped some before a mark that came from a "." key
// (`merged`): its whole part is then any digits not led by "0".
bool numUtilFirstGroups(QStringView whole, int style, bool groups, bool merged) {
    if (!whole.isEmpty() && whole.front() == u'-')
        whole = whole.mid(1);
    const int before = numUtilGroups(style).second;
    if (merged && !groups)
        return before > 0 && !whole.isEmpty() && numUtilAllDigits(whole) && whole.front() != u'0';
    const QString mark = TypedNumber::groupMark(style);
    const QList<QStringView> parts =
        groups && !mark.isEmpty() ? whole.split(QStringView(mark)) : QList<QStringView>{whole};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView g = parts[i];
        if (!numUtilAllDigits(g) || (i == 0 ? g.isEmpty() || g.size() > before || g == u"0" : g.size() != before))
            return false;
    }
    return before > 0;
}
} // namespace

QString TypedNumber::largestTotalText() {
    const int places = std::clamp(firmFormat().decimalTotal.value_or(2), 0, 10);
    const QString digits = QString::number(kLargestTotal) + (places > 0 ? QStringLiteral(".") : QString()) +
                           QString(places, u'9');
    return QStringLiteral("-") + roundToTotal(Decimal::parse(digits).toDouble());
}

QChar TypedNumber::decimalMark(int style) { return style == 3 || style == 4 ? u',' : u'.'; }

QString TypedNumber::groupMark(int style) {
    switch (style) {
    case 1:
    case 2:
    case 6:
        return QStringLiteral(",");
    case 3:
        return QStringLiteral(".");
    case 4:
        return QString(QChar(0x00A0));
    case 5:
        return QString(QChar(0x2019));
    default:
        return QString();
    }
}

Decimal TypedNumber::parse(QStringView text, bool sign) { return parse(text, numUtilFirmStyle(), sign); }

Decimal TypedNumber::parse(QStringView text, int style, bool sign) {
    qsizetype i = 0, n = text.size();
    while (i < n && numUtilIsBlank(text[i]))
        ++i;
    while (n > i && numUtilIsBlank(text[n - 1]))
        --n;
    QString plain;
    plain.reserve(n - i + 1);
    if (i < n && (numUtilIsMinus(text[i]) || text[i] == u'+')) {
        if (!sign)
            return Decimal::invalid();
        if (numUtilIsMinus(text[i]))
            plain.append(u'-');
        ++i;
    }
    const QChar mark = decimalMark(style);
    QList<qsizetype> groups{0};
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            plain.append(c);
            digits = true;
            if (!point)
                ++groups.back();
        } else if (c == mark && !point) {
            plain.append(u'.');
            point = true;
        } else if (!point && numUtilIsGroupMark(c, style) && groups.back() > 0) {
            if (groups.size() == 1 && groups.back() == 1 && text[i - 1] == u'0')
                return Decimal::invalid();
            groups.append(0);
        } else {
            return Decimal::invalid();
        }
    }
    if (!digits || !numUtilGroupsFit(groups, style))
        return Decimal::invalid();
    if (plain.endsWith(u'.'))
        plain.chop(1);
    return Decimal::parse(plain);
}

double TypedNumber::parseReal(QStringView text, bool sign) {
    const Decimal d = parse(text, sign);
    return d.isValid() ? d.toDouble() : std::numeric_limits<double>::quiet_NaN();
}

bool TypedNumber::readable(QStringView text, bool sign) { return read(text, sign).has_value(); }

std::optional<double> TypedNumber::read(QStringView text, bool sign) {
    if (text.trimmed().isEmpty())
        return 0.0;
    const Decimal d = parse(text, sign);
    if (!d.isValid())
        return std::nullopt;
    return d.toDouble();
}

QString TypedNumber::editText(const Decimal &value, int decimals) { return editText(value, decimals, numUtilFirmStyle()); }

QString TypedNumber::editText(const Decimal &value, int decimals, int style) {
    if (!value.isValid())
        return QString();
    QString out = (decimals < 0 ? value : value.rounded(decimals)).toString();
    const QChar mark = decimalMark(style);
    if (mark != u'.')
        out.replace(u'.', mark);
    return out;
}

QString TypedNumber::editText(double value, int decimals) { return editText(Decimal::fromDouble(value), decimals); }

QString TypedNumber::ungrouped(const QString &shown) { return ungrouped(shown, numUtilFirmStyle()); }

QString TypedNumber::ungrouped(const QString &shown, int style) {
    QString out;
    out.reserve(shown.size());
    for (const QChar c : shown) {
        if (numUtilIsGroupMark(c, style))
            continue;
        out.append(c == QChar(0x2212) ? QChar(u'-') : c);
    }
    return out;
}

std::optional<QString> TypedNumber::plainText(QStringView text, bool sign) {
    return plainText(text, numUtilFirmStyle(), sign);
}

std::optional<QString> TypedNumber::plainText(QStringView text, int style, bool sign) {
    if (!parse(text, style, sign).isValid())
        return std::nullopt;
    QString out = ungrouped(text.trimmed().toString(), style);
    out.replace(decimalMark(style), u'.');
    return out;
}

QString TypedNumber::shownPlain(const QString &stored) { return shownPlain(stored, numUtilFirmStyle()); }

QString TypedNumber::shownPlain(const QString &stored, int style) {
    const QChar mark = decimalMark(style);
    const qsizetype point = stored.indexOf(u'.');
    if (mark == u'.' || point < 0)
        return stored;
    const qsizetype from = stored.startsWith(u'-') ? 1 : 0;
    if (point == from || point == stored.size() - 1)
        return stored;
    for (qsizetype i = from; i < stored.size(); ++i)
        if (i != point && !(stored[i] >= u'0' && stored[i] <= u'9'))
            return stored;
    QString out = stored;
    out[point] = mark;
    return out;
}

QString TypedNumber::pattern(int decimals, bool sign) { return pattern(decimals, sign, numUtilFirmStyle()); }

QString TypedNumber::pattern(int decimals, bool sign, int style) { return pattern(decimalMark(style), decimals, sign); }

QString TypedNumber::pattern(QChar mark, int decimals, bool sign) {
    const QString number = QStringLiteral("[0-9]+(%1[0-9]{0,%2})?")
                               .arg(QRegularExpression::escape(QString(mark)))
                               .arg(std::max(0, decimals));
    return sign ? QStringLiteral("^(-?%1|-)").arg(number) : QStringLiteral("^%1").arg(number);
}

QString TypedNumber::wholePattern(int decimals, bool sign) {
    return QStringLiteral("(?:%1)?").arg(pattern(decimals, sign).mid(1));
}

QString TypedNumber::filter(const QString &text, int decimals, bool sign) {
    return filter(text, decimals, sign, numUtilFirmStyle());
}

QString TypedNumber::filter(const QString &text, int decimals, bool sign, int style) {
    const QRegularExpression re(pattern(decimals, sign, style));
    return re.match(text).captured(0);
}

std::optional<QString> TypedNumber::pasted(const QString &oldText, const QString &text, int decimals, bool sign) {
    return pasted(oldText, text, decimals, sign, numUtilFirmStyle());
}

std::optional<QString> TypedNumber::pasted(const QString &oldText, const QString &text, int decimals, bool sign,
                                           int style) {
    if (textChange(oldText, text).inserted < 2 || filter(text, decimals, sign, style) == text)
        return text;
    // The prefix the filter keeps would be another value ("1.234,56" as 1): whole or not at all.
    const Decimal d = parse(text, style, sign);
    if (!d.isValid() || d.rounded(std::max(0, decimals)) != d)
        return std::nullopt;
    return editText(d, -1, style);
}

TypedNumber::Keyed TypedNumber::typedMark(const QString &oldText, const QString &text, const KeyField &field) {
    return typedMark(oldText, text, field, numUtilFirmStyle());
}

TypedNumber::Keyed TypedNumber::typedMark(const QString &oldText, const QString &text, const KeyField &field,
                                          int style) {
    const QChar mark = decimalMark(style);
    if (mark == u'.')
        return {text, false};
    const TextChange change = textChange(oldText, text);
    const qsizetype had = oldText.indexOf(mark);
    if (change.inserted != 1) {
        // A deletion keeps a mark it does not take; a paste is not typed by habit.
        const bool kept = change.inserted == 0 && had >= 0 && (had < change.at || had >= change.at + change.removed);
        return {text, field.pointMark && kept};
    }
    const qsizetype at = change.at;
    const QChar key = text[at];
    const QString rest = text.left(at) + text.mid(at + 1); // the text without the key
    const qsizetype existing = rest.indexOf(mark);
    if (existing < 0) {
        if (key != u'.')
            return {text, false};
        QString out = text;
        out[at] = mark;
        return {out, true};
    }
    // Where the mark was before this key, untouched by it.
    const bool markKept = had >= 0 && (had < change.at || had >= change.at + change.removed);
    const bool carried = field.pointMark && markKept;
    const qsizetype p = existing < at ? existing : existing + 1; // the mark in `text`
    const int group = numUtilGroups(style).first;
    const bool markKey = key == mark || key == u'.';
    bool wasGroup = false;
    if (p < at && group > 0 && numUtilFirstGroups(QStringView(text).left(p), style, field.groups, carried)) {
        if (markKey) {
            wasGroup = at - p - 1 == group && numUtilAllDigits(QStringView(text).mid(p + 1, at - p - 1)) &&
                       numUtilAllDigits(QStringView(text).mid(at + 1));
        } else if (numUtilIsDigit(key) && carried) {
            const QStringView after = QStringView(text).mid(p + 1);
            wasGroup = after.size() == group && group > field.decimals && numUtilAllDigits(after);
        }
    }
    if (!wasGroup)
        return {text, carried};
    QString out = text;
    if (markKey)
        out[at] = mark;
    if (field.groups)
        out[p] = groupMark(style).front();
    else
        out.remove(p, 1);
    return {out, markKey && key == u'.'};
}

int TypedNumber::digitCount(QStringView text) {
    int n = 0;
    for (const QChar c : text)
        n += c >= u'0' && c <= u'9';
    return n;
}
