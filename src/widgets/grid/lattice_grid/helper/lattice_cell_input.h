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
// is typed). One match from the start, so nothing after the number comes back.
inline QRegularExpression doublePattern(int decimals, bool negative, const QString &separator) {
    return QRegularExpression(TypedNumber::pattern(separator.isEmpty() ? QChar(u'.') : separator.front(), decimals, negative));
}

} // namespace LatticeCellInput
