#pragma once
// What the cell editors let through: an allow-filter keeps only the parts of the typed text
// that its pattern matches (everything else is dropped).
#include "util/num_util.h"

#include <QRegularExpression>
#include <QString>

namespace LatticeCellInput {

// The matched parts of the text, in order.
inline QString allow(const QString &text, const QRegularExpression &pattern) {
    QString out;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += m.captured(0);
    }
    return out;
}

// Integer editor: a leading run of digits, optionally after a minus sign. A lone minus stays
// while it is typed, so that a negative number can be entered key by key.
inline QRegularExpression intPattern() {
    static const QRegularExpression p(QStringLiteral("^(\\d+|-\\d*)"));
    return p;
}

// Decimal editor: digits, an optional separator (the firm's decimal character) and at most
// `decimals` digits after it; with negatives a minus in front is kept as well (alone while it
// is typed). One match from the start, so nothing after the number comes back. A `group` mark
// the firm writes between whole digits ("." where "," is the decimal mark) is kept after the
// first digit: the text is then read as the firm writes it, and bad grouping is refused.
inline QRegularExpression doublePattern(int decimals, bool negative, const QString &separator, QChar group = QChar()) {
    QString p = TypedNumber::pattern(separator.isEmpty() ? QChar(u'.') : separator.front(), decimals, negative);
    if (!group.isNull())
        p.replace(QStringLiteral("[0-9]+("),
                  QStringLiteral("[0-9][0-9%1]*(").arg(QRegularExpression::escape(QString(group))));
    return QRegularExpression(p);
}

} // namespace LatticeCellInput
