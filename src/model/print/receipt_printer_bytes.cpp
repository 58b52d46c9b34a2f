#include "model/print/printer_bytes.h"

#include "json/json_value.h"
#include "model/print/print_line_data.h"
#include "util/language.h"

#include <QImage>
#include <QStringEncoder>

namespace {
int receiptConfigInt(const Json &config, const char *key) {
    const auto it = config.find(key);
    return it != config.end() && it->is_number() ? int(it->get<double>()) : 0;
}

char receiptByte(int v) { return char(qBound(0, v, 255)); }

// Text as the printer reads it in its Chinese mode. Control characters would be taken for
// commands, so they print as spaces.
QByteArray receiptText(QStringEncoder &encoder, const QString &text) {
    QString clean = text;
    for (QChar &c : clean)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    return encoder.encode(clean);
}

int receiptMag(int v) { return qBound(1, v, 8) - 1; }

void receiptAlign(QByteArray &out, int align) {
    out.append("\x1b\x61", 2);
    out.append(char(align == 0 ? 0 : align == 1 ? 1 : 2));
}

QImage receiptDecodeImage(const QString &base64) {
    QImage image;
    image.loadFromData(QByteArray::fromBase64(base64.toLatin1()));
    return image;
}
} // namespace

QByteArray printerRasterBits(const QImage &source, bool blackIsZero) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int rowBytes = (image.width() + 7) / 8;
    QByteArray bits(qsizetype(rowBytes) * image.height(), blackIsZero ? char(0xff) : char(0));
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        char *row = bits.data() + qsizetype(y) * rowBytes;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int lum = (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
            const bool dark = qAlpha(c) >= 128 && lum < 128;
            if (!dark)
                continue;
            const uchar mask = uchar(0x80 >> (x % 8));
            row[x / 8] = char(blackIsZero ? uchar(row[x / 8]) & uchar(~mask) : uchar(row[x / 8]) | mask);
        }
    }
    return bits;
}

PrinterBytes encodeReceiptJob(const Json &config, const QList<Json> &lines) {
    PrinterBytes out;
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid()) {
        out.error = tt(QStringLiteral("系统缺少GB18030编码，无法打印"));
        return out;
    }
    QByteArray &b = out.bytes;
    b.append("\x1b\x40", 2); // initialise
    b.append("\x1c\x26", 2); // Chinese mode: CJK and box glyphs two columns wide
    if (config.contains("leftMargin")) {
        const int margin = qBound(0, receiptConfigInt(config, "leftMargin"), 65535);
        b.append("\x1d\x4c", 2);
        b.append(char(margin & 0xff));
        b.append(char(margin >> 8));
    }
    if (const int feed = receiptConfigInt(config, "iniFeedLines"); feed > 0) {
        b.append("\x1b\x64", 2);
        b.append(receiptByte(feed));
    }

    QList<PrintLineData> pending; // the cells of the line being gathered
    const auto flush = [&b, &pending, &encoder] {
        if (pending.isEmpty())
            return;
        const bool single = pending.size() == 1;
        if (single)
            receiptAlign(b, pending.first().align);
        for (const auto &cell : pending) {
            b.append("\x1d\x21", 2);
            b.append(char((receiptMag(cell.width) << 4) | receiptMag(cell.height)));
            b.append("\x1b\x45", 2);
            b.append(char(cell.weight > 0 ? 1 : 0));
            b.append(receiptText(encoder, cell.content));
            b.append("\x1d\x21\x00", 3);
            b.append("\x1b\x45\x00", 3);
        }
        b.append('\n');
        if (single)
            receiptAlign(b, 0);
        pending.clear();
    };

    for (const auto &map : lines) {
        const PrintLineData line = PrintLineData::fromJson(map);
        if (line.type == QLatin1String("text")) {
            pending << line;
            if (line.linefeed == 1)
                flush();
            continue;
        }
        flush();
        if (line.type == QLatin1String("startTableLine")) {
            b.append("\x1b\x33\x18", 3); // line spacing 24 dots: box glyphs touch
        } else if (line.type == QLatin1String("endTableLine")) {
            b.append("\x1b\x32", 2);
        } else if (line.type == QLatin1String("line")) {
            b.append('\n');
        } else if (line.type == QLatin1String("cutPaper")) {
            b.append("\x1d\x56\x42\x00", 4);
        } else if (line.type == QLatin1String("image")) {
            const QImage image = receiptDecodeImage(line.content);
            if (image.isNull() || image.width() > 65535 * 8) {
                out.bytes.clear();
                out.error = tt(QStringLiteral("小票图片无法解码，打印已取消"));
                return out;
            }
            const int rowBytes = (image.width() + 7) / 8;
            const QByteArray bits = printerRasterBits(image);
            if (line.align == 1)
                receiptAlign(b, 1);
            for (int top = 0; top < image.height(); top += kReceiptRasterBand) {
                const int rows = qMin(kReceiptRasterBand, image.height() - top);
                b.append("\x1d\x76\x30\x00", 4);
                b.append(char(rowBytes & 0xff));
                b.append(char(rowBytes >> 8));
                b.append(char(rows & 0xff));
                b.append(char(rows >> 8));
                b.append(bits.constData() + qsizetype(top) * rowBytes, qsizetype(rows) * rowBytes);
            }
            if (line.align == 1)
                receiptAlign(b, 0);
        }
        // Other types carry nothing for a receipt printer.
    }
    flush();

    if (const int feed = receiptConfigInt(config, "endFeedLines"); feed > 0) {
        b.append("\x1b\x64", 2);
        b.append(receiptByte(feed));
    }
    if (receiptConfigInt(config, "openTill") == 1)
        b.append("\x1b\x70\x00\x19\xfa", 5);
    if (receiptConfigInt(config, "cutPaper") == 1)
        b.append("\x1d\x56\x42\x00", 4);
    return out;
}
