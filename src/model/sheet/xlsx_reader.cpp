#include "model/sheet/xlsx_reader.h"

#include "util/language.h"
#include "util/worker.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QXmlStreamReader>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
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

// A message before translation: its source text and the words for its "%s".
struct TextAndArgs {
    TextAndArgs(QString source, QStringList words = {}) : text(std::move(source)), args(std::move(words)) {}
    QString text;
    QStringList args;
};

QString unreadableSheetText() { return QStringLiteral("excel文件读取失败！请确认是否为xlsx格式的文件"); }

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
    QStringList errorArgs;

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
    int cellStyle = 0;
    int inValue = 0, inInline = 0, inInlineText = 0, inPhonetic = 0;
    bool cellFormula = false;
    qint64 keptBytes = 0; // of the cells, rows and shared strings kept

    // A text's bytes as it is held: its characters and the header of its own block.
    static qint64 textBytes(qsizetype chars) { return chars > 0 ? 2 * qint64(chars) + 32 : 0; }
    void keepBytes(qint64 n) {
        keptBytes += n;
        if (keptBytes > limits.maxKeptBytes)
            fail(Kind::sharedStrings, QStringLiteral("excel文件的文本过多，无法读取"));
    }
    struct Pending {
        qint64 row;
        int col;
        qint64 index;
    };
    QList<Pending> pending;
    std::vector<bool> needed; // by index: the strings a kept cell takes

    // The shared strings.
    qint64 siIndex = 0;
    int inSi = 0, inSiText = 0, inSiPhonetic = 0;
    std::vector<QString> strings; // by index, those needed

    ~State() {
        if (zip) {
            if (partOpen)
                unzCloseCurrentFile(zip);
            unzClose(zip);
        }
    }

    // The text is kept untranslated with its arguments: the job may run on a worker, and the
    // language tables belong to the window's thread, which words it (Job::worded).
    void fail(Kind kind, TextAndArgs text) {
        if (!error) {
            error = XlsxError{kind, std::move(text.text)};
            errorArgs = std::move(text.args);
        }
    }
    void xmlFail(const QString &what) {
        fail(Kind::xml, TextAndArgs(QStringLiteral("excel文件内容格式错误：%s（%s 第%s行）"),
                               {what, partName, QString::number(scanning ? scanLines : xml.lineNumber())}));
    }

    bool keepRow(qint64 row) const { return limits.keepRows <= 0 || row <= limits.keepRows; }

    // ---- opening ----
    void open() {
        const QFileInfo info(path);
        if (!info.exists() || !info.isFile())
            return fail(Kind::io, TextAndArgs(QStringLiteral("无法读取文件：%s"), {info.fileName()}));
        if (info.size() > limits.maxFileBytes)
            return fail(Kind::tooLarge, TextAndArgs(QStringLiteral("excel文件太大（%s MB），不能超过 %s MB"),
                                               {QString::number(info.size() / 1048576.0, 'f', 1),
                                                QString::number(limits.maxFileBytes / 1048576)}));
        fileBytes = info.size();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(Kind::io, TextAndArgs(QStringLiteral("无法读取文件：%s"), {f.errorString()}));
        const QByteArray head = f.read(8);
        f.close();
        if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return fail(Kind::xlsFile, QStringLiteral("不支持xls格式的文件，请在excel中另存为xlsx格式后再导入"));
        if (!head.startsWith("PK\x03\x04") && !head.startsWith("PK\x05\x06"))
            return fail(Kind::notZip, QStringLiteral("文件不是xlsx格式的excel文件"));
        zip = unzOpen64(QFile::encodeName(path).constData());
        if (!zip)
            return fail(Kind::truncated, QStringLiteral("excel文件已损坏或不完整"));
        phase = Phase::rootRels;
    }

    // Opens a part; false when it is not in the archive (or on an error, which is set).
    bool openPart(const QString &name, qint64 cap) {
        partName = name;
        if (unzLocateFile(zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return false;
        unz_file_info64 fi{};
        if (unzGetCurrentFileInfo64(zip, &fi, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            fail(Kind::truncated, QStringLiteral("excel文件已损坏或不完整"));
            return false;
        }
        if ((fi.flag & 1) != 0 || (fi.compression_method != 0 && fi.compression_method != Z_DEFLATED)) {
            fail(Kind::unsupported, QStringLiteral("excel文件已加密或使用了不支持的压缩方式"));
            return false;
        }
        if (qint64(fi.compressed_size) > fileBytes) {
            fail(Kind::truncated, QStringLiteral("excel文件已损坏或不完整"));
            return false;
        }
        // What the directory declares is checked first; what is inflated is counted anyway.
        if (qint64(fi.uncompressed_size) > cap) {
            fail(Kind::inflateLimit, inflateText());
            return false;
        }
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            fail(Kind::truncated, QStringLiteral("excel文件已损坏或不完整"));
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

    TextAndArgs inflateText() const { return {QStringLiteral("excel文件内容过大，无法读取：%s"), {partName}}; }

    // The part's document has ended: the rest of the entry must inflate and check out too (its
    // CRC is tested on close).
    void closePart() {
        const int more = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
        const int closed = unzCloseCurrentFile(zip);
        partOpen = false;
        if (more < 0 || closed != UNZ_OK)
            fail(Kind::truncated, QStringLiteral("excel文件已损坏或不完整"));
    }

    // Inflates one chunk into the XML reader and handles its tokens; true when the part is done.
    template <class OnToken> bool feedPart(OnToken &&onToken) {
        const int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
        if (n < 0) {
            fail(Kind::truncated, QStringLiteral("excel文件已损坏或不完整"));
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
            closePart();
            return true;
        }
        return false;
    }

    // A small part the workbook may lack: without it, or once it is read, the reading goes on at `next`.
    void readOptionalPart(const QString &part, void (State::*onToken)(), Phase next) {
        if (part.isEmpty() || (!partOpen && !openPart(part, limits.maxSmallPartBytes))) {
            phase = next;
            return;
        }
        if (feedPart([this, onToken] { (this->*onToken)(); }))
            phase = next;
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

    // ---- the sheet and the shared strings: scanned as UTF-8 bytes ----
    // The two parts that grow with the sheet are scanned in place, without decoding them to
    // UTF-16 or allocating per element: tags must nest and close, entities must be known, and a
    // DOCTYPE is refused as in the small parts.
    static constexpr qsizetype kMaxTagBytes = 1 << 20; // one tag (or unfinished run) held across chunks
    static constexpr int kMaxAttrs = 16; // those of an element past these are checked, not kept
    // Left uninitialised in its array: zeroing one per tag cost as much as the scan.
    struct Attr {
        const char *namePtr, *valuePtr;
        size_t nameLen, valueLen;
        std::string_view name() const { return {namePtr, nameLen}; }
        std::string_view value() const { return {valuePtr, valueLen}; }
    };
    QByteArray scanBuffer;
    qsizetype scanTail = 0; // unscanned bytes kept at the start of scanBuffer
    std::vector<std::string> openTags;
    bool rootClosed = false;
    qint64 scanLines = 1;
    bool scanning = false;
    std::string decoded; // an attribute value with entities, decoded

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static std::string_view trimmed(std::string_view s) {
        while (!s.empty() && isSpace(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && isSpace(s.back()))
            s.remove_suffix(1);
        return s;
    }
    static std::string_view localName(std::string_view name) {
        const size_t colon = name.rfind(':');
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }
    static void appendUtf8(std::string &to, char32_t u) {
        if (u < 0x80) {
            to += char(u);
        } else if (u < 0x800) {
            to += char(0xC0 | (u >> 6));
            to += char(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            to += char(0xE0 | (u >> 12));
            to += char(0x80 | ((u >> 6) & 0x3F));
            to += char(0x80 | (u & 0x3F));
        } else {
            to += char(0xF0 | (u >> 18));
            to += char(0x80 | ((u >> 12) & 0x3F));
            to += char(0x80 | ((u >> 6) & 0x3F));
            to += char(0x80 | (u & 0x3F));
        }
    }
    // Appends text with its entities resolved (to may be null: only checked), up to cap bytes
    // in to; false on an unknown or malformed entity.
    bool appendDecoded(std::string *to, std::string_view s, size_t cap) {
        while (!s.empty()) {
            const size_t amp = s.find('&');
            const std::string_view plain = s.substr(0, amp);
            if (to && to->size() < cap)
                to->append(plain.substr(0, cap - to->size()));
            if (amp == std::string_view::npos)
                return true;
            s.remove_prefix(amp + 1);
            const size_t semi = s.find(';');
            if (semi == std::string_view::npos || semi > 10)
                return false;
            const std::string_view ent = s.substr(0, semi);
            s.remove_prefix(semi + 1);
            char32_t u = 0;
            if (ent == "lt")
                u = '<';
            else if (ent == "gt")
                u = '>';
            else if (ent == "amp")
                u = '&';
            else if (ent == "quot")
                u = '"';
            else if (ent == "apos")
                u = '\'';
            else if (ent.size() >= 2 && ent[0] == '#') {
                const bool hex = ent[1] == 'x';
                const std::string_view digits = ent.substr(hex ? 2 : 1);
                uint32_t v = 0;
                const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
                if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size() || v == 0 ||
                    v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
                    return false;
                u = char32_t(v);
            } else {
                return false;
            }
            if (to && to->size() < cap)
                appendUtf8(*to, u);
        }
        return true;
    }
    static QString textOf(const std::string &bytes) {
        QString s = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        if (s.size() > XlsxLimits::kMaxCellChars)
            s.truncate(XlsxLimits::kMaxCellChars);
        return s;
    }
    // What a cell's text may hold in bytes before it is cut to its characters.
    static constexpr size_t kMaxCellBytes = 3 * size_t(XlsxLimits::kMaxCellChars) + 4;

    // The line breaks in [from, to), for the line an error names: a sheet has few, so they are
    // sought rather than each byte compared.
    static qint64 lineBreaks(const char *from, const char *to) {
        qint64 n = 0;
        while (from < to) {
            const char *nl = static_cast<const char *>(std::memchr(from, '\n', size_t(to - from)));
            if (!nl)
                break;
            ++n;
            from = nl + 1;
        }
        return n;
    }
    void scanFail(const char *what, const char *from, const char *at) {
        scanLines += lineBreaks(from, at);
        xmlFail(QString::fromLatin1(what));
    }

    // Scans [p, end) and calls the handler's start(name, attrs, n), end(name) and text(bytes,
    // raw); returns where it stopped: at an unfinished tag, or after the root's end.
    template <class H> const char *scan(const char *p, const char *end, bool last, H &h) {
        const char *const from = p;
        while (p < end && !error) {
            if (*p != '<') {
                const char *lt = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
                const char *stop = lt ? lt : end;
                if (!lt && !last) {
                    // Hold back an entity cut by the chunk's end.
                    const char *amp = stop;
                    for (const char *q = stop; q > p && stop - q <= 12;) {
                        --q;
                        if (*q == ';')
                            break;
                        if (*q == '&') {
                            amp = q;
                            break;
                        }
                    }
                    stop = amp;
                }
                if (stop > p) {
                    if (!h.text(std::string_view(p, size_t(stop - p)), false)) {
                        scanFail("undefined entity", from, p);
                        return p;
                    }
                    p = stop;
                }
                if (!lt)
                    break;
                continue;
            }
            if (end - p < 2)
                break;
            const char c = p[1];
            if (c == '/') {
                const char *gt = static_cast<const char *>(std::memchr(p, '>', size_t(end - p)));
                if (!gt)
                    break;
                const std::string_view name = trimmed(std::string_view(p + 2, size_t(gt - p - 2)));
                if (openTags.empty() || openTags.back() != name) {
                    scanFail("Opening and ending tag mismatch.", from, p);
                    return p;
                }
                openTags.pop_back();
                h.end(localName(name));
                p = gt + 1;
                if (openTags.empty()) {
                    rootClosed = true;
                    break;
                }
                continue;
            }
            if (c == '?') {
                const std::string_view rest(p + 2, size_t(end - p - 2));
                const size_t close = rest.find("?>");
                if (close == std::string_view::npos)
                    break;
                p += 2 + close + 2;
                continue;
            }
            if (c == '!') {
                const std::string_view rest(p, size_t(end - p));
                if (rest.size() < 9)
                    break;
                if (rest.substr(0, 4) == "<!--") {
                    const size_t close = rest.find("-->", 4);
                    if (close == std::string_view::npos)
                        break;
                    p += close + 3;
                } else if (rest.substr(0, 9) == "<![CDATA[") {
                    const size_t close = rest.find("]]>", 9);
                    if (close == std::string_view::npos)
                        break;
                    h.text(rest.substr(9, close - 9), true);
                    p += close + 3;
                } else if (rest.substr(0, 9) == "<!DOCTYPE") {
                    // Declared entities could expand without end.
                    scanFail("DOCTYPE", from, p);
                    return p;
                } else {
                    scanFail("Start tag expected.", from, p);
                    return p;
                }
                continue;
            }
            // A start tag and its attributes.
            const char *q = p + 1;
            while (q < end && !isSpace(*q) && *q != '>' && *q != '/')
                ++q;
            if (q == end)
                break;
            const std::string_view name(p + 1, size_t(q - p - 1));
            if (name.empty() || (rootClosed && openTags.empty())) {
                scanFail("Start tag expected.", from, p);
                return p;
            }
            Attr attrs[kMaxAttrs];
            int n = 0;
            bool closed = false, selfClosed = false, bad = false;
            while (q < end) {
                while (q < end && isSpace(*q))
                    ++q;
                if (q == end)
                    break;
                if (*q == '>') {
                    closed = true;
                    ++q;
                    break;
                }
                if (*q == '/') {
                    if (q + 1 == end)
                        break;
                    if (q[1] != '>') {
                        bad = true;
                        break;
                    }
                    closed = selfClosed = true;
                    q += 2;
                    break;
                }
                const char *a = q;
                while (q < end && !isSpace(*q) && *q != '=' && *q != '>' && *q != '/')
                    ++q;
                const std::string_view attrName(a, size_t(q - a));
                while (q < end && isSpace(*q))
                    ++q;
                if (q == end)
                    break;
                if (*q != '=' || attrName.empty()) {
                    bad = true;
                    break;
                }
                ++q;
                while (q < end && isSpace(*q))
                    ++q;
                if (q == end)
                    break;
                if (*q != '"' && *q != '\'') {
                    bad = true;
                    break;
                }
                const char *close = static_cast<const char *>(std::memchr(q + 1, *q, size_t(end - q - 1)));
                if (!close)
                    break;
                if (n < kMaxAttrs)
                    attrs[n++] = {attrName.data(), q + 1, attrName.size(), size_t(close - q - 1)};
                else if (std::memchr(q + 1, '&', size_t(close - q - 1)) &&
                         !appendDecoded(nullptr, std::string_view(q + 1, size_t(close - q - 1)), 0))
                    bad = true;
                q = close + 1;
            }
            if (bad) {
                scanFail("Expected '>' or '/', but got something else.", from, p);
                return p;
            }
            if (!closed)
                break; // the tag goes on in the next chunk
            openTags.emplace_back(name);
            if (!h.start(localName(name), attrs, n)) {
                scanFail("undefined entity", from, p);
                return p;
            }
            if (selfClosed) {
                openTags.pop_back();
                h.end(localName(name));
                if (openTags.empty()) {
                    rootClosed = true;
                    p = q;
                    break;
                }
            }
            p = q;
        }
        scanLines += lineBreaks(from, p);
        return p;
    }

    // An attribute's value with its entities resolved; false when one is unknown.
    bool attrValue(const Attr *attrs, int n, std::string_view name, std::string_view &value) {
        value = {};
        for (int i = 0; i < n; ++i) {
            if (attrs[i].name() != name)
                continue;
            value = attrs[i].value();
            if (value.find('&') == std::string_view::npos)
                return true;
            decoded.clear();
            if (!appendDecoded(&decoded, value, kMaxTagBytes))
                return false;
            value = decoded;
            return true;
        }
        return true;
    }

    // A value with its entities resolved into buf when it has any; false when one is unknown.
    bool decodeValue(std::string_view &value, std::string &buf) {
        if (value.find('&') == std::string_view::npos)
            return true;
        buf.clear();
        if (!appendDecoded(&buf, value, kMaxTagBytes))
            return false;
        value = buf;
        return true;
    }
    std::string decodedType, decodedStyle;

    // Inflates one chunk of the part into the scanner; true when the part is done.
    template <class H> bool feedScan(H &h) {
        if (!scanning) {
            scanning = true;
            scanTail = 0;
            openTags.clear();
            rootClosed = false;
            scanLines = 1;
        }
        const qsizetype chunk = qsizetype(XlsxLimits::kChunkBytes);
        if (scanBuffer.size() < scanTail + chunk)
            scanBuffer.resize(scanTail + chunk);
        const int n = unzReadCurrentFile(zip, scanBuffer.data() + scanTail, unsigned(chunk));
        if (n < 0) {
            fail(Kind::truncated, QStringLiteral("excel文件已损坏或不完整"));
            return true;
        }
        inflated += n;
        if (inflated > partCap || (inflated > limits.ratioFloorBytes && inflated / compressed > limits.maxInflateRatio)) {
            fail(Kind::inflateLimit, inflateText());
            return true;
        }
        char *const begin = scanBuffer.data();
        const char *const end = begin + scanTail + n;
        const char *stop = scan(begin, end, n == 0, h);
        if (error)
            return true;
        if (rootClosed) {
            scanning = false;
            closePart();
            return true;
        }
        if (n == 0) {
            scanFail("Premature end of document.", stop, stop);
            return true;
        }
        scanTail = end - stop;
        if (scanTail > kMaxTagBytes) {
            scanFail("Tag too long.", stop, stop);
            return true;
        }
        std::memmove(begin, stop, size_t(scanTail));
        return false;
    }

    enum class CellType : quint8 { number, shared, inlineText, text, boolean };
    CellType cellType = CellType::number;
    std::string cellValue, cellInline, siText;

    // "B12" → column 2 and row 12; either may be absent (0).
    static bool parseRef(std::string_view ref, int &column, qint64 &row) {
        column = 0;
        row = 0;
        size_t i = 0;
        for (; i < ref.size(); ++i) {
            const char c = ref[i];
            if (c >= 'a' && c <= 'z')
                column = column * 26 + (c - 'a' + 1);
            else if (c >= 'A' && c <= 'Z')
                column = column * 26 + (c - 'A' + 1);
            else
                break;
            if (column > kMaxSheetColumns)
                return false;
        }
        for (; i < ref.size(); ++i) {
            const char c = ref[i];
            if (c < '0' || c > '9')
                return false;
            row = row * 10 + (c - '0');
            if (row > kMaxSheetRows)
                return false;
        }
        return true;
    }
    template <class T> static bool parseInt(std::string_view s, T &v) {
        s = trimmed(s);
        if (!s.empty() && s.front() == '+')
            s.remove_prefix(1);
        const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
    }
    static bool parseDouble(std::string_view s, double &v) {
        s = trimmed(s);
        if (!s.empty() && s.front() == '+')
            s.remove_prefix(1);
        const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
    }
    static bool isTrue(std::string_view v) {
        v = trimmed(v);
        return v == "1" || (v.size() == 4 && (v[0] | 0x20) == 't' && (v[1] | 0x20) == 'r' && (v[2] | 0x20) == 'u' &&
                            (v[3] | 0x20) == 'e');
    }

    struct SheetScan {
        State &s;
        bool start(std::string_view name, const Attr *attrs, int n) { return s.sheetStart(name, attrs, n); }
        void end(std::string_view name) { s.sheetEnd(name); }
        bool text(std::string_view bytes, bool raw) {
            std::string *to = s.inValue ? &s.cellValue : (s.inInlineText && !s.inPhonetic ? &s.cellInline : nullptr);
            if (raw) {
                if (to && to->size() < kMaxCellBytes)
                    to->append(bytes.substr(0, kMaxCellBytes - to->size()));
                return true;
            }
            return s.appendDecoded(to, bytes, kMaxCellBytes);
        }
    };

    bool sheetStart(std::string_view name, const Attr *attrs, int n) {
        if (name == "c") {
            // r, t and s in one pass over the attributes, each decoded into a buffer of its own.
            std::string_view ref, type, style;
            bool hasRef = false, hasType = false, hasStyle = false;
            for (int i = 0; i < n; ++i) {
                const std::string_view a = attrs[i].name();
                if (a.size() != 1)
                    continue;
                if (a[0] == 'r' && !hasRef) {
                    hasRef = true;
                    ref = attrs[i].value();
                } else if (a[0] == 't' && !hasType) {
                    hasType = true;
                    type = attrs[i].value();
                } else if (a[0] == 's' && !hasStyle) {
                    hasStyle = true;
                    style = attrs[i].value();
                }
            }
            if (!decodeValue(ref, decoded) || !decodeValue(type, decodedType) || !decodeValue(style, decodedStyle))
                return false;
            int col = 0;
            qint64 row = 0;
            if (!parseRef(ref, col, row)) {
                xmlFail(QStringLiteral("cell ") + QString::fromUtf8(ref.data(), qsizetype(ref.size())));
                return true;
            }
            if (row > 0 && row != rowNum)
                rowNum = row; // a cell outside its row element
            if (rowNum < 1)
                rowNum = 1;
            cellCol = col > 0 ? col : colNum + 1;
            if (cellCol > kMaxSheetColumns) {
                xmlFail(QStringLiteral("cell ") + QString::fromUtf8(ref.data(), qsizetype(ref.size())));
                return true;
            }
            colNum = cellCol;
            if (type == "s")
                cellType = CellType::shared;
            else if (type == "inlineStr")
                cellType = CellType::inlineText;
            else if (type == "str" || type == "e" || type == "d")
                cellType = CellType::text;
            else if (type == "b")
                cellType = CellType::boolean;
            else
                cellType = CellType::number;
            cellStyle = 0;
            if (!parseInt(style, cellStyle))
                cellStyle = 0;
            cellValue.clear();
            cellInline.clear();
            cellFormula = false;
        } else if (name == "v") {
            ++inValue;
        } else if (name == "row") {
            std::string_view r;
            if (!attrValue(attrs, n, "r", r))
                return false;
            qint64 num = rowNum + 1;
            if (!r.empty() && !parseInt(r, num))
                num = 0;
            if (num < 1 || num > kMaxSheetRows) {
                xmlFail(QStringLiteral("row ") + QString::fromUtf8(r.data(), qsizetype(r.size())));
                return true;
            }
            rowNum = num;
            colNum = 0;
        } else if (name == "f") {
            cellFormula = true;
        } else if (name == "is") {
            ++inInline;
        } else if (name == "t" && inInline) {
            ++inInlineText;
        } else if (name == "rPh") {
            ++inPhonetic;
        } else {
            for (int i = 0; i < n; ++i) // entities are checked in every attribute
                if (attrs[i].value().find('&') != std::string_view::npos && !appendDecoded(nullptr, attrs[i].value(), 0))
                    return false;
        }
        return true;
    }

    void sheetEnd(std::string_view name) {
        if (name == "c")
            endCell();
        else if (name == "v")
            inValue = qMax(0, inValue - 1);
        else if (name == "is")
            inInline = qMax(0, inInline - 1);
        else if (name == "t" && inInline)
            inInlineText = qMax(0, inInlineText - 1);
        else if (name == "rPh")
            inPhonetic = qMax(0, inPhonetic - 1);
    }

    // The cell as the sheet shows it (its text, number, date); empty when the sheet left it so.
    XlsxCell makeCell() const {
        XlsxCell cell;
        switch (cellType) {
        case CellType::shared:
            break;
        case CellType::inlineText:
            cell.text = textOf(cellInline);
            break;
        case CellType::text:
            cell.text = textOf(cellValue);
            break;
        case CellType::boolean:
            if (!cellValue.empty())
                cell.text = isTrue(cellValue) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case CellType::number:
            if (!cellValue.empty()) {
                double v = 0;
                if (parseDouble(cellValue, v) && std::isfinite(v)) {
                    cell.number = v;
                    const quint8 kind = cellStyle >= 0 && cellStyle < xfKinds.size() ? xfKinds[cellStyle] : 0;
                    cell.date = kind != 0;
                    cell.text = kind ? serialDateText(v, date1904, kind == 2) : numberText(v);
                } else {
                    cell.text = textOf(cellValue);
                }
            }
            break;
        }
        // A formula written without its result (by a script) is no empty cell: it reads as no
        // number rather than as 0.
        if (cellFormula && cellValue.empty() && cellType != CellType::inlineText)
            cell.noValue = true;
        return cell;
    }

    void endCell() {
        std::optional<qint64> sharedIndex;
        if (cellType == CellType::shared) {
            qint64 idx = -1;
            if (parseInt(cellValue, idx) && idx >= 0)
                sharedIndex = idx;
        }
        // A cell past the kept rows or columns only counts: its text is never built.
        const bool kept = keepRow(rowNum) && cellCol <= kKeptColumns;
        XlsxCell cell;
        if (kept) {
            cell = makeCell();
            if (!sharedIndex && cell.isEmpty())
                return;
        } else if (!sharedIndex && cellType != CellType::shared) {
            const bool noValue = cellFormula && cellValue.empty() && cellType != CellType::inlineText;
            if ((cellType == CellType::inlineText ? cellInline : cellValue).empty() && !noValue)
                return;
        } else if (!sharedIndex) {
            if (!(cellFormula && cellValue.empty()))
                return;
        }
        rowCount() = qMax(rowCount(), rowNum);
        if (!keepRow(rowNum))
            return;
        auto &rows = sheet.rows;
        auto &widths = sheet.widths;
        if (widths.size() < rowNum)
            keepBytes((rowNum - widths.size()) * qint64(sizeof(int) + sizeof(QList<XlsxCell>) + 32));
        while (widths.size() < rowNum) {
            widths.append(0);
            rows.append(QList<XlsxCell>());
        }
        widths[rowNum - 1] = qMax(widths[rowNum - 1], cellCol);
        if (cellCol > kKeptColumns)
            return;
        auto &row = rows[rowNum - 1];
        if (row.size() < cellCol) {
            if (row.capacity() < cellCol) {
                // Room for as many cells as the row before holds: a sheet's rows are mostly as wide
                // as each other, so a row takes one block rather than growing into it. What is
                // reserved is what is counted.
                const qsizetype before = row.capacity();
                const qsizetype above = rowNum >= 2 ? rows[rowNum - 2].size() : 0;
                row.reserve(qMax<qsizetype>(cellCol, qMin<qsizetype>(kKeptColumns, qMax(2 * before, above))));
                keepBytes((row.capacity() - before) * qint64(sizeof(XlsxCell)));
            }
            row.resize(cellCol);
        }
        if (sharedIndex) {
            // The cell takes the string's own block once it is resolved.
            keepBytes(qint64(sizeof(Pending)) + 16);
            pending.append({rowNum, cellCol, *sharedIndex});
            // An index past the strings' limit never resolves: the read of the strings fails first.
            if (*sharedIndex < limits.maxSharedStrings) {
                if (qint64(needed.size()) <= *sharedIndex)
                    needed.resize(size_t(*sharedIndex) + 1, false);
                needed[size_t(*sharedIndex)] = true;
            }
        } else {
            keepBytes(textBytes(cell.text.size()));
            row[cellCol - 1] = std::move(cell);
        }
    }

    qint64 &rowCount() { return sheet.rowCount; }

    struct StringsScan {
        State &s;
        bool want() const {
            return s.inSi && s.inSiText && !s.inSiPhonetic && s.siIndex < qint64(s.needed.size()) &&
                   s.needed[size_t(s.siIndex)];
        }
        bool start(std::string_view name, const Attr *attrs, int n) {
            if (name == "t") {
                ++s.inSiText;
            } else if (name == "si") {
                ++s.inSi;
                s.siText.clear();
            } else if (name == "rPh") {
                ++s.inSiPhonetic;
            }
            return true;
        }
        void end(std::string_view name) { s.stringEnd(name); }
        bool text(std::string_view bytes, bool raw) {
            std::string *to = want() ? &s.siText : nullptr;
            if (raw) {
                if (to && to->size() < kMaxCellBytes)
                    to->append(bytes.substr(0, kMaxCellBytes - to->size()));
                return true;
            }
            return s.appendDecoded(to, bytes, kMaxCellBytes);
        }
    };

    void stringEnd(std::string_view name) {
        if (name == "t") {
            inSiText = qMax(0, inSiText - 1);
        } else if (name == "rPh") {
            inSiPhonetic = qMax(0, inSiPhonetic - 1);
        } else if (name == "si") {
            inSi = qMax(0, inSi - 1);
            if (siIndex < qint64(needed.size()) && needed[size_t(siIndex)]) {
                QString text = textOf(siText);
                keepBytes(textBytes(text.size()) + 32);
                strings[size_t(siIndex)] = std::move(text);
            }
            siText.clear();
            if (++siIndex > limits.maxSharedStrings)
                fail(Kind::sharedStrings, QStringLiteral("excel文件的文本过多，无法读取"));
        }
    }

    // Before the strings are read: a place for each one a cell needs, by its index.
    void placeStrings() {
        if (strings.size() == needed.size())
            return;
        // Places beyond one a cell keeps are counted: a few cells naming far indices pay for them.
        const qint64 spare = qint64(needed.size()) - qint64(pending.size());
        if (spare > 0)
            keepBytes(spare * qint64(sizeof(QString)));
        if (!error)
            strings.resize(needed.size());
    }

    void resolveStrings() {
        for (const Pending &p : pending) {
            XlsxCell &c = sheet.rows[p.row - 1][p.col - 1];
            if (p.index >= 0 && p.index < qint64(strings.size()))
                c.text = strings[size_t(p.index)];
        }
        pending.clear();
        strings.clear();
        strings.shrink_to_fit();
        needed.clear();
        needed.shrink_to_fit();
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
            readOptionalPart(QStringLiteral("_rels/.rels"), &State::onRootRels, Phase::workbook);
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
            readOptionalPart(stylesPart, &State::onStyles, Phase::sheet);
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
            {
                SheetScan h{*this};
                if (feedScan(h))
                    phase = Phase::sharedStrings;
            }
            break;
        case Phase::sharedStrings:
            if (pending.isEmpty() || sharedStringsPart.isEmpty() ||
                (!partOpen && !openPart(sharedStringsPart, limits.maxInflatedBytes))) {
                if (!error)
                    resolveStrings();
                phase = Phase::done;
                break;
            }
            placeStrings();
            if (error)
                break;
            if (StringsScan h{*this}; feedScan(h)) {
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

XlsxReader::Job::Unworded XlsxReader::Job::take() {
    if (d->error)
        return {*d->error, d->errorArgs};
    if (d->phase != State::Phase::done)
        return {XlsxError{Kind::io, QStringLiteral("excel文件读取未完成")}, {}};
    return {std::move(d->sheet), {}};
}

XlsxResult XlsxReader::Job::worded(Unworded out) {
    if (auto *e = std::get_if<XlsxError>(&out.result); e && !e->message.isEmpty())
        e->message = ttArgs(e->message, out.args);
    return std::move(out.result);
}

XlsxResult XlsxReader::Job::result() { return worded(take()); }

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
    // The worker reads and tells how far it is now and then; a false from `progress` stops it.
    const auto cancelled = std::make_shared<std::atomic_bool>(false);
    std::function<void(XlsxProgress)> told;
    if (progress)
        told = [progress, cancelled](const XlsxProgress &now) {
            if (!cancelled->load() && !progress(now))
                cancelled->store(true);
        };
    // The worker reads; the error's words are made here, where the language tables live.
    QCoro::Task<WorkOutcome<Job::Unworded>> reading = runOnWorker<XlsxProgress>(
        [path, limits](const WorkerSide<XlsxProgress> &side) -> Job::Unworded {
            Job job(path, limits);
            QElapsedTimer clock;
            clock.start();
            while (job.step()) {
                if (side.stopped())
                    return {XlsxError{Kind::cancelled, QString()}, {}};
                if (clock.elapsed() >= kProgressEveryMs) {
                    side.progress(job.progress());
                    clock.restart();
                }
            }
            return job.take();
        },
        std::move(told), {.cancel = cancelled});
    WorkOutcome<Job::Unworded> out = co_await std::move(reading);
    if (cancelled->load())
        co_return XlsxError{Kind::cancelled, tt(QStringLiteral("已取消导入，未导入任何货品"))};
    if (!out.value)
        co_return XlsxError{Kind::io, out.error};
    XlsxResult result = Job::worded(std::move(*out.value));
    co_return result;
}
