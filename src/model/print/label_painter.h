#pragma once
// The drawing of goods labels on any QPainter: one element (text, barcode, QR code, picture)
// at a scale in pixels per millimetre, and a whole card of placed elements. The screen, the
// previews and the captures for graphic printing all paint through here, and a text's width is
// measured by the same layout it is drawn with, so nothing depends on a frame shown first.
#include "entity/other/label_template_entity.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;

namespace labelpaint {

inline constexpr quint32 kSelected = 0xFFFB7135;
inline constexpr quint32 kText = 0xFF333333;
inline constexpr quint32 kNoBarcode = 0xFFFFE6EB;
inline constexpr double kFontFactor = 2.74;     // text pixel size = 2.74 × scale
inline constexpr double kDefaultBarcodeMm = 28; // a barcode of width 0

// One element to draw.
struct Element {
    const LabelTemplateDataFields *field = nullptr;
    double scale = 1;     // pixels per millimetre
    double boxWidth = 0;  // the label width in pixels (texts across the label or wrapped)
    bool selected = false;
    QString value;        // the text shown or encoded
    bool showTitle = false; // QR codes: the title under the code
    // The picture of an image element when the caller has it; else the element's imageBytes.
    QImage image;
};

// "CODE128", "EAN13", "39", "93", "UPCA", "ITF"; anything else (none too) is "CODE128".
QString symbology(const std::optional<QString> &exValue);
// "printfont" when a print font file is set ("desktopFontPath"), else "HarmonyOS".
QString fontFamily();
bool isTextKind(const LabelTemplateDataFields &field);

// The width the text of a text element may use before its stretch: the box width
// ("space_between" 1), the box width minus x × scale ("wrap" 1), or none (as wide as the text).
std::optional<double> textBoxWidth(const LabelTemplateDataFields &field, double scale, double boxWidth);
// The drawn width of a text element's text (laid out, then stretched by "width"), pixels.
double textWidth(const Element &e);
// The area the element takes, pixels.
QSizeF elementSize(const Element &e);
// Draws the element with its top-left corner at the painter's origin.
void paintElement(QPainter &painter, const Element &e);
// Left of a placed element: 0 when it spans the label ("space_between" not 0) and spanFromLeft.
double elementLeft(const LabelTemplateDataFields &field, double scale, bool spanFromLeft);

// Bars of a barcode, one pixel column per module without quiet zone, or the encoder's message.
struct Bars {
    QImage image;
    QString error;
};
Bars encodeBarcode(const QString &symbology, const QString &value);
// A black QR code of the text at error correction L, `side` pixels square; null when it cannot
// be encoded.
QImage qrImage(const QString &text, int side);
// The picture of an element's imageBytes (a base64 text or a list of byte values); null without.
QImage fieldImage(const LabelTemplateDataFields &field);

// A whole label: white ground, the elements at their places, clipped at the label's edge.
// `cardSize` is the label in pixels (round(W × scale) × round(H × scale) for printing).
struct Card {
    const QList<LabelTemplateDataFields> *fields = nullptr;
    double scale = 1;
    QSizeF cardSize;
    double boxWidth = 0;
    bool spanFromLeft = true;
    // Pictures the caller resolved, by element index (may be empty).
    std::function<QImage(int index)> imageOf;
};
void paintCard(QPainter &painter, const Card &card);
// The card in pixels for a label of W × H mm at `scale`.
QSizeF cardPixels(qint64 widthMm, qint64 heightMm, double scale);
// The card drawn into an image of exactly cardPixels (white ground).
QImage renderCard(const Card &card);

} // namespace labelpaint
