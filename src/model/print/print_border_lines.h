#pragma once
// Table borders travel inside cell texts as box-drawing characters and are drawn as lines,
// never as glyphs, so neighbouring characters join into one rule. The PDF drawing and the
// screen drawing share these lines; only the PDF lets the top line's down arms run a full
// character into the line below.
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace printborder {

// "┃━┏┳┓┣╋┫┗┻┛".
bool isBorderChar(QChar ch);
// The pieces of a cell text: each border character alone, the texts between them; "§"
// splits too and is never part of a piece; empty pieces are dropped.
QStringList splitPieces(const QString &text);
// The lines of one border character in its square box (y downwards). With `longArms` the down
// arms of "┏", "┳" and "┓" end one full box height below the box.
QList<QLineF> lines(QChar ch, const QRectF &box, bool longArms);
// Stroke widths: the PDF's on the receipt rolls ("page_width" up to 110) and elsewhere, the screen's.
inline double pdfStroke(qint64 templatePageWidth) { return templatePageWidth <= 110 ? 0.8 : 0.3; }
constexpr double kScreenStroke = 0.6;

} // namespace printborder
