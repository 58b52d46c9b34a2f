#include "model/bill/discount_calculator.h"

#include "model/bill/bill_model.h"
#include "util/firm_format.h"
#include "util/num_util.h"
#include "util/pub_function.h"

DiscountCalculator::DiscountCalculator(const DiscountOpening &opening)
    : m_opening(opening), m_sum(Decimal::fromDouble(opening.sumTotal)), m_kind(opening.kind == 1 ? 1 : 0) {
    // The rate keeps its own decimals: with whole-number amounts 0.85 must not show as "1".
    m_rate = m_openRate = TypedNumber::ungrouped(roundToDiscount(opening.rate));
    m_reduction = m_openReduction = amount(Decimal::fromDouble(opening.reduction));
    m_final = m_openFinal = amount(Decimal::fromDouble(opening.finalAmount));
}

DiscountOpening DiscountCalculator::openingOf(const BM &bm) {
    DiscountOpening o;
    o.sumTotal = bm.sumTotal;
    o.rate = bm.discount;
    o.reduction = (Decimal::fromDouble(bm.sumTotal) - Decimal::fromDouble(bm.cartPriceTotal) +
                   Decimal::fromDouble(bm.round))
                      .toDouble();
    o.finalAmount = bm.cartTotal;
    o.kind = int(bm.allocMode);
    return o;
}

// Only shown: grouped as every amount on screen.
QString DiscountCalculator::sumText() const {
    const std::optional<int> places = firmFormat().decimalTotal;
    return roundToTotal((places ? m_sum.rounded(*places) : m_sum).toDouble());
}

Decimal DiscountCalculator::read(const QString &text) const {
    const Decimal d = TypedNumber::parse(text);
    return d.isValid() ? d : Decimal();
}

// The fields edit these texts: no group marks, which their filter would not keep.
QString DiscountCalculator::amount(const Decimal &value) const {
    const std::optional<int> places = firmFormat().decimalTotal;
    return TypedNumber::ungrouped(roundToTotal((places ? value.rounded(*places) : value).toDouble()));
}

void DiscountCalculator::setRateText(const QString &text) {
    m_rate = text;
    Decimal r = read(text);
    if (text.isEmpty()) {
        m_rate = QStringLiteral("1");
        r = Decimal(1);
    }
    m_final = amount(m_sum * r - read(m_reduction));
}

void DiscountCalculator::setReductionText(const QString &text) {
    m_reduction = text;
    m_final = amount(m_sum * rate() - read(text));
}

void DiscountCalculator::setFinalText(const QString &text) {
    m_final = text;
    if (m_kind == 0)
        m_reduction = amount(m_sum * rate() - read(text));
}

void DiscountCalculator::chooseKind(int kind) {
    m_kind = kind == 1 ? 1 : 0;
    if (m_kind == 0)
        m_reduction = amount(m_sum * rate() - read(m_final));
    else
        m_final = amount(m_sum * rate() - read(m_reduction));
}

QVariantMap DiscountCalculator::result() const {
    auto value = [this](const QString &text, const QString &opened, double own) {
        return text == opened ? own : read(text).toDouble();
    };
    QVariantMap out;
    out.insert(QStringLiteral("discount"), value(m_rate, m_openRate, m_opening.rate));
    out.insert(QStringLiteral("round"), value(m_reduction, m_openReduction, m_opening.reduction));
    out.insert(QStringLiteral("cart_total"), value(m_final, m_openFinal, m_opening.finalAmount));
    out.insert(QStringLiteral("calc_type"), m_kind);
    return out;
}
