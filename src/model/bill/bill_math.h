#pragma once
// The money rule of the bill model: every amount is read exactly (a real through its shortest
// text), computed in Decimal and rounded once, to the firm's digits, when it is stored.
#include "model/bill/cart_model.h"
#include "util/decimal.h"

#include <optional>

namespace billmath {

// Decimals kept by a quotient when the firm sets no digits for it.
constexpr int kFreePlaces = 12;

inline Decimal dec(double v) { return Decimal::fromDouble(v); }
// Sum and difference of two reals, exact.
inline double sum(double a, double b) { return (dec(a) + dec(b)).toDouble(); }
inline double diff(double a, double b) { return (dec(a) - dec(b)).toDouble(); }
inline Decimal cut(const Decimal &v, std::optional<int> places) { return places ? v.rounded(*places) : v; }
inline double stored(const Decimal &v, std::optional<int> places) { return cut(v, places).toDouble(); }
inline double qty(const Decimal &v) { return stored(v, cartmath::qtyPlaces()); }
inline double price(const Decimal &v) { return stored(v, cartmath::pricePlaces()); }
inline double total(const Decimal &v) { return stored(v, cartmath::totalPlaces()); }
inline double rate(const Decimal &v) { return stored(v, cartmath::discountPlaces()); }
// a ÷ b cut once to the places (kFreePlaces when unset); b must not be 0.
inline Decimal quotient(const Decimal &a, const Decimal &b, std::optional<int> places)
{
    return a.divided(b, places.value_or(kFreePlaces));
}

} // namespace billmath
