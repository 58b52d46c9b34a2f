#include "standin_sheet_reader.h"

#include <QXmlStreamReader>
#include <QtEndian>
#include <zlib.h>

namespace standin {

namespace {

quint16 sheetReader16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 sheetReader32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// The archive's entries by name, inflated; none when it is no zip archive.
std::optional<QMap<QString, QByteArray>> sheetReaderEntries(const QByteArray &zip) {
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size())
        return std::nullopt;
    const int count = sheetReader16(zip, end + 10);
    qsizetype at = sheetReader32(zip, end + 16);
    QMap<QString, QByteArray> out;
    for (int i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || sheetReader32(zip, at) != 0x02014b50)
            return std::nullopt;
        const quint16 method = sheetReader16(zip, at + 10);
        const quint32 packed = sheetReader32(zip, at + 20), size = sheetReader32(zip, at + 24);
        const quint16 nameLen = sheetReader16(zip, at + 28), extraLen = sheetReader16(zip, at + 30),
                      commentLen = sheetReader16(zip, at + 32);
        const quint32 local = sheetReader32(zip, at + 42);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLen));
        at += 46 + nameLen + extraLen + commentLen;
        if (qsizetype(local) + 30 > zip.size() || size > 64u * 1024 * 1024)
            return std::nullopt;
        const qsizetype data = local + 30 + sheetReader16(zip, local + 26) + sheetReader16(zip, local + 28);
        if (data + qsizetype(packed) > zip.size())
            return std::nullopt;
        if (method == 0) {
            out.insert(name, zip.mid(data, packed));
            continue;
        }
        if (method != 8)
            return std::nullopt;
        QByteArray inflated(qsizetype(size), '\0');
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData() + data));
        z.avail_in = packed;
        z.next_out = reinterpret_cast<Bytef *>(inflated.data());
        z.avail_out = size;
        const int result = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (result != Z_STREAM_END)
            return std::nullopt;
        out.insert(name, inflated);
    }
    return out;
}

// "B12" -> column 1 (0-based).
int sheetReaderColumn(const QString &ref) {
    int column = 0;
    for (const QChar c : ref) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return column - 1;
}

} // namespace

std::optional<QMap<int, QStringList>> readFirstSheet(const QByteArray &workbook) {
    const auto entries = sheetReaderEntries(workbook);
    if (!entries || !entries->contains(QStringLiteral("xl/worksheets/sheet1.xml")))
        return std::nullopt;
    QStringList shared;
    {
        QXmlStreamReader xml(entries->value(QStringLiteral("xl/sharedStrings.xml")));
        QString text;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                text.clear();
            else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
                text += xml.readElementText();
            else if (xml.isEndElement() && xml.name() == QLatin1String("si"))
                shared << text;
        }
    }
    QMap<int, QStringList> rows;
    QXmlStreamReader xml(entries->value(QStringLiteral("xl/worksheets/sheet1.xml")));
    int row = 0, column = 0;
    QString type, value;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            row = xml.attributes().value(QLatin1String("r")).toInt();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            column = sheetReaderColumn(xml.attributes().value(QLatin1String("r")).toString());
            type = xml.attributes().value(QLatin1String("t")).toString();
            value.clear();
        } else if (xml.isStartElement() && (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
            value += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c") && row > 0 && column >= 0) {
            const QString text = type == QLatin1String("s") ? shared.value(value.toInt()) : value;
            QStringList &cells = rows[row];
            while (cells.size() <= column)
                cells << QString();
            cells[column] = text;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return rows;
}

} // namespace standin
