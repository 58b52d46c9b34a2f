#include "widgets/common_widget/value_text.h"

#include "util/firm_format.h"
#include "util/pub_function.h"
#include "widgets/common_widget/size_text.h"
#include "widgets/text/super_rich_text.h"

#include <QBoxLayout>
#include <QLabel>

ValueAlign valueAlignOf(std::optional<Qt::Alignment> a) {
    if (!a)
        return ValueAlign::end;
    const auto h = *a & Qt::AlignHorizontal_Mask;
    if (h == Qt::AlignLeft || h == Qt::AlignLeading)
        return ValueAlign::start;
    if (h == Qt::AlignHCenter)
        return ValueAlign::center;
    return ValueAlign::end;
}

int currencyPosition() { return firmFormat().currencyPosition; }

namespace {
QLabel *piece(const QString &text, TextStyle style, bool lineHeight = true) {
    if (lineHeight)
        style.height = 1.2;
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(style.font());
    if (style.color.isValid())
        setTextColor(l, style.color);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}
} // namespace

QString ValueTextRow::shownText() const {
    QString out;
    for (QWidget *w : m_pieces) {
        if (auto *l = qobject_cast<QLabel *>(w))
            out += qobject_cast<SuperRichText *>(l) ? static_cast<SuperRichText *>(l)->plainText() : l->text();
        else if (auto *s = qobject_cast<SizeText *>(w))
            out += s->text();
    }
    return out;
}

QLabel *ValueTextRow::currencySymbol(const TextStyle &valueStyle, double factor) {
    TextStyle s = valueStyle;
    s.size = (valueStyle.size > 0 ? valueStyle.size : 12) * factor;
    m_currency = piece(firmFormat().currency, s);
    m_currency->setObjectName(QStringLiteral("currency"));
    return m_currency;
}

void ValueTextRow::build(const QList<QWidget *> &pieces, ValueAlign align, int flexIndex) {
    m_pieces = pieces;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (align != ValueAlign::start && flexIndex < 0)
        row->addStretch();
    for (int i = 0; i < pieces.size(); ++i)
        row->addWidget(pieces[i], i == flexIndex ? 1 : 0, Qt::AlignVCenter);
    if (align != ValueAlign::end && flexIndex < 0)
        row->addStretch();
}

TotalText::TotalText(TotalTextParams p, QWidget *parent) : ValueTextRow(parent) {
    setObjectName(QStringLiteral("TotalText"));
    const bool zero = !p.amount || *p.amount == 0;
    QList<QWidget *> items;
    if (p.labelWidget) {
        items << p.labelWidget;
    } else {
        auto *label = piece(p.emptyWhenZero && zero ? QString() : p.label, p.labelStyle);
        label->setObjectName(QStringLiteral("label"));
        items << label;
    }
    if (p.showSign && p.amount && *p.amount > 0) {
        auto *sign = piece(QStringLiteral("+"), p.amountStyle);
        sign->setObjectName(QStringLiteral("sign"));
        sign->setContentsMargins(0, 0, 2, 0);
        items << sign;
    }
    const int pos = currencyPosition();
    const double factor = p.smallCurrency ? 0.7 : 0.9;
    if (p.showCurrency && pos == 0)
        items << currencySymbol(p.amountStyle, factor);
    NumToStrOptions o;
    o.def = QStringLiteral("0");
    o.emptyZero = p.emptyWhenZero;
    const QString text = p.masked ? QStringLiteral("***") : roundToTotal(NumValue(p.amount), o);
    int flex = -1;
    if (p.fit) {
        TextStyle s = p.amountStyle;
        s.height = 1.2;
        auto *fit = new SizeText(text, s, Qt::AlignLeft, 1);
        fit->setObjectName(QStringLiteral("amount"));
        flex = int(items.size());
        items << fit;
    } else {
        auto *amount = piece(text, p.amountStyle);
        amount->setObjectName(QStringLiteral("amount"));
        items << amount;
    }
    if (p.showCurrency && pos == 1)
        items << currencySymbol(p.amountStyle, factor);
    build(items, valueAlignOf(p.alignment), flex);
}

PriceText::PriceText(PriceTextParams p, QWidget *parent) : ValueTextRow(parent) {
    setObjectName(QStringLiteral("PriceText"));
    QList<QWidget *> items;
    auto *label = piece(p.label, p.labelStyle);
    label->setObjectName(QStringLiteral("label"));
    items << label;
    const int pos = currencyPosition();
    const double factor = p.smallCurrency ? 0.5 : 0.75;
    if (p.showCurrency && pos == 0)
        items << currencySymbol(p.priceStyle, factor);
    NumToStrOptions o;
    o.def = p.emptyText;
    auto *price = piece(p.masked ? QStringLiteral("***") : roundToPrice(NumValue(p.price), o), p.priceStyle);
    price->setObjectName(QStringLiteral("price"));
    items << price;
    if (p.showCurrency && pos == 1)
        items << currencySymbol(p.priceStyle, factor);
    build(items, valueAlignOf(p.alignment));
}

QtyText::QtyText(QtyTextParams p, QWidget *parent) : ValueTextRow(parent) {
    setObjectName(QStringLiteral("QtyText"));
    NumToStrOptions o;
    o.def = QStringLiteral("0");
    const QString marker = QStringLiteral("┋");
    const QString text = p.label + marker + (p.showSign && p.qty && *p.qty > 0 ? QStringLiteral("+") : QString()) +
                         roundToQty(NumValue(p.qty), o) + marker;
    SuperRichTextParams sp;
    sp.style = p.labelStyle;
    sp.maxLines = 1;
    sp.softWrap = false;
    const ValueAlign align = valueAlignOf(p.alignment.value_or(Qt::AlignLeft));
    sp.textAlign = align == ValueAlign::start ? Qt::AlignLeft : align == ValueAlign::center ? Qt::AlignHCenter : Qt::AlignRight;
    auto *rich = new SuperRichText({MarkerText(marker, p.qtyStyle)}, text, sp);
    rich->setObjectName(QStringLiteral("qty"));
    rich->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    QList<QWidget *> items{rich};
    if (p.trailing)
        items << p.trailing;
    build(items, align);
}

#include "moc_value_text.cpp"
