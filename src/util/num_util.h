#pragma once
// Exact sums and differences of money. Each real is read through its shortest text (so 0.1
// is exactly one tenth), the operation is exact, and the result is the exact decimal or its
// nearest real. A NaN or infinite operand gives an invalid decimal, whose real is NaN.
#include "util/decimal.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

class NumUtil {
public:
    static double add(double a, double b);
    static Decimal addDec(double a, double b);
    static Decimal addDecStr(QStringView a, QStringView b);
    static double subtract(double a, double b);
    static Decimal subtractDec(double a, double b);
    static Decimal subtractDecStr(QStringView a, QStringView b);
    // A number the service or a stored setting wrote as text: the C form ("." decimal, no group
    // marks, whatever the firm's style), NaN when it is none.
    static double plainReal(QStringView text);
};

// What a user types in a number field, read and written in one way for every field and every
// import: by the firm's "currency_style" (0..6, see Currency), or a style given.
class TypedNumber {
public:
    // The largest amount a bill can save; fields are made to hold it.
    static constexpr qint64 kLargestTotal = 9999999999;

    // The widest text a total takes in the firm's format: the largest total with a sign, its
    // group marks and the firm's total decimals ("-9,999,999,999.99"). Fields are sized by it.
    static QString largestTotalText();

    // The style's marks: "," decimal for styles 3 and 4, else "."; the group mark "" when the
    // style does not group.
    static QChar decimalMark(int style);
    static QString groupMark(int style);

    // Reads a typed number: blanks around, one leading sign when `sign` ("-", "−" or "+"),
    // digits, the style's group marks only where the style puts them (so "5.5" is no number in
    // style 3, where "." groups thousands), the style's decimal mark. Invalid for anything else:
    // "", "abc", "1e3", a sign where none is allowed, a misplaced group mark, a first group of a
    // lone "0" ("0.123" in style 3 is no thousand, "0,123" in style 1 neither).
    static Decimal parse(QStringView text, bool sign = true);
    static Decimal parse(QStringView text, int style, bool sign);
    // The same as a real; NaN when the text is no number.
    static double parseReal(QStringView text, bool sign = true);
    // What a field takes when it is confirmed: a blank text (0) or a number parse reads.
    static bool readable(QStringView text, bool sign);
    // The confirmed text as a real: 0 when blank, nothing when it is no number, so that a field
    // that cannot be read keeps its value or refuses instead of becoming 0.
    static std::optional<double> read(QStringView text, bool sign);

    // The text a field shows for a value to edit: rounded half away from zero on its decimal
    // value at `decimals`, no group marks, the style's decimal mark, "-" for negatives, no
    // trailing zeros (decimals < 0: not rounded). parse reads it back as the rounded value. ""
    // for an invalid value.
    static QString editText(const Decimal &value, int decimals);
    static QString editText(const Decimal &value, int decimals, int style);
    static QString editText(double value, int decimals);

    // A shown number (roundToTotal and the like) as a field edits it: the same digits and decimal
    // mark without the style's group marks, and "-" for the style's minus.
    static QString ungrouped(const QString &shown);
    static QString ungrouped(const QString &shown, int style);

    // A typed number as the service reads it: the typed digits with "." as the decimal mark,
    // without group marks or blanks around ("1.234,5" in style 3 is "1234.5", "007" stays);
    // nothing when the text is no number in the style.
    static std::optional<QString> plainText(QStringView text, bool sign = true);
    static std::optional<QString> plainText(QStringView text, int style, bool sign);
    // A figure kept in that form ("-12.5") as the firm's notation shows it: the same digits
    // with the style's decimal mark ("-12,5" in style 3); any other text as it is.
    static QString shownPlain(const QString &stored);
    static QString shownPlain(const QString &stored, int style);

    // What a number field keeps of a typed text, key by key: a leading "-" when `sign` (alone
    // while it is typed), digits, one decimal mark of the style with at most `decimals` digits
    // after it. Nothing after the first character it refuses comes back.
    static QString filter(const QString &text, int decimals, bool sign);
    static QString filter(const QString &text, int decimals, bool sign, int style);
    // A change of a number field that puts in more than one character (a paste): the text as it
    // is when the filter keeps it whole; else the edit text of the number parse reads in it whole
    // (group marks and all: "1.234,56" in style 3 is "1234,56") when its decimals fit, never cut
    // or rounded; nothing (the field keeps what it had) for any other text. A key typed or a
    // deletion comes back as it is.
    static std::optional<QString> pasted(const QString &oldText, const QString &text, int decimals, bool sign);
    static std::optional<QString> pasted(const QString &oldText, const QString &text, int decimals, bool sign,
                                         int style);

    // How a number field takes one key (typedMark): the decimals it holds, whether it keeps the
    // style's group marks, and whether its decimal mark came from a "." typed by habit.
    struct KeyField {
        int decimals = 0;
        bool groups = false;
        bool pointMark = false;
    };
    // A key typed into a field whose style writes another decimal mark than ".", the one reading
    // of every number field (the rest comes back as it is):
    // - a "." while the text has no decimal mark is that mark: "0.8" typed by habit is "0,8";
    // - the decimal mark (or a ".") typed right after one whole group of digits behind the
    //   text's decimal mark, with a first group before it: that mark was a group mark, so
    //   "1.234,5" typed as the firm writes it is 1234.5 ("1.234," where the field keeps group
    //   marks, "1234," where it takes none);
    // - a digit that completes one group behind a mark typed as ".", in a field whose decimals
    //   cannot hold a group: the same, so that "1.234" is not cut to 1.23.
    // `pointMark` of the result: the result's decimal mark came from a "." key, for the field to
    // give back with its next key.
    struct Keyed {
        QString text;
        bool pointMark = false;
    };
    static Keyed typedMark(const QString &oldText, const QString &text, const KeyField &field);
    static Keyed typedMark(const QString &oldText, const QString &text, const KeyField &field, int style);
    // The anchored pattern of filter, for editors that take a regular expression.
    static QString pattern(int decimals, bool sign);
    static QString pattern(int decimals, bool sign, int style);
    static QString pattern(QChar decimalMark, int decimals, bool sign);
    // The same for a validator, which matches the whole text: empty, a lone "-" when `sign`, or
    // a number the filter keeps.
    static QString wholePattern(int decimals, bool sign);
    // Digits of a text (the count a number field's length limit applies to).
    static int digitCount(QStringView text);
};
