#pragma once
// A turning circular progress indicator.
#include <QColor>
#include <QWidget>

class QVariantAnimation;

class CircularSpinner : public QWidget {
    Q_OBJECT
public:
    CircularSpinner(QColor color, double strokeWidth, double size = 36, QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    double strokeWidth() const { return m_stroke; }
    bool running() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QColor m_color;
    double m_stroke;
    double m_size;
    QVariantAnimation *m_anim;
};
