#pragma once
// The firm's number format: grouping, marks and decimals of one of seven styles. One shared
// format reads every typed number and writes every fixed-decimal number of the application.
#include <QString>
#include <QStringView>
#include <optional>

class NumberFormat {
public:
    // The plain format "#0.##": no grouping, "." as decimal mark, at most two decimals.
    NumberFormat() = default;
    // Style 0..6 (see Currency); nullopt for any other style.
    static std::optional<NumberFormat> forStyle(int style, int decimals, bool zeroPadding);

    int style() const { return m_style; }
    QChar decimalMark() const { return m_decimal; }
    QString groupMark() const { return m_group; }

    // Rounds half away from zero on the exact binary value at maximumFractionDigits, keeps at
    // least minimumFractionDigits. A value that rounds to zero has no minus sign.
    QString format(double value) const;
    // Reads the style's own notation (group marks skipped in the whole part, the style's
    // decimal mark, a sign, an exponent); nullopt for anything else.
    std::optional<double> parse(QStringView text) const;

    int minimumFractionDigits = 0;
    int maximumFractionDigits = 2;

private:
    int m_style = 0;
    int m_primaryGroup = 0;   // digits in the last group; 0: no grouping
    int m_secondaryGroup = 0; // digits in the groups before it
    QString m_group = QStringLiteral(",");
    QChar m_decimal = u'.';
    QChar m_minus = u'-';
};

class Currency {
public:
    // The shared format. Callers format with a copy whose decimals they set, never with this
    // one: workers format too, and one caller's digits must not reach another's number.
    static NumberFormat &format();
    // Rebuilds the shared format from the firm's "currency_style" with 8 decimals; an unknown
    // style keeps the current format and logs "Unexpected currencyStyle".
    static void init();
    // A new format for a style and a number of decimals (zero padding as the firm sets it).
    static std::optional<NumberFormat> getFormat(int style, int decimals);
    // "," for styles 3 and 4, else ".": numeric input accepts it as the decimal mark.
    static QString decimalChar();
    // The firm's currency symbol.
    static QString code();
    // Back to the plain format (tests, sign-out).
    static void reset();
};
