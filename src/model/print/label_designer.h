#pragma once
// The rules of the label template editor, its picker and the label print screens that need no
// screen: the drawing scale, where a dropped element lands, the size entries, the choice list of
// goods data and the elements it makes, the picker's card scale, the two label count rules and
// the save (pictures stored first, then the template).
#include "entity/base/price_level_entity.h"
#include "entity/other/label_field_entity.h"
#include "entity/other/label_template_entity.h"
#include "model/print/print_label_model.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace labeldesign {

// ---- drawing scale ----
struct TemplateSize {
    double width = 0;  // drawn label, pixels
    double height = 0;
    double scale = 1;  // pixels per millimetre
};
// A label of W × H mm in a body of formWidth × formHeight; a size below 1 mm counts as 1.
TemplateSize calcTemplateSize(double formWidth, double formHeight, qint64 widthMm, qint64 heightMm);
// Left of the drawn label in the drawing area and the area's height.
double labelLeft(double formWidth, double drawnWidth);
double drawingHeight(double drawnHeight);

// ---- dragging ----
// The millimetre place of an element dropped with its corner (dx, dy) pixels from the label's.
std::pair<qint64, qint64> dropPosition(double dx, double dy, double scale, qint64 widthMm, qint64 heightMm);

// ---- size entries ----
// A whole number of at least 1, else none (the old value stays).
std::optional<qint64> parseLabelSize(const QString &text);

// ---- the choice list ----
// The service's fields (titles translated), one per price level, "商品图片" and the three custom
// fields.
QList<LabelFieldData> choiceList(const QList<LabelFieldData> &serviceFields, const QList<PriceLevelData> &levels);
// The element a choice makes (goods photo: a picture of the sample's photo; else a data field).
LabelTemplateDataFields elementOfChoice(const LabelFieldData &choice, const LabelGoods *sample,
                                        std::optional<qint64> templateId);
LabelTemplateDataFields textElement(const QString &text, std::optional<qint64> templateId);
LabelTemplateDataFields imageElement(const QString &path, const std::optional<QByteArray> &bytes,
                                     std::optional<qint64> templateId);
LabelTemplateDataFields qrTextElement(const QString &text, std::optional<qint64> templateId);
LabelTemplateDataFields qrFieldsElement(const QList<LabelFieldData> &chosen, std::optional<qint64> templateId);
LabelTemplateDataFields barcodeElement(const QString &entity, std::optional<qint64> templateId);
inline constexpr int kMaxQrFields = 5;
// Toggles a field in the QR choice; false (and nothing changes) when a sixth would be added.
bool toggleQrField(QList<LabelFieldData> &chosen, const LabelFieldData &field);
// Picking a data field for an element in the property panel.
void applyChoice(LabelTemplateDataFields &element, const LabelFieldData &choice);
// What the editor shows for an element: "text" its value, a barcode the sample number, others
// their title (else field title) and "-----".
QString editorText(const LabelTemplateDataFields &element);
// What the picker shows: the value, or the title and "---------" when it is empty.
QString pickerText(const LabelTemplateDataFields &element);

// ---- the property panel ----
// A slider's shown value: the element's, clamped into the slider's range.
double sliderShown(double value, double min, double max);

// ---- the picker ----
// Pixels per millimetre of a card in a cell of (bodyWidth − 30) / 2; 0 for a width below 1.
double pickerScale(double bodyWidth, qint64 widthMm);

// ---- counts ----
// The desktop form's labels: |⌈qty⌉| each with expand, else 1 each (every entry counts).
double formLabelCount(const QList<LabelGoods> &entries, bool expand);
int goodsStyleCount(const QList<LabelGoods> &entries);
// The goods list: distinct goods and the plain sum of quantities over entries not 0.
struct GoodsListCount {
    int goods = 0;
    double labels = 0;
};
GoodsListCount goodsListCount(const QList<LabelGoods> &entries);
// The goods list's group edits: every entry with the goods id.
void groupSet(QList<LabelGoods> &entries, std::optional<qint64> goodsId, double qty);
void groupPlus(QList<LabelGoods> &entries, std::optional<qint64> goodsId);
void groupMinus(QList<LabelGoods> &entries, std::optional<qint64> goodsId);

// ---- saving ----
struct SaveState {
    // Local paths picked in this run and the bytes picked with them, by path or by element.
    QSet<QString> pickedPaths;
};
// Whether an image element holds a picture picked in this run that is still to be stored.
bool needsUpload(const LabelTemplateDataFields &element, const SaveState &state);
// The key of a local picture: "template/" + firm id + "/" + uuid + "." + extension.
QString pictureKey(qint64 firmId, const QString &path);
// Stores the new pictures, then PUTs the template; on success only do the elements take their
// keys and lose their bytes. True on success ("模板保存成功!" is shown).
QCoro::Task<bool> saveLabelTemplate(LabelTemplateData *tmpl, QString name, SaveState *state);
// The goods data the service offers for a label; none when the request failed.
QCoro::Task<std::optional<QList<LabelFieldData>>> loadLabelFields();

} // namespace labeldesign
