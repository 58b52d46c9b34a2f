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
    // As a field shows a value to edit: no group marks. A limit counts the digits typed; without
    // one, the largest total at the firm's total decimals.
    const int style = firmFormat().currencyStyle;
    QString text;
    if (maxDigits) {
        text = QString(std::max(1, *maxDigits), u'9');
        if (decimal)
            text.insert(std::max(1, *maxDigits - 1), TypedNumber::decimalMark(style));
    } else {
        const int places = std::clamp(firmFormat().decimalTotal.value_or(2), 0, 10);
        text = QString::number(TypedNumber::kLargestTotal);
        if (decimal && places > 0)
            text += TypedNumber::decimalMark(style) + QString(places, u'9');
    }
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

NumberFieldValidator::NumberFieldValidator(QLineEdit *field, int decimals, bool sign, std::optional<int> maxDigits)
    : QRegularExpressionValidator(QRegularExpression(TypedNumber::wholePattern(decimals, sign)), field),
      m_decimals(decimals), m_sign(sign), m_maxDigits(maxDigits) {
    m_lastText = field->text();
    m_lastDigits = TypedNumber::digitCount(m_lastText);
    QObject::connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_pointMark = m_keyed.from == m_lastText && m_keyed.text == text && m_keyed.pointMark;
        m_lastText = text;
        m_lastDigits = TypedNumber::digitCount(text);
    });
    field->setMinimumWidth(lineFieldWidth(field, widestNumberText(maxDigits, sign, decimals > 0)));
}

QValidator::State NumberFieldValidator::validate(QString &input, int &pos) const {
    // The field already holds the edited text here: the text before it is the last one shown.
    // A text this made is validated once more as it is set.
    if (m_keyed.from != m_lastText || m_keyed.text != input) {
        const std::optional<QString> whole = TypedNumber::pasted(m_lastText, input, m_decimals, m_sign);
        if (!whole)
            return Invalid;
        TypedNumber::Keyed keyed{*whole, false};
        if (m_decimals > 0)
            keyed = TypedNumber::typedMark(m_lastText, *whole, {m_decimals, false, m_pointMark});
        if (keyed.text != input) {
            // The caret keeps the characters after it.
            pos = std::clamp(int(keyed.text.size()) - (int(input.size()) - pos), 0, int(keyed.text.size()));
            input = keyed.text;
        }
        m_keyed = {m_lastText, input, keyed.pointMark};
    }
    const int digits = TypedNumber::digitCount(input);
    if (m_maxDigits && digits > *m_maxDigits && digits > m_lastDigits)
        return Invalid;
    return QRegularExpressionValidator::validate(input, pos);
}
