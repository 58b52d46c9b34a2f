#pragma once
// A plain text button with corners of radius 6, a one-pixel border and an option to shrink
// its caption to fit.
#include "widgets/common_widget/box_decoration.h"
#include "widgets/widget_theme.h"

#include <QAbstractButton>
#include <functional>

struct ExButtonParams {
    QString text;
    std::optional<TextStyle> textStyle;
    std::optional<QColor> fillColor;
    QColor borderColor = Qt::transparent;
    std::function<void()> onPressed;
    std::function<void()> onLongPress;
    std::optional<EdgeInsets> padding;
    std::optional<double> width;
    std::optional<double> height;
    Qt::Alignment alignment = Qt::AlignCenter;
    bool fitText = false;
};

class ExButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kRadius = 6;
    explicit ExButton(ExButtonParams params, QWidget *parent = nullptr);
    const ExButtonParams &params() const { return m_p; }
    QWidget *caption() const { return m_caption; }
    // Where the caption's text sits: start, centre or end.
    static Qt::Alignment textAlignFor(Qt::Alignment boxAlignment);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    ExButtonParams m_p;
    QWidget *m_caption = nullptr;
    class QTimer *m_longPress = nullptr;
    bool m_longPressed = false;
    bool m_hover = false;
};
