#pragma once
// Number fields wide enough for the firm's largest total, so that no total is cut.
#include <QRegularExpressionValidator>
#include <QString>
#include <optional>

class QLineEdit;
class QWidget;

// The width `field` needs to show the largest total whole in its own font, with `padding` for
// its frame and margins; never below `least`.
int largestTotalWidth(const QWidget *field, int least = 0, int padding = 14);

// The widest text a number field shows to edit (no group marks): as many digits as its limit
// lets in, or without a limit the firm's largest total, with the sign and the decimal mark the
// field takes.
QString widestNumberText(std::optional<int> maxDigits, bool sign, bool decimal);

// The least width of a one-line field that shows `text` whole in its font: its margins, frame
// and cursor included.
int lineFieldWidth(const QLineEdit *field, const QString &text);

// What a plain one-line number field takes as it is typed: TypedNumber::wholePattern, with a
// limit that counts the digits of the value (none: no limit); a longer value set whole is shown
// whole and may only get shorter (a character limit cut it when it was set). Keys are read as
// every number field reads them (TypedNumber::typedMark: "0.8" typed by habit where the firm
// writes "," is "0,8"); a paste is taken whole or refused (TypedNumber::pasted). It sizes the
// field by its widest value.
class NumberFieldValidator : public QRegularExpressionValidator {
public:
    NumberFieldValidator(QLineEdit *field, int decimals, bool sign, std::optional<int> maxDigits);
    State validate(QString &input, int &pos) const override;

private:
    int m_decimals;
    bool m_sign;
    std::optional<int> m_maxDigits;
    int m_lastDigits = 0;
    QString m_lastText; // the field's text before the edit validated
    bool m_pointMark = false; // its decimal mark was typed as "."
    // What validate made of an edit of m_lastText, taken up when the field shows it.
    mutable struct {
        QString from;
        QString text;
        bool pointMark = false;
    } m_keyed;
};
