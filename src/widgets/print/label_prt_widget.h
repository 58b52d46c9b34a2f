#pragma once
// The label drawing on screen: one element of a label template (LabelPrtWidget, a text kind
// through LabelText), one filled element placed on a card (PositionedLabelPrtWidget) and a
// whole card of placed elements. All of them paint through labelpaint, so what the screen
// shows is what previews and captures print.
#include "entity/other/label_template_entity.h"
#include "model/print/label_painter.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class WidgetsToImageController;

// The text of a text element. It writes the laid-out width into the field it was given
// ("labelWidth") once, when it is first laid out; the width comes from the same text layout
// the painter uses.
class LabelText : public QWidget {
    Q_OBJECT
public:
    LabelText(QString value, LabelTemplateDataFields *field, double scale, double boxWidth, bool selected,
              QWidget *parent = nullptr);
    bool widthRecorded() const { return m_recorded; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    labelpaint::Element m_e;
    LabelTemplateDataFields *m_field;
    bool m_recorded = false;
};

// One element of a label: as large as what it draws.
class LabelPrtWidget : public QWidget {
    Q_OBJECT
public:
    LabelPrtWidget(LabelTemplateDataFields *field, double scale, double boxWidth, bool selected, QString value,
                   bool showTitle, QWidget *parent = nullptr);
    const LabelTemplateDataFields *field() const { return m_field; }
    const QString &value() const { return m_e.value; }
    bool selected() const { return m_e.selected; }
    LabelText *text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    LabelTemplateDataFields *m_field;
    labelpaint::Element m_e;
    LabelText *m_text = nullptr;
};

// A filled element placed on a card at x × scale, y × scale (left 0 when it spans the label).
class PositionedLabelPrtWidget : public LabelPrtWidget {
    Q_OBJECT
public:
    PositionedLabelPrtWidget(LabelTemplateDataFields *field, double scale, QString value, double labelWidth,
                             QWidget *parent = nullptr);
    QPoint place() const { return m_place; }

private:
    QPoint m_place;
};

// One label card of the preview: white, the label's size with the gap's half above and below,
// the elements clipped at the label's edge. A card with a controller can be captured.
class LabelCardWidget : public QWidget {
    Q_OBJECT
public:
    LabelCardWidget(QList<LabelTemplateDataFields> *fields, double scale, QSizeF labelSize, double margin,
                    std::shared_ptr<WidgetsToImageController> controller, QWidget *parent = nullptr);
    ~LabelCardWidget() override;
    QSizeF labelSize() const { return m_size; }
    double margin() const { return m_margin; }
    bool capturable() const { return bool(m_controller); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    labelpaint::Card card() const;
    QList<LabelTemplateDataFields> *m_fields;
    double m_scale;
    QSizeF m_size;
    double m_margin;
    std::shared_ptr<WidgetsToImageController> m_controller;
};
