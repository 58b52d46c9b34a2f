#pragma once
// Exact sums and differences of money. Each real is read through its shortest text (so 0.1
// is exactly one tenth), the operation is exact, and the result is the exact decimal or its
// nearest real. A NaN or infinite operand gives an invalid decimal, whose real is NaN.
#include "util/decimal.h"

class NumUtil {
public:
    static double add(double a, double b);
    static Decimal addDec(double a, double b);
    static Decimal addDecStr(QStringView a, QStringView b);
    static double subtract(double a, double b);
    static Decimal subtractDec(double a, double b);
    static Decimal subtractDecStr(QStringView a, QStringView b);
};
