#include "widgets/common_widget/label_card.h"

#include "util/language.h"
#include "util/pub_function.h"
#include "util/theme_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
QLabel *makeLabel(const QString &text, const TextStyle &style, const QString &name) {
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(style.font());
    if (style.color.isValid())
        setTextColor(l, style.color);
    l->setObjectName(name);
    return l;
}
} // namespace

// ---- LabelCard

LabelCard::LabelCard(LabelCardParams p, QWidget *parent) : QWidget(parent), m_p(std::move(p)) {
    TextStyle st = textStyle(m_p.fontSize, m_p.color);
    st.height = 1.4;
    m_label = makeLabel(m_p.text, st, QStringLiteral("labelCardText"));
    m_label->setAlignment(Qt::AlignCenter);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins((m_p.margin + m_p.padding).margins());
    lay->addWidget(m_label, 0, Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LabelCard::sizeHint() const {
    const EdgeInsets all = m_p.margin + m_p.padding;
    const QSize t = m_label->sizeHint();
    return QSize(qCeil(t.width() + all.horizontal()), qCeil(t.height() + all.vertical()));
}

void LabelCard::paintEvent(QPaintEvent *) {
    BoxDecoration d;
    d.color = m_p.bkColor;
    d.borderRadius = m_p.radius;
    if (m_p.borderColor)
        d.border = Border::all(*m_p.borderColor, 1);
    if (d.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintDecoration(p, m_p.margin.deflate(QRectF(rect())), d);
}

// ---- goods type

QString goodsTypeTip(qint64 type) {
    switch (type) {
    case 1:
        return tt(QStringLiteral("服务"));
    case 2:
        return tt(QStringLiteral("套件"));
    case 3:
        return tt(QStringLiteral("订单"));
    default:
        return QString();
    }
}

QColor goodsTypeColor(qint64 type) {
    switch (type) {
    case 1:
        return QColor::fromRgba(0xFF2C9CFE);
    case 2:
        return QColor::fromRgba(0xFFEEA300);
    case 3:
        return QColor::fromRgba(0xFFF13D92);
    default:
        return QColor();
    }
}

QWidget *goodsTypeLabel(qint64 type) {
    if (type == 0) {
        auto *none = new QWidget;
        none->setFixedSize(0, 0);
        return none;
    }
    LabelCardParams p;
    p.text = goodsTypeTip(type);
    p.color = goodsTypeColor(type);
    p.borderColor = goodsTypeColor(type);
    p.margin = EdgeInsets::only(0, 0, 10, 0);
    p.padding = EdgeInsets::symmetric(3, 1);
    p.radius = BorderRadius::circular(4);
    p.fontSize = 10;
    auto *chip = new LabelCard(p);
    chip->setObjectName(QStringLiteral("goodsTypeLabel"));
    return chip;
}

// ---- GoodsPriceWidget

GoodsPriceWidget::GoodsPriceWidget(GoodsPriceParams p, QWidget *parent) : QWidget(parent) {
    const TextStyle style = p.style.value_or(TST::smallPrimary());
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (p.oldPrice.value_or(0) != 0 || !p.price) {
        TextStyle oldStyle = p.price ? textStyle(11, WidgetTheme::grey()) : style;
        m_old = makeLabel(p.oldPrefix + roundToCurrency(p.oldPrice), oldStyle, QStringLiteral("oldPrice"));
        if (p.price) {
            QFont f = m_old->font();
            f.setStrikeOut(true);
            f.setWeight(QFont::Normal);
            m_old->setFont(f);
        }
        lay->addWidget(m_old);
        lay->addSpacing(5);
    }
    m_price = makeLabel(p.price ? p.pricePrefix + roundToCurrency(*p.price) : tt(QStringLiteral("未定价")), style,
                    QStringLiteral("price"));
    lay->addWidget(m_price);
    lay->addStretch();
}

// ---- CodeNameWidget

CodeNameWidget::CodeNameWidget(const QString &code, const std::optional<QString> &name,
                               const std::optional<QString> &unitName, QWidget *parent)
    : QWidget(parent) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_codeName = makeLabel(code + name.value_or(QString()), textStyle(13, QColor(), true), QStringLiteral("codeName"));
    m_codeName->setWordWrap(true);
    // At most two lines; the rest is cut.
    m_codeName->setMaximumHeight(m_codeName->fontMetrics().lineSpacing() * 2);
    col->addWidget(m_codeName);
    if (!unitName.value_or(QString()).isEmpty()) {
        m_unit = makeLabel(tt(QStringLiteral("单位")) + QStringLiteral("：") + *unitName, textStyle(11, WidgetTheme::grey()),
                       QStringLiteral("unitName"));
        col->addWidget(m_unit);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}
