#pragma once
// A plain text button with corners of radius 6, a one-pixel border and an option to shrink
// its caption to fit.
#include "widgets/button/press_button.h"
#include "widgets/common_widget/box_decoration.h"
#include "widgets/widget_theme.h"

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

class ExButton : public PressButton {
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

private:
    ExButtonParams m_p;
    QWidget *m_caption = nullptr;
};
