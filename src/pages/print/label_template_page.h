#pragma once
// The label template editor: the label as a scaled drawing with its rulers, elements added
// from the add sheet, selected by a tap, moved by dragging, changed in the property panel
// under the drawing (bottomSet) and deleted; "保存" stores new pictures and the template.
// Every change is made on the opener's template at once.
#include "entity/other/label_field_entity.h"
#include "entity/other/label_template_entity.h"
#include "model/print/label_designer.h"
#include "model/print/print_label_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class LabelTemplateDrawing;

class LabelTemplatePage : public QWidget {
    Q_OBJECT
public:
    static const QStringList &symbologies();
    LabelTemplatePage(LabelTemplateData *tmpl, LabelGoods sample, QWidget *parent = nullptr);
    ~LabelTemplatePage() override;

    // ---- drawing scale
    void setFormSize(double width, double height);
    void calcTemplateSize();
    double tempWidth() const { return m_size.width; }
    double tempHeight() const { return m_size.height; }
    double scale() const { return m_size.scale; }

    // ---- the user's actions
    QCoro::Task<void> tapElement(int index);
    void clearSelection();
    void dropElement(int index, double dx, double dy);
    void deleteSelected();
    QCoro::Task<void> editWidth();
    QCoro::Task<void> editHeight();
    QCoro::Task<void> editGap();
    // One side of the label (width, height or gap) typed in millimetres.
    QCoro::Task<void> editSize(QString title, qint64 LabelTemplateData::*side);
    QCoro::Task<void> _inputTextPrefix(QString initial);
    QCoro::Task<void> loadFieldList();
    QCoro::Task<void> addLabel();
    // The add sheet's actions (the sheet closes after each that makes an element).
    void addChoice(const LabelFieldData &choice);
    QCoro::Task<bool> addText();
    QCoro::Task<bool> addQrCode();
    QCoro::Task<bool> addBarcode();
    QCoro::Task<void> _selectImage(LabelTemplateDataFields *element = nullptr);
    QCoro::Task<bool> saveLabelTemplate();

    // ---- state
    LabelTemplateData *templateData() const { return m_tmpl; }
    LabelTemplateDataFields *selected() const;
    int selectedIndex() const { return m_selected; }
    const QList<LabelFieldData> &choices() const { return m_choices; }
    const QList<LabelFieldData> &serviceFields() const { return m_serviceFields; }
    QLineEdit *nameField() const { return m_name; }
    // The property panel of the selection (nullptr while none is selected).
    QWidget *propertyPanel() const { return m_panel; }
    // Redraws the drawing and rebuilds the panel.
    void redraw();

private:
    QWidget *bottomSet();
    void appendSelected(LabelTemplateDataFields element);
    QCoro::Task<void> pickPanelField();
    QCoro::Task<void> pickSymbology();

    LabelTemplateData *m_tmpl;
    LabelGoods m_sample;
    double m_formWidth = 0, m_formHeight = 0;
    labeldesign::TemplateSize m_size;
    int m_selected = -1;
    QList<LabelFieldData> m_choices;
    QList<LabelFieldData> m_serviceFields;
    labeldesign::SaveState m_saveState;
    QLineEdit *m_name = nullptr;
    QScrollArea *m_scroll = nullptr;
    LabelTemplateDrawing *m_drawing = nullptr;
    QVBoxLayout *m_panelHost = nullptr;
    QWidget *m_panel = nullptr;

    friend class LabelTemplateDrawing;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
