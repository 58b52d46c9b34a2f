#include "model/xlsx_reader.h"

#include "util/language.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QXmlStreamReader>
#include <QtConcurrent>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <unzip.h>

namespace {

using Kind = XlsxError::Kind;

constexpr qint64 kMaxSheetRows = 1048576; // the spreadsheet's own limits
constexpr int kMaxSheetColumns = 16384;
constexpr int kKeptColumns = 20; // A to T

const XlsxCell &emptyCell() {
    static const XlsxCell cell;
    return cell;
}

QString unreadableSheetText() { return tt(QStringLiteral("excel文件读取失败！请确认是否为xlsx格式的文件")); }

// The folder part of a part name, with its slash ("xl/").
QString folderOf(const QString &part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relation's target as a part name; absent when it leaves the archive.
std::optional<QString> resolveTarget(const QString &base, const QString &target) {
    QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1) : base + target;
    QStringList out;
    for (const QString &seg : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (seg == QLatin1String("."))
            continue;
        if (seg == QLatin1String("..")) {
            if (out.isEmpty())
                return std::nullopt;
            out.removeLast();
            continue;
        }
        out << seg;
    }
    if (out.isEmpty())
        return std::nullopt;
    return out.join(QLatin1Char('/'));
}

// "B12" → column 2 and row 12; either may be absent (0).
bool parseCellRef(QStringView ref, int &column, qint64 &row) {
    column = 0;
    row = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t c = ref[i].unicode();
        if (c >= u'a' && c <= u'z')
            column = column * 26 + (c - u'a' + 1);
        else if (c >= u'A' && c <= u'Z')
            column = column * 26 + (c - u'A' + 1);
        else
            break;
        if (column > kMaxSheetColumns)
            return false;
    }
    for (; i < ref.size(); ++i) {
        const char16_t c = ref[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        row = row * 10 + (c - u'0');
        if (row > kMaxSheetRows)
            return false;
    }
    return true;
}

bool attrTrue(QStringView v) { return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0; }

} // namespace

const XlsxCell &XlsxSheet::cell(qint64 row, int column) const {
    if (row < 1 || row > rows.size() || column < 1)
        return emptyCell();
    const auto &r = rows[row - 1];
    return column > r.size() ? emptyCell() : r[column - 1];
}

int XlsxSheet::width(qint64 row) const { return row < 1 || row > widths.size() ? 0 : widths[row - 1]; }

QString XlsxReader::numberText(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    char buf[400];
    const double mag = std::fabs(value);
    const auto fmt = (mag >= 1e-6 && mag < 1e21) ? std::chars_format::fixed : std::chars_format::general;
    const auto res = std::to_chars(buf, buf + sizeof buf, value, fmt);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString XlsxReader::serialDateText(double serial, bool date1904, bool timeOnly) {
    // Seconds of the day, rounded as the spreadsheet shows them.
    qint64 whole = qint64(std::floor(serial));
    qint64 secs = qint64(std::llround((serial - double(whole)) * 86400.0));
    if (secs >= 86400) {
        ++whole;
        secs -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(int(secs));
    if (timeOnly && whole == 0)
        return time.toString(QStringLiteral("HH:mm:ss"));
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(whole);
    } else {
        // Serial 60 is 29 February 1900, a day that never was; later serials count it.
        date = whole < 60 ? QDate(1899, 12, 31).addDays(whole) : QDate(1899, 12, 30).addDays(whole);
    }
    QString text = date.toString(Qt::ISODate);
    if (secs != 0)
        text += QLatin1Char('T') + time.toString(QStringLiteral("HH:mm:ss"));
    return text;
}

bool XlsxReader::isDateFormat(int numFmtId, const QString &formatCode) {
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 45 && numFmtId <= 47))
        return true;
    if (formatCode.isEmpty())
        return false;
    // Only the first section; quoted texts, escaped characters and [colours] say nothing.
    bool quoted = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode[i];
        if (quoted) {
            quoted = c != QLatin1Char('"');
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = formatCode.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                return false;
            const QString inner = formatCode.mid(i + 1, end - i - 1).toLower();
            // Elapsed time: [h], [mm], [ss].
            if (!inner.isEmpty() && std::all_of(inner.begin(), inner.end(), [&](QChar x) { return x == inner[0]; }) &&
                (inner[0] == QLatin1Char('h') || inner[0] == QLatin1Char('m') || inner[0] == QLatin1Char('s')))
                return true;
            i = end;
        } else if (c == QLatin1Char(';')) {
            return false;
        } else {
            const QChar l = c.toLower();
            if (l == QLatin1Char('y') || l == QLatin1Char('m') || l == QLatin1Char('d') || l == QLatin1Char('h') ||
                l == QLatin1Char('s'))
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------

struct XlsxReader::Job::State {
    enum class Phase { start, rootRels, workbook, workbookRels, styles, sheet, sharedStrings, done };

    QString path;
    XlsxLimits limits;
    qint64 fileBytes = 0;
    unzFile zip = nullptr;
    Phase phase = Phase::start;
    std::optional<XlsxError> error;

    // The part being read.
    bool partOpen = false;
    QString partName;
    qint64 partCap = 0;
    qint64 compressed = 0;
    qint64 inflated = 0;
    qint64 declared = 0; // what the directory says the part inflates to
    QXmlStreamReader xml;
    QByteArray buffer;

    // What the parts said.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    bool date1904 = false;
    QString firstSheetName;
    QString firstSheetRel;
    bool sawSheet = false;
    QHash<QString, QString> rels;        // workbook relation id → part name
    QString stylesPart, sharedStringsPart;
    QHash<int, QString> numFmts;         // custom number formats
    QList<quint8> xfKinds;               // per cell format: 0 plain, 1 date, 2 time only
    bool inCellXfs = false;

    // The sheet.
    XlsxSheet sheet;
    qint64 rowNum = 0;
    int colNum = 0;
    int cellCol = 0;
    QString cellType;
    int cellStyle = 0;
    QString cellValue, cellInline;
    int inValue = 0, inInline = 0, inInlineText = 0, inPhonetic = 0;
    bool cellFormula = false;
    qint64 keptChars = 0; // of cells and shared strings kept

    void keepChars(qsizetype n) {
        keptChars += n;
        if (keptChars > limits.maxKeptChars)
            fail(Kind::sharedStrings, tt(QStringLiteral("excel文件的文本过多，无法读取")));
    }
    bool valueCut = false;
    struct Pending {
        qint64 row;
        int col;
        qint64 index;
    };
    QList<Pending> pending;
    QSet<qint64> needed;

    // The shared strings.
    qint64 siIndex = 0;
    int inSi = 0, inSiText = 0, inSiPhonetic = 0;
    QString siText;
    QHash<qint64, QString> strings;

    ~State() {
        if (zip) {
            if (partOpen)
                unzCloseCurrentFile(zip);
            unzClose(zip);
        }
    }

    void fail(Kind kind, QString message) {
        if (!error)
            error = XlsxError{kind, std::move(message)};
    }
    void xmlFail(const QString &what) {
        fail(Kind::xml, ttArgs(QStringLiteral("excel文件内容格式错误：%s（%s 第%s行）"),
                               {what, partName, QString::number(xml.lineNumber())}));
    }

    bool keepRow(qint64 row) const { return limits.keepRows <= 0 || row <= limits.keepRows; }

    // ---- opening ----
    void open() {
        const QFileInfo info(path);
        if (!info.exists() || !info.isFile())
            return fail(Kind::io, ttArgs(QStringLiteral("无法读取文件：%s"), {info.fileName()}));
        if (info.size() > limits.maxFileBytes)
            return fail(Kind::tooLarge, ttArgs(QStringLiteral("excel文件太大（%s MB），不能超过 %s MB"),
                                               {QString::number(info.size() / 1048576.0, 'f', 1),
                                                QString::number(limits.maxFileBytes / 1048576)}));
        fileBytes = info.size();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(Kind::io, ttArgs(QStringLiteral("无法读取文件：%s"), {f.errorString()}));
        const QByteArray head = f.read(8);
        f.close();
        if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return fail(Kind::xlsFile, tt(QStringLiteral("不支持xls格式的文件，请在excel中另存为xlsx格式后再导入")));
        if (!head.startsWith("PK\x03\x04") && !head.startsWith("PK\x05\x06"))
            return fail(Kind::notZip, tt(QStringLiteral("文件不是xlsx格式的excel文件")));
        zip = unzOpen64(QFile::encodeName(path).constData());
        if (!zip)
            return fail(Kind::truncated, tt(QStringLiteral("excel文件已损坏或不完整")));
        phase = Phase::rootRels;
    }

    // Opens a part; false when it is not in the archive (or on an error, which is set).
    bool openPart(const QString &name, qint64 cap) {
        partName = name;
        if (unzLocateFile(zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return false;
        unz_file_info64 fi{};
        if (unzGetCurrentFileInfo64(zip, &fi, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            fail(Kind::truncated, tt(QStringLiteral("excel文件已损坏或不完整")));
            return false;
        }
        if ((fi.flag & 1) != 0 || (fi.compression_method != 0 && fi.compression_method != Z_DEFLATED)) {
            fail(Kind::unsupported, tt(QStringLiteral("excel文件已加密或使用了不支持的压缩方式")));
            return false;
        }
        if (qint64(fi.compressed_size) > fileBytes) {
            fail(Kind::truncated, tt(QStringLiteral("excel文件已损坏或不完整")));
            return false;
        }
        // What the directory declares is checked first; what is inflated is counted anyway.
        if (qint64(fi.uncompressed_size) > cap) {
            fail(Kind::inflateLimit, inflateText());
            return false;
        }
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            fail(Kind::truncated, tt(QStringLiteral("excel文件已损坏或不完整")));
            return false;
        }
        partOpen = true;
        partCap = cap;
        compressed = qMax<qint64>(1, qint64(fi.compressed_size));
        declared = qint64(fi.uncompressed_size);
        inflated = 0;
        xml.clear();
        xml.setNamespaceProcessing(true);
        buffer.resize(qsizetype(XlsxLimits::kChunkBytes));
        return true;
    }

    QString inflateText() const {
        return ttArgs(QStringLiteral("excel文件内容过大，无法读取：%s"), {partName});
    }

    // Inflates one chunk into the XML reader and handles its tokens; true when the part is done.
    template <class OnToken> bool feedPart(OnToken &&onToken) {
        const int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
        if (n < 0) {
            fail(Kind::truncated, tt(QStringLiteral("excel文件已损坏或不完整")));
            return true;
        }
        if (n > 0) {
            inflated += n;
            if (inflated > partCap ||
                (inflated > limits.ratioFloorBytes && inflated / compressed > limits.maxInflateRatio)) {
                fail(Kind::inflateLimit, inflateText());
                return true;
            }
            xml.addData(QByteArray(buffer.constData(), n));
        }
        while (!error) {
            const QXmlStreamReader::TokenType t = xml.readNext();
            if (t == QXmlStreamReader::Invalid) {
                if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && n > 0)
                    break; // more to come
                xmlFail(xml.errorString());
                break;
            }
            if (t == QXmlStreamReader::DTD) {
                // No DOCTYPE in a workbook: declared entities could expand without end.
                xmlFail(QStringLiteral("DOCTYPE"));
                break;
            }
            if (t == QXmlStreamReader::EndDocument)
                break;
            onToken();
        }
        if (error)
            return true;
        if (xml.tokenType() == QXmlStreamReader::EndDocument) {
            // The rest of the entry must inflate and check out too (its CRC is tested on close).
            const int more = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
            const int closed = unzCloseCurrentFile(zip);
            partOpen = false;
            if (more < 0 || closed != UNZ_OK)
                fail(Kind::truncated, tt(QStringLiteral("excel文件已损坏或不完整")));
            return true;
        }
        return false;
    }

    // ---- the parts ----
    void onRootRels() {
        if (xml.tokenType() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            return;
        const auto a = xml.attributes();
        if (a.value(QLatin1String("Type")).endsWith(u"/officeDocument") && a.value(QLatin1String("TargetMode")) != u"External") {
            if (auto t = resolveTarget(QString(), a.value(QLatin1String("Target")).toString()))
                workbookPart = *t;
        }
    }

    void onWorkbook() {
        if (xml.tokenType() != QXmlStreamReader::StartElement)
            return;
        if (xml.name() == u"workbookPr") {
            date1904 = attrTrue(xml.attributes().value(QLatin1String("date1904")));
        } else if (xml.name() == u"sheet" && !sawSheet) {
            sawSheet = true;
            const auto attrs = xml.attributes();
            firstSheetName = attrs.value(QLatin1String("name")).toString();
            for (const auto &a : attrs) {
                if (a.name() == u"id" && a.namespaceUri().contains(u"relationships"))
                    firstSheetRel = a.value().toString();
            }
        }
    }

    void onWorkbookRels() {
        if (xml.tokenType() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            return;
        const auto a = xml.attributes();
        if (a.value(QLatin1String("TargetMode")) == u"External")
            return;
        const auto target = resolveTarget(folderOf(workbookPart), a.value(QLatin1String("Target")).toString());
        if (!target)
            return;
        const QStringView type = a.value(QLatin1String("Type"));
        if (type.endsWith(u"/styles"))
            stylesPart = *target;
        else if (type.endsWith(u"/sharedStrings"))
            sharedStringsPart = *target;
        rels.insert(a.value(QLatin1String("Id")).toString(), *target);
    }

    void onStyles() {
        const auto t = xml.tokenType();
        if (t == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
            return;
        }
        if (t != QXmlStreamReader::StartElement)
            return;
        if (xml.name() == u"numFmt") {
            const auto a = xml.attributes();
            numFmts.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (xml.name() == u"xf" && inCellXfs) {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            quint8 kind = 0;
            if (isDateFormat(id, numFmts.value(id))) {
                const QString code = numFmts.value(id).toLower();
                const bool timeOnly = (id >= 18 && id <= 21) || (id >= 45 && id <= 47) ||
                                      (!code.isEmpty() && !code.contains(QLatin1Char('y')) &&
                                       !code.contains(QLatin1Char('d')));
                kind = timeOnly ? 2 : 1;
            }
            if (xfKinds.size() < 65536)
                xfKinds << kind;
        }
    }

    void appendText(QString &to, QStringView text) {
        const qsizetype room = qsizetype(XlsxLimits::kMaxCellChars) - to.size();
        if (room > 0)
            to += text.left(room);
    }

    void onSheet() {
        const auto t = xml.tokenType();
        if (t == QXmlStreamReader::Characters) {
            if (inValue)
                appendText(cellValue, xml.text());
            else if (inInlineText && !inPhonetic)
                appendText(cellInline, xml.text());
            return;
        }
        const QStringView name = xml.name();
        if (t == QXmlStreamReader::StartElement) {
            if (name == u"row") {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                qint64 n = rowNum + 1;
                if (!r.isEmpty()) {
                    bool ok = false;
                    n = r.toLongLong(&ok);
                    if (!ok)
                        n = 0;
                }
                if (n < 1 || n > kMaxSheetRows)
                    return xmlFail(QStringLiteral("row ") + r.toString());
                rowNum = n;
                colNum = 0;
            } else if (name == u"c") {
                const auto a = xml.attributes();
                int col = 0;
                qint64 row = 0;
                const QStringView ref = a.value(QLatin1String("r"));
                if (!parseCellRef(ref, col, row))
                    return xmlFail(QStringLiteral("cell ") + ref.toString());
                if (row > 0 && row != rowNum)
                    rowNum = row; // a cell outside its row element
                if (rowNum < 1)
                    rowNum = 1;
                cellCol = col > 0 ? col : colNum + 1;
                if (cellCol > kMaxSheetColumns)
                    return xmlFail(QStringLiteral("cell ") + ref.toString());
                colNum = cellCol;
                cellType = a.value(QLatin1String("t")).toString();
                cellStyle = a.value(QLatin1String("s")).toInt();
                cellValue.clear();
                cellInline.clear();
                cellFormula = false;
            } else if (name == u"f") {
                cellFormula = true;
            } else if (name == u"v") {
                ++inValue;
            } else if (name == u"is") {
                ++inInline;
            } else if (name == u"t" && inInline) {
                ++inInlineText;
            } else if (name == u"rPh") {
                ++inPhonetic;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (name == u"v")
                inValue = qMax(0, inValue - 1);
            else if (name == u"is")
                inInline = qMax(0, inInline - 1);
            else if (name == u"t" && inInline)
                inInlineText = qMax(0, inInlineText - 1);
            else if (name == u"rPh")
                inPhonetic = qMax(0, inPhonetic - 1);
            else if (name == u"c")
                endCell();
        }
    }

    void endCell() {
        XlsxCell cell;
        std::optional<qint64> sharedIndex;
        if (cellType == u"s") {
            bool ok = false;
            const qint64 idx = cellValue.trimmed().toLongLong(&ok);
            if (ok && idx >= 0)
                sharedIndex = idx;
        } else if (cellType == u"inlineStr") {
            cell.text = cellInline;
        } else if (cellType == u"str" || cellType == u"e" || cellType == u"d") {
            cell.text = cellValue;
        } else if (cellType == u"b") {
            if (!cellValue.isEmpty())
                cell.text = attrTrue(cellValue.trimmed()) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (!cellValue.isEmpty()) {
            bool ok = false;
            const double v = cellValue.trimmed().toDouble(&ok);
            if (ok && std::isfinite(v)) {
                cell.number = v;
                const quint8 kind = cellStyle >= 0 && cellStyle < xfKinds.size() ? xfKinds[cellStyle] : 0;
                cell.date = kind != 0;
                cell.text = kind ? serialDateText(v, date1904, kind == 2) : numberText(v);
            } else {
                cell.text = cellValue;
            }
        }
        // A formula written without its result (by a script) is no empty cell: it reads as no
        // number rather than as 0.
        if (cellFormula && cellValue.isEmpty() && cellType != u"inlineStr")
            cell.noValue = true;
        if (!sharedIndex && cell.isEmpty())
            return;
        rowCount() = qMax(rowCount(), rowNum);
        if (!keepRow(rowNum))
            return;
        auto &rows = sheet.rows;
        auto &widths = sheet.widths;
        while (widths.size() < rowNum) {
            widths.append(0);
            rows.append(QList<XlsxCell>());
        }
        widths[rowNum - 1] = qMax(widths[rowNum - 1], cellCol);
        if (cellCol > kKeptColumns)
            return;
        auto &row = rows[rowNum - 1];
        while (row.size() < cellCol)
            row.append(XlsxCell{});
        if (sharedIndex) {
            pending.append({rowNum, cellCol, *sharedIndex});
            needed.insert(*sharedIndex);
        } else {
            keepChars(cell.text.size());
            row[cellCol - 1] = std::move(cell);
        }
    }

    qint64 &rowCount() { return sheet.rowCount; }

    void onSharedStrings() {
        const auto t = xml.tokenType();
        const QStringView name = xml.name();
        if (t == QXmlStreamReader::Characters) {
            if (inSi && inSiText && !inSiPhonetic && needed.contains(siIndex))
                appendText(siText, xml.text());
            return;
        }
        if (t == QXmlStreamReader::StartElement) {
            if (name == u"si") {
                ++inSi;
                siText.clear();
            } else if (name == u"t") {
                ++inSiText;
            } else if (name == u"rPh") {
                ++inSiPhonetic;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (name == u"t") {
                inSiText = qMax(0, inSiText - 1);
            } else if (name == u"rPh") {
                inSiPhonetic = qMax(0, inSiPhonetic - 1);
            } else if (name == u"si") {
                inSi = qMax(0, inSi - 1);
                if (needed.contains(siIndex)) {
                    keepChars(siText.size());
                    strings.insert(siIndex, siText);
                }
                siText.clear();
                if (++siIndex > limits.maxSharedStrings)
                    fail(Kind::sharedStrings, tt(QStringLiteral("excel文件的文本过多，无法读取")));
            }
        }
    }

    void resolveStrings() {
        for (const Pending &p : pending) {
            XlsxCell &c = sheet.rows[p.row - 1][p.col - 1];
            c.text = strings.value(p.index);
        }
        pending.clear();
        strings.clear();
        // Rows that end in cells made empty by their strings keep their count: the cell was there.
    }

    // ---- one step ----
    bool step() {
        if (error || phase == Phase::done)
            return false;
        switch (phase) {
        case Phase::start:
            open();
            break;
        case Phase::rootRels:
            if (!partOpen && !openPart(QStringLiteral("_rels/.rels"), limits.maxSmallPartBytes)) {
                phase = Phase::workbook;
                break;
            }
            if (feedPart([this] { onRootRels(); }))
                phase = Phase::workbook;
            break;
        case Phase::workbook:
            if (!partOpen && !openPart(workbookPart, limits.maxSmallPartBytes)) {
                fail(Kind::noSheet, unreadableSheetText());
                break;
            }
            if (feedPart([this] { onWorkbook(); })) {
                if (!sawSheet)
                    fail(Kind::noSheet, unreadableSheetText());
                phase = Phase::workbookRels;
            }
            break;
        case Phase::workbookRels: {
            const QString relsPart = folderOf(workbookPart) + QStringLiteral("_rels/") +
                                     workbookPart.mid(folderOf(workbookPart).size()) + QStringLiteral(".rels");
            if (!partOpen && !openPart(relsPart, limits.maxSmallPartBytes)) {
                fail(Kind::missingSheet, unreadableSheetText());
                break;
            }
            if (feedPart([this] { onWorkbookRels(); }))
                phase = Phase::styles;
            break;
        }
        case Phase::styles:
            if (stylesPart.isEmpty() ||
                (!partOpen && !openPart(stylesPart, limits.maxSmallPartBytes))) {
                phase = Phase::sheet;
                break;
            }
            if (feedPart([this] { onStyles(); }))
                phase = Phase::sheet;
            break;
        case Phase::sheet:
            if (!partOpen) {
                sheet.name = firstSheetName;
                const QString part = rels.value(firstSheetRel);
                if (part.isEmpty() || !openPart(part, limits.maxInflatedBytes)) {
                    fail(Kind::missingSheet, unreadableSheetText());
                    break;
                }
            }
            if (feedPart([this] { onSheet(); }))
                phase = Phase::sharedStrings;
            break;
        case Phase::sharedStrings:
            if (needed.isEmpty() || sharedStringsPart.isEmpty() ||
                (!partOpen && !openPart(sharedStringsPart, limits.maxInflatedBytes))) {
                if (!error)
                    resolveStrings();
                phase = Phase::done;
                break;
            }
            if (feedPart([this] { onSharedStrings(); })) {
                if (!error)
                    resolveStrings();
                phase = Phase::done;
            }
            break;
        case Phase::done:
            break;
        }
        return !error && phase != Phase::done;
    }
};

XlsxReader::Job::Job(QString path, XlsxLimits limits) : d(std::make_unique<State>()) {
    d->path = std::move(path);
    d->limits = limits;
}

XlsxReader::Job::~Job() = default;

bool XlsxReader::Job::step() { return d->step(); }

XlsxResult XlsxReader::Job::result() {
    if (d->error)
        return *d->error;
    if (d->phase != State::Phase::done)
        return XlsxError{Kind::io, tt(QStringLiteral("excel文件读取未完成"))};
    return std::move(d->sheet);
}

XlsxResult XlsxReader::readNow(const QString &path, const XlsxLimits &limits) {
    Job job(path, limits);
    while (job.step()) {
    }
    return job.result();
}

XlsxProgress XlsxReader::Job::progress() const {
    using Phase = State::Phase;
    XlsxProgress p;
    p.rows = qMax(d->rowNum, d->sheet.rowCount);
    if (d->phase == Phase::sheet && d->partOpen) {
        p.done = d->inflated;
        p.total = qMax(d->declared, d->inflated);
    } else if (d->phase == Phase::sharedStrings || d->phase == Phase::done) {
        p.done = p.total = 1;
    }
    return p;
}

QCoro::Task<XlsxResult> XlsxReader::read(QString path, XlsxLimits limits, XlsxProgressFn progress) {
    // The worker reads; this side tells how far it is and passes a cancel on.
    struct Shared {
        std::atomic_bool cancelled{false};
        QMutex lock;
        XlsxProgress now;
    };
    const auto shared = std::make_shared<Shared>();
    const QFuture<XlsxResult> reading = QtConcurrent::run([path, limits, shared]() -> XlsxResult {
        Job job(path, limits);
        QElapsedTimer told;
        told.start();
        while (job.step()) {
            if (shared->cancelled.load())
                return XlsxError{Kind::cancelled, QString()};
            if (told.elapsed() >= 8) {
                const XlsxProgress p = job.progress();
                QMutexLocker hold(&shared->lock);
                shared->now = p;
                told.restart();
            }
        }
        return job.result();
    });
    while (!reading.isFinished()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(kProgressEveryMs));
        if (!progress || reading.isFinished())
            continue;
        XlsxProgress now;
        {
            QMutexLocker hold(&shared->lock);
            now = shared->now;
        }
        if (!progress(now)) {
            shared->cancelled.store(true);
            break;
        }
    }
    XlsxResult out = co_await reading;
    if (shared->cancelled.load())
        co_return XlsxError{Kind::cancelled, tt(QStringLiteral("已取消导入，未导入任何货品"))};
    co_return out;
}
