#pragma once
// What a receipt or label job is made of: the configuration map and the lines, composed from
// built print rows, captured pictures or filled label fields. Pure functions: the print pages
// gather their inputs and hand the result to the printer or the cloud client.
#include "entity/other/label_template_entity.h"
#include "model/print/print_line_data.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

class PrintRow;
struct CloudDeviceDataRow;
struct ReceiptConfigEntity;

namespace printjob {
using Json = nlohmann::ordered_json;

// Printer dots per millimetre at 203 dpi, as the receipt side counts them.
constexpr double kReceiptDotsPerMm = 7.9921259842519685;

// "iniFeedLines", "endFeedLines", "openTill", "cutPaper" from the firm's receipt settings (a
// missing setting counts as 0 or off) and, in command mode only, "leftMargin" from the
// template's stored left margin when it has one.
Json receiptConfig(const std::optional<ReceiptConfigEntity> &config, bool commandMode,
                   std::optional<double> templateMarginLeft);

// The lines of one bill's built rows in command mode: image rows send nothing on the desktop;
// a table's rows are framed by "startTableLine" / "endTableLine"; a "text" line per text,
// field or total cell, the row's last such cell feeding the line.
QList<PrintLineData> receiptBillLines(const QList<std::shared_ptr<PrintRow>> &rows);

// A whole command-mode job: each bill's lines, "line" after each, "cutPaper" between two.
QList<PrintLineData> receiptCommandJob(const QList<QList<std::shared_ptr<PrintRow>>> &bills);

// A graphic-mode job from each bill's processed picture (PNG bytes; empty when the capture
// gave nothing, which adds no image line).
QList<PrintLineData> receiptGraphicJob(const QList<QByteArray> &billPictures);

// The "image" line of a processed receipt picture; none when the bytes are no picture.
std::optional<PrintLineData> receiptImageLine(const QByteArray &png);

// The multipart fields of one cloud job for an image of the given size in dots, in the
// service's order. A label job passes its printer resolution and copies.
QList<QPair<QString, QString>> cloudJobFields(const CloudDeviceDataRow &printer, int imageWidth, int imageHeight,
                                              std::optional<int> labelDpi = std::nullopt, int copies = 1);

// "width", "height" and "gap" of the label template, whole millimetres.
Json labelConfig(const LabelTemplateData &tmpl);

// One label entry as the job sees it: how many labels are wanted and its filled fields, in
// template order.
struct LabelJobEntry {
    double qty = 0;
    QList<LabelTemplateDataFields> fields;
};

struct LabelLines {
    QList<PrintLineData> lines;
    QString error; // empty when the job may be sent
};

// Where a text field spread across the label ("space_between" 1 with a recorded drawn width)
// starts, by its alignment, in whole millimetres; its own x otherwise.
double labelSpreadX(const LabelTemplateDataFields &field, double templateWidth);

// The copies of a label for a quantity: rounded up and made positive with the expansion on,
// 1 with it off.
int labelCopies(double qty, bool expand);

// The wrapped pieces of a text for a capacity in half-width units, padded by the alignment.
QStringList labelWrapPieces(const QString &value, int capacity, qint64 align);

// Command mode: each entry's fields as text, barcode, QR code and image lines, then its
// "copy" line. An entry without copies sends nothing; a barcode whose content its symbology
// cannot carry fails the job with its text.
LabelLines labelCommandJob(const LabelTemplateData &tmpl, const QList<LabelJobEntry> &entries, int dpi, bool expand);

// Graphic mode: one captured card per label (PNG bytes, empty when the capture failed: that
// card is left out with its copies) and its copies.
struct LabelCard {
    QByteArray png;
    int copies = 1;
};
QList<PrintLineData> labelGraphicJob(const LabelTemplateData &tmpl, const QList<LabelCard> &cards, int dpi,
                                     bool cloud);

// Why a barcode cannot be printed with a symbology; empty when it can.
QString labelBarcodeProblem(const QString &symbology, const QString &content);
} // namespace printjob
