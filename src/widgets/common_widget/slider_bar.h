#pragma once
// Sliders of the settings pages: a labelled slider with its value beside it, and a slider
// whose value text can be typed in through an input dialog.
#include "widgets/common_widget/box_decoration.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QSlider;
class ExIconButton;

// A toolkit slider over reals in `divisions` equal steps from min to max.
class StepSlider : public QWidget {
    Q_OBJECT
public:
    StepSlider(double min, double max, int divisions, QColor active, QColor inactive, QWidget *parent = nullptr);
    double value() const;
    void setValue(double v);
    QSlider *slider() const { return m_slider; }
    int divisions() const { return m_divisions; }
    std::function<void(double)> onChanged;    // while it moves
    std::function<void(double)> onChangeEnd;  // when a movement ends

private:
    double valueAt(int step) const;
    QSlider *m_slider = nullptr;
    double m_min, m_max;
    int m_divisions;
};

struct SliderBarParams {
    QWidget *label = nullptr;
    std::function<void(double)> onChanged;
    double value = 0;
    double max = 100;
    double min = 0;
    double sliderWidth = 200;
    double labelWidth = 100;
    double step = 1;
};

class SliderBar : public QWidget {
    Q_OBJECT
public:
    explicit SliderBar(SliderBarParams params, QWidget *parent = nullptr);
    double sliderValue() const { return m_sliderValue; }
    QString valueText() const;
    StepSlider *slider() const { return m_slider; }
    // The slider moved to v.
    void sliderChanged(double v);

private:
    SliderBarParams m_p;
    double m_sliderValue = 0;
    StepSlider *m_slider = nullptr;
    QLabel *m_text = nullptr;
};

struct SliderBarVertParams {
    QWidget *leading = nullptr;
    std::function<void(double)> onChanged;
    double value = 0;
    double max = 100;
    double min = 0;
    std::optional<QColor> activeColor; // none: RGB.primary
    std::optional<EdgeInsets> padding;
    std::optional<int> divisions;
    std::optional<double> valueWidth;
    int decimals = 1;
};

class SliderBarVert : public QWidget {
    Q_OBJECT
public:
    explicit SliderBarVert(SliderBarVertParams params, QWidget *parent = nullptr);
    // The owner rebuilds the control with its value (taken when it differs).
    void setValue(double value);
    double sliderValue() const { return m_sliderValue; }
    QString valueText() const;
    StepSlider *slider() const { return m_slider; }
    ExIconButton *valueButton() const { return m_button; }
    // Asks for a typed value (what a tap on the value text does).
    QCoro::Task<void> typeValue();

private:
    void showValue(double v);
    SliderBarVertParams m_p;
    double m_sliderValue = 0;
    StepSlider *m_slider = nullptr;
    ExIconButton *m_button = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
