#include "widgets/print/label_prt_widget.h"

#include "util/widgets_to_image.h"

#include <QPainter>
#include <QShowEvent>
#include <cmath>

namespace {
QSize labelPrtPixels(const QSizeF &s) {
    return {qMax(1, int(std::ceil(s.width()))), qMax(1, int(std::ceil(s.height())))};
}

labelpaint::Element labelElement(LabelTemplateDataFields *field, double scale, double boxWidth, bool selected,
                                 QString value) {
    labelpaint::Element e;
    e.field = field;
    e.scale = scale;
    e.boxWidth = boxWidth;
    e.selected = selected;
    e.value = std::move(value);
    return e;
}
} // namespace

LabelText::LabelText(QString value, LabelTemplateDataFields *field, double scale, double boxWidth, bool selected,
                     QWidget *parent)
    : QWidget(parent), m_e(labelElement(field, scale, boxWidth, selected, std::move(value))), m_field(field) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(labelPrtPixels(labelpaint::elementSize(m_e)));
}

void LabelText::paintEvent(QPaintEvent *) {
    QPainter p(this);
    labelpaint::paintElement(p, m_e);
}

void LabelText::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    // Once per control, from the layout the painter draws with.
    if (!m_recorded && m_field) {
        m_recorded = true;
        m_field->labelWidth = labelpaint::textWidth(m_e);
    }
}

LabelPrtWidget::LabelPrtWidget(LabelTemplateDataFields *field, double scale, double boxWidth, bool selected,
                               QString value, bool showTitle, QWidget *parent)
    : QWidget(parent), m_field(field), m_e(labelElement(field, scale, boxWidth, selected, std::move(value))) {
    m_e.showTitle = showTitle;
    if (field && labelpaint::isTextKind(*field)) {
        m_text = new LabelText(m_e.value, field, scale, boxWidth, selected, this);
        setFixedSize(m_text->size());
    } else {
        setFixedSize(labelPrtPixels(field ? labelpaint::elementSize(m_e) : QSizeF(1, 1)));
    }
}

void LabelPrtWidget::paintEvent(QPaintEvent *) {
    if (!m_field || m_text)
        return;
    QPainter p(this);
    labelpaint::paintElement(p, m_e);
}

PositionedLabelPrtWidget::PositionedLabelPrtWidget(LabelTemplateDataFields *field, double scale, QString value,
                                                   double labelWidth, QWidget *parent)
    : LabelPrtWidget(field, scale, labelWidth, false, std::move(value), false, parent) {
    if (field)
        m_place = QPoint(int(std::lround(labelpaint::elementLeft(*field, scale, true))),
                         int(std::lround(double(field->y) * scale)));
    move(m_place);
}

LabelCardWidget::LabelCardWidget(QList<LabelTemplateDataFields> *fields, double scale, QSizeF labelSize,
                                 double margin, std::shared_ptr<WidgetsToImageController> controller, QWidget *parent)
    : QWidget(parent), m_fields(fields), m_scale(scale), m_size(labelSize), m_margin(margin),
      m_controller(std::move(controller)) {
    setFixedSize(labelPrtPixels(QSizeF(labelSize.width(), labelSize.height() + 2 * margin)));
}

LabelCardWidget::~LabelCardWidget() = default;

labelpaint::Card LabelCardWidget::card() const {
    labelpaint::Card c;
    c.fields = m_fields;
    c.scale = m_scale;
    c.cardSize = m_size;
    c.boxWidth = m_size.width();
    return c;
}

void LabelCardWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.translate(0, m_margin);
    labelpaint::paintCard(p, card());
}

#include "moc_label_prt_widget.cpp"
