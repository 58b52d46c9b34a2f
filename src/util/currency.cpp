#include "util/currency.h"

#include "util/decimal.h"
#include "util/firm_format.h"

#include <QDebug>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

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

// fixedDigitsHalfAway's digits for the common case, |value| < 2^53 at up to 17 decimals, with
// the point left out: |value| = mant / 2^s exactly, and mant·10^n stays below 2^110, so the cut
// half away from zero on the exact binary value is one shift of a 128-bit integer. Writes at
// least n + 1 digits to out (48 chars) and returns their count; 0 outside the common case.
int fixedDigitsShort(double value, int n, char *out) {
    const double a = std::fabs(value);
    if (n > 17 || !(a < 9007199254740992.0))
        return 0;
    using U = unsigned __int128;
    U q = 0;
    if (a != 0) {
        int e = 0;
        const double f = std::frexp(a, &e); // a = f·2^e, f in [0.5, 1)
        const std::uint64_t mant = std::uint64_t(std::ldexp(f, 53));
        const int s = 53 - e; // a = mant / 2^s, s >= 0 as a < 2^53
        U p = mant;
        for (int i = 0; i < n; ++i)
            p *= 10;
        if (s == 0) {
            q = p;
        } else if (s <= 120) { // beyond, p < 2^110 lies below half of 2^s
            q = p >> s;
            if (p - (q << s) >= U(1) << (s - 1))
                ++q;
        }
    }
    char tmp[48];
    int len = 0;
    auto put = [&](std::uint64_t v, int width) { // low digits first
        do {
            tmp[len++] = char('0' + int(v % 10));
            v /= 10;
            --width;
        } while (v != 0 || width > 0);
    };
    constexpr std::uint64_t k1e19 = 10000000000000000000ull;
    if (q >> 64) {
        put(std::uint64_t(q % k1e19), 19);
        q /= k1e19;
    }
    put(std::uint64_t(q), 0);
    while (len < n + 1)
        tmp[len++] = '0';
    for (int i = 0; i < len; ++i)
        out[i] = tmp[len - 1 - i];
    return len;
}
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
    char fast[48];
    std::string slow;
    std::string_view whole, frac;
    if (const int len = fixedDigitsShort(value, maxFrac, fast)) {
        whole = std::string_view(fast, size_t(len - maxFrac));
        frac = std::string_view(fast + len - maxFrac, size_t(maxFrac));
    } else {
        slow = fixedDigitsHalfAway(value, maxFrac);
        const size_t point = slow.find('.');
        whole = std::string_view(slow).substr(0, point);
        if (point != std::string::npos)
            frac = std::string_view(slow).substr(point + 1);
    }
    const bool zero = whole.find_first_not_of('0') == std::string_view::npos &&
                      frac.find_first_not_of('0') == std::string_view::npos;
    while (frac.size() > size_t(minFrac) && frac.back() == '0')
        frac.remove_suffix(1);

    // Group boundaries counted from the point: the last group has m_primaryGroup digits, the
    // ones before it m_secondaryGroup.
    const bool grouped = m_primaryGroup > 0 && whole.size() > size_t(m_primaryGroup);
    size_t head = whole.size(), groups = 0;
    if (grouped) {
        const size_t before = whole.size() - size_t(m_primaryGroup);
        head = before % size_t(m_secondaryGroup);
        if (head == 0)
            head = size_t(m_secondaryGroup);
        groups = 1 + (before - head) / size_t(m_secondaryGroup);
    }
    const bool minus = value < 0 && !zero;
    const qsizetype size = qsizetype(minus) + qsizetype(whole.size() + groups * size_t(m_group.size())) +
                           (frac.empty() ? 0 : qsizetype(frac.size()) + 1);
    // One allocation, written in place: grids format every cell they paint.
    QString out(size, Qt::Uninitialized);
    QChar *w = out.data();
    if (minus)
        *w++ = m_minus;
    const auto digits = [&w](std::string_view d) {
        for (char c : d)
            *w++ = QLatin1Char(c);
    };
    digits(whole.substr(0, head));
    for (size_t at = head; at < whole.size();) {
        for (QChar g : m_group)
            *w++ = g;
        const size_t n = at + size_t(m_primaryGroup) == whole.size() ? size_t(m_primaryGroup) : size_t(m_secondaryGroup);
        digits(whole.substr(at, n));
        at += n;
    }
    if (!frac.empty()) {
        *w++ = m_decimal;
        digits(frac);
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
