#pragma once
// A child painted with a blurred shadow inside its own opaque shape, along the edges facing
// away from the offset, so that it looks pressed into the surface.
#include <QColor>
#include <QGraphicsEffect>
#include <QPointF>
#include <QWidget>

struct InnerShadowParams {
    double blur = 3.0;
    QColor color = QColor(0, 0, 0, 0x42);
    QPointF offset = QPointF(-1.0, 1.0);
};

class InnerShadowEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit InnerShadowEffect(InnerShadowParams params, QObject *parent = nullptr);
    void setParams(const InnerShadowParams &p);
    const InnerShadowParams &params() const { return m_p; }
    // The child's picture with the inner shadow (premultiplied ARGB).
    static QImage apply(const QImage &child, const InnerShadowParams &p);

protected:
    void draw(QPainter *painter) override;

private:
    InnerShadowParams m_p;
};

class InnerShadow : public QWidget {
    Q_OBJECT
public:
    InnerShadow(QWidget *child, InnerShadowParams params = {}, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }
    void setParams(const InnerShadowParams &p);

private:
    QWidget *m_child;
    InnerShadowEffect *m_effect = nullptr;
};
