#include "widgets/dialog/number_progress.h"

#include "widgets/common_widget/box_decoration.h"
#include "widgets/widget_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

NumberProgress::NumberProgress(double value, QColor valueColor, QWidget *parent)
    : QWidget(parent), m_value(value), m_valueColor(valueColor) {
    setObjectName(QStringLiteral("NumberProgress"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(qCeil(barHeight + 20));
}

void NumberProgress::setValue(double value) {
    m_value = value;
    update();
}

QString NumberProgress::percentText(double value) {
    if (value >= 1)
        return QStringLiteral("100%");
    if (!std::isfinite(value))
        return QStringLiteral("0%");
    return QString::number(qint64(std::trunc(value * 100))) + QLatin1Char('%');
}

QSize NumberProgress::sizeHint() const { return QSize(200, qCeil(barHeight + 20)); }

void NumberProgress::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 10, width(), barHeight);
    const QPainterPath shape = roundedRectPath(bar, BorderRadius::circular(10));
    p.fillPath(shape, background);
    const double v = std::clamp(std::isfinite(m_value) ? m_value : 0.0, 0.0, 1.0);
    p.save();
    p.setClipPath(shape);
    p.fillRect(QRectF(bar.left(), bar.top(), bar.width() * v, bar.height()), m_valueColor);
    p.restore();
    p.setPen(textColor);
    p.setFont(textStyle(textSize).font());
    p.drawText(bar.adjusted(0, -4, 0, 4), Qt::AlignCenter, text());
}

#include "moc_number_progress.cpp"
