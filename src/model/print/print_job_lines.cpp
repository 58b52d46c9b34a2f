#include "model/print/print_job_lines.h"

#include "entity/other/cloud_device_entity.h"
#include "entity/other/receipt_config_entity.h"
#include "model/print/print_row.h"
#include "util/language.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <limits>

namespace printjob {

namespace {
// A figure of a template or a line as a whole number of dots or characters. Templates come from the
// service: a scale or size past int's range (or not a number) is held at the range's end, never
// converted out of range.
int wholeOf(double v) {
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}
} // namespace


Json receiptConfig(const std::optional<ReceiptConfigEntity> &config, bool commandMode,
                   std::optional<double> templateMarginLeft) {
    const ReceiptConfigEntity c = config.value_or(ReceiptConfigEntity{});
    Json map = {{"iniFeedLines", c.iniFeedLines.value_or(0)},
                {"endFeedLines", c.endFeedLines.value_or(0)},
                {"openTill", c.openTill.value_or(false) ? 1 : 0},
                {"cutPaper", c.cutPaper.value_or(false) ? 1 : 0}};
    if (commandMode && templateMarginLeft)
        map["leftMargin"] = qint64(std::round(*templateMarginLeft * kReceiptDotsPerMm * 0.37));
    return map;
}

namespace {
bool receiptTextCell(const PrintCell &cell) {
    const QString type = cell.field().type.value_or(QString());
    return type == QLatin1String("text") || type == QLatin1String("field") || type == QLatin1String("total");
}

PrintLineData receiptMarker(const char *type, int linefeed = 0) {
    PrintLineData d;
    d.type = QString::fromLatin1(type);
    d.linefeed = linefeed;
    return d;
}
} // namespace

QList<PrintLineData> receiptBillLines(const QList<std::shared_ptr<PrintRow>> &rows) {
    QList<PrintLineData> lines;
    for (const auto &row : rows) {
        if (!row)
            continue;
        if (row->templateRow && row->templateRow->rowType.value_or(QString()) == QLatin1String("image"))
            continue;
        if (row->startTableLine)
            lines << receiptMarker("startTableLine");
        const qsizetype first = lines.size();
        for (const auto &cell : row->cells) {
            if (!cell || !receiptTextCell(*cell))
                continue;
            const auto &f = cell->field();
            PrintLineData d;
            d.type = QStringLiteral("text");
            d.content = cell->text;
            d.size = int(f.width / 24);
            d.align = int(f.align.value_or(0));
            d.weight = int(f.weight);
            d.width = wholeOf(std::trunc((double(f.width) + 1) * f.widthScale));
            d.height = wholeOf(std::trunc((double(f.height) + double(row->rowHeight) + 1) * f.heightScale));
            lines << d;
        }
        // The row's last printed cell ends the printed line, even when a picture cell follows it.
        if (lines.size() > first)
            lines.last().linefeed = 1;
        if (row->endTableLine)
            lines << receiptMarker("endTableLine");
    }
    return lines;
}

QList<PrintLineData> receiptCommandJob(const QList<QList<std::shared_ptr<PrintRow>>> &bills) {
    QList<PrintLineData> lines;
    for (qsizetype i = 0; i < bills.size(); ++i) {
        lines << receiptBillLines(bills.at(i));
        lines << receiptMarker("line", 1);
        if (i + 1 < bills.size())
            lines << receiptMarker("cutPaper");
    }
    return lines;
}

std::optional<PrintLineData> receiptImageLine(const QByteArray &png) {
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (png.isEmpty() || !size.isValid() || size.isEmpty())
        return std::nullopt;
    PrintLineData d;
    d.type = QStringLiteral("image");
    d.content = QString::fromLatin1(png.toBase64());
    d.width = size.width();
    d.height = size.height();
    d.linefeed = 1;
    return d;
}

QList<PrintLineData> receiptGraphicJob(const QList<QByteArray> &billPictures) {
    QList<PrintLineData> lines;
    for (qsizetype i = 0; i < billPictures.size(); ++i) {
        if (const auto image = receiptImageLine(billPictures.at(i)))
            lines << *image;
        lines << receiptMarker("line", 1);
        if (i + 1 < billPictures.size())
            lines << receiptMarker("cutPaper");
    }
    return lines;
}

QList<QPair<QString, QString>> cloudJobFields(const CloudDeviceDataRow &printer, int imageWidth, int imageHeight,
                                              std::optional<int> labelDpi, int copies) {
    const double dpi = labelDpi ? double(*labelDpi) : 203.0;
    const auto tenths = [dpi](int dots) { return QString::number(qint64(std::trunc(dots / dpi * 25.4 * 10))); };
    QList<QPair<QString, QString>> fields = {
        {QStringLiteral("deviceId"), printer.deviceId},
        {QStringLiteral("deviceKey"), printer.deviceKey},
        {QStringLiteral("devicePort"), QString::number(printer.port)},
        {QStringLiteral("printerModel"), printer.driverName},
        {QStringLiteral("dmPaperSize"), QStringLiteral("0")},
        {QStringLiteral("jpAutoScale"), QStringLiteral("4")},
    };
    if (labelDpi)
        fields.append({QStringLiteral("optDpi"), QString::number(*labelDpi)});
    fields.append({QStringLiteral("jpScale"), QStringLiteral("fit")});
    fields.append({QStringLiteral("jpAutoAlign"), QStringLiteral("z1")});
    fields.append({QStringLiteral("dmPaperLength"), tenths(imageHeight)});
    fields.append({QStringLiteral("dmPaperWidth"), tenths(imageWidth)});
    if (labelDpi)
        fields.append({QStringLiteral("dmCopies"), QString::number(copies)});
    return fields;
}

Json labelConfig(const LabelTemplateData &tmpl) {
    return Json{{"width", tmpl.width}, {"height", tmpl.height}, {"gap", tmpl.gap}};
}

double labelSpreadX(const LabelTemplateDataFields &f, double templateWidth) {
    if (f.spaceBetween != 1 || !f.labelWidth)
        return double(f.x);
    // The recorded width is the drawn one, already stretched by the magnification.
    const double rest = templateWidth - *f.labelWidth / 3.6;
    if (f.align == 0)
        return 0;
    if (f.align == 1)
        return std::trunc(rest / 2);
    if (f.align == 2)
        return std::round(rest);
    return double(f.x);
}

int labelCopies(double qty, bool expand) {
    if (!expand)
        return 1;
    return wholeOf(std::abs(std::ceil(qty)));
}

namespace {
int labelCharUnits(QChar c) { return c.unicode() > 255 ? 2 : 1; }

PrintLineData labelLine(const char *type, double x, double y) {
    PrintLineData d;
    d.type = QString::fromLatin1(type);
    d.x = x;
    d.y = y;
    return d;
}

bool labelDigitsOnly(const QString &s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The GS1 check digit of the leading digits (EAN-13 and UPC-A alike).
int labelCheckDigit(const QString &digits) {
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits.at(digits.size() - 1 - i).unicode() - u'0';
        sum += (i % 2 == 0) ? d * 3 : d;
    }
    return (10 - sum % 10) % 10;
}

QByteArray labelFieldImageBytes(const LabelTemplateDataFields &f) {
    if (!f.imageBytes)
        return {};
    const Json &v = *f.imageBytes;
    if (v.is_string())
        return QByteArray::fromBase64(QByteArray::fromStdString(v.get<std::string>()));
    QByteArray out;
    if (v.is_array())
        for (const auto &b : v)
            if (b.is_number_integer())
                out.append(char(b.get<int>() & 0xff));
    return out;
}
} // namespace

QStringList labelWrapPieces(const QString &value, int capacity, qint64 align) {
    QStringList pieces;
    QString piece;
    int units = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const bool last = i + 1 == value.size();
        if (!last && !piece.isEmpty() && units + labelCharUnits(c) >= capacity) {
            pieces << piece;
            piece.clear();
            units = 0;
        }
        piece += c;
        units += labelCharUnits(c);
    }
    if (!piece.isEmpty())
        pieces << piece;
    for (QString &p : pieces) {
        int u = 0;
        for (QChar c : p)
            u += labelCharUnits(c);
        if (u >= capacity)
            continue;
        if (align == 1) {
            const QString pad((capacity - u) / 2, u' ');
            p = pad + p + pad;
        } else if (align == 2) {
            p = QString(capacity - u, u' ') + p;
        }
    }
    return pieces;
}

QString labelBarcodeProblem(const QString &symbology, const QString &content) {
    const QString type = symbology.toUpper();
    if (type == QLatin1String("EAN13")) {
        if (!labelDigitsOnly(content) || (content.size() != 12 && content.size() != 13) ||
            (content.size() == 13 && labelCheckDigit(content.left(12)) != content.at(12).unicode() - u'0'))
            return ttArgs(QStringLiteral("条码“%s”不是有效的EAN13条码"), {content});
    } else if (type == QLatin1String("UPCA")) {
        if (!labelDigitsOnly(content) || (content.size() != 11 && content.size() != 12) ||
            (content.size() == 12 && labelCheckDigit(content.left(11)) != content.at(11).unicode() - u'0'))
            return ttArgs(QStringLiteral("条码“%s”不是有效的UPC-A条码"), {content});
    } else if (type == QLatin1String("ITF")) {
        if (!labelDigitsOnly(content))
            return ttArgs(QStringLiteral("条码“%s”不是有效的ITF条码"), {content});
    }
    return {};
}

LabelLines labelCommandJob(const LabelTemplateData &tmpl, const QList<LabelJobEntry> &entries, int dpi, bool expand) {
    LabelLines out;
    const double d = dpi / 25.4;
    const double W = double(tmpl.width);
    for (const auto &entry : entries) {
        if (entry.qty == 0)
            continue;
        const int copies = labelCopies(entry.qty, expand);
        // Lines without a copy would be drawn onto the next label.
        if (copies <= 0)
            continue;
        for (const auto &f : entry.fields) {
            const QString type = f.type.value_or(QString());
            const double y = double(f.y) * d;
            if (type == QLatin1String("text") || type == QLatin1String("field") || type == QLatin1String("total")) {
                const int m = wholeOf(std::ceil(f.width));
                const int n = wholeOf(std::ceil(f.height));
                const double x = labelSpreadX(f, W);
                if (f.wrap != 1) {
                    if (f.value.isEmpty())
                        continue;
                    PrintLineData t = labelLine("text", x * d, y);
                    t.content = f.value;
                    t.width = m;
                    t.height = n;
                    out.lines << t;
                    continue;
                }
                const int capacity = wholeOf(std::ceil(((W - x) * d - 12) / (qMax(1, m) * 12.0)));
                const QStringList pieces = labelWrapPieces(f.value, capacity, f.align);
                for (qsizetype k = 0; k < pieces.size(); ++k) {
                    PrintLineData t = labelLine("text", x * d, y + double(k) * n * 24);
                    t.content = pieces.at(k);
                    t.width = m;
                    t.height = n;
                    out.lines << t;
                }
            } else if (type == QLatin1String("barcode")) {
                // The field's filled value, as the preview draws it (barcode, code, batch or serial).
                if (f.value.isEmpty())
                    continue;
                const QString symbology = f.exValue.value_or(QStringLiteral("CODE128"));
                if (const QString problem = labelBarcodeProblem(symbology, f.value); !problem.isEmpty()) {
                    out.error = problem;
                    out.lines.clear();
                    return out;
                }
                const int factor = wholeOf(std::trunc(f.width / 14));
                PrintLineData b = labelLine("barcode", double(f.x) * d, y);
                b.content = f.value;
                b.barcodeType = symbology;
                b.weight = int(f.bold);
                b.width = (factor == 0 ? 2 : factor) * wholeOf(std::ceil(dpi / 203.0));
                b.height = wholeOf(std::round(f.height * d));
                out.lines << b;
            } else if (type == QLatin1String("image")) {
                const QByteArray bytes = labelFieldImageBytes(f);
                if (f.value.isEmpty() || bytes.isEmpty())
                    continue;
                PrintLineData i = labelLine("image", double(f.x) * d, y);
                i.content = QString::fromLatin1(bytes.toBase64());
                i.width = wholeOf(std::round(f.width * d));
                i.height = wholeOf(std::round(f.height * d));
                out.lines << i;
            } else if (type == QLatin1String("qrcode")) {
                if (f.value.isEmpty())
                    continue;
                const qsizetype len = f.value.size();
                const int v = len <= 20 ? 2 : len <= 40 ? 3 : len <= 60 ? 4 : 5;
                PrintLineData q = labelLine("qrcode", double(f.x) * d, y);
                q.content = f.value;
                q.width = wholeOf(std::round(f.width * d / (4 * v + 17)));
                out.lines << q;
            }
        }
        PrintLineData copy = labelLine("copy", 0, 0);
        copy.size = copies;
        out.lines << copy;
    }
    return out;
}

QList<PrintLineData> labelGraphicJob(const LabelTemplateData &tmpl, const QList<LabelCard> &cards, int dpi,
                                     bool cloud) {
    QList<PrintLineData> lines;
    const double d = dpi / 25.4;
    for (const auto &card : cards) {
        if (card.png.isEmpty() || card.copies <= 0)
            continue;
        PrintLineData i = labelLine("image", 0, 0);
        i.content = QString::fromLatin1(card.png.toBase64());
        i.width = wholeOf(std::round(double(tmpl.width) * d));
        i.height = wholeOf(std::round(double(tmpl.height) * d));
        if (cloud)
            i.dmCopies = card.copies;
        lines << i;
        PrintLineData copy = labelLine("copy", 0, 0);
        copy.size = card.copies;
        lines << copy;
    }
    return lines;
}

} // namespace printjob
