#pragma once
// Amounts, prices and quantities written the same way everywhere: the firm's decimals, number
// style and currency symbol, masking for users who may not see amounts.
#include "widgets/widget_theme.h"

#include <QWidget>
#include <optional>

class QLabel;

// Where the row of a value text starts: left, centred, else right.
enum class ValueAlign { start, center, end };
ValueAlign valueAlignOf(std::optional<Qt::Alignment> a);

struct TotalTextParams {
    QString label;
    TextStyle labelStyle = textStyle(11);
    QWidget *labelWidget = nullptr;
    std::optional<double> amount;
    TextStyle amountStyle = textStyle(14);
    std::optional<Qt::Alignment> alignment;
    bool showSign = false;
    bool masked = false;
    bool emptyWhenZero = false;
    bool showCurrency = true;
    bool smallCurrency = false;
    bool fit = false;
};

struct PriceTextParams {
    QString label;
    TextStyle labelStyle = textStyle(11);
    std::optional<double> price;
    TextStyle priceStyle = textStyle(14);
    std::optional<Qt::Alignment> alignment;
    bool masked = false;
    bool showCurrency = true;
    QString emptyText;
    bool smallCurrency = false;
};

struct QtyTextParams {
    QString label;
    TextStyle labelStyle = textStyle(11, WidgetTheme::grey());
    std::optional<double> qty;
    TextStyle qtyStyle = textStyle(14);
    std::optional<Qt::Alignment> alignment;
    QWidget *trailing = nullptr;
    bool showSign = false;
};

// A row of text pieces; `shownText` joins what the user reads.
class ValueTextRow : public QWidget {
    Q_OBJECT
public:
    QString shownText() const;
    // The pieces as shown, in order (labels, sign, symbol, value).
    QList<QWidget *> pieces() const { return m_pieces; }
    // The currency symbol's piece, or null.
    QLabel *currencyLabel() const { return m_currency; }

protected:
    explicit ValueTextRow(QWidget *parent) : QWidget(parent) {}
    void build(const QList<QWidget *> &pieces, ValueAlign align, int flexIndex = -1);
    QLabel *currencySymbol(const TextStyle &valueStyle, double factor);
    QList<QWidget *> m_pieces;
    QLabel *m_currency = nullptr;
};

class TotalText : public ValueTextRow {
    Q_OBJECT
public:
    explicit TotalText(TotalTextParams params, QWidget *parent = nullptr);
};

class PriceText : public ValueTextRow {
    Q_OBJECT
public:
    explicit PriceText(PriceTextParams params, QWidget *parent = nullptr);
};

class QtyText : public ValueTextRow {
    Q_OBJECT
public:
    explicit QtyText(QtyTextParams params, QWidget *parent = nullptr);
};

// The currency position of the firm: 0 before, 1 after, anything else no symbol.
int currencyPosition();
