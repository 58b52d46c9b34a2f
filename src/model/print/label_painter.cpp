#include "model/print/label_painter.h"

#include "util/language.h"
#include "util/sp_util.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <cmath>
#include <qrencode.h>
#include <stdexcept>

namespace labelpaint {

namespace {

struct LabelTextLines {
    QStringList lines;
    double width = 0; // widest line, before the stretch
    double lineHeight = 0;
};

QFont labelTextFont(const LabelTemplateDataFields &f, double scale) {
    QFont font(fontFamily());
    font.setPixelSize(qMax(1, int(std::lround(kFontFactor * scale))));
    font.setBold(f.bold == 1);
    return font;
}

double labelStretch(double factor) { return factor > 0 ? factor : 1.0; }

// The text laid out as it is drawn: within the available width (before the stretch) when
// there is one, at most two lines unless "wrap" is 1.
LabelTextLines labelLayoutText(const Element &e) {
    const LabelTemplateDataFields &f = *e.field;
    LabelTextLines out;
    const QFont font = labelTextFont(f, e.scale);
    const QFontMetricsF fm(font);
    out.lineHeight = double(font.pixelSize()); // line height 1
    const auto box = textBoxWidth(f, e.scale, e.boxWidth);
    const int maxLines = f.wrap == 1 ? 1 << 20 : 2;
    const QStringList paragraphs = e.value.split(u'\n');
    for (const QString &para : paragraphs) {
        if (!box) {
            out.lines << para;
        } else {
            const double avail = qMax(1.0, *box / labelStretch(f.width));
            QTextLayout layout(para, font);
            QTextOption opt;
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(opt);
            layout.beginLayout();
            for (;;) {
                QTextLine line = layout.createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(avail);
                out.lines << para.mid(line.textStart(), line.textLength()).trimmed();
            }
            layout.endLayout();
            if (para.isEmpty())
                out.lines << QString();
        }
        if (out.lines.size() >= maxLines)
            break;
    }
    while (out.lines.size() > maxLines)
        out.lines.removeLast();
    for (const QString &l : std::as_const(out.lines))
        out.width = qMax(out.width, fm.horizontalAdvance(l));
    if (box)
        out.width = qMin(out.width, *box / labelStretch(f.width));
    return out;
}

Qt::Alignment labelAlign(qint64 align) {
    if (align == 0)
        return Qt::AlignLeft;
    if (align == 1)
        return Qt::AlignHCenter;
    return Qt::AlignRight;
}

double labelBarcodeWidth(const LabelTemplateDataFields &f, double scale) {
    return (f.width == 0 ? kDefaultBarcodeMm : f.width) * scale;
}

ZXing::BarcodeFormat labelZxingFormat(const QString &sym) {
    if (sym == QLatin1String("EAN13"))
        return ZXing::BarcodeFormat::EAN13;
    if (sym == QLatin1String("39"))
        return ZXing::BarcodeFormat::Code39;
    if (sym == QLatin1String("93"))
        return ZXing::BarcodeFormat::Code93;
    if (sym == QLatin1String("UPCA"))
        return ZXing::BarcodeFormat::UPCA;
    if (sym == QLatin1String("ITF"))
        return ZXing::BarcodeFormat::ITF;
    return ZXing::BarcodeFormat::Code128;
}

void labelSmallText(QPainter &p, const QRectF &box, const QString &text, quint32 color, int px) {
    QFont font(fontFamily());
    font.setPixelSize(px);
    p.setFont(font);
    p.setPen(QColor::fromRgba(color));
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
}

double labelImageHeight(const Element &e, const QImage &img) {
    const double w = e.field->width * e.scale;
    if (!img.isNull() && img.width() > 0)
        return w * img.height() / img.width();
    return e.field->height > 0 ? e.field->height * e.scale : w;
}

QImage labelElementImage(const Element &e) {
    if (!e.image.isNull())
        return e.image;
    return fieldImage(*e.field);
}

} // namespace

QString symbology(const std::optional<QString> &exValue) {
    static const QStringList known = {QStringLiteral("CODE128"), QStringLiteral("EAN13"), QStringLiteral("39"),
                                      QStringLiteral("93"),      QStringLiteral("UPCA"),  QStringLiteral("ITF")};
    return exValue && known.contains(*exValue) ? *exValue : QStringLiteral("CODE128");
}

QString fontFamily() {
    const auto path = SpUtil::getString(QStringLiteral("desktopFontPath"));
    return path && !path->isEmpty() ? QStringLiteral("printfont") : QStringLiteral("HarmonyOS");
}

bool isTextKind(const LabelTemplateDataFields &f) {
    const QString t = f.type.value_or(QString());
    return t == QLatin1String("text") || t == QLatin1String("field") || t == QLatin1String("total");
}

std::optional<double> textBoxWidth(const LabelTemplateDataFields &f, double scale, double boxWidth) {
    if (f.spaceBetween == 1)
        return boxWidth;
    if (f.wrap == 1)
        return qMax(0.0, boxWidth - double(f.x) * scale);
    return std::nullopt;
}

double textWidth(const Element &e) {
    if (!e.field || !isTextKind(*e.field))
        return 0;
    return labelLayoutText(e).width * labelStretch(e.field->width);
}

QSizeF elementSize(const Element &e) {
    if (!e.field)
        return {};
    const LabelTemplateDataFields &f = *e.field;
    const QString type = f.type.value_or(QString());
    if (isTextKind(f)) {
        const LabelTextLines t = labelLayoutText(e);
        const auto box = textBoxWidth(f, e.scale, e.boxWidth);
        const double w = box ? *box : t.width * labelStretch(f.width);
        return {w, qMax<qsizetype>(1, t.lines.size()) * t.lineHeight * labelStretch(f.height)};
    }
    if (type == QLatin1String("qrcode")) {
        const double side = f.width * e.scale;
        return {side, side + (e.showTitle && !f.title.isEmpty() ? 14.0 : 0.0)};
    }
    if (type == QLatin1String("image")) {
        const QImage img = labelElementImage(e);
        return {f.width * e.scale, labelImageHeight(e, img)};
    }
    if (type == QLatin1String("barcode")) {
        double h = f.height * e.scale;
        if (!e.value.isEmpty() && f.bold == 1)
            h += 9 * e.scale / 3.3 * 1.2;
        return {labelBarcodeWidth(f, e.scale), h};
    }
    return {};
}

void paintElement(QPainter &p, const Element &e) {
    if (!e.field)
        return;
    const LabelTemplateDataFields &f = *e.field;
    const QString type = f.type.value_or(QString());
    const QSizeF size = elementSize(e);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (isTextKind(f)) {
        const LabelTextLines t = labelLayoutText(e);
        const double sx = labelStretch(f.width), sy = labelStretch(f.height);
        const double textW = t.width * sx;
        double left = 0;
        const Qt::Alignment a = labelAlign(f.align);
        if (a == Qt::AlignHCenter)
            left = (size.width() - textW) / 2;
        else if (a == Qt::AlignRight)
            left = size.width() - textW;
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(labelTextFont(f, e.scale));
        p.setPen(QColor::fromRgba(e.selected ? kSelected : kText));
        p.translate(left, 0);
        p.scale(sx, sy);
        const QFontMetricsF fm(p.font());
        for (int i = 0; i < t.lines.size(); ++i) {
            const QRectF line(0, i * t.lineHeight, t.width, t.lineHeight);
            double x = 0;
            const double lw = fm.horizontalAdvance(t.lines[i]);
            if (a == Qt::AlignHCenter)
                x = (t.width - lw) / 2;
            else if (a == Qt::AlignRight)
                x = t.width - lw;
            const double base = line.top() + (t.lineHeight - fm.height()) / 2 + fm.ascent();
            p.drawText(QPointF(x, base), t.lines[i]);
        }
        p.restore();
        return;
    }
    const QRectF box(QPointF(0, 0), size);
    if (type == QLatin1String("qrcode")) {
        const double side = f.width * e.scale;
        const QImage qr = qrImage(e.value, qMax(1, int(std::lround(side))));
        if (!qr.isNull())
            p.drawImage(QRectF(0, 0, side, side), qr);
        if (e.showTitle && !f.title.isEmpty())
            labelSmallText(p, QRectF(0, side, side, 14), f.title, 0xFF999999, 10);
    } else if (type == QLatin1String("image")) {
        const QImage img = labelElementImage(e);
        if (!img.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(box, img);
        }
    } else if (type == QLatin1String("barcode")) {
        const double w = labelBarcodeWidth(f, e.scale), h = f.height * e.scale;
        if (e.value.isEmpty()) {
            labelSmallText(p, QRectF(0, 0, w, h), QStringLiteral("货品无条码"), kNoBarcode, 12);
        } else {
            const Bars bars = encodeBarcode(symbology(f.exValue), e.value);
            if (!bars.error.isEmpty()) {
                labelSmallText(p, QRectF(0, 0, w, h), bars.error, 0xFF999999, 10);
            } else {
                const double module = w / bars.image.width();
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                for (int x = 0; x < bars.image.width();) {
                    if (qGray(bars.image.pixel(x, 0)) >= 128) {
                        ++x;
                        continue;
                    }
                    int run = x;
                    while (run < bars.image.width() && qGray(bars.image.pixel(run, 0)) < 128)
                        ++run;
                    p.drawRect(QRectF(x * module, 0, (run - x) * module, h));
                    x = run;
                }
            }
            if (f.bold == 1) {
                QFont font(fontFamily());
                font.setPixelSize(qMax(1, int(std::lround(9 * e.scale / 3.3))));
                p.setFont(font);
                p.setPen(QColor::fromRgba(kText));
                p.drawText(QRectF(0, h, w, size.height() - h), Qt::AlignCenter, e.value);
            }
        }
    }
    if (e.selected && (type == QLatin1String("qrcode") || type == QLatin1String("image") ||
                       type == QLatin1String("barcode"))) {
        QColor overlay = QColor::fromRgba(kSelected);
        overlay.setAlphaF(0.5);
        p.fillRect(box, overlay);
    }
    p.restore();
}

double elementLeft(const LabelTemplateDataFields &f, double scale, bool spanFromLeft) {
    if (spanFromLeft && f.spaceBetween != 0)
        return 0;
    return double(f.x) * scale;
}

Bars encodeBarcode(const QString &sym, const QString &value) {
    Bars out;
    try {
        ZXing::MultiFormatWriter writer(labelZxingFormat(sym));
        writer.setMargin(0);
        const ZXing::BitMatrix m = writer.encode(value.toStdWString(), 0, 1);
        if (m.width() <= 0) {
            out.error = tt("条码无法生成");
            return out;
        }
        out.image = QImage(m.width(), 1, QImage::Format_Grayscale8);
        for (int x = 0; x < m.width(); ++x)
            out.image.setPixel(x, 0, m.get(x, 0) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    } catch (const std::exception &ex) {
        out.error = QString::fromUtf8(ex.what());
        if (out.error.isEmpty())
            out.error = tt("条码无法生成");
    }
    return out;
}

QImage qrImage(const QString &text, int side) {
    const QByteArray utf8 = text.toUtf8();
    QRcode *code = QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char *>(utf8.constData()), 0,
                                     QR_ECLEVEL_L);
    if (!code)
        return QImage();
    const int n = code->width;
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const double m = double(side) / n;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (code->data[y * n + x] & 1)
                    p.drawRect(QRectF(x * m, y * m, m, m));
    }
    QRcode_free(code);
    return img;
}

QImage fieldImage(const LabelTemplateDataFields &f) {
    if (!f.imageBytes)
        return QImage();
    const auto &v = *f.imageBytes;
    QByteArray bytes;
    if (v.is_string()) {
        bytes = QByteArray::fromBase64(QByteArray::fromStdString(v.get<std::string>()));
    } else if (v.is_array()) {
        for (const auto &b : v)
            if (b.is_number_integer())
                bytes.append(char(b.get<int>() & 0xff));
    }
    QImage img;
    if (!bytes.isEmpty())
        img.loadFromData(bytes);
    return img;
}

void paintCard(QPainter &p, const Card &card) {
    p.save();
    const QRectF area(QPointF(0, 0), card.cardSize);
    p.fillRect(area, Qt::white);
    p.setClipRect(area);
    if (card.fields) {
        for (int i = 0; i < card.fields->size(); ++i) {
            const LabelTemplateDataFields &f = card.fields->at(i);
            Element e;
            e.field = &f;
            e.scale = card.scale;
            e.boxWidth = card.boxWidth;
            e.value = f.value;
            if (card.imageOf)
                e.image = card.imageOf(i);
            p.save();
            p.translate(elementLeft(f, card.scale, card.spanFromLeft), double(f.y) * card.scale);
            paintElement(p, e);
            p.restore();
        }
    }
    p.restore();
}

QSizeF cardPixels(qint64 widthMm, qint64 heightMm, double scale) {
    return {double(std::lround(double(widthMm) * scale)), double(std::lround(double(heightMm) * scale))};
}

QImage renderCard(const Card &card) {
    const QSize px(qMax(1, int(std::lround(card.cardSize.width()))), qMax(1, int(std::lround(card.cardSize.height()))));
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    paintCard(p, card);
    return img;
}

} // namespace labelpaint
