#include "util/num_util.h"

double NumUtil::add(double a, double b) { return addDec(a, b).toDouble(); }

Decimal NumUtil::addDec(double a, double b) { return Decimal::fromDouble(a) + Decimal::fromDouble(b); }

Decimal NumUtil::addDecStr(QStringView a, QStringView b) { return Decimal::parse(a) + Decimal::parse(b); }

double NumUtil::subtract(double a, double b) { return subtractDec(a, b).toDouble(); }

Decimal NumUtil::subtractDec(double a, double b) { return Decimal::fromDouble(a) - Decimal::fromDouble(b); }

Decimal NumUtil::subtractDecStr(QStringView a, QStringView b) { return Decimal::parse(a) - Decimal::parse(b); }
