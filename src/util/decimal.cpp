#include "util/decimal.h"

// Record sources define a one-letter field macro that boost would read as its own.
#pragma push_macro("F")
#undef F
#include <boost/multiprecision/cpp_int.hpp>
#pragma pop_macro("F")

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <new>
#include <type_traits>
#include <cmath>
#include <string>
#include <utility>

namespace {
// Exponents beyond this are no amount of anything; refusing them keeps alignment cheap.
constexpr int kMaxExponent = 5000;

using Int = boost::multiprecision::cpp_int;

Int pow10Int(unsigned n) {
    static const Int small[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    if (n < 10)
        return small[n];
    return boost::multiprecision::pow(Int(10), n);
}

bool isBlank(QChar c) { return c.isSpace(); }
} // namespace

// The coefficient lives in the decimal's storage, so what touches it is here.
struct DecimalParts {
    static_assert(sizeof(Int) <= sizeof(Decimal::m_coef) && alignof(Int) <= alignof(Decimal));
    static_assert(std::is_nothrow_move_constructible_v<Int> && std::is_nothrow_move_assignable_v<Int>);

    static Int &coef(Decimal &d) { return *std::launder(reinterpret_cast<Int *>(d.m_coef)); }
    static const Int &coef(const Decimal &d) { return *std::launder(reinterpret_cast<const Int *>(d.m_coef)); }
    static Decimal make(Int coefficient, int exp) {
        Decimal d;
        coef(d) = std::move(coefficient);
        d.m_exp = exp;
        d.normalize();
        return d;
    }
    static void align(const Decimal &a, const Decimal &b, Int &ca, Int &cb, int &exp);
};

Decimal::Decimal() { new (m_coef) Int(0); }

Decimal::Decimal(qint64 value) {
    new (m_coef) Int(value);
    normalize();
}

Decimal::Decimal(const Decimal &other) : m_exp(other.m_exp), m_valid(other.m_valid) {
    new (m_coef) Int(DecimalParts::coef(other));
}

Decimal::Decimal(Decimal &&other) noexcept : m_exp(other.m_exp), m_valid(other.m_valid) {
    new (m_coef) Int(std::move(DecimalParts::coef(other)));
}

Decimal &Decimal::operator=(const Decimal &other) {
    DecimalParts::coef(*this) = DecimalParts::coef(other);
    m_exp = other.m_exp;
    m_valid = other.m_valid;
    return *this;
}

Decimal &Decimal::operator=(Decimal &&other) noexcept {
    DecimalParts::coef(*this) = std::move(DecimalParts::coef(other));
    m_exp = other.m_exp;
    m_valid = other.m_valid;
    return *this;
}

Decimal::~Decimal() { DecimalParts::coef(*this).~Int(); }

bool Decimal::isZero() const { return m_valid && DecimalParts::coef(*this).is_zero(); }

int Decimal::signum() const { return m_valid ? DecimalParts::coef(*this).sign() : 0; }

Decimal Decimal::invalid() {
    Decimal d;
    d.m_valid = false;
    return d;
}

void Decimal::normalize() {
    if (DecimalParts::coef(*this).is_zero()) {
        m_exp = 0;
        return;
    }
    // Cheap test first: most coefficients have no trailing zero.
    while (boost::multiprecision::integer_modulus(DecimalParts::coef(*this), 10) == 0) {
        DecimalParts::coef(*this) /= 10;
        ++m_exp;
    }
}

Decimal Decimal::parse(QStringView text) {
    qsizetype i = 0, n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    if (i >= n)
        return invalid();
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }
    std::string digits;
    digits.reserve(size_t(n - i));
    int fractionDigits = 0;
    bool seenPoint = false, seenDigit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits.push_back(char(c.unicode()));
            seenDigit = true;
            if (seenPoint)
                ++fractionDigits;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return invalid();
    long long exponent = 0;
    if (i < n) {
        if (text[i] != u'e' && text[i] != u'E')
            return invalid();
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        if (i >= n)
            return invalid();
        for (; i < n; ++i) {
            const QChar c = text[i];
            if (c < u'0' || c > u'9')
                return invalid();
            exponent = exponent * 10 + (c.unicode() - u'0');
            if (exponent > kMaxExponent * 4LL)
                return invalid();
        }
        if (expNegative)
            exponent = -exponent;
    }
    // Leading zeros carry nothing and would only lengthen the coefficient.
    const size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return Decimal();
    digits.erase(0, firstNonZero);
    const long long exp = exponent - fractionDigits;
    if (exp > kMaxExponent || exp + (long long)digits.size() < -kMaxExponent)
        return invalid();
    Int coef(digits);
    if (negative)
        coef = -coef;
    return DecimalParts::make(std::move(coef), int(exp));
}

Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value))
        return invalid();
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    // The shortest text has at most 17 digits: they make a 64-bit coefficient at once, with no
    // text to build and no big-number parse (every amount of a bill comes this way).
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    quint64 digits = 0;
    int fractionDigits = 0;
    for (bool point = false; p < r.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        digits = digits * 10 + quint64(*p - '0');
        fractionDigits += point ? 1 : 0;
    }
    int exponent = 0;
    if (p + 1 < r.ptr)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
    if (digits == 0)
        return Decimal();
    int exp = exponent - fractionDigits;
    while (digits % 10 == 0) {
        digits /= 10;
        ++exp;
    }
    Decimal d;
    DecimalParts::coef(d) = digits;
    if (negative)
        DecimalParts::coef(d) = -DecimalParts::coef(d);
    d.m_exp = exp;
    return d;
}

double Decimal::toDouble() const {
    if (!m_valid)
        return std::nan("");
    if (DecimalParts::coef(*this).is_zero())
        return 0.0;
    std::string s = DecimalParts::coef(*this).str();
    s += 'e';
    s += std::to_string(m_exp);
    double out = 0;
    const char *begin = s.data();
    const auto r = std::from_chars(begin, begin + s.size(), out);
    if (r.ec == std::errc::result_out_of_range) {
        // Below the smallest real it is a signed zero, above the largest an infinity.
        const bool tiny = m_exp < 0;
        const double mag = tiny ? 0.0 : HUGE_VAL;
        return DecimalParts::coef(*this).sign() < 0 ? -mag : mag;
    }
    return out;
}

QString Decimal::toString() const {
    if (!m_valid)
        return QStringLiteral("NaN");
    const bool negative = DecimalParts::coef(*this).sign() < 0;
    std::string digits = Int(boost::multiprecision::abs(DecimalParts::coef(*this))).str();
    std::string out;
    if (negative)
        out.push_back('-');
    if (m_exp >= 0) {
        out += digits;
        if (!DecimalParts::coef(*this).is_zero())
            out.append(size_t(m_exp), '0');
    } else {
        const size_t frac = size_t(-m_exp);
        if (digits.size() <= frac) {
            out += "0.";
            out.append(frac - digits.size(), '0');
            out += digits;
        } else {
            out.append(digits, 0, digits.size() - frac);
            out.push_back('.');
            out.append(digits, digits.size() - frac, std::string::npos);
        }
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

void DecimalParts::align(const Decimal &a, const Decimal &b, Int &ca, Int &cb, int &exp) {
    exp = std::min(a.m_exp, b.m_exp);
    ca = a.m_exp == exp ? DecimalParts::coef(a) : DecimalParts::coef(a) * pow10Int(unsigned(a.m_exp - exp));
    cb = b.m_exp == exp ? DecimalParts::coef(b) : DecimalParts::coef(b) * pow10Int(unsigned(b.m_exp - exp));
}

Decimal Decimal::operator-() const {
    if (!m_valid)
        return *this;
    Decimal d = *this;
    DecimalParts::coef(d) = -DecimalParts::coef(d);
    return d;
}

Decimal operator+(const Decimal &a, const Decimal &b) {
    if (!a.m_valid || !b.m_valid)
        return Decimal::invalid();
    Int ca, cb;
    int exp = 0;
    DecimalParts::align(a, b, ca, cb, exp);
    return DecimalParts::make(ca + cb, exp);
}

Decimal operator-(const Decimal &a, const Decimal &b) { return a + (-b); }

Decimal operator*(const Decimal &a, const Decimal &b) {
    if (!a.m_valid || !b.m_valid)
        return Decimal::invalid();
    const long long exp = (long long)a.m_exp + b.m_exp;
    if (exp > kMaxExponent * 2LL || exp < -kMaxExponent * 2LL)
        return Decimal::invalid();
    return DecimalParts::make(DecimalParts::coef(a) * DecimalParts::coef(b), int(exp));
}

namespace {
// num ÷ den (den > 0) to a whole number, cut by mode.
Int divideWhole(const Int &num, const Int &den, Decimal::Rounding mode) {
    Int q, r;
    boost::multiprecision::divide_qr(num, den, q, r); // truncates toward zero
    if (r.is_zero() || mode == Decimal::Rounding::Down)
        return q;
    const int sign = num.sign();
    if (mode == Decimal::Rounding::Up)
        return q + sign;
    const Int twice = boost::multiprecision::abs(r) * 2;
    return twice >= den ? Int(q + sign) : q;
}
} // namespace

Decimal Decimal::divided(const Decimal &divisor, int places, Rounding mode) const {
    if (!m_valid || !divisor.m_valid || DecimalParts::coef(divisor).is_zero())
        return invalid();
    if (places > kMaxExponent || places < -kMaxExponent)
        return invalid();
    // value = (c1 / c2) × 10^(e1 − e2); the quotient wanted is value × 10^places as a whole.
    Int num = DecimalParts::coef(*this), den = DecimalParts::coef(divisor);
    if (den.sign() < 0) {
        num = -num;
        den = -den;
    }
    const long long shift = (long long)m_exp - divisor.m_exp + places;
    if (shift > 4LL * kMaxExponent || shift < -4LL * kMaxExponent)
        return invalid();
    if (shift >= 0)
        num *= pow10Int(unsigned(shift));
    else
        den *= pow10Int(unsigned(-shift));
    return DecimalParts::make(divideWhole(num, den, mode), -places);
}

Decimal Decimal::rounded(int places, Rounding mode) const {
    if (!m_valid || m_exp >= -places)
        return *this; // already no finer than asked
    if (places > kMaxExponent || places < -kMaxExponent)
        return invalid();
    const Int den = pow10Int(unsigned(-places - m_exp));
    return DecimalParts::make(divideWhole(DecimalParts::coef(*this), den, mode), -places);
}

bool operator==(const Decimal &a, const Decimal &b) {
    if (!a.m_valid || !b.m_valid)
        return a.m_valid == b.m_valid;
    // Both are normalised, so equal values have equal parts.
    return a.m_exp == b.m_exp && DecimalParts::coef(a) == DecimalParts::coef(b);
}

std::partial_ordering operator<=>(const Decimal &a, const Decimal &b) {
    if (!a.m_valid || !b.m_valid)
        return std::partial_ordering::unordered;
    Int ca, cb;
    int exp = 0;
    DecimalParts::align(a, b, ca, cb, exp);
    if (ca < cb)
        return std::partial_ordering::less;
    if (cb < ca)
        return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
}

QString shortestDoubleText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    // buf: [-]d[.ddd]e[+-]xx
    std::string_view s(buf, size_t(r.ptr - buf));
    const bool negative = s.front() == '-';
    if (negative)
        s.remove_prefix(1);
    const size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    int exp10 = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);
    std::string out;
    if (negative)
        out.push_back('-');
    const double mag = std::fabs(value);
    if (mag >= 1e-6 && mag < 1e21) {
        const int pointAt = exp10 + 1; // digits before the point
        if (pointAt <= 0) {
            out += "0.";
            out.append(size_t(-pointAt), '0');
            out += digits;
        } else if (size_t(pointAt) >= digits.size()) {
            out += digits;
            out.append(size_t(pointAt) - digits.size(), '0');
            out += ".0";
        } else {
            out.append(digits, 0, size_t(pointAt));
            out.push_back('.');
            out.append(digits, size_t(pointAt), std::string::npos);
        }
    } else {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('e');
        out.push_back(exp10 < 0 ? '-' : '+');
        out += std::to_string(std::abs(exp10));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

namespace {
// Rounds F·10^n for 0 <= F < 1 given as mant·2^exp2 (mant < 2^53), half up on the exact value.
template <class U> U scaledFraction(std::uint64_t mant, int exp2, int n, const U &five) {
    U p = U(mant) * five;
    const int s = -(exp2 + n); // p·2^-s is the exact scaled value
    if (s <= 0)
        return p << unsigned(-s);
    if (s >= int(sizeof(U) * 8) - 1 && std::is_same_v<U, unsigned __int128>)
        return U(0); // p < 2^123 lies below half of 2^s
    const U q = p >> unsigned(s);
    const U rem = p - (q << unsigned(s));
    const U half = U(1) << unsigned(s - 1);
    return rem >= half ? q + 1 : q;
}

template <class U> std::string toDecimalString(U v) {
    if (v == 0)
        return "0";
    std::string out;
    while (v != 0) {
        out.push_back(char('0' + int(v % 10)));
        v /= 10;
    }
    return std::string(out.rbegin(), out.rend());
}
} // namespace

std::string fixedDigitsHalfAway(double magnitude, int decimals) {
    const int n = std::clamp(decimals, 0, 400);
    double a = std::fabs(magnitude);
    if (!std::isfinite(a))
        a = 0;
    double whole = std::floor(a);
    const double frac = a - whole; // exact
    std::string fracDigits;
    bool carry = false;
    if (n > 0 || frac >= 0.5) {
        int e = 0;
        const double f = std::frexp(frac, &e); // frac = f·2^e, f in [0.5, 1)
        const std::uint64_t mant = frac == 0 ? 0 : std::uint64_t(std::ldexp(f, 53));
        const int exp2 = e - 53;
        if (n <= 30) {
            using U = unsigned __int128;
            U five = 1;
            for (int i = 0; i < n; ++i)
                five *= 5;
            U r = mant == 0 ? U(0) : scaledFraction<U>(mant, exp2, n, five);
            U limit = 1;
            for (int i = 0; i < n; ++i)
                limit *= 10;
            if (r >= limit) {
                carry = true;
                r -= limit;
            }
            if (n > 0) {
                fracDigits = toDecimalString(r);
                fracDigits.insert(0, size_t(n) - fracDigits.size(), '0');
            }
        } else {
            const Int five = boost::multiprecision::pow(Int(5), unsigned(n));
            Int r = mant == 0 ? Int(0) : scaledFraction<Int>(mant, exp2, n, five);
            const Int limit = pow10Int(unsigned(n));
            if (r >= limit) {
                carry = true;
                r -= limit;
            }
            fracDigits = r.str();
            fracDigits.insert(0, size_t(n) - fracDigits.size(), '0');
        }
    }
    if (carry)
        whole += 1; // exact: a fraction exists only below 2^52
    std::string out;
    if (whole < 18446744073709551616.0) {
        out = toDecimalString<std::uint64_t>(std::uint64_t(whole));
    } else {
        char buf[400];
        const int len = std::snprintf(buf, sizeof buf, "%.0f", whole); // exact for whole numbers
        out.assign(buf, size_t(std::max(0, len)));
    }
    if (n > 0) {
        out.push_back('.');
        out += fracDigits;
    }
    return out;
}
