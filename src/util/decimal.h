#pragma once
// An exact decimal number of any size: coefficient × 10^exponent. Money is summed in it so
// that 0.1 + 0.2 is 0.3 and long columns add up to the cent. A value read from something
// that is no number (bad text, NaN, infinity) is invalid and stays invalid through
// arithmetic; its real is NaN, which no formatter shows.
#include <QString>
#include <QStringView>
#include <compare>
#include <string>

class Decimal {
public:
    // How a value is cut to a number of decimals: halves away from zero (money), toward zero
    // ("down") or away from zero ("up"); the sign is kept either way.
    enum class Rounding { HalfAwayFromZero, Down, Up };

    Decimal(); // 0
    Decimal(qint64 value);
    Decimal(const Decimal &other);
    Decimal(Decimal &&other) noexcept;
    Decimal &operator=(const Decimal &other);
    Decimal &operator=(Decimal &&other) noexcept;
    ~Decimal();

    // Plain or exponent notation: "-12.30", "+5", ".5", "1e-7", "1.5E+3"; blanks around are
    // ignored. Anything else is invalid.
    static Decimal parse(QStringView text);
    // The exact value of the real's shortest round-trip text (0.1 reads as 0.1, not as the
    // binary value); invalid for NaN and infinity.
    static Decimal fromDouble(double value);
    static Decimal invalid();

    bool isValid() const { return m_valid; }
    bool isZero() const;
    int signum() const;
    // Digits after the decimal point of the plain form (0 for whole numbers).
    int scale() const { return m_valid && m_exp < 0 ? -m_exp : 0; }

    // The nearest real (correctly rounded); NaN when invalid, ±infinity beyond the range.
    double toDouble() const;
    // Plain notation without exponent and without trailing zeros ("0.3", "-12", "1000");
    // "NaN" when invalid.
    QString toString() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &b) { return *this = *this + b; }
    Decimal &operator-=(const Decimal &b) { return *this = *this - b; }
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    Decimal &operator*=(const Decimal &b) { return *this = *this * b; }
    // This ÷ divisor cut to `places` decimals (may be negative: tens, hundreds) in one step;
    // invalid for a zero divisor.
    Decimal divided(const Decimal &divisor, int places, Rounding mode = Rounding::HalfAwayFromZero) const;
    // Cut to `places` decimals; 2.5 → 3 and −2.5 → −3 half away from zero.
    Decimal rounded(int places, Rounding mode = Rounding::HalfAwayFromZero) const;
    // Numeric equality (1.50 equals 1.5); invalid values equal only each other.
    friend bool operator==(const Decimal &a, const Decimal &b);
    // Unordered when either is invalid.
    friend std::partial_ordering operator<=>(const Decimal &a, const Decimal &b);

private:
    friend struct DecimalParts; // the coefficient's own type and arithmetic (decimal.cpp)
    void normalize();

    // The coefficient, a boost cpp_int built in place: its header, half the compile of a plain
    // source that uses amounts, stays in decimal.cpp.
    alignas(16) unsigned char m_coef[32];
    int m_exp = 0; // trailing zeros of the coefficient are moved here
    bool m_valid = true;
};

// The shortest text that reads back as the same real, written as the service's scripting
// runtime writes reals: fixed notation with at least one decimal for 1e-6 <= |v| < 1e21
// ("3.0", "0.1", "-2.5"), exponent notation otherwise ("1e-7", "1.5e+21"); "NaN",
// "Infinity", "-Infinity".
QString shortestDoubleText(double value);

// The real written with exactly `decimals` digits after the point (0..400), rounded half away
// from zero on its exact binary value: 0.125 → "0.13", 2.5 → "3", but 2.675 → "2.67" because
// the stored 2.675 lies below the tie. No sign is written; the caller adds it. Finite only.
std::string fixedDigitsHalfAway(double magnitude, int decimals);
