#include "widgets/button/ex_button.h"

#include "widgets/common_widget/size_text.h"
#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

Qt::Alignment ExButton::textAlignFor(Qt::Alignment a) {
    if (a == (Qt::AlignLeft | Qt::AlignVCenter))
        return Qt::AlignLeft;
    if (a == Qt::AlignCenter)
        return Qt::AlignHCenter;
    return Qt::AlignRight;
}

ExButton::ExButton(ExButtonParams params, QWidget *parent) : PressButton(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("ExButton"));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    // "&" stays a character: no shortcut is made from a name.
    setText(QString(m_p.text).replace(QLatin1Char('&'), QLatin1String("&&")));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(m_p.padding.value_or(EdgeInsets{}).margins());
    const TextStyle style = m_p.textStyle.value_or(textStyle(15));
    const Qt::Alignment textAlign = textAlignFor(m_p.alignment);
    if (m_p.fitText) {
        m_caption = new SizeText(m_p.text, style, textAlign, 1, this);
    } else {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText); // names from the service are never markup
        label->setText(m_p.text);
        label->setAlignment(textAlign | Qt::AlignVCenter);
        label->setFont(style.font());
        if (style.color.isValid())
            setTextColor(label, style.color);
        m_caption = label;
    }
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay->addWidget(m_caption, 1, m_p.alignment);
    if (m_p.width)
        setFixedWidth(qRound(*m_p.width));
    if (m_p.height)
        setFixedHeight(qRound(*m_p.height));
    setTextColor(this, WidgetTheme::buttonText());
    // Without any callback the button is disabled.
    setEnabled(m_p.onPressed || m_p.onLongPress);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!longPressed() && m_p.onPressed)
            m_p.onPressed();
    });
    if (m_p.onLongPress)
        armLongPress(500, [this] { m_p.onLongPress(); });
}

QSize ExButton::sizeHint() const { return layout()->sizeHint(); }

void ExButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedRectPath(r, BorderRadius::circular(kRadius));
    if (m_p.fillColor)
        p.fillPath(shape, *m_p.fillColor);
    if (highlighted())
        p.fillPath(shape, WidgetTheme::buttonOverlay());
    p.setPen(QPen(m_p.borderColor, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

#include "moc_ex_button.cpp"
