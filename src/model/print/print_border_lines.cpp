#include "model/print/print_border_lines.h"

namespace printborder {

namespace {
const QString kPrintBorderChars = QStringLiteral("┃━┏┳┓┣╋┫┗┻┛");
const QChar kPrintPieceSeparator = QChar(0x00A7); // §
} // namespace

bool isBorderChar(QChar ch) { return kPrintBorderChars.contains(ch); }

QStringList splitPieces(const QString &text) {
    QStringList out;
    QString piece;
    const auto flush = [&] {
        if (!piece.isEmpty())
            out << piece;
        piece.clear();
    };
    for (const QChar ch : text) {
        if (ch == kPrintPieceSeparator) {
            flush();
        } else if (isBorderChar(ch)) {
            flush();
            out << QString(ch);
        } else {
            piece += ch;
        }
    }
    flush();
    return out;
}

QList<QLineF> lines(QChar ch, const QRectF &box, bool longArms) {
    const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    const double cx = box.center().x(), cy = box.center().y();
    const double armEnd = longArms ? b + box.height() : b;
    const QLineF full(l, cy, r, cy), toRight(cx, cy, r, cy), toLeft(l, cy, cx, cy);
    const QLineF wall(cx, t, cx, b), down(cx, cy, cx, armEnd), up(cx, t, cx, cy);
    switch (ch.unicode()) {
    case 0x2503: return {wall};          // ┃
    case 0x2501: return {full};          // ━
    case 0x250F: return {toRight, down}; // ┏
    case 0x2533: return {full, down};    // ┳
    case 0x2513: return {toLeft, down};  // ┓
    case 0x2523: return {toRight, wall}; // ┣
    case 0x254B: return {full, wall};    // ╋
    case 0x252B: return {toLeft, wall};  // ┫
    case 0x2517: return {toRight, up};   // ┗
    case 0x253B: return {full, up};      // ┻
    case 0x251B: return {toLeft, up};    // ┛
    default: return {};
    }
}

} // namespace printborder
