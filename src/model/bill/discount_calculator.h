#pragma once
// The arithmetic of the whole-bill discount: three linked field texts (rate, reduction, final
// amount) over the amount before discount, and how a typed final amount is spread (kind 0 a
// reduction, 1 the unit prices). Amounts are worked in Decimal and rounded half away from
// zero to the firm's amount decimals; the fields are read and shown as texts.
#include "util/decimal.h"

#include <QString>
#include <QVariantMap>

class BM;

struct DiscountOpening {
    double sumTotal = 0;    // S, the amount before discount
    double rate = 1;
    double reduction = 0;   // S - sum of qty x discounted price + the bill round
    double finalAmount = 0; // the goods total after all discounts
    int kind = 0;
};

class DiscountCalculator {
public:
    explicit DiscountCalculator(const DiscountOpening &opening);
    // What the dialog reads from an open bill.
    static DiscountOpening openingOf(const BM &bm);

    const QString &rateText() const { return m_rate; }
    const QString &reductionText() const { return m_reduction; }
    const QString &finalText() const { return m_final; }
    int kind() const { return m_kind; }
    QString sumText() const;

    // The user's edits; each writes the linked field, and those writes trigger nothing.
    void setRateText(const QString &text);
    void setReductionText(const QString &text);
    void setFinalText(const QString &text);
    void chooseKind(int kind);

    // {"discount", "round", "cart_total", "calc_type"}; unreadable texts give 0, and a field
    // left as it opened gives the bill's own value.
    QVariantMap result() const;

private:
    Decimal read(const QString &text) const;
    QString amount(const Decimal &value) const;
    Decimal rate() const { return read(m_rate); }

    DiscountOpening m_opening;
    Decimal m_sum;
    QString m_rate, m_reduction, m_final;
    QString m_openRate, m_openReduction, m_openFinal;
    int m_kind = 0;
};
