#include "widgets/common_widget/circular_spinner.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

CircularSpinner::CircularSpinner(QColor color, double strokeWidth, double size, QWidget *parent)
    : QWidget(parent), m_color(color), m_stroke(strokeWidth), m_size(size), m_anim(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("CircularSpinner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(1333);
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize CircularSpinner::sizeHint() const {
    const int s = qCeil(m_size);
    return QSize(s, s);
}

bool CircularSpinner::running() const { return m_anim->state() == QAbstractAnimation::Running; }

void CircularSpinner::showEvent(QShowEvent *) { m_anim->start(); }

void CircularSpinner::hideEvent(QHideEvent *) { m_anim->stop(); }

void CircularSpinner::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_anim->currentValue().toDouble();
    const double inset = m_stroke / 2 + 1;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The arc grows and shrinks while it turns.
    const double sweep = 30 + 240 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
    const double start = -t * 720;
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.drawArc(r, int(start * 16), int(-sweep * 16));
}

#include "moc_circular_spinner.cpp"
