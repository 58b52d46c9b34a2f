#include "model/print/printer_bytes.h"

#include "model/print/print_job_lines.h"
#include "json/json_value.h"
#include "model/print/print_line_data.h"
#include "util/language.h"

#include <QImage>
#include <QStringEncoder>

namespace {
qint64 labelConfigInt(const Json &config, const char *key) {
    const auto it = config.find(key);
    return it != config.end() && it->is_number() ? qint64(it->get<double>()) : 0;
}

// A quoted command argument: a quote is written as the printer's escape, and control
// characters (a line end would start a command of its own) print as spaces.
QByteArray labelQuoted(QStringEncoder &encoder, const QString &text) {
    QString clean = text;
    for (QChar &c : clean)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    QByteArray bytes = encoder.encode(clean);
    bytes.replace("\"", "\\[\"]");
    return '"' + bytes + '"';
}

QByteArray labelSymbology(const QString &type) {
    const QString t = type.toUpper();
    if (t.isEmpty() || t == QLatin1String("CODE128") || t == QLatin1String("128"))
        return "128";
    if (t == QLatin1String("EAN13"))
        return "EAN13";
    if (t == QLatin1String("39") || t == QLatin1String("CODE39"))
        return "39";
    if (t == QLatin1String("93") || t == QLatin1String("CODE93"))
        return "93";
    if (t == QLatin1String("UPCA"))
        return "UPCA";
    if (t == QLatin1String("ITF") || t == QLatin1String("25"))
        return "25";
    return {};
}

QByteArray labelNum(qint64 v) { return QByteArray::number(v); }
} // namespace

PrinterBytes encodeLabelJob(const Json &config, const QList<Json> &lines, const QString &cjkFont) {
    PrinterBytes out;
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid()) {
        out.error = tt(QStringLiteral("系统缺少GB18030编码，无法打印"));
        return out;
    }
    const auto fail = [&out](const QString &why) {
        out.bytes.clear();
        out.error = why;
        return out;
    };
    QByteArray &b = out.bytes;
    b += "SIZE " + labelNum(labelConfigInt(config, "width")) + " mm," + labelNum(labelConfigInt(config, "height")) +
         " mm\r\n";
    b += "GAP " + labelNum(labelConfigInt(config, "gap")) + " mm,0 mm\r\n";
    b += "DIRECTION 1\r\nREFERENCE 0,0\r\n";
    const QByteArray font = labelQuoted(encoder, cjkFont);
    bool open = false; // a label has been cleared and is being drawn
    for (const auto &map : lines) {
        const PrintLineData line = PrintLineData::fromJson(map);
        if (!open) {
            b += "CLS\r\n";
            open = true;
        }
        const QByteArray at = labelNum(qint64(line.x)) + ',' + labelNum(qint64(line.y)) + ',';
        if (line.type == QLatin1String("text")) {
            b += "TEXT " + at + font + ",0," + labelNum(qBound(1, line.width, 10)) + ',' +
                 labelNum(qBound(1, line.height, 10)) + ',' + labelQuoted(encoder, line.content) + "\r\n";
        } else if (line.type == QLatin1String("barcode")) {
            const QByteArray symbology = labelSymbology(line.barcodeType);
            if (symbology.isEmpty())
                return fail(ttArgs(QStringLiteral("标签打印机不支持条码类型“%s”"), {line.barcodeType}));
            if (const QString problem = printjob::labelBarcodeProblem(line.barcodeType, line.content); !problem.isEmpty())
                return fail(problem);
            const int narrow = qMax(1, line.width);
            b += "BARCODE " + at + '"' + symbology + "\"," + labelNum(qMax(1, line.height)) + ',' +
                 labelNum(line.weight == 1 ? 1 : 0) + ",0," + labelNum(narrow) + ',' + labelNum(2 * narrow) + ',' +
                 labelQuoted(encoder, line.content) + "\r\n";
        } else if (line.type == QLatin1String("qrcode")) {
            b += "QRCODE " + at + "L," + labelNum(qBound(1, line.width, 10)) + ",A,0," +
                 labelQuoted(encoder, line.content) + "\r\n";
        } else if (line.type == QLatin1String("image")) {
            QImage image;
            image.loadFromData(QByteArray::fromBase64(line.content.toLatin1()));
            if (image.isNull())
                return fail(tt(QStringLiteral("标签图片无法解码，打印已取消")));
            if (line.width > 0 && line.height > 0)
                image = image.scaled(line.width, line.height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            const int rowBytes = (image.width() + 7) / 8;
            // The printer prints the cleared bits.
            b += "BITMAP " + at + labelNum(rowBytes) + ',' + labelNum(image.height()) + ",0,";
            b += printerRasterBits(image, true);
            b += "\r\n";
        } else if (line.type == QLatin1String("copy")) {
            if (line.size > 0)
                b += "PRINT 1," + labelNum(line.size) + "\r\n";
            open = false;
        }
    }
    return out;
}
