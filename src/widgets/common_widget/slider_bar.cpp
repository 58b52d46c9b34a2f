#include "widgets/common_widget/slider_bar.h"

#include "util/num_util.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "ui/util/theme_provider.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <cmath>

namespace {
const QColor kInactive = QColor::fromRgba(0xFFCFCFCF);

void fill(QWidget *outer, QWidget *inner) {
    auto *lay = new QHBoxLayout(outer);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(inner);
}
} // namespace

StepSlider::StepSlider(double min, double max, int divisions, QColor active, QColor inactive, QWidget *parent)
    : QWidget(parent), m_min(min), m_max(max), m_divisions(std::max(1, divisions)) {
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setRange(0, m_divisions);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{height:4px;background:%2;border-radius:2px;}"
                                           "QSlider::sub-page:horizontal{background:%1;border-radius:2px;}"
                                           "QSlider::handle:horizontal{background:%1;width:14px;margin:-5px 0;border-radius:7px;}")
                                .arg(active.name(), inactive.name()));
    fill(this, m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        const double v = valueAt(step);
        m_slider->setToolTip(QString::number(qRound(v)));
        if (onChanged)
            onChanged(v);
        // Keys and clicks on the groove end their movement at once.
        if (!m_slider->isSliderDown() && onChangeEnd)
            onChangeEnd(v);
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        if (onChangeEnd)
            onChangeEnd(value());
    });
}

double StepSlider::valueAt(int step) const {
    if (step >= m_divisions)
        return m_max;
    return m_min + (m_max - m_min) * step / m_divisions;
}

double StepSlider::value() const { return valueAt(m_slider->value()); }

void StepSlider::setValue(double v) {
    const QSignalBlocker block(m_slider);
    const double span = m_max - m_min;
    m_slider->setValue(span > 0 ? qRound((v - m_min) / span * m_divisions) : 0);
}

// ---- SliderBar

SliderBar::SliderBar(SliderBarParams p, QWidget *parent) : QWidget(parent), m_p(std::move(p)) {
    m_sliderValue = m_p.value > m_p.max ? m_p.max : (m_p.value <= m_p.min ? m_p.min : m_p.value);
    const double step = m_p.step == 0 ? 1 : m_p.step;
    const int divisions = qRound((m_p.max - m_p.min) / step);
    m_slider = new StepSlider(m_p.min, m_p.max, divisions, RGB::primary, kInactive);
    m_slider->setFixedWidth(qRound(m_p.sliderWidth));
    m_slider->setValue(m_sliderValue);
    m_slider->onChanged = [this](double v) { sliderChanged(v); };
    QWidget *label = m_p.label ? m_p.label : new QWidget;
    label->setFixedWidth(qRound(m_p.labelWidth));
    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("sliderValue"));
    m_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_text->setFont(TST::normalPrimaryBold().font());
    setTextColor(m_text, TST::normalPrimaryBold().color);
    m_text->setText(valueText());
    FlexParams fp;
    fp.mainAxisAlignment = MainAxisAlignment::spaceBetween;
    fp.padding = EdgeInsets::only(0, 0, 15, 0);
    fp.flexList = {0, 0, 1};
    fill(this, new FlexList({label, m_slider, m_text}, fp));
}

QString SliderBar::valueText() const { return NumValue(m_sliderValue).textForm(); }

void SliderBar::sliderChanged(double v) {
    m_sliderValue = roundTo(v, 2);
    m_text->setText(valueText());
    if (m_p.onChanged)
        m_p.onChanged(v);
}

// ---- SliderBarVert

SliderBarVert::SliderBarVert(SliderBarVertParams p, QWidget *parent) : QWidget(parent), m_p(std::move(p)) {
    m_sliderValue = m_p.value;
    const int divisions = m_p.divisions ? *m_p.divisions : (m_p.max > m_p.min ? int(m_p.max - m_p.min) : 1);
    m_slider = new StepSlider(m_p.min, m_p.max, divisions, m_p.activeColor.value_or(RGB::primary), kInactive);
    m_slider->setValue(m_sliderValue);
    m_slider->onChanged = [this](double v) { showValue(v); };
    m_slider->onChangeEnd = [this](double v) {
        showValue(v);
        if (m_p.onChanged)
            m_p.onChanged(v);
    };
    ExIconButtonParams b;
    b.text = valueText();
    b.textStyle = textStyle(13.6, RGB::primary);
    b.alignment = Qt::AlignRight | Qt::AlignVCenter;
    b.width = m_p.valueWidth;
    const ScreenWork::Ticket self = work().alive();
    b.onPressed = [self, this] {
        if (self)
            this->typeValue();
    };
    m_button = new ExIconButton(b);
    m_button->setObjectName(QStringLiteral("sliderValue"));
    FlexParams rest;
    rest.flexList = {1, 0};
    auto *right = new FlexList({m_slider, m_button}, rest);
    FlexParams fp;
    fp.mainAxisAlignment = MainAxisAlignment::spaceBetween;
    fp.padding = m_p.padding;
    fp.flexList = {0, 1};
    fill(this, new FlexList({m_p.leading ? m_p.leading : new QWidget, right}, fp));
}

QString SliderBarVert::valueText() const {
    NumToStrOptions o;
    o.len = m_p.decimals;
    return numToStr(m_sliderValue, o);
}

void SliderBarVert::showValue(double v) {
    m_sliderValue = v;
    if (auto *l = qobject_cast<QLabel *>(m_button->caption()))
        l->setText(valueText());
    m_slider->setValue(v);
}

void SliderBarVert::setValue(double value) {
    if (value != m_sliderValue)
        showValue(value);
}

QCoro::Task<void> SliderBarVert::typeValue() {
    const ScreenWork::Ticket self = work().alive();
    auto *heading = new QLabel(tt(QStringLiteral("请输入数值")));
    heading->setFont(textStyle(14.2).font());
    InputDialogOptions o;
    o.keyboardType = TextInputType::numberWithOptions(false, true);
    o.maxLength = 10;
    o.iniValue = TypedNumber::editText(m_sliderValue, -1);
    const std::optional<QString> s = co_await self(showInputDialog(heading, o));
    if (!s)
        co_return;
    // Blank or no number: nothing changes (a blank is not 0 here either).
    const Decimal typed = TypedNumber::parse(*s, m_p.min < 0);
    const double v = typed.isValid() ? typed.toDouble() : std::nan("");
    if (!(v >= m_p.min && v <= m_p.max))
        co_return;
    showValue(v);
    if (m_p.onChanged)
        m_p.onChanged(v);
}

#include "moc_slider_bar.cpp"
