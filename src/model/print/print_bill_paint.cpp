// The page painter: one drawing of cells, rows and pages for the PDF writer, the preview
// sheets, captures and printers. Texts are drawn in one line; border characters as lines.
#include "model/print/print_bill_pdf.h"
#include "model/print/print_border_lines.h"
#include "model/print/print_model.h"
#include "util/language.h"
#include "util/qr_renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cmath>

namespace {

const QString kPaintRepeatStyle = QStringLiteral("循环字符");

// The size the options took; the setting only when they took none. Not value_or, which reads
// the setting on every call, on the painter's worker too.
double paintFontSize(const PrintPagePaint &opt) { return opt.fontSize ? *opt.fontSize : PrintSettings::printFontSize; }

// 0 left, 1 centre, anything else right, as a share of the width.
double paintAlignShare(const std::optional<qint64> &align) {
    if (align == 0)
        return 0;
    if (align == 1)
        return 0.5;
    return 1;
}

// Scripts whose letters stand as the character map gives them; others (Thai, Arabic, marks)
// need shaping to be read.
bool paintReadsUnshaped(const QString &text) {
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::script(c)) {
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
            break;
        default:
            return false;
        }
    }
    return true;
}

QFont paintFont(const QPainter &p, const QStringList &families, double size, bool bold, const QString &text) {
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    // `size` units of the painter, whatever the device's resolution.
    const int dpi = p.device() ? p.device()->logicalDpiY() : 72;
    font.setPointSizeF(qMax(0.1, size * 72.0 / (dpi > 0 ? dpi : 72)));
    font.setBold(bold);
    font.setKerning(false);
    return PrintFontSource::forText(font, text);
}

QImage paintDecode(const QByteArray &bytes) {
    QImage img;
    img.loadFromData(bytes);
    return img;
}

// The image fitted inside `box` (aspect kept), aligned horizontally by `share`.
void paintContained(QPainter &p, const QImage &img, const QRectF &box, double share) {
    if (img.isNull() || box.width() <= 0 || box.height() <= 0)
        return;
    const double k = qMin(box.width() / img.width(), box.height() / img.height());
    const QSizeF size(img.width() * k, img.height() * k);
    const QRectF target(box.left() + (box.width() - size.width()) * share,
                        box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
    p.drawImage(target, img);
}

// Device pixels an em, past which the raster engine no longer caches a glyph.
constexpr double kLargestCachedGlyph = 64;

void paintTextPiece(QPainter &p, const QString &piece, const QRectF &box, const PrintCell &cell,
                    const PrintPagePaint &opt, bool selected) {
    const auto &f = cell.field();
    const double s = paintFontSize(opt);
    const bool repeat = f.style.value_or(QString()) == kPaintRepeatStyle;
    const QFont font = paintFont(p, opt.families, s, !repeat && f.weight == 1, piece);
    const QFontMetricsF fm(font, p.device());
    const double natural = fm.horizontalAdvance(piece);
    if (natural <= 0)
        return;
    double sx = 1, sy = 1, share = 0.5;
    if (repeat) {
        sx = box.width() / natural;
    } else {
        sx = f.widthScale * double(f.width + 1);
        sy = f.heightScale * double(f.height + 1);
        share = paintAlignShare(f.align);
        // Shrunk to the box, never enlarged, so no text runs off the paper.
        if (natural * sx > box.width() && box.width() > 0)
            sx = box.width() / natural;
    }
    p.save();
    p.setFont(font);
    QColor colour(Qt::black);
    if (!opt.pdf)
        colour = QColor::fromRgba(selected ? 0xFFFB7135 : 0xFF333333);
    p.setPen(colour);
    const double anchorX = box.left() + box.width() * share;
    p.translate(anchorX, box.center().y());
    p.scale(sx, sy);
    // The raster engine caches a glyph by its mean size, so a glyph stretched far one way (a
    // template's width scale of 130 on a small preview) went through the cache and read past an
    // empty bitmap. Drawn as an outline, as the engine draws any large text, it shows the same.
    const double baseline = (fm.ascent() - fm.descent()) / 2;
    const QTransform t = p.combinedTransform();
    const double across = std::hypot(t.m11(), t.m12()) * s, down = std::hypot(t.m21(), t.m22()) * s;
    const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    if (raster && qMax(across, down) > kLargestCachedGlyph && std::sqrt(across * down) <= kLargestCachedGlyph) {
        QPainterPath outline;
        outline.addText(QPointF(-natural * share, baseline), font, piece);
        p.fillPath(outline, colour);
    } else {
        p.drawText(QPointF(-natural * share, baseline), piece);
    }
    p.restore();
}

void paintPhoto(QPainter &p, const QRectF &box, double top, const PrintCell &cell, const PrintRow &row,
                const PrintPagePaint &opt) {
    if (!cell.imageData)
        return;
    const QImage img = paintDecode(*cell.imageData);
    if (img.isNull())
        return;
    const double s = paintFontSize(opt);
    const qint64 border = row.templateRow ? row.templateRow->rowTableBorder : 0;
    const double e = border >= 2 ? 2 : 0;
    const double k = cell.imageRatio ? cell.imageLines : row.lineCount;
    const double w = qMax(0.0, (cell.width + e) * s / 2 - 2);
    const double h = qMax(0.0, s * (k + e / 2) - 2);
    const QRectF area(box.center().x() - w / 2, opt.pdf ? top : top - (s / 2 - 1), w, h);
    if (area.isEmpty())
        return;
    // PDF: the photo covers the area; screen: it fills the width.
    const double scale = opt.pdf ? qMax(w / img.width(), h / img.height()) : w / img.width();
    const QSizeF size(img.width() * scale, img.height() * scale);
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.drawImage(QRectF(area.center().x() - size.width() / 2,
                       opt.pdf ? area.center().y() - size.height() / 2 : area.top(), size.width(), size.height()),
                img);
    p.restore();
}

bool paintIsTextCell(const PrintCell &c) {
    const QString type = c.field().type.value_or(QString());
    return type != QStringLiteral("image") && type != QStringLiteral("qrcode");
}

void paintPicture(QPainter &p, const PrintCell &cell, const QRectF &box, double share) {
    const QString type = cell.field().type.value_or(QString());
    if (type == QStringLiteral("qrcode")) {
        const double side = qMin(box.width(), box.height());
        if (side <= 0)
            return;
        const QImage qr = QrRenderer::renderPlain(cell.field().value, qMax(16, int(std::ceil(side * 4))));
        if (!qr.isNull())
            p.drawImage(QRectF(box.left() + (box.width() - side) * share, box.top() + (box.height() - side) / 2,
                               side, side),
                        qr);
    } else if (cell.imageData) {
        paintContained(p, paintDecode(*cell.imageData), box, share);
    }
}

void paintRow(QPainter &p, const PrintRow &row, double left, double top, double height, const PrintPagePaint &opt) {
    double x = left;
    QList<const PrintCell *> flowing, fixed;
    for (const auto &c : row.cells) {
        if (paintIsTextCell(*c))
            x += PdfCellText::paint(p, x, top, height, *c, row, opt);
        else if (c->field().flexValue > 0)
            flowing << c.get();
        else
            fixed << c.get();
    }
    const double w = opt.lineWidth;
    if (row.rowImageBytes)
        paintContained(p, paintDecode(*row.rowImageBytes), QRectF(left, top, w, height), 0.5);
    if (!flowing.isEmpty()) {
        qint64 flex = 0;
        for (const auto *c : flowing)
            flex += c->field().flexValue;
        double fx = left;
        for (const auto *c : flowing) {
            const double share = w * double(c->field().flexValue) / double(qMax<qint64>(1, flex));
            const QRectF cellBox(fx, top, share, height);
            const double align = paintAlignShare(c->field().align);
            const QPointF anchor(cellBox.left() + cellBox.width() * align, cellBox.center().y());
            p.save();
            p.translate(anchor);
            p.scale(c->field().widthScale, c->field().heightScale);
            p.translate(-anchor);
            paintPicture(p, *c, cellBox, align);
            p.restore();
            fx += share;
        }
    }
    for (const auto *c : fixed) {
        const double side = double(c->field().height) * 0.6;
        const double fx = left + c->field().x.value_or(0), fy = top + c->field().y.value_or(0);
        if (c->field().type == QStringLiteral("qrcode")) {
            paintPicture(p, *c, QRectF(fx, fy, side, side), 0);
        } else if (c->imageData) {
            const QImage img = paintDecode(*c->imageData);
            if (!img.isNull() && img.height() > 0)
                p.drawImage(QRectF(fx, fy, side * img.width() / img.height(), side), img);
        }
    }
}

} // namespace

QFont PrintFontSource::forText(QFont font, const QString &text) {
    // Also for the screen: previewed as printed.
    if (paintReadsUnshaped(text))
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

double PdfCellText::cellWidth(const PrintCell &cell) {
    const double s = PrintSettings::printFontSize;
    double w = 0;
    for (const QString &piece : printborder::splitPieces(cell.text))
        w += piece.size() == 1 && printborder::isBorderChar(piece.front()) ? s : cell.width * s / 2 * cell.field().widthScale;
    return w;
}

double PdfCellText::paint(QPainter &p, double left, double top, double height, const PrintCell &cell,
                          const PrintRow &row, const PrintPagePaint &opt, bool selected) {
    const double s = paintFontSize(opt);
    const double boxW = cell.width * s / 2 * cell.field().widthScale;
    double x = left;
    QStringList pieces = printborder::splitPieces(cell.text);
    // A photo cell draws its picture even without a text.
    if (pieces.isEmpty() && !cell.imageUrl.isEmpty())
        pieces << QString();
    for (const QString &piece : pieces) {
        if (piece.size() == 1 && printborder::isBorderChar(piece.front())) {
            const QRectF sq(x, top + (height - s) / 2, s, s);
            p.save();
            QPen pen(Qt::black);
            pen.setWidthF(opt.pdf ? printborder::pdfStroke(opt.templatePageWidth) : printborder::kScreenStroke);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLines(printborder::lines(piece.front(), sq, opt.pdf));
            p.restore();
            x += s;
            continue;
        }
        const QRectF box(x, top, boxW, height);
        if (!cell.imageUrl.isEmpty())
            paintPhoto(p, box, top, cell, row, opt);
        else
            paintTextPiece(p, piece, box, cell, opt, selected);
        x += boxW;
    }
    return x - left;
}

QRectF PrintBillPdf::contentRect(const PrintPageEntry &page, const QSizeF &size) {
    return QRectF(page.marginLeft, page.marginTop, qMax(0.0, size.width() - page.marginLeft - page.marginRight),
                  qMax(0.0, size.height() - page.marginTop - page.marginBottom));
}

QSizeF PrintBillPdf::pageSize(const PrintPageType &paper, const PrintPageEntry &page) {
    const PrintPageFormat f = paper.getFormat();
    const double height = std::isfinite(f.height) ? f.height : page.contentHeight() + f.marginTop + f.marginBottom;
    return QSizeF(f.width, qMax(1.0, height));
}

PrintPagePaint PrintBillPdf::paintOptions(const PrintPageType &paper, const PrtTemplateData &tmpl, int pageCount,
                                          bool pdf) {
    PrintPagePaint o;
    o.pdf = pdf;
    o.pageCount = pageCount;
    o.pageNo = tmpl.pageNo;
    o.pageWidth = paper.getFormat().width;
    o.lineWidth = PrintModel::instance().maxCharLength.value_or(0) * PrintSettings::printFontSize / 2;
    o.templatePageWidth = tmpl.pageWidth;
    if (PrintFontSource::families)
        o.families = PrintFontSource::families();
    o.fontSize = PrintSettings::printFontSize;
    o.pageWord = tt("页");
    return o;
}

void PrintBillPdf::paintPage(QPainter &p, const PrintPageEntry &page, const PrintPagePaint &opt) {
    const QSizeF size(opt.pageWidth, opt.pageHeight);
    const QRectF content = contentRect(page, size);
    // A band of a long page (a receipt drawn a strip at a time) draws only the rows it shows,
    // so drawing the page band by band costs as much as drawing it once.
    const QRectF shown = p.hasClipping() ? p.clipBoundingRect() : QRectF();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    p.save();
    // Nothing is drawn outside the content area.
    p.setClipRect(content, Qt::IntersectClip);
    double y = content.top();
    for (const auto &b : page.boxes) {
        // a stretched row may reach past its box: a box's height of slack either side
        const double reach = b.height * qMax(1.0, std::abs(b.scaleY));
        const bool outside = shown.isValid() && (y + b.height + reach < shown.top() || y - reach > shown.bottom());
        if (b.drawn && !outside) {
            p.save();
            if (b.scaleY != 1) {
                const double cy = y + b.height / 2;
                p.translate(0, cy);
                p.scale(1, b.scaleY);
                p.translate(0, -cy);
            }
            paintRow(p, *b.drawn, content.left(), y, b.height, opt);
            p.restore();
        }
        y += b.height;
    }
    p.restore();
    if (opt.pageNo > 0 && opt.pageNo <= 4) {
        const QString label =
            opt.pageWord.isEmpty() ? pageLabel(opt.pageIndex, opt.pageCount)
                                   : opt.pageWord + u':' + QString::number(opt.pageIndex + 1) + u'/' +
                                         QString::number(opt.pageCount);
        const QFont font = paintFont(p, opt.families, 0.8 * paintFontSize(opt), false, label);
        const QFontMetricsF fm(font, p.device());
        const double w = fm.horizontalAdvance(label);
        const bool right = opt.pageNo == 2 || opt.pageNo == 4, bottom = opt.pageNo >= 3;
        const double x = right ? content.right() - w : content.left();
        const double baseline = bottom ? content.bottom() - fm.descent() : content.top() + fm.ascent();
        p.setFont(font);
        p.setPen(opt.pdf ? QColor(Qt::black) : QColor(0x33, 0x33, 0x33));
        p.drawText(QPointF(x, baseline), label);
    }
    p.restore();
}
