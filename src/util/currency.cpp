#include "util/currency.h"

#include "util/decimal.h"
#include "util/firm_format.h"

#include <QDebug>
#include <charconv>
#include <cmath>
#include <string>

namespace {
NumberFormat &sharedFormat() {
    static NumberFormat format;
    return format;
}

bool isGroupMark(QChar c, int style) {
    switch (style) {
    case 3:
        return c == u'.';
    case 4: // no-break space; plain and narrow spaces are what people type for it
        return c == QChar(0x00A0) || c == QChar(0x202F) || c == u' ';
    case 5:
        return c == QChar(0x2019) || c == u'\'';
    default:
        return c == u',';
    }
}

bool isMinus(QChar c) { return c == u'-' || c == QChar(0x2212); }
} // namespace

std::optional<NumberFormat> NumberFormat::forStyle(int style, int decimals, bool zeroPadding) {
    NumberFormat f;
    f.m_style = style;
    switch (style) {
    case 0:
        break;
    case 1:
        f.m_primaryGroup = f.m_secondaryGroup = 3;
        break;
    case 2:
        f.m_primaryGroup = f.m_secondaryGroup = 4;
        break;
    case 3:
        f.m_primaryGroup = f.m_secondaryGroup = 3;
        f.m_group = QStringLiteral(".");
        f.m_decimal = u',';
        break;
    case 4:
        f.m_primaryGroup = f.m_secondaryGroup = 3;
        f.m_group = QString(QChar(0x00A0));
        f.m_decimal = u',';
        f.m_minus = QChar(0x2212);
        break;
    case 5:
        f.m_primaryGroup = f.m_secondaryGroup = 3;
        f.m_group = QString(QChar(0x2019));
        break;
    case 6:
        f.m_primaryGroup = 3;
        f.m_secondaryGroup = 2;
        break;
    default:
        return std::nullopt;
    }
    f.maximumFractionDigits = std::max(0, decimals);
    f.minimumFractionDigits = zeroPadding ? f.maximumFractionDigits : 0;
    return f;
}

QString NumberFormat::format(double value) const {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QString(m_minus) + QChar(0x221E) : QString(QChar(0x221E));
    const int maxFrac = std::max(0, maximumFractionDigits);
    const int minFrac = std::clamp(minimumFractionDigits, 0, maxFrac);
    const std::string fixed = fixedDigitsHalfAway(value, maxFrac);
    const size_t point = fixed.find('.');
    const std::string_view whole = std::string_view(fixed).substr(0, point);
    std::string_view frac = point == std::string::npos ? std::string_view() : std::string_view(fixed).substr(point + 1);
    const bool zero = fixed.find_first_not_of("0.") == std::string::npos;
    while (frac.size() > size_t(minFrac) && frac.back() == '0')
        frac.remove_suffix(1);

    QString out;
    out.reserve(qsizetype(fixed.size() + fixed.size() / 3 + 2));
    if (value < 0 && !zero)
        out.append(m_minus);
    if (m_primaryGroup <= 0 || whole.size() <= size_t(m_primaryGroup)) {
        out.append(QLatin1String(whole.data(), qsizetype(whole.size())));
    } else {
        // Group boundaries counted from the point: the last group has m_primaryGroup digits,
        // the ones before it m_secondaryGroup.
        const size_t len = whole.size();
        size_t head = (len - size_t(m_primaryGroup)) % size_t(m_secondaryGroup);
        if (head == 0)
            head = size_t(m_secondaryGroup);
        size_t at = 0;
        out.append(QLatin1String(whole.data(), qsizetype(head)));
        at = head;
        while (at < len - size_t(m_primaryGroup)) {
            out.append(m_group);
            out.append(QLatin1String(whole.data() + at, qsizetype(m_secondaryGroup)));
            at += size_t(m_secondaryGroup);
        }
        out.append(m_group);
        out.append(QLatin1String(whole.data() + at, qsizetype(len - at)));
    }
    if (!frac.empty()) {
        out.append(m_decimal);
        out.append(QLatin1String(frac.data(), qsizetype(frac.size())));
    }
    return out;
}

std::optional<double> NumberFormat::parse(QStringView text) const {
    qsizetype i = 0, n = text.size();
    while (i < n && (text[i].isSpace() || text[i] == QChar(0x00A0)))
        ++i;
    while (n > i && (text[n - 1].isSpace() || text[n - 1] == QChar(0x00A0)))
        --n;
    std::string norm;
    norm.reserve(size_t(n - i) + 2);
    if (i < n && (isMinus(text[i]) || text[i] == u'+')) {
        if (isMinus(text[i]))
            norm.push_back('-');
        ++i;
    }
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            norm.push_back(char(c.unicode()));
            digits = true;
        } else if (c == m_decimal && !point) {
            norm.push_back('.');
            point = true;
        } else if (!point && digits && isGroupMark(c, m_style) && c != m_decimal) {
            continue;
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        norm.push_back('e');
        ++i;
        if (i < n && (isMinus(text[i]) || text[i] == u'+')) {
            if (isMinus(text[i]))
                norm.push_back('-');
            ++i;
        }
        bool expDigits = false;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            norm.push_back(char(text[i].unicode()));
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double out = 0;
    const auto r = std::from_chars(norm.data(), norm.data() + norm.size(), out);
    if (r.ec != std::errc() || r.ptr != norm.data() + norm.size() || !std::isfinite(out))
        return std::nullopt;
    return out;
}

NumberFormat &Currency::format() { return sharedFormat(); }

void Currency::init() {
    auto f = getFormat(firmFormat().currencyStyle, 8);
    if (!f) {
        qWarning() << "Unexpected currencyStyle" << firmFormat().currencyStyle;
        return;
    }
    sharedFormat() = *f;
}

std::optional<NumberFormat> Currency::getFormat(int style, int decimals) {
    return NumberFormat::forStyle(style, decimals, firmFormat().zeroPadding);
}

QString Currency::decimalChar() {
    const int style = firmFormat().currencyStyle;
    return style == 3 || style == 4 ? QStringLiteral(",") : QStringLiteral(".");
}

QString Currency::code() { return firmFormat().currency; }

void Currency::reset() { sharedFormat() = NumberFormat(); }
