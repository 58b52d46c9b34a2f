#include "widgets/tovana/inner_shadow.h"

#include "widgets/common_widget/box_decoration.h"

#include <QBoxLayout>
#include <QPainter>

InnerShadowEffect::InnerShadowEffect(InnerShadowParams params, QObject *parent) : QGraphicsEffect(parent), m_p(params) {}

void InnerShadowEffect::setParams(const InnerShadowParams &p) {
    m_p = p;
    update();
}

QImage InnerShadowEffect::apply(const QImage &child, const InnerShadowParams &p) {
    QImage base = child.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (base.isNull())
        return base;
    const qreal dpr = base.devicePixelRatio();
    // The shadow colour everywhere the shifted child is not opaque ...
    QImage shadow(base.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(dpr);
    shadow.fill(p.color);
    {
        QPainter sp(&shadow);
        const QSizeF s = QSizeF(base.size()) / dpr;
        sp.setClipRect(QRectF(0, 0, s.width() + p.offset.x(), s.height() + p.offset.y()));
        sp.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        sp.drawImage(p.offset, base);
    }
    // ... blurred, and kept only inside the child's own opaque pixels.
    blurImage(shadow, p.blur * dpr);
    shadow.setDevicePixelRatio(dpr);
    QPainter bp(&base);
    bp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    bp.drawImage(QPointF(0, 0), shadow);
    bp.end();
    return base;
}

void InnerShadowEffect::draw(QPainter *painter) {
    QPoint offset;
    const QPixmap px = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (px.isNull())
        return;
    QImage img = apply(px.toImage(), m_p);
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, img);
    painter->restore();
}

InnerShadow::InnerShadow(QWidget *child, InnerShadowParams params, QWidget *parent) : QWidget(parent), m_child(child) {
    setObjectName(QStringLiteral("InnerShadow"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child) {
        lay->addWidget(child);
        m_effect = new InnerShadowEffect(params, child);
        child->setGraphicsEffect(m_effect);
    }
}

void InnerShadow::setParams(const InnerShadowParams &p) {
    if (m_effect)
        m_effect->setParams(p);
}

#include "moc_inner_shadow.cpp"
