#include "ui/util/number_field_width.h"

#include "util/firm_format.h"
#include "util/num_util.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

int largestTotalWidth(const QWidget *field, int least, int padding) {
    if (!field)
        return least;
    const int text = field->fontMetrics().horizontalAdvance(TypedNumber::largestTotalText());
    return std::max(least, text + padding);
}

QString widestNumberText(std::optional<int> maxDigits, bool sign, bool decimal) {
    // A limit as long as a total's whole digits lets a total in: a stored one is shown whole.
    const int wholeDigits = int(QString::number(TypedNumber::kLargestTotal).size());
    if (!maxDigits || *maxDigits >= wholeDigits)
        return TypedNumber::largestTotalText();
    QString text = QString(std::max(1, *maxDigits), u'9');
    if (decimal)
        text.insert(std::max(1, *maxDigits - 1), TypedNumber::decimalMark(firmFormat().currencyStyle));
    return sign ? QStringLiteral("-") + text : text;
}

int lineFieldWidth(const QLineEdit *field, const QString &text) {
    if (!field)
        return 0;
    // QLineEdit keeps 2 on each side of its text and a cursor's width past its end.
    constexpr int kInner = 2 * 2 + 2;
    const QMargins inner = field->textMargins();
    const QMargins outer = field->contentsMargins();
    const int frame = field->hasFrame() ? 2 * 2 : 0;
    return field->fontMetrics().horizontalAdvance(text) + kInner + inner.left() + inner.right() + outer.left() +
           outer.right() + frame;
}

NumberFieldValidator::NumberFieldValidator(QLineEdit *field, int decimals, bool sign, int maxDigits)
    : QRegularExpressionValidator(QRegularExpression(TypedNumber::wholePattern(decimals, sign)), field),
      m_maxDigits(maxDigits) {
    m_lastDigits = TypedNumber::digitCount(field->text());
    QObject::connect(field, &QLineEdit::textChanged, this,
                     [this](const QString &text) { m_lastDigits = TypedNumber::digitCount(text); });
    field->setMinimumWidth(lineFieldWidth(field, widestNumberText(maxDigits, sign, decimals > 0)));
}

QValidator::State NumberFieldValidator::validate(QString &input, int &pos) const {
    const int digits = TypedNumber::digitCount(input);
    if (digits > m_maxDigits && digits > m_lastDigits)
        return Invalid;
    return QRegularExpressionValidator::validate(input, pos);
}
