#pragma once
// Cell values of the grid and their text form. A value is a QVariant: none (an invalid
// QVariant), a flag, a whole number, a real, a text, or something else (a list, a map).
#include <QString>
#include <QVariant>

// Identity of rows, cells, columns and groups: unique in the process, never 0.
using LatticeKey = quint64;
LatticeKey latticeNewKey();

namespace LatticeValue {

// The text that amounts the user may not see are written as.
inline constexpr QLatin1StringView kMask("***");

inline bool isNone(const QVariant &v) { return !v.isValid() || v.isNull(); }
bool isInteger(const QVariant &v);
bool isReal(const QVariant &v);
inline bool isNumber(const QVariant &v) { return isInteger(v) || isReal(v); }
inline bool isText(const QVariant &v) { return v.typeId() == QMetaType::QString; }
inline bool isMasked(const QVariant &v) { return isText(v) && v.toString() == kMask; }

// The plain text form of a value: none is the empty text, numbers as the service writes them
// (a whole real keeps its ".0": 12.0 is "12.0"), flags "true"/"false", lists and maps as JSON.
QString text(const QVariant &v);
// The same, for a number, without a trailing ".0" (12.0 is "12").
QString plainNumberText(const QVariant &v);

// Equality of stored values: numbers by value (1 == 1.0), texts by text, none only with none.
bool equals(const QVariant &a, const QVariant &b);

} // namespace LatticeValue
